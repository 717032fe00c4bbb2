// The statement period calculation of the medical variant.

#include "ledger/medical/BalanceSheetCalcuMedical.h"

#include "common/AccInf.h"
#include "common/MessageLines.h"
#include "common/Periods.h"
#include "common/RtlErrors.h"
#include "ledger/medical/ReadingMedical.h"
#include "ledger/medical/TotalLineNameMedical.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/BalanceSheetCalcu.h"
#include "platform/Currency.h"

#include <climits>
#include <initializer_list>

const QString kJigyoKbnMessage = QStringLiteral(u"事業区分の設定が必要です。");

namespace {
namespace mcalc {

// The last total row that collects accounts, and the last row of the layout's formulas.
constexpr int kLastCollectingRow = 53;
constexpr int kLastFormulaRow = 54;

bool debitNatured(int dac) { return dac == 1 || dac == 4; }

// The four work figures of a row, as the formulas add them.
struct Fig {
    Currency w1, w2, w3, w4;
    Fig operator+(const Fig& o) const { return {w1 + o.w1, w2 + o.w2, w3 + o.w3, w4 + o.w4}; }
    Fig operator-(const Fig& o) const { return {w1 - o.w1, w2 - o.w2, w3 - o.w3, w4 - o.w4}; }
};

class Formulas {
public:
    explicit Formulas(rtl::DynArray<TBALANCE>& rows) : m_rows(rows) {}

    Fig fig(int n) const
    {
        const TBALANCE& r = m_rows[n];
        return {r.WNUM1, r.WNUM2, r.WNUM3, r.WNUM4};
    }
    Fig sum(std::initializer_list<int> lines) const
    {
        Fig f;
        for (int n : lines)
            f = f + fig(n);
        return f;
    }
    // A sum line: the four figures; ZENKI keeps what the collection gave.
    void put(int n, const Fig& f)
    {
        TBALANCE& r = m_rows[n];
        r.WNUM1 = f.w1;
        r.WNUM2 = f.w2;
        r.WNUM3 = f.w3;
        r.WNUM4 = f.w4;
    }
    // A profit line: brought forward and closing by the formula, no debit movement, the
    // change on the credit side.
    void putProfit(int n, const Fig& f)
    {
        TBALANCE& r = m_rows[n];
        r.WNUM1 = f.w1;
        r.WNUM4 = f.w4;
        r.WNUM2 = Currency();
        r.WNUM3 = r.WNUM4 - r.WNUM1;
    }
    void addCount(int n, int from)
    {
        TBALANCE& r = m_rows[n];
        const int add = m_rows[from].WCNT;
        if ((add > 0 && r.WCNT > INT_MAX - add) || (add < 0 && r.WCNT < INT_MIN - add))
            throw rtl::OverflowError(QStringLiteral(u"合計行の科目数が上限を超えました。"));
        r.WCNT += add;
    }

private:
    rtl::DynArray<TBALANCE>& m_rows;
};

void clearWork(rtl::DynArray<TBALANCE>& rows)
{
    for (int i = 0; i <= rows.high(); ++i) {
        TBALANCE& r = rows[i];
        r.WNUM1 = r.WNUM2 = r.WNUM3 = r.WNUM4 = r.WNUM5 = r.ZENKI = Currency();
        for (int j = 0; j < r.HOJONUM; ++j) {
            THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
            h.WNUM1 = h.WNUM2 = h.WNUM3 = h.WNUM4 = Currency();
        }
    }
}

// 1 groups by GROUPM1, 2 by GROUPR1; a selector outside the known ones is shown and groups
// by GROUPM1.
int groupMode(int jigyoKbn)
{
    switch (jigyoKbn) {
    case 0:
    case 1:
    case 8:
    case 16:
    case 255: return 1;
    case 2:
    case 4: return 2;
    default: pcShowMessageLines(kJigyoKbnMessage, platform::MessageKind::Error); return 1;
    }
}

const QString& groupOf(const TBALANCE& r, int mode) { return mode == 2 ? r.KAMOKU.GROUPR1 : r.KAMOKU.GROUPM1; }

// The period of the year's last month: a positive preset whose range ends after it runs to
// the year's closing period instead.
int lastMonthPeriod() { return fnMonthToKikan(fnMonthsBetween(AccInf.SIME, AccInf.KISHU, AccInf.KIMATU)); }

// Adds account a into total row t: the count, the movements, the class, and the
// previous-year, brought-forward and closing amounts signed by a's class.
void collect(TBALANCE& t, const TBALANCE& a)
{
    if (t.WCNT == INT_MAX)
        throw rtl::OverflowError(QStringLiteral(u"合計行の科目数が上限を超えました。"));
    ++t.WCNT;
    t.WNUM2 += a.WNUM2;
    t.WNUM3 += a.WNUM3;
    const int dac = a.KAMOKU.DAC;
    t.KAMOKU.DAC = dac;
    if (dac == 2 || dac == 4)
        t.ZENKI -= a.ZENKI;
    else
        t.ZENKI += a.ZENKI;
    if (dac == 1 || dac == 3) {
        t.WNUM1 += a.WNUM1;
        t.WNUM4 += a.WNUM4;
    } else if (dac == 2 || dac == 4) {
        t.WNUM1 -= a.WNUM1;
        t.WNUM4 -= a.WNUM4;
    }
}

// The row whose closing is the base of a group code's ratio: 11 (assets), 24 (liabilities
// and net assets), 32 (the business-division total); 0 for none.
int ratioBaseRow(const QString& group)
{
    bool ok = false;
    const int code = group.toInt(&ok);
    if (!ok)
        return 0;
    if (code >= 1000 && code <= 1900)
        return 11;
    if (code >= 2000 && code <= 3900)
        return 24;
    if (code >= 4000 && code <= 9500)
        return 32;
    return 0;
}

void calculate(rtl::DynArray<TBALANCE>& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast, int JigyoKbn);

} // namespace mcalc
} // namespace

