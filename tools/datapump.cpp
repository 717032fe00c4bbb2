// BrDataPump.exe, a stand-in of the migration tool for tests and trial installations: it
// plays the old system's side of a migration. Its settings file "BrDataPump.ini", beside the
// path it was started under, names the data set that stands for the old data and steers
// each run.
//
//   export run   -dummy -kaikeidb -handle H -no N -path P -apptype A -fb15_path F
//                [-fb15_opcode O -fb15_apptype T]
//   finalize run -dummy -finalize -handle H -apptype A [-fb15_opcode O -fb15_apptype T]
//
// The export run writes into F the information file "convert_info.txt" (UTF-8 with a
// byte-order mark), one SQL file per table of the data set but its version table, which
// the conversion writes itself (code page 932, one INSERT a
// line, line breaks inside values written as %CL%, %CR% and %LF%) and for each child data
// set a sub-folder named like the child's folder with the child's SQL files.
//
// Settings ([export] and [finalize]):
//   export/source          folder of the data set standing for the old data (its vsacc2.fdb)
//   export/children        child data folders, separated by "|"
//   export/datatype, codetype, opcode, apptype, gassandatakbn    values of the information file
//   export/nosqlcount      1: the main data set's "sqlcount" is left out
//   export/infoprefix      lines ("|" separated) written at the top of the information file;
//                          the first matching line counts, so these win
//   export/noinfo          1: no information file is written
//   export/spoilsql        a SQL file (relative to F, without ".sql", e.g. "002/OPMENU") that
//                          gets a statement the database refuses
//   export/exitcode, finalize/exitcode   the run's exit code (default 1)
// Every run appends its arguments to "BrDataPump.args" beside the settings, one line per run,
// the arguments separated by a tab.

#include "platform/ShiftJis.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <optional>

namespace {

struct PumpColumn {
    QString name;
    int type = 0;
    int subType = 0;
    int scale = 0;
};

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A text value as a literal of one line: quotes doubled, line breaks as the markers.
QString textLiteral(QString text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("%CL%"));
    text.replace(QLatin1Char('\r'), QStringLiteral("%CR%"));
    text.replace(QLatin1Char('\n'), QStringLiteral("%LF%"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString literalOf(fb::Field& field, const PumpColumn& column)
{
    if (field.isNull())
        return QStringLiteral("NULL");
    switch (column.type) {
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 16: // BIGINT
        return field.asString();
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        return QString::number(field.asDouble(), 'g', 17);
    case 12: return QLatin1Char('\'') + field.asDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case 13: return QLatin1Char('\'') + field.asTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('\'');
    case 35:
        return QLatin1Char('\'') + field.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
               QLatin1Char('\'');
    case 23: return field.asBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case 261: // BLOB
        if (column.subType == 1)
            return textLiteral(QString::fromUtf8(field.asBytes()));
        return QStringLiteral("X'") + QString::fromLatin1(field.asBytes().toHex().toUpper()) + QLatin1Char('\'');
    default: // CHAR, VARCHAR
        return textLiteral(field.asString());
    }
}

class Pump {
public:
    explicit Pump(const QString& database)
    {
        m_db.setDatabaseName(database);
        m_db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey")
                      << QStringLiteral("lc_ctype=UTF8");
        m_db.connect();
        m_tr.setDefaultDatabase(&m_db);
        // Every table is read in one snapshot that lasts as long as the pump.
        m_reading.emplace(m_tr, fb::EndRule::Commit);
    }
    ~Pump()
    {
        try {
            m_reading.reset();
            m_db.disconnect();
        } catch (const std::exception&) {
        }
    }

    // Writes one SQL file per user table into the folder; the number of statements.
    int exportTo(const QString& folder)
    {
        QDir().mkpath(folder);
        int total = 0;
        for (const QString& table : tables()) {
            // The version table belongs to the converted data set, which writes its own.
            if (table == QStringLiteral("ACCVERSION"))
                continue;
            const std::vector<PumpColumn> columns = columnsOf(table);
            QStringList names;
            for (const PumpColumn& c : columns)
                names << quoted(c.name);
            const QString head =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(quoted(table), names.join(QLatin1Char(',')));
            fb::Sql rows(&m_db, &m_tr);
            rows.setSql(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), quoted(table)));
            rows.execQuery();
            QString text;
            while (!rows.eof()) {
                QStringList values;
                for (std::size_t i = 0; i < columns.size(); ++i)
                    values << literalOf(rows.field(static_cast<int>(i)), columns[i]);
                text += head + values.join(QLatin1Char(',')) + QStringLiteral(");\r\n");
                ++total;
                rows.next();
            }
            rows.close();
            writeFile(folder + QLatin1Char('/') + table + QStringLiteral(".sql"), platform::toCp932(text));
        }
        return total;
    }

    static void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error(qPrintable(QStringLiteral("cannot write ") + name));
    }

private:
    QStringList tables()
    {
        QStringList out;
        fb::Sql sql(&m_db, &m_tr);
        sql.setSql(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_SOURCE IS NULL "
                                  "AND RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME"));
        sql.execQuery();
        while (!sql.eof()) {
            out << sql.field(0).asString();
            sql.next();
        }
        sql.close();
        return out;
    }

    // The stored columns of a table (computed ones are left out), in their order.
    std::vector<PumpColumn> columnsOf(const QString& table)
    {
        std::vector<PumpColumn> out;
        fb::Sql sql(&m_db, &m_tr);
        sql.setSql(
            QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
                           "COALESCE(F.RDB$FIELD_SCALE, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                           "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '%1' AND "
                           "F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION")
                .arg(table));
        sql.execQuery();
        while (!sql.eof()) {
            out.push_back({sql.field(0).asString(), sql.field(1).asInteger(), sql.field(2).asInteger(),
                           sql.field(3).asInteger()});
            sql.next();
        }
        sql.close();
        return out;
    }

    fb::Database m_db;
    fb::Transaction m_tr;
    std::optional<fb::TransactionGuard> m_reading;
};

