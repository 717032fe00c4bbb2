// The message sink of a program without screens.
#include "platform/StreamMessageSink.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform {

namespace {

const char* kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return "information";
    case MessageKind::Warning: return "warning";
    case MessageKind::Error: return "error";
    // A confirmation is labelled as a question; Custom falls through to the generic name below.
    case MessageKind::Confirmation: return "question";
    case MessageKind::Custom: break;
    }
    return "message";
}

} // namespace

int StreamMessageSink::show(const MessageRequest& request)
{
    QString text = request.text;
    // Every line-break form becomes '\n' first, so the split needs only one separator, and
    // SkipEmptyParts drops blank lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!request.detail.isEmpty())
        lines << request.detail.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    // A message with no text still prints one line: the prefix and an empty text.
    if (lines.isEmpty())
        lines << QString();
    for (const QString& line : lines)
        std::fprintf(m_stream, "%s: %s: %s\n", m_program, kindName(request.kind), qUtf8Printable(line));
    std::fflush(m_stream);
    // More than one button makes it a question, answered with escapeResult; a single button is
    // returned as chosen, and none gives MbOk.
    const bool question = request.buttons.size() > 1;
    return question ? request.escapeResult : (request.buttons.empty() ? MbOk : request.buttons.front());
}

} // namespace platform
