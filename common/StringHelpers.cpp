// Small string routines shared by the data layer, the controls and the dialogs.
#include "common/StringHelpers.h"

#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/TextColumns.h"

#include <QHash>

bool fnIsHighSurrogate(QChar c) { return c.unicode() >= 0xD800 && c.unicode() <= 0xDBFF; }

bool fnIsLowSurrogate(QChar c) { return c.unicode() >= 0xDC00 && c.unicode() <= 0xDFFF; }

// Counts every code unit except low surrogates, so "a" plus one surrogate pair gives 2, while a
// lone high surrogate still counts as 1.
int fnCharCount(const QString& s)
{
    int n = 0;
    for (QChar c : s)
        if (!fnIsLowSurrogate(c))
            ++n;
    return n;
}

namespace {

// Half-width katakana U+FF61..U+FF9F and their full-width forms.
constexpr char16_t kHalfKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
// Element i of kHalfKana is the full-width form of the half-width code unit kHalfFirst + i, so the
// table's length fixes the last half-width unit covered.
constexpr char16_t kHalfFirst = 0xFF61;
constexpr char16_t kVoicedMark = 0xFF9E;     // ﾞ
constexpr char16_t kSemiVoicedMark = 0xFF9F; // ﾟ

// Full-width bases that combine with the voiced mark: the range カ..ト except ッ, the five ハ-row
// letters and ウ. Both the table build and toFullWidth's look-ahead depend on this test.
bool takesVoiced(char16_t full)
{
    return (full >= u'カ' && full <= u'ト' && full != u'ッ') || full == u'ハ' || full == u'ヒ' || full == u'フ' ||
           full == u'ヘ' || full == u'ホ' || full == u'ウ';
}

// Only the ハ row has semi-voiced forms, found two code points above the base (ハ + 2).
bool takesSemiVoiced(char16_t full)
{
    return full == u'ハ' || full == u'ヒ' || full == u'フ' || full == u'ヘ' || full == u'ホ';
}

// A voiced form is the next code point after its base, except for ウ, whose voiced form ヴ is not
// adjacent.
char16_t voicedOf(char16_t full) { return full == u'ウ' ? u'ヴ' : static_cast<char16_t>(full + 1); }

// Both directions are built once from kHalfKana. toHalf also maps each voiced or semi-voiced
// full-width letter to two half-width units: the base and then the mark.
struct KanaTables {
    QHash<char16_t, QString> toHalf;  // full-width katakana (with voiced forms) -> half-width
    QHash<char16_t, char16_t> toFull; // half-width katakana -> full-width
    KanaTables()
    {
        for (int i = 0; i < static_cast<int>(std::size(kHalfKana)); ++i) {
            const char16_t half = static_cast<char16_t>(kHalfFirst + i);
            const char16_t full = kHalfKana[i];
            toFull.insert(half, full);
            toHalf.insert(full, QString(QChar(half)));
            if (takesVoiced(full) && full != u'゛')
                toHalf.insert(voicedOf(full), QString(QChar(half)) + QChar(kVoicedMark));
            if (takesSemiVoiced(full))
                toHalf.insert(static_cast<char16_t>(full + 2), QString(QChar(half)) + QChar(kSemiVoicedMark));
        }
    }
};

// A function-local static: the tables are built on first use and then shared, read-only, by every
// later call.
const KanaTables& kana()
{
    static const KanaTables tables;
    return tables;
}

// Full-width signs of the Latin-1 range with their half-width forms.
constexpr char16_t kFullSigns[][2] = {{0xFFE0, 0xA2}, {0xFFE1, 0xA3}, {0xFFE2, 0xAC},
                                      {0xFFE3, 0xAF}, {0xFFE4, 0xA6}, {0xFFE5, 0xA5}};

// Each code unit is mapped on its own. The full-width ASCII block shifts down by 0xFF01 - 0x21
// (U+FF21 becomes 'A', 0x41), and U+3000 becomes a blank. Kana go through the table, where a
// voiced letter grows to two units, then the six signs are tried; anything else is copied
// unchanged.
QString toHalfWidth(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            out += QChar(static_cast<char16_t>(u - 0xFF01 + 0x21));
        } else if (u == 0x3000) {
            out += QLatin1Char(' ');
        } else if (auto it = kana().toHalf.constFind(u); it != kana().toHalf.cend()) {
            out += *it;
        } else {
            bool done = false;
            for (const auto& pair : kFullSigns)
                if (pair[0] == u) {
                    out += QChar(pair[1]);
                    done = true;
                }
            if (!done)
                out += c;
        }
    }
    return out;
}

// This direction needs look-ahead: a half-width kana followed by a mark its base accepts is folded
// into one full-width letter and the mark is skipped. A mark the base cannot take is left for the
// next round and converted on its own.
QString toFullWidth(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // Printable ASCII 0x21..0x7E shifts up by the same distance as in toHalfWidth, so 'A'
        // (0x41) becomes U+FF21.
        if (u >= 0x21 && u <= 0x7E) {
            out += QChar(static_cast<char16_t>(u - 0x21 + 0xFF01));
        } else if (u == 0x20) {
            out += QChar(0x3000);
        } else if (auto it = kana().toFull.constFind(u); it != kana().toFull.cend()) {
            char16_t full = *it;
            // 0 at the end of the string matches neither mark, so the last character is never
            // folded.
            const char16_t next = i + 1 < s.size() ? s[i + 1].unicode() : 0;
            if (next == kVoicedMark && takesVoiced(full)) {
                full = voicedOf(full);
                ++i;
            } else if (next == kSemiVoicedMark && takesSemiVoiced(full)) {
                full = static_cast<char16_t>(full + 2);
                ++i;
            }
            out += QChar(full);
        } else {
            bool done = false;
            for (const auto& pair : kFullSigns)
                if (pair[1] == u) {
                    out += QChar(pair[0]);
                    done = true;
                }
            if (!done)
                out += s[i];
        }
    }
    return out;
}