QString valueAfter(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

QString lastElement(const QString& path)
{
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

int exportRun(QSettings& settings, const QStringList& args)
{
    settings.beginGroup(QStringLiteral("export"));
    const int exitCode = settings.value(QStringLiteral("exitcode"), 1).toInt();
    if (exitCode != 1)
        return exitCode;
    const QString folder = valueAfter(args, QStringLiteral("-fb15_path"));
    if (folder.isEmpty())
        throw std::runtime_error("no -fb15_path");
    const QString source = settings.value(QStringLiteral("source")).toString();
    const QStringList children =
        settings.value(QStringLiteral("children")).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);

    int sqlCount = 0;
    {
        Pump pump(source + QStringLiteral("/vsacc2.fdb"));
        sqlCount = pump.exportTo(folder);
    }
    QStringList info =
        settings.value(QStringLiteral("infoprefix")).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const char* key : {"opcode", "apptype", "datatype", "codetype", "gassandatakbn"})
        if (settings.contains(QLatin1String(key)))
            info << QStringLiteral("%1=%2").arg(QLatin1String(key), settings.value(QLatin1String(key)).toString());
    if (!settings.value(QStringLiteral("nosqlcount")).toBool())
        info << QStringLiteral("sqlcount=%1").arg(sqlCount);
    info << QStringLiteral("gassanchildcnt=%1").arg(children.size());
    for (qsizetype n = 1; n <= children.size(); ++n) {
        const QString child = children.at(n - 1);
        Pump pump(child + QStringLiteral("/vsacc2.fdb"));
        const int count = pump.exportTo(folder + QLatin1Char('/') + lastElement(child));
        info << QStringLiteral("gassanchilddata%1=%2").arg(n, 2, 10, QLatin1Char('0')).arg(child);
        info << QStringLiteral("gassanchildsqlcount%1=%2").arg(n, 2, 10, QLatin1Char('0')).arg(count);
    }

    const QString spoil = settings.value(QStringLiteral("spoilsql")).toString();
    if (!spoil.isEmpty()) {
        const QString file = folder + QLatin1Char('/') + spoil + QStringLiteral(".sql");
        QFile f(file);
        if (!f.open(QIODevice::Append))
            throw std::runtime_error(qPrintable(QStringLiteral("cannot spoil ") + file));
        f.write(QStringLiteral("INSERT INTO %1 (\"NO_SUCH_COLUMN\") VALUES (1);\r\n")
                    .arg(quoted(lastElement(spoil)))
                    .toLatin1());
    }
    const QString infoFile = folder + QStringLiteral("/convert_info.txt");
    QFile::remove(infoFile);
    if (!settings.value(QStringLiteral("noinfo")).toBool())
        Pump::writeFile(infoFile, QByteArray("\xEF\xBB\xBF") +
                                      (info.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The folder of the path the tool was started under (not of a link's target), so that a
    // linked copy has settings of its own.
    const QString home = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    const QStringList args = app.arguments().mid(1);
    {
        QFile record(home + QStringLiteral("/BrDataPump.args"));
        if (record.open(QIODevice::Append))
            record.write((args.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
    QSettings settings(home + QStringLiteral("/BrDataPump.ini"), QSettings::IniFormat);
    try {
        if (args.contains(QStringLiteral("-kaikeidb")))
            return exportRun(settings, args);
        if (args.contains(QStringLiteral("-finalize")))
            return settings.value(QStringLiteral("finalize/exitcode"), 1).toInt();
        std::fprintf(stderr, "BrDataPump: neither -kaikeidb nor -finalize\n");
        return 2;
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "BrDataPump: %s\n", qUtf8Printable(e.text()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "BrDataPump: %s\n", e.what());
    }
    return 9;
}
