// The export unit's own text splitter.
#include "app/core/ExportTextSplitter.h"

#include <stdexcept>

namespace ComDataExp {

namespace {
// A space or a control character (U+0001 to U+0020); U+0000 ends the text.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }
} // namespace

void TMojiBunkatu::Clear()
{
    FItemCount = 0;
    FMojiArray.clear();
}

void TMojiBunkatu::Execute(const QString& AText)
{
    // Clearing first means no item of an earlier split is ever left behind.
    Clear();
    const QChar quote = QLatin1Char('"');
    // The text as the parser sees it: it ends at its first U+0000.
    const qsizetype nul = AText.indexOf(QChar(0));
    const QString text = nul < 0 ? AText : AText.left(nul);
    const qsizetype n = text.size();
    qsizetype p = 0;
    while (p < n && isBlank(text[p]))
        ++p;
    while (p < n) {
        QString item;
        // A quoted item with no closing quote runs to the end of the text.
        if (text[p] == quote) {
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    // A doubled quote adds one quote and stays inside the item: "a""b" gives a"b.
                    if (p + 1 < n && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            // This also runs right after a closing quote that no delimiter follows, so "a"b gives
            // the two items a and b.
            const qsizetype start = p;
            while (p < n && !isBlank(text[p]) && text[p] != FDelimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        FMojiArray << item;
        while (p < n && isBlank(text[p]))
            ++p;
        // Delimiters in a row give empty items: "a,,b" gives a, an empty item, and b.
        if (p < n && text[p] == FDelimiter) {
            // The empty item is added only when the delimiter is the text's very last unit: "a,"
            // gives a and an empty item, but "a, " gives only a.
            if (p + 1 == n)
                FMojiArray << QString();
            do
                ++p;
            while (p < n && isBlank(text[p]));
        }
    }
    FItemCount = static_cast<int>(FMojiArray.size());
    if (FItemCount == 0) {
        FMojiArray << QString();
        FItemCount = 1;
    }
}

void TMojiBunkatu::Execute(const QString& AText, int ALength)
{
    if (ALength < 2)
        throw std::invalid_argument("TMojiBunkatu: a piece length below 2 cannot hold a two-unit character");
    Clear();
    const qsizetype n = AText.size();
    qsizetype p = 0;
    while (p < n) {
        qsizetype len = ALength;
        // With ALength 4, when the unit at p+3 is a high surrogate the piece takes 3 units and the
        // pair starts the next piece; mid also shortens the final piece.
        const qsizetype last = p + ALength - 1;
        if (last < n && AText[last].isHighSurrogate())
            len = ALength - 1;
        FMojiArray << AText.mid(p, len);
        p += len;
    }
    FItemCount = static_cast<int>(FMojiArray.size());
    if (FItemCount == 0) {
        FMojiArray << QString();
        FItemCount = 1;
    }
}

QString TMojiBunkatu::ItemGetter(int AIndex) const
{
    // An index outside the items gives the same empty string as an empty item.
    if (AIndex < 0 || AIndex >= FItemCount)
        return {};
    return FMojiArray.at(AIndex);
}

} // namespace ComDataExp
