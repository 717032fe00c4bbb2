#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/AssetRegister.h"
#include "tools/sampleset/SampleSet.h"
#include "app/tests/GoldenRegister.h"

#include "platform/IniFile.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

// The export tool (build/<preset>/tools/velmar-export) run as a program on data roots built
// with the sample set's code.

namespace {

using sampleset::AssetRow;

sampleset::CreateDatabase fromTemplates()
{
    return [](const QString& path, dbschema::DatabaseKind kind) { testkit::copySchemaDatabase(path, kind); };
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QStringList errors; // the lines of standard error that the tool wrote
};

ToolRun runTool(const QStringList& args)
{
    QProcess p;
    p.start(qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/tools/velmar-export"), args);
    ToolRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.errors << QStringLiteral("timed out");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("velmar-export: ")))
            r.errors << line.mid(15);
    return r;
}

// A data root with the operators 10 (an office operator, password "pw10") and 25 (no
// rights over any data set, no password) and one data set in area 1 holding the small
// register.
class ExportToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.writeAppInfo();
        root.writeRegistry(QStringLiteral("17.2.5"));
        root.writeLocalIni(0);
        root.createSystemDatabase(fromTemplates(),
                                  {{10, QStringLiteral("山田"), QStringLiteral("pw10"), 5, 1, 0, 0},
                                   {25, QStringLiteral("佐藤"), QString(), 2, 0, 0, 0}},
                                  3);
        header.listName = QStringLiteral("テスト商事");
        header.shougou = QStringLiteral("テスト&商事");
        header.code = QStringLiteral("T0001");
        header.kishu = QDate(2024, 4, 1);
        header.kimatu = QDate(2025, 3, 31);
        header.lumpSumRounding = 1;
    }
    void createDataSet(const std::vector<AssetRow>& assets)
    {
        root.createDataSet(fromTemplates(), 1, header);
        sampleset::Connection c(root.dataDatabase(1));
        sampleset::AssetWriter w(c.db());
        w.addAccounts(goldenRegisterAccounts());
        w.addAssets(assets);
    }
    QStringList args(int code = 10, const QString& password = QStringLiteral("pw10")) const
    {
        return {QStringLiteral("--data-root"), root.root(),        QStringLiteral("--operator"), QString::number(code),
                QStringLiteral("--password"),  password,           QStringLiteral("--data"),     root.dataFolder(1),
                QStringLiteral("--out"),       out()};
    }
    QString out() const { return dir.file(QStringLiteral("out/intermediate.xml")); }
    int logonRows() const
    {
        sampleset::Connection c(root.systemDatabase());
        fb::Transaction t;
        t.addDatabase(&c.db());
        fb::Query q(&c.db(), &t);
        q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM LOGONUSERLIST"));
        q.open();
        const int n = q.fieldByName(QStringLiteral("N")).asInteger();
        q.close();
        t.commit();
        return n;
    }

    testkit::TempDir dir;
    sampleset::DataRoot root{dir.file(QStringLiteral("root"))};
    sampleset::DataSetHeader header;
};

QByteArray sourceFile(const char* path)
{
    return testkit::readBytes(qEnvironmentVariable("VELMAR_SOURCE_DIR") + QLatin1Char('/') + QLatin1String(path));
}

// The part of the file from BASIC on: the data set's values and its schedules.
QByteArray fromBasic(const QByteArray& file) { return file.mid(file.indexOf("<BASIC>")); }

