/*
 * Builds the export rows of the fixed-asset depreciation schedules from one asset record and, for
 * two of them, the fiscal-year record. Each row function starts from an empty row as long as its
 * tag list and writes values by position, so the index written and the tag at that index in the
 * list must stay in step. Every row that prints a date first calls requireDate, which throws
 * EDataExportError for an asset without an acquisition date, and then dateParts. The straight-line
 * and declining-balance rows branch on acquisition before or after 2007-04-01, and the older
 * assets on the 5 % limit, each branch filling its own set of positions.
 */
#include "app/FixedAssetSchedules.h"

#include "app/DataExportError.h"
#include "app/DepreciationRates.h"
#include "app/ExportFormats.h"

#include "common/Eras.h"
#include "common/Rounding.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/TextColumns.h"
#include "data/MojiBunkatu.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Both dates are compared with >=, so an asset acquired on exactly the date already falls under
// the newer rules.
const QDate kNewRulesStart(2007, 4, 1);  // assets from here on: the rules of 2007
const QDate kRate200Start(2012, 4, 1);   // assets from here on: the 200 % declining balance

// Padded name: cut or filled with spaces to exactly 16 characters, not trimmed. A name
// without surrogates (nearly every one) is cut and filled here in one allocation, as
// fnPadRightWidth would; the rest go through it (a pair counts as one character, a lone
// half is dropped).
QString padName(const QString& name)
{
    constexpr qsizetype kWidth = 16;
    const QChar* p = name.constData();
    const qsizetype n = name.size();
    // A single surrogate anywhere sends the whole name through fnPadRightWidth; only names with
    // none take the fast path below.
    for (qsizetype i = 0; i < n; ++i)
        if (p[i].isSurrogate())
            return fnPadRightWidth(name, kWidth, false);
    // The result starts as 16 spaces and the first min(n, 16) characters are copied over them: a
    // 20-character name keeps its first 16, and a 5-character name ends in 11 spaces.
    QString out(kWidth, QLatin1Char(' '));
    std::copy(p, p + std::min(n, kWidth), out.data());
    return out;
}

// Cut toward zero to whole units.
Currency truncated(Currency value) { return fnHasuuSyori(0, value); }

// SYOUKIKANEND - SYOUKIKANSTR + 1: the months depreciated within the year.
QString months(int first, int last) { return fnExportDecimal(rtl::checkedAdd(rtl::checkedSub(last, first), 1)); }

// Called before dateParts in every row that prints the date; the message carries the asset's name
// so the record can be found.
void requireDate(const TKsSisanRec& r)
{
    if (rtl::isZeroDate(r.SYUTODATE))
        throw EDataExportError(kMsgNoAcquisitionDate, QStringLiteral("資産名:") + r.MEISYOU,
                               EDataExportError::NoAcquisitionDate);
}

// Era name, era year, month and day of the acquisition date.
struct DateParts {
    // Already formatted as export text, so the row functions assign them without further
    // conversion.
    QString gengo, year, month, day;
};

// pcDateToWareki fills w, and the era year, month and day are turned into export text with
// fnExportDecimal.
DateParts dateParts(const QDate& d)
{
    TWarekiRec w;
    pcDateToWareki(w, d);
    return {w.Gengo, fnExportDecimal(w.ee), fnExportDecimal(w.mm), fnExportDecimal(w.dd)};
}

// The 5 % limit of assets acquired before 2007-04-01: the fiscal year begins on or after
// 2007-04-01 and 5 % of the cost, truncated, is at least the book value at the start of
// the year.
bool fivePercentLimitReached(const TKsSisanRec& r, const TACCINF& acc)
{
    // Both ends of the year must lie on or after 2007-04-01, so a year that straddles the date
    // never reaches the limit. Example: cost 1,000,000 gives 50,000, and the limit is reached when
    // end-of-year book value plus the year's depreciation is 50,000 or less.
    return acc.KISHU >= kNewRulesStart && acc.KIMATU >= kNewRulesStart &&
           truncated(fnExportMulRate(r.SYUTOKIN, 5, 2)) >= r.MATUMISYOUKIN + r.SYOUKINKEI;
}

// As many empty strings as the tag list has entries; any position a row function does not set is
// exported empty.
QStringList emptyRow(const QStringList& tags) { return QStringList(tags.size()); }

} // namespace

