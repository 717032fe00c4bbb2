// The balance engine's row arrays: clearing, keying and the composition ratios.
#include "ledger/shared/BalanceRows.h"

#include "common/AccInf.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"

#include <cmath>

int fnBalanceRecMax() { return AccInf.ZaimuDataType == brztDunholt ? 700 : 500; }

void pcInitBalanceRecs(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys)
{
    // The loop runs over the rows only; keys past the last row are left as they were.
    for (int i = 0; i <= Rows.high(); ++i) {
        pcClearBalanceRec(Rows[i]);
        // Row i is cleared before its key is checked, so on this error rows 0 to i are already
        // cleared.
        if (i > SortKeys.high())
            throw ELedgerError(QStringLiteral(u"行とキーの初期化中"),
                               QStringLiteral(u"キー%1がキーの範囲（0～%2）の外です。").arg(i).arg(SortKeys.high()));
        TQSORT& key = SortKeys[i];
        // Each key starts high, with Rec pointing at its own row, so rows a reading never keys
        // sort to the end.
        key.Key = HIGH_KEY;
        key.Rec = i;
    }
}

void pcClearBalanceRec(TBALANCE& Row)
{
    Row.SISETU.SCODE.clear();
    Row.SISETU.SNAME.clear();
    Row.SISETU.BUMEX = 0;

    Row.BUMON.BCODE.clear();
    Row.BUMON.BNAME.clear();
    Row.BUMON.HAIBUNRITU.fill(Currency());

    TKMKREC& k = Row.KAMOKU;
    for (QString* s : {&k.KCODE, &k.USERCODE, &k.GROUPM1, &k.GROUPM2, &k.GROUPR1, &k.GROUPR2, &k.KKANA, &k.KNAME,
                       &k.HOJOSW, &k.BPFLG, &k.KEIHKUBU})
        s->clear();
    for (int* n : {&k.REC, &k.USE, &k.BLDAC, &k.DAC, &k.DELFLG, &k.TAX_LCODE, &k.TAX_RCODE, &k.TAX_NUM, &k.FUN_LCODE,
                   &k.FUN_RCODE, &k.EXT1_A4, &k.EXT1_A3, &k.EXT1_KS, &k.USEDEF})
        *n = 0;

    THOJREC& h = Row.HOJO;
    for (QString* s : {&h.KCODE, &h.HCODE, &h.HKANA, &h.HNAME})
        s->clear();
    h.REC = 0;
    h.TAX_LCODE = 0;
    h.TAX_RCODE = 0;
    // Only the count is reset; pcReadSubAccountBreakdown treats HOJONUM 0 as the sign to shorten
    // the lines and start the breakdown afresh.
    Row.HOJONUM = 0;

    for (Currency* c :
         {&Row.KAISIZAN, &Row.KKousei, &Row.WNUM1, &Row.WNUM2, &Row.WNUM3, &Row.WNUM4, &Row.WNUM5, &Row.TOUKI_KISHU})
        *c = Currency();
    Row.KAISIZAN_A.fill(Currency());
    Row.WFLG = 0;

    for (TPeriodAmounts* a : {&Row.KARSUM, &Row.KASSUM, &Row.EZANDAKA, &Row.TZANDAKA, &Row.KOUSEI})
        a->fill(Currency());
    Row.YOSAN.fill(Currency());
    Row.YKOUSEI.fill(Currency());
    for (auto& series : Row.PROYOSAN)
        series.fill(Currency());
    Row.PROJISSEKI.fill(Currency());
    Row.PROJISSEKIKBN.fill(0);
}

Currency fnRoundKouseiRatio(double Ratio)
{
    const double scale = KOUSEI_SCALE.toDouble();
    const double half = KOUSEI_HALF.toDouble();
    // Moving the scaled value half a step away from zero before the truncation below gives
    // rounding half away from zero for both signs.
    const double t = Ratio >= 0 ? Ratio * scale + half : Ratio * scale - half;
    // Tenths of a percent: the whole number must leave room for the step's raw units.
    constexpr double limit = 9.2e14;
    // Checked before the cast, since converting a NaN, an infinity or a value beyond the int64
    // range to an integer is undefined.
    if (!std::isfinite(t) || t >= limit || t <= -limit)
        throw rtl::OverflowError(QStringLiteral(u"構成比%1が範囲外です。").arg(Ratio));
    const auto n = static_cast<std::int64_t>(std::trunc(t));
    // n counts whole steps, so the result is always a multiple of KOUSEI_STEP.
    return KOUSEI_STEP * n;
}
