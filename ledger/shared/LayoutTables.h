#pragma once

#include "common/CheckedArray.h"
#include "platform/Currency.h"

#include <QString>

#include <cstdint>

// The statement layout of the balance engine's general variant: which row of a row array
// holds which total line, and which four-digit group code stands for which line. The
// values are process-wide and follow the data set that is open: pcSetLayoutTables switches
// them between the general layout and the medical-corporation layout when a data set's
// basic information is read. Before the first switch they hold their load values: the
// general rows and codes, with the medical codes in the MEDGROUP_ texts.
//
// The general variant adds amounts into the SUMNUM_ rows and uses ARRAYNUM_1120 to
// ARRAYNUM_3900 and ARRAYNUM_8180 to ARRAYNUM_8400 as the bounds of the lines a department
// statement leaves out. An ARRAYNUM_ of 0 means the layout gives the line no row of its
// own; in the medical layout three lines (5900, 6200, 8290) add into another line's row.
// A text of "****" never equals a group code, so comparing with it never matches.

// The first account row of a general-variant row array; rows 0 to 50 hold total lines.
// The medical variant starts its account rows at 61 on its own.
inline constexpr int KAMOKU_STARTNUM = 51;

// Row numbers of the 45 total lines of the general layout (ARRAYNUM_, SUMNUM_) and of the
// 25 lines that only the medical layout has (ARRAYNUM_MEDn: row n there, 0 in the general
// layout), in their declaration order.
extern std::uint16_t ARRAYNUM_1120, SUMNUM_1120;
extern std::uint16_t ARRAYNUM_1180, SUMNUM_1180;
extern std::uint16_t ARRAYNUM_1280, SUMNUM_1280;
extern std::uint16_t ARRAYNUM_1380, SUMNUM_1380;
extern std::uint16_t ARRAYNUM_1390, SUMNUM_1390;
extern std::uint16_t ARRAYNUM_1580, SUMNUM_1580;
extern std::uint16_t ARRAYNUM_1680, SUMNUM_1680;
extern std::uint16_t ARRAYNUM_1780, SUMNUM_1780;
extern std::uint16_t ARRAYNUM_1790, SUMNUM_1790;
extern std::uint16_t ARRAYNUM_1880, SUMNUM_1880;
extern std::uint16_t ARRAYNUM_1900, SUMNUM_1900;
extern std::uint16_t ARRAYNUM_2180, SUMNUM_2180;
extern std::uint16_t ARRAYNUM_2280, SUMNUM_2280;
extern std::uint16_t ARRAYNUM_2380, SUMNUM_2380;
extern std::uint16_t ARRAYNUM_2800, SUMNUM_2800;
extern std::uint16_t ARRAYNUM_3180, SUMNUM_3180;
extern std::uint16_t ARRAYNUM_3210, SUMNUM_3210;
extern std::uint16_t ARRAYNUM_3270, SUMNUM_3270;
extern std::uint16_t ARRAYNUM_3280, SUMNUM_3280;
extern std::uint16_t ARRAYNUM_3310, SUMNUM_3310;
extern std::uint16_t ARRAYNUM_3330, SUMNUM_3330;
extern std::uint16_t ARRAYNUM_3340, SUMNUM_3340;
extern std::uint16_t ARRAYNUM_MED18;
extern std::uint16_t ARRAYNUM_MED19;
extern std::uint16_t ARRAYNUM_MED20;
extern std::uint16_t ARRAYNUM_3480, SUMNUM_3480;
extern std::uint16_t ARRAYNUM_3580, SUMNUM_3580;
extern std::uint16_t ARRAYNUM_3680, SUMNUM_3680;
extern std::uint16_t ARRAYNUM_3800, SUMNUM_3800;
extern std::uint16_t ARRAYNUM_3900, SUMNUM_3900;
extern std::uint16_t ARRAYNUM_MED25;
extern std::uint16_t ARRAYNUM_MED26;
extern std::uint16_t ARRAYNUM_MED27;
extern std::uint16_t ARRAYNUM_MED28;
extern std::uint16_t ARRAYNUM_MED29;
extern std::uint16_t ARRAYNUM_MED30;
extern std::uint16_t ARRAYNUM_MED31;
extern std::uint16_t ARRAYNUM_4800, SUMNUM_4800;
extern std::uint16_t ARRAYNUM_5250, SUMNUM_5250;
extern std::uint16_t ARRAYNUM_5400, SUMNUM_5400;
extern std::uint16_t ARRAYNUM_5580, SUMNUM_5580;
extern std::uint16_t ARRAYNUM_5680, SUMNUM_5680;
extern std::uint16_t ARRAYNUM_5780, SUMNUM_5780;
extern std::uint16_t ARRAYNUM_5830, SUMNUM_5830;
extern std::uint16_t ARRAYNUM_5880, SUMNUM_5880;
extern std::uint16_t ARRAYNUM_5900, SUMNUM_5900;
extern std::uint16_t ARRAYNUM_6180, SUMNUM_6180;
extern std::uint16_t ARRAYNUM_6200, SUMNUM_6200;
extern std::uint16_t ARRAYNUM_MED34;
extern std::uint16_t ARRAYNUM_MED35;
extern std::uint16_t ARRAYNUM_MED36;
extern std::uint16_t ARRAYNUM_MED37;
extern std::uint16_t ARRAYNUM_MED38;
extern std::uint16_t ARRAYNUM_MED39;
extern std::uint16_t ARRAYNUM_MED40;
extern std::uint16_t ARRAYNUM_MED41;
extern std::uint16_t ARRAYNUM_MED42;
extern std::uint16_t ARRAYNUM_7180, SUMNUM_7180;
extern std::uint16_t ARRAYNUM_7280, SUMNUM_7280;
extern std::uint16_t ARRAYNUM_7300, SUMNUM_7300;
extern std::uint16_t ARRAYNUM_8180, SUMNUM_8180;
extern std::uint16_t ARRAYNUM_8280, SUMNUM_8280;
extern std::uint16_t ARRAYNUM_8290, SUMNUM_8290;
extern std::uint16_t ARRAYNUM_MED48;
extern std::uint16_t ARRAYNUM_8400, SUMNUM_8400;
extern std::uint16_t ARRAYNUM_MED49;
extern std::uint16_t ARRAYNUM_MED50;
extern std::uint16_t ARRAYNUM_MED51;
extern std::uint16_t ARRAYNUM_MED52;
extern std::uint16_t ARRAYNUM_MED53;

