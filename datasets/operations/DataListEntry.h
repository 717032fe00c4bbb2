#pragma once
// A data-selection row's data-list entry brought into line with its folder: cleared to an
// empty area, filled from the information of the data set the folder holds, refreshed with
// its children; and the writes of an entry (its list row, lock, cloud share and details).

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/lists/DataSentakuListCtl.h"

class TDataInfomation;

// The entry cleared to an empty row; its folder, record, row keys and drive stay. On the
// shared drive it is an empty area "空き領域" marked taken.
void fnClearDataListEntry(TDataListRec& AEntry);

// The entry filled from the information AInfo of the data set in its folder; its folder,
// record, row keys, drive and (when it has one) its list name stay.
void fnFillDataListEntry(TDataListRec& AEntry, const TDataInfomationRec& AInfo);

// A data-list row written back: a row without a folder raises EConvertInfo ("データフォルダ
// パスが不正です。") before anything is written.
void fnWriteDataListRow(TDataSentakuListCtl& AList, const TDataListRec& AData);

// A row's entry brought into line with its data folder AFolder: the entry is AParent's own
// (AChild < 0) or its child AChild. ANameShown: the row shows a name. A data set there is
// read (its own information over its ini's, the ini's marks kept, and written back into
// the ini), the entry filled and written, and a consolidated parent's children read anew;
// a data set gone empties the row (a parent's entry and children cleared, a child dropped)
// and takes the ini left beside it, unless that marks a creation that did not finish. A
// taken shared copy goes to the shared drive's list too. ALast holds what was read. True
// when the row's entries changed and must be shown again.
bool fnRefreshListEntry(TDataSentakuListCtl& AList, TDataInfomation& AInfo, TDataInfomationRec& ALast,
                        TDataSentakuRec& AParent, int AChild, const QString& AFolder, bool ANameShown);

// A consolidated entry's children read anew from the sub-folders of its folder (its local
// working folder when it has one) that hold a data set, each written into the child list;
// a child whose data set cannot be read is listed damaged. An entry with a damaged child,
// or a shared copy not taken, is left as it is.
void fnRebuildChildEntries(TDataSentakuListCtl& AList, TDataInfomation& AInfo, TDataSentakuRec& AEntry);

// A new, empty area of folder AFolder inserted into the data list of the server kinds; its
// entry. The folder itself is made by the data set that moves in.
TDataSentakuRec fnAddDataArea(TDataSentakuListCtl& AList, const QString& AFolder);

// A data set's use of the cloud share (AUse) set in its entry, its ini (folder AFolder)
// and its list row.
void fnWriteCloudShare(TDataSentakuListCtl& AList, const QString& AFolder, TDataListRec& AEntry, bool AUse);

// A row's lock: the operator number AOperator (0: none) in its entry and its list row.
void fnWriteRowLock(TDataSentakuListCtl& AList, TDataListRec& AEntry, int AOperator);

// The details the operator changed in the details dialog (list name, update lock, read-only
// flag) written into the data set of AFolder, its entry, its ini and the shared drive's
// list; the entry's own list row is the caller's to write with what else changed.
void fnWriteDataSetDetails(TDataSentakuListCtl& AList, const QString& AFolder, TDataListRec& AEntry,
                           const QString& AName, int AUpdateLock, int AReadOnly);
