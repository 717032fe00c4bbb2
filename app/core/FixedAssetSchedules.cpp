// One asset of the register as one row of its depreciation schedule.
#include "app/core/FixedAssetSchedules.h"

#include "app/core/DataExportError.h"
#include "app/core/DepreciationRates.h"
#include "app/core/ExportFormats.h"

#include "common/Eras.h"
#include "common/Rounding.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "data/MojiBunkatu.h"

#include <stdexcept>

namespace {

// Compared with SYUTODATE to choose between the two column blocks of the straight-line and
// declining-balance rows, and with KISHU and KIMATU for the 5 % limit and the 200 % rule. Every
// comparison uses >=, so an asset acquired on this very date takes the later rules.
const QDate kNewRulesStart(2007, 4, 1); // assets from here on: the rules of 2007
// Used only in fnUsesTeiritu200. An asset acquired on or after this date takes the 200 % table
// unless it is marked for the 250 % rules alone.
const QDate kRate200Start(2012, 4, 1);  // assets from here on: the 200 % declining balance

// Names are cut or filled with spaces to 16 characters.
constexpr int kNameWidth = 16;

// Cut toward zero to whole units.
Currency truncated(Currency value) { return fnHasuuSyori(0, value); }

// SYOUKIKANEND - SYOUKIKANSTR + 1: the months depreciated within the year.
void setMonths(TScheduleRow& v, int col, int first, int last)
{
    // Example: months 4 to 12 give 12 - 4 + 1 = 9, and a single month (first equal to last) gives
    // 1.
    v.setDecimal(col, rtl::checkedAdd(rtl::checkedSub(last, first), 1));
}

// Every row builder calls this except the lump-sum one. It runs before the date columns are
// filled, so an asset without an acquisition date stops its row with NoAcquisitionDate, and the
// message names the asset by MEISYOU.
void requireDate(const TKsSisanRec& r)
{
    if (rtl::isZeroDate(r.SYUTODATE))
        throw EDataExportError(kMsgNoAcquisitionDate, QStringLiteral("資産名:") + r.MEISYOU,
                               EDataExportError::NoAcquisitionDate);
}

// Era name, era year, month and day of the acquisition date into the columns given
// (-1: the schedule does not have it).
void setDateParts(TScheduleRow& v, const QDate& d, int gengo, int year, int month, int day)
{
    // Only `day` may be -1. The era name, year and month are written unconditionally, so callers
    // must always pass real columns for them.
    TWarekiRec w;
    pcDateToWareki(w, d);
    v.setText(gengo, w.Gengo);
    v.setDecimal(year, w.ee);
    v.setDecimal(month, w.mm);
    if (day >= 0)
        v.setDecimal(day, w.dd);
}

// The 5 % limit of assets acquired before 2007-04-01: the fiscal year begins on or after
// 2007-04-01 and 5 % of the cost, truncated, is at least the book value at the start of
// the year.
bool fivePercentLimitReached(const TKsSisanRec& r, const TACCINF& acc)
{
    // Both ends of the fiscal year must lie on or after the new-rules date. Example: a cost of
    // 1,000,000 gives 50,000. The opening book value is the year-end balance plus the year's
    // depreciation, so 40,000 + 8,000 = 48,000 reaches the limit, while 45,000 + 8,000 = 53,000
    // does not.
    return acc.KISHU >= kNewRulesStart && acc.KIMATU >= kNewRulesStart &&
           truncated(fnExportMulRate(r.SYUTOKIN, 5, 2)) >= r.MATUMISYOUKIN + r.SYOUKINKEI;
}

// Builds a row, lets `fill` populate it and returns its texts. The wrappers below pass 0 columns
// because each builder first resets the row to its own tag count.
template <class Fill>
QStringList rowTexts(int columns, Fill fill)
{
    TScheduleRow v(columns);
    fill(v);
    return v.toStringList();
}

} // namespace

