// The balance-and-budget reading of the general variant.

#include "ledger/general/ReadZandakaGeneral.h"

#include "common/AccInf.h"
#include "common/Periods.h"
#include "common/QueryFactory.h"
#include "ledger/general/ReadSisanhyoGeneral.h"
#include "ledger/general/YosanTotalLinesGeneral.h"
#include "ledger/general/ZandakaRowsGeneral.h"
#include "ledger/general/ZandakaTotalLinesGeneral.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/StatementParams.h"
#include "ledger/shared/ZandakaDirect.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

namespace {

// The carry-forward tax kind of the data set: 1 when ACCDEF1.KURIKOSI1 is 1, else 0.
int zandakaCarryForwardTax(fb::Query& q)
{
    // The query is shared by the whole reading and may still hold an earlier result, so it is
    // closed before its text is replaced.
    q.close();
    q.setSql(QStringLiteral("SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC=1"));
    q.open();
    // With no ACCDEF1 row 1 the kind is 0, and any stored value other than 1 also counts as 0.
    const int kind = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    return kind == 1 ? 1 : 0;
}

// Clears what the past-balance procedures supply: the current periods before entries start
// (slot 0, the opening, and the slots up to the month of the first entries), the openings
// of the earlier years and, when entries start after the first month, the current year's
// opening. TOUKI_KISHU is cleared here once, so that the statements of a department group
// add their openings up.
void zandakaClearPast(rtl::DynArray<TBALANCE>& rows)
{
    // The slots cleared run from 0 up to one below the period that fnMonthToKikan gives for the
    // month before the first entries.
    const int last = fnMonthToKikan(AccInf.KAISINO - 1) - 1;
    // The current year's opening (KAISIZAN_A[0], TOUKI_KISHU) is cleared only when entries start
    // after the first month. With KAISINO 1 it keeps what the trial balance put there.
    const bool lateStart = AccInf.KAISINO > 1;
    // The generic lambda serves both a row and each of its HOJOUTIWAKE parts, which carry the same
    // balance fields.
    const auto clear = [&](auto& t) {
        for (int k = 0; k <= last; ++k) {
            t.EZANDAKA[k] = Currency();
            t.TZANDAKA[k] = Currency();
        }
        if (lateStart) {
            t.KAISIZAN_A[0] = Currency();
            t.TOUKI_KISHU = Currency();
        }
        // The openings of the two earlier years are cleared whatever the start month.
        t.KAISIZAN_A[1] = Currency();
        t.KAISIZAN_A[2] = Currency();
    };
    // Every row is cleared, not only account rows, together with all of its breakdown parts.
    for (int i = 0; i <= rows.high(); ++i) {
        TBALANCE& r = rows[i];
        clear(r);
        for (int j = 0; j < r.HOJOUTIWAKE.length(); ++j)
            clear(r.HOJOUTIWAKE[j]);
    }
}

// The expense classification of the profit-and-loss accounts, onto the first row of each.
void zandakaExpenseClasses(TZandakaReading& R)
{
    fb::Query& q = R.Query;
    q.close();
    // Only profit-and-loss accounts (BPFLG 'P') carry an expense classification here.
    q.setSql(QStringLiteral("SELECT KCODE,KEIHKUBU FROM KAMOKUMST WHERE BPFLG='P' "));
    q.open();
    while (!q.eof()) {
        const int r = fnKamokuRowIndexGeneral(R, q.fieldByName(QStringLiteral("KCODE")).asString());
        // An index below KAMOKU_STARTNUM is taken as no account row, and the class is dropped.
        if (r >= KAMOKU_STARTNUM)
            R.Rows[r].KAMOKU.KEIHKUBU = q.fieldByName(QStringLiteral("KEIHKUBU")).asString();
        q.next();
    }
    q.close();
}

} // namespace

