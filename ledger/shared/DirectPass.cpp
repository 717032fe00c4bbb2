// One pass of the direct trial balance: its statements and the placing of its accounts.
#include "ledger/shared/DirectPass.h"

#include "common/AccInf.h"
#include "common/DatabaseSeams.h"
#include "common/QueryFactory.h"
#include "common/TextColumns.h"
#include "ledger/shared/DirectSteps.h"
#include "ledger/shared/KojinGroups.h"
#include "ledger/shared/LayoutTables.h"
#include "ledger/shared/LedgerError.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace {

// The steps that setDirectPassSteps installs. This file does not own them, and while the pointer
// is null directPassSteps() hands out the engine's general steps instead.
IDirectPassSteps* g_steps = nullptr;

// The first account row of the medical layout.
constexpr int MEDICAL_STARTNUM = 61;

// The engine's medical variant (data kind 3 with code kind 1), as the readings decide it.
bool medicalData() { return AccInf.ZaimuDataType == brztDunholt; }

std::unique_ptr<fb::Sql> newSql()
{
    // A null statement means the ACCDAT data set is not open. It becomes an fb::Error here, so no
    // caller ever dereferences a null pointer.
    std::unique_ptr<fb::Sql> s = fnNewSql(QStringLiteral("ACCDAT"), true);
    if (!s)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    return s;
}

// Reads a column as text by its Latin-1 name from the statement's current record.
QString field(fb::Sql& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); }

int intField(fb::Sql& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).asInteger(); }

void checkRow(const TDirectPass& P, int i)
{
    // This guards the index against both arrays at once, because a row and its sort key share one
    // index. For example, with Rows.high() 199 and SortKeys.high() 150, index 151 raises
    // ELedgerError naming the account before anything is written.
    if (i < 0 || i > P.Rows.high() || i > P.SortKeys.high())
        throw ELedgerError(QStringLiteral(u"科目%1の配置中").arg(P.KCode),
                           ledgerRowOrKeyOutsideText(i, P.Rows.high(), P.SortKeys.high()));
}

QStringList mainStatement(int layout, const TCodeFilter& facility, TCodeFilter& bound)
{
    // The account query for the layout, returned as lines. bound receives the filter whose
    // parameters the caller must bind, and it stays empty when no filter went into the text. For
    // non-medical data the GROUPR and GROUPM3 columns are aliases of GROUPM1 and GROUPM2, so
    // placeBuild can read the same column names in either variant.
    const bool medical = medicalData();
    QStringList l;
    if (layout == 0) {
        // The accounts that have balance rows of an existing branch, department and
        // sub-account: each account is asked once whether it has any.
        l << QStringLiteral("SELECT KM.GROUPM1,KM.GROUPM2")
          << (medical ? QStringLiteral(",KM.GROUPR1,KM.GROUPR2,KM.GROUPM3")
                      : QStringLiteral(",GROUPM1 AS GROUPR1,GROUPM2 AS GROUPR2,GROUPM1 AS GROUPM3"))
          << QStringLiteral(",KM.KCODE,KM.USERCODE,KM.KNAME,KM.BPFLG,KM.DAC") << QStringLiteral("FROM KAMOKUMST KM")
          << QStringLiteral("WHERE EXISTS (SELECT 1 FROM KAMOKU_SZ MAIN")
          << QStringLiteral("INNER JOIN SISETUMST SM ON(MAIN.SCODE=SM.SCODE)")
          << QStringLiteral("INNER JOIN BUMONMST  BM ON(MAIN.BCODE=BM.BCODE)")
          << QStringLiteral("INNER JOIN HOJOMST   HM ON(MAIN.KCODE=HM.KCODE AND MAIN.HCODE=HM.HCODE)")
          << QStringLiteral("WHERE (MAIN.KCODE=KM.KCODE)");
        if (!facility.empty()) {
            // Only the facilities restrict the accounts: the department filter does not.
            QString c = facility.Condition;
            // The facility condition names the bare column SCODE. Qualifying it with MAIN ties it
            // to the balance rows inside EXISTS. The replace works on the copy c because facility
            // is const.
            l << QStringLiteral("AND ") + c.replace(QStringLiteral("SCODE"), QStringLiteral("MAIN.SCODE"));
            // The condition went into the text, so its parameters must be bound on the main
            // statement; the caller does this with bound.
            bound = facility;
        }
        l << QStringLiteral(")") << QStringLiteral("ORDER BY KM.GROUPM1,KM.USERCODE");
        return l;
    }
    if (layout < 1 || layout > 4)
        return l; // no statement: running it fails
    // Layout 1 uses alias A4, layout 2 uses A3, and layouts 3 and 4 both use KS. The table name
    // follows the same choice.
    const QString t = layout == 1 ? QStringLiteral("A4") : layout == 2 ? QStringLiteral("A3") : QStringLiteral("KS");
    const QString table = layout == 1   ? QStringLiteral("EXTERA4")
                          : layout == 2 ? QStringLiteral("EXTERA3")
                                        : QStringLiteral("EXTERKS");
    // Each account reaches its layout line through its KM.EXT1_<alias> column, which holds that
    // line's REC.
    l << QStringLiteral("SELECT %1.REC,%1.KGROUP,%1.SUBREC,%1.KNAME1,KM.GROUPM1,KM.GROUPM2").arg(t)
      << (medical ? QStringLiteral(",KM.GROUPM2,KM.GROUPR1,KM.GROUPR2,KM.GROUPM3")
                  : QStringLiteral(",KM.GROUPM1 AS GROUPR1,KM.GROUPM2 AS GROUPR2,KM.GROUPM1 AS GROUPM3"))
      << QStringLiteral(",KM.KCODE,KM.USERCODE,KM.KNAME,KM.BPFLG,KM.DAC") +
             (layout >= 3 ? QStringLiteral(",KM.BLDAC") : QString())
      << QStringLiteral("FROM %1 %2").arg(table, t)
      << QStringLiteral("INNER JOIN KAMOKUMST KM ON (%1.REC=KM.EXT1_%1)").arg(t);
    // Only layouts 3 and 4 select BLDAC, which the amount step reads when it negates an account.
    // Only these layouts keep just the accounts with USE>0.
    if (layout >= 3)
        l << QStringLiteral("WHERE (KM.USE>0)");
    // Ordering by line group and SUBREC builds the rows line by line. Accounts of one line arrive
    // together, ordered by user code.
    l << QStringLiteral("ORDER BY %1.KGROUP,%1.SUBREC,KM.USERCODE").arg(t);
    return l;
}

