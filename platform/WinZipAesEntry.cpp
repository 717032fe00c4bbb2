// One WinZip AES entry read by hand: the entry located through the central directory, its
// keys derived from the password (PBKDF2 with HMAC-SHA1, 1000 rounds), the data decrypted
// with AES in counter mode (little-endian counter from 1), authenticated with HMAC-SHA1
// over the encrypted bytes, and inflated. libzip reads such an entry too, but it insists on
// the CRC field also where the format leaves it 0 (AE-2) and does not tell the AES version.

#include "platform/WinZipAesEntry.h"

#include <QFile>
#include <QIODevice>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

quint16 u16(const QByteArray& AB, qsizetype AAt)
{
    return quint16(quint8(AB[AAt])) | quint16(quint8(AB[AAt + 1])) << 8;
}
quint32 u32(const QByteArray& AB, qsizetype AAt) { return quint32(u16(AB, AAt)) | quint32(u16(AB, AAt + 2)) << 16; }
quint64 u64(const QByteArray& AB, qsizetype AAt) { return quint64(u32(AB, AAt)) | quint64(u32(AB, AAt + 4)) << 32; }

bool readAt(QFile& AFile, quint64 APos, qint64 ACount, QByteArray& AOut)
{
    if (APos > quint64(AFile.size()) || !AFile.seek(qint64(APos)))
        return false;
    AOut = AFile.read(ACount);
    return AOut.size() == ACount;
}

// What the package's directory says of its first entry.
struct EntryFacts {
    quint64 dataOffset = 0; // the first byte of the salt
    quint64 compSize = 0;   // salt, verifier, encrypted data and authentication code
    quint64 size = 0;       // the unpacked size
    quint32 crc = 0;
    int version = 0;  // 1: AE-1, 2: AE-2
    int strength = 0; // 1, 2, 3: keys of 128, 192, 256 bits
    int method = -1;  // how the plain bytes are compressed
};

bool locateEntry(QFile& AFile, EntryFacts& AFacts)
{
    const qint64 fileSize = AFile.size();
    if (fileSize < 22)
        return false;
    // The end record, with a comment of up to 65535 bytes after it.
    const qint64 tailSize = std::min<qint64>(fileSize, 22 + 0xFFFF);
    const quint64 tailStart = quint64(fileSize - tailSize);
    QByteArray tail;
    if (!readAt(AFile, tailStart, tailSize, tail))
        return false;
    qsizetype end = -1;
    for (qsizetype i = tailSize - 22; i >= 0 && end < 0; --i)
        if (tail.at(i) == 'P' && tail.mid(i, 4) == QByteArray("PK\x05\x06", 4) &&
            i + 22 + u16(tail, i + 20) == tailSize)
            end = i;
    if (end < 0)
        return false;
    quint64 directory = u32(tail, end + 16);
    if (directory == 0xFFFFFFFFu || u16(tail, end + 10) == 0xFFFF || u32(tail, end + 12) == 0xFFFFFFFFu) {
        // Zip64: the locator lies just before the end record.
        QByteArray locator, record;
        if (tailStart + quint64(end) < 20 || !readAt(AFile, tailStart + quint64(end) - 20, 20, locator) ||
            !locator.startsWith(QByteArray("PK\x06\x07", 4)) || !readAt(AFile, u64(locator, 8), 56, record) ||
            !record.startsWith(QByteArray("PK\x06\x06", 4)))
            return false;
        directory = u64(record, 48);
    }

    QByteArray central;
    if (!readAt(AFile, directory, 46, central) || !central.startsWith(QByteArray("PK\x01\x02", 4)))
        return false;
    AFacts.crc = u32(central, 16);
    quint64 compSize = u32(central, 20);
    quint64 size = u32(central, 24);
    quint64 local = u32(central, 42);
    QByteArray extra;
    if (!readAt(AFile, directory + 46 + u16(central, 28), u16(central, 30), extra))
        return false;
    for (qsizetype i = 0; i + 4 <= extra.size();) {
        const quint16 id = u16(extra, i);
        const qsizetype length = u16(extra, i + 2);
        const qsizetype data = i + 4;
        if (data + length > extra.size())
            return false;
        if (id == 0x0001) {
            qsizetype at = data;
            for (quint64* value : {&size, &compSize, &local}) {
                if (*value != 0xFFFFFFFFu)
                    continue;
                if (at + 8 > data + length)
                    return false;
                *value = u64(extra, at);
                at += 8;
            }
        } else if (id == 0x9901 && length >= 7 && extra.mid(data + 2, 2) == "AE") {
            AFacts.version = u16(extra, data);
            AFacts.strength = quint8(extra[data + 4]);
            AFacts.method = u16(extra, data + 5);
        }
        i = data + length;
    }
    QByteArray header;
    if (!readAt(AFile, local, 30, header) || !header.startsWith(QByteArray("PK\x03\x04", 4)))
        return false;
    AFacts.dataOffset = local + 30 + u16(header, 26) + u16(header, 28);
    AFacts.compSize = compSize;
    AFacts.size = size;
    return (AFacts.version == 1 || AFacts.version == 2) && AFacts.strength >= 1 && AFacts.strength <= 3;
}

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MacFree {
    void operator()(EVP_MAC* m) const { EVP_MAC_free(m); }
};
struct MacCtxFree {
    void operator()(EVP_MAC_CTX* m) const { EVP_MAC_CTX_free(m); }
};

