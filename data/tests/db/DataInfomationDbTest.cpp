// The data-set information on real databases: reading, check-out and updates.
#include "DataSetFixture.h"
#include "TestDatabases.h"

#include "common/AccInf.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ConsumptionTax.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/InputDlgSeams.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The password dialog: answers the texts queued, then cancels.
struct PasswordAnswers {
    // Answers handed out one per ShowModal, front first.
    std::deque<QString> typed;
    // Counts every ShowModal call, the cancelling one included.
    int shown = 0;
};

// The seam installed in SetUp makes a new one for each input request, and it shares the fixture's
// PasswordAnswers through answers.
struct PasswordDialog : IInputDlgBox {
    // Must point at a live PasswordAnswers before ShowModal runs; the seam sets it when the dialog
    // is made.
    PasswordAnswers* answers = nullptr;
    void Prepare() override {}
    // Counts first, so a cancel is counted too; an empty queue returns false, and otherwise the
    // front answer becomes InputText and leaves the queue.
    bool ShowModal() override
    {
        ++answers->shown;
        if (answers->typed.empty())
            return false;
        InputText = answers->typed.front();
        answers->typed.pop_front();
        return true;
    }
};

// A stand-alone installation with one data set in data/01: a corporation with four
// branches (01 to 04), two departments, journals and typed settings; version 17.0.0.
class DataInfomationDbTest : public ::testing::Test {
protected:
    // Resets the shared globals, installs the seams that catch termination and answer dialogs,
    // points SystemDef at a temporary log folder and data folder, and builds the data set there
    // last.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetConsumptionTax();
        resetProductConstants();
        resetDataModule();
        resetDataModuleSeams();
        installDataInfomation();
        installBalanceEngineSeams(&engine);
        // A request to end the application only counts up terminations, so the test process goes
        // on.
        setTerminateApplicationHandler([this] { ++terminations; });
        // Each dialog gets a pointer to passwords, so answers that a test queues reach whichever
        // dialog the code makes.
        installInputDlgSeams([this] {
            auto d = std::make_unique<PasswordDialog>();
            d->answers = &passwords;
            return d;
        });
        // Both folders live under the temporary dir and are made with mkpath before anything
        // writes there.
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        data = dir.file(QStringLiteral("data/01"));
        for (const QString& d : {SystemDef.LOG, data})
            QDir().mkpath(d);
        // The data path points at data/01, where createDataSet puts vsacc2.fdb.
        SystemDef.IBPATHDAT = data;
        SystemDef.SERVERNAME = QStringLiteral("pc-1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = QStringLiteral("masterkey");
        // The operator code that the permits and the ini marks in the tests expect.
        SystemDef.OPCODE = 10010;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        SystemDef.GROUPID = 1;
        SystemDef.AppVerMajor = 18;
        createDataSet(data);
    }
    // Deletes DM and sets it to null, then removes the seams and handlers that SetUp installed and
    // resets several globals again.
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetDataModuleSeams();
        installInputDlgSeams({});
        installBalanceEngineSeams(nullptr);
        setTerminateApplicationHandler(nullptr);
        resetConsumptionTax();
        resetAccInf();
        resetProcessValues();
        resetSystemDef();
    }

    // Opens its own connection to the folder's vsacc2.fdb with the sysdba parameters, runs each
    // statement with executeImmediate and disconnects; since it is apart from DM's connection, its
    // writes come in as another program's change would.
    static void exec(const QString& folder, const QStringList& statements)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        for (const QString& s : statements)
            db.executeImmediate(s);
        db.disconnect();
    }

    // Builds the schema through testdb::createDataSet, then seeds one ACCDEF1 record, the
    // blank-code company row with branches 01 to 04, the blank department with 10 and 20, three
    // journal lines and two typed settings.
    static void createDataSet(const QString& folder)
    {
        testdb::createDataSet(folder + QStringLiteral("/vsacc2.fdb"));
        exec(folder,
             {QStringLiteral(
                  u"INSERT INTO ACCDEF1 (REC, ENTTEXT, DATATYPE, CODETYPE, SCODE1, SKANA, SHOUGOU, TANTOU, "
                  u"NENDO, KISHU, KIMATU, KAISI, KAISINO, SIME, SITEN, BUMON, DATALOCK, CLOUD_LINE, READ_ONLY) "
                  u"VALUES (1, 'テスト商事', 1, 1, 'C001', 'ﾃｽﾄｼｮｳｼﾞ', '株式会社テスト商事', 5, 7, "
                  u"'2024-04-01', '2025-03-31', '2024-04-01', 1, 31, 1, 1, 0, 3, 1)"),
              QStringLiteral(u"INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('', '会社', 0)"),
              QStringLiteral(u"INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('01', '本店', 7)"),
              QStringLiteral(u"INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('02', '大阪', 5)"),
              QStringLiteral(u"INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('03', '福岡', 0)"),
              QStringLiteral(u"INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('04', '札幌', 0)"),
              QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('', '')"),
              QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('10', 'D10')"),
              QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('20', 'D20')"),
              // Updated and deleted journal lines: debit lines count, credit lines not.
              QStringLiteral(
                  "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE) VALUES (1, 1, 1, 1, 5, '01')"),
              QStringLiteral(
                  "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE) VALUES (2, 1, 2, 1, 5, '01')"),
              QStringLiteral(
                  "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE) VALUES (3, 2, 1, 2, 5, '02')"),
              QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '合算データ区分', "
                             u"'整数', '2')"),
              QStringLiteral(
                  u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '＃USE', '整数', '1')")});
    }

    // What a read of the unchanged seeded data set should give: ACCDEF1 columns mapped to fields,
    // with counts drawn from the other tables, while Status and the operator fields stay at their
    // defaults.
    static TDataInfomationRec expectedRecord()
    {
        TDataInfomationRec r;
        r.DataListName = QStringLiteral(u"テスト商事");
        r.Code = QStringLiteral("C001");
        r.DataKbn = 1;
        r.CodeKbn = 1;
        r.Shougou = QStringLiteral(u"株式会社テスト商事");
        r.Kana = QStringLiteral(u"ﾃｽﾄｼｮｳｼﾞ");
        r.Nendo = 7;
        // The dates come back with slashes where ACCDEF1 holds them with dashes.
        r.Kishu = QStringLiteral("2024/04/01");
        r.Kimatu = QStringLiteral("2025/03/31");
        r.Tanto = 5;
        r.SitenKanri = 1;
        // Counts branches 01 to 04 but not the blank-code company row; BumonCnt likewise counts 10
        // and 20 but not the blank department.
        r.SitenCnt = 4;
        r.BumonKanri = 1;
        r.BumonCnt = 2;
        // SIWAKECOUNT summed over the SISETUMST rows: 0 + 7 + 5 + 0 + 0 = 12.
        r.Siwake = 12;
        // 12 plus the two TAISHAKU 1 journal lines, REC 1 and REC 3; the REC 2 line with TAISHAKU
        // 2 does not count.
        r.TotalSiwake = 14;
        r.VerMajor = 17;
        r.VerText = QStringLiteral(u"25版");
        // Taken from the two ACCREG integer settings, whose ATEXT values are 2 and 1.
        r.GassanDataKbn = 2;
        r.UseMyNumberKbn = 1;
        r.CloudShare = brcsUse;
        r.ReadOnly = 1;
        return r;
    }

    // Compares one field at a time, so a failure names the field that differs.
    static void expectSame(const TDataInfomationRec& a, const TDataInfomationRec& b)
    {
        EXPECT_EQ(a.Status, b.Status);
        EXPECT_EQ(a.OpCode, b.OpCode);
        EXPECT_EQ(a.OpName, b.OpName);
        EXPECT_EQ(a.KyoyuStatus, b.KyoyuStatus);
        EXPECT_EQ(a.UpdateLock, b.UpdateLock);
        EXPECT_EQ(a.ReadOnly, b.ReadOnly);
        EXPECT_EQ(a.DataListName, b.DataListName);
        EXPECT_EQ(a.Code, b.Code);
        EXPECT_EQ(a.DataKbn, b.DataKbn);
        EXPECT_EQ(a.CodeKbn, b.CodeKbn);
        EXPECT_EQ(a.Shougou, b.Shougou);
        EXPECT_EQ(a.Kana, b.Kana);
        EXPECT_EQ(a.Nendo, b.Nendo);
        EXPECT_EQ(a.Kishu, b.Kishu);
        EXPECT_EQ(a.Kimatu, b.Kimatu);
        EXPECT_EQ(a.Tanto, b.Tanto);
        EXPECT_EQ(a.SitenKanri, b.SitenKanri);
        EXPECT_EQ(a.SitenCnt, b.SitenCnt);
        EXPECT_EQ(a.BumonKanri, b.BumonKanri);
        EXPECT_EQ(a.BumonCnt, b.BumonCnt);
        EXPECT_EQ(a.Siwake, b.Siwake);
        EXPECT_EQ(a.TotalSiwake, b.TotalSiwake);
        EXPECT_EQ(a.VerMajor, b.VerMajor);
        EXPECT_EQ(a.VerMinor, b.VerMinor);
        EXPECT_EQ(a.VerRevision, b.VerRevision);
        EXPECT_EQ(a.VerText, b.VerText);
        EXPECT_EQ(a.GassanDataKbn, b.GassanDataKbn);
        EXPECT_EQ(a.UseMyNumberKbn, b.UseMyNumberKbn);
        EXPECT_EQ(a.CloudShare, b.CloudShare);
    }

    // Queries the data file directly; the expected rows show its columns joined with '|'.
    QStringList rows(const QString& sql) const { return testkit::queryRows(data + QStringLiteral("/vsacc2.fdb"), sql); }

    // Writes one OPDEFSISETU row for the first branch and one OPLICENSE row per branch; branches
    // must not be empty, since first() is taken.
    void permits(int opcode, const QStringList& branches)
    {
        QStringList s{QStringLiteral("INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (%1, '%2')")
                          .arg(opcode)
                          .arg(branches.first())};
        for (const QString& b : branches)
            s << QStringLiteral("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (%1, '%2')").arg(opcode).arg(b);
        exec(data, s);
    }

    testkit::TempDir dir;
    // Declared after dir because its initializer calls dir.path(), and members are built in
    // declaration order.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    // Records shown messages and hands out queued answers; tests check it to see whether anything
    // was shown.
    testkit::ScriptedMessages messages;
    RecordingEngine engine;
    PasswordAnswers passwords;
    QString data;
    // Incremented by the terminate handler installed in SetUp.
    int terminations = 0;
};

