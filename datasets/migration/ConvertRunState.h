#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TxAnimeProgressDialog;

namespace fb {
class Sql;
}

// The migration of an old data set into the current database format: the record that the
// data-selection dialog hands over, and the state of the one run that may be going on.
// Everything runs on the user-interface thread, one run at a time.

// The record handed from the dialog to the conversion (by value).
struct TConvertFb30Rec {
    int SelDataNo = 0;    // record number of the data-list row (carried)
    QString SelDataPath;  // the target data folder
    int AppType = 0;      // the connection kind at the start of the run (carried)
    QString Fb15Folder;   // the folder of the migration tool's output
    QString Fb15InfoFile; // its information file "convert_info.txt"
    int Fb15SqlCount = 0; // statements to load for the database being converted
};

// The module-wide state of a run.
struct TConvertRunState {
    // The caller's record and the working copy (child data sets change the copy).
    TConvertFb30Rec CallerRec;
    TConvertFb30Rec Rec;
    // The caller's progress dialog (may be null) and the prefix of the progress texts:
    // empty for the main data set, "分散" while child data sets are converted.
    TxAnimeProgressDialog* Progress = nullptr;
    QString ProgressPrefix;
    // The log, saved as "convert.log" at the end of the run.
    QStringList Log;
    // Values of the information file.
    int DataType = -1;
    int CodeType = -1;
    int SqlCount = 0;
    int GassanDataKbn = 0;
    int GassanChildCnt = 0;
    QStringList ChildPaths;
    std::vector<int> ChildSqlCounts;
    // The initial database chosen from data kind and code kind.
    QString InitDatabasePath;
    // The folder in which the database of Rec.SelDataPath is built (its work folder, beside
    // the target); empty: the target folder itself.
    QString WorkPath;
    // What the run put into the target folder once every database was complete (the data
    // file, child folders), so that a later failure removes exactly that.
    QStringList Placed;
    // The two statements on the data database while one database is converted: the first
    // runs every change, the second reads table names and rows.
    std::unique_ptr<fb::Sql> Sql1;
    std::unique_ptr<fb::Sql> Sql2;

    TConvertRunState();
    ~TConvertRunState();
    TConvertRunState(const TConvertRunState&) = delete;
    TConvertRunState& operator=(const TConvertRunState&) = delete;
};

extern TConvertRunState ConvertRun;

// The old system's operator code and connection kind, as the last information file gave
// them; 0 and -1 until a run has read one. They outlive a run.
extern int Fb15OpCode;
extern int Fb15AppType;

// Tests: the run state and the two values back to their start.
void resetConvertRun();

// Adds a line to the run's log.
void addConvertLog(const QString& ALine);
// Shows a text in the run's progress dialog (when there is one).
void setConvertProgress(const QString& AText);

// Runs one statement made of the lines on the run's first statement: its text cleared,
// the lines added, executed, closed. Errors reach the caller.
void execSqlLines(const QStringList& ALines);
