/*
 * Parses dotted version texts into TVersionRec fields and compares records by one packed number
 * built from the first three fields. pcStrToVersion fills the record part by part with
 * versionPart. The string comparisons parse both sides before comparing.
 */
#include "common/Versions.h"

#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"

#include <cstdint>

namespace {

std::uint32_t versionPart(const QString& part)
{
    qint64 v = 0;
    if (!rtl::tryStrToInt64(part, v)) {
        // Digits that do not fit 64 bits are a number too large, not "no number"; the
        // number is read as the integer reader reads it (leading blanks, a sign, digits to
        // the end), so "3 " stays no number.
        qsizetype i = 0;
        while (i < part.size() && part[i] == QLatin1Char(' '))
            ++i;
        if (i < part.size() && (part[i] == QLatin1Char('-') || part[i] == QLatin1Char('+')))
            ++i;
        // An empty part, or one holding only blanks or a sign, has no digit, so allDigits starts
        // false and the part gives 0.
        bool allDigits = i < part.size();
        for (; i < part.size(); ++i)
            if (part[i] < QLatin1Char('0') || part[i] > QLatin1Char('9'))
                allDigits = false;
        if (allDigits)
            throw rtl::RangeError(QStringLiteral("version part out of range: %1").arg(part));
        return 0;
    }
    // Parsed values outside 0..4294967295 raise, so "-5" and "4294967296" are both refused.
    if (v < 0 || v > 0xFFFFFFFFLL)
        throw rtl::RangeError(QStringLiteral("version part out of range: %1").arg(part));
    return static_cast<std::uint32_t>(v);
}

std::uint32_t versionNumber(const TVersionRec& v)
{
    // 1.2.3 packs to (1 x 256 + 2) x 256 + 3 = 66051; a Major of 16777216 already passes 32 bits
    // at the first multiplication and raises.
    std::uint32_t n = rtl::checkedMul<std::uint32_t>(v.Major, 256);
    n = rtl::checkedAdd<std::uint32_t>(n, v.Minor);
    n = rtl::checkedMul<std::uint32_t>(n, 256);
    return rtl::checkedAdd<std::uint32_t>(n, v.Revision);
}

TVersionRec parsed(const QString& text)
{
    TVersionRec v;
    pcStrToVersion(text, v);
    return v;
}

} // namespace

void pcStrToVersion(const QString& text, TVersionRec& v)
{
    v = TVersionRec();
    v.StringVersion = QStringLiteral("0.0.0.0");
    const QStringList parts = text.split(QLatin1Char('.'));
    std::uint32_t* fields[] = {&v.Major, &v.Minor, &v.Revision, &v.Build};
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        *fields[i] = versionPart(parts[i]);
    v.StringVersion = text;
}

bool fnVersionRecIsNewer(const TVersionRec& a, const TVersionRec& b) { return versionNumber(a) > versionNumber(b); }

bool fnVersionRecIsOlder(const TVersionRec& a, const TVersionRec& b) { return versionNumber(a) < versionNumber(b); }

bool fnVersionIsNewer(const QString& a, const QString& b) { return fnVersionRecIsNewer(parsed(a), parsed(b)); }

bool fnVersionIsNotOlder(const QString& a, const QString& b) { return !fnVersionRecIsOlder(parsed(a), parsed(b)); }
