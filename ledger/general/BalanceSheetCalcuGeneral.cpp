// The statement period calculation of the general variant.

#include "ledger/general/BalanceSheetCalcuGeneral.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/DatabaseSeams.h"
#include "common/FbErrorReport.h"
#include "common/MessageLines.h"
#include "common/QueryFactory.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "ledger/general/ReadSisanhyoGeneral.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/BalanceSheetCalcu.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

#include <climits>
#include <initializer_list>

namespace {

const Currency kHundred = Currency::fromUnits(100);

// The five figures of a line.
struct Fig {
    // The figures are the opening (w1), debit and credit movements (w2, w3), the closing (w4) and
    // the comparison figure (z). Subtraction works figure by figure.
    Currency w1, w2, w3, w4, z;
    Fig operator+(const Fig& o) const { return {w1 + o.w1, w2 + o.w2, w3 + o.w3, w4 + o.w4, z + o.z}; }
    Fig operator-(const Fig& o) const { return {w1 - o.w1, w2 - o.w2, w3 - o.w3, w4 - o.w4, z - o.z}; }
};

// Works on total lines through at(), which maps a line number to its row with
// fnGeneralTotalLineRow. row() takes a plain row index.
class Calc {
public:
    Calc(rtl::DynArray<TBALANCE>& rows) : m_rows(rows) {}

    TBALANCE& row(int i) { return m_rows[i]; }
    TBALANCE& at(int n) { return m_rows[fnGeneralTotalLineRow(n)]; }

    Fig fig(int n)
    {
        const TBALANCE& r = at(n);
        return {r.WNUM1, r.WNUM2, r.WNUM3, r.WNUM4, r.ZENKI};
    }
    Fig sum(std::initializer_list<int> lines)
    {
        Fig f;
        // Starts from a default Fig, so an empty list gives all-zero figures.
        for (int n : lines)
            f = f + fig(n);
        return f;
    }
    // A sum line (or a copy): all five figures.
    void put(int n, const Fig& f)
    {
        TBALANCE& r = at(n);
        r.WNUM1 = f.w1;
        r.WNUM2 = f.w2;
        r.WNUM3 = f.w3;
        r.WNUM4 = f.w4;
        r.ZENKI = f.z;
    }
    // A difference line: movements are not summed, the credit side shows the change.
    void putDifference(int n, const Fig& f)
    {
        TBALANCE& r = at(n);
        r.WNUM1 = f.w1;
        r.WNUM4 = f.w4;
        r.ZENKI = f.z;
        r.WNUM2 = Currency();
        // Example: opening 100 and closing 130 give a credit movement of 30 and a debit movement
        // of 0.
        r.WNUM3 = r.WNUM4 - r.WNUM1;
    }

private:
    rtl::DynArray<TBALANCE>& m_rows;
};

bool debitNatured(int dac) { return dac == 1 || dac == 4; }

// Movement of one period by the account's class.
Currency movement(int dac, Currency kar, Currency kas) { return debitNatured(dac) ? kar - kas : kas - kar; }

// The total line of an account's group: first range that holds it, both bounds excluded;
// 0 for none. The table is fnZandakaTotalLine's but for one bound, on purpose: line 34
// starts after "5790" here, so the statement's accumulation leaves the groups between
// "5780" and "5790" out, where the balance reading's total lines count them in line 34.
// Keep the two tables apart.
int accumulationLine(const QString& g)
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
        {"5580", "5680", 32}, {"5680", "5688", 46}, {"5688", "5780", 33}, {"5790", "5830", 34}, {"5800", "5900", 36},
        {"5900", "6180", 37}, {"6180", "6200", 38}, {"6200", "7180", 39}, {"7180", "7280", 40}, {"7280", "7300", 41},
        {"7300", "8180", 42}, {"8180", "8280", 43}, {"8280", "8290", 44}, {"8290", "8400", 45},
    };
    for (const Range& r : ranges)
        if (g > QLatin1String(r.low) && g < QLatin1String(r.high))
            return r.line;
    return 0;
}

