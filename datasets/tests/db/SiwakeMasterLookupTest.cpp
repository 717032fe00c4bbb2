/*
 * Tests the writer's account master lookups. ExecuteKamokuList loads every account row of one
 * branch into memory; counts, need items, code conversion, indexed access and the GetFind searches
 * then use that copy and move KamokuIndex. GetKamokuRec, GetStatusHojoOrBumon, IsHojo and IsBumon
 * query the database instead, inside the caller's transaction. Tax-rate kinds come from the
 * masters according to the data version. The individual cost code list loads only when the data
 * set turns it on.
 */
#include "JournalFixture.h"

#include "common/RtlErrors.h"

namespace {

using MasterLookup = JournalFixture;

} // namespace

TEST_F(MasterLookup, LoadsTheBranchRowsAndTellsTheNeededItems)
{
    writer.setTransStart(true);
    // The hand-over commits the load and is cleared. Branch 01 and its nine rows stay in memory.
    writer.ExecuteKamokuList(QStringLiteral("01"));
    EXPECT_FALSE(writer.TransStart());
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(writer.SCODE(), QStringLiteral("01"));
    EXPECT_EQ(writer.KamokuCount(), 9);
    const struct {
        const char* user;
        TNeedItem need;
    } cases[] = {{"100", niNone}, {"200", niHojo}, {"300", niBumon}, {"400", niHojoBumon}, {"999", niNone}};
    for (const auto& c : cases)
        EXPECT_EQ(writer.GetNeedItem(QString::fromLatin1(c.user)), c.need) << c.user;
    // KCodeToUserCode maps an internal code back to its user code and answers an empty string when
    // the code is unknown.
    EXPECT_EQ(writer.KCodeToUserCode(QStringLiteral("K300")), QStringLiteral("300"));
    EXPECT_EQ(writer.KCodeToUserCode(QStringLiteral("K900")), QString());
    const TKamokuRec first = writer.GetKamokuRecArr(0);
    EXPECT_EQ(first.KAMOKU.KCODE, QStringLiteral("K100"));
    EXPECT_EQ(first.KAMOKU.KNAME, QStringLiteral(u"現金"));
    EXPECT_EQ(first.KAMOKU.GROUPM1, QStringLiteral("1110"));
    EXPECT_EQ(first.KAMOKU.FUN_LCODE, 11);
    // Any index outside 0 to KamokuCount() - 1 throws rtl::RangeError instead of answering an
    // empty row.
    EXPECT_THROW(writer.GetKamokuRecArr(9), rtl::RangeError);
    EXPECT_THROW(writer.GetKamokuRecArr(-1), rtl::RangeError);
}

TEST_F(MasterLookup, FindsRowsInMemory)
{
    writer.setTransStart(true);
    writer.ExecuteKamokuList(QStringLiteral("01"));
    struct Case {
        const char* what;
        bool found;
        QString hcode, bcode;
    };
    // Rows of 400 in order: ( , ), ( ,10), (01, ).
    ASSERT_TRUE(writer.GetFindKCODE(QStringLiteral("400")));
    // The first row of 400 has neither a sub-account nor a department, so a search with a blank
    // sub-account lands on the same index.
    const int first = writer.KamokuIndex();
    EXPECT_TRUE(writer.GetFindKamoku(QStringLiteral("400"), QStringLiteral(" "), QString()));
    EXPECT_EQ(writer.KamokuIndex(), first);
    EXPECT_TRUE(writer.GetFindKamoku(QStringLiteral("400"), QString(), QStringLiteral("10")));
    EXPECT_EQ(writer.GetKamokuRecArr(writer.KamokuIndex()).BUMON.BCODE, QStringLiteral("10"));
    EXPECT_TRUE(writer.GetFindKamoku(QStringLiteral("400"), QStringLiteral("01"), QString()));
    EXPECT_EQ(writer.GetKamokuRecArr(writer.KamokuIndex()).HOJO.HNAME, QStringLiteral("SUB41"));
    // After a failed search, KamokuIndex is reset to 0.
    EXPECT_FALSE(writer.GetFindKamoku(QStringLiteral("400"), QStringLiteral("02"), QString()));
    EXPECT_EQ(writer.KamokuIndex(), 0);
    // Sub-account and department codes are compared untrimmed.
    EXPECT_TRUE(writer.GetFindHCODE(QStringLiteral("200"), QStringLiteral("01")));
    EXPECT_FALSE(writer.GetFindHCODE(QStringLiteral("200"), QStringLiteral(" 01")));
    EXPECT_TRUE(writer.GetFindBCODE(QStringLiteral("300"), QStringLiteral("10")));
    // Account 100 has no department rows, so department 10 is not found under it.
    EXPECT_FALSE(writer.GetFindBCODE(QStringLiteral("100"), QStringLiteral("10")));
    EXPECT_FALSE(writer.GetFindKCODE(QStringLiteral("900")));
}

