// The migration's database work on real embedded databases: the switches of triggers,
// indexes and foreign keys by data kind, and the conversion of one database from the
// migration tool's SQL files.

#include "DataListFixture.h"

#include "common/QueryFactory.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/migration/ConvertDataVersion.h"
#include "datasets/migration/ConvertOneDatabase.h"
#include "datasets/migration/ConvertRunState.h"
#include "datasets/migration/ConvertSwitches.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "ui/AnimeProgressDialog.h"

#include <QFile>

#include <map>

namespace {

using dbschema::DataSetVariant;

// The conversion keeps its state in the global ConvertRun; it is reset before and after each test
// so no test sees what another left behind.
class ConvertTest : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        resetConvertRun();
        // OPCODE2 3 and the PC name WS01 reappear in the memo of the version row the conversion
        // writes, which the small data set test checks.
        SystemDef.OPCODE2 = 3;
        SystemDef.PCNAME = QStringLiteral("WS01");
    }

    void TearDown() override
    {
        resetConvertRun();
        DataListFixture::TearDown();
    }

    // Rows of a query on a database file, read through an attachment of its own.
    static QStringList rowsOf(const QString& database, const QString& query)
    {
        return testkit::queryRows(database, query);
    }

    // The initial database of a variant: an empty data-set database backed up once per
    // test program.
    QString initialDatabase(DataSetVariant variant)
    {
        // store and made are static, so each variant's backup is made once for the whole program
        // and outlives the temporary tree of the test that made it; later calls return the cached
        // .fbK path.
        static testkit::TempDir store;
        static std::map<DataSetVariant, QString> made;
        if (auto it = made.find(variant); it != made.end())
            return it->second;
        // General gets init_acc11, and every other variant gets init_acc31.
        const QString name =
            variant == DataSetVariant::General ? QStringLiteral("init_acc11") : QStringLiteral("init_acc31");
        const QString fdb = store.file(name + QStringLiteral(".fdb"));
        const QString fbk = store.file(name + QStringLiteral(".fbK"));
        testkit::copySchemaDatabase(fdb, dbschema::DatabaseKind::DataSet, variant);
        // An empty schema database is backed up into the .fbK file the run restores from.
        EXPECT_TRUE(DM->BackupFDB(3, QString(), fdb, fbk, true));
        made[variant] = fbk;
        return fbk;
    }

    // Writes a SQL file of the work folder in code page 932.
    void writeSql(const QString& table, const QString& text)
    {
        QDir().mkpath(work);
        // The file is named after the table, e.g. "OPMENU" becomes OPMENU.sql in the work folder.
        testkit::writeBytes(work + QLatin1Char('/') + table + QStringLiteral(".sql"), platform::toCp932(text));
    }

    // The run state as the run sets it before it converts the main data set.
    void prepareRun(int dataType, DataSetVariant variant, int sqlCount)
    {
        ConvertRun.DataType = dataType;
        // The restore source is the cached backup of the variant; sqlCount becomes Fb15SqlCount,
        // the statement total that the progress is measured against.
        ConvertRun.InitDatabasePath = initialDatabase(variant);
        ConvertRun.Rec.SelDataPath = target;
        ConvertRun.Rec.Fb15Folder = work;
        ConvertRun.Rec.Fb15SqlCount = sqlCount;
        // CallerRec holds a copy of the record as set here; the data set test checks that the
        // run's record path matches the caller's again afterwards.
        ConvertRun.CallerRec = ConvertRun.Rec;
        // The target folder exists before the run, and the failure tests check that the run
        // removes it.
        QDir().mkpath(target);
    }

    // One statement on a database file through an attachment of its own, committed.
    static void execOn(const QString& database, const QString& sql)
    {
        // Used before the data set is connected through DM, so these statements leave the DM
        // connection alone.
        fb::Database db;
        db.setDatabaseName(database);
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(sql);
        db.disconnect();
    }

    QString targetDb() const { return target + QStringLiteral("/vsacc2.fdb"); }

    // Tests may point target elsewhere before connecting; targetDb always follows the current
    // value.
    QString target = dir.file(QStringLiteral("wsA/data/0001"));
    QString work = dir.file(QStringLiteral("user/convert_fb15"));
};

// --- Switches ---------------------------------------------------------------------------

struct SwitchCase {
    int dataType;
    DataSetVariant variant;
    // Number of user triggers of the variant, all of which are expected inactive after switching
    // off.
    int triggers;
    // Foreign keys in the variant's schema; switching off drops them all, and switching on brings
    // back this many.
    int keys;
};

