// The conversion of one database: the initial database restored, the older data loaded
// step by step from its SQL files, committed at checkpoints, a failed database removed.

#include "datasets/migration/ConvertOneDatabase.h"

#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/QueryFactory.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/migration/ConvertDataVersion.h"
#include "datasets/migration/ConvertRunState.h"
#include "datasets/migration/ConvertSqlFile.h"
#include "datasets/migration/ConvertSwitches.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <functional>
#include <stdexcept>

namespace {

// Statements of a SQL file between two commits (and progress updates).
constexpr int kCommitEvery = 2000;

// The user tables of the data database, in name order, read through the run's second
// statement before the work on them begins: the checkpoints between their loads end the
// transaction, and with it any cursor still open.
QStringList tableNames()
{
    fb::Sql& tables = *ConvertRun.Sql2;
    tables.close();
    tables.setSql(QStringLiteral("SELECT RDB$RELATION_NAME AS TABLE_NAME\n"
                                 "FROM RDB$RELATIONS\n"
                                 "WHERE RDB$VIEW_SOURCE IS NULL AND RDB$SYSTEM_FLAG = 0\n"
                                 "ORDER BY RDB$RELATION_NAME ASC"));
    QStringList names;
    for (tables.execQuery(); !tables.eof(); tables.next())
        names << rtl::trim(tables.fieldByName(QStringLiteral("TABLE_NAME")).asString());
    tables.close();
    return names;
}

fb::Transaction& runTransaction()
{
    fb::Transaction* tr = ConvertRun.Sql1->transaction();
    if (!tr)
        throw std::logic_error("the migration's statement has no transaction");
    return *tr;
}

// "%d％" of the statements loaded so far; without a total (the information file gave no
// count) there is no percentage to show, and the load goes on all the same.
int percentOf(int ANumber, int ATotal)
{
    if (ATotal <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(ANumber) / ATotal * 100.0);
}

QString loadingText(int APercent)
{
    return ConvertRun.ProgressPrefix + QStringLiteral(u"データの移行中") + QStringLiteral(u"( %1％ )…").arg(APercent);
}

// The initial database restored into the target folder: through the services of this
// machine's engine or of the server, or through gbak for client/server and server-based
// connections. The data module reports a failure itself.
bool restoreInitialDatabase(const QString& ADataBaseName)
{
    const QString server = SystemDef.SERVERNAME;
    const bool gbak = AppConType == bratCS || AppConType == bratSBC;
    const bool local = AppConType == bratSA || server.isEmpty() || server == QStringLiteral("127.0.0.1");
    try {
        if (gbak)
            return DM->RestoreFDB_GBak(0, server, ADataBaseName, ConvertRun.InitDatabasePath, true);
        return DM->RestoreFDB(local ? 3 : 0, local ? QString() : server, ADataBaseName, ConvertRun.InitDatabasePath,
                              true);
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("convertOneDatabase"), QString(), true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(QStringLiteral(u"初期化データベースのリストア失敗"), platform::detailText(e));
    }
    return false;
}

// Makes what the conversion wrote so far stand and leaves its transaction open for the
// next statements: the conversion's guard still ends it.
void checkpoint(fb::Transaction& ATransaction)
{
    if (ATransaction.inTransaction())
        fb::TransactionGuard renewed(ATransaction, fb::EndRule::Commit, fb::Begin::Renew);
}

// One row of the step table: progress text, log lines, action, and whether what it did is
// made to stand before the next step.
enum class AfterStep { Checkpoint, None };

void runStep(const QString& AProgress, const QString& ARequest, const QString& ASuccess,
             const std::function<void()>& AAction, AfterStep AAfter)
{
    if (!AProgress.isEmpty())
        setConvertProgress(AProgress);
    addConvertLog(ARequest);
    AAction();
    if (AAfter == AfterStep::Checkpoint)
        checkpoint(runTransaction());
    addConvertLog(ASuccess);
}

void runSteps()
{
    const QString prefix = ConvertRun.ProgressPrefix;
    runStep(
        QStringLiteral(u"トリガーを無効化…"), QStringLiteral(u"トリガーの無効化要求"),
        QStringLiteral(u"トリガーの無効化成功"), [] { switchTriggers(0); }, AfterStep::Checkpoint);
    runStep(
        QStringLiteral(u"制約を無効化…"), QStringLiteral(u"制約の無効化要求"), QStringLiteral(u"制約の無効化成功"),
        [] { switchConstraints(0); }, AfterStep::Checkpoint);
    runStep(
        QStringLiteral(u"インデックスを無効化…"), QStringLiteral(u"インデックスの無効化要求"),
        QStringLiteral(u"インデックスの無効化成功"), [] { switchIndexes(0); }, AfterStep::Checkpoint);
    runStep(
        prefix + QStringLiteral(u"データの移行中…"), QStringLiteral(u"ビルトインレコードの削除要求"),
        QStringLiteral(u"ビルトインレコードの削除成功"), [] { deleteBuiltInRecords(); }, AfterStep::Checkpoint);
    runStep(
        prefix + QStringLiteral(u"データの移行中…"), QStringLiteral(u"コンバートデータの登録要求"),
        QStringLiteral(u"コンバートデータの登録成功"), [] { loadConvertData(); }, AfterStep::Checkpoint);
    runStep(
        QStringLiteral(u"トリガーを有効化…"), QStringLiteral(u"トリガーの有効化要求"),
        QStringLiteral(u"トリガーの有効化成功"), [] { switchTriggers(1); }, AfterStep::Checkpoint);
    runStep(
        QStringLiteral(u"制約を有効化…"), QStringLiteral(u"制約の有効化要求"), QStringLiteral(u"制約の有効化成功"),
        [] { switchConstraints(1); }, AfterStep::Checkpoint);
    runStep(
        QStringLiteral(u"インデックスを有効化…"), QStringLiteral(u"インデックスの有効化要求"),
        QStringLiteral(u"インデックスの有効化成功"), [] { switchIndexes(1); }, AfterStep::Checkpoint);
    runStep(
        QStringLiteral(u"終了処理中…"), QStringLiteral(u"ジェネレーター値の更新要求"),
        QStringLiteral(u"ジェネレーター値の更新成功"),
        [] { execSqlLines({QStringLiteral("EXECUTE PROCEDURE INIT_GENERATOR;")}); }, AfterStep::None);
    runStep(
        QString(), QStringLiteral(u"データバージョンの書き込み要求"), QStringLiteral(u"データバージョンの書き込み成功"),
        [] { writeDataVersion(); }, AfterStep::None);
}

// Loads one table's SQL file; answers the number of statements executed. The statements
// are the tool's data, not parameterised text, so a ":" inside a value is never taken for
// a parameter.
int loadSqlFile(const QString& ATable, const QString& AFile, int& ARunning)
{
    fb::Sql& sql = *ConvertRun.Sql1;
    fb::Transaction& tr = runTransaction();
    int count = 0;
    TConvertSqlReader file(AFile);
    sql.close();
    sql.setParamCheck(false);
    QString text;
    try {
        file.Open();
        while (file.Next(text)) {
            try {
                sql.setSql(text);
                sql.execute();
                sql.close();
            } catch (const fb::Error& e) {
                // The load's error names the file and the statement that failed.
                throw EConvertInfo(
                    e.text() +
                    QStringLiteral(u"\r(%1 の %2 件目)").arg(ATable + QStringLiteral(".sql")).arg(count + 1));
            }
            ++ARunning;
            if (count % kCommitEvery == 0) {
                checkpoint(tr);
                const int percent = percentOf(ARunning, ConvertRun.Rec.Fb15SqlCount);
                if (percent > 0)
                    setConvertProgress(loadingText(percent));
            }
            ++count;
        }
    } catch (...) {
        // The file's end comes also when a statement failed: what was loaded is
        // committed and counted, and the failure goes on.
        sql.setParamCheck(true);
        try {
            checkpoint(tr);
        } catch (const std::exception&) {
        }
        addConvertLog(QStringLiteral(u"%1件登録").arg(count));
        file.Close();
        QCoreApplication::processEvents();
        throw;
    }
    sql.setParamCheck(true);
    checkpoint(tr);
    addConvertLog(QStringLiteral(u"%1件登録").arg(count));
    file.Close();
    QCoreApplication::processEvents();
    return count;
}

} // namespace

