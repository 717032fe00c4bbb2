#pragma once
// The folder that a new or migrated data set moves into: made and marked as being made
// before, and after a failed migration or a cancelled creation put back as it was found
// (the operator's own files stay); what a creation made read back; the migration tool's runs.

#include "data/DataInfomation.h"
#include "datasets/operations/DataMigrationController.h"

#include <QString>
#include <QStringList>

// The migration tool of the installation ("bin_convert" below the program's root).
QString fnMigrationToolPath();
// Whether the product the tool comes with is installed.
bool fnMigrationProductInstalled();
// One run of the tool, waited for without a time limit and without processing window
// messages. False when it could not be started (AError then holds the system's reason);
// otherwise AExitCode is its exit code (-1 when it did not end normally).
bool fnRunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError);

// Folder APath made (when it is not there) and its ini marked as being initialised by this
// operator, from a fresh record written through AInfo into ARec: nothing of what the folder
// held before (its share marks, update lock or read-only flag) reaches the new data set.
void fnMarkNewDataFolder(const QString& APath, TDataInfomation& AInfo, TDataInfomationRec& ARec);

// The target folder APath made (when it is not there) and its ini marked as being
// initialised by this operator, from a fresh record written through AInfo into ARec: nothing
// of what the folder held before reaches the migrated data set. What the folder and (stand-
// alone) its ini were is returned, so that a failure takes out only the migration's work.
TMigrationTarget fnPrepareMigrationTarget(const QString& APath, TDataInfomation& AInfo, TDataInfomationRec& ARec);
// What a failed migration put into APath taken out again: the databases it placed, the
// folder when it made it, else (stand-alone) the ini as it was.
void fnRemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget);
// A new data set's creation cancelled: the folder prepared for it (fnPrepareMigrationTarget)
// removed when it was made for it, else (stand-alone) its ini put back as it was; the
// operator's own files stay.
void fnUnmarkNewDataFolder(const QString& APath, const TMigrationTarget& ATarget);

// After the new-data screen made a data set in a row's folder: the row's entry AEntry and
// its parent entry's children read back from the data list; on the shared drive the
// children are listed at the shared drive's folders.
void fnReadBackNewDataSet(TDataSentakuListCtl& AList, TDataSentakuRec& AParent, TDataListRec& AEntry);