TEST_F(DataInfomationDbTest, InformationOfTheConnectedDataSet)
{
    TDataInfomation info;
    TDataInfomationRec r;
    // Seeded with another status, to show that the read replaces Status with a fresh record's.
    r.Status = brdsHason;
    // Gives 1 when the folder holds a readable data file and 0 when it has none.
    ASSERT_EQ(info.GetDataInfoRec(data, r), 1);
    expectSame(r, expectedRecord());
    // Reading by folder leaves DM's database closed afterwards.
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());

    // Older versions carry neither the cloud area nor the read-only flag.
    exec(data, {QStringLiteral("UPDATE ACCVERSION SET MAJOR=11, MINOR1=0, MINOR2=0")});
    ASSERT_EQ(info.GetDataInfoRec(data, r), 1);
    EXPECT_EQ(r.CloudShare, brcsUnUse);
    EXPECT_EQ(r.ReadOnly, 0);
    EXPECT_EQ(r.VerText, QStringLiteral("11.0"));
    // The firm's edition has no cloud share.
    exec(data, {QStringLiteral("UPDATE ACCVERSION SET MAJOR=17")});
    // Back at major 17, ReadOnly reads 1 again, but EditionKbn 1 keeps CloudShare at brcsUnUse.
    EditionKbn = 1;
    ASSERT_EQ(info.GetDataInfoRec(data, r), 1);
    EXPECT_EQ(r.CloudShare, brcsUnUse);
    EXPECT_EQ(r.ReadOnly, 1);

    // A folder without its data file.
    EXPECT_EQ(info.GetDataInfoRec(dir.file(QStringLiteral("data/02")), r), 0);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationDbTest, WithoutBranchesOrDepartmentsTheirCountsStayZero)
{
    // With SITEN and BUMON off, the counts stay zero even though SISETUMST and BUMONMST still hold
    // rows.
    exec(data, {QStringLiteral("UPDATE ACCDEF1 SET SITEN=0, BUMON=0")});
    TDataInfomation info;
    TDataInfomationRec r;
    ASSERT_EQ(info.GetDataInfoRec(data, r), 1);
    EXPECT_EQ(r.SitenCnt, 0);
    EXPECT_EQ(r.BumonCnt, 0);
}

