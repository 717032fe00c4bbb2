/*
 * Holds the row numbers and line codes of the financial-statement layouts as globals that the rest
 * of the engine reads, and switches them between the general and the medical layout.
 * pcSetLayoutTables rewrites every row variable listed in kRowVars and every code listed in
 * kKGroups and kMedGroups, then the KEYGROUP_ copies, so it must run before anything reads them
 * for a data set. resetLayoutTables restores the initial values. Three constant tables convert
 * between the sixteen periods and the twelve months. Two lookups answer questions about a general
 * line number.
 */
#include "ledger/shared/LayoutTables.h"

#include "common/AccInf.h"

#include <iterator>

// Load values: the general layout's rows and codes, the medical codes in MEDGROUP_.
std::uint16_t ARRAYNUM_1120 = 1, SUMNUM_1120 = 1;
// Each ARRAYNUM_ and SUMNUM_ pair starts equal, at its general value. In the medical layout a pair
// can split, as 5900 (0 and 32), 6200 (0 and 42) and 8290 (0 and 48) do in kRowVars.
std::uint16_t ARRAYNUM_1180 = 2, SUMNUM_1180 = 2;
std::uint16_t ARRAYNUM_1280 = 3, SUMNUM_1280 = 3;
std::uint16_t ARRAYNUM_1380 = 4, SUMNUM_1380 = 4;
std::uint16_t ARRAYNUM_1390 = 5, SUMNUM_1390 = 5;
std::uint16_t ARRAYNUM_1580 = 6, SUMNUM_1580 = 6;
std::uint16_t ARRAYNUM_1680 = 7, SUMNUM_1680 = 7;
std::uint16_t ARRAYNUM_1780 = 8, SUMNUM_1780 = 8;
std::uint16_t ARRAYNUM_1790 = 9, SUMNUM_1790 = 9;
std::uint16_t ARRAYNUM_1880 = 10, SUMNUM_1880 = 10;
std::uint16_t ARRAYNUM_1900 = 11, SUMNUM_1900 = 11;
std::uint16_t ARRAYNUM_2180 = 12, SUMNUM_2180 = 12;
std::uint16_t ARRAYNUM_2280 = 13, SUMNUM_2280 = 13;
std::uint16_t ARRAYNUM_2380 = 14, SUMNUM_2380 = 14;
// From here the two layouts number rows differently: 2800 is row 15 in the general layout and 14
// in the medical one, while 2380 has no medical row (0).
std::uint16_t ARRAYNUM_2800 = 15, SUMNUM_2800 = 15;
std::uint16_t ARRAYNUM_3180 = 16, SUMNUM_3180 = 16;
std::uint16_t ARRAYNUM_3210 = 17, SUMNUM_3210 = 17;
std::uint16_t ARRAYNUM_3270 = 18, SUMNUM_3270 = 18;
std::uint16_t ARRAYNUM_3280 = 19, SUMNUM_3280 = 19;
std::uint16_t ARRAYNUM_3310 = 20, SUMNUM_3310 = 20;
std::uint16_t ARRAYNUM_3330 = 21, SUMNUM_3330 = 21;
std::uint16_t ARRAYNUM_3340 = 22, SUMNUM_3340 = 22;
// The MED row variables have no SUMNUM_ partner and no general row. They start at 0, stay 0 for
// general data, and take their own number (18, 19, 20) for medical data.
std::uint16_t ARRAYNUM_MED18 = 0;
std::uint16_t ARRAYNUM_MED19 = 0;
std::uint16_t ARRAYNUM_MED20 = 0;
std::uint16_t ARRAYNUM_3480 = 23, SUMNUM_3480 = 23;
std::uint16_t ARRAYNUM_3580 = 24, SUMNUM_3580 = 24;
std::uint16_t ARRAYNUM_3680 = 25, SUMNUM_3680 = 25;
std::uint16_t ARRAYNUM_3800 = 26, SUMNUM_3800 = 26;
std::uint16_t ARRAYNUM_3900 = 27, SUMNUM_3900 = 27;
// Medical rows 25 to 31 sit between 3900 (medical 24) and 4800 (medical 32).
std::uint16_t ARRAYNUM_MED25 = 0;
std::uint16_t ARRAYNUM_MED26 = 0;
std::uint16_t ARRAYNUM_MED27 = 0;
std::uint16_t ARRAYNUM_MED28 = 0;
std::uint16_t ARRAYNUM_MED29 = 0;
std::uint16_t ARRAYNUM_MED30 = 0;
std::uint16_t ARRAYNUM_MED31 = 0;
std::uint16_t ARRAYNUM_4800 = 28, SUMNUM_4800 = 28;
std::uint16_t ARRAYNUM_5250 = 29, SUMNUM_5250 = 29;
std::uint16_t ARRAYNUM_5400 = 30, SUMNUM_5400 = 30;
std::uint16_t ARRAYNUM_5580 = 31, SUMNUM_5580 = 31;
std::uint16_t ARRAYNUM_5680 = 32, SUMNUM_5680 = 32;
std::uint16_t ARRAYNUM_5780 = 33, SUMNUM_5780 = 33;
std::uint16_t ARRAYNUM_5830 = 34, SUMNUM_5830 = 34;
std::uint16_t ARRAYNUM_5880 = 35, SUMNUM_5880 = 35;
std::uint16_t ARRAYNUM_5900 = 36, SUMNUM_5900 = 36;
std::uint16_t ARRAYNUM_6180 = 37, SUMNUM_6180 = 37;
std::uint16_t ARRAYNUM_6200 = 38, SUMNUM_6200 = 38;
// Medical rows 34 to 42. Row 42 is also where SUMNUM_6200 points for medical data, while
// ARRAYNUM_6200 is 0 there.
std::uint16_t ARRAYNUM_MED34 = 0;
std::uint16_t ARRAYNUM_MED35 = 0;
std::uint16_t ARRAYNUM_MED36 = 0;
std::uint16_t ARRAYNUM_MED37 = 0;
std::uint16_t ARRAYNUM_MED38 = 0;
std::uint16_t ARRAYNUM_MED39 = 0;
std::uint16_t ARRAYNUM_MED40 = 0;
std::uint16_t ARRAYNUM_MED41 = 0;
std::uint16_t ARRAYNUM_MED42 = 0;
std::uint16_t ARRAYNUM_7180 = 39, SUMNUM_7180 = 39;
std::uint16_t ARRAYNUM_7280 = 40, SUMNUM_7280 = 40;
std::uint16_t ARRAYNUM_7300 = 41, SUMNUM_7300 = 41;
std::uint16_t ARRAYNUM_8180 = 42, SUMNUM_8180 = 42;
std::uint16_t ARRAYNUM_8280 = 43, SUMNUM_8280 = 43;
std::uint16_t ARRAYNUM_8290 = 44, SUMNUM_8290 = 44;
// For medical data, row 48 is shared with SUMNUM_8290, while ARRAYNUM_8290 becomes 0.
std::uint16_t ARRAYNUM_MED48 = 0;
// 8400 is row 45 in the general layout and has no medical row.
std::uint16_t ARRAYNUM_8400 = 45, SUMNUM_8400 = 45;
// Medical rows 49 to 53. Row 53 is the highest row number in either layout; the general layout
// ends at 45.
std::uint16_t ARRAYNUM_MED49 = 0;
std::uint16_t ARRAYNUM_MED50 = 0;
std::uint16_t ARRAYNUM_MED51 = 0;
std::uint16_t ARRAYNUM_MED52 = 0;
std::uint16_t ARRAYNUM_MED53 = 0;

