#include "app/ExportFormats.h"

#include <gtest/gtest.h>

namespace {

Currency yen(double v) { return Currency::fromDouble(v); }

TEST(ExportFormatsTest, AmountFormats)
{
    struct Case {
        double value;
        const char* hash; // "#"
        const char* zero; // "0"
    } cases[] = {
        {0, "", "0"},          {1234567, "1234567", "1234567"}, {-15, "-15", "-15"},
        {2.5, "3", "3"},       {-2.5, "-3", "-3"},              {2.4999, "2", "2"},
        {0.4, "", "0"},        {-0.4, "", "0"},                 {922337203685477.0, "922337203685477", "922337203685477"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fnExportAmount(yen(c.value)), QString::fromLatin1(c.hash));
        EXPECT_EQ(fnExportAmountZero(yen(c.value)), QString::fromLatin1(c.zero));
    }
}

TEST(ExportFormatsTest, RateFormats)
{
    struct Case {
        double rate;
        int decimals;
        const char* text;
    } cases[] = {
        {0.167, 3, "0.167"}, {0.25, 3, "0.250"}, {1, 3, "1.000"},     {0, 3, "0.000"},
        {0.0625, 3, "0.063"}, // half away from zero on the decimal digits (printf would give 0.062)
        {0.0624999, 3, "0.062"}, {0.9996, 3, "1.000"}, {12.5, 0, "13"}, {-0.0625, 3, "-0.063"},
        {-0.0001, 3, "0.000"}, {1.0005, 3, "1.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(fnExportRate(c.rate, c.decimals), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(fnExportScaledRate(6552, 5), QStringLiteral("0.06552"));
    EXPECT_EQ(fnExportScaledRate(1000, 3), QStringLiteral("1.000"));
    EXPECT_EQ(fnExportScaledRate(0, 5), QStringLiteral("0.00000"));
}

TEST(ExportFormatsTest, ProductsKeepFourDecimalsBeforeTruncation)
{
    // 0.167 x 1,234,567 = 206,172.689: exactly, not 206,172.68899999...
    EXPECT_EQ(fnExportMulRate(Currency::fromUnits(1234567), 0.167).raw(), 2061726890);
    EXPECT_EQ(fnExportTruncate(fnExportMulRate(Currency::fromUnits(1234567), 0.167)), Currency::fromUnits(206172));
    // A double product would give 0.1 x 3 = 0.30000000000000004; here it is 0.3000.
    EXPECT_EQ(fnExportMulRate(Currency::fromUnits(3), 0.1).raw(), 3000);
    // 0.06552 of 1,000,001: 65,520.06552 kept as 65,520.0655.
    EXPECT_EQ(fnExportMulRate(Currency::fromUnits(1000001), 6552, 5).raw(), 655200655);
    // the fifth decimal rounds half to even, as every Currency product does
    EXPECT_EQ(fnExportMulRate(Currency::fromRaw(5), 5, 1).raw(), 2);   // 0.00025 -> 0.0002
    EXPECT_EQ(fnExportMulRate(Currency::fromRaw(15), 5, 1).raw(), 8);  // 0.00075 -> 0.0008
    EXPECT_EQ(fnExportTruncate(fnExportMulRate(Currency::fromUnits(999), 5, 2)), Currency::fromUnits(49)); // 49.95
    EXPECT_EQ(fnExportTruncate(yen(-1.9)), Currency::fromUnits(-1));
    EXPECT_THROW(fnExportMulRate(Currency::fromUnits(900000000000000), 3.0), CurrencyOverflow);
    EXPECT_THROW(fnExportMulRate(Currency::fromUnits(900000000000000), 11, 0), CurrencyOverflow);
}

TEST(ExportFormatsTest, LumpSumRoundingModes)
{
    const Currency third = Currency::fromUnits(601) / Currency::fromUnits(3); // 200.3333
    EXPECT_EQ(fnExportRoundTotal(0, third), Currency::fromUnits(200));
    EXPECT_EQ(fnExportRoundTotal(1, third), Currency::fromUnits(201));
    EXPECT_EQ(fnExportRoundTotal(2, third), Currency::fromUnits(200));
    EXPECT_EQ(fnExportRoundTotal(7, third), Currency::fromUnits(200));
    EXPECT_EQ(fnExportRoundTotal(0, yen(2.5)), Currency::fromUnits(2));
    EXPECT_EQ(fnExportRoundTotal(1, yen(2.0001)), Currency::fromUnits(3));
    EXPECT_EQ(fnExportRoundTotal(1, yen(2)), Currency::fromUnits(2));
    EXPECT_EQ(fnExportRoundTotal(2, yen(2.5)), Currency::fromUnits(3));
    EXPECT_EQ(fnExportRoundTotal(2, yen(-2.5)), Currency::fromUnits(-3));
    EXPECT_EQ(fnExportRoundTotal(2, yen(2.4999)), Currency::fromUnits(2));
}

TEST(ExportFormatsTest, PaddedNamesCountASurrogatePairAsOneCharacter)
{
    const QString pair = QStringLiteral("𠮷"); // two UTF-16 units
    struct Case {
        QString name, padded;
    } cases[] = {
        {QStringLiteral("器具備品"), QStringLiteral("器具備品            ")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("ABCDEFGHIJKLMNOP")},
        {QString(), QString(16, QLatin1Char(' '))},
        {pair + QStringLiteral("野家 "), pair + QStringLiteral("野家 ") + QString(12, QLatin1Char(' '))},
        {QString(15, QLatin1Char('x')) + pair + QStringLiteral("y"), QString(15, QLatin1Char('x')) + pair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(fnExportPadName(c.name), c.padded);
    }
}

TEST(ExportFormatsTest, NamePiecesOfSixteenUnitsNeverSplitAPair)
{
    const QString pair = QStringLiteral("𠮷");
    EXPECT_EQ(fnExportSplitName(QString()), QStringList{QString()});
    EXPECT_EQ(fnExportSplitName(QStringLiteral("備品")), QStringList{QStringLiteral("備品")});
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(fnExportSplitName(twenty), (QStringList{twenty.left(16), QStringLiteral("QRST")}));
    const QString crossing = QString(15, QLatin1Char('x')) + pair + QStringLiteral("y");
    EXPECT_EQ(fnExportSplitName(crossing), (QStringList{QString(15, QLatin1Char('x')), pair + QStringLiteral("y")}));
    EXPECT_EQ(fnExportSplitName(QString(32, QLatin1Char('a'))).size(), 2);
    EXPECT_EQ(fnExportSplitName(QString(33, QLatin1Char('a'))).size(), 3);
}

TEST(ExportFormatsTest, EraParts)
{
    struct Case {
        QDate date;
        const char16_t* gengo;
        int ee, mm, dd;
    } cases[] = {
        {QDate(2019, 5, 1), u"令和", 1, 5, 1},    {QDate(2019, 4, 30), u"平成", 31, 4, 30},
        {QDate(1989, 1, 7), u"昭和", 64, 1, 7},   {QDate(2007, 4, 1), u"平成", 19, 4, 1},
        {QDate(2024, 12, 31), u"令和", 6, 12, 31}, 
        {QDate(1850, 1, 1), u"", 1850, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const TExportWareki w = fnExportWareki(c.date);
        EXPECT_EQ(w.Gengo, QString::fromUtf16(c.gengo));
        EXPECT_EQ(w.ee, c.ee);
        EXPECT_EQ(w.mm, c.mm);
        EXPECT_EQ(w.dd, c.dd);
    }
}

} // namespace
