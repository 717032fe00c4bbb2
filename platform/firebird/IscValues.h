#pragma once

// The engine's encodings of raw values in a message buffer (dates, times, character
// sets), shared by the statement, which writes parameters, and its fields, which read.
// Internal to platform/firebird.
#include <ibase.h>

#include <QDate>
#include <QTime>

#include <cstring>

namespace fb::detail::isc {

constexpr int kJulianOfIscDateZero = 2400001; // 1858-11-17
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

template <typename T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

inline QDate iscToDate(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianOfIscDateZero); }
inline QTime iscToTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }
inline ISC_DATE dateToIsc(const QDate& d) { return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOfIscDateZero); }
inline ISC_TIME timeToIsc(const QTime& t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }

} // namespace fb::detail::isc
