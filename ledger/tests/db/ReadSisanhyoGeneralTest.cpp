// The general trial-balance reading against canned procedures: the test's data set has its
// trial-balance procedures replaced by ones that return nothing and log the arguments they
// were called with (in an autonomous transaction, so that a rolled-back reading keeps the
// log), and the reading's choice of statement, its keys, names, captions and failures are
// checked.

#include "HandLedger.h"

#include "common/AccInf.h"
#include "ledger/general/ReadSisanhyoGeneral.h"
#include "ledger/shared/LedgerError.h"
#include "testkit/FbTest.h"
#include "testkit/ScriptedMessages.h"

#include <map>

namespace {

// Drives pcReadSisanhyoGeneral through read() and checks both the procedure calls it makes and the
// rows and keys it fills. ReadSisanhyoGeneralTest installs logging stubs in SetUp. After each
// reading, calls() drains their log through the second connection, so each assertion sees one
// reading's calls in call order. RealProcedureReadingTest keeps the data set's own procedures for
// the row-range and retained-earnings checks. CaptionTest adds seedCaptions and captions() for the
// caption tables of the A4 and A3 layouts. hidden is the key at which the sort checks stop: every
// key before it must rise strictly.
const QString hidden = QStringLiteral(u"\uFF9F");

// One stub to install: the procedure name, its input declaration pasted into the CREATE statement,
// and the input names, separated by comma and space, that canned() splits to build the logged
// text.
struct Canned {
    const char* name;
    const char* params; // declaration of the inputs
    const char* args;   // the logged text of the inputs
};

// The ten stubs SetUp installs: the plain, department (BUMON) and department-total (BUMONGOKEI)
// statements, each in a base, A4 and A3 form, plus the KESSAN one. Entry 0 is SP_SISANHYO, which
// the failing-procedure test reinstalls.
const Canned kCanned[] = {
    {"SP_SISANHYO", "TAX INTEGER, SCODE VARCHAR(10), SITENGROUP VARCHAR(10)", "TAX, SCODE, SITENGROUP"},
    {"SP_SISANHYO_A4", "TAX INTEGER, SCODE VARCHAR(10), SITENGROUP VARCHAR(10)", "TAX, SCODE, SITENGROUP"},
    {"SP_SISANHYO_A3", "TAX INTEGER, SCODE VARCHAR(10), SITENGROUP VARCHAR(10)", "TAX, SCODE, SITENGROUP"},
    {"SP_SISANHYO_BUMON", "TAX INTEGER, HAIBUN INTEGER, SCODE VARCHAR(10), BCODE VARCHAR(10)",
     "TAX, HAIBUN, SCODE, BCODE"},
    {"SP_SISANHYO_BUMON_A4", "TAX INTEGER, HAIBUN INTEGER, SCODE VARCHAR(10), BCODE VARCHAR(10)",
     "TAX, HAIBUN, SCODE, BCODE"},
    {"SP_SISANHYO_BUMON_A3", "TAX INTEGER, HAIBUN INTEGER, SCODE VARCHAR(10), BCODE VARCHAR(10)",
     "TAX, HAIBUN, SCODE, BCODE"},
    {"SP_SISANHYO_BUMONGOKEI", "TAX INTEGER, BCODE VARCHAR(10)", "TAX, BCODE"},
    {"SP_SISANHYO_BUMONGOKEI_A4", "TAX INTEGER, BCODE VARCHAR(10)", "TAX, BCODE"},
    {"SP_SISANHYO_BUMONGOKEI_A3", "TAX INTEGER, BCODE VARCHAR(10)", "TAX, BCODE"},
    {"SP_SISANHYO_KESSAN", "TAX INTEGER, ZENTAX INTEGER", "TAX, ZENTAX"},
};

// The reading over the hand-worked ledger.
class GeneralReadingBase : public HandLedger {
protected:
    // Arguments are reordered for the call, which takes scode, bcode, tax, balanceType, layout,
    // yousiki, haibun, zenki after rows and keys. For example, read(0, 3, "SG", "10", 1, 1) binds
    // tax 1 and haibun 1 with the default yousiki 2 and zenki 1.
    void read(int layout, int balanceType, const char* scode, const char* bcode, int tax = 1, int haibun = 0,
              int yousiki = 2, int zenki = 1)
    {
        pcReadSisanhyoGeneral(rows, keys, QString::fromUtf8(scode), QString::fromUtf8(bcode), tax, balanceType, layout,
                              yousiki, haibun, zenki);
    }
};

using RealProcedureReadingTest = GeneralReadingBase;

// Fixture whose procedures are the logging stubs, with helpers to read the log, seed total-line
// names and look up keys.
class ReadSisanhyoGeneralTest : public GeneralReadingBase {
protected:
    void SetUp() override
    {
        GeneralReadingBase::SetUp();
        // A failed base setup leaves no database to install stubs into, so the rest is skipped.
        if (HasFatalFailure())
            return;
        // T_SPSEQ numbers each logged call, so ordering by N gives the call order across all
        // stubs.
        exec(QStringLiteral("CREATE SEQUENCE T_SPSEQ"));
        exec(QStringLiteral("CREATE TABLE T_SPCALL (N INTEGER, CALL_TEXT VARCHAR(200))"));
        // Every stub starts non-failing; a test reinstalls one as failing with canned(c, true).
        for (const Canned& c : kCanned)
            canned(c, false);
    }

