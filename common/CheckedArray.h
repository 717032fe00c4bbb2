#pragma once

#include "common/RtlErrors.h"

#include <array>
#include <cstddef>
#include <vector>

namespace rtl {

// A fixed array indexed from Low to High (both included), as the records declare them
// (1-based arrays, period slots -32..19). Every index is checked: an index outside the
// bounds raises a RangeError instead of reading or writing past the end.
template <class T, int Low, int High>
class Array {
    static_assert(High >= Low, "empty array");

public:
    static constexpr int low() { return Low; }
    static constexpr int high() { return High; }
    static constexpr int length() { return High - Low + 1; }

    T& operator[](int i) { return m_items[slot(i)]; }
    const T& operator[](int i) const { return m_items[slot(i)]; }

    void fill(const T& v) { m_items.fill(v); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const Array&, const Array&) = default;

private:
    static std::size_t slot(int i)
    {
        if (i < Low || i > High)
            throw RangeError(QStringLiteral("array index %1 outside %2..%3").arg(i).arg(Low).arg(High));
        return static_cast<std::size_t>(i - Low);
    }

    std::array<T, static_cast<std::size_t>(High - Low + 1)> m_items{};
};

// A growable array indexed from 0, with checked element access (the system's dynamic
// arrays and growable lists).
template <class T>
class DynArray {
public:
    DynArray() = default;
    DynArray(std::initializer_list<T> items) : m_items(items) {}

    int length() const { return static_cast<int>(m_items.size()); }
    int high() const { return length() - 1; }
    bool empty() const { return m_items.empty(); }
    void setLength(int n)
    {
        if (n < 0)
            throw RangeError(QStringLiteral("negative array length %1").arg(n));
        m_items.resize(static_cast<std::size_t>(n));
    }
    void clear() { m_items.clear(); }
    void append(const T& v) { m_items.push_back(v); }
    void append(T&& v) { m_items.push_back(std::move(v)); }

    T& operator[](int i) { return m_items[slot(i)]; }
    const T& operator[](int i) const { return m_items[slot(i)]; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const DynArray&, const DynArray&) = default;

private:
    std::size_t slot(int i) const
    {
        if (i < 0 || i >= length())
            throw RangeError(QStringLiteral("array index %1 outside 0..%2").arg(i).arg(length() - 1));
        return static_cast<std::size_t>(i);
    }

    std::vector<T> m_items;
};

} // namespace rtl