// Layouts 1 to 4: whether the account has balance-master rows under the pass's filters.
bool hasBalanceRows(TDirectPass& P)
{
    // The combined facility and department filter is appended. With no filter, every balance row
    // of the account counts.
    QStringList l{QStringLiteral("SELECT COUNT(*) AS RECCNT FROM KAMOKU_SZ"), QStringLiteral("WHERE (KCODE=:KCODE)")};
    if (!P.State.Filter.empty())
        l << QStringLiteral("AND ") + P.State.Filter.Condition;
    // The text is the same for every account, so the one statement prepared on first use is reused
    // and only KCODE changes.
    fb::Sql& q = P.Statements.get(l);
    q.paramByName(QStringLiteral("KCODE")).setString(P.KCode);
    P.State.Filter.bind(q);
    q.execQuery();
    // A result with no record counts the same as a count of zero.
    const bool any = !q.eof() && intField(q, "RECCNT") > 0;
    q.close();
    return any;
}

int findLineRow(const TDirectPass& P, const QString& group, int subrec)
{
    // Linear search from the first account row to the end of the array. The line's group is stored
    // in GROUPM2 by placeBuild; -1 means the line has no row yet.
    for (int i = P.FirstRow; i <= P.Rows.high(); ++i)
        if (P.Rows[i].KAMOKU.GROUPM2 == group && P.Rows[i].WSUBREC == subrec)
            return i;
    return -1;
}

