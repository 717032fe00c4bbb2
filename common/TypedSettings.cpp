/*
 * Converts values of the typed key-value stores to and from their stored texts. wordOf maps a type
 * word, checked against what the given store knows, to a Word, and the two public functions switch
 * on that Word. Writing goes through the as* readers, which accept blank, text, Currency and
 * numeric Variants and raise rtl::ConvertError through notA for anything they cannot read. Reading
 * back parses the text with per-store rules and falls back to 0 or a null value instead of
 * raising.
 */
#include "common/TypedSettings.h"

#include "common/Conversions.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "platform/Currency.h"

#include <cmath>

namespace {

enum class Word { Text, Bool, Date, Integer, Amount, Float, DateTime, Unknown };

// Words other than the seven, and 実数 or 日時 in a store that lacks them, give Unknown, which both
// callers turn into their "no such type" result.
Word wordOf(TTypedStore store, const QString& type)
{
    if (type == QStringLiteral(u"文字"))
        return Word::Text;
    if (type == QStringLiteral(u"論理"))
        return Word::Bool;
    if (type == QStringLiteral(u"日付"))
        return Word::Date;
    if (type == QStringLiteral(u"整数"))
        return Word::Integer;
    if (type == QStringLiteral(u"金額"))
        return Word::Amount;
    if (type == QStringLiteral(u"実数"))
        return store == TTypedStore::AccReg ? Word::Float : Word::Unknown;
    if (type == QStringLiteral(u"日時"))
        return store == TTypedStore::AccReg || store == TTypedStore::SisetReg ? Word::DateTime : Word::Unknown;
    return Word::Unknown;
}

[[noreturn]] void notA(const char* what, const QVariant& v)
{
    throw rtl::ConvertError(QStringLiteral("\"%1\" is not %2").arg(rtl::varToStr(v), QLatin1String(what)));
}

bool isBlank(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isText(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

// A blank Variant is false. A text is TRUE or FALSE in any letter case, or else a number that is
// true when non-zero ("2" true, "0" false); any other text, such as "yes", raises.
bool asBool(const QVariant& v)
{
    if (isBlank(v))
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isText(v)) {
        const QString s = rtl::trim(v.toString());
        if (rtl::sameText(s, QStringLiteral("TRUE")))
            return true;
        if (rtl::sameText(s, QStringLiteral("FALSE")))
            return false;
        long double d;
        if (rtl::tryStrToFloat(s, d))
            return d != 0;
        notA("a Boolean", v);
    }
    if (isCurrency(v))
        return !v.value<Currency>().isZero();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        notA("a Boolean", v);
    return d != 0;
}

QDateTime asDateTime(const QVariant& v)
{
    if (isBlank(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate: return rtl::atMidnight(v.toDate());
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QString: {
        QDateTime d;
        if (rtl::tryStrToDateTime(v.toString(), d))
            return d;
        notA("a date", v);
    }
    default: notA("a date", v);
    }
}

qint64 asInt64(const QVariant& v)
{
    if (isBlank(v))
        return 0;
    if (isText(v)) {
        qint64 n;
        if (rtl::tryStrToInt64(rtl::trim(v.toString()), n))
            return n;
        notA("an integer", v);
    }
    if (isCurrency(v))
        return static_cast<qint64>(std::llrint(v.value<Currency>().toDouble()));
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? -1 : 0; // a Boolean true is -1 as an integer
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Refuses infinities, NaN and magnitudes from 9.2e18 up, keeping the value under the
        // qint64 limit of about 9.22e18 before llrint converts it.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            notA("an integer", v);
        return static_cast<qint64>(std::llrint(d));
    }
    default: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (!ok)
            notA("an integer", v);
        return n;
    }
    }
}

Currency asCurrency(const QVariant& v)
{
    if (isBlank(v))
        return {};
    if (isCurrency(v))
        return v.value<Currency>();
    if (isText(v)) {
        Currency c;
        if (rtl::tryStrToCurr(v.toString(), c))
            return c;
        notA("an amount", v);
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    // A double that Currency::fromDouble rejects with an exception is reported as not an amount.
    case QMetaType::Float: try { return Currency::fromDouble(v.toDouble());
        } catch (const std::exception&) {
            notA("an amount", v);
        }
    // Every other type is read as an integer first, so a Boolean true becomes -1 units.
    default: return Currency::fromUnits(asInt64(v));
    }
}

long double asFloat(const QVariant& v)
{
    if (isBlank(v))
        return 0;
    if (isCurrency(v))
        return v.value<Currency>().toDouble();
    if (isText(v)) {
        long double d;
        if (rtl::tryStrToFloat(v.toString(), d))
            return d;
        notA("a number", v);
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        notA("a number", v);
    return d;
}

} // namespace

// Date and DateTime both read the value with asDateTime, so a QDate is taken at midnight and a
// text must parse as a date and time.
std::optional<QString> fnTypedSettingText(TTypedStore AStore, const QString& AType, const QVariant& AValue)
{
    switch (wordOf(AStore, AType)) {
    case Word::Text: return rtl::varToStr(AValue);
    case Word::Bool: return fnBoolToStr(asBool(AValue));
    case Word::Date: return fnDateToStrKind(4, asDateTime(AValue));
    case Word::Integer: return QString::number(asInt64(AValue));
    case Word::Amount: return rtl::currToStr(asCurrency(AValue));
    case Word::Float: return rtl::floatToStr(asFloat(AValue));
    case Word::DateTime: return rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), asDateTime(AValue));
    case Word::Unknown: break;
    }
    return std::nullopt;
}

QVariant fnTypedSettingValue(TTypedStore AStore, const QString& AType, const QString& AText)
{
    // SYSREG and SISETREG read integers as qint64, the other stores as int; an unparsable text
    // gives 0 either way.
    const bool wide = AStore == TTypedStore::SysReg || AStore == TTypedStore::SisetReg;
    switch (wordOf(AStore, AType)) {
    case Word::Text: return AText;
    case Word::Bool:
        // The Boolean rule differs per store: SYSREG compares with exactly "TRUE", SISETREG uses
        // fnStrToBool, and the other stores use fnStrIsTrue.
        switch (AStore) {
        case TTypedStore::SysReg: return AText == QStringLiteral("TRUE");
        case TTypedStore::SisetReg: return fnStrToBool(AText);
        default: return fnStrIsTrue(AText);
        }
    case Word::Date: return fnStrToDateFs(AText);
    case Word::Integer:
        if (wide)
            return rtl::strToInt64Def(AText, 0);
        return rtl::strToIntDef(AText, 0);
    case Word::Amount: return QVariant::fromValue(fnStrToCurr(AText));
    case Word::Float: {
        long double d;
        // A text that is no number gives 0.0 rather than an error.
        return static_cast<double>(rtl::tryStrToFloat(AText, d) ? d : 0);
    }
    case Word::DateTime:
        // SISETREG reads with rtl::tryStrToDateTime and gives a null QDateTime on failure; the
        // others use fnStrToDateTimeFs.
        if (AStore == TTypedStore::SisetReg) {
            QDateTime d;
            return rtl::tryStrToDateTime(AText, d) ? d : QDateTime();
        }
        return fnStrToDateTimeFs(AText);
    case Word::Unknown: break;
    }
    return DataTypeErrorText;
}
