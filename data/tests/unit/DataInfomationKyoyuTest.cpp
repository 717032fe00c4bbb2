#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "platform/OsError.h"
#include "testkit/ReadOnlyFolder.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

const QString kDamaged =
    QStringLiteral(u"共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
                   u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
const QString kGone = QStringLiteral(u"共有サーバーが起動していない、接続が切断されている \rまたは "
                                     u"共有サーバー上のデータ領域が削除された可能性があります。\r"
                                     u"処理を中止します。");

// Check-out and check-in between a shared folder and a local one. The data sets are files
// named like the data file; their status lives in the per-data ini.
class DataInfomationKyoyuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetProductConstants();
        SystemDef.OPCODE = 10003;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        shared = dir.file(QStringLiteral("share/data/01"));
        local = dir.file(QStringLiteral("local/data/01"));
        QDir().mkpath(shared);
        testkit::writeBytes(shared + QStringLiteral("/vsacc2.fdb"), "shared data");
        testkit::writeBytes(shared + QStringLiteral("/vsacc2.fbk"), "shared backup");
        testkit::writeBytes(shared + QStringLiteral("/other.txt"), "not the data set's");
        TDataInfomationRec r;
        r.Shougou = QStringLiteral(u"株式会社テスト");
        info.WriteIniFile(shared, QString(), r);
    }
    void TearDown() override
    {
        resetProcessValues();
        resetSystemDef();
    }

    TDataInfomationRec state(const QString& folder)
    {
        TDataInfomation reader;
        TDataInfomationRec r;
        reader.ReadIniFile(folder, r);
        return r;
    }
    QStringList files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    testkit::TempDir dir;
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    testkit::ScriptedMessages messages;
    QString shared, local;
    TDataInfomation info;
};