TEST_F(ExportToolTest, WritesTheGoldenFileAndClosesLikeTheWizard)
{
    createDataSet(goldenRegister());
    QDir().mkpath(QFileInfo(out()).absolutePath());
    const ToolRun r = runTool(args());
    ASSERT_EQ(r.exitCode, 0) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.out, out());
    const QByteArray bytes = testkit::readBytes(out());
    const QByteArray golden = sourceFile("tools/tests/e2e/golden/export.xml");
    ASSERT_FALSE(golden.isEmpty());
    if (bytes != golden) {
        testkit::writeBytes(dir.file(QStringLiteral("actual.xml")), bytes);
        qsizetype i = 0;
        while (i < bytes.size() && i < golden.size() && bytes[i] == golden[i])
            ++i;
        ADD_FAILURE() << "first difference at byte " << i << ": "
                      << bytes.mid(std::max<qsizetype>(0, i - 80), 160).toStdString();
    }
    // The same register through the wizard's writing sequence on its own: the files
    // differ only in the SYSTEM node (the installed product and the function number).
    EXPECT_EQ(fromBasic(bytes), fromBasic(sourceFile("app/tests/db/golden/intermediate.xml")));
    // The close: the log-on record deleted, the data set's ini marked not in use.
    EXPECT_EQ(logonRows(), 0);
    const platform::IniFile ini(root.dataFolder(1) + QStringLiteral("/vsacc2.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("DATASTS"), QStringLiteral("STATUS")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("DATAINFO"), QStringLiteral("SHOUGOU")), QStringLiteral("テスト&商事"));
    // A database error of a later run has its log folder, as the program's does.
    EXPECT_TRUE(QFileInfo(root.appData() + QStringLiteral("/log")).isDir());
}

TEST_F(ExportToolTest, RefusalsWriteNoFileAndSayWhy)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<QStringList()> arguments;
        int exitCode;
        QString message;
    };
    auto withData = [this](const std::vector<AssetRow>& assets) { return [this, assets] { createDataSet(assets); }; };
    auto standard = [this] { return args(); };
    std::vector<AssetRow> broken = goldenRegister();
    broken.push_back(make(10, "K110", 6, QStringLiteral("日付のない資産"), QDate()));
    const std::vector<Case> cases = {
        {"wrong password", withData(goldenRegister()), [this] { return args(10, QStringLiteral("nope")); }, 1,
         QStringLiteral("error: コードまたはパスワードが違います。")},
        {"code below 10", withData(goldenRegister()), [this] { return args(9, QStringLiteral("pw10")); }, 1,
         QStringLiteral("error: コードまたはパスワードが違います。")},
        {"no rights over the data set", withData(goldenRegister()), [this] { return args(25, QString()); }, 1,
         QStringLiteral("error: このデータを扱う権限がありません。")},
        {"empty register", withData({}), standard, 16,
         QStringLiteral("information: 対象の減価償却資産が登録されていません。")},
        {"asset without acquisition date", withData(broken), standard, 7,
         QStringLiteral("error: 減価償却資産の取得に失敗しました。")},
        {"no data set in the folder", [] {}, standard, 1, QStringLiteral("error: データの接続に失敗しました。")},
        {"data version too old",
         [this] {
             createDataSet(goldenRegister());
             sampleset::Connection(root.dataDatabase(1))
                 .execute({QStringLiteral("UPDATE ACCVERSION SET MAJOR=16, MINOR1=2 WHERE REC=1")});
         },
         standard, 1, QStringLiteral("error: このプログラムで処理できるデータバージョンに達していません。")},
        {"data password not given",
         [this] {
             header.dataPassword = QStringLiteral("abc123");
             createDataSet(goldenRegister());
         },
         standard, 1, QStringLiteral("error: このデータにはパスワードが設定されています。")},
        {"wrong data password",
         [this] {
             header.dataPassword = QStringLiteral("abc123");
             createDataSet(goldenRegister());
         },
         [this] { return args() << QStringLiteral("--data-password") << QStringLiteral("abc999"); }, 1,
         QStringLiteral("error: このデータに設定されている「パスワード」と一致しませんでした。")},
        {"output folder missing", withData(goldenRegister()),
         [this] {
             QStringList a = args();
             a.last() = dir.file(QStringLiteral("no/such/folder/out.xml"));
             return a;
         },
         1, QStringLiteral("error: 中間ファイルの作成に失敗しました。")},
        {"installed product too old",
         [this] {
             createDataSet(goldenRegister());
             root.writeRegistry(QStringLiteral("16.9.0"));
         },
         standard, 1, QStringLiteral("error: このアプリケーションはインストールされている「Corvane財務」のバージョンに対応していません。")},
        {"missing option", [] {}, [this] { return args().mid(0, 8); }, 2, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data root per case.
        QDir(root.dataFolder(1)).removeRecursively();
        QDir(dir.file(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(dir.file(QStringLiteral("out")));
        header.dataPassword.clear();
        root.writeRegistry(QStringLiteral("17.2.5"));
        c.prepare();
        const ToolRun r = runTool(c.arguments());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors.join(QLatin1Char('\n')).toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(r.errors.contains(c.message)) << r.errors.join(QLatin1Char('\n')).toStdString();
        }
        if (c.exitCode != 2) {
            EXPECT_TRUE(r.errors.contains(QStringLiteral("no file written (code %1)").arg(c.exitCode)))
                << r.errors.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("out"))).isEmpty());
        EXPECT_EQ(logonRows(), 0);
    }
}

TEST_F(ExportToolTest, RightDataPasswordIsAccepted)
{
    header.dataPassword = QStringLiteral("abc123");
    createDataSet(goldenRegister());
    QDir().mkpath(QFileInfo(out()).absolutePath());
    const ToolRun r = runTool(args() << QStringLiteral("--data-password") << QStringLiteral("abc123"));
    EXPECT_EQ(r.exitCode, 0) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(out()));
}

// The sample set itself: the register's fifty assets in their six schedules, and the empty
// data set's refusal.
TEST(SampleSetExportTest, TheSampleSetExportsItsRegisterAndRefusesTheEmptyOne)
{
    testkit::TempDir dir;
    const QString rootPath = dir.file(QStringLiteral("sample"));
    sampleset::buildSampleSet(rootPath, fromTemplates());
    ASSERT_TRUE(sampleset::sampleSetExists(rootPath));
    EXPECT_THROW(sampleset::buildSampleSet(rootPath, fromTemplates()), std::runtime_error); // never overwritten
    const sampleset::DataRoot root(rootPath);
    using S = sampleset::SampleSet;
    auto run = [&](int area, const QString& file) {
        return runTool({QStringLiteral("--data-root"), rootPath, QStringLiteral("--operator"),
                        QString::number(S::kOperatorCode), QStringLiteral("--password"), S::kOperatorPassword,
                        QStringLiteral("--data"), root.dataFolder(area), QStringLiteral("--out"), file});
    };
    const QString file = dir.file(QStringLiteral("sample.xml"));
    const ToolRun r = run(S::kRegisterArea, file);
    ASSERT_EQ(r.exitCode, 0) << r.errors.join(QLatin1Char('\n')).toStdString();
    const QByteArray bytes = testkit::readBytes(file);
    ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"));
    const std::pair<const char*, int> records[] = {
        {"<TEIGAKU_MEISAI_19 line=", 14}, {"<TEIRITU_MEISAI_19 line=", 12}, {"<KINTOUSHOUKYAKU_MEISAI line=", 4},
        {"<IKKATU_MEISAI line=", 8},      {"<SHOUGAKU_MEISAI line=", 6},    {"<LEASE_MEISAI line=", 6},
    };
    for (const auto& [tag, count] : records)
        EXPECT_EQ(bytes.count(tag), count) << tag;
    const ToolRun empty = run(S::kEmptyArea, dir.file(QStringLiteral("empty.xml")));
    EXPECT_EQ(empty.exitCode, 16);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("empty.xml"))));
}

} // namespace
