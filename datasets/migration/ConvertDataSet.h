#pragma once

// The conversion of a migrated data set and its error.

#include "datasets/migration/ConvertRunState.h"
#include "platform/Error.h"

#include <QString>

#include <stdexcept>

class TxAnimeProgressDialog;

// The conversion of a migrated data set: the migration tool has written the old data set
// as SQL files with an information file beside them; this reads the information file and
// converts the main data set and then each of its child data sets, one database at a time.

// An information file that cannot be used (a child count below 0 or above 999, a child
// whose folder name is not one plain folder name), or a failed run whose log could not be
// saved either.
class EConvertInfo : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"データ管理エラー"); }
    explicit EConvertInfo(const QString& text) : platform::Error(text) {}
};

// True when the main data set and every child data set were converted and stand in the
// record's data folder. Every database is built in the work folder beside it
// (convertWorkFolder) and moved into place only when all are complete: the child folders,
// then the data file, never over anything that is there; ConvertRun.Placed then lists them.
// The log is saved as "convert.log" in the record's work folder. On failure the work folder
// goes and nothing else of the data folder is touched (a work folder that an earlier run
// cut short left behind goes at the start). An information file that is missing or cannot
// be used raises its error after that clean-up; so does a log that cannot be saved. When
// both happen, the first error is raised with the log's failure as its second line.
bool convertDataSet(TConvertFb30Rec ARec, TxAnimeProgressDialog* AProgress);

// The work folder of a migration into ATarget: "~<folder name>.migrate" beside it.
QString convertWorkFolder(const QString& ATarget);

// Takes out of the data folder what the last run placed there (ConvertRun.Placed), after a
// later step of the migration failed.
void removeConvertPlaced();

// Reads the information file into the run state (data kind, code kind, statement counts,
// consolidation kind, child folders) and sets Fb15OpCode and Fb15AppType. A byte-order
// mark selects UTF-8 or UTF-16, otherwise the file is code page 932. Names are matched
// without regard to case, the first matching line counts, a missing name or a value that
// is not an integer gives the default. A missing file raises platform::OsError, a
// negative child count or one above 999 EConvertInfo, and so does a child whose folder
// name is empty, "." or "..", holds a drive or a character no folder name may hold, or
// repeats an earlier child's.
void readConvertInfo(const QString& AFileName);

// A child's folder name: the last element of its path in the information file.
QString convertChildFolderName(const QString& APath);

// The file name of the initial database for data kind and code kind; empty for a
// combination that no initial database serves.
QString convertInitDatabaseName(int ADataType, int ACodeType);