// Hiragana U+3041..U+3096 and the marks U+309D/U+309E sit 0x60 below their katakana, so U+3042
// becomes U+30A2. toHiragana undoes this over the matching katakana range.
QString toKatakana(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E)
            c = QChar(static_cast<char16_t>(u + 0x60));
    }
    return out;
}

QString toHiragana(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE)
            c = QChar(static_cast<char16_t>(u - 0x60));
    }
    return out;
}

// When both kana flags are set, LCMAP_KATAKANA wins.
QString kanaMapping(int flags, const QString& s)
{
    if (flags & LCMAP_KATAKANA)
        return toKatakana(s);
    if (flags & LCMAP_HIRAGANA)
        return toHiragana(s);
    return s;
}

} // namespace

// Full width is applied before the kana mapping, so half-width kana first become full-width
// katakana and can then turn into hiragana. Half width comes after the kana mapping, so hiragana
// already mapped to katakana can still be narrowed. With both width flags set, FULLWIDTH wins and
// HALFWIDTH is ignored.
QString fnLCMapString(int flags, const QString& s)
{
    if (flags < 0)
        throw rtl::RangeError(QStringLiteral("negative mapping flags %1").arg(flags));
    QString r = s;
    if (flags & LCMAP_FULLWIDTH) {
        r = kanaMapping(flags, toFullWidth(r));
    } else {
        r = kanaMapping(flags, r);
        if (flags & LCMAP_HALFWIDTH)
            r = toHalfWidth(r);
    }
    // Case mapping runs last and per code unit; UPPERCASE wins over LOWERCASE.
    if (flags & LCMAP_UPPERCASE)
        for (QChar& c : r)
            c = c.toUpper();
    else if (flags & LCMAP_LOWERCASE)
        for (QChar& c : r)
            c = c.toLower();
    // The result is cut to 256 units. If index 255 holds a high surrogate, keeping it would split
    // its pair, so only 255 units are kept.
    constexpr qsizetype kRoom = 256;
    if (r.size() > kRoom) {
        qsizetype n = kRoom;
        if (fnIsHighSurrogate(r[n - 1]))
            --n;
        r.truncate(n);
    }
    return r;
}

// Only full-width a..z (U+FF41..U+FF5A) move down by 0x20; ASCII and all other letters stay as
// they are.
QString fnUpperCaseZenkaku(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= 0xFF41 && c.unicode() <= 0xFF5A)
            c = QChar(static_cast<char16_t>(c.unicode() - 0x20));
    return r;
}

QString fnIntToCommaStr(int n) { return rtl::formatFloat(QStringLiteral("#,##0"), n); }

QString fnGetNthLine(const QString& text, const QString& separator, int n)
{
    QString s = text;
    if (!separator.isEmpty())
        s.replace(separator, QStringLiteral("\r\n"));
    // Lines end at CR, LF or CR LF; a final line break opens no further line.
    int line = 0;
    qsizetype start = 0;
    const qsizetype len = s.size();
    while (start < len) {
        qsizetype end = start;
        while (end < len && s[end] != QLatin1Char('\r') && s[end] != QLatin1Char('\n'))
            ++end;
        if (++line == n)
            return s.mid(start, end - start);
        // CR and LF are consumed separately, so CR LF counts as one break while CR CR ends two
        // lines.
        if (end < len && s[end] == QLatin1Char('\r'))
            ++end;
        if (end < len && s[end] == QLatin1Char('\n'))
            ++end;
        start = end;
    }
    return {};
}

// For "R" and "L" the padding comes from 256 blanks joined to the text, which fnPadLeftWidth and
// fnPadRightWidth then cut to n.
QString fnAlignStr(const QString& text, int n, const QString& code)
{
    if (code == QLatin1String("R"))
        return fnPadLeftWidth(QString(256, QLatin1Char(' ')) + text, n, false);
    if (code == QLatin1String("L"))
        return fnPadRightWidth(text + QString(256, QLatin1Char(' ')), n, false);
    // One blank is added per round, after at an even length and before at an odd one. Padding "ab"
    // to 5 goes "ab " then " ab " then " ab  ". A text of n or more is returned whole.
    if (code == QLatin1String("C")) {
        QString r = text;
        while (r.size() < n) {
            if (r.size() % 2 == 0)
                r.append(QLatin1Char(' '));
            else
                r.prepend(QLatin1Char(' '));
        }
        return r;
    }
    return text;
}

// The same cut as "R" alignment but with zeros, so "7" at n = 3 gives "007".
QString fnZeroPad(const QString& text, int n)
{
    return fnPadLeftWidth(QString(256, QLatin1Char('0')) + text, n, false);
}

QString fnDeleteTabCrLf(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            r += c;
    return r;
}

// Walks backwards through the text. A low surrogate preceded by a high one is emitted as the pair
// in its original order, so the character survives; stray surrogates are reversed like any other
// unit.
QString fnReverseStr(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (fnIsLowSurrogate(text[i]) && i > 0 && fnIsHighSurrogate(text[i - 1])) {
            r += text[i - 1];
            r += text[i];
            --i;
        } else {
            r += text[i];
        }
    }
    return r;
}

// open records whether characters followed the last break. So "a\n" gives ["a"], "a\n\n" gives
// ["a", ""], and "" gives no lines.
QStringList fnTextLines(const QString& AText)
{
    QStringList lines;
    QString current;
    bool open = false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            open = false;
            // CR LF is one break: the LF right after a CR is skipped.
            if (c == QLatin1Char('\r') && i + 1 < AText.size() && AText.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines << current;
    return lines;
}
