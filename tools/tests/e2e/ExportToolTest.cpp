#include "app/tests/GoldenRegister.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/AssetRegister.h"
#include "tools/sampleset/SampleSet.h"

#include "platform/IniFile.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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
    QStringList errors;    // the lines of standard error that the tool wrote
    QString standardError; // all of it
};

// The tool run with `args`; `environment` and `workingFolder`, when given, replace the
// test's own.
ToolRun runTool(const QStringList& args, const std::optional<QProcessEnvironment>& environment = std::nullopt,
                const QString& workingFolder = QString())
{
    QProcess p;
    if (environment)
        p.setProcessEnvironment(*environment);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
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
    r.standardError = QString::fromUtf8(p.readAllStandardError());
    for (const QString& line : r.standardError.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("velmar-export: ")))
            r.errors << line.mid(15);
    return r;
}

// The bytes of every file under `folder`, by path.
std::map<QString, QByteArray> filesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files[f] = testkit::readBytes(f);
    }
    return files;
}

// When the data set's folder and each of its files were last changed: taking the data set
// attaches its database and writes its ini anew beside it (its in-use mark), so a run that
// never took it leaves every time as it was.
std::map<std::string, std::pair<qint64, qint64>> changeTimes(const QString& folder)
{
    std::map<std::string, std::pair<qint64, qint64>> times;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden) << QStringLiteral(".");
    for (const QString& name : names) {
        struct stat st {};
        if (::stat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &st) == 0)
            times[name.toStdString()] = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
    return times;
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
        return {QStringLiteral("--data-root"), root.root(), QStringLiteral("--operator"), QString::number(code),
                QStringLiteral("--password"),  password,    QStringLiteral("--data"),     root.dataFolder(1),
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
         standard, 1,
         QStringLiteral(
             "error: このアプリケーションはインストールされている「Corvane財務」のバージョンに対応していません。")},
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
            EXPECT_TRUE(
                r.errors.contains(QStringLiteral(u"ファイルは作成されませんでした（コード %1）").arg(c.exitCode)))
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

// Every path by which a new user might name a database as the output: each is refused
// before anything is read, with the reason, no file is written and every database and
// every other file of the data root stays byte for byte as it was.
TEST_F(ExportToolTest, OutputThatNamesADatabaseIsRefusedAndNothingIsTouched)
{
    createDataSet(goldenRegister());
    root.createDataSet(fromTemplates(), 2, header); // another data set of the data root
    const QString data = root.dataFolder(1);
    const QString link = dir.file(QStringLiteral("out/link.xml"));
    QDir().mkpath(dir.file(QStringLiteral("out")));
    ASSERT_TRUE(QFile::link(root.dataDatabase(1), link));
    const QString copy = dir.file(QStringLiteral("out/copy-of-the-data.xml"));
    ASSERT_TRUE(QFile::copy(root.systemDatabase(), copy));
    const QString other = root.dataFolder(2);
    QDir().mkpath(other + QStringLiteral("/child"));
    testkit::writeBytes(other + QStringLiteral("/vsacc2.ini"), "[DATA]\r\n");
    testkit::writeBytes(other + QStringLiteral("/vsacc2.fbk"), "an earlier backup");
    ASSERT_TRUE(QFile::link(other, dir.file(QStringLiteral("out/other-data-set"))));
    const QString database = QStringLiteral("データベースのファイルは中間ファイルに指定できません。");
    const QString dataSetFolder = QStringLiteral("会計データのフォルダには中間ファイルを作成できません。");
    const QString systemFile = QStringLiteral("システムが使用するファイルは中間ファイルに指定できません。");
    QString upperOther = other;
    upperOther.replace(QStringLiteral("/data/"), QStringLiteral("/DATA/"));
    const struct {
        const char* name;
        QString out;
        QString workingFolder;
        QString message;
    } cases[] = {
        {"the data set's database", root.dataDatabase(1), QString(), database},
        {"the same in upper case", data + QStringLiteral("/VSACC2.FDB"), QString(), database},
        {"the same by a relative path", QStringLiteral("../0001/./vsacc2.fdb"), data, database},
        {"the same through a symbolic link", link, QString(), database},
        {"the system database", root.systemDatabase(), QString(), database},
        {"the system database in mixed case", root.systemFolder() + QStringLiteral("/VsAccDef2.fdb"), QString(),
         database},
        {"another data set's database", root.dataDatabase(2), QString(), database},
        {"a copy of a database under another name", copy, QString(), database},
        {"the data set's ini file, not made yet", data + QStringLiteral("/vsacc2.ini"), QString(), dataSetFolder},
        {"the data set's ini file in upper case", data + QStringLiteral("/VSACC2.INI"), QString(), dataSetFolder},
        {"a new name in the chosen data set's folder", data + QStringLiteral("/export.xml"), QString(), dataSetFolder},
        {"another data set's ini file", other + QStringLiteral("/vsacc2.ini"), QString(), dataSetFolder},
        {"another data set's backup", other + QStringLiteral("/vsacc2.fbk"), QString(), dataSetFolder},
        {"a new name in another data set's folder", other + QStringLiteral("/export.xml"), QString(), dataSetFolder},
        {"a new name in its child folder", other + QStringLiteral("/child/export.xml"), QString(), dataSetFolder},
        {"another data set's ini file, folder in upper case", upperOther + QStringLiteral("/VSACC2.INI"), QString(),
         dataSetFolder},
        {"another data set's folder through a link", dir.file(QStringLiteral("out/other-data-set/export.xml")),
         QString(), dataSetFolder},
        {"the system database's folder", root.systemFolder() + QStringLiteral("/export.xml"), QString(), dataSetFolder},
        {"the local connection file", root.localIni(), QString(), systemFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = filesUnder(root.root());
        const auto outBefore = filesUnder(dir.file(QStringLiteral("out")));
        QStringList a = args();
        a.last() = c.out;
        const ToolRun r = runTool(a << QStringLiteral("--replace"), std::nullopt, c.workingFolder);
        EXPECT_EQ(r.exitCode, 1) << r.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("error: ") + c.message))
            << r.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral(u"ファイルは作成されませんでした（コード 1）")));
        const auto after = filesUnder(root.root());
        for (const auto& [path, bytes] : before)
            EXPECT_TRUE(after.count(path) && after.at(path) == bytes) << path.toStdString() << " changed";
        for (const auto& [path, bytes] : after)
            EXPECT_TRUE(before.count(path)) << path.toStdString() << " was made";
        EXPECT_TRUE(outBefore == filesUnder(dir.file(QStringLiteral("out"))));
        EXPECT_EQ(logonRows(), 0);
    }
}

