/*
 * Checks small lookups of the global DM whose answers come from the globals AccInf, SystemDef and
 * EditionKbn. They range from the audit lock of a date to voucher column titles and the comparison
 * of saved master info. The fixture resets those globals and DM before each test and deletes DM
 * after it, so a test sets just the fields its lookup reads. messages records anything the code
 * would show.
 */
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

class SmallLookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetDataModule();
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetAccInf();
        resetProcessValues();
        resetSystemDef();
    }
    testkit::ScriptedMessages messages;
};

QDate d(int y, int m, int day) { return QDate(y, m, day); }

TEST_F(SmallLookupsTest, AuditLockOfADate)
{
    // With the audit locked at fix date 2024-03-31, dates on or before it are closed and later
    // dates are open. On the fix date itself, closing entries (kessan 1) stay open unless
    // KANSA_FIXKessanSiwake is set.
    AccInf.KANSA_DATE = d(2024, 4, 20);
    AccInf.KANSA_FIXDATE = d(2024, 3, 31);
    AccInf.KANSA_LOCK = 1;
    struct Case {
        QDate date;
        int kessan;
        bool fixedWithClosing;
        bool closed;
    };
    // A null date and the zero date 1899-12-30 come out open, although both lie before the fix
    // date.
    const Case cases[] = {
        {d(2024, 3, 30), 0, false, true}, {d(2024, 3, 30), 1, false, true},
        {d(2024, 3, 31), 0, false, true}, {d(2024, 3, 31), 1, false, false}, // closing entries of the day stay open
        {d(2024, 4, 1), 0, false, false}, {d(2024, 3, 31), 0, true, true},
        {d(2024, 3, 31), 1, true, true},  {d(2024, 4, 1), 1, true, false},
        {QDate(), 0, false, false},       {QDate(1899, 12, 30), 0, true, false}, // the zero date
    };
    for (const Case& c : cases) {
        AccInf.KANSA_FIXKessanSiwake = c.fixedWithClosing;
        EXPECT_EQ(DM->IsKansaZumiHizuke(c.date, c.kessan), c.closed)
            << c.date.toString(Qt::ISODate).toStdString() << " kessan " << c.kessan << " fixed " << c.fixedWithClosing;
    }
}

TEST_F(SmallLookupsTest, AuditLockNeedsTheAuditAndSparesTheOffice)
{
    const QDate day = d(2024, 3, 1);
    // Sets a locked audit and an operator at level 5 without OPAccount, so each step below undoes
    // exactly one condition.
    auto audited = [] {
        AccInf.KANSA_DATE = d(2024, 4, 20);
        AccInf.KANSA_FIXDATE = d(2024, 3, 31);
        AccInf.KANSA_LOCK = 1;
        SystemDef.OPAccount = false;
        SystemDef.OPLevel = 5;
    };
    audited();
    // With all conditions met, a date before the fix date is closed.
    EXPECT_TRUE(DM->IsKansaZumiHizuke(day, 0));
    // Each of these changes alone opens the date: no audit date, no fix date, KANSA_LOCK 0, an
    // OPAccount operator, or level 9.
    audited();
    AccInf.KANSA_DATE = QDate();
    EXPECT_FALSE(DM->IsKansaZumiHizuke(day, 0));
    audited();
    AccInf.KANSA_FIXDATE = QDate();
    EXPECT_FALSE(DM->IsKansaZumiHizuke(day, 0));
    audited();
    AccInf.KANSA_LOCK = 0;
    EXPECT_FALSE(DM->IsKansaZumiHizuke(day, 0));
    audited();
    SystemDef.OPAccount = true;
    EXPECT_FALSE(DM->IsKansaZumiHizuke(day, 0));
    audited();
    SystemDef.OPLevel = 9;
    EXPECT_FALSE(DM->IsKansaZumiHizuke(day, 0));
}

TEST_F(SmallLookupsTest, DataAccessKind)
{
    for (int readOnly : {0, 1, 2}) {
        AccInf.Read_Only = readOnly;
        // Only Read_Only 1 maps to kind 1; 0 and 2 both give 0.
        EXPECT_EQ(DM->GetDataAccessKbn(), readOnly == 1 ? 1 : 0) << readOnly;
    }
}

