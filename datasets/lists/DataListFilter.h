#pragma once
// The rules by which the data-selection dialog narrows and orders its data list.

#include "data/DataListRec.h"
#include "datasets/lists/DataKensakuRec.h"
#include "datasets/lists/DataSentakuListCtl.h"

#include <vector>

// An empty slot: a data area without a data set (its list name empty after trimming
// half- and full-width spaces, "空き領域" or "新しい領域").
bool fnIsEmptySlot(const TDataListRec& AData);

// The indexes of the entries that the conditions let through, in list order (children
// are not tested; they go with their parent):
// - data kind: DataType > 0 with a CodeType: kind and code kind both equal; DataType > 0
//   alone: the kind equal; -13: kinds 1 and 3; anything else: no test;
// - list name: contains the condition's text, both in full width with the full-width
//   Latin letters upper-cased;
// - person in charge: equal when the condition is not 0;
// - version (when DataVer is set; "M.m", a missing or non-numeric part counts as 0):
//   DataVerKbn 1 the major equal, 2 at least major.minor, 3 "M.m.r" equal, else "M.m"
//   equal;
// - code: the entry's code begins with the condition's trimmed code, letter case ignored.
std::vector<int> fnDataListFilter(const TDataSentakuRecArray& AList, const TDataKensakuRec& AConditions);

// The list order of a grid column (11 number, 12 code, 14 name, 15 fiscal year, 16
// period, 17 folder, 18 version; any other column the number).
TBrSortField fnSortFieldOfColumn(int ASortCol);