// Each KGROUP_ text starts as its own code, which is also what pcSetLayoutTables gives for general
// data. Medical data replaces seven of them: 6200, 7100, 7200, 8100, 8200, 8290 and 8400.
QString KGROUP_1100 = QStringLiteral("1100");
QString KGROUP_1130 = QStringLiteral("1130");
QString KGROUP_1180 = QStringLiteral("1180");
QString KGROUP_1200 = QStringLiteral("1200");
QString KGROUP_1280 = QStringLiteral("1280");
QString KGROUP_1300 = QStringLiteral("1300");
QString KGROUP_1310 = QStringLiteral("1310");
QString KGROUP_1380 = QStringLiteral("1380");
QString KGROUP_1390 = QStringLiteral("1390");
QString KGROUP_1400 = QStringLiteral("1400");
QString KGROUP_1410 = QStringLiteral("1410");
QString KGROUP_1580 = QStringLiteral("1580");
QString KGROUP_1600 = QStringLiteral("1600");
QString KGROUP_1680 = QStringLiteral("1680");
QString KGROUP_1700 = QStringLiteral("1700");
QString KGROUP_1710 = QStringLiteral("1710");
QString KGROUP_1780 = QStringLiteral("1780");
QString KGROUP_1790 = QStringLiteral("1790");
QString KGROUP_1800 = QStringLiteral("1800");
QString KGROUP_1880 = QStringLiteral("1880");
QString KGROUP_1900 = QStringLiteral("1900");
QString KGROUP_2100 = QStringLiteral("2100");
QString KGROUP_2180 = QStringLiteral("2180");
QString KGROUP_2200 = QStringLiteral("2200");
QString KGROUP_2280 = QStringLiteral("2280");
QString KGROUP_2300 = QStringLiteral("2300");
QString KGROUP_2380 = QStringLiteral("2380");
QString KGROUP_2800 = QStringLiteral("2800");
QString KGROUP_3100 = QStringLiteral("3100");
QString KGROUP_3150 = QStringLiteral("3150");
QString KGROUP_3200 = QStringLiteral("3200");
QString KGROUP_3220 = QStringLiteral("3220");
QString KGROUP_3270 = QStringLiteral("3270");
QString KGROUP_3280 = QStringLiteral("3280");
QString KGROUP_3300 = QStringLiteral("3300");
QString KGROUP_3380 = QStringLiteral("3380");
QString KGROUP_3320 = QStringLiteral("3320");
QString KGROUP_3330 = QStringLiteral("3330");
QString KGROUP_3340 = QStringLiteral("3340");
QString KGROUP_3400 = QStringLiteral("3400");
QString KGROUP_3410 = QStringLiteral("3410");
QString KGROUP_3480 = QStringLiteral("3480");
QString KGROUP_3500 = QStringLiteral("3500");
QString KGROUP_3580 = QStringLiteral("3580");
QString KGROUP_3600 = QStringLiteral("3600");
QString KGROUP_3680 = QStringLiteral("3680");
QString KGROUP_3800 = QStringLiteral("3800");
QString KGROUP_3900 = QStringLiteral("3900");
QString KGROUP_4100 = QStringLiteral("4100");
QString KGROUP_4110 = QStringLiteral("4110");
QString KGROUP_4800 = QStringLiteral("4800");
QString KGROUP_5100 = QStringLiteral("5100");
QString KGROUP_5200 = QStringLiteral("5200");
QString KGROUP_5210 = QStringLiteral("5210");
QString KGROUP_5250 = QStringLiteral("5250");
QString KGROUP_5300 = QStringLiteral("5300");
QString KGROUP_5400 = QStringLiteral("5400");
QString KGROUP_5510 = QStringLiteral("5510");
QString KGROUP_5520 = QStringLiteral("5520");
QString KGROUP_5530 = QStringLiteral("5530");
QString KGROUP_5580 = QStringLiteral("5580");
QString KGROUP_5600 = QStringLiteral("5600");
QString KGROUP_5680 = QStringLiteral("5680");
QString KGROUP_5700 = QStringLiteral("5700");
QString KGROUP_5780 = QStringLiteral("5780");
QString KGROUP_5790 = QStringLiteral("5790");
QString KGROUP_5810 = QStringLiteral("5810");
QString KGROUP_5820 = QStringLiteral("5820");
QString KGROUP_5880 = QStringLiteral("5880");
QString KGROUP_5900 = QStringLiteral("5900");
QString KGROUP_6100 = QStringLiteral("6100");
QString KGROUP_6180 = QStringLiteral("6180");
QString KGROUP_6200 = QStringLiteral("6200");
QString KGROUP_7100 = QStringLiteral("7100");
QString KGROUP_7180 = QStringLiteral("7180");
QString KGROUP_7200 = QStringLiteral("7200");
QString KGROUP_7280 = QStringLiteral("7280");
QString KGROUP_7300 = QStringLiteral("7300");
QString KGROUP_8100 = QStringLiteral("8100");
QString KGROUP_8180 = QStringLiteral("8180");
QString KGROUP_8200 = QStringLiteral("8200");
QString KGROUP_8280 = QStringLiteral("8280");
QString KGROUP_8290 = QStringLiteral("8290");
QString KGROUP_8300 = QStringLiteral("8300");
QString KGROUP_8400 = QStringLiteral("8400");
QString KGROUP_9900 = QStringLiteral("9900");
// 5685 and 5688, like 5790, keep these initial texts in both layouts, because no table rewrites
// them.
QString KGROUP_5685 = QStringLiteral("5685");
QString KGROUP_5688 = QStringLiteral("5688");
// The MEDGROUP_ texts start as their codes. General data turns each of them into "****", and
// resetLayoutTables puts the codes back.
QString MEDGROUP_3450 = QStringLiteral("3450");
QString MEDGROUP_3460 = QStringLiteral("3460");
QString MEDGROUP_3470 = QStringLiteral("3470");
QString MEDGROUP_4115 = QStringLiteral("4115");
QString MEDGROUP_4180 = QStringLiteral("4180");
QString MEDGROUP_4215 = QStringLiteral("4215");
QString MEDGROUP_4280 = QStringLiteral("4280");
QString MEDGROUP_4315 = QStringLiteral("4315");
QString MEDGROUP_4380 = QStringLiteral("4380");
QString MEDGROUP_4480 = QStringLiteral("4480");
// The A and B variables are independent. Some pairs hold the same code (6110, and 6280 through
// 6880), others hold different ones (6120A with 6180B), and 6180 and 6210 each appear once as an A
// and once as a B.
QString MEDGROUP_6110A = QStringLiteral("6110");
QString MEDGROUP_6110B = QStringLiteral("6110");
QString MEDGROUP_6120A = QStringLiteral("6120");
QString MEDGROUP_6180B = QStringLiteral("6180");
QString MEDGROUP_6130A = QStringLiteral("6130");
QString MEDGROUP_6210B = QStringLiteral("6210");
QString MEDGROUP_6180A = QStringLiteral("6180");
QString MEDGROUP_6220B = QStringLiteral("6220");
QString MEDGROUP_6210A = QStringLiteral("6210");
QString MEDGROUP_6230B = QStringLiteral("6230");
QString MEDGROUP_6280A = QStringLiteral("6280");
QString MEDGROUP_6280B = QStringLiteral("6280");
QString MEDGROUP_6310A = QStringLiteral("6310");
QString MEDGROUP_6310B = QStringLiteral("6310");
QString MEDGROUP_6380A = QStringLiteral("6380");
QString MEDGROUP_6380B = QStringLiteral("6380");
QString MEDGROUP_6410A = QStringLiteral("6410");
QString MEDGROUP_6410B = QStringLiteral("6410");
QString MEDGROUP_6480A = QStringLiteral("6480");
QString MEDGROUP_6480B = QStringLiteral("6480");
QString MEDGROUP_6510A = QStringLiteral("6510");
QString MEDGROUP_6510B = QStringLiteral("6510");
QString MEDGROUP_6580A = QStringLiteral("6580");
QString MEDGROUP_6580B = QStringLiteral("6580");
QString MEDGROUP_6610A = QStringLiteral("6610");
QString MEDGROUP_6610B = QStringLiteral("6610");
QString MEDGROUP_6680A = QStringLiteral("6680");
QString MEDGROUP_6680B = QStringLiteral("6680");
QString MEDGROUP_6710A = QStringLiteral("6710");
QString MEDGROUP_6710B = QStringLiteral("6710");
QString MEDGROUP_6780A = QStringLiteral("6780");
QString MEDGROUP_6780B = QStringLiteral("6780");
QString MEDGROUP_6810A = QStringLiteral("6810");
QString MEDGROUP_6810B = QStringLiteral("6810");
QString MEDGROUP_6880A = QStringLiteral("6880");
QString MEDGROUP_6880B = QStringLiteral("6880");
QString MEDGROUP_6900A = QStringLiteral("6900");
QString MEDGROUP_6950B = QStringLiteral("6950");
QString MEDGROUP_8300 = QStringLiteral("8300");
QString MEDGROUP_9280 = QStringLiteral("9280");
QString MEDGROUP_9380 = QStringLiteral("9380");
QString MEDGROUP_9480 = QStringLiteral("9480");
QString MEDGROUP_9580 = QStringLiteral("9580");
QString MEDGROUP_9600 = QStringLiteral("9600");

