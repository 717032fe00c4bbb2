// velmar-bench-export: measures the export on registers of 1,000, 10,000 and 100,000
// assets and prints, per size, the time and the peak memory of the export tool's code path
// and of a baseline measured in the same run: the same rows read with one plain select and
// an XML tree of the same shape (the same sections, records and leaves) built and saved
// with libxml2 alone. Each measurement runs in a process of its own, so that each peak is
// its own; the time is the best of three runs.
//
//   velmar-bench-export [--work DIR] [--keep] [SIZE...]
//
// The data roots are built in DIR (default: a temporary folder, removed afterwards unless
// --keep): the schema once, then per size one data set filled by one prepared statement in
// one transaction.

#include "tools/export/StderrMessages.h"
#include "tools/sampleset/AssetRegister.h"
#include "tools/sampleset/DataRoot.h"

#include "app/ExportSession.h"
#include "app/FixedAssetSchedules.h"
#include "app/ProgramParts.h"
#include "app/XmlWriter.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// --- The two measured runs (each in a child process) -------------------------------------

long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int report(qint64 nanoseconds, int status)
{
    std::printf("RESULT %lld %ld %d\n", static_cast<long long>(nanoseconds), peakKiB(), status);
    return 0;
}

QString dataFolder(const QString& root) { return sampleset::DataRoot(root).dataFolder(1); }

int measureExport(const QString& root, const QString& out)
{
    exporttool::StreamMessageSink sink("velmar-bench-export");
    platform::setMessageSink(&sink);
    installProgramParts();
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

const QStringList& tagsOf(int method)
{
    switch (method) {
    case 1: return kTeigakuhouTags;
    case 2: return kTeirituhouTags;
    case 3: return kKintouSyokyakuTags;
    case 4: return kIkkatuSyokyakuTags;
    case 5: return kSyogakuSyokyakuTags;
    default: return kLeaseTags;
    }
}

// The floor of the export: one select of every register row with its account's name, and
// a document of REPORT, SYSTEM, BASIC and DATA with one section per method, one record per
// asset and the export's leaves per record, saved in Shift_JIS.
int measureBaseline(const QString& dataRoot, const QString& out)
{
    pcXmlInitShiftJis();
    QElapsedTimer t;
    t.start();
    sampleset::Connection c(dataFolder(dataRoot) + QStringLiteral("/vsacc2.fdb"));
    fb::Transaction tr;
    tr.addDatabase(&c.db());
    tr.startTransaction();
    fb::Sql q(&c.db(), &tr);
    q.setSql(QStringLiteral("SELECT KS.*,K.KNAME FROM KS_SISAN KS\n"
                            "INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE)\n"
                            "ORDER BY KS.GSHOUHOU,KS.KANRI,KS.REC"));
    q.execQuery();
    const int methodField = [&] {
        for (int i = 0; i < q.fieldCount(); ++i)
            if (q.field(i).name() == QStringLiteral("GSHOUHOU"))
                return i;
        return 0;
    }();

    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "REPORT");
    xmlDocSetRootElement(doc, root);
    xmlNodePtr system = xmlNewChild(root, nullptr, BAD_CAST "SYSTEM", nullptr);
    for (const char* leaf : {"GYOUMUPREFIX", "VERSION", "FUNCTIONID", "CONNECTEDPROGRAMVER", "PROGRAMNAME", "PROGRAMVER"})
        xmlNewTextChild(system, nullptr, BAD_CAST leaf, BAD_CAST "x");
    xmlNewChild(root, nullptr, BAD_CAST "BASIC", nullptr);
    xmlNodePtr data = xmlNewChild(root, nullptr, BAD_CAST "DATA", nullptr);
    xmlNodePtr section = nullptr;
    int currentMethod = -1, line = 0;
    QList<QByteArray> tagNames;
    std::vector<QByteArray> values(static_cast<std::size_t>(q.fieldCount()));
    while (!q.eof()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            values[static_cast<std::size_t>(i)] = q.field(i).asString().toUtf8();
        const int method = q.field(methodField).asInteger();
        if (method != currentMethod) {
            currentMethod = method;
            section = xmlNewChild(data, nullptr, BAD_CAST QByteArray("HJK" + QByteArray::number(method)).constData(), nullptr);
            tagNames.clear();
            for (const QString& tag : tagsOf(method))
                tagNames << tag.toUtf8();
            line = 0;
        }
        xmlNodePtr record = xmlNewChild(section, nullptr, BAD_CAST "MEISAI", nullptr);
        xmlNewProp(record, BAD_CAST "line", BAD_CAST QByteArray::number(++line).constData());
        for (int i = 0; i < tagNames.size(); ++i)
            xmlNewTextChild(record, nullptr, BAD_CAST tagNames[i].constData(),
                            BAD_CAST values[static_cast<std::size_t>(i) % values.size()].constData());
        q.next();
    }
    q.close();
    tr.commit();
    const int saved = xmlSaveFormatFileEnc(QFile::encodeName(out).constData(), doc, "Shift_JIS", 0);
    xmlFreeDoc(doc);
    const qint64 ns = t.nsecsElapsed();
    return report(ns, saved < 0 ? 1 : 0);
}