// Each tag's index is the column number that fnTeigakuhouRow writes, and the list's size is the
// row's width through reset. Inserting or removing a tag shifts every later column used there.
const QStringList kTeigakuhouTags = {
    QStringLiteral("TEIGAKU_MEISAI_19_ZOKUSEI"), QStringLiteral("TEIGAKU_MEISAI_19_0100"),
    QStringLiteral("TEIGAKU_MEISAI_19_0200"),    QStringLiteral("TEIGAKU_MEISAI_19_0300"),
    QStringLiteral("TEIGAKU_MEISAI_19_0410"),    QStringLiteral("TEIGAKU_MEISAI_19_0420"),
    QStringLiteral("TEIGAKU_MEISAI_19_0430"),    QStringLiteral("TEIGAKU_MEISAI_19_0440"),
    QStringLiteral("TEIGAKU_MEISAI_19_0510"),    QStringLiteral("TEIGAKU_MEISAI_19_0520"),
    QStringLiteral("TEIGAKU_MEISAI_19_0530"),    QStringLiteral("TEIGAKU_MEISAI_19_0540"),
    QStringLiteral("TEIGAKU_MEISAI_19_0550"),    QStringLiteral("TEIGAKU_MEISAI_19_0600"),
    QStringLiteral("TEIGAKU_MEISAI_19_0700"),    QStringLiteral("TEIGAKU_MEISAI_19_0800"),
    QStringLiteral("TEIGAKU_MEISAI_19_0900"),    QStringLiteral("TEIGAKU_MEISAI_19_1000"),
    QStringLiteral("TEIGAKU_MEISAI_19_1100"),    QStringLiteral("TEIGAKU_MEISAI_19_1200"),
    QStringLiteral("TEIGAKU_MEISAI_19_1300"),    QStringLiteral("TEIGAKU_MEISAI_19_1400"),
    QStringLiteral("TEIGAKU_MEISAI_19_1500"),    QStringLiteral("TEIGAKU_MEISAI_19_1600"),
    QStringLiteral("TEIGAKU_MEISAI_19_1700"),    QStringLiteral("TEIGAKU_MEISAI_19_1800"),
    QStringLiteral("TEIGAKU_MEISAI_19_1900"),    QStringLiteral("TEIGAKU_MEISAI_19_2000"),
    QStringLiteral("TEIGAKU_MEISAI_19_2100"),    QStringLiteral("TEIGAKU_MEISAI_19_2210"),
    QStringLiteral("TEIGAKU_MEISAI_19_2220"),    QStringLiteral("TEIGAKU_MEISAI_19_2310"),
    QStringLiteral("TEIGAKU_MEISAI_19_2320"),    QStringLiteral("TEIGAKU_MEISAI_19_2400"),
    QStringLiteral("TEIGAKU_MEISAI_19_2500"),    QStringLiteral("TEIGAKU_MEISAI_19_2600"),
    QStringLiteral("TEIGAKU_MEISAI_19_2700"),    QStringLiteral("TEIGAKU_MEISAI_19_2810"),
    QStringLiteral("TEIGAKU_MEISAI_19_2820"),    QStringLiteral("TEIGAKU_MEISAI_19_2900"),
    QStringLiteral("TEIGAKU_MEISAI_19_3000"),    QStringLiteral("TEIGAKU_MEISAI_19_3110"),
    QStringLiteral("TEIGAKU_MEISAI_19_3120"),    QStringLiteral("TEIGAKU_MEISAI_19_3130"),
    QStringLiteral("TEIGAKU_MEISAI_19_3210"),    QStringLiteral("TEIGAKU_MEISAI_19_3220"),
    QStringLiteral("TEIGAKU_MEISAI_19_3300"),    QStringLiteral("TEIGAKU_MEISAI_19_3400"),
    QStringLiteral("TEIGAKU_MEISAI_19_3500"),    QStringLiteral("TEIGAKU_MEISAI_19_3600"),
    QStringLiteral("TEIGAKU_MEISAI_19_3700"),    QStringLiteral("TEIGAKU_MEISAI_19_3800"),
    QStringLiteral("TEIGAKU_MEISAI_19_3900"),    QStringLiteral("TEIGAKU_MEISAI_19_4000"),
    QStringLiteral("TEIGAKU_MEISAI_19_4100"),    QStringLiteral("TEIGAKU_MEISAI_19_4200"),
    QStringLiteral("TEIGAKU_MEISAI_19_4300"),    QStringLiteral("TEIGAKU_MEISAI_19_4400"),
    QStringLiteral("TEIGAKU_MEISAI_19_4500"),    QStringLiteral("TEIGAKU_MEISAI_19_4600"),
    QStringLiteral("TEIGAKU_MEISAI_19_4700"),
};

