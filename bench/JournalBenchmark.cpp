// velmar-bench-journal: measures the journal import (a layout-0 file of 10,000 and 100,000
// rows read, checked and written by the interchange) against its floor measured in the
// same run on the same data set: the same entries written by one plain prepared INSERT per
// journal line, its placeholders by position, through the engine's own interfaces (the two
// lines of each entry, as the journal procedure stores them; the table's triggers post them
// to the balances in both) in one transaction. It prints the import's ratio to that floor.
//
// Each measurement runs in a process of its own on a fresh copy of the data set, timed from
// the connected database to the committed work. The two are paired: every round runs each
// once, in an order shuffled per round, and the ratio is the median of the rounds' own
// ratios.
//
//   velmar-bench-journal [--work DIR] [--keep] [--rounds N] [--seed S] [SIZE...]
//   velmar-bench-journal --measure-import|--measure-floor DATASET FILE ROWS

#include "datasets/journal/SiwakeTextIO.h"
#include "datasets/tests/JournalValues.h"
#include "platform/StreamMessageSink.h"
#include "tools/sampleset/DataRoot.h"

#include "data/DataModule.h"
#include "db/DatabaseCreator.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

const QString kCompany = QStringLiteral(u"株式会社計測");
const QDate kFirstDay(2024, 4, 1);

// The entries of the file and of the floor: on the days of the year in turn, four lines to a
// group number of the file, cash to purchases, tax code 910 on both sides.
struct Entry {
    QDate date;
    int group = 0;
    qint64 amount = 0;
};

Entry entryAt(int i) { return {kFirstDay.addDays(i % 365), i / 4 + 1, 1000 + i % 997}; }

// A row of layout 0 (30 fields) as the import reads it: the date, the group number, branch
// 01, debit account 500 and credit account 100 each with tax code 910, the amount, the
// description, denpyou number "0", the time of the entry; every other field empty or 0.
QByteArray fileLine(const Entry& e)
{
    const QString date = e.date.toString(QStringLiteral("yyyy/MM/dd"));
    return QStringLiteral("%1\t0\t%2\t0\t01\t\t500\t\t\t910\t\t100\t\t\t910\t%3\t0\t0\t0\t0\t0\t\"仕入\"\t\"\"\t0\t0\t"
                          "\"\"\t\"\"\t\"0\"\t\t%1\r\n")
        .arg(date)
        .arg(e.group)
        .arg(e.amount)
        .toUtf8();
}

// The masters the entries name: branch 01, accounts 100 (cash) and 500 (purchases) with
// their balance rows, tax code 910.
void seedMasters(fb::Database& db)
{
    for (const char* s :
         {"INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (910, 'A', 0)",
          "INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', 'HQ')",
          "INSERT INTO BUMONMST (BCODE, BNAME) VALUES (' ', '')",
          "INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, TAX_LCODE, TAX_RCODE, FUN_LCODE, FUN_RCODE) "
          "VALUES ('K100', '100', 'CASH', '1110', 910, 910, 11, 22)",
          "INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, TAX_LCODE, TAX_RCODE, FUN_LCODE, FUN_RCODE) "
          "VALUES ('K500', '500', 'PURCHASES', '5100', 910, 910, 11, 22)",
          "INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K100', ' ', '')",
          "INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K500', ' ', '')",
          "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K100', ' ', ' ')",
          "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('01', 'K500', ' ', ' ')"})
        db.executeImmediate(QString::fromUtf8(s));
}

// --- The measured runs (each in a child process) -----------------------------------------

int report(qint64 nanoseconds, int status)
{
    std::printf("RESULT %lld %d\n", static_cast<long long>(nanoseconds), status);
    return 0;
}

void setValues()
{
    setJournalProcessValues();
    AccInf.SHOUGOU = kCompany;
    AccInf.SITEN_KANRI = 1;
    SystemDef.OPSCODE = QStringLiteral("01");
}

int measureImport(const QString& dataSet, const QString& file, int rows)
{
    platform::StreamMessageSink sink("velmar-bench-journal");
    platform::setMessageSink(&sink);
    resetDataModule();
    setValues();
    fb::Database& db = DM->IBDatabaseDAT;
    db.setDatabaseName(dataSet);
    db.params() = sampleset::embeddedParams();
    db.connect();
    QElapsedTimer t;
    t.start();
    bool ok = false;
    {
        TSiwakeTextIO io;
        io.setIBTransaction(&DM->IBTransactionDAT);
        io.setSeparator(QStringLiteral("\t"));
        io.setSCODE(QStringLiteral("01"));
        ok = io.fnSiwakeInput(file, QStringLiteral("\t")) && io.OKCount() == rows && io.ErrCount() == 0;
        if (!ok)
            std::fprintf(stderr, "imported %d, refused %d: %s\n", io.OKCount(), io.ErrCount(),
                         qPrintable(io.LogList().mid(0, 2).join(QLatin1Char('|'))));
    }
    // The import hands its transaction over to its caller: committed here.
    fb::commitActive(DM->IBTransactionDAT);
    const qint64 ns = t.nsecsElapsed();
    db.disconnect();
    platform::setMessageSink(nullptr);
    return report(ns, ok ? 0 : 1);
}