// --- The parent: the data roots and the table ------------------------------------------

struct Measure {
    double ms = 0;    // best of the runs
    double peakMiB = 0; // the greatest peak of the runs
    bool ok = true;
};

Measure runChild(const QString& mode, const QString& root, const QString& out, int runs)
{
    Measure m;
    m.ms = 1e300;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {mode, root, out});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            m.ok = false;
            return m;
        }
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (parts.size() != 4 || parts[0] != "RESULT" || parts[3] != "0") {
            m.ok = false;
            return m;
        }
        m.ms = std::min(m.ms, parts[1].toDouble() / 1e6);
        m.peakMiB = std::max(m.peakMiB, parts[2].toDouble() / 1024.0);
    }
    return m;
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
    h.kishu = QDate(2024, 4, 1);
    h.kimatu = QDate(2025, 3, 31);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QStringLiteral("--measure-export"))
        return measureExport(args[1], args[2]);
    if (args.size() == 3 && args[0] == QStringLiteral("--measure-baseline"))
        return measureBaseline(args[1], args[2]);

    QString work;
    bool keep = false;
    std::vector<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--work") && i + 1 < args.size())
            work = args[++i];
        else if (args[i] == QStringLiteral("--keep"))
            keep = true;
        else if (bool ok = false; args[i].toInt(&ok) > 0 && ok)
            sizes.push_back(args[i].toInt());
        else {
            std::fprintf(stderr, "usage: velmar-bench-export [--work DIR] [--keep] [SIZE...]\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    QTemporaryDir temp;
    temp.setAutoRemove(!keep);
    if (work.isEmpty())
        work = temp.path();
    QDir().mkpath(work + QStringLiteral("/templates"));

    // "us/asset" includes the start of each run (log-on, connection); "step us/asset" is the
    // cost of each further asset from the previous size, where a linear export stays level.
    std::printf("%8s %10s %11s %9s %11s %9s %7s %11s %14s\n", "assets", "insert ms", "export ms", "peak MiB",
                "baseline ms", "peak MiB", "ratio", "us/asset", "step us/asset");
    std::fflush(stdout);
    bool failed = false;
    int previousSize = 0;
    double previousMs = 0;
    for (int size : sizes) {
        const QString root = work + QStringLiteral("/root-%1").arg(size);
        double insertMs = 0;
        try {
            insertMs = buildRoot(root, work + QStringLiteral("/templates"), size);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot build the data set of %d assets: %s\n", size, e.what());
            return 1;
        }
        const QString out = root + QStringLiteral("/out.xml");
        const Measure e = runChild(QStringLiteral("--measure-export"), root, out, 3);
        const Measure b = runChild(QStringLiteral("--measure-baseline"), root, root + QStringLiteral("/baseline.xml"), 3);
        if (!e.ok || !b.ok) {
            std::fprintf(stderr, "the %s run of %d assets failed\n", e.ok ? "baseline" : "export", size);
            failed = true;
            continue;
        }
        QByteArray step("-");
        if (previousSize > 0 && size > previousSize)
            step = QByteArray::number((e.ms - previousMs) * 1000.0 / (size - previousSize), 'f', 1);
        std::printf("%8d %10.0f %11.1f %9.1f %11.1f %9.1f %7.2f %11.1f %14s\n", size, insertMs, e.ms, e.peakMiB, b.ms,
                    b.peakMiB, e.ms / b.ms, e.ms * 1000.0 / size, step.constData());
        std::fflush(stdout);
        previousSize = size;
        previousMs = e.ms;
    }
    return failed ? 1 : 0;
}