// Group codes of the statement lines. KGROUP_ hold their own four digits in the general
// layout; the medical layout gives seven of them other codes (6200 "6950", 7100 "7110",
// 7200 "7210", 8100 "8110", 8200 "8210", 8290 "8300", 8400 "9280"). KGROUP_5685,
// KGROUP_5688 and KGROUP_5790 are never switched. MEDGROUP_ hold their own four digits in
// the medical layout and "****" in the general one.
extern QString KGROUP_1100, KGROUP_1130, KGROUP_1180, KGROUP_1200, KGROUP_1280, KGROUP_1300, KGROUP_1310, KGROUP_1380,
    KGROUP_1390, KGROUP_1400, KGROUP_1410, KGROUP_1580, KGROUP_1600, KGROUP_1680, KGROUP_1700, KGROUP_1710, KGROUP_1780,
    KGROUP_1790, KGROUP_1800, KGROUP_1880, KGROUP_1900, KGROUP_2100, KGROUP_2180, KGROUP_2200, KGROUP_2280, KGROUP_2300,
    KGROUP_2380, KGROUP_2800, KGROUP_3100, KGROUP_3150, KGROUP_3200, KGROUP_3220, KGROUP_3270, KGROUP_3280, KGROUP_3300,
    KGROUP_3380, KGROUP_3320, KGROUP_3330, KGROUP_3340, KGROUP_3400, KGROUP_3410, KGROUP_3480, KGROUP_3500, KGROUP_3580,
    KGROUP_3600, KGROUP_3680, KGROUP_3800, KGROUP_3900, KGROUP_4100, KGROUP_4110, KGROUP_4800, KGROUP_5100, KGROUP_5200,
    KGROUP_5210, KGROUP_5250, KGROUP_5300, KGROUP_5400, KGROUP_5510, KGROUP_5520, KGROUP_5530, KGROUP_5580, KGROUP_5600,
    KGROUP_5680, KGROUP_5700, KGROUP_5780, KGROUP_5790, KGROUP_5810, KGROUP_5820, KGROUP_5880, KGROUP_5900, KGROUP_6100,
    KGROUP_6180, KGROUP_6200, KGROUP_7100, KGROUP_7180, KGROUP_7200, KGROUP_7280, KGROUP_7300, KGROUP_8100, KGROUP_8180,
    KGROUP_8200, KGROUP_8280, KGROUP_8290, KGROUP_8300, KGROUP_8400, KGROUP_9900, KGROUP_5685, KGROUP_5688;