TEST_F(SmallLookupsTest, DefaultCodesOfTheFirmsEditions)
{
    const struct {
        int edition;
        TBrKamokuCodeLen hlen;
        const char* hcode;
        const char* bcode;
    } cases[] = {{0, brkcLen4, "", ""},      {0, brkcLen3, "", ""},       {1, brkcLen4, "9999", "00"},
                 {1, brkcLen3, "999", "00"}, {2, brkcLen2, "9999", "00"}, {3, brkcLen3, "", ""}};
    // Edition 1 gives as many nines as the code length, 9999 or 999. Edition 2 gives 9999 even
    // with brkcLen2, and editions 0 and 3 give no default. Wherever an account code is given, the
    // department default is 00.
    for (const auto& c : cases) {
        EditionKbn = static_cast<std::uint8_t>(c.edition);
        AccInf.HCodeLenMode = c.hlen;
        EXPECT_EQ(DM->HalvernDefaultHCode(), QLatin1String(c.hcode)) << c.edition << " " << int(c.hlen);
        EXPECT_EQ(DM->HalvernDefaultBCode(), QLatin1String(c.bcode)) << c.edition;
    }
}

TEST_F(SmallLookupsTest, CostCalculationDepartments)
{
    // Exactly the two-character codes 80 to 99 count. A third character, a single digit, a
    // trailing space or an empty code does not.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(DM->IsGenkaKeisanBCODE(QString::number(i).rightJustified(2, QLatin1Char('0'))), i >= 80) << i;
    for (const char* no : {"080", "8", "99 ", "", "100"})
        EXPECT_FALSE(DM->IsGenkaKeisanBCODE(QLatin1String(no))) << no;
}

TEST_F(SmallLookupsTest, AccountUseMarks)
{
    AccInf.ZaimuDataType = brztBasic;
    // For brztBasic only value 1 has a mark; 0 and 15 give an empty text.
    EXPECT_EQ(DM->GetKamokuUseKbnHyoukimei(1), QStringLiteral(u"○"));
    EXPECT_EQ(DM->GetKamokuUseKbnHyoukimei(0), QString());
    EXPECT_EQ(DM->GetKamokuUseKbnHyoukimei(15), QString());

    AccInf.ZaimuDataType = brztDunholt;
    const struct {
        int value;
        const char16_t* marks;
    } cases[] = {{15, u"病老訪他"}, {0, u"－－－－"}, {12, u"病老－－"},
                 {1, u"－－－他"},  {6, u"－老訪－"}, {8, u"病－－－"}};
    // For brztDunholt each of four bits gives one mark, 8 the first through 1 the last, and a
    // clear bit gives a full-width dash. For example, 12 is 8 plus 4, so the first two marks show,
    // and 6 shows the middle two.
    for (const auto& c : cases)
        EXPECT_EQ(DM->GetKamokuUseKbnHyoukimei(c.value), QString::fromUtf16(c.marks)) << c.value;
}

TEST_F(SmallLookupsTest, MedicalBusinessKindOfAName)
{
    const struct {
        const char16_t* name;
        int kind;
    } cases[] = {{u"病院", 8},   {u"診療所", 8}, {u"老健", 4}, {u"訪問看護", 2},
                 {u"その他", 1}, {u"病院 ", -1}, {u"", -1}};
    // Only exact names match: a trailing space or an empty name gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(DM->GetIryoHojin_JigyoKbn(QString::fromUtf16(c.name)), c.kind);
}

TEST_F(SmallLookupsTest, OfficePrintItems)
{
    // Item n from 1 to 8 is bit n-1 of JimushoPrintItem, and from item 9 on it is bit n-9 of
    // JimushoPrintItem02, so 0b10 there is item 10.
    SystemDef.JimushoPrintItem = 0b1000'0101;   // items 1, 3 and 8
    SystemDef.JimushoPrintItem02 = 0b0000'0010; // item 10
    SystemDef.JimushoPrint = 0;
    // With JimushoPrint 0, item 1 is not printed although its bit is set.
    EXPECT_FALSE(DM->IsJimushoNamePrintItem(1));
    SystemDef.JimushoPrint = 1;
    for (int item = 1; item <= 12; ++item)
        EXPECT_EQ(DM->IsJimushoNamePrintItem(item), item == 1 || item == 3 || item == 8 || item == 10) << item;
}

