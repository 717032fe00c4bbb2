/*
 * Lists the test cases of the depreciation schedules: one fixed-asset record per branch, the
 * fiscal year it is reckoned in, and the cells the method's row should hold, keyed by column.
 * scheduleCases builds them with asset and fiscalYear, and expectedRow turns a case's cells into a
 * full row as long as the method's tag list, every unlisted column an empty string. Each record is
 * copied into the vector by push_back, so a record changed after one push gives a second case
 * without altering the first.
 */
#pragma once

#include "app/core/FixedAssetSchedules.h"

#include "common/AccInf.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// Assets that take each branch of the depreciation schedules, with the row each gives.
// Every expected row was worked out by hand from the schedule tables: the cells listed are
// the non-empty ones, every other cell is empty. The unit tests build the rows from the
// assets in memory; the database tests store the assets and read them back.

namespace cases {

using Cells = std::map<int, QString>;

// Every amount of the cases is built from a whole number here, and the expected cells show the
// same digits: yen(400000) appears as "400000".
inline Currency yen(qint64 v) { return Currency::fromUnits(v); }

// A name followed by n spaces (a padded name of 16 characters).
inline QString pad(const QString& s, int n) { return s + QString(n, QLatin1Char(' ')); }

// Only the first and last day and the month numbers are set; StartMNum12 is always 1 and EndMNum12
// is the year's length, 12 or 9 here, which reappears as a cell (column 12 of the short-year case
// holds "9").
inline TACCINF fiscalYear(QDate first, QDate last, int months)
{
    TACCINF a;
    a.KISHU = first;
    a.KIMATU = last;
    a.StartMNum12 = 1;
    a.EndMNum12 = months;
    return a;
}

// The fiscal year 2024-04-01 to 2025-03-31, twelve months.
inline const TACCINF kYear2024 = fiscalYear(QDate(2024, 4, 1), QDate(2025, 3, 31), 12);
// A short fiscal year: nine months.
inline const TACCINF kShortYear = fiscalYear(QDate(2024, 4, 1), QDate(2024, 12, 31), 9);

// Defaults every case starts from: depreciation months 1 to 12 and HasTEIRITU250 set; the cases
// that start in the fourth month or end after the seventh override SYOUKIKANSTR or SYOUKIKANEND.
inline TKsSisanRec asset(const QString& kname, const QString& meisyou, QDate date)
{
    TKsSisanRec r;
    r.KNAME = kname;
    r.MEISYOU = meisyou;
    r.SYUTODATE = date;
    r.SYOUKIKANSTR = 1;
    r.SYOUKIKANEND = 12;
    r.HasTEIRITU250 = true;
    return r;
}

// One test case: label tells the cases apart, method picks the tag list, r and year are the input,
// and cells holds the expected non-empty columns.
struct ScheduleCase {
    const char* label;
    int method; // GSHOUHOU: 1 straight-line, 2 declining-balance, 3 equal amortisation,
                // 4 lump-sum, 5 small-amount, 6 lease
    TKsSisanRec r;
    TACCINF year;
    Cells cells;
};

// Any method other than 1 to 5 falls to the lease tags, not only 6.
inline const QStringList& tagsOf(int method)
{
    switch (method) {
    case 1: return kTeigakuhouTags;
    case 2: return kTeirituhouTags;
    case 3: return kKintouSyokyakuTags;
    case 4: return kIkkatuSyokyakuTags;
    case 5: return kSyogakuSyokyakuTags;
    default: return kLeaseTags;
    }
}

// The row gets the length of the method's tag list, all empty strings, then each listed cell goes
// to its column, so every column key must be below that length; the lump-sum case, for one, fills
// only columns 6 to 9.
inline QStringList expectedRow(const ScheduleCase& c)
{
    QStringList v(tagsOf(c.method).size());
    for (const auto& [col, text] : c.cells)
        v[col] = text;
    return v;
}

inline std::vector<ScheduleCase> scheduleCases()
{
    std::vector<ScheduleCase> out;
    {
        // Rules of 2007: base 400,000 x 0.25.
        TKsSisanRec r = asset(QStringLiteral("器具備品"), QStringLiteral("パソコン"), QDate(2020, 6, 15));
        r.TAIYOUYY = 4;
        r.SYUTOKIN = yen(400000);
        r.MATUMISYOUKIN = yen(200000);
        r.SYOUKINKEI = yen(100000);
        r.KISOKIN = yen(400000);
        r.SYOURITU = 0.25;
        r.FUTUSYOUKIN = yen(100000);
        // Column 23 is 200,000 + 100,000 = 300,000 and column 36 is 400,000 × 0.25 = 100,000; the
        // rate shows with three decimals, "0.250".
        out.push_back({"straight-line, rules of 2007",
                       1,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("器具備品", 12)},
                        {3, pad("パソコン", 12)},
                        {4, "令和"},
                        {5, "2"},
                        {6, "6"},
                        {7, "15"},
                        {8, "令和"},
                        {9, "2"},
                        {10, "6"},
                        {11, "12"},
                        {12, "12"},
                        {13, "4"},
                        {14, "400000"},
                        {16, "400000"},
                        {17, "200000"},
                        {20, "200000"},
                        {21, "100000"},
                        {23, "300000"},
                        {34, "400000"},
                        {35, "0.250"},
                        {36, "100000"},
                        {39, "100000"},
                        {40, "100000"},
                        {47, "100000"},
                        {48, "100000"}}});
    }
    {
        // Acquired in an earlier era and disposed after seven months: 5 % of 1,000,000 is
        // 50,000, below the book value 300,000 + 90,000 at the start of the year.
        TKsSisanRec r = asset(QStringLiteral("車両運搬具"), QStringLiteral("営業車"), QDate(1989, 1, 7));
        // SYOUKIKANEND 7 marks the disposal: column 11 shows "7" where the other straight-line
        // cases show "12".
        r.SYOUKIKANEND = 7;
        r.TAIYOUYY = 10;
        r.SYUTOKIN = yen(1000000);
        r.MATUMISYOUKIN = yen(300000);
        r.SYOUKINKEI = yen(90000);
        r.KISOKIN = yen(900000);
        r.SYOURITU = 0.1;
        r.FUTUSYOUKIN = yen(88766);
        r.WARISYOUKIN = yen(1234);
        // Column 23 is 300,000 + 90,000 = 390,000 and column 24 is 10 % of 1,000,000; 1989-01-07
        // falls in Showa 64, shown in columns 4 to 7 and 8 to 10. Column 31 holds the text
        // "(21)+(22)", not an amount.
        out.push_back({"straight-line, older rules, disposed in the year",
                       1,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("車両運搬具", 11)},
                        {3, pad("営業車", 13)},
                        {4, "昭和"},
                        {5, "64"},
                        {6, "1"},
                        {7, "7"},
                        {8, "昭和"},
                        {9, "64"},
                        {10, "1"},
                        {11, "7"},
                        {12, "12"},
                        {13, "10"},
                        {14, "1000000"},
                        {16, "1000000"},
                        {17, "300000"},
                        {20, "300000"},
                        {21, "90000"},
                        {23, "390000"},
                        {24, "100000"},
                        {25, "50000"},
                        {26, "900000"},
                        {27, "0.100"},
                        {28, "88766"},
                        {30, "1234"},
                        {31, "(21)+(22)"},
                        {32, "90000"},
                        {40, "90000"},
                        {47, "90000"},
                        {48, "90000"}}});
    }
    {
        // 2007-03-31, the last day of the older rules, in a short year. 5 % of 1,000,019 is
        // 50,000.95, truncated 50,000: the book value 40,000 + 10,000 is not above it.
        // 10 % is 100,001.9, truncated 100,001. The account name has 18 characters; the
        // asset name has 6, the first of them a surrogate pair.
        TKsSisanRec r = asset(QStringLiteral("建物附属設備電気設備工事一式費用追加"), QStringLiteral("𠮷野家の看板"),
                              QDate(2007, 3, 31));
        r.TAIYOUYY = 15;
        r.SYUTOKIN = yen(1000019);
        r.MATUMISYOUKIN = yen(40000);
        r.SYOUKINKEI = yen(10000);
        r.SYOURITU = 0.066;
        r.FUTUSYOUKIN = yen(10000);
        // The 9 in column 12 comes from kShortYear. The account name is cut to its first 16
        // characters with no padding; the asset name takes 10 spaces because the surrogate pair
        // counts as one character, 16 characters in 17 UTF-16 units. Only column 33 carries the
        // year's amount, none of the rate columns of the first case.
        out.push_back({"straight-line, older rules, 5 % limit, short year, long names",
                       1,
                       r,
                       kShortYear,
                       {{0, "2"},
                        {1, "建物附属設備電気設備工事一式費用"},
                        {3, pad("𠮷野家の看板", 10)},
                        {4, "平成"},
                        {5, "19"},
                        {6, "3"},
                        {7, "31"},
                        {8, "平成"},
                        {9, "19"},
                        {10, "3"},
                        {11, "12"},
                        {12, "9"},
                        {13, "15"},
                        {14, "1000019"},
                        {16, "1000019"},
                        {17, "40000"},
                        {20, "40000"},
                        {21, "10000"},
                        {23, "50000"},
                        {24, "100001"},
                        {25, "50000"},
                        {33, "10000"},
                        {40, "10000"},
                        {47, "10000"},
                        {48, "10000"}}});
    }
    {
        // From 2012-04-01 without flags: 200 %, 10 years (revised 0.250, guarantee 0.06552).
        // Guarantee 0.06552 x 1,000,000 = 65,520 exceeds 0.2 x 200,000 = 40,000.
        TKsSisanRec r = asset(QStringLiteral("機械装置"), QStringLiteral("旋盤"), QDate(2015, 5, 10));
        r.TAIYOUYY = 10;
        r.SYUTOKIN = yen(1000000);
        r.MATUMISYOUKIN = yen(134464);
        r.SYOUKINKEI = yen(65536);
        r.KISOKIN = yen(200000);
        r.SYOURITU = 0.2;
        r.FUTUSYOUKIN = yen(65536);
        r.KAITEISYUTOKUKAGAKU = yen(262144);
        // ISINPKAITEISYUTOKUKAGAKU is not set, so column 42 shows KAITEISYUTOKUKAGAKU (262,144)
        // and this entered 999 appears in no cell.
        r.KAITEISYUTOKUKAGAKU_INPUT = yen(999);
        // Column 39 is 0.2 × 200,000 = 40,000 and column 41 the guarantee amount 65,520; the
        // latter being larger, the revised columns 42 to 44 are filled. Column 8 is "0" here and
        // "1" only in the case that sets TEIRITU250.
        out.push_back({"declining-balance, 200 %, revised",
                       2,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("機械装置", 12)},
                        {3, pad("旋盤", 14)},
                        {4, "平成"},
                        {5, "27"},
                        {6, "5"},
                        {7, "10"},
                        {8, "0"},
                        {9, "平成"},
                        {10, "27"},
                        {11, "5"},
                        {12, "12"},
                        {13, "12"},
                        {14, "10"},
                        {15, "1000000"},
                        {17, "1000000"},
                        {19, "134464"},
                        {22, "134464"},
                        {23, "65536"},
                        {25, "200000"},
                        {27, "200000"},
                        {37, "0.200"},
                        {39, "40000"},
                        {40, "0.06552"},
                        {41, "65520"},
                        {42, "262144"},
                        {43, "0.250"},
                        {44, "65536"},
                        {47, "65536"},
                        {48, "65536"},
                        {55, "65536"},
                        {56, "65536"}}});
    }
    {
        // Acquired 2012-04-01 with the 250 % flag: 250 %, 10 years (guarantee 0.04448):
        // 44,480 does not exceed 0.25 x 300,000 = 75,000.
        TKsSisanRec r = asset(QStringLiteral("機械装置"), QStringLiteral("プレス機"), QDate(2012, 4, 1));
        r.TEIRITU250 = 1;
        r.TAIYOUYY = 10;
        r.SYUTOKIN = yen(1000000);
        r.MATUMISYOUKIN = yen(225000);
        r.SYOUKINKEI = yen(75000);
        r.KISOKIN = yen(300000);
        r.SYOURITU = 0.25;
        r.FUTUSYOUKIN = yen(75000);
        // KAITEISYUTOKUKAGAKU is given, yet columns 42 to 44 stay empty because the guarantee
        // amount 44,480 does not exceed column 39.
        r.KAITEISYUTOKUKAGAKU = yen(111);
        out.push_back({"declining-balance, 250 % flag, not revised",
                       2,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("機械装置", 12)},
                        {3, pad("プレス機", 12)},
                        {4, "平成"},
                        {5, "24"},
                        {6, "4"},
                        {7, "1"},
                        {8, "1"},
                        {9, "平成"},
                        {10, "24"},
                        {11, "4"},
                        {12, "12"},
                        {13, "12"},
                        {14, "10"},
                        {15, "1000000"},
                        {17, "1000000"},
                        {19, "225000"},
                        {22, "225000"},
                        {23, "75000"},
                        {25, "300000"},
                        {27, "300000"},
                        {37, "0.250"},
                        {39, "75000"},
                        {40, "0.04448"},
                        {41, "44480"},
                        {47, "75000"},
                        {48, "75000"},
                        {55, "75000"},
                        {56, "75000"}}});
    }
    {
        // Acquired 2010: 250 %, 5 years (revised 1.000, guarantee 0.06249). The guarantee
        // amount 0.06249 x 123,457 = 7,714.82793, kept as 7,714.8279, exceeds 0.5 x 15,429 =
        // 7,714.5 (its truncated 7,714 would not): revised, with the cost entered by hand.
        TKsSisanRec r = asset(QStringLiteral("工具"), QStringLiteral("金型"), QDate(2010, 1, 20));
        // Acquired 2010-01-20 with no flag: the 250 % rate follows from the date alone, and column
        // 8 stays "0".
        r.TAIYOUYY = 5;
        r.SYUTOKIN = yen(123457);
        r.MATUMISYOUKIN = yen(7715);
        r.SYOUKINKEI = yen(7714);
        r.KISOKIN = yen(15429);
        r.SYOURITU = 0.5;
        r.FUTUSYOUKIN = yen(7714);
        r.KAITEISYUTOKUKAGAKU = yen(5555);
        // With ISINPKAITEISYUTOKUKAGAKU set, column 42 takes the entered 9,876 instead of the
        // 5,555 above.
        r.ISINPKAITEISYUTOKUKAGAKU = 1;
        r.KAITEISYUTOKUKAGAKU_INPUT = yen(9876);
        // Column 41 prints the guarantee amount truncated to 7,714 and column 39 the limit 7,714.5
        // truncated to 7,714, yet the comparison uses the fractions, so the revised columns 42 to
        // 44 appear.
        out.push_back({"declining-balance, 250 % by date, guarantee amount with its fraction",
                       2,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("工具", 14)},
                        {3, pad("金型", 14)},
                        {4, "平成"},
                        {5, "22"},
                        {6, "1"},
                        {7, "20"},
                        {8, "0"},
                        {9, "平成"},
                        {10, "22"},
                        {11, "1"},
                        {12, "12"},
                        {13, "12"},
                        {14, "5"},
                        {15, "123457"},
                        {17, "123457"},
                        {19, "7715"},
                        {22, "7715"},
                        {23, "7714"},
                        {25, "15429"},
                        {27, "15429"},
                        {37, "0.500"},
                        {39, "7714"},
                        {40, "0.06249"},
                        {41, "7714"},
                        {42, "9876"},
                        {43, "1.000"},
                        {44, "7714"},
                        {47, "7714"},
                        {48, "7714"},
                        {55, "7714"},
                        {56, "7714"}}});
    }
    {
        // The 200 % flag on an asset of 2011: 200 %, 6 years (revised 0.334, guarantee
        // 0.09911) on the adjusted cost: 0.09911 x 450,000 = 44,599.5, truncated 44,599, exceeds
        // 0.333 x 133,797 = 44,554.401. Column 0910 is 600,000 - 450,000.
        TKsSisanRec r = asset(QStringLiteral("器具"), QStringLiteral("測定器"), QDate(2011, 6, 1));
        r.TEIRITU200 = 1;
        r.TAIYOUYY = 6;
        r.SYUTOKIN = yen(600000);
        // SYUTOKUKAGAKUCHOSEI becomes the guarantee's base: 0.09911 × 450,000, not × 600,000.
        r.SYUTOKUKAGAKUCHOSEI = yen(450000);
        r.MATUMISYOUKIN = yen(89243);
        r.SYOUKINKEI = yen(44554);
        r.KISOKIN = yen(133797);
        r.SYOURITU = 0.333;
        r.FUTUSYOUKIN = yen(44554);
        r.KAITEISYUTOKUKAGAKU = yen(133797);
        // Column 18 holds 600,000 − 450,000 = 150,000, filled only in this case; column 39 is
        // 44,554.401 truncated, below column 41's 44,599, so columns 42 to 44 are filled.
        out.push_back({"declining-balance, 200 % flag, adjusted cost",
                       2,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("器具", 14)},
                        {3, pad("測定器", 13)},
                        {4, "平成"},
                        {5, "23"},
                        {6, "6"},
                        {7, "1"},
                        {8, "0"},
                        {9, "平成"},
                        {10, "23"},
                        {11, "6"},
                        {12, "12"},
                        {13, "12"},
                        {14, "6"},
                        {15, "600000"},
                        {17, "600000"},
                        {18, "150000"},
                        {19, "89243"},
                        {22, "89243"},
                        {23, "44554"},
                        {25, "133797"},
                        {27, "133797"},
                        {37, "0.333"},
                        {39, "44554"},
                        {40, "0.09911"},
                        {41, "44599"},
                        {42, "133797"},
                        {43, "0.334"},
                        {44, "44554"},
                        {47, "44554"},
                        {48, "44554"},
                        {55, "44554"},
                        {56, "44554"}}});
    }
    {
        // Older rules (the useful life is not looked up): 5 % of 500,000 is 25,000, below
        // 100,000 + 30,000.
        TKsSisanRec r = asset(QStringLiteral("機械"), QStringLiteral("旧機"), QDate(2003, 9, 9));
        // A useful life of 150 years goes through unchanged and shows in column 14, since the
        // older rules do not look it up.
        r.TAIYOUYY = 150;
        r.SYUTOKIN = yen(500000);
        r.MATUMISYOUKIN = yen(100000);
        r.SYOUKINKEI = yen(30000);
        r.KISOKIN = yen(130000);
        r.SYOURITU = 0.206;
        r.FUTUSYOUKIN = yen(26780);
        r.WARISYOUKIN = yen(3220);
        // Column 25 is 100,000 + 30,000 and column 28 the 5 % amount 25,000; the rate 0.206 and
        // the amount 26,780 sit in columns 29 and 30, and column 33 holds the text "(21)+(22)".
        out.push_back({"declining-balance, older rules",
                       2,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("機械", 14)},
                        {3, pad("旧機", 14)},
                        {4, "平成"},
                        {5, "15"},
                        {6, "9"},
                        {7, "9"},
                        {8, "0"},
                        {9, "平成"},
                        {10, "15"},
                        {11, "9"},
                        {12, "12"},
                        {13, "12"},
                        {14, "150"},
                        {15, "500000"},
                        {17, "500000"},
                        {19, "100000"},
                        {22, "100000"},
                        {23, "30000"},
                        {25, "130000"},
                        {27, "130000"},
                        {28, "25000"},
                        {29, "0.206"},
                        {30, "26780"},
                        {32, "3220"},
                        {33, "(21)+(22)"},
                        {34, "30000"},
                        {48, "30000"},
                        {55, "30000"},
                        {56, "30000"}}});
        // The 5 % limit: 5 % of 2,000,000 is 100,000, the book value 80,000 + 15,000.
        r.SYUTOKIN = yen(2000000);
        r.MATUMISYOUKIN = yen(80000);
        r.SYOUKINKEI = yen(15000);
        // The first case is already copied into out, so changing r affects only this one. Column
        // 25 is now 80,000 + 15,000 = 95,000 while column 27 keeps KISOKIN's 130,000; with the 5 %
        // amount 100,000 above that book value, only column 35 carries the 15,000 and columns 29
        // to 34 stay empty.
        out.push_back({"declining-balance, older rules, 5 % limit",
                       2,
                       r,
                       kYear2024,
                       {{0, "2"},
                        {1, pad("機械", 14)},
                        {3, pad("旧機", 14)},
                        {4, "平成"},
                        {5, "15"},
                        {6, "9"},
                        {7, "9"},
                        {8, "0"},
                        {9, "平成"},
                        {10, "15"},
                        {11, "9"},
                        {12, "12"},
                        {13, "12"},
                        {14, "150"},
                        {15, "2000000"},
                        {17, "2000000"},
                        {19, "80000"},
                        {22, "80000"},
                        {23, "15000"},
                        {25, "95000"},
                        {27, "130000"},
                        {28, "100000"},
                        {35, "15000"},
                        {48, "15000"},
                        {55, "15000"},
                        {56, "15000"}}});
    }
    {
        // Acquired in an earlier year, depreciated from the fourth month.
        TKsSisanRec r = asset(QStringLiteral("繰延資産"), QStringLiteral("開業費"), QDate(2023, 2, 1));
        // KISOKIN is the base here and SYUTOKIN stays unset; SYOUKIKANSTR 4 starts the
        // depreciation in the fourth month.
        r.KISOKIN = yen(600000);
        r.TAIYOUYY = 5;
        r.SYOUKIKANSTR = 4;
        r.SYOUKINKEI = yen(90000);
        // Column 8 is the life in months, 5 × 12 = 60, and column 9 the months depreciated, 4 to
        // 12 = 9; 600,000 ÷ 60 × 9 = 90,000, equal to SYOUKINKEI in columns 10 and 11.
        out.push_back({"equal amortisation",
                       3,
                       r,
                       kYear2024,
                       {{0, "1"},
                        {1, pad("繰延資産", 12)},
                        {3, pad("開業費", 13)},
                        {4, "令和"},
                        {5, "5"},
                        {6, "2"},
                        {7, "600000"},
                        {8, "60"},
                        {9, "9"},
                        {10, "90000"},
                        {11, "90000"}}});
    }
    {
        // The asset name "not written" and the acquisition date appear in no cell, which is what
        // this case checks; column 6 is KISOKIN and columns 8 and 9 SYOUKINKEI.
        TKsSisanRec r = asset(QStringLiteral("一括償却資産"), QStringLiteral("not written"), QDate(2023, 10, 1));
        r.KISOKIN = yen(301);
        r.SYOUKINKEI = yen(100);
        out.push_back(
            {"lump-sum: no names, no dates", 4, r, kYear2024, {{6, "301"}, {7, "12"}, {8, "100"}, {9, "100"}}});
    }
    {
        // Acquired within the year; the account name of 20 characters gives two pieces.
        TKsSisanRec r = asset(QStringLiteral("少額減価償却資産の特例による器具及び備品"), QStringLiteral("椅子"),
                              QDate(2024, 6, 30));
        r.SYUTOKIN = yen(250000);
        // The 20-character account name is split into columns 0 and 1, 16 and 4 characters,
        // without padding, and the asset name in column 6 is not padded either; 250,000 shows in
        // columns 12 and 14.
        out.push_back({"small-amount",
                       5,
                       r,
                       kYear2024,
                       {{0, "少額減価償却資産の特例による器具"},
                        {1, "及び備品"},
                        {6, "椅子"},
                        {9, "令和"},
                        {10, "6"},
                        {11, "6"},
                        {12, "250000"},
                        {14, "250000"}}});
    }
    {
        // Acquired within the year, from the fourth month; no residual-value guarantee.
        TKsSisanRec r = asset(QStringLiteral("リース資産"), QStringLiteral("複合機"), QDate(2024, 7, 1));
        // Acquired 2024-07-01, within kYear2024; the date shows in columns 4 to 7 and again in 8
        // to 10, the second time without the day.
        r.SYUTOKIN = yen(900);
        r.TAIYOUYY = 5;
        r.SYOUKIKANSTR = 4;
        r.FUTUSYOUKIN = yen(100);
        // Column 37 is TAIYOUYY 5, column 38 the months 4 to 12 = 9, column 39 FUTUSYOUKIN;
        // columns 29 and 31 both show 900 while there is no guarantee.
        out.push_back({"lease",
                       6,
                       r,
                       kYear2024,
                       {{0, "1"},
                        {1, pad("リース資産", 11)},
                        {3, pad("複合機", 13)},
                        {4, "令和"},
                        {5, "6"},
                        {6, "7"},
                        {7, "1"},
                        {8, "令和"},
                        {9, "6"},
                        {10, "7"},
                        {29, "900"},
                        {31, "900"},
                        {37, "5"},
                        {38, "9"},
                        {39, "100"}}});
        // r, already copied into the first lease case, gains the guarantee: column 30 shows 150
        // and column 31 drops to 900 − 150 = 750.
        r.ZANKAHOSYOUGAKU = yen(150);
        out.push_back({"lease with a residual-value guarantee",
                       6,
                       r,
                       kYear2024,
                       {{0, "1"},
                        {1, pad("リース資産", 11)},
                        {3, pad("複合機", 13)},
                        {4, "令和"},
                        {5, "6"},
                        {6, "7"},
                        {7, "1"},
                        {8, "令和"},
                        {9, "6"},
                        {10, "7"},
                        {29, "900"},
                        {30, "150"},
                        {31, "750"},
                        {37, "5"},
                        {38, "9"},
                        {39, "100"}}});
    }
    // The cases come back in the order pushed; the two older-rules declining-balance cases and the
    // two lease cases each share a record and differ only in the fields changed between them.
    return out;
}

} // namespace cases
