#pragma once
// The migration of an old data set into the focused empty row of the data-selection dialog,
// decided apart from the dialog: the migration tool's export run, the conversion, its
// finishing run, and what a failure takes out again.

#include "datasets/migration/ConvertRunState.h"
#include "datasets/operations/DataSetOperationView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the migration made of its target before it began: whether it made the folder, and
// the folder's ini as it was (stand-alone), so that a failure takes out only its own work.
struct TMigrationTarget {
    bool FolderMade = false;
    std::optional<QByteArray> IniBefore;
};

// What the migration needs of its dialog besides the rows, the status gate and notices.
class TDataMigrationView : public virtual TDataSetOperationView {
public:
    // Whether the migration tool is there, and the product it comes with is installed.
    virtual bool MigrationToolPresent() const = 0;
    virtual bool MigrationProductInstalled() const = 0;
    // The target folder made and its ini marked as being initialised by this operator.
    virtual TMigrationTarget PrepareMigrationTarget(const QString& APath) = 0;
    // What a failed migration put into APath taken out again: the databases it placed, the
    // folder when it made it, else the ini as it was.
    virtual void RemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget) = 0;
    // The tool's export folder: a folder of this user alone in the program's temporary place,
    // made empty (what an earlier migration left goes). Empty when it cannot be made, with the
    // reason in AReason.
    virtual QString MakeMigrationWork(QString& AReason) = 0;
    // The export folder removed with the company's tables in it, however the migration ended.
    virtual void RemoveMigrationWork(const QString& AFolder) = 0;
    // While set, no key or mouse-button press reaches the dialog.
    virtual void SetMigrationBusy(bool ABusy) = 0;
    // The row locked for this operator (server kinds) while the migration runs.
    virtual void SetMigrationLock(int ARow, bool ALocked) = 0;
    // The application window's handle, for the tool's own windows.
    virtual QString MigrationOwnerHandle() const = 0;
    // One run of the tool, waited for: false when it could not be started (AError: the
    // system's reason), else its exit code in AExitCode.
    virtual bool RunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError) = 0;
    // The conversion of the tool's export into the target behind the progress window.
    virtual bool ConvertMigratedData(const TConvertFb30Rec& ARec) = 0;
    // The row and its children brought up to date from the data list and their folders.
    virtual void MigratedRowUpdate(int ARow) = 0;
    // A taken shared copy in the row stored back on the shared drive.
    virtual void PutBackTakenCopy(int ARow) = 0;
};

// Migrates an old data set into the focused row of its view. One migration per call.
class TDataMigrationController {
public:
    explicit TDataMigrationController(TDataMigrationView& AView) : m_view(AView) {}
    // Whether the row now holds the migrated data set.
    bool Run();

    // The tool's arguments of the export run into data set ANo of folder APath, and of the
    // finishing run; both carry the last information file's operator code and connection
    // kind once a conversion has read them.
    static QStringList ExportArguments(const QString& AHandle, int ANo, const QString& APath,
                                       const QString& AFb15Folder);
    static QStringList FinalizeArguments(const QString& AHandle);

private:
    // The tool's runs and the conversion with the row locked and the dialog busy; whether the
    // row was migrated. A failure releases both before it is told.
    bool Migrate(int ARow, const TDataListRec& AEntry, const QString& APath, const TMigrationTarget& ATarget);

    // The dialog no longer busy and (server kinds) the row unlocked.
    void Release(int ARow);

    TDataMigrationView& m_view;
};

class TDataSentakuListCtl;

// The migrated row's data-list records brought up to date: ARow read again from the data list
// and written back, then AEntry's children read from the list, each taking the list name its
// folder's ini holds (and, when ARow lies on the shared drive, the shared folder) and written
// back. AInfo receives each ini read, the last one staying.
void fnUpdateMigratedListRecords(TDataSentakuListCtl& AList, TDataListRec& ARow, TDataSentakuRec& AEntry,
                                 TDataInfomationRec& AInfo);
