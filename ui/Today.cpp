/*
 * Keeps one process-wide date source in a function-local static. today() calls it when it is set
 * and otherwise reads the system date. FixedToday swaps in a fixed date and restores the saved
 * source when it is destroyed.
 */
#include "ui/Today.h"

#include <utility>

namespace uiclock {

namespace {

std::function<QDate()>& source()
{
    static std::function<QDate()> s;
    return s;
}

} // namespace

QDate today()
{
    const auto& s = source();
    return s ? s() : QDate::currentDate();
}

void setToday(std::function<QDate()> ASource) { source() = std::move(ASource); }

FixedToday::FixedToday(const QDate& ADate) : m_previous(source())
{
    source() = [ADate] { return ADate; };
}

FixedToday::~FixedToday() { source() = std::move(m_previous); }

} // namespace uiclock
