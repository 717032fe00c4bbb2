/*
 * Checks the fixed-asset schedule row builders against rows worked out by hand and against their
 * error rules. A table of cases from ScheduleCases goes through build, which picks a builder by
 * the case's method number. Each column is compared with expectedRow, and tagsOf names the column
 * on a mismatch. The remaining tests each pin one rule: which fiscal year fills which formula
 * column, when fnUsesTeiritu200 holds, the accepted range of TAIYOUYY, a missing acquisition date,
 * currency and integer overflow, the rounding modes of the lump-sum thirds, and how names are
 * split and padded.
 */
#include "app/core/FixedAssetSchedules.h"
#include "app/core/DataExportError.h"
#include "common/RtlErrors.h"
#include "common/TextColumns.h"

#include "BuiltInEras.h"
#include "ScheduleCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace cases;

// Maps the method number to a builder. Methods 1 and 2 also need the case's fiscal year, while 3
// to 5 take only the record. Any other number, including 0 or a negative one, falls to fnLeaseRow.
QStringList build(const ScheduleCase& c)
{
    switch (c.method) {
    case 1: return fnTeigakuhouRow(c.r, c.year);
    case 2: return fnTeirituhouRow(c.r, c.year);
    case 3: return fnKintouSyokyakuRow(c.r);
    case 4: return fnIkkatuSyokyakuRow(c.r);
    case 5: return fnSyogakuSyokyakuRow(c.r);
    default: return fnLeaseRow(c.r);
    }
}

