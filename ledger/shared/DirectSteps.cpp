// The direct trial balance's steps for each account a pass has placed: its amounts, its
// breakdown and its other figures, read from the balance tables.
#include "ledger/shared/DirectSteps.h"

#include "common/AccInf.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/StatementParams.h"
#include "platform/firebird/Statement.h"

#include <QStringList>

#include <map>
#include <vector>

namespace {

// Balance rows whose HCODE is blank are the account's own part. This code, a single blank, names
// that part in maps and entries.
const QString OWN_PART = QStringLiteral(" ");

// The opening and the period sums are kept as fragments so that every statement built from them
// reads the same column names: SUM_KOMI and SUM_NUKI, and SUM_KARI_... and SUM_KASI_....
const QString SUM_OPENING = QStringLiteral("SELECT SUM(KISHU_KOMI) AS SUM_KOMI,SUM(KISHU_NUKI) AS SUM_NUKI");
const QString SUM_MONTHS_1 = QStringLiteral(
    "SELECT MNUM,SUM(KAR_NUK) AS SUM_KARI_NUKI,SUM(KAR_TAX) AS SUM_KARI_TAX,SUM(KAS_NUK) AS SUM_KASI_NUKI,"
    "SUM(KAS_TAX) AS SUM_KASI_TAX,");
// The period sums need both halves: the tax columns for kind 0 and the IKKATSU columns for kind 1.
const QString SUM_MONTHS_2 =
    QStringLiteral("SUM(KAR_IKKATSU) AS SUM_KARI_IKKATSU,SUM(KAS_IKKATSU) AS SUM_KASI_IKKATSU");

Currency money(fb::Sql& q, const QString& name) { return q.fieldByName(name).asCurrency(); }

// "AND <filter>" or " AND <filter>" (as the statements write it), or nothing.
void addFilter(QStringList& lines, const TCodeFilter& f, bool leadingBlank)
{
    // The blank changes only the spacing, but it changes the text and therefore the cache key in
    // TPassStatements.
    if (!f.empty())
        lines << (leadingBlank ? QStringLiteral(" AND ") : QStringLiteral("AND ")) + f.Condition;
}

void checkTaxKind(int AZeiKbn, const QString& AContext)
{
    // Only tax kinds 0 and 1 are known to the readings below; anything else raises ELedgerError
    // with the caller's context.
    if (AZeiKbn != 0 && AZeiKbn != 1)
        throw ELedgerError(AContext, ledgerTaxKindText(AZeiKbn));
}

// The opening of the current record by the tax kind.
Currency opening(fb::Sql& q, int AZeiKbn)
{
    // No record gives a zero opening.
    if (q.eof())
        return {};
    return money(q, AZeiKbn == 0 ? QStringLiteral("SUM_KOMI") : QStringLiteral("SUM_NUKI"));
}

Currency debit(fb::Sql& q, int AZeiKbn)
{
    // Example: kind 0 with NUKI 1000 and TAX 100 gives 1100. Kind 1 with NUKI 1000 and IKKATSU 50
    // gives 950.
    return AZeiKbn == 0 ? money(q, QStringLiteral("SUM_KARI_NUKI")) + money(q, QStringLiteral("SUM_KARI_TAX"))
                        : money(q, QStringLiteral("SUM_KARI_NUKI")) - money(q, QStringLiteral("SUM_KARI_IKKATSU"));
}

Currency credit(fb::Sql& q, int AZeiKbn)
{
    return AZeiKbn == 0 ? money(q, QStringLiteral("SUM_KASI_NUKI")) + money(q, QStringLiteral("SUM_KASI_TAX"))
                        : money(q, QStringLiteral("SUM_KASI_NUKI")) - money(q, QStringLiteral("SUM_KASI_IKKATSU"));
}

int period(fb::Sql& q, const QString& AContext)
{
    const int m = q.fieldByName(QStringLiteral("MNUM")).asInteger();
    // Periods index arrays of 1 to 16, so any MNUM outside that range raises before it is used.
    checkLedgerRange(m, 1, 16, QStringLiteral(u"期間"), AContext);
    return m;
}

// The ratio number of the opening share of the common department: the start month used
// directly as the index.
int openingRatioIndex(const QString& AContext)
{
    // KAISINO outside 1 to 16 raises instead of indexing past the ratio array.
    checkLedgerRange(AccInf.KAISINO, 1, 16, QStringLiteral(u"開始月"), AContext);
    return AccInf.KAISINO;
}

void recompute(TPeriodAmounts& kar, TPeriodAmounts& kas, TPeriodAmounts& ez, TPeriodAmounts& tz, Currency kaisizan,
               int dac)
{
    // Index 0 holds the opening for both the movement and the running balance.
    ez[0] = kaisizan;
    tz[0] = kaisizan;
    // DAC 1 or 4 takes debit minus credit; any other DAC takes credit minus debit. Example:
    // opening 100, DAC 1, kar[1] 50 and kas[1] 20 give ez[1] 30 and tz[1] 130.
    const bool debitNature = dac == 1 || dac == 4;
    for (int m = 1; m <= 16; ++m) {
        ez[m] = debitNature ? kar[m] - kas[m] : kas[m] - kar[m];
        tz[m] = tz[m - 1] + ez[m];
    }
}

// The consumption-tax sums of a suspense tax account (kind 1 received, 2 paid) when
// amounts exclude tax; no other account and no other tax kind gets any.
int taxKindOfAccount(const TDirectPassState& S, const QString& AKCode)
{
    // Only tax kind 1 yields tax sums, and only for the two suspense accounts in AccInf.
    if (S.Setting.ZeiKbn != 1)
        return 0;
    if (AKCode == AccInf.KARIUKEZ)
        return 1;
    if (AKCode == AccInf.KARIHARAIZ)
        return 2;
    return 0;
}

void addEntry(TBALANCE& row, THOJOUTIWAKE& e, const TDirectSubSums& sub, int sign)
{
    // Sums are added, not set, so an accumulate pass adds to the entry its build pass made. The
    // balances are recomputed with the row's DAC, which the amount step may have replaced.
    e.HCODE = sub.HCode;
    e.HNAME = sub.HName;
    e.KAISIZAN += sub.Opening * sign;
    e.TOUKI_KISHU = e.KAISIZAN;
    e.KAISIZAN_A[0] = e.KAISIZAN;
    for (int m = 1; m <= 16; ++m) {
        e.KARSUM[m] += sub.Kar[m];
        e.KASSUM[m] += sub.Kas[m];
    }
    recompute(e.KARSUM, e.KASSUM, e.EZANDAKA, e.TZANDAKA, e.KAISIZAN, row.KAMOKU.DAC);
}

// Standard layout: reads the openings and the period sums of every account under the
// pass's filters, once per pass. The sums are grouped before the sub-account master is
// joined to the groups; every group counts for its account, those of a sub-account of the
// master also for its entry.
void readPassSums(TDirectPass& P)
{
    // The flag is set only after both readings, and every later account of the pass reads from the
    // two maps.
    if (P.PassSumsRead)
        return;
    TDirectPassState& S = P.State;
    {
        // There is no ORDER BY here. A change of code looks the account's vector up again, so
        // groups land in the right vector in any order.
        QStringList l{QStringLiteral("SELECT KCODE,HCODE,SUM(KISHU_KOMI) AS SUM_KOMI,SUM(KISHU_NUKI) AS SUM_NUKI"),
                      QStringLiteral("FROM KAMOKU_SZ")};
        if (!S.Filter.empty())
            l << QStringLiteral("WHERE ") + S.Filter.Condition;
        l << QStringLiteral("GROUP BY KCODE,HCODE");
        fb::Sql& q = P.Statements.get(l);
        S.Filter.bind(q);
        q.execQuery();
        // The fields are looked up once and read for each record.
        fb::Field& kcode = q.fieldByName(QStringLiteral("KCODE"));
        fb::Field& hcode = q.fieldByName(QStringLiteral("HCODE"));
        fb::Field& komi = q.fieldByName(QStringLiteral("SUM_KOMI"));
        fb::Field& nuki = q.fieldByName(QStringLiteral("SUM_NUKI"));
        std::vector<TDirectOpeningRecord>* account = nullptr;
        QString current;
        while (!q.eof()) {
            const QString k = kcode.asString();
            if (!account || k != current) {
                current = k;
                account = &P.PassOpenings[k];
            }
            account->push_back({hcode.asString(), komi.asCurrency(), nuki.asCurrency()});
            q.next();
        }
        q.close();
    }
    {
        // Only the two columns of each side that the tax kind adds up are summed.
        const bool withTax = S.Setting.ZeiKbn == 0;
        const QString second = withTax ? QStringLiteral("TAX") : QStringLiteral("IKKATSU");
        // The inner statement groups KAMOKU_MS by account, sub-account and period. The outer LEFT
        // JOIN keeps every group, and a null HM_KCODE marks a sub-account missing from HOJOMST.
        QStringList l{
            QStringLiteral("SELECT G.*,HM.KCODE AS HM_KCODE,HM.HNAME FROM ("),
            QStringLiteral("SELECT MAIN.KCODE,MAIN.HCODE,MAIN.MNUM,SUM(MAIN.KAR_NUK) AS KAR1,SUM(MAIN.KAR_%1) AS "
                           "KAR2,SUM(MAIN.KAS_NUK) AS KAS1,SUM(MAIN.KAS_%1) AS KAS2")
                .arg(second),
            QStringLiteral("FROM KAMOKU_MS MAIN")};
        // QFilter is set only for layout 0, the only layout that reaches this reading.
        if (!P.QFilter.empty())
            l << QStringLiteral("WHERE ") + P.QFilter.Condition;
        l << QStringLiteral("GROUP BY MAIN.KCODE,MAIN.HCODE,MAIN.MNUM) G")
          << QStringLiteral("LEFT JOIN HOJOMST HM ON (HM.KCODE=G.KCODE AND HM.HCODE=G.HCODE)")
          << QStringLiteral("ORDER BY G.KCODE,G.HCODE,G.MNUM");
        fb::Sql& q = P.Statements.get(l);
        P.QFilter.bind(q);
        q.execQuery();
        fb::Field& kcode = q.fieldByName(QStringLiteral("KCODE"));
        fb::Field& hcode = q.fieldByName(QStringLiteral("HCODE"));
        fb::Field& mnum = q.fieldByName(QStringLiteral("MNUM"));
        fb::Field& kar1 = q.fieldByName(QStringLiteral("KAR1"));
        fb::Field& kar2 = q.fieldByName(QStringLiteral("KAR2"));
        fb::Field& kas1 = q.fieldByName(QStringLiteral("KAS1"));
        fb::Field& kas2 = q.fieldByName(QStringLiteral("KAS2"));
        fb::Field& master = q.fieldByName(QStringLiteral("HM_KCODE"));
        fb::Field& hname = q.fieldByName(QStringLiteral("HNAME"));
        std::vector<TDirectMonthRecord>* account = nullptr;
        QString current, lastCode, lastName;
        while (!q.eof()) {
            const QString k = kcode.asString();
            if (!account || k != current) {
                current = k;
                account = &P.PassMonths[k];
            }
            TDirectMonthRecord r;
            // The codes and names repeat over the sixteen periods: share their text.
            const QString h = hcode.asString();
            // Assigning only on a change lets consecutive records share one QString's data.
            if (h != lastCode)
                lastCode = h;
            r.HCode = lastCode;
            r.MNum = mnum.asInteger();
            // Example: with tax, KAR1 800 and KAR2 80 give 880. Without tax, KAR2 is the IKKATSU
            // sum, so 800 and 30 give 770.
            r.Kar = withTax ? kar1.asCurrency() + kar2.asCurrency() : kar1.asCurrency() - kar2.asCurrency();
            r.Kas = withTax ? kas1.asCurrency() + kas2.asCurrency() : kas1.asCurrency() - kas2.asCurrency();
            r.InMaster = !master.isNull();
            if (r.InMaster) {
                const QString n = hname.asString();
                if (n != lastName)
                    lastName = n;
                r.HName = lastName;
            }
            account->push_back(std::move(r));
            q.next();
        }
        q.close();
    }
    P.PassSumsRead = true;
}

} // namespace

