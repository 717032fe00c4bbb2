#pragma once

// The figures of an account row or sub-account line as both variants map them from a
// trial-balance result set: the period sums added from the KAR01..16 and KAS01..16 columns,
// the movements and running balances by the account's nature, and the sub-account
// breakdown of the standard layout that follows the account's record.

#include "common/RowRecords.h"
#include "common/TextColumns.h"
#include "platform/firebird/Statement.h"

// "%2.2d" after a prefix: at least two digits; a three-digit number keeps its three.
inline QString fnTwoDigitsAfter(const QString& APrefix, int n)
{
    return APrefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Class 1 and 4 are debit-natured (movement = debit - credit), every other class credit-natured.
inline bool fnDebitNatured(int ADac) { return ADac == 1 || ADac == 4; }

// Movements and balances of periods 1 to 16 from the sums, the opening at slot 0.
template <class Line>
void pcRecomputeBalances(Line& l, Currency AOpening, int ADac)
{
    l.EZANDAKA[0] = AOpening;
    l.TZANDAKA[0] = AOpening;
    for (int k = 1; k <= 16; ++k) {
        l.EZANDAKA[k] = fnDebitNatured(ADac) ? l.KARSUM[k] - l.KASSUM[k] : l.KASSUM[k] - l.KARSUM[k];
        l.TZANDAKA[k] = l.TZANDAKA[k - 1] + l.EZANDAKA[k];
    }
}

// Adds the debit and credit sums of the query's current record.
template <class Line>
void pcAddPeriodSums(Line& l, fb::Query& q)
{
    for (int k = 1; k <= 16; ++k)
        l.KARSUM[k] += q.fieldByName(fnTwoDigitsAfter(QStringLiteral("KAR"), k)).asCurrency();
    for (int k = 1; k <= 16; ++k)
        l.KASSUM[k] += q.fieldByName(fnTwoDigitsAfter(QStringLiteral("KAS"), k)).asCurrency();
}

// The breakdown of an account in the standard layout: the sub-account records that follow
// its record (ACount of them, from HOJCNT). The first result set for the row sizes the
// breakdown (one line more when the account's own part comes first with a blank code);
// later result sets (the other departments of a reading) add into the lines in the same
// order. When the account's records end early, the first result set keeps only the lines
// it filled; later ones leave the breakdown as it is. The record after the account's is
// left current.
inline void pcReadSubAccountBreakdown(fb::Query& q, TBALANCE& row, int ACount)
{
    const bool first = row.HOJONUM == 0;
    if (first) {
        if (!q.eof() && fnTrimWide(q.fieldByName(QStringLiteral("HCODE")).asString()).isEmpty())
            ++ACount;
        row.HOJONUM = ACount;
        row.HOJOUTIWAKE.setLength(ACount);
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
        l.KAISIZAN += q.fieldByName(QStringLiteral("KAISIZAN")).asCurrency();
        l.TOUKI_KISHU = l.KAISIZAN;
        l.KAISIZAN_A[0] = l.KAISIZAN;
        pcAddPeriodSums(l, q);
        pcRecomputeBalances(l, l.KAISIZAN, row.KAMOKU.DAC);
        q.next();
    }
}
