/*
 * Turns the result set of a trial-balance query into the general variant's account rows, from
 * KAMOKU_STARTNUM on, with one sort key per row, and returns the last row index it filled. For
 * each record it copies the account codes, adds the opening and the sixteen debit and credit
 * period sums, and rebuilds the period movements and running balances from them. Settlement
 * readings then take some period slots directly from the record. The sort key depends on the
 * layout, and in the standard layout the sub-account records that follow an account become its
 * breakdown lines. The notes offsetting runs last, over all rows read.
 */
#include "ledger/KamokuRowsGeneral.h"

#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "ledger/BalanceRows.h"
#include "ledger/KojinGroups.h"
#include "ledger/LayoutTables.h"
#include "ledger/TegataSosai.h"
#include "platform/firebird/Statement.h"

#include <array>

// Maps a month 1 to 12 onto a slot count through a fixed table, for example 4 gives 4 and 12 gives
// 14. Any month outside 1 to 12 gives 0, so the caller's slot loop does not run.
int fnKikanCountBefore(int AMonth)
{
    static constexpr std::array<int, 12> counts{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    if (AMonth < 1 || AMonth > 12)
        return 0;
    return counts[static_cast<std::size_t>(AMonth - 1)];
}

namespace {

// Builds a column name from a prefix and a number, for example ("KAR", 7) gives "KAR07" and
// ("ZANM", 15) gives "ZANM15".
QString twoDigits(const QString& prefix, int n)
{
    // "%2.2d": at least two digits; a three-digit number keeps its three.
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

Currency money(fb::Query& q, const QString& column)
{
    return q.fieldByName(column).asCurrency();
}

// Debit-natured classes are DAC 1 and 4. Every other value, including 0, is treated as
// credit-natured.
bool debitNatured(int dac)
{
    return dac == 1 || dac == 4;
}

// Movements and balances of periods 1 to 16 from the sums, opening at slot 0.
template <class Line>
void recomputeBalances(Line& l, Currency opening, int dac)
{
    l.EZANDAKA[0] = opening;
    l.TZANDAKA[0] = opening;
    // Example with DAC 1: opening 100, KARSUM[1] 30 and KASSUM[1] 10 give EZANDAKA[1] 20 and
    // TZANDAKA[1] 120. Slots 1 to 16 are overwritten, never added to.
    for (int k = 1; k <= 16; ++k) {
        l.EZANDAKA[k] = debitNatured(dac) ? l.KARSUM[k] - l.KASSUM[k] : l.KASSUM[k] - l.KARSUM[k];
        l.TZANDAKA[k] = l.TZANDAKA[k - 1] + l.EZANDAKA[k];
    }
}

// Adds the columns KAR01 to KAR16 and KAS01 to KAS16 onto what the line already holds, so a row
// read from several result sets sums them.
template <class Line>
void addPeriodSums(Line& l, fb::Query& q)
{
    for (int k = 1; k <= 16; ++k)
        l.KARSUM[k] += money(q, twoDigits(QStringLiteral("KAR"), k));
    for (int k = 1; k <= 16; ++k)
        l.KASSUM[k] += money(q, twoDigits(QStringLiteral("KAS"), k));
}

// The breakdown of an account in the standard layout: the sub-account records that follow
// its record. The first result set for the row sizes the breakdown (one more line when
// the account's own part comes first with a blank code); later result sets add into the
// lines in the same order. When the records of the account end early, the first result
// set keeps only the lines it filled; later ones leave the breakdown as it is.
void readBreakdown(TGeneralReading& R, TBALANCE& row, int count)
{
    fb::Query& q = R.Query;
    // Only a row with no breakdown lines yet is sized here. A row that was sized to zero lines is
    // sized again by a later result set.
    const bool first = row.HOJONUM == 0;
    if (first) {
        // The blank-code check looks at the record that now follows the account's own record,
        // without consuming it.
        if (!q.eof() && fnTrimWide(q.fieldByName(QStringLiteral("HCODE")).asString()).isEmpty())
            ++count;
        row.HOJONUM = count;
        row.HOJOUTIWAKE.setLength(count);
        for (THOJOUTIWAKE& l : row.HOJOUTIWAKE) {
            l.KAISIZAN = Currency();
            l.KAISIZAN_A[0] = Currency();
            // All slots from -32 to 16 are cleared, not only 1 to 16, so later additions start
            // from zero.
            for (int k = -32; k <= 16; ++k)
                l.KARSUM[k] = l.KASSUM[k] = l.EZANDAKA[k] = l.TZANDAKA[k] = Currency();
        }
    }
    const int lines = row.HOJONUM;
    for (int j = 0; j < lines; ++j) {
        // Stops at the end of the set or at the first record of another account. The records
        // consumed so far are not read again by the caller.
        if (q.eof() || q.fieldByName(QStringLiteral("KCODE")).asString() != row.KAMOKU.KCODE) {
            if (first) {
                row.HOJONUM = j;
                row.HOJOUTIWAKE.setLength(j);
            }
            return;
        }
        THOJOUTIWAKE& l = row.HOJOUTIWAKE[j];
        l.HCODE = q.fieldByName(QStringLiteral("HCODE")).asString();
        l.HNAME = q.fieldByName(QStringLiteral("HNAME")).asString();
        l.KAISIZAN += money(q, QStringLiteral("KAISIZAN"));
        l.TOUKI_KISHU = l.KAISIZAN;
        l.KAISIZAN_A[0] = l.KAISIZAN;
        addPeriodSums(l, q);
        recomputeBalances(l, l.KAISIZAN, row.KAMOKU.DAC);
        q.next();
    }
}

} // namespace

int fnSetKamokuRowsGeneral(TGeneralReading& R, bool AKessan, bool ABalanceForm)
{
    fb::Query& q = R.Query;
    // The query is opened here and closed at the end, so the caller passes it prepared but closed.
    q.open();
    // r starts one row before the first account row. It is advanced only for records that take a
    // row, so a set with no records returns KAMOKU_STARTNUM - 1.
    int r = KAMOKU_STARTNUM - 1;
    TTegataRows notes;
    const QString code = QStringLiteral("KCODE");

    while (!q.eof()) {
        // Records of group 9900 are skipped without taking a row or a sort key.
        if (q.fieldByName(QStringLiteral("GROUPM1")).asString() == QStringLiteral("9900")) {
            q.next();
            continue;
        }
        ++r;
        checkRowAndKey(R, r);
        TBALANCE& row = R.Rows[r];
        TKMKREC& k = row.KAMOKU;
        k.GROUPM1 = q.fieldByName(QStringLiteral("GROUPM1")).asString();
        k.GROUPM2 = q.fieldByName(QStringLiteral("GROUPM2")).asString();
        k.USERCODE = q.fieldByName(QStringLiteral("USERCODE")).asString();
        k.KCODE = q.fieldByName(code).asString();
        k.KNAME = q.fieldByName(QStringLiteral("KNAME")).asString();
        k.BPFLG = q.fieldByName(QStringLiteral("BSPL")).asString();
        k.DAC = q.fieldByName(QStringLiteral("TAISHAKU")).asInteger();

        int count = 0;
        if (R.LayoutKbn == 0) {
            // Only the standard layout reads HOJCNT. It decides whether a breakdown is read after
            // the record.
            count = q.fieldByName(QStringLiteral("HOJCNT")).asInteger();
        } else if (R.LayoutKbn == 1 || R.LayoutKbn == 2 || AKessan) {
            row.WMSTREC = q.fieldByName(QStringLiteral("MSTREC")).asInteger();
            row.WSUBREC = q.fieldByName(QStringLiteral("SUBREC")).asInteger();
            // When several records carry the same note code, the last one read keeps its row for
            // the notes offsetting.
            if (k.KCODE == AccInf.UKETORI_TEGATA)
                notes.Uketori = r;
            if (k.KCODE == AccInf.WARIBIKI_TEGATA)
                notes.Waribiki = r;
            if (k.KCODE == AccInf.URAGAKI_TEGATA)
                notes.Uragaki = r;
        }

        // The opening is added, not assigned, so rows filled by an earlier set accumulate.
        // TOUKI_KISHU and slot 0 of KAISIZAN_A then mirror the total.
        row.KAISIZAN += money(q, QStringLiteral("KAISIZAN"));
        row.TOUKI_KISHU = row.KAISIZAN;
        row.KAISIZAN_A[0] = row.KAISIZAN;
        addPeriodSums(row, q);
        recomputeBalances(row, row.KAISIZAN, k.DAC);

        if (AKessan) {
            // Balance type 30 arises, for example, from pcReadKessanSisanhyo with KessanType 3.
            // Slots -15 to 0 take ZANM15 down to ZANM00, and the running balance of slot -15
            // starts from KISHU1.
            if (R.BalanceType == 30) {
                const Currency opening = money(q, QStringLiteral("KISHU1"));
                for (int p = -15; p <= 0; ++p) {
                    const Currency v = money(q, twoDigits(QStringLiteral("ZANM"), -p));
                    row.EZANDAKA[p] = v;
                    row.TZANDAKA[p] = v + (p == -15 ? opening : row.TZANDAKA[p - 1]);
                }
            }
            // These slots replace the values that recomputeBalances put into slots 1 to n. For
            // example, KAISINO 4 gives n 4, so ZANP01 to ZANP04 fill slots 1 to 4, with KISHU0 as
            // both the running balance's start and KKousei.
            if (AccInf.KAISINO > 1) {
                const int n = fnKikanCountBefore(AccInf.KAISINO);
                const Currency opening = money(q, QStringLiteral("KISHU0"));
                row.KKousei = opening;
                for (int p = 1; p <= n; ++p) {
                    const Currency v = money(q, twoDigits(QStringLiteral("ZANP"), p));
                    row.EZANDAKA[p] = v;
                    row.TZANDAKA[p] = v + (p == 1 ? opening : row.TZANDAKA[p - 1]);
                }
            }
        }

        TQSORT& key = R.SortKeys[r];
        key.Rec = r;
        // The user code is padded to a width of 4, so keys of the same group sort by user code.
        const QString user = fnPadRightWidth(k.USERCODE, 4, false);
        switch (R.LayoutKbn) {
        case 0:
            // In the standard layout, group 5300 sorts under "5881". Other accounts sort under
            // GROUPM1 for settlement readings and under GROUPM2 otherwise.
            if (k.GROUPM1 == QStringLiteral("5300"))
                key.Key = QStringLiteral("5881") + user;
            else
                key.Key = (AKessan ? k.GROUPM1 : k.GROUPM2) + user;
            break;
        case 1:
        // For example, GROUPM2 "3100" with WSUBREC 5 gives the key "310005".
        case 2: key.Key = twoDigits(k.GROUPM2, row.WSUBREC); break;
        case 4:
            if (AccInf.DATATYPE == 2)
                k.GROUPM1 = fnKojinGroupOfLine(k.GROUPM1, row.WMSTREC, false); // kind 3 keeps its codes here
            // For data type 2 the key uses the GROUPM1 returned by fnKojinGroupOfLine. The row
            // keeps that group as well.
            key.Key = twoDigits(k.GROUPM1, row.WSUBREC);
            break;
        default: break; // layout 3: the key stays as it was
        }

        // The cursor moves past the account's record before the breakdown reads the sub-account
        // records that follow it.
        q.next();
        if (R.LayoutKbn == 0 && count > 0)
            readBreakdown(R, row, count);
    }
    q.close();

    // The notes offsetting runs only for settlement or balance-form readings of data type 1, and
    // only with SystemDef.KessansyoTegataSosai 1. It receives the last row index read.
    if ((AKessan || ABalanceForm) && AccInf.DATATYPE == 1 && SystemDef.KessansyoTegataSosai == 1)
        pcTegataSosai(R, notes, ABalanceForm, r);
    return r;
}
