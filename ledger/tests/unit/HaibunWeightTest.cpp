// The one weighting of the balance engine: exact decimal ratios, four decimals half to
// even, truncation to whole units.

#include "ledger/shared/HaibunWeight.h"
#include "ledger/shared/LedgerError.h"

#include <gtest/gtest.h>

namespace {

// Builds an exact Currency from decimal text: the digits without the point give the scaled integer
// and the digit count after the point gives the scale, so "99999.9999" becomes 999999999 at scale
// 4 and "100" becomes 100 at scale 0.
Currency amount(const char* text)
{
    return Currency::fromScaled(QString::fromLatin1(text).remove(QLatin1Char('.')).toLongLong(),
                                QString::fromLatin1(text).contains(QLatin1Char('.'))
                                    ? static_cast<int>(QString::fromLatin1(text).section(QLatin1Char('.'), 1).size())
                                    : 0);
}

TEST(HaibunWeightTest, ProductsAreExactThenTruncatedToUnits)
{
    const struct {
        const char* amount;
        // Each case multiplies an exact amount by the ratio and expects the product cut toward
        // zero to whole units.
        const char* ratio; // the column HAIBUNnn*0.01 as the database gives it
        const char* expected;
    } cases[] = {
        {"100", "0.333300", "33"},
        {"-100", "0.333300", "-33"},
        {"100", "0.290000", "29"}, // 0.29 has no exact binary form: still 29
        {"100", "0.999999", "99"}, // 99.9999: just below a unit
        {"-100", "0.999999", "-99"},
        {"1", "0.500000", "0"},
        {"-1", "0.500000", "0"},
        {"3", "1", "3"},
        {"0.9999", "1", "0"},
        {"99999.9999", "1", "99999"},
        {"1.0001", "0.999950", "1"}, // 1.00004999.. kept to 1.0000 (half to even), then 1
        {"12345678", "0.123456", "1524148"},
        {"0", "0.5", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnHaibunWeight(amount(c.amount), THaibunRatio::fromText(QString::fromLatin1(c.ratio))),
                  amount(c.expected))
            << c.amount << " x " << c.ratio;
}

TEST(HaibunWeightTest, TheFourthDecimalRoundsHalfToEvenBeforeTheTruncation)
{
    // 0.00005 units exactly: kept as 0.0000 (even), not 0.0001.
    EXPECT_EQ(fnHaibunWeight(Currency::fromRaw(1), THaibunRatio::fromMicro(500000)), Currency());
    // 1.99995 units: 2.0000 half to even, so a whole 2.
    EXPECT_EQ(fnHaibunWeight(Currency::fromRaw(39999), THaibunRatio::fromMicro(500000)), Currency::fromUnits(2));
    // With the sign reversed, the half-to-even step gives -2.0000, so the result is -2 and not -1.
    EXPECT_EQ(fnHaibunWeight(Currency::fromRaw(-39999), THaibunRatio::fromMicro(500000)), Currency::fromUnits(-2));
}

TEST(HaibunWeightTest, RatiosAreReadExactly)
{
    // Micro holds the ratio in millionths, so 0.333300 reads as 333300 and -1.5 as -1500000.
    EXPECT_EQ(THaibunRatio::fromText(QStringLiteral("0.333300")).Micro, 333300);
    EXPECT_EQ(THaibunRatio::fromText(QStringLiteral("-1.5")).Micro, -1500000);
    EXPECT_EQ(THaibunRatio::fromText(QStringLiteral("0.00000050")).Micro, 0); // half to even
    // One and a half millionths goes to the even 2, the counterpart of the half millionth above
    // that goes to 0.
    EXPECT_EQ(THaibunRatio::fromText(QStringLiteral("0.00000150")).Micro, 2);
    // An empty text reads as zero rather than failing.
    EXPECT_EQ(THaibunRatio::fromText(QString()).Micro, 0);
    EXPECT_EQ(THaibunRatio(0.29).Micro, 290000);
    // Exponent notation is refused with a ConvertError instead of being read.
    EXPECT_THROW(THaibunRatio::fromText(QStringLiteral("1e3")), rtl::ConvertError);
}

TEST(HaibunWeightTest, AResultThatDoesNotFitIsAnOverflow)
{
    // A ratio of 100000000 millionths is 100, so 900000000000000 units become 9e16 units, which
    // must raise CurrencyOverflow.
    EXPECT_THROW(fnHaibunWeight(Currency::fromUnits(900000000000000), THaibunRatio::fromMicro(100000000)),
                 CurrencyOverflow);
}

TEST(LedgerErrorTest, CarriesItsContextAndIsARangeError)
{
    try {
        // Period 17 lies outside 1 to 16, so this call must throw, and the caught RangeError must
        // also be an ELedgerError carrying the context text.
        checkLedgerRange(17, 1, 16, QStringLiteral(u"期間"), QStringLiteral(u"科目K100の金額の読込中"));
        // Reaching this line means nothing was thrown.
        FAIL();
    } catch (const rtl::RangeError& e) {
        const auto* ledger = dynamic_cast<const ELedgerError*>(&e);
        ASSERT_NE(ledger, nullptr);
        EXPECT_EQ(ledger->context(), QStringList{QStringLiteral(u"科目K100の金額の読込中")});
        EXPECT_EQ(ledger->text(), QStringLiteral(u"期間17が1～16の範囲外です。"));
        // what() joins the context and the message with ": ".
        EXPECT_STREQ(e.what(), "科目K100の金額の読込中: 期間17が1～16の範囲外です。");
    }
    // The upper bound 16 itself lies inside the range, and the context argument may be left out.
    EXPECT_NO_THROW(checkLedgerRange(16, 1, 16, QStringLiteral(u"期間")));
}

} // namespace
