// One reading pass of the direct trial balance over a small ledger: which accounts get
// rows, how layout lines collect accounts, the sort keys, and the accumulate pass. The
// amount and breakdown steps are a recording double.

#include "LedgerFixture.h"

#include "ledger/shared/DirectPass.h"
#include "ledger/shared/DirectSteps.h"

namespace {

// Records each step call with its row and either the account code or that row's sort key. The
// tests can then check which rows the pass visits and in what order, without reading any amounts.
struct RecordingSteps : IDirectPassSteps {
    QStringList calls; // "amounts 51 K100", "hojo 51 <key>"
    void pcReadKamokuAmounts(TDirectPass& P) override
    {
        calls << QStringLiteral("amounts %1 %2").arg(P.Row).arg(P.KCode);
    }
    void pcReadHojoUtiwake(TDirectPass& P) override
    {
        calls << QStringLiteral("hojo %1 %2").arg(P.Row).arg(P.SortKeys[P.Row].Key);
    }
};

class DirectPassTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Installs the double. TearDown resets it to nullptr, and the last test shows that nullptr
        // falls back to directStepsGeneral.
        setDirectPassSteps(&steps);
        const char* statements[] = {
            "INSERT INTO SISETUMST (SCODE) VALUES ('01')",
            "INSERT INTO SISETUMST (SCODE) VALUES ('02')",
            "INSERT INTO BUMONMST (BCODE) VALUES (' ')",
            "INSERT INTO BUMONMST (BCODE) VALUES ('10')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (1, '1110', 5, '')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (2, '1120', 123, 'Caption')",
            "INSERT INTO EXTERA4 (REC, KGROUP, SUBREC, KNAME1) VALUES (3, '1130', 1, 'A300')",
            "INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (99, '4100', 2, '')",
        };
        for (const char* s : statements)
            exec(QString::fromUtf8(s));
        // code, user code, groups, name, line of the A4 layout, balance rows (facility/department)
        account("K100", "AB", "1110", "1110", "A100", 1, {"01/ "});
        account("K150", "AC", "1110", "1110", "A150", 1, {"02/10"});
        account("K200", "12345", "5300", "5310", "A200", 2, {"01/10"});
        account("K300", "300", "1130", "1135", "A300", 3, {"02/ "});
        account("K400", "400", "1110", "1110", "A400", 1, {});
        account("K900", "900", "9900", "9900", "A900", 1, {"01/ "});
        // Every read group becomes 'R' plus the account group. A GROUPM1 of R1110 therefore shows
        // that the R columns were chosen, as in the medical-data test.
        exec(QStringLiteral("UPDATE KAMOKUMST SET GROUPR1 = 'R' || GROUPM1, GROUPR2 = 'R' || GROUPM2"));
    }
    void TearDown() override
    {
        setDirectPassSteps(nullptr);
        LedgerFixture::TearDown();
    }
    // Each balance string is "facility/department"; for example "02/10" inserts SCODE 02 and BCODE
    // 10. An empty list gives the account no balance rows, which is the case for K400. Every
    // account also gets an own sub-account with HCODE ' '.
    void account(const char* code, const char* user, const char* g1, const char* g2, const char* name, int line,
                 std::initializer_list<const char*> balances)
    {
        exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, KNAME, BPFLG, DAC, USE, "
                            "EXT1_A4) VALUES ('%1', '%2', '%3', '%4', '%5', 'B', 1, 1, %6)")
                 .arg(QString::fromLatin1(code), QString::fromLatin1(user), QString::fromLatin1(g1),
                      QString::fromLatin1(g2), QString::fromLatin1(name))
                 .arg(line));
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('%1', ' ')").arg(QString::fromLatin1(code)));
        for (const char* b : balances) {
            const QStringList sb = QString::fromLatin1(b).split(QLatin1Char('/'));
            exec(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('%1', '%2', ' ', '%3')")
                     .arg(sb[0], QString::fromLatin1(code), sb[1]));
        }
    }
    // Both filters are single-code filters. The default empty codes filter nothing.
    TCalcSisanhyoSettingRec setting(int layout, const char* scode = "", const char* bcode = "")
    {
        TCalcSisanhyoSettingRec s;
        s.LayoutKbn = layout;
        s.SCODE = QString::fromLatin1(scode);
        s.SGROUP = 1;
        s.BCODE = QString::fromLatin1(bcode);
        s.BGROUP = 1;
        return s;
    }
    // Account codes of rows from to to, both inclusive.
    QStringList codes(int from, int to)
    {
        QStringList c;
        for (int i = from; i <= to; ++i)
            c << rows[i].KAMOKU.KCODE;
        return c;
    }

    RecordingSteps steps;
};