    // The procedure replaced by one that logs "NAME(arg|arg|...)" and returns no rows; a
    // failing one divides by zero after logging.
    void canned(const Canned& c, bool failing)
    {
        // Turns "TAX, SCODE, SITENGROUP" into three COALESCE terms joined with '|' in SQL. A call
        // with TAX 1 and empty SCODE and SITENGROUP logs "SP_SISANHYO(1||)"; a NULL input logs
        // <null>.
        QStringList parts;
        for (const QString& a : QString::fromLatin1(c.args).split(QStringLiteral(", ")))
            parts << QStringLiteral("COALESCE(:%1, '<null>')").arg(a);
        // CREATE OR ALTER lets a second call replace the stub. The insert runs in an autonomous
        // transaction, so it commits even when the reading rolls back. The failing variant divides
        // by zero only after logging. SUSPEND under a false condition makes the procedure
        // selectable while it returns no rows.
        exec(QStringLiteral("CREATE OR ALTER PROCEDURE %1 (%2) RETURNS (KCODE VARCHAR(10)) AS "
                            "DECLARE X INTEGER; "
                            "BEGIN "
                            "IN AUTONOMOUS TRANSACTION DO "
                            "INSERT INTO T_SPCALL (N, CALL_TEXT) VALUES (NEXT VALUE FOR T_SPSEQ, '%1(' || %3 || ')'); "
                            "%4 "
                            "IF (1 = 0) THEN SUSPEND; "
                            "END")
                 .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.params),
                      parts.join(QStringLiteral(" || '|' || ")), failing ? QStringLiteral("X = 1 / 0;") : QString()));
    }

    // Reads the log through the second connection in N order, then empties it so the next check
    // sees only the next reading's calls.
    QStringList calls()
    {
        const QStringList l = testkit::queryRows(other, QStringLiteral("SELECT CALL_TEXT FROM T_SPCALL ORDER BY N"));
        exec(QStringLiteral("DELETE FROM T_SPCALL"));
        return l;
    }

    // PLUSNAME is 'N' plus the group code, e.g. 'N3280', so a caption such as その他N3280 shows which
    // line's name was taken; row 46 carries group 5685.
    void seedTotalLines()
    {
        const std::pair<int, const char*> lines[] = {
            {SUMNUM_3280, "3280"}, {SUMNUM_3340, "3340"}, {SUMNUM_5250, "5250"}, {SUMNUM_5400, "5400"},
            {SUMNUM_5880, "5880"}, {SUMNUM_3680, "3680"}, {SUMNUM_5580, "5580"}, {46, "5685"}};
        for (const auto& [n, g] : lines)
            exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME) VALUES (%1, '%2', 'N%2')")
                     .arg(n)
                     .arg(QLatin1String(g)));
    }

    // Linear scan over every entry; returns the Rec of the first entry with this key, or -1 when
    // none has it.
    int rowOfKey(const QString& key)
    {
        for (int i = 0; i <= keys.high(); ++i)
            if (keys[i].Key == key)
                return keys[i].Rec;
        return -1;
    }
};