class ConvertSwitchTest : public ConvertTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // A restored initial database of the case's variant, connected as the data set, with
    // the run's two statements in an open transaction.
    void openDatabase()
    {
        const SwitchCase& c = GetParam();
        // Each case gets its own copy of the schema in a folder named switch, connected as the
        // data set through DM.
        target = dir.file(QStringLiteral("switch"));
        QDir().mkpath(target);
        testkit::copySchemaDatabase(targetDb(), dbschema::DatabaseKind::DataSet, c.variant);
        ConvertRun.DataType = c.dataType;
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), target, false));
        ConvertRun.Sql1 = fnNewSql(QStringLiteral("ACCDAT"));
        ConvertRun.Sql2 = fnNewSql(QStringLiteral("ACCDAT"));
        // A transaction is started only if the connect did not leave one active.
        if (!DM->IBTransactionDAT.inTransaction())
            DM->IBTransactionDAT.startTransaction();
    }

    // commitRetaining commits each switch while keeping the transaction open for the next call.
    void commit() { DM->IBTransactionDAT.commitRetaining(); }

    // The first column of the first row on the DM connection, as text; an empty result gives an
    // empty string.
    QString count(const QString& query) { return testkit::queryRows(DM->IBDatabaseDAT, query).value(0); }

    QString inactiveTriggers()
    {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$TRIGGER_INACTIVE = 1"));
    }
    QString inactiveIndexes()
    {
        // Only indexes whose names start with IDX_ are counted; the test expects 13 of them to go
        // inactive.
        return count(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'IDX_' "
                                    "AND RDB$INDEX_INACTIVE = 1"));
    }
    QString foreignKeys()
    {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
    }
};

TEST_P(ConvertSwitchTest, SwitchesOffAndOnTheListsOfTheDataKind)
{
    const SwitchCase& c = GetParam();
    // Triggers, constraints and indexes are switched off in that order with a commit after each,
    // then switched on the same way.
    openDatabase();
    ASSERT_EQ(inactiveTriggers(), QStringLiteral("0"));
    ASSERT_EQ(foreignKeys(), QString::number(c.keys));

    switchTriggers(0);
    commit();
    switchConstraints(0);
    commit();
    switchIndexes(0);
    commit();
    // The number of inactive triggers equals the number of all user triggers, so every one was
    // switched off.
    EXPECT_EQ(inactiveTriggers(), QString::number(c.triggers));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0")),
              QString::number(c.triggers));
    EXPECT_EQ(inactiveIndexes(), QStringLiteral("13"));
    EXPECT_EQ(foreignKeys(), QStringLiteral("0"));

    switchTriggers(1);
    commit();
    switchConstraints(1);
    commit();
    switchIndexes(1);
    commit();
    EXPECT_EQ(inactiveTriggers(), QStringLiteral("0"));
    EXPECT_EQ(inactiveIndexes(), QStringLiteral("0"));
    EXPECT_EQ(foreignKeys(), QString::number(c.keys));
    // Recreated keys keep their rules: KSBUMONHB_C01 comes back with RESTRICT on update and
    // CASCADE on delete.
    EXPECT_EQ(count(QStringLiteral("SELECT TRIM(R.RDB$UPDATE_RULE) || '|' || TRIM(R.RDB$DELETE_RULE) FROM "
                                   "RDB$REF_CONSTRAINTS R WHERE R.RDB$CONSTRAINT_NAME = 'KSBUMONHB_C01'")),
              QStringLiteral("RESTRICT|CASCADE"));
}

// Data type 1 on the general schema has 51 triggers and 169 foreign keys; data type 3 on the
// medical schema has 50 and 202; the cases are named Kind1 and Kind3.
INSTANTIATE_TEST_SUITE_P(Kinds, ConvertSwitchTest,
                         ::testing::Values(SwitchCase{1, DataSetVariant::General, 51, 169},
                                           SwitchCase{3, DataSetVariant::Medical, 50, 202}),
                         [](const auto& p) { return "Kind" + std::to_string(p.param.dataType); });

TEST_F(ConvertTest, TheMedicalListsFailOnADatabaseOfTheGeneralKinds)
{
    target = dir.file(QStringLiteral("switch"));
    QDir().mkpath(target);
    testkit::copySchemaDatabase(targetDb(), dbschema::DatabaseKind::DataSet, DataSetVariant::General);
    ConvertRun.DataType = 3;
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), target, false));
    ConvertRun.Sql1 = fnNewSql(QStringLiteral("ACCDAT"));
    ConvertRun.Sql2 = fnNewSql(QStringLiteral("ACCDAT"));
    DM->IBTransactionDAT.startTransaction();
    // The lists picked for data type 3 do not fit a general database, and the switch raises
    // fb::Error rather than passing over the mismatch.
    EXPECT_THROW(switchTriggers(0), fb::Error);
}

// --- Clean-up of the converted data ----------------------------------------------------

