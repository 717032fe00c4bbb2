#include "GassanFixture.h"

#include "common/SystemDef.h"

#include <QFileInfo>

namespace {

// A consolidated data set with the branches 01 and 02 and two children of the same ledger
// in <parent>/01 and <parent>/02 (made independently, not through the controller), the
// consolidated data set open in the data module. The children keep no journals unless a
// test gives them some.
class GassanRunTest : public GassanFixture {
protected:
    void SetUp() override
    {
        GassanFixture::SetUp();
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        QDir().mkpath(SystemDef.TEMP);
        SystemDef.AppVerMajor = 17;
        SystemDef.DataSeigenNasi = 1; // every branch is the operator's
        makeParent(Variant::Branches, 2, 2);
        child1 = parent + QStringLiteral("/01");
        child2 = parent + QStringLiteral("/02");
        makeDataSet(child1, Variant::Branches, 10, 0);
        makeDataSet(child2, Variant::Branches, 10, 0);
        for (const QString& c : {child1, child2})
            execOn(c, QStringLiteral("DELETE FROM SIWAKE"));
    }

    void open()
    {
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), parent, false));
        ASSERT_TRUE(DM->fnGetAccInfo());
        ctl = std::make_unique<TGassanDataCtl>();
    }

    void execOn(const QString& folder, const QString& sql)
    {
        fb::Database db;
        db.setDatabaseName(dataFile(folder));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(sql);
        db.disconnect();
    }

    // Rows of the consolidated data set as the data module's attachment sees them.
    QStringList parentRows(const QString& query) { return testkit::queryRows(DM->IBDatabaseDAT, query); }

    QStringList log() const
    {
        QStringList out;
        for (int i = 0; i < ctl->GassanLog().length(); ++i) {
            const TBelloraSyoriInfo& e = ctl->GassanLog()[i];
            out << QStringLiteral("%1 %2 %3").arg(int(e.StatusType)).arg(e.StatusCode).arg(e.Text);
        }
        return out;
    }

    QString child1, child2;
};

const QString kBalances =
    QStringLiteral("SELECT K.USERCODE, SZ.HCODE, SZ.BCODE, SZ.KAISIZAN, SZ.KISHU_KOMI, SZ.KISHU_NUKI FROM KAMOKU_SZ SZ "
                   "JOIN KAMOKUMST K ON K.KCODE = SZ.KCODE WHERE SZ.SCODE = '01' ORDER BY 1, 2, 3");

TEST_F(GassanRunTest, TwoChildrenSummedIntoOneBranch)
{
    // Child 2's cash row of branch 02 has other amounts; its sales account another code.
    execOn(child2, QStringLiteral("UPDATE KAMOKU_SZ SET KISHU_KOMI=40, KISHU_NUKI=0 WHERE SCODE='02' AND KCODE='K100' "
                                  "AND HCODE=' '"));
    open();
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassan));
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan))
        << log().join('\n').toStdString();
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C2"), child2, brgkDataGassan))
        << log().join('\n').toStdString();
    EXPECT_EQ(ctl->GassanStatus(), 1);
    // Each child has the row on branches " ", 01 and 02: 3 × 300 / 200 from child 1,
    // 2 × 300 + 40 / 2 × 200 from child 2 for the cash row; the others 6 × 300 / 200.
    EXPECT_EQ(parentRows(kBalances),
              (QStringList{QStringLiteral("100| | |0|1540|1000"), QStringLiteral("100|H1| |0|1800|1200"),
                           QStringLiteral("400| |10|0|1800|1200")}));
    // Other branches are not touched.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KAISIZAN, KISHU_KOMI FROM KAMOKU_SZ WHERE SCODE='02'")),
              QStringList{QStringLiteral("1000|300")});
    // Past-year balances: 3 rows per child with KISHU 11 and KOMIZAN_1 5.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU, KOMIZAN_1, NUKIZAN_16 FROM KAKOZAN WHERE SCODE='01'")),
              QStringList{QStringLiteral("66|30|36")});
    // Budgets: 9 per row and period, 6 rows.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT BYOSAN FROM KAMOKU_MS WHERE SCODE='01'")),
              QStringList{QStringLiteral("54")});
    const QStringList entries = log();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1], QStringLiteral(u"1 1 『C2』のデータ合算は正常に行われました。"));
}

TEST_F(GassanRunTest, KindTwoLeavesThePastYearAlone)
{
    open();
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassanTouki));
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassanTouki));
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU, KOMIZAN_1 FROM KAKOZAN WHERE SCODE='01'")),
              QStringList{QStringLiteral("11|5")});
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU_KOMI FROM KAMOKU_SZ WHERE SCODE='01'")),
              QStringList{QStringLiteral("900")});
    // A second run after clearing starts from zero again.
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassanTouki));
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassanTouki));
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KAISIZAN, KISHU_KOMI FROM KAMOKU_SZ WHERE SCODE='01'")),
              QStringList{QStringLiteral("0|900")});
}

