#pragma once

#include <QDate>

#include <functional>

// The controls' "today": the date edit fills a hidden or two-digit year from it and the
// period panels lay out the current year until their owner gives them the data set's.
// Tests fix it; the program leaves it on the system clock.
namespace uiclock {

QDate today();

// Replaces the clock (an empty function restores the system clock).
void setToday(std::function<QDate()> ASource);

// Fixes today to one date for the life of the object, then restores the previous clock.
class FixedToday {
public:
    explicit FixedToday(const QDate& ADate);
    ~FixedToday();
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;

private:
    std::function<QDate()> m_previous;
};

} // namespace uiclock