// The order is the file's, not the numeric one: 2510 comes before 2500 and 2610 before 2600.
// fnTeirituhouRow's column numbers follow this list position by position.
const QStringList kTeirituhouTags = {
    QStringLiteral("TEIRITU_MEISAI_19_ZOKUSEI"), QStringLiteral("TEIRITU_MEISAI_19_0100"),
    QStringLiteral("TEIRITU_MEISAI_19_0200"),    QStringLiteral("TEIRITU_MEISAI_19_0300"),
    QStringLiteral("TEIRITU_MEISAI_19_0410"),    QStringLiteral("TEIRITU_MEISAI_19_0420"),
    QStringLiteral("TEIRITU_MEISAI_19_0430"),    QStringLiteral("TEIRITU_MEISAI_19_0440"),
    QStringLiteral("TEIRITU_MEISAI_19_0450"),    QStringLiteral("TEIRITU_MEISAI_19_0510"),
    QStringLiteral("TEIRITU_MEISAI_19_0520"),    QStringLiteral("TEIRITU_MEISAI_19_0530"),
    QStringLiteral("TEIRITU_MEISAI_19_0540"),    QStringLiteral("TEIRITU_MEISAI_19_0550"),
    QStringLiteral("TEIRITU_MEISAI_19_0600"),    QStringLiteral("TEIRITU_MEISAI_19_0700"),
    QStringLiteral("TEIRITU_MEISAI_19_0800"),    QStringLiteral("TEIRITU_MEISAI_19_0900"),
    QStringLiteral("TEIRITU_MEISAI_19_0910"),    QStringLiteral("TEIRITU_MEISAI_19_1000"),
    QStringLiteral("TEIRITU_MEISAI_19_1100"),    QStringLiteral("TEIRITU_MEISAI_19_1200"),
    QStringLiteral("TEIRITU_MEISAI_19_1300"),    QStringLiteral("TEIRITU_MEISAI_19_1400"),
    QStringLiteral("TEIRITU_MEISAI_19_1500"),    QStringLiteral("TEIRITU_MEISAI_19_1600"),
    QStringLiteral("TEIRITU_MEISAI_19_1700"),    QStringLiteral("TEIRITU_MEISAI_19_1800"),
    QStringLiteral("TEIRITU_MEISAI_19_1900"),    QStringLiteral("TEIRITU_MEISAI_19_2000"),
    QStringLiteral("TEIRITU_MEISAI_19_2100"),    QStringLiteral("TEIRITU_MEISAI_19_2210"),
    QStringLiteral("TEIRITU_MEISAI_19_2220"),    QStringLiteral("TEIRITU_MEISAI_19_2310"),
    QStringLiteral("TEIRITU_MEISAI_19_2320"),    QStringLiteral("TEIRITU_MEISAI_19_2400"),
    QStringLiteral("TEIRITU_MEISAI_19_2510"),    QStringLiteral("TEIRITU_MEISAI_19_2500"),
    QStringLiteral("TEIRITU_MEISAI_19_2610"),    QStringLiteral("TEIRITU_MEISAI_19_2600"),
    QStringLiteral("TEIRITU_MEISAI_19_2700"),    QStringLiteral("TEIRITU_MEISAI_19_2800"),
    QStringLiteral("TEIRITU_MEISAI_19_2900"),    QStringLiteral("TEIRITU_MEISAI_19_3000"),
    QStringLiteral("TEIRITU_MEISAI_19_3100"),    QStringLiteral("TEIRITU_MEISAI_19_3210"),
    QStringLiteral("TEIRITU_MEISAI_19_3220"),    QStringLiteral("TEIRITU_MEISAI_19_3300"),
    QStringLiteral("TEIRITU_MEISAI_19_3400"),    QStringLiteral("TEIRITU_MEISAI_19_3510"),
    QStringLiteral("TEIRITU_MEISAI_19_3520"),    QStringLiteral("TEIRITU_MEISAI_19_3530"),
    QStringLiteral("TEIRITU_MEISAI_19_3610"),    QStringLiteral("TEIRITU_MEISAI_19_3620"),
    QStringLiteral("TEIRITU_MEISAI_19_3700"),    QStringLiteral("TEIRITU_MEISAI_19_3800"),
    QStringLiteral("TEIRITU_MEISAI_19_3900"),    QStringLiteral("TEIRITU_MEISAI_19_4000"),
    QStringLiteral("TEIRITU_MEISAI_19_4100"),    QStringLiteral("TEIRITU_MEISAI_19_4200"),
    QStringLiteral("TEIRITU_MEISAI_19_4300"),    QStringLiteral("TEIRITU_MEISAI_19_4400"),
    QStringLiteral("TEIRITU_MEISAI_19_4500"),    QStringLiteral("TEIRITU_MEISAI_19_4600"),
    QStringLiteral("TEIRITU_MEISAI_19_4700"),    QStringLiteral("TEIRITU_MEISAI_19_4800"),
    QStringLiteral("TEIRITU_MEISAI_19_4900"),    QStringLiteral("TEIRITU_MEISAI_19_5000"),
    QStringLiteral("TEIRITU_MEISAI_19_5100"),
};