TEST_F(ConvertTest, ConsolidationSettingsSurviveByConnectionKindAndConsolidationKind)
{
    // Each case sets the connection kind, consolidation kind and child count, and lists the ACCREG
    // codes left: stand-alone kind 1 with 2 children keeps both settings, kind 10 with no children
    // keeps only the count, kind 10 with one child keeps both, and client-server keeps neither.
    struct Case {
        TBrAppType appType;
        int gassanKbn;
        int children;
        QStringList kept;
    };
    const QString kbn = QStringLiteral(u"合算データ区分");
    const QString cnt = QStringLiteral(u"合算データ数");
    const Case cases[] = {
        {bratSA, 1, 2, {kbn, cnt}},
        {bratSA, 10, 0, {cnt}},
        {bratSA, 10, 1, {kbn, cnt}},
        {bratCS, 1, 2, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        target = dir.file(QStringLiteral("clean%1").arg(++n));
        QDir().mkpath(target);
        testkit::copySchemaDatabase(targetDb(), dbschema::DatabaseKind::DataSet, DataSetVariant::General);
        // All three settings are written before the run; the cloud kind is in none of the kept
        // lists, so it goes in every case.
        for (const QString& row : {QStringLiteral(u"'基本設定','合算データ区分','整数','1'"),
                                   QStringLiteral(u"'基本設定','合算データ数','整数','2'"),
                                   QStringLiteral(u"'通信設定','クラウド区分','整数','1'")})
            execOn(targetDb(), QStringLiteral("INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES (%1)").arg(row));
        execOn(targetDb(), QStringLiteral("DELETE FROM ACCVERSION"));
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), target, false));
        ConvertRun.DataType = 1;
        ConvertRun.GassanDataKbn = c.gassanKbn;
        ConvertRun.GassanChildCnt = c.children;
        ConvertRun.Sql1 = fnNewSql(QStringLiteral("ACCDAT"));
        ConvertRun.Sql2 = fnNewSql(QStringLiteral("ACCDAT"));
        DM->IBTransactionDAT.startTransaction();
        // The connection kind is changed only around writeDataVersion and restored before the
        // commit.
        AppConType = c.appType;
        writeDataVersion();
        AppConType = bratSA;
        DM->IBTransactionDAT.commit();
        // The queries are released and the data set disconnected before its rows are read through
        // a separate attachment.
        ConvertRun.Sql1.reset();
        ConvertRun.Sql2.reset();
        DM->fnAccDatDisConnected(target, false, false, false);
        EXPECT_EQ(
            rowsOf(targetDb(),
                   QStringLiteral(u"SELECT ACODE FROM ACCREG WHERE AGROUP IN ('基本設定','通信設定') "
                                  u"AND ACODE IN ('合算データ区分','合算データ数','クラウド区分') ORDER BY ACODE")),
            c.kept)
            << n;
    }
}

// --- Conversion of one database ------------------------------------------------------

