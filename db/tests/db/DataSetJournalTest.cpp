// The contracts of the data-set database's procedures, functions and triggers, called the
// way the program calls them.

#include "SchemaFixture.h"

namespace {

using namespace schematest;

// The journal writer's parameter list, exactly as it sends it.
const QString kParams = QStringLiteral(
    ":HIZUKE,:MNUM,:KESSAN,:SDAYNUM,:MDAYNUM,:DNUM,:SNUM,:SCODE,:L_KGROUP,:L_KCODE,:L_HCODE,:L_BCODE,:L_KNAME,"
    ":L_HNAME,:L_BNAME,:L_TAXCODE,:L_TAXUH,:L_TAXDC,:L_NUK,:L_ZEI,:L_RIT,:L_SIKIN,:R_KGROUP,:R_KCODE,:R_HCODE,"
    ":R_BCODE,:R_KNAME,:R_HNAME,:R_BNAME,:R_TAXCODE,:R_TAXUH,:R_TAXDC,:R_NUK,:R_ZEI,:R_RIT,:R_SIKIN,:KINGAKU,"
    ":ZEIGAKU,:ZEIRITUNO,:AUTCALCU,:TAXCALCU,:OLDRATE,:TEKCODE,:TEKTEXT,:TORCODE,:TORTEXT, :FUSEN1,:FUSEN2,"
    ":FUSEN3,:FUSEN4,:FUSEN5,:CTIME,:COMMENT,:AO_COMMENT,:LINKKEY,:LINKKUB,:LINKREC,:LOCALFLG,:Reserve1,"
    ":Reserve2,:OPNCODE ");

// One line of an entry; bind sends `user` as the L_/R_KCODE parameter, and the stored line shows
// the KAMOKUMST KCODE that carries that USERCODE (100 becomes K100). `net` and `tax` become
// currency through `Currency::fromUnits`.
struct Side {
    QString kgroup, user, hcode, bcode;
    // Defaults match the TAXMST row seeded with TAX_UH 0, which `sale()` keeps for the debit line.
    int taxcode = 910, taxuh = 0;
    qint64 net = 0, tax = 0; // whole yen
};

// Defaults point at month 1 and branch "01", the SISETUMST row that SetUp seeds and that KAMOKU_SZ
// is registered under.
struct Entry {
    QDate date{2024, 4, 10};
    int mnum = 1;
    QString scode = QStringLiteral("01");
    Side debit, credit;
    qint64 amount = 0, tax = 0;
    QString linkkey;
    int linkkub = 0;
};

class DataSetJournal : public SchemaTest {
protected:
    // Seeds the masters that journal lines are checked against: tax codes, the blank and "01"
    // branches, the blank department and three accounts. It commits at the end so each test starts
    // from those rows with no transaction open.
    void SetUp() override
    {
        open(DatabaseKind::DataSet);
        exec(QStringLiteral("INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (910, '対象外', 0)"));
        exec(QStringLiteral("INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (110, '課税売上', 1)"));
        exec(QStringLiteral("INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (510, '課税仕入', 2)"));
        exec(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('', '全社')"));
        exec(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', '本店')"));
        exec(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES (' ', '')"));
        account(QStringLiteral("K100"), QStringLiteral("100"), QStringLiteral("現金"), QStringLiteral("1100"));
        account(QStringLiteral("K400"), QStringLiteral("400"), QStringLiteral("売上高"), QStringLiteral("4100"));
        account(QStringLiteral("K500"), QStringLiteral("500"), QStringLiteral("仕入高"), QStringLiteral("5100"));
        tr.commit();
    }

    // One account in all the tables a posting needs: the master row, its blank sub-account (HCODE
    // ' ') and its balance row for branch "01" with blank sub-account and department. The tests
    // below read the derived KAMOKU_MS, KAKOZAN and KAMOKU_TAX rows created from this.
    void account(const QString& kcode, const QString& user, const QString& name, const QString& group)
    {
        exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM0, GROUPM1, GROUPM2, USE) "
                            "VALUES ('%1', '%2', '%3', '%4', '%4', '%4', 1)")
                 .arg(kcode, user, name, group));
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('%1', ' ', '')").arg(kcode));
        exec(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', '%1', ' ', ' ')")
                 .arg(kcode));
    }

