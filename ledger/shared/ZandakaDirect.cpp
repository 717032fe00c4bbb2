// The direct balance reading: past balances, budgets and actual figures added to the rows
// straight from the balance tables, pass by pass.
#include "ledger/shared/ZandakaDirect.h"

#include "common/AccInf.h"
#include "common/DatabaseSeams.h"
#include "common/Periods.h"
#include "common/QueryFactory.h"
#include "ledger/shared/DirectFilters.h"
#include "ledger/shared/DirectPass.h"
#include "ledger/shared/HaibunWeight.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/PastYearSlots.h"
#include "ledger/shared/StatementParams.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The sub-account code of the KAKOZAN records that hold the allocation ratios; the ratio statement
// selects with it in place of the pass's own sub-account.
const QString RATIO_RECORD = QStringLiteral(" ");
// The first account row of the medical layout.
constexpr int ZANDAKA_MEDICAL_STARTNUM = 61;

std::unique_ptr<fb::Sql> newZandakaSql()
{
    // A null statement becomes fb::Error, so callers never receive a null pointer.
    std::unique_ptr<fb::Sql> s = fnNewSql(QStringLiteral("ACCDAT"), true);
    if (!s)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    return s;
}

fb::Transaction& snapshotTransaction()
{
    // Without database seams there is no snapshot transaction to run in, and the reading stops
    // with the same error as a missing statement.
    IDatabaseSeams* dm = databaseSeams();
    if (!dm)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    return dm->datSnapshotTransaction();
}

