// Text to and from code page 932 through iconv.
#include "platform/ShiftJis.h"
#include "platform/OsError.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// One converter pair per thread: iconv descriptors keep state and are not shared.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // iconv_open reports failure as (iconv_t)-1 rather than null, so that value is the one
        // compared; the throw reaches the first caller of encoder() or decoder() on each thread.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw OsError(QStringLiteral("code page 932 is not available in this system's iconv"));
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get()
    {
        // Resetting on each hand-out means a conversion that stopped in the middle of a sequence
        // on an earlier call leaves no shift state behind for the next one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // reset the shift state
        return m_cd;
    }

private:
    iconv_t m_cd;
};

iconv_t encoder()
{
    // thread_local: each thread opens its own descriptor on first use and closes it when the
    // thread ends.
    thread_local Converter c("CP932", "UTF-16LE");
    return c.get();
}

iconv_t decoder()
{
    thread_local Converter c("UTF-16LE", "CP932");
    return c.get();
}

// Encodes; unencodable characters are replaced by '?' when `replace`, else the
// conversion stops and returns false.
bool encode(const QString& text, bool replace, QByteArray& out, bool& replaced)
{
    replaced = false;
    out.clear();
    if (text.isEmpty())
        return true;
    iconv_t cd = encoder();
    const char16_t* src = reinterpret_cast<const char16_t*>(text.utf16());
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src));
    // The input length in bytes is two per QString unit; a surrogate pair counts as two units.
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    // First guess at the output size, two bytes per input unit plus slack; an E2BIG answer below
    // doubles it, keeping what was already written.
    std::vector<char> buf(static_cast<size_t>(text.size()) * 2 + 16);
    char* op = buf.data();
    size_t outLeft = buf.size();
    while (inLeft > 0) {
        const size_t r = iconv(cd, &in, &inLeft, &op, &outLeft);
        // A result other than -1 means all input was converted, so leaving here is the same as the
        // loop ending.
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            // The offset is saved before the resize, because resizing may move the vector's
            // storage and leave op pointing at freed memory.
            const size_t used = static_cast<size_t>(op - buf.data());
            buf.resize(buf.size() * 2);
            op = buf.data() + used;
            outLeft = buf.size() - used;
            continue;
        }
        // EILSEQ: a character outside the code page; EINVAL: a lone surrogate at the end.
        if (!replace)
            return false;
        replaced = true;
        // iconv moves `in` only past what it converted, so `in` points at the unit it stopped on.
        const char16_t unit = *reinterpret_cast<const char16_t*>(in);
        size_t skip = 2;
        // A high surrogate followed by a low one is a single character, so both units are skipped
        // and one '?' is written; a lone surrogate skips just its own two bytes.
        if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
            const char16_t low = *reinterpret_cast<const char16_t*>(in + 2);
            if (low >= 0xDC00 && low <= 0xDFFF)
                skip = 4;
        }
        in += skip;
        inLeft -= skip;
        // outLeft can be 0 when the failure came right at the end of the buffer, so room is made
        // for the '?'.
        if (outLeft < 1) {
            const size_t used = static_cast<size_t>(op - buf.data());
            buf.resize(buf.size() * 2);
            op = buf.data() + used;
            outLeft = buf.size() - used;
        }
        *op++ = '?';
        --outLeft;
        // The shift state is reset after the skip so that the next iconv call starts from the
        // initial state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Only the written prefix is copied out; the slack left in buf is dropped.
    out = QByteArray(buf.data(), static_cast<qsizetype>(op - buf.data()));
    return true;
}

} // namespace

std::optional<QByteArray> toCp932Strict(const QString& text)
{
    QByteArray out;
    bool replaced = false;
    // In strict mode encode returns false at the first unencodable character.
    if (!encode(text, false, out, replaced))
        return std::nullopt;
    return out;
}

QByteArray toCp932(const QString& text, bool* ok)
{
    QByteArray out;
    bool replaced = false;
    // In replacing mode encode always succeeds; `replaced` records whether any '?' was put in.
    encode(text, true, out, replaced);
    if (ok)
        *ok = !replaced;
    return out;
}

QString fromCp932(const QByteArray& bytes, bool* ok)
{
    if (ok)
        *ok = true;
    if (bytes.isEmpty())
        return QString();
    iconv_t cd = decoder();
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    QString out(bytes.size() + 1, Qt::Uninitialized); // at most one UTF-16 unit per byte
    char* op = reinterpret_cast<char*>(out.data());
    // The room is counted in bytes, two per QString unit.
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
    while (inLeft > 0) {
        const size_t r = iconv(cd, &in, &inLeft, &op, &outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (ok)
            *ok = false;
        // An invalid byte (or a lead byte without its trail at the end) becomes U+FFFD.
        const char16_t replacement = 0xFFFD;
        std::memcpy(op, &replacement, 2);
        // Each bad byte gives one U+FFFD and only that byte is skipped, so the byte after a bad
        // lead byte is decoded again as a fresh character.
        op += 2;
        outLeft -= 2;
        in += 1;
        inLeft -= 1;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // The length in units is the number of bytes written divided by two; the uninitialized tail is
    // cut off.
    out.truncate(static_cast<qsizetype>((op - reinterpret_cast<char*>(out.data())) / 2));
    return out;
}

// The count goes through the replacing encoder, so each unencodable character adds one byte for
// its '?'.
int cp932Length(const QString& text) { return static_cast<int>(toCp932(text).size()); }

bool isCp932Encodable(const QString& text) { return toCp932Strict(text).has_value(); }

} // namespace platform