TEST_F(ExportToolTest, ExistingFileIsReplacedOnlyWithTheReplaceOption)
{
    createDataSet(goldenRegister());
    QDir().mkpath(QFileInfo(out()).absolutePath());
    testkit::writeBytes(out(), "the first client's file");
    const ToolRun refused = runTool(args());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("error: 指定された中間ファイルは既に存在します。")))
        << refused.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(testkit::readBytes(out()), QByteArray("the first client's file"));

    const ToolRun replaced = runTool(args() << QStringLiteral("--replace"));
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(testkit::readBytes(out()), sourceFile("tools/tests/e2e/golden/export.xml"));
}

TEST_F(ExportToolTest, NamesThatCannotBeHeldAreRefusedAndNeverStored)
{
    createDataSet(goldenRegister());
    QDir().mkpath(dir.file(QStringLiteral("out")));
    auto settings = [this] {
        return QFileInfo::exists(root.velmarIni()) ? testkit::readBytes(root.velmarIni()) : QByteArray();
    };
    ASSERT_EQ(runTool(args()).exitCode, 0);
    QFile::remove(out());
    const QByteArray settingsBefore = settings(); // the wizard's, which no run of the tool changes
    const struct {
        const char* name;
        QString out;
        QString message;
    } cases[] = {
        {"a line break", dir.file(QStringLiteral("out/first\nsecond.xml")),
         QStringLiteral("中間ファイル名に改行などの制御文字は使用できません。")},
        {"a character outside code page 932", dir.file(QStringLiteral("out/\U0001F600.xml")),
         QStringLiteral("中間ファイル名にシフトJISで表せない文字（\U0001F600）が含まれています。")},
        {"a name longer than the file system holds", dir.file(QStringLiteral("out/") + QString(300, QLatin1Char('a'))),
         QStringLiteral("中間ファイル名が長すぎます。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList a = args();
        a.last() = c.out;
        const ToolRun r = runTool(a);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("error: ") + c.message))
            << r.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("out"))).isEmpty());
        EXPECT_EQ(settings(), settingsBefore) << "the name is not stored";
    }
}