QString twoDigit(const char* prefix, int n)
{
    // twoDigit("ZAN", 5) gives "ZAN05"; the statements name their columns this way and the readers
    // fetch fields by the same names.
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The tax mode a pass reads with: the setting's, or for the financial-statement layouts
// that follow the previous year's treatment the data set's previous-year tax mode.
int passTaxMode(const TCalcSisanhyoSettingRec& S)
{
    // Layouts 3 and 4 with ZenkiZeiAtukai 0 read with AccInf.TAXDEFUH_A[2]; every other case uses
    // the setting's ZeiKbn.
    if ((S.LayoutKbn == 3 || S.LayoutKbn == 4) && S.ZenkiZeiAtukai == 0)
        return AccInf.TAXDEFUH_A[2];
    return S.ZeiKbn;
}

void checkZandakaSetting(const TCalcSisanhyoSettingRec& S)
{
    // Both failures carry the department frame; the tax check comes first, so a setting wrong in
    // both reports the tax kind.
    const QString context = QStringLiteral(u"部門「%1」の残高の集計中").arg(S.BCODE);
    const int tax = passTaxMode(S);
    if (tax != 0 && tax != 1)
        throw ELedgerError(context, ledgerTaxKindText(tax));
    checkLedgerRange(S.LayoutKbn, 0, 4, QStringLiteral(u"レイアウト"), context);
}

// The four period lines of the past balances by tax mode ("SUM(KOMIZAN_1) AS ZAN01,...").
QStringList pastPeriodLines(int ATax)
{
    // Tax 0 sums KOMIZAN_n, any other the NUKIZAN_n columns; four lines of four sums, ZAN01 to
    // ZAN16, with commas after the first three so a FROM line can follow.
    const QString column = ATax == 0 ? QStringLiteral("KOMIZAN_") : QStringLiteral("NUKIZAN_");
    QStringList lines;
    for (int q = 0; q < 4; ++q) {
        QStringList parts;
        for (int n = q * 4 + 1; n <= q * 4 + 4; ++n)
            parts << QStringLiteral("SUM(%1%2) AS %3").arg(column).arg(n).arg(twoDigit("ZAN", n));
        lines << parts.join(QLatin1Char(',')) + (q < 3 ? QStringLiteral(",") : QString());
    }
    return lines;
}

QStringList ratioLines()
{
    // The first line is a placeholder that readPastBalances replaces to add SCODE; each ratio
    // column is multiplied by 0.01 and read back as text through THaibunRatio::fromText.
    QStringList lines{QStringLiteral("SELECT NENDO,")};
    for (int q = 0; q < 4; ++q) {
        QStringList parts;
        for (int n = q * 4 + 1; n <= q * 4 + 4; ++n)
            parts << QStringLiteral("HAIBUN_%1*0.01 AS %2").arg(n).arg(twoDigit("HAIBUN", n));
        lines << parts.join(QLatin1Char(',')) + (q < 3 ? QStringLiteral(",") : QString());
    }
    return lines;
}

QString qualified(const TCodeFilter& f, const QString& column, const QString& alias)
{
    // Prefixes the column name with the alias wherever it appears in the condition, so the filter
    // refers to KAMOKU_MS in the statement that joins KAMOKUMST.
    QString c = f.Condition;
    return c.replace(column, alias + QLatin1Char('.') + column);
}

// One pass of the direct balance reading: its setting, filters, statements and the row,
// sub-account line and sign of the current master record.
struct TZandakaPass {
    // A reference: every pass writes into the caller's rows, so passes run in sequence add onto
    // one another.
    rtl::DynArray<TBALANCE>& Rows;
    TCalcSisanhyoSettingRec Setting;
    int Tax = 0;
    TCodeFilter SFilter, BFilter, Filter;
    TPassStatements Statements;
    // Replaced by the medical first row when the data set is of that type.
    int FirstRow = KAMOKU_STARTNUM;
    QString KCode, HCode;
    // Set by findZandakaRow; -1 while no row is found.
    int Row = 0;
    int Line = -1; // the sub-account line of the row, -1 for none
    // Set by setZandakaSign; -1 takes the account's amounts off its line.
    int Sign = 1;

    int layout() const { return Setting.LayoutKbn; }
    QString context() const { return QStringLiteral(u"科目%1（補助「%2」）の残高の読込中").arg(KCode, HCode); }

    template <class F>
    void onRowAndLine(F&& f)
    {
        // The row and its sub-account line receive the same amounts, so a line's figures stay part
        // of its row's.
        f(Rows[Row]);
        if (Line >= 0)
            f(Rows[Row].HOJOUTIWAKE[Line]);
    }

    void readPastBalances();
    void readBudgets();
};

// One NENDO group of KAKOZAN: Opening from SUM(KISHU), Moves from ZAN01 to ZAN16.
struct TPastYear {
    int Year = 0;
    Currency Opening;
    rtl::Array<Currency, 1, 16> Moves;
};

void TZandakaPass::readPastBalances()
{
    // Only the standard layout filters on the sub-account; the statement layouts sum all
    // sub-accounts of the account.
    const bool standard = layout() == 0;
    QStringList l{QStringLiteral("SELECT NENDO,SUM(KISHU) AS KAISIZAN,")};
    l << pastPeriodLines(Tax) << QStringLiteral("FROM KAKOZAN") << QStringLiteral("WHERE (KCODE=:KCODE)");
    if (standard)
        l << QStringLiteral("AND (HCODE=:HCODE)");
    if (!Filter.empty())
        l << QStringLiteral(" AND ") + Filter.Condition;
    // GROUP BY NENDO yields at most one record per year, in year order.
    l << QStringLiteral("GROUP BY NENDO") << QStringLiteral("ORDER BY NENDO");

    // The years are read first: an allocating pass runs its own statements for each.
    std::vector<TPastYear> years;
    {
        fb::Sql& q = Statements.get(l);
        q.paramByName(QStringLiteral("KCODE")).setString(KCode);
        if (standard)
            q.paramByName(QStringLiteral("HCODE")).setString(HCode);
        Filter.bind(q);
        q.execQuery();
        while (!q.eof()) {
            TPastYear y;
            y.Year = q.fieldByName(QStringLiteral("NENDO")).asInteger();
            y.Opening = q.fieldByName(QStringLiteral("KAISIZAN")).asCurrency();
            for (int n = 1; n <= 16; ++n)
                y.Moves[n] = q.fieldByName(twoDigit("ZAN", n)).asCurrency();
            years.push_back(y);
            q.next();
        }
        q.close();
    }

    for (TPastYear& y : years) {
        // A year outside 0 to 2 stops the reading with the account's frame.
        checkLedgerRange(y.Year, 0, 2, QStringLiteral(u"年度"), context());
        // A current-year record is skipped when entries start in the first month, as
        // fnPastYearCounts decides.
        if (!fnPastYearCounts(y.Year))
            continue;
        if (Setting.BumonHaifu == 1) {
            // The common department's share, branch by branch: each branch's department "00"
            // is weighted by the ratios of that branch's own ratio record, so that a reading
            // of several branches gives the sum of the branches' readings. The common
            // department's own pass keeps its share in place of its amounts; any other adds it.
            std::map<QString, rtl::Array<THaibunRatio, 1, 16>> ratios; // by branch
            {
                QStringList r = ratioLines();
                // Adds SCODE to the select list; with no GROUP BY, each ratio record of the year
                // comes back separately.
                r[0] = QStringLiteral("SELECT NENDO,SCODE,");
                r << QStringLiteral("FROM KAKOZAN")
                  << QStringLiteral("WHERE (NENDO=:NENDO) AND (KCODE=:KCODE) AND (HCODE=:HCODE)");
                if (!Filter.empty())
                    r << QStringLiteral(" AND ") + Filter.Condition;
                r << QStringLiteral("ORDER BY NENDO");
                fb::Sql& q = Statements.get(r);
                q.paramByName(QStringLiteral("NENDO")).setInteger(y.Year);
                q.paramByName(QStringLiteral("KCODE")).setString(KCode);
                // Always filtered on the ratio record's sub-account, in every layout, since ratios
                // are not kept per sub-account.
                q.paramByName(QStringLiteral("HCODE")).setString(RATIO_RECORD);
                Filter.bind(q);
                q.execQuery();
                // The last record of a branch stands.
                while (!q.eof()) {
                    // operator[] creates the branch's entry on first sight; later records
                    // overwrite it.
                    rtl::Array<THaibunRatio, 1, 16>& ratio = ratios[q.fieldByName(QStringLiteral("SCODE")).asString()];
                    for (int n = 1; n <= 16; ++n)
                        ratio[n] = THaibunRatio::fromText(q.fieldByName(twoDigit("HAIBUN", n)).asString());
                    q.next();
                }
                q.close();
            }

            // The common department's sums per branch: BCODE is fixed to "00", so only the
            // facility filter applies and the department filter is left out.
            QStringList c{QStringLiteral("SELECT SCODE,SUM(KISHU) AS KAISIZAN,")};
            c << pastPeriodLines(Tax) << QStringLiteral("FROM KAKOZAN")
              << QStringLiteral("WHERE (NENDO=:NENDO) AND (KCODE=:KCODE)");
            if (standard)
                c << QStringLiteral("AND (HCODE=:HCODE)");
            if (!SFilter.empty())
                c << QStringLiteral(" AND ") + SFilter.Condition;
            c << QStringLiteral("AND (BCODE=:BCODE)") << QStringLiteral("GROUP BY SCODE");
            fb::Sql& s = Statements.get(c);
            s.paramByName(QStringLiteral("NENDO")).setInteger(y.Year);
            s.paramByName(QStringLiteral("KCODE")).setString(KCode);
            if (standard)
                s.paramByName(QStringLiteral("HCODE")).setString(HCode);
            SFilter.bind(s);
            s.paramByName(QStringLiteral("BCODE")).setString(COMMON_DEPARTMENT);
            s.execQuery();
            TPastYear share;
            while (!s.eof()) {
                // A branch without a ratio record shares out nothing.
                const auto found = ratios.find(s.fieldByName(QStringLiteral("SCODE")).asString());
                if (found != ratios.end()) {
                    const rtl::Array<THaibunRatio, 1, 16>& ratio = found->second;
                    // The opening is weighted with the first period's ratio; each period's
                    // movement uses its own period's ratio.
                    share.Opening += fnHaibunWeight(s.fieldByName(QStringLiteral("KAISIZAN")).asCurrency(), ratio[1]);
                    for (int n = 1; n <= 16; ++n)
                        share.Moves[n] += fnHaibunWeight(s.fieldByName(twoDigit("ZAN", n)).asCurrency(), ratio[n]);
                }
                s.next();
            }
            s.close();
            if (Setting.BCODE == COMMON_DEPARTMENT) {
                y.Opening = Currency();
                for (int n = 1; n <= 16; ++n)
                    y.Moves[n] = Currency();
            }
            y.Opening += share.Opening;
            for (int n = 1; n <= 16; ++n)
                y.Moves[n] += share.Moves[n];
        }

        // The slots of the year: the current year's periods before entries start, or the
        // sixteen periods of a previous year.
        const TPastYearSlots yearSlots = fnPastYearSlots(y.Year);
        // When entries start in the first month, year 1 gives First -15 and Count 16 (slots -15 to
        // 0), and year 2 gives slots -31 to -16.
        const int first = yearSlots.First, count = yearSlots.Count;
        // The sign applies to the opening here and to each movement below.
        const Currency o = y.Opening * Sign;
        onRowAndLine([&](auto& t) {
            // KAISIZAN_A is indexed by the year, 0 to 2.
            t.KAISIZAN_A[y.Year] += o;
            if (y.Year == 0)
                t.TOUKI_KISHU += o;
            // Year 2's opening also goes to slot -32, the one before its first period at -31.
            if (y.Year == 2)
                t.TZANDAKA[-32] += o;
            // Running balance: the first slot adds the opening plus its movement; each later slot
            // is recomputed as the previous balance plus its own movement. Opening 100 with
            // movements 10 and 20 gives 110 then 130 on empty slots.
            for (int i = 1; i <= count; ++i) {
                const int k = first + i - 1;
                const Currency m = y.Moves[i] * Sign;
                t.EZANDAKA[k] += m;
                if (i == 1)
                    t.TZANDAKA[k] += o + m;
                else
                    t.TZANDAKA[k] = t.TZANDAKA[k - 1] + t.EZANDAKA[k];
            }
        });
    }
}

void TZandakaPass::readBudgets()
{
    const bool standard = layout() == 0;
    // JISSEKI: with RW_JISSEKI_KBN 0 it is derived per account DAC (KAR minus KAS for DAC 1 and 4,
    // the reverse for 2 and 3, 0 otherwise); with 1 the stored RW_JISSEKI is taken; any other
    // value gives 0.
    QStringList l{
        QStringLiteral("SELECT MS.MNUM,SUM(MS.BYOSAN) AS YOSAN1,SUM(MS.BYOSAN2) AS YOSAN2,SUM(MS.BYOSAN3) AS YOSAN3,"),
        QStringLiteral("SUM(CASE MS.RW_JISSEKI_KBN"), QStringLiteral("    WHEN 0 THEN"),
        QStringLiteral("      (CASE KM.DAC")};
    // Tax 0 adds the NUK and TAX columns; any other mode takes NUK less IKKATSU.
    if (Tax == 0)
        l << QStringLiteral("       WHEN 1 THEN (MS.KAR_NUK+MS.KAR_TAX)-(MS.KAS_NUK+MS.KAS_TAX)")
          << QStringLiteral("       WHEN 2 THEN (MS.KAS_NUK+MS.KAS_TAX)-(MS.KAR_NUK+MS.KAR_TAX)")
          << QStringLiteral("       WHEN 3 THEN (MS.KAS_NUK+MS.KAS_TAX)-(MS.KAR_NUK+MS.KAR_TAX)")
          << QStringLiteral("       WHEN 4 THEN (MS.KAR_NUK+MS.KAR_TAX)-(MS.KAS_NUK+MS.KAS_TAX)");
    else
        l << QStringLiteral("       WHEN 1 THEN (MS.KAR_NUK-MS.KAR_IKKATSU)-(MS.KAS_NUK-MS.KAS_IKKATSU)")
          << QStringLiteral("       WHEN 2 THEN (MS.KAS_NUK-MS.KAS_IKKATSU)-(MS.KAR_NUK-MS.KAR_IKKATSU)")
          << QStringLiteral("       WHEN 3 THEN (MS.KAS_NUK-MS.KAS_IKKATSU)-(MS.KAR_NUK-MS.KAR_IKKATSU)")
          << QStringLiteral("       WHEN 4 THEN (MS.KAR_NUK-MS.KAR_IKKATSU)-(MS.KAS_NUK-MS.KAS_IKKATSU)");
    l << QStringLiteral("       ELSE 0") << QStringLiteral("      END)")
      << QStringLiteral("    WHEN 1 THEN MS.RW_JISSEKI") << QStringLiteral("    ELSE 0")
      << QStringLiteral("   END) AS JISSEKI,") << QStringLiteral("SUM(MS.RW_JISSEKI_KBN) AS JISSEKI_KBN")
      << QStringLiteral("FROM KAMOKU_MS MS") << QStringLiteral("INNER JOIN KAMOKUMST KM ON (MS.KCODE=KM.KCODE)")
      << QStringLiteral("WHERE (MS.KCODE=:KCODE)");
    if (standard)
        l << QStringLiteral("AND (MS.HCODE=:HCODE)");
    if (!SFilter.empty())
        l << QStringLiteral(" AND ") + qualified(SFilter, QStringLiteral("SCODE"), QStringLiteral("MS"));
    if (!BFilter.empty())
        l << QStringLiteral(" AND ") + qualified(BFilter, QStringLiteral("BCODE"), QStringLiteral("MS"));
    // One record per period number MNUM.
    l << QStringLiteral("GROUP BY MS.MNUM");

    // Periods without a record keep their initial value and add nothing.
    rtl::Array<Currency, 1, 16> b1, b2, b3, a;
    rtl::Array<int, 1, 16> c{};
    fb::Sql& q = Statements.get(l);
    q.paramByName(QStringLiteral("KCODE")).setString(KCode);
    if (standard)
        q.paramByName(QStringLiteral("HCODE")).setString(HCode);
    SFilter.bind(q);
    BFilter.bind(q);
    q.execQuery();
    while (!q.eof()) {
        const int p = q.fieldByName(QStringLiteral("MNUM")).asInteger();
        // A period number outside 1 to 16 stops the reading with the account's frame.
        checkLedgerRange(p, 1, 16, QStringLiteral(u"期間"), context());
        b1[p] = q.fieldByName(QStringLiteral("YOSAN1")).asCurrency();
        b2[p] = q.fieldByName(QStringLiteral("YOSAN2")).asCurrency();
        b3[p] = q.fieldByName(QStringLiteral("YOSAN3")).asCurrency();
        a[p] = q.fieldByName(QStringLiteral("JISSEKI")).asCurrency();
        c[p] = q.fieldByName(QStringLiteral("JISSEKI_KBN")).asInteger();
        q.next();
    }
    q.close();

    // A subtracted account of a statement line takes its budgets and actual figures off the
    // line as it does its balances.
    onRowAndLine([&](auto& t) {
        for (int i = 1; i <= 16; ++i)
            t.YOSAN[i] += b1[i] * Sign;
        // Statement layouts take only YOSAN; the three budget sets and the actual figures belong
        // to the standard layout.
        if (!standard)
            return;
        // The three budget sets fill periods 1 to 15 only.
        for (int i = 1; i <= 15; ++i) {
            t.PROYOSAN[0][i] += b1[i] * Sign;
            t.PROYOSAN[1][i] += b2[i] * Sign;
            t.PROYOSAN[2][i] += b3[i] * Sign;
        }
        // A closing period's actual figure belongs to the month before it.
        for (int i = 1; i <= 16; ++i) {
            // Periods 4, 8, 12 and 16 move to 3, 7, 11 and 15; the kinds are added unsigned while
            // the figures take the sign.
            const int target = i % 4 == 0 ? i - 1 : i;
            t.PROJISSEKI[target] += a[i] * Sign;
            t.PROJISSEKIKBN[target] += c[i];
        }
    });
}

QStringList masterStatement(int ALayout, const TCodeFilter& AFacility)
{
    // The standard layout reads each account and sub-account once from KAMOKU_VIEW, narrowed by
    // the facility filter, whose parameters the caller binds.
    if (ALayout == 0) {
        QStringList l{QStringLiteral("SELECT KCODE,HCODE,BPFLG"), QStringLiteral("FROM KAMOKU_VIEW")};
        if (!AFacility.empty())
            l << QStringLiteral("WHERE ") + AFacility.Condition;
        l << QStringLiteral("GROUP BY KCODE,HCODE,BPFLG") << QStringLiteral("ORDER BY KCODE,HCODE");
        return l;
    }
    // Layout 1 reads EXTERA4, 2 EXTERA3, 3 and 4 EXTERKS, each joined to KAMOKUMST through
    // KM.EXT1_ of the same suffix; only 3 and 4 add BLDAC, which setZandakaSign reads.
    const QString t = ALayout == 1 ? QStringLiteral("A4") : ALayout == 2 ? QStringLiteral("A3") : QStringLiteral("KS");
    const QString table = QStringLiteral("EXTER") + t;
    return {QStringLiteral("SELECT %1.REC,%1.KGROUP,%1.SUBREC,%1.KNAME1,KM.GROUPM1,KM.GROUPM2,KM.KCODE,KM.USERCODE,"
                           "KM.KNAME,KM.BPFLG,KM.DAC")
                    .arg(t) +
                (ALayout >= 3 ? QStringLiteral(",KM.BLDAC") : QString()),
            QStringLiteral("FROM %1 %2").arg(table, t),
            QStringLiteral("INNER JOIN KAMOKUMST KM ON (%1.REC=KM.EXT1_%1)").arg(t),
            QStringLiteral("ORDER BY %1.KGROUP,%1.SUBREC,KM.USERCODE").arg(t)};
}

// Layouts 1 to 4: whether the account has balance-master rows in the pass's scope.
bool hasZandakaRows(TZandakaPass& P)
{
    // Counts the account's balance-master rows under the combined facility and department filter;
    // no record or a count of 0 gives false.
    QStringList l{QStringLiteral("SELECT COUNT(*) AS RECCNT FROM KAMOKU_SZ"), QStringLiteral("WHERE (KCODE=:KCODE)")};
    if (!P.Filter.empty())
        l << QStringLiteral("AND ") + P.Filter.Condition;
    fb::Sql& q = P.Statements.get(l);
    q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
    P.Filter.bind(q);
    q.execQuery();
    const bool any = !q.eof() && q.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
    q.close();
    return any;
}

// Finds the row (and in the standard layout the sub-account line) of the master record.
// A record whose sub-account has no line of its own counts on the account row, as the
// procedures' records do.
bool findZandakaRow(TZandakaPass& P, fb::Sql& m)
{
    // Reset before the search, so a failed search leaves no row or line of the previous record.
    P.Row = -1;
    P.Line = -1;
    if (P.layout() == 0) {
        // The first row from FirstRow that holds the account wins; the loop stops once it is
        // found.
        for (int i = P.FirstRow; i <= P.Rows.high() && P.Row < 0; ++i)
            if (P.Rows[i].KAMOKU.KCODE == P.KCode)
                P.Row = i;
        if (P.Row < 0)
            return false;
        const TBALANCE& row = P.Rows[P.Row];
        // A line is looked for only when the row has sub-accounts; no match leaves Line at -1 and
        // the amounts on the row alone.
        if (row.HOJONUM > 0)
            for (int j = 0; j < row.HOJOUTIWAKE.length(); ++j)
                if (row.HOJOUTIWAKE[j].HCODE == P.HCode) {
                    P.Line = j;
                    break;
                }
        return true;
    }
    // Statement layouts match the row's GROUPM2 with KGROUP and WSUBREC with SUBREC; they never
    // set a sub-account line.
    const QString group = m.fieldByName(QStringLiteral("KGROUP")).asString();
    const int subrec = m.fieldByName(QStringLiteral("SUBREC")).asInteger();
    for (int i = P.FirstRow; i <= P.Rows.high(); ++i)
        if (P.Rows[i].KAMOKU.GROUPM2 == group && P.Rows[i].WSUBREC == subrec) {
            P.Row = i;
            return true;
        }
    return false;
}

// Financial-statement layouts: an account of credit nature on a line that also holds a used
// account of debit nature is subtracted from the line, which then takes its balance side.
void setZandakaSign(TZandakaPass& P, fb::Sql& m)
{
    // Layouts 0 to 2 always add.
    P.Sign = 1;
    if (P.layout() != 3 && P.layout() != 4)
        return;
    // Counts the used accounts of DAC 1 or 3 on the row's statement line (WMSTREC).
    fb::Sql& q = P.Statements.get({QStringLiteral("SELECT COUNT(KCODE) AS RECCNT FROM KAMOKUMST"),
                                   QStringLiteral("WHERE (EXT1_KS=:MSTREC) AND (USE>0) AND (DAC=1 OR DAC=3)")});
    q.paramByName(QStringLiteral("MSTREC")).setInteger(P.Rows[P.Row].WMSTREC);
    q.execQuery();
    const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
    q.close();
    const int dac = m.fieldByName(QStringLiteral("DAC")).asInteger();
    // A DAC 2 or 4 account on such a line turns the row's DAC into its BLDAC, which later accounts
    // of the row also see, and is subtracted.
    if ((dac == 2 || dac == 4) && count > 0) {
        P.Rows[P.Row].KAMOKU.DAC = m.fieldByName(QStringLiteral("BLDAC")).asInteger();
        P.Sign = -1;
    }
}

template <class T>
void cutBackYear(T& t, int AKikan, int AFirstSlot, int ALastSlot)
{
    // Slots from the short year's period to the one before the year's last slot are cleared; the
    // last slot keeps its balance and takes the movement since the slot before the first cleared.
    // With k2 12, slots -20 to -17 are cleared and EZANDAKA[-16] becomes TZANDAKA[-16] minus
    // TZANDAKA[-21].
    for (int k = AKikan + AFirstSlot; k <= ALastSlot; ++k) {
        t.EZANDAKA[k] = Currency();
        t.TZANDAKA[k] = Currency();
    }
    t.EZANDAKA[ALastSlot + 1] = t.TZANDAKA[ALastSlot + 1] - t.TZANDAKA[AKikan + AFirstSlot - 1];
}

// An earlier year shorter than twelve months ends in its last period: the slots after it
// are emptied and the last slot of the year takes the movement since then.
void cutBackShortYears(rtl::DynArray<TBALANCE>& Rows)
{
    // k2 is taken from KISHU_A[3] and [2], k1 from [2] and [1]; only values 1 to 15 cut a year,
    // anything else leaves it whole.
    const int k2 = fnKikanOfDate(AccInf.SIME, AccInf.KISHU_A[3], AccInf.KISHU_A[2]);
    const int k1 = fnKikanOfDate(AccInf.SIME, AccInf.KISHU_A[2], AccInf.KISHU_A[1]);
    const auto cut = [&](auto& t) {
        if (k2 >= 1 && k2 <= 15)
            cutBackYear(t, k2, -32, -17);
        if (k1 >= 1 && k1 <= 15)
            cutBackYear(t, k1, -16, -1);
    };
    for (int i = 0; i <= Rows.high(); ++i) {
        TBALANCE& row = Rows[i];
        cut(row);
        // Only the first HOJONUM lines are cut, bounded by the array's length.
        const int lines = std::min(row.HOJONUM, static_cast<int>(row.HOJOUTIWAKE.length()));
        for (int j = 0; j < lines; ++j)
            cut(row.HOJOUTIWAKE[j]);
    }
}

void pcReadZandakaDirectPass(rtl::DynArray<TBALANCE>& Rows, const TCalcSisanhyoSettingRec& ASetting)
{
    // Checked first, so a bad setting raises before any transaction or statement is used.
    checkZandakaSetting(ASetting);
    // The pass reads within the snapshot transaction, committed once the master loop has finished.
    fb::TransactionGuard guard(snapshotTransaction(), fb::EndRule::Commit);
    // Two statements: the master loop keeps its cursor open while the filters are built with the
    // second one.
    std::unique_ptr<fb::Sql> master = newZandakaSql(), aux = newZandakaSql();

    TZandakaPass P{Rows, ASetting};
    P.Tax = passTaxMode(ASetting);
    // The medical data type starts its account rows at 61, every other at the general first row.
    P.FirstRow = AccInf.ZaimuDataType == brztDunholt ? ZANDAKA_MEDICAL_STARTNUM : KAMOKU_STARTNUM;
    P.SFilter = fnMakeCodeFilter(QStringLiteral("SCODE"), ASetting, *aux);
    P.BFilter = fnMakeCodeFilter(QStringLiteral("BCODE"), ASetting, *aux);
    // The pass filter holds both the facility and the department condition.
    P.Filter = P.SFilter && P.BFilter;

    fb::Sql& m = *master;
    m.setSql(masterStatement(P.layout(), P.SFilter).join(QLatin1Char('\n')));
    // Only the standard layout's master statement carries the facility filter.
    if (P.layout() == 0)
        P.SFilter.bind(m);
    m.execQuery();
    while (!m.eof()) {
        P.KCode = m.fieldByName(QStringLiteral("KCODE")).asString();
        P.HCode = P.layout() == 0 ? m.fieldByName(QStringLiteral("HCODE")).asString() : QString();
        // Statement layouts first need balance-master rows in scope; only records that find a row
        // get their sign, past balances and, for BPFLG "P", budgets.
        if ((P.layout() == 0 || hasZandakaRows(P)) && findZandakaRow(P, m)) {
            setZandakaSign(P, m);
            P.readPastBalances();
            if (m.fieldByName(QStringLiteral("BPFLG")).asString() == QStringLiteral("P"))
                P.readBudgets();
        }
        m.next();
    }
    m.close();
    guard.commit();
    // Run after every account, over all rows and their lines.
    cutBackShortYears(Rows);
}

// What the allocation passes supply again: budgets, actual figures, the openings of the
// earlier years and, when entries start after the first month, the current opening; and
// the period slots the past balances fill (the two earlier years, the current periods
// before entries start), so that no past balance is counted twice.
template <class T>
void clearZandakaFigures(T& t, int AFirstEntryPeriod)
{
    // The earlier openings, budgets and actual figures are always cleared; the current opening
    // only when entries start after the first month, since otherwise no pass adds it again.
    t.KAISIZAN_A[1] = Currency();
    t.KAISIZAN_A[2] = Currency();
    t.YOSAN.fill(Currency());
    for (int y = 0; y <= 2; ++y)
        t.PROYOSAN[y].fill(Currency());
    t.PROJISSEKI.fill(Currency());
    t.PROJISSEKIKBN.fill(0);
    if (AccInf.KAISINO > 1) {
        t.TOUKI_KISHU = Currency();
        t.KAISIZAN_A[0] = Currency();
    }
    // Clears from slot -32 up to the period before entries start, the slots the past balances
    // fill.
    for (int k = -32; k <= AFirstEntryPeriod - 1; ++k) {
        t.EZANDAKA[k] = Currency();
        t.TZANDAKA[k] = Currency();
    }
}

} // namespace

