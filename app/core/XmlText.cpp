// The text rules the two XML writers share.
#include "app/core/XmlText.h"

#include "app/core/XmlWriter.h"

#include "platform/ShiftJis.h"

#include <libxml/tree.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace xmltext {

namespace {

// Characters that XML 1.0 cannot carry at all, not even as a character reference.
bool isXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

QString codePointName(char32_t c)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Printable ASCII (and tab, line feed, carriage return): every encoding the writers take
// holds it as it is, and XML carries it.
bool isPlainAscii(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x7F || (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D))
            return false;
    }
    return true;
}

bool isAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

void appendCharRef(QByteArray& out, char32_t c)
{
    out += "&#";
    out += QByteArray::number(static_cast<uint>(c));
    out += ';';
}

// The escapes of character data and of attribute values, for one ASCII character; null
// when the character stands as it is.
const char* charDataEscape(char16_t c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    default: return nullptr;
    }
}

const char* attrEscape(char16_t c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return nullptr;
    }
}

template <class Escape>
void appendEscaped(QByteArray& out, const QString& run, Escape escape)
{
    if (isAscii(run)) {
        for (const QChar ch : run) {
            if (const char* e = escape(ch.unicode()))
                out += e;
            else
                out += static_cast<char>(ch.unicode());
        }
        return;
    }
    QString escaped;
    escaped.reserve(run.size() + 8);
    for (const QChar ch : run) {
        if (const char* e = escape(ch.unicode()))
            escaped += QLatin1String(e);
        else
            escaped += ch;
    }
    appendCp932(out, escaped);
}

// Code page 932 per character of the basic plane, looked up once per character and kept:
// 0 not looked up yet; otherwise kKnown with either kCharRef (written as "&#N;") or the
// number of bytes (1 or 2) in bits 16 to 17 and the bytes in bits 0 to 15, first byte high.
// A character held the same alone as within a text (code page 932 keeps no state), so
// the bytes of a text are those of its characters.
constexpr std::uint32_t kKnown = 0x80000000u;
constexpr std::uint32_t kCharRef = 0x40000000u;
std::atomic<std::uint32_t> g_cp932[0x10000];

std::uint32_t cp932Entry(char16_t c)
{
    std::uint32_t e = g_cp932[c].load(std::memory_order_relaxed);
    if (e)
        return e;
    e = kKnown | kCharRef;
    const QString ch(QChar{c});
    // As the piece list does: ASCII always goes to the converter, the rest only when it
    // comes back as the same character.
    if (c < 0x80 || cp932HoldsExactly(ch)) {
        if (const auto bytes = platform::toCp932Strict(ch); bytes && (bytes->size() == 1 || bytes->size() == 2)) {
            const auto b0 = static_cast<unsigned char>(bytes->at(0));
            e = bytes->size() == 1 ? kKnown | (1u << 16) | b0
                                   : kKnown | (2u << 16) | (b0 << 8) | static_cast<unsigned char>(bytes->at(1));
        }
    }
    g_cp932[c].store(e, std::memory_order_relaxed);
    return e;
}

} // namespace

bool cp932HoldsExactly(const QString& text)
{
    // glibc's converter also accepts characters that come back as others (U+301C as
    // U+FF5E, U+00A5 as "\"), which would change the value without anyone noticing.
    const auto bytes = platform::toCp932Strict(text);
    if (!bytes)
        return false;
    bool ok = false;
    return platform::fromCp932(*bytes, &ok) == text && ok;
}

std::vector<Piece> pieces(const QString& text, bool cp932, const char* what)
{
    std::vector<Piece> out;
    if (text.isEmpty())
        return out;
    if (isPlainAscii(text)) {
        out.push_back({text, 0});
        return out;
    }
    QString run;
    const bool wholeFits = !cp932 || cp932HoldsExactly(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar u = text.at(i);
        char32_t c = u.unicode();
        qsizetype len = 1;
        if (u.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u, text.at(i + 1));
            len = 2;
        }
        if (!isXmlChar(c))
            throw EXmlValueError(QStringLiteral("the %1 \"%2\" holds the character %3, which an XML file cannot carry")
                                     .arg(QLatin1String(what), text, codePointName(c)),
                                 codePointName(c));
        const QString ch = text.mid(i, len);
        if (wholeFits || c < 0x80 || cp932HoldsExactly(ch)) {
            run += ch;
        } else {
            if (!run.isEmpty())
                out.push_back({run, 0});
            run.clear();
            out.push_back({QString(), c});
        }
        i += len - 1;
    }
    if (!run.isEmpty())
        out.push_back({run, 0});
    return out;
}

