#pragma once

// The runtime's error kinds (range, overflow, conversion, invalid operation) and checked integer
// helpers.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>
#include <utility>

// The runtime's error kinds that the common routines raise. A range error is an index or
// value outside its declared range, an overflow error an integer result that does not fit,
// a conversion error a text that is not the value asked for. Each carries a plain message
// naming what failed; the screens map them to their own Japanese texts.
namespace rtl {

class RangeError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"範囲エラー"); }
    explicit RangeError(const QString& what) : platform::Error(what) {}
};

class OverflowError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"桁あふれエラー"); }
    explicit OverflowError(const QString& what) : platform::Error(what) {}
};

class ConvertError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"変換エラー"); }
    explicit ConvertError(const QString& what) : platform::Error(what) {}
};

// An invalid floating-point operation (the logarithm of a negative number).
class InvalidOpError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"演算エラー"); }
    explicit InvalidOpError(const QString& what) : platform::Error(what) {}
};

// Checked integer helpers: the result or an OverflowError.
template <class T>
T checkedAdd(T a, T b)
{
    T r;
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowError(QStringLiteral("integer overflow"));
    return r;
}

template <class T>
T checkedSub(T a, T b)
{
    T r;
    if (__builtin_sub_overflow(a, b, &r))
        throw OverflowError(QStringLiteral("integer overflow"));
    return r;
}

template <class T>
T checkedMul(T a, T b)
{
    T r;
    if (__builtin_mul_overflow(a, b, &r))
        throw OverflowError(QStringLiteral("integer overflow"));
    return r;
}

// A value stored into a narrower field: a RangeError when it does not fit.
template <class To, class From>
To checkedNarrow(From v, const char* field = "value")
{
    if (!std::in_range<To>(v))
        throw RangeError(QStringLiteral("%1 out of range: %2").arg(QLatin1String(field)).arg(v));
    return static_cast<To>(v);
}

} // namespace rtl
