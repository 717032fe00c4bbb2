#pragma once
// A data-selection row's data-list entry brought into line with its folder: cleared to an
// empty area, or filled from the information of the data set the folder holds.

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"

// The entry cleared to an empty row; its folder, record, row keys and drive stay. On the
// shared drive it is an empty area "空き領域" marked taken.
void fnClearDataListEntry(TDataListRec& AEntry);

// The entry filled from the information AInfo of the data set in its folder; its folder,
// record, row keys, drive and (when it has one) its list name stay.
void fnFillDataListEntry(TDataListRec& AEntry, const TDataInfomationRec& AInfo);
