// The past-year balance and budget row readers of the medical variant, and its budget
// total lines.
#include "ledger/medical/ZandakaRowsMedical.h"

#include "common/AccInf.h"
#include "common/Periods.h"
#include "common/RtlDateTime.h"
#include "ledger/medical/ReadingMedical.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/PastYearSlots.h"
#include "platform/firebird/Statement.h"

#include <array>

namespace {

QString twoDigitColumn(const char* prefix, int n)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 2, 10, QLatin1Char('0'));
}

// The row of the current record, and its sub-account line (-1 for none).
struct TMedicalTarget {
    int Row = 0;
    int Line = -1;
};

TMedicalTarget medicalRecordTarget(const TMedicalZandakaReading& R)
{
    fb::Query& q = R.Query;
    TMedicalTarget t;
    if (R.LayoutKbn == 0) {
        t.Row = fnKamokuRowIndexMedical(R, q.fieldByName(QStringLiteral("KCODE")).asString());
        if (t.Row > 0)
            t.Line = fnHojoIndexMedical(R, t.Row, q.fieldByName(QStringLiteral("HCODE")).asString());
    } else {
        t.Row = fnGroupRowIndexMedical(R, q.fieldByName(QStringLiteral("KGROUP")).asString(),
                                       q.fieldByName(QStringLiteral("SUBREC")).asInteger());
    }
    return t;
}

// The year that starts on AStart and has its successor start on ANext had fewer than
// sixteen period slots when the successor starts in one of them; that slot, else 0.
int medicalShortYearSlot(const QDate& AStart, const QDate& ANext)
{
    const int n = fnKikanOfDate(AccInf.SIME, AStart, ANext);
    return n > 0 && n < 16 ? n : 0;
}

// Clears the slots AFrom to ATo of a row's movements and balances and lets the closing
// slot AClosing take up the movement after slot AFrom - 1.
void medicalCutYear(TBALANCE& ARow, int AFrom, int ATo, int AClosing)
{
    for (int k = AFrom; k <= ATo; ++k) {
        ARow.TZANDAKA[k] = Currency();
        ARow.EZANDAKA[k] = Currency();
    }
    ARow.EZANDAKA[AClosing] = ARow.TZANDAKA[AClosing] - ARow.TZANDAKA[AFrom - 1];
}

void medicalShortenEarlierYears(rtl::DynArray<TBALANCE>& Rows)
{
    QDate d1 = AccInf.zKISHU;
    if (rtl::isZeroDate(d1))
        d1 = fnAddMonths(-12, AccInf.KISHU);
    QDate d2 = AccInf.zzKISHU;
    if (rtl::isZeroDate(d2))
        d2 = fnAddMonths(-12, d1);

    if (const int n = medicalShortYearSlot(d2, d1))
        for (int i = 0; i <= Rows.high(); ++i)
            medicalCutYear(Rows[i], n - 32, -17, -16);
    if (const int n = medicalShortYearSlot(d1, AccInf.KISHU))
        for (int i = 0; i <= Rows.high(); ++i)
            medicalCutYear(Rows[i], n - 16, -1, 0);
}

// Period n of the actual figures goes to slot n, a closing period (4, 8, 12, 16) to the
// slot of the month before it.
int medicalJissekiSlot(int n) { return n % 4 == 0 ? n - 1 : n; }

// Adds an actual figure and its kind to slot t; a closing period joins its month only
// while that month's figure has kind 0 (not rewritten).
template <class T>
void medicalAddJisseki(T& ATarget, int n, Currency AFigure, int AKind)
{
    const int t = medicalJissekiSlot(n);
    if (n == t || ATarget.PROJISSEKIKBN[t] == 0) {
        ATarget.PROJISSEKI[t] += AFigure;
        ATarget.PROJISSEKIKBN[t] += AKind;
    }
}

} // namespace

int fnKamokuRowIndexMedical(const TMedicalZandakaReading& R, const QString& ACode)
{
    for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= R.Rows.high(); ++i)
        if (R.Rows[i].KAMOKU.KCODE == ACode)
            return i;
    return 0;
}