// The index of a tag is the position fnTeigakuhouRow writes; inserting or removing a tag shifts
// every later index in that function.
const QStringList kTeigakuhouTags = {
    QStringLiteral("TEIGAKU_MEISAI_19_ZOKUSEI"),
    QStringLiteral("TEIGAKU_MEISAI_19_0100"),
    QStringLiteral("TEIGAKU_MEISAI_19_0200"),
    QStringLiteral("TEIGAKU_MEISAI_19_0300"),
    QStringLiteral("TEIGAKU_MEISAI_19_0410"),
    QStringLiteral("TEIGAKU_MEISAI_19_0420"),
    QStringLiteral("TEIGAKU_MEISAI_19_0430"),
    QStringLiteral("TEIGAKU_MEISAI_19_0440"),
    QStringLiteral("TEIGAKU_MEISAI_19_0510"),
    QStringLiteral("TEIGAKU_MEISAI_19_0520"),
    QStringLiteral("TEIGAKU_MEISAI_19_0530"),
    QStringLiteral("TEIGAKU_MEISAI_19_0540"),
    QStringLiteral("TEIGAKU_MEISAI_19_0550"),
    QStringLiteral("TEIGAKU_MEISAI_19_0600"),
    QStringLiteral("TEIGAKU_MEISAI_19_0700"),
    QStringLiteral("TEIGAKU_MEISAI_19_0800"),
    QStringLiteral("TEIGAKU_MEISAI_19_0900"),
    QStringLiteral("TEIGAKU_MEISAI_19_1000"),
    QStringLiteral("TEIGAKU_MEISAI_19_1100"),
    QStringLiteral("TEIGAKU_MEISAI_19_1200"),
    QStringLiteral("TEIGAKU_MEISAI_19_1300"),
    QStringLiteral("TEIGAKU_MEISAI_19_1400"),
    QStringLiteral("TEIGAKU_MEISAI_19_1500"),
    QStringLiteral("TEIGAKU_MEISAI_19_1600"),
    QStringLiteral("TEIGAKU_MEISAI_19_1700"),
    QStringLiteral("TEIGAKU_MEISAI_19_1800"),
    QStringLiteral("TEIGAKU_MEISAI_19_1900"),
    QStringLiteral("TEIGAKU_MEISAI_19_2000"),
    QStringLiteral("TEIGAKU_MEISAI_19_2100"),
    QStringLiteral("TEIGAKU_MEISAI_19_2210"),
    QStringLiteral("TEIGAKU_MEISAI_19_2220"),
    QStringLiteral("TEIGAKU_MEISAI_19_2310"),
    QStringLiteral("TEIGAKU_MEISAI_19_2320"),
    QStringLiteral("TEIGAKU_MEISAI_19_2400"),
    QStringLiteral("TEIGAKU_MEISAI_19_2500"),
    QStringLiteral("TEIGAKU_MEISAI_19_2600"),
    QStringLiteral("TEIGAKU_MEISAI_19_2700"),
    QStringLiteral("TEIGAKU_MEISAI_19_2810"),
    QStringLiteral("TEIGAKU_MEISAI_19_2820"),
    QStringLiteral("TEIGAKU_MEISAI_19_2900"),
    QStringLiteral("TEIGAKU_MEISAI_19_3000"),
    QStringLiteral("TEIGAKU_MEISAI_19_3110"),
    QStringLiteral("TEIGAKU_MEISAI_19_3120"),
    QStringLiteral("TEIGAKU_MEISAI_19_3130"),
    QStringLiteral("TEIGAKU_MEISAI_19_3210"),
    QStringLiteral("TEIGAKU_MEISAI_19_3220"),
    QStringLiteral("TEIGAKU_MEISAI_19_3300"),
    QStringLiteral("TEIGAKU_MEISAI_19_3400"),
    QStringLiteral("TEIGAKU_MEISAI_19_3500"),
    QStringLiteral("TEIGAKU_MEISAI_19_3600"),
    QStringLiteral("TEIGAKU_MEISAI_19_3700"),
    QStringLiteral("TEIGAKU_MEISAI_19_3800"),
    QStringLiteral("TEIGAKU_MEISAI_19_3900"),
    QStringLiteral("TEIGAKU_MEISAI_19_4000"),
    QStringLiteral("TEIGAKU_MEISAI_19_4100"),
    QStringLiteral("TEIGAKU_MEISAI_19_4200"),
    QStringLiteral("TEIGAKU_MEISAI_19_4300"),
    QStringLiteral("TEIGAKU_MEISAI_19_4400"),
    QStringLiteral("TEIGAKU_MEISAI_19_4500"),
    QStringLiteral("TEIGAKU_MEISAI_19_4600"),
    QStringLiteral("TEIGAKU_MEISAI_19_4700"),
};

