// The rows of a select kept packed and handed back in the order of keys the program reads.
#include "platform/firebird/OrderedSql.h"

#include <algorithm>
#include <cstring>

namespace fb {

namespace {

// A packed row is a sequence of (zeros, bytes, the bytes themselves) until the row is full;
// both counts are written seven bits to a byte, the high bit saying that more follow.
void putCount(unsigned char*& out, std::size_t n)
{
    while (n >= 0x80) {
        *out++ = static_cast<unsigned char>(n | 0x80);
        n >>= 7;
    }
    *out++ = static_cast<unsigned char>(n);
}

std::size_t takeCount(const unsigned char*& in)
{
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *in++;
        n |= std::size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return n;
    }
}

// A run of zeros shorter than this stays inside the bytes around it: its two counts would
// cost about as much as it saves.
constexpr std::size_t kShortestGap = 4;

constexpr std::size_t kBlockBytes = 1 << 20;

} // namespace

unsigned char* OrderedSql::Store::room(std::size_t bytes)
{
    if (m_capacity - m_used < bytes) {
        m_capacity = std::max(kBlockBytes, bytes);
        m_blocks.push_back(std::make_unique<unsigned char[]>(m_capacity));
        m_used = 0;
    }
    return m_blocks.back().get() + m_used;
}

const unsigned char* OrderedSql::Store::add(const unsigned char* row, std::size_t size)
{
    // At worst every byte is literal, behind two counts of up to ten bytes each.
    unsigned char* const start = room(size + 20);
    unsigned char* out = start;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t zeros = 0;
        while (pos + zeros < size && row[pos + zeros] == 0)
            ++zeros;
        pos += zeros;
        std::size_t end = pos;
        while (end < size) {
            std::size_t gap = 0;
            while (end + gap < size && row[end + gap] == 0 && gap < kShortestGap)
                ++gap;
            if (gap == kShortestGap || end + gap == size)
                break;
            end += gap + 1;
        }
        putCount(out, zeros);
        putCount(out, end - pos);
        std::memcpy(out, row + pos, end - pos);
        out += end - pos;
        pos = end;
    }
    m_used += static_cast<std::size_t>(out - start);
    return start;
}

void OrderedSql::Store::unpack(const unsigned char* packed, unsigned char* row, std::size_t size)
{
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t zeros = takeCount(packed);
        std::memset(row + pos, 0, zeros);
        pos += zeros;
        const std::size_t bytes = takeCount(packed);
        std::memcpy(row + pos, packed, bytes);
        packed += bytes;
        pos += bytes;
    }
}

int OrderedSql::forEachInOrder(const std::function<Key()>& key, const std::function<void()>& each)
{
    struct Kept {
        Key key;
        const unsigned char* packed;
    };
    std::vector<Kept> rows;
    Store store;
    prepare();
    const std::size_t size = rowSize();
    // The row buffer is cleared before each fetch, so that what a text leaves unused is zeros.
    std::memset(ownRow(), 0, size);
    execQuery();
    if (!eof()) {
        do {
            rows.push_back({key(), store.add(ownRow(), size)});
            std::memset(ownRow(), 0, size);
        } while (fetchInto(ownRow()));
    }
    close();
    std::stable_sort(rows.begin(), rows.end(), [](const Kept& a, const Kept& b) { return a.key < b.key; });
    for (const Kept& r : rows) {
        Store::unpack(r.packed, ownRow(), size);
        setCurrentRow(ownRow());
        each();
    }
    setCurrentRow(nullptr);
    return static_cast<int>(rows.size());
}

} // namespace fb
