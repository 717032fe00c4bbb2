#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "ledger/shared/HaibunWeight.h"
#include "platform/Currency.h"

#include <QString>

#include <utility>
#include <vector>

namespace fb {
class Sql;
class Statement;
} // namespace fb

// An SQL condition of the direct trial balance over facility or department codes, with
// the codes as bound parameters (never written into the text): "(SCODE=:FLTS1)",
// "(SCODE IN (:FLTS1,:FLTS2))", the condition "(1=0)" that matches nothing, or empty for
// no restriction. The parameter names hold neither "SCODE" nor "BCODE", so a statement may
// qualify the column names of a condition by text replacement.
struct TCodeFilter {
    QString Condition;
    std::vector<std::pair<QString, QString>> Values; // parameter name, code

    bool empty() const { return Condition.isEmpty(); }
    // Both conditions joined by " AND " (either may be empty), with both sets of values.
    TCodeFilter operator&&(const TCodeFilter& other) const;
    // Sets the values on a statement whose text holds the condition.
    void bind(fb::Statement& AStatement) const;
};

// The facility ("SCODE") or department ("BCODE") filter of a setting:
// - a single code (SGROUP / BGROUP not 0): the code as it is, or no filter when it is
//   blank;
// - a group (SGROUP / BGROUP 0): the member codes in the order the database returns them,
//   read with AAux (whose transaction must be active); for medical-corporation data (the
//   engine's medical variant, AccInf.ZaimuDataType 1) with
//   balance type 1 and a business division 1, 2, 4 or 8, the facilities of that division
//   (SISETUMST.DH_JIGYOU) take the group's place. A blank group code without members
//   gives no filter; a group that names no member gives the condition that matches
//   nothing, so an empty or mistyped group never reads the whole company.
// Any other kind gives no filter. Database errors pass to the caller.
TCodeFilter fnMakeCodeFilter(const QString& AKind, const TCalcSisanhyoSettingRec& ASetting, fb::Sql& AAux);

// The state of one pass of the direct trial balance that the tax sums work on.
struct TDirectPassState {
    fb::Sql& Sql2; // the pass's second statement, on the pass's snapshot transaction
    TCalcSisanhyoSettingRec Setting;
    TCodeFilter SFilter;                      // facility filter
    TCodeFilter Filter;                       // facility and department filters combined
    rtl::Array<THaibunRatio, 1, 16> Haibun{}; // allocation ratios of the periods (exact decimals)
    rtl::Array<Currency, 1, 16> KarSum;       // debit sums of the periods
    rtl::Array<Currency, 1, 16> KasSum;       // credit sums of the periods
};

// Adds the consumption-tax sums of kind AKubun (KAMOKU_TAX.KKUBUN: 1 received, 2 paid) to
// the pass's period sums: for the pass's own department under the pass's filters, for
// another department (the common department of an allocating pass) under the facility
// filter and that department. With AWeighted each period's sums are weighted by the pass's
// allocation ratio; every weighted sum is kept to four decimals (half to even) and then
// truncated to whole units (fnHaibunWeight). A period outside 1 to 16 raises ELedgerError; a sum that
// does not fit an amount raises CurrencyOverflow.
void pcAddTaxSums(TDirectPassState& P, int AKubun, const QString& ABCode, bool AWeighted);