// The line that receives an account's restated opening (0 for none).
int restatementLine(const QString& g)
{
    struct Range {
        const char* low;
        const char* high;
        int line;
    };
    static const Range ranges[] = {
        {"1000", "1900", 11}, {"1900", "2800", 15}, {"2800", "3180", 16}, {"3180", "3210", 17},
        {"3210", "3270", 18}, {"3270", "3280", 19}, {"3280", "3310", 20}, {"3310", "3330", 21},
        {"3380", "3480", 23}, {"3480", "3580", 24}, {"3580", "3680", 25}, {"3680", "3800", 26},
    };
    // Groups between "3330" and "3380" and from "3800" on get 0 here.
    for (const Range& r : ranges)
        if (g > QLatin1String(r.low) && g < QLatin1String(r.high))
            return r.line;
    return 0;
}

void checkLine(rtl::DynArray<TBALANCE>& rows, int n)
{
    // The index is a plain row index, checked against the array's high bound.
    if (n < 0 || n > rows.high())
        throw ELedgerError(QStringLiteral(u"決算書の計算中"), ledgerRowOutsideText(n, rows.high()));
}

void clearWork(rtl::DynArray<TBALANCE>& rows)
{
    for (int i = 0; i <= rows.high(); ++i) {
        TBALANCE& r = rows[i];
        r.WNUM1 = r.WNUM2 = r.WNUM3 = r.WNUM4 = r.WNUM5 = r.ZENKI = Currency();
        // Only the HOJONUM lines in use are cleared.
        for (int j = 0; j < r.HOJONUM; ++j) {
            THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
            h.WNUM1 = h.WNUM2 = h.WNUM3 = h.WNUM4 = Currency();
        }
    }
}

} // namespace

void pcAddWnumToTotalLine(TBALANCE& ATotal, const TBALANCE& AAccount)
{
    // A count already at INT_MAX raises rtl::OverflowError before anything is added.
    if (ATotal.WCNT == INT_MAX)
        throw rtl::OverflowError(QStringLiteral(u"合計行の科目数が上限を超えました。"));
    ++ATotal.WCNT;
    ATotal.WNUM2 += AAccount.WNUM2;
    ATotal.WNUM3 += AAccount.WNUM3;
    const int dac = AAccount.KAMOKU.DAC;
    // The total takes the DAC of the last account added.
    ATotal.KAMOKU.DAC = dac;
    // Movements are always added. Opening, closing and comparison figures are added for DAC 1 and
    // 3 and subtracted for DAC 2 and 4, so credit-side accounts reduce a total. Any other DAC adds
    // movements only.
    if (dac == 1 || dac == 3) {
        ATotal.WNUM1 += AAccount.WNUM1;
        ATotal.WNUM4 += AAccount.WNUM4;
        ATotal.ZENKI += AAccount.ZENKI;
    } else if (dac == 2 || dac == 4) {
        ATotal.WNUM1 -= AAccount.WNUM1;
        ATotal.WNUM4 -= AAccount.WNUM4;
        ATotal.ZENKI -= AAccount.ZENKI;
    }
}

QString fnTotalLineName(const QString& AGroup, const QString& AName, Currency AAmount)
{
    QString result = AName;
    const QString suffix = SystemDef.KingakuPlus == 1 ? QStringLiteral(u"金額") : QString();
    std::unique_ptr<fb::Query> q = fnNewQuery(QStringLiteral("ACCDAT"));
    // Without an open data set there is no query, and fb::Error is raised before any reading.
    if (!q)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    q->setSql(QStringLiteral("SELECT PLUSNAME,MINUSNAME,MODIFY FROM ACCTOTALNAME WHERE (KGROUP=:KGROUP)"));
    q->paramByName(QStringLiteral("KGROUP")).setString(AGroup);
    q->open();
    if (!q->eof()) {
        // With MODIFY 1, an amount of zero or more takes PLUSNAME and a negative one takes
        // MINUSNAME, each with the suffix only when SystemDef.KingakuPlus is 1. Otherwise PLUSNAME
        // is used without the suffix. A group with no ACCTOTALNAME record keeps AName.
        if (q->fieldByName(QStringLiteral("MODIFY")).asInteger() == 1)
            result = (AAmount >= Currency() ? q->fieldByName(QStringLiteral("PLUSNAME")).asString()
                                            : q->fieldByName(QStringLiteral("MINUSNAME")).asString()) +
                     suffix;
        else
            result = q->fieldByName(QStringLiteral("PLUSNAME")).asString();
    }
    q->close();
    return result;
}