TEST(FixedAssetSchedulesTest, EveryBranchGivesTheRowWorkedOutByHand)
{
    for (const ScheduleCase& c : scheduleCases()) {
        // All cases run inside one test, so the trace attaches the case label to every failure.
        SCOPED_TRACE(c.label);
        const QStringList actual = build(c);
        const QStringList expected = expectedRow(c);
        const QStringList& tags = tagsOf(c.method);
        // ASSERT here returns from the whole test, so a row of the wrong length stops the
        // remaining cases rather than letting the loop index past the end.
        ASSERT_EQ(actual.size(), tags.size());
        // expected is indexed with the tag count as well, so expectedRow must give at least as
        // many columns as tagsOf.
        for (int i = 0; i < tags.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "column " << i << " " << tags[i].toStdString();
    }
}

TEST(FixedAssetSchedulesTest, FivePercentLimitNeedsAFiscalYearFrom2007)
{
    // This fiscal year ends before the one in kYear2024. The same record is built in both years so
    // that only the year differs.
    const TACCINF year2006 = fiscalYear(QDate(2006, 4, 1), QDate(2007, 3, 31), 12);
    TKsSisanRec r = asset(QStringLiteral("備品"), QStringLiteral("机"), QDate(2000, 4, 1));
    r.SYUTOKIN = yen(100000);
    r.MATUMISYOUKIN = yen(1000);
    // In the earlier year, column 31 holds the formula text and column 32 holds 0, while 33 stays
    // empty. In the later year this swaps: 33 holds 0 and 31 is empty.
    const QStringList inOldYear = fnTeigakuhouRow(r, year2006);
    EXPECT_EQ(inOldYear[31], QStringLiteral("(21)+(22)"));
    EXPECT_EQ(inOldYear[32], QStringLiteral("0")) << "a zero depreciation is written with format 0";
    EXPECT_EQ(inOldYear[21], QString()) << "and with format # it is empty";
    EXPECT_EQ(inOldYear[33], QString());
    const QStringList inNewYear = fnTeigakuhouRow(r, kYear2024);
    EXPECT_EQ(inNewYear[33], QStringLiteral("0"));
    EXPECT_EQ(inNewYear[31], QString());
}

TEST(FixedAssetSchedulesTest, RateTableChoice)
{
    struct Case {
        QDate acquired;
        int t250, t200;
        QDate yearEnd;
        bool rate200;
    } cases[] = {
        {QDate(2012, 4, 1), 0, 0, QDate(2025, 3, 31), true},   {QDate(2012, 4, 1), 1, 0, QDate(2025, 3, 31), false},
        {QDate(2012, 4, 1), 1, 1, QDate(2025, 3, 31), true},   {QDate(2012, 3, 31), 0, 0, QDate(2025, 3, 31), false},
        {QDate(2012, 3, 31), 0, 1, QDate(2025, 3, 31), true},  {QDate(2007, 4, 1), 0, 1, QDate(2025, 3, 31), true},
        {QDate(2007, 3, 31), 0, 1, QDate(2025, 3, 31), false}, {QDate(2012, 4, 1), 0, 0, QDate(2007, 3, 31), false},
    };
    // Each row changes one input from its neighbour. For the later acquisition day, both flags at
    // 0 give true, TEIRITU250 alone gives false, and adding TEIRITU200 gives true again. One day
    // earlier, the flags at 0 give false and TEIRITU200 alone gives true. With TEIRITU200 set, the
    // earliest day in the table gives true and the day before it false. The last row keeps the
    // later acquisition but ends the year before it, which gives false.
    for (const Case& c : cases) {
        TKsSisanRec r;
        r.SYUTODATE = c.acquired;
        r.TEIRITU250 = c.t250;
        r.TEIRITU200 = c.t200;
        // Only KIMATU is moved from kYear2024, so the year end is the single variable in the last
        // row.
        TACCINF acc = kYear2024;
        acc.KIMATU = c.yearEnd;
        EXPECT_EQ(fnUsesTeiritu200(r, acc), c.rate200)
            << c.acquired.toString(Qt::ISODate).toStdString() << " " << c.t250 << c.t200;
    }
}

TEST(FixedAssetSchedulesTest, UsefulLifeOutsideTheRateTablesIsAnError)
{
    TKsSisanRec r = asset(QStringLiteral("機械"), QStringLiteral("新機"), QDate(2020, 1, 1));
    // These lie just below and just above the accepted range; 100, the top of that range, must
    // pass below.
    for (int life : {-1, 101}) {
        r.TAIYOUYY = life;
        EXPECT_THROW(fnTeirituhouRow(r, kYear2024), rtl::RangeError) << life;
    }
    r.TAIYOUYY = 100;
    EXPECT_NO_THROW(fnTeirituhouRow(r, kYear2024));
}

TEST(FixedAssetSchedulesTest, MissingAcquisitionDateIsErrorFour)
{
    const TKsSisanRec r = asset(QStringLiteral("備品"), QStringLiteral("日付なし"), QDate());
    // The second record carries the date the test treats as zero. Both it and the invalid QDate
    // must fail in the same way.
    const TKsSisanRec zero = asset(QStringLiteral("備品"), QStringLiteral("日付なし"), QDate(1899, 12, 30));
    for (const TKsSisanRec& a : {r, zero}) {
        // These are the builders that read the acquisition date. fnIkkatuSyokyakuRow is left out
        // and checked on its own below.
        const std::function<void()> calls[] = {
            [&] { fnTeigakuhouRow(a, kYear2024); },
            [&] { fnTeirituhouRow(a, kYear2024); },
            [&] { fnKintouSyokyakuRow(a); },
            [&] { fnSyogakuSyokyakuRow(a); },
            [&] { fnLeaseRow(a); },
        };
        for (const auto& call : calls) {
            try {
                call();
                // Reaching this line means nothing was thrown. Any other exception type escapes
                // the try and fails the test.
                ADD_FAILURE() << "no error";
            } catch (const EDataExportError& e) {
                EXPECT_EQ(e.ErrorCode(), 4);
                EXPECT_EQ(e.text(), QStringLiteral("取得年月が設定されていません。"));
                // The context names the asset by the second argument given to asset, not the
                // first.
                EXPECT_EQ(e.context(), QStringList{QStringLiteral("資産名:日付なし")});
            }
        }
    }
    EXPECT_NO_THROW(fnIkkatuSyokyakuRow(r)) << "the lump-sum schedule has no dates";
}

TEST(FixedAssetSchedulesTest, OverflowIsAnErrorNotAWrongNumber)
{
    TKsSisanRec r = asset(QStringLiteral("備品"), QStringLiteral("巨額"), QDate(2020, 1, 1));
    // MATUMISYOUKIN sits 10 raw units below the largest qint64. Adding one yen of SYOUKINKEI is
    // expected to raise CurrencyOverflow instead of wrapping.
    r.MATUMISYOUKIN = Currency::fromRaw(std::numeric_limits<qint64>::max() - 10);
    r.SYOUKINKEI = yen(1);
    EXPECT_THROW(fnTeigakuhouRow(r, kYear2024), CurrencyOverflow);
    // With SYOUKINKEI back at zero the currency sum no longer overflows, so the int minimum in
    // SYOUKIKANSTR must be what makes fnLeaseRow throw.
    r.SYOUKIKANSTR = std::numeric_limits<int>::min();
    r.SYOUKINKEI = yen(0);
    EXPECT_THROW(fnLeaseRow(r), rtl::OverflowError);
    r.SYOUKIKANSTR = 1;
    // SYOUKIKANSTR is put back to 1 first, so only the large TAIYOUYY can cause the overflow in
    // fnKintouSyokyakuRow.
    r.TAIYOUYY = std::numeric_limits<int>::max() / 6;
    EXPECT_THROW(fnKintouSyokyakuRow(r), rtl::OverflowError);
}

TEST(FixedAssetSchedulesTest, LumpSumTotals)
{
    // 100 + 200 + 301 = 601; a third is 200.3333.
    struct Case {
        // This is the rounding mode passed to fnIkkatuToukiRow. Modes 0, 2 and 3 give 200, and
        // only mode 1 gives 201, lifting 200.3333 to the next unit.
        int mode;
        const char* third;
    } cases[] = {{0, "200"}, {1, "201"}, {2, "200"}, {3, "200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The expected row is the total, a fixed 12, the third twice, then five empty columns.
        EXPECT_EQ(fnIkkatuToukiRow(yen(601), c.mode), (QStringList{"601", "12", c.third, c.third, "", "", "", "", ""}));
    }
    // 2 / 3 = 0.6667: half away gives 1, truncation gives nothing (an empty amount).
    EXPECT_EQ(fnIkkatuToukiRow(yen(2), 2)[2], QStringLiteral("1"));
    EXPECT_EQ(fnIkkatuToukiRow(yen(2), 0)[2], QString());
}

TEST(FixedAssetSchedulesTest, SmallAmountNameOfMoreThanTwoPiecesKeepsTheFirstTwo)
{
    TKsSisanRec r =
        asset(QStringLiteral("備品"),
              QString(16, QLatin1Char('a')) + QString(16, QLatin1Char('b')) + QStringLiteral("c"), QDate(2024, 6, 30));
    // The name is split into pieces of 16: the a's go to column 6, the b's to column 7, and the
    // trailing c is dropped. Column 0 carries the first argument of asset, and column 1 stays
    // empty.
    const QStringList v = fnSyogakuSyokyakuRow(r);
    EXPECT_EQ(v[6], QString(16, QLatin1Char('a')));
    EXPECT_EQ(v[7], QString(16, QLatin1Char('b')));
    EXPECT_EQ(v[0], QStringLiteral("備品"));
    EXPECT_EQ(v[1], QString());
}

} // namespace

namespace {

// The padded names of a row are fnPadRightWidth's with 16, whatever the name holds.
TEST(FixedAssetSchedulesTest, PaddedNamesAreThoseOfThePaddingRoutine)
{
    // Each name tests one edge of the padding: empty, one wide character, trailing spaces, exactly
    // 16 wide characters, more than 16 narrow ones, a surrogate pair at the front, and lone
    // surrogate halves.
    const QString names[] = {
        QString(),
        QStringLiteral("机"),
        QStringLiteral("器具備品            "),
        QString(16, QChar(0x3042)),
        QString(20, QLatin1Char('a')),
        QStringLiteral("𠮷野家の看板") + QString(14, QLatin1Char('x')),
        QStringLiteral("a") + QChar(0xD842) + QStringLiteral("b"), // a lone high half
        QChar(0xDFB7) + QStringLiteral("c"),                       // a lone low half
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The same text is passed as both arguments of asset so that padded columns 1 and 3 can be
        // checked against one expected value.
        TKsSisanRec r = asset(name, name, QDate(2020, 6, 15));
        const QStringList row = fnLeaseRow(r);
        EXPECT_EQ(row[1], fnPadRightWidth(name, 16, false));
        EXPECT_EQ(row[3], fnPadRightWidth(name, 16, false));
    }
}

} // namespace