QString fnZandakaStatementGeneral(int LayoutKbn, int BalanceType, bool ABlankBcode, bool ABudget)
{
    // standard matters only for balance types 1, 3 and 4. There, any layout but 0, A3 included,
    // gets the A4 procedure; for example, LayoutKbn 2 with type 1 gives
    // SP_KANENDO_GROUPZANDAKA_A4.
    const bool standard = LayoutKbn == 0;
    switch (BalanceType) {
    case 0:
        // A department code that is not blank, with type 0, selects department totals. These exist
        // only for the standard and A4 layouts, so A3 yields "".
        if (!ABlankBcode) {
            if (LayoutKbn == 0)
                return ABudget ? QStringLiteral("SELECT * FROM SP_Yosan_BumonGokei(:TAX,:BCODE)")
                               : QStringLiteral("SELECT * FROM SP_Kanendo_BumonGokei( :TAX,:BCODE)");
            if (LayoutKbn == 1)
                return ABudget ? QStringLiteral("SELECT * FROM SP_Yosan_BumonGokei_A4(:BCODE)")
                               : QStringLiteral("SELECT * FROM SP_Kanendo_BumonGokei_A4( :TAX,:BCODE)");
            return {};
        }
        // Whole-company budgets exist for layouts 0 and 1 only. The A4 budget procedure takes no
        // tax parameter.
        if (ABudget) {
            if (LayoutKbn == 0)
                return QStringLiteral("SELECT * FROM SP_YOSAN( :TAX,'' )");
            if (LayoutKbn == 1)
                return QStringLiteral("SELECT * FROM SP_YOSAN_A4( '' )");
            return {};
        }
        switch (LayoutKbn) {
        case 0: return QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA( :TAX,'')");
        case 1: return QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA_A4( :TAX,'')");
        case 2: return QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA_A3( :TAX,'')");
        }
        return {};
    case 1:
        if (ABudget)
            return standard ? QStringLiteral("SELECT * FROM SP_YOSAN_GROUP( :TAX,:SITENGROUP )")
                            : QStringLiteral("SELECT * FROM SP_YOSAN_GROUP_A4( :SITENGROUP )");
        return standard ? QStringLiteral("SELECT * FROM SP_KANENDO_GROUPZANDAKA( :TAX, :SITENGROUP)")
                        : QStringLiteral("SELECT * FROM SP_KANENDO_GROUPZANDAKA_A4( :TAX, :SITENGROUP)");
    case 2:
        if (ABudget) {
            if (LayoutKbn == 0)
                return QStringLiteral("SELECT * FROM SP_YOSAN( :TAX, :SCODE) ");
            if (LayoutKbn == 1)
                return QStringLiteral("SELECT * FROM SP_YOSAN_A4(:SCODE)");
            return {};
        }
        switch (LayoutKbn) {
        case 0: return QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA( :TAX, :SCODE)");
        case 1: return QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA_A4( :TAX, :SCODE)");
        case 2: return QStringLiteral("SELECT * FROM SP_KANENDO_ZANDAKA_A3( :TAX, :SCODE)");
        }
        return {};
    // Types 3 and 4 share the same procedures; type 4 is run once per department of the group.
    case 3:
    case 4:
        if (ABudget)
            return standard ? QStringLiteral("SELECT * FROM SP_YOSAN_BUMON( :TAX,:SCODE,:BCODE,:HAIBUN ) ")
                            : QStringLiteral("SELECT * FROM SP_YOSAN_BUMON_A4( :SCODE,:BCODE,:HAIBUN)");
        return standard ? QStringLiteral("SELECT * FROM SP_KANENDO_BUMON_ZANDAKA( :TAX, :SCODE,:BCODE,:HAIBUN)")
                        : QStringLiteral("SELECT * FROM SP_KANENDO_BUMON_ZANDAKA_A4( :TAX, :SCODE,:BCODE,:HAIBUN)");
    }
    // Types 5 and 6, and any other value, give "", so run reads nothing for them.
    return {};
}