// These initial values equal what pcSetLayoutTables gives for general data. Medical data changes
// only PLEND, 5510 and 5820; the other five follow KGROUP_ texts that the medical layout leaves as
// they are.
QString KEYGROUP_1900 = QStringLiteral("1900");
QString KEYGROUP_2800 = QStringLiteral("2800");
QString KEYGROUP_3800 = QStringLiteral("3800");
QString KEYGROUP_3900 = QStringLiteral("3900");
// The text is "8400", the general KGROUP_8400. For medical data it becomes MEDGROUP_9600 rather
// than the medical KGROUP_8400, which is then "9280".
QString KEYGROUP_PLEND = QStringLiteral("8400");
QString KEYGROUP_7300 = QStringLiteral("7300");
QString KEYGROUP_5510 = QStringLiteral("5510");
QString KEYGROUP_5820 = QStringLiteral("5820");

// Maps a zero-based period index 0 to 15 to its month 1 to 12. Months 3, 6, 9 and 12 each fill two
// indices (2 and 3, 6 and 7, 10 and 11, 14 and 15), which is how twelve months become sixteen
// periods.
const rtl::Array<int, 0, 15> KIKAN_MONTH = [] {
    rtl::Array<int, 0, 15> a;
    const int months[16] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};
    for (int i = 0; i <= 15; ++i)
        a[i] = months[i];
    return a;
}();