void deleteBuiltInRecords()
{
    int n = 0;
    for (const QString& name : tableNames()) {
        execSqlLines({QStringLiteral("DELETE FROM ") + name});
        if (n % 20 == 0)
            QCoreApplication::processEvents();
        ++n;
    }
}

void loadConvertData()
{
    setConvertProgress(ConvertRun.ProgressPrefix + QStringLiteral(u"データの移行前処理中…"));
    int running = 1;
    for (const QString& name : tableNames()) {
        addConvertLog(name + QStringLiteral(u"テーブルのレコード登録要求"));
        const QString file = fnIncludeDelimiter(ConvertRun.Rec.Fb15Folder) + name + QStringLiteral(".sql");
        if (QFileInfo(file).isFile())
            loadSqlFile(name, file, running);
        addConvertLog(name + QStringLiteral(u"テーブルのレコード登録終了"));
    }
    setConvertProgress(loadingText(100));
}

bool convertOneDatabase()
{
    const QString path = ConvertRun.WorkPath.isEmpty() ? ConvertRun.Rec.SelDataPath : ConvertRun.WorkPath;
    DM->AccMakeDirectory(path, AppConType);
    addConvertLog(QStringLiteral(u"初期化データベースのリストア要求"));
    addConvertLog(ConvertRun.Rec.SelDataPath);
    setConvertProgress(ConvertRun.ProgressPrefix + QStringLiteral(u"データベースの作成中…"));

    if (!restoreInitialDatabase(fnIncludeDelimiter(path) + PrdDataFile)) {
        addConvertLog(QStringLiteral(u"初期化データベースのリストア失敗"));
        DM->AccDeleteDirectory(path, AppConType, false);
        return false;
    }
    addConvertLog(QStringLiteral(u"初期化データベースのリストア成功"));

    bool result = false;
    QString failure;
    try {
        addConvertLog(QStringLiteral(u"データベースの接続要求"));
        DM->fnAccDatConnected(SystemDef.SERVERNAME, path, false);
        addConvertLog(QStringLiteral(u"データベースの接続成功"));
        ConvertRun.Sql1 = fnNewSql(QStringLiteral("ACCDAT"));
        ConvertRun.Sql2 = fnNewSql(QStringLiteral("ACCDAT"));
        if (!ConvertRun.Sql1 || !ConvertRun.Sql2)
            throw ENotAvailable(QStringLiteral(u"データモジュールが作成されていません。"));
        // The conversion commits its transaction, also one that was open before.
        fb::TransactionGuard guard(runTransaction(), fb::EndRule::Commit, fb::Begin::Adopt);
        runSteps();
        guard.commit();
        result = true;
    } catch (const std::exception& e) {
        failure = platform::detailText(e);
    }
    if (!result) {
        const QString text = QStringLiteral(u"例外エラー: ") + failure;
        addConvertLog(text);
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Custom;
        request.text = failure;
        request.tag = QStringLiteral("convertOneDatabase");
        platform::messageSink().show(request);
    }

    // The conversion's guard has committed its transaction, also after a failure (a failed
    // database is removed below, so nothing half-done is kept).
    ConvertRun.Sql1.reset();
    ConvertRun.Sql2.reset();
    // Only the main data set has a row of its own in the data list. A child's folder is
    // not listed, and looking it up by its path would take the row of the area whose
    // number its folder name happens to be ("001" is area 1): a child leaves the list alone.
    // So does a database built in a work folder: its row is brought up to date once it
    // stands in its place.
    const bool listed = path == ConvertRun.CallerRec.SelDataPath;
    DM->fnAccDatDisConnected(path, true, listed, listed);
    if (!result) {
        if (AppConType == bratCS || AppConType == bratSBC)
            DM->AccDatDropDatabase(SystemDef.SERVERNAME, path);
        DM->AccDeleteDirectory(path, AppConType, false);
    }
    return result;
}
