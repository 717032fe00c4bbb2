// velmar-bench-ledger: times the trial balance of the whole company in the standard layout on
// generated data sets, a general one and a medical one of the same size, whose monthly sums
// (KAMOKU_MS) hold 1,000,000 rows, the sums of 1,000,000 journal lines: through the procedure
// SP_SISANHYO (general "( :TAX, '' ,'' )", medical "( '' ,:TAX,0 )") mapped onto the rows as
// the variant's reading maps it, through the direct computation from the tables (a department
// group of every department), and, as the baseline, one plain aggregate of the same rows
// (sums by account, sub-account and period) read through the same Firebird layer. It prints
// the data set's shape, the best of three runs of each path and their ratios to the
// baseline; each path should stay within 1.5 times the baseline (run the release build).
//
//   velmar-bench-ledger [--work DIR] [--keep] [--reuse] [--accounts N] [--variant general|medical|both]
//                       [--subaccounts N,N,...] [--only trial|subaccounts]
//
// Each data set is built in DIR (default: a temporary folder, removed afterwards unless
// --keep) from the schema of db/ with its variant's engine procedures, filled by one block
// of statements in one transaction. With --reuse a data set that an earlier run kept in DIR
// is timed again as it is (its shape is then the one it was built with). The medical data set's facilities belong to the four
// business divisions in turn.
//
// A second part times the balance reading (past balances and budgets beside the trial
// balance) of registers whose accounts hold many sub-accounts: one branch, a department group
// of two departments, a balance-sheet and a profit-and-loss account with N sub-accounts each
// in both departments (the schema's triggers add their monthly sums and past-balance
// records), for each N of --subaccounts (default 100,300,1000; 0 leaves the part out). It
// reads the whole company through the procedures, the department group department by
// department through them and the group straight from the tables, and prints each path's
// time, its time per sub-account and the growth from the previous N (time ratio over size
// ratio: 1.0 is linear); the group's procedure path should stay within 1.5 times the direct
// one at 1,000 sub-accounts. The direct path's budget and balance statements find a
// sub-account's monthly sums through the account's index alone (the data set has no index
// that leads with account and sub-account), so its time grows faster than the register.
// --only runs the one part.

#include "common/AccInf.h"
#include "common/DatabaseSeams.h"
#include "db/DatabaseCreator.h"
#include "ledger/BalanceEngineOperations.h"
#include "ledger/general/KamokuRowsGeneral.h"
#include "ledger/general/ReadingGeneral.h"
#include "ledger/medical/KamokuRowsMedical.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/DirectDriver.h"
#include "ledger/shared/LayoutTables.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int BRANCHES = 5;
constexpr int DEPARTMENTS = 10;
constexpr int SUBACCOUNTS = 5; // the own part " " and four sub-accounts
constexpr int PERIODS = 16;

// The data set's connection as the engine reaches it: one database, its ordinary and its
// snapshot transaction.
class BenchLinks : public IDatabaseSeams {
public:
    explicit BenchLinks(const QString& path) : m_tr(&m_db), m_ss(&m_db)
    {
        m_db.setDatabaseName(path);
        m_db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey")
                      << QStringLiteral("lc_ctype=UTF8");
        m_db.connect();
        m_tr.params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
        m_ss.params() << QStringLiteral("concurrency") << QStringLiteral("nowait");
    }
    ~BenchLinks() override { m_db.disconnect(); }
    fb::Database& defDatabase() override { return m_db; }
    fb::Transaction& defTransaction() override { return m_tr; }
    fb::Database& datDatabase() override { return m_db; }
    fb::Transaction& datTransaction() override { return m_tr; }
    fb::Transaction& datSnapshotTransaction() override { return m_ss; }

private:
    fb::Database m_db;
    fb::Transaction m_tr, m_ss;
};

