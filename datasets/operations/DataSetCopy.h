#pragma once
// The copy that a paste makes of its source into its target, for both data-selection
// dialogs: on a server the backup worker copies the database through this operator's work
// file; on this computer the target is replaced whole by the source's data set. And what a
// killed paste or migration left beside a data folder.

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"

#include <QString>

// The server's database of folder ASource copied into folder ATarget by the backup worker
// (waited for, window messages processed). On failure AFailure1 and AFailure2 hold the
// worker's two lines (either may be empty).
bool fnCopyServerDataSet(const QString& ASource, const QString& ATarget, QString& AFailure1, QString& AFailure2);

// What of the folders around a paste the paste must know: the child data sets that come and
// go, and the other data sets' folders, which a target folder may not hold.
struct TPasteFolders {
    QStringList SourceChildren; // relative to the source
    QStringList TargetChildren; // relative to the target
    QStringList OtherDataSets;
};

// The folders of AParent's listed children relative to its folder AFolder (its data folder
// or its local working folder); a child whose folder lies elsewhere is left out.
QStringList fnChildFolderNames(const TDataSentakuRec& AParent, const QString& AFolder);
// Every folder of the list's data sets and of their children, both forms (data folder and
// local working folder).
QStringList fnDataSetFolders(const TDataSentakuRecArray& AList);
// The folders of a paste from ASourcePath (its entry ASource, TempKey the index of its
// parent entry in AList) into ATarget, a row of kind ATargetKind under AList's entry
// ATargetIndex: the listed children of a consolidated target and of a consolidated source,
// and every data set's folder of the list.
TPasteFolders fnPasteFolders(const TDataSentakuRecArray& AList, int ATargetKind, int ATargetIndex,
                             const QString& ATarget, const TDataListRec& ASource, const QString& ASourcePath);

// The data set of ATarget replaced whole or not at all by the data set of ASource (its data
// file and ini and the child data sets named in AFolders; with AOnlyDataFile the data file
// alone): nothing else of the target folder is moved or removed. Until the paste writes its
// status back, the target's ini says it is being pasted into with this operator's code and
// the shared-copy mark AKyoyuMark, so a paste cut short leaves a status the operator can
// clear. On failure AFailure holds the reason, and ATargetAsItWas whether the target holds
// its former data set as it was (else the reason says where its files are). On success
// AFailure may hold a notice (a work folder that had to be kept).
bool fnReplaceForPaste(const QString& ASource, const QString& ATarget, bool AOnlyDataFile, TBrKyoyuStatus AKyoyuMark,
                       const TPasteFolders& AFolders, QString& AFailure, bool& ATargetAsItWas);

// What a paste's copy on this computer came to.
enum class TLocalPasteCopy {
    Copied,
    // Another program has the source or the target open: the operator was told so and
    // nothing was touched.
    Refused,
    Failed
};

// A paste's copy on this computer: the check that nobody has either data set open made again
// just before the files are replaced (a program that opened one while the comparison was
// shown is not overrun; the replacement holds their files' locks from its own check on),
// then ASource's data set replacing ATarget's (fnReplaceForPaste, the data file alone for a
// child row of kind 10). A taken shared copy in the target stays marked taken. AFailure and
// ATargetAsItWas as fnReplaceForPaste gives them.
TLocalPasteCopy fnCopyForLocalPaste(const QString& ASource, const QString& ATarget, int ATargetKind,
                                    const TPasteFolders& AFolders, QString& AFailure, bool& ATargetAsItWas);

// A cloud-shared copy source that was received into folder AReceived, made ready to be copied
// from: its cloud-share line cleared, and the data module's connection to it opened once and
// closed again (the data set the program has open closed first).
void fnPrepareCloudCopySource(const QString& AReceived);

// The work folders a paste or a migration into AFolder left (a killed program's), on a
// stand-alone data place: what a paste's still holds of the data set put back or completed
// (the data set then says it is free again, not being pasted into), then the folders
// removed; the temporaries of an ini write that was cut short go too. With ARemoved (the
// data set was deleted) they are only removed. Returns what the operator must be told: a
// work folder that had to be kept, and why; empty when there is nothing to tell.
QString fnClearLeftoverWork(const QString& AFolder, bool ARemoved);