// The columns of fnKintouSyokyakuRow, which sets the row width from this list's size.
const QStringList kKintouSyokyakuTags = {
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_ZOKUSEI"), QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0110"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0120"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0130"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0210"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0220"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0230"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0300"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0400"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0500"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0600"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0700"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0800"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0900"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_1000"),    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_1100"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_1200"),
};

// The columns of fnIkkatuSyokyakuRow. The list has no attribute tag, so column 0 is a data column.
const QStringList kIkkatuSyokyakuTags = {
    QStringLiteral("IKKATU_MEISAI_0110"), QStringLiteral("IKKATU_MEISAI_0120"), QStringLiteral("IKKATU_MEISAI_0130"),
    QStringLiteral("IKKATU_MEISAI_0140"), QStringLiteral("IKKATU_MEISAI_0150"), QStringLiteral("IKKATU_MEISAI_0160"),
    QStringLiteral("IKKATU_MEISAI_0200"), QStringLiteral("IKKATU_MEISAI_0300"), QStringLiteral("IKKATU_MEISAI_0400"),
    QStringLiteral("IKKATU_MEISAI_0500"), QStringLiteral("IKKATU_MEISAI_0600"), QStringLiteral("IKKATU_MEISAI_0700"),
    QStringLiteral("IKKATU_MEISAI_0800"), QStringLiteral("IKKATU_MEISAI_0900"), QStringLiteral("IKKATU_MEISAI_1000"),
};

// The columns of the single summary row built by fnIkkatuToukiRow from the lump-sum assets'
// KISOKIN total.
const QStringList kIkkatuToukiTags = {
    QStringLiteral("IKKATU_TOUKI_0200"), QStringLiteral("IKKATU_TOUKI_0300"), QStringLiteral("IKKATU_TOUKI_0400"),
    QStringLiteral("IKKATU_TOUKI_0500"), QStringLiteral("IKKATU_TOUKI_0600"), QStringLiteral("IKKATU_TOUKI_0700"),
    QStringLiteral("IKKATU_TOUKI_0800"), QStringLiteral("IKKATU_TOUKI_0900"), QStringLiteral("IKKATU_TOUKI_1000"),
};

// The columns of fnSyogakuSyokyakuRow. The names take two columns each, split into pieces.
const QStringList kSyogakuSyokyakuTags = {
    QStringLiteral("SHOUGAKU_MEISAI_0110"), QStringLiteral("SHOUGAKU_MEISAI_0120"),
    QStringLiteral("SHOUGAKU_MEISAI_0130"), QStringLiteral("SHOUGAKU_MEISAI_0210"),
    QStringLiteral("SHOUGAKU_MEISAI_0220"), QStringLiteral("SHOUGAKU_MEISAI_0230"),
    QStringLiteral("SHOUGAKU_MEISAI_0310"), QStringLiteral("SHOUGAKU_MEISAI_0320"),
    QStringLiteral("SHOUGAKU_MEISAI_0330"), QStringLiteral("SHOUGAKU_MEISAI_0410"),
    QStringLiteral("SHOUGAKU_MEISAI_0420"), QStringLiteral("SHOUGAKU_MEISAI_0430"),
    QStringLiteral("SHOUGAKU_MEISAI_0500"), QStringLiteral("SHOUGAKU_MEISAI_0600"),
    QStringLiteral("SHOUGAKU_MEISAI_0700"),
};

