#include "app/DataExportError.h"
#include "app/FixedAssetSchedules.h"

#include "BuiltInEras.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

// Every expected row below was worked out by hand from the schedule tables: the cells
// listed are the non-empty ones, every other cell is empty.

namespace {

using Cells = std::map<int, QString>;

QStringList row(const QStringList& tags, const Cells& cells)
{
    QStringList v(tags.size());
    for (const auto& [col, text] : cells)
        v[col] = text;
    return v;
}

Currency yen(qint64 v) { return Currency::fromUnits(v); }

QString pad(const QString& s, int units) { return s + QString(units, QLatin1Char(' ')); }

void expectRow(const QStringList& actual, const QStringList& expected, const QStringList& tags)
{
    ASSERT_EQ(actual.size(), tags.size());
    for (int i = 0; i < tags.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "column " << i << " " << tags[i].toStdString();
}

TACCINF fiscalYear(QDate first, QDate last, int months)
{
    TACCINF a;
    a.KISHU = first;
    a.KIMATU = last;
    a.StartMNum12 = 1;
    a.EndMNum12 = months;
    return a;
}

// The fiscal year 2024-04-01 to 2025-03-31, twelve months.
const TACCINF kYear2024 = fiscalYear(QDate(2024, 4, 1), QDate(2025, 3, 31), 12);
// A short fiscal year: nine months.
const TACCINF kShortYear = fiscalYear(QDate(2024, 4, 1), QDate(2024, 12, 31), 9);
// A year before the rules of 2007: the 5 % limit cannot be reached.
const TACCINF kYear2006 = fiscalYear(QDate(2006, 4, 1), QDate(2007, 3, 31), 12);

TKsSisanRec asset(const QString& kname, const QString& meisyou, QDate date)
{
    TKsSisanRec r;
    r.KNAME = kname;
    r.MEISYOU = meisyou;
    r.SYUTODATE = date;
    r.SYOUKIKANSTR = 1;
    r.SYOUKIKANEND = 12;
    return r;
}

TEST(TeigakuhouRowTest, NewRules)
{
    TKsSisanRec r = asset(QStringLiteral("器具備品"), QStringLiteral("パソコン"), QDate(2020, 6, 15));
    r.TAIYOUYY = 4;
    r.SYUTOKIN = yen(400000);
    r.MATUMISYOUKIN = yen(200000);
    r.SYOUKINKEI = yen(100000);
    r.KISOKIN = yen(400000);
    r.SYOURITU = 0.25;
    r.FUTUSYOUKIN = yen(100000);
    const QString dep = QStringLiteral("100000");
    expectRow(fnTeigakuhouRow(r, kYear2024),
              row(kTeigakuhouTags,
                  {{0, "2"}, {1, pad("器具備品", 12)}, {3, pad("パソコン", 12)}, {4, "令和"}, {5, "2"}, {6, "6"},
                   {7, "15"}, {8, "令和"}, {9, "2"}, {10, "6"}, {11, "12"}, {12, "12"}, {13, "4"},
                   {14, "400000"}, {16, "400000"}, {17, "200000"}, {20, "200000"}, {21, "100000"},
                   {23, "300000"}, {34, "400000"}, {35, "0.250"}, {36, "100000"}, {39, dep}, {40, dep},
                   {47, dep}, {48, dep}}),
              kTeigakuhouTags);
}

TEST(TeigakuhouRowTest, OldRulesBelowTheFivePercentLimit)
{
    // Acquired in an earlier era, depreciated in the year's first seven months (disposed).
    TKsSisanRec r = asset(QStringLiteral("車両運搬具"), QStringLiteral("営業車"), QDate(1989, 1, 7));
    r.SYOUKIKANEND = 7;
    r.TAIYOUYY = 10;
    r.SYUTOKIN = yen(1000000);
    r.MATUMISYOUKIN = yen(300000);
    r.SYOUKINKEI = yen(90000);
    r.KISOKIN = yen(900000);
    r.SYOURITU = 0.1;
    r.FUTUSYOUKIN = yen(88766);
    r.WARISYOUKIN = yen(1234);
    const QString dep = QStringLiteral("90000");
    expectRow(fnTeigakuhouRow(r, kYear2024),
              row(kTeigakuhouTags,
                  {{0, "2"}, {1, pad("車両運搬具", 11)}, {3, pad("営業車", 13)}, {4, "昭和"}, {5, "64"}, {6, "1"},
                   {7, "7"}, {8, "昭和"}, {9, "64"}, {10, "1"}, {11, "7"}, {12, "12"}, {13, "10"},
                   {14, "1000000"}, {16, "1000000"}, {17, "300000"}, {20, "300000"}, {21, "90000"},
                   {23, "390000"}, {24, "100000"}, {25, "50000"}, {26, "900000"}, {27, "0.100"},
                   {28, "88766"}, {30, "1234"}, {31, "(21)+(22)"}, {32, dep}, {40, dep}, {47, dep}, {48, dep}}),
              kTeigakuhouTags);
}

TEST(TeigakuhouRowTest, OldRulesAtTheFivePercentLimitWithLongAndSurrogateNames)
{
    // 5 % of 1,000,019 is 50,000.95, truncated 50,000: the book value at the start of the
    // year, 40,000 + 10,000, is not above it. 10 % is 100,001.9, truncated 100,001.
    const QString longName = QStringLiteral("建物附属設備電気設備工事一式費用追加"); // 18 characters
    const QString pairName = QStringLiteral("𠮷野家の看板");                      // 6 characters, 7 units
    TKsSisanRec r = asset(longName, pairName, QDate(2007, 3, 31));
    r.TAIYOUYY = 15;
    r.SYUTOKIN = yen(1000019);
    r.MATUMISYOUKIN = yen(40000);
    r.SYOUKINKEI = yen(10000);
    r.SYOURITU = 0.066;
    r.FUTUSYOUKIN = yen(10000);
    const QString dep = QStringLiteral("10000");
    expectRow(fnTeigakuhouRow(r, kShortYear),
              row(kTeigakuhouTags,
                  {{0, "2"}, {1, QStringLiteral("建物附属設備電気設備工事一式費用")}, {3, pad(pairName, 10)},
                   {4, "平成"}, {5, "19"}, {6, "3"}, {7, "31"}, {8, "平成"}, {9, "19"}, {10, "3"}, {11, "12"},
                   {12, "9"}, {13, "15"}, {14, "1000019"}, {16, "1000019"}, {17, "40000"}, {20, "40000"},
                   {21, "10000"}, {23, "50000"}, {24, "100001"}, {25, "50000"}, {33, dep}, {40, dep}, {47, dep},
                   {48, dep}}),
              kTeigakuhouTags);
}

TEST(TeigakuhouRowTest, FivePercentLimitNeedsAFiscalYearFrom2007)
{
    TKsSisanRec r = asset(QStringLiteral("備品"), QStringLiteral("机"), QDate(2000, 4, 1));
    r.SYUTOKIN = yen(100000);
    r.MATUMISYOUKIN = yen(1000);
    const QStringList inOldYear = fnTeigakuhouRow(r, kYear2006);
    EXPECT_EQ(inOldYear[31], QStringLiteral("(21)+(22)"));
    EXPECT_EQ(inOldYear[32], QStringLiteral("0")) << "a zero depreciation is written with format 0";
    EXPECT_EQ(inOldYear[21], QString()) << "and with format # it is empty";
    EXPECT_EQ(inOldYear[33], QString());
    const QStringList inNewYear = fnTeigakuhouRow(r, kYear2024);
    EXPECT_EQ(inNewYear[33], QStringLiteral("0"));
    EXPECT_EQ(inNewYear[31], QString());
}

TEST(TeirituhouRowTest, TwoHundredPercentRevised)
{
    // 200 %, 10 years: guarantee 0.06552 x 1,000,000 = 65,520 > 0.2 x 200,000 = 40,000.
    TKsSisanRec r = asset(QStringLiteral("機械装置"), QStringLiteral("旋盤"), QDate(2015, 5, 10));
    r.HasTEIRITU250 = true;
    r.TAIYOUYY = 10;
    r.SYUTOKIN = yen(1000000);
    r.MATUMISYOUKIN = yen(134464);
    r.SYOUKINKEI = yen(65536);
    r.KISOKIN = yen(200000);
    r.SYOURITU = 0.2;
    r.FUTUSYOUKIN = yen(65536);
    r.KAITEISYUTOKUKAGAKU = yen(262144);
    r.KAITEISYUTOKUKAGAKU_INPUT = yen(999);
    const QString dep = QStringLiteral("65536");
    expectRow(fnTeirituhouRow(r, kYear2024),
              row(kTeirituhouTags,
                  {{0, "2"}, {1, pad("機械装置", 12)}, {3, pad("旋盤", 14)}, {4, "平成"}, {5, "27"}, {6, "5"},
                   {7, "10"}, {8, "0"}, {9, "平成"}, {10, "27"}, {11, "5"}, {12, "12"}, {13, "12"}, {14, "10"},
                   {15, "1000000"}, {17, "1000000"}, {19, "134464"}, {22, "134464"}, {23, "65536"},
                   {25, "200000"}, {27, "200000"}, {37, "0.200"}, {39, "40000"}, {40, "0.06552"},
                   {41, "65520"}, {42, "262144"}, {43, "0.250"}, {44, "65536"}, {47, dep}, {48, dep}, {55, dep},
                   {56, dep}}),
              kTeirituhouTags);
}

TEST(TeirituhouRowTest, TwoHundredFiftyPercentByFlagNotRevised)
{
    // Acquired 2012-04-01 with the 250 % flag: 250 %, 10 years, guarantee 0.04448:
    // 44,480 is not above 0.25 x 300,000 = 75,000.
    TKsSisanRec r = asset(QStringLiteral("機械装置"), QStringLiteral("プレス機"), QDate(2012, 4, 1));
    r.HasTEIRITU250 = true;
    r.TEIRITU250 = 1;
    r.TAIYOUYY = 10;
    r.SYUTOKIN = yen(1000000);
    r.MATUMISYOUKIN = yen(225000);
    r.SYOUKINKEI = yen(75000);
    r.KISOKIN = yen(300000);
    r.SYOURITU = 0.25;
    r.FUTUSYOUKIN = yen(75000);
    r.KAITEISYUTOKUKAGAKU = yen(111);
    const QString dep = QStringLiteral("75000");
    expectRow(fnTeirituhouRow(r, kYear2024),
              row(kTeirituhouTags,
                  {{0, "2"}, {1, pad("機械装置", 12)}, {3, pad("プレス機", 12)}, {4, "平成"}, {5, "24"}, {6, "4"},
                   {7, "1"}, {8, "1"}, {9, "平成"}, {10, "24"}, {11, "4"}, {12, "12"}, {13, "12"}, {14, "10"},
                   {15, "1000000"}, {17, "1000000"}, {19, "225000"}, {22, "225000"}, {23, "75000"},
                   {25, "300000"}, {27, "300000"}, {37, "0.250"}, {39, "75000"}, {40, "0.04448"},
                   {41, "44480"}, {47, dep}, {48, dep}, {55, dep}, {56, dep}}),
              kTeirituhouTags);
}

TEST(TeirituhouRowTest, GuaranteeAmountComparedWithItsFourDecimals)
{
    // 250 % (acquired 2010), 5 years: guarantee 0.06249 x 123,457 = 7,714.82793, kept as
    // 7,714.8279; before revision 0.5 x 15,429 = 7,714.5. The guarantee amount exceeds it
    // (its truncated 7,714 would not), so the revised columns are filled, with the cost
    // entered by hand.
    TKsSisanRec r = asset(QStringLiteral("工具"), QStringLiteral("金型"), QDate(2010, 1, 20));
    r.HasTEIRITU250 = true;
    r.TAIYOUYY = 5;
    r.SYUTOKIN = yen(123457);
    r.MATUMISYOUKIN = yen(7715);
    r.SYOUKINKEI = yen(7714);
    r.KISOKIN = yen(15429);
    r.SYOURITU = 0.5;
    r.FUTUSYOUKIN = yen(7714);
    r.WARISYOUKIN = yen(0);
    r.KAITEISYUTOKUKAGAKU = yen(5555);
    r.ISINPKAITEISYUTOKUKAGAKU = 1;
    r.KAITEISYUTOKUKAGAKU_INPUT = yen(9876);
    const QStringList v = fnTeirituhouRow(r, kYear2024);
    EXPECT_EQ(v[39], QStringLiteral("7714"));
    EXPECT_EQ(v[40], QStringLiteral("0.06249"));
    EXPECT_EQ(v[41], QStringLiteral("7714"));
    EXPECT_EQ(v[42], QStringLiteral("9876"));
    EXPECT_EQ(v[43], QStringLiteral("1.000"));
    EXPECT_EQ(v[44], QStringLiteral("7714"));
    EXPECT_EQ(v[46], QString());
}

TEST(TeirituhouRowTest, AdjustedCostOfTheTwoHundredPercentRules)
{
    // TEIRITU200 1 (acquired 2011): 200 %, 6 years, guarantee 0.09911 x 450,000 = 44,599.5,
    // truncated 44,599 > 0.333 x 133,797 = 44,554.401; column 0910 is 600,000 - 450,000.
    TKsSisanRec r = asset(QStringLiteral("器具"), QStringLiteral("測定器"), QDate(2011, 6, 1));
    r.TEIRITU200 = 1;
    r.TAIYOUYY = 6;
    r.SYUTOKIN = yen(600000);
    r.SYUTOKUKAGAKUCHOSEI = yen(450000);
    r.MATUMISYOUKIN = yen(89243);
    r.SYOUKINKEI = yen(44554);
    r.KISOKIN = yen(133797);
    r.SYOURITU = 0.333;
    r.FUTUSYOUKIN = yen(44554);
    r.KAITEISYUTOKUKAGAKU = yen(133797);
    const QStringList v = fnTeirituhouRow(r, kYear2024);
    EXPECT_EQ(v[8], QStringLiteral("0")) << "a register without the column TEIRITU250";
    EXPECT_EQ(v[18], QStringLiteral("150000"));
    EXPECT_EQ(v[37], QStringLiteral("0.333"));
    EXPECT_EQ(v[39], QStringLiteral("44554"));
    EXPECT_EQ(v[40], QStringLiteral("0.09911"));
    EXPECT_EQ(v[41], QStringLiteral("44599"));
    EXPECT_EQ(v[42], QStringLiteral("133797"));
    EXPECT_EQ(v[43], QStringLiteral("0.334"));
}

TEST(TeirituhouRowTest, OldRules)
{
    TKsSisanRec r = asset(QStringLiteral("機械"), QStringLiteral("旧機"), QDate(2003, 9, 9));
    r.TAIYOUYY = 150; // not looked up for an asset of the old rules
    r.SYUTOKIN = yen(500000);
    r.MATUMISYOUKIN = yen(100000);
    r.SYOUKINKEI = yen(30000);
    r.KISOKIN = yen(130000);
    r.SYOURITU = 0.206;
    r.FUTUSYOUKIN = yen(26780);
    r.WARISYOUKIN = yen(3220);
    const QString dep = QStringLiteral("30000");
    expectRow(fnTeirituhouRow(r, kYear2024),
              row(kTeirituhouTags,
                  {{0, "2"}, {1, pad("機械", 14)}, {3, pad("旧機", 14)}, {4, "平成"}, {5, "15"}, {6, "9"}, {7, "9"},
                   {8, "0"}, {9, "平成"}, {10, "15"}, {11, "9"}, {12, "12"}, {13, "12"}, {14, "150"},
                   {15, "500000"}, {17, "500000"}, {19, "100000"}, {22, "100000"}, {23, "30000"},
                   {25, "130000"}, {27, "130000"}, {28, "25000"}, {29, "0.206"}, {30, "26780"}, {32, "3220"},
                   {33, "(21)+(22)"}, {34, dep}, {48, dep}, {55, dep}, {56, dep}}),
              kTeirituhouTags);

    // The 5 % limit: 5 % of 2,000,000 is 100,000, the book value 80,000 + 15,000.
    r.SYUTOKIN = yen(2000000);
    r.MATUMISYOUKIN = yen(80000);
    r.SYOUKINKEI = yen(15000);
    const QStringList limit = fnTeirituhouRow(r, kYear2024);
    const QString dep2 = QStringLiteral("15000");
    for (int col = 28; col <= 47; ++col)
        EXPECT_EQ(limit[col], col == 28 ? QStringLiteral("100000") : col == 35 ? dep2 : QString()) << col;
    EXPECT_EQ(limit[48], dep2);
    EXPECT_EQ(limit[55], dep2);
    EXPECT_EQ(limit[56], dep2);
}

TEST(TeirituhouRowTest, RateTableChoice)
{
    struct Case {
        QDate acquired;
        int t250, t200;
        QDate yearEnd;
        bool rate200;
    } cases[] = {
        {QDate(2012, 4, 1), 0, 0, QDate(2025, 3, 31), true},
        {QDate(2012, 4, 1), 1, 0, QDate(2025, 3, 31), false},
        {QDate(2012, 4, 1), 1, 1, QDate(2025, 3, 31), true},
        {QDate(2012, 3, 31), 0, 0, QDate(2025, 3, 31), false},
        {QDate(2012, 3, 31), 0, 1, QDate(2025, 3, 31), true},
        {QDate(2007, 4, 1), 0, 1, QDate(2025, 3, 31), true},
        {QDate(2007, 3, 31), 0, 1, QDate(2025, 3, 31), false},
        {QDate(2012, 4, 1), 0, 0, QDate(2007, 3, 31), false},
    };
    for (const Case& c : cases) {
        TKsSisanRec r;
        r.SYUTODATE = c.acquired;
        r.TEIRITU250 = c.t250;
        r.TEIRITU200 = c.t200;
        TACCINF acc = kYear2024;
        acc.KIMATU = c.yearEnd;
        EXPECT_EQ(fnUsesTeiritu200(r, acc), c.rate200)
            << c.acquired.toString(Qt::ISODate).toStdString() << " " << c.t250 << c.t200;
    }
}

TEST(TeirituhouRowTest, UsefulLifeOutsideTheTablesIsAnError)
{
    TKsSisanRec r = asset(QStringLiteral("機械"), QStringLiteral("新機"), QDate(2020, 1, 1));
    for (int life : {-1, 101}) {
        r.TAIYOUYY = life;
        EXPECT_THROW(fnTeirituhouRow(r, kYear2024), std::out_of_range) << life;
    }
    r.TAIYOUYY = 100;
    EXPECT_NO_THROW(fnTeirituhouRow(r, kYear2024));
}

TEST(ScheduleRowsTest, MissingAcquisitionDateIsErrorFour)
{
    const TKsSisanRec r = asset(QStringLiteral("備品"), QStringLiteral("日付なし"), QDate());
    const TKsSisanRec zero = asset(QStringLiteral("備品"), QStringLiteral("日付なし"), QDate(1899, 12, 30));
    for (const TKsSisanRec& a : {r, zero}) {
        const std::function<void()> calls[] = {
            [&] { fnTeigakuhouRow(a, kYear2024); }, [&] { fnTeirituhouRow(a, kYear2024); },
            [&] { fnKintouSyokyakuRow(a); },        [&] { fnSyogakuSyokyakuRow(a); },
            [&] { fnLeaseRow(a); },
        };
        for (const auto& call : calls) {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const EDataExportError& e) {
                EXPECT_EQ(e.ErrorCode(), 4);
                EXPECT_EQ(e.Message(), QStringLiteral("取得年月が設定されていません。"));
                EXPECT_EQ(e.Context(), QStringLiteral("資産名:日付なし"));
            }
        }
    }
    EXPECT_NO_THROW(fnIkkatuSyokyakuRow(r)) << "the lump-sum schedule has no dates";
}

TEST(ScheduleRowsTest, OverflowingAmountIsAnErrorNotAWrongNumber)
{
    TKsSisanRec r = asset(QStringLiteral("備品"), QStringLiteral("巨額"), QDate(2020, 1, 1));
    r.MATUMISYOUKIN = Currency::fromRaw(std::numeric_limits<qint64>::max() - 10);
    r.SYOUKINKEI = yen(1);
    EXPECT_THROW(fnTeigakuhouRow(r, kYear2024), CurrencyOverflow);
    r.SYOUKIKANSTR = std::numeric_limits<int>::min();
    r.SYOUKINKEI = yen(0);
    EXPECT_THROW(fnLeaseRow(r), std::overflow_error);
    r.SYOUKIKANSTR = 1;
    r.TAIYOUYY = std::numeric_limits<int>::max() / 6;
    EXPECT_THROW(fnKintouSyokyakuRow(r), std::overflow_error);
}

TEST(ScheduleRowsTest, EqualAmortisation)
{
    TKsSisanRec r = asset(QStringLiteral("繰延資産"), QStringLiteral("開業費"), QDate(2023, 2, 1));
    r.KISOKIN = yen(600000);
    r.TAIYOUYY = 5;
    r.SYOUKIKANSTR = 4;
    r.SYOUKINKEI = yen(90000);
    expectRow(fnKintouSyokyakuRow(r),
              row(kKintouSyokyakuTags, {{0, "1"}, {1, pad("繰延資産", 12)}, {3, pad("開業費", 13)}, {4, "令和"},
                                        {5, "5"}, {6, "2"}, {7, "600000"}, {8, "60"}, {9, "9"}, {10, "90000"},
                                        {11, "90000"}}),
              kKintouSyokyakuTags);
}

TEST(ScheduleRowsTest, LumpSumRowsAndTotals)
{
    TKsSisanRec r;
    r.KNAME = QStringLiteral("not written");
    r.KISOKIN = yen(301);
    r.SYOUKIKANSTR = 1;
    r.SYOUKIKANEND = 12;
    r.SYOUKINKEI = yen(100);
    expectRow(fnIkkatuSyokyakuRow(r), row(kIkkatuSyokyakuTags, {{6, "301"}, {7, "12"}, {8, "100"}, {9, "100"}}),
              kIkkatuSyokyakuTags);
    // 100 + 200 + 301 = 601; a third is 200.3333.
    struct Case {
        int mode;
        const char* third;
    } cases[] = {{0, "200"}, {1, "201"}, {2, "200"}, {3, "200"}};
    for (const Case& c : cases)
        expectRow(fnIkkatuToukiRow(yen(601), c.mode),
                  row(kIkkatuToukiTags, {{0, "601"}, {1, "12"}, {2, c.third}, {3, c.third}}), kIkkatuToukiTags);
    // 2 / 3 = 0.6667: half away gives 1, truncation gives nothing (an empty amount).
    EXPECT_EQ(fnIkkatuToukiRow(yen(2), 2)[2], QStringLiteral("1"));
    EXPECT_EQ(fnIkkatuToukiRow(yen(2), 0)[2], QString());
}

TEST(ScheduleRowsTest, SmallAmountNamePieces)
{
    TKsSisanRec r = asset(QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("椅子"), QDate(2024, 6, 30));
    r.SYUTOKIN = yen(250000);
    expectRow(fnSyogakuSyokyakuRow(r),
              row(kSyogakuSyokyakuTags, {{0, "ABCDEFGHIJKLMNOP"}, {1, "QRST"}, {6, "椅子"}, {9, "令和"}, {10, "6"},
                                         {11, "6"}, {12, "250000"}, {14, "250000"}}),
              kSyogakuSyokyakuTags);
    // More than two pieces: the first two are written.
    r.MEISYOU = QString(16, QLatin1Char('a')) + QString(16, QLatin1Char('b')) + QStringLiteral("c");
    const QStringList v = fnSyogakuSyokyakuRow(r);
    EXPECT_EQ(v[6], QString(16, QLatin1Char('a')));
    EXPECT_EQ(v[7], QString(16, QLatin1Char('b')));
}

TEST(ScheduleRowsTest, Lease)
{
    TKsSisanRec r = asset(QStringLiteral("リース資産"), QStringLiteral("複合機"), QDate(2024, 7, 1));
    r.SYUTOKIN = yen(900);
    r.TAIYOUYY = 5;
    r.SYOUKIKANSTR = 4;
    r.FUTUSYOUKIN = yen(100);
    expectRow(fnLeaseRow(r),
              row(kLeaseTags, {{0, "1"}, {1, pad("リース資産", 11)}, {3, pad("複合機", 13)}, {4, "令和"}, {5, "6"},
                               {6, "7"}, {7, "1"}, {8, "令和"}, {9, "6"}, {10, "7"}, {29, "900"}, {31, "900"},
                               {37, "5"}, {38, "9"}, {39, "100"}}),
              kLeaseTags);
    r.ZANKAHOSYOUGAKU = yen(150);
    const QStringList v = fnLeaseRow(r);
    EXPECT_EQ(v[30], QStringLiteral("150"));
    EXPECT_EQ(v[31], QStringLiteral("750"));
}

} // namespace
