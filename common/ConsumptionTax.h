#pragma once

#include "common/RowRecords.h"
#include "common/TaxMaster.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

// The consumption-tax rules of the ledger: look-ups in the data set's tax master, the
// normalisation and checks of tax codes, the rounding of tax amounts, the net and tax
// amounts of a journal record, the tax-rate table and the deductible ratios of purchases.
// They read the open data set's settings in AccInf (taxation method and business kind,
// rounding modes of received and paid tax, rates in use, data version, and the user codes
// of the paid-tax, received-tax and sundry accounts, which are compared with the account
// code of a journal line).

// The tax master, ordered by code; read from the open data set (fnGetTaxMst) by the first
// look-up that finds it empty.
extern TTaxKbnList TaxKbnList;
// Empties the tax master, so that the next look-up reads the master of the data set open
// then. Reading a data set's basic information calls it: data sets of other versions keep
// other masters.
void pcClearTaxKbnList();

// ---- Tax rates

// One tax rate. Rate kinds (RateKbn): 0 "10%", 4 "8*%" (reduced 8 %), 3 "8%", 2 "5%",
// 1 "3%" in the current table; 0 is "8%" in the table of data older than 11.1.0.
struct TZeiRituRec {
    QString Name;  // "10%", "8*%", ...
    Currency Ritu; // percent
    int RateKbn = 0;
    int SinkokuKbn = 0;
    QString StartDate;              // "yyyy/mm/dd"
    int VerMajor = 0, VerMinor = 0; // data version that introduced the rate
    bool GenkouKbn = false;         // a current rate
    bool HyoujunKbn = false;        // a standard (not reduced) rate
    int ZeirituIdx = 0;             // 0 to 4: which of the data set's rate switches (UseZeiritu 1 to 5)
    bool UseKbn = false;
};
using TZeiRituList = rtl::DynArray<TZeiRituRec>;

// The rate table that serves every look-up, and a copy whose UseKbn follows the rates the
// open data set uses; with the indexes of the first and the last row.
extern TZeiRituList ZeirituList;
extern TZeiRituList ZeirituUseList;
extern int ZeirituStartIdx; // 0
extern int ZeirituEndIdx;   // 4, or 2 for the three-rate table

// Fills both tables: five rates for data version 11.1.0 and later, three for older data.
// The date is not used.
void pcSetZeirituTable(const QDate& ADate);
// The rate of a kind, or of the first row when no row has the kind.
Currency fnGetZeiritu(int ARateKbn, const QDate& ADate);
// The standard rate kind in force on the date for a kind that had not started by then; a
// reduced rate's kind, and a kind already in force, are returned unchanged.
int fnGetRateKbnByDate(int ARateKbn, const QDate& ADate);
// The rate's name without "%" ("10", "8*"); empty for a value of 0 or an unknown kind.
QString fnGetZeirituName(int ARateKbn, Currency AValue);

// ---- Tax codes

// Normalises a sales code for the taxation method, in place, and returns it: simplified
// taxation turns 110, 310, 610 and 630 into code + business kind; otherwise the business
// kinds 1 to 6 of 111-116, 311-316, 611-616 and 631-636 fall back to 110, 310, 610, 630.
int fnConvTaxCode(int& ATaxCode);

// Look-ups in the tax master. A code that is not in it gives "Error", an empty name,
// return kind 9 and 0 for the other kinds, and false.
bool fnGetTaxKbnEx(int ATaxCode, QString& AGName, QString& ATName, int& ASinkokuKbn, int& AKariukeKaribaraiKbn,
                   int& ATaishakuKbn, int& AClassKbn);
bool fnGetTaxKbn(int ATaxCode, QString& AGName, QString& ATName, int& ASinkokuKbn, int& AKariukeKaribaraiKbn,
                 int& ATaishakuKbn);
// The whole row; the defaults above (with TCODE = the code asked for) when not found.
bool fnGetTaxKbnRec(int ATaxCode, TTaxKbnRec& ARec);
// Received (1), paid (2) or no (0) tax; with AByGroupName the group names "仮受" and
// "仮払" decide, any other group name the master's kind.
int fnGetKariukeKaribaraiKbn(int ATaxCode);
int fnGetKariukeKaribaraiKbnEx(int ATaxCode, bool AByGroupName);

// The check of a journal line's tax code against its account (user code). False with the
// reason in AMsg for a code that the account cannot take; true with a warning in AMsg for
// a code that fits the other taxation method; true with AMsg cleared (or, for ordinary
// accounts, kept) otherwise.
bool fnCheckTaxCode(QString& AMsg, const QString& AKCode, int ATaxCode);
// The counter side of a consumption-tax account takes 810 or 910: any other code becomes
// 810, with the reason in AMsg and false.
bool fnCheckAiteTaxCode(QString& AMsg, const QString& AKCode, int& ATaxCode);
// The sundry account takes 810 or 910: any other code becomes 810, with AMsg and false.
bool fnCheckSyokuchiTaxCode(QString& AMsg, const QString& AKCode, int& ATaxCode);

// Specified purchases (codes 551-553 and 581-583).
bool fnIsTokuteiTaxCode(int ATaxCode);
// False with the reason in AMsg for a specified-purchase code used before 2015-10-01 or
// with the rate kinds 1 (3 %), 2 (5 %) or 4 (reduced 8 %); the rate reason wins.
bool fnCheckTokuteiTaxCode(QString& AMsg, int& ATaxCode, int ARateKbn, const QDate& ADate);

// Deductible ratio of a purchase code: kind 0 with 100 %, 1 with 80 %, 2 with 50 %, or
// -1 (100 %) for a code without a reduced deduction.
int fnGetKoujoRitu(int ATaxCode, Currency& ARatio);
// Whether two codes deduct at the same ratio (received tax counts 100 %, a code without
// tax matches every code).
bool fnIsSameKoujoRitu(int ATaxCode1, int ATaxCode2);

// ---- Tax amounts

// Rounding of a tax amount to whole units by the stored mode: 0 truncates toward zero,
// 2 goes one unit away from zero whenever a fraction remains, 1 and every other value
// round half away from zero. The same rule as fnHasuuSyori.
Currency fnRoundTax(int AMode, Currency AValue);

// The rate, net amount and tax of one side of a journal record; any failure shows
// "仕訳の消費税額が計算できません。" and answers false.
bool fnCalcSwkSideTax(TSWKREC& ARec, TSwkBalance& ASide);
// Both sides, then the record's rate kind and tax amount; false when a side fails.
bool fnCalcSwkTax(TSWKREC& ARec);

// Tests: the tax master and the rate tables back to their start.
void resetConsumptionTax();
