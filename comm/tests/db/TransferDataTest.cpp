// The data set's side of a transfer on embedded data sets: the backup with its trailer
// before a send, and the checked restore of a received backup over another data set.

#include "CommDbFixture.h"

#include "data/BackupRestoreThread.h"
#include "platform/FreeSpace.h"
#include "platform/IniFile.h"
#include "testkit/SmallDisk.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/tests/gui/ModalScript.h"

#include <QFile>

#include <limits>
#include <optional>

namespace {

const QString kBackupName = QStringLiteral("vsacc2.fbk");

class TransferDataTest : public CommDbTest {
protected:
    void SetUp() override
    {
        CommDbTest::SetUp();
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        for (const QString& d :
             {SystemDef.TEMP + QStringLiteral("/ComS"), SystemDef.TEMP + QStringLiteral("/ComR"), SystemDef.APPTEMP})
            QDir().mkpath(d);
        source = company(QStringLiteral("0001"), QStringLiteral(u"株式会社さくら"), 0);
        target = company(QStringLiteral("0002"), QStringLiteral(u"有限会社あおば"), 0);
        execData(target, {QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
                                         "VALUES ('試験', '目印', '文字', '前のデータ')")});
        execDef(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (2, 1, 'old', '%1')")
                    .arg(target));
    }

    // A data set with a company, a fiscal year and a consolidation kind.
    QString company(const QString& AName, const QString& AShougou, int AGassan)
    {
        const QString folder = dataSet(AName);
        execData(folder, {QStringLiteral(
                              "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, NENDO, KISHU, KIMATU, "
                              "KAISINO, SIME, SITEN) VALUES (1, 1, 1, '%1', 12, '2024-04-01', '2025-03-31', 4, 31, 0)")
                              .arg(AShougou),
                          QStringLiteral("UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) "
                                         "VALUES ('基本設定', '合算データ区分', '整数', '%1') MATCHING (AGROUP, ACODE)")
                              .arg(AGassan)});
        return folder;
    }

    // The send of AFolder: its backup with the trailer into the send work folder, handed over
    // to the receive work folder as the download would.
    void sendFrom(const QString& AFolder, int AGassan)
    {
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), AFolder, false));
        AccInf.SHOUGOU = rowsData(AFolder, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")).value(0);
        AccInf.KISHU = QDate(2024, 4, 1);
        AccInf.KIMATU = QDate(2025, 3, 31);
        AccInf.GassanDataKbn = static_cast<std::uint8_t>(AGassan);
        SystemDef.IBPATHDAT = AFolder;
        TfmDataTusin form;
        form.SetProcType(1);
        form._DataBackupFile_2 = kBackupName;
        ASSERT_TRUE(form.SaveDataForSending(true)) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(status(AFolder), QStringLiteral("1"));
        DM->fnAccDatDisConnected(QString(), false, false, false);
        QFile::remove(received());
        ASSERT_TRUE(QFile::copy(SystemDef.TEMP + QStringLiteral("/ComS/") + kBackupName, received()));
    }

    QString received() const { return SystemDef.TEMP + QStringLiteral("/ComR/") + kBackupName; }
    static QString status(const QString& AFolder)
    {
        platform::IniFile ini(AFolder + QStringLiteral("/vsacc2.ini"));
        return ini.readString(QStringLiteral("DATASTS"), QStringLiteral("STATUS"), QString());
    }
    QStringList marker(const QString& AFolder)
    {
        return rowsData(AFolder, QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP='試験'"));
    }
    QStringList shougou(const QString& AFolder)
    {
        return rowsData(AFolder, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"));
    }
    // The restore of the received backup over ATarget by a form of type AProcType.
    bool restoreInto(const QString& ATarget, int AProcType, int ACurrentGassan = 0)
    {
        SystemDef.IBPATHDAT = ATarget;
        AccInf.GassanDataKbn = static_cast<std::uint8_t>(ACurrentGassan);
        TfmDataTusin form;
        form.SetProcType(AProcType);
        form.HIBPATHDAT = ATarget;
        form._DataBackupFile_2 = kBackupName;
        const bool ok = form.RestoreReceivedData(true);
        EXPECT_EQ(form.RestoreSW, ok);
        return ok;
    }

    QString source, target;
};

TEST_F(TransferDataTest, TheSendBackupCarriesTheTrailerOfTheDataSetInUse)
{
    sendFrom(source, 1);
    TBackupRestoreThread reader;
    ASSERT_EQ(reader.GetZaimuInfFromBackupFile(received(), false), 1);
    EXPECT_EQ(reader.Inf_Shougou, QStringLiteral(u"株式会社さくら"));
    EXPECT_EQ(reader.Inf_Kishu, QStringLiteral("2024/04/01"));
    EXPECT_EQ(reader.Inf_Kimatu, QStringLiteral("2025/03/31"));
    EXPECT_EQ(reader.Inf_DataVersion, QStringLiteral("0.0.0"));
    EXPECT_EQ(reader.Inf_GassanKbn, 1);
}

TEST_F(TransferDataTest, AComparisonDeclinedLeavesTheDataSetAndAgreedReplacesIt)
{
    sendFrom(source, 0);
    ModalScript script("TMessageBox", {[](QWidget& w) { static_cast<TMessageBox&>(w).btnCancel->click(); },
                                       [](QWidget& w) {
                                           auto& box = static_cast<TMessageBox&>(w);
                                           box.cboxAgree->setChecked(true);
                                           box.btnOK->click();
                                       }});
    EXPECT_FALSE(restoreInto(target, 2));
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
    EXPECT_EQ(status(target), QStringLiteral("1")) << messages.texts().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(restoreInto(target, 2)) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.Ran(), 2u);
    EXPECT_TRUE(marker(target).isEmpty());
    EXPECT_EQ(shougou(target), QStringList{QStringLiteral(u"株式会社さくら")});
    EXPECT_EQ(status(target), QStringLiteral("1"));
    // The data-list row of the folder now names the restored data set's period.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KISHU FROM DATALIST WHERE REC=2")),
              QStringList{QStringLiteral("2024/04/01")});
}