TEST_F(GassanRunTest, CheckOnlyAddsNothing)
{
    open();
    EXPECT_TRUE(ctl->DataGassan(QString(), QStringLiteral("C1"), child1, brgkDataCheck));
    EXPECT_EQ(log(), (QStringList{QStringLiteral(u"1 0 『C1』のデータ体系チェックを開始します。（%1）").arg(child1),
                                  QStringLiteral(u"1 1 『C1』のデータ体系チェックは正常に行われました。")}));
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU_KOMI FROM KAMOKU_SZ")),
              QStringList{QStringLiteral("300")});
}

TEST_F(GassanRunTest, AChildWithoutDataFile)
{
    open();
    SystemDef.APPDATA = dir.path();
    EXPECT_FALSE(
        ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C9"), parent + QStringLiteral("/09"), brgkDataGassan));
    ASSERT_EQ(log().size(), 2);
    EXPECT_EQ(log()[1], QStringLiteral(
                            u"3 -102 指定された分散データパスに会計データがありませんでした。（~/root/DATA/0003/09）"));
    EXPECT_EQ(ctl->GassanStatus(), -102);
}

// A child the checks cannot read (no ACCVERSION) raises the database error to the caller
// with nothing left open: the consolidated data set's transaction is ended, and the child
// keeps no attachment, so no transaction of the run stays on it either.
TEST_F(GassanRunTest, ADatabaseErrorLeavesNoTransactionOpen)
{
    execOn(child1, QStringLiteral("DROP TABLE ACCVERSION"));
    open();
    ASSERT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_THROW(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan), fb::Error);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_EQ(testkit::queryRows(dataFile(child1),
                                 QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                                                "MON$ATTACHMENT_ID <> CURRENT_CONNECTION")),
              QStringList{QStringLiteral("0")});
    // The next child runs as usual.
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C2"), child2, brgkDataCheck))
        << log().join(QLatin1Char('\n')).toStdString();
}

TEST_F(GassanRunTest, VersionErrors)
{
    const struct {
        int major, minor1, minor2;
        QStringList texts;
    } cases[] = {
        {10, 0, 3, {QStringLiteral(u"データバージョンがVer10.0.4に達していません。")}},
        {5,
         9,
         9,
         {QStringLiteral(u"データバージョンがVer6.0.0に達していません。"),
          QStringLiteral(u"データバージョンがVer10.0.4に達していません。")}},
        {10, 0, 4, {}},
    };
    open();
    for (const auto& t : cases) {
        DM->IBDatabaseDAT.disconnect();
        execOn(child1, QStringLiteral("DELETE FROM ACCVERSION"));
        execOn(child1, QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, %1, %2, %3)")
                           .arg(t.major)
                           .arg(t.minor1)
                           .arg(t.minor2));
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), parent, false));
        const bool ok = ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataCheck);
        EXPECT_EQ(ok, t.texts.isEmpty());
        QStringList errors;
        for (int i = 0; i < ctl->GassanLog().length(); ++i)
            if (ctl->GassanLog()[i].StatusCode == -100)
                errors << ctl->GassanLog()[i].Text;
        EXPECT_EQ(errors, t.texts) << t.major;
    }
}

TEST_F(GassanRunTest, SettingDifferencesGiveOneEntryEach)
{
    execOn(child1, QStringLiteral("UPDATE ACCDEF1 SET KISHU='2024-04-02', SIME=20, BUMON=1"));
    open();
    EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan));
    QStringList errors;
    for (int i = 0; i < ctl->GassanLog().length(); ++i)
        if (ctl->GassanLog()[i].StatusCode == -110)
            errors << ctl->GassanLog()[i].Text;
    EXPECT_EQ(errors, (QStringList{QStringLiteral(u"会計期間（期首）に違いがありました。（2024/04/01≠2024/04/02）"),
                                   QStringLiteral(u"締日に違いがありました。（31日≠20日）"),
                                   QStringLiteral(u"部門管理区分に違いがありました。（全科目≠損益科目）"),
                                   QStringLiteral(u"『C1』のデータ合算中にエラーが発生しました。")}));
    // Nothing summed.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU_KOMI FROM KAMOKU_SZ")),
              QStringList{QStringLiteral("300")});
}

