#pragma once
// The rules of the data-selection dialog's copy and paste that need no dialog: the name
// a copy gets, whether a folder lies inside another, and the consolidation kind and count
// written into a data set just pasted or restored.

#include "common/Enumerations.h"

#include <QString>

#include <cstdint>

// The copy's list name: the source's name followed by "～コピー", cut to 40 characters (a
// surrogate pair counts once) and trimmed of half- and full-width spaces.
QString fnCopyDataListName(const QString& AName);

// Whether the folder APath is AFolder itself or lies anywhere below it. Both are compared
// as normalised paths ("\" and "/" alike, "." and ".." resolved, no trailing delimiter,
// letter case ignored), so that "…\0001x" is not taken for a folder inside "…\0001".
bool fnFolderInside(const QString& APath, const QString& AFolder);

// The consolidation kind and count to write into a data set of kind ATarget that received
// a data set of kind ASource, on the connection kind AAppType; Write false when nothing
// is written. ATargetChildren is the target entry's current child count.
struct TGassanKbnFix {
    bool Write = false;
    std::uint8_t Kbn = 0;
    int Count = 0;
};
TGassanKbnFix fnGassanKbnFix(TBrAppType AAppType, int ASource, int ATarget, int ATargetChildren);