int fnFindKamokuRowMedical(const QString& AKcode, const rtl::DynArray<TBALANCE>& Rows)
{
    for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= Rows.high(); ++i)
        if (Rows[i].KAMOKU.KCODE == AKcode)
            return i;
    return 0;
}

void pcBalanceSheet_CalcuMedical(rtl::DynArray<TBALANCE>& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast,
                                 int JigyoKbn)
{
    mcalc::calculate(Rows, SyuukeiKbn, Kikan, AFirst, ALast, JigyoKbn);
}

namespace {

void mcalc::calculate(rtl::DynArray<TBALANCE>& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast, int JigyoKbn)
{
    const int mode = groupMode(JigyoKbn);

    int first = AFirst, last = ALast;
    pcPresetKikanRange(Kikan, first, last);
    // A short year: a range that ends after the year's last month runs to its closing.
    if (Kikan > 0 && lastMonthPeriod() < last)
        last = 16;

    clearWork(Rows);

    // A range outside the year would read past the period sums or mix the previous year
    // into this one's figures: it computes nothing.
    if (first < 1 || first > 16 || last < 1 || last > 16) {
        pcShowMessageLines(kPeriodRangeMessage.arg(first).arg(last), platform::MessageKind::Error);
        return;
    }

    const int high = Rows.high();

    // Accounts: brought forward, movements, previous year.
    for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const bool debit = debitNatured(r.KAMOKU.DAC);
        if (SyuukeiKbn != 1) {
            r.WNUM1 = r.KAISIZAN;
            for (int k = 1; k <= first - 1; ++k)
                r.WNUM1 += debit ? r.KARSUM[k] - r.KASSUM[k] : r.KASSUM[k] - r.KARSUM[k];
            for (int j = 0; j < r.HOJONUM; ++j) {
                THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
                h.WNUM1 = h.KAISIZAN;
                for (int k = 1; k <= first - 1; ++k)
                    h.WNUM1 += debit ? h.KARSUM[k] - h.KASSUM[k] : h.KASSUM[k] - h.KARSUM[k];
            }
        }
        for (int k = first; k <= last; ++k) {
            r.WNUM2 += r.KARSUM[k];
            r.WNUM3 += r.KASSUM[k];
            for (int j = 0; j < r.HOJONUM; ++j) {
                THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
                h.WNUM2 += h.KARSUM[k];
                h.WNUM3 += h.KASSUM[k];
            }
        }
        if (Kikan == 0 || Kikan == 1 || Kikan == 5 || r.KAMOKU.BPFLG != QLatin1String("P")) {
            r.ZENKI = r.TZANDAKA[last - 16];
        } else {
            r.ZENKI = Currency();
            for (int k = first; k <= last; ++k)
                r.ZENKI += r.EZANDAKA[k - 16];
        }
    }

