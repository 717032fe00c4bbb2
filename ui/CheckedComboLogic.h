#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The logic of the checked combo box that needs no window: the checked texts in the
// order they were checked, the text the closed control shows, the quoted list of values,
// the key parts of the checked items and where the drop-down list goes.

enum TCHBQuoteStyle { qsNone, qsSingle, qsDouble };
// What the closed control shows: the count of checked items, or their texts.
enum TCHBDispStyle { dsKensu, dsItems };

// The checked item texts in the order they were checked, each text at most once.
// Every text is kept whole, also one that holds a comma.
class TCheckedResult {
public:
    // Appends the text unless it is already there; true when it was added.
    bool Add(const QString& AText);
    // Removes the text; true when it was there.
    bool Remove(const QString& AText);
    void Clear() { FTexts.clear(); }
    void Assign(const QStringList& ATexts);
    int Count() const { return static_cast<int>(FTexts.size()); }
    bool Contains(const QString& AText) const { return FTexts.contains(AText); }
    const QStringList& Texts() const { return FTexts; }
    // The texts joined by ",".
    QString Joined() const { return FTexts.join(QLatin1Char(',')); }

private:
    QStringList FTexts;
};

// The checked texts in the order of `AItems`, joined by ",".
QString CheckedSortedResult(const TCheckedResult& AResult, const QStringList& AItems);

// What the closed control shows.
QString CheckedDisplayText(const TCheckedResult& AResult, TCHBDispStyle ADispStyle, bool ASortDisplay,
                           const QStringList& AItems, const QString& AEmptyValue, const QString& AKensuValueFormat);

// The checked texts as a list of values: as they stand joined by ",", or each in single
// or double quotes (a quote inside a text doubled, so each value stays one value);
// empty when nothing is checked.
QString CheckedQuotedText(const TCheckedResult& AResult, TCHBQuoteStyle AQuoteStyle);

// The key part of an item text: the first `AKeyLength` characters (when above 0), then
// the part before `AKeyDelimiter` (when not empty and present).
QString CheckedItemKey(const QString& AText, int AKeyLength, const QString& AKeyDelimiter);

// The lines the open list shows: `ADropDownLines`, no more than the items in one column
// (fewer than 2 columns) or the items per column plus one (2 or more), within 1..20.
int CheckedDropDownLines(int AItemCount, int AColumns, int ADropDownLines);

// Where the open list goes: below the control (`AControl` in screen coordinates), as wide
// as the control but at least `ADropDownWidth`; above it when its bottom would come
// below the screen height less 20.
QRect CheckedDropDownGeometry(const QRect& AControl, int ADropDownWidth, int AListHeight, int AScreenHeight);