TEST_F(ExportToolTest, FailedWritesSayWhyInJapanese)
{
    createDataSet(goldenRegister());
    const auto dataSetTimes = changeTimes(root.dataFolder(1));
    // A missing folder: said before the log-on, the data set not taken.
    QStringList a = args();
    a.last() = dir.file(QStringLiteral("no/such/folder/out.xml"));
    ToolRun r = runTool(a);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error: 出力先のフォルダが存在しません。")))
        << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(changeTimes(root.dataFolder(1)), dataSetTimes) << "the data set was not taken";
    EXPECT_FALSE(r.standardError.contains(QStringLiteral("Unknown error")));

    // A read-only folder (the superuser writes into any folder: then only the missing one).
    const QString readOnly = dir.file(QStringLiteral("readonly"));
    QDir().mkpath(readOnly);
    QFile(readOnly).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(QFile::encodeName(readOnly).constData(), W_OK) != 0) {
        a.last() = readOnly + QStringLiteral("/out.xml");
        r = runTool(a);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(
            r.errors.contains(QStringLiteral("error: 出力先のフォルダは読み取り専用か、書き込む権限がありません。")))
            << r.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QDir(readOnly).isEmpty());
    }
    QFile(readOnly).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A full disk: a file system too small for the file.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system can be mounted only by the superuser";
    const QString small = dir.file(QStringLiteral("small"));
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "no tmpfs could be mounted here";
    testkit::writeBytes(small + QStringLiteral("/earlier.xml"), "an earlier file");
    a.last() = small + QStringLiteral("/earlier.xml");
    r = runTool(a << QStringLiteral("--replace"));
    const QByteArray earlier = testkit::readBytes(small + QStringLiteral("/earlier.xml"));
    const QStringList left = QDir(small).entryList(QDir::Files);
    ::umount(QFile::encodeName(small).constData());
    EXPECT_EQ(r.exitCode, 1) << r.standardError.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error: ディスクの空き容量が不足しています。")))
        << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(earlier, QByteArray("an earlier file"));
    EXPECT_EQ(left, QStringList{QStringLiteral("earlier.xml")}) << "no temporary file is left";

    // A read-only drive: the same file system mounted read-only; said before the log-on.
    const auto beforeReadOnly = changeTimes(root.dataFolder(1));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", MS_RDONLY, "size=64k"), 0);
    a = args();
    a.last() = small + QStringLiteral("/out.xml");
    r = runTool(a);
    const QStringList leftReadOnly = QDir(small).entryList(QDir::Files);
    ::umount(QFile::encodeName(small).constData());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error: 出力先のドライブは読み取り専用のため書き込めません。")))
        << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(leftReadOnly.isEmpty());
    EXPECT_EQ(changeTimes(root.dataFolder(1)), beforeReadOnly) << "the data set was not taken";
}

TEST_F(ExportToolTest, UsefulLifeOutsideTheRateTablesNamesTheAssetInJapanese)
{
    std::vector<AssetRow> assets = goldenRegister();
    AssetRow tooLong = make(71, "K130", 2, QStringLiteral("長寿命の機械"), QDate(2015, 5, 10));
    tooLong.life = 101;
    AssetRow negative = make(72, "K130", 2, QStringLiteral("年数誤りの機械"), QDate(2015, 5, 10));
    negative.life = -1;
    for (const AssetRow& broken : {tooLong, negative}) {
        SCOPED_TRACE(broken.life);
        QDir(root.dataFolder(1)).removeRecursively();
        QFile::remove(out());
        std::vector<AssetRow> withBroken = assets;
        withBroken.push_back(broken);
        createDataSet(withBroken);
        QDir().mkpath(dir.file(QStringLiteral("out")));
        const ToolRun r = runTool(args());
        EXPECT_EQ(r.exitCode, 7);
        EXPECT_TRUE(r.errors.contains(
            QStringLiteral("error: 耐用年数（%1年）が償却率表の範囲（0～100年）にありません。").arg(broken.life)))
            << r.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(
            r.errors.contains(QStringLiteral("error: 管理番号:%1 資産名:%2").arg(broken.kanri).arg(broken.name)))
            << r.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(r.standardError.contains(QStringLiteral("outside"))) << "no English reaches the operator";
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
}

TEST_F(ExportToolTest, AnAmountTooLargeToComputeNamesTheAssetInJapanese)
{
    // Ten lump-sum bases at the column's largest whole-yen value add up to more than an
    // amount can hold: the reading stops at the asset whose base did not fit, or earlier at
    // the first asset whose own figures cannot be computed, and says which one it was.
    std::vector<AssetRow> assets = goldenRegister();
    for (int i = 0; i < 10; ++i) {
        AssetRow big = make(74 + i, "K170", 4, QStringLiteral("巨額資産%1").arg(i), QDate(2023, 10, 1));
        big.kisokin = 99'999'999'999'999;
        big.syoukinkei = 1;
        assets.push_back(big);
    }
    createDataSet(assets);
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const ToolRun r = runTool(args());
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error: 金額が大きすぎるため計算できません。")))
        << r.errors.join(QLatin1Char('\n')).toStdString();
    static const QRegularExpression named(QStringLiteral("^error: 管理番号:(7[4-9]|8[0-3]) 資産名:巨額資産[0-9]$"));
    EXPECT_TRUE(std::any_of(r.errors.begin(), r.errors.end(), [](const QString& e) {
        return named.match(e).hasMatch();
    })) << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.standardError.contains(QStringLiteral("overflow"))) << "no English reaches the operator";
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("out"))).isEmpty());
}