TEST_F(TransferDataTest, WithoutATrailerTheBackupIsTriedInTheWorkFolderFirst)
{
    sendFrom(source, 0);
    // The trailer cut off: the backup as an older sender writes it.
    TBackupRestoreThread cutter;
    ASSERT_EQ(cutter.GetZaimuInfFromBackupFile(received(), true), 1);
    bool triedInWorkFolder = false;
    ModalScript script("TMessageBox", {[&](QWidget& w) {
                           triedInWorkFolder = QFileInfo::exists(SystemDef.APPTEMP + QStringLiteral("/vsacc2.fdb"));
                           static_cast<TMessageBox&>(w).btnCancel->click();
                       }});
    EXPECT_FALSE(restoreInto(target, 2));
    EXPECT_EQ(script.Ran(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The trial restore is the one in the work folder; the target is untouched, and the
    // trial copy does not outlive the operation.
    EXPECT_TRUE(triedInWorkFolder);
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
    EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
}

// The received backup is copied into the work folder only when it fits there whole, and
// no copy of it stays there once the restore has ended, whatever its outcome.
TEST_F(TransferDataTest, TheWorkFolderTakesTheBackupOnlyWhileTheRestoreRuns)
{
    sendFrom(source, 0);
    {
        testkit::SmallDisk small(SystemDef.APPTEMP, 64 * 1024);
        if (!small.active())
            GTEST_SKIP() << "a small disk cannot be mounted here";
        ASSERT_GT(QFileInfo(received()).size(), 64 * 1024);
        EXPECT_FALSE(restoreInto(target, 2));
        // The full place is named.
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。\r"
                                             u"「%1」のディスクの空き容量が不足しています。")
                                  .arg(SystemDef.APPTEMP)});
        EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
        EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
    }

    // A restore that runs: the work folder is the user's alone and empty afterwards.
    QDir(SystemDef.APPTEMP).removeRecursively();
    const QString empty = dir.file(QStringLiteral("data/0003"));
    QDir().mkpath(empty);
    messages.clear();
    ASSERT_TRUE(restoreInto(empty, 2)) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QFileInfo(SystemDef.APPTEMP).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// What the work folder's file system says of its free space decides the copy of the