TEST_F(ConvertTest, ConvertsASmallDataSetFromItsSqlFiles)
{
    prepareRun(1, DataSetVariant::General, 12);
    // Masters loaded child first: the foreign keys are off during the load and hold again
    // afterwards. The sub-account's number stays empty: its insert trigger is off.
    writeSql(QStringLiteral("HOJOMST"),
             QStringLiteral(u"INSERT INTO HOJOMST (KCODE,HCODE,HNAME) VALUES ('K100','H1','普通預金 A');\r\n"));
    writeSql(QStringLiteral("KAMOKUMST"), QStringLiteral(u"INSERT INTO KAMOKUMST (KCODE) VALUES ('K100');\r\n"));
    // Menu rows: one pointed to another screen, two removed, one kept. A statement over
    // two lines, a ");" inside a value, and a last statement without its end.
    writeSql(QStringLiteral("OPMENU"),
             QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrAoYosanKihonRule',\r\n"
                            "'A');\r\n"
                            "INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrDataTusin','SyoriType=3');\r\n"
                            "INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('DKX','');\r\n"
                            "INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrKeep','x);y');\r\n"
                            "INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrNever','')\r\n"));
    // KUBUN and YOUTO carry spaces around their text, and TINSYAKU holds %CL% between two lines.
    writeSql(QStringLiteral("AO_FUDOUSAN"),
             QStringLiteral(u"INSERT INTO AO_FUDOUSAN (REC,KUBUN,YOUTO,SHOZAITI,TINSYAKU) VALUES "
                            u"(1,' 店舗 ',' 貸付 ','0123456789','行%CL%二行');\r\n"));
    // The spaces around this value are expected to be gone after loading.
    writeSql(QStringLiteral("UTIWAKE06"), QStringLiteral(u"INSERT INTO UTIWAKE06 (KUBUN) VALUES ('  預金  ');\r\n"));
    // Two rows for TUSIN_ID; only REC 2 is expected to remain.
    writeSql(QStringLiteral("TUSIN_ID"), QStringLiteral("INSERT INTO TUSIN_ID (REC,HOLDER) VALUES (1,'A');\r\n"
                                                        "INSERT INTO TUSIN_ID (REC,HOLDER) VALUES (2,'B');\r\n"));
    writeSql(
        QStringLiteral("ACCREG"),
        QStringLiteral(
            u"INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES ('通信設定','クラウド区分','整数','1');\r\n"
            u"INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES ('基本設定','合算データ区分','整数','1');\r\n"));

    ASSERT_TRUE(convertOneDatabase()) << messages.texts().join(QLatin1Char('|')).toStdString();
    // A successful run leaves no message and leaves the data set disconnected.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());

    const QString db = targetDb();
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT KCODE,HCODE,HNAME,REC FROM HOJOMST")),
              QStringList{QStringLiteral(u"K100|H1|普通預金 A|<null>")});
    // Of five OPMENU statements, four are complete and loaded; BrAoYosanKihonRule comes back as
    // BrHensaiYoteihyo, while BrDataTusin with SyoriType=3 and DKX are gone, leaving two rows.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT CLASS,OPTIONS FROM OPMENU ORDER BY CLASS")),
              (QStringList{QStringLiteral("BrHensaiYoteihyo|A"), QStringLiteral("BrKeep|x);y")}));
    // KUBUN and YOUTO are trimmed; SHOZAITI and TINSYAKU come back padded with spaces, 19 of them
    // after the text, and %CL% in TINSYAKU has become a CR LF pair.
    EXPECT_EQ(
        rowsOf(db, QStringLiteral("SELECT KUBUN,YOUTO,SHOZAITI,TINSYAKU FROM AO_FUDOUSAN")),
        QStringList{QStringLiteral(u"店舗|貸付|0123456789            |行\r\n二行") + QString(19, QLatin1Char(' '))});
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT KUBUN FROM UTIWAKE06")), QStringList{QStringLiteral(u"預金")});
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT REC,HOLDER FROM TUSIN_ID")), QStringList{QStringLiteral("2|B")});
    // Stand-alone, no consolidation kind 10: only the cloud kind goes.
    EXPECT_EQ(
        rowsOf(db, QStringLiteral(u"SELECT AGROUP,ACODE FROM ACCREG WHERE ACODE IN ('クラウド区分','合算データ区分')")),
        QStringList{QStringLiteral(u"基本設定|合算データ区分")});
    // A table without a file is emptied of the initial database's rows.
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM SIWAKE")), QStringList{QStringLiteral("0")});

    const QStringList version = rowsOf(db, QStringLiteral("SELECT REC,MAJOR,MINOR1,MINOR2,MEMO FROM ACCVERSION"));
    ASSERT_EQ(version.size(), 1);
    // The single version row is record 1 at 17.0.0; its memo ends with OPCODE2's 3, a name, WS01
    // and コンバート.
    EXPECT_TRUE(version[0].startsWith(QStringLiteral("1|17|0|0|"))) << version[0].toStdString();
    EXPECT_TRUE(version[0].endsWith(QStringLiteral(u",3,山田,WS01,コンバート"))) << version[0].toStdString();

    // Everything is switched on again.
    EXPECT_EQ(
        rowsOf(db, QStringLiteral(
                       "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$TRIGGER_INACTIVE = 1")),
        QStringList{QStringLiteral("0")});
    EXPECT_EQ(rowsOf(db, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1")),
              QStringList{QStringLiteral("0")});
    // 169 is the general schema's foreign key count from the switch cases, so every key is back.
    EXPECT_EQ(
        rowsOf(db, QStringLiteral(
                       "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")),
        QStringList{QStringLiteral("169")});

    const QStringList& log = ConvertRun.Log;
    // The log opens with the restore request, the target path and the restore result, then the
    // connect request and its result.
    EXPECT_EQ(log.mid(0, 5),
              (QStringList{QStringLiteral(u"初期化データベースのリストア要求"), target,
                           QStringLiteral(u"初期化データベースのリストア成功"),
                           QStringLiteral(u"データベースの接続要求"), QStringLiteral(u"データベースの接続成功")}));
    const qsizetype opmenu = log.indexOf(QStringLiteral(u"OPMENUテーブルのレコード登録要求"));
    ASSERT_GE(opmenu, 0);
    // The count line reads 4 although the file holds five statements, since the last one has no
    // end and is not counted.
    EXPECT_EQ(log.mid(opmenu, 3),
              (QStringList{QStringLiteral(u"OPMENUテーブルのレコード登録要求"), QStringLiteral(u"4件登録"),
                           QStringLiteral(u"OPMENUテーブルのレコード登録終了")}));
    const qsizetype siwake = log.indexOf(QStringLiteral(u"SIWAKEテーブルのレコード登録要求"));
    // For SIWAKE, which has no file, the end entry follows the request directly with no count
    // between them.
    EXPECT_EQ(log.value(siwake + 1), QStringLiteral(u"SIWAKEテーブルのレコード登録終了"));
    EXPECT_EQ(log.last(), QStringLiteral(u"データバージョンの書き込み成功"));
}