// AES in the counter mode of the format: each block's key stream is the encryption of the
// block number (from 1) written little-endian into the 16 bytes.
class CounterStream {
public:
    bool init(const unsigned char* AKey, int AStrength)
    {
        const EVP_CIPHER* cipher = AStrength == 1   ? EVP_aes_128_ecb()
                                   : AStrength == 2 ? EVP_aes_192_ecb()
                                                    : EVP_aes_256_ecb();
        m_ctx.reset(EVP_CIPHER_CTX_new());
        return m_ctx && EVP_EncryptInit_ex(m_ctx.get(), cipher, nullptr, AKey, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(m_ctx.get(), 0) == 1;
    }
    // XORs the key stream over AData; every call but the last takes a multiple of 16 bytes.
    bool apply(unsigned char* AData, int ACount)
    {
        const int blocks = (ACount + 15) / 16;
        m_counters.assign(size_t(blocks) * 16, 0);
        for (int b = 0; b < blocks; ++b) {
            ++m_block;
            for (int k = 0; k < 8; ++k)
                m_counters[size_t(b) * 16 + size_t(k)] = static_cast<unsigned char>(m_block >> (8 * k));
        }
        m_stream.resize(m_counters.size());
        int produced = 0;
        if (EVP_EncryptUpdate(m_ctx.get(), m_stream.data(), &produced, m_counters.data(), int(m_counters.size())) !=
                1 ||
            produced != int(m_counters.size()))
            return false;
        for (int i = 0; i < ACount; ++i)
            AData[i] ^= m_stream[size_t(i)];
        return true;
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> m_ctx;
    std::vector<unsigned char> m_counters, m_stream;
    quint64 m_block = 0;
};

class Hmac {
public:
    bool init(const unsigned char* AKey, size_t ALength)
    {
        m_mac.reset(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
        if (!m_mac)
            return false;
        m_ctx.reset(EVP_MAC_CTX_new(m_mac.get()));
        char digest[] = "SHA1";
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
        return m_ctx && EVP_MAC_init(m_ctx.get(), AKey, ALength, params) == 1;
    }
    bool update(const unsigned char* AData, size_t ACount) { return EVP_MAC_update(m_ctx.get(), AData, ACount) == 1; }
    // Whether the first ten bytes of the code are ACode.
    bool matches(const QByteArray& ACode)
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        size_t length = 0;
        return EVP_MAC_final(m_ctx.get(), out, &length, sizeof out) == 1 && length >= 10 && ACode.size() == 10 &&
               CRYPTO_memcmp(out, ACode.constData(), 10) == 0;
    }

private:
    std::unique_ptr<EVP_MAC, MacFree> m_mac;
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> m_ctx;
};

// The plain bytes, inflated where the entry is deflated, written with a bound.
class Unpacker {
public:
    Unpacker(QIODevice& AOut, quint64 ALimit, bool ADeflated) : m_out(AOut), m_limit(ALimit), m_deflated(ADeflated)
    {
        if (m_deflated)
            m_ready = inflateInit2(&m_z, -MAX_WBITS) == Z_OK;
    }
    ~Unpacker()
    {
        if (m_deflated && m_ready)
            inflateEnd(&m_z);
    }
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;

    // False when the bytes cannot be taken: broken data, more than the limit, a full disk.
    bool take(const unsigned char* AData, size_t ACount, bool* AWriteFailed)
    {
        if (!m_deflated)
            return put(reinterpret_cast<const char*>(AData), ACount, AWriteFailed);
        if (!m_ready || (m_ended && ACount > 0))
            return false; // bytes after the end of the stream
        m_z.next_in = const_cast<Bytef*>(AData);
        m_z.avail_in = uInt(ACount);
        char buffer[64 * 1024];
        while (m_z.avail_in > 0 && !m_ended) {
            m_z.next_out = reinterpret_cast<Bytef*>(buffer);
            m_z.avail_out = sizeof buffer;
            const int r = inflate(&m_z, Z_NO_FLUSH);
            if (r == Z_STREAM_END)
                m_ended = true;
            else if (r != Z_OK)
                return false;
            if (!put(buffer, sizeof buffer - m_z.avail_out, AWriteFailed))
                return false;
        }
        // Output that did not fit into the buffer while the input ran out.
        while (!m_ended && m_z.avail_out == 0) {
            m_z.next_out = reinterpret_cast<Bytef*>(buffer);
            m_z.avail_out = sizeof buffer;
            const int r = inflate(&m_z, Z_NO_FLUSH);
            if (r == Z_STREAM_END)
                m_ended = true;
            else if (r != Z_OK && r != Z_BUF_ERROR)
                return false;
            if (!put(buffer, sizeof buffer - m_z.avail_out, AWriteFailed))
                return false;
        }
        return m_z.avail_in == 0;
    }
    bool complete() const { return (!m_deflated || m_ended) && m_written == m_limit; }
    // The CRC-32 of the bytes written.
    quint32 crc() const { return quint32(m_crc); }

private:
    bool put(const char* AData, size_t ACount, bool* AWriteFailed)
    {
        if (ACount > m_limit - m_written)
            return false;
        m_written += ACount;
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(AData), uInt(ACount));
        if (ACount > 0 && m_out.write(AData, qint64(ACount)) != qint64(ACount)) {
            *AWriteFailed = true;
            return false;
        }
        return true;
    }

    QIODevice& m_out;
    quint64 m_limit;
    quint64 m_written = 0;
    bool m_deflated;
    bool m_ready = true;
    bool m_ended = false;
    uLong m_crc = crc32(0L, Z_NULL, 0);
    z_stream m_z{};
};

} // namespace