// The floor's insert: one placeholder per value, in the order of the columns.
const char* const kFloorInsert =
    "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, HIZUKE, MNUM, KESSAN, DNUM, SNUM, SDAYNUM, MDAYNUM, "
    "SCODE, SITREC, KGROUP, KCODE, HCODE, BCODE, KNAME, TAXCODE, TAXUH, TAXDC, NUK, ZEI, RIT, SIKIN, R_KGROUP, "
    "R_KCODE, R_HCODE, R_BCODE, R_KNAME, R_TAXCODE, R_TAXUH, R_TAXDC, KINGAKU, ZEIGAKU, ZEIRITUNO, AUTCALCU, "
    "TAXCALCU, OLDRATE, TEKCODE, TEKTEXT, TORCODE, TORTEXT, CTIME, LINKKUB, LINKREC, LOCALFLG, RTIME, OPCODE) "
    "VALUES (?, ?, ?, 0, ?, ?, ?, 0, ?, 0, 0, 0, '01', ?, ?, ?, ' ', ' ', ?, 910, 0, 0, ?, 0, 0, 0, ?, ?, ' ', ' ', "
    "?, 910, 0, 0, ?, 0, 0, 0, 2, 0, 0, ?, 0, '', ?, 0, 0, 0, ?, 10003)";

// One input message of a prepared statement, its values set in the types the engine gives
// each placeholder (the columns' own): what a client of the engine's interfaces writes.
class InputMessage {
public:
    InputMessage(Firebird::ThrowStatusWrapper& st, Firebird::IMessageMetadata* meta) : m_st(st), m_meta(meta)
    {
        m_buffer.assign(meta->getMessageLength(&st), 0);
    }
    unsigned char* data() { return m_buffer.data(); }

    void setInteger(unsigned i, qint64 value)
    {
        unsigned char* p = at(i);
        for (int s = m_meta->getScale(&m_st, i); s < 0; ++s)
            value *= 10;
        switch (m_meta->getType(&m_st, i) & ~1u) {
        case SQL_SHORT: store(p, static_cast<ISC_SHORT>(value)); break;
        case SQL_LONG: store(p, static_cast<ISC_LONG>(value)); break;
        default: store(p, static_cast<ISC_INT64>(value)); break;
        }
    }
    void setText(unsigned i, const QByteArray& utf8)
    {
        unsigned char* p = at(i);
        const auto n = static_cast<ISC_USHORT>(utf8.size());
        store(p, n);
        std::memcpy(p + sizeof n, utf8.constData(), n);
    }
    void setDate(unsigned i, const QDate& d) { store(at(i), isc_date(d)); }
    void setTimestamp(unsigned i, const QDateTime& t)
    {
        ISC_TIMESTAMP v{isc_date(t.date()), static_cast<ISC_TIME>(t.time().msecsSinceStartOfDay()) * 10};
        store(at(i), v);
    }

private:
    static ISC_DATE isc_date(const QDate& d) { return static_cast<ISC_DATE>(QDate(1858, 11, 17).daysTo(d)); }
    unsigned char* at(unsigned i)
    {
        store(m_buffer.data() + m_meta->getNullOffset(&m_st, i), ISC_SHORT(0));
        return m_buffer.data() + m_meta->getOffset(&m_st, i);
    }
    template <class T>
    static void store(unsigned char* p, const T& v)
    {
        std::memcpy(p, &v, sizeof v);
    }
    Firebird::ThrowStatusWrapper& m_st;
    Firebird::IMessageMetadata* m_meta;
    std::vector<unsigned char> m_buffer;
};

// The floor: plain prepared inserts through the engine's own interfaces, the placeholders
// by position, in one transaction.
int measureFloor(const QString& dataSet, int rows)
{
    setValues();
    sampleset::Connection c(dataSet);
    QElapsedTimer t;
    t.start();
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::IAttachment* att = c.db().attachment();
    try {
        Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        Firebird::IStatement* stmt = att->prepare(&st, tra, 0, kFloorInsert, 3, 0);
        Firebird::IMessageMetadata* meta = stmt->getInputMetadata(&st);
        InputMessage m(st, meta);
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray names[] = {QByteArrayLiteral("5100"),      QByteArrayLiteral("K500"),
                                    QByteArrayLiteral("PURCHASES"), QByteArrayLiteral("1110"),
                                    QByteArrayLiteral("K100"),      QByteArrayLiteral("CASH")};
        const QByteArray tekiyo = QStringLiteral(u"仕入").toUtf8();
        int rec = 0;
        for (int i = 0; i < rows; ++i) {
            const Entry e = entryAt(i);
            const int entry = ++rec;
            for (int side = 1; side <= 2; ++side) {
                const bool debit = side == 1;
                const int own = debit ? 0 : 3, other = debit ? 3 : 0;
                m.setInteger(0, debit ? entry : ++rec);
                m.setInteger(1, entry);
                m.setInteger(2, entry);
                m.setInteger(3, side);
                m.setDate(4, e.date);
                m.setInteger(5, (e.date.month() + 8) % 12 + 1);
                m.setInteger(6, e.group);
                m.setInteger(7, entry);
                m.setText(8, names[own]);
                m.setText(9, names[own + 1]);
                m.setText(10, names[own + 2]);
                m.setInteger(11, e.amount);
                m.setText(12, names[other]);
                m.setText(13, names[other + 1]);
                m.setText(14, names[other + 2]);
                m.setInteger(15, e.amount);
                m.setText(16, tekiyo);
                m.setTimestamp(17, now);
                m.setTimestamp(18, now);
                stmt->execute(&st, tra, meta, m.data(), nullptr, nullptr);
            }
        }
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
    } catch (const Firebird::FbException& e) {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "the floor's inserts failed: %s\n", text);
        st.dispose();
        return report(t.nsecsElapsed(), 1);
    }
    const qint64 ns = t.nsecsElapsed();
    st.dispose();
    return report(ns, 0);
}

