/*
 * Converts between texts and booleans, amounts and dates. Each conversion that can fail goes
 * through a runtime try-function and answers a default value instead of raising.
 */
#include "common/Conversions.h"

#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"

int fnBoolToInt(bool b) { return b ? 1 : 0; }

QString fnBoolToStr(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Only "FALSE", in any letter case, gives false; any other text gives true, including one that is
// not a boolean word.
bool fnStrToBool(const QString& text) { return rtl::upperCase(text) != QLatin1String("FALSE"); }

bool fnStrIsTrue(const QString& text) { return rtl::upperCase(text) == QLatin1String("TRUE"); }

bool fnNotEmpty(const QString& text) { return !text.isEmpty(); }

Currency fnStrToCurr(const QString& text)
{
    Currency v;
    return rtl::tryStrToCurr(text, v) ? v : Currency();
}

QDate fnStrToDateFs(const QString& text)
{
    QDate d;
    return rtl::tryStrToDate(text, d, FixedFormatSettings) ? d : QDate();
}

QDateTime fnStrToDateTimeFs(const QString& text)
{
    QDateTime d;
    return rtl::tryStrToDateTime(text, d, FixedFormatSettings) ? d : QDateTime();
}

QString fnDateToStrKind(int aKind, const QDateTime& aDate)
{
    // The zero date is checked before any formatting, so it never reaches formatDateTime.
    if (rtl::isZeroDate(aDate))
        return {};
    switch (aKind) {
    case 2: return rtl::formatDateTime(QStringLiteral("yy/mm/dd"), aDate);
    case 4: return rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), aDate);
    default: return rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), aDate);
    }
}

// The date is taken at midnight, so kinds 2 and 4 show no time, and every other kind ends in
// "00:00".
QString fnDateToStrKind(int aKind, const QDate& aDate) { return fnDateToStrKind(aKind, rtl::atMidnight(aDate)); }
