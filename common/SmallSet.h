#pragma once

#include "common/RtlErrors.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace rtl {

// A set of small ordinal values (an enumeration's values or small numbers) kept as a bit
// mask of `Bits` bits, as the records store them. A value outside 0..Bits-1 is never a
// member; adding or removing one raises a RangeError.
template <class T, int Bits>
class SmallSet {
    static_assert(Bits == 8 || Bits == 16 || Bits == 32, "unsupported set size");
    using Mask =
        std::conditional_t<Bits == 8, std::uint8_t, std::conditional_t<Bits == 16, std::uint16_t, std::uint32_t>>;

public:
    constexpr SmallSet() = default;
    constexpr SmallSet(std::initializer_list<T> values)
    {
        for (T v : values)
            m_mask = static_cast<Mask>(m_mask | bit(v));
    }

    constexpr bool contains(T v) const
    {
        const auto o = static_cast<long long>(v);
        return o >= 0 && o < Bits && (m_mask & bit(v)) != 0;
    }
    constexpr void insert(T v) { m_mask = static_cast<Mask>(m_mask | bit(v)); }
    constexpr void remove(T v) { m_mask = static_cast<Mask>(m_mask & ~bit(v)); }
    constexpr bool empty() const { return m_mask == 0; }
    constexpr Mask mask() const { return m_mask; }

    friend constexpr bool operator==(SmallSet, SmallSet) = default;

private:
    static constexpr Mask bit(T v)
    {
        const auto o = static_cast<long long>(v);
        if (o < 0 || o >= Bits)
            throw RangeError(QStringLiteral("set member %1 outside 0..%2").arg(o).arg(Bits - 1));
        return static_cast<Mask>(Mask{1} << o);
    }

    Mask m_mask = 0;
};

} // namespace rtl
