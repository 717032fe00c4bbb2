// The total lines and composition ratios of the general balance reading.

#include "ledger/general/ZandakaTotalLinesGeneral.h"

#include "common/AccInf.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/BalanceSheetCalcu.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"

#include <initializer_list>

namespace {

TBALANCE& zandakaRowAt(rtl::DynArray<TBALANCE>& rows, int i)
{
    checkLedgerRange(i, 0, rows.high(), QStringLiteral(u"行"), QStringLiteral(u"残高の合計行の計算中"));
    return rows[i];
}

// One amount field of the rows (a slot of TZANDAKA or EZANDAKA, TOUKI_KISHU, an opening),
// addressed by line number (1 to 46) or by row index.
template <typename Field>
struct ZandakaFigures {
    rtl::DynArray<TBALANCE>& rows;
    Field field;

    Currency& line(int n) { return field(zandakaRowAt(rows, fnGeneralTotalLineRow(n))); }
    Currency& row(int i) { return field(zandakaRowAt(rows, i)); }
    Currency sum(std::initializer_list<int> lines)
    {
        Currency s;
        for (int n : lines)
            s += line(n);
        return s;
    }
};

// The balance-sheet subtotals of one field: the corporation's retained-earnings row, or
// the capital row of other data, takes what balances the sheet.
template <typename Field>
void zandakaBalanceSheet(rtl::DynArray<TBALANCE>& rows, const TZandakaTotals& T, Field field)
{
    ZandakaFigures<Field> f{rows, field};
    f.line(2) += f.line(1);
    f.line(5) = f.sum({2, 3, 4});
    f.line(9) = f.sum({6, 7, 8});
    f.line(11) = f.sum({5, 9, 10});
    f.line(15) = f.sum({12, 13, 14});
    f.line(19) = f.sum({17, 18});
    if (AccInf.DATATYPE == 1) {
        const Currency retained = f.line(11) - f.sum({15, 16, 19, 20, 21, 23, 24, 25});
        f.row(T.RetainedRow) = retained;
        f.line(21) += retained;
        f.line(22) = f.sum({20, 21});
        f.line(23) += f.sum({16, 19, 22});
        f.line(26) = f.sum({23, 24, 25});
    } else {
        f.line(22) = f.sum({20, 21});
        f.row(T.CapitalRow) = f.line(11) - f.sum({15, 16, 19, 22});
        f.line(26) = f.sum({16, 19, 22}) + f.row(T.CapitalRow);
    }
    f.line(27) = f.sum({15, 26});
}

template <typename Field>
void zandakaProfitAndLoss(rtl::DynArray<TBALANCE>& rows, Field field)
{
    ZandakaFigures<Field> f{rows, field};
    f.line(35) = f.sum({31, 32, 46, 33, 34});
    f.line(30) += f.sum({29, 35});
    f.line(29) = f.line(35);
    f.line(36) = f.line(28) - f.line(30);
    f.line(38) = f.line(36) - f.line(37);
    f.line(41) = f.line(38) + f.line(39) - f.line(40);
    f.line(44) = f.line(41) + f.line(42) - f.line(43);
    f.line(45) = f.line(44) - f.line(45);
}

// The ratio line of a row's group: total assets, total liabilities and net assets, or
// sales; 0 for none.
int zandakaRatioBase(const QString& g)
{
    if (g > QLatin1String("1000") && g < QLatin1String("1900"))
        return 11;
    if (g > QLatin1String("2000") && g < QLatin1String("3900"))
        return 27;
    if (g > QLatin1String("4000") && g < QLatin1String("8400"))
        return 28;
    return 0;
}

} // namespace

// Line 34 starts after "5780" here and after "5790" in the statement's accumulation
// (BalanceSheetCalcuGeneral.cpp): the one bound in which the two tables differ, on purpose.
int fnZandakaTotalLine(const QString& AGroup)
{
    struct Range {
        const char* low;
        const char* high;
        int line;
    };
    static const Range ranges[] = {
        {"1000", "1120", 1},  {"1120", "1180", 2},  {"1180", "1280", 3},  {"1280", "1380", 4},  {"1380", "1390", 5},
        {"1390", "1580", 6},  {"1580", "1680", 7},  {"1680", "1780", 8},  {"1780", "1790", 9},  {"1790", "1880", 10},
        {"1880", "1900", 11}, {"1900", "2180", 12}, {"2180", "2280", 13}, {"2280", "2380", 14}, {"2380", "2800", 15},
        {"2800", "3180", 16}, {"3180", "3210", 17}, {"3210", "3270", 18}, {"3270", "3280", 19}, {"3280", "3310", 20},
        {"3310", "3330", 21}, {"3380", "3480", 23}, {"3480", "3580", 24}, {"3580", "3680", 25}, {"3680", "3800", 26},
        {"3800", "3900", 27}, {"3900", "4800", 28}, {"4800", "5250", 29}, {"5250", "5400", 30}, {"5400", "5580", 31},
        {"5580", "5680", 32}, {"5680", "5688", 46}, {"5688", "5780", 33}, {"5780", "5830", 34}, {"5800", "5900", 36},
        {"5900", "6180", 37}, {"6180", "6200", 38}, {"6200", "7180", 39}, {"7180", "7280", 40}, {"7280", "7300", 41},
        {"7300", "8180", 42}, {"8180", "8280", 43}, {"8280", "8290", 44}, {"8290", "8400", 45},
    };
    for (const Range& r : ranges)
        if (AGroup > QLatin1String(r.low) && AGroup < QLatin1String(r.high))
            return r.line;
    return 0;
}

