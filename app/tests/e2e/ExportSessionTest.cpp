// The export session run in this process on the sample set: its outcome for each way an
// export ends, with the end state the caller is told and the messages the operator saw.
#include "ProgramFixture.h"

#include "app/core/ExportSession.h"
#include "app/core/XmlWriter.h"
#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataInfomation.h"
#include "data/DataModuleSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "ledger/BalanceEngineSetup.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/DataRoot.h"
#include "tools/sampleset/SampleSet.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using sampleset::SampleSet;

class ExportSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetAppInfo();
        resetProductConstants();
        pcXmlInitShiftJis();
        installDataInfomation();
        installDataListRows();
        installBalanceEngine();
    }
    void TearDown() override
    {
        resetDataModuleSeams();
        installBalanceEngineSeams(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetAppInfo();
    }

    // A fresh sample set and the request of the office operator on its register.
    TExportRequest freshRequest()
    {
        QDir(rootPath()).removeRecursively();
        QDir(dir.file(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(dir.file(QStringLiteral("out")));
        sampleset::buildSampleSet(rootPath(), ProgramFixture::templateCopier());
        TExportRequest r;
        r.dataRoot = rootPath();
        r.operatorCode = SampleSet::kOperatorCode;
        r.password = SampleSet::kOperatorPassword;
        r.dataFolder = root.dataFolder(SampleSet::kRegisterArea);
        r.outFile = dir.file(QStringLiteral("out/export.xml"));
        return r;
    }
    QString rootPath() const { return dir.file(QStringLiteral("root")); }

    testkit::TempDir dir;
    sampleset::DataRoot root{dir.file(QStringLiteral("root"))};
    testkit::ScopedEnv dataRoot{"VELMAR_DATA_ROOT", std::nullopt};
    testkit::ScopedEnv appInfo{"VELMAR_APPINFO_DIR", std::nullopt};
    testkit::ScopedEnv home{"HOME", dir.path()};
    testkit::ScriptedMessages messages;
};

TEST_F(ExportSessionTest, OutcomeOfEachEnd)
{
    const QString noAsset = QStringLiteral("対象の減価償却資産が登録されていません。\r\r");
    struct Case {
        const char* name;
        std::function<void(TExportRequest&)> prepare;
        TExportEnd end;
        TExportFailure failure;
        int code;
        int endState;
        QStringList firstLines; // the first line of each message, in order
        bool written;
    };
    const std::vector<Case> cases = {
        {"created", [](TExportRequest&) {}, TExportEnd::Created, TExportFailure::None, 0, 0, {}, true},
        {"nothing to export",
         [this](TExportRequest& r) { r.dataFolder = root.dataFolder(SampleSet::kEmptyArea); },
         TExportEnd::NothingToExport,
         TExportFailure::None,
         EDataExportError::NoAsset,
         1,
         {QStringLiteral("対象の減価償却資産が登録されていません。")},
         false},
        {"failed read",
         [this](TExportRequest&) {
             sampleset::Connection(root.dataDatabase(SampleSet::kRegisterArea))
                 .execute({QStringLiteral("UPDATE KS_SISAN SET SYUTODATE = NULL WHERE REC = "
                                          "(SELECT MIN(REC) FROM KS_SISAN WHERE GSHOUHOU = 1)")});
         },
         TExportEnd::Failed,
         TExportFailure::Register,
         EDataExportError::ReadFailed,
         2,
         {QStringLiteral("例外エラー"), QStringLiteral("減価償却資産の取得に失敗しました。")},
         false},
        {"failed write",
         [this](TExportRequest& r) { r.outFile = dir.file(QStringLiteral("out/no/such/folder/export.xml")); },
         TExportEnd::Failed,
         TExportFailure::Write,
         0,
         2,
         {QStringLiteral("中間ファイルの作成に失敗しました。")},
         false},
        {"wrong operator",
         [](TExportRequest& r) { r.password = QStringLiteral("wrong"); },
         TExportEnd::Failed,
         TExportFailure::Operator,
         0,
         2,
         {QStringLiteral("コードまたはパスワードが違います。")},
         false},
        {"output names the system database",
         [this](TExportRequest& r) { r.outFile = root.systemDatabase(); },
         TExportEnd::Failed,
         TExportFailure::Output,
         0,
         2,
         {QStringLiteral("データベースのファイルは中間ファイルに指定できません。")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExportRequest request = freshRequest();
        c.prepare(request);
        const QByteArray systemBefore = testkit::readBytes(root.systemDatabase());
        messages.clear();
        const TExportOutcome outcome = TExportSession::run(request);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.endState(), c.endState);
        QStringList firstLines;
        for (const QString& m : outcome.messages)
            firstLines << m.section(QLatin1Char('\r'), 0, 0);
        EXPECT_EQ(firstLines, c.firstLines) << outcome.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(outcome.messages, messages.texts()) << "the outcome keeps what the operator was shown";
        if (c.failure == TExportFailure::Output)
            EXPECT_EQ(testkit::readBytes(root.systemDatabase()), systemBefore);
        else
            EXPECT_EQ(QFileInfo::exists(request.outFile), c.written);
        if (c.end == TExportEnd::NothingToExport) {
            EXPECT_EQ(outcome.messages, QStringList{noAsset});
        }
        // Whatever the end, the operator's log-on record is gone, and no connection to the data
        // set stays (the data set is attached while the operator is checked, also when he is
        // refused).
        EXPECT_EQ(testkit::queryRows(root.systemDatabase(), QStringLiteral("SELECT COUNT(*) FROM LOGONUSERLIST")),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(testkit::queryRows(request.dataFolder + QStringLiteral("/vsacc2.fdb"),
                                     QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                                    "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")),
                  QStringList{QStringLiteral("0")});
    }
}

// Every row of every table of the database at `path`, "TABLE: row", sorted.
QStringList everyRow(const QString& path)
{
    fb::Database db;
    db.setDatabaseName(path);
    db.params() = testkit::sysdbaParams();
    db.connect();
    QStringList rows;
    for (const QString& table :
         testkit::queryRows(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                               "AND RDB$RELATION_TYPE = 0")))
        for (const QString& row : testkit::queryRows(db, QStringLiteral("SELECT * FROM ") + table))
            rows << table + QStringLiteral(": ") + row;
    db.disconnect();
    rows.sort();
    return rows;
}

// What a run changed in a database: per table, "TABLE +added -removed" for each table whose
// rows differ (a changed row counts as one removed and one added).
QStringList changedTables(const QStringList& before, const QStringList& after)
{
    std::map<QString, std::pair<int, int>> counts;
    auto table = [](const QString& row) { return row.section(QStringLiteral(": "), 0, 0); };
    QStringList gone = before;
    for (const QString& row : after)
        if (!gone.removeOne(row))
            ++counts[table(row)].first;
    for (const QString& row : gone)
        ++counts[table(row)].second;
    QStringList out;
    for (const auto& [name, n] : counts)
        out << QStringLiteral("%1 +%2 -%3").arg(name).arg(n.first).arg(n.second);
    return out;
}

// An export reads: the only rows it leaves behind are the records the log-on and the
// settings stores write. The log-on's record (LOGONUSERLIST) is deleted again at the close;
// the operator's settings row (SYSDEF) and the defaults of the settings he and the data set
// lack (SYSREG, USERCODE, ACCREG) are written the first time they are read, so a second
// export leaves every row of both databases as it was.
TEST_F(ExportSessionTest, AnExportLeavesNoRowBeyondItsOwnRecords)
{
    struct Run {
        const char* name;
        const char* system; // the tables of the system database the run changes
        const char* data;   // those of the data set
    };
    const Run runs[] = {
        {"the operator's first export", "SYSDEF +1 -0, SYSREG +40 -0, USERCODE +20 -0", "ACCREG +24 -0"},
        {"a second export", "", ""},
    };
    const TExportRequest request = freshRequest();
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        const QStringList systemBefore = everyRow(root.systemDatabase());
        const QStringList dataBefore = everyRow(root.dataDatabase(SampleSet::kRegisterArea));
        TExportRequest r = request;
        r.replace = true;
        ASSERT_EQ(TExportSession::run(r).end, TExportEnd::Created)
            << messages.texts().join(QLatin1Char('|')).toStdString();
        const QString system = changedTables(systemBefore, everyRow(root.systemDatabase())).join(QStringLiteral(", "));
        const QString data =
            changedTables(dataBefore, everyRow(root.dataDatabase(SampleSet::kRegisterArea))).join(QStringLiteral(", "));
        EXPECT_EQ(system.toStdString(), run.system);
        EXPECT_EQ(data.toStdString(), run.data);
    }
}

} // namespace