void placeBuild(TDirectPass& P)
{
    // Layout 0 gives every account a new row. The other layouts share one row among all accounts
    // of the same line, and LineCount counts those accounts.
    fb::Sql& m = P.Main;
    const int layout = P.State.Setting.LayoutKbn;
    if (layout == 0) {
        // The row is advanced before the range check, so the first account lands on FirstRow.
        ++P.Row;
        checkRow(P, P.Row);
        TKMKREC& k = P.Rows[P.Row].KAMOKU;
        k.GROUPM1 = k.GROUPR1 = field(m, "GROUPM1");
        k.GROUPM2 = k.GROUPR2 = field(m, "GROUPM2");
        const int jigyo = P.State.Setting.JigyoKbn;
        // Medical data with JigyoKbn 2 or 4 overrides the groups with the GROUPR columns. In every
        // other case the GROUPM columns stay.
        if (medicalData() && (jigyo == 2 || jigyo == 4)) {
            k.GROUPM1 = k.GROUPR1 = field(m, "GROUPR1");
            k.GROUPM2 = k.GROUPR2 = field(m, "GROUPR2");
        }
        k.USERCODE = field(m, "USERCODE");
        k.KCODE = field(m, "KCODE");
        k.KNAME = field(m, "KNAME");
    } else {
        const QString group = field(m, "KGROUP");
        const int subrec = intField(m, "SUBREC");
        // Example: the first account of line KGROUP "A10", SUBREC 3 gets a new row with LineCount
        // 1. The next account of that line finds the row and raises LineCount to 2, which turns
        // the shown code into "-".
        const int found = findLineRow(P, group, subrec);
        if (found >= 0) {
            P.Row = found;
            ++P.LineCount;
        } else {
            ++P.Row;
            checkRow(P, P.Row);
            P.LineCount = 1;
        }
        TBALANCE& row = P.Rows[P.Row];
        TKMKREC& k = row.KAMOKU;
        row.WMSTREC = intField(m, "REC");
        row.WSUBREC = subrec;
        // Both groups hold the line's group. setKey reads GROUPM2 for layouts 1 and 2 and GROUPM1
        // for layouts 3 and 4.
        k.GROUPM1 = k.GROUPM2 = group;
        const QString caption = field(m, "KNAME1");
        const QString name = field(m, "KNAME");
        // Only the first account of a line names the row. It uses the line's caption KNAME1, or
        // the account's own name when fnTrimWide leaves the caption blank.
        if (k.KCODE.isEmpty()) {
            k.USERCODE = field(m, "USERCODE");
            k.KCODE = field(m, "KCODE");
            k.KNAME = caption;
            if (fnTrimWide(k.KNAME).isEmpty())
                k.KNAME = name;
        }
        // A line with a caption of its own, or one that collects several accounts, shows
        // no account code.
        if ((!caption.isEmpty() && caption != name) || P.LineCount > 1)
            k.USERCODE = k.KCODE = QStringLiteral("-");
    }
    // BPFLG and DAC are written for every account placed, so a shared line row ends up with those
    // of its last account.
    TKMKREC& k = P.Rows[P.Row].KAMOKU;
    k.BPFLG = field(m, "BPFLG");
    k.DAC = intField(m, "DAC");
}

bool placeAccumulate(TDirectPass& P)
{
    // An accumulate pass only finds rows; it never adds any. false leaves the account unplaced,
    // and the caller then reads none of its amounts.
    fb::Sql& m = P.Main;
    if (P.State.Setting.LayoutKbn == 0) {
        // Layout 0 matches the row by account code. The other layouts match by the line's group
        // and SUBREC, as placeBuild stored them.
        for (int i = P.FirstRow; i <= P.Rows.high(); ++i)
            if (P.Rows[i].KAMOKU.KCODE == P.KCode) {
                P.Row = i;
                return true;
            }
        return false;
    }
    const int found = findLineRow(P, field(m, "KGROUP"), intField(m, "SUBREC"));
    if (found < 0)
        return false;
    P.Row = found;
    return true;
}

QString twoDigits(const QString& prefix, int n)
{
    // For example, prefix "A10" with n 3 gives "A1003". A number of 100 or more gives three
    // digits.
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void setKey(TDirectPass& P)
{
    // The key and its Rec share the row's index, so sorting the keys still leads back to the rows.
    checkRow(P, P.Row);
    TBALANCE& row = P.Rows[P.Row];
    TKMKREC& k = row.KAMOKU;
    TQSORT& key = P.SortKeys[P.Row];
    key.Rec = P.Row;
    switch (P.State.Setting.LayoutKbn) {
    case 0: {
        // The user code is brought to width 4 by fnPadRightWidth. Group "5300" is always keyed
        // under "5881". Otherwise medical data keys by GROUPM1 and general data by GROUPM2.
        const QString user = fnPadRightWidth(k.USERCODE, 4, false);
        if (k.GROUPM1 == QStringLiteral("5300"))
            key.Key = QStringLiteral("5881") + user;
        else
            key.Key = (medicalData() ? k.GROUPM1 : k.GROUPM2) + user;
        break;
    }
    case 1:
    case 2: key.Key = twoDigits(k.GROUPM2, row.WSUBREC); break;
    default:
        // With DATATYPE 2, the line's group is replaced by fnKojinGroupOfLine for the line's REC.
        // It is also written back into the row, not just into the key.
        if (AccInf.DATATYPE == 2)
            k.GROUPM1 = fnKojinGroupOfLine(k.GROUPM1, row.WMSTREC, true);
        key.Key = twoDigits(k.GROUPM1, row.WSUBREC);
        break;
    }
}

} // namespace

