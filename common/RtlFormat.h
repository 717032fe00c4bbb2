#pragma once

#include "common/FormatSettings.h"

#include <QString>

#include <initializer_list>
#include <variant>

namespace rtl {

// One argument of format(): an integer, a floating-point number or a text.
class FormatArg {
public:
    FormatArg(int v) : m_value(static_cast<qint64>(v)) {}
    FormatArg(unsigned v) : m_value(static_cast<qint64>(v)) {}
    FormatArg(long v) : m_value(static_cast<qint64>(v)) {}
    FormatArg(long long v) : m_value(static_cast<qint64>(v)) {}
    FormatArg(unsigned short v) : m_value(static_cast<qint64>(v)) {}
    FormatArg(double v) : m_value(static_cast<long double>(v)) {}
    FormatArg(long double v) : m_value(v) {}
    FormatArg(const QString& v) : m_value(v) {}
    FormatArg(const char16_t* v) : m_value(QString::fromUtf16(v)) {}

    const std::variant<qint64, long double, QString>& value() const { return m_value; }

private:
    std::variant<qint64, long double, QString> m_value;
};

// The runtime's printf-like formatting: "%" [index ":"] ["-"] [width] ["." precision] type,
// types d (decimal; the precision is the minimum number of digits, zero-filled), u, x
// (upper-case hexadecimal), s (text; the precision cuts it), f, n (fixed, n with thousands
// separators; two decimals unless a precision is given), e, g; "%%" is a percent sign.
// A missing argument, or one of the wrong kind, raises a ConvertError.
QString format(const QString& pattern, std::initializer_list<FormatArg> args,
               const FormatSettings& settings = formatSettings());

} // namespace rtl
