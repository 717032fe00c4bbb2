// The typed reads of a statement's columns: each SQL type converted to text, numbers,
// dates, Booleans, bytes and variants, with an error naming the column when it cannot be.
#include "platform/firebird/Field.h"

#include "platform/firebird/IscValues.h"
#include "platform/firebird/Statement.h"

#include <cmath>

namespace fb {

using namespace detail::isc;

namespace {

// Works out 10^n by repeated multiplication. n is a scale's negation here, and n <= 0 gives 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Prints a fixed-point value exactly, without going through double, and drops trailing zeros of
// the fraction. For example, v=-12340 with scale -3 gives mag 12340 and d 1000, so frac "340"
// becomes "34" and the result is "-12.34". v=5 with scale -2 gives frac "05" and the result
// "0.05". The magnitude is taken in unsigned arithmetic so that the most negative qint64 can also
// be negated.
QString scaledToString(qint64 v, int scale)
{
    if (scale >= 0)
        return QString::number(v);
    const int decimals = -scale;
    const bool neg = v < 0;
    const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    const unsigned long long d = static_cast<unsigned long long>(pow10(decimals));
    QString frac = QString::number(mag % d).rightJustified(decimals, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString s = QString::number(mag / d);
    if (!frac.isEmpty())
        s += QLatin1Char('.') + frac;
    return neg ? QLatin1Char('-') + s : s;
}

// Tries the date formats in order, then an ISO date-time, keeping only its date part. Returns an
// invalid QDate when none of them match.
QDate parseDate(const QString& s)
{
    const QString t = s.trimmed();
    for (const char* f : {"yyyy/MM/dd", "yyyy-MM-dd", "yyyy.MM.dd", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate();
}

// A timestamp at exactly midnight is printed as a date alone, so date-only values stored in
// TIMESTAMP columns read back without "00:00:00".
QString dateTimeText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
    return dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

bool Field::isBlob() const { return m_type == SQL_BLOB; }

// Points into the owning statement's current row buffer at this column's offset, and throws when
// no row has been fetched.
const unsigned char* Field::data() const
{
    if (!m_owner->m_row)
        throw Error(QStringLiteral("field %1: there is no current row").arg(m_name));
    return m_owner->m_row + m_offset;
}

// Having no current row counts as null rather than an error, so every as*() method returns its
// empty value before data() could throw. Otherwise a nonzero short null indicator means null.
bool Field::isNull() const
{
    if (!m_owner->m_row)
        return true;
    return load<short>(m_owner->m_row + m_nullOffset) != 0;
}

// Always throws. The switch defaults that call it therefore need no return after it.
void Field::convertError(const char* to) const
{
    throw Error(QStringLiteral("field %1: the value cannot be read as %2").arg(m_name, QLatin1String(to)));
}

// The stored integer, widened to 64 bits and still unscaled. Any other type is a conversion error.
qint64 Field::rawInteger() const
{
    const unsigned char* p = data();
    switch (m_type) {
    case SQL_SHORT: return load<short>(p);
    case SQL_LONG: return load<ISC_LONG>(p);
    case SQL_INT64: return load<ISC_INT64>(p);
    default: convertError("an integer");
    }
}

QString Field::asString() const
{
    if (isNull())
        return {};
    const unsigned char* p = data();
    switch (m_type) {
    // CHAR values come padded with spaces to the column's length, and trailing spaces are cut. An
    // OCTETS column is mapped byte-for-byte through Latin-1 and is not trimmed.
    case SQL_TEXT: {
        if (m_charset == static_cast<int>(kCharsetOctets))
            return QString::fromLatin1(reinterpret_cast<const char*>(p), m_length);
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), m_length);
        qsizetype end = s.size();
        while (end > 0 && s[end - 1] == QLatin1Char(' '))
            --end;
        s.truncate(end);
        return s;
    }
    case SQL_VARYING: {
        // A VARCHAR starts with a two-byte length, followed by that many bytes.
        const auto len = load<unsigned short>(p);
        if (m_charset == static_cast<int>(kCharsetOctets))
            return QString::fromLatin1(reinterpret_cast<const char*>(p + 2), len);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + 2), len);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return scaledToString(rawInteger(), m_scale);
    // Uses 7 significant digits for single precision and 15 for double, roughly what each type
    // holds.
    case SQL_FLOAT: return QString::number(static_cast<double>(load<float>(p)), 'g', 7);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QString::number(load<double>(p), 'g', 15);
    case SQL_TYPE_DATE: return asDate().toString(QStringLiteral("yyyy/MM/dd"));
    case SQL_TYPE_TIME: return asTime().toString(QStringLiteral("hh:mm:ss"));
    case SQL_TIMESTAMP: return dateTimeText(asDateTime());
    case SQL_BOOLEAN: return *p ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB: {
        const QByteArray b = asBytes();
        // Subtype 1 is a text blob and is decoded as UTF-8. Other blobs map byte-for-byte through
        // Latin-1.
        return m_subType == 1 ? QString::fromUtf8(b) : QString::fromLatin1(b);
    }
    default: convertError("text");
    }
}

qint64 Field::asInt64() const
{
    if (isNull())
        return 0;
    switch (m_type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // Scaled integers are rounded half away from zero. For v=-1250 with scale -2: d=100,
        // q=-12, r=-50, and |r|*2=100>=100, so the result is -13. For v=1249: q=12 and r*2=98<100,
        // so the result stays 12.
        const qint64 v = rawInteger();
        if (m_scale >= 0)
            return v;
        const qint64 d = pow10(-m_scale);
        qint64 q = v / d;
        const qint64 r = v % d;
        if ((r < 0 ? -r : r) * 2 >= d)
            q += v < 0 ? -1 : 1;
        return q;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double d = std::round(asDouble());
        // Rejects values outside the qint64 range. NaN fails this test as well, because every
        // comparison with it is false.
        if (!(d > -9.2233720368547758e18 && d < 9.2233720368547758e18))
            convertError("an integer");
        return static_cast<qint64>(d);
    }
    case SQL_BOOLEAN: return *data() ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        // Text must hold a whole integer, so "12.5" is a conversion error rather than being
        // rounded.
        bool ok = false;
        const qint64 v = asString().trimmed().toLongLong(&ok);
        if (!ok)
            convertError("an integer");
        return v;
    }
    default: convertError("an integer");
    }
}