TEST_F(MasterLookup, ABranchWithoutRowsFindsNothing)
{
    writer.setTransStart(true);
    // Branch 03 loads no rows, so every in-memory search fails and the need item falls back to
    // niNone.
    writer.ExecuteKamokuList(QStringLiteral("03"));
    EXPECT_EQ(writer.KamokuCount(), 0);
    EXPECT_FALSE(writer.GetFindKCODE(QStringLiteral("100")));
    EXPECT_FALSE(writer.GetFindKamoku(QStringLiteral("100"), QString(), QString()));
    EXPECT_EQ(writer.GetNeedItem(QStringLiteral("100")), niNone);
}

TEST_F(MasterLookup, ReadsOneCombinationFromTheDatabase)
{
    tr.startTransaction();
    // GetKamokuRec looks up one combination of branch, department, user code and sub-account in
    // the database. It leaves the result in KMKREC, branch name included.
    EXPECT_TRUE(writer.GetKamokuRec(QStringLiteral("01"), QString(), QStringLiteral("200"), QStringLiteral("01")));
    EXPECT_EQ(writer.KMKREC().KAMOKU.KCODE, QStringLiteral("K200"));
    EXPECT_EQ(writer.KMKREC().KAMOKU.USERCODE, QStringLiteral("200"));
    EXPECT_EQ(writer.KMKREC().HOJO.HNAME, QStringLiteral("SUB01"));
    EXPECT_EQ(writer.KMKREC().SISETU.SNAME, QStringLiteral("HQ"));
    EXPECT_TRUE(writer.GetKamokuRec(QStringLiteral("01"), QStringLiteral("10"), QStringLiteral("300"), QString()));
    EXPECT_EQ(writer.KMKREC().BUMON.BNAME, QStringLiteral("DEPT10"));
    // An unknown branch or a user code that does not exist answers false.
    EXPECT_FALSE(writer.GetKamokuRec(QStringLiteral("02"), QString(), QStringLiteral("100"), QString()));
    EXPECT_FALSE(writer.GetKamokuRec(QStringLiteral("01"), QString(), QStringLiteral("1000000"), QString()));
    EXPECT_EQ(writer.GetStatusHojoOrBumon(QStringLiteral("01"), QStringLiteral("400")), niHojoBumon);
    // With an empty branch, the department need of 300 is still found.
    EXPECT_EQ(writer.GetStatusHojoOrBumon(QString(), QStringLiteral("300")), niBumon);
    EXPECT_EQ(writer.GetStatusHojoOrBumon(QStringLiteral("01"), QStringLiteral("100")), niNone);
    EXPECT_TRUE(writer.IsHojo(QStringLiteral("01"), QStringLiteral("200"), QStringLiteral("01"), QString()));
    EXPECT_FALSE(writer.IsHojo(QStringLiteral("01"), QStringLiteral("200"), QStringLiteral(" "), QString()));
    // The last argument adds an SQL condition; requiring branch 02 excludes the row found for
    // branch 01.
    EXPECT_FALSE(writer.IsHojo(QStringLiteral("01"), QStringLiteral("200"), QStringLiteral("01"),
                               QStringLiteral("(SCODE='02')")));
    EXPECT_TRUE(writer.IsBumon(QStringLiteral("01"), QStringLiteral("300"), QStringLiteral("10")));
    EXPECT_FALSE(writer.IsBumon(QStringLiteral("01"), QStringLiteral("100"), QStringLiteral("10")));
    EXPECT_TRUE(tr.inTransaction()); // the caller's transaction is left alone
}

