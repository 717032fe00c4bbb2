/*
 * Cuts a text into FItems, which ItemGetter hands out by index. Execute with a delimiter uses
 * either cutStrict or TStringList2, chosen by UseStringList2. The fixed-length Execute cuts pieces
 * that keep two-unit characters whole. Both forms clear the old items first and leave at least one
 * item, possibly empty.
 */
#include "data/MojiBunkatu.h"

#include "common/RtlErrors.h"
#include "common/StringHelpers.h"
#include "common/StringList2.h"
#include "common/TextColumns.h"

#include <vector>

// Example with delimiter ",": the text a,"b""c", gives "a", then b"c (the doubled quote becomes
// one quote), then an empty item for the trailing comma. Text after a closing quote is read as the
// next item, since the outer loop starts again at that position.
void TMojiBunkatu::cutStrict(const QString& text)
{
    const QChar quote = QLatin1Char('"');
    const qsizetype len = text.size();
    qsizetype p = 0;
    while (p < len) {
        QString item;
        if (text[p] == quote) {
            ++p;
            while (p < len) {
                if (text[p] == quote) {
                    if (p + 1 < len && text[p + 1] == quote) {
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
            const qsizetype start = p;
            while (p < len && text[p] != FDelimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        FItems.append(item);
        if (p < len && text[p] == FDelimiter) {
            ++p;
            // Without this step a text ending in a delimiter would lose its last, empty item,
            // because the loop stops at len.
            if (p == len)
                FItems.append(QString());
        }
    }
}

void TMojiBunkatu::Execute(const QString& aText)
{
    FItems.clear();
    if (FUseStringList2) {
        TStringList2 list;
        list.setQuoteChar(QLatin1Char('"'));
        list.setDelimiter(FDelimiter);
        if (FDelimiter == QLatin1Char(','))
            list.setCommaText2(aText);
        else
            list.setDelimitedText2(aText);
        for (const QString& s : list.items())
            FItems.append(s);
    } else {
        cutStrict(aText);
    }
    // An empty text gives one empty item, so ItemCount is at least 1 after any Execute.
    if (FItems.empty())
        FItems.append(QString());
}

void TMojiBunkatu::Execute(const QString& aText, int aLength)
{
    FItems.clear();
    if (aLength < 1)
        throw rtl::RangeError(QStringLiteral("piece length must be at least 1, not %1").arg(aLength));
    // Lead units, scanning from the start of the text (the unit after a lead unit is
    // never a lead unit itself).
    const qsizetype len = aText.size();
    // lead[i] marks units that fnIsLeadChar takes for the first half of a two-unit character. The
    // unit after a marked one is skipped, so it is never marked itself.
    std::vector<bool> lead(static_cast<std::size_t>(len), false);
    for (qsizetype i = 0; i < len;) {
        if (fnIsLeadChar(aText[i])) {
            lead[static_cast<std::size_t>(i)] = true;
            i += 2;
        } else {
            ++i;
        }
    }
    // A piece never ends between the halves of a surrogate pair either, whatever the lead
    // test says of the unit before it.
    const auto splitsPair = [&](qsizetype last) {
        return last + 1 < len && fnIsHighSurrogate(aText[last]) && fnIsLowSurrogate(aText[last + 1]);
    };
    qsizetype start = 0;
    while (start < len) {
        qsizetype piece = std::min<qsizetype>(aLength, len - start);
        const qsizetype last = start + piece - 1;
        // Only a full-length piece is shortened; the last piece takes whatever is left. Example:
        // aLength 3 on "ab" plus a surrogate pair (4 units): unit 2 starts the pair, so the first
        // piece is "ab" and the pair forms the second.
        if (start + aLength <= len && (lead[static_cast<std::size_t>(last)] || splitsPair(last)))
            --piece;
        // With aLength 1 a lead unit would give an empty piece and an endless loop; the piece
        // takes two units instead, or the one left at the end of the text.
        if (piece == 0)
            piece = std::min<qsizetype>(2, len - start);
        FItems.append(aText.mid(start, piece));
        start += piece;
    }
    if (FItems.empty())
        FItems.append(QString());
}

QString TMojiBunkatu::ItemGetter(int aIndex) const
{
    if (aIndex < 0 || aIndex >= FItems.length())
        return {};
    return FItems[aIndex];
}