// Flags the second index of each repeated month with 1: indices 3, 7, 11 and 15. For example, i =
// 7 gives 7 % 4 == 3.
const rtl::Array<int, 0, 15> KIKAN_KESSAN = [] {
    rtl::Array<int, 0, 15> a;
    for (int i = 0; i <= 15; ++i)
        a[i] = (i % 4 == 3) ? 1 : 0;
    return a;
}();

// Maps a month to a one-based period, choosing the later period for a repeated month: month 3
// gives 4, month 12 gives 16. Because the bases differ, KIKAN_MONTH[MONTH_KIKAN[m] - 1] == m for
// every m; for m = 7 that is index 8, which holds 7.
const rtl::Array<int, 1, 12> MONTH_KIKAN = [] {
    rtl::Array<int, 1, 12> a;
    const int periods[12] = {1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16};
    for (int m = 1; m <= 12; ++m)
        a[m] = periods[m - 1];
    return a;
}();

namespace {

// One row variable with its general and its medical value; 0 means that layout has no such row.
struct RowVar {
    std::uint16_t* Var;
    std::uint16_t General, Medical;
};

// Every row-number variable in declaration order with its general and medical value.
const RowVar kRowVars[] = {
    {&ARRAYNUM_1120, 1, 1},   {&SUMNUM_1120, 1, 1},     {&ARRAYNUM_1180, 2, 2},   {&SUMNUM_1180, 2, 2},
    {&ARRAYNUM_1280, 3, 3},   {&SUMNUM_1280, 3, 3},     {&ARRAYNUM_1380, 4, 4},   {&SUMNUM_1380, 4, 4},
    {&ARRAYNUM_1390, 5, 5},   {&SUMNUM_1390, 5, 5},     {&ARRAYNUM_1580, 6, 6},   {&SUMNUM_1580, 6, 6},
    {&ARRAYNUM_1680, 7, 7},   {&SUMNUM_1680, 7, 7},     {&ARRAYNUM_1780, 8, 8},   {&SUMNUM_1780, 8, 8},
    {&ARRAYNUM_1790, 9, 9},   {&SUMNUM_1790, 9, 9},     {&ARRAYNUM_1880, 10, 10}, {&SUMNUM_1880, 10, 10},
    {&ARRAYNUM_1900, 11, 11}, {&SUMNUM_1900, 11, 11},   {&ARRAYNUM_2180, 12, 12}, {&SUMNUM_2180, 12, 12},
    {&ARRAYNUM_2280, 13, 13}, {&SUMNUM_2280, 13, 13},   {&ARRAYNUM_2380, 14, 0},  {&SUMNUM_2380, 14, 0},
    {&ARRAYNUM_2800, 15, 14}, {&SUMNUM_2800, 15, 14},   {&ARRAYNUM_3180, 16, 15}, {&SUMNUM_3180, 16, 15},
    {&ARRAYNUM_3210, 17, 0},  {&SUMNUM_3210, 17, 0},    {&ARRAYNUM_3270, 18, 0},  {&SUMNUM_3270, 18, 0},
    {&ARRAYNUM_3280, 19, 16}, {&SUMNUM_3280, 19, 16},   {&ARRAYNUM_3310, 20, 0},  {&SUMNUM_3310, 20, 0},
    {&ARRAYNUM_3330, 21, 0},  {&SUMNUM_3330, 21, 0},    {&ARRAYNUM_3340, 22, 17}, {&SUMNUM_3340, 22, 17},
    {&ARRAYNUM_MED18, 0, 18}, {&ARRAYNUM_MED19, 0, 19}, {&ARRAYNUM_MED20, 0, 20}, {&ARRAYNUM_3480, 23, 21},
    {&SUMNUM_3480, 23, 21},   {&ARRAYNUM_3580, 24, 22}, {&SUMNUM_3580, 24, 22},   {&ARRAYNUM_3680, 25, 0},
    {&SUMNUM_3680, 25, 0},    {&ARRAYNUM_3800, 26, 23}, {&SUMNUM_3800, 26, 23},   {&ARRAYNUM_3900, 27, 24},
    {&SUMNUM_3900, 27, 24},   {&ARRAYNUM_MED25, 0, 25}, {&ARRAYNUM_MED26, 0, 26}, {&ARRAYNUM_MED27, 0, 27},
    {&ARRAYNUM_MED28, 0, 28}, {&ARRAYNUM_MED29, 0, 29}, {&ARRAYNUM_MED30, 0, 30}, {&ARRAYNUM_MED31, 0, 31},
    {&ARRAYNUM_4800, 28, 32}, {&SUMNUM_4800, 28, 32},   {&ARRAYNUM_5250, 29, 0},  {&SUMNUM_5250, 29, 0},
    {&ARRAYNUM_5400, 30, 0},  {&SUMNUM_5400, 30, 0},    {&ARRAYNUM_5580, 31, 0},  {&SUMNUM_5580, 31, 0},
    {&ARRAYNUM_5680, 32, 0},  {&SUMNUM_5680, 32, 0},    {&ARRAYNUM_5780, 33, 0},  {&SUMNUM_5780, 33, 0},
    {&ARRAYNUM_5830, 34, 0},  {&SUMNUM_5830, 34, 0},    {&ARRAYNUM_5880, 35, 0},  {&SUMNUM_5880, 35, 0},
    {&ARRAYNUM_5900, 36, 0},  {&SUMNUM_5900, 36, 32},   {&ARRAYNUM_6180, 37, 33}, {&SUMNUM_6180, 37, 33},
    {&ARRAYNUM_6200, 38, 0},  {&SUMNUM_6200, 38, 42},   {&ARRAYNUM_MED34, 0, 34}, {&ARRAYNUM_MED35, 0, 35},
    {&ARRAYNUM_MED36, 0, 36}, {&ARRAYNUM_MED37, 0, 37}, {&ARRAYNUM_MED38, 0, 38}, {&ARRAYNUM_MED39, 0, 39},
    {&ARRAYNUM_MED40, 0, 40}, {&ARRAYNUM_MED41, 0, 41}, {&ARRAYNUM_MED42, 0, 42}, {&ARRAYNUM_7180, 39, 43},
    {&SUMNUM_7180, 39, 43},   {&ARRAYNUM_7280, 40, 44}, {&SUMNUM_7280, 40, 44},   {&ARRAYNUM_7300, 41, 45},
    {&SUMNUM_7300, 41, 45},   {&ARRAYNUM_8180, 42, 46}, {&SUMNUM_8180, 42, 46},   {&ARRAYNUM_8280, 43, 47},
    {&SUMNUM_8280, 43, 47},   {&ARRAYNUM_8290, 44, 0},  {&SUMNUM_8290, 44, 48},   {&ARRAYNUM_MED48, 0, 48},
    {&ARRAYNUM_8400, 45, 0},  {&SUMNUM_8400, 45, 0},    {&ARRAYNUM_MED49, 0, 49}, {&ARRAYNUM_MED50, 0, 50},
    {&ARRAYNUM_MED51, 0, 51}, {&ARRAYNUM_MED52, 0, 52}, {&ARRAYNUM_MED53, 0, 53},
};
// The count must rise with every added entry. A row variable left out of the list would keep
// whatever an earlier call gave it instead of following the flag.
static_assert(std::size(kRowVars) == 115);

// A code variable and the text it receives, always for KGROUP_ entries and only in the medical
// layout for MEDGROUP_ entries.
struct CodeVar {
    QString* Var;
    const char16_t* Code;
};

// The KGROUP_ texts that the switch assigns (all but 5685, 5688 and 5790).
const CodeVar kKGroups[] = {
    {&KGROUP_1100, u"1100"}, {&KGROUP_1130, u"1130"}, {&KGROUP_1180, u"1180"}, {&KGROUP_1200, u"1200"},
    {&KGROUP_1280, u"1280"}, {&KGROUP_1300, u"1300"}, {&KGROUP_1310, u"1310"}, {&KGROUP_1380, u"1380"},
    {&KGROUP_1390, u"1390"}, {&KGROUP_1400, u"1400"}, {&KGROUP_1410, u"1410"}, {&KGROUP_1580, u"1580"},
    {&KGROUP_1600, u"1600"}, {&KGROUP_1680, u"1680"}, {&KGROUP_1700, u"1700"}, {&KGROUP_1710, u"1710"},
    {&KGROUP_1780, u"1780"}, {&KGROUP_1790, u"1790"}, {&KGROUP_1800, u"1800"}, {&KGROUP_1880, u"1880"},
    {&KGROUP_1900, u"1900"}, {&KGROUP_2100, u"2100"}, {&KGROUP_2180, u"2180"}, {&KGROUP_2200, u"2200"},
    {&KGROUP_2280, u"2280"}, {&KGROUP_2300, u"2300"}, {&KGROUP_2380, u"2380"}, {&KGROUP_2800, u"2800"},
    {&KGROUP_3100, u"3100"}, {&KGROUP_3150, u"3150"}, {&KGROUP_3200, u"3200"}, {&KGROUP_3220, u"3220"},
    {&KGROUP_3270, u"3270"}, {&KGROUP_3280, u"3280"}, {&KGROUP_3300, u"3300"}, {&KGROUP_3380, u"3380"},
    {&KGROUP_3320, u"3320"}, {&KGROUP_3330, u"3330"}, {&KGROUP_3340, u"3340"}, {&KGROUP_3400, u"3400"},
    {&KGROUP_3410, u"3410"}, {&KGROUP_3480, u"3480"}, {&KGROUP_3500, u"3500"}, {&KGROUP_3580, u"3580"},
    {&KGROUP_3600, u"3600"}, {&KGROUP_3680, u"3680"}, {&KGROUP_3800, u"3800"}, {&KGROUP_3900, u"3900"},
    {&KGROUP_4100, u"4100"}, {&KGROUP_4110, u"4110"}, {&KGROUP_4800, u"4800"}, {&KGROUP_5100, u"5100"},
    {&KGROUP_5200, u"5200"}, {&KGROUP_5210, u"5210"}, {&KGROUP_5250, u"5250"}, {&KGROUP_5300, u"5300"},
    {&KGROUP_5400, u"5400"}, {&KGROUP_5510, u"5510"}, {&KGROUP_5520, u"5520"}, {&KGROUP_5530, u"5530"},
    {&KGROUP_5580, u"5580"}, {&KGROUP_5600, u"5600"}, {&KGROUP_5680, u"5680"}, {&KGROUP_5700, u"5700"},
    {&KGROUP_5780, u"5780"}, {&KGROUP_5810, u"5810"}, {&KGROUP_5820, u"5820"}, {&KGROUP_5880, u"5880"},
    {&KGROUP_5900, u"5900"}, {&KGROUP_6100, u"6100"}, {&KGROUP_6180, u"6180"}, {&KGROUP_6200, u"6200"},
    {&KGROUP_7100, u"7100"}, {&KGROUP_7180, u"7180"}, {&KGROUP_7200, u"7200"}, {&KGROUP_7280, u"7280"},
    {&KGROUP_7300, u"7300"}, {&KGROUP_8100, u"8100"}, {&KGROUP_8180, u"8180"}, {&KGROUP_8200, u"8200"},
    {&KGROUP_8280, u"8280"}, {&KGROUP_8290, u"8290"}, {&KGROUP_8300, u"8300"}, {&KGROUP_8400, u"8400"},
    {&KGROUP_9900, u"9900"},
};
// 85 entries. The seven medical overrides in pcSetLayoutTables only ever overwrite texts this loop
// has just reset.
static_assert(std::size(kKGroups) == 85);

// Every MEDGROUP_ variable, including the A and B pairs that share a text.
const CodeVar kMedGroups[] = {
    {&MEDGROUP_3450, u"3450"},  {&MEDGROUP_3460, u"3460"},  {&MEDGROUP_3470, u"3470"},  {&MEDGROUP_4115, u"4115"},
    {&MEDGROUP_4180, u"4180"},  {&MEDGROUP_4215, u"4215"},  {&MEDGROUP_4280, u"4280"},  {&MEDGROUP_4315, u"4315"},
    {&MEDGROUP_4380, u"4380"},  {&MEDGROUP_4480, u"4480"},  {&MEDGROUP_6110A, u"6110"}, {&MEDGROUP_6110B, u"6110"},
    {&MEDGROUP_6120A, u"6120"}, {&MEDGROUP_6180B, u"6180"}, {&MEDGROUP_6130A, u"6130"}, {&MEDGROUP_6210B, u"6210"},
    {&MEDGROUP_6180A, u"6180"}, {&MEDGROUP_6220B, u"6220"}, {&MEDGROUP_6210A, u"6210"}, {&MEDGROUP_6230B, u"6230"},
    {&MEDGROUP_6280A, u"6280"}, {&MEDGROUP_6280B, u"6280"}, {&MEDGROUP_6310A, u"6310"}, {&MEDGROUP_6310B, u"6310"},
    {&MEDGROUP_6380A, u"6380"}, {&MEDGROUP_6380B, u"6380"}, {&MEDGROUP_6410A, u"6410"}, {&MEDGROUP_6410B, u"6410"},
    {&MEDGROUP_6480A, u"6480"}, {&MEDGROUP_6480B, u"6480"}, {&MEDGROUP_6510A, u"6510"}, {&MEDGROUP_6510B, u"6510"},
    {&MEDGROUP_6580A, u"6580"}, {&MEDGROUP_6580B, u"6580"}, {&MEDGROUP_6610A, u"6610"}, {&MEDGROUP_6610B, u"6610"},
    {&MEDGROUP_6680A, u"6680"}, {&MEDGROUP_6680B, u"6680"}, {&MEDGROUP_6710A, u"6710"}, {&MEDGROUP_6710B, u"6710"},
    {&MEDGROUP_6780A, u"6780"}, {&MEDGROUP_6780B, u"6780"}, {&MEDGROUP_6810A, u"6810"}, {&MEDGROUP_6810B, u"6810"},
    {&MEDGROUP_6880A, u"6880"}, {&MEDGROUP_6880B, u"6880"}, {&MEDGROUP_6900A, u"6900"}, {&MEDGROUP_6950B, u"6950"},
    {&MEDGROUP_8300, u"8300"},  {&MEDGROUP_9280, u"9280"},  {&MEDGROUP_9380, u"9380"},  {&MEDGROUP_9480, u"9480"},
    {&MEDGROUP_9580, u"9580"},  {&MEDGROUP_9600, u"9600"},
};
// 54 entries, one per MEDGROUP_ declaration.
static_assert(std::size(kMedGroups) == 54);

// The text given to codes that the current layout does not use: the MEDGROUP_ codes for general
// data, and KEYGROUP_5510 and KEYGROUP_5820 for medical data.
const QString kNoCode = QStringLiteral("****");

} // namespace

