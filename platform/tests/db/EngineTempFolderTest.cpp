// Where the embedded engine writes the sort files of a select too large for its memory.

#include "platform/PrivateFolder.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The files of this process whose name starts with `prefix`, as the kernel names them (a
// file already unlinked ends in " (deleted)", which is dropped).
QStringList openFiles(const QString& prefix)
{
    QStringList files;
    for (QString file : testkit::openFiles()) {
        file.remove(QStringLiteral(" (deleted)"));
        if (QFileInfo(file).fileName().startsWith(prefix))
            files << file;
    }
    return files;
}

TEST(EngineTempFolder, ASortThatSpillsWritesItsFilesIntoTheProgramsPrivateFolder)
{
    testkit::TempDir dir;
    fb::Database db;
    db.setDatabaseName(dir.file(QStringLiteral("sort.fdb")));
    db.params() = testkit::sysdbaParams();
    db.createDatabase();
    // 3,600 rows whose text the engine sorts at its declared length, 32,000 bytes: some
    // 115 MB to sort, more than the 64 MB the engine keeps in memory.
    db.executeImmediate(QStringLiteral("CREATE TABLE WIDE (K INTEGER, V VARCHAR(8000))"));
    db.executeImmediate(QStringLiteral("INSERT INTO WIDE SELECT A.I * 100 + B.I, 'x' FROM "
                                       "(WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                       "SELECT I + 1 FROM N WHERE I < 60) SELECT I FROM N) A CROSS JOIN "
                                       "(WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                       "SELECT I + 1 FROM N WHERE I < 60) SELECT I FROM N) B"));
    fb::Transaction tr;
    tr.setDefaultDatabase(&db);
    fb::TransactionGuard guard(tr, fb::EndRule::Commit);
    fb::Sql q(&db, &tr);
    q.setSql(QStringLiteral("SELECT K, V FROM WIDE ORDER BY K DESC"));
    q.execQuery(); // the sort is done when the first row comes
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("K")).asInteger(), 6060);

    const QString own = QFileInfo(platform::programTempFolder()).canonicalFilePath();
    ASSERT_FALSE(own.isEmpty()) << "the program's temporary folder exists once the engine ran";
    EXPECT_NE(own, QStringLiteral("/tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const QStringList sortFiles = openFiles(QStringLiteral("fb_sort_"));
    ASSERT_FALSE(sortFiles.isEmpty()) << "the sort spilled into a file";
    for (const QString& file : sortFiles)
        EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath(), own) << file.toStdString();
    q.close();
}

} // namespace
