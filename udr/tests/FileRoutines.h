/*
 * Runs the server file procedures and the file-transfer functions through SQL on a real engine,
 * then checks the file system the engine acted on. An Engine supplies fresh folders, the connect
 * name for a file and the connection parameters, and a Connection copies a schema database into a
 * case folder and connects to it. A mode case builds the fixed tree with makeTree, calls the
 * procedure once through callProcedure, compares WBOOL and then checks each expected Entry. The
 * transfer runners move a generated byte pattern between a server file and a FILETRANS row in both
 * directions, and also check the error text of each refused transfer.
 */
#pragma once

// The server file procedures and the file-transfer functions called as the program calls
// them, through an engine: the embedded one (tests/db) or the private server (tests/server).
// Each case gets a fresh folder that the engine can reach, with a copy of the database in it.

#include "db/DatabaseCreator.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace udrtest {

// Where the cases run.
struct Engine {
    // A fresh folder the engine reaches under the same path.
    std::function<QString()> newFolder;
    // The name to connect to a database file with.
    std::function<QString(const QString&)> databaseName;
    // Assigned to the database's params() before connect, so they carry the login for the engine
    // in use.
    QStringList params;
};

// A connected copy of the kind's database at `<folder>/db/<kind>.fdb`.
class Connection {
public:
    // The order matters: the db folder must exist before the schema copy lands in it, and the
    // connect name is derived from the copied file. The transaction defaults are set last, so each
    // later startTransaction uses read_committed, rec_version and nowait.
    Connection(const Engine& engine, const QString& folder, dbschema::DatabaseKind kind)
    {
        QDir().mkpath(folder + QStringLiteral("/db"));
        file = folder + QStringLiteral("/db/") + dbschema::kindName(kind) + QStringLiteral(".fdb");
        testkit::copySchemaDatabase(file, kind);
        db.setDatabaseName(engine.databaseName(file));
        db.params() = engine.params;
        db.connect();
        tr.setDefaultDatabase(&db);
        tr.params() =
            QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    }
    // Rolls back an open transaction before disconnecting and swallows fb::Error, so a test that
    // stopped midway never throws from the destructor.
    ~Connection()
    {
        try {
            if (tr.inTransaction())
                tr.rollback();
            db.disconnect();
        } catch (const fb::Error&) {
        }
    }
    // Copying is deleted because the object holds a live connection and a transaction bound to its
    // own db member.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The local path of the copied database, used by the cases that must not delete or overwrite
    // the running database.
    QString file;
    fb::Database db;
    fb::Transaction tr;
};

// These markers are recognised by pointer, not by text, so an Entry has to use these constants to
// mean "a folder" or "any file".
inline const char* const isFolder = "<folder>";
inline const char* const isFile = "<file>";

// What a path holds after a case: a content, isFile (any content), isFolder, or nullptr
// (nothing). A relative path is under the case's folder.
struct Entry {
    const char* path;
    const char* holds;
};

// One call of FILEOPERATION or DIRECTORYTEST with its arguments, the WBOOL it must answer and what
// the file system must hold afterwards.
struct ModeCase {
    const char* name;
    const char* procedure; // FILEOPERATION or DIRECTORYTEST
    const char* mode;      // nullptr: NULL
    const char* path1;     // "@" stands for the case's folder; nullptr: NULL
    const char* path2;
    // Expected to be 1 or 0; callProcedure answers -1 when no row came back, so that case fails
    // against both.
    int wbool;
    std::vector<Entry> after;
};

// Lets gtest print a failing parameter as its case name instead of a dump of the struct's bytes.
inline void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The folder every case starts from:
//   src.bin "source bytes", old.bin "old", folder/ (empty), tree/top.txt "top",
//   tree/a/b/file.txt "deep", db/system.fdb (the database that runs the calls).
inline void makeTree(const QString& base)
{
    // mkpath creates the missing parents too, so a/ and b/ are made along with tree/. The db
    // folder comes from Connection, not from here.
    QDir().mkpath(base + QStringLiteral("/folder"));
    QDir().mkpath(base + QStringLiteral("/tree/a/b"));
    testkit::writeBytes(base + QStringLiteral("/src.bin"), QByteArray("source bytes"));
    testkit::writeBytes(base + QStringLiteral("/old.bin"), QByteArray("old"));
    testkit::writeBytes(base + QStringLiteral("/tree/top.txt"), QByteArray("top"));
    testkit::writeBytes(base + QStringLiteral("/tree/a/b/file.txt"), QByteArray("deep"));
}