extern QString MEDGROUP_3450, MEDGROUP_3460, MEDGROUP_3470, MEDGROUP_4115, MEDGROUP_4180, MEDGROUP_4215, MEDGROUP_4280,
    MEDGROUP_4315, MEDGROUP_4380, MEDGROUP_4480;
extern QString MEDGROUP_6110A, MEDGROUP_6110B, MEDGROUP_6120A, MEDGROUP_6180B, MEDGROUP_6130A, MEDGROUP_6210B,
    MEDGROUP_6180A, MEDGROUP_6220B, MEDGROUP_6210A, MEDGROUP_6230B, MEDGROUP_6280A, MEDGROUP_6280B, MEDGROUP_6310A,
    MEDGROUP_6310B, MEDGROUP_6380A, MEDGROUP_6380B, MEDGROUP_6410A, MEDGROUP_6410B, MEDGROUP_6480A, MEDGROUP_6480B,
    MEDGROUP_6510A, MEDGROUP_6510B, MEDGROUP_6580A, MEDGROUP_6580B, MEDGROUP_6610A, MEDGROUP_6610B, MEDGROUP_6680A,
    MEDGROUP_6680B, MEDGROUP_6710A, MEDGROUP_6710B, MEDGROUP_6780A, MEDGROUP_6780B, MEDGROUP_6810A, MEDGROUP_6810B,
    MEDGROUP_6880A, MEDGROUP_6880B, MEDGROUP_6900A, MEDGROUP_6950B;
extern QString MEDGROUP_8300, MEDGROUP_9280, MEDGROUP_9380, MEDGROUP_9480, MEDGROUP_9580, MEDGROUP_9600;

// Second copies of key line codes, taken from the line codes as pcSetLayoutTables leaves
// them. KEYGROUP_PLEND is the last line of the profit-and-loss statement ("8400" general,
// "9600" medical); KEYGROUP_5510 and KEYGROUP_5820 are "****" in the medical layout.
extern QString KEYGROUP_1900, KEYGROUP_2800, KEYGROUP_3800, KEYGROUP_3900, KEYGROUP_PLEND, KEYGROUP_7300, KEYGROUP_5510,
    KEYGROUP_5820;

// The conversion of a ratio into a percentage with one decimal.
inline constexpr Currency KOUSEI_SCALE = Currency::fromRaw(1000 * Currency::kScale);
inline constexpr Currency KOUSEI_HALF = Currency::fromRaw(Currency::kScale / 2);
inline constexpr Currency KOUSEI_STEP = Currency::fromRaw(Currency::kScale / 10);

// Period tables of the sixteen-period year.
// The month of the year (1 to 12) of each period slot 0 to 15; a closing slot gives the
// last month of its quarter.
extern const rtl::Array<int, 0, 15> KIKAN_MONTH;
// 1 for the closing slots 3, 7, 11 and 15, else 0.
extern const rtl::Array<int, 0, 15> KIKAN_KESSAN;
// The period number (1 to 16) of each month of the year; the third month of a quarter
// gives the quarter's closing period.
extern const rtl::Array<int, 1, 12> MONTH_KIKAN;

// Flag 1 sets the medical layout, any other value the general layout. Every variable is
// assigned for the chosen layout, so each call replaces the other layout completely.
void pcSetLayoutTables(std::uint8_t Flag);

// Tests: every variable back to its load value.
void resetLayoutTables();

// The row of total line ALine (1 to 45) of the general layout, through its layout variable;
// any other number (line 46, 47) is its own row.
int fnGeneralTotalLineRow(int ALine);

// Whether a formula of the general layout fills total line ALine afresh, so that what
// accounts add into it counts only in WCNT and the class: lines 5, 9, 11, 15, 19, 26, 27,
// 36, 38, 41 and 44, and line 23 for data that is not a corporation.
bool fnGeneralLineReplacedByFormula(int ALine);
