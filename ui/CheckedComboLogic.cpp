/*
 * Implements the checked combo box's window-free logic as free functions. Display, quoting and key
 * cutting only read a TCheckedResult, the ordered and duplicate-free list of checked texts,
 * together with the item list. The layout helpers work from plain numbers.
 */
#include "ui/CheckedComboLogic.h"

#include "common/RtlFormat.h"

#include <algorithm>

bool TCheckedResult::Add(const QString& AText)
{
    // Duplicates are refused, so Assign from a list with repeats keeps each text once, at the
    // position of its first occurrence.
    if (FTexts.contains(AText))
        return false;
    FTexts.append(AText);
    return true;
}

bool TCheckedResult::Remove(const QString& AText) { return FTexts.removeOne(AText); }

void TCheckedResult::Assign(const QStringList& ATexts)
{
    FTexts.clear();
    for (const QString& t : ATexts)
        Add(t);
}

QString CheckedSortedResult(const TCheckedResult& AResult, const QStringList& AItems)
{
    QStringList sorted;
    // Walks the items rather than the result, so the output follows item order, and an item listed
    // twice appears only once.
    for (const QString& item : AItems)
        if (AResult.Contains(item) && !sorted.contains(item))
            sorted.append(item);
    return sorted.join(QLatin1Char(','));
}

QString CheckedDisplayText(const TCheckedResult& AResult, TCHBDispStyle ADispStyle, bool ASortDisplay,
                           const QStringList& AItems, const QString& AEmptyValue, const QString& AKensuValueFormat)
{
    if (ADispStyle == dsKensu) {
        if (AResult.Count() == 0)
            return AEmptyValue;
        // In the count style a single checked item shows its own text, and two or more pass the
        // count as the format's only argument.
        if (AResult.Count() == 1)
            return AResult.Joined();
        return rtl::format(AKensuValueFormat, {AResult.Count()});
    }
    if (AResult.Count() == 0)
        return AEmptyValue;
    return ASortDisplay ? CheckedSortedResult(AResult, AItems) : AResult.Joined();
}

QString CheckedQuotedText(const TCheckedResult& AResult, TCHBQuoteStyle AQuoteStyle)
{
    if (AResult.Count() == 0 || AQuoteStyle == qsNone)
        return AResult.Joined();
    const QChar q = AQuoteStyle == qsSingle ? QLatin1Char('\'') : QLatin1Char('"');
    QStringList quoted;
    for (QString t : AResult.Texts())
        quoted.append(q + t.replace(q, QString(2, q)) + q);
    return quoted.join(QLatin1Char(','));
}

QString CheckedItemKey(const QString& AText, int AKeyLength, const QString& AKeyDelimiter)
{
    QString key = AText;
    if (AKeyLength > 0)
        key = key.left(AKeyLength);
    if (!AKeyDelimiter.isEmpty()) {
        const qsizetype pos = key.indexOf(AKeyDelimiter);
        if (pos >= 0)
            key = key.left(pos);
    }
    return key;
}

int CheckedDropDownLines(int AItemCount, int AColumns, int ADropDownLines)
{
    int lines = ADropDownLines;
    if (AColumns < 2)
        lines = std::min(lines, AItemCount);
    else
        lines = AItemCount / AColumns + 1;
    return std::clamp(lines, 1, 20);
}

QRect CheckedDropDownGeometry(const QRect& AControl, int ADropDownWidth, int AListHeight, int AScreenHeight)
{
    const int width = std::max(AControl.width(), ADropDownWidth);
    const QPoint corner(AControl.left(), AControl.top() + AControl.height());
    int top = corner.y();
    if (top + AListHeight > AScreenHeight - 20)
        top = corner.y() - AListHeight - AControl.height();
    return {corner.x(), top, width, AListHeight};
}