TEST_F(SmallLookupsTest, VoucherColumnTitles)
{
    AccInf.KobetuGenkaAlias = QStringLiteral(u"工事");
    const struct {
        int out;
        int kirikae;
        int kobetu;
        const char16_t* title;
    } cases[] = {
        {0, 0, 0, u"証憑"},   {0, 1, 0, u"仕訳番号"}, {0, 0, 1, u"工事"},     {0, 1, 1, u"仕訳番号"},
        {2, 0, 0, u"証　憑"}, {2, 1, 0, u"仕訳番号"}, {2, 0, 1, u"工　事"},   {2, 2, 0, u"工　事"},
        {1, 2, 0, u"証憑"},   {1, 0, 1, u"工事"},     {3, 1, 0, u"証憑番号"}, {3, 0, 1, u"工事"},
        {5, 2, 1, u"証憑"},
    };
    // The title comes from out, SyohyoKirikae and KobetuGenka_Use together. With SyohyoKirikae 1,
    // outs 0 and 2 give 仕訳番号 but out 3 gives 証憑番号. Out 2 puts a full-width space between two
    // characters. SyohyoKirikae 2 gives the alias for out 2 but not for out 1, and out 5 gives 証憑.
    for (const auto& c : cases) {
        SystemDef.SyohyoKirikae = c.kirikae;
        AccInf.KobetuGenka_Use = c.kobetu;
        EXPECT_EQ(DM->GetShouhyouTitle(c.out), QString::fromUtf16(c.title))
            << "out " << c.out << " kirikae " << c.kirikae << " kobetu " << c.kobetu;
    }

    // The alias is fitted to four display columns, or spread around a full-width space.
    AccInf.KobetuGenka_Use = 1;
    SystemDef.SyohyoKirikae = 0;
    AccInf.KobetuGenkaAlias = QStringLiteral(u"個別原価");
    // 個別原価 spans eight display columns, so out 0 keeps the first four columns and out 2 spreads
    // those two characters; out 3 keeps the whole alias.
    EXPECT_EQ(DM->GetShouhyouTitle(0), QStringLiteral(u"個別"));
    EXPECT_EQ(DM->GetShouhyouTitle(2), QStringLiteral(u"個　別"));
    EXPECT_EQ(DM->GetShouhyouTitle(3), QStringLiteral(u"個別原価"));
    AccInf.KobetuGenkaAlias = QStringLiteral("PJ");
    // PJ fills two columns and is padded with two spaces to four.
    EXPECT_EQ(DM->GetShouhyouTitle(0), QStringLiteral("PJ  "));
    AccInf.KobetuGenkaAlias = QStringLiteral(u"工");
    // A single character has nothing to spread around, so it stays as it is.
    EXPECT_EQ(DM->GetShouhyouTitle(2), QStringLiteral(u"工"));

    SystemDef.SyohyoKirikae = 3;
    AccInf.KobetuGenka_Use = 0;
    // With SyohyoKirikae 3 and no alias in use, out 0 raises rtl::RangeError.
    EXPECT_THROW(DM->GetShouhyouTitle(0), rtl::RangeError);
}

TEST_F(SmallLookupsTest, MasterComparisonOrder)
{
    TSavedMasterInfoRec a;
    a.NowSiwakeCnt = 5;
    a.NowYukouSiwakeCnt = 3;
    a.NowUpDelSiwakeCnt = 2;
    a.NowUseKamokuCnt = 10;
    a.NowKaisizanSum = Currency::fromUnits(100);
    a.FinalKamokuDate = QDateTime(d(2024, 5, 1), QTime(10, 0));
    // Equal records compare as 0.
    EXPECT_EQ(TDM::MasterInfoHikaku(a, a), 0);
    auto changed = [&](auto change) {
        TSavedMasterInfoRec b = a;
        change(b);
        return TDM::MasterInfoHikaku(a, b);
    };
    // A changed journal count gives 1, while a changed sum or date gives 2, even when the dates
    // differ by one millisecond.
    EXPECT_EQ(changed([](auto& b) { b.NowUpDelSiwakeCnt = 3; }), 1);
    EXPECT_EQ(changed([](auto& b) { b.NowSiwakeCnt = 6; }), 1);
    EXPECT_EQ(changed([](auto& b) { b.NowKaisizanSum = Currency::fromRaw(1000001); }), 2);
    EXPECT_EQ(changed([](auto& b) { b.FinalHojoDate = QDateTime(d(2024, 1, 1), QTime(0, 0)); }), 2);
    EXPECT_EQ(changed([](auto& b) { b.FinalKamokuDate = b.FinalKamokuDate.addMSecs(1); }), 2);
    // A use-count change together with a journal-count change gives 2, so 2 takes precedence over
    // 1.
    EXPECT_EQ(changed([](auto& b) {
                  b.NowUseKamokuCnt = 11;
                  b.NowSiwakeCnt = 9;
              }),
              2);
}

} // namespace