    // Debit goes to the L_ parameters and credit to the R_ parameters; the fields listed at the
    // second loop are sent as 0. KNAME, TEKTEXT and OPNCODE get fixed values, and the tests later
    // expect 100000012 back as OPCODE on the written lines.
    static void bind(fb::Statement& s, const Entry& e)
    {
        s.paramByName(QStringLiteral("HIZUKE")).setDate(e.date);
        s.paramByName(QStringLiteral("MNUM")).setInteger(e.mnum);
        s.paramByName(QStringLiteral("SCODE")).setString(e.scode);
        for (const auto& [prefix, side] :
             {std::pair{QStringLiteral("L_"), &e.debit}, std::pair{QStringLiteral("R_"), &e.credit}}) {
            s.paramByName(prefix + QStringLiteral("KGROUP")).setString(side->kgroup);
            s.paramByName(prefix + QStringLiteral("KCODE")).setString(side->user);
            s.paramByName(prefix + QStringLiteral("HCODE")).setString(side->hcode);
            s.paramByName(prefix + QStringLiteral("BCODE")).setString(side->bcode);
            s.paramByName(prefix + QStringLiteral("KNAME")).setString(QStringLiteral("名"));
            s.paramByName(prefix + QStringLiteral("TAXCODE")).setInteger(side->taxcode);
            s.paramByName(prefix + QStringLiteral("TAXUH")).setInteger(side->taxuh);
            s.paramByName(prefix + QStringLiteral("NUK")).setCurrency(Currency::fromUnits(side->net));
            s.paramByName(prefix + QStringLiteral("ZEI")).setCurrency(Currency::fromUnits(side->tax));
            // The rate is 10 only when the side carries tax, so the debit line of `sale()` (tax 0)
            // sends 0 and the credit line sends 10.
            s.paramByName(prefix + QStringLiteral("RIT")).setCurrency(Currency::fromUnits(side->tax ? 10 : 0));
        }
        s.paramByName(QStringLiteral("KINGAKU")).setCurrency(Currency::fromUnits(e.amount));
        s.paramByName(QStringLiteral("ZEIGAKU")).setCurrency(Currency::fromUnits(e.tax));
        s.paramByName(QStringLiteral("TEKTEXT")).setString(QStringLiteral("摘要"));
        s.paramByName(QStringLiteral("LINKKEY")).setString(e.linkkey);
        s.paramByName(QStringLiteral("LINKKUB")).setInteger(e.linkkub);
        s.paramByName(QStringLiteral("OPNCODE")).setInteger(100000012);
        for (const char* zero :
             {"KESSAN",  "SDAYNUM",   "MDAYNUM",  "DNUM",     "SNUM",    "L_TAXDC",  "R_TAXDC",  "L_SIKIN",
              "R_SIKIN", "ZEIRITUNO", "AUTCALCU", "TAXCALCU", "OLDRATE", "TEKCODE",  "TORCODE",  "FUSEN1",
              "FUSEN2",  "FUSEN3",    "FUSEN4",   "FUSEN5",   "LINKREC", "LOCALFLG", "Reserve1", "Reserve2"})
            s.paramByName(QString::fromLatin1(zero)).setInteger(0);
    }

    // Writes a new entry as the journal writer does; answers "NEWREC|NEWSWKREC|NEWSDAYNUM|NEWSITREC".
    QString insertEntry(const Entry& e)
    {
        // Opens a transaction only when none is open, so a test's later inserts, updates and reads
        // share the same one.
        if (!tr.inTransaction())
            tr.startTransaction();
        fb::Query q(&db, &tr);
        q.setSql(QStringLiteral("SELECT NEWREC,NEWSWKREC,NEWSDAYNUM,NEWSITREC FROM SP_SIWAKE_INS(") + kParams +
                 QLatin1Char(')'));
        bind(q, e);
        q.open();
        // Each output is read as an integer and joined with '|'. For example, the first sale gives
        // "1|1|0|1".
        return QStringLiteral("%1|%2|%3|%4")
            .arg(q.field(0).asInteger())
            .arg(q.field(1).asInteger())
            .arg(q.field(2).asInteger())
            .arg(q.field(3).asInteger());
    }

    // Corrects a stored entry; answers "NEWREC|NEWSWKREC|NEWSWKNO|UPREC|NEWSDAYNUM".
    QString updateEntry(int rec, int swkrec, int swkno, int delflg, const Entry& e)
    {
        // No transaction is started here; every call in these tests follows an `insertEntry`,
        // which leaves one open.
        fb::Query q(&db, &tr);
        q.setSql(QStringLiteral("SELECT NEWREC,NEWSWKREC,NEWSWKNO,UPREC,NEWSDAYNUM FROM SP_SIWAKE_UPD(") +
                 QStringLiteral(":REC,:SWKREC,:SWKNO,:DELFLG,") + kParams + QLatin1Char(')'));
        bind(q, e);
        q.paramByName(QStringLiteral("REC")).setInteger(rec);
        q.paramByName(QStringLiteral("SWKREC")).setInteger(swkrec);
        q.paramByName(QStringLiteral("SWKNO")).setInteger(swkno);
        q.paramByName(QStringLiteral("DELFLG")).setInteger(delflg);
        q.open();
        QStringList out;
        // Five outputs in SELECT order. UPREC is the fourth, at index 3, which the tests pick out
        // with section(3, 3).
        for (int i = 0; i < 5; ++i)
            out << QString::number(q.field(i).asInteger());
        return out.join(QLatin1Char('|'));
    }

    // A cash sale of 1,100 yen including 100 yen received tax: 現金 / 売上高.
    static Entry sale(qint64 net = 1000, qint64 tax = 100)
    {
        // The debit carries the gross amount with no tax, and the credit carries net and tax
        // separately. For example, `sale(2000, 200)` gives a debit of 2200, a credit of 2000 net
        // plus 200 tax, KINGAKU 2200 and ZEIGAKU 200.
        Entry e;
        e.debit = Side{QStringLiteral("1100"), QStringLiteral("100"), QString(), QString(), 910, 0, net + tax, 0};
        e.credit = Side{QStringLiteral("4100"), QStringLiteral("400"), QString(), QString(), 110, 1, net, tax};
        e.amount = net + tax;
        e.tax = tax;
        return e;
    }