TEST_F(MasterLookup, RateKindsOfTheMastersFollowTheDataVersion)
{
    // Debit tax code 510 takes rate kind 4 from the masters. OLDRATE follows it, and RIT is the
    // rate that fnGetZeiritu gives for kind 4 on the entry date.
    TSWKREC r = entry();
    r.LK.TAXCODE = 510;
    writer.setTransStart(true);
    writer.ExecuteKamokuList(QStringLiteral("01"));
    writer.SetMasterZeirituKbn(r, r.HIZUKE, 1, QString());
    EXPECT_EQ(r.LK.ZEIRITUKBN, 4);
    EXPECT_EQ(r.OLDRATE, 4);
    EXPECT_EQ(r.LK.RIT, fnGetZeiritu(4, r.HIZUKE));

    // Under data version 11 the sub-account rate kind loads as 0, so the debit rate kind is what
    // fnGetRateKbnByDate gives for kind 0 on the date.
    setVersion(11, 0, 5);
    writer.setTransStart(true);
    writer.ExecuteKamokuList(QStringLiteral("01"));
    writer.GetFindKamoku(QStringLiteral("500"), QString(), QString());
    EXPECT_EQ(writer.GetKamokuRecArr(writer.KamokuIndex()).HOJO.ZEIRITUKBN, 0);
    TSWKREC old = entry();
    old.LK.TAXCODE = 510;
    writer.SetMasterZeirituKbn(old, old.HIZUKE, 1, QString());
    EXPECT_EQ(old.LK.ZEIRITUKBN, fnGetRateKbnByDate(0, old.HIZUKE));
    // A side without received or paid tax has no rate.
    TSWKREC none = entry();
    writer.SetMasterZeirituKbn(none, none.HIZUKE, 2, QStringLiteral("KAMOKU"));
    EXPECT_EQ(none.RK.RIT, Currency());
}

TEST_F(MasterLookup, IndividualCostCodesAreLoadedOnlyWhenTheDataSetUsesThem)
{
    writer.setTransStart(true);
    // With KobetuGenka_Use off, the list is not loaded and the call answers false, yet the
    // hand-over is still used up. Reading index 0 of the empty list answers an empty key without
    // throwing.
    EXPECT_FALSE(writer.GetKobetuGenkaList());
    EXPECT_FALSE(writer.TransStart());
    EXPECT_EQ(writer.GetKobetuGenkaRec(0).Key, QString());
    AccInf.KobetuGenka_Use = 1;
    writer.setTransStart(true);
    EXPECT_TRUE(writer.GetKobetuGenkaList());
    EXPECT_EQ(writer.KobetuGenkaCount(), 1);
    // Codes are compared as strings, so 0007 matches and 007 does not.
    EXPECT_TRUE(writer.IsKobetuGenkaCode(QStringLiteral("0007")));
    EXPECT_FALSE(writer.IsKobetuGenkaCode(QStringLiteral("007")));
    EXPECT_EQ(writer.GetKobetuGenkaRec(0).Value, QStringLiteral("K7"));
    // With one code loaded, index 1 is out of range and throws.
    EXPECT_THROW(writer.GetKobetuGenkaRec(1), rtl::RangeError);
    EXPECT_FALSE(tr.inTransaction());
}
