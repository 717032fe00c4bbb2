// The sample set's data root: its folders, files, system database and data areas.
#include "tools/sampleset/DataRoot.h"

#include "common/ConstantTables.h"
#include "common/Scrambler.h"
#include "data/DataInfomation.h"
#include "platform/IniFile.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace sampleset {

namespace {

// The data version the schema gives a new data set, and the text the program shows for it:
// the product's name for the version, or "major.minor" when no installed product names it
// (none does in a sample set), so the list and the details show the same text before and
// after the program refreshes them.
constexpr int kDataVerMajor = 17;
// Used in both the data set's ini and its DATALIST row, so the two agree.
constexpr int kDataVerMinor = 0;
const QString kDataVerText = QStringLiteral("17.0");

// Makes the parent folders, then writes through QSaveFile, so the target is replaced only on
// commit. A short write or a failed commit throws.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Saves as UTF-16 LE after making the parent folders. Failure throws.
void saveIni(const platform::IniFile& ini, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!ini.save(path, platform::IniFile::Encoding::Utf16Le))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

// Creates each database from the schema with the creator's default options.
CreateDatabase createFromSchema()
{
    return [](const QString& path, dbschema::DatabaseKind kind) { dbschema::DatabaseCreator::create(kind, path); };
}

// The log-on every Connection uses.
QStringList embeddedParams()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey"), QStringLiteral("lc_ctype=UTF8")};
}

// --- Connection ------------------------------------------------------------------------

struct Connection::Impl {
    fb::Database db;
};

// The connection is made here and lasts for the whole life of the object.
Connection::Connection(const QString& path) : m(new Impl)
{
    m->db.setDatabaseName(path);
    m->db.params() = embeddedParams();
    m->db.connect();
}

// A destructor must not throw, so a failed disconnect is swallowed before the Impl is freed.
Connection::~Connection()
{
    try {
        m->db.disconnect();
    } catch (const std::exception&) {
        // A connection that cannot be closed cleanly is released with the object.
    }
    delete m;
}

fb::Database& Connection::db() { return m->db; }

// Runs all the statements in one transaction and commits only after the last one.
void Connection::execute(const QStringList& statements)
{
    fb::Transaction t;
    t.addDatabase(&m->db);
    fb::TransactionGuard guard(t);
    fb::Sql sql(&m->db, &t);
    for (const QString& s : statements) {
        sql.setSql(s);
        sql.execute();
    }
    guard.commit();
}

// --- DataRoot --------------------------------------------------------------------------

DataRoot::DataRoot(const QString& root) : m_root(QDir(root).absolutePath()) {}

// Four-digit area folders under the system folder: area 3 gives "<system>/0003".
QString DataRoot::dataFolder(int area) const
{
    return systemFolder() + QLatin1Char('/') + QString::asprintf("%.4d", area);
}

// Writes the OEM key only when withMainKey is set. Everything else is written in either case.
void DataRoot::writeAppInfo(bool withMainKey, const QString& oem) const
{
    platform::IniFile ini;
    if (withMainKey)
        ini.writeString(QStringLiteral("Application"), QStringLiteral("OEM"), oem);
    ini.writeString(QStringLiteral("Application"), QStringLiteral("RegKey"), QStringLiteral("SOFTWARE\\Brisko"));
    const QStringList zaimu = {QStringLiteral("AppName=vostelzaimu2"),
                               QStringLiteral("AppTitle=Corvane財務"),
                               QStringLiteral("RegKey=VOSTELZAIMU"),
                               QStringLiteral("HomeDir=brisko\\vostelzaimu2"),
                               QStringLiteral("ShareDir=vostelzaimu2"),
                               QStringLiteral("ServerDir=\\vostelzaimu2\\data"),
                               QStringLiteral("ServerTempDir=\\vostelzaimu2\\temp"),
                               QStringLiteral("DataDefFile=vsaccdef2.fdb"),
                               QStringLiteral("DataFile=vsacc2.fdb"),
                               QStringLiteral("DataBackupFile=vsacc2.fbk"),
                               QStringLiteral("DataInitFile=init_acc%d.fbk"),
                               QStringLiteral("DataIniFile=vsacc2.ini")};
    // Each entry is split at its first '=': the key is before it and the rest is the value.
    for (const QString& line : zaimu)
        ini.writeString(QStringLiteral("Zaimu"), line.section(QLatin1Char('='), 0, 0),
                        line.section(QLatin1Char('='), 1));
    ini.writeString(QStringLiteral("RIdivo"), QStringLiteral("DataDir"), QStringLiteral("devuziv"));
    saveIni(ini, appInfoFile());
}