int fnGroupRowIndexMedical(const TMedicalZandakaReading& R, const QString& AGroup, int ASubRec)
{
    const bool byR2 = R.JigyoKbn == 2 || R.JigyoKbn == 4;
    for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= R.Rows.high(); ++i) {
        const TBALANCE& row = R.Rows[i];
        if ((byR2 ? row.KAMOKU.GROUPR2 : row.KAMOKU.GROUPM2) == AGroup && row.WSUBREC == ASubRec)
            return i;
    }
    return 0;
}

int fnHojoIndexMedical(const TMedicalZandakaReading& R, int ARow, const QString& AHojo)
{
    const rtl::DynArray<THOJOUTIWAKE>& lines = R.Rows[ARow].HOJOUTIWAKE;
    for (int j = 0; j < lines.length(); ++j)
        if (lines[j].HCODE == AHojo)
            return j;
    return -1;
}

void pcReadKanendoRowsMedical(TMedicalZandakaReading& R)
{
    fb::Query& q = R.Query;
    q.open();
    if (AccInf.KAISINO > 1 && !R.ToukiKishuCleared) {
        for (int i = 0; i <= R.Rows.high(); ++i) {
            R.Rows[i].TOUKI_KISHU = Currency();
            for (int j = 0; j < R.Rows[i].HOJOUTIWAKE.length(); ++j)
                R.Rows[i].HOJOUTIWAKE[j].TOUKI_KISHU = Currency();
        }
        R.ToukiKishuCleared = true;
    }
    while (!q.eof()) {
        const TMedicalTarget t = medicalRecordTarget(R);
        const int nendo = q.fieldByName(QStringLiteral("NENDO")).asInteger();
        const Currency kishu = q.fieldByName(QStringLiteral("KISHU")).asCurrency();
        std::array<Currency, 17> zan{};
        for (int i = 1; i <= 16; ++i)
            zan[i] = q.fieldByName(twoDigitColumn("ZAN", i)).asCurrency();
        TBALANCE& row = R.Rows[t.Row];
        checkLedgerRange(nendo, 0, 2, QStringLiteral(u"年度"),
                         QStringLiteral(u"科目%1の過年度残高の読込中").arg(row.KAMOKU.KCODE));
        if (!fnPastYearCounts(nendo)) {
            q.next();
            continue;
        }
        THOJOUTIWAKE* line = t.Line >= 0 ? &row.HOJOUTIWAKE[t.Line] : nullptr;

        const TPastYearSlots yearSlots = fnPastYearSlots(nendo);
        const int first = yearSlots.First;
        const int count = yearSlots.Count;
        // The row and its sub-account line add every record, so that a department group's
        // statements add their departments' openings up.
        if (nendo == 0) {
            row.TOUKI_KISHU += kishu;
            if (line)
                line->TOUKI_KISHU += kishu;
        } else if (nendo == 2) {
            row.TZANDAKA[-32] += kishu;
        }
        row.KAISIZAN_A[nendo] += kishu;
        if (line)
            line->KAISIZAN_A[nendo] += kishu;

        for (int i = 1; i <= count; ++i) {
            const int k = first + i - 1;
            if (i == 1) {
                row.TZANDAKA[k] += kishu + zan[1];
                row.EZANDAKA[k] += zan[1];
                // The profit carried forward shows its opening as the first period's movement.
                if (row.KAMOKU.KCODE == QLatin1String("9301"))
                    row.EZANDAKA[k] += kishu;
                if (line) {
                    if (nendo == 2)
                        line->TZANDAKA[-32] += kishu;
                    line->TZANDAKA[k] += kishu + zan[1];
                    line->EZANDAKA[k] += zan[1];
                }
            } else {
                row.EZANDAKA[k] += zan[i];
                row.TZANDAKA[k] = row.TZANDAKA[k - 1] + row.EZANDAKA[k];
                if (line) {
                    line->EZANDAKA[k] += zan[i];
                    line->TZANDAKA[k] = line->TZANDAKA[k - 1] + line->EZANDAKA[k];
                }
            }
        }
        q.next();
    }
    q.close();
    medicalShortenEarlierYears(R.Rows);
}

