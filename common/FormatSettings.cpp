/*
 * Fills the month and day names that the member initialisers leave empty, and keeps the process's
 * single set in a function-local static built on first use.
 */
#include "common/FormatSettings.h"

namespace rtl {

FormatSettings::FormatSettings()
{
    for (int m = 1; m <= 12; ++m) {
        // Short and long month names are the same, "1月" through "12月".
        shortMonthNames << QStringLiteral(u"%1月").arg(m);
        longMonthNames << QStringLiteral(u"%1月").arg(m);
    }
    shortDayNames = {QStringLiteral(u"日"), QStringLiteral(u"月"), QStringLiteral(u"火"), QStringLiteral(u"水"),
                     QStringLiteral(u"木"), QStringLiteral(u"金"), QStringLiteral(u"土")};
    for (const QString& d : shortDayNames)
        longDayNames << d + QStringLiteral(u"曜日");
}

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

// Assigning a freshly constructed set resets every field, the name lists included.
void resetFormatSettings() { formatSettings() = FormatSettings(); }

} // namespace rtl