    // Only branch "01" rows with a non-zero figure, ordered by KCODE. After an unposting the list
    // is empty, not a list of zero rows.
    QStringList monthlySums(int mnum = 1)
    {
        return rows(
            QStringLiteral("SELECT KCODE,KAR_NUK,KAR_TAX,KAS_NUK,KAS_TAX FROM KAMOKU_MS WHERE SCODE='01' "
                           "AND MNUM=%1 AND (KAR_NUK<>0 OR KAR_TAX<>0 OR KAS_NUK<>0 OR KAS_TAX<>0) ORDER BY KCODE")
                .arg(mnum));
    }
};

TEST_F(DataSetJournal, ANewBalanceRowGetsItsPeriodPastAndTaxRows)
{
    // SetUp wrote none of these rows directly. One KAMOKU_SZ row per account is expected to yield
    // 16 KAMOKU_MS rows, KAKOZAN rows for NENDO 0, 1 and 2, and 32 KAMOKU_TAX rows for the branch.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KAMOKU_MS WHERE KCODE='K100'")), QStringLiteral("16"));
    EXPECT_EQ(rows(QStringLiteral("SELECT NENDO FROM KAKOZAN WHERE KCODE='K100' ORDER BY NENDO")),
              (QStringList{"0", "1", "2"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KAMOKU_TAX WHERE SCODE='01' AND BCODE=' '")),
              QStringLiteral("32"));
}

TEST_F(DataSetJournal, WritingAnEntryStoresBothLinesAndPostsThem)
{
    // The outputs are NEWREC 1, NEWSWKREC 1, NEWSDAYNUM 0 and NEWSITREC 1.
    EXPECT_EQ(insertEntry(sale()), QStringLiteral("1|1|0|1"));
    // The procedure writes two lines: TAISHAKU 1 for the debit (K100 against K400, gross 1100) and
    // TAISHAKU 2 for the credit (K400 against K100, net 1000). Both share SWKREC 1, the REC of the
    // first line.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC,SWKREC,SWKNO,TAISHAKU,DELFLG,KCODE,R_KCODE,HCODE,BCODE,NUK,OPCODE "
                                  "FROM SIWAKE ORDER BY REC")),
              (QStringList{QStringLiteral("1|1|1|1|0|K100|K400|||1100|100000012"),
                           QStringLiteral("2|1|1|2|0|K400|K100|||1000|100000012")}));
    // K100 gets the 1100 in KAR_NUK; K400 gets the 1000 in KAS_NUK and the 100 in KAS_TAX. No
    // other account of branch "01" moves.
    EXPECT_EQ(monthlySums(), (QStringList{QStringLiteral("K100|1100|0|0|0"), QStringLiteral("K400|0|0|1000|100")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT KKUBUN,KAR,KAS FROM KAMOKU_TAX WHERE KAR<>0 OR KAS<>0")),
              QStringList{QStringLiteral("1|0|100")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE='01'")), QStringLiteral("1"));
    // The view maps both KCODE columns back to user codes and shows SHONIN_OPCODE 0 while no
    // approval is recorded.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC,USERCODE,R_USERCODE,SHONIN_OPCODE FROM SIWAKE_VIEW ORDER BY REC")),
              (QStringList{QStringLiteral("1|100|400|0"), QStringLiteral("2|400|100|0")}));

    // The second entry takes RECs 3 and 4, so its SWKREC is 3. SITREC counts per branch and goes 1
    // then 2, and SIWAKECOUNT follows it.
    EXPECT_EQ(insertEntry(sale(2000, 200)), QStringLiteral("3|3|0|2")) << "the branch numbers its entries";
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE='01'")), QStringLiteral("2"));
}

TEST_F(DataSetJournal, AnUnknownAccountCodeIsRefusedAndNothingIsWritten)
{
    // Only the credit's user code is unknown; the debit is valid, so the refusal has to cover the
    // whole entry.
    Entry e = sale();
    e.credit.user = QStringLiteral("999");
    try {
        insertEntry(e);
        FAIL() << "accepted";
    } catch (const fb::Error& error) {
        // The error text has to name the rejected code so the user can see which account failed.
        EXPECT_TRUE(error.text().contains(QStringLiteral("999"))) << error.text().toStdString();
    }
    // Neither line survives, not even the debit that resolved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SIWAKE")), QStringLiteral("0"));
}

TEST_F(DataSetJournal, TheDayNumberFollowsTheHighestOfItsDate)
{
    // Only the day-number output, the third field, is checked here.
    insertEntry(sale());
    EXPECT_EQ(insertEntry(sale()).section(QLatin1Char('|'), 2, 2), QStringLiteral("0"))
        << "0 while the date has only 0";
    // Raising the stored day number of the first entry to 4 shows that the next entry on the same
    // date takes 4 + 1 = 5.
    exec(QStringLiteral("UPDATE SIWAKE SET SDAYNUM=4 WHERE SWKREC=1"));
    EXPECT_EQ(insertEntry(sale()).section(QLatin1Char('|'), 2, 2), QStringLiteral("5"));
}

TEST_F(DataSetJournal, ACorrectionReplacesTheEntryAndReposts)
{
    insertEntry(sale());
    // Returns new RECs 3 and 4 under SWKREC 3, SWKNO 1 and UPREC 1. The old pair is kept with
    // DELFLG 2 rather than removed.
    EXPECT_EQ(updateEntry(1, 1, 1, 0, sale(2000, 200)), QStringLiteral("3|3|1|1|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT REC,SWKREC,SWKNO,DELFLG FROM SIWAKE ORDER BY REC")),
              (QStringList{"1|1|1|2", "2|1|1|2", "3|3|1|0", "4|3|1|0"}));
    // The sums reflect only the new version (2200 / 2000 + 200). The old lines were unposted, and
    // the figures were not added on top of 1100.
    EXPECT_EQ(monthlySums(), (QStringList{QStringLiteral("K100|2200|0|0|0"), QStringLiteral("K400|0|0|2000|200")}));
    // A correction does not count as a further entry for the branch.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE='01'")), QStringLiteral("1"));

    // A second correction of the version read before: corrected meanwhile, here is the current one.
    EXPECT_EQ(updateEntry(1, 1, 1, 0, sale(5, 0)), QStringLiteral("3|3|1|-2|0"));
    // A line that does not exist: nothing to correct.
    EXPECT_EQ(updateEntry(77, 77, 77, 0, sale(5, 0)).section(QLatin1Char('|'), 3, 3), QStringLiteral("-1"));
    // Neither refused correction wrote lines: still the two old and two new.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SIWAKE")), QStringLiteral("4"));
}

TEST_F(DataSetJournal, DeletingAndRestoringAnEntryUnpostsAndReposts)
{
    insertEntry(sale());
    // The result plus one is 1, meaning RESULT 0; the second argument becomes the OPCODE of both
    // lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT RESULT+1 AS RES FROM SP_SIWAKE_DEL(1, 100000025)")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT DELFLG,OPCODE FROM SIWAKE")), QStringList{"1|100000025"});
    // Deleting unposts both lines, so no non-zero monthly figure is left for the branch.
    EXPECT_TRUE(monthlySums().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE='01'")), QStringLiteral("0"));
    // A repeat call on the same REC answers RESULT -1 and changes nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT RESULT+1 AS RES FROM SP_SIWAKE_DEL(1, 100000025)")), QStringList{"0"})
        << "nothing left to delete";
    EXPECT_EQ(updateEntry(1, 1, 1, 0, sale()).section(QLatin1Char('|'), 3, 3), QStringLiteral("-1"))
        << "a deleted entry is not corrected";

    // The restore is a plain UPDATE of SIWAKE, not a procedure call, so the re-posting and the
    // count of 1 come from the table itself reacting to DELFLG.
    exec(QStringLiteral("UPDATE SIWAKE SET DELFLG=0,OPCODE=100000012,SDAYNUM=0 WHERE SWKREC=1"));
    EXPECT_EQ(monthlySums().size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE='01'")), QStringLiteral("1"));
}

TEST_F(DataSetJournal, LinkKeysWrittenToTheLinkTableShowInTheViewAndTheLines)
{
    Entry e = sale();
    e.linkkub = 7;
    e.linkkey = QStringLiteral("01;ROW=3");
    // The link key and kind travel with the entry through SP_SIWAKE_INS.
    insertEntry(e);
    // The renaming of a department code in daily-report link keys, as the data module does it.
    const QStringList found = rows(QStringLiteral("SELECT SWKREC,LINKKEY FROM SIWAKE_VIEW WHERE (TAISHAKU=1) AND "
                                                  "(LINKKUB=7) AND (LINKKEY LIKE '01;%') ORDER BY SWKREC"));
    // The view is filtered on TAISHAKU=1 so each entry appears once. ASSERT stops the test if the
    // key was not stored, since the steps below rename it.
    ASSERT_EQ(found, QStringList{QStringLiteral("1|01;ROW=3")});
    // Only SIWAKE2 is written, yet both the view and SIWAKE show the new key on every line.
    exec(QStringLiteral("UPDATE SIWAKE2 SET LINKKEY='02;ROW=3' WHERE (SWKREC=1)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT LINKKEY FROM SIWAKE_VIEW")),
              QStringList{QStringLiteral("02;ROW=3")});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT LINKKEY FROM SIWAKE")), QStringList{QStringLiteral("02;ROW=3")});
    EXPECT_EQ(monthlySums().size(), 2) << "a link change does not touch the sums";

    // Approval fields go to SIWAKE2 by SWKREC, and the view shows them on both lines of the entry
    // (count 2).
    exec(QStringLiteral("UPDATE SIWAKE2 SET SHONIN_OPCODE=100000025,SHONIN_NAME='承認者',"
                        "SHONIN_HIZUKE=TIMESTAMP '2024-05-01 10:00:00' WHERE SWKREC=1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SIWAKE_VIEW WHERE (SHONIN_OPCODE <> 0)")),
              QStringLiteral("2"));
}

TEST_F(DataSetJournal, GeneratorsFollowTheDataAfterALoad)
{
    insertEntry(sale());
    // Fakes a loaded entry whose branch sequence number is far above what any generator has
    // issued.
    exec(QStringLiteral("UPDATE SIWAKE SET SITREC=40 WHERE SWKREC=1"));
    exec(QStringLiteral("INSERT INTO KS_SISAN (REC, KCODE, GSHOUHOU) VALUES (12, 'K100', 1)"));
    // The REC generator is rewound first, so a result of 2 proves INIT_GENERATOR recomputes from
    // the data. SET GENERATOR is sent through `executeImmediate`, not the test's transaction.
    db.executeImmediate(QStringLiteral("SET GENERATOR SIWAKE_REC_GEN TO 0;"));
    exec(QStringLiteral("EXECUTE PROCEDURE INIT_GENERATOR;"));
    // Expected after the rebuild: the REC generator at 2, the highest REC; SIWAKE01_GEN at 40 from
    // branch "01"; SIWAKE02_GEN at 0 with no data; KSSISAN_GEN at 12 from the KS_SISAN row.
    EXPECT_EQ(rows(QStringLiteral("SELECT GEN_ID(SIWAKE_REC_GEN,0), GEN_ID(SIWAKE01_GEN,0), GEN_ID(SIWAKE02_GEN,0), "
                                  "GEN_ID(KSSISAN_GEN,0) FROM RDB$DATABASE")),
              QStringList{QStringLiteral("2|40|0|12")});
}

TEST_F(DataSetJournal, PastBalancesRefreshTheBalanceRowWhenTheSwitchIsSet)
{
    // With the switch set, NENDO 0 pushes KOMIZAN_1 + KOMIZAN_2 = 100 + (-30) = 70 into the
    // balance row.
    exec(QStringLiteral("UPDATE KAKOZAN SET KOMIZAN_1=100,KOMIZAN_2=-30,TRIGGER_SWITCH=1 "
                        "WHERE NENDO=0 AND KCODE='K100'"));
    // The same switch on NENDO 1 leaves the figure at 70, so only NENDO 0 feeds KAMOKU_SZ.KAKOZAN.
    exec(QStringLiteral("UPDATE KAKOZAN SET KOMIZAN_1=999,TRIGGER_SWITCH=1 WHERE NENDO=1 AND KCODE='K100'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KAKOZAN FROM KAMOKU_SZ WHERE KCODE='K100'")), QStringLiteral("70"));
    // The sum over all balance rows is also 70, which shows no other account picked up a figure.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(F_Doubleabs(KAKOZAN)) AS ITEMSUM FROM KAMOKU_SZ")),
              QStringLiteral("70"));
    // Zeroing NENDO 0 with the switch off leaves the 70 in place.
    exec(QStringLiteral("UPDATE KAKOZAN SET KOMIZAN_1=0,KOMIZAN_2=0,TRIGGER_SWITCH=0 WHERE NENDO=0 AND KCODE='K100'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KAKOZAN FROM KAMOKU_SZ WHERE KCODE='K100'")), QStringLiteral("70"))
        << "without the switch the figure stays";
}