AesEntryResult readWinZipAesEntry(const QString& AZipFile, const QByteArray& APassword, quint64 AExpectedSize,
                                  QIODevice& AOut)
{
    QFile file(AZipFile);
    EntryFacts facts;
    if (!file.open(QIODevice::ReadOnly) || !locateEntry(file, facts) || facts.size != AExpectedSize ||
        (facts.method != 0 && facts.method != 8))
        return AesEntryResult::Refused;
    const int keyLength = 8 * facts.strength + 8;
    const int saltLength = 4 * facts.strength + 4;
    if (facts.compSize < quint64(saltLength) + 2 + 10)
        return AesEntryResult::Refused;

    QByteArray salt, verifier;
    if (!readAt(file, facts.dataOffset, saltLength, salt) || !readAt(file, facts.dataOffset + saltLength, 2, verifier))
        return AesEntryResult::Refused;
    // The keys for the cipher and the code, and the two bytes that tell a wrong password.
    unsigned char keys[2 * 32 + 2];
    const int derived = 2 * keyLength + 2;
    if (PKCS5_PBKDF2_HMAC_SHA1(APassword.constData(), int(APassword.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), saltLength, 1000, derived,
                               keys) != 1)
        return AesEntryResult::Refused;
    if (CRYPTO_memcmp(keys + 2 * keyLength, verifier.constData(), 2) != 0)
        return AesEntryResult::WrongPassword;
    CounterStream cipher;
    Hmac hmac;
    if (!cipher.init(keys, facts.strength) || !hmac.init(keys + keyLength, size_t(keyLength)))
        return AesEntryResult::Refused;
    OPENSSL_cleanse(keys, sizeof keys);

    Unpacker unpacker(AOut, AExpectedSize, facts.method == 8);
    quint64 left = facts.compSize - quint64(saltLength) - 2 - 10;
    bool writeFailed = false;
    std::vector<unsigned char> chunk(64 * 1024);
    while (left > 0) {
        const int n = int(std::min<quint64>(left, chunk.size()));
        if (file.read(reinterpret_cast<char*>(chunk.data()), n) != n)
            return AesEntryResult::Refused;
        left -= quint64(n);
        if (!hmac.update(chunk.data(), size_t(n)) || !cipher.apply(chunk.data(), n) ||
            !unpacker.take(chunk.data(), size_t(n), &writeFailed))
            return writeFailed ? AesEntryResult::WriteFailed : AesEntryResult::Refused;
    }
    const QByteArray code = file.read(10);
    if (!hmac.matches(code) || !unpacker.complete())
        return AesEntryResult::Refused;
    // AE-1 carries the CRC of the plain bytes as well; AE-2 leaves it to the code above.
    if (facts.version == 1 && unpacker.crc() != facts.crc)
        return AesEntryResult::Refused;
    return AesEntryResult::Ok;
}

} // namespace platform