TEST_F(ConvertTest, AMedicalDataSetNumbersItsNetAssetRowsAndKeepsItsRealEstateRows)
{
    prepareRun(3, DataSetVariant::Medical, 2);
    writeSql(QStringLiteral("MK_JYUNSHISAN_HENDO"),
             QStringLiteral("INSERT INTO MK_JYUNSHISAN_HENDO (REC,NUM) VALUES (7,0);\r\n"));
    writeSql(QStringLiteral("AO_FUDOUSAN"),
             QStringLiteral("INSERT INTO AO_FUDOUSAN (REC,KUBUN,SHOZAITI) VALUES (1,' a ','abc');\r\n"));

    ASSERT_TRUE(convertOneDatabase()) << messages.texts().join(QLatin1Char('|')).toStdString();
    // In a medical data set, NUM is set to the row's REC: 0 becomes 7.
    EXPECT_EQ(rowsOf(targetDb(), QStringLiteral("SELECT REC,NUM FROM MK_JYUNSHISAN_HENDO")),
              QStringList{QStringLiteral("7|7")});
    // The real estate row keeps its spaces, unlike in the general data set, where KUBUN is
    // trimmed.
    EXPECT_EQ(rowsOf(targetDb(), QStringLiteral("SELECT KUBUN,SHOZAITI FROM AO_FUDOUSAN")),
              QStringList{QStringLiteral(" a |abc")});
    // 202 matches the medical case of the switch test.
    EXPECT_EQ(rowsOf(targetDb(),
                     QStringLiteral(
                         "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")),
              QStringList{QStringLiteral("202")});
}

TEST_F(ConvertTest, ASqlFileTheDatabaseRefusesLeavesAnErrorAndNoTarget)
{
    prepareRun(1, DataSetVariant::General, 5);
    writeSql(QStringLiteral("OPMENU"),
             QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrA','');\r\n"
                            "INSERT INTO OPMENU (CLASS,NO_SUCH_COLUMN) VALUES ('BrB','');\r\n"));

    // The first statement goes in, the second names a column that OPMENU lacks, and the run fails.
    EXPECT_FALSE(convertOneDatabase());
    // The target folder made by prepareRun is removed along with the failed run.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    ASSERT_EQ(messages.messages().size(), 1u);
    const QString text = messages.messages()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("NO_SUCH_COLUMN"))) << text.toStdString();
    // The one message holds the database's error with the column name and points at the second
    // statement of OPMENU.sql.
    EXPECT_TRUE(text.contains(QStringLiteral(u"OPMENU.sql の 2 件目"))) << text.toStdString();
    // The log ends with the same text after the exception prefix and shows the one statement that
    // went in, never the success entry.
    EXPECT_EQ(ConvertRun.Log.last(), QStringLiteral(u"例外エラー: ") + text);
    EXPECT_TRUE(ConvertRun.Log.contains(QStringLiteral(u"1件登録")));
    EXPECT_FALSE(ConvertRun.Log.contains(QStringLiteral(u"コンバートデータの登録成功")));
}

TEST_F(ConvertTest, ALargeFileIsLoadedWholeAlsoWhenTheTotalIsTooSmall)
{
    // The total is 1000 while the file holds 4500 statements, so the count passes the total during
    // the load; the progress dialog is attached so that this path runs.
    prepareRun(1, DataSetVariant::General, 1000);
    TxAnimeProgressDialog progress;
    ConvertRun.Progress = &progress;
    QString text;
    for (int i = 1; i <= 4500; ++i)
        text += QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('Br%1','');\r\n").arg(i);
    writeSql(QStringLiteral("OPMENU"), text);

    ASSERT_TRUE(convertOneDatabase()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsOf(targetDb(), QStringLiteral("SELECT COUNT(*) FROM OPMENU")), QStringList{QStringLiteral("4500")});
    EXPECT_TRUE(ConvertRun.Log.contains(QStringLiteral(u"4500件登録")));
}