TEST_F(GassanRunTest, MasterChecks)
{
    // Mixed business kinds are only a medical matter; here: mixed department use in the
    // child's branches, and an account of another classification.
    execOn(child1, QStringLiteral("UPDATE SISETUMST SET BUMEX=0 WHERE SCODE='02'"));
    execOn(child1, QStringLiteral("UPDATE KAMOKUMST SET GROUPM0='1120' WHERE KCODE='K100'"));
    open();
    EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan));
    EXPECT_EQ(
        log().mid(1),
        (QStringList{
            QStringLiteral(
                u"3 -110 分散データ内の支店ごとの部門使用区分が混在しています。（\"使用する\"と\"使用しない\"が混在）"),
            QStringLiteral(
                u"3 -110 合算データに科目コードが登録されていないか、科目分類に違いがありました。（100: CASH）"),
            QStringLiteral(u"3 -110 『C1』のデータ合算中にエラーが発生しました。"),
        }));
}

TEST_F(GassanRunTest, MissingMastersAreCopied)
{
    // The child has a new department, assigned to its branch 01, and a new sub-account of
    // the sales account (a P/L account) with balance rows.
    execOn(child1, QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('20', 'D20')"));
    execOn(child1, QStringLiteral("INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('01', '20')"));
    execOn(child1, QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K400', 'H7', 'NEW')"));
    for (const char* b : {"01", "02"})
        execOn(child1,
               QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('%1', 'K400', 'H7', ' ')")
                   .arg(QLatin1String(b)));
    // The consolidated sales account keeps sub-accounts too (another one).
    execOn(parent, QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K400', 'H8', 'OLD')"));
    execOn(parent,
           QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K400', 'H8', ' ')"));
    open();
    const bool ok = ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataCheck);
    EXPECT_TRUE(ok) << log().join('\n').toStdString();
    EXPECT_EQ(parentRows(QStringLiteral("SELECT BCODE FROM BUMONMST WHERE BCODE='20'")),
              QStringList{QStringLiteral("20")});
    EXPECT_EQ(parentRows(QStringLiteral("SELECT SCODE, BCODE FROM SISETUBUM ORDER BY 1, 2")),
              QStringList{QStringLiteral("01|20")});
    EXPECT_EQ(parentRows(QStringLiteral("SELECT HNAME FROM HOJOMST WHERE KCODE='K400' AND HCODE='H7'")),
              QStringList{QStringLiteral("NEW")});
    // Balance rows for the receiving branch and branch " ", one per department of the
    // account there (" " and 10), the department 10 row for a P/L account.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT SCODE, BCODE, HAIBUN01 FROM KAMOKU_SZ WHERE KCODE='K400' AND "
                                        "HCODE='H7' ORDER BY 1, 2"))
                  .join(QLatin1Char(';')),
              QStringLiteral(" | |0; |10|0;01| |0;01|10|0"));
}

TEST_F(GassanRunTest, BranchCodesAreBoundOrRefused)
{
    open();
    // Where it would name a generator: refused before anything is written.
    EXPECT_THROW(ctl->DataGassanClear(QStringLiteral("0'1"), brgkDataGassan), std::exception);
    ASSERT_EQ(ctl->GassanLog().length(), 1);
    EXPECT_EQ(ctl->GassanLog()[0].StatusCode, -101);
    EXPECT_EQ(ctl->GassanLog()[0].Text, QStringLiteral(u"会計データのクリア処理に失敗しました。"));
    // Nothing was changed by the refused clearing.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU_KOMI FROM KAMOKU_SZ")),
              QStringList{QStringLiteral("300")});
    // As a value: bound; the checks run and find that the consolidated data set has no
    // such branch (its accounts keep no rows there), with no database error.
    bool ok = true;
    EXPECT_NO_THROW(ok = ctl->DataGassan(QStringLiteral("0'1"), QStringLiteral("C1"), child1, brgkDataCheck));
    EXPECT_FALSE(ok);
    EXPECT_EQ(log().mid(1, 1),
              QStringList{QStringLiteral(u"3 -110 科目または補助の使用区分に違いがありました。（100: CASH）")});
}

TEST_F(GassanRunTest, JournalsThatCannotBeCarriedOverLeaveTheSumsAsBefore)
{
    // The journal file cannot be written: the child's journals cannot be carried over.
    execOn(child1,
           QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE, "
                          "R_KCODE, R_HCODE, R_BCODE, HIZUKE, KINGAKU) VALUES (1, 1, 1, 0, 1, '01', 'K100', ' ', "
                          "' ', 'K400', ' ', '10', '2024-04-10', 100)"));
    SystemDef.TEMP = dir.file(QStringLiteral("no/such/folder"));
    open();
    const QStringList before = parentRows(kBalances);
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassan));
    const QStringList cleared = parentRows(kBalances);
    EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan));
    EXPECT_EQ(ctl->GassanStatus(), -120);
    EXPECT_EQ(parentRows(kBalances), cleared) << log().join('\n').toStdString();
    EXPECT_NE(cleared, before);
    EXPECT_TRUE(log().last().startsWith(QStringLiteral(u"3 -120 『C1』のデータ合算中にエラーが発生しました。")));
}