// Absolute paths without "@" point outside the case folder on purpose: they are the refused
// targets at the root and in /etc. Mixed-case modes check that the mode is matched without regard
// to letter case. NULL (nullptr) and empty ("") arguments are kept as separate cases, because
// setText turns them into different SQL values.
inline std::vector<ModeCase> modeCases()
{
    const char* F = "FILEOPERATION";
    const char* D = "DIRECTORYTEST";
    return {
        {"FileExists", F, "FEXIST", "@/src.bin", "", 1, {}},
        {"ModeInAnyLetterCase", F, "fExist", "@/src.bin", "", 1, {}},
        {"FileMissing", F, "FEXIST", "@/missing", "", 0, {}},
        {"FolderIsNoFile", F, "FEXIST", "@/folder", "", 0, {}},
        {"CopyToNewFile",
         F,
         "FCOPY",
         "@/src.bin",
         "@/copy.bin",
         1,
         {{"copy.bin", "source bytes"}, {"src.bin", "source bytes"}}},
        {"CopyReplacesFile", F, "FCOPY", "@/src.bin", "@/old.bin", 1, {{"old.bin", "source bytes"}}},
        {"CopyIntoFolder", F, "FCOPY", "@/src.bin", "@/folder", 1, {{"folder/src.bin", "source bytes"}}},
        {"CopyOfMissingFile", F, "FCOPY", "@/missing", "@/copy.bin", 0, {{"copy.bin", nullptr}}},
        {"CopyIntoMissingFolder", F, "FCOPY", "@/src.bin", "@/nofolder/copy.bin", 0, {{"nofolder", nullptr}}},
        {"CopyWithoutDestination", F, "FCOPY", "@/src.bin", "", 0, {}},
        {"CopyWithNullDestination", F, "FCOPY", "@/src.bin", nullptr, 0, {}},
        {"DeleteFileIgnoresSecondPath",
         F,
         "FDEL",
         "@/old.bin",
         "@/src.bin",
         1,
         {{"old.bin", nullptr}, {"src.bin", "source bytes"}}},
        {"DeleteMissingFile", F, "FDEL", "@/missing", "", 0, {}},
        {"DeleteRefusesFolder", F, "FDEL", "@/folder", "", 0, {{"folder", isFolder}}},
        {"UnknownFileMode",
         F,
         "FMOVE",
         "@/src.bin",
         "@/moved.bin",
         0,
         {{"src.bin", "source bytes"}, {"moved.bin", nullptr}}},
        {"FolderModeOfFileOperation", F, "DEXIST", "@/folder", "", 0, {}},
        {"NullMode", F, nullptr, "@/src.bin", "", 0, {}},
        {"EmptyPath", F, "FEXIST", "", "", 0, {}},
        {"BlankPath", F, "FEXIST", "   ", "", 0, {}},
        {"NullPath", F, "FEXIST", nullptr, nullptr, 0, {}},
        {"RelativePath", F, "FEXIST", "src.bin", "", 0, {}},
        {"DotDotPath", F, "FEXIST", "@/folder/../src.bin", "", 0, {}},
        {"CopyToTheRootRefused",
         F,
         "FCOPY",
         "@/src.bin",
         "/velmar-udr-test.bin",
         0,
         {{"/velmar-udr-test.bin", nullptr}}},
        {"CopyIntoSystemFolderRefused",
         F,
         "FCOPY",
         "@/src.bin",
         "/etc/velmar-udr-test.bin",
         0,
         {{"/etc/velmar-udr-test.bin", nullptr}}},
        {"DeleteRunningDatabaseRefused", F, "FDEL", "@/db/system.fdb", "", 0, {{"db/system.fdb", isFile}}},
        {"FolderExists", D, "DEXIST", "@/folder", nullptr, 1, {}},
        {"FileIsNoFolder", D, "DEXIST", "@/src.bin", nullptr, 0, {}},
        {"FolderMissing", D, "DEXIST", "@/missing", nullptr, 0, {}},
        {"MakeFolderWithParents", D, "MKDIR", "@/new/sub/leaf", nullptr, 1, {{"new/sub/leaf", isFolder}}},
        {"MakeExistingFolder", D, "MkDir", "@/folder", nullptr, 1, {{"folder", isFolder}}},
        {"MakeFolderWithJapaneseName", D, "MKDIR", "@/会計 データ/0001", nullptr, 1, {{"会計 データ/0001", isFolder}}},
        {"MakeWhereAFileIs", D, "MKDIR", "@/src.bin", nullptr, 0, {{"src.bin", "source bytes"}}},
        {"MakeInSystemFolderRefused",
         D,
         "MKDIR",
         "/etc/velmar-udr-test",
         nullptr,
         0,
         {{"/etc/velmar-udr-test", nullptr}}},
        {"MakeUnderTheRootRefused", D, "MKDIR", "/velmar-udr-test/sub", nullptr, 0, {{"/velmar-udr-test", nullptr}}},
        {"RemoveFolderWithContent", D, "RMDIR", "@/tree", nullptr, 1, {{"tree", nullptr}, {"src.bin", "source bytes"}}},
        {"RemoveEmptyFolder", D, "RmDir", "@/folder", nullptr, 1, {{"folder", nullptr}}},
        {"RemoveMissingFolder", D, "RMDIR", "@/missing", nullptr, 0, {}},
        {"RemoveRefusesFile", D, "RMDIR", "@/src.bin", nullptr, 0, {{"src.bin", "source bytes"}}},
        {"RemoveDatabaseFolderRefused", D, "RMDIR", "@/db", nullptr, 0, {{"db/system.fdb", isFile}}},
        {"UnknownFolderMode", D, "DELTREE", "@/tree", nullptr, 0, {{"tree/top.txt", "top"}}},
        {"FileModeOfDirectoryTest", D, "FDEL", "@/src.bin", nullptr, 0, {{"src.bin", "source bytes"}}},
    };
}

