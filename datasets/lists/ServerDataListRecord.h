#pragma once
// The shared drive's list rows: an entry made from a data set's information or as an empty
// area, and its row written into the list (with the data set's ini).

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"

class TDataSentakuListCtl;

// Writes one entry into the shared drive's list (parent or child list; the controller
// leaves an entry that is not on the shared drive alone) and, when that succeeded, its
// list name, update lock and read-only flag into the per-data ini of the entry's folder;
// for a child only when a file is at that path. False when the list could not be written
// (the controller has reported it).
bool UpdateSereverDataListRecord(TDataSentakuListCtl& AListCtl, TDataListRec AData);

// The shared list's entry of an empty area ("空き領域").
void fnEmptyServerEntry(TDataListRec& AData);
// The shared list's entry of a data set from its information: an entry without a list name,
// or with the name of an empty or a new area, shows no company name (an empty name becomes
// "空き領域"); a data set locked by an operator shows the lock.
void fnServerEntryFromInfo(TDataListRec& AData, const TDataInfomationRec& AInfo);
// Writes an entry's row into the shared list: as it is when its folder holds a data set;
// otherwise, when it has a list name, as an empty area that keeps its number, name and
// folder (and a child's kind and place).
void fnWriteServerListRow(TDataSentakuListCtl& AListCtl, TDataListRec& AData);