int Field::asInteger() const
{
    const qint64 v = asInt64();
    // Narrows asInt64's result and names the value in the error when it falls outside int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("field %1: the value %2 does not fit an integer").arg(m_name).arg(v));
    return static_cast<int>(v);
}

Currency Field::asCurrency() const
{
    if (isNull())
        return {};
    try {
        switch (m_type) {
        case SQL_SHORT:
        case SQL_LONG:
        // Integer columns pass their unscaled value with their number of decimals. A
        // CurrencyOverflow from any branch is turned into this layer's Error naming the field.
        case SQL_INT64: return Currency::fromScaled(rawInteger(), m_scale < 0 ? -m_scale : 0);
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return Currency::fromDouble(asDouble());
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_BLOB: {
            bool ok = false;
            const double d = asString().trimmed().toDouble(&ok);
            if (!ok)
                convertError("an amount");
            return Currency::fromDouble(d);
        }
        default: convertError("an amount");
        }
    } catch (const CurrencyOverflow&) {
        throw Error(QStringLiteral("field %1: the value is too large for an amount").arg(m_name));
    }
}

double Field::asDouble() const
{
    if (isNull())
        return 0.0;
    const unsigned char* p = data();
    switch (m_type) {
    case SQL_SHORT:
    case SQL_LONG:
    // Divides by 10^decimals, so 12345 with scale -2 gives 123.45.
    case SQL_INT64: return static_cast<double>(rawInteger()) / static_cast<double>(pow10(m_scale < 0 ? -m_scale : 0));
    case SQL_FLOAT: return load<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return load<double>(p);
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        bool ok = false;
        const double d = asString().trimmed().toDouble(&ok);
        if (!ok)
            convertError("a number");
        return d;
    }
    default: convertError("a number");
    }
}

