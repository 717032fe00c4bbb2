/*
 * Checks how THojinZeiGenkaDataExport takes its identity from the registry and the application
 * info. It also checks how it reads its remembered settings from the GROUPTSUSAN_G section of the
 * settings file under the application data folder, and how it writes them back when destroyed.
 * Before each test, the fixture writes app info and a registry naming version 17.2.5, and points
 * VELMAR_DATA_ROOT at the fixture root. Each object is built in its own block so that its
 * destructor has written the file before the test reads it back. In the cases shown, EXPORTFILE
 * changes only after RememberOutputPath, while KOMONSAKI is saved on every destruction.
 */
#include "../ProgramFixture.h"

#include "app/core/IntermediateFile.h"
#include "common/AppInfo.h"
#include "platform/IniFile.h"
#include "platform/ShiftJis.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ExportSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.writeAppInfo();
        // fnReadAppInfo fills the global AppInfo, which TearDown resets so that the next test
        // starts without it.
        ASSERT_EQ(fnReadAppInfo(f.appInfoDir() + QStringLiteral("/velmar"), AppInfo), AppInfoRead);
        f.writeRegistry(QStringLiteral("17.2.5"));
    }
    void TearDown() override { resetAppInfo(); }
    // Writes the text as CP932, so the object meets an existing file in that encoding and must
    // keep it.
    void writeVelmarIni(const QString& text)
    {
        QDir().mkpath(f.appData() + QStringLiteral("/ini"));
        testkit::writeBytes(f.velmarIni(), platform::toCp932(text));
    }
    ProgramFixture f;
    // Declared after f, so f.root() is ready: members are built in declaration order.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", f.root()};
    const QString exe = QStringLiteral("/opt/velmar/bin/velmar");
};

TEST_F(ExportSettingsTest, IdentityOfTheLink)
{
    // PGVER is the 17.2.5 that SetUp put in the registry. ComDocIni must exist as soon as the
    // constructor returns.
    THojinZeiGenkaDataExport e(exe, QString(), 0);
    EXPECT_EQ(e.PGNAME, QStringLiteral("Corvane財務 vostelzaimu170"));
    EXPECT_EQ(e.PGVER, QStringLiteral("17.2.5"));
    EXPECT_EQ(e.RENDOCAPTION,
              QStringLiteral("グループ通算のVelmar（令和04年度版 以降） from Corvane財務 vostelzaimu170（減価償却）"));
    EXPECT_EQ(e.RENDOSAKIAPP, QStringLiteral("グループ通算のVelmar（減価償却）"));
    EXPECT_EQ(e.RENDOSAKIID, QStringLiteral("GC_G"));
    EXPECT_EQ(e.GYOUMUPREFIX, QStringLiteral("RC25"));
    EXPECT_EQ(e.VSZPERMITVER, QStringLiteral("17.0.0"));
    EXPECT_EQ(e.CONPGVER, QStringLiteral("17.0.0"));
    EXPECT_EQ(e.KENSAKU_VERSION, QStringLiteral("17.0"));
    EXPECT_EQ(e.KENSAKU_VERSION_MAJOR, QStringLiteral("17"));
    EXPECT_EQ(e.KENSAKU_DATATYPE, 1);
    EXPECT_EQ(e.SIME, 99);
    EXPECT_EQ(e.FUNCTIONID, 1);
    EXPECT_EQ(e.IMPORTTYPE, 0);
    EXPECT_EQ(e.ComDocIni(), f.appData() + QStringLiteral("/ini"));
    EXPECT_TRUE(QDir(e.ComDocIni()).exists()); // made by the constructor
}

// With no file, every field reads empty, and under function 0 the remembered empty path wins over
// the command line. The file created at the end starts with a UTF-16LE byte order mark and holds
// DATA, KOMONSAKI and EXPORTFILE in that order.
TEST_F(ExportSettingsTest, MissingSettingsFileReadsEmptyAndIsCreatedAtTheEnd)
{
    {
        THojinZeiGenkaDataExport e(exe, QStringLiteral("/cmd/line.xml"), 0);
        EXPECT_EQ(e.KOMONSAKI, QString());
        EXPECT_EQ(e.DataFilePathA, QString());
        EXPECT_EQ(e.ExpFilePath, QString()); // function number 0: the remembered (empty) path wins
        e.KOMONSAKI = QStringLiteral("株式会社①");
        e.ExpFilePath = QStringLiteral("/home/u/out.xml");
        e.RememberOutputPath();
    }
    const QByteArray bytes = testkit::readBytes(f.velmarIni());
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    platform::IniFile ini(f.velmarIni());
    EXPECT_EQ(ini.sectionValues(QStringLiteral("GROUPTSUSAN_G")),
              (QStringList{"DATA=", "KOMONSAKI=株式会社①", "EXPORTFILE=/home/u/out.xml"}));
}

