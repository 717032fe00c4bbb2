#pragma once

// The figures of an account row or sub-account line as both variants map them from a
// trial-balance result set: the period sums added from the KAR01..16 and KAS01..16 columns,
// the movements and running balances by the account's nature, and the sub-account
// breakdown of the standard layout that follows the account's record.

#include "common/RowRecords.h"
#include "common/TextColumns.h"
#include "platform/firebird/Statement.h"

#include <algorithm>
#include <utility>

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
// its record (ACount of them, from HOJCNT, one more when the account's own part comes first
// with a blank code). The first result set for the row starts the breakdown afresh; later
// result sets (the other departments of a reading) add into the line of the same code, and
// a code no line holds yet gets a line of its own at the end, so that a sub-account kept in
// one department only is never lost or written over by another's. Every record of the
// account is read, however many the first result set had; the record after the account's
// is left current.
inline void pcReadSubAccountBreakdown(fb::Query& q, TBALANCE& row, int ACount)
{
    if (!q.eof() && fnTrimWide(q.fieldByName(QStringLiteral("HCODE")).asString()).isEmpty())
        ++ACount;
    if (row.HOJONUM == 0)
        row.HOJOUTIWAKE.setLength(0);
    for (int j = 0; j < ACount; ++j) {
        if (q.eof() || q.fieldByName(QStringLiteral("KCODE")).asString() != row.KAMOKU.KCODE)
            break;
        const QString code = q.fieldByName(QStringLiteral("HCODE")).asString();
        int at = 0;
        while (at < row.HOJOUTIWAKE.length() && row.HOJOUTIWAKE[at].HCODE != code)
            ++at;
        if (at == row.HOJOUTIWAKE.length()) {
            THOJOUTIWAKE fresh;
            fresh.HCODE = code;
            row.HOJOUTIWAKE.append(std::move(fresh));
        }
        THOJOUTIWAKE& l = row.HOJOUTIWAKE[at];
        l.HNAME = q.fieldByName(QStringLiteral("HNAME")).asString();
        l.KAISIZAN += q.fieldByName(QStringLiteral("KAISIZAN")).asCurrency();
        l.TOUKI_KISHU = l.KAISIZAN;
        l.KAISIZAN_A[0] = l.KAISIZAN;
        pcAddPeriodSums(l, q);
        pcRecomputeBalances(l, l.KAISIZAN, row.KAMOKU.DAC);
        q.next();
    }
    row.HOJONUM = row.HOJOUTIWAKE.length();
}

// The own part's code of a breakdown: the blank sub-account code.
inline bool fnIsOwnPartCode(const QString& AHCode) { return fnTrimWide(AHCode).isEmpty(); }

// A department group reads its departments one after another. A department that gives an
// account no breakdown (only its own part there) adds to the row alone: its figures are kept
// aside here, to go to the account's own line once every department is read.
inline void pcKeepOwnPartFigures(THOJOUTIWAKE& AOwn, fb::Query& q)
{
    AOwn.KAISIZAN += q.fieldByName(QStringLiteral("KAISIZAN")).asCurrency();
    pcAddPeriodSums(AOwn, q);
}

// A department group's breakdown in the shape of the reading straight from the tables, once
// every department is read: the own part kept aside (AOwnAside, when there is one) added to
// the account's own line, which is made (named after the account) when no department gave
// it; an own line without figures dropped, as that reading gives none; the lines in code
// order with the own part first, whatever the order of the departments. The lines then add
// up to the row. A row without a breakdown keeps none.
inline void pcGroupBreakdownInCodeOrder(TBALANCE& row, const THOJOUTIWAKE* AOwnAside)
{
    auto& lines = row.HOJOUTIWAKE;
    if (lines.empty())
        return;
    const auto ownLine = [&]() -> THOJOUTIWAKE* {
        for (THOJOUTIWAKE& l : lines)
            if (fnIsOwnPartCode(l.HCODE))
                return &l;
        return nullptr;
    };
    if (AOwnAside) {
        THOJOUTIWAKE* own = ownLine();
        if (!own) {
            THOJOUTIWAKE fresh;
            fresh.HCODE = QStringLiteral(" ");
            fresh.HNAME = row.KAMOKU.KNAME;
            lines.append(std::move(fresh));
            own = &lines[lines.high()];
        }
        own->KAISIZAN += AOwnAside->KAISIZAN;
        for (int k = 1; k <= 16; ++k) {
            own->KARSUM[k] += AOwnAside->KARSUM[k];
            own->KASSUM[k] += AOwnAside->KASSUM[k];
        }
        own->TOUKI_KISHU = own->KAISIZAN;
        own->KAISIZAN_A[0] = own->KAISIZAN;
        pcRecomputeBalances(*own, own->KAISIZAN, row.KAMOKU.DAC);
    }
    rtl::DynArray<THOJOUTIWAKE> ordered;
    for (const THOJOUTIWAKE& l : lines) {
        if (fnIsOwnPartCode(l.HCODE)) {
            Currency sum = l.KAISIZAN;
            for (int k = 1; k <= 16; ++k)
                sum += l.KARSUM[k] + l.KASSUM[k];
            if (sum.isZero())
                continue;
        }
        ordered.append(l);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const THOJOUTIWAKE& a, const THOJOUTIWAKE& b) {
        const bool ownA = fnIsOwnPartCode(a.HCODE), ownB = fnIsOwnPartCode(b.HCODE);
        if (ownA != ownB)
            return ownA;
        return a.HCODE < b.HCODE;
    });
    lines = std::move(ordered);
    row.HOJONUM = lines.length();
}
