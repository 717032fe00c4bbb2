/*
 * Splits a comma-separated text into lines, caps them at 51 and hands them to the message sink as
 * a request with one OK button.
 */
#include "common/MessageLines.h"

#include "common/Fields.h"

#include <QStringList>

#include <vector>

namespace {
constexpr int kMaxLines = 51;
}

void pcShowMessageLines(const QString& AText, platform::MessageKind ADlgType)
{
    // Room for every field, so that a long text is split rather than refused.
    std::vector<QString> fields(static_cast<size_t>(AText.count(QLatin1Char(',')) + 1));
    // The returned value is the last filled index, so the loop below takes fields 0..last.
    const int last = fnSplitFields(AText, QStringLiteral(","), fields);
    QStringList lines;
    for (int i = 0; i <= last; ++i)
        lines << fields[static_cast<size_t>(i)];
    if (lines.size() > kMaxLines) {
        // With 60 fields, fields 1-50 stay as they are and fields 51-60 are joined again with
        // commas to form the 51st line.
        const QString rest = lines.mid(kMaxLines - 1).join(QLatin1Char(','));
        lines = lines.mid(0, kMaxLines - 1);
        lines << rest;
    }
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\r');
    platform::MessageRequest r;
    r.kind = ADlgType;
    r.text = text;
    r.buttons = {platform::MbOk};
    r.tag = QStringLiteral("pcShowMessageLines");
    platform::messageSink().show(r);
}
