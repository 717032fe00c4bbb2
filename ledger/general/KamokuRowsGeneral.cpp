// The account rows of a general trial-balance result set, with their sub-account breakdown.
#include "ledger/general/KamokuRowsGeneral.h"

#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "ledger/general/TegataSosaiGeneral.h"
#include "ledger/shared/AccountRowFigures.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/KojinGroups.h"
#include "ledger/shared/LayoutTables.h"
#include "platform/firebird/Statement.h"

#include <array>

int fnKikanCountBefore(int AMonth)
{
    // Each entry is the slot count before that month. The table skips one extra slot after every
    // third month, so month 4 gives 4 and month 7 gives 8.
    static constexpr std::array<int, 12> counts{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    if (AMonth < 1 || AMonth > 12)
        return 0;
    return counts[static_cast<std::size_t>(AMonth - 1)];
}

namespace {

Currency money(fb::Query& q, const QString& column) { return q.fieldByName(column).asCurrency(); }

} // namespace

int fnSetKamokuRowsGeneral(TReadingGeneral& R, bool AKessan, bool ABalanceForm)
{
    fb::Query& q = R.Query;
    // The caller has already set the statement and bound its parameters; this only opens it.
    q.open();
    // Starting one below KAMOKU_STARTNUM makes the first account land on it and lets an empty
    // result return KAMOKU_STARTNUM - 1.
    int r = KAMOKU_STARTNUM - 1;
    TTegataRows notes;
    const QString code = QStringLiteral("KCODE");

    while (!q.eof()) {
        // Rows of group 9900 are skipped without using up a row index.
        if (q.fieldByName(QStringLiteral("GROUPM1")).asString() == QStringLiteral("9900")) {
            q.next();
            continue;
        }
        ++r;
        // An account past the end of either array raises ELedgerError here, before anything is
        // written.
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
            // Only the standard layout reads a sub-account count; it decides whether a breakdown
            // is read after the cursor moves on.
            count = q.fieldByName(QStringLiteral("HOJCNT")).asInteger();
        } else if (R.LayoutKbn == 1 || R.LayoutKbn == 2 || AKessan) {
            row.WMSTREC = q.fieldByName(QStringLiteral("MSTREC")).asInteger();
            row.WSUBREC = q.fieldByName(QStringLiteral("SUBREC")).asInteger();
            // The note accounts' row indices are remembered for the offset that runs after the
            // loop.
            if (k.KCODE == AccInf.UKETORI_TEGATA)
                notes.Uketori = r;
            if (k.KCODE == AccInf.WARIBIKI_TEGATA)
                notes.Waribiki = r;
            if (k.KCODE == AccInf.URAGAKI_TEGATA)
                notes.Uragaki = r;
        }

        // The opening adds into the row, and the other two openings copy the running sum, so after
        // several calls all three hold the same total.
        row.KAISIZAN += money(q, QStringLiteral("KAISIZAN"));
        row.TOUKI_KISHU = row.KAISIZAN;
        row.KAISIZAN_A[0] = row.KAISIZAN;
        pcAddPeriodSums(row, q);
        pcRecomputeBalances(row, row.KAISIZAN, k.DAC);

        if (AKessan) {
            if (R.BalanceType == 30) {
                const Currency opening = money(q, QStringLiteral("KISHU1"));
                // Previous-year periods sit at indexes -15 to 0. p = -15 reads the ZANM column
                // numbered 15 and p = 0 the one numbered 0, and each total adds onto the one
                // before it. For example, KISHU1 100 followed by 10 and 5 gives TZANDAKA 110 and
                // 115.
                for (int p = -15; p <= 0; ++p) {
                    const Currency v = money(q, fnTwoDigitsAfter(QStringLiteral("ZANM"), -p));
                    row.EZANDAKA[p] = v;
                    row.TZANDAKA[p] = v + (p == -15 ? opening : row.TZANDAKA[p - 1]);
                }
            }
            if (AccInf.KAISINO > 1) {
                // For a start month of 4, n is 4, so slots 1 to 4 are restated from KISHU0 onward,
                // using the same running total.
                const int n = fnKikanCountBefore(AccInf.KAISINO);
                const Currency opening = money(q, QStringLiteral("KISHU0"));
                row.KKousei = opening;
                for (int p = 1; p <= n; ++p) {
                    const Currency v = money(q, fnTwoDigitsAfter(QStringLiteral("ZANP"), p));
                    row.EZANDAKA[p] = v;
                    row.TZANDAKA[p] = v + (p == 1 ? opening : row.TZANDAKA[p - 1]);
                }
            }
        }

        TQSORT& key = R.SortKeys[r];
        key.Rec = r;
        const QString user = fnPadRightWidth(k.USERCODE, 4, false);
        switch (R.LayoutKbn) {
        case 0:
            // Accounts of group 5300 take the prefix 5881, so in the text sort they come just
            // before the total line that the reader keys 5882.
            if (k.GROUPM1 == QStringLiteral("5300"))
                key.Key = QStringLiteral("5881") + user;
            else
                key.Key = (AKessan ? k.GROUPM1 : k.GROUPM2) + user;
            break;
        case 1:
        case 2: key.Key = fnTwoDigitsAfter(k.GROUPM2, row.WSUBREC); break;
        case 4:
            if (AccInf.DATATYPE == 2)
                k.GROUPM1 = fnKojinGroupOfLine(k.GROUPM1, row.WMSTREC, false); // kind 3 keeps its codes here
            key.Key = fnTwoDigitsAfter(k.GROUPM1, row.WSUBREC);
            break;
        default: break; // layout 3: the key stays as it was
        }

        // Own-part figures are kept only for a standard-layout account without sub-accounts.
        if (R.KeepOwnParts && R.LayoutKbn == 0 && count == 0)
            pcKeepOwnPartFigures(R.OwnParts[r], q);
        // The cursor moves past the account row first, so the breakdown read starts at the row
        // that follows it.
        q.next();
        if (R.LayoutKbn == 0 && count > 0)
            pcReadSubAccountBreakdown(R.Query, row, count);
    }
    q.close();

    // pcTegataSosai gets the last row filled and the remembered note rows, which were set only
    // where an account code matched.
    if ((AKessan || ABalanceForm) && AccInf.DATATYPE == 1 && SystemDef.KessansyoTegataSosai == 1)
        pcTegataSosai(R, notes, ABalanceForm, r);
    return r;
}
