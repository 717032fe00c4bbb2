/*
 * Small text helpers: trimming of blanks, ASCII-only case mapping with a case-insensitive
 * comparison built on it, and Variant-to-text conversion that dispatches on the stored type to the
 * runtime's number and date routines.
 */
#include "common/RtlStrings.h"

#include "common/RtlDateTime.h"
#include "common/RtlNumbers.h"
#include "platform/Currency.h"

namespace rtl {

namespace {

// Every code unit up to U+0020 counts, so tabs, line breaks and NUL are trimmed as well.
bool blank(QChar c) { return c.unicode() <= 0x20; }

} // namespace

QString trim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString trimLeft(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && blank(s[b]))
        ++b;
    return s.mid(b);
}

QString trimRight(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && blank(s[e - 1]))
        --e;
    return s.left(e);
}

QString upperCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}

QString lowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

// Letters outside ASCII must match exactly, because only ASCII letters are folded.
bool sameText(const QString& a, const QString& b) { return upperCase(a) == upperCase(b); }

QString varToStr(const QVariant& v, const FormatSettings& settings)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Currency is a user type, so it is matched by meta type before the switch on built-in ids.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return currToStr(v.value<Currency>(), settings);
    switch (v.metaType().id()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
    case QMetaType::Double: return floatToStr(v.toDouble(), settings);
    case QMetaType::QDate: return formatDateTime(settings.shortDateFormat, v.toDate(), settings);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString s = formatDateTime(settings.shortDateFormat, dt, settings);
        // Midnight with zero milliseconds counts as having no time, so such a date-time shows only
        // its date.
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + formatDateTime(settings.longTimeFormat, dt, settings);
        return s;
    }
    // A bare time is paired with zeroDate(), because formatDateTime takes a date-time.
    case QMetaType::QTime: return formatDateTime(settings.longTimeFormat, QDateTime(zeroDate(), v.toTime()), settings);
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

} // namespace rtl