TEST_F(DirectPassTest, BuildPassOfTheStandardLayout)
{
    // Rows start at 51, and 54 is the last row written. Rows are sorted by key: K200's group 5300
    // maps to 5881, so it sorts after K300. GROUPR copies GROUPM here instead of taking the 'R'
    // columns.
    EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(0), 1), 54);
    // One row per account with balance rows, in group and user-code order; K400 has none,
    // K900 is excluded.
    EXPECT_EQ(codes(51, 55), (QStringList{"K100", "K150", "K300", "K200", ""}));
    const TKMKREC& k = rows[54].KAMOKU;
    EXPECT_EQ(k.GROUPM1, QStringLiteral("5300"));
    EXPECT_EQ(k.GROUPM2, QStringLiteral("5310"));
    EXPECT_EQ(k.GROUPR1, QStringLiteral("5300"));
    EXPECT_EQ(k.GROUPR2, QStringLiteral("5310"));
    EXPECT_EQ(k.USERCODE, QStringLiteral("12345"));
    EXPECT_EQ(k.KNAME, QStringLiteral("A200"));
    EXPECT_EQ(k.BPFLG, QStringLiteral("B"));
    EXPECT_EQ(k.DAC, 1);
    // The key is a four-character group followed by the user code padded or cut to four
    // characters. "12345" gives "1234", and K300's key uses GROUPM2 1135.
    EXPECT_EQ(keys[51].Key, QStringLiteral("1110AB  "));
    EXPECT_EQ(keys[53].Key, QStringLiteral("1135300 "));
    EXPECT_EQ(keys[54].Key, QStringLiteral("58811234")); // group 5300 under 5881
    EXPECT_EQ(keys[54].Rec, 54);
    // Amounts, then the key, then the breakdown, for every account.
    EXPECT_EQ(steps.calls.mid(0, 2), (QStringList{"amounts 51 K100", "hojo 51 1110AB  "}));
    // Four accounts with two calls each.
    EXPECT_EQ(steps.calls.size(), 8);
    // The pass began the transaction itself, so it also committed it.
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction()); // started and committed by the pass
}

TEST_F(DirectPassTest, OnlyTheFacilityFilterRestrictsTheStandardLayout)
{
    // Only facility 02 is applied. K300's department ' ' does not exclude it, even though
    // department 10 was asked for.
    EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(0, "02", "10"), 1), 52);
    EXPECT_EQ(codes(51, 52), (QStringList{"K150", "K300"})); // K300 is in department " "
}

TEST_F(DirectPassTest, LayoutLinesCollectAccounts)
{
    // Three A4 lines give rows 51 to 53.
    EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(1), 1), 53);
    // Line 1 collects K100 and K150 (K400 has no balance rows and is skipped).
    const TBALANCE& l1 = rows[51];
    EXPECT_EQ(l1.KAMOKU.KCODE, QStringLiteral("-"));
    EXPECT_EQ(l1.KAMOKU.USERCODE, QStringLiteral("-"));
    EXPECT_EQ(l1.KAMOKU.KNAME, QStringLiteral("A100")); // blank caption: the first account's name
    EXPECT_EQ(l1.WMSTREC, 1);
    EXPECT_EQ(l1.WSUBREC, 5);
    EXPECT_EQ(l1.KAMOKU.GROUPM1, QStringLiteral("1110"));
    EXPECT_TRUE(l1.KAMOKU.GROUPR1.isEmpty());
    // The key is the group followed by SUBREC in at least two digits: 5 gives 05, and 123 stays
    // 123.
    EXPECT_EQ(keys[51].Key, QStringLiteral("111005"));
    // A line with a caption of its own shows no code.
    EXPECT_EQ(rows[52].KAMOKU.KCODE, QStringLiteral("-"));
    EXPECT_EQ(rows[52].KAMOKU.KNAME, QStringLiteral("Caption"));
    EXPECT_EQ(keys[52].Key, QStringLiteral("1120123"));
    // A caption equal to the account's name keeps the account's codes.
    EXPECT_EQ(rows[53].KAMOKU.KCODE, QStringLiteral("K300"));
    EXPECT_EQ(rows[53].KAMOKU.USERCODE, QStringLiteral("300"));
    EXPECT_EQ(keys[53].Key, QStringLiteral("113001"));
    // One amounts call for each of K100, K150, K200 and K300.
    EXPECT_EQ(steps.calls.filter(QStringLiteral("amounts")).size(), 4);

    // Under a facility filter an account without balance rows there is skipped.
    pcInitBalanceRecs(rows, keys);
    // WSUBREC is cleared as well before the second pass.
    for (TBALANCE& r : rows)
        r.WSUBREC = 0;
    EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(1, "01"), 1), 52);
    EXPECT_EQ(rows[51].KAMOKU.KCODE, QStringLiteral("K100"));
    EXPECT_EQ(rows[52].KAMOKU.KCODE, QStringLiteral("-"));
}

TEST_F(DirectPassTest, AccumulatePassFindsTheBuiltRowsAndWritesNoCodes)
{
    fnReadSisanhyoDirectPass(rows, keys, setting(0, "01"), 1);
    EXPECT_EQ(codes(51, 52), (QStringList{"K100", "K200"}));
    rows[51].KAMOKU.KNAME = QStringLiteral("kept");
    steps.calls.clear();
    // The last argument 0 adds into the rows already built. KNAME is kept, only accounts that
    // already have a row get amounts, and row 53 stays empty.
    fnReadSisanhyoDirectPass(rows, keys, setting(0), 0);
    EXPECT_EQ(rows[51].KAMOKU.KNAME, QStringLiteral("kept"));
    EXPECT_EQ(steps.calls.filter(QStringLiteral("amounts")),
              (QStringList{"amounts 51 K100", "amounts 52 K200"})); // K150, K300 have no row
    EXPECT_EQ(codes(53, 53), QStringList{QString()});
}