// The columns of fnLeaseRow. Only a few of them are filled there.
const QStringList kLeaseTags = {
    QStringLiteral("LEASE_MEISAI_ZOKUSEI"), QStringLiteral("LEASE_MEISAI_0100"), QStringLiteral("LEASE_MEISAI_0200"),
    QStringLiteral("LEASE_MEISAI_0300"),    QStringLiteral("LEASE_MEISAI_0410"), QStringLiteral("LEASE_MEISAI_0420"),
    QStringLiteral("LEASE_MEISAI_0430"),    QStringLiteral("LEASE_MEISAI_0440"), QStringLiteral("LEASE_MEISAI_0510"),
    QStringLiteral("LEASE_MEISAI_0520"),    QStringLiteral("LEASE_MEISAI_0530"), QStringLiteral("LEASE_MEISAI_0600"),
    QStringLiteral("LEASE_MEISAI_0700"),    QStringLiteral("LEASE_MEISAI_0800"), QStringLiteral("LEASE_MEISAI_0900"),
    QStringLiteral("LEASE_MEISAI_1000"),    QStringLiteral("LEASE_MEISAI_1110"), QStringLiteral("LEASE_MEISAI_1120"),
    QStringLiteral("LEASE_MEISAI_1130"),    QStringLiteral("LEASE_MEISAI_1140"), QStringLiteral("LEASE_MEISAI_1150"),
    QStringLiteral("LEASE_MEISAI_1160"),    QStringLiteral("LEASE_MEISAI_1170"), QStringLiteral("LEASE_MEISAI_1180"),
    QStringLiteral("LEASE_MEISAI_1200"),    QStringLiteral("LEASE_MEISAI_1300"), QStringLiteral("LEASE_MEISAI_1400"),
    QStringLiteral("LEASE_MEISAI_1500"),    QStringLiteral("LEASE_MEISAI_1600"), QStringLiteral("LEASE_MEISAI_1700"),
    QStringLiteral("LEASE_MEISAI_1800"),    QStringLiteral("LEASE_MEISAI_1900"), QStringLiteral("LEASE_MEISAI_2000"),
    QStringLiteral("LEASE_MEISAI_2100"),    QStringLiteral("LEASE_MEISAI_2200"), QStringLiteral("LEASE_MEISAI_2300"),
    QStringLiteral("LEASE_MEISAI_2410"),    QStringLiteral("LEASE_MEISAI_2420"), QStringLiteral("LEASE_MEISAI_2500"),
    QStringLiteral("LEASE_MEISAI_2600"),    QStringLiteral("LEASE_MEISAI_2710"), QStringLiteral("LEASE_MEISAI_2720"),
    QStringLiteral("LEASE_MEISAI_2730"),    QStringLiteral("LEASE_MEISAI_2810"), QStringLiteral("LEASE_MEISAI_2820"),
    QStringLiteral("LEASE_MEISAI_2900"),    QStringLiteral("LEASE_MEISAI_3000"), QStringLiteral("LEASE_MEISAI_3100"),
    QStringLiteral("LEASE_MEISAI_3200"),    QStringLiteral("LEASE_MEISAI_3300"), QStringLiteral("LEASE_MEISAI_3400"),
    QStringLiteral("LEASE_MEISAI_3500"),    QStringLiteral("LEASE_MEISAI_3600"), QStringLiteral("LEASE_MEISAI_3700"),
    QStringLiteral("LEASE_MEISAI_3800"),    QStringLiteral("LEASE_MEISAI_3900"), QStringLiteral("LEASE_MEISAI_4000"),
    QStringLiteral("LEASE_MEISAI_4100"),    QStringLiteral("LEASE_MEISAI_4200"), QStringLiteral("LEASE_MEISAI_4300"),
};

// Always false when the fiscal year ends before the new-rules date. Otherwise true for an asset
// acquired from the 200 % date unless only TEIRITU250 is set, or for an asset acquired from the
// new-rules date with TEIRITU200 set. Example: acquired in 2010 with TEIRITU200 0 gives false.
// Acquired in 2013 with TEIRITU250 1 and TEIRITU200 0 also gives false, because only250 holds.
bool fnUsesTeiritu200(const TKsSisanRec& r, const TACCINF& acc)
{
    if (acc.KIMATU < kNewRulesStart)
        return false;
    const bool only250 = r.TEIRITU250 == 1 && r.TEIRITU200 != 1;
    return (r.SYUTODATE >= kRate200Start && !only250) || (r.SYUTODATE >= kNewRulesStart && r.TEIRITU200 == 1);
}