TDirectSteps& directStepsGeneral()
{
    // One instance for the whole program, made on first use.
    static TDirectSteps steps;
    return steps;
}

void TDirectSteps::pcReadKamokuAmounts(TDirectPass& P)
{
    // S is shared over the pass, so every working value is reset for each account.
    TDirectPassState& S = P.State;
    const TCalcSisanhyoSettingRec& set = S.Setting;
    const QString context = QStringLiteral(u"科目%1の金額の読込中").arg(P.KCode);
    checkTaxKind(set.ZeiKbn, context);
    const bool allocate = set.BumonHaifu == 1;

    // 1. Working values.
    Currency own, base;
    S.KarSum.fill(Currency());
    S.KasSum.fill(Currency());
    S.Haibun.fill(THaibunRatio());

    // 2. The account's allocation ratios (its own part's row; the first one found).
    if (allocate) {
        // The columns are scaled by 0.01 in the statement, so a stored 25 arrives as 0.25 before
        // THaibunRatio::fromText reads it.
        QStringList l{QStringLiteral("SELECT HAIBUN01*0.01 AS HAIBUN01,HAIBUN02*0.01 AS HAIBUN02,HAIBUN03*0.01 AS "
                                     "HAIBUN03,HAIBUN04*0.01 AS HAIBUN04,"),
                      QStringLiteral("       HAIBUN05*0.01 AS HAIBUN05,HAIBUN06*0.01 AS HAIBUN06,HAIBUN07*0.01 AS "
                                     "HAIBUN07,HAIBUN08*0.01 AS HAIBUN08,"),
                      QStringLiteral("       HAIBUN09*0.01 AS HAIBUN09,HAIBUN10*0.01 AS HAIBUN10,HAIBUN11*0.01 AS "
                                     "HAIBUN11,HAIBUN12*0.01 AS HAIBUN12,"),
                      QStringLiteral("       HAIBUN13*0.01 AS HAIBUN13,HAIBUN14*0.01 AS HAIBUN14,HAIBUN15*0.01 AS "
                                     "HAIBUN15,HAIBUN16*0.01 AS HAIBUN16"),
                      QStringLiteral("FROM KAMOKU_SZ"),
                      QStringLiteral("WHERE (KCODE=:KCODE) AND (HCODE=:HCODE)")};
        addFilter(l, S.Filter, true);
        fb::Sql& q = P.Statements.get(l);
        q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
        q.paramByName(QStringLiteral("HCODE")).setString(OWN_PART);
        S.Filter.bind(q);
        q.execQuery();
        // Without the own part's row, every ratio keeps the default set in step 1.
        if (!q.eof())
            for (int j = 1; j <= 16; ++j)
                S.Haibun[j] = THaibunRatio::fromText(
                    q.fieldByName(QStringLiteral("HAIBUN%1").arg(j, 2, 10, QLatin1Char('0'))).asString());
        q.close();
    }

    // 3. An account of credit nature on a financial-statement line that also carries
    // accounts of debit nature takes part with its opening negated.
    P.Sign = 1;
    if (set.LayoutKbn == 3 || set.LayoutKbn == 4) {
        fb::Sql& q = P.Statements.get({QStringLiteral("SELECT COUNT(KCODE) AS RECCNT FROM KAMOKUMST"),
                                       QStringLiteral("WHERE (EXT1_KS=:MSTREC) AND (USE>0) AND (DAC=1 OR DAC=3)")});
        // The row's WMSTREC was set by placeBuild on the build pass, and an accumulate pass finds
        // it on the same row.
        q.paramByName(QStringLiteral("MSTREC")).setInteger(P.Rows[P.Row].WMSTREC);
        q.execQuery();
        const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
        q.close();
        // DAC and BLDAC come from the main statement's current record, the account being read.
        // Only layouts 3 and 4 select BLDAC.
        const int dac = P.Main.fieldByName(QStringLiteral("DAC")).asInteger();
        if ((dac == 2 || dac == 4) && count > 0) {
            P.Rows[P.Row].KAMOKU.DAC = P.Main.fieldByName(QStringLiteral("BLDAC")).asInteger();
            P.Sign = -1;
        }
    }

    // 4. The account's own opening; the standard layout reads it by sub-account, so that
    // the breakdown finds its codes and openings without reading them again.
    P.SubOpenings.clear();
    // The sub-account openings and count are reset for each account, so the breakdown sees only
    // this account's.
    P.SubCount = 0;
    if (set.LayoutKbn == 0) {
        readPassSums(P);
        const auto found = P.PassOpenings.find(P.KCode);
        if (found != P.PassOpenings.end())
            for (const TDirectOpeningRecord& r : found->second) {
                // Blank or all-space codes fold into the own part, and each other record raises
                // SubCount. For example, groups " ", "001" and "002" give SubCount 2.
                QString code = r.HCode;
                if (code.trimmed().isEmpty())
                    code = OWN_PART;
                else
                    ++P.SubCount;
                const Currency o = set.ZeiKbn == 0 ? r.Komi : r.Nuki;
                P.SubOpenings[code] += o;
                own += o;
            }
    } else {
        QStringList l{SUM_OPENING, QStringLiteral("FROM KAMOKU_SZ"), QStringLiteral("WHERE (KCODE=:KCODE)")};
        addFilter(l, S.Filter, true);
        fb::Sql& q = P.Statements.get(l);
        q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
        S.Filter.bind(q);
        q.execQuery();
        own = opening(q, set.ZeiKbn);
        q.close();
    }

    // 5, 6. The opening share of the common department.
    Currency total = own;
    // The opening share applies when the start month is after 1, or when it is month 1 with
    // BUMON_KANRI 2.
    if (allocate && (AccInf.KAISINO > 1 || (AccInf.KAISINO == 1 && AccInf.BUMON_KANRI == 2))) {
        // When the setting's own department is the common one, the own opening becomes the base
        // and own drops to zero. The total is then only the weighted share: 1000 at 0.3 gives 300.
        if (set.BCODE == COMMON_DEPARTMENT) {
            base = own;
            own = Currency();
        } else {
            // BCODE is fixed to the common department by parameter, so only the facility filter is
            // added.
            QStringList l{SUM_OPENING, QStringLiteral("FROM KAMOKU_SZ"),
                          QStringLiteral("WHERE (BCODE=:BCODE) AND (KCODE=:KCODE)")};
            addFilter(l, S.SFilter, false);
            fb::Sql& q = P.Statements.get(l);
            q.paramByName(QStringLiteral("BCODE")).setString(COMMON_DEPARTMENT);
            q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
            S.SFilter.bind(q);
            q.execQuery();
            base = opening(q, set.ZeiKbn);
            q.close();
        }
        // The ratio of the start month weights the common base, and the department's own opening
        // is added on top.
        total = fnHaibunWeight(base, S.Haibun[openingRatioIndex(context)]) + own;
    }

    // 7. The monthly sums. The standard layout reads them by sub-account in the same
    // statement, so that the breakdown needs no second reading: every row counts for the
    // account, those of a sub-account of the master also for its entry.
    P.SubSums.clear();
    // The records arrive ordered by code and period. A run of one code becomes one SubSums entry,
    // and records missing from HOJOMST count only for the account.
    if (set.LayoutKbn == 0) {
        const auto found = P.PassMonths.find(P.KCode);
        if (found != P.PassMonths.end())
            for (const TDirectMonthRecord& r : found->second) {
                checkLedgerRange(r.MNum, 1, 16, QStringLiteral(u"期間"), context);
                const int m = r.MNum;
                const Currency d = r.Kar;
                const Currency c = r.Kas;
                S.KarSum[m] += d;
                S.KasSum[m] += c;
                if (r.InMaster) {
                    const QString code = r.HCode.trimmed().isEmpty() ? OWN_PART : r.HCode;
                    // A new code completes the sub-account before it; its sums start at zero.
                    if (P.SubSums.empty() || P.SubSums.back().HCode != code) {
                        // Blank codes fold into OWN_PART before this comparison, so all blank-code
                        // records of an account join one entry.
                        P.SubSums.emplace_back();
                        P.SubSums.back().HCode = code;
                    }
                    TDirectSubSums& sub = P.SubSums.back();
                    sub.HName = r.HName;
                    sub.Kar[m] += d;
                    sub.Kas[m] += c;
                }
            }
    } else {
        // Each period appears once in the grouped result, so assigning is enough.
        QStringList l{SUM_MONTHS_1, SUM_MONTHS_2, QStringLiteral("FROM KAMOKU_MS"),
                      QStringLiteral("WHERE (KCODE=:KCODE)")};
        addFilter(l, S.Filter, true);
        l << QStringLiteral("GROUP BY MNUM") << QStringLiteral("ORDER BY MNUM");
        fb::Sql& q = P.Statements.get(l);
        q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
        S.Filter.bind(q);
        q.execQuery();
        while (!q.eof()) {
            const int m = period(q, context);
            S.KarSum[m] = debit(q, set.ZeiKbn);
            S.KasSum[m] = credit(q, set.ZeiKbn);
            q.next();
        }
        q.close();
    }

    // 8, 9. Allocation of the common department and the tax sums.
    const int taxKind = taxKindOfAccount(S, P.KCode);
    if (allocate) {
        // The common department's own sums are weighted period by period with that period's ratio.
        if (set.BCODE == COMMON_DEPARTMENT) {
            for (int j = 1; j <= 16; ++j) {
                S.KarSum[j] = fnHaibunWeight(S.KarSum[j], S.Haibun[j]);
                S.KasSum[j] = fnHaibunWeight(S.KasSum[j], S.Haibun[j]);
            }
            if (taxKind != 0)
                pcAddTaxSums(S, taxKind, COMMON_DEPARTMENT, true);
        } else {
            // The common department's sums for this account are weighted and added to the
            // department's own.
            QStringList l{SUM_MONTHS_1, SUM_MONTHS_2, QStringLiteral("FROM KAMOKU_MS"),
                          QStringLiteral("WHERE (BCODE=:BCODE) AND (KCODE=:KCODE)")};
            addFilter(l, S.SFilter, false);
            l << QStringLiteral("GROUP BY MNUM") << QStringLiteral("ORDER BY MNUM");
            fb::Sql& q = P.Statements.get(l);
            q.paramByName(QStringLiteral("BCODE")).setString(COMMON_DEPARTMENT);
            q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
            S.SFilter.bind(q);
            q.execQuery();
            while (!q.eof()) {
                const int m = period(q, context);
                S.KarSum[m] += fnHaibunWeight(debit(q, set.ZeiKbn), S.Haibun[m]);
                S.KasSum[m] += fnHaibunWeight(credit(q, set.ZeiKbn), S.Haibun[m]);
                q.next();
            }
            q.close();
            // Under allocation in another department, tax sums are added for both the common
            // department and the setting's department.
            if (taxKind != 0) {
                pcAddTaxSums(S, taxKind, COMMON_DEPARTMENT, true);
                pcAddTaxSums(S, taxKind, set.BCODE, false);
            }
        }
    } else if (taxKind != 0) {
        // Without allocation, tax sums come only from the setting's department.
        pcAddTaxSums(S, taxKind, set.BCODE, false);
    }

    // 10, 11. Into the row.
    TBALANCE& row = P.Rows[P.Row];
    // Adding lets accounts sharing a layout line, and later accumulate passes, build up one row.
    // The sign applies to the opening only, not to the period sums.
    row.KAISIZAN += total * P.Sign;
    row.TOUKI_KISHU = row.KAISIZAN;
    row.KAISIZAN_A[0] = row.KAISIZAN;
    for (int m = 1; m <= 16; ++m) {
        row.KARSUM[m] += S.KarSum[m];
        row.KASSUM[m] += S.KasSum[m];
    }
    // The balances are rebuilt from the totals so far, with the row's DAC, which step 3 may have
    // replaced with BLDAC.
    recompute(row.KARSUM, row.KASSUM, row.EZANDAKA, row.TZANDAKA, row.KAISIZAN, row.KAMOKU.DAC);
}