// The order, with 2510 before 2500 and 2610 before 2600, is the order of the positions
// fnTeirituhouRow writes: v[37] is 2500 and v[39] is 2600.
const QStringList kTeirituhouTags = {
    QStringLiteral("TEIRITU_MEISAI_19_ZOKUSEI"),
    QStringLiteral("TEIRITU_MEISAI_19_0100"),
    QStringLiteral("TEIRITU_MEISAI_19_0200"),
    QStringLiteral("TEIRITU_MEISAI_19_0300"),
    QStringLiteral("TEIRITU_MEISAI_19_0410"),
    QStringLiteral("TEIRITU_MEISAI_19_0420"),
    QStringLiteral("TEIRITU_MEISAI_19_0430"),
    QStringLiteral("TEIRITU_MEISAI_19_0440"),
    QStringLiteral("TEIRITU_MEISAI_19_0450"),
    QStringLiteral("TEIRITU_MEISAI_19_0510"),
    QStringLiteral("TEIRITU_MEISAI_19_0520"),
    QStringLiteral("TEIRITU_MEISAI_19_0530"),
    QStringLiteral("TEIRITU_MEISAI_19_0540"),
    QStringLiteral("TEIRITU_MEISAI_19_0550"),
    QStringLiteral("TEIRITU_MEISAI_19_0600"),
    QStringLiteral("TEIRITU_MEISAI_19_0700"),
    QStringLiteral("TEIRITU_MEISAI_19_0800"),
    QStringLiteral("TEIRITU_MEISAI_19_0900"),
    QStringLiteral("TEIRITU_MEISAI_19_0910"),
    QStringLiteral("TEIRITU_MEISAI_19_1000"),
    QStringLiteral("TEIRITU_MEISAI_19_1100"),
    QStringLiteral("TEIRITU_MEISAI_19_1200"),
    QStringLiteral("TEIRITU_MEISAI_19_1300"),
    QStringLiteral("TEIRITU_MEISAI_19_1400"),
    QStringLiteral("TEIRITU_MEISAI_19_1500"),
    QStringLiteral("TEIRITU_MEISAI_19_1600"),
    QStringLiteral("TEIRITU_MEISAI_19_1700"),
    QStringLiteral("TEIRITU_MEISAI_19_1800"),
    QStringLiteral("TEIRITU_MEISAI_19_1900"),
    QStringLiteral("TEIRITU_MEISAI_19_2000"),
    QStringLiteral("TEIRITU_MEISAI_19_2100"),
    QStringLiteral("TEIRITU_MEISAI_19_2210"),
    QStringLiteral("TEIRITU_MEISAI_19_2220"),
    QStringLiteral("TEIRITU_MEISAI_19_2310"),
    QStringLiteral("TEIRITU_MEISAI_19_2320"),
    QStringLiteral("TEIRITU_MEISAI_19_2400"),
    QStringLiteral("TEIRITU_MEISAI_19_2510"),
    QStringLiteral("TEIRITU_MEISAI_19_2500"),
    QStringLiteral("TEIRITU_MEISAI_19_2610"),
    QStringLiteral("TEIRITU_MEISAI_19_2600"),
    QStringLiteral("TEIRITU_MEISAI_19_2700"),
    QStringLiteral("TEIRITU_MEISAI_19_2800"),
    QStringLiteral("TEIRITU_MEISAI_19_2900"),
    QStringLiteral("TEIRITU_MEISAI_19_3000"),
    QStringLiteral("TEIRITU_MEISAI_19_3100"),
    QStringLiteral("TEIRITU_MEISAI_19_3210"),
    QStringLiteral("TEIRITU_MEISAI_19_3220"),
    QStringLiteral("TEIRITU_MEISAI_19_3300"),
    QStringLiteral("TEIRITU_MEISAI_19_3400"),
    QStringLiteral("TEIRITU_MEISAI_19_3510"),
    QStringLiteral("TEIRITU_MEISAI_19_3520"),
    QStringLiteral("TEIRITU_MEISAI_19_3530"),
    QStringLiteral("TEIRITU_MEISAI_19_3610"),
    QStringLiteral("TEIRITU_MEISAI_19_3620"),
    QStringLiteral("TEIRITU_MEISAI_19_3700"),
    QStringLiteral("TEIRITU_MEISAI_19_3800"),
    QStringLiteral("TEIRITU_MEISAI_19_3900"),
    QStringLiteral("TEIRITU_MEISAI_19_4000"),
    QStringLiteral("TEIRITU_MEISAI_19_4100"),
    QStringLiteral("TEIRITU_MEISAI_19_4200"),
    QStringLiteral("TEIRITU_MEISAI_19_4300"),
    QStringLiteral("TEIRITU_MEISAI_19_4400"),
    QStringLiteral("TEIRITU_MEISAI_19_4500"),
    QStringLiteral("TEIRITU_MEISAI_19_4600"),
    QStringLiteral("TEIRITU_MEISAI_19_4700"),
    QStringLiteral("TEIRITU_MEISAI_19_4800"),
    QStringLiteral("TEIRITU_MEISAI_19_4900"),
    QStringLiteral("TEIRITU_MEISAI_19_5000"),
    QStringLiteral("TEIRITU_MEISAI_19_5100"),
};