// Fills one straight-line row in place, with columns indexed into kTeigakuhouTags. Column 0
// carries the attribute text "2", and the account and asset names are cut or padded to 16
// characters.
void fnTeigakuhouRow(const TKsSisanRec& r, const TACCINF& acc, TScheduleRow& v)
{
    v.reset(static_cast<int>(kTeigakuhouTags.size()));
    v.setAscii(0, "2");
    v.setPadded(1, r.KNAME, kNameWidth);
    v.setPadded(3, r.MEISYOU, kNameWidth);
    requireDate(r);
    setDateParts(v, r.SYUTODATE, 4, 5, 6, 7);
    // The era, year and month of the acquisition date are repeated into 8 to 10; the day is not
    // repeated.
    v.copy(8, 4);
    v.copy(9, 5);
    v.copy(10, 6);
    setMonths(v, 11, r.SYOUKIKANSTR, r.SYOUKIKANEND);
    // The year's months come from AccInf's StartMNum12 and EndMNum12, not from the asset.
    setMonths(v, 12, acc.StartMNum12, acc.EndMNum12);
    v.setDecimal(13, r.TAIYOUYY);
    v.setAmount(14, r.SYUTOKIN);
    v.copy(16, 14);
    v.setAmount(17, r.MATUMISYOUKIN);
    v.copy(20, 17);
    v.setAmount(21, r.SYOUKINKEI);
    // The opening book value is the year-end balance plus the year's depreciation, e.g. 700,000 +
    // 100,000 = 800,000.
    v.setAmount(23, r.MATUMISYOUKIN + r.SYOUKINKEI);

    // Each branch below sets this through the assignment inside the setAmountZero argument (39, 33
    // or 32), so the copies at the end always read a written column.
    int yearDepreciation = -1; // the column that holds it
    // Assets acquired from the new-rules date fill the block 34 to 39; older ones fill 24 to 33.
    if (r.SYUTODATE >= kNewRulesStart) {
        v.setAmount(34, r.KISOKIN);
        v.setRate(35, r.SYOURITU);
        v.setAmount(36, r.FUTUSYOUKIN);
        v.setAmount(38, r.WARISYOUKIN);
        v.setAmountZero(yearDepreciation = 39, r.SYOUKINKEI);
    } else {
        // The untruncated ten percent is kept so that column 26 truncates the difference, the cost
        // less ten percent, rather than subtracting an already truncated amount.
        const Currency tenPercent = fnExportMulRate(r.SYUTOKIN, 10, 2);
        v.setAmount(24, truncated(tenPercent));
        v.setAmount(25, truncated(fnExportMulRate(r.SYUTOKIN, 5, 2)));
        // When the limit is reached, only the depreciation in 33 is written, and 26 to 32 are left
        // as reset made them.
        if (fivePercentLimitReached(r, acc)) {
            v.setAmountZero(yearDepreciation = 33, r.SYOUKINKEI);
        } else {
            v.setAmount(26, truncated(r.SYUTOKIN - tenPercent));
            v.setRate(27, r.SYOURITU);
            v.setAmount(28, r.FUTUSYOUKIN);
            v.setAmount(30, r.WARISYOUKIN);
            // The literal text "(21)+(22)" is written into column 31 as it stands.
            v.setAscii(31, "(21)+(22)");
            v.setAmountZero(yearDepreciation = 32, r.SYOUKINKEI);
        }
    }
    // Whichever column held the year's depreciation, it is repeated into 40, 47 and 48.
    for (const int col : {40, 47, 48})
        v.copy(col, yearDepreciation);
}

