// The account rows of the medical trial balance from a procedure's result set.
#include "ledger/medical/KamokuRowsMedical.h"

#include "common/AccReg.h"
#include "common/TextColumns.h"
#include "ledger/shared/AccountRowFigures.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Statement.h"

#include <algorithm>

int fnSetKamokuRowsMedical(TReadingMedical& R)
{
    const bool zaidan = fnIsZaidanSyakaiTokutei();
    const bool kikin = fnIsKikinAri();
    fb::Query& q = R.Query;
    q.open();
    // Rows are filled by position: the first record goes to MEDICAL_FIRST_ACCOUNT_ROW. An empty
    // result returns the row before it.
    int r = MEDICAL_FIRST_ACCOUNT_ROW - 1;
    // The last row of the arrays never receives an account.
    const int lastUsable = std::min(R.Rows.high() - 1, R.SortKeys.high());

    while (!q.eof()) {
        ++r;
        if (r > lastUsable)
            throw ELedgerError(QStringLiteral(u"試算表の読込中（レイアウト%1）").arg(R.LayoutKbn),
                               QStringLiteral(u"科目%1の行%2が最後の科目行%3を超えています。")
                                   .arg(q.fieldByName(QStringLiteral("KCODE")).asString())
                                   .arg(r)
                                   .arg(lastUsable));
        TBALANCE& row = R.Rows[r];
        TKMKREC& k = row.KAMOKU;
        // Layouts 3 and 4 put GROUPM3 into all four group fields. Otherwise the division selects
        // the M or R code pair. An unknown division leaves the fields as they were.
        if (R.LayoutKbn == 3 || R.LayoutKbn == 4) {
            k.GROUPM1 = k.GROUPM2 = k.GROUPR1 = k.GROUPR2 = q.fieldByName(QStringLiteral("GROUPM3")).asString();
        } else {
            switch (R.JigyoKbn) {
            case 0:
            case 1:
            case 8:
            case 16:
            case 255:
                k.GROUPM1 = k.GROUPR1 = q.fieldByName(QStringLiteral("GROUPM1")).asString();
                k.GROUPM2 = k.GROUPR2 = q.fieldByName(QStringLiteral("GROUPM2")).asString();
                break;
            case 2:
            case 4:
                k.GROUPM1 = k.GROUPR1 = q.fieldByName(QStringLiteral("GROUPR1")).asString();
                k.GROUPM2 = k.GROUPR2 = q.fieldByName(QStringLiteral("GROUPR2")).asString();
                break;
            default: break; // no division's codes: the account takes part in no total line
            }
        }
        k.USERCODE = q.fieldByName(QStringLiteral("USERCODE")).asString();
        k.KCODE = q.fieldByName(QStringLiteral("KCODE")).asString();
        k.KNAME = q.fieldByName(QStringLiteral("KNAME")).asString();
        k.BPFLG = q.fieldByName(QStringLiteral("BSPL")).asString();
        k.DAC = q.fieldByName(QStringLiteral("TAISHAKU")).asInteger();
        // The capital account is renamed unless the corporate profile is zaidan; with kikin it
        // becomes 基金.
        if (k.GROUPM1 == QStringLiteral("3110") && !zaidan && k.KNAME == QStringLiteral(u"資本金"))
            k.KNAME = kikin ? QStringLiteral(u"基金") : QStringLiteral(u"出資金");

        int count = 0;
        // HOJCNT (the number of sub-account records that follow) is used only by the standard
        // layout. Layouts 1 to 4 take the master and sub record numbers instead.
        if (R.LayoutKbn == 0) {
            count = q.fieldByName(QStringLiteral("HOJCNT")).asInteger();
        } else if (R.LayoutKbn >= 1 && R.LayoutKbn <= 4) {
            row.WMSTREC = q.fieldByName(QStringLiteral("MSTREC")).asInteger();
            row.WSUBREC = q.fieldByName(QStringLiteral("SUBREC")).asInteger();
        }

        // The result sets of a multi-department reading land on the same rows, so the opening
        // balance is added. TOUKI_KISHU and KAISIZAN_A[0] then copy the running total.
        row.KAISIZAN += q.fieldByName(QStringLiteral("KAISIZAN")).asCurrency();
        row.TOUKI_KISHU = row.KAISIZAN;
        row.KAISIZAN_A[0] = row.KAISIZAN;
        pcAddPeriodSums(row, q);
        pcRecomputeBalances(row, row.KAISIZAN, k.DAC);

        TQSORT& key = R.SortKeys[r];
        key.Rec = r;
        // Layout 0 sorts by group code followed by the user code padded to four characters.
        // Layouts 1 to 4 sort by GROUPM2 combined with the sub record number.
        if (R.LayoutKbn == 0)
            key.Key = k.GROUPM1 + fnPadRightWidth(k.USERCODE, 4, false);
        else if (R.LayoutKbn >= 1 && R.LayoutKbn <= 4)
            key.Key = fnTwoDigitsAfter(k.GROUPM2, row.WSUBREC);

        // The row's own figures are kept only for the group-of-departments reading, and only for
        // an account without a sub-account breakdown, while the cursor is still on the account's
        // record.
        if (R.KeepOwnParts && R.LayoutKbn == 0 && count == 0)
            pcKeepOwnPartFigures(R.OwnParts[r], q);
        q.next();
        // The cursor is moved past the account record first, so the breakdown starts on the record
        // after it.
        if (R.LayoutKbn == 0 && count > 0)
            pcReadSubAccountBreakdown(q, row, count);
    }
    q.close();
    return r;
}