void pcReadYosanRowsMedical(TMedicalZandakaReading& R)
{
    fb::Query& q = R.Query;
    q.open();
    while (!q.eof()) {
        const TMedicalTarget t = medicalRecordTarget(R);
        TBALANCE& row = R.Rows[t.Row];
        THOJOUTIWAKE* line = t.Line >= 0 ? &row.HOJOUTIWAKE[t.Line] : nullptr;
        std::array<Currency, 16> y1{};
        for (int n = 1; n <= 15; ++n) {
            y1[n] = q.fieldByName(twoDigitColumn("YOSAN", n)).asCurrency();
            row.YOSAN[n] += y1[n];
            if (line)
                line->YOSAN[n] = y1[n];
        }
        if (R.LayoutKbn == 0) {
            for (int n = 1; n <= 15; ++n) {
                const Currency y2 =
                    q.fieldByName(QStringLiteral("YOSAN2%1").arg(n, 2, 10, QLatin1Char('0'))).asCurrency();
                const Currency y3 =
                    q.fieldByName(QStringLiteral("YOSAN3%1").arg(n, 2, 10, QLatin1Char('0'))).asCurrency();
                row.PROYOSAN[0][n] += y1[n];
                row.PROYOSAN[1][n] += y2;
                row.PROYOSAN[2][n] += y3;
                if (line) {
                    line->PROYOSAN[0][n] += y1[n];
                    line->PROYOSAN[1][n] += y2;
                    line->PROYOSAN[2][n] += y3;
                }
            }
            for (int n = 1; n <= 16; ++n) {
                const Currency j = q.fieldByName(twoDigitColumn("JISSEKI", n)).asCurrency();
                const int kind = q.fieldByName(twoDigitColumn("JKUBUN", n)).asInteger();
                medicalAddJisseki(row, n, j, kind);
                if (line)
                    medicalAddJisseki(*line, n, j, kind);
            }
        }
        q.next();
    }
    q.close();
}

void pcYosanTotalLinesMedical(rtl::DynArray<TBALANCE>& Rows, int AP)
{
    checkLedgerRange(Rows.high(), 53, Rows.high(), QStringLiteral(u"最終行"),
                     QStringLiteral(u"第%1期間の予算の合計行の計算中").arg(AP));
    // The five budget figures of slot AP.
    const auto figure = [AP](TBALANCE& r, int f) -> Currency& {
        switch (f) {
        case 0: return r.YOSAN[AP];
        case 1: return r.PROYOSAN[0][AP];
        case 2: return r.PROYOSAN[1][AP];
        case 3: return r.PROYOSAN[2][AP];
        default: return r.PROJISSEKI[AP];
        }
    };

    // 1. Each total line collects the accounts whose group lies strictly between the
    //    previous total line's code and its own.
    QString lower = QStringLiteral("1000");
    for (int g = 1; g <= 53; ++g) {
        TBALANCE& total = Rows[g];
        const QString code = total.KAMOKU.GROUPM1;
        if (code.isEmpty())
            continue;
        for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= Rows.high(); ++i) {
            TBALANCE& account = Rows[i];
            const QString& group = account.KAMOKU.GROUPM1;
            if (!(group > lower && group < code))
                continue;
            const int dac = account.KAMOKU.DAC;
            total.KAMOKU.DAC = dac;
            for (int f = 0; f < 5; ++f) {
                if (dac == 1 || dac == 3)
                    figure(total, f) += figure(account, f);
                else if (dac == 2 || dac == 4)
                    figure(total, f) -= figure(account, f);
            }
        }
        lower = code;
    }

    // 2. The income statement's sum and difference lines.
    for (int f = 0; f < 5; ++f) {
        const auto v = [&](int r) -> Currency& { return figure(Rows[r], f); };
        v(26) = v(25) + v(26);
        v(28) = v(27) + v(28);
        v(30) = v(29) + v(30);
        v(32) = v(26) + v(28) + v(30) + v(31);
        v(41) = v(33) + v(34) + v(35) + v(36) + v(37) + v(38) + v(39) + v(40);
        v(42) = v(32) - v(41);
        v(45) = v(42) + v(43) - v(44);
        v(48) = v(45) + v(46) - v(47);
        v(49) = v(48) - v(49);
        v(50) = v(49) + v(50);
        v(53) = v(50) + v(51) - v(52);
    }
}
