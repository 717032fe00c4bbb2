/*
 * Pads, cuts and measures text by characters, display columns and code units. Most routines split
 * the text with characters(), which keeps a surrogate pair together and drops a lone surrogate, so
 * a cut never splits a pair. The column routines weigh each character with widthOf. Every padding
 * routine ends in finish(), which applies rtl::trim only when asked, so trimming also removes the
 * filler spaces just added.
 */
#include "common/TextColumns.h"

#include "common/RtlStrings.h"
#include "common/StringHelpers.h"

#include <vector>

namespace {

bool isSpace(QChar c) { return c.unicode() == 0x20 || c.unicode() == 0x3000; }

// The characters of a text, a surrogate pair as one; lone surrogates are left out.
std::vector<QString> characters(const QString& s)
{
    std::vector<QString> chars;
    chars.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (fnIsHighSurrogate(c)) {
            if (i + 1 < s.size() && fnIsLowSurrogate(s[i + 1])) {
                chars.push_back(s.mid(i, 2));
                ++i;
            }
        } else if (!fnIsLowSurrogate(c)) {
            chars.push_back(QString(c));
        }
    }
    return chars;
}

// A pair counts 2 directly; a single unit takes fnCharWidth, so 'a' is 1 and 'あ' is 2.
int widthOf(const QString& ch) { return ch.size() == 2 ? 2 : fnCharWidth(ch[0]); }

QString finish(const QString& s, bool trim) { return trim ? rtl::trim(s) : s; }

} // namespace

QString fnTrimWide(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString fnDeleteSpaceAll(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        if (!isSpace(c))
            r += c;
    return r;
}

// Clamps aFrom up to 1 and aTo down to the length: for "abcde", 0..3 gives "abc", 4..10 gives "de"
// and 7..9 gives empty.
QString fnCopyFromTo(const QString& text, int aFrom, int aTo)
{
    if (aTo < aFrom)
        return {};
    const qsizetype from = std::max(aFrom, 1);
    const qsizetype to = std::min<qsizetype>(aTo, text.size());
    if (to < from)
        return {};
    return text.mid(from - 1, to - from + 1);
}

QString fnSpaces(int count)
{
    if (count < 1 || count > 510)
        return {};
    return QString(count, QLatin1Char(' '));
}

QString fnPadRightWidth(const QString& text, int count, bool trim)
{
    if (count <= 0)
        return finish(QString(), trim);
    // The characters of characters(text) without a string per character: the export pads
    // two names of every asset.
    QString out;
    out.reserve(count + 1);
    int n = 0;
    for (qsizetype i = 0; i < text.size() && n < count; ++i) {
        const QChar c = text[i];
        if (fnIsHighSurrogate(c)) {
            if (i + 1 < text.size() && fnIsLowSurrogate(text[i + 1])) {
                out += c;
                out += text[i + 1];
                ++n;
                ++i;
            }
        } else if (!fnIsLowSurrogate(c)) {
            out += c;
            ++n;
        }
    }
    if (n < count)
        out += QString(count - n, QLatin1Char(' '));
    return finish(out, trim);
}

QString fnPadLeftWidth(const QString& text, int count, bool trim)
{
    if (count <= 0)
        return finish(QString(), trim);
    // Walks backwards over at most count characters; it.base() is then the first kept character in
    // forward order, so "abcd" with count 2 gives "cd", and with count 6 gives two spaces then
    // "abcd".
    const std::vector<QString> chars = characters(text);
    int n = 0;
    auto it = chars.rbegin();
    for (; it != chars.rend() && n < count; ++it)
        ++n;
    QString out(count - n, QLatin1Char(' '));
    for (auto f = it.base(); f != chars.end(); ++f)
        out += *f;
    return finish(out, trim);
}

// The count of code units is never below the count of characters, so nothing is cut; a dropped
// lone surrogate leaves filler spaces, which the trim then removes.
QString fnTrimChars(const QString& text) { return fnPadRightWidth(text, static_cast<int>(text.size()), true); }

bool fnIsLeadChar(QChar c)
{
    const char16_t u = c.unicode();
    return fnIsHighSurrogate(c) || (u >= 129 && u <= 159) || (u >= 224 && u <= 252);
}

bool fnIsLeadPos(const QString& text, int pos)
{
    if (pos < 1 || pos > text.size())
        return false;
    // i is the 1-based unit position; a lead unit makes the scan skip the unit after it, so that
    // unit reads false even when its own value lies in a lead range.
    qsizetype i = 1;
    while (i <= text.size()) {
        const bool lead = fnIsLeadChar(text[i - 1]);
        if (i == pos)
            return lead;
        if (lead) {
            if (i + 1 == pos)
                return false;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

int fnCharWidth(QChar c)
{
    const char16_t u = c.unicode();
    if (fnIsHighSurrogate(c))
        return 2;
    // Zero so that fnTextWidth, which adds every code unit, counts a whole pair as 2.
    if (fnIsLowSurrogate(c))
        return 0;
    if ((u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F))
        return 1;
    return 2;
}

int fnTextWidth(const QString& text)
{
    int w = 0;
    for (QChar c : text)
        w += fnCharWidth(c);
    return w;
}

QString fnPadRightColumns(const QString& text, int columns, bool trim)
{
    QString out;
    int w = 0;
    bool cut = false;
    for (const QString& ch : characters(text)) {
        const int cw = widthOf(ch);
        // A character that would pass the limit ends the copy: "aあb" at 2 columns gives "a" with
        // no filling, at 4 gives "aあb", and at 5 adds one space. A columns value of 0 or less
        // gives empty.
        if (w + cw > columns) {
            cut = true;
            break;
        }
        out += ch;
        w += cw;
    }
    if (!cut && w < columns)
        out += QString(columns - w, QLatin1Char(' '));
    return finish(out, trim);
}

QString fnRightColumns(const QString& text, int columns, bool trim)
{
    if (columns <= 0)
        return finish(QString(), trim);
    const std::vector<QString> chars = characters(text);
    int w = 0;
    auto it = chars.rbegin();
    // Counts from the last character back: "aあb" in 2 columns keeps "b", since "あ" would make 3;
    // it.base() again marks the first kept character.
    for (; it != chars.rend(); ++it) {
        const int cw = widthOf(*it);
        if (w + cw > columns)
            break;
        w += cw;
    }
    QString out;
    for (auto f = it.base(); f != chars.end(); ++f)
        out += *f;
    return finish(out, trim);
}