// The positions written by fnKintouSyokyakuRow, with the attribute at index 0.
const QStringList kKintouSyokyakuTags = {
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_ZOKUSEI"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0110"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0120"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0130"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0210"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0220"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0230"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0300"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0400"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0500"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0600"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0700"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0800"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_0900"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_1000"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_1100"),
    QStringLiteral("KINTOUSHOUKYAKU_MEISAI_1200"),
};

// There is no attribute tag here; fnIkkatuSyokyakuRow fills only positions 6 to 9, the rest stay
// empty.
const QStringList kIkkatuSyokyakuTags = {
    QStringLiteral("IKKATU_MEISAI_0110"),
    QStringLiteral("IKKATU_MEISAI_0120"),
    QStringLiteral("IKKATU_MEISAI_0130"),
    QStringLiteral("IKKATU_MEISAI_0140"),
    QStringLiteral("IKKATU_MEISAI_0150"),
    QStringLiteral("IKKATU_MEISAI_0160"),
    QStringLiteral("IKKATU_MEISAI_0200"),
    QStringLiteral("IKKATU_MEISAI_0300"),
    QStringLiteral("IKKATU_MEISAI_0400"),
    QStringLiteral("IKKATU_MEISAI_0500"),
    QStringLiteral("IKKATU_MEISAI_0600"),
    QStringLiteral("IKKATU_MEISAI_0700"),
    QStringLiteral("IKKATU_MEISAI_0800"),
    QStringLiteral("IKKATU_MEISAI_0900"),
    QStringLiteral("IKKATU_MEISAI_1000"),
};

// Filled once from a total by fnIkkatuToukiRow, not once per asset.
const QStringList kIkkatuToukiTags = {
    QStringLiteral("IKKATU_TOUKI_0200"),
    QStringLiteral("IKKATU_TOUKI_0300"),
    QStringLiteral("IKKATU_TOUKI_0400"),
    QStringLiteral("IKKATU_TOUKI_0500"),
    QStringLiteral("IKKATU_TOUKI_0600"),
    QStringLiteral("IKKATU_TOUKI_0700"),
    QStringLiteral("IKKATU_TOUKI_0800"),
    QStringLiteral("IKKATU_TOUKI_0900"),
    QStringLiteral("IKKATU_TOUKI_1000"),
};

// There is no attribute tag; positions 0 and 1 hold the two pieces of the account name and 6 and 7
// those of the asset name.
const QStringList kSyogakuSyokyakuTags = {
    QStringLiteral("SHOUGAKU_MEISAI_0110"),
    QStringLiteral("SHOUGAKU_MEISAI_0120"),
    QStringLiteral("SHOUGAKU_MEISAI_0130"),
    QStringLiteral("SHOUGAKU_MEISAI_0210"),
    QStringLiteral("SHOUGAKU_MEISAI_0220"),
    QStringLiteral("SHOUGAKU_MEISAI_0230"),
    QStringLiteral("SHOUGAKU_MEISAI_0310"),
    QStringLiteral("SHOUGAKU_MEISAI_0320"),
    QStringLiteral("SHOUGAKU_MEISAI_0330"),
    QStringLiteral("SHOUGAKU_MEISAI_0410"),
    QStringLiteral("SHOUGAKU_MEISAI_0420"),
    QStringLiteral("SHOUGAKU_MEISAI_0430"),
    QStringLiteral("SHOUGAKU_MEISAI_0500"),
    QStringLiteral("SHOUGAKU_MEISAI_0600"),
    QStringLiteral("SHOUGAKU_MEISAI_0700"),
};

