#pragma once

// The sample set's data root: its folders, files, system database and data areas.

#include "db/DatabaseCreator.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace fb {
class Database;
}

namespace sampleset {

// Creates a database of the kind from the schema of db/ at a path that does not exist yet.
// The sample set uses the schema scripts; tests hand in a copier of their cached templates.
using CreateDatabase = std::function<void(const QString& path, dbschema::DatabaseKind kind)>;
CreateDatabase createFromSchema();

// Connection parameters of the embedded engine (it checks rights, not passwords).
QStringList embeddedParams();

// The group of the data root's operators and data-list rows.
inline constexpr int kOperatorGroup = 10000;

// An operator of the system database.
struct Operator {
    int code = 0; // the number within the group (the log-on code)
    QString name;
    QString password;
    int jobLevel = 0;
    int jimusho = 0; // 1: an office operator, who may use every data set
    int myNumberAdm = 0;
    int shonin = 0;
};

// What a data set's master row and its data-list row say about it.
struct DataSetHeader {
    QString listName; // ENTTEXT, at most 40 characters
    QString shougou;  // the company name
    QString kana;
    QString code;     // SCODE1, the data set's code
    int dataType = 1; // 1 corporation
    int codeType = 1;
    int nendo = 1;           // the fiscal-year number
    QDate kishu, kimatu;     // the fiscal year
    int lumpSumRounding = 0; // SDAI_HASUU1
    QString dataPassword;    // empty: none
};

// A data root of its own for the program, as VELMAR_DATA_ROOT names it: "AppInfo.ini" in
// a folder of its own (VELMAR_APPINFO_DIR), the registry file with the installed
// accounting product, and the application's home folder with its local connection file,
// its system database and the data areas "%.4d" below the system-database folder.
class DataRoot {
public:
    explicit DataRoot(const QString& root);

    const QString& root() const { return m_root; }
    QString appInfoDir() const { return m_root + QStringLiteral("/bin"); }
    QString appInfoFile() const { return appInfoDir() + QStringLiteral("/AppInfo.ini"); }
    // The application's home folder under the root ("brisko/vostelzaimu2").
    QString appData() const { return m_root + QStringLiteral("/brisko/vostelzaimu2"); }
    QString localIni() const { return appData() + QStringLiteral("/vostelzaimu2.ini"); }
    QString velmarIni() const { return appData() + QStringLiteral("/ini/Velmar.ini"); }
    QString systemFolder() const { return appData() + QStringLiteral("/data"); }
    QString systemDatabase() const { return systemFolder() + QStringLiteral("/vsaccdef2.fdb"); }
    // The folder of a local data area, and its database.
    QString dataFolder(int area) const;
    QString dataDatabase(int area) const { return dataFolder(area) + QStringLiteral("/vsacc2.fdb"); }

    // "AppInfo.ini" (UTF-16LE) with the main key OEM (or without it).
    void writeAppInfo(bool withMainKey = true, const QString& oem = QStringLiteral("Velmar")) const;
    // The registry file naming the installed product's version; an empty list writes no
    // product at all. Each entry: subkey name and version; the product's name is
    // "Corvane財務 <subkey>".
    void writeRegistry(const QList<QPair<QString, QString>>& subkeys) const;
    // The one product "vostelzaimu170" of that version, named `product` when one is given.
    void writeRegistry(const QString& version, const QString& product = QString()) const;
    // The local connection file: CONNECT and the LOCAL section on the system folder (user
    // SYSDBA), and a SERVER section when a host is given.
    void writeLocalIni(int connect, const QString& serverHost = QString(), const QString& serverDir = QString(),
                       const QString& serverPassword = QString()) const;

    // The system database from the schema, with the operators of group 10000 and the
    // fixed data areas 1 to `areas` of the group, all empty.
    void createSystemDatabase(const CreateDatabase& create, const QList<Operator>& operators, int areas = 120) const;
    static void addOperators(fb::Database& db, const QList<Operator>& operators);

    // A data set in data area `area`, as the program makes one: its folder, its database
    // from the schema with the master row and the data password when one is given, its
    // data-list row, and its per-data ini (the data set free, its summary as the program
    // reads it from the database). The register is filled by the caller.
    void createDataSet(const CreateDatabase& create, int area, const DataSetHeader& header) const;

private:
    void registerDataSet(int area, const DataSetHeader& header) const;
    void writeDataIni(int area, const DataSetHeader& header) const;

    QString m_root;
};

// A connection to a database file of the root, embedded, with a transaction.
class Connection {
public:
    explicit Connection(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    fb::Database& db();
    // Runs statements in one transaction.
    void execute(const QStringList& statements);

private:
    struct Impl;
    Impl* m;
};

} // namespace sampleset
