// The export session run in this process on the sample set: its outcome for each way an
// export ends, with the end state the caller is told and the messages the operator saw.
#include "ProgramFixture.h"

#include "app/ExportSession.h"
#include "app/XmlWriter.h"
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
         TExportEnd::NothingToExport, TExportFailure::None, EDataExportError::NoAsset, 1,
         {QStringLiteral("対象の減価償却資産が登録されていません。")}, false},
        {"failed read",
         [this](TExportRequest&) {
             sampleset::Connection(root.dataDatabase(SampleSet::kRegisterArea))
                 .execute({QStringLiteral("UPDATE KS_SISAN SET SYUTODATE = NULL WHERE REC = "
                                          "(SELECT MIN(REC) FROM KS_SISAN WHERE GSHOUHOU = 1)")});
         },
         TExportEnd::Failed, TExportFailure::Register, EDataExportError::ReadFailed, 2,
         {QStringLiteral("例外エラー"), QStringLiteral("減価償却資産の取得に失敗しました。")}, false},
        {"failed write",
         [this](TExportRequest& r) { r.outFile = dir.file(QStringLiteral("out/no/such/folder/export.xml")); },
         TExportEnd::Failed, TExportFailure::Write, 0, 2, {QStringLiteral("中間ファイルの作成に失敗しました。")}, false},
        {"wrong operator", [](TExportRequest& r) { r.password = QStringLiteral("wrong"); }, TExportEnd::Failed,
         TExportFailure::Operator, 0, 2, {QStringLiteral("コードまたはパスワードが違います。")}, false},
        {"output names the system database",
         [this](TExportRequest& r) { r.outFile = root.systemDatabase(); }, TExportEnd::Failed, TExportFailure::Output,
         0, 2, {QStringLiteral("データベースのファイルは中間ファイルに指定できません。")}, false},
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
        // Whatever the end, the operator's log-on record is gone.
        EXPECT_EQ(testkit::queryRows(root.systemDatabase(), QStringLiteral("SELECT COUNT(*) FROM LOGONUSERLIST")),
                  QStringList{QStringLiteral("0")});
    }
}

} // namespace