// The positions written by fnLeaseRow; most of them stay empty in its rows.
const QStringList kLeaseTags = {
    QStringLiteral("LEASE_MEISAI_ZOKUSEI"),
    QStringLiteral("LEASE_MEISAI_0100"),
    QStringLiteral("LEASE_MEISAI_0200"),
    QStringLiteral("LEASE_MEISAI_0300"),
    QStringLiteral("LEASE_MEISAI_0410"),
    QStringLiteral("LEASE_MEISAI_0420"),
    QStringLiteral("LEASE_MEISAI_0430"),
    QStringLiteral("LEASE_MEISAI_0440"),
    QStringLiteral("LEASE_MEISAI_0510"),
    QStringLiteral("LEASE_MEISAI_0520"),
    QStringLiteral("LEASE_MEISAI_0530"),
    QStringLiteral("LEASE_MEISAI_0600"),
    QStringLiteral("LEASE_MEISAI_0700"),
    QStringLiteral("LEASE_MEISAI_0800"),
    QStringLiteral("LEASE_MEISAI_0900"),
    QStringLiteral("LEASE_MEISAI_1000"),
    QStringLiteral("LEASE_MEISAI_1110"),
    QStringLiteral("LEASE_MEISAI_1120"),
    QStringLiteral("LEASE_MEISAI_1130"),
    QStringLiteral("LEASE_MEISAI_1140"),
    QStringLiteral("LEASE_MEISAI_1150"),
    QStringLiteral("LEASE_MEISAI_1160"),
    QStringLiteral("LEASE_MEISAI_1170"),
    QStringLiteral("LEASE_MEISAI_1180"),
    QStringLiteral("LEASE_MEISAI_1200"),
    QStringLiteral("LEASE_MEISAI_1300"),
    QStringLiteral("LEASE_MEISAI_1400"),
    QStringLiteral("LEASE_MEISAI_1500"),
    QStringLiteral("LEASE_MEISAI_1600"),
    QStringLiteral("LEASE_MEISAI_1700"),
    QStringLiteral("LEASE_MEISAI_1800"),
    QStringLiteral("LEASE_MEISAI_1900"),
    QStringLiteral("LEASE_MEISAI_2000"),
    QStringLiteral("LEASE_MEISAI_2100"),
    QStringLiteral("LEASE_MEISAI_2200"),
    QStringLiteral("LEASE_MEISAI_2300"),
    QStringLiteral("LEASE_MEISAI_2410"),
    QStringLiteral("LEASE_MEISAI_2420"),
    QStringLiteral("LEASE_MEISAI_2500"),
    QStringLiteral("LEASE_MEISAI_2600"),
    QStringLiteral("LEASE_MEISAI_2710"),
    QStringLiteral("LEASE_MEISAI_2720"),
    QStringLiteral("LEASE_MEISAI_2730"),
    QStringLiteral("LEASE_MEISAI_2810"),
    QStringLiteral("LEASE_MEISAI_2820"),
    QStringLiteral("LEASE_MEISAI_2900"),
    QStringLiteral("LEASE_MEISAI_3000"),
    QStringLiteral("LEASE_MEISAI_3100"),
    QStringLiteral("LEASE_MEISAI_3200"),
    QStringLiteral("LEASE_MEISAI_3300"),
    QStringLiteral("LEASE_MEISAI_3400"),
    QStringLiteral("LEASE_MEISAI_3500"),
    QStringLiteral("LEASE_MEISAI_3600"),
    QStringLiteral("LEASE_MEISAI_3700"),
    QStringLiteral("LEASE_MEISAI_3800"),
    QStringLiteral("LEASE_MEISAI_3900"),
    QStringLiteral("LEASE_MEISAI_4000"),
    QStringLiteral("LEASE_MEISAI_4100"),
    QStringLiteral("LEASE_MEISAI_4200"),
    QStringLiteral("LEASE_MEISAI_4300"),
};

// Chooses the rate table for the declining-balance row. Example: acquired 2013-05-01 with
// TEIRITU250 = 1 and TEIRITU200 = 0 gives false, with TEIRITU200 = 1 true; acquired 2008 with
// TEIRITU200 = 0 gives false.
bool fnUsesTeiritu200(const TKsSisanRec& r, const TACCINF& acc)
{
    // A fiscal year ending before 2007-04-01 never uses the 200 % table, whatever the flags say.
    if (acc.KIMATU < kNewRulesStart)
        return false;
    // Only a 250 % flag without a 200 % flag keeps an asset acquired on or after 2012-04-01 on the
    // 250 % table.
    const bool only250 = r.TEIRITU250 == 1 && r.TEIRITU200 != 1;
    return (r.SYUTODATE >= kRate200Start && !only250) || (r.SYUTODATE >= kNewRulesStart && r.TEIRITU200 == 1);
}