TEST_F(DirectPassTest, MedicalDataTakesTheDivisionGroupsFrom61)
{
    AccInf.DATATYPE = 3;
    AccInf.ZaimuDataType = brztDunholt;
    const struct {
        int jigyo;
        const char* group1;
    } cases[] = {{2, "R1110"}, {4, "R1110"}, {0, "1110"}, {1, "1110"}};
    for (const auto& c : cases) {
        pcInitBalanceRecs(rows, keys);
        TCalcSisanhyoSettingRec s = setting(0);
        s.JigyoKbn = c.jigyo;
        // Medical data starts its rows at 61. Divisions 2 and 4 take the 'R' groups, while 0 and 1
        // take the plain groups.
        EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, s, 1), 64) << c.jigyo;
        EXPECT_EQ(rows[61].KAMOKU.KCODE, QStringLiteral("K100"));
        EXPECT_EQ(rows[61].KAMOKU.GROUPM1, QString::fromLatin1(c.group1)) << c.jigyo;
        EXPECT_EQ(rows[61].KAMOKU.GROUPR1, QString::fromLatin1(c.group1)) << c.jigyo;
        // GROUPM1 keys the rows of medical data.
        EXPECT_TRUE(keys[61].Key.startsWith(QString::fromLatin1(c.group1))) << c.jigyo;
    }
}

TEST_F(DirectPassTest, IndividualDataMovesFinancialStatementLinesAlsoForCodeKind3)
{
    exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, KNAME, BPFLG, DAC, USE, EXT1_KS) "
                        "VALUES ('K410', '410', '4100', '4100', 'A410', 'P', 3, 1, 99)"));
    exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE) VALUES ('K410', ' ')"));
    exec(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K410', ' ', ' ')"));
    AccInf.DATATYPE = 2;
    for (int kind : {1, 3, 2}) {
        AccInf.CODETYPE = kind;
        pcInitBalanceRecs(rows, keys);
        EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(4), 1), 51);
        // For individual data, code kinds 1 and 3 move group 4100 to 7100, and kind 2 keeps it.
        // The key is that group followed by "02".
        const QString expected = kind == 2 ? QStringLiteral("4100") : QStringLiteral("7100");
        EXPECT_EQ(rows[51].KAMOKU.GROUPM1, expected) << kind;
        EXPECT_EQ(rows[51].KAMOKU.GROUPM2, QStringLiteral("4100"));
        EXPECT_EQ(keys[51].Key, expected + QStringLiteral("02")) << kind;
    }
}

TEST_F(DirectPassTest, TransactionIsCommittedOnlyWhenThePassStartedIt)
{
    DM->IBTransactionDATSS.startTransaction();
    fnReadSisanhyoDirectPass(rows, keys, setting(0), 1);
    // A transaction that was open before the pass is left open.
    EXPECT_TRUE(DM->IBTransactionDATSS.inTransaction());
}

TEST_F(DirectPassTest, TooFewRowsIsARangeError)
{
    // Only rows 51 and 52 fit, so the third account raises the error after the first two have been
    // written.
    rows.setLength(53);
    keys.setLength(53);
    EXPECT_THROW(fnReadSisanhyoDirectPass(rows, keys, setting(0), 1), rtl::RangeError);
    EXPECT_EQ(codes(51, 52), (QStringList{"K100", "K150"}));
}

TEST_F(DirectPassTest, MedicalDataOfAnotherCodeKindIsReadAsGeneralData)
{
    // Data kind 3 with a code kind other than 1 is the engine's general variant: rows from
    // 51, keyed by GROUPM2, the accounts' own groups.
    AccInf.DATATYPE = 3;
    AccInf.CODETYPE = 2;
    AccInf.ZaimuDataType = brztBasic;
    TCalcSisanhyoSettingRec s = setting(0);
    s.JigyoKbn = 2;
    EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, s, 1), 54);
    EXPECT_EQ(rows[51].KAMOKU.GROUPM1, QStringLiteral("1110"));
    EXPECT_EQ(keys[53].Key, QStringLiteral("1135300 "));
}

TEST_F(DirectPassTest, WithoutADoubleThePassRunsTheEnginesOwnSteps)
{
    setDirectPassSteps(nullptr);
    EXPECT_EQ(&directPassSteps(), static_cast<IDirectPassSteps*>(&directStepsGeneral()));
    EXPECT_EQ(fnReadSisanhyoDirectPass(rows, keys, setting(0), 1), 54);
    // The pass runs the engine's own steps, and row 51's opening balance is zero in this ledger.
    EXPECT_TRUE(rows[51].KAISIZAN.isZero());
}

} // namespace