TEST_F(ReadSisanhyoGeneralTest, TheStatementFollowsLayoutScopeAndDepartment)
{
    struct Case {
        int layout, balanceType;
        const char* bcode;
        QStringList expected;
    };
    // Every case reads with scode SG, tax 1 and haibun 1, so SG appears as SITENGROUP for type 1
    // and as SCODE for types 2 to 4. On type 0 a blank or all-space bcode selects the plain
    // statement and any other code selects the department total. Type 4 runs the department
    // statement once per department of G1. Type 5, layout 3 and group GE call nothing.
    const Case cases[] = {
        {0, 0, "", {"SP_SISANHYO(1||)"}},
        {0, 0, "   ", {"SP_SISANHYO(1||)"}},
        {0, 0, "10", {"SP_SISANHYO_BUMONGOKEI(1|10)"}},
        {0, 1, "", {"SP_SISANHYO(1||SG)"}},
        {0, 2, "", {"SP_SISANHYO(1|SG|)"}},
        {0, 3, "10", {"SP_SISANHYO_BUMON(1|1|SG|10)"}},
        {0, 4, "G1", {"SP_SISANHYO_BUMON(1|1|SG|10)", "SP_SISANHYO_BUMON(1|1|SG|20)"}},
        {0, 4, "GE", {}},
        {0, 5, "", {}},
        {1, 0, "", {"SP_SISANHYO_A4(1||)"}},
        {1, 0, " ", {"SP_SISANHYO_A4(1||)"}},
        {1, 0, "20", {"SP_SISANHYO_BUMONGOKEI_A4(1|20)"}},
        {1, 1, "", {"SP_SISANHYO_A4(1||SG)"}},
        {1, 2, "", {"SP_SISANHYO_A4(1|SG|)"}},
        {1, 3, "10", {"SP_SISANHYO_BUMON_A4(1|1|SG|10)"}},
        {1, 4, "G1", {"SP_SISANHYO_BUMON_A4(1|1|SG|10)", "SP_SISANHYO_BUMON_A4(1|1|SG|20)"}},
        {2, 0, "", {"SP_SISANHYO_A3(1||)"}},
        {2, 0, "10", {"SP_SISANHYO_BUMONGOKEI_A3(1|10)"}},
        {2, 1, "", {"SP_SISANHYO_A3(1||SG)"}},
        {2, 2, "", {"SP_SISANHYO_A3(1|SG|)"}},
        {2, 3, "20", {"SP_SISANHYO_BUMON_A3(1|1|SG|20)"}},
        {2, 4, "G1", {"SP_SISANHYO_BUMON_A3(1|1|SG|10)", "SP_SISANHYO_BUMON_A3(1|1|SG|20)"}},
        {2, 5, "", {}},
        {3, 0, "", {}},
        {4, 10, "", {"SP_SISANHYO_KESSAN(1|1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " type " << c.balanceType << " '" << c.bcode
                                        << "'");
        read(c.layout, c.balanceType, "SG", c.bcode, 1, 1);
        EXPECT_EQ(calls(), c.expected);
        // Every reading, whether or not it made a call, must leave the DATSS transaction closed.
        EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
    }
}

TEST_F(ReadSisanhyoGeneralTest, TheFinancialStatementsBindThePreviousYearsTaxAsOneOrMinusOne)
{
    // ZENTAX is -1 only for zenki 0; zenki 1 and 2 both bind 1. Tax 0 is passed here, so TAX logs
    // 0.
    for (const auto& [zenki, expected] : std::vector<std::pair<int, const char*>>{
             {0, "SP_SISANHYO_KESSAN(0|-1)"}, {1, "SP_SISANHYO_KESSAN(0|1)"}, {2, "SP_SISANHYO_KESSAN(0|1)"}}) {
        read(4, 0, "", "", 0, 0, 1, zenki);
        EXPECT_EQ(calls(), QStringList{QString::fromLatin1(expected)}) << zenki;
    }
}

TEST_F(ReadSisanhyoGeneralTest, ADepartmentGroupCodeIsBoundNotWrittenIntoTheText)
{
    // A quote in the group code is a code like any other: no statement error, no department.
    read(0, 4, "S1", "'OR''='");
    EXPECT_EQ(calls(), QStringList());
}

TEST_F(ReadSisanhyoGeneralTest, AFailingProcedureIsShownOnceRolledBackAndStopsTheCaller)
{
    // SP_SISANHYO now divides by zero after its log insert.
    canned(kCanned[0], true);
    testkit::ScriptedMessages messages;
    DM->IBTransactionDATSS.startTransaction(); // a snapshot left open by an earlier reading
    try {
        read(0, 0, "", "");
        FAIL() << "no error";
    } catch (const ELedgerError& e) {
        // The error reaches the caller marked as already shown, matching the single message
        // counted below.
        EXPECT_TRUE(e.alreadyShown());
    }
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts().at(0).startsWith(QStringLiteral(u"試算表読込")))
        << messages.texts().at(0).toStdString();
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
    // The call is still logged because the stub wrote it in its own autonomous transaction, which
    // the reading's rollback did not undo.
    EXPECT_EQ(calls(), QStringList{QStringLiteral("SP_SISANHYO(1||)")});
    // The keys were not sorted: each still belongs to its own row.
    for (int i = 0; i <= keys.high(); ++i)
        ASSERT_EQ(keys[i].Rec, i);
}