TEST_F(DataInfomationKyoyuTest, CheckOutCopiesTheDataSetAndMarksBothCopies)
{
    EXPECT_EQ(info.DataDownLoad(shared, local, 0), 1);
    EXPECT_EQ(files(local),
              (QStringList{QStringLiteral("vsacc2.fbk"), QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.fdb")), QByteArray("shared data"));
    for (const QString& folder : {shared, local}) {
        const TDataInfomationRec r = state(folder);
        EXPECT_EQ(r.Status, brdsNone);
        EXPECT_EQ(r.KyoyuStatus, brksExec);
        EXPECT_EQ(r.KyoyuOpCode, 10003);
        EXPECT_EQ(r.KyoyuOpName, QStringLiteral(u"山田"));
        EXPECT_EQ(r.Shougou, QStringLiteral(u"株式会社テスト"));
    }
    EXPECT_TRUE(messages.messages().empty());

    // The same operator on the same computer takes it again (a transfer cut short); another
    // operator gets the files to read, is told it is out, and his copy is not marked taken.
    testkit::writeBytes(shared + QStringLiteral("/vsacc2.fdb"), "newer shared data");
    EXPECT_EQ(info.DataDownLoad(shared, local, 1), 1);
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.fdb")), QByteArray("newer shared data"));
    const QString other = dir.file(QStringLiteral("other/data/01"));
    SystemDef.OPCODE = 10004;
    EXPECT_EQ(info.DataDownLoad(shared, other, 1), -1);
    EXPECT_EQ(testkit::readBytes(other + QStringLiteral("/vsacc2.fdb")), QByteArray("newer shared data"));
    EXPECT_EQ(state(other).KyoyuStatus, brksNone);
    EXPECT_EQ(state(shared).KyoyuOpCode, 10003);
    SystemDef.OPCODE = 10003;

    // Check-in copies the local copy back and frees both.
    testkit::writeBytes(local + QStringLiteral("/vsacc2.fdb"), "worked on locally");
    EXPECT_EQ(info.DataUpLoad(shared, local, 0), 1);
    EXPECT_EQ(testkit::readBytes(shared + QStringLiteral("/vsacc2.fdb")), QByteArray("worked on locally"));
    for (const QString& folder : {shared, local}) {
        const TDataInfomationRec r = state(folder);
        EXPECT_EQ(r.Status, brdsNone);
        EXPECT_EQ(r.KyoyuStatus, brksNone);
        EXPECT_EQ(r.KyoyuOpCode, 0);
        EXPECT_EQ(r.OpCode, 0);
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationKyoyuTest, CheckOutRefusals)
{
    EXPECT_EQ(info.DataDownLoad(QString(), local, 0), 0);
    EXPECT_EQ(info.DataDownLoad(shared, QString(), 0), 0);

    // A damaged shared data set.
    info.WriteIniFileDataStatus(shared, brdsHason);
    EXPECT_EQ(info.DataDownLoad(shared, local, 1), -1);
    try {
        info.DataDownLoad(shared, local, 0);
        FAIL() << "no error";
    } catch (const EDataError& e) {
        EXPECT_EQ(e.text(), kDamaged);
    }
    EXPECT_TRUE(files(local).isEmpty());

    // A shared folder that is gone.
    const QString gone = dir.file(QStringLiteral("share/data/99"));
    EXPECT_EQ(info.DataDownLoad(gone, local, 1), 0);
    try {
        info.DataDownLoad(gone, local, 0);
        FAIL() << "no error";
    } catch (const EDataError& e) {
        EXPECT_EQ(e.text(), kGone);
    }
    EXPECT_TRUE(messages.messages().empty());

    // A local folder that cannot be made.
    testkit::writeBytes(dir.file(QStringLiteral("afile")), "x");
    const QString impossible = dir.file(QStringLiteral("afile/01"));
    EXPECT_EQ(info.DataDownLoad(shared, impossible, 1), 0);
    EXPECT_TRUE(messages.messages().empty());
    messages.answer(platform::MbYes);
    EXPECT_EQ(info.DataDownLoad(shared, impossible, 0), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral(u"\"%1\"の作成に失敗しました。").arg(impossible));
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(messages.messages()[0].buttons, std::vector<int>{platform::MbYes});
}

// A copy into a read-only local folder fails: nothing is checked out, the shared data set
// is free again.
TEST_F(DataInfomationKyoyuTest, ACheckOutThatCannotCopyLeavesNothingCheckedOut)
{
    QDir().mkpath(local);
    {
        testkit::ReadOnlyFolder ro(local);
        if (!ro.active())
            GTEST_SKIP() << "no way to make a folder read-only for this user";
        EXPECT_EQ(info.DataDownLoad(shared, local, 1), 0);
    }
    const TDataInfomationRec r = state(shared);
    EXPECT_EQ(r.Status, brdsNone);
    EXPECT_EQ(r.KyoyuStatus, brksNone);
    EXPECT_EQ(r.OpCode, 0);
    EXPECT_TRUE(files(local).isEmpty());
    // The copy's own failure was shown.
    EXPECT_EQ(messages.messages().size(), 1u);
    // The next attempt starts afresh.
    EXPECT_EQ(info.DataDownLoad(shared, local, 1), 1);
}

TEST_F(DataInfomationKyoyuTest, ACheckInThatCannotCopyKeepsBothCopiesCheckedOut)
{
    ASSERT_EQ(info.DataDownLoad(shared, local, 1), 1);
    // A file named like the data set that cannot be copied (a pipe).
    ASSERT_EQ(::mkfifo(QFile::encodeName(local + QStringLiteral("/vsacc2.pipe")).constData(), 0600), 0);
    EXPECT_EQ(info.DataUpLoad(shared, local, 1), 0);
    for (const QString& folder : {shared, local}) {
        const TDataInfomationRec r = state(folder);
        EXPECT_EQ(r.Status, brdsNone);
        EXPECT_EQ(r.KyoyuStatus, brksExec);
        EXPECT_EQ(r.KyoyuOpCode, 10003);
    }
}

// The copy's own failure is shown; both copies stay checked out.
TEST_F(DataInfomationKyoyuTest, CheckInIntoAReadOnlySharedFolderFailsClearly)
{
    ASSERT_EQ(info.DataDownLoad(shared, local, 1), 1);
    {
        testkit::ReadOnlyFolder ro(shared);
        if (!ro.active())
            GTEST_SKIP() << "no way to make a folder read-only for this user";
        EXPECT_EQ(info.DataUpLoad(shared, local, 1), 0);
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(state(local).KyoyuStatus, brksExec);
    EXPECT_EQ(state(shared).KyoyuStatus, brksExec);
}

// A copy that fails after some of the data set's files: the destination keeps every file
// as it was, with no temporary file left, and the marks stay as they were.
TEST_F(DataInfomationKyoyuTest, ACopyThatFailsPartWayLeavesBothCopiesAsTheyWere)
{
    ASSERT_EQ(info.DataDownLoad(shared, local, 1), 1);
    testkit::writeBytes(local + QStringLiteral("/vsacc2.fdb"), "worked on locally");
    // Files are copied in name order: .fbk and .fdb are copied before the pipe fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(local + QStringLiteral("/vsacc2.zpipe")).constData(), 0600), 0);
    const QByteArray sharedIni = testkit::readBytes(shared + QStringLiteral("/vsacc2.ini"));
    const QByteArray localIni = testkit::readBytes(local + QStringLiteral("/vsacc2.ini"));
    EXPECT_EQ(info.DataUpLoad(shared, local, 1), 0);
    EXPECT_EQ(files(shared), (QStringList{QStringLiteral("other.txt"), QStringLiteral("vsacc2.fbk"),
                                          QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_EQ(testkit::readBytes(shared + QStringLiteral("/vsacc2.fdb")), QByteArray("shared data"));
    EXPECT_EQ(testkit::readBytes(shared + QStringLiteral("/vsacc2.ini")), sharedIni);
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.fdb")), QByteArray("worked on locally"));
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.ini")), localIni);

    // The same the other way: a receive into a local copy whose folder holds the pipe's
    // name as a folder cannot place it.
    QFile::remove(local + QStringLiteral("/vsacc2.zpipe"));
    ASSERT_EQ(info.DataUpLoad(shared, local, 1), 1);
    testkit::writeBytes(shared + QStringLiteral("/vsacc2.fdb"), "changed on the share");
    ASSERT_EQ(::mkfifo(QFile::encodeName(shared + QStringLiteral("/vsacc2.zpipe")).constData(), 0600), 0);
    const QByteArray sharedIni2 = testkit::readBytes(shared + QStringLiteral("/vsacc2.ini"));
    EXPECT_EQ(info.DataDownLoad(shared, local, 1), 0);
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.fdb")), QByteArray("worked on locally"));
    EXPECT_EQ(testkit::readBytes(shared + QStringLiteral("/vsacc2.ini")), sharedIni2);
    EXPECT_EQ(state(shared).KyoyuStatus, brksNone);
    EXPECT_EQ(state(local).KyoyuStatus, brksNone);
    EXPECT_EQ(files(local),
              (QStringList{QStringLiteral("vsacc2.fbk"), QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
}

// A share that is not there (not mounted: its mount point is an empty folder) is never made
// anew on the local disk: the check-in is refused, and both copies keep their marks and
// the local changes.
TEST_F(DataInfomationKyoyuTest, CheckInIntoAShareThatIsNotThereIsRefused)
{
    ASSERT_EQ(info.DataDownLoad(shared, local, 1), 1);
    testkit::writeBytes(local + QStringLiteral("/vsacc2.fdb"), "worked on locally");
    const QByteArray localIni = testkit::readBytes(local + QStringLiteral("/vsacc2.ini"));
    QDir(dir.file(QStringLiteral("share"))).removeRecursively();
    QDir().mkpath(dir.file(QStringLiteral("share"))); // the empty mount point
    EXPECT_EQ(info.DataUpLoad(shared, local, 0), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text.split(QLatin1Char('\r')).first(),
              QStringLiteral(u"共有サーバー上のデータ領域が見つからないため、共有データの保管を中止します。"));
    EXPECT_FALSE(QFileInfo::exists(shared)) << "the area was made under the empty mount point";
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.fdb")), QByteArray("worked on locally"));
    EXPECT_EQ(testkit::readBytes(local + QStringLiteral("/vsacc2.ini")), localIni);
    EXPECT_EQ(state(local).KyoyuStatus, brksExec);
}

// A shared copy that this operator on this computer did not take is never overwritten: free
// (released by someone meanwhile), taken by another operator, or by him on another computer.
TEST_F(DataInfomationKyoyuTest, CheckInIsRefusedUnlessTheShareIsTakenHere)
{
    ASSERT_EQ(info.DataDownLoad(shared, local, 1), 1);
    testkit::writeBytes(local + QStringLiteral("/vsacc2.fdb"), "worked on locally");
    const QString sharedIni = fnDataIniFileName(shared);
    const QByteArray taken = testkit::readBytes(sharedIni);
    struct Case {
        const char* what;
        std::function<void()> mark;
    };
    const Case cases[] = {
        {"free", [&] { TDataInfomation::WriteIniMarks(sharedIni, std::nullopt, brksNone); }},
        {"another operator",
         [&] {
             SystemDef.OPCODE = 10004;
             TDataInfomation::WriteIniMarks(sharedIni, std::nullopt, brksExec);
             SystemDef.OPCODE = 10003;
         }},
        {"another computer",
         [&] {
             info.WriteIniValue(shared, QStringLiteral("DATASTS"), QStringLiteral("SHARE_COMPUTER"),
                                QStringLiteral("OTHERPC"), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writeBytes(sharedIni, taken);
        c.mark();
        const QByteArray before = testkit::readBytes(sharedIni);
        messages.clear();
        EXPECT_EQ(info.DataUpLoad(shared, local, 0), 0);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_TRUE(messages.messages()[0].text.startsWith(
            QStringLiteral(u"共有サーバー上のデータは、このコンピュータのこのオペレータが取得したものではないため")));
        EXPECT_EQ(testkit::readBytes(shared + QStringLiteral("/vsacc2.fdb")), QByteArray("shared data"));
        EXPECT_EQ(testkit::readBytes(sharedIni), before);
        EXPECT_EQ(state(local).KyoyuStatus, brksExec);
    }
    testkit::writeBytes(sharedIni, taken);
    EXPECT_EQ(info.DataUpLoad(shared, local, 1), 1);
    EXPECT_EQ(testkit::readBytes(shared + QStringLiteral("/vsacc2.fdb")), QByteArray("worked on locally"));
}

// What a backup or restore cut short left under its work name travels with no copy.
TEST_F(DataInfomationKyoyuTest, WorkFilesOfAnInterruptedBackupOrRestoreAreNotCopied)
{
    testkit::writeBytes(shared + QStringLiteral("/vsacc2.fb_"), "half a backup");
    testkit::writeBytes(shared + QStringLiteral("/vsacc2.fd_"), "half a restore");
    ASSERT_EQ(info.DataDownLoad(shared, local, 1), 1);
    EXPECT_EQ(files(local),
              (QStringList{QStringLiteral("vsacc2.fbk"), QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_TRUE(fnIsDataSetWorkFile(QStringLiteral("vsacc2.wk_")));
    EXPECT_FALSE(fnIsDataSetWorkFile(QStringLiteral("vsacc2.fdb")));
    EXPECT_FALSE(fnIsDataSetWorkFile(QStringLiteral("vsacc2")));
}

} // namespace
