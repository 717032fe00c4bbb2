/*
 * Tests the connection-settings dialog against an ini file kept in a temporary home folder:
 * building the local ini, reading the SERVER section into the dialog's fields, accepting OK in
 * client-server mode, and storing the connection kind. Each test first lays down the file with
 * write(), then builds a TAppIniCreateBox and checks either the file or the dialog's fields. SetUp
 * and TearDown reset the process-wide values, so no test sees the SystemDef of another.
 */
#include "app/AppIniCreateBox.h"

#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "platform/IniFile.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class ConnectionSettingsTest : public ::testing::Test {
protected:
    // APPINI points into the temporary folder, so the box reads and writes only there; the user
    // and password set here are the values the SERVER defaults are later compared with.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetProductConstants();
        SystemDef.APPINI = dir.file(QStringLiteral("home/vostelzaimu2.ini"));
        SystemDef.IBUSER = QStringLiteral("VOSTEL");
        SystemDef.PASWORD = lomvat;
    }
    void TearDown() override
    {
        // Resetting again keeps the temporary path out of later tests, since the folder goes away
        // with the fixture.
        resetProcessValues();
        resetSystemDef();
    }
    // Parses the text as ini and saves it as UTF-16LE. If the first save fails because the home
    // folder is not there yet, the folder is made and the save tried once more; a second failure
    // fails the assertion.
    void write(const QString& text)
    {
        platform::IniFile ini;
        ini.fromBytes(text.toUtf8());
        ASSERT_TRUE(ini.save(SystemDef.APPINI, platform::IniFile::Encoding::Utf16Le) ||
                    (QDir().mkpath(dir.file(QStringLiteral("home"))) &&
                     ini.save(SystemDef.APPINI, platform::IniFile::Encoding::Utf16Le)));
    }
    testkit::TempDir dir;
};

// Creation drops DATABASE and MAINFORM and keeps the other keys of MINE and LOCAL. It writes
// APPLICATION with its default geometry and CONNECT=0, and SERVER with its defaults plus the user
// and password from SetUp.
TEST_F(ConnectionSettingsTest, CreationWritesApplicationLocalAndServerAndKeepsOtherSections)
{
    write(QStringLiteral("[DATABASE]\r\nX=1\r\n[MAINFORM]\r\nY=2\r\n[MINE]\r\nZ=3\r\n[LOCAL]\r\nOLD=4\r\n"));
    SystemDef.IBPATHDEF = QStringLiteral("/srv/home/data");
    SystemDef.SERVERNAME = QStringLiteral("pc1");
    TAppIniCreateBox box;
    ASSERT_TRUE(box.MakeLocalIniFile(1));
    EXPECT_EQ(SystemDef.SERVERNAME, QString()); // stand-alone
    platform::IniFile ini(SystemDef.APPINI);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("DATABASE")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("MAINFORM")));
    EXPECT_EQ(ini.readString(QStringLiteral("MINE"), QStringLiteral("Z")), QStringLiteral("3"));
    EXPECT_EQ(ini.readString(QStringLiteral("LOCAL"), QStringLiteral("OLD")), QStringLiteral("4"));
    EXPECT_EQ(ini.sectionValues(QStringLiteral("APPLICATION")),
              (QStringList{"TOP=0", "LEFT=0", "WIDTH=1024", "HEIGHT=738", "CONNECT=0"}));
    // LOCAL's SYSDIR takes the value of IBPATHDEF.
    EXPECT_EQ(ini.readString(QStringLiteral("LOCAL"), QStringLiteral("SYSDIR")), QStringLiteral("/srv/home/data"));
    EXPECT_EQ(ini.sectionValues(QStringLiteral("SERVER")),
              (QStringList{"HOSTNAME=", "GOGLOBAL=NO", "GROUP=NO", "SYSDIR=", "USER=VOSTEL", "PASSWORD=lomvat"}));
}