// Fills the data set: branches, departments (one group of all of them), accounts with their
// sub-accounts, a balance row per branch, account, sub-account and department, and its
// sixteen monthly sums, each the sum of one journal line. The triggers that would add the
// empty period and past-balance rows are switched off while the rows are written.
void fill(fb::Database& db, int accounts, bool medical)
{
    for (const char* t : {"KAMOKUSZ_AFTER_INSET", "KAMOKUSZ_AFTER_INSET505"})
        db.executeImmediate(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QLatin1String(t)));
    const QString block = QStringLiteral(R"(
EXECUTE BLOCK AS
DECLARE VARIABLE S INTEGER;
DECLARE VARIABLE B INTEGER;
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE H INTEGER;
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE N BIGINT = 0;
DECLARE VARIABLE KC VARCHAR(10);
DECLARE VARIABLE HC VARCHAR(10);
DECLARE VARIABLE SC VARCHAR(10);
DECLARE VARIABLE BC VARCHAR(10);
BEGIN
    INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, KAISINO, BUMON) VALUES (1, %6, 1, 1, 2);
    INSERT INTO GROUPMST (GCODE) VALUES ('GALL');
    S = 1;
    WHILE (S <= %1) DO BEGIN
        INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('S' || LPAD(:S, 2, '0'), 1,
            IIF(%6 = 3, BIN_SHL(1, MOD(:S - 1, 4)), 0));
        S = S + 1;
    END
    B = 1;
    WHILE (B <= %2) DO BEGIN
        INSERT INTO BUMONMST (BCODE) VALUES ('D' || LPAD(:B, 2, '0'));
        INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('GALL', 'D' || LPAD(:B, 2, '0'));
        B = B + 1;
    END
    K = 1;
    WHILE (K <= %3) DO BEGIN
        KC = 'K' || LPAD(:K, 4, '0');
        INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, GROUPR1, GROUPR2, GROUPM3, KNAME, BPFLG, DAC,
                               BLDAC, USE)
        VALUES (:KC, LPAD(:K, 4, '0'), 1000 + 20 * (:K / 10), 1000 + 20 * (:K / 10), 1000 + 20 * (:K / 10),
                1000 + 20 * (:K / 10), 1000 + 20 * (:K / 10), 'Account ' || :K,
                IIF(:K * 2 > %3, 'P', 'B'), MOD(:K, 2) + 1, 1, 1);
        H = 0;
        WHILE (H < %4) DO BEGIN
            HC = IIF(H = 0, ' ', 'H' || :H);
            INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES (:KC, :HC, 'Sub ' || :H);
            S = 1;
            WHILE (S <= %1) DO BEGIN
                SC = 'S' || LPAD(:S, 2, '0');
                B = 1;
                WHILE (B <= %2) DO BEGIN
                    BC = 'D' || LPAD(:B, 2, '0');
                    INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KISHU_KOMI, KISHU_NUKI)
                    VALUES (:SC, :KC, :HC, :BC, MOD(:N, 9973), MOD(:N, 9973) - MOD(:N, 7));
                    M = 1;
                    WHILE (M <= %5) DO BEGIN
                        N = N + 1;
                        INSERT INTO KAMOKU_MS (SCODE, KCODE, HCODE, BCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX)
                        VALUES (:SC, :KC, :HC, :BC, :M, IIF(MOD(:N, 2) = 0, MOD(:N * 7919, 100000) / 100.0, 0),
                                IIF(MOD(:N, 2) = 0, MOD(:N, 1000) / 100.0, 0),
                                IIF(MOD(:N, 2) = 1, MOD(:N * 104729, 100000) / 100.0, 0),
                                IIF(MOD(:N, 2) = 1, MOD(:N, 1000) / 100.0, 0));
                        M = M + 1;
                    END
                    B = B + 1;
                END
                S = S + 1;
            END
            H = H + 1;
        END
        K = K + 1;
    END