// Without a statement total there is no percentage to show; the load goes on.
TEST_F(ConvertTest, AStatementTotalOfZeroOnlyHidesThePercentage)
{
    // With a total of 0 and a progress dialog attached, one statement is loaded and no exception
    // entry is logged.
    prepareRun(1, DataSetVariant::General, 0);
    TxAnimeProgressDialog progress;
    ConvertRun.Progress = &progress;
    writeSql(QStringLiteral("OPMENU"), QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrA','');\r\n"));

    ASSERT_TRUE(convertOneDatabase()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsOf(targetDb(), QStringLiteral("SELECT CLASS FROM OPMENU")), QStringList{QStringLiteral("BrA")});
    EXPECT_TRUE(ConvertRun.Log.contains(QStringLiteral(u"1件登録")));
    EXPECT_FALSE(ConvertRun.Log.join(QLatin1Char('|')).contains(QStringLiteral(u"例外エラー")));
}

TEST_F(ConvertTest, AFailedRestoreRemovesTheFolderAndTouchesNoDatabase)
{
    prepareRun(1, DataSetVariant::General, 1);
    // The backup path points into a folder that does not exist, so the restore fails before any
    // database is opened.
    ConvertRun.InitDatabasePath = dir.file(QStringLiteral("missing/init_acc11.fbK"));

    EXPECT_FALSE(convertOneDatabase());
    EXPECT_FALSE(QFileInfo::exists(target));
    // The log stops after the restore failure, and the target folder made by prepareRun is gone.
    EXPECT_EQ(ConvertRun.Log, (QStringList{QStringLiteral(u"初期化データベースのリストア要求"), target,
                                           QStringLiteral(u"初期化データベースのリストア失敗")}));
}

TEST_F(ConvertTest, AChildFolderIsMadeInsideTheMainFolder)
{
    prepareRun(1, DataSetVariant::General, 1);
    TxAnimeProgressDialog progress;
    ConvertRun.Progress = &progress;
    ConvertRun.ProgressPrefix = QStringLiteral(u"分散");
    // The target is a child folder inside the main one, which prepareRun alone created, so the run
    // makes 001 itself.
    target += QStringLiteral("/001");
    ConvertRun.Rec.SelDataPath = target;
    writeSql(QStringLiteral("OPMENU"), QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('BrA','');\r\n"));

    ASSERT_TRUE(convertOneDatabase()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(targetDb()));
    // The dialog is left showing the closing text at the end of the run.
    EXPECT_EQ(progress.InfoLabel(), QStringLiteral(u"終了処理中…"));
}

// --- Conversion of a data set with its children -------------------------------------

class ConvertDataSetTest : public ConvertTest {
protected:
    // The initial backup is copied to ROOT/bin_convert/init as init_acc11.fbK, the path the run
    // logs for data system 1,1; the record points at the target, the work folder and its info
    // file.
    void SetUp() override
    {
        ConvertTest::SetUp();
        SystemDef.ROOT = dir.file(QStringLiteral("root"));
        const QString init = SystemDef.ROOT + QStringLiteral("/bin_convert/init");
        QDir().mkpath(init);
        QFile::copy(initialDatabase(DataSetVariant::General), init + QStringLiteral("/init_acc11.fbK"));
        rec.SelDataNo = 1;
        rec.SelDataPath = target;
        rec.Fb15Folder = work;
        rec.Fb15InfoFile = work + QStringLiteral("/convert_info.txt");
        QDir().mkpath(target);
        QDir().mkpath(work);
    }

    // Info files are written in code page 932, with the CRLF line ends the tests supply, like the
    // SQL files.
    void writeInfo(const QString& text) { testkit::writeBytes(rec.Fb15InfoFile, platform::toCp932(text)); }

    // An OPMENU file in the work folder (or a child's sub-folder) with one row.
    void writeMenu(const QString& sub, const QString& menuClass)
    {
        const QString folder = sub.isEmpty() ? work : work + QLatin1Char('/') + sub;
        QDir().mkpath(folder);
        // toLatin1 limits the menu class to Latin-1 text.
        testkit::writeBytes(
            folder + QStringLiteral("/OPMENU.sql"),
            QStringLiteral("INSERT INTO OPMENU (CLASS,OPTIONS) VALUES ('%1','');\r\n").arg(menuClass).toLatin1());
    }

    QStringList savedLog()
    {
        QFile f(work + QStringLiteral("/convert.log"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The log is in code page 932 with CRLF line ends; the empty piece after the final CRLF is
        // dropped.
        QStringList lines = platform::fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    TConvertFb30Rec rec;
};

TEST_F(ConvertDataSetTest, ConvertsTheMainDataSetAndItsChildrenIntoSubFolders)
{
    // Each child path is an old Windows path, and only its last part names the sub-folder:
    // C:\old\0001\002 is read from work/002 and converted into target/002.
    writeInfo(QStringLiteral("opcode=10003\r\napptype=0\r\ndatatype=1\r\ncodetype=1\r\nsqlcount=1\r\n"
                             "gassandatakbn=1\r\ngassanchildcnt=2\r\n"
                             "gassanchilddata01=C:\\old\\0001\\001\r\ngassanchildsqlcount01=1\r\n"
                             "gassanchilddata02=C:\\old\\0001\\002\r\ngassanchildsqlcount02=1\r\n"));
    writeMenu(QString(), QStringLiteral("BrMain"));
    writeMenu(QStringLiteral("001"), QStringLiteral("BrChild1"));
    writeMenu(QStringLiteral("002"), QStringLiteral("BrChild2"));

    ASSERT_TRUE(convertDataSet(rec, nullptr)) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The opcode and apptype values of the info file end up in Fb15OpCode and Fb15AppType.
    EXPECT_EQ(Fb15OpCode, 10003);
    EXPECT_EQ(Fb15AppType, 0);
    EXPECT_EQ(rowsOf(targetDb(), QStringLiteral("SELECT CLASS FROM OPMENU")), QStringList{QStringLiteral("BrMain")});
    EXPECT_EQ(rowsOf(target + QStringLiteral("/001/vsacc2.fdb"), QStringLiteral("SELECT CLASS FROM OPMENU")),
              QStringList{QStringLiteral("BrChild1")});
    EXPECT_EQ(rowsOf(target + QStringLiteral("/002/vsacc2.fdb"), QStringLiteral("SELECT CLASS FROM OPMENU")),
              QStringList{QStringLiteral("BrChild2")});

    const QStringList log = savedLog();
    // The log opens with the info file request, its path, the data system "1,1", the backup chosen
    // for it and the read success.
    EXPECT_EQ(log.mid(0, 5), (QStringList{QStringLiteral(u"コンバート情報ファイルの参照要求"), rec.Fb15InfoFile,
                                          QStringLiteral(u"データ体系: 1,1"),
                                          SystemDef.ROOT + QStringLiteral("/bin_convert/init/init_acc11.fbK"),
                                          QStringLiteral(u"コンバート情報ファイルの参照成功")}));
    const qsizetype child2 = log.indexOf(QStringLiteral(u"分散データのコンバート要求  ※2"));
    // Children are converted in order, 1 before 2, and the second entry after child 2's request is
    // its target folder.
    ASSERT_GT(child2, log.indexOf(QStringLiteral(u"分散データのコンバート要求  ※1")));
    EXPECT_EQ(log.value(child2 + 2), target + QStringLiteral("/002"));
    EXPECT_EQ(log.last(), QStringLiteral(u"分散データのコンバート成功"));
    EXPECT_EQ(ConvertRun.Rec.SelDataPath, target) << "the run's record is the caller's again";
    // Built beside the folder, put in place once complete: nothing of the work is left.
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));
    // Placed lists what was moved into the data folder, the children first and the main database
    // last.
    EXPECT_EQ(ConvertRun.Placed,
              (QStringList{target + QStringLiteral("/001"), target + QStringLiteral("/002"), targetDb()}));
}

// A failed run takes out what it made and nothing else: the data folder keeps the
// operator's file and holds no database; the work folder is gone.
TEST_F(ConvertDataSetTest, AFailingChildLeavesNothingOfTheRunAndStopsIt)
{
    testkit::writeBytes(target + QStringLiteral("/memo.txt"), "the operator's");
    writeInfo(QStringLiteral("datatype=1\r\nsqlcount=1\r\ngassanchildcnt=3\r\n"
                             "gassanchilddata01=001\r\ngassanchildsqlcount01=1\r\n"
                             "gassanchilddata02=002\r\ngassanchildsqlcount02=1\r\n"
                             "gassanchilddata03=003\r\ngassanchildsqlcount03=1\r\n"));
    writeMenu(QString(), QStringLiteral("BrMain"));
    writeMenu(QStringLiteral("001"), QStringLiteral("BrChild1"));
    // Child 002 gets a statement on a column that OPMENU lacks, so the run fails there and child
    // 003 is never started.
    QDir().mkpath(work + QStringLiteral("/002"));
    testkit::writeBytes(work + QStringLiteral("/002/OPMENU.sql"), "INSERT INTO OPMENU (NOPE) VALUES (1);\r\n");
    writeMenu(QStringLiteral("003"), QStringLiteral("BrChild3"));

    EXPECT_FALSE(convertDataSet(rec, nullptr));
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("memo.txt")});
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));
    const QStringList log = savedLog();
    EXPECT_TRUE(log.contains(QStringLiteral(u"分散データのコンバート要求  ※2")));
    EXPECT_FALSE(log.contains(QStringLiteral(u"分散データのコンバート要求  ※3")));
    EXPECT_TRUE(log.last().startsWith(QStringLiteral(u"例外エラー: ")));
}

