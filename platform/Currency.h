#pragma once

// The money type of the whole program: checked fixed-point amounts and their overflow error.

#include "platform/Error.h"
#include <compare>
#include <cstdint>
#include <stdexcept>

// Amounts: a 64-bit integer in units of 1/10,000, the money type of the whole program.
// Every arithmetic operation is checked: an overflow raises CurrencyOverflow instead of
// wrapping. Multiplication and division keep four decimals and round the fifth half to
// even, as the fixed-point money type of the original platform does.
class CurrencyOverflow : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"桁あふれエラー"); }
    explicit CurrencyOverflow(const char* what) : platform::Error(QString::fromUtf8(what)) {}
    explicit CurrencyOverflow(const std::string& what) : platform::Error(QString::fromStdString(what)) {}
};

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Whole units; throws CurrencyOverflow when n * 10,000 does not fit.
    static Currency fromUnits(std::int64_t n);
    // Nearest value to four decimals (half away from zero); throws when out of range or not finite.
    static Currency fromDouble(double v);
    // A value of `digits` decimals (0..18), such as a scaled database integer.
    // More than four decimals are rounded half away from zero.
    static Currency fromScaled(std::int64_t value, int decimals);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / kScale; }
    // Whole units toward zero and the fraction left in 1/10,000 units.
    constexpr std::int64_t truncUnits() const { return m_raw / kScale; }
    constexpr std::int64_t fractionRaw() const { return m_raw % kScale; }
    constexpr bool isZero() const { return m_raw == 0; }

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const; // throws std::domain_error on division by zero
    Currency operator*(std::int64_t n) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { return *this = *this * o; }

    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t m_raw = 0;
};
