#pragma once

#include "common/CheckedArray.h"

#include <QChar>
#include <QString>

// The text splitter: cuts one text into items and hands them out by index, either at a
// delimiter with double-quote quoting (comma-separated lines, version texts cut at ".")
// or into pieces of a fixed number of code units that never end inside a two-unit
// character.
using TMojiArray = rtl::DynArray<QString>;

class TMojiBunkatu {
public:
    TMojiBunkatu() = default; // delimiter ",", UseStringList2 false, no items

    void setDelimiter(QChar c) { FDelimiter = c; }
    bool UseStringList2() const { return FUseStringList2; }
    void setUseStringList2(bool v) { FUseStringList2 = v; }
    int ItemCount() const { return FItems.length(); }

    // The delimited cut. A quoted item ends at its closing quote (two quotes inside stand
    // for one; a missing closing quote takes the rest); any other item runs up to the next
    // delimiter, spaces included. A delimiter at the very end adds an empty item; text
    // after a closing quote forms an item of its own. With UseStringList2 the rules of
    // TStringList2 apply instead.
    void Execute(const QString& aText);
    // The fixed-length cut into pieces of aLength code units; a piece whose last unit
    // would be the first half of a two-unit character is one unit shorter, and a
    // two-unit character that alone does not fit a piece makes a piece of its own.
    // aLength below 1 raises a RangeError.
    void Execute(const QString& aText, int aLength);

    // Item aIndex (from 0) of the last cut; empty when aIndex is outside the items.
    QString ItemGetter(int aIndex) const;
    void Clear() { FItems.clear(); }

private:
    void cutStrict(const QString& text);

    QChar FDelimiter = QLatin1Char(',');
    bool FUseStringList2 = false;
    TMojiArray FItems;
};
