/*
 * Prints each message request to the sink's stream as one prefixed line per line of text and
 * detail, then returns the button that closing the box would give.
 */
#include "tools/export/StderrMessages.h"

#include <QRegularExpression>
#include <QStringList>

namespace exporttool {

namespace {

const char* kindName(platform::MessageKind kind)
{
    switch (kind) {
    case platform::MessageKind::Information: return "information";
    case platform::MessageKind::Warning: return "warning";
    case platform::MessageKind::Error: return "error";
    case platform::MessageKind::Confirmation: return "question";
    case platform::MessageKind::Custom: break;
    }
    return "message";
}

} // namespace

int StreamMessageSink::show(const platform::MessageRequest& request)
{
    QString text = request.text;
    // CR LF and a lone CR both become LF, so the split sees every break; empty lines are dropped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!request.detail.isEmpty())
        lines << request.detail.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    // A message with no text still prints one line, with nothing after the kind.
    if (lines.isEmpty())
        lines << QString();
    for (const QString& line : lines)
        std::fprintf(m_stream, "%s: %s: %s\n", m_program, kindName(request.kind), qUtf8Printable(line));
    std::fflush(m_stream);
    const bool question = request.buttons.size() > 1;
    // With two or more buttons the escape result is returned; a single button returns itself, and
    // no buttons returns MbOk.
    return question ? request.escapeResult : (request.buttons.empty() ? platform::MbOk : request.buttons.front());
}

} // namespace exporttool