TEST_F(GassanRunTest, JournalsAreCarriedIntoTheReceivingBranch)
{
    // Child 1: two valid entries on its branches 01 and 02 and a deleted one; child 2: one.
    const QString entry = QStringLiteral("INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, "
                                         "HCODE, BCODE, TAXCODE, R_KCODE, R_HCODE, "
                                         "R_BCODE, R_TAXCODE, HIZUKE, KINGAKU) VALUES (%1, %1, 1, %2, 1, '%3', 'K100', "
                                         "' ', ' ', 910, 'K400', ' ', '10', "
                                         "910, '2024-04-10', %4)");
    execOn(child1, entry.arg(1).arg(0).arg(QStringLiteral("01")).arg(100));
    execOn(child1, entry.arg(2).arg(0).arg(QStringLiteral("02")).arg(200));
    execOn(child1, entry.arg(3).arg(1).arg(QStringLiteral("02")).arg(400));
    execOn(child2, entry.arg(1).arg(0).arg(QStringLiteral("01")).arg(1000));
    open();
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassanTouki));
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassanTouki))
        << log().join('\n').toStdString();
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C2"), child2, brgkDataGassanTouki))
        << log().join('\n').toStdString();
    EXPECT_EQ(parentRows(QStringLiteral("SELECT SCODE, COUNT(DISTINCT SWKREC), SUM(KINGAKU) FROM SIWAKE WHERE DELFLG=0 "
                                        "AND TAISHAKU=1 AND SCODE='01' GROUP BY SCODE")),
              QStringList{QStringLiteral("01|3|1300")});
    EXPECT_TRUE(QFileInfo::exists(SystemDef.TEMP + QStringLiteral("/GassanSwk01.txt")));
}

// A journal line of child 1 on its branch 01: debit cash, credit sales of department 10.
QString childEntry(int ARec, const QString& ADate, int AAmount, const QString& AText)
{
    return QStringLiteral(
               "INSERT INTO SIWAKE (REC, SWKREC, TAISHAKU, DELFLG, MNUM, SCODE, KCODE, HCODE, BCODE, TAXCODE, "
               "R_KCODE, R_HCODE, R_BCODE, R_TAXCODE, HIZUKE, KINGAKU, TEKTEXT) VALUES (%1, %1, 1, 0, 1, "
               "'01', 'K100', ' ', ' ', 910, 'K400', ' ', '10', 910, '%2', %3, '%4')")
        .arg(ARec)
        .arg(ADate)
        .arg(AAmount)
        .arg(AText);
}

// The figures of branch 01 that a run adds to: balances, past year, budgets, journals.
const QString kBranchFigures = QStringLiteral(
    "SELECT 'SZ', K.USERCODE, SZ.HCODE, SZ.BCODE, SZ.KAISIZAN, SZ.KISHU_KOMI, SZ.KISHU_NUKI FROM KAMOKU_SZ SZ "
    "JOIN KAMOKUMST K ON K.KCODE = SZ.KCODE WHERE SZ.SCODE = '01' "
    "UNION ALL SELECT 'KZ', SUM(KISHU), SUM(KOMIZAN_1), SUM(NUKIZAN_16), 0, 0, 0 FROM KAKOZAN WHERE SCODE = '01' "
    "UNION ALL SELECT 'MS', SUM(BYOSAN), 0, 0, 0, 0, 0 FROM KAMOKU_MS WHERE SCODE = '01' "
    "UNION ALL SELECT 'SW', COUNT(*), COALESCE(SUM(KINGAKU), 0), 0, 0, 0, 0 FROM SIWAKE WHERE SCODE = '01' "
    "ORDER BY 1, 2, 3, 4");

