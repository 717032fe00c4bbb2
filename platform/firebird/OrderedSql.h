#pragma once

// A select whose rows the program puts in order itself, from a key it reads off each row.
//
// The engine sorts a row at the full declared width of its texts: a register of wide rows
// then needs several times its own size in sort space, which spills into temporary files
// well before its fetched rows would fill the memory. Here every row is fetched once in the
// engine's own order, kept packed (the unused tail of each text and every other run of zero
// words left out) beside its key, and handed back in the order of the keys as the
// statement's current row, so its fields read it as they read a fetched row. The packed rows
// held in memory are bounded: past the bound each batch is put in order and written out to
// a nameless file in the program's private temporary folder, and the batches are merged.

#include "platform/firebird/Statement.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fb {

class OrderedSql : public Sql {
public:
    using Sql::Sql;

    // A row's place: compared element by element, rows of equal keys keep the engine's order.
    using Key = std::array<std::int64_t, 3>;

    // Runs the select (a transaction must be active), reads key() on each row as it comes,
    // closes the cursor, then runs each() once per row in the order of the keys with that row
    // current. Answers the number of rows. The rows kept are released when it returns; a
    // batch that cannot be written out raises platform::OsError.
    int forEachInOrder(const std::function<Key()>& key, const std::function<void()>& each);

    // The packed bytes held in memory before a batch is written out (tests set it small).
    void setMemoryBound(std::size_t bytes) { m_bound = bytes; }

private:
    // The packed rows, in blocks that are never moved once written.
    class Store {
    public:
        Store();
        ~Store();
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;

        // Packs `row` (size bytes) and answers where it lies and its packed length.
        const unsigned char* add(const unsigned char* row, std::size_t size, std::size_t& length);
        static void unpack(const unsigned char* packed, unsigned char* row, std::size_t size);
        // The bytes of the blocks in use since the last clear().
        std::size_t held() const { return m_held; }
        // Every row let go; the blocks stay mapped for the next rows, which then cost no
        // fresh pages the system would have to clear.
        void clear();
        // Every row and every block let go.
        void release();

    private:
        class Block;
        unsigned char* room(std::size_t bytes);
        std::vector<std::unique_ptr<Block>> m_blocks;
        std::size_t m_current = 0; // the block being filled, when m_capacity > 0
        std::size_t m_used = 0, m_capacity = 0, m_held = 0;
    };

    std::size_t m_bound = std::size_t(64) << 20;
};

} // namespace fb