// Same pattern as the straight-line row, but on kTeirituhouTags: the acquisition-date copies sit
// at 9 to 11 because column 8 holds the 250 % flag.
void fnTeirituhouRow(const TKsSisanRec& r, const TACCINF& acc, TScheduleRow& v)
{
    v.reset(static_cast<int>(kTeirituhouTags.size()));
    v.setAscii(0, "2");
    v.setPadded(1, r.KNAME, kNameWidth);
    v.setPadded(3, r.MEISYOU, kNameWidth);
    requireDate(r);
    setDateParts(v, r.SYUTODATE, 4, 5, 6, 7);
    v.copy(9, 4);
    v.copy(10, 5);
    v.copy(11, 6);
    // With the flag present its value is written; without it the text "0".
    if (r.HasTEIRITU250)
        v.setDecimal(8, r.TEIRITU250);
    else
        v.setAscii(8, "0");
    setMonths(v, 12, r.SYOUKIKANSTR, r.SYOUKIKANEND);
    setMonths(v, 13, acc.StartMNum12, acc.EndMNum12);
    v.setDecimal(14, r.TAIYOUYY);
    v.setAmount(15, r.SYUTOKIN);
    v.copy(17, 15);
    v.setAmount(19, r.MATUMISYOUKIN);
    v.copy(22, 19);
    v.setAmount(23, r.SYOUKINKEI);
    v.setAmount(25, r.MATUMISYOUKIN + r.SYOUKINKEI);
    v.setAmount(27, r.KISOKIN);

    int yearDepreciation = -1; // the column that holds it
    if (r.SYUTODATE >= kNewRulesStart) {
        // Column 18, the cost less SYUTOKUKAGAKUCHOSEI, is written only when TEIRITU200 is set.
        if (r.TEIRITU200 == 1)
            v.setAmount(18, r.SYUTOKIN - r.SYUTOKUKAGAKUCHOSEI);
        // The table follows fnUsesTeiritu200, which also looks at the 200 % date, while the
        // guarantee below follows TEIRITU200 alone. So an asset from 2013 without the flag uses
        // the 200 % table with the cost-based guarantee.
        const TTeirituRateRec& rate = fnTeirituRate(fnUsesTeiritu200(r, acc), r.TAIYOUYY);
        // The guarantee amount: the cost times the guarantee rate, kept to four decimals;
        // for the 200 % rules the adjusted cost times the rate, truncated. It is compared
        // as it stands with the depreciation before revision (rate x base, four decimals).
        const Currency guarantee = r.TEIRITU200 == 1 ? truncated(fnExportMulRate(r.SYUTOKUKAGAKUCHOSEI, rate.Hosyou, 5))
                                                     : fnExportMulRate(r.SYUTOKIN, rate.Hosyou, 5);
        // Example: a base of 400,000 at a rate of 0.0700 gives 28,000. A guarantee of 30,000.5
        // exceeds it, so the row is revised.
        const Currency beforeRevision = fnExportMulRate(r.KISOKIN, r.SYOURITU);
        // Columns 42 to 44 are filled only when revised. They hold the revised cost (the
        // operator's input when ISINPKAITEISYUTOKUKAGAKU is 1), the revised rate and FUTUSYOUKIN.
        const bool revised = guarantee > beforeRevision;
        v.setRate(37, r.SYOURITU);
        // Only the written amounts are truncated; the comparison above uses the untruncated
        // values.
        v.setAmount(39, truncated(beforeRevision));
        v.setScaledRate(40, rate.Hosyou, 5);
        v.setAmount(41, truncated(guarantee));
        if (revised) {
            v.setAmount(42, r.ISINPKAITEISYUTOKUKAGAKU == 1 ? r.KAITEISYUTOKUKAGAKU_INPUT : r.KAITEISYUTOKUKAGAKU);
            v.setScaledRate(43, rate.Kaitei, 3);
            v.setAmount(44, r.FUTUSYOUKIN);
        }
        v.setAmount(46, r.WARISYOUKIN);
        v.setAmountZero(yearDepreciation = 47, r.SYOUKINKEI);
    } else {
        // Older assets show only 5 % of the cost here. The rest of the block depends on the 5 %
        // limit, as in the straight-line row.
        v.setAmount(28, truncated(fnExportMulRate(r.SYUTOKIN, 5, 2)));
        if (fivePercentLimitReached(r, acc)) {
            v.setAmountZero(yearDepreciation = 35, r.SYOUKINKEI);
        } else {
            v.setRate(29, r.SYOURITU);
            v.setAmount(30, r.FUTUSYOUKIN);
            v.setAmount(32, r.WARISYOUKIN);
            v.setAscii(33, "(21)+(22)");
            v.setAmountZero(yearDepreciation = 34, r.SYOUKINKEI);
        }
    }
    // Whichever column held the year's depreciation, it is repeated into 48, 55 and 56.
    for (const int col : {48, 55, 56})
        v.copy(col, yearDepreciation);
}

// Equal-amortisation row: the attribute is "1", and there is no day column (-1). The useful life
// is turned into months, e.g. 5 years into 60, and the year's SYOUKINKEI fills both 10 and 11.
void fnKintouSyokyakuRow(const TKsSisanRec& r, TScheduleRow& v)
{
    v.reset(static_cast<int>(kKintouSyokyakuTags.size()));
    v.setAscii(0, "1");
    v.setPadded(1, r.KNAME, kNameWidth);
    v.setPadded(3, r.MEISYOU, kNameWidth);
    requireDate(r);
    setDateParts(v, r.SYUTODATE, 4, 5, 6, -1);
    v.setAmount(7, r.KISOKIN);
    v.setDecimal(8, rtl::checkedMul(r.TAIYOUYY, 12));
    setMonths(v, 9, r.SYOUKIKANSTR, r.SYOUKIKANEND);
    v.setAmount(10, r.SYOUKINKEI);
    v.copy(11, 10);
}

// No name, no date and no requireDate here, so a lump-sum asset without an acquisition date still
// gives a row. Only columns 6 to 9 are filled: KISOKIN, the months, and the year's depreciation
// twice.
void fnIkkatuSyokyakuRow(const TKsSisanRec& r, TScheduleRow& v)
{
    v.reset(static_cast<int>(kIkkatuSyokyakuTags.size()));
    v.setAmount(6, r.KISOKIN);
    setMonths(v, 7, r.SYOUKIKANSTR, r.SYOUKIKANEND);
    v.setAmount(8, r.SYOUKINKEI);
    v.copy(9, 8);
}