QStringList fnTeigakuhouRow(const TKsSisanRec& r, const TACCINF& acc)
{
    QStringList v = emptyRow(kTeigakuhouTags);
    // The attribute value of every straight-line row.
    v[0] = QStringLiteral("2");
    v[1] = padName(r.KNAME);
    v[3] = padName(r.MEISYOU);
    requireDate(r);
    const DateParts d = dateParts(r.SYUTODATE);
    // Era, year and month go into two pairs of positions; the day is written only once.
    v[4] = v[8] = d.gengo;
    v[5] = v[9] = d.year;
    v[6] = v[10] = d.month;
    v[7] = d.day;
    // Example: SYOUKIKANSTR 4 and SYOUKIKANEND 12 give 9 months.
    v[11] = months(r.SYOUKIKANSTR, r.SYOUKIKANEND);
    v[12] = months(acc.StartMNum12, acc.EndMNum12);
    v[13] = fnExportDecimal(r.TAIYOUYY);
    v[14] = v[16] = fnExportAmount(r.SYUTOKIN);
    v[17] = v[20] = fnExportAmount(r.MATUMISYOUKIN);
    v[21] = fnExportAmount(r.SYOUKINKEI);
    // End-of-year book value plus the year's depreciation, the book value at the start of the
    // year.
    v[23] = fnExportAmount(r.MATUMISYOUKIN + r.SYOUKINKEI);

    QString yearDepreciation;
    // The newer rules fill positions 34 to 39 and the older ones 24 to 33, so the two sets never
    // overlap.
    if (r.SYUTODATE >= kNewRulesStart) {
        v[34] = fnExportAmount(r.KISOKIN);
        v[35] = fnExportRate(r.SYOURITU);
        v[36] = fnExportAmount(r.FUTUSYOUKIN);
        v[38] = fnExportAmount(r.WARISYOUKIN);
        v[39] = yearDepreciation = fnExportAmountZero(r.SYOUKINKEI);
    } else {
        // Kept unrounded so that v[26] is the cost less the exact 10 %, truncated only once.
        // Example: cost 1,234,567 gives 123,456.7, so v[24] is 123,456 and v[26] is 1,111,110.
        const Currency tenPercent = fnExportMulRate(r.SYUTOKIN, 10, 2);
        v[24] = fnExportAmount(truncated(tenPercent));
        v[25] = fnExportAmount(truncated(fnExportMulRate(r.SYUTOKIN, 5, 2)));
        // Once the limit is reached, only the year's depreciation is written, at position 33; the
        // rate and the amounts stay empty.
        if (fivePercentLimitReached(r, acc)) {
            v[33] = yearDepreciation = fnExportAmountZero(r.SYOUKINKEI);
        } else {
            v[26] = fnExportAmount(truncated(r.SYUTOKIN - tenPercent));
            v[27] = fnExportRate(r.SYOURITU);
            v[28] = fnExportAmount(r.FUTUSYOUKIN);
            v[30] = fnExportAmount(r.WARISYOUKIN);
            // A literal formula text is exported in this position, not an amount.
            v[31] = QStringLiteral("(21)+(22)");
            v[32] = yearDepreciation = fnExportAmountZero(r.SYOUKINKEI);
        }
    }
    // Every branch above assigns yearDepreciation, so these three positions always carry the
    // year's depreciation.
    v[40] = v[47] = v[48] = yearDepreciation;
    return v;
}

