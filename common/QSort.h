#pragma once

#include "common/RowRecords.h"

// Sorts the keys aLow..aHigh by Key in ascending code-unit order (case-sensitive); each
// key's Rec moves with it. An index outside the array raises a RangeError; a range of one
// entry or none is left as it is.
void pcQSort(rtl::DynArray<TQSORT>& aKeys, int aLow, int aHigh);