TEST_F(GassanRunTest, AFailedJournalImportLeavesTheSumsAsBefore)
{
    // The consolidated journal table refuses the marked line, the last of three: the import
    // fails after the balances are summed and part of the journals are written.
    execOn(parent, QStringLiteral("CREATE EXCEPTION E_TEST_MARKED 'marked journal line'"));
    execOn(parent, QStringLiteral("CREATE TRIGGER T_TEST_MARKED FOR SIWAKE BEFORE INSERT AS BEGIN "
                                  "IF (NEW.TEKTEXT = 'FAIL') THEN EXCEPTION E_TEST_MARKED; END"));
    execOn(child1, childEntry(1, QStringLiteral("2024-04-10"), 100, QStringLiteral("A")));
    execOn(child1, childEntry(2, QStringLiteral("2024-04-11"), 200, QStringLiteral("B")));
    execOn(child1, childEntry(3, QStringLiteral("2024-04-12"), 400, QStringLiteral("FAIL")));
    // A department only the child has: the checks align it into the consolidated masters.
    execOn(child1, QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('20', 'D20')"));
    // Whether the run starts the data transaction or finds it open, the outcome is one.
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "transaction open before the run" : "transaction started by the run");
        open();
        ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassan));
        const QStringList cleared = parentRows(kBranchFigures);
        if (openBefore)
            DM->IBTransactionDAT.startTransaction();
        EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan));
        EXPECT_EQ(ctl->GassanStatus(), -120);
        if (openBefore) {
            ASSERT_TRUE(DM->IBTransactionDAT.inTransaction());
            DM->IBTransactionDAT.commit();
        }
        EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
        // Neither the sums nor the journals written before the marked line stay, also seen
        // from another attachment.
        EXPECT_EQ(parentRows(kBranchFigures), cleared) << log().join('\n').toStdString();
        EXPECT_EQ(rowsOf(parent, kBranchFigures), cleared);
        // The masters aligned by the checks stand.
        EXPECT_EQ(rowsOf(parent, QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE='20'")),
                  QStringList{QStringLiteral("D20")});
        // The log ends with the reason and the run's end entry, both −120; no error of the
        // undoing stands in place of the reason.
        const QStringList entries = log();
        ASSERT_GE(entries.size(), 3);
        EXPECT_TRUE(entries[entries.size() - 2].startsWith(QStringLiteral("3 -120 ")))
            << entries.join('\n').toStdString();
        EXPECT_TRUE(entries[entries.size() - 2].contains(QStringLiteral("marked journal line")))
            << entries.join('\n').toStdString();
        EXPECT_EQ(entries.last(), QStringLiteral(u"3 -120 『C1』のデータ合算中にエラーが発生しました。"));
        EXPECT_FALSE(entries.join('\n').contains(QStringLiteral("SAVEPOINT"), Qt::CaseInsensitive))
            << entries.join('\n').toStdString();
        DM->IBDatabaseDAT.disconnect();
    }

    // The line mended, the run again: the child's figures once, not on top of a remnant.
    execOn(child1, QStringLiteral("UPDATE SIWAKE SET TEKTEXT='C' WHERE REC=3"));
    open();
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassan));
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan))
        << log().join('\n').toStdString();
    EXPECT_EQ(parentRows(kBalances),
              (QStringList{QStringLiteral("100| | |0|900|600"), QStringLiteral("100|H1| |0|900|600"),
                           QStringLiteral("400| |10|0|900|600")}));
    EXPECT_EQ(parentRows(QStringLiteral("SELECT COUNT(DISTINCT SWKREC), SUM(KINGAKU) FROM SIWAKE WHERE SCODE='01' "
                                        "AND TAISHAKU=1")),
              QStringList{QStringLiteral("3|700")});
}

TEST_F(GassanRunTest, RefusedJournalLinesAreLoggedAndTheRestLands)
{
    // The second line lies after the end of the period: the import refuses it and goes on.
    execOn(child1, childEntry(1, QStringLiteral("2024-04-10"), 100, QStringLiteral("A")));
    execOn(child1, childEntry(2, QStringLiteral("2025-06-10"), 200, QStringLiteral("LATE")));
    execOn(child1, childEntry(3, QStringLiteral("2024-04-12"), 400, QStringLiteral("C")));
    open();
    ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassan));
    EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan));
    EXPECT_EQ(ctl->GassanStatus(), -120);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // The sums and the accepted lines are committed: seen from another attachment.
    EXPECT_EQ(rowsOf(parent, kBalances),
              (QStringList{QStringLiteral("100| | |0|900|600"), QStringLiteral("100|H1| |0|900|600"),
                           QStringLiteral("400| |10|0|900|600")}));
    EXPECT_EQ(rowsOf(parent, QStringLiteral("SELECT COUNT(DISTINCT SWKREC), SUM(KINGAKU) FROM SIWAKE WHERE SCODE='01' "
                                            "AND TAISHAKU=1")),
              QStringList{QStringLiteral("2|500")});
    // One −120 entry for the refused line, naming it, then the end entry.
    const QStringList entries = log();
    ASSERT_EQ(entries.size(), 3) << entries.join('\n').toStdString();
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral(u"3 -120 (日付:2025/06/10 科目:100/400 摘要:LATE 金額:200) ")))
        << entries[1].toStdString();
    EXPECT_EQ(entries[2], QStringLiteral(u"3 -120 『C1』のデータ合算中にエラーが発生しました。"));
}