// Flag 1 selects the medical layout and any other value the general one. Each call rewrites every
// listed variable from the tables, so the result depends only on Flag and not on earlier calls.
// Switching from medical back to general therefore undoes the seven overrides.
void pcSetLayoutTables(std::uint8_t Flag)
{
    const bool medical = Flag == 1;
    for (const RowVar& r : kRowVars)
        *r.Var = medical ? r.Medical : r.General;
    // This runs for both layouts and before the medical overrides, which is what lets a general
    // call undo them.
    for (const CodeVar& c : kKGroups)
        *c.Var = QString::fromUtf16(c.Code);
    // For general data each MEDGROUP_ becomes "****", a text that matches none of the listed
    // codes.
    for (const CodeVar& c : kMedGroups)
        *c.Var = medical ? QString::fromUtf16(c.Code) : kNoCode;
    // The overrides must come after the KGROUP_ loop, or the loop would erase them. For medical
    // data KGROUP_8400 ends as "9280", so anything that compares a code with KGROUP_8400 looks for
    // "9280".
    if (medical) {
        KGROUP_6200 = QStringLiteral("6950");
        KGROUP_7100 = QStringLiteral("7110");
        KGROUP_7200 = QStringLiteral("7210");
        KGROUP_8100 = QStringLiteral("8110");
        KGROUP_8200 = QStringLiteral("8210");
        // After this, KGROUP_8290 holds the same "8300" as KGROUP_8300 and MEDGROUP_8300.
        KGROUP_8290 = QStringLiteral("8300");
        KGROUP_8400 = QStringLiteral("9280");
    }
    // The copies read the line codes as they stand now.
    KEYGROUP_1900 = KGROUP_1900;
    KEYGROUP_2800 = KGROUP_2800;
    KEYGROUP_3800 = KGROUP_3800;
    KEYGROUP_3900 = KGROUP_3900;
    // For medical data this is "9600" from MEDGROUP_9600, set by the MEDGROUP_ loop above. It is
    // not the overridden KGROUP_8400.
    KEYGROUP_PLEND = medical ? MEDGROUP_9600 : KGROUP_8400;
    KEYGROUP_7300 = KGROUP_7300;
    // For medical data both become "****", matching no listed code.
    KEYGROUP_5510 = medical ? kNoCode : KGROUP_5510;
    KEYGROUP_5820 = medical ? kNoCode : KGROUP_5820;
}

