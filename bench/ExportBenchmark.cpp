// velmar-bench-export: measures the export on registers of 1,000, 10,000, 100,000 and
// 300,000 assets against two floors measured in the same run, on the same data set:
//
//   floor (a), "one select as the export runs it": the register's one select run as the
//              export runs it (the same text, the rows put in the file's order as the
//              export puts them, each row current in turn; no field is converted), in a
//              read-only transaction, plus the export's byte count written the way the
//              export writes it (a temporary file in the target's folder, the same chunks,
//              unbuffered, handed to the disk as they add up, synced and renamed, the
//              file it replaces dropped from the cache and let go by a thread of its own);
//   floor (b), "one scan without a sort": the same select's rows fetched as the engine
//              gives them, nothing ordered, with the same write.
//
// "x a" and "x b" are the export's ratios to them, each measured inside its process (from
// the export's first step to the file written); the goals name "x a".
//
// In the same rounds it measures whole processes, from the start of the program to its end
// as the parent sees them: the export tool velmar-export on the data set against the bare
// floor velmar-bench-bare-floor, the client library alone running the same select once
// (its rows as the engine gives them) and writing the same bytes the same way, and against
// the export's own work done plainly, velmar-bench-plain-export: a bare client that makes
// each read and write the export makes once (the log-on record written and deleted, the
// operator's settings read with one prepared select, the data set's in-use mark set and
// cleared in its ini, its data-list row refreshed, the select with the file's order, sorted
// by the engine as a plain client asks for it, and the same write). "x whole" is the tool's
// ratio to the bare floor, "x plain" its ratio to the plain work; "x plain u" its ratio to
// the plain work with the select's rows taken as the engine gives them, unsorted (less than
// the export's work: the file's order is left out).
//
// Before the table it measures the attach of the first data set: the database layer's
// (from before its first call to the attachment, the embedded engine started on the
// build's engine folder) beside a bare client's (velmar-bench-bare-attach: the client
// library's own interfaces alone, on the installed engine settings) on the same file,
// paired in the same way.
//
// Each measurement runs in a process of its own, so that each peak memory is its own.
// The three are paired: every round runs each once, in an order shuffled per round, and
// the ratios are the medians of the rounds' own ratios, so that a machine whose load
// changes between rounds moves the export and its floors together.
//
//   velmar-bench-export [--work DIR] [--keep] [--rounds N] [--seed S] [SIZE...]
//   velmar-bench-export --measure-export|--measure-floor-a|--measure-floor-b ROOT OUT [BYTES]
//   velmar-bench-export --measure-attach ROOT
//
// The data roots are built in DIR (default: a temporary folder, removed afterwards unless
// --keep): the schema once, then per size one data set filled by one prepared statement in
// one transaction. The second form runs one measurement on a kept data root (for a
// profiler).

#include "platform/ReplacedFile.h"
#include "platform/StreamMessageSink.h"
#include "platform/WriteBehind.h"
#include "tools/export/RuntimeFolder.h"
#include "tools/sampleset/AssetRegister.h"
#include "tools/sampleset/DataRoot.h"

#include "app/core/ExportParts.h"
#include "app/core/ExportSession.h"
#include "app/core/FixedAssetRegisterScan.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/SqlParams.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// --- The measured runs (each in a child process) -----------------------------------------

// The peak resident memory of this process's own image (VmHWM). getrusage's maximum is
// no good here: Linux carries it over an exec, so every child would report at least what
// the parent held when it forked (the data set just built).
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The processor time of this process so far, user and system, in nanoseconds: what a run
// cost apart from its waits (the disk's syncs, a busy machine's queue).
qint64 cpuNanoseconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ns = [](const timeval& t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
    return ns(u.ru_utime) + ns(u.ru_stime);
}

int report(qint64 nanoseconds, int status)
{
    std::printf("RESULT %lld %ld %d %lld\n", static_cast<long long>(nanoseconds), peakKiB(), status,
                static_cast<long long>(cpuNanoseconds()));
    return 0;
}