END)")
                              .arg(BRANCHES)
                              .arg(DEPARTMENTS)
                              .arg(accounts)
                              .arg(SUBACCOUNTS)
                              .arg(PERIODS)
                              .arg(medical ? 3 : 1);
    fb::Transaction tr(&db);
    fb::TransactionGuard trGuard(tr);
    fb::Sql q(&db, &tr);
    q.setParamCheck(false);
    q.setSql(block);
    q.execute();
    q.close();
    trGuard.commit();
    for (const char* t : {"KAMOKUSZ_AFTER_INSET", "KAMOKUSZ_AFTER_INSET505"})
        db.executeImmediate(QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(QLatin1String(t)));
    // The index statistics of the filled tables, as a restore of the data set leaves them
    // (an index created on an empty table would otherwise look perfectly selective).
    QStringList indexes;
    {
        fb::Transaction tr2(&db);
        fb::TransactionGuard tr2Guard(tr2);
        fb::Sql q2(&db, &tr2);
        q2.setSql(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN "
                                 "('KAMOKU_SZ', 'KAMOKU_MS', 'KAMOKU_TAX', 'KAMOKUMST', 'HOJOMST', 'GROUPLIST')"));
        q2.execQuery();
        while (!q2.eof()) {
            indexes << q2.field(0).asString();
            q2.next();
        }
        q2.close();
        tr2Guard.commit();
    }
    for (const QString& index : indexes)
        db.executeImmediate(QStringLiteral("SET STATISTICS INDEX %1").arg(index));
}

// A data set of the variant made at `path` from the schema, filled by `fill`.
void createDataSet(const QString& path, bool medical, const std::function<void(fb::Database&)>& fill)
{
    dbschema::CreateOptions options;
    options.variant = medical ? dbschema::DataSetVariant::Medical : dbschema::DataSetVariant::General;
    dbschema::DatabaseCreator::create(dbschema::DatabaseKind::DataSet, path, options);
    fb::Database db;
    db.setDatabaseName(path);
    db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
    db.connect();
    fill(db);
    db.disconnect();
}

// The open data set as the engine reads it: the variant's data kind and layout tables,
// entries from the first month, departments kept, and years of twelve months.
void setUpEngine(bool medical)
{
    resetAccInf();
    AccInf.DATATYPE = medical ? 3 : 1;
    AccInf.CODETYPE = 1;
    AccInf.KAISINO = 1;
    AccInf.BUMON_KANRI = 2;
    AccInf.SIME = 31;
    AccInf.KISHU = QDate(2026, 4, 1);
    AccInf.zKISHU = QDate(2025, 4, 1);
    AccInf.zzKISHU = QDate(2024, 4, 1);
    for (int y = 1; y <= 3; ++y)
        AccInf.KISHU_A[y] = AccInf.KISHU.addYears(1 - y);
    AccInf.ZaimuDataType = medical ? brztDunholt : brztBasic;
    resetLayoutTables();
    pcSetLayoutTables(medical ? 1 : 0);
}

// The engine's row arrays, emptied and sized as the loader sizes them.
void freshRows(rtl::DynArray<TBALANCE>& rows, rtl::DynArray<TQSORT>& keys)
{
    rows.setLength(0);
    keys.setLength(0);
    rows.setLength(fnBalanceRecMax());
    keys.setLength(fnBalanceRecMax());
    pcInitBalanceRecs(rows, keys);
}

// The best of three runs of each path. The paths take turns, one run of each per round, so
// that a machine whose load changes while the benchmark runs weighs on all of them alike.
std::vector<qint64> bestOfThree(const std::vector<std::function<void()>>& paths)
{
    std::vector<qint64> best(paths.size(), -1);
    for (int round = 0; round < 3; ++round)
        for (std::size_t p = 0; p < paths.size(); ++p) {
            QElapsedTimer t;
            t.start();
            paths[p]();
            const qint64 ns = t.nsecsElapsed();
            best[p] = best[p] < 0 ? ns : std::min(best[p], ns);
        }
    return best;
}

double ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