TEST_F(DataSetJournal, FunctionsAnswerAbsoluteValueAndTrimmedText)
{
    // Blanks go at both ends; a full-width space is text.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_Doubleabs(-12.3456), F_Doubleabs(7), '[' || F_LRTrim('  借地　 ') || ']' "
                                  "FROM RDB$DATABASE")),
              QStringList{QStringLiteral("12.3456|7|[借地　]")});
    // The same trim applied to stored column text, the way the program's migration statements use
    // it.
    exec(QStringLiteral("INSERT INTO UTIWAKE06 (KUBUN) VALUES ('  売掛  ')"));
    exec(QStringLiteral("UPDATE UTIWAKE06 SET KUBUN=F_LRTrim(KUBUN)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT '[' || KUBUN || ']' FROM UTIWAKE06")), QStringLiteral("[売掛]"));
}

TEST_F(DataSetJournal, ClosingAScreenRemovesItsHistoryRow)
{
    // Two rows with the same OPCODE and PC but different job names, so the delete has to tell them
    // apart by job name.
    exec(QStringLiteral(
        "INSERT INTO OPINF(OPCODE,JOBNAME,PCNAME,OPENTIME) VALUES(100000012,'翌年度更新','PC1',CURRENT_TIMESTAMP)"));
    exec(QStringLiteral(
        "INSERT INTO OPINF(OPCODE,JOBNAME,PCNAME,OPENTIME) VALUES(100000012,'繰越残高調整','PC1',CURRENT_TIMESTAMP)"));
    // Removes only the row for the named job; the third argument is passed as the procedure
    // expects but has no visible effect here.
    exec(QStringLiteral("EXECUTE PROCEDURE OPINF_DELETE(100000012,'翌年度更新','正常終了')"));
    EXPECT_EQ(rows(QStringLiteral("SELECT JOBNAME FROM OPINF")), QStringList{QStringLiteral("繰越残高調整")});
}