QString dataFolder(const QString& root) { return sampleset::DataRoot(root).dataFolder(1); }

int measureExport(const QString& root, const QString& out)
{
    platform::StreamMessageSink sink("velmar-bench-export");
    platform::setMessageSink(&sink);
    installExportParts();
    QElapsedTimer t;
    t.start();
    TExportRequest request;
    request.dataRoot = root;
    request.operatorCode = 10;
    request.password = QStringLiteral("bench");
    request.dataFolder = dataFolder(root);
    request.outFile = out;
    request.replace = true; // each of the runs writes the same file
    const TExportOutcome outcome = TExportSession::run(request);
    const qint64 ns = t.nsecsElapsed();
    platform::setMessageSink(nullptr);
    return report(ns, outcome.end == TExportEnd::Created ? 0 : 1);
}

// The fiscal year of the bench's data set (buildRoot below), the period of the
// small-amount select.
const QDate kKishu(2024, 4, 1);
const QDate kKimatu(2025, 3, 31);

// A floor's reading of the register: "a" as the export runs its select, "b" one scan of it
// without any order.
enum class FloorRead { AsTheExport, Unsorted };

// The floor: the register read through the database layer, then `bytes` bytes written as
// the export writes its file.
int measureFloor(const QString& dataRoot, const QString& out, qint64 bytes, FloorRead how)
{
    QElapsedTimer t;
    t.start();
    qint64 rows = 0;
    try {
        sampleset::Connection c(dataFolder(dataRoot) + QStringLiteral("/vsacc2.fdb"));
        fb::Transaction tr;
        tr.addDatabase(&c.db());
        tr.params() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                  QStringLiteral("nowait"), QStringLiteral("read")};
        fb::runInTransaction(tr, fb::EndRule::Commit, [&] {
            if (how == FloorRead::AsTheExport) {
                rows = scanFixedAssetRegister(c.db(), tr, kFileKindOrder, kKishu, kKimatu, [](int, fb::Sql&) {});
                return;
            }
            fb::Sql q(&c.db(), &tr);
            q.setSql(fixedAssetRegisterSql());
            q.paramByName(QStringLiteral("KIKAN1")).setDateTime(kKishu.startOfDay());
            q.paramByName(QStringLiteral("KIKAN2")).setDateTime(kKimatu.startOfDay());
            for (q.execQuery(); !q.eof(); q.next())
                ++rows;
            q.close();
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floor select failed: %s\n", e.what());
        return report(t.nsecsElapsed(), 1);
    }
    // The export's way of writing: chunks of 256 KiB, unbuffered, to a temporary file in
    // the target's folder, handed to the disk as they add up, synced and renamed over the
    // target, the file replaced dropped from the cache and let go by a thread of its own.
    constexpr qint64 kChunk = 256 * 1024;
    const std::string chunk(static_cast<std::size_t>(kChunk), 'x');
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return report(t.nsecsElapsed(), 1);
    platform::ReplacedFile replaced(out);
    replaced.dropCacheInBackground();
    platform::WriteBehind behind;
    for (qint64 left = bytes; left > 0; left -= kChunk) {
        const qint64 n = std::min(left, kChunk);
        if (file.write(chunk.data(), n) != n)
            return report(t.nsecsElapsed(), 1);
        behind.written(file.handle(), n);
    }
    const bool committed = file.commit();
    if (committed)
        replaced.releaseInBackground();
    const qint64 ns = t.nsecsElapsed();
    return report(ns, committed && rows > 0 ? 0 : 1);
}

// The database layer's attach of the data set: from before its first call (the client
// library loaded, the engine started) to the attachment made.
int measureAttach(const QString& dataRoot)
{
    QElapsedTimer t;
    t.start();
    try {
        fb::Database db;
        db.setDatabaseName(dataFolder(dataRoot) + QStringLiteral("/vsacc2.fdb"));
        db.params() = sampleset::embeddedParams();
        db.connect();
        const qint64 ns = t.nsecsElapsed();
        db.disconnect();
        return report(ns, 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "attach failed: %s\n", e.what());
        return report(t.nsecsElapsed(), 1);
    }
}

// --- The parent: the data roots and the table ------------------------------------------

// One child's run: its time, its processor time (the whole process) and peak memory; ok
// false when it failed.
struct Run {
    double ms = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    bool ok = false;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// A program's run that prints "RESULT <ns> [<peak KiB> <status> <cpu ns>]" last.
Run runProgram(const QString& program, const QStringList& args)
{
    Run r;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return r;
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (parts.value(0) != "RESULT" || (parts.size() != 5 && parts.size() != 2) ||
        (parts.size() == 5 && parts[3] != "0"))
        return r;
    r.ms = parts[1].toDouble() / 1e6;
    if (parts.size() == 5) {
        r.cpuMs = parts[4].toDouble() / 1e6;
        r.peakMiB = parts[2].toDouble() / 1024.0;
    }
    r.ok = true;
    return r;
}

Run runChild(const QString& mode, const QString& root, const QString& out, qint64 bytes = 0)
{
    QStringList args{mode, root, out};
    if (bytes > 0)
        args << QString::number(bytes);
    return runProgram(QCoreApplication::applicationFilePath(), args);
}

// A program's whole process as the parent sees it, from its start to its end: its wall time
// in ms; ok false when it failed.
Run runWhole(const QString& program, const QStringList& args)
{
    Run r;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    const bool finished = p.waitForFinished(-1);
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

// The register's select with the file's order as a plain client asks for it: the engine
// sorts the rows by the place of the asset's kind in the file, then KANRI (an empty one
// first) and REC.
QString orderedRegisterSql()
{
    QString place;
    for (int i = 0; i < 6; ++i)
        place += QStringLiteral(" WHEN %1 THEN %2").arg(scheduleMethod(kFileKindOrder[std::size_t(i)])).arg(i + 1);
    return fixedAssetRegisterSql() +
           QStringLiteral("\nORDER BY CASE KS.GSHOUHOU%1 ELSE 0 END,KS.KANRI,KS.REC").arg(place);
}

// The whole-process runs of a data root: the export tool's, the bare floor's and the plain
// work's.
struct WholePair {
    QString tool, bareFloor, plain;
    QStringList toolArgs(const QString& root, const QString& out) const
    {
        return {QStringLiteral("--data-root"), root,
                QStringLiteral("--operator"),  QStringLiteral("10"),
                QStringLiteral("--password"),  QStringLiteral("bench"),
                QStringLiteral("--data"),      dataFolder(root),
                QStringLiteral("--out"),       out,
                QStringLiteral("--replace")};
    }
    QStringList floorArgs(const QString& root, const QString& out, qint64 bytes) const
    {
        // The select as the export prepares it, its named parameters made positional.
        return {dataFolder(root) + QStringLiteral("/vsacc2.fdb"),
                out,
                QString::number(bytes),
                fb::parseNamedParams(fixedAssetRegisterSql()).sql,
                kKishu.toString(Qt::ISODate),
                kKimatu.toString(Qt::ISODate)};
    }
    // The plain work with the select in the file's order, or with its rows as the engine
    // gives them.
    QStringList plainArgs(const QString& root, const QString& out, qint64 bytes, bool ordered) const
    {
        const sampleset::DataRoot r(root);
        return {r.systemDatabase(),
                r.dataDatabase(1),
                dataFolder(root) + QStringLiteral("/vsacc2.ini"),
                out,
                QString::number(bytes),
                fb::parseNamedParams(ordered ? orderedRegisterSql() : fixedAssetRegisterSql()).sql,
                kKishu.toString(Qt::ISODate),
                kKimatu.toString(Qt::ISODate),
                QString::number(sampleset::kOperatorGroup),
                QStringLiteral("10")};
    }
};

// The attach of the data set by the database layer and by a bare client, paired; prints
// their medians and minimums. False when a run failed.
bool printAttach(const QString& root, int rounds, std::mt19937& shuffle)
{
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/velmar-bench-bare-attach");
    const QString file = dataFolder(root) + QStringLiteral("/vsacc2.fdb");
    std::vector<double> ms[2], ratio;
    for (int round = 0; round <= rounds; ++round) {
        int order[] = {0, 1};
        std::shuffle(std::begin(order), std::end(order), shuffle);
        Run r[2];
        for (int m : order) {
            r[m] = m == 0
                       ? runProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-attach"), root})
                       : runProgram(bare, {file});
            if (!r[m].ok) {
                std::fprintf(stderr, "the %s attach failed\n", m == 0 ? "database layer's" : "bare client's");
                return false;
            }
        }
        if (round == 0)
            continue; // the first round warms the caches
        ms[0].push_back(r[0].ms);
        ms[1].push_back(r[1].ms);
        ratio.push_back(r[0].ms / r[1].ms);
    }
    std::printf("attach in ms, median/min: database layer %.1f/%.1f, bare client %.1f/%.1f, x bare %.2f\n",
                median(ms[0]), minimum(ms[0]), median(ms[1]), minimum(ms[1]), median(ratio));
    std::fflush(stdout);
    return true;
}

sampleset::CreateDatabase copyOf(const QString& templates)
{
    return [templates](const QString& path, dbschema::DatabaseKind kind) {
        const QString from = templates + QLatin1Char('/') + dbschema::kindName(kind) + QStringLiteral(".fdb");
        if (!QFileInfo::exists(from))
            dbschema::DatabaseCreator::create(kind, from);
        if (!QFile::copy(from, path))
            throw std::runtime_error("cannot copy " + from.toStdString());
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
}

// A data root with the operator 10 ("bench") and one data set in area 1 of `size` assets;
// answers the time of the bulk insert in milliseconds.
double buildRoot(const QString& root, const QString& templates, int size)
{
    const sampleset::DataRoot r(root);
    r.writeAppInfo();
    r.writeRegistry(QStringLiteral("17.2.5"), QStringLiteral("Corvane財務"));
    r.writeLocalIni(0);
    sampleset::Operator op{10, QStringLiteral("計測"), QStringLiteral("bench"), 5, 1, 0, 0};
    r.createSystemDatabase(copyOf(templates), {op}, 1);
    sampleset::DataSetHeader h;
    h.listName = QStringLiteral("計測用データ");
    h.shougou = QStringLiteral("株式会社計測");
    h.code = QStringLiteral("B0001");
    h.kishu = kKishu;
    h.kimatu = kKimatu;
    h.lumpSumRounding = 1;
    r.createDataSet(copyOf(templates), 1, h);
    const std::vector<sampleset::AssetRow> assets = sampleset::generatedRegister(size);
    sampleset::Connection c(r.dataDatabase(1));
    sampleset::AssetWriter w(c.db());
    w.addAccounts(sampleset::sampleAccounts());
    QElapsedTimer t;
    t.start();
    w.addAssets(assets);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The children (the measured runs, the export tool) inherit it, as the tool's own.
    exporttool::RuntimeFolder runtime;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QStringLiteral("--measure-export"))
        return measureExport(args[1], args[2]);
    if (args.size() == 4 && args[0] == QStringLiteral("--measure-floor-a"))
        return measureFloor(args[1], args[2], args[3].toLongLong(), FloorRead::AsTheExport);
    if (args.size() == 4 && args[0] == QStringLiteral("--measure-floor-b"))
        return measureFloor(args[1], args[2], args[3].toLongLong(), FloorRead::Unsorted);
    if (args.size() == 2 && args[0] == QStringLiteral("--measure-attach"))
        return measureAttach(args[1]);

    QString work;
    bool keep = false;
    int rounds = 7;
    unsigned seed = std::random_device{}();
    std::vector<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--work") && i + 1 < args.size())
            work = args[++i];
        else if (args[i] == QStringLiteral("--keep"))
            keep = true;
        else if (args[i] == QStringLiteral("--rounds") && i + 1 < args.size() && args[i + 1].toInt() > 0)
            rounds = args[++i].toInt();
        else if (args[i] == QStringLiteral("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt();
        else if (bool ok = false; args[i].toInt(&ok) > 0 && ok)
            sizes.push_back(args[i].toInt());
        else {
            std::fprintf(stderr, "usage: velmar-bench-export [--work DIR] [--keep] [--rounds N] [--seed S] [SIZE...]\n"
                                 "       velmar-bench-export --measure-export|--measure-floor-a|--measure-floor-b ROOT "
                                 "OUT [BYTES]\n"
                                 "       velmar-bench-export --measure-attach ROOT\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000, 300000};
    QTemporaryDir temp;
    temp.setAutoRemove(!keep);
    if (work.isEmpty())
        work = temp.path();
    QDir().mkpath(work + QStringLiteral("/templates"));
    std::mt19937 shuffle(seed);

    // Times in ms: the median of the rounds and, after the slash, their minimum. "x a" and
    // "x b" are the medians of each round's export / floor ratio. "own us" is the export's
    // own work per asset, (export - floor a) / assets, from the medians; "step us" the
    // export's cost of each further asset from the previous size, where a linear export
    // stays level. Peaks are the greatest of the rounds. "cpu" columns: the processor time
    // (user and system) of the whole process, medians in ms, and "cpu own us" the export's
    // own processor time per asset against floor a's; they leave out what the runs waited
    // for, so a busy machine moves them less. "tool" and "bare" are the whole processes of
    // the export tool and of the bare floor, "x whole" the median of the rounds' ratios;
    // "plain" the plain work's whole process and "x plain" the tool's ratio to it, "plain u"
    // and "x plain u" the same with the select unsorted. A ratio to a floor below 1 means
    // that the floor did more than the export: it is shown as "broken", not as a result. The
    // plain work is no floor but the export's own work done another way: a ratio to it below
    // 1 is a result, the tool doing that work in less time. "B/asset" is the growth of the
    // export's peak memory per further asset from the previous size, in bytes.
    const WholePair whole{QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/velmar-export"),
                          QCoreApplication::applicationDirPath() + QStringLiteral("/velmar-bench-bare-floor"),
                          QCoreApplication::applicationDirPath() + QStringLiteral("/velmar-bench-plain-export")};
    std::printf("rounds %d, seed %u; times in ms as median/min\n", rounds, seed);
    std::printf("%7s %15s %15s %15s %6s %6s %7s %7s %9s %8s %9s %9s %8s %8s %10s %15s %15s %7s %15s %7s %15s %9s\n",
                "assets", "export", "floor a", "floor b", "x a", "x b", "own us", "step us", "peak exp", "B/asset",
                "peak a", "peak b", "cpu exp", "cpu a", "cpu own us", "tool", "bare", "x whole", "plain", "x plain",
                "plain u", "x plain u");
    std::fflush(stdout);
    bool failed = false;
    int previousSize = 0;
    double previousMs = 0, previousPeak = 0;
    // A ratio to a floor, or "broken" when the floor took longer than what it bounds.
    const auto ratioCell = [](double r) { return r < 1.0 ? QByteArray("broken") : QByteArray::number(r, 'f', 2); };
    for (int size : sizes) {
        const QString root = work + QStringLiteral("/root-%1").arg(size);
        try {
            buildRoot(root, work + QStringLiteral("/templates"), size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot build the data set of %d assets: %s\n", size, e.what());
            return 1;
        }
        if (size == sizes.front() && !printAttach(root, rounds, shuffle))
            failed = true;
        const QString out = root + QStringLiteral("/out.xml");
        const QString floorOut = root + QStringLiteral("/floor.xml");
        // A first unmeasured run of each warms the caches and gives the file's size.
        if (!runChild(QStringLiteral("--measure-export"), root, out).ok) {
            std::fprintf(stderr, "the export of %d assets failed\n", size);
            failed = true;
            continue;
        }
        const qint64 bytes = QFileInfo(out).size();
        constexpr int kModes = 7;
        const QString modes[kModes] = {QStringLiteral("--measure-export"),  QStringLiteral("--measure-floor-a"),
                                       QStringLiteral("--measure-floor-b"), QStringLiteral("--export-tool"),
                                       QStringLiteral("--bare-floor"),      QStringLiteral("--plain-export"),
                                       QStringLiteral("--plain-unordered")};
        const QString toolOut = root + QStringLiteral("/tool.xml");
        auto run = [&](int m) {
            switch (m) {
            case 3: return runWhole(whole.tool, whole.toolArgs(root, toolOut));
            case 4: return runWhole(whole.bareFloor, whole.floorArgs(root, floorOut, bytes));
            case 5: return runWhole(whole.plain, whole.plainArgs(root, floorOut, bytes, true));
            case 6: return runWhole(whole.plain, whole.plainArgs(root, floorOut, bytes, false));
            default: return runChild(modes[m], root, m == 0 ? out : floorOut, m == 0 ? 0 : bytes);
            }
        };
        for (int m = 1; m < kModes; ++m)
            run(m);
        std::vector<double> ms[kModes], cpu[3], peak[3], ratioA, ratioB, ratioWhole, ratioPlain, ratioUnsorted;
        bool ok = true;
        for (int round = 0; round < rounds && ok; ++round) {
            int order[kModes] = {0, 1, 2, 3, 4, 5, 6};
            std::shuffle(std::begin(order), std::end(order), shuffle);
            Run r[kModes];
            for (int m : order) {
                r[m] = run(m);
                if (!r[m].ok) {
                    std::fprintf(stderr, "the %s run of %d assets failed\n", qPrintable(modes[m].mid(2)), size);
                    ok = false;
                    break;
                }
            }
            if (!ok)
                break;
            for (int m = 0; m < kModes; ++m)
                ms[m].push_back(r[m].ms);
            for (int m = 0; m < 3; ++m) {
                cpu[m].push_back(r[m].cpuMs);
                peak[m].push_back(r[m].peakMiB);
            }
            ratioA.push_back(r[0].ms / r[1].ms);
            ratioB.push_back(r[0].ms / r[2].ms);
            ratioWhole.push_back(r[3].ms / r[4].ms);
            ratioPlain.push_back(r[3].ms / r[5].ms);
            ratioUnsorted.push_back(r[3].ms / r[6].ms);
        }
        if (!ok) {
            failed = true;
            continue;
        }
        const double exportMs = median(ms[0]);
        const double peakExport = maximum(peak[0]);
        QByteArray step("-"), peakStep("-");
        if (previousSize > 0 && size > previousSize) {
            step = QByteArray::number((exportMs - previousMs) * 1000.0 / (size - previousSize), 'f', 1);
            peakStep = QByteArray::number((peakExport - previousPeak) * 1048576.0 / (size - previousSize), 'f', 0);
        }
        auto cell = [](const std::vector<double>& v) {
            return QByteArray::number(median(v), 'f', 1) + '/' + QByteArray::number(minimum(v), 'f', 1);
        };
        std::printf(
            "%7d %15s %15s %15s %6s %6s %7.1f %7s %9.1f %8s %9.1f %9.1f %8.1f %8.1f %10.1f %15s %15s %7s %15s %7.2f "
            "%15s %9.2f\n",
            size, cell(ms[0]).constData(), cell(ms[1]).constData(), cell(ms[2]).constData(),
            ratioCell(median(ratioA)).constData(), ratioCell(median(ratioB)).constData(),
            (exportMs - median(ms[1])) * 1000.0 / size, step.constData(), peakExport, peakStep.constData(),
            maximum(peak[1]), maximum(peak[2]), median(cpu[0]), median(cpu[1]),
            (median(cpu[0]) - median(cpu[1])) * 1000.0 / size, cell(ms[3]).constData(), cell(ms[4]).constData(),
            ratioCell(median(ratioWhole)).constData(), cell(ms[5]).constData(), median(ratioPlain),
            cell(ms[6]).constData(), median(ratioUnsorted));
        std::fflush(stdout);
        previousSize = size;
        previousMs = exportMs;
        previousPeak = peakExport;
    }
    return failed ? 1 : 0;
}
