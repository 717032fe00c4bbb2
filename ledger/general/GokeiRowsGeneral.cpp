// The general statement's total lines laid out in their rows and keyed.
#include "ledger/general/GokeiRowsGeneral.h"

#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Statement.h"

#include <algorithm>
#include <array>

// Both arrays are checked because every caller writes the row and its sort key at the same index.
// For example, i = -1, or an i past either high bound, raises ELedgerError naming the layout and
// both bounds.
void checkRowAndKey(const TReadingGeneral& R, int i)
{
    if (i < 0 || i > R.Rows.high() || i > R.SortKeys.high())
        throw ELedgerError(QStringLiteral(u"試算表の読込中（レイアウト%1）").arg(R.LayoutKbn),
                           ledgerRowOrKeyOutsideText(i, R.Rows.high(), R.SortKeys.high()));
}

namespace {

// Closes the reading's query on every way out.
struct QueryCloser {
    fb::Query& q;
    // The close error is swallowed because a destructor that throws while another exception
    // unwinds the stack ends the program.
    ~QueryCloser()
    {
        try {
            q.close();
        } catch (...) {
        }
    }
};

void openQuery(fb::Query& q, const QString& sql)
{
    // Closing first lets the same query be reused with new SQL whether or not it is still open.
    q.close();
    q.setSql(sql);
    q.open(); // prepares, and starts the transaction when it is not active
}

// The financial statements' own name of a total line, by its row.
QString kessanName(int n, const QString& text, const QString& plusName)
{
    // The checks run in order: a row in this list gets 【】, rows 6 to 8 get （）, rows 19 and 22 take
    // the text unchanged, and any other row keeps the plus name. For example, n = 9 gives 【text】
    // and n = 1 gives the plus name.
    static constexpr std::array bracketed{5, 9, 10, 12, 13, 14, 23, 24, 25, 28, 30, 31, 32, 33, 37, 39, 40, 42, 43, 46};
    if (std::find(bracketed.begin(), bracketed.end(), n) != bracketed.end())
        return QStringLiteral(u"【") + text + QStringLiteral(u"】");
    if (n >= 6 && n <= 8)
        return QStringLiteral(u"（") + text + QStringLiteral(u"）");
    if (n == 19 || n == 22)
        return text;
    return plusName;
}

void hideRow(TReadingGeneral& R, int n, bool clearName)
{
    checkRowAndKey(R, n);
    TKMKREC& k = R.Rows[n].KAMOKU;
    k.GROUPM1.clear();
    k.GROUPM2.clear();
    if (clearName)
        k.KNAME.clear();
    // The row keeps its place in the array but takes HIGH_KEY as its sort key, the same key the
    // reader gives the lines it leaves out.
    R.SortKeys[n].Key = HIGH_KEY;
}

} // namespace

void pcSetGokeiRowsGeneral(TReadingGeneral& R, bool ABumonScope)
{
    fb::Query& q = R.Query;
    QueryCloser closer{q};

    openQuery(q, QStringLiteral("SELECT * FROM ACCTOTALNAME ORDER BY KGROUP "));
    const bool kessanNames = R.BalanceType == 10 || R.BalanceType == 30;
    while (!q.eof()) {
        const int n = q.fieldByName(QStringLiteral("ARRAYNUM")).asInteger();
        // ARRAYNUM comes from the table, so it is checked before anything is written at that
        // index.
        checkRowAndKey(R, n);
        const QString group = q.fieldByName(QStringLiteral("KGROUP")).asString();
        TKMKREC& k = R.Rows[n].KAMOKU;
        k.GROUPM1 = group;
        k.GROUPM2 = group;
        k.KCODE.clear();
        k.KNAME = q.fieldByName(QStringLiteral("PLUSNAME")).asString();
        if (kessanNames && q.fieldByName(QStringLiteral("KESSAN_USE")).asInteger() == 1)
            k.KNAME = kessanName(n, q.fieldByName(QStringLiteral("KESSAN_TEXT")).asString(), k.KNAME);
        const int kind = q.fieldByName(QStringLiteral("KESKUBUN")).asInteger();
        // A kind 0 line shows in every statement kind. A line of another kind still gets its codes
        // and name here, but keeps whatever flag and key it had before.
        if (kind == 0 || kind == R.YousikiKbn) {
            // Codes compare as texts: "3999" is a balance-sheet line, "4000" a P/L line.
            k.BPFLG = group < QStringLiteral("4000") ? QStringLiteral("B") : QStringLiteral("P");
            R.SortKeys[n].Key = k.GROUPM1;
            R.SortKeys[n].Rec = n;
        }
        q.next();
    }
    q.close();

    checkRowAndKey(R, SUMNUM_5250);
    checkRowAndKey(R, SUMNUM_5880);
    // This runs after the loop so the 5250 row takes the 5880 name as read from the table.
    R.Rows[SUMNUM_5250].KAMOKU.KNAME = R.Rows[SUMNUM_5880].KAMOKU.KNAME;

    if (R.YousikiKbn == 1) {
        for (int n : {int(SUMNUM_1280), int(SUMNUM_1380), int(SUMNUM_1180)})
            hideRow(R, n, false);
    } else {
        hideRow(R, 47, false);
    }

    if (ABumonScope) {
        openQuery(q, QStringLiteral("SELECT BUMON FROM ACCDEF1 WHERE REC=1"));
        // A data set with no ACCDEF1 row counts as one without departments.
        const bool departments = !q.eof() && q.fieldByName(QStringLiteral("BUMON")).asInteger() == 1;
        q.close();
        if (departments) {
            for (int n = ARRAYNUM_1120; n <= ARRAYNUM_3900; ++n)
                hideRow(R, n, true);
            for (int n = ARRAYNUM_8180; n <= ARRAYNUM_8400; ++n)
                hideRow(R, n, true);
        }
    }
}