// Builds the data set of the variant in WORK and prints its timings.
void runVariant(const QString& work, int accounts, bool medical, bool reuse)
{
    const QString path =
        work + (medical ? QStringLiteral("/ledger-bench-medical.fdb") : QStringLiteral("/ledger-bench.fdb"));
    QElapsedTimer build;
    build.start();
    const bool built = !reuse || !QFile::exists(path);
    if (built) {
        QFile::remove(path);
        createDataSet(path, medical, [&](fb::Database& db) { fill(db, accounts, medical); });
    }
    const double buildSeconds = static_cast<double>(build.elapsed()) / 1000.0;

    BenchLinks links(path);
    installDatabaseSeams(&links);
    setUpEngine(medical);
    const int first = medical ? MEDICAL_FIRST_ACCOUNT_ROW : int(KAMOKU_STARTNUM);

    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    const auto fresh = [&] { freshRows(rows, keys); };

    qint64 msRows = 0;
    int procLast = 0, directLast = 0, aggregateRows = 0;
    Currency procTotal, directTotal, aggregateTotal;
    fb::Transaction& ss = links.datSnapshotTransaction();

    const auto aggregateRun = [&] {
        fb::TransactionGuard ssGuard(ss);
        fb::Sql q(&links.datDatabase(), &ss);
        q.setSql(QStringLiteral("SELECT KCODE,HCODE,MNUM,SUM(KAR_NUK+KAR_TAX) AS KAR,SUM(KAS_NUK+KAS_TAX) AS KAS "
                                "FROM KAMOKU_MS GROUP BY KCODE,HCODE,MNUM"));
        q.execQuery();
        aggregateRows = 0;
        aggregateTotal = Currency();
        while (!q.eof()) {
            ++aggregateRows;
            aggregateTotal += q.field(3).asCurrency();
            q.next();
        }
        q.close();
        ssGuard.commit();
    };
    const auto procedureRun = [&] {
        fresh();
        fb::TransactionGuard ssGuard(ss);
        fb::Query q(&links.datDatabase(), &ss);
        if (medical) {
            q.setSql(QStringLiteral("SELECT * From SP_SISANHYO( '' ,:TAX,0 ) "));
            q.paramByName(QStringLiteral("TAX")).setInteger(0);
            TReadingMedical r{rows, keys, q, 0, 0};
            procLast = fnSetKamokuRowsMedical(r);
        } else {
            q.setSql(QStringLiteral("SELECT * From SP_SISANHYO( :TAX, '' ,'' ) "));
            q.paramByName(QStringLiteral("TAX")).setInteger(0);
            TReadingGeneral r{rows, keys, q, 0, 0, 2};
            procLast = fnSetKamokuRowsGeneral(r, false, false);
        }
        q.close();
        ssGuard.commit();
        procTotal = Currency();
        for (int i = first; i <= procLast; ++i)
            for (int m = 1; m <= 16; ++m)
                procTotal += rows[i].KARSUM[m];
    };
    const auto directRun = [&] {
        fresh();
        TCalcSisanhyoSettingRec s;
        s.BCODE = QStringLiteral("GALL");
        s.BalanceType = 6;
        directLast = pcReadSisanhyoDirect(rows, keys, s);
        directTotal = Currency();
        for (int i = first; i <= directLast; ++i)
            for (int m = 1; m <= 16; ++m)
                directTotal += rows[i].KARSUM[m];
    };
    const std::vector<qint64> best = bestOfThree({aggregateRun, procedureRun, directRun});
    const qint64 aggregate = best[0], procedure = best[1], direct = best[2];
    {
        fb::TransactionGuard ssGuard(ss);
        fb::Sql q(&links.datDatabase(), &ss);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM KAMOKU_MS"));
        q.execQuery();
        msRows = q.field(0).asInt64();
        q.close();
        ssGuard.commit();
    }
    installDatabaseSeams(nullptr);

    if (built)
        std::printf("%s data set: KAMOKU_MS %lld rows (%d accounts x %d sub-accounts x %d branches x %d departments x "
                    "%d periods), built in %.1f s\n",
                    medical ? "medical" : "general", static_cast<long long>(msRows), accounts, SUBACCOUNTS, BRANCHES,
                    DEPARTMENTS, PERIODS, buildSeconds);
    else
        std::printf("%s data set: KAMOKU_MS %lld rows, kept from an earlier run\n", medical ? "medical" : "general",
                    static_cast<long long>(msRows));
    std::printf("trial balance rows: procedure %d, direct %d; aggregate groups %d\n", procLast - first + 1,
                directLast - first + 1, aggregateRows);
    std::printf("debit total: procedure %.4f, direct %.4f, aggregate %.4f\n", procTotal.toDouble(),
                directTotal.toDouble(), aggregateTotal.toDouble());
    std::printf("best of three: aggregate %.1f ms, SP_SISANHYO %.1f ms (%.2fx), direct %.1f ms (%.2fx)\n",
                ms(aggregate), ms(procedure), static_cast<double>(procedure) / static_cast<double>(aggregate),
                ms(direct), static_cast<double>(direct) / static_cast<double>(aggregate));
}