void TDirectSteps::pcReadHojoUtiwake(TDirectPass& P)
{
    TDirectPassState& S = P.State;
    const TCalcSisanhyoSettingRec& set = S.Setting;
    TBALANCE& row = P.Rows[P.Row];
    const bool build = P.Mode == 1;
    // Layouts 1 to 4 get an empty breakdown on the build pass; an accumulate pass leaves it as it
    // is.
    if (set.LayoutKbn != 0) {
        // The layout lines have no breakdown.
        if (build) {
            row.HOJONUM = 0;
            row.HOJOUTIWAKE.setLength(0);
        }
        return;
    }
    const QString context = QStringLiteral(u"科目%1の補助科目の読込中").arg(P.KCode);
    checkTaxKind(set.ZeiKbn, context);

    // 1. Whether the account has sub-accounts other than its own part (read with its
    // opening).
    const int count = P.SubCount;
    // 2, 3. The build pass starts the breakdown afresh.
    if (build) {
        // This runs before the count test, so a build pass never keeps an earlier breakdown, not
        // even for an account without sub-accounts.
        row.HOJONUM = 0;
        row.HOJOUTIWAKE.setLength(0);
    }
    // SubCount comes from this account's amount step, which must have run first. Zero means no
    // breakdown at all, not even the own part.
    if (count == 0)
        return;

    // 5, 6. The sums of every sub-account of the master, grouped by code, as the amount
    // step read them.
    std::vector<TDirectSubSums>& subs = P.SubSums;

    // Only codes whose records joined HOJOMST are in SubSums, so sub-accounts missing from the
    // master get no entry.
    const bool allocate = set.BumonHaifu == 1;
    for (TDirectSubSums& sub : subs) {
        // 7. Its own opening (read with the account's).
        {
            const auto it = P.SubOpenings.find(sub.HCode);
            // A code with no opening in the balance master starts from zero.
            sub.Opening = it == P.SubOpenings.end() ? Currency() : it->second;
        }
        // 8. The common department's share.
        if (allocate) {
            // The opening ratio comes from the start month. Unlike the account step, it is applied
            // whenever allocation is on.
            const THaibunRatio openingRatio = S.Haibun[openingRatioIndex(context)];
            if (set.BCODE == COMMON_DEPARTMENT) {
                // When the setting's department is the common one, the sub-account's own figures
                // are weighted in place.
                sub.Opening = fnHaibunWeight(sub.Opening, openingRatio);
                for (int j = 1; j <= 16; ++j) {
                    sub.Kar[j] = fnHaibunWeight(sub.Kar[j], S.Haibun[j]);
                    sub.Kas[j] = fnHaibunWeight(sub.Kas[j], S.Haibun[j]);
                }
            } else {
                // Otherwise the sub-account's common-department opening and sums are read,
                // weighted and added. The statement text is the same for every sub-account, so it
                // is prepared once per pass.
                QStringList l{SUM_OPENING, QStringLiteral("FROM KAMOKU_SZ"),
                              QStringLiteral("WHERE (BCODE=:BCODE) AND (KCODE=:KCODE) AND (HCODE=:HCODE)")};
                addFilter(l, S.SFilter, false);
                fb::Sql& q3 = P.Statements.get(l);
                q3.paramByName(QStringLiteral("BCODE")).setString(COMMON_DEPARTMENT);
                q3.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
                q3.paramByName(QStringLiteral("HCODE")).setString(sub.HCode);
                S.SFilter.bind(q3);
                q3.execQuery();
                sub.Opening += fnHaibunWeight(opening(q3, set.ZeiKbn), openingRatio);
                q3.close();

                QStringList m{SUM_MONTHS_1, SUM_MONTHS_2, QStringLiteral("FROM KAMOKU_MS"),
                              QStringLiteral("WHERE (BCODE=:BCODE) AND (KCODE=:KCODE) AND (HCODE=:HCODE)")};
                addFilter(m, S.SFilter, false);
                m << QStringLiteral("GROUP BY MNUM") << QStringLiteral("ORDER BY MNUM");
                fb::Sql& qm = P.Statements.get(m);
                qm.paramByName(QStringLiteral("BCODE")).setString(COMMON_DEPARTMENT);
                qm.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
                qm.paramByName(QStringLiteral("HCODE")).setString(sub.HCode);
                S.SFilter.bind(qm);
                qm.execQuery();
                while (!qm.eof()) {
                    const int p = period(qm, context);
                    sub.Kar[p] += fnHaibunWeight(debit(qm, set.ZeiKbn), S.Haibun[p]);
                    sub.Kas[p] += fnHaibunWeight(credit(qm, set.ZeiKbn), S.Haibun[p]);
                    qm.next();
                }
                qm.close();
            }
        }

        // 9, 10. The entry: the account's own part only when it has figures.
        if (sub.HCode == OWN_PART) {
            // Debits and credits are added, not netted, so offsetting movements still count. An
            // opening of 0 with 100 debit and 100 credit gives 200, and the own part is kept.
            Currency sum = sub.Opening;
            for (int m = 1; m <= 16; ++m)
                sum += sub.Kar[m] + sub.Kas[m];
            if (sum.isZero())
                continue;
            // The own part's entry shows the account's name.
            sub.HName = row.KAMOKU.KNAME;
        }
        if (build) {
            THOJOUTIWAKE e;
            addEntry(row, e, sub, P.Sign);
            row.HOJOUTIWAKE.append(std::move(e));
            // The entry count is kept equal to the length of the breakdown.
            row.HOJONUM = row.HOJOUTIWAKE.length();
        } else {
            // An accumulate pass adds to the entry with the same code. A code the build pass did
            // not create is dropped.
            for (int i = 0; i < row.HOJOUTIWAKE.length(); ++i)
                if (row.HOJOUTIWAKE[i].HCODE == sub.HCode) {
                    addEntry(row, row.HOJOUTIWAKE[i], sub, P.Sign);
                    break;
                }
        }
    }
}