TEST_F(ReadSisanhyoGeneralTest, AnErrorOfTheLayerIsShownAsAMessageWithTheReadingsName)
{
    // A procedure without the result columns the mapping reads: the layer's own error.
    exec(QStringLiteral("CREATE OR ALTER PROCEDURE SP_SISANHYO (TAX INTEGER, SCODE VARCHAR(10), SITENGROUP "
                        "VARCHAR(10)) RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END"));
    testkit::ScriptedMessages messages;
    // The mapping fails on the missing columns, and the reading turns that into one error-kind
    // message plus an ELedgerError.
    EXPECT_THROW(read(0, 0, "", ""), ELedgerError);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().at(0).kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.texts().at(0).startsWith(QStringLiteral(u"試算表読込")))
        << messages.texts().at(0).toStdString();
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

TEST_F(RealProcedureReadingTest, MoreAccountsThanRowsRollsBackAndPassesTheRangeErrorOn)
{
    // With 53 entries, rows and keys end at index 52, fewer than the accounts the real procedure
    // returns, so the reading runs out of rows.
    rows.setLength(53);
    keys.setLength(53);
    testkit::ScriptedMessages messages;
    try {
        read(0, 0, "", "", 0);
        FAIL() << "no error";
    } catch (const ELedgerError& e) {
        // The range error passes on unshown: no message appears and alreadyShown stays false,
        // unlike the procedure failures above.
        EXPECT_FALSE(e.alreadyShown());
    }
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(DM->IBTransactionDATSS.inTransaction());
}

TEST_F(ReadSisanhyoGeneralTest, TheStandardLayoutKeysTheCostLines)
{
    seedTotalLines();
    // Whatever SEIZOGENKA_USE is, 5882 keys the SUMNUM_5400 row and 5250 gets no key; 5880 is
    // keyed only when it is 1.
    for (int use : {0, 1}) {
        AccInf.SEIZOGENKA_USE = use;
        read(0, 0, "", "");
        EXPECT_EQ(rowOfKey(QStringLiteral("5882")), SUMNUM_5400);
        EXPECT_EQ(rowOfKey(QStringLiteral("5250")), -1);
        EXPECT_EQ(rowOfKey(QStringLiteral("5880")), use == 1 ? int(SUMNUM_5880) : -1) << use;
        // Sorted: every shown key before the hidden ones, in code order.
        for (int i = 1; i <= keys.high() && keys[i].Key != hidden; ++i)
            EXPECT_LT(keys[i - 1].Key, keys[i].Key);
    }
}