fb::Sql& TPassStatements::get(const QStringList& ALines)
{
    // The joined text is the cache key, so two texts that differ in any character, even a blank,
    // are two statements.
    const QString text = ALines.join(QLatin1Char('\n'));
    auto it = m_statements.find(text);
    if (it == m_statements.end()) {
        // First use: the statement is made and given its text. The map owns it, and since map
        // nodes do not move, the returned reference stays valid for the whole pass.
        it = m_statements.emplace(text, newSql()).first;
        it->second->setSql(text);
    } else {
        // Later uses close the previous execution so the statement can run again with new
        // parameters.
        it->second->close();
    }
    return *it->second;
}

void setDirectPassSteps(IDirectPassSteps* ASteps) { g_steps = ASteps; }

IDirectPassSteps& directPassSteps()
{
    // With nothing installed, the engine's static general steps serve every pass.
    if (!g_steps)
        return directStepsGeneral();
    return *g_steps;
}

int fnReadSisanhyoDirectPass(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys,
                             TCalcSisanhyoSettingRec ASetting, std::uint8_t AMode)
{
    // Without data-set seams there is no data set, and the pass fails as newSql would.
    IDatabaseSeams* dm = databaseSeams();
    if (!dm)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    // The guard commits what it started here at its end, whether the pass returns or throws.
    fb::Transaction& tr = dm->datSnapshotTransaction();
    // A reading: what was started here is committed, also when the pass fails.
    fb::TransactionGuard guard(tr, fb::EndRule::Commit);

    // The three statements are declared before P, which holds references to them, so they outlive
    // it.
    std::unique_ptr<fb::Sql> main = newSql(), sql2 = newSql(), sql3 = newSql();
    TDirectPass P{Rows, SortKeys, AMode, *main, *sql3, TDirectPassState{*sql2, ASetting, {}, {}, {}, {}, {}}};
    // Row starts one before the first account row. The first placeBuild therefore writes FirstRow,
    // and a return of FirstRow-1 means nothing was placed.
    P.FirstRow = medicalData() ? MEDICAL_STARTNUM : KAMOKU_STARTNUM;
    P.Row = P.FirstRow - 1;

    TDirectPassState& S = P.State;
    // SFilter holds the facilities only. Filter adds the departments, and statements that fix
    // BCODE to the common department use SFilter alone.
    S.SFilter = fnMakeCodeFilter(QStringLiteral("SCODE"), ASetting, *sql2);
    const TCodeFilter departments = fnMakeCodeFilter(QStringLiteral("BCODE"), ASetting, *sql2);
    S.Filter = S.SFilter && departments;
    const int layout = ASetting.LayoutKbn;
    if (layout == 0) {
        // Layout 0 gets a copy with columns qualified by MAIN, for the grouping statement over
        // KAMOKU_MS MAIN in readPassSums.
        P.QFilter = S.Filter;
        P.QFilter.Condition.replace(QStringLiteral("SCODE"), QStringLiteral("MAIN.SCODE"));
        P.QFilter.Condition.replace(QStringLiteral("BCODE"), QStringLiteral("MAIN.BCODE"));
    }

    TCodeFilter mainValues;
    // The main statement carries only the facility filter. mainValues is filled only when that
    // filter went into the text, so binding it is harmless otherwise.
    main->setSql(mainStatement(layout, S.SFilter, mainValues).join(QLatin1Char('\n')));
    mainValues.bind(*main);
    main->execQuery();
    while (!main->eof()) {
        P.KCode = field(*main, "KCODE");
        // KCode must be set first, because hasBalanceRows reads it. Group "9900" is always left
        // out, and layouts 1 to 4 also leave out accounts with no balance rows under the filters.
        const bool skip = field(*main, "GROUPM1") == QStringLiteral("9900") || (layout != 0 && !hasBalanceRows(P));
        if (!skip) {
            bool placed = true;
            // Mode 1 builds rows; any other mode accumulates into the rows already built.
            if (AMode == 1)
                placeBuild(P);
            else
                placed = placeAccumulate(P);
            if (placed) {
                // The amounts need P.Row from placement. They run before the key, which may
                // rewrite GROUPM1, and before the breakdown, which uses the sums and SubCount the
                // amount step leaves in P.
                directPassSteps().pcReadKamokuAmounts(P);
                setKey(P);
                directPassSteps().pcReadHojoUtiwake(P);
            }
        }
        main->next();
    }
    main->close();
    // An explicit commit on success, ahead of the guard's own end.
    guard.commit();
    // After a build pass this is the last row used; after an accumulate pass it is the row of the
    // last account found.
    return P.Row;
}