// Fills a data set for the sub-account part: branch S01 with departments D01 and D02 (group
// GALL), accounts K0001 (balance sheet) and K0002 (profit and loss) with the own part and
// N sub-accounts, a balance row of each in both departments; the triggers add the monthly
// sums and past-balance records, which then get an opening and a movement of their own.
void fillSubAccounts(fb::Database& db, int subaccounts, bool medical)
{
    const QString block = QStringLiteral(R"(
EXECUTE BLOCK AS
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE H INTEGER;
DECLARE VARIABLE B INTEGER;
DECLARE VARIABLE KC VARCHAR(10);
DECLARE VARIABLE HC VARCHAR(10);
DECLARE VARIABLE BC VARCHAR(10);
BEGIN
    INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, KAISINO, BUMON) VALUES (1, %2, 1, 1, 2);
    INSERT INTO GROUPMST (GCODE) VALUES ('GALL');
    INSERT INTO SISETUMST (SCODE, BUMEX, DH_JIGYOU) VALUES ('S01', 1, IIF(%2 = 3, 1, 0));
    B = 1;
    WHILE (B <= 2) DO BEGIN
        BC = 'D0' || :B;
        INSERT INTO BUMONMST (BCODE) VALUES (:BC);
        INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('GALL', :BC);
        INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('S01', :BC);
        B = B + 1;
    END
    K = 1;
    WHILE (K <= 2) DO BEGIN
        KC = 'K000' || :K;
        INSERT INTO KAMOKUMST (KCODE, USERCODE, GROUPM1, GROUPM2, GROUPR1, GROUPR2, GROUPM3, KNAME, BPFLG, DAC,
                               BLDAC, USE)
        VALUES (:KC, '000' || :K, IIF(:K = 1, '1130', '6100'), IIF(:K = 1, '1130', '6100'),
                IIF(:K = 1, '1130', '6100'), IIF(:K = 1, '1130', '6100'), IIF(:K = 1, '1100', '6100'),
                'Account ' || :K, IIF(:K = 1, 'B', 'P'), 1, 1, 1);
        H = 0;
        WHILE (H <= %1) DO BEGIN
            HC = IIF(:H = 0, ' ', 'H' || LPAD(:H, 5, '0'));
            INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES (:KC, :HC, 'Sub ' || :H);
            B = 1;
            WHILE (B <= 2) DO BEGIN
                INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KISHU_KOMI, KISHU_NUKI)
                VALUES ('S01', :KC, :HC, 'D0' || :B, :H + :B, :H);
                B = B + 1;
            END
            H = H + 1;
        END
        K = K + 1;
    END
    UPDATE KAKOZAN SET KISHU = 10 * NENDO + CHAR_LENGTH(HCODE), KOMIZAN_1 = 3, NUKIZAN_1 = 2;
    UPDATE KAMOKU_MS SET KAR_NUK = MNUM, KAS_TAX = 1, BYOSAN = 7 WHERE MNUM <= 12;
END)")
                              .arg(subaccounts)
                              .arg(medical ? 3 : 1);
    fb::Transaction tr(&db);
    fb::TransactionGuard trGuard(tr);
    fb::Sql q(&db, &tr);
    q.setParamCheck(false);
    q.setSql(block);
    q.execute();
    q.close();
    trGuard.commit();
}