TEST_F(ReadSisanhyoGeneralTest, TheFinancialStatementFormsKeyAndNameTheirLines)
{
    seedTotalLines();
    // Forms 10 and 30 caption rows SUMNUM_5580 and 46 with the first pair in brackets; form 20
    // uses the _SUM pair as they stand.
    AccInf.SEIZOGENKA_ZAIRYOHI = QStringLiteral(u"材料費");
    AccInf.SEIZOGENKA_GAICHUHI = QStringLiteral(u"外注費");
    AccInf.SEIZOGENKA_ZAIRYOHI_SUM = QStringLiteral(u"材料費計");
    AccInf.SEIZOGENKA_GAICHUHI_SUM = QStringLiteral(u"外注費計");
    // Both forms name the 3270 and 3330 rows after the 3280 and 3340 rows' PLUSNAME behind その他.
    // They give the 3270, 3330 and 3680 rows their own code as both groups and B as BPFLG.
    for (int form : {10, 30}) {
        read(4, form, "", "", 1, 0, 1);
        EXPECT_EQ(rowOfKey(QStringLiteral("322/")), SUMNUM_3270);
        EXPECT_EQ(rows[SUMNUM_3270].KAMOKU.KNAME, QStringLiteral(u"その他N3280"));
        EXPECT_EQ(rows[SUMNUM_3330].KAMOKU.KNAME, QStringLiteral(u"その他N3340"));
        EXPECT_EQ(rowOfKey(QStringLiteral("140-")), SUMNUM_1790);
        EXPECT_EQ(rowOfKey(QStringLiteral("510/")), SUMNUM_5400);
        EXPECT_EQ(rows[SUMNUM_5580].KAMOKU.KNAME, QStringLiteral(u"【材料費】"));
        EXPECT_EQ(rows[46].KAMOKU.KNAME, QStringLiteral(u"【外注費】"));
        EXPECT_EQ(rowOfKey(QStringLiteral("565/")), 46);
        for (const auto& [n, g] :
             {std::pair{int(SUMNUM_3270), "3270"}, {int(SUMNUM_3330), "3330"}, {int(SUMNUM_3680), "3680"}}) {
            EXPECT_EQ(rows[n].KAMOKU.GROUPM1, QLatin1String(g));
            EXPECT_EQ(rows[n].KAMOKU.GROUPM2, QLatin1String(g));
            EXPECT_EQ(rows[n].KAMOKU.BPFLG, QStringLiteral("B"));
        }
        // Keys sort among account keys: "140-" before "140/", "110/" before "1100..".
        for (int i = 1; i <= keys.high() && keys[i].Key != hidden; ++i)
            EXPECT_LT(keys[i - 1].Key, keys[i].Key);
    }
    // Form 20 keys 3680 by its plain code and leaves 322/ without a key.
    read(4, 20, "", "", 1, 0, 1);
    EXPECT_EQ(rows[SUMNUM_5580].KAMOKU.KNAME, QStringLiteral(u"材料費計"));
    EXPECT_EQ(rows[46].KAMOKU.KNAME, QStringLiteral(u"外注費計"));
    EXPECT_EQ(rowOfKey(QStringLiteral("3680")), SUMNUM_3680);
    EXPECT_EQ(rows[SUMNUM_3680].KAMOKU.BPFLG, QStringLiteral("B"));
    EXPECT_EQ(rowOfKey(QStringLiteral("322/")), -1);
}