// This brings rows, KGROUP_ texts and KEYGROUP_ copies to the general layout, then sets the
// MEDGROUP_ texts back to their codes, which matches every initializer above.
void resetLayoutTables()
{
    pcSetLayoutTables(0);
    // The load values differ from the general layout only in the medical codes.
    for (const CodeVar& c : kMedGroups)
        *c.Var = QString::fromUtf16(c.Code);
}

int fnGeneralTotalLineRow(int ALine)
{
    static const std::uint16_t* const rows[] = {
        nullptr,      &SUMNUM_1120, &SUMNUM_1180, &SUMNUM_1280, &SUMNUM_1380, &SUMNUM_1390, &SUMNUM_1580, &SUMNUM_1680,
        &SUMNUM_1780, &SUMNUM_1790, &SUMNUM_1880, &SUMNUM_1900, &SUMNUM_2180, &SUMNUM_2280, &SUMNUM_2380, &SUMNUM_2800,
        &SUMNUM_3180, &SUMNUM_3210, &SUMNUM_3270, &SUMNUM_3280, &SUMNUM_3310, &SUMNUM_3330, &SUMNUM_3340, &SUMNUM_3480,
        &SUMNUM_3580, &SUMNUM_3680, &SUMNUM_3800, &SUMNUM_3900, &SUMNUM_4800, &SUMNUM_5250, &SUMNUM_5400, &SUMNUM_5580,
        &SUMNUM_5680, &SUMNUM_5780, &SUMNUM_5830, &SUMNUM_5880, &SUMNUM_5900, &SUMNUM_6180, &SUMNUM_6200, &SUMNUM_7180,
        &SUMNUM_7280, &SUMNUM_7300, &SUMNUM_8180, &SUMNUM_8280, &SUMNUM_8290, &SUMNUM_8400};
    if (ALine >= 1 && ALine <= 45)
        return *rows[ALine];
    // Lines outside 1 to 45, such as 0 or 46, come back unchanged.
    return ALine;
}

bool fnGeneralLineReplacedByFormula(int ALine)
{
    switch (ALine) {
    case 5:
    case 9:
    case 11:
    case 15:
    case 19:
    case 26:
    case 27:
    case 36:
    case 38:
    case 41:
    case 44: return true;
    case 23: return AccInf.DATATYPE != 1;
    }
    return false;
}
