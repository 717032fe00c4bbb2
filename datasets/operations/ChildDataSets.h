#pragma once
// The children of a consolidated data set's list entry: forgotten, removed with their
// folders, or handed on to the entry a paste wrote over.

#include "datasets/lists/DataSentakuListCtl.h"

// The entry's children cleared; for a consolidated kind its child records taken out of
// the data list too. Their folders are left alone.
void fnForgetChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& AParent);

// The entry's children cleared and, for a consolidated kind, their child records and
// their folders removed (with a taken shared copy, the local working folders too): the
// folders of listed children and any sub-folder that holds a data set, nothing else.
void fnRemoveChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& AParent);

// After a paste of ASource (nullptr: a source the list does not hold) over ATarget: a
// consolidated target takes a consolidated source's children, renamed into its own folder
// and written into the child list; a target of another kind keeps none.
void fnHandOnChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& ATarget, const TDataSentakuRec* ASource);

// The same two for an entry of a server's shared area, whose children are records of the
// shared list: forgotten (their folders went with the data set the paste replaced), and
// handed on from a consolidated source (nullptr: none) to a target that is no child.
void fnForgetSharedChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& AParent);
void fnHandOnSharedChildDataSets(TDataSentakuListCtl& AList, TDataSentakuRec& ATarget, const TDataSentakuRec* ASource);