void DataRoot::writeRegistry(const QList<QPair<QString, QString>>& subkeys) const
{
    QByteArray text = "; installed products\n";
    // One section per product, with its product text made from the fixed product title and the
    // subkey name.
    for (const auto& [name, version] : subkeys)
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisko\\" + name.toUtf8() + "]\nProduct=Corvane財務 " + name.toUtf8() +
                "\nVersion=" + version.toUtf8() + "\n";
    writeFile(m_root + QStringLiteral("/registry.ini"), text);
}

// With an empty product this writes the default product text for the vostelzaimu170 key; otherwise
// the given product text is written as it is.
void DataRoot::writeRegistry(const QString& version, const QString& product) const
{
    const QString key = QStringLiteral("vostelzaimu170");
    if (product.isEmpty()) {
        writeRegistry({{key, version}});
        return;
    }
    writeFile(m_root + QStringLiteral("/registry.ini"),
              "; installed products\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brisko\\" + key.toUtf8() +
                  "]\nProduct=" + product.toUtf8() + "\nVersion=" + version.toUtf8() + "\n");
}

// Writes CONNECT and the LOCAL section, which points at the system folder.
void DataRoot::writeLocalIni(int connect, const QString& serverHost, const QString& serverDir,
                             const QString& serverPassword) const
{
    platform::IniFile ini;
    ini.writeString(QStringLiteral("APPLICATION"), QStringLiteral("CONNECT"), QString::number(connect));
    const QString l = QStringLiteral("LOCAL");
    ini.writeString(l, QStringLiteral("HOSTNAME"), QString());
    ini.writeString(l, QStringLiteral("GOGLOBAL"), QStringLiteral("NO"));
    ini.writeString(l, QStringLiteral("GROUP"), QStringLiteral("NO"));
    ini.writeString(l, QStringLiteral("SYSDIR"), systemFolder());
    ini.writeString(l, QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    ini.writeString(l, QStringLiteral("PASSWORD"), QStringLiteral("masterkey"));
    // A null host writes no SERVER section. An empty but non-null host still writes one with an
    // empty HOSTNAME.
    if (!serverHost.isNull()) {
        const QString s = QStringLiteral("SERVER");
        ini.writeString(s, QStringLiteral("HOSTNAME"), serverHost);
        ini.writeString(s, QStringLiteral("GOGLOBAL"), QStringLiteral("NO"));
        ini.writeString(s, QStringLiteral("GROUP"), QStringLiteral("NO"));
        ini.writeString(s, QStringLiteral("SYSDIR"), serverDir);
        ini.writeString(s, QStringLiteral("USER"), QStringLiteral("SYSDBA"));
        ini.writeString(s, QStringLiteral("PASSWORD"), serverPassword);
    }
    saveIni(ini, localIni());
}

// Makes the system database and its operators first. The area rows are inserted afterwards in a
// second transaction.
void DataRoot::createSystemDatabase(const CreateDatabase& create, const QList<Operator>& operators, int areas) const
{
    QDir().mkpath(systemFolder());
    create(systemDatabase(), dbschema::DatabaseKind::System);
    Connection c(systemDatabase());
    addOperators(c.db(), operators);
    // The fixed data areas of the group: empty until a data set is put into one.
    fb::Transaction t;
    t.addDatabase(&c.db());
    fb::TransactionGuard guard(t);
    fb::Sql sql(&c.db(), &t);
    sql.setSql(
        QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (:REC, :GROUPID, '', :PASNAME)"));
    // Areas 1 to areas get a row with empty ENTTEXT and their folder path. Zero or fewer areas
    // insert none. registerDataSet later fills the row that matches an area.
    for (int area = 1; area <= areas; ++area) {
        sql.paramByName(QStringLiteral("REC")).setInteger(area);
        sql.paramByName(QStringLiteral("GROUPID")).setInteger(kOperatorGroup);
        sql.paramByName(QStringLiteral("PASNAME")).setString(dataFolder(area));
        sql.execute();
    }
    guard.commit();
}

// Every operator goes into kOperatorGroup, all in one transaction.
void DataRoot::addOperators(fb::Database& db, const QList<Operator>& operators)
{
    fb::Transaction t;
    t.addDatabase(&db);
    fb::TransactionGuard guard(t);
    fb::Sql sql(&db, &t);
    sql.setSql(QStringLiteral(
        "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD, JIMUSHO, MYNUMBER_ADM, SHONIN) "
        "VALUES (:GROUPID, :OPCODE, :OPNAME, :JOBLEVEL, :PASWORD, :JIMUSHO, :MYNUMBER_ADM, :SHONIN)"));
    for (const Operator& o : operators) {
        sql.paramByName(QStringLiteral("GROUPID")).setInteger(kOperatorGroup);
        sql.paramByName(QStringLiteral("OPCODE")).setInteger(o.code);
        sql.paramByName(QStringLiteral("OPNAME")).setString(o.name);
        sql.paramByName(QStringLiteral("JOBLEVEL")).setInteger(o.jobLevel);
        sql.paramByName(QStringLiteral("PASWORD")).setString(o.password);
        sql.paramByName(QStringLiteral("JIMUSHO")).setInteger(o.jimusho);
        sql.paramByName(QStringLiteral("MYNUMBER_ADM")).setInteger(o.myNumberAdm);
        sql.paramByName(QStringLiteral("SHONIN")).setInteger(o.shonin);
        sql.execute();
    }
    guard.commit();
}

// Order: folder, database, then header rows in one transaction. The data connection closes at the
// end of the block before the system database is opened. The DATALIST row and the ini are written
// last.
void DataRoot::createDataSet(const CreateDatabase& create, int area, const DataSetHeader& h) const
{
    QDir().mkpath(dataFolder(area));
    create(dataDatabase(area), dbschema::DatabaseKind::DataSet);
    {
        Connection c(dataDatabase(area));
        fb::Transaction t;
        t.addDatabase(&c.db());
        fb::TransactionGuard guard(t);
        fb::Sql sql(&c.db(), &t);
        // Fixed values: SIME 31, KAISINO 1, KAISI the same date as KISHU, and SITEN and BUMON 0.
        sql.setSql(QStringLiteral(
            "INSERT INTO ACCDEF1 (REC, ENTTEXT, SHOUGOU, SKANA, SCODE1, DATATYPE, CODETYPE, NENDO, SIME, KAISINO, "
            "KISHU, KIMATU, KAISI, SDAI_HASUU1, SITEN, BUMON) VALUES (1, :ENTTEXT, :SHOUGOU, :SKANA, :SCODE1, "
            ":DATATYPE, :CODETYPE, :NENDO, 31, 1, :KISHU, :KIMATU, :KISHU, :HASUU, 0, 0)"));
        sql.paramByName(QStringLiteral("ENTTEXT")).setString(h.listName);
        sql.paramByName(QStringLiteral("SHOUGOU")).setString(h.shougou);
        sql.paramByName(QStringLiteral("SKANA")).setString(h.kana);
        sql.paramByName(QStringLiteral("SCODE1")).setString(h.code);
        sql.paramByName(QStringLiteral("DATATYPE")).setInteger(h.dataType);
        sql.paramByName(QStringLiteral("CODETYPE")).setInteger(h.codeType);
        sql.paramByName(QStringLiteral("NENDO")).setInteger(h.nendo);
        sql.paramByName(QStringLiteral("KISHU")).setDate(h.kishu);
        sql.paramByName(QStringLiteral("KIMATU")).setDate(h.kimatu);
        sql.paramByName(QStringLiteral("HASUU")).setInteger(h.lumpSumRounding);
        sql.execute();
        // The company itself as the one facility of a data set without branches.
        sql.setSql(QStringLiteral("INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('', :NAME, 0)"));
        sql.paramByName(QStringLiteral("NAME")).setString(h.shougou);
        sql.execute();
        // A data set without a password writes no ACCREG row.
        if (!h.dataPassword.isEmpty()) {
            // Data versions above 6 keep the password scrambled.
            TEasyEncodeInfo info;
            info.SecretKey = EasyEncodeDataKey;
            info.ValidLength = 8;
            info.BasicText = h.dataPassword;
            // A scramble failure throws before the commit, so the header rows are not committed.
            if (!fnEasyScramble(info))
                throw std::runtime_error("the data password cannot be stored");
            sql.setSql(QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES (:G, :C, :T, :X)"));
            sql.paramByName(QStringLiteral("G")).setString(QStringLiteral(u"基本設定"));
            sql.paramByName(QStringLiteral("C")).setString(QStringLiteral(u"データパスワードV2"));
            sql.paramByName(QStringLiteral("T")).setString(QStringLiteral(u"文字"));
            sql.paramByName(QStringLiteral("X")).setString(info.EncodeText);
            sql.execute();
        }
        guard.commit();
    }
    registerDataSet(area, h);
    writeDataIni(area, h);
}

// Writes the same header, version numbers and version text as the DATALIST row, with dates in
// yyyy/MM/dd form.
void DataRoot::writeDataIni(int area, const DataSetHeader& h) const
{
    TDataInfomationRec r;
    TDataInfomation::InitRecord(r);
    r.DataListName = h.listName;
    r.Code = h.code;
    r.DataKbn = h.dataType;
    r.CodeKbn = h.codeType;
    r.Shougou = h.shougou;
    r.Kana = h.kana;
    r.Nendo = h.nendo;
    r.Kishu = h.kishu.toString(QStringLiteral("yyyy/MM/dd"));
    r.Kimatu = h.kimatu.toString(QStringLiteral("yyyy/MM/dd"));
    r.VerMajor = kDataVerMajor;
    r.VerMinor = kDataVerMinor;
    r.VerText = kDataVerText;
    // The program's writer names the ini after the process's data-file name: here the
    // data set's own, whatever the process was set up with, and put back afterwards.
    const QString processDataFile = PrdDataFile;
    // The process's value is restored on both the normal path and the throwing path, so later
    // writes keep their own name.
    PrdDataFile = QFileInfo(dataDatabase(area)).fileName();
    try {
        TDataInfomation info;
        info.AppType = bratSA;
        info.WriteIniFile(dataFolder(area), QString(), r);
    } catch (...) {
        PrdDataFile = processDataFile;
        throw;
    }
    PrdDataFile = processDataFile;
}

void DataRoot::registerDataSet(int area, const DataSetHeader& h) const
{
    Connection c(systemDatabase());
    fb::Transaction t;
    t.addDatabase(&c.db());
    fb::TransactionGuard guard(t);
    fb::Sql sql(&c.db(), &t);
    // MATCHING (REC, GROUPID) updates the empty area row left by createSystemDatabase instead of
    // adding a second one. Running it again for the same area overwrites that row. NETDRIVE and
    // VER_MINOR2 are always 0.
    sql.setSql(QStringLiteral(
        "UPDATE OR INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE, NENDO, "
        "KISHU, KIMATU, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, DATACODE) VALUES (:REC, :GROUPID, :ENTTEXT, "
        ":SHOUGOU, :PASNAME, 0, :DATATYPE, :CODETYPE, :NENDO, :KISHU, :KIMATU, :VER_MAJOR, :VER_MINOR1, 0, "
        ":VER_TEXT, :DATACODE) MATCHING (REC, GROUPID)"));
    sql.paramByName(QStringLiteral("VER_MAJOR")).setInteger(kDataVerMajor);
    sql.paramByName(QStringLiteral("VER_MINOR1")).setInteger(kDataVerMinor);
    sql.paramByName(QStringLiteral("VER_TEXT")).setString(kDataVerText);
    sql.paramByName(QStringLiteral("REC")).setInteger(area);
    sql.paramByName(QStringLiteral("GROUPID")).setInteger(kOperatorGroup);
    sql.paramByName(QStringLiteral("ENTTEXT")).setString(h.listName);
    sql.paramByName(QStringLiteral("SHOUGOU")).setString(h.shougou);
    sql.paramByName(QStringLiteral("PASNAME")).setString(dataFolder(area));
    sql.paramByName(QStringLiteral("DATATYPE")).setInteger(h.dataType);
    sql.paramByName(QStringLiteral("CODETYPE")).setInteger(h.codeType);
    sql.paramByName(QStringLiteral("NENDO")).setInteger(h.nendo);
    sql.paramByName(QStringLiteral("KISHU")).setDate(h.kishu);
    sql.paramByName(QStringLiteral("KIMATU")).setDate(h.kimatu);
    sql.paramByName(QStringLiteral("DATACODE")).setString(h.code);
    sql.execute();
    guard.commit();
}

} // namespace sampleset
