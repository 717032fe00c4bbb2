/*
 * Keeps the single run state and the two values that outlive a run, plus helpers every migration
 * step shares: a log, a progress text that is dropped when no dialog was handed over, and a runner
 * that executes text on the run's first statement, raising std::logic_error when that statement
 * has not been made.
 */
#include "datasets/migration/ConvertRunState.h"

#include "platform/firebird/Statement.h"
#include "ui/AnimeProgressDialog.h"

#include <stdexcept>

TConvertRunState ConvertRun;
int Fb15OpCode = 0;
int Fb15AppType = -1;

TConvertRunState::TConvertRunState() = default;
TConvertRunState::~TConvertRunState() = default;

void resetConvertRun()
{
    ConvertRun.Sql1.reset();
    ConvertRun.Sql2.reset();
    ConvertRun.CallerRec = TConvertFb30Rec();
    ConvertRun.Rec = TConvertFb30Rec();
    ConvertRun.Progress = nullptr;
    ConvertRun.ProgressPrefix.clear();
    ConvertRun.Log.clear();
    ConvertRun.DataType = -1;
    ConvertRun.CodeType = -1;
    ConvertRun.SqlCount = 0;
    ConvertRun.GassanDataKbn = 0;
    ConvertRun.GassanChildCnt = 0;
    ConvertRun.ChildPaths.clear();
    ConvertRun.ChildSqlCounts.clear();
    ConvertRun.InitDatabasePath.clear();
    ConvertRun.WorkPath.clear();
    ConvertRun.Placed.clear();
    Fb15OpCode = 0;
    Fb15AppType = -1;
}

void addConvertLog(const QString& ALine) { ConvertRun.Log << ALine; }

void setConvertProgress(const QString& AText)
{
    if (ConvertRun.Progress)
        ConvertRun.Progress->SetInfoLabel(AText);
}

void execSqlLines(const QStringList& ALines)
{
    fb::Sql* sql = ConvertRun.Sql1.get();
    if (!sql)
        throw std::logic_error("the migration's statements are not made");
    // Closing first lets each call set its text on a closed statement, whatever the previous use
    // left open.
    sql->close();
    sql->setSql(ALines.join(QLatin1Char('\n')));
    sql->execute();
    sql->close();
}
