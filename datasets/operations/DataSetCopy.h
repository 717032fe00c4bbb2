#pragma once
// The copy that a paste makes of its source into its target, for both data-selection
// dialogs: on a server the backup worker copies the database through this operator's work
// file; on this computer the target is replaced whole by the source's data set. And what a
// killed paste or migration left beside a data folder.

#include "data/DataInfomationRec.h"

#include <QString>

// The server's database of folder ASource copied into folder ATarget by the backup worker
// (waited for, window messages processed). On failure AFailure1 and AFailure2 hold the
// worker's two lines (either may be empty).
bool fnCopyServerDataSet(const QString& ASource, const QString& ATarget, QString& AFailure1, QString& AFailure2);

// Folder ATarget replaced whole or not at all by the data set of ASource (its data file and
// ini and its child data sets; with AOnlyDataFile the data file alone): the new data set is
// built beside the target and takes its place in one step. Until the paste writes its
// status back, the target's ini says it is being pasted into with this operator's code and
// the shared-copy mark AKyoyuMark, so a paste cut short leaves a status the operator can
// clear. On failure AFailure holds the reason and the target is as it was.
bool fnReplaceForPaste(const QString& ASource, const QString& ATarget, bool AOnlyDataFile, TBrKyoyuStatus AKyoyuMark,
                       QString& AFailure);

// The work folders a paste or a migration into AFolder left (a killed program's), on a
// stand-alone data place: what a paste's still holds of the data set put back or completed,
// then the folders removed; with ARemoved (the data set was deleted) they are only removed.
void fnClearLeftoverWork(const QString& AFolder, bool ARemoved);
