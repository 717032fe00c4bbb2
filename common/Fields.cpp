/*
 * Splits one delimited line into fields after cutting off its "//" comment. fnGetField splits into
 * a fixed array of 101 slots through fnSplitFields and returns the one field asked for, trimmed.
 */
#include "common/Fields.h"

#include "common/RtlErrors.h"
#include "common/RtlStrings.h"

#include <array>

int fnSplitFields(const QString& text, const QString& delim, std::span<QString> fields)
{
    QString rest = text;
    const qsizetype comment = rest.indexOf(QLatin1String("//"));
    if (comment >= 0)
        rest.truncate(comment);
    if (rest.isEmpty())
        return 0;
    const auto put = [&](std::size_t index, const QString& value) {
        if (index >= fields.size())
            throw rtl::RangeError(QStringLiteral("more than %1 fields").arg(fields.size()));
        fields[index] = value;
    };
    std::size_t index = 0;
    qsizetype p;
    // Removing p + 1 characters steps over one delimiter character. Example: "a,b,c // x" with ","
    // fills a, b and "c " and returns 2.
    while (!delim.isEmpty() && (p = rest.indexOf(delim)) >= 0) {
        put(index, rest.left(p));
        rest.remove(0, p + 1);
        ++index;
    }
    put(index, rest);
    return static_cast<int>(index);
}

QString fnGetField(const QString& text, const QString& delim, int index)
{
    constexpr int kFields = 101;
    if (index < 0 || index >= kFields)
        throw rtl::RangeError(QStringLiteral("field index %1 outside 0..100").arg(index));
    std::array<QString, kFields> fields;
    const int last = fnSplitFields(text, delim, fields);
    // An empty text sets no field, so index 0 then gives an empty text as well.
    if (index > last)
        return {};
    return rtl::trim(fields[static_cast<std::size_t>(index)]);
}
