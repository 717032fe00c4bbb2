// The total lines and composition ratios of one period of the medical statement.
#include "ledger/medical/KikanLinesMedical.h"

#include "ledger/medical/ReadingMedical.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LedgerError.h"

namespace {

// Adds (DAC 1, 3) or subtracts (2, 4) an amount; other classes take no part.
void collect(Currency& total, Currency amount, int dac)
{
    // The DAC classes decide the sign. For example, a band holding 500 in class 1 and 200 in class
    // 2 totals 300. Classes 0 and 5 add nothing.
    if (dac == 1 || dac == 3)
        total += amount;
    else if (dac == 2 || dac == 4)
        total -= amount;
}

} // namespace

Currency fnKouseiLimit(Currency AValue)
{
    // The limits are compared as Currency values, so -999.0 and 9999.0 themselves pass.
    if (AValue < Currency::fromDouble(-999.0) || AValue > Currency::fromDouble(9999.0))
        return Currency();
    return AValue;
}

void pcCalcKikanLinesMedical(rtl::DynArray<TBALANCE>& ARows, int p, int AJigyoKbn)
{
    checkLedgerRange(p, -32, 19, QStringLiteral(u"期間の位置"), QStringLiteral(u"計算書の行の計算中"));
    if (ARows.high() < 60)
        throw ELedgerError(QStringLiteral(u"計算書の行の計算中"),
                           QStringLiteral(u"行数%1が合計行の61行に足りません。").arg(ARows.length()));
    const int last = ARows.high();

    // Openings are cleared for rows 0 to 60, but balances only for 0 to 53. Rows 54 to 60 keep
    // their slot-p figures.
    for (int i = 0; i <= 60; ++i) {
        ARows[i].TOUKI_KISHU = Currency();
        if (p == 16)
            for (int y = 0; y <= 2; ++y)
                ARows[i].KAISIZAN_A[y] = Currency();
    }
    for (int i = 0; i <= 53; ++i) {
        ARows[i].TZANDAKA[p] = Currency();
        ARows[i].EZANDAKA[p] = Currency();
    }

    const bool byR = AJigyoKbn == 2 || AJigyoKbn == 4;
    const auto code = [&](const TBALANCE& r) -> const QString& { return byR ? r.KAMOKU.GROUPR1 : r.KAMOKU.GROUPM1; };

    QString lower = QStringLiteral("1000");
    // Each line totals the accounts whose code lies strictly between the previous line's GROUPM1
    // and its own code. With lines "1108" then "1180", the accounts "1109" to "1179" go to the
    // second line. An account equal to a line code falls into neither band.
    for (int i = 1; i <= 53; ++i) {
        TBALANCE& t = ARows[i];
        if (t.KAMOKU.GROUPM1.isEmpty())
            continue;
        const QString upper = code(t);
        for (int j = MEDICAL_FIRST_ACCOUNT_ROW; j <= last; ++j) {
            const TBALANCE& a = ARows[j];
            const QString& c = code(a);
            if (!(lower < c && c < upper))
                continue;
            const int dac = a.KAMOKU.DAC;
            // The line takes the DAC of the last account found in its band.
            t.KAMOKU.DAC = dac;
            collect(t.TZANDAKA[p], a.TZANDAKA[p], dac);
            collect(t.EZANDAKA[p], a.EZANDAKA[p], dac);
            collect(t.TOUKI_KISHU, a.TOUKI_KISHU, dac);
            if (p == 16)
                for (int y = 0; y <= 2; ++y)
                    collect(t.KAISIZAN_A[y], a.KAISIZAN_A[y], dac);
        }
        // The next band starts at this line's own code, whichever field the accounts are
        // compared by.
        lower = t.KAMOKU.GROUPM1;
    }

    for (int pass = 0; pass < 2; ++pass) {
        const auto R = [&](int n) -> Currency& { return pass == 0 ? ARows[n].TZANDAKA[p] : ARows[n].EZANDAKA[p]; };
        R(2) = R(2) + R(1);
        R(5) = R(2) + R(3) + R(4);
        R(9) = R(6) + R(7) + R(8);
        R(11) = R(5) + R(9) + R(10);
        R(14) = R(12) + R(13);
        R(19) = R(11) - (R(14) + R(15) + R(16) + R(17) + R(18) + R(22));
        R(21) = R(17) + R(18) + R(19);
        R(23) = R(15) + R(16) + R(21) + R(22);
        R(24) = R(14) + R(23);
        R(26) = R(25) + R(26);
        R(28) = R(27) + R(28);
        R(30) = R(29) + R(30);
        R(32) = R(26) + R(28) + R(30) + R(31);
        R(41) = R(33) + R(34) + R(35) + R(36) + R(37) + R(38) + R(39) + R(40);
        R(42) = R(32) - R(41);
        R(45) = R(42) + R(43) - R(44);
        R(48) = R(45) + R(46) - R(47);
        R(49) = R(48) - R(49);
        R(50) = R(49) + R(50);
        R(53) = R(50) + R(51) - R(52);
        R(20) = R(49);
    }

    // Bases are the slot-p totals of rows 11, 24 and 32. Section 1000 to 1900 is measured against
    // row 11, 2000 to 3900 against row 24, and 4000 to 9500 against row 32.
    const Currency base1 = ARows[11].TZANDAKA[p];
    const Currency base2 = ARows[24].TZANDAKA[p];
    const Currency base3 = ARows[32].TZANDAKA[p];
    for (int i = 0; i <= last; ++i) {
        TBALANCE& r = ARows[i];
        bool ok = false;
        // A row whose GROUPM1 is empty or not a number, or whose section total is 0, keeps its
        // previous KOUSEI[p].
        const int n = r.KAMOKU.GROUPM1.toInt(&ok);
        if (!ok)
            continue;
        Currency base;
        if (n >= 1000 && n <= 1900)
            base = base1;
        else if (n >= 2000 && n <= 3900)
            base = base2;
        else if (n >= 4000 && n <= 9500)
            base = base3;
        else
            continue;
        if (base.isZero())
            continue;
        r.KOUSEI[p] = fnKouseiLimit(fnRoundKouseiRatio(r.TZANDAKA[p].toDouble() / base.toDouble()));
    }
}