// received backup: too little refuses before anything is written; room enough, or no
// answer at all (a sandbox whose mount table does not show the folder), goes on.
TEST_F(TransferDataTest, TheWorkCopyFollowsWhatTheFreeSpaceSays)
{
    struct Case {
        const char* name;
        std::optional<qint64> free;
        bool restores;
    } cases[] = {{"enough", std::numeric_limits<qint64>::max(), true},
                 {"too little", 1024, false},
                 {"unknown", std::nullopt, true}};
    sendFrom(source, 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString into = dir.file(QStringLiteral("data/1%1").arg(n++, 3, 10, QLatin1Char('0')));
        QDir().mkpath(into);
        QStringList written;
        platform::replaceFreeSpaceProbe([&](const QString& folder) {
            written = QDir(folder).entryList(QDir::Files);
            return c.free;
        });
        messages.clear();
        const bool restored = restoreInto(into, 2);
        platform::replaceFreeSpaceProbe({});
        EXPECT_TRUE(written.isEmpty());
        EXPECT_EQ(restored, c.restores) << messages.texts().join(QLatin1Char('|')).toStdString();
        if (c.restores) {
            EXPECT_EQ(shougou(into), QStringList{QStringLiteral(u"株式会社さくら")});
        } else {
            EXPECT_EQ(
                messages.texts(),
                QStringList{QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。\r"
                                           u"「%1」のディスクの空き容量が不足しています。")
                                .arg(SystemDef.APPTEMP)});
            EXPECT_FALSE(QFileInfo::exists(into + QStringLiteral("/vsacc2.fdb")));
        }
        EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
    }
}

// With no answer about the free space the copy is tried, and a disk that is really full
// is named in the operator's words before the restore gives up.
TEST_F(TransferDataTest, AnUnknownFreeSpaceThatRunsOutSaysTheDiskIsFull)
{
    sendFrom(source, 0);
    testkit::SmallDisk small(SystemDef.APPTEMP, 64 * 1024);
    if (!small.active())
        GTEST_SKIP() << "a small disk cannot be mounted here";
    platform::replaceFreeSpaceProbe([](const QString&) { return std::optional<qint64>(); });
    const bool restored = restoreInto(target, 2);
    platform::replaceFreeSpaceProbe({});
    EXPECT_FALSE(restored);
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral(u"ディスクの空き容量が不足しています。")))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(messages.texts()[1],
              QStringLiteral(u"ワーク領域にファイルをコピー出来なかったため、復元処理は失敗しました。"));
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
    EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
}