void pcReadZandakaGeneral(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys, const QString& SCODE,
                          const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu,
                          int KurikosiMode)
{
    // The check comes before the query is made, so a bad tax kind reads nothing at all.
    if (ZeiKbn != 0 && ZeiKbn != 1)
        throw ELedgerError(QStringLiteral(u"残高の読込中"), ledgerTaxKindText(ZeiKbn));

    // 1. One query for every statement, on the data set's snapshot transaction.
    std::unique_ptr<fb::Query> query = fnNewQuery(QStringLiteral("ACCDAT"), true);
    if (!query || !query->transaction())
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));

    // 2. The trial balance; one that failed has been shown and stops the reading here.
    pcReadSisanhyoGeneral(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, KurikosiMode == 1 ? 3 : 2,
                          BumonHaifu, -1);

    // 10. From here on the snapshot is committed on every way out, then the query freed.
    fb::TransactionGuard guard(*query->transaction(), fb::EndRule::Commit, fb::Begin::Adopt);
    // R holds references to the caller's rows and to the one query, which every routine below
    // uses.
    TZandakaReading R{Rows, *query, LayoutKbn};
    // The trial balance above was read with ZeiKbn. With KurikosiMode 1, only the past balances,
    // budgets and direct reading use the carry-forward kind.
    int tax = ZeiKbn;
    if (KurikosiMode == 1)
        tax = zandakaCarryForwardTax(*query);

    // 3, 4.
    zandakaClearPast(Rows);
    zandakaExpenseClasses(R);

    // 5, 6. Past balances, then budgets, each statement read into the rows as it runs.
    const bool blankBcode = fnIsBlankCode(BCODE);
    const auto run = [&](bool budget, const QString& bcode) {
        const QString sql = fnZandakaStatementGeneral(LayoutKbn, BalanceType, blankBcode, budget);
        // An empty statement means the layout has no such procedure, and the rows are left as they
        // are.
        if (sql.isEmpty())
            return;
        query->close();
        query->setSql(sql);
        // bcode, not BCODE, is bound, so for type 4 each department of the group is bound in turn.
        pcBindGeneralParams(*query, sql, tax, BumonHaifu, 0, SCODE, bcode);
        // The reading routine consumes the statement prepared and bound just above.
        if (budget)
            pcReadYosanRowsGeneral(R);
        else
            pcReadKanendoRowsGeneral(R);
    };
    // Type 4 reads the past balances of every department before any budget.
    if (BalanceType == 4) {
        // An empty department list reads nothing, but the totals below are still computed.
        const QStringList departments = fnGroupDepartmentCodes(*query, BCODE);
        for (const QString& department : departments)
            run(false, department);
        for (const QString& department : departments)
            run(true, department);
    } else if (BalanceType >= 0 && BalanceType <= 3) {
        run(false, BCODE);
        run(true, BCODE);
    } else if (BalanceType == 6) {
        // 7.
        TCalcSisanhyoSettingRec s;
        s.SCODE.clear();
        s.SGROUP = 0;
        s.BCODE = BCODE;
        s.BGROUP = 0;
        s.BalanceType = BalanceType;
        s.ZeiKbn = tax;
        s.BumonHaifu = BumonHaifu;
        s.LayoutKbn = LayoutKbn;
        s.YousikiKbn = 2;
        s.ZenkiZeiAtukai = -1;
        s.JigyoKbn = 0;
        pcReadZandakaDirect(Rows, SortKeys, s);
    }

    // 8. Total lines of every slot, then the openings.
    const QStringList unshown = fnZandakaUnshownAccounts(Rows);
    // Accounts that no total line shows only raise a warning, and the reading goes on.
    if (!unshown.isEmpty())
        qWarning("balance reading: accounts whose group no total line shows: %s",
                 qUtf8Printable(unshown.join(QStringLiteral(", "))));
    TZandakaTotals totals{Rows};
    // Every slot from -32 to 16, 49 in all, gets its total lines before the opening totals are
    // computed once.
    for (int i = -32; i <= 16; ++i)
        pcZandakaTotalLines(totals, i);
    pcZandakaOpeningTotals(totals);

    // 9.
    for (int p = 1; p <= 15; ++p)
        pcYosanTotalLinesGeneral(Rows, p);

    // 10.
    query->close();
    // This commits on the normal path. The guard's commit rule also covers every early exit after
    // the trial balance.
    guard.commit();
}