void checkName(const QString& name, bool cp932, const char* what)
{
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.constData()), 0) != 0)
        throw EXmlWriterError(QStringLiteral("\"%1\" is not a valid XML %2 name").arg(name, QLatin1String(what)));
    if (cp932 && !cp932HoldsExactly(name))
        throw EXmlWriterError(
            QStringLiteral("the %1 name \"%2\" cannot be written in code page 932").arg(QLatin1String(what), name));
}

void appendCp932(QByteArray& out, const QString& text)
{
    if (text.isEmpty())
        return;
    if (const auto bytes = platform::toCp932Strict(text)) {
        out += *bytes;
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar u = text.at(i);
        qsizetype len = 1;
        char32_t c = u.unicode();
        if (u.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u, text.at(i + 1));
            len = 2;
        }
        if (const auto bytes = platform::toCp932Strict(text.mid(i, len)))
            out += *bytes;
        else
            appendCharRef(out, c);
        i += len - 1;
    }
}

void appendCharData(QByteArray& out, const QString& run) { appendEscaped(out, run, charDataEscape); }

void appendAttrValue(QByteArray& out, const QString& run) { appendEscaped(out, run, attrEscape); }

void appendCharData(QByteArray& out, const std::vector<Piece>& ps)
{
    for (const Piece& p : ps) {
        if (p.charRef)
            appendCharRef(out, p.charRef);
        else
            appendCharData(out, p.text);
    }
}

void appendAttrValue(QByteArray& out, const std::vector<Piece>& ps)
{
    for (const Piece& p : ps) {
        if (p.charRef)
            appendCharRef(out, p.charRef);
        else
            appendAttrValue(out, p.text);
    }
}

char* writeConvertedCharData(char* begin, const QString& value)
{
    return writeConvertedCharData(begin, value, value.size(), 0);
}

char* writeConvertedCharData(char* begin, const QString& value, qsizetype units, qsizetype spaces)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(value.constData());
    const qsizetype n = units;
    char* o = begin;
    const auto put = [&o](const char* text, std::size_t len) {
        std::memcpy(o, text, len);
        o += len;
    };
    const auto charRef = [&o](char32_t c) {
        char digits[12];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + c % 10);
            c /= 10;
        } while (c);
        *o++ = '&';
        *o++ = '#';
        while (k)
            *o++ = digits[--k];
        *o++ = ';';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c != '\\' &&
            c != '~') {
            *o++ = static_cast<char>(c); // code page 932 holds these as they are
            continue;
        }
        switch (c) {
        case '&': put("&amp;amp;", 9); continue;
        case '<': put("&amp;lt;", 8); continue;
        case '>': put("&amp;gt;", 8); continue;
        case '"': put("&amp;quot;", 10); continue;
        case '\'': put("&amp;apos;", 10); continue;
        case '\r': put("&#13;", 5); continue;
        default: break;
        }
        bool carried = c >= 0x20 || c == '\t' || c == '\n';
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
                // Beyond the basic plane: code page 932 holds none of it.
                charRef(QChar::surrogateToUcs4(c, p[i + 1]));
                ++i;
                continue;
            }
            carried = false;
        }
        if (c == 0xFFFE || c == 0xFFFF)
            carried = false;
        if (!carried) {
            // The piece list raises the error that names the character (its bytes, were
            // there any, fit the same room: no unit takes more than ten).
            QString whole = value.left(units);
            if (spaces > 0)
                whole += QString(spaces, QLatin1Char(' '));
            QByteArray bytes;
            appendCharData(bytes, pieces(TXmlSaveDoc::fnXmlConvKinsokuWord(whole), true, "text"));
            if (static_cast<std::size_t>(bytes.size()) >
                static_cast<std::size_t>(units) * 10 + static_cast<std::size_t>(spaces))
                throw std::logic_error("converted text beyond its room");
            std::memcpy(begin, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            return begin + bytes.size();
        }
        const std::uint32_t e = cp932Entry(c);
        if (e & kCharRef) {
            charRef(c);
        } else if (((e >> 16) & 3u) == 1) {
            *o++ = static_cast<char>(e & 0xFF);
        } else {
            *o++ = static_cast<char>((e >> 8) & 0xFF);
            *o++ = static_cast<char>(e & 0xFF);
        }
    }
    std::memset(o, ' ', static_cast<std::size_t>(spaces));
    return o + spaces;
}

void appendConvertedCharData(std::string& out, const QString& value)
{
    const std::size_t start = out.size();
    out.resize(start + convertedCharDataRoom(value));
    char* end = writeConvertedCharData(out.data() + start, value);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace xmltext