TEST_F(TransferDataTest, AConsolidatedDataSetRefusesOtherKinds)
{
    struct Case {
        int current, received;
        QString text;
    } cases[] = {
        {1, 0,
         QStringLiteral(u"現在の処理データは、合算データですが、受信したデータは、通常データなので、復元出来ません。")},
        {1, 2,
         QStringLiteral(
             u"現在の処理データは、合算データですが、受信したデータは、合算本支店データなので、復元出来ません。")},
        {1, 10,
         QStringLiteral(u"現在の処理データは、合算データですが、受信したデータは、分散データなので、復元出来ません。")},
        {2, 0,
         QStringLiteral(
             u"現在の処理データは、合算本支店データですが、受信したデータは、通常データなので、復元出来ません。")},
        {2, 1,
         QStringLiteral(
             u"現在の処理データは、合算本支店データですが、受信したデータは、合算データなので、復元出来ません。")},
        {2, 10,
         QStringLiteral(
             u"現在の処理データは、合算本支店データですが、受信したデータは、分散データなので、復元出来ません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        sendFrom(source, c.received);
        messages.clear();
        EXPECT_FALSE(restoreInto(target, 2, c.current));
        ASSERT_EQ(messages.texts(), QStringList{c.text}) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
        EXPECT_EQ(status(target), QStringLiteral("1"));
    }
}

TEST_F(TransferDataTest, ANormalDataSetTakesAConsolidatedOneAndAnEmptyFolderIsNotCompared)
{
    sendFrom(source, 1);
    const QString empty = dir.file(QStringLiteral("data/0003"));
    QDir().mkpath(empty);
    ModalScript script("TMessageBox", {});
    ASSERT_TRUE(restoreInto(empty, 2)) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.Ran(), 0u);
    EXPECT_EQ(shougou(empty), QStringList{QStringLiteral(u"株式会社さくら")});
}

TEST_F(TransferDataTest, TypeTwentyTwoRestoresIntoAFreshReceiveFolderWithoutComparison)
{
    sendFrom(source, 0);
    const QString paste = SystemDef.APPTEMP + QStringLiteral("/receive");
    QDir().mkpath(paste);
    testkit::writeBytes(paste + QStringLiteral("/stale.txt"), "old");
    execDef(
        QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (1, 1, 'a', '%1')").arg(source));
    ModalScript script("TMessageBox", {});
    ASSERT_TRUE(restoreInto(target, 22)) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.Ran(), 0u);
    EXPECT_FALSE(QFileInfo::exists(paste + QStringLiteral("/stale.txt")));
    EXPECT_EQ(shougou(paste), QStringList{QStringLiteral(u"株式会社さくら")});
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
    // The received copy is not left marked as being restored.
    EXPECT_EQ(status(paste), QStringLiteral("1"));
    EXPECT_EQ(status(target), QStringLiteral("1"));
}

TEST_F(TransferDataTest, AFailedRestoreLeavesTheOldDataSetAndItsStatusNone)
{
    sendFrom(source, 0);
    // A download cut short: the package held only the first half of the backup.
    QFile f(received());
    ASSERT_TRUE(f.resize(f.size() / 2));
    ModalScript script("TMessageBox", {});
    EXPECT_FALSE(restoreInto(target, 2));
    EXPECT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
    EXPECT_EQ(shougou(target), QStringList{QStringLiteral(u"有限会社あおば")});
    EXPECT_EQ(status(target), QStringLiteral("1"));
}

TEST_F(TransferDataTest, ACloudDataSetInUseElsewhereIsNotRestored)
{
    sendFrom(source, 0);
    fb::Database other;
    other.setDatabaseName(target + QStringLiteral("/vsacc2.fdb"));
    other.params() << testkit::sysdbaParams();
    other.connect();
    EXPECT_FALSE(restoreInto(target, 21));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"このデータは他のオペレータが使用中です。 ")});
    other.disconnect();
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
}

TEST_F(TransferDataTest, MissingBackupOrSendFolderSayWhy)
{
    EXPECT_FALSE(restoreInto(target, 2));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"この場所には、バックアップファイル(vsacc2.fbk)がありませんでした。\r")});
    messages.clear();

    QDir(SystemDef.TEMP + QStringLiteral("/ComS")).removeRecursively();
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), source, false));
    SystemDef.IBPATHDAT = source;
    TfmDataTusin form;
    form.SetProcType(1);
    form._DataBackupFile_2 = kBackupName;
    EXPECT_FALSE(form.SaveDataForSending(true));
    ASSERT_GE(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"データの保存に失敗しました。\r保存処理を中止しました。"));
    EXPECT_EQ(status(source), QStringLiteral("1"));
}

} // namespace

// A received backup that ends early is refused with its reason in the one message the
// operator reads, whether it is first restored into the work folder for the comparison
// (the data set is there) or restored straight into an empty folder.
TEST_F(TransferDataTest, ABackupCutShortSaysSoInItsMessage)
{
    sendFrom(source, 0);
    QFile in(received());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    in.close();
    const QString empty = dir.file(QStringLiteral("data/0009"));
    QDir().mkpath(empty);
    struct Case {
        const char* name;
        QString into;
    } cases[] = {{"compared in the work folder", target}, {"restored straight", empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile out(received());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(whole.left(whole.size() / 2));
        out.close();
        messages.clear();
        EXPECT_FALSE(restoreInto(c.into, 2));
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
        const QString text = messages.texts()[0];
        EXPECT_TRUE(text.startsWith(QStringLiteral(u"データベースの復元に失敗しました。\r"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(u"バックアップファイルが途中で終わっています。")))
            << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(empty + QStringLiteral("/vsacc2.fdb")));
    }
    EXPECT_EQ(marker(target), QStringList{QStringLiteral(u"前のデータ")});
}
