// The account rows of the medical trial balance from a procedure's result set.
#include "ledger/KamokuRowsMedical.h"

#include "common/AccReg.h"
#include "common/TextColumns.h"
#include "ledger/LedgerError.h"
#include "platform/firebird/Statement.h"

#include <algorithm>

namespace {

QString twoDigits(const QString& prefix, int n)
{
    // "%2.2d": at least two digits; a three-digit number keeps its three.
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

Currency money(fb::Query& q, const QString& column) { return q.fieldByName(column).asCurrency(); }

bool debitNatured(int dac) { return dac == 1 || dac == 4; }

template <class Line>
void recomputeBalances(Line& l, Currency opening, int dac)
{
    l.EZANDAKA[0] = opening;
    l.TZANDAKA[0] = opening;
    for (int k = 1; k <= 16; ++k) {
        l.EZANDAKA[k] = debitNatured(dac) ? l.KARSUM[k] - l.KASSUM[k] : l.KASSUM[k] - l.KARSUM[k];
        l.TZANDAKA[k] = l.TZANDAKA[k - 1] + l.EZANDAKA[k];
    }
}

template <class Line>
void addPeriodSums(Line& l, fb::Query& q)
{
    for (int k = 1; k <= 16; ++k)
        l.KARSUM[k] += money(q, twoDigits(QStringLiteral("KAR"), k));
    for (int k = 1; k <= 16; ++k)
        l.KASSUM[k] += money(q, twoDigits(QStringLiteral("KAS"), k));
}

// The breakdown of an account in the standard layout: the sub-account records that follow
// its record. The first result set for the row sizes it (one line more when the account's
// own part comes first with a blank code); later ones add into the lines in the same
// order. When the account's records end early, the first result set keeps only the lines
// it filled.
void readBreakdown(fb::Query& q, TBALANCE& row, int count)
{
    const bool first = row.HOJONUM == 0;
    if (first) {
        if (!q.eof() && fnTrimWide(q.fieldByName(QStringLiteral("HCODE")).asString()).isEmpty())
            ++count;
        row.HOJONUM = count;
        row.HOJOUTIWAKE.setLength(count);
        for (THOJOUTIWAKE& l : row.HOJOUTIWAKE) {
            l.KAISIZAN = Currency();
            l.KAISIZAN_A[0] = Currency();
            for (int k = -32; k <= 16; ++k)
                l.KARSUM[k] = l.KASSUM[k] = l.EZANDAKA[k] = l.TZANDAKA[k] = Currency();
        }
    }
    const int lines = row.HOJONUM;
    for (int j = 0; j < lines; ++j) {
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

int fnSetKamokuRowsMedical(TMedicalReading& R)
{
    const bool zaidan = fnIsZaidanSyakaiTokutei();
    const bool kikin = fnIsKikinAri();
    fb::Query& q = R.Query;
    q.open();
    int r = MEDICAL_FIRST_ACCOUNT_ROW - 1;
    // The last row of the arrays never receives an account.
    const int lastUsable = std::min(R.Rows.high() - 1, R.SortKeys.high());

    while (!q.eof()) {
        ++r;
        if (r > lastUsable)
            throw ELedgerError(QStringLiteral("medical trial-balance reading, layout %1").arg(R.LayoutKbn),
                               QStringLiteral("account %1 needs row %2, beyond the last account row %3")
                                   .arg(q.fieldByName(QStringLiteral("KCODE")).asString())
                                   .arg(r)
                                   .arg(lastUsable));
        TBALANCE& row = R.Rows[r];
        TKMKREC& k = row.KAMOKU;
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
        if (k.GROUPM1 == QStringLiteral("3110") && !zaidan && k.KNAME == QStringLiteral(u"資本金"))
            k.KNAME = kikin ? QStringLiteral(u"基金") : QStringLiteral(u"出資金");

        int count = 0;
        if (R.LayoutKbn == 0) {
            count = q.fieldByName(QStringLiteral("HOJCNT")).asInteger();
        } else if (R.LayoutKbn >= 1 && R.LayoutKbn <= 4) {
            row.WMSTREC = q.fieldByName(QStringLiteral("MSTREC")).asInteger();
            row.WSUBREC = q.fieldByName(QStringLiteral("SUBREC")).asInteger();
        }

        row.KAISIZAN += money(q, QStringLiteral("KAISIZAN"));
        row.TOUKI_KISHU = row.KAISIZAN;
        row.KAISIZAN_A[0] = row.KAISIZAN;
        addPeriodSums(row, q);
        recomputeBalances(row, row.KAISIZAN, k.DAC);

        TQSORT& key = R.SortKeys[r];
        key.Rec = r;
        if (R.LayoutKbn == 0)
            key.Key = k.GROUPM1 + fnPadRightWidth(k.USERCODE, 4, false);
        else if (R.LayoutKbn >= 1 && R.LayoutKbn <= 4)
            key.Key = twoDigits(k.GROUPM2, row.WSUBREC);

        q.next();
        if (R.LayoutKbn == 0 && count > 0)
            readBreakdown(q, row, count);
    }
    q.close();
    return r;
}