void pcBalanceSheet_Calcu(rtl::DynArray<TBALANCE>& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast)
{
    // 2. The preset.
    int first = AFirst, last = ALast;
    // The bounds that pcPresetKikanRange leaves in first and last are the ones checked and used
    // below. AFirst and ALast stay as passed.
    pcPresetKikanRange(Kikan, first, last);

    // 3. Clearing.
    clearWork(Rows);

    // 1. A range outside the year computes nothing.
    if (first < 1 || first > 16 || last < 1 || last > 16) {
        // The clearing already happened, so a rejected range leaves every work figure at zero.
        pcShowMessageLines(kPeriodRangeMessage.arg(first).arg(last), platform::MessageKind::Error);
        return;
    }
    // An array without index 47 raises ELedgerError before any figure is computed.
    checkLine(Rows, 47);

    Calc c(Rows);
    const int high = Rows.high();

    // 4. Accounts.
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const int dac = r.KAMOKU.DAC;
        // With SyuukeiKbn 1 the opening stays at the cleared zero. Otherwise it is KAISIZAN plus
        // the movements before the range. For example, first 4 adds the movements of periods 1 to
        // 3.
        if (SyuukeiKbn != 1) {
            r.WNUM1 = r.KAISIZAN;
            for (int k = 1; k <= first - 1; ++k)
                r.WNUM1 += movement(dac, r.KARSUM[k], r.KASSUM[k]);
            for (int j = 0; j < r.HOJONUM; ++j) {
                THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
                h.WNUM1 = h.KAISIZAN;
                for (int k = 1; k <= first - 1; ++k)
                    h.WNUM1 += movement(dac, h.KARSUM[k], h.KASSUM[k]);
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
        const bool profitAndLoss = r.KAMOKU.BPFLG == QLatin1String("P");
        // For Kikan -1, 0, 1 and 5, and for every non-P account, the comparison is the running
        // balance in the slot 16 before last, for example TZANDAKA[-13] for last 3. Otherwise it
        // is the sum of EZANDAKA over the same range moved 16 slots back.
        if (Kikan == -1 || Kikan == 0 || Kikan == 1 || Kikan == 5 || !profitAndLoss) {
            r.ZENKI = r.TZANDAKA[last - 16];
        } else {
            r.ZENKI = Currency();
            for (int k = first; k <= last; ++k)
                r.ZENKI += r.EZANDAKA[k - 16];
        }
        // 5. Profit and loss in a later part of the year starts from nothing.
        if (profitAndLoss &&
            (Kikan == 2 || Kikan == 3 || Kikan == 4 || Kikan == 6 || (Kikan == 7 && first > AccInf.KAISINO)))
            r.WNUM1 = Currency();
    }

    // 6. Closing amounts and the sub-lines' shares.
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const bool debit = debitNatured(r.KAMOKU.DAC);
        // Debit-natured closing is opening + debit - credit, and the other classes use opening +
        // credit - debit. Sub-lines use the account's class.
        r.WNUM4 = debit ? r.WNUM1 + r.WNUM2 - r.WNUM3 : r.WNUM1 + r.WNUM3 - r.WNUM2;
        for (int j = 0; j < r.HOJONUM; ++j) {
            THOJOUTIWAKE& h = r.HOJOUTIWAKE[j];
            h.WNUM4 = debit ? h.WNUM1 + h.WNUM2 - h.WNUM3 : h.WNUM1 + h.WNUM3 - h.WNUM2;
            h.WNUM5 = fnSubLineRatio(h.WNUM4, r.WNUM4);
        }
    }

    // 7. The retained-earnings row shows what the balance sheet leaves over.
    int retained = 0;
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        // The work figures of rows of group 3340 are cleared here and set only in the
        // balance-sheet pass. If several rows carry 3340, retained keeps the last one.
        if (r.KAMOKU.GROUPM2 == QLatin1String("3340")) {
            r.WNUM1 = r.WNUM4 = r.ZENKI = Currency();
            retained = i;
        }
    }

    // 8. Accumulation; accounts that no line shows are logged once.
    QStringList unshown;
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const QString& g = r.KAMOKU.GROUPM2;
        const int n = accumulationLine(g);
        // Accounts with a blank code and the 3340 rows are never logged. A line replaced by a
        // formula still receives the account's figures.
        if (!r.KAMOKU.KCODE.isEmpty() && g != QLatin1String("3340") && (n == 0 || fnGeneralLineReplacedByFormula(n)))
            unshown << QStringLiteral("%1 (%2)").arg(r.KAMOKU.KCODE, g);
        if (n == 0)
            continue;
        const int target = fnGeneralTotalLineRow(n);
        checkLine(Rows, target);
        pcAddWnumToTotalLine(Rows[target], r);
    }
    if (!unshown.isEmpty())
        qWarning("statement calculation: accounts whose group no total line shows: %s",
                 qUtf8Printable(unshown.join(QStringLiteral(", "))));

    // 9. Notes offsetting: the discounted and endorsed notes show their own balance.
    if (SystemDef.KessansyoTegataSosai == 1) {
        checkLine(Rows, 49);
        // Rows 48 and 49 are plain row indices. Their closing is replaced by the running balance
        // of the last period.
        for (int n : {48, 49})
            Rows[n].WNUM4 = Rows[n].TZANDAKA[last];
    }

    // 10. Balance sheet.
    const bool corporation = AccInf.DATATYPE == 1;
    c.put(2, c.sum({2, 1}));
    c.put(5, c.sum({2, 3, 4}));
    c.put(9, c.sum({6, 7, 8}));
    c.put(11, c.sum({5, 9, 10}));
    c.put(15, c.sum({12, 13, 14}));
    c.put(19, c.sum({17, 18}));
    if (corporation) {
        TBALANCE& re = c.row(retained);
        const Fig f = c.fig(11) - c.sum({15, 16, 19, 20, 21, 23, 24, 25});
        re.WNUM1 = f.w1;
        re.WNUM4 = f.w4;
        re.ZENKI = f.z;
        re.WNUM3 = re.WNUM4 - re.WNUM1 + re.WNUM2;
        const Fig ref{re.WNUM1, re.WNUM2, re.WNUM3, re.WNUM4, re.ZENKI};
        c.put(21, c.fig(21) + ref);
        c.put(22, c.sum({20, 21}));
        c.put(23, c.sum({23, 16, 19, 22}));
        c.put(26, c.sum({23, 24, 25}));
    } else {
        c.put(22, c.sum({20, 21}));
        c.putDifference(23, c.fig(11) - c.sum({15, 16, 19, 22}));
        c.put(26, c.sum({16, 19, 22, 23}));
    }
    c.put(27, c.sum({15, 26}));

    // 11. Profit and loss.
    c.put(47, c.sum({31, 32, 46, 33}));
    c.put(35, c.sum({31, 32, 46, 33, 34}));
    c.put(30, c.sum({29, 35, 30}));
    c.put(29, c.fig(35));
    c.putDifference(36, c.fig(28) - c.fig(30));
    c.putDifference(38, c.fig(36) - c.fig(37));
    c.putDifference(41, c.fig(38) + c.fig(39) - c.fig(40));
    c.putDifference(44, c.fig(41) + c.fig(42) - c.fig(43));
    c.putDifference(45, c.fig(44) - c.fig(45));

    // 12. The profit lines' names, in the data set's default transaction.
    {
        fb::Transaction& dat = [&]() -> fb::Transaction& {
            IDatabaseSeams* dm = databaseSeams();
            if (!dm)
                throw fb::Error(QStringLiteral(u"データが開かれていません。"));
            return dm->datTransaction();
        }();
        // The commit is reached only when all five names were read. An exception leaves the block
        // without it.
        fb::TransactionGuard guard(dat, fb::EndRule::RollBack);
        try {
            for (int n : {36, 38, 41, 44, 45}) {
                TBALANCE& r = c.at(n);
                r.KAMOKU.KNAME = fnTotalLineName(r.KAMOKU.GROUPM2, r.KAMOKU.KNAME, r.WNUM4);
            }
            guard.commit();
        } catch (const fb::Error& e) {
            // Only errors with a GDS code are reported. Every fb::Error is raised again to the
            // caller.
            if (e.gdsCode() != 0)
                pcFbErrorReport(e, QStringLiteral("pcBalanceSheet_Calcu"), QString(), true);
            throw;
        }
    }

    // 13. Ratios against the balance sheet's or the profit and loss' total.
    for (int i = 0; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const QString& g = r.KAMOKU.GROUPM2;
        int base = 0;
        if (g > QLatin1String("1000") && g < QLatin1String("1900"))
            base = 11;
        else if (g > QLatin1String("2000") && g < QLatin1String("3900"))
            base = 27;
        else if (g > QLatin1String("4000") && g <= QLatin1String("8400"))
            base = 28;
        if (base == 0)
            continue;
        const Currency b = c.at(base).WNUM4;
        if (!b.isZero())
            r.WNUM5 = fnCompositionRatio(r.WNUM4, b);
    }
    for (int n : {11, 27, 28})
        c.at(n).WNUM5 = kHundred;

    // 14. Openings restated for data whose entries start after the first period.
    if (AccInf.KAISINO <= 1 || (Kikan != -1 && Kikan != 7))
        return;
    for (int n : {11, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27})
        c.at(n).WNUM1 = Currency();
    int r1100_24 = 0, r2100_22 = 0, r2100_23 = 0;
    for (int i = KAMOKU_STARTNUM; i <= high; ++i) {
        TBALANCE& r = Rows[i];
        const QString& g = r.KAMOKU.GROUPM2;
        if (!(g > QLatin1String("1000") && g < QLatin1String("3800")))
            continue;
        // KKousei is the restated opening that the general reading stores from KISHU0. Only groups
        // strictly between "1000" and "3800" take it.
        r.WNUM1 = r.KKousei;
        if (AccInf.DATATYPE == 2) {
            const QString& g1 = r.KAMOKU.GROUPM1;
            if (g1 == QLatin1String("1100") && r.WSUBREC == 24)
                r1100_24 = i;
            else if (g1 == QLatin1String("2100") && r.WSUBREC == 22)
                r2100_22 = i;
            else if (g1 == QLatin1String("2100") && r.WSUBREC == 23)
                r2100_23 = i;
        }
        TBALANCE& target = Rows[fnGeneralTotalLineRow(restatementLine(g))];
        const int dac = r.KAMOKU.DAC;
        if (dac == 1 || dac == 3)
            target.WNUM1 += r.KKousei;
        else if (dac == 2 || dac == 4)
            target.WNUM1 -= r.KKousei;
    }
    const auto w1 = [&](int n) { return c.at(n).WNUM1; };
    if (AccInf.DATATYPE == 2) {
        const Currency x = w1(11) - (w1(15) + w1(16));
        TBALANCE& own = Rows[r2100_23];
        own.WNUM1 = Rows[r2100_22].WNUM1 - Rows[r1100_24].WNUM1 + own.WNUM1 + x;
        Rows[r1100_24].WNUM1 = Currency();
        Rows[r2100_22].WNUM1 = Currency();
    } else if (corporation) {
        c.at(19).WNUM1 = w1(17) + w1(18);
        TBALANCE& re = c.row(retained);
        // The corporation rebuilds the balance-sheet openings in the same order as the main pass,
        // using the restated line openings.
        re.WNUM1 = w1(11) - (w1(15) + w1(16) + w1(19) + w1(20) + w1(21) + w1(23) + w1(24) + w1(25));
        c.at(21).WNUM1 = w1(21) + re.WNUM1;
        c.at(22).WNUM1 = w1(20) + w1(21);
        c.at(23).WNUM1 = w1(23) + w1(16) + w1(19) + w1(22);
        c.at(26).WNUM1 = w1(23) + w1(24) + w1(25);
        GROUP3340_EZANDAKA.fill(Currency());
        c.at(45).WNUM3 = re.WNUM4 - re.WNUM1;
    }
    // The liabilities-and-equity total shows its restated parts as in the main pass.
    c.at(27).WNUM1 = w1(15) + w1(26);
}
