#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace rtl {

// The settings that the runtime's text conversions of dates, times and numbers follow.
// The process holds one set (formatSettings()); routines that must not depend on the
// process's current set take a copy (FixedFormatSettings) or one of their own.
// Format texts use the runtime's specifiers: y, m, d, h, n (minutes), s, z, t, c, am/pm,
// "/" (the date separator) and ":" (the time separator); m right after h means minutes.
struct FormatSettings {
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("yyyy/MM/dd");
    QString longDateFormat = QStringLiteral(u"yyyy年MM月dd日");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString timeAMString = QStringLiteral(u"午前");
    QString timePMString = QStringLiteral(u"午後");
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QString currencyString = QStringLiteral(u"¥");
    // A two-digit year lies within this many years before the current one and the
    // years after it up to a century.
    int twoDigitYearCenturyWindow = 50;
    QStringList shortMonthNames;
    QStringList longMonthNames;
    QStringList shortDayNames; // Sunday first
    QStringList longDayNames;

    FormatSettings();
    friend bool operator==(const FormatSettings&, const FormatSettings&) = default;
};

// The process's format settings. The common library fixes them at start to the values
// above (the start values of a default-constructed FormatSettings).
FormatSettings& formatSettings();

// Puts the process's format settings back to their start values.
void resetFormatSettings();

} // namespace rtl