// The connect and disconnect of a stand-alone data set mark it in use and free again in
// its ini, with the data set's summary.
TEST_F(DataInfomationDbTest, ConnectAndDisconnectMarkTheIni)
{
    // Connecting writes the ini marks: brdsExec and the operator taken from SystemDef.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data, true));
    TDataInfomation info;
    TDataInfomationRec r;
    ASSERT_EQ(info.ReadIniFile(data, r), 1);
    TDataInfomationRec expected = expectedRecord();
    expected.Status = brdsExec;
    expected.OpCode = 10010;
    expected.OpName = QStringLiteral(u"山田");
    expectSame(r, expected);

    // Disconnecting sets brdsNone and clears the operator, keeping the summary.
    EXPECT_TRUE(DM->fnAccDatDisConnected(data, true, false, false));
    ASSERT_EQ(info.ReadIniFile(data, r), 1);
    expected.Status = brdsNone;
    expected.OpCode = 0;
    expected.OpName.clear();
    expectSame(r, expected);
    EXPECT_TRUE(messages.messages().empty());
}

// The summary read at the connect is the one the disconnect writes while the connection
// wrote nothing: another program's change in between is not read a second time. A record
// written through the connection, or a new connect, has it read again.
TEST_F(DataInfomationDbTest, TheSummaryIsReadOncePerConnectionUntilItWrites)
{
    // Uses a new TDataInfomation for each read, so whatever is kept between reads is not held by
    // this object.
    const auto shougou = [&] {
        TDataInfomation info;
        TDataInfomationRec r;
        // GetDataInfoRec without a folder reads the connected data set.
        EXPECT_EQ(info.GetDataInfoRec(r), 1);
        return r.Shougou;
    };
    // Writes through DM's own connection and commits with the guard, which counts as the
    // connection writing.
    const auto writeThroughConnection = [&](const QString& name) {
        fb::TransactionGuard guard(DM->IBTransactionDAT);
        fb::Sql sql(&DM->IBDatabaseDAT, &DM->IBTransactionDAT);
        sql.setSql(QStringLiteral("UPDATE ACCDEF1 SET SHOUGOU=:S WHERE REC=1"));
        sql.paramByName(QStringLiteral("S")).setString(name);
        sql.execute();
        guard.commit();
    };
    // Writes through a separate connection, which the kept summary does not notice.
    const auto writeThroughAnother = [&](const QString& name) {
        exec(data, {QStringLiteral("UPDATE ACCDEF1 SET SHOUGOU='%1' WHERE REC=1").arg(name)});
    };

    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data, true));
    EXPECT_EQ(shougou(), QStringLiteral(u"株式会社テスト商事"));
    writeThroughAnother(QStringLiteral(u"別の商号"));
    EXPECT_EQ(shougou(), QStringLiteral(u"株式会社テスト商事")) << "kept: read once for this connection";
    writeThroughConnection(QStringLiteral(u"自分の商号"));
    EXPECT_EQ(shougou(), QStringLiteral(u"自分の商号")) << "the connection wrote: read again";
    EXPECT_TRUE(DM->fnAccDatDisConnected(data, true, false, false));
    TDataInfomation info;
    TDataInfomationRec ini;
    ASSERT_EQ(info.ReadIniFile(data, ini), 1);
    // The disconnect wrote the summary last read, which carries the name written through the
    // connection.
    EXPECT_EQ(ini.Shougou, QStringLiteral(u"自分の商号"));

    writeThroughAnother(QStringLiteral(u"次の商号"));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data, true));
    EXPECT_EQ(shougou(), QStringLiteral(u"次の商号")) << "a new connection reads afresh";
    EXPECT_TRUE(DM->fnAccDatDisConnected(data, true, false, false));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationDbTest, ADataSetOnANetworkDriveGetsAFreshIniWhenItHasNone)
{
    const QString net = dir.file(QStringLiteral("net"));
    const QString folder = net + QStringLiteral("/data/05");
    QDir().mkpath(folder);
    createDataSet(folder);
    // Marks the net folder as a network drive in drives.ini under the temporary root.
    testkit::writeBytes(dir.file(QStringLiteral("drives.ini")),
                        "[N]\nFolder=" + net.toUtf8() + "\nNetwork=1\nUniversalName=\\\\fileserver\\office\n");
    TDataInfomation info;
    TDataInfomationRec r;
    // With no ini, the read makes vsacc2.ini in the data folder, fills it from the data set, and
    // does not leave DM connected.
    ASSERT_EQ(info.ReadIniFile(folder, r), 1);
    TDataInfomationRec expected = expectedRecord();
    expectSame(r, expected);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/vsacc2.ini")));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());

    // Initialised without a section, the data set there is left alone: its ini is the
    // reader's to make, and other operators' marks live there.
    QFile::remove(folder + QStringLiteral("/vsacc2.ini"));
    info.InitIniFile(folder, QString());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/vsacc2.ini")));
    // Without an ini the read still gives the data set's values.
    ASSERT_EQ(info.ReadIniFile(folder, r), 1);
    expectSame(r, expected);

    // A data set there that cannot be opened reads as an error.
    QFile::remove(folder + QStringLiteral("/vsacc2.ini"));
    // Overwrites the data file with bytes that are not a database.
    testkit::writeBytes(folder + QStringLiteral("/vsacc2.fdb"), "not a database");
    // Queues an OK for the error box that the failed open shows.
    messages.answer(platform::MbOk);
    // The read still gives 1, but Status is brdsError and no ini is made.
    ASSERT_EQ(info.ReadIniFile(folder, r), 1);
    EXPECT_EQ(r.Status, brdsError);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/vsacc2.ini")));
}