void pcAddToTotalLine(TBALANCE& ATotal, const TBALANCE& AAccount, int ASlot)
{
    const int dac = AAccount.KAMOKU.DAC;
    ATotal.KAMOKU.DAC = dac;
    int sign = 0;
    if (dac == 1 || dac == 3)
        sign = 1;
    else if (dac == 2 || dac == 4)
        sign = -1;
    if (sign == 0)
        return;
    const auto add = [sign](Currency& t, Currency a) { t = sign > 0 ? t + a : t - a; };
    add(ATotal.TZANDAKA[ASlot], AAccount.TZANDAKA[ASlot]);
    add(ATotal.EZANDAKA[ASlot], AAccount.EZANDAKA[ASlot]);
    add(ATotal.TOUKI_KISHU, AAccount.TOUKI_KISHU);
    if (ASlot == 16)
        for (int y = 0; y <= 2; ++y)
            add(ATotal.KAISIZAN_A[y], AAccount.KAISIZAN_A[y]);
}

void pcZandakaTotalLines(TZandakaTotals& T, int ASlot)
{
    checkLedgerRange(ASlot, -32, 16, QStringLiteral(u"期間の位置"), QStringLiteral(u"残高の合計行の計算中"));
    rtl::DynArray<TBALANCE>& rows = T.Rows;
    const int high = rows.high();

    // 1. The total rows sum their openings afresh.
    for (int i = 0; i < KAMOKU_STARTNUM && i <= high; ++i) {
        rows[i].TOUKI_KISHU = Currency();
        if (ASlot == 16)
            rows[i].KAISIZAN_A.fill(Currency());
    }

    // 2. The retained-earnings row: the last account row of its group.
    T.RetainedRow = 0;
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        TBALANCE& r = rows[i];
        if (r.KAMOKU.GROUPM2 == QLatin1String("3340")) {
            T.RetainedRow = i;
            r.WNUM1 = r.WNUM2 = r.WNUM3 = r.WNUM4 = Currency();
        }
    }

    // 3. Accounts into the lines of their groups.
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        const int n = fnZandakaTotalLine(rows[i].KAMOKU.GROUPM2);
        if (n != 0)
            pcAddToTotalLine(zandakaRowAt(rows, fnGeneralTotalLineRow(n)), rows[i], ASlot);
    }

    // 4, 5. Balance sheet and profit and loss, on the balances and then on the movements.
    if (AccInf.DATATYPE != 1)
        T.CapitalRow = fnGeneralTotalLineRow(23);
    const auto balance = [ASlot](TBALANCE& r) -> Currency& { return r.TZANDAKA[ASlot]; };
    const auto movement = [ASlot](TBALANCE& r) -> Currency& { return r.EZANDAKA[ASlot]; };
    zandakaBalanceSheet(rows, T, balance);
    zandakaBalanceSheet(rows, T, movement);
    zandakaProfitAndLoss(rows, balance);
    zandakaProfitAndLoss(rows, movement);

    // 6. Composition ratios; a line whose base is 0 keeps the ratio it had.
    for (int i = 0; i <= high; ++i) {
        TBALANCE& r = rows[i];
        const int base = zandakaRatioBase(r.KAMOKU.GROUPM2);
        if (base == 0)
            continue;
        const Currency b = zandakaRowAt(rows, fnGeneralTotalLineRow(base)).TZANDAKA[ASlot];
        if (!b.isZero())
            r.KOUSEI[ASlot] = fnCompositionRatio(r.TZANDAKA[ASlot], b);
    }
}

void pcZandakaOpeningTotals(TZandakaTotals& T)
{
    zandakaBalanceSheet(T.Rows, T, [](TBALANCE& r) -> Currency& { return r.TOUKI_KISHU; });
    for (int y = 0; y <= 2; ++y)
        zandakaBalanceSheet(T.Rows, T, [y](TBALANCE& r) -> Currency& { return r.KAISIZAN_A[y]; });
}

QStringList fnZandakaUnshownAccounts(const rtl::DynArray<TBALANCE>& ARows)
{
    QStringList unshown;
    for (int i = KAMOKU_STARTNUM; i <= ARows.high(); ++i) {
        const TBALANCE& r = ARows[i];
        const QString& g = r.KAMOKU.GROUPM2;
        if (r.KAMOKU.KCODE.isEmpty() || g == QLatin1String("3340"))
            continue;
        const int n = fnZandakaTotalLine(g);
        if (n == 0 || fnGeneralLineReplacedByFormula(n))
            unshown << QStringLiteral("%1 (%2)").arg(r.KAMOKU.KCODE, g);
    }
    return unshown;
}