TEST_F(ExportToolTest, ValueTheFileCannotCarryNamesTheAssetInJapanese)
{
    std::vector<AssetRow> assets = goldenRegister();
    assets.push_back(make(73, "K110", 1, QStringLiteral("制御\x01文字"), QDate(2020, 6, 15)));
    createDataSet(assets);
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const ToolRun r = runTool(args());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error: 中間ファイルに書けない文字（U+0001）が含まれています。")))
        << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error: 管理番号:73 資産名:制御\x01文字")))
        << r.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.standardError.contains(QStringLiteral("cannot carry"))) << "no English reaches the operator";
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("out"))).isEmpty());
}

// The function number as a caller passes it: FUNCTIONID follows it. The wizard's settings
// file stays as it was whatever the number: a run of the tool never becomes the wizard's
// proposal. Nothing is made outside the data root and the output path, and no library warns
// on standard error.
TEST_F(ExportToolTest, FunctionNumberFollowsTheCallerAndNothingIsMadeOutside)
{
    createDataSet(goldenRegister());
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const QString home = dir.file(QStringLiteral("home"));
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("VELMAR_DATA_ROOT"));
    env.remove(QStringLiteral("VELMAR_APPINFO_DIR"));

    const bool hadSettings = QFileInfo::exists(root.velmarIni());
    const QByteArray settingsBefore = hadSettings ? testkit::readBytes(root.velmarIni()) : QByteArray();
    const ToolRun r = runTool(args() << QStringLiteral("--function") << QStringLiteral("5"), env);
    ASSERT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    EXPECT_TRUE(testkit::readBytes(out()).contains("<FUNCTIONID>5</FUNCTIONID>"));
    EXPECT_TRUE(QDir(home).isEmpty()) << "no Documents folder or other file in the home folder";
    for (const char* stray : {"QStandardPaths", "XDG_RUNTIME_DIR", "This plugin", "qt."})
        EXPECT_FALSE(r.standardError.contains(QLatin1String(stray))) << r.standardError.toStdString();

    QFile::remove(out());
    const ToolRun byHand = runTool(args() << QStringLiteral("--function") << QStringLiteral("0"), env);
    ASSERT_EQ(byHand.exitCode, 0) << byHand.standardError.toStdString();
    EXPECT_TRUE(testkit::readBytes(out()).contains("<FUNCTIONID>1</FUNCTIONID>"));
    EXPECT_EQ(QFileInfo::exists(root.velmarIni()), hadSettings);
    if (hadSettings) {
        EXPECT_EQ(testkit::readBytes(root.velmarIni()), settingsBefore);
    }

    const ToolRun wrong = runTool(args() << QStringLiteral("--function") << QStringLiteral("-3"), env);
    EXPECT_EQ(wrong.exitCode, 2);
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

namespace {

// The tool links no screen: neither it nor any library it loads is Qt's Widgets, Gui or
// PrintSupport, so a machine without a display or printing libraries runs it, and no
// dialog or form class can have been linked into it. Nor does it load what it never calls:
// the encrypted archives' and the TLS client's libraries cost every run their start-up.
TEST(ExportToolLinkTest, TheToolNeedsNoDisplayLibrary)
{
    const QString tool = qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/tools/velmar-export");
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {tool});
    ASSERT_TRUE(ldd.waitForFinished(-1));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Core"))) << libraries.toStdString();
    for (const char* screen : {"libQt6Widgets", "libQt6Gui", "libQt6PrintSupport", "libX11", "libxcb", "libGL",
                               "libssl", "libcrypto", "libzip", "libcurl"})
        EXPECT_FALSE(libraries.contains(QLatin1String(screen))) << screen << " in\n" << libraries.toStdString();
}

} // namespace