QDate Field::asDate() const
{
    if (isNull())
        return {};
    const unsigned char* p = data();
    switch (m_type) {
    case SQL_TYPE_DATE: return iscToDate(load<ISC_DATE>(p));
    // A timestamp gives its date part. Text goes through parseDate's list of formats.
    case SQL_TIMESTAMP: return iscToDate(load<ISC_TIMESTAMP>(p).timestamp_date);
    case SQL_TEXT:
    case SQL_VARYING: {
        const QDate d = parseDate(asString());
        if (!d.isValid())
            convertError("a date");
        return d;
    }
    default: convertError("a date");
    }
}

QTime Field::asTime() const
{
    if (isNull())
        return {};
    const unsigned char* p = data();
    switch (m_type) {
    case SQL_TYPE_TIME: return iscToTime(load<ISC_TIME>(p));
    case SQL_TIMESTAMP: return iscToTime(load<ISC_TIMESTAMP>(p).timestamp_time);
    // A DATE has no time part, so it reads as midnight.
    case SQL_TYPE_DATE: return QTime(0, 0);
    default: convertError("a time");
    }
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return {};
    const unsigned char* p = data();
    switch (m_type) {
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(iscToDate(ts.timestamp_date), iscToTime(ts.timestamp_time));
    }
    // A DATE becomes a date-time at midnight.
    case SQL_TYPE_DATE: return QDateTime(asDate(), QTime(0, 0));
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString s = asString().trimmed();
        // Formats are tried in order. Text with milliseconds fails the seconds-only formats and
        // matches a later one.
        for (const char* f : {"yyyy/MM/dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss", "yyyy/MM/dd hh:mm:ss.zzz",
                              "yyyy-MM-dd hh:mm:ss.zzz", "yyyy/MM/dd", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
            if (dt.isValid())
                return dt;
        }
        convertError("a date and time");
    }
    default: convertError("a date and time");
    }
}

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    switch (m_type) {
    case SQL_BOOLEAN: return *data() != 0;
    case SQL_TEXT:
    case SQL_VARYING: {
        // Accepts only true/t/1 or false/f/0 in any case, and empty text counts as false.
        const QString s = asString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0") || s.isEmpty())
            return false;
        convertError("a Boolean");
    }
    // Other types go through asInt64, so a scaled value is rounded first: 0.40 stored as 40 with
    // scale -2 rounds to 0 and reads as false.
    default: return asInt64() != 0;
    }
}

QByteArray Field::asBytes() const
{
    if (isNull())
        return {};
    const unsigned char* p = data();
    switch (m_type) {
    // The row holds a blob id, which the owning statement resolves into the blob's bytes.
    case SQL_BLOB: return m_owner->readBlob(p);
    // Unlike asString, CHAR bytes are returned raw, padding included.
    case SQL_TEXT: return QByteArray(reinterpret_cast<const char*>(p), m_length);
    case SQL_VARYING: return QByteArray(reinterpret_cast<const char*>(p + 2), load<unsigned short>(p));
    // Any other type is returned as the UTF-8 bytes of its asString() text.
    default: return asString().toUtf8();
    }
}

QVariant Field::asVariant() const
{
    if (isNull())
        return {};
    switch (m_type) {
    case SQL_SHORT:
    case SQL_LONG:
        // Scaled integers become double. Unscaled SHORT and LONG become int, and INT64 stays
        // qint64.
        if (m_scale < 0)
            return asDouble();
        return static_cast<int>(rawInteger());
    case SQL_INT64:
        if (m_scale < 0)
            return asDouble();
        return rawInteger();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return asDouble();
    case SQL_TYPE_DATE: return asDate();
    case SQL_TYPE_TIME: return asTime();
    case SQL_TIMESTAMP: return asDateTime();
    case SQL_BOOLEAN: return asBoolean();
    case SQL_BLOB:
        // A text blob (subtype 1) becomes a string, and any other blob becomes bytes.
        if (m_subType == 1)
            return asString();
        return asBytes();
    default: return asString();
    }
}

} // namespace fb