    // A later range: the profit and loss brought forward moves into the carried-forward
    // account, which takes what the balance sheet leaves over.
    if (Kikan == 2 || Kikan == 3 || Kikan == 4 || Kikan == 6 || Kikan == 7) {
        Currency debitSide, creditSide;
        const bool resetProfit = Kikan != 7 || first > AccInf.KAISINO;
        for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= high; ++i) {
            TBALANCE& r = Rows[i];
            const QString& g = r.KAMOKU.GROUPM1;
            const int dac = r.KAMOKU.DAC;
            if (g < QLatin1String("2000")) {
                if (debitNatured(dac))
                    debitSide += r.WNUM1;
                else
                    debitSide -= r.WNUM1;
            } else if (g < QLatin1String("4000")) {
                if (dac == 2 || dac == 3)
                    creditSide += r.WNUM1;
                else
                    creditSide -= r.WNUM1;
            }
            if (resetProfit && r.KAMOKU.BPFLG == QLatin1String("P"))
                r.WNUM1 = Currency();
        }
        Rows[fnFindKamokuRowMedical(AccInf.ZENKIKURIKOSI, Rows)].WNUM1 = debitSide - creditSide;
    }

    // Closing amounts and the sub-lines' shares.
    for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const bool debit = debitNatured(r.KAMOKU.DAC);
        r.WNUM4 = debit ? r.WNUM1 + r.WNUM2 - r.WNUM3 : r.WNUM1 + r.WNUM3 - r.WNUM2;
        for (int j = 0; j < r.HOJONUM; ++j) {
            THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
            h.WNUM4 = debit ? h.WNUM1 + h.WNUM2 - h.WNUM3 : h.WNUM1 + h.WNUM3 - h.WNUM2;
            h.WNUM5 = fnSubLineRatio(h.WNUM4, r.WNUM4);
        }
    }

    // Collection: each coded total row takes the accounts whose group lies strictly between
    // the previous coded row's code and its own.
    QString previous = QStringLiteral("1000");
    for (int t = 1; t <= kLastCollectingRow; ++t) {
        TBALANCE& total = Rows[t];
        total.WCNT = 0;
        if (total.KAMOKU.GROUPM1.isEmpty())
            continue;
        const QString upper = groupOf(total, mode);
        for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= high; ++i) {
            const TBALANCE& a = Rows[i];
            const QString& g = groupOf(a, mode);
            if (g > previous && g < upper)
                collect(total, a);
        }
        previous = total.KAMOKU.GROUPM1;
    }

    // The layout's formulas, in order.
    Formulas f(Rows);
    f.put(2, f.sum({2, 1}));
    f.put(5, f.sum({2, 3, 4}));
    f.put(9, f.sum({6, 7, 8}));
    f.put(11, f.sum({5, 9, 10}));
    f.put(14, f.sum({12, 13}));
    f.putProfit(19, f.fig(11) - f.sum({14, 15, 16, 17, 18, 22}));
    f.put(21, f.sum({17, 18, 19}));
    f.put(23, f.sum({15, 16, 21, 22}));
    f.put(24, f.sum({14, 23}));
    f.addCount(26, 25);
    f.addCount(28, 27);
    f.addCount(30, 29);
    f.put(26, f.sum({25, 26}));
    f.put(28, f.sum({27, 28}));
    f.put(30, f.sum({29, 30}));
    f.put(32, f.sum({26, 28, 30, 31}));
    f.put(41, f.sum({33, 34, 35, 36, 37, 38, 39, 40}));
    f.putProfit(42, f.fig(32) - f.fig(41));
    f.putProfit(45, f.fig(42) + f.fig(43) - f.fig(44));
    f.putProfit(48, f.fig(45) + f.fig(46) - f.fig(47));
    f.putProfit(49, f.fig(48) - f.fig(49));
    f.putProfit(50, f.fig(49) + f.fig(50));
    f.putProfit(53, f.fig(50) + f.fig(51) - f.fig(52));
    f.put(20, f.fig(49));
    Rows[kLastFormulaRow].WNUM4 = Rows[49].WNUM4 - Rows[45].WNUM4 - Rows[46].WNUM4;

    // Names and ratios.
    const Currency businessTotal = Rows[32].WNUM4;
    for (int i = 0; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        r.KAMOKU.KNAME = fnTotalLineNameMedical(r.KAMOKU.GROUPM1, r.KAMOKU.KNAME, r.WNUM4, JigyoKbn);
        const int baseRow = ratioBaseRow(groupOf(r, mode));
        if (baseRow == 0)
            continue;
        const Currency base = baseRow == 32 ? businessTotal : Rows[baseRow].WNUM4;
        if (!base.isZero())
            r.WNUM5 = fnCompositionRatio(r.WNUM4, base);
    }
}

} // namespace