void pcReadZandakaDirect(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>&, TCalcSisanhyoSettingRec ASetting)
{
    checkZandakaSetting(ASetting);

    // In the standard layout with a later start month, each row's and line's current opening is
    // cleared before the pass, which adds year 0's opening into it.
    if (ASetting.LayoutKbn == 0 && AccInf.KAISINO > 1)
        for (int i = 0; i <= Rows.high(); ++i) {
            TBALANCE& row = Rows[i];
            row.TOUKI_KISHU = Currency();
            const int lines = std::min(row.HOJONUM, static_cast<int>(row.HOJOUTIWAKE.length()));
            for (int j = 0; j < lines; ++j)
                row.HOJOUTIWAKE[j].TOUKI_KISHU = Currency();
        }

    // A first pass with the caller's setting; only an allocating reading of balance type 6 goes
    // on.
    pcReadZandakaDirectPass(Rows, ASetting);
    if (ASetting.BumonHaifu != 1 || ASetting.BalanceType != 6)
        return;

    // At least period 1, so the clearing never reaches into the entry periods.
    const int firstEntryPeriod = std::max(fnMonthToKikan(AccInf.KAISINO - 1), 1);
    for (int i = 0; i <= Rows.high(); ++i) {
        TBALANCE& row = Rows[i];
        // Every line of the row is cleared here, across the array's full length.
        clearZandakaFigures(row, firstEntryPeriod);
        for (int j = 0; j < row.HOJOUTIWAKE.length(); ++j)
            clearZandakaFigures(row.HOJOUTIWAKE[j], firstEntryPeriod);
    }

    fb::TransactionGuard guard(snapshotTransaction(), fb::EndRule::Commit);
    // The setting's BCODE serves as the group whose departments are read.
    const auto [facilities, departments] = fnFacilityDepartments(*newZandakaSql(), ASetting.BCODE);
    for (const QString& facility : facilities)
        for (const QString& department : departments) {
            TCalcSisanhyoSettingRec pass = ASetting;
            pass.SCODE = facility;
            pass.SGROUP = 1;
            pass.BCODE = department;
            pass.BGROUP = 1;
            // Each facility and department pass narrows to one code of each and adds onto the
            // cleared rows; with BumonHaifu still 1, each pass shares out its branch's common
            // department.
            pcReadZandakaDirectPass(Rows, pass);
        }
    guard.commit();
}
