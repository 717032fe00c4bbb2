#pragma once

// A data set put in the place of another, whole or not at all: the copy is staged in a work
// folder beside the target (on the target's file system) and its pieces take the places of
// the former data set's own pieces, in an order in which a failure or a kill leaves either
// the old data set or the new one, never a mixture, and never a half-written data file or
// ini. Nothing else of the target folder is moved or removed.
#include <QString>
#include <QStringList>

#include <functional>

struct TDataSetReplaceOptions {
    // Only the data file is replaced (a distributed child takes a data file, its own ini
    // stays); otherwise the data file, the per-data ini and the child data sets named below.
    bool OnlyDataFile = false;
    // Called with the local path of the new ini's copy before it takes its place (to give it
    // the marks the target is to have); may raise platform::OsError, which fails the whole.
    std::function<void(const QString&)> StagedIni;
    // The source's child data sets that come along: their folders, relative to the source
    // (each with its data file and ini; nothing else of them).
    QStringList SourceChildren;
    // The target's own child data sets, which go: their folders, relative to the target.
    QStringList TargetChildren;
    // The folders of the other data sets the operator has: a target folder that holds one of
    // them (or the source) is refused before anything is touched.
    QStringList OtherDataSets;
};

// Replaces the data set in ATarget (a folder, made when it is not there) by a copy of the
// data set in ASource: its data file, its ini and the child data sets named in the options.
// Nothing else of the source comes along (the work files of an interrupted backup or restore,
// a backup file, the operator's folders) and nothing else of the target is moved or removed:
// the operator's own files and folders, a backup of its former data set, other data sets
// stay where they are. Paths are stored or local forms.
//
// True when the new data set stands in the target; AReason then holds a notice when the
// work folder had to be kept (something in it could not be removed), else it is empty.
// False with the reason in Japanese in AReason when the replacement was refused (a target
// that holds the source or another data set, a name of a new child taken by a folder of the
// operator's, the target open in another program) or could not be done (a full disk, a
// read-only target): the target then holds its former data set as it was, or, where even
// putting it back failed, the reason says so and where its files are. A work folder left by
// a replacement that was killed is made whole first.
//
// ATargetAsItWas (when given) tells after a failure whether the target holds its former data
// set as it was; the reason's last line says so otherwise.
bool fnReplaceDataSet(const QString& ASource, const QString& ATarget, const TDataSetReplaceOptions& AOptions,
                      QString& AReason, bool* ATargetAsItWas = nullptr);

// The work folder of a replacement of ATarget: "~<folder name>.paste" beside it.
QString fnReplaceWorkFolder(const QString& ATarget);

// What recovering a killed replacement found and did.
enum class TReplaceRecovery {
    None,      // no work folder (or one another program's live replacement holds)
    Undone,    // the former data set is whole in the target again
    Completed, // the new data set is whole in the target
    Kept,      // the work folder still holds something; AReason says what and where
};

// What a killed replacement of ATarget left in its work folder made whole (the former data
// set put back, or the new one completed) and the work folder removed; nothing when there is
// none. Run before a replacement, when the target's row is deleted and when the
// data-selection dialog starts. A replacement still running in another program is left
// alone. A work folder that still holds anything of the operator's or of a data set that
// could not be put back is kept, and AReason names it.
TReplaceRecovery fnRecoverReplaceWork(const QString& ATarget, QString* AReason = nullptr);
// The work folder of a replacement of ATarget removed (the target's row is deleted): only
// the copies the replacement made; what of the former data set it still holds goes back
// into the target first, and a work folder that still holds something else is kept.
void fnRemoveReplaceWork(const QString& ATarget);

// The renames of a replacement, a step that tests replace (empty: the system's own): AFrom
// moved to ATo (over a file of that name). 0 or the system's error number.
using TReplaceRenameFunc = std::function<int(const QString& AFrom, const QString& ATo, bool AExchange)>;
void replaceDataSetRenames(TReplaceRenameFunc AStep);

// Copies the file AFromLocal to AToLocal (local paths) block by block and writes it to the
// disk: 0, the system's error number of the target's side (a full disk as ENOSPC), or -1
// when the source cannot be read.
int fnCopyFileBlocks(const QString& AFromLocal, const QString& AToLocal);
