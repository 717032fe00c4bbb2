// The rows of a select kept packed and handed back in the order of keys the program reads.
#include "platform/firebird/OrderedSql.h"

#include "platform/OsError.h"
#include "platform/PrivateFolder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>

#include <unistd.h>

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

// A batch of rows written out in the order of their keys: per row its key, its packed
// length and its packed bytes. The file has no name from the start, so nothing of it is left
// behind whatever ends the program.
class Batch {
public:
    Batch() : m_folder(platform::programTempFolder())
    {
        if (!platform::makePrivateFolder(m_folder))
            throw platform::OsError(QStringLiteral(u"並べ替えの作業フォルダを作れません。"), m_folder);
        QByteArray name = QFile::encodeName(m_folder + QStringLiteral("/rows-XXXXXX"));
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            throw failure();
        ::unlink(name.constData());
        m_file = ::fdopen(fd, "w+b");
        if (!m_file) {
            const int e = errno;
            ::close(fd);
            errno = e;
            throw failure();
        }
        std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    }
    ~Batch()
    {
        if (m_file)
            std::fclose(m_file);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void write(const OrderedSql::Key& key, const unsigned char* packed, std::size_t length)
    {
        const std::uint64_t n = length;
        if (std::fwrite(key.data(), sizeof key, 1, m_file) != 1 || std::fwrite(&n, sizeof n, 1, m_file) != 1 ||
            std::fwrite(packed, 1, length, m_file) != length)
            throw failure();
    }
    // Ends the writing and goes back to the first row.
    void rewind()
    {
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
            throw failure();
        next();
    }
    // Reads the next row; false at the end.
    bool next()
    {
        std::uint64_t n = 0;
        if (std::fread(m_key.data(), sizeof m_key, 1, m_file) != 1) {
            m_more = false;
            return false;
        }
        if (std::fread(&n, sizeof n, 1, m_file) != 1)
            throw failure();
        m_packed.resize(n);
        if (std::fread(m_packed.data(), 1, n, m_file) != n)
            throw failure();
        m_more = true;
        return true;
    }
    bool more() const { return m_more; }
    const OrderedSql::Key& key() const { return m_key; }
    const unsigned char* packed() const { return m_packed.data(); }

private:
    platform::OsError failure() const
    {
        const int e = errno;
        return platform::OsError(
            QStringLiteral(u"並べ替えの作業ファイルを書けません: %1").arg(QString::fromLocal8Bit(std::strerror(e))),
            m_folder, e);
    }

    QString m_folder;
    std::FILE* m_file = nullptr;
    OrderedSql::Key m_key{};
    std::vector<unsigned char> m_packed;
    bool m_more = false;
};

} // namespace

unsigned char* OrderedSql::Store::room(std::size_t bytes)
{
    if (m_capacity - m_used < bytes) {
        m_capacity = std::max(kBlockBytes, bytes);
        // Every byte of a block is written before it is read: it needs no clearing.
        m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(m_capacity));
        m_used = 0;
        m_held += m_capacity;
    }
    return m_blocks.back().get() + m_used;
}

void OrderedSql::Store::clear()
{
    m_blocks.clear();
    m_used = m_capacity = m_held = 0;
}

const unsigned char* OrderedSql::Store::add(const unsigned char* row, std::size_t size, std::size_t& length)
{
    // At worst every byte is literal, behind two counts of up to ten bytes each.
    unsigned char* const start = room(size + 20);
    unsigned char* out = start;
    std::size_t pos = 0;
    while (pos < size) {
        // The run of zeros here, eight bytes at a time while it lasts (the unused tail of a
        // text is one).
        std::size_t zeros = 0;
        for (std::uint64_t word = 0; pos + zeros + 8 <= size; zeros += 8) {
            std::memcpy(&word, row + pos + zeros, 8);
            if (word != 0)
                break;
        }
        while (pos + zeros < size && row[pos + zeros] == 0)
            ++zeros;
        pos += zeros;
        // The bytes up to the next run of at least kShortestGap zeros, or to the end: the
        // next zero found by memchr, and a shorter run of zeros kept inside the bytes.
        std::size_t end = pos;
        while (end < size) {
            const auto* zero = static_cast<const unsigned char*>(std::memchr(row + end, 0, size - end));
            if (!zero) {
                end = size;
                break;
            }
            end = static_cast<std::size_t>(zero - row);
            std::size_t gap = 0;
            while (end + gap < size && row[end + gap] == 0 && gap < kShortestGap)
                ++gap;
            if (gap == kShortestGap || end + gap == size)
                break;
            end += gap;
        }
        putCount(out, zeros);
        putCount(out, end - pos);
        std::memcpy(out, row + pos, end - pos);
        out += end - pos;
        pos = end;
    }
    length = static_cast<std::size_t>(out - start);
    m_used += length;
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
        std::size_t length;
    };
    const auto byKey = [](const Kept& a, const Kept& b) { return a.key < b.key; };
    std::vector<Kept> rows;
    std::vector<std::unique_ptr<Batch>> batches;
    Store store;
    // The rows held so far, in order, to a batch of their own.
    const auto writeOut = [&] {
        std::stable_sort(rows.begin(), rows.end(), byKey);
        auto batch = std::make_unique<Batch>();
        for (const Kept& r : rows)
            batch->write(r.key, r.packed, r.length);
        batches.push_back(std::move(batch));
        rows.clear();
        store.clear();
    };
    prepare();
    const std::size_t size = rowSize();
    int count = 0;
    // The row buffer is cleared before each fetch, so that what a text leaves unused is zeros.
    std::memset(ownRow(), 0, size);
    execQuery();
    if (!eof()) {
        do {
            Kept k{key(), nullptr, 0};
            k.packed = store.add(ownRow(), size, k.length);
            rows.push_back(k);
            ++count;
            if (store.held() >= m_bound)
                writeOut();
            std::memset(ownRow(), 0, size);
        } while (fetchInto(ownRow()));
    }
    close();
    if (batches.empty()) {
        std::stable_sort(rows.begin(), rows.end(), byKey);
        for (const Kept& r : rows) {
            Store::unpack(r.packed, ownRow(), size);
            setCurrentRow(ownRow());
            each();
        }
        setCurrentRow(nullptr);
        return count;
    }
    if (!rows.empty())
        writeOut();
    // The batches merged: the least key first, of equal keys the earlier batch's row, which
    // came earlier from the engine.
    const auto later = [&](std::size_t a, std::size_t b) {
        return batches[b]->key() < batches[a]->key() || (batches[a]->key() == batches[b]->key() && b < a);
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
    for (std::size_t i = 0; i < batches.size(); ++i) {
        batches[i]->rewind();
        if (batches[i]->more())
            heads.push(i);
    }
    while (!heads.empty()) {
        const std::size_t i = heads.top();
        heads.pop();
        Store::unpack(batches[i]->packed(), ownRow(), size);
        setCurrentRow(ownRow());
        each();
        if (batches[i]->next())
            heads.push(i);
    }
    setCurrentRow(nullptr);
    return count;
}

} // namespace fb
