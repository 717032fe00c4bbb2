#pragma once

#include "common/SmallSet.h"

#include <cstdint>

// The shared enumerations. Each value's number is its ordinal; all are stored in one byte.

// Connection kind: stand-alone (local database), client/server, server-based computing.
enum TBrAppType : std::uint8_t { bratSA, bratCS, bratSBC };

// Data kind of the open data set: general, or the medical-corporation variant.
enum TBrZaimuDataType : std::uint8_t { brztBasic, brztDunholt };

// Level of an entry of a branch list.
enum TBrSitenList : std::uint8_t { brslHoujin, brslGroup, brslSiten, brslBumon };
using TBrSitenListSet = rtl::SmallSet<TBrSitenList, 8>;

enum TBrSortType : std::uint8_t { brstAsc, brstDesc };

// Result of the common print dialog.
enum TBrPrintModalResult : std::uint8_t { brprNone, brprPrint, brprPreview, brprCopy, brprText, brprCsv, brprExcel };

// Code-length mode of account, sub-account and department codes (4 digits is the first
// value); the digits per mode are in KamokuCodeLen.
enum TBrKamokuCodeLen : std::uint8_t { brkcLen4, brkcLen2, brkcLen3 };

enum TBrKobetuGenkaCodeLen : std::uint8_t { brkbLen3, brkbLen4, brkbLen5, brkbLen6 };

// Which part of a journal date takes the focus first.
enum TBrSwkHizukeFocus : std::uint8_t { brsfYY, brsfMM, brsfDD };

enum TBrCloudShare : std::uint8_t { brcsUnUse, brcsUse };

// Where a dialog of the base form is placed.
enum TsdiDaialogShowPlace : std::uint8_t { dsFree, dsCenter, dsOwnerCenter, dsScreenCenter };

// Status of a processing-log entry.
enum TBrStatusType : std::uint8_t { brstNone, brstInformation, brstWarning, brstError };

// A window's state (normal, minimised, maximised), as the settings keep it.
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
