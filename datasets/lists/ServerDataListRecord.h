#pragma once

#include "data/DataListRec.h"

class TDataSentakuListCtl;

// Writes one entry into the shared drive's list (parent or child list; the controller
// leaves an entry that is not on the shared drive alone) and, when that succeeded, its
// list name, update lock and read-only flag into the per-data ini of the entry's folder;
// for a child only when a file is at that path. False when the list could not be written
// (the controller has reported it).
bool UpdateSereverDataListRecord(TDataSentakuListCtl& AListCtl, TDataListRec AData);