// --- The parent: the data sets, the files and the table ----------------------------------

struct Run {
    double ms = 0;
    bool ok = false;
};

Run runChild(const QStringList& args)
{
    Run r;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return r;
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (parts.size() != 3 || parts[0] != "RESULT" || parts[2] != "0")
        return r;
    r.ms = parts[1].toDouble() / 1e6;
    r.ok = true;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

bool copyOver(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QStringLiteral("--measure-import"))
        return measureImport(args[1], args[2], args[3].toInt());
    if (args.size() == 4 && args[0] == QStringLiteral("--measure-floor"))
        return measureFloor(args[1], args[3].toInt());

    QString work;
    bool keep = false;
    int rounds = 3;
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
            std::fprintf(stderr, "usage: velmar-bench-journal [--work DIR] [--keep] [--rounds N] [--seed S] [SIZE...]\n"
                                 "       velmar-bench-journal --measure-import|--measure-floor DATASET FILE ROWS\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {10000, 100000};
    QTemporaryDir temp;
    temp.setAutoRemove(!keep);
    if (work.isEmpty())
        work = temp.path();
    QDir().mkpath(work);
    std::mt19937 shuffle(seed);

    // The data set every run starts from.
    const QString pristine = work + QStringLiteral("/pristine.fdb");
    if (!QFile::exists(pristine)) {
        try {
            dbschema::DatabaseCreator::create(dbschema::DatabaseKind::DataSet, pristine);
            sampleset::Connection c(pristine);
            seedMasters(c.db());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot build the data set: %s\n", e.what());
            return 1;
        }
    }

    // Times in ms as median/min of the rounds; "x floor" is the median of each round's
    // import / floor ratio; "us/row" the import's time per row.
    std::printf("rounds %d, seed %u; times in ms as median/min\n", rounds, seed);
    std::printf("%7s %17s %17s %8s %8s\n", "rows", "import", "floor", "x floor", "us/row");
    std::fflush(stdout);
    bool failed = false;
    for (int size : sizes) {
        const QString file = work + QStringLiteral("/journal-%1.txt").arg(size);
        {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            f.write("\xEF\xBB\xBF" + kCompany.toUtf8() + "\r\n");
            for (int i = 0; i < size; ++i)
                f.write(fileLine(entryAt(i)));
        }
        const QString dataSet = work + QStringLiteral("/vsacc2.fdb");
        const QString rows = QString::number(size);
        std::vector<double> ms[2], ratio;
        bool ok = true;
        for (int round = 0; round < rounds && ok; ++round) {
            int order[] = {0, 1};
            std::shuffle(std::begin(order), std::end(order), shuffle);
            Run r[2];
            for (int m : order) {
                // The imported file carries its marker afterwards: each run reads it unmarked.
                if (!copyOver(pristine, dataSet) || (m == 0 && !copyOver(file, file + QStringLiteral(".run")))) {
                    ok = false;
                    break;
                }
                r[m] = runChild({m == 0 ? QStringLiteral("--measure-import") : QStringLiteral("--measure-floor"),
                                 dataSet, file + QStringLiteral(".run"), rows});
                if (!r[m].ok) {
                    std::fprintf(stderr, "the %s run of %d rows failed\n", m == 0 ? "import" : "floor", size);
                    ok = false;
                    break;
                }
            }
            if (!ok)
                break;
            for (int m = 0; m < 2; ++m)
                ms[m].push_back(r[m].ms);
            ratio.push_back(r[0].ms / r[1].ms);
        }
        if (!ok) {
            failed = true;
            continue;
        }
        auto cell = [](const std::vector<double>& v) {
            return QByteArray::number(median(v), 'f', 1) + '/' + QByteArray::number(minimum(v), 'f', 1);
        };
        std::printf("%7d %17s %17s %8.2f %8.1f\n", size, cell(ms[0]).constData(), cell(ms[1]).constData(),
                    median(ratio), median(ms[0]) * 1000.0 / size);
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
