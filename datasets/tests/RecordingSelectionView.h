/*
 * Implements all five controller view interfaces in one test double, so a single object can be
 * handed to the data-restore, data-save, shared-copy, carry-out and new-data controllers. Each
 * overridden call appends a short text entry to log. Calls that must answer take their answer from
 * their own deque through pop, which falls back to a fixed default once that deque is drained. Row
 * data comes from the public vectors, indexed with at, so a row outside a vector throws
 * std::out_of_range instead of reading past its end. A test fills these fields, runs one
 * controller, then compares log and workers with the expected sequence.
 */
#pragma once
// A data-selection dialog as its operations see it: rows given by the test, the operator's
// answers scripted, and every call the operation makes of it recorded in order.

#include "data/BackupRestoreThread.h"
#include "datasets/operations/CarryOutController.h"
#include "datasets/operations/DataRestoreController.h"
#include "datasets/operations/DataSaveController.h"
#include "datasets/operations/NewDataController.h"
#include "datasets/operations/SharedCopyController.h"

#include <QMap>
#include <QStringList>

#include <deque>
#include <vector>

// Whichever interface a controller takes, every call lands in the same log, so entries from
// different interfaces interleave in the exact order the operation made them.
class RecordingSelectionView : public TDataRestoreView,
                               public TDataSaveView,
                               public TSharedCopyView,
                               public TCarryOutView,
                               public TNewDataView {
public:
    // Marker answer for ChooseRestoreFolder: when popped, the folder comes back empty and
    // ADefaultPlace comes back true. ChooseSaveFolder gives it no special meaning and would return
    // it as a folder.
    static inline const QString kDefaultPlace = QStringLiteral("<default>");
    // The log's entries of a folder status written and of the refused work folder.
    static QString status(TBrDataStatus AStatus) { return QStringLiteral("status %1").arg(static_cast<int>(AStatus)); }
    // Carries the "info " prefix that ShowInformation writes and no '/' part, so it matches a
    // one-line information call.
    static inline const QString kFolderRefused =
        QStringLiteral(u"info このフォルダは選択出来ません。他の場所を選んで下さい。");

    // The rows: entry and data folder.
    std::vector<TDataListRec> rows;
    // Parallel to rows: GetRowDataPath reads entry ARow, so it needs at least as many entries as
    // any row the operation asks about.
    std::vector<QString> paths;
    // Only a value from 0 to RowCount()-1 is reported; with two rows, 2 or -1 both make FocusedRow
    // return -1.
    int focused = 0;

    // The shared copies: the rows' data sets (one per row, a row its own parent), the
    // share states, and the transfers' results.
    std::vector<TDataSentakuRec> dataSets;
    // Read by SharedCopyState for each row, with the same bounds check as the other vectors.
    std::vector<int> shareStates;
    // Results of DownloadSharedCopy and UploadSharedCopy in call order; 1 once a queue is empty.
    std::deque<int> downloads, uploads;
    // A single fixed answer rather than a queue, so every ConfirmReleaseAssignment in one run gets
    // the same reply.
    bool releaseOk = true;
    // The shared data set chosen for an empty row (its folder; empty: the choice is cancelled).
    QString chosenShared;
    // A folder missing from the map makes RowAssignedTo return an empty string, the default of
    // QMap::value.
    QMap<QString, QString> assignedRows; // shared folder -> the number of the row holding it

    // The carry-out: the rows' lock flags and operators, and the answers of the direction
    // dialog (-1 cancelled) and of the save and restore it runs.
    std::vector<int> lockFlags, lockOperators;
    // When drained, directions answers -1 (cancelled), while saves and restores answer 1.
    std::deque<int> directions, saves, restores;

    // Scripted answers; when a queue is empty: the gate finds the folder free, questions are
    // answered OK, folder dialogs are cancelled, the worker succeeds.
    std::deque<TBrDataStatus> statuses;
    // Popped by ShowConfirmation; 1 once empty.
    std::deque<int> confirmations;
    // ChooseRestoreFolder and ChooseSaveFolder pop from this one queue, so an operation that asks
    // for both consumes the answers in the order it asks.
    std::deque<QString> folders; // "" cancels, kDefaultPlace takes the program's place
    // Popped by RunBackupRestoreThread; true once empty.
    std::deque<bool> workerResults;
    // Fixed answer of CheckDestData for every call.
    bool destOk = true;
    bool syncOk = true;
    // Returned by CloudReceiveBeforeSave for every row.
    int cloudReceive = 0;
    // Handed out by reference from DataInfomationRec, so the controller reads whatever the test
    // has stored here at the time of the call.
    TDataInfomationRec gateInfo;
    // CheckDestData copies the compared Shougou in here. ComparedEntry hands it out by reference,
    // so the controller can edit it in place, and ClearComparedEntry resets it to a
    // default-constructed record.
    TDataListRec compared;
    bool copyPending = false;

    // The new-data screen: whether it is installed, and its answers (1 when none is left).
    bool newDataScreen = true;
    std::deque<int> newDataAnswers;

    // What the operation did, in order.
    QStringList log;
    // The workers it ran: process kind, file and the summary's company and version.
    struct Worker {
        // Copied when RunBackupRestoreThread is called, so later changes to the thread object do
        // not reach these records.
        int procType;
        QString file, shougou, version;
    };
    // One entry per RunBackupRestoreThread call, including calls whose scripted result is false.
    std::vector<Worker> workers;

    // Example: with two rows, focused 1 gives 1, while focused 2 or -1 gives -1.
    int FocusedRow() const override { return focused >= 0 && focused < RowCount() ? focused : -1; }
    // Returns a copy; a row past the end throws from at.
    TDataListRec GetRowData(int ARow) const override { return rows.at(static_cast<std::size_t>(ARow)); }
    QString GetRowDataPath(int ARow) const override { return paths.at(static_cast<std::size_t>(ARow)); }
    void DataListRefresh(int ARow) override { log << QStringLiteral("refresh %1").arg(ARow); }
    // The lines are joined with '/', so {"a","b"} logs "confirm a/b". The bool argument is
    // ignored.
    int ShowConfirmation(const QStringList& ALines, bool) override
    {
        log << QStringLiteral("confirm ") + ALines.join(QLatin1Char('/'));
        return pop(confirmations, 1);
    }
    // The second line is appended after '/' only when it is non-empty: ("x") logs "info x" and
    // ("x","y") logs "info x/y".
    void ShowInformation(const QString& ALine1, const QString& ALine2 = QString()) override
    {
        log << QStringLiteral("info ") + ALine1 + (ALine2.isEmpty() ? QString() : QLatin1Char('/') + ALine2);
    }

    int RowCount() const override { return static_cast<int>(rows.size()); }
    // Writes the damaged status into the stored row before logging, so a later GetRowData of that
    // row returns brdbHason. An out-of-range row throws before anything is logged.
    void MarkRowDamaged(int ARow) override
    {
        rows.at(static_cast<std::size_t>(ARow)).Data_Status = brdbHason;
        log << QStringLiteral("damaged %1").arg(ARow);
    }
    // Logs "gate" whatever folder and flags are passed.
    TBrDataStatus CheckDataStatus(const QString&, bool, bool) override
    {
        log << QStringLiteral("gate");
        return pop(statuses, brdsNone);
    }
    // The text equals status(AStatus), so a test can build expected entries with that helper.
    void WriteDataStatus(const QString&, TBrDataStatus AStatus) override
    {
        log << QStringLiteral("status %1").arg(static_cast<int>(AStatus));
    }
    // Only the caption is logged; the second argument is dropped.
    void ShowProgress(const QString& ACaption, const QString&) override
    {
        log << QStringLiteral("progress ") + ACaption;
    }
    void SetProgressInfo(const QString& AInfo) override { log << QStringLiteral("progress-info ") + AInfo; }
    void EndProgress() override { log << QStringLiteral("end-progress"); }
    // Reads the thread's fields and records them before choosing the scripted result. Nothing here
    // starts the thread.
    bool RunBackupRestoreThread(TBackupRestoreThread& AThread) override
    {
        workers.push_back({AThread.ProcType, AThread.FileName, AThread.Inf_Shougou, AThread.Inf_DataVersion});
        log << QStringLiteral("worker %1").arg(AThread.ProcType);
        return pop(workerResults, true);
    }
    void ShowBackupRestoreError(const TBackupRestoreThread&) override { log << QStringLiteral("worker-error"); }

    // Both out parameters are written on every call. Traces: kDefaultPlace gives an empty folder,
    // ADefaultPlace true and a true return; "" gives an empty folder, ADefaultPlace false and a
    // false return; "D:/x" gives folder "D:/x" and a true return.
    bool ChooseRestoreFolder(QString& AFolder, bool& ADefaultPlace) override
    {
        log << QStringLiteral("folder?");
        const QString answer = pop(folders, QString());
        ADefaultPlace = answer == kDefaultPlace;
        AFolder = ADefaultPlace ? QString() : answer;
        return !answer.isEmpty();
    }
    void SetServerLock(int ARow, bool AOn) override
    {
        log << QStringLiteral("lock %1 %2").arg(ARow).arg(AOn ? QStringLiteral("on") : QStringLiteral("off"));
    }
    // Logs the processing name and the company, then keeps that company in compared for
    // ComparedEntry.
    bool CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo, const QString&) override
    {
        log << QStringLiteral("compare %1 %2").arg(ASyoriName, AInfo.Shougou);
        compared.Shougou = AInfo.Shougou;
        return destOk;
    }
    TDataListRec& ComparedEntry() override { return compared; }
    bool CopyPending() const override { return copyPending; }
    void ClearComparedEntry() override { compared = TDataListRec(); }
    // AAll goes through QString::arg as an integer, so it is logged as 1 or 0.
    void RemoveChildData(int ARow, bool AAll) override { log << QStringLiteral("children %1 %2").arg(ARow).arg(AAll); }
    // Every row reports an empty set of paste targets.
    TPasteTargetKinds TargetKinds(int) const override { return {}; }
    void ShowRestoredRow(int ARow, const TDataInfomationRec&) override
    {
        log << QStringLiteral("restored %1").arg(ARow);
    }

    bool SyncSharedCopy() override
    {
        log << QStringLiteral("sync");
        return syncOk;
    }
    int CloudReceiveBeforeSave(int ARow, const QString&) override
    {
        log << QStringLiteral("cloud %1").arg(ARow);
        return cloudReceive;
    }
    const TDataInfomationRec& DataInfomationRec() const override { return gateInfo; }
    // The popped answer is the folder itself; an empty answer means cancel.
    bool ChooseSaveFolder(QString& AFolder) override
    {
        log << QStringLiteral("folder?");
        AFolder = pop(folders, QString());
        return !AFolder.isEmpty();
    }
    void FocusSavedRow(int ARow) override { log << QStringLiteral("focus %1").arg(ARow); }

    // Each row is its own parent, so SetSharedCopyColumn entries carry the same row number the
    // operation started from.
    int GetParentRow(int ARow) const override { return ARow; }
    // Returns a reference into dataSets, so the controller's edits persist there. RowEntry below
    // is the Data member of the same element, so the two alias each other.
    TDataSentakuRec& RowDataSet(int ARow) override { return dataSets.at(static_cast<std::size_t>(ARow)); }
    TDataListRec& RowEntry(int ARow) override { return dataSets.at(static_cast<std::size_t>(ARow)).Data; }
    int SharedCopyState(int ARow) const override { return shareStates.at(static_cast<std::size_t>(ARow)); }
    void SetSharedCopyColumn(int AParentRow, int AValue) override
    {
        log << QStringLiteral("share-cell %1 %2").arg(AParentRow).arg(AValue);
    }
    void FuncKeySettei() override { log << QStringLiteral("keys"); }
    void ShowNotice(const QStringList& ALines) override
    {
        log << QStringLiteral("notice ") + ALines.join(QLatin1Char('/'));
    }
    void BeginSharedTransfer(const QString& ACaption, const QString&) override
    {
        log << QStringLiteral("transfer ") + ACaption;
    }
    void EndSharedTransfer() override { log << QStringLiteral("end-transfer"); }
    // The data set argument is ignored; only the silent flag is logged.
    int DownloadSharedCopy(TDataSentakuRec&, int ASilent) override
    {
        log << QStringLiteral("download %1").arg(ASilent);
        return pop(downloads, 1);
    }
    int UploadSharedCopy(TDataSentakuRec&, int ASilent) override
    {
        log << QStringLiteral("upload %1").arg(ASilent);
        return pop(uploads, 1);
    }
    void FocusRowNo(int ARow) override { log << QStringLiteral("focus-no %1").arg(ARow); }
    bool ConfirmReleaseAssignment(int ARow) override
    {
        log << QStringLiteral("release? %1").arg(ARow);
        return releaseOk;
    }
    void FreeSharedStatus(const QString&) override { log << QStringLiteral("shared-free"); }
    // The second argument is ignored; the lookup uses the shared path alone.
    QString RowAssignedTo(const QString& ASharedPath, int) const override { return assignedRows.value(ASharedPath); }
    // On cancel, the out parameters are left untouched. On success, the drive and name are fixed
    // values and only the path comes from chosenShared.
    bool ChooseSharedDataSet(QString& ADrive, QString& APath, QString& AName) override
    {
        log << QStringLiteral("choose-shared");
        if (chosenShared.isEmpty())
            return false;
        ADrive = QStringLiteral("N:");
        APath = chosenShared;
        AName = QStringLiteral(u"共有の会社");
        return true;
    }
    void BeginFirstReceive() override { log << QStringLiteral("first-receive"); }
    void EndFirstReceive() override { log << QStringLiteral("end-first-receive"); }
    // Writes ALocal into the record it is given, so when the controller passes a dataSets element
    // from RowDataSet, the local path lands in dataSets.
    void ShowAssignedRow(int ARow, const QString& ALocal, TDataSentakuRec& AData) override
    {
        log << QStringLiteral("assigned %1 %2").arg(ARow).arg(ALocal);
        AData.Data.LocalPath = ALocal;
    }

    // -1 once drained, which the carry-out treats as cancelled.
    int ChooseCarryDirection(int ALockFlag) override
    {
        log << QStringLiteral("direction? %1").arg(ALockFlag);
        return pop(directions, -1);
    }
    int RowLockFlag(int ARow) const override { return lockFlags.at(static_cast<std::size_t>(ARow)); }
    int RowLockOperator(int ARow) const override { return lockOperators.at(static_cast<std::size_t>(ARow)); }
    // Logs row, lock flag and operator code, e.g. "data-lock 0 1 10003".
    void SetDataLock(int ARow, int ALockFlag, int AOpCode) override
    {
        log << QStringLiteral("data-lock %1 %2 %3").arg(ARow).arg(ALockFlag).arg(AOpCode);
    }
    // Returns 1 when saves is drained.
    int DataSave(const QString& ABackupFolder) override
    {
        log << QStringLiteral("save ") + ABackupFolder;
        return pop(saves, 1);
    }
    // ACloud is logged as 1 or 0, e.g. "restore <folder> 0".
    int DataRestore(const QString& ABackupFolder, bool ACloud) override
    {
        log << QStringLiteral("restore %1 %2").arg(ABackupFolder).arg(ACloud);
        return pop(restores, 1);
    }
    void NotAvailable(const QString& AWhat) override { log << QStringLiteral("not-available ") + AWhat; }

    bool NewDataScreenPresent() const override { return newDataScreen; }
    // The first argument is ignored; ARec is logged, and the answer is 1 once newDataAnswers is
    // drained.
    int RunNewDataScreen(const QString&, int ARec) override
    {
        log << QStringLiteral("new-data-screen %1").arg(ARec);
        return pop(newDataAnswers, 1);
    }
    void PutBackTakenCopy(int ARow) override { log << QStringLiteral("put-back %1").arg(ARow); }

private:
    // T comes from the queue and the fallback is converted with T(AOtherwise), so brdsNone, an int
    // or QString() can serve as the default. Each answer is removed as it is used, so answers are
    // consumed once each, first in first out.
    template <typename T, typename U>
    static T pop(std::deque<T>& AQueue, U AOtherwise)
    {
        if (AQueue.empty())
            return T(AOtherwise);
        T v = AQueue.front();
        AQueue.pop_front();
        return v;
    }
};