TEST_F(ExportSettingsTest, FunctionNumberDecidesWhetherTheOutputPathIsKept)
{
    writeVelmarIni(QStringLiteral(
        "[OTHER]\r\nA=1\r\n[GROUPTSUSAN_G]\r\nDATA=/d/0001\r\nKOMONSAKI=旧社名\r\nEXPORTFILE=/old/out.xml\r\n"));
    {
        // Under function 5 the command-line path is taken. Because RememberOutputPath is not
        // called, the destructor saves the new KOMONSAKI but leaves EXPORTFILE as it was, and the
        // [OTHER] section survives.
        THojinZeiGenkaDataExport e(exe, QStringLiteral("/cmd/line.xml"), 5);
        EXPECT_EQ(e.FUNCTIONID, 5);
        EXPECT_EQ(e.ExpFilePath, QStringLiteral("/cmd/line.xml"));
        EXPECT_EQ(e.DataFilePathA, QStringLiteral("/d/0001"));
        EXPECT_EQ(e.KOMONSAKI, QStringLiteral("旧社名"));
        e.KOMONSAKI = QStringLiteral("新社名");
        e.ExpFilePath = QStringLiteral("/not/written.xml");
    }
    platform::IniFile after(f.velmarIni());
    EXPECT_EQ(after.readString(QStringLiteral("GROUPTSUSAN_G"), QStringLiteral("KOMONSAKI")), QStringLiteral("新社名"));
    EXPECT_EQ(after.readString(QStringLiteral("GROUPTSUSAN_G"), QStringLiteral("EXPORTFILE")),
              QStringLiteral("/old/out.xml"));
    EXPECT_EQ(after.readString(QStringLiteral("OTHER"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(after.encoding(), platform::IniFile::Encoding::Cp932); // an existing file keeps its encoding
    {
        THojinZeiGenkaDataExport e(exe, QStringLiteral("/cmd/line.xml"), 0);
        EXPECT_EQ(e.ExpFilePath, QStringLiteral("/old/out.xml"));
        // Function 0 is held as 1.
        EXPECT_EQ(e.FUNCTIONID, 1);
        e.ExpFilePath = QStringLiteral("/new/out.xml");
        e.RememberOutputPath();
    }
    EXPECT_EQ(
        platform::IniFile(f.velmarIni()).readString(QStringLiteral("GROUPTSUSAN_G"), QStringLiteral("EXPORTFILE")),
        QStringLiteral("/new/out.xml"));
}

// The next run is proposed the last file written: a path that was named (on the output
// page, or by an export that then failed) and not written leaves the proposal as it was.
TEST_F(ExportSettingsTest, OnlyAWrittenOutputPathIsProposedToTheNextRun)
{
    writeVelmarIni(QStringLiteral("[GROUPTSUSAN_G]\r\nEXPORTFILE=/old/out.xml\r\n"));
    {
        // Naming a path without RememberOutputPath leaves the proposal alone. Likewise, the path
        // named after the remember call at 594 is not saved.
        THojinZeiGenkaDataExport e(exe, QString(), 0);
        e.ExpFilePath = QStringLiteral("/failed/out.xml");
    }
    {
        THojinZeiGenkaDataExport e(exe, QString(), 0);
        EXPECT_EQ(e.ExpFilePath, QStringLiteral("/old/out.xml"));
        e.ExpFilePath = QStringLiteral("/written/out.xml");
        e.RememberOutputPath();
        e.ExpFilePath = QStringLiteral("/named/later.xml");
    }
    THojinZeiGenkaDataExport e(exe, QString(), 0);
    EXPECT_EQ(e.ExpFilePath, QStringLiteral("/written/out.xml"));
}

// A settings file that does not decode is not rewritten: the error says so and every byte
// (another program's section included) stays.
TEST_F(ExportSettingsTest, ASettingsFileThatDoesNotDecodeIsLeftAsItIs)
{
    QDir().mkpath(f.appData() + QStringLiteral("/ini"));
    // A UTF-8 byte order mark followed by the invalid sequence C3 28 in another program's section,
    // so the whole file fails to decode. One message, the notice then the file's path after a
    // carriage return, is the only trace.
    const QByteArray bad = QByteArray("\xEF\xBB\xBF[OTHER]\r\nA=\xC3\x28\r\n[GROUPTSUSAN_G]\r\nKOMONSAKI=x\r\n");
    testkit::writeBytes(f.velmarIni(), bad);
    testkit::ScriptedMessages messages;
    {
        THojinZeiGenkaDataExport e(exe, QString(), 0);
        e.KOMONSAKI = QStringLiteral("y");
    }
    EXPECT_EQ(testkit::readBytes(f.velmarIni()), bad);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("設定ファイルを書き込めませんでした。\r") + f.velmarIni()});
}

TEST_F(ExportSettingsTest, RegistryLookUpTakesTheLastMatchingSubkey)
{
    f.writeRegistry({{QStringLiteral("VostelZaimu170"), QStringLiteral("17.1.0")},
                     {QStringLiteral("vostelzaimu160"), QStringLiteral("16.9.0")},
                     {QStringLiteral("VOSTELZAIMU171"), QStringLiteral("17.3.0")},
                     {QStringLiteral("other170"), QStringLiteral("99.0.0")}});
    // Subkeys match the name with 17 or 171 in any case, and the last match wins: 17.3.0. other170
    // never matches. A missing value or an unmatched major number gives empty text.
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(17, 0, QStringLiteral("Version")), QStringLiteral("17.3.0"));
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(16, 0, QStringLiteral("Version")), QStringLiteral("16.9.0"));
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(17, 0, QStringLiteral("Missing")), QString());
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(18, 0, QStringLiteral("Version")), QString());
    f.writeRegistry(QList<QPair<QString, QString>>{});
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(17, 0, QStringLiteral("Version")), QString());
    // With the registry emptied, the object's name and version come out empty rather than failing.
    THojinZeiGenkaDataExport e(exe, QString(), 3);
    EXPECT_EQ(e.PGNAME, QString());
    EXPECT_EQ(e.PGVER, QString());
}

TEST_F(ExportSettingsTest, RootDirBecomesADataFolder)
{
    testkit::writeBytes(f.root() + QStringLiteral("/registry.ini"),
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisko\\vostelzaimu170]\nrootdir=C:\\Brisko\\\n");
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(17, 0, QStringLiteral("RootDir")),
              QStringLiteral("C:\\Brisko\\vostelzaimu25"));
    EXPECT_EQ(TComDataExport::ReadTargetRegistryValue(17, 1, QStringLiteral("rootdir")),
              QStringLiteral("C:\\Brisko\\vostelzaimu25b"));
}

} // namespace