TEST_F(GassanRunTest, IndividualCostsByInternalCode)
{
    for (const QString& d : {parent, child1}) {
        execOn(d, QStringLiteral(
                      u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '個別原価使用区分', "
                      u"'整数', '1')"));
        execOn(d, QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', "
                                 u"'個別原価コード桁数', '整数', '1')"));
        execOn(d,
               QStringLiteral("INSERT INTO KOBETU (KOBETUCODE, KOBETUCODESTR, KOBETUNAME) VALUES (7, '0007', 'K7')"));
    }
    // Adding a code makes its rows for every account (the data set's own rule).
    execOn(parent, QStringLiteral("UPDATE KOBETU_KAMOKU SET KAISIZAN=1000 WHERE KOBETUCODE=7 AND KCODE='K100'"));
    execOn(child1,
           QStringLiteral("INSERT INTO KOBETU (KOBETUCODE, KOBETUCODESTR, KOBETUNAME) VALUES (8, '0008', 'K8')"));
    execOn(child1, QStringLiteral("UPDATE KOBETU_KAMOKU SET KAISIZAN=50 WHERE KOBETUCODE=7 AND KCODE='K100'"));
    execOn(child1, QStringLiteral("UPDATE KOBETU_KAMOKU SET KAISIZAN=30 WHERE KOBETUCODE=8 AND KCODE='K100'"));
    open();
    ASSERT_EQ(AccInf.KobetuGenka_Use, 1);
    EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassanTouki))
        << log().join('\n').toStdString();
    EXPECT_EQ(parentRows(QStringLiteral("SELECT KOBETUCODE, KOBETUNAME FROM KOBETU ORDER BY 1")),
              (QStringList{QStringLiteral("7|K7"), QStringLiteral("8|K8")}));
    // Added by internal account code; the new code's rows were made with it.
    EXPECT_EQ(parentRows(QStringLiteral("SELECT KOBETUCODE, KCODE, KAISIZAN FROM KOBETU_KAMOKU WHERE KCODE='K100' "
                                        "ORDER BY 1")),
              (QStringList{QStringLiteral("7|K100|1050"), QStringLiteral("8|K100|30")}));
    // A child without individual costs fails the settings check before any sum.
    const bool ok = ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C2"), child2, brgkDataGassanTouki);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log()[1], QStringLiteral(u"3 -110 個別原価管理区分に違いがありました。"));
}

TEST_F(GassanRunTest, MedicalBusinessKindsMixed)
{
    ctl.reset();
    const QString medParent = root + QStringLiteral("/0004");
    makeDataSet(medParent, Variant::Medical, 2, 1);
    const QString medChild = medParent + QStringLiteral("/01");
    makeDataSet(medChild, Variant::Medical, 10, 0);
    execOn(medChild, QStringLiteral("UPDATE SISETUMST SET MB_JIGYOU = 1 WHERE SCODE = '00'"));
    execOn(medChild, QStringLiteral("UPDATE SISETUMST SET MB_JIGYOU = 2 WHERE SCODE = '01'"));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), medParent, false));
    ASSERT_TRUE(DM->fnGetAccInfo());
    ctl = std::make_unique<TGassanDataCtl>();
    EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("M1"), medChild, brgkDataCheck));
    EXPECT_EQ(
        log()[1],
        QStringLiteral(
            u"3 -110 分散データ内の支店ごとの事業区分が混在しています。（例：「病院」と「老人保健」施設が混在）"));
}

