// The budget and actual-figure total lines of the general balance reading.

#include "ledger/general/YosanTotalLinesGeneral.h"

#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"

namespace {

// Row of profit-and-loss line n of the general layout (28 to 45 through its variable, 46
// fixed).
int yosanLineRow(int n)
{
    static const std::uint16_t* const rows[] = {&SUMNUM_4800, &SUMNUM_5250, &SUMNUM_5400, &SUMNUM_5580, &SUMNUM_5680,
                                                &SUMNUM_5780, &SUMNUM_5830, &SUMNUM_5880, &SUMNUM_5900, &SUMNUM_6180,
                                                &SUMNUM_6200, &SUMNUM_7180, &SUMNUM_7280, &SUMNUM_7300, &SUMNUM_8180,
                                                &SUMNUM_8280, &SUMNUM_8290, &SUMNUM_8400};
    if (n >= 28 && n <= 45)
        return *rows[n - 28];
    // Any other line, 46 included, is its own row number.
    return n;
}

TBALANCE& yosanRowAt(rtl::DynArray<TBALANCE>& rows, int i)
{
    checkLedgerRange(i, 0, rows.high(), QStringLiteral(u"行"), QStringLiteral(u"予算の合計行の計算中"));
    return rows[i];
}

// The income-statement formulas on one figure of the lines.
template <typename Field>
void yosanFormulas(rtl::DynArray<TBALANCE>& rows, Field field)
{
    const auto l = [&](int n) -> Currency& { return field(yosanRowAt(rows, yosanLineRow(n))); };
    l(35) = l(31) + l(32) + l(46) + l(33) + l(34);
    l(30) = l(29) + l(35) + l(30);
    l(36) = l(28) - l(30);
    l(38) = l(36) - l(37);
    l(41) = l(38) + l(39) - l(40);
    l(44) = l(41) + l(42) - l(43);
    l(45) = l(44) - l(45);
}

} // namespace

int fnYosanTotalLine(const QString& AGroup)
{
    struct Range {
        const char* low;
        const char* high;
        int line;
    };
    static const Range ranges[] = {
        {"3900", "4800", 28}, {"4800", "5250", 29}, {"5250", "5400", 30}, {"5400", "5580", 31}, {"5580", "5680", 32},
        {"5680", "5688", 46}, {"5688", "5780", 33}, {"5780", "5830", 34}, {"5900", "6180", 37}, {"6200", "7180", 39},
        {"7180", "7280", 40}, {"7300", "8180", 42}, {"8180", "8280", 43}, {"8290", "8400", 45},
    };
    for (const Range& r : ranges)
        if (AGroup > QLatin1String(r.low) && AGroup < QLatin1String(r.high))
            return r.line;
    return 0;
}

void pcAddYosanToTotalLine(TBALANCE& ATarget, const TBALANCE& ASource, int AP)
{
    const int dac = ASource.KAMOKU.DAC;
    int sign = 0;
    if (dac == 1 || dac == 3)
        sign = 1;
    else if (dac == 2 || dac == 4)
        sign = -1;
    // A source of any other class adds nothing to any of the five figures.
    if (sign == 0)
        return;
    const auto add = [sign](Currency& t, Currency a) { t = sign > 0 ? t + a : t - a; };
    add(ATarget.YOSAN[AP], ASource.YOSAN[AP]);
    for (int s = 0; s <= 2; ++s)
        add(ATarget.PROYOSAN[s][AP], ASource.PROYOSAN[s][AP]);
    add(ATarget.PROJISSEKI[AP], ASource.PROJISSEKI[AP]);
}

void pcYosanTotalLinesGeneral(rtl::DynArray<TBALANCE>& ARows, int AP)
{
    // The period is checked before any row is touched.
    checkLedgerRange(AP, 1, 15, QStringLiteral(u"期間"), QStringLiteral(u"予算の合計行の計算中"));
    for (int i = KAMOKU_STARTNUM; i <= ARows.high(); ++i) {
        const int n = fnYosanTotalLine(ARows[i].KAMOKU.GROUPM2);
        if (n != 0)
            pcAddYosanToTotalLine(yosanRowAt(ARows, yosanLineRow(n)), ARows[i], AP);
    }
    // The same formulas run five times, once for YOSAN, once for each PROYOSAN series and once for
    // PROJISSEKI.
    yosanFormulas(ARows, [AP](TBALANCE& r) -> Currency& { return r.YOSAN[AP]; });
    for (int s = 0; s <= 2; ++s)
        yosanFormulas(ARows, [AP, s](TBALANCE& r) -> Currency& { return r.PROYOSAN[s][AP]; });
    yosanFormulas(ARows, [AP](TBALANCE& r) -> Currency& { return r.PROJISSEKI[AP]; });
}