// Small-amount row: the names are split rather than padded. The account name goes to 0 and 1, the
// asset name to 6 and 7.
void fnSyogakuSyokyakuRow(const TKsSisanRec& r, TScheduleRow& v)
{
    v.reset(static_cast<int>(kSyogakuSyokyakuTags.size()));
    // Pieces of 16 units; a name longer than the two pieces the schedule has room for keeps
    // its first two.
    TMojiBunkatu splitter;
    splitter.Execute(r.KNAME, 16);
    v.setText(0, splitter.ItemGetter(0));
    v.setText(1, splitter.ItemGetter(1));
    // The same splitter is reused, so this call replaces the account name's pieces before the
    // asset name's are read.
    splitter.Execute(r.MEISYOU, 16);
    v.setText(6, splitter.ItemGetter(0));
    v.setText(7, splitter.ItemGetter(1));
    requireDate(r);
    // The acquisition date without the day goes to 9 to 11, and the cost goes to 12 and 14.
    setDateParts(v, r.SYUTODATE, 9, 10, 11, -1);
    v.setAmount(12, r.SYUTOKIN);
    v.copy(14, 12);
}

// Lease row: column 31 is the cost less the residual guarantee, e.g. 3,000,000 - 300,000 =
// 2,700,000. Columns 37 to 39 hold the life, the months of the year and FUTUSYOUKIN.
void fnLeaseRow(const TKsSisanRec& r, TScheduleRow& v)
{
    v.reset(static_cast<int>(kLeaseTags.size()));
    v.setAscii(0, "1");
    v.setPadded(1, r.KNAME, kNameWidth);
    v.setPadded(3, r.MEISYOU, kNameWidth);
    requireDate(r);
    setDateParts(v, r.SYUTODATE, 4, 5, 6, 7);
    v.copy(8, 4);
    v.copy(9, 5);
    v.copy(10, 6);
    v.setAmount(29, r.SYUTOKIN);
    v.setAmount(30, r.ZANKAHOSYOUGAKU);
    v.setAmount(31, r.SYUTOKIN - r.ZANKAHOSYOUGAKU);
    v.setDecimal(37, r.TAIYOUYY);
    setMonths(v, 38, r.SYOUKIKANSTR, r.SYOUKIKANEND);
    v.setAmount(39, r.FUTUSYOUKIN);
}

// The text-list forms build a fresh row per call. An EDataExportError from the in-place builder
// passes to the caller.
QStringList fnTeigakuhouRow(const TKsSisanRec& r, const TACCINF& acc)
{
    return rowTexts(0, [&](TScheduleRow& v) { fnTeigakuhouRow(r, acc, v); });
}

QStringList fnTeirituhouRow(const TKsSisanRec& r, const TACCINF& acc)
{
    return rowTexts(0, [&](TScheduleRow& v) { fnTeirituhouRow(r, acc, v); });
}

QStringList fnKintouSyokyakuRow(const TKsSisanRec& r)
{
    return rowTexts(0, [&](TScheduleRow& v) { fnKintouSyokyakuRow(r, v); });
}

QStringList fnIkkatuSyokyakuRow(const TKsSisanRec& r)
{
    return rowTexts(0, [&](TScheduleRow& v) { fnIkkatuSyokyakuRow(r, v); });
}

// The lump-sum summary row: the KISOKIN total, the text "12", and a third of the total in 2 and 3.
// Example: 1,000,000 / 3 = 333,333.33…, and SDAI_HASUU1 decides through fnExportRoundTotal how the
// fraction is rounded.
QStringList fnIkkatuToukiRow(Currency kisokinSum, int SDAI_HASUU1)
{
    // Unlike the other rows, this one is sized directly from its tag list, with no reset.
    TScheduleRow v(static_cast<int>(kIkkatuToukiTags.size()));
    v.setAmount(0, kisokinSum);
    v.setAscii(1, "12");
    v.setAmount(2, fnExportRoundTotal(SDAI_HASUU1, kisokinSum / Currency::fromUnits(3)));
    v.copy(3, 2);
    return v.toStringList();
}

QStringList fnSyogakuSyokyakuRow(const TKsSisanRec& r)
{
    return rowTexts(0, [&](TScheduleRow& v) { fnSyogakuSyokyakuRow(r, v); });
}

QStringList fnLeaseRow(const TKsSisanRec& r)
{
    return rowTexts(0, [&](TScheduleRow& v) { fnLeaseRow(r, v); });
}