TEST_F(ConvertDataSetTest, AnUnknownDataSystemRestoresNothing)
{
    // Data type 2 with code type 5 is no known data system, so the run stops after logging it,
    // before any restore.
    writeInfo(QStringLiteral("datatype=2\r\ncodetype=5\r\nsqlcount=1\r\n"));
    EXPECT_FALSE(convertDataSet(rec, nullptr));
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));
    const QStringList log = savedLog();
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QStringLiteral(u"データ体系: 2,5"), QStringLiteral(u"データ体系不明")}));
}

// An information file that cannot be used raises its error before any database work, after
// the clean-up: the log holds the request alone and the data folder is gone.
TEST_F(ConvertDataSetTest, AnUnusableInformationFileRaisesAfterTheCleanUp)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: no file
        bool osError;     // else EConvertInfo
    };
    // A missing file raises platform::OsError; the rest raise EConvertInfo: a negative child
    // count, a child whose last path part is "..", a count of two with only one child named, and
    // two children whose paths both end in 001.
    const Case cases[] = {
        {"missing", nullptr, true},
        {"negative child count", "datatype=1\r\ngassanchildcnt=-2\r\n", false},
        {"child folder ..", "datatype=1\r\ngassanchildcnt=1\r\ngassanchilddata01=C:\\old\\..\r\n", false},
        {"child without a name", "datatype=1\r\ngassanchildcnt=2\r\ngassanchilddata01=001\r\n", false},
        {"children in one folder",
         "datatype=1\r\ngassanchildcnt=2\r\ngassanchilddata01=C:\\a\\001\r\n"
         "gassanchilddata02=D:\\b\\001\r\n",
         false},
    };
    for (const Case& c : cases) {
        // Each case starts with the target folder present and no info file left over from the
        // previous case.
        QDir().mkpath(target);
        QFile::remove(rec.Fb15InfoFile);
        if (c.text)
            writeInfo(QString::fromLatin1(c.text));
        if (c.osError) {
            EXPECT_THROW(convertDataSet(rec, nullptr), platform::OsError) << c.name;
        } else {
            EXPECT_THROW(convertDataSet(rec, nullptr), EConvertInfo) << c.name;
        }
        EXPECT_TRUE(QDir(target).isEmpty()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target))) << c.name;
        // The log holds only the info file request, without even the path that normally follows
        // it.
        EXPECT_EQ(savedLog(), QStringList{QStringLiteral(u"コンバート情報ファイルの参照要求")}) << c.name;
    }
}