TEST_F(DataSetJournal, NewIndividualCostCodesGetAnOpeningRowPerAccount)
{
    // A new cost code gets one KOBETU_KAMOKU row for each of the three accounts from SetUp, each
    // starting at KAISIZAN 0.
    exec(QStringLiteral(
        "INSERT INTO KOBETU(KOBETUCODE,KOBETUCODESTR,KOBETUNAME,KURIKOSIKUBUN) VALUES(7,'0007','工事A',0)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT KCODE,KAISIZAN FROM KOBETU_KAMOKU WHERE KOBETUCODE=7 ORDER BY KCODE")),
              (QStringList{"K100|0", "K400|0", "K500|0"}));
    // The generated rows accept ordinary updates; this adds 500 to one account only.
    exec(QStringLiteral("UPDATE KOBETU_KAMOKU SET KAISIZAN=KAISIZAN+500 WHERE KOBETUCODE=7 AND KCODE='K500'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT KAISIZAN FROM KOBETU_KAMOKU WHERE KOBETUCODE=7 AND KCODE='K500'")),
              QStringLiteral("500"));
}

TEST_F(DataSetJournal, NewMastersGetTheirNextNumbersAndChangeTimes)
{
    // REC follows insertion order of the accounts in SetUp, and no insert wrote an RTIME, yet
    // every row has one.
    EXPECT_EQ(rows(QStringLiteral("SELECT KCODE,REC FROM KAMOKUMST ORDER BY KCODE")),
              (QStringList{"K100|1", "K400|2", "K500|3"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KAMOKUMST WHERE RTIME IS NULL")), QStringLiteral("0"));
    exec(QStringLiteral("INSERT INTO TEKDICTI (SCODE) VALUES ('01')"));
    // Two inserts with the same CREC and SCODE get TEKCODE 1 and 2; neither supplies a TEKCODE.
    exec(QStringLiteral("INSERT INTO TEKDIC (CREC, SCODE) VALUES (1, '01')"));
    exec(QStringLiteral("INSERT INTO TEKDIC (CREC, SCODE) VALUES (1, '01')"));
    EXPECT_EQ(rows(QStringLiteral("SELECT TEKCODE FROM TEKDIC ORDER BY TEKCODE")), (QStringList{"1", "2"}));
}

TEST_F(DataSetJournal, TheProgramsStatementsPrepare)
{
    // Statements the program sends (as it builds them), against the schema: every
    // table, view, column and procedure they name must be there, and no name ambiguous.
    const char* statements[] = {
        "SELECT * FROM ACCDEF1",
        "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC",
        "SELECT CAST('NOW' AS TIMESTAMP) SYSDATE FROM ACCDEF1 WHERE REC=1",
        "SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE) WHERE A.KNAME=:NAME",
        "SELECT COUNT(*) AS RECCNT FROM SISETUMST WHERE (XSTR LIKE '%RENDOCODE=%') AND (SCODE<>'')",
        "SELECT TAX_CODE,TAX_REC,TAX_GNAM,TAX_NAME,TAX_HOUSIKI,TAX_UH,TAX_DAC,TAX_NAME2 FROM TAXMST ORDER BY TAX_CODE",
        "SELECT SUM(KOMIZAN_1+NUKIZAN_1+KOMIZAN_2+NUKIZAN_2) AS SUMVALUE FROM KAKOZAN "
        "WHERE (NENDO=0) AND (SCODE=:SCODE) AND (BCODE<>'')",
        "SELECT SUM(F_Doubleabs(KAR_NUK)+F_Doubleabs(KAS_NUK)) AS ITEMSUM FROM KAMOKU_MS WHERE (MNUM>=1 AND MNUM<=19)",
        "SELECT COUNT(SCODE) AS RECCNT,SUM(F_Doubleabs(KISHU_KOMI))+SUM(F_Doubleabs(KISHU_NUKI)) AS KAISISUM FROM "
        "KAMOKU_SZ",
        "SELECT COUNT(SWKREC) AS RECCNT FROM KAKOSIWAKE2_VIEW WHERE (DELFLG=0) AND (TAISHAKU=1) AND (LINKKUB=:LINKKUB) "
        "AND (MNUM=16)",
        "SELECT COUNT(REC) AS RECCNT FROM KAKOSIWAKE1_VIEW WHERE (DELFLG=0) AND (SHONIN_HIZUKE IS NOT NULL)",
        "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) "
        "WHERE OD.OPCODE=:OPCODE",
        "SELECT DISTINCT GROUPM0,KCODE,USERCODE,KNAME,BPFLG,KKANA,KTAX_LCODE,KTAX_RCODE,KZEIRITUKBN FROM KAMOKU_VIEW2 "
        "WHERE (SCODE=:SCODE) ORDER BY GROUPM0,USERCODE",
        "SELECT FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,FCOMMENT FROM MYNUMBER_LOG "
        "ORDER BY FHIZUKE DESC,FSERIAL,FOPCODE",
        "SELECT KS.*,K.KNAME FROM KS_SISAN KS INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE) WHERE (KS.GSHOUHOU=5) "
        "AND (KS.SYUTODATE>=:KIKAN1 AND KS.SYUTODATE<=:KIKAN2) ORDER BY KS.KANRI,KS.REC",
        // The balance engine's layout-0 statement names GROUPM1 and GROUPM2 unqualified.
        "SELECT DISTINCT KM.GROUPM1,KM.GROUPM2 ,GROUPM1 AS GROUPR1,GROUPM2 AS GROUPR2,GROUPM1 AS GROUPM3 "
        ",KM.KCODE,KM.USERCODE,KM.KNAME,KM.BPFLG,KM.DAC FROM  KAMOKU_SZ MAIN "
        "INNER JOIN SISETUMST SM ON(MAIN.SCODE=SM.SCODE) INNER JOIN BUMONMST  BM ON(MAIN.BCODE=BM.BCODE) "
        "INNER JOIN KAMOKUMST KM ON(MAIN.KCODE=KM.KCODE) "
        "INNER JOIN HOJOMST   HM ON(MAIN.KCODE=HM.KCODE AND MAIN.HCODE=HM.HCODE) ORDER BY KM.GROUPM1,KM.USERCODE",
        "SELECT MS.MNUM,SUM(MS.BYOSAN) AS YOSAN1,SUM(MS.BYOSAN2) AS YOSAN2,SUM(MS.BYOSAN3) AS YOSAN3, "
        "SUM(CASE MS.RW_JISSEKI_KBN WHEN 1 THEN MS.RW_JISSEKI ELSE 0 END) AS JISSEKI, "
        "SUM(MS.RW_JISSEKI_KBN) AS JISSEKI_KBN FROM KAMOKU_MS MS INNER JOIN KAMOKUMST KM ON (MS.KCODE=KM.KCODE) "
        "WHERE (MS.KCODE=:KCODE) GROUP BY MS.MNUM",
        "SELECT MNUM,SUM(KAR) AS SUM_KARI_TAX,SUM(KAS) AS SUM_KASI_TAX FROM KAMOKU_TAX WHERE (KKUBUN=:KKUBUN) "
        "AND (SCODE IN ('01')) AND (BCODE IN ('00')) GROUP BY MNUM ORDER BY MNUM",
        "SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( DH_JIGYOU,16 ) ORDER BY KGROUP ",
        "SELECT A4.REC,A4.KGROUP,A4.SUBREC,A4.KNAME1,KM.GROUPM1,KM.GROUPM2,KM.GROUPM2,KM.GROUPR1,KM.GROUPR2,KM.GROUPM3 "
        ",KM.KCODE,KM.USERCODE,KM.KNAME,KM.BPFLG,KM.DAC FROM EXTERA4 A4 INNER JOIN KAMOKUMST KM ON (A4.REC=KM.EXT1_A4) "
        "ORDER BY A4.KGROUP,A4.SUBREC,KM.USERCODE",
        "SELECT S.REC,S.SWKREC,S.SWKNO,S.DELFLG,S.TAISHAKU,S.HIZUKE,S.MNUM,S.KESSAN,S.DNUM,S.SNUM,S.SDAYNUM,S.MDAYNUM,"
        "S.SCODE,S.SITREC,S.KGROUP,S.KCODE,K1.USERCODE,S.HCODE,S.BCODE,S.KNAME,S.HNAME,S.BNAME,S.TAXCODE,S.TAXUH,"
        "S.TAXDC,S.NUK,S.ZEI,S.RIT,S.SIKIN,S.R_KGROUP,S.R_KCODE,K2.USERCODE AS R_USERCODE,S.R_HCODE,S.R_BCODE,"
        "S.R_KNAME,S.R_HNAME,S.R_BNAME,S.R_TAXCODE,S.R_TAXUH,S.R_TAXDC,S.R_NUK,S.R_ZEI,S.R_RIT,S.R_SIKIN,S.KINGAKU,"
        "S.ZEIGAKU,S.ZEIRITUNO,S.AUTCALCU,S.TAXCALCU,S.OLDRATE,S.TEKCODE,S.TEKTEXT,S.TORCODE,S.TORTEXT,S.FUSEN1,"
        "S.FUSEN2,S.FUSEN3,S.FUSEN4,S.FUSEN5,S.CTIME,S.COMMENT,S.AO_COMMENT,S.LINKKEY,S.LINKKUB,S.LINKREC,S.LOCALFLG,"
        "S.RESERVE1,S.RESERVE2,S.RTIME,S.OPCODE,NULL AS SHONIN_HIZUKE,0 AS SHONIN_OPCODE, '' AS SHONIN_NAME "
        "FROM SIWAKE S INNER JOIN KAMOKUMST K1 ON (S.KCODE = K1.KCODE) INNER JOIN KAMOKUMST K2 ON (S.R_KCODE = "
        "K2.KCODE) "
        "WHERE S.REC=:REC",
        "SELECT HIZUKE,KESSAN,SDAYNUM,DNUM,SNUM,'01' AS SCODE,KGROUP,KCODE,USERCODE,HCODE,BCODE,TAXCODE,RIT,R_KGROUP,"
        "R_KCODE,R_USERCODE,R_HCODE,R_BCODE,R_TAXCODE,R_RIT,KINGAKU,ZEIGAKU,ZEIRITUNO,AUTCALCU,TAXCALCU,OLDRATE,"
        "TEKTEXT,TORTEXT,FUSEN1,FUSEN2,LINKKEY,LINKKUB,LINKREC,CTIME,RTIME,COMMENT,AO_COMMENT,KNAME,HNAME,BNAME,SIKIN,"
        "R_KNAME,R_HNAME,R_BNAME,R_SIKIN,SHONIN_OPCODE,SHONIN_NAME,SHONIN_HIZUKE FROM SIWAKE_VIEW "
        "WHERE (DELFLG=0)AND(TAISHAKU=1)",
        "UPDATE KAKOZAN SET KISHU=KISHU+:KISHU,KOMIZAN_1=KOMIZAN_1+:KOMIZAN_1,NUKIZAN_1=NUKIZAN_1+:NUKIZAN_1,"
        "IKKATSU_1=IKKATSU_1+:IKKATSU_1,TRIGGER_SWITCH=1 WHERE NENDO=:UP_NENDO AND SCODE=:UP_SCODE AND "
        "KCODE=(SELECT KCODE FROM KAMOKUMST WHERE USERCODE=:UP_KCODE) AND HCODE=:UP_HCODE AND BCODE=:UP_BCODE",
        "UPDATE KAMOKU_MS SET KAR_NUK=0,KAR_TAX=0,KAS_NUK=0,KAS_TAX=0,BYOSAN=0,BYOSOKU=0,RYOSAN=0,KAR_IKKATSU=0,"
        "KAS_IKKATSU=0",
        "INSERT INTO HOJOMST(KCODE,HCODE,HNAME,HKANA,REC,TAX_LCODE,TAX_RCODE,TAX_NUM,BPFLG,XSTR,RTIME,OPCODE) "
        "VALUES(:KCODE,:HCODE,:HNAME,:HKANA,:REC,:TAX_LCODE,:TAX_RCODE,:TAX_NUM,:BPFLG,:XSTR,:RTIME,:OPCODE)",
        "SELECT "
        "SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE,SI.SNAME,KM.KCODE,KM.USERCODE,KM.REC,KM.GROUPM1,KM.GROUPM2,KM.KNAME,"
        "KM.BLDAC,KM.DAC,KM.DELFLG,KM.TAX_LCODE,KM.TAX_RCODE,KM.FUN_LCODE,KM.FUN_RCODE,KM.HOJOSW,KM.BPFLG,KM.KEIHKUBU,"
        "KM.EXT1_A4,KM.EXT1_A3,KM.EXT1_KS,HM.HNAME,HM.REC AS H_REC,HM.TAX_LCODE AS H_TAX_LCODE,HM.TAX_RCODE AS "
        "H_TAX_RCODE,HM.BPFLG,HM.SIME,HM.SAITO,HM.CoDATE,HM.GENDO,HM.WARIAISW,HM.WARI1,HM.WARI2,HM.WARI3,HM.TEGATA,"
        "HM.YOKKMK,HM.YOKHOJ,HM.ADDRESS,HM.KOUZA,HM.BANK,HM.SITEN,HM.KANKEI,HM.TORIHIK,HM.RIRITU,HM.RIYUU,HM.TANPO,"
        "HM.YOUTO,HM.FURIKOMI,HM.KARINAME,HM.KARIDADD,BU.BNAME,KM.ZEIRITUKBN,HM.ZEIRITUKBN AS H_ZEIRITUKBN "
        "FROM KAMOKU_SZ SZ INNER JOIN SISETUMST SI ON (SZ.SCODE = SI.SCODE) INNER JOIN BUMONMST  BU ON (SZ.BCODE = "
        "BU.BCODE) INNER JOIN KAMOKUMST KM ON (SZ.KCODE = KM.KCODE) INNER JOIN HOJOMST   HM ON (SZ.KCODE = HM.KCODE "
        "AND "
        "SZ.HCODE=HM.HCODE) WHERE SZ.SCODE=:SCODE ORDER BY SZ.SCODE,SZ.KCODE,SZ.HCODE,SZ.BCODE",
        "UPDATE SIWAKE SET FUSEN2=:FUSEN WHERE SWKREC IN ( SELECT DISTINCT SWKREC FROM SIWAKE2 "
        "WHERE (LINKKUB=:LINKKUB) AND (LINKREC=:LINKREC) AND (LINKKEY LIKE :LINKKEY) )",
        "INSERT INTO WK_SIWAKE_CHUSHUTU(RECTYPE,OPCODE,SWKREC,MEMO) VALUES(:RECTYPE,:OPCODE,:SWKREC,:MEMO)",
        "DELETE FROM OPMENU WHERE (CLASS LIKE 'Ssa%') OR (CLASS LIKE 'DK_%')",
        "UPDATE ACCDEF1 SET CLOUD_LINE=0,CLOUD_TIME=NULL WHERE REC=1",
        "UPDATE AO_FUDOUSAN SET KUBUN=F_LRTrim(KUBUN),YOUTO=F_LRTrim(YOUTO)",
        "UPDATE MK_JYUNSHISAN_HENDO SET NUM=REC",
        "INSERT INTO ACCVERSION(REC,MAJOR,MINOR1,MINOR2,MEMO) VALUES(:REC,:MAJOR,:MINOR1,:MINOR2,:MEMO)",
        "SELECT REC,HOLDER,PASWORD FROM TUSIN_ID WHERE REC=:REC",
        "SELECT PASWORD,WEB_HOLDER FROM ACCDEF1  WHERE REC=:REC ",
        "SELECT RDB$RELATION_NAME AS TABLE_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_SOURCE IS NULL AND RDB$SYSTEM_FLAG = "
        "0 "
        "ORDER BY RDB$RELATION_NAME ASC",
    };
    // SetUp committed, so a transaction is opened here for the prepares.
    tr.startTransaction();
    for (const char* sql : statements) {
        // A statement is only prepared, never run, so parameters need no values and no row is
        // changed.
        fb::Sql s(&db, &tr);
        s.setSql(QString::fromUtf8(sql));
        try {
            s.prepare();
        } catch (const fb::Error& e) {
            // ADD_FAILURE lets the loop go on, so one run reports every statement that fails to
            // prepare, each with the server's message.
            ADD_FAILURE() << sql << "\n  " << e.text().toStdString();
        }
    }
}

// Opens the medical variant with none of the masters seeded by DataSetJournal.
class MedicalDataSet : public SchemaTest {
protected:
    void SetUp() override { open(DatabaseKind::DataSet, DataSetVariant::Medical); }
};

TEST_F(MedicalDataSet, AFacilitysBusinessDivisionIsKeptInBothColumns)
{
    // Each row writes only one of the two columns, yet both are expected to hold the value.
    exec(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('01', '病院', 8)"));
    exec(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME, DH_JIGYOU) VALUES ('02', '老健', 4)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT SCODE,MB_JIGYOU,DH_JIGYOU FROM SISETUMST ORDER BY SCODE")),
              (QStringList{"01|8|8", "02|4|4"}));
    // Updates likewise copy a change of either column into the other, so 01 goes to 2|2 and 02 to
    // 1|1.
    exec(QStringLiteral("UPDATE SISETUMST SET MB_JIGYOU=2 WHERE SCODE='01'"));
    exec(QStringLiteral("UPDATE SISETUMST SET DH_JIGYOU=1 WHERE SCODE='02'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT SCODE,MB_JIGYOU,DH_JIGYOU FROM SISETUMST ORDER BY SCODE")),
              (QStringList{"01|2|2", "02|1|1"}));
}

} // namespace
