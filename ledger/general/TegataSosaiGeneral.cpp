// The offsetting of discounted and endorsed notes in the general statements.
#include "ledger/general/TegataSosaiGeneral.h"

#include "common/AccInf.h"
#include "common/QueryFactory.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LayoutTables.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

namespace {

// Classes 1 and 4 have debit-minus-credit balances; the others have credit-minus-debit.
bool debitNatured(int dac) { return dac == 1 || dac == 4; }

} // namespace

int fnFindTegataRow(TReadingGeneral& R, const QString& ACode, bool ABalanceForm, int ALastRow)
{
    // Clipping to Rows.high keeps an ALastRow beyond the array from indexing past it.
    const int last = std::min(ALastRow, R.Rows.high());
    if (ABalanceForm) {
        for (int i = KAMOKU_STARTNUM; i <= last; ++i)
            if (R.Rows[i].KAMOKU.KCODE == ACode)
                return i;
        return 0;
    }
    // A separate statement is used, so the reading's own query and its open result are untouched.
    std::unique_ptr<fb::Sql> sql = fnNewSql(QStringLiteral("ACCDAT"), true);
    if (!sql)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    // USE>0 limits the match to accounts in use; an unused account yields 0.
    sql->setSql(QStringLiteral("SELECT EXT1_KS FROM KAMOKUMST WHERE KCODE=:TOKUTEI AND USE>0 "));
    sql->paramByName(QStringLiteral("TOKUTEI")).setString(ACode);
    sql->execQuery();
    int found = 0;
    if (!sql->eof()) {
        // EXT1_KS is the layout line of the account. The first account row whose WMSTREC equals it
        // is taken.
        const int line = sql->fieldByName(QStringLiteral("EXT1_KS")).asInteger();
        // Only rows the mapping filled: a row above the last one is empty and would
        // match an account without a layout line.
        for (int i = KAMOKU_STARTNUM; i <= last; ++i)
            if (R.Rows[i].WMSTREC == line) {
                found = i;
                break;
            }
    }
    sql->close();
    return found;
}

void pcTegataSosaiRow(TReadingGeneral& R, int U, int S, int T)
{
    TBALANCE& u = R.Rows[U];
    TBALANCE& s = R.Rows[S];
    TBALANCE& t = R.Rows[T];
    const TKMKREC& sk = s.KAMOKU;
    // T takes S's codes and name, so the moved figures appear under the source account.
    t.KAMOKU.GROUPM1 = sk.GROUPM1;
    t.KAMOKU.GROUPM2 = sk.GROUPM2;
    t.KAMOKU.USERCODE = sk.USERCODE;
    t.KAMOKU.KCODE = sk.KCODE;
    t.KAMOKU.KNAME = sk.KNAME;
    t.KAMOKU.BPFLG = sk.BPFLG;
    t.KAMOKU.DAC = sk.DAC;
    t.KAISIZAN = s.KAISIZAN;

    // A credit-natured source (discounted or endorsed notes, DAC 2 or 3) reduces the
    // notes receivable; the opening and the previous year's balances follow the same rule,
    // so the two stay consistent whatever the source's class.
    const bool subtract = sk.DAC == 2 || sk.DAC == 3;
    // For example, a notes receivable opening of 1000 with a discounted notes opening of 300 (DAC
    // 2) leaves 700.
    if (subtract)
        u.KAISIZAN -= s.KAISIZAN;
    else
        u.KAISIZAN += s.KAISIZAN;

    const bool uDebit = debitNatured(u.KAMOKU.DAC);
    // Slots up to 0 hold balances and are added or subtracted by the source's class. Period slots
    // add the debit and credit sums unsigned and recompute U's balance from U's own class. For
    // example, with U debit-natured, sums of 500 and 200 give EZANDAKA 300.
    for (int k = -15; k <= 16; ++k) {
        if (k <= 0) {
            if (subtract) {
                u.TZANDAKA[k] -= s.TZANDAKA[k];
                u.EZANDAKA[k] -= s.EZANDAKA[k];
            } else {
                u.TZANDAKA[k] += s.TZANDAKA[k];
                u.EZANDAKA[k] += s.EZANDAKA[k];
            }
        } else {
            u.KARSUM[k] += s.KARSUM[k];
            u.KASSUM[k] += s.KASSUM[k];
            u.EZANDAKA[k] = uDebit ? u.KARSUM[k] - u.KASSUM[k] : u.KASSUM[k] - u.KARSUM[k];
            // The cumulative balance chains from slot k-1, so the loop must run upward from the
            // balance slots.
            u.TZANDAKA[k] = u.TZANDAKA[k - 1] + u.EZANDAKA[k];
            // T copies S's period figures before S's sums are zeroed below.
            t.KARSUM[k] = s.KARSUM[k];
            t.KASSUM[k] = s.KASSUM[k];
            t.EZANDAKA[k] = s.EZANDAKA[k];
            t.TZANDAKA[k] = s.TZANDAKA[k];
            s.KARSUM[k] = Currency();
            s.KASSUM[k] = Currency();
        }
        s.EZANDAKA[k] = Currency();
        s.TZANDAKA[k] = Currency();
    }
    s.KAISIZAN = Currency();
    // HIGH_KEY on S's sort key is what hides the source row.
    R.SortKeys[S].Key = HIGH_KEY;
}

// ARows is a copy, so the rows looked up here change nothing for the caller.
void pcTegataSosai(TReadingGeneral& R, TTegataRows ARows, bool ABalanceForm, int ALastRow)
{
    int& u = ARows.Uketori;
    int& w = ARows.Waribiki;
    int& e = ARows.Uragaki;
    if (u == 0)
        u = fnFindTegataRow(R, AccInf.UKETORI_TEGATA, ABalanceForm, ALastRow);
    if (w == 0)
        w = fnFindTegataRow(R, AccInf.WARIBIKI_TEGATA, ABalanceForm, ALastRow);
    if (e == 0)
        e = fnFindTegataRow(R, AccInf.URAGAKI_TEGATA, ABalanceForm, ALastRow);
    // When one row is both discounted and endorsed, only the discounted offset runs, into row 48.
    if (w == e)
        e = 0;
    if (u == 0)
        return;
    if (w != 0)
        pcTegataSosaiRow(R, u, w, 48);
    if (e != 0)
        pcTegataSosaiRow(R, u, e, 49);
}