// Times the balance reading's three paths on registers of every size in SIZES.
void runSubAccounts(const QString& work, const QList<int>& sizes, bool medical, bool keep)
{
    struct Path {
        const char* name;
        int balanceType;
        const char* bcode;
    };
    const Path paths[] = {{"whole company, procedures", 0, ""},
                          {"department group, procedures", 4, "GALL"},
                          {"department group, direct", 6, "GALL"}};
    std::vector<qint64> previous;
    int previousSize = 0;
    for (const int n : sizes) {
        const QString path = work + QStringLiteral("/ledger-bench-sub-%1-%2.fdb")
                                        .arg(medical ? QStringLiteral("medical") : QStringLiteral("general"))
                                        .arg(n);
        QFile::remove(path);
        QElapsedTimer build;
        build.start();
        createDataSet(path, medical, [&](fb::Database& db) { fillSubAccounts(db, n, medical); });
        const double buildSeconds = static_cast<double>(build.elapsed()) / 1000.0;

        BenchLinks links(path);
        installDatabaseSeams(&links);
        setUpEngine(medical);

        rtl::DynArray<TBALANCE> rows;
        rtl::DynArray<TQSORT> keys;
        std::vector<int> lines(std::size(paths), 0);
        std::vector<std::function<void()>> runs;
        for (std::size_t p = 0; p < std::size(paths); ++p)
            runs.emplace_back([&, p] {
                freshRows(rows, keys);
                pcReadZandaka(rows, keys, medical ? QStringLiteral("S01") : QStringLiteral(" "),
                              QLatin1String(paths[p].bcode), 0, paths[p].balanceType, 0, 0, 0, 0, 2, 0);
                lines[p] = 0;
                for (int i = 0; i <= rows.high(); ++i)
                    lines[p] += rows[i].HOJOUTIWAKE.length();
            });
        const std::vector<qint64> best = bestOfThree(runs);
        installDatabaseSeams(nullptr);

        std::printf("%s register, %d sub-accounts in each of 2 accounts and 2 departments (built in %.1f s):\n",
                    medical ? "medical" : "general", n, buildSeconds);
        for (std::size_t p = 0; p < std::size(paths); ++p) {
            std::printf("  %-30s %9.1f ms  %7.3f ms per sub-account  %d lines", paths[p].name, ms(best[p]),
                        ms(best[p]) / n, lines[p]);
            if (!previous.empty())
                std::printf("  growth %.2f", (static_cast<double>(best[p]) / static_cast<double>(previous[p])) /
                                                 (static_cast<double>(n) / previousSize));
            std::printf("\n");
        }
        std::printf("  group through the procedures / direct: %.2fx\n",
                    static_cast<double>(best[1]) / static_cast<double>(best[2]));
        previous = best;
        previousSize = n;
        if (!keep)
            QFile::remove(path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString work;
    bool keep = false, reuse = false;
    int accounts = 250;
    QString variant = QStringLiteral("both");
    QString only;
    QList<int> subaccounts{100, 300, 1000};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--work") && i + 1 < args.size())
            work = args[++i];
        else if (args[i] == QStringLiteral("--keep"))
            keep = true;
        else if (args[i] == QStringLiteral("--reuse"))
            reuse = keep = true;
        else if (args[i] == QStringLiteral("--accounts") && i + 1 < args.size())
            accounts = std::clamp(args[++i].toInt(), 1, 449);
        else if (args[i] == QStringLiteral("--subaccounts") && i + 1 < args.size()) {
            subaccounts.clear();
            for (const QString& n : args[++i].split(QLatin1Char(',')))
                if (n.toInt() > 0)
                    subaccounts << std::min(n.toInt(), 99999);
        } else if (args[i] == QStringLiteral("--only") && i + 1 < args.size() &&
                   (args[i + 1] == QStringLiteral("trial") || args[i + 1] == QStringLiteral("subaccounts")))
            only = args[++i];
        else if (args[i] == QStringLiteral("--variant") && i + 1 < args.size() &&
                 QStringList{QStringLiteral("general"), QStringLiteral("medical"), QStringLiteral("both")}.contains(
                     args[i + 1]))
            variant = args[++i];
        else {
            std::fprintf(stderr, "usage: velmar-bench-ledger [--work DIR] [--keep] [--reuse] [--accounts N] "
                                 "[--variant general|medical|both] [--subaccounts N,N,...] "
                                 "[--only trial|subaccounts]\n");
            return 2;
        }
    }
    QTemporaryDir temp;
    if (work.isEmpty())
        work = temp.path();
    temp.setAutoRemove(!keep);
    QDir().mkpath(work);
    for (const bool medical : {false, true}) {
        if (variant == (medical ? QStringLiteral("general") : QStringLiteral("medical")))
            continue;
        if (only != QStringLiteral("subaccounts"))
            runVariant(work, accounts, medical, reuse);
        if (only != QStringLiteral("trial") && !subaccounts.isEmpty())
            runSubAccounts(work, subaccounts, medical, keep);
    }
    return 0;
}
