#pragma once

#include "common/CheckedArray.h"
#include "common/Enumerations.h"
#include "common/SmallSet.h"

#include <QString>

#include <cstdint>

// The shared constant tables, declared once and read by many parts of the system, and the
// product constants that the start-up overwrites from the application-information file.

extern const rtl::Array<QString, 0, 3> SbcSolutionName; // "", "GO-Global", "RDS", "XenDesktop"

// The firm's editions: code that behaves differently for them tests EditionKbn against it.
inline constexpr rtl::SmallSet<int, 8> HalvernEditions{1, 2};

struct TIryoJigyoRec {
    int Value = 0; // bit of the medical business kind (hospital and clinic share bit 8)
    QString Name;
};
extern const rtl::Array<TIryoJigyoRec, 0, 4> IryoJigyoTable;
extern const rtl::Array<QString, 0, 3> IryoJigyoNameTable;
extern const rtl::Array<QString, 0, 5> DataTypeNameTable; // data-kind names
extern const rtl::Array<QString, 0, 3> ZentaiNameTable;   // name of the whole-company level
extern const rtl::Array<QString, 0, 12> FKeyCaption;      // "ESC:", "F1:" … "F12:"

extern const QString SortMarkAsc;  // "▲"
extern const QString SortMarkDesc; // "▼"
// Font names as the settings carry them; the screens map them to installed fonts.
extern const QString FontMincho; // "ＭＳ 明朝"
extern const QString FontGothic; // "ＭＳ ゴシック"

// Digits of an account, sub-account or department code per code-length mode, and of an
// individual-cost code.
extern const rtl::Array<int, brkcLen4, brkcLen3> KamokuCodeLen;
extern const rtl::Array<int, brkbLen3, brkbLen6> KobetuGenkaCodeLen;

// Consolidation kinds (GassanDataKbn): those listed in the main data list, and those of
// consolidated parent data sets.
inline constexpr rtl::SmallSet<int, 16> GassanMainKinds{0, 1, 2};
inline constexpr rtl::SmallSet<int, 16> GassanParentKinds{1, 2};

// Default colours ($BBGGRR) with which a new operator's settings row is seeded. The
// start-up replaces DefClientColor2, DefTotalColor and DefActiveColor for the firm's edition.
inline constexpr int DefColHeaderColor = 0xDBDBDB;
inline constexpr int DefGradColor1 = 0xFFFFFF;
inline constexpr int DefGradColor2 = 0xDBDBDB;
inline constexpr int DefClientColor = 0xFFFFFF;
inline constexpr int DefClientColor1 = 0xFFFFFF;
extern int DefClientColor2; // 0xE1F0FF
extern int DefTotalColor;   // 0x8EC7FF
extern int DefActiveColor;  // 0x246BFF
inline constexpr int DefOperatorRowColor = 0xDBDBDB;
inline constexpr int DefFormBackColor = 0xFFF0E1;

// Product constants: the defaults below until the start-up copies the application
// information into them.
extern QString PrdAppName;            // "vostelzaimu2"
extern QString PrdHomeDir;            // "brisko\vostelzaimu2"
extern QString PrdRIdivoDir;          // "devuziv"
extern QString PrdShareDir;           // "vostelzaimu2"
extern QString PrdServerDir;          // "\vostelzaimu2\data"
extern QString PrdServerTempDir;      // "\vostelzaimu2\temp"
extern QString PrdDataDefFile;        // "vsaccdef2.fdb"
extern QString PrdDataFile;           // "vsacc2.fdb"
extern QString PrdTransferBackupFile; // "vsacc2.fbk"
extern QString PrdDataIniFile;        // "vsacc2.ini"
extern QString PrdInitFile11;         // "init_acc11.fbK" … one per data kind
extern QString PrdInitFile21;
extern QString PrdInitFile22;
extern QString PrdInitFile23;
extern QString PrdInitFile24; // keeps its default
extern QString PrdInitFile31;
extern QString PrdCashBookDir;      // "cb_data"
extern const QString PrdBackupFile; // "vsacc2.fbk", never overwritten

// Tests: the product constants and the edition colours back to their defaults.
void resetProductConstants();