QStringList fnTeirituhouRow(const TKsSisanRec& r, const TACCINF& acc)
{
    QStringList v = emptyRow(kTeirituhouTags);
    v[0] = QStringLiteral("2");
    v[1] = padName(r.KNAME);
    v[3] = padName(r.MEISYOU);
    requireDate(r);
    const DateParts d = dateParts(r.SYUTODATE);
    v[4] = v[9] = d.gengo;
    v[5] = v[10] = d.year;
    v[6] = v[11] = d.month;
    v[7] = d.day;
    // Without a stored 250 % flag the position exports "0".
    v[8] = r.HasTEIRITU250 ? fnExportDecimal(r.TEIRITU250) : QStringLiteral("0");
    v[12] = months(r.SYOUKIKANSTR, r.SYOUKIKANEND);
    v[13] = months(acc.StartMNum12, acc.EndMNum12);
    v[14] = fnExportDecimal(r.TAIYOUYY);
    v[15] = v[17] = fnExportAmount(r.SYUTOKIN);
    v[19] = v[22] = fnExportAmount(r.MATUMISYOUKIN);
    v[23] = fnExportAmount(r.SYOUKINKEI);
    v[25] = fnExportAmount(r.MATUMISYOUKIN + r.SYOUKINKEI);
    v[27] = fnExportAmount(r.KISOKIN);

    QString yearDepreciation;
    if (r.SYUTODATE >= kNewRulesStart) {
        // Only assets on the 200 % rules carry the adjusted cost, the cost less
        // SYUTOKUKAGAKUCHOSEI.
        if (r.TEIRITU200 == 1)
            v[18] = fnExportAmount(r.SYUTOKIN - r.SYUTOKUKAGAKUCHOSEI);
        // The table comes from fnUsesTeiritu200 and the useful life; Hosyou is its guarantee rate
        // and Kaitei its revised rate.
        const TTeirituRateRec& rate = fnTeirituRate(fnUsesTeiritu200(r, acc), r.TAIYOUYY);
        // The guarantee amount: the cost times the guarantee rate, kept to four decimals;
        // for the 200 % rules the adjusted cost times the rate, truncated. It is compared
        // as it stands with the depreciation before revision (rate x base, four decimals).
        const Currency guarantee = r.TEIRITU200 == 1
                                       ? truncated(fnExportMulRate(r.SYUTOKUKAGAKUCHOSEI, rate.Hosyou, 5))
                                       : fnExportMulRate(r.SYUTOKIN, rate.Hosyou, 5);
        // Uses fnExportMulRate's default scale, unlike the guarantee, which is computed with scale
        // 5.
        const Currency beforeRevision = fnExportMulRate(r.KISOKIN, r.SYOURITU);
        // The comparison is strict: a guarantee equal to the depreciation before revision leaves
        // positions 42 to 44 empty. Example: guarantee 120,000.5 against 118,000 is revised.
        const bool revised = guarantee > beforeRevision;
        v[37] = fnExportRate(r.SYOURITU);
        v[39] = fnExportAmount(truncated(beforeRevision));
        v[40] = fnExportScaledRate(rate.Hosyou, 5);
        v[41] = fnExportAmount(truncated(guarantee));
        if (revised) {
            // A revised cost entered by hand (ISINPKAITEISYUTOKUKAGAKU = 1) takes the place of the
            // computed one.
            v[42] = fnExportAmount(r.ISINPKAITEISYUTOKUKAGAKU == 1 ? r.KAITEISYUTOKUKAGAKU_INPUT
                                                                    : r.KAITEISYUTOKUKAGAKU);
            // The revised rate is exported with scale 3, whereas the guarantee rate at position 40
            // uses scale 5.
            v[43] = fnExportScaledRate(rate.Kaitei, 3);
            v[44] = fnExportAmount(r.FUTUSYOUKIN);
        }
        v[46] = fnExportAmount(r.WARISYOUKIN);
        v[47] = yearDepreciation = fnExportAmountZero(r.SYOUKINKEI);
    } else {
        // Assets under the older rules show only the 5 % amount here; the rate and base appear
        // only while the limit is not reached.
        v[28] = fnExportAmount(truncated(fnExportMulRate(r.SYUTOKIN, 5, 2)));
        if (fivePercentLimitReached(r, acc)) {
            v[35] = yearDepreciation = fnExportAmountZero(r.SYOUKINKEI);
        } else {
            v[29] = fnExportRate(r.SYOURITU);
            v[30] = fnExportAmount(r.FUTUSYOUKIN);
            v[32] = fnExportAmount(r.WARISYOUKIN);
            v[33] = QStringLiteral("(21)+(22)");
            v[34] = yearDepreciation = fnExportAmountZero(r.SYOUKINKEI);
        }
    }
    // As in the straight-line row, each branch has set yearDepreciation before it is copied into
    // these positions.
    v[48] = v[55] = v[56] = yearDepreciation;
    return v;
}