// Replaces every '@', not only a leading one: "@/src.bin" with base "/tmp/x" becomes
// "/tmp/x/src.bin".
inline QString expand(const char* p, const QString& base)
{
    return QString::fromUtf8(p).replace(QLatin1Char('@'), base);
}

// A nullptr clears the parameter so that SQL NULL is sent, while "" is sent as an empty string.
inline void setText(fb::Param& p, const char* value, const QString& base)
{
    if (value)
        p.setString(expand(value, base));
    else
        p.clear();
}

// Calls the procedure with the statement the data module runs; answers WBOOL.
inline int callProcedure(Connection& c, const ModeCase& mc, const QString& base)
{
    // The procedure is chosen by comparing text, so any name other than FILEOPERATION takes the
    // DIRECTORYTEST statement.
    const bool file = QByteArray(mc.procedure) == "FILEOPERATION";
    c.tr.startTransaction();
    fb::Sql sql(&c.db, &c.tr);
    sql.setSql(file ? QStringLiteral("SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)")
                    : QStringLiteral("SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)"));
    setText(sql.paramByName(QStringLiteral("MODE")), mc.mode, base);
    setText(sql.paramByName(QStringLiteral("FILEPATH1")), mc.path1, base);
    // DIRECTORYTEST has no third parameter, so path2 of a directory case is never sent.
    if (file)
        setText(sql.paramByName(QStringLiteral("FILEPATH2")), mc.path2, base);
    sql.execQuery();
    EXPECT_FALSE(sql.eof()) << "one row";
    const int wbool = sql.eof() ? -1 : sql.fieldByName(QStringLiteral("WBOOL")).asInteger();
    // Steps past the first row so that a second row would show up as not-eof.
    sql.next();
    EXPECT_TRUE(sql.eof()) << "one row only";
    sql.close();
    c.tr.commit();
    return wbool;
}