// A local data set that was never connected has no ini; initialised without a section it
// gets both sections from the data set, free, so that it can be compared with another.
// Marks left in an old ini go with the rewrite.
TEST_F(DataInfomationDbTest, ALocalDataSetsIniIsRebuiltFromTheDataSet)
{
    const QString ini = data + QStringLiteral("/vsacc2.ini");
    TDataInfomation info;
    TDataInfomationRec r;
    // Runs first with no ini at all, then over an ini holding an old status, operator and name.
    for (const bool oldIni : {false, true}) {
        SCOPED_TRACE(oldIni ? "old ini" : "no ini");
        QFile::remove(ini);
        if (oldIni) {
            TDataInfomationRec old;
            old.Status = brdsBack;
            old.OpCode = 10003;
            old.Shougou = QStringLiteral("old");
            // Writes the whole record under an empty section name.
            info.WriteIniFile(data, QString(), old);
        }
        // The rewrite replaces the old marks, so the result equals a clean read of the data set.
        info.InitIniFile(data, QString());
        ASSERT_TRUE(QFile::exists(ini));
        ASSERT_EQ(info.ReadIniFile(data, r), 1);
        expectSame(r, expectedRecord());
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
    // A folder without its data file is left alone.
    const QString empty = dir.file(QStringLiteral("data/02"));
    QDir().mkpath(empty);
    // There is no data file, so InitIniFile writes nothing.
    info.InitIniFile(empty, QString());
    EXPECT_FALSE(QFile::exists(empty + QStringLiteral("/vsacc2.ini")));
}

TEST_F(DataInfomationDbTest, RefreshingTheSummaryFromTheDataSet)
{
    TDataInfomation info;
    TDataInfomationRec old;
    old.Status = brdsLock;
    old.OpCode = 10003;
    old.Shougou = QStringLiteral("old");
    info.WriteIniFile(data, QString(), old);
    // Only the DATAINFO section is refreshed from the data set.
    info.InitIniFile(data, QStringLiteral("DATAINFO"));
    TDataInfomationRec r;
    ASSERT_EQ(info.ReadIniFile(data, r), 1);
    EXPECT_EQ(r.Status, brdsLock); // the status section stays
    EXPECT_EQ(r.OpCode, 10003);
    // The summary fields now come from the data set, replacing the old name.
    EXPECT_EQ(r.Shougou, QStringLiteral(u"株式会社テスト商事"));
    EXPECT_EQ(r.Siwake, 12);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(DataInfomationDbTest, ListNameIsCutToFortyCharactersAndTrimmed)
{
    TDataInfomation info;
    // 45 characters, a surrogate pair among them, with blanks where the cut falls.
    const QString name =
        QStringLiteral(u"　株式会社𠮷野") + QString(32, QChar(u'あ')) + QStringLiteral(u"　 いうえおか");
    QString stored = name;
    // A non-empty name is cut, trimmed, stored in ACCDEF1.ENTTEXT and written back into the
    // argument.
    info.UpdateDataListName(QString(), data, stored);
    // Trimming removes full-width blanks too, so neither the leading one nor anything of the tail
    // past the 32 あ remains.
    const QString expected = QStringLiteral(u"株式会社𠮷野") + QString(32, QChar(u'あ'));
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT ENTTEXT FROM ACCDEF1")), QStringList{expected});

    exec(data, {QStringLiteral(u"UPDATE ACCDEF1 SET ENTTEXT=' 旧名 '")});
    QString read;
    // An empty argument reads the stored name instead, trimmed.
    info.UpdateDataListName(QString(), data, read);
    EXPECT_EQ(read, QStringLiteral(u"旧名"));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationDbTest, UpdatingListNameAndLocksInTheDataSet)
{
    TDataInfomation info;
    TDataInfomationRec r;
    r.DataListName = QStringLiteral(u"  新しい名前 ");
    r.UpdateLock = 10010;
    r.ReadOnly = 0;
    // Writes the trimmed name, UpdateLock into DATALOCK and ReadOnly into READ_ONLY, then fills r
    // with the stored name and the version.
    info.UpdateDataInfomation(QString(), data, &r);
    EXPECT_EQ(rows(QStringLiteral("SELECT ENTTEXT, DATALOCK, READ_ONLY FROM ACCDEF1")),
              QStringList{QStringLiteral(u"新しい名前|10010|0")});
    EXPECT_EQ(r.DataListName, QStringLiteral(u"新しい名前"));
    EXPECT_EQ(r.VerMajor, 17);

    // A blank name keeps the stored one; before 12.0.0 the read-only flag is not written.
    exec(data, {QStringLiteral("UPDATE ACCVERSION SET MAJOR=11")});
    TDataInfomationRec blank;
    blank.DataListName = QStringLiteral(u"　");
    blank.UpdateLock = 0;
    blank.ReadOnly = 1;
    // A full-width blank counts as blank; DATALOCK takes 0, while READ_ONLY keeps its earlier 0.
    info.UpdateDataInfomation(QString(), data, &blank);
    EXPECT_EQ(rows(QStringLiteral("SELECT ENTTEXT, DATALOCK, READ_ONLY FROM ACCDEF1")),
              QStringList{QStringLiteral(u"新しい名前|0|0")});
    EXPECT_EQ(blank.DataListName, QStringLiteral(u"新しい名前"));
    EXPECT_EQ(blank.VerMajor, 11);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationDbTest, TheOperatorMustBePermittedEveryBranch)
{
    const QStringList refusal = {QStringLiteral(u"このデータを扱う権限がありません、他のデータを選択して下さい。"),
                                 QStringLiteral(u"権限を付与するには管理者でログインし、「オペレータ登録」より"
                                                u"[選択中のデータを処理します]にチェックを入れて下さい。")};
    TDataInfomation info;
    // An empty folder is refused with no message; the two messages counted below come from the two
    // refusals that follow.
    EXPECT_FALSE(info.IsDataSiyouKengen(QString()));

    // No permits at all, then three of the four branches: refused, and told so.
    EXPECT_FALSE(info.IsDataSiyouKengen(data));
    // Three of the four branches, with OPDEFSISETU given branch 01.
    permits(10010, {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    EXPECT_FALSE(info.IsDataSiyouKengen(data));
    ASSERT_EQ(messages.messages().size(), 2u);
    for (const auto& m : messages.messages()) {
        // Both lines are joined with a bare CR and shown as information.
        EXPECT_EQ(m.text, refusal.join(QLatin1Char('\r')));
        EXPECT_EQ(m.kind, platform::MessageKind::Information);
    }
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());

    // All four.
    messages.clear();
    // Only the missing OPLICENSE row is added, since OPDEFSISETU already has 01.
    exec(data, {QStringLiteral("INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (10010, '04')")});
    EXPECT_TRUE(info.IsDataSiyouKengen(data));
    EXPECT_TRUE(messages.messages().empty());

    // An unrestricted operator, and a folder without a data file, pass at once.
    SystemDef.OPCODE = 10011;
    // An operator code with no permits is refused, and its message is then cleared.
    EXPECT_FALSE(info.IsDataSiyouKengen(data));
    messages.clear();
    SystemDef.OPLevel = 9;
    EXPECT_TRUE(info.IsDataSiyouKengen(data));
    SystemDef.OPLevel = 1;
    EXPECT_TRUE(info.IsDataSiyouKengen(dir.file(QStringLiteral("data/02"))));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataInfomationDbTest, AFailureGrantsNothing)
{
    // All four branches are permitted, so only the failures below can refuse.
    permits(10010, {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")});
    // The basic information cannot be read (a data kind the program does not handle).
    exec(data, {QStringLiteral("UPDATE ACCDEF1 SET DATATYPE=9")});
    TDataInfomation info;
    // Refused on the basic-information failure alone.
    EXPECT_FALSE(info.IsDataSiyouKengen(data));
    ASSERT_EQ(messages.messages().size(), 1u); // the basic information's own report, no refusal
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"基本情報の取得に失敗しました。")));

    // The permits cannot be read.
    messages.clear();
    // Restores the data kind and drops the permit table, so the next failure happens in the permit
    // query.
    exec(data, {QStringLiteral("UPDATE ACCDEF1 SET DATATYPE=1"), QStringLiteral("DROP TABLE OPDEFSISETU")});
    EXPECT_FALSE(info.IsDataSiyouKengen(data));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"データ使用権限の問い合わせに失敗しました。")));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(DataInfomationDbTest, DataPassword)
{
    const QString mismatch = QStringLiteral(u"このデータに設定されている「パスワード」と一致しませんでした。\r"
                                            u"他のデータを選択して下さい。");
    TDataInfomation info;
    // An empty folder fails at once.
    EXPECT_FALSE(info.IsDataPasswordAuth(0, QString()));
    EXPECT_TRUE(info.IsDataPasswordAuth(0, dir.file(QStringLiteral("data/02")))); // no data file
    EXPECT_TRUE(info.IsDataPasswordAuth(0, data));                                // no password
    // Neither case asked for a password.
    EXPECT_EQ(passwords.shown, 0);

    // Version 6 keeps its password in plain text.
    exec(data,
         {QStringLiteral("UPDATE ACCVERSION SET MAJOR=6"),
          QStringLiteral(
              u"UPDATE OR INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', 'データパスワード', "
              u"'文字', 'abc12')")});
    // A wrong answer, then the right one: two dialogs, and no message for the wrong answer.
    passwords.typed = {QStringLiteral("x"), QStringLiteral("abc12")};
    EXPECT_TRUE(info.IsDataPasswordAuth(0, data));
    EXPECT_EQ(passwords.shown, 2);
    EXPECT_TRUE(messages.messages().empty());

    passwords.typed = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Three wrong answers give false and a single mismatch message, not one per answer.
    EXPECT_FALSE(info.IsDataPasswordAuth(0, data));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, mismatch);
    // The password checks leave DM's database closed.
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

} // namespace