TEST_F(GassanRunTest, OneEntryPerContradiction)
{
    const struct {
        const char* name;
        QStringList childSql, parentSql;
        QString entry;
    } cases[] = {
        {"debit/credit kind",
         {QStringLiteral("UPDATE KAMOKUMST SET DAC=1 WHERE KCODE='K400'")},
         {},
         QStringLiteral(u"科目の貸借区分に違いがありました。（400: SALES）")},
        {"sub-accounts on some branches only",
         {QStringLiteral("DELETE FROM KAMOKU_SZ WHERE SCODE='02' AND HCODE='H1'")},
         {},
         QStringLiteral(u"分散データ内の支店ごとの補助使用区分が混在しています。（100: CASH）")},
        {"sub-accounts in the child only",
         {QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K400', 'H7', 'NEW')"),
          QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K400', 'H7', ' ')"),
          QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('02', 'K400', 'H7', ' ')")},
         {},
         QStringLiteral(u"科目または補助の使用区分に違いがありました。（400: SALES）")},
        {"departments in the consolidated branch only",
         {},
         {QStringLiteral("INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('01', '10')")},
         QStringLiteral(
             u"合算データと分散データの部門使用区分が混在しています。（\"使用する\"と\"使用しない\"が混在）")},
    };
    int n = 0;
    for (const auto& t : cases) {
        ctl.reset();
        if (DM->IBDatabaseDAT.connected())
            DM->IBDatabaseDAT.disconnect();
        const QString c = dir.file(QStringLiteral("case/%1").arg(++n));
        const QString p = c + QStringLiteral("/p");
        makeDataSet(p, Variant::Branches, 2, 1);
        makeDataSet(c + QStringLiteral("/c"), Variant::Branches, 10, 0);
        execOn(c + QStringLiteral("/c"), QStringLiteral("DELETE FROM SIWAKE"));
        for (const QString& sql : t.childSql)
            execOn(c + QStringLiteral("/c"), sql);
        for (const QString& sql : t.parentSql)
            execOn(p, sql);
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), p, false));
        ASSERT_TRUE(DM->fnGetAccInfo());
        ctl = std::make_unique<TGassanDataCtl>();
        EXPECT_FALSE(
            ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C"), c + QStringLiteral("/c"), brgkDataCheck))
            << t.name;
        EXPECT_EQ(log().mid(1),
                  (QStringList{QStringLiteral("3 -110 ") + t.entry,
                               QStringLiteral(u"3 -110 『C』のデータ体系チェック中にエラーが発生しました。")}))
            << t.name;
    }
}