// With no SERVER section, the fields show the defaults: an empty host, drive C:, the user and
// password from SystemDef, and PrdServerDir as the data path.
TEST_F(ConnectionSettingsTest, ShowingReadsTheServerSectionWithItsDefaults)
{
    write(QStringLiteral("[APPLICATION]\r\nCONNECT=1\r\n"));
    TAppIniCreateBox box;
    box.show();
    EXPECT_EQ(box.txtHostName->text(), QString());
    EXPECT_EQ(box.cmbDrive->currentText(), QStringLiteral("C:"));
    EXPECT_EQ(box.txtUserName->text(), QStringLiteral("VOSTEL"));
    EXPECT_EQ(box.txtPassWord->text(), QStringLiteral("lomvat"));
    EXPECT_EQ(box.txtDataPath->text(), PrdServerDir);
    EXPECT_EQ(box.GetConStateIniFile(), 1);
    box.hide();

    // write() replaces the whole file. On the next show the drive comes from the first letter of
    // SYSDIR, upper-cased (d:\data gives D:); the user is upper-cased and the password
    // lower-cased.
    write(QStringLiteral("[SERVER]\r\nHOSTNAME=srv\r\nSYSDIR=d:\\data\r\nUSER=sysdba\r\nPASSWORD=PW\r\n"));
    box.show();
    EXPECT_EQ(box.txtHostName->text(), QStringLiteral("srv"));
    EXPECT_EQ(box.cmbDrive->currentText(), QStringLiteral("D:"));
    EXPECT_EQ(box.txtUserName->text(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(box.txtPassWord->text(), QStringLiteral("pw"));
}

TEST_F(ConnectionSettingsTest, OkInClientServerModeChangesOnlyTheServerSection)
{
    write(QStringLiteral("[APPLICATION]\r\nCONNECT=0\r\n[LOCAL]\r\nHOSTNAME=\r\nSYSDIR=/l\r\n"));
    // The LOCAL section is captured as joined text, so the end of the test can check it is
    // unchanged byte for byte.
    const QByteArray localBefore =
        platform::IniFile(SystemDef.APPINI).sectionValues(QStringLiteral("LOCAL")).join(',').toUtf8();
    // Client-server mode, in which OK checks and writes the SERVER section.
    AppConType = bratCS;
    testkit::ScriptedMessages messages;
    TAppIniCreateBox box;
    box.show();
    box.txtHostName->setText(QString());
    // An empty host name is refused with a message, and the dialog is not accepted (result stays
    // 0).
    box.OKBtnClick();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("コンピュータ名が指定されていません。\r入力してください。")});
    EXPECT_EQ(box.result(), 0);

    box.txtHostName->setText(QStringLiteral("SRV-A"));
    box.cmbDrive->setCurrentText(QStringLiteral("E:"));
    // The file gets the host lower-cased and SYSDIR built from the chosen drive, lower-cased, plus
    // a fixed folder. CONNECT is left at 0.
    box.OKBtnClick();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    platform::IniFile ini(SystemDef.APPINI);
    EXPECT_EQ(ini.readString(QStringLiteral("SERVER"), QStringLiteral("HOSTNAME")), QStringLiteral("srv-a"));
    EXPECT_EQ(ini.readString(QStringLiteral("SERVER"), QStringLiteral("SYSDIR")),
              QStringLiteral("e:\\vostelzaimu2\\data"));
    EXPECT_EQ(ini.readString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT")), QStringLiteral("0"));
    EXPECT_EQ(ini.sectionValues(QStringLiteral("LOCAL")).join(',').toUtf8(), localBefore);
}

TEST_F(ConnectionSettingsTest, ConnectionKindIsWrittenOnlyForItsThreeValues)
{
    write(QStringLiteral("[APPLICATION]\r\nCONNECT=0\r\n"));
    TAppIniCreateBox box;
    EXPECT_TRUE(box.SetConStateIniFile(1));
    EXPECT_EQ(box.GetConStateIniFile(), 1);
    // 7 is not written, so the stored 1 stays.
    box.SetConStateIniFile(7);
    EXPECT_EQ(box.GetConStateIniFile(), 1);
    // A CONNECT value that is not a number reads as 0.
    write(QStringLiteral("[APPLICATION]\r\nCONNECT=abc\r\n"));
    EXPECT_EQ(box.GetConStateIniFile(), 0);
}

// A file that does not decode is not written back, so none of its bytes is lost.
TEST_F(ConnectionSettingsTest, AFileThatDoesNotDecodeIsLeftAsItIs)
{
    QDir().mkpath(dir.file(QStringLiteral("home")));
    // A UTF-8 byte-order mark, then a value whose bytes are not valid UTF-8.
    const QByteArray bad("\xEF\xBB\xBF[APPLICATION]\r\nCONNECT=0\r\n[MINE]\r\nZ=\xC3\x28\r\n");
    testkit::writeBytes(SystemDef.APPINI, bad);
    TAppIniCreateBox box;
    // Each of the three writing calls reports failure, and the file's bytes stay identical.
    EXPECT_FALSE(box.SetConStateIniFile(1));
    EXPECT_FALSE(box.MakeLocalIniFile(1));
    EXPECT_FALSE(box.MakeLocalIniFile(0));
    EXPECT_EQ(testkit::readBytes(SystemDef.APPINI), bad);
}

} // namespace