// A run that fails and cannot save its log either: its work goes all the same, and the
// first error is reported with the log's failure on its second line.
TEST_F(ConvertDataSetTest, ALogThatCannotBeSavedStillRemovesAFailedRunsFolder)
{
    // The work folder does not exist, so the info file can be neither read there nor the log
    // written.
    rec.Fb15Folder = dir.file(QStringLiteral("no/such/folder"));
    rec.Fb15InfoFile = rec.Fb15Folder + QStringLiteral("/convert_info.txt");
    QString first;
    try {
        // The error from reading the missing info file directly is the text the run's combined
        // message must start with.
        readConvertInfo(rec.Fb15InfoFile);
    } catch (const platform::OsError& e) {
        first = QString::fromUtf8(e.what());
    }
    ASSERT_FALSE(first.isEmpty());
    try {
        convertDataSet(rec, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EConvertInfo& e) {
        // The combined message is split on CR: the first line is the read error, and the second
        // names convert.log, which could not be saved.
        const QStringList lines = e.text().split(QLatin1Char('\r'));
        ASSERT_EQ(lines.size(), 2) << e.text().toStdString();
        EXPECT_EQ(lines[0], first);
        EXPECT_TRUE(lines[1].contains(QStringLiteral("convert.log"))) << lines[1].toStdString();
    }
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));
}

// A data folder that already holds a database (or a folder of a child's name) is never
// written over: the run fails with the reason and takes out only what it placed.
TEST_F(ConvertDataSetTest, NothingThatIsThereIsWrittenOver)
{
    writeInfo(QStringLiteral("datatype=1\r\nsqlcount=1\r\ngassanchildcnt=1\r\ngassanchilddata01=001\r\n"
                             "gassanchildsqlcount01=1\r\n"));
    writeMenu(QString(), QStringLiteral("BrMain"));
    writeMenu(QStringLiteral("001"), QStringLiteral("BrChild1"));
    // A file already sits where the main database would go.
    testkit::writeBytes(targetDb(), "somebody's data file");
    EXPECT_FALSE(convertDataSet(rec, nullptr));
    // The existing file is unchanged, and the child placed before the clash was found is taken out
    // again.
    EXPECT_EQ(testkit::readBytes(targetDb()), QByteArray("somebody's data file"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/001"))) << "the child placed first is taken out";
    EXPECT_FALSE(QFileInfo::exists(convertWorkFolder(target)));
    ASSERT_FALSE(messages.texts().isEmpty());
    // The last message gives the reason: a file of the same name already at the destination.
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral(u"移行先に同じ名前のファイルがあるため")))
        << messages.texts().last().toStdString();
}

} // namespace