TEST_F(GassanRunTest, BalanceRowsOfACopiedSubAccount)
{
    // The child's new sub-account HN of an account that keeps sub-accounts in both data sets
    // (the consolidated one has HO); the rows it gets in the consolidated data set.
    const auto subAccount = [](const char* kcode, const char* hcode, QStringList branches) {
        QStringList sql{QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('%1', '%2', 'X')")
                            .arg(QLatin1String(kcode), QLatin1String(hcode))};
        for (const QString& b : branches)
            sql << QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('%1', '%2', '%3', ' ')")
                       .arg(b, QLatin1String(kcode), QLatin1String(hcode));
        return sql;
    };
    const struct {
        const char* name;
        Variant variant;
        int bumon;
        const char* kcode;
        QStringList parentSql;
        QString rows;
    } cases[] = {
        {"all accounts, common department 00", Variant::Branches, 2, "K400",
         QStringList{
             QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('00', 'COMMON')"),
             QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K400', ' ', '00')")},
         QStringLiteral(" | |0; |00|100; |10|0;01| |0;01|00|100;01|10|0")},
        {"P/L accounts only: a balance-sheet account", Variant::Branches, 1, "K100",
         QStringList{
             QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K100', ' ', '10')")},
         QStringLiteral(" | |0;01| |0")},
        {"medical: branch \" \" only for department \" \"",
         Variant::Medical,
         2,
         "K400",
         {},
         QStringLiteral(" | |0;01| |0;01|10|0")},
    };
    int n = 0;
    for (const auto& t : cases) {
        ctl.reset();
        if (DM->IBDatabaseDAT.connected())
            DM->IBDatabaseDAT.disconnect();
        const QString c = dir.file(QStringLiteral("rows/%1").arg(++n));
        const QString p = c + QStringLiteral("/p"), k = c + QStringLiteral("/c");
        makeDataSet(p, t.variant, 2, 1);
        makeDataSet(k, t.variant, 10, 0);
        const QStringList branches = t.variant == Variant::Medical
                                         ? QStringList{QStringLiteral("00"), QStringLiteral("01")}
                                         : QStringList{QStringLiteral("01"), QStringLiteral("02")};
        execOn(k, QStringLiteral("DELETE FROM SIWAKE"));
        for (const QString& d : {p, k})
            execOn(d, QStringLiteral("UPDATE ACCDEF1 SET BUMON=%1").arg(t.bumon));
        for (const QString& sql : subAccount(t.kcode, "HN", branches))
            execOn(k, sql);
        for (const QString& sql : subAccount(t.kcode, "HO", {QStringLiteral("01")}) + t.parentSql)
            execOn(p, sql);
        ASSERT_TRUE(DM->fnAccDatConnected(QString(), p, false));
        ASSERT_TRUE(DM->fnGetAccInfo());
        ctl = std::make_unique<TGassanDataCtl>();
        EXPECT_TRUE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C"), k, brgkDataCheck))
            << t.name << "\n"
            << log().join('\n').toStdString();
        EXPECT_EQ(
            parentRows(QStringLiteral("SELECT SCODE, BCODE, HAIBUN01 FROM KAMOKU_SZ WHERE HCODE='HN' ORDER BY 1, 2"))
                .join(QLatin1Char(';')),
            t.rows)
            << t.name << "\n"
            << parentRows(QStringLiteral("SELECT SCODE, BCODE, HAIBUN01 FROM KAMOKU_SZ WHERE HCODE='HN' ORDER BY 1, 2"))
                   .join(QLatin1Char(';'))
                   .toStdString();
    }
}

TEST_F(GassanRunTest, AFailedCheckKeepsTheAlignedMasters)
{
    execOn(child1, QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('30', 'D30')"));
    execOn(child1, QStringLiteral("UPDATE KAMOKUMST SET DAC=1 WHERE KCODE='K400'"));
    open();
    EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C1"), child1, brgkDataGassan));
    EXPECT_EQ(ctl->GassanStatus(), -110);
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // Seen from another attachment: committed.
    EXPECT_EQ(rowsOf(parent, QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE='30'")),
              QStringList{QStringLiteral("D30")});
    EXPECT_EQ(parentRows(QStringLiteral("SELECT DISTINCT KISHU_KOMI FROM KAMOKU_SZ")),
              QStringList{QStringLiteral("300")});
}

// Each step of a child's run that meets a database failure leaves no transaction of the run
// open, on the consolidated data set or on the child, and what the run promised to keep
// stands: the figures as they were before the child, the masters the checks aligned.
TEST_F(GassanRunTest, AFailingStepLeavesNoTransactionOfTheRunOpen)
{
    execOn(child1, childEntry(1, QStringLiteral("2024-04-10"), 100, QStringLiteral("A")));
    execOn(child1, childEntry(2, QStringLiteral("2024-04-11"), 200, QStringLiteral("FAIL")));
    // A department only the child has: the checks align it into the consolidated masters.
    execOn(child1, QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('20', 'D20')"));
    execOn(parent, QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused'"));
    const struct {
        const char* step;
        QString child;
        QString fault; // on the consolidated data set, undone after the case
        QString undo;
        bool raised;      // the failure reaches the caller
        bool alignedKept; // the checks had aligned the masters
    } cases[] = {
        {"checks: the child has no version table", child2, QString(), QString(), true, false},
        {"sums: the consolidated budgets refuse the child's figures", child1,
         QStringLiteral("CREATE TRIGGER T_TEST_MS FOR KAMOKU_MS BEFORE UPDATE AS BEGIN "
                        "IF (NEW.BYOSAN > 0) THEN EXCEPTION E_TEST_REFUSED; END"),
         QStringLiteral("DROP TRIGGER T_TEST_MS"), false, true},
        {"journals: the consolidated journal refuses a line", child1,
         QStringLiteral("CREATE TRIGGER T_TEST_SW FOR SIWAKE BEFORE INSERT AS BEGIN "
                        "IF (NEW.TEKTEXT = 'FAIL') THEN EXCEPTION E_TEST_REFUSED; END"),
         QStringLiteral("DROP TRIGGER T_TEST_SW"), false, true},
    };
    execOn(child2, QStringLiteral("DROP TABLE ACCVERSION"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        if (!c.fault.isEmpty())
            execOn(parent, c.fault);
        open();
        ASSERT_TRUE(ctl->DataGassanClear(QStringLiteral("01"), brgkDataGassan));
        const QStringList cleared = parentRows(kBranchFigures);
        if (c.raised) {
            // The error says which child it met.
            try {
                ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C"), c.child, brgkDataGassan);
                ADD_FAILURE() << "no error";
            } catch (const fb::Error& e) {
                ASSERT_EQ(e.context().size(), 1);
                EXPECT_TRUE(e.context()[0].startsWith(QStringLiteral(u"子データ「C」（")))
                    << e.context()[0].toStdString();
            }
        } else {
            EXPECT_FALSE(ctl->DataGassan(QStringLiteral("01"), QStringLiteral("C"), c.child, brgkDataGassan));
            EXPECT_TRUE(log().join('\n').contains(QStringLiteral("refused"))) << log().join('\n').toStdString();
        }
        EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
        EXPECT_EQ(rowsOf(c.child, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                                 "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION")),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(rowsOf(parent, kBranchFigures), cleared) << log().join('\n').toStdString();
        if (c.alignedKept) {
            EXPECT_EQ(rowsOf(parent, QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE='20'")),
                      QStringList{QStringLiteral("D20")});
        }
        ctl.reset();
        DM->IBDatabaseDAT.disconnect();
        if (!c.undo.isEmpty())
            execOn(parent, c.undo);
    }
}

} // namespace