inline void checkEntries(const ModeCase& mc, const QString& base)
{
    for (const Entry& e : mc.after) {
        // A leading '/' marks a path outside the case folder; every other path is joined to base.
        const QString path =
            e.path[0] == '/' ? QString::fromUtf8(e.path) : base + QLatin1Char('/') + QString::fromUtf8(e.path);
        const QFileInfo info(path);
        if (!e.holds) {
            // exists() follows links and is false for a dangling one, so isSymLink() is checked
            // too, so that a link left where nothing should be still fails.
            EXPECT_FALSE(info.exists() || info.isSymLink()) << e.path << " is still there";
            // Only the absolute entries are cleaned up: a refusal that failed would otherwise
            // leave a file at the root or in /etc for later runs, while the case folder itself is
            // fresh for each case.
            if (e.path[0] == '/' && info.exists()) // a refusal that failed: take it away again
                info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
        } else if (e.holds == isFolder) {
            EXPECT_TRUE(info.isDir()) << e.path << " is no folder";
        } else if (e.holds == isFile) {
            EXPECT_TRUE(info.isFile()) << e.path << " is no file";
        } else {
            // The content is read only when the path is a regular file, so a folder in its place
            // gives one failure instead of a second one from a failed read.
            EXPECT_TRUE(info.isFile()) << e.path << " is no file";
            if (info.isFile()) {
                EXPECT_EQ(testkit::readBytes(path), QByteArray(e.holds)) << e.path;
            }
        }
    }
}

inline void runModeCase(const Engine& engine, const ModeCase& mc)
{
    // Each case gets its own folder and tree, so cases that delete or replace files cannot affect
    // one another.
    const QString base = engine.newFolder();
    makeTree(base);
    Connection c(engine, base, dbschema::DatabaseKind::System);
    EXPECT_EQ(callProcedure(c, mc, base), mc.wbool);
    checkEntries(mc, base);
}

// ---------------------------------------------------------------------------------------
// The file-transfer database: a file of the server through a row and back, with the
// statements of the backup and restore worker.

inline QByteArray everyByte(int size)
{
    // A pattern that is not periodic every 256 bytes, so a misplaced or repeated segment changes
    // the content. For example, i=1 gives 7 and i=300 gives (2100+1)&0xff = 53.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    return b;
}

inline void runSql(Connection& c, const QString& text)
{
    fb::Sql sql(&c.db, &c.tr);
    sql.setSql(text);
    sql.execute();
}