QStringList fnKintouSyokyakuRow(const TKsSisanRec& r)
{
    QStringList v = emptyRow(kKintouSyokyakuTags);
    // The attribute value of every equal-amortisation row; only era, year and month are printed,
    // no day.
    v[0] = QStringLiteral("1");
    v[1] = padName(r.KNAME);
    v[3] = padName(r.MEISYOU);
    requireDate(r);
    const DateParts d = dateParts(r.SYUTODATE);
    v[4] = d.gengo;
    v[5] = d.year;
    v[6] = d.month;
    v[7] = fnExportAmount(r.KISOKIN);
    // Useful life in months, with an overflow check: 3 years give 36.
    v[8] = fnExportDecimal(rtl::checkedMul(r.TAIYOUYY, 12));
    v[9] = months(r.SYOUKIKANSTR, r.SYOUKIKANEND);
    // The year's depreciation goes into two positions.
    v[10] = v[11] = fnExportAmount(r.SYOUKINKEI);
    return v;
}

// No name or date is printed, so requireDate is not called and a record without an acquisition
// date passes.
QStringList fnIkkatuSyokyakuRow(const TKsSisanRec& r)
{
    QStringList v = emptyRow(kIkkatuSyokyakuTags);
    // The base amount, the months of the year and the depreciation twice; positions 0 to 5 stay
    // empty.
    v[6] = fnExportAmount(r.KISOKIN);
    v[7] = months(r.SYOUKIKANSTR, r.SYOUKIKANEND);
    v[8] = v[9] = fnExportAmount(r.SYOUKINKEI);
    return v;
}

// One row for the period's total: the total base, a fixed 12 months, and a third of the total
// rounded by the mode SDAI_HASUU1, written into two positions. Example: a total of 1,000,000 gives
// 333,333.33 before rounding.
QStringList fnIkkatuToukiRow(Currency kisokinSum, int SDAI_HASUU1)
{
    QStringList v = emptyRow(kIkkatuToukiTags);
    v[0] = fnExportAmount(kisokinSum);
    v[1] = QStringLiteral("12");
    v[2] = v[3] = fnExportAmount(fnExportRoundTotal(SDAI_HASUU1, kisokinSum / Currency::fromUnits(3)));
    return v;
}

QStringList fnSyogakuSyokyakuRow(const TKsSisanRec& r)
{
    QStringList v = emptyRow(kSyogakuSyokyakuTags);
    // Pieces of 16 units; a name longer than the two pieces the schedule has room for keeps
    // its first two.
    TMojiBunkatu splitter;
    // splitter is reused for the asset name below, so each name's pieces are read before the next
    // Execute.
    splitter.Execute(r.KNAME, 16);
    v[0] = splitter.ItemGetter(0);
    v[1] = splitter.ItemGetter(1);
    splitter.Execute(r.MEISYOU, 16);
    v[6] = splitter.ItemGetter(0);
    v[7] = splitter.ItemGetter(1);
    // Checked after the names are split, so a missing date still throws before any row is
    // returned.
    requireDate(r);
    const DateParts d = dateParts(r.SYUTODATE);
    v[9] = d.gengo;
    v[10] = d.year;
    v[11] = d.month;
    // The acquisition cost is written into two positions; the depreciation positions stay empty.
    v[12] = v[14] = fnExportAmount(r.SYUTOKIN);
    return v;
}

QStringList fnLeaseRow(const TKsSisanRec& r)
{
    QStringList v = emptyRow(kLeaseTags);
    // The attribute value of every lease row.
    v[0] = QStringLiteral("1");
    v[1] = padName(r.KNAME);
    v[3] = padName(r.MEISYOU);
    requireDate(r);
    const DateParts d = dateParts(r.SYUTODATE);
    v[4] = v[8] = d.gengo;
    v[5] = v[9] = d.year;
    v[6] = v[10] = d.month;
    v[7] = d.day;
    v[29] = fnExportAmount(r.SYUTOKIN);
    v[30] = fnExportAmount(r.ZANKAHOSYOUGAKU);
    // The cost less the residual-value guarantee: 3,000,000 with 300,000 guaranteed gives
    // 2,700,000.
    v[31] = fnExportAmount(r.SYUTOKIN - r.ZANKAHOSYOUGAKU);
    v[37] = fnExportDecimal(r.TAIYOUYY);
    v[38] = months(r.SYOUKIKANSTR, r.SYOUKIKANEND);
    // The lease row shows the ordinary depreciation only; WARISYOUKIN and SYOUKINKEI are not
    // exported.
    v[39] = fnExportAmount(r.FUTUSYOUKIN);
    return v;
}
