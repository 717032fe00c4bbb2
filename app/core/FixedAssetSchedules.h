#pragma once

// One asset of the register as one row of its depreciation schedule.

#include "app/core/ScheduleRow.h"
#include "common/AccInf.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The depreciation schedules of the intermediate file: how one asset of the fixed-asset
// register becomes one row of values, one per leaf of its record element. The reader
// (FixedAssetReader.h) fetches the rows; everything here works on values in memory.

// One asset: the row of KS_SISAN with the account name KNAME of KAMOKUMST. A reader fills
// the columns its schedule uses; NULL reads as zero, an empty text or no date.
struct TKsSisanRec {
    int KANRI = 0; // the management number
    QString KNAME;
    QString MEISYOU;
    QDate SYUTODATE; // invalid (or the zero date 1899-12-30): not set
    int SYOUKIKANSTR = 0;
    int SYOUKIKANEND = 0;
    int TAIYOUYY = 0;
    Currency SYUTOKIN;
    Currency MATUMISYOUKIN;
    Currency SYOUKINKEI;
    Currency KISOKIN;
    double SYOURITU = 0;
    Currency FUTUSYOUKIN;
    Currency WARISYOUKIN;
    bool HasTEIRITU250 = false; // the register has the column TEIRITU250
    int TEIRITU250 = 0;
    int TEIRITU200 = 0;
    Currency SYUTOKUKAGAKUCHOSEI;
    Currency KAITEISYUTOKUKAGAKU;
    int ISINPKAITEISYUTOKUKAGAKU = 0;
    Currency KAITEISYUTOKUKAGAKU_INPUT;
    Currency ZANKAHOSYOUGAKU;
};

// The leaf names of each schedule's record element, in column order.
extern const QStringList kTeigakuhouTags;      // straight-line, 61
extern const QStringList kTeirituhouTags;      // declining-balance, 69
extern const QStringList kKintouSyokyakuTags;  // equal amortisation, 17
extern const QStringList kIkkatuSyokyakuTags;  // lump-sum, 15
extern const QStringList kIkkatuToukiTags;     // lump-sum totals, 9
extern const QStringList kSyogakuSyokyakuTags; // small-amount, 15
extern const QStringList kLeaseTags;           // lease, 60

// The value rows; acc is the open data set (its fiscal year KISHU to KIMATU and its months
// StartMNum12 to EndMNum12). A schedule that needs the acquisition date raises EDataExportError
// (code 4, context "資産名:" and the asset's name) when it is not set; the declining-
// balance schedule raises a range error for a useful life outside its rate tables;
// an amount that overflows raises CurrencyOverflow. Each fills `row` (reset to the
// schedule's columns), which the export writes as it stands; the forms that answer a list
// give the same values as texts.
void fnTeigakuhouRow(const TKsSisanRec& r, const TACCINF& acc, TScheduleRow& row);
void fnTeirituhouRow(const TKsSisanRec& r, const TACCINF& acc, TScheduleRow& row);
void fnKintouSyokyakuRow(const TKsSisanRec& r, TScheduleRow& row);
void fnIkkatuSyokyakuRow(const TKsSisanRec& r, TScheduleRow& row);
void fnSyogakuSyokyakuRow(const TKsSisanRec& r, TScheduleRow& row);
void fnLeaseRow(const TKsSisanRec& r, TScheduleRow& row);

QStringList fnTeigakuhouRow(const TKsSisanRec& r, const TACCINF& acc);
QStringList fnTeirituhouRow(const TKsSisanRec& r, const TACCINF& acc);
QStringList fnKintouSyokyakuRow(const TKsSisanRec& r);
QStringList fnIkkatuSyokyakuRow(const TKsSisanRec& r);
// The totals over the lump-sum assets, from the sum of their KISOKIN.
QStringList fnIkkatuToukiRow(Currency kisokinSum, int SDAI_HASUU1);
QStringList fnSyogakuSyokyakuRow(const TKsSisanRec& r);
QStringList fnLeaseRow(const TKsSisanRec& r);

// Which rate table a declining-balance asset uses: true for the 200 % table.
bool fnUsesTeiritu200(const TKsSisanRec& r, const TACCINF& acc);