// The backup: the server's work file into the row, then the row's content to the client.
inline void runBackupTransfer(const Engine& engine)
{
    const QString base = engine.newFolder();
    Connection c(engine, base, dbschema::DatabaseKind::FileMan);
    const QString work = base + QStringLiteral("/vsacc2.12");
    // 300*1024+17 = 307217 bytes, more than one segment and not a whole number of them, so the
    // last piece is a short one.
    const QByteArray content = everyByte(300 * 1024 + 17); // several BLOB segments
    testkit::writeBytes(work, content);
    const QString key = QStringLiteral("VSZ_12");

    c.tr.startTransaction();
    // Clears a row that an earlier run may have left under the same key, so the insert cannot
    // conflict with it.
    runSql(c, QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
    runSql(c, QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES('") + key +
                  QStringLiteral("',SP_FILETOBLOB('") + work + QStringLiteral("'))"));
    // commitRetaining makes the insert durable and keeps the transaction open for the select that
    // follows.
    c.tr.commitRetaining();
    fb::Sql sel(&c.db, &c.tr);
    sel.setSql(QStringLiteral("SELECT CONTENT_ID,CONTENT FROM FILETRANS WHERE CONTENT_ID='") + key +
               QStringLiteral("'"));
    sel.execQuery();
    ASSERT_FALSE(sel.eof());
    const QByteArray got = sel.fieldByName(QStringLiteral("CONTENT")).asBytes();
    sel.close();
    // The row is removed again before the final commit, so FILETRANS ends as it began.
    runSql(c, QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
    c.tr.commit();
    EXPECT_EQ(got.size(), content.size());
    EXPECT_TRUE(got == content) << "the content came back changed";
}

// The restore: the client's file into the row, then the row into the server's work file,
// which replaces a work file that an earlier transfer left.
inline void runRestoreTransfer(const Engine& engine)
{
    const QString base = engine.newFolder();
    Connection c(engine, base, dbschema::DatabaseKind::FileMan);
    const QString work = base + QStringLiteral("/vsacc2.12");
    // The existing file shows that SP_BLOBTOFILE replaces a work file that is already there.
    testkit::writeBytes(work, QByteArray("stale work file of an earlier restore"));
    // 200*1024+3 = 204803 bytes, again ending in a short piece.
    const QByteArray content = everyByte(200 * 1024 + 3);
    const QString key = QStringLiteral("VSZ_12");

    c.tr.startTransaction();
    runSql(c, QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
    fb::Sql ins(&c.db, &c.tr);
    ins.setSql(QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES(:CONTENT_ID,:CONTENT)"));
    ins.paramByName(QStringLiteral("CONTENT_ID")).setString(key);
    ins.paramByName(QStringLiteral("CONTENT")).setBytes(content);
    ins.execute();
    c.tr.commitRetaining();
    fb::Sql sel(&c.db, &c.tr);
    sel.setSql(QStringLiteral("SELECT CONTENT_ID,SP_BLOBTOFILE('") + work +
               QStringLiteral("', CONTENT) AS CONTENT FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
    sel.execQuery();
    ASSERT_FALSE(sel.eof());
    // The function also answers the content it wrote, so the returned value is compared to the
    // input.
    EXPECT_TRUE(sel.fieldByName(QStringLiteral("CONTENT")).asBytes() == content) << "the function answers the content";
    sel.close();
    runSql(c, QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
    c.tr.commit();
    EXPECT_TRUE(testkit::readBytes(work) == content) << "the work file holds the content";
    // Hidden is included so that a dot-named temporary file would be listed too. The database sits
    // in the db folder, which QDir::Files leaves out, so the work file is the only entry expected.
    EXPECT_EQ(QDir(base).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vsacc2.12")})
        << "no partial file is left beside it";
}

// A transfer that cannot be done raises an error that says why, and leaves the work file
// as it was.
inline void runTransferFailures(const Engine& engine)
{
    const QString base = engine.newFolder();
    Connection c(engine, base, dbschema::DatabaseKind::FileMan);
    const QString work = base + QStringLiteral("/vsacc2.12");
    testkit::writeBytes(work, QByteArray("stale"));
    // One refused call and a fragment its error text must contain.
    struct Failure {
        QString sql;
        const char* says;
    };
    // In order: a missing file, a folder, a relative path, a NULL blob, a missing folder, a system
    // folder, and the running database file.
    const std::vector<Failure> failures = {
        {QStringLiteral("SELECT SP_FILETOBLOB('%1/missing') FROM RDB$DATABASE").arg(base), "No such file"},
        {QStringLiteral("SELECT SP_FILETOBLOB('%1') FROM RDB$DATABASE").arg(base), "not a regular file"},
        {QStringLiteral("SELECT SP_FILETOBLOB('vsacc2.12') FROM RDB$DATABASE"), "not absolute"},
        {QStringLiteral("SELECT SP_BLOBTOFILE('%1', NULL) FROM RDB$DATABASE").arg(work), "no content"},
        {QStringLiteral(
             "SELECT SP_BLOBTOFILE('%1/nofolder/vsacc2.12', CAST('x' AS BLOB SUB_TYPE BINARY)) FROM RDB$DATABASE")
             .arg(base),
         "No such file"},
        {QStringLiteral("SELECT SP_BLOBTOFILE('/etc/vsacc2.12', CAST('x' AS BLOB SUB_TYPE BINARY)) FROM RDB$DATABASE"),
         "refused"},
        {QStringLiteral("SELECT SP_BLOBTOFILE('%1', CAST('x' AS BLOB SUB_TYPE BINARY)) FROM RDB$DATABASE").arg(c.file),
         "database file"},
    };
    for (const Failure& f : failures) {
        // Each failing statement runs in its own transaction, which is rolled back after the error
        // so the next statement starts clean.
        c.tr.startTransaction();
        try {
            fb::Sql sel(&c.db, &c.tr);
            sel.setSql(f.sql);
            sel.execQuery();
            // Reached only when execQuery returned without raising, which means the refused call
            // was carried out.
            ADD_FAILURE() << f.sql.toStdString() << " answered";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(f.says)))
                << f.sql.toStdString() << ": " << e.text().toStdString();
        }
        c.tr.rollback();
    }
    // Every failure above, including the writes, must have left the stale work file untouched.
    EXPECT_EQ(testkit::readBytes(work), QByteArray("stale"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/vsacc2.12")));
}

} // namespace udrtest
