#pragma once

// A data set put in the place of another, whole or not at all: the copy is built under a
// work name beside the target folder (on the target's file system) and takes the target's
// place in one step, so that a failure or a kill leaves either the old data set or the new
// one, never a mixture, and never a half-written data file or ini.
#include <QString>

#include <functional>

struct TDataSetReplaceOptions {
    // Only the data file is replaced (a distributed child takes a data file, its own ini
    // stays); otherwise the data file, the per-data ini and the child data sets (the
    // sub-folders that hold a data file): the source's come along, the target's go.
    bool OnlyDataFile = false;
    // Called with the local path of the new ini's copy before it takes its place (to give it
    // the marks the target is to have); may raise platform::OsError, which fails the whole.
    std::function<void(const QString&)> StagedIni;
};

// Replaces the data set in ATarget (a folder, made when it is not there) by a copy of the
// data set in ASource: its data file, its ini and its child data sets; never
// the work files of an interrupted backup or restore, a backup file or anything else that
// lies in the source folder. What else the target folder holds (the operator's own files and
// folders, a backup of its former data set) stays in it. Paths are stored or local forms.
//
// True when the new data set stands in the target. False with the reason in Japanese in
// AReason when it could not be built (a full disk, a read-only target, a folder that is not
// there) or put in place: the target then holds its former data set as it was. A work folder
// left by a replacement that was killed is cleared first (what of the target it still held is
// put back).
bool fnReplaceDataSet(const QString& ASource, const QString& ATarget, const TDataSetReplaceOptions& AOptions,
                      QString& AReason);

// The work folder of a replacement of ATarget: "~<folder name>.paste" beside it.
QString fnReplaceWorkFolder(const QString& ATarget);

// What a killed replacement of ATarget left in its work folder made whole (the former data
// set put back, or the new one completed) and the work folder removed; nothing when there is
// none. Run before a replacement, when the target's row is deleted and when the
// data-selection dialog starts. A replacement still running in another program is left alone.
void fnRecoverReplaceWork(const QString& ATarget);
// The work folder of a replacement of ATarget removed with what it holds (the target's row is
// deleted); a replacement still running in another program keeps it.
void fnRemoveReplaceWork(const QString& ATarget);

// The renames of a replacement, a step that tests replace (empty: the system's own): AFrom
// moved to ATo (over a file of that name), or with AExchange the two names swapped in one
// step. 0 or the system's error number (EINVAL where a swap is not supported).
using TReplaceRenameFunc = std::function<int(const QString& AFrom, const QString& ATo, bool AExchange)>;
void replaceDataSetRenames(TReplaceRenameFunc AStep);

// Copies the file AFromLocal to AToLocal (local paths) block by block and writes it to the
// disk: 0, the system's error number of the target's side (a full disk as ENOSPC), or -1
// when the source cannot be read.
int fnCopyFileBlocks(const QString& AFromLocal, const QString& AToLocal);
