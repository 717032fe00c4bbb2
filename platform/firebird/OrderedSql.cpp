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
#include <new>
#include <queue>

#include <sys/mman.h>
#include <unistd.h>

namespace fb {

namespace {

// A packed row is a sequence of (zero words, words, the words themselves) over the row's
// whole eight-byte words, then the bytes of the row past its last whole word as they are.
// Both counts are written seven bits to a byte, the high bit saying that more follow. A run
// of zeros is left out only in whole words: a word is tested at once, where a byte-wise scan
// cost more than the fetch it follows.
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

bool zeroWord(const unsigned char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word == 0;
}

// The packed rows' blocks: 2 MiB each, the size of a huge page, so that a block the system
// backs with one costs one page fault instead of hundreds.
constexpr std::size_t kBlockBytes = std::size_t(2) << 20;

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

// Memory mapped on a huge page's bounds and offered to the system to back with huge pages (a
// hint it may ignore): what the rows are kept in costs a page fault for every 2 MiB written
// instead of one for every 4 KiB. Fresh memory is zeros and every byte is written before it
// is read, so nothing clears it. `bytes` is a multiple of kBlockBytes.
void* mapHuge(std::size_t bytes)
{
    // Mapped a huge page longer than asked, then cut to a start on a huge page's bound.
    const std::size_t mapped = bytes + kBlockBytes;
    void* const at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t aligned = (first + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    if (aligned > first)
        ::munmap(at, aligned - first);
    if (const std::uintptr_t end = first + mapped; end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    void* const data = reinterpret_cast<void*>(aligned);
    ::madvise(data, bytes, MADV_HUGEPAGE);
    return data;
}

std::size_t hugeBytes(std::size_t bytes) { return (bytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes; }

// The list of kept rows takes its memory the same way.
template <typename T>
struct HugeAllocator {
    using value_type = T;
    HugeAllocator() = default;
    template <typename U>
    HugeAllocator(const HugeAllocator<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(mapHuge(hugeBytes(n * sizeof(T)))); }
    void deallocate(T* p, std::size_t n) { ::munmap(p, hugeBytes(n * sizeof(T))); }
    template <typename U>
    bool operator==(const HugeAllocator<U>&) const
    {
        return true;
    }
};

} // namespace

// A block of the store.
class OrderedSql::Store::Block {
public:
    explicit Block(std::size_t bytes) : m_size(hugeBytes(bytes)), m_data(static_cast<unsigned char*>(mapHuge(m_size)))
    {
    }
    ~Block() { ::munmap(m_data, m_size); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    std::size_t m_size;
    unsigned char* m_data;
};

OrderedSql::Store::Store() = default;
OrderedSql::Store::~Store() = default;

unsigned char* OrderedSql::Store::room(std::size_t bytes)
{
    if (m_capacity - m_used < bytes) {
        // The next block kept from before the last clear(), or a new one.
        const std::size_t next = m_capacity == 0 ? 0 : m_current + 1;
        if (next == m_blocks.size() || m_blocks[next]->size() < bytes)
            m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(next), std::make_unique<Block>(bytes));
        m_current = next;
        m_capacity = m_blocks[m_current]->size();
        m_used = 0;
        m_held += m_capacity;
    }
    return m_blocks[m_current]->data() + m_used;
}

void OrderedSql::Store::clear()
{
    m_current = 0;
    m_used = m_capacity = m_held = 0;
}

void OrderedSql::Store::release()
{
    clear();
    m_blocks.clear();
}

const unsigned char* OrderedSql::Store::add(const unsigned char* row, std::size_t size, std::size_t& length)
{
    // A pair of counts is written only after a zero word left out, so the packed row is
    // never longer than the row and its first pair of counts.
    unsigned char* const start = room(size + 20);
    unsigned char* out = start;
    const std::size_t words = size / 8;
    std::size_t word = 0;
    while (word < words) {
        std::size_t zeros = word;
        while (zeros < words && zeroWord(row + zeros * 8))
            ++zeros;
        std::size_t end = zeros;
        while (end < words && !zeroWord(row + end * 8))
            ++end;
        putCount(out, zeros - word);
        putCount(out, end - zeros);
        std::memcpy(out, row + zeros * 8, (end - zeros) * 8);
        out += (end - zeros) * 8;
        word = end;
    }
    std::memcpy(out, row + words * 8, size - words * 8);
    out += size - words * 8;
    length = static_cast<std::size_t>(out - start);
    m_used += length;
    return start;
}

void OrderedSql::Store::unpack(const unsigned char* packed, unsigned char* row, std::size_t size)
{
    const std::size_t words = size / 8;
    std::size_t word = 0;
    while (word < words) {
        const std::size_t zeros = takeCount(packed);
        std::memset(row + word * 8, 0, zeros * 8);
        word += zeros;
        const std::size_t bytes = takeCount(packed) * 8;
        std::memcpy(row + word * 8, packed, bytes);
        packed += bytes;
        word += bytes / 8;
    }
    std::memcpy(row + words * 8, packed, size - words * 8);
}

int OrderedSql::forEachInOrder(const std::function<Key()>& key, const std::function<void()>& each)
{
    // A row kept: its key, where its packed bytes lie, and its place among the rows fetched,
    // which orders rows of equal keys as the engine gave them.
    struct Kept {
        Key key;
        const unsigned char* packed;
        std::uint32_t length;
        std::uint32_t fetched;
    };
    const auto byKey = [](const Kept& a, const Kept& b) {
        return a.key < b.key || (a.key == b.key && a.fetched < b.fetched);
    };
    std::vector<Kept, HugeAllocator<Kept>> rows;
    // Room for as many rows as the bound lets the store hold at about a hundred bytes each,
    // taken at once: only what is written of it costs, where growing the list step by step
    // wrote it about twice over.
    rows.reserve(std::min<std::size_t>(m_bound / 128, std::size_t(1) << 20));
    std::vector<std::unique_ptr<Batch>> batches;
    Store store;
    // The rows held so far, in order, to a batch of their own.
    const auto writeOut = [&] {
        std::sort(rows.begin(), rows.end(), byKey);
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
            std::size_t length = 0;
            const Key k = key();
            rows.push_back({k, store.add(ownRow(), size, length), static_cast<std::uint32_t>(length),
                            static_cast<std::uint32_t>(count)});
            ++count;
            if (store.held() >= m_bound)
                writeOut();
            std::memset(ownRow(), 0, size);
        } while (fetchInto(ownRow()));
    }
    close();
    if (batches.empty()) {
        std::sort(rows.begin(), rows.end(), byKey);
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
    // The batches are merged from their files: the memory the rows were gathered in goes.
    store.release();
    rows = decltype(rows)();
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