TEST_F(RealProcedureReadingTest, TheRetainedEarningsPeriodsAreKeptForACorporationOnly)
{
    // K111 joins group 3340, so its period balances should equal GROUP3340_EZANDAKA.
    exec(QStringLiteral("UPDATE KAMOKUMST SET GROUPM1 = '3340', GROUPM2 = '3340' WHERE KCODE = 'K111'"));
    read(0, 0, "", "", 0);
    int row = -1;
    // Keeps the last row holding K111 at or after KAMOKU_STARTNUM; -1 fails the assertion below.
    for (int i = KAMOKU_STARTNUM; i <= rows.high(); ++i)
        if (rows[i].KAMOKU.KCODE == QStringLiteral("K111"))
            row = i;
    ASSERT_GT(row, 0);
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(GROUP3340_EZANDAKA[k], rows[row].EZANDAKA[k]) << k;
    EXPECT_EQ(GROUP3340_EZANDAKA[1], Currency::fromUnits(400)); // 300 + 100 debit in period 1
    // With DATATYPE 2, every slot, slot 0 included, stays zero.
    AccInf.DATATYPE = 2;
    read(0, 0, "", "", 0);
    for (int k = 0; k <= 16; ++k)
        EXPECT_TRUE(GROUP3340_EZANDAKA[k].isZero()) << k;
}

// Adds a caption table to the stub fixture; seedCaptions must run before captions(), since it sets
// m_table.
class CaptionTest : public ReadSisanhyoGeneralTest {
protected:
    // Three lines of the A4 (or A3) layout. Line 1: K190 alone; line 2: K111 and K131 in
    // use; line 3: K410 in use, the other accounts not. Each line is captioned with the
    // name of an account on it.
    void seedCaptions(const char* table = "EXTERA4", const char* column = "EXT1_A4")
    {
        m_table = QLatin1String(table);
        exec(QStringLiteral("UPDATE KAMOKUMST SET USE = 0, %1 = 3").arg(QLatin1String(column)));
        const std::pair<const char*, int> lines[] = {{"K190", 1}, {"K111", 2}, {"K131", 2}, {"K410", 3}};
        for (const auto& [k, line] : lines)
            exec(QStringLiteral("UPDATE KAMOKUMST SET USE = 1, %1 = %2 WHERE KCODE = '%3'")
                     .arg(QLatin1String(column))
                     .arg(line)
                     .arg(QLatin1String(k)));
        exec(QStringLiteral("DELETE FROM %1 WHERE REC > 3").arg(m_table));
        const char* captions[] = {"仮払消費税", "現金", "売上高"};
        for (int i = 0; i < 3; ++i)
            exec(QStringLiteral("UPDATE %1 SET KNAME1 = '%2' WHERE REC = %3")
                     .arg(m_table, QString::fromUtf8(captions[i]))
                     .arg(i + 1));
    }
    QStringList captions()
    {
        // NULL captions come back as empty strings, so a blanked caption compares equal to
        // QString().
        return testkit::queryRows(other, QStringLiteral("SELECT KNAME1 FROM %1 ORDER BY REC").arg(m_table),
                                  testkit::Nulls::Empty);
    }
    QString m_table;
};

TEST_F(CaptionTest, RepeatedCaptionsOfSingleAccountLinesAreBlankedAndStored)
{
    // Line 1 (one account, captioned with its name) and line 3 (one account in use among
    // several, captioned with its name) lose their captions; line 2 shows two accounts in
    // use and keeps its caption.
    const QStringList expected{QString(), QString::fromUtf8("現金"), QString()};
    seedCaptions();
    read(1, 0, "", "");
    EXPECT_EQ(captions(), expected);
    seedCaptions("EXTERA3", "EXT1_A3");
    read(2, 0, "", "");
    EXPECT_EQ(captions(), expected);
}

TEST_F(CaptionTest, ALineHeldByAnotherUserStopsTheReadingAndLeavesEveryCaption)
{
    seedCaptions();
    const QStringList before = captions();
    fb::Transaction t(&other);
    t.params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
    t.startTransaction();
    fb::Sql s(&other, &t);
    s.setSql(QString::fromUtf8("UPDATE EXTERA4 SET KNAME1 = '売上高' WHERE REC = 3"));
    s.execute();

    testkit::ScriptedMessages messages;
    EXPECT_THROW(read(1, 0, "", ""), ELedgerError);
    EXPECT_EQ(messages.messages().size(), 1u);
    // Once the holder rolls back, the captions match the seed, so none of the reading's blanking
    // was kept, and no procedure ran: the reading stopped before its statement.
    t.rollback();
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(calls(), QStringList()); // no statement ran
}

} // namespace
