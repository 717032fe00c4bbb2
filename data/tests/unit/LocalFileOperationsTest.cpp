// The local side of the local-or-server file operations, on temporary folders, and the
// checks that answer before any server is asked.
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class LocalFileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetDataModule();
        // A server that would be asked is nowhere: a test that reaches it fails loudly.
        SystemDef.SERVERNAME = QStringLiteral("server.invalid");
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetProcessValues();
        resetSystemDef();
    }
    QString path(const QString& name) const { return dir.file(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        testkit::writeBytes(path(name), bytes);
    }

    testkit::TempDir dir;
    testkit::ScriptedMessages messages;
};

TEST_F(LocalFileOperationsTest, TestsOfFilesAndFolders)
{
    write(QStringLiteral("d/file.fdb"), "x");
    struct Case {
        const char* name;
        bool dirExists, fileExists;
    } cases[] = {
        {"d", true, false},
        {"d/file.fdb", false, true},
        {"d/missing", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const QString p = *c.name ? path(QString::fromLatin1(c.name)) : QString();
        EXPECT_EQ(DM->AccDirectoryExists(p, bratSA), c.dirExists) << c.name;
        EXPECT_EQ(DM->AccFileExists(p, bratSA), c.fileExists) << c.name;
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(LocalFileOperationsTest, FolderCreationAndDeletion)
{
    const QString deep = path(QStringLiteral("a/b/c"));
    EXPECT_TRUE(DM->AccMakeDirectory(deep, bratSA));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(DM->AccMakeDirectory(deep, bratSA)); // already there
    EXPECT_THROW(DM->AccMakeDirectory(QStringLiteral("  "), bratSA), std::exception);

    write(QStringLiteral("a/b/c/f.txt"), "x");
    EXPECT_TRUE(DM->AccDeleteDirectory(path(QStringLiteral("a")), bratSA, false));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a"))));
    EXPECT_TRUE(messages.messages().empty());

    // The shell deletion refuses the file system's root and tells why.
    EXPECT_FALSE(DM->AccDeleteDirectory(QStringLiteral("/"), bratSA, false));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral(u"ルート・システムディレクトリは、削除できません。")));
}

TEST_F(LocalFileOperationsTest, FileDeletion)
{
    write(QStringLiteral("f.fdb"), "x");
    EXPECT_TRUE(DM->AccDeleteFile(path(QStringLiteral("f.fdb")), bratSA, false));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("f.fdb"))));
    EXPECT_TRUE(messages.messages().empty());
    // A file that is not there is a failure of the shell deletion, shown to the operator.
    EXPECT_FALSE(DM->AccDeleteFile(path(QStringLiteral("f.fdb")), bratSA, false));
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(LocalFileOperationsTest, MoveFailsWhenTheDestinationExists)
{
    write(QStringLiteral("from.fbk"), "new");
    write(QStringLiteral("to.fbk"), "old");
    EXPECT_FALSE(DM->AccMoveFile(path(QStringLiteral("from.fbk")), path(QStringLiteral("to.fbk")), bratSA));
    EXPECT_EQ(testkit::readBytes(path(QStringLiteral("to.fbk"))), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("from.fbk"))));

    EXPECT_TRUE(DM->AccMoveFile(path(QStringLiteral("from.fbk")), path(QStringLiteral("moved.fbk")), bratSA));
    EXPECT_EQ(testkit::readBytes(path(QStringLiteral("moved.fbk"))), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("from.fbk"))));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(LocalFileOperationsTest, CopyToAFileNameOrIntoAFolder)
{
    write(QStringLiteral("src/vsacc2.fdb"), "data");
    write(QStringLiteral("dst/vsacc2.fdb"), "older");
    QDir().mkpath(path(QStringLiteral("folder")));

    // A file name: created, or replaced.
    EXPECT_TRUE(
        DM->AccCopyFile(path(QStringLiteral("src/vsacc2.fdb")), path(QStringLiteral("new/vsacc2.fdb")), bratSA));
    EXPECT_EQ(testkit::readBytes(path(QStringLiteral("new/vsacc2.fdb"))), QByteArray("data"));
    EXPECT_TRUE(
        DM->AccCopyFile(path(QStringLiteral("src/vsacc2.fdb")), path(QStringLiteral("dst/vsacc2.fdb")), bratSA));
    EXPECT_EQ(testkit::readBytes(path(QStringLiteral("dst/vsacc2.fdb"))), QByteArray("data"));
    // An existing folder: the file goes into it.
    EXPECT_TRUE(DM->AccCopyFile(path(QStringLiteral("src/vsacc2.fdb")), path(QStringLiteral("folder")), bratSA));
    EXPECT_EQ(testkit::readBytes(path(QStringLiteral("folder/vsacc2.fdb"))), QByteArray("data"));
    EXPECT_EQ(QDir(path(QStringLiteral("dst"))).entryList(QDir::Files), QStringList{QStringLiteral("vsacc2.fdb")});
    EXPECT_TRUE(messages.messages().empty());

    // A copy that cannot be made keeps the file that was there and says why.
    EXPECT_FALSE(
        DM->AccCopyFile(path(QStringLiteral("src/missing.fdb")), path(QStringLiteral("dst/vsacc2.fdb")), bratSA));
    EXPECT_EQ(testkit::readBytes(path(QStringLiteral("dst/vsacc2.fdb"))), QByteArray("data"));
    EXPECT_EQ(messages.messages().size(), 1u);
}

// A connection kind outside 0 to 2 answers false for every operation; the short name is
// the path itself for every kind.
TEST_F(LocalFileOperationsTest, UnknownConnectionKind)
{
    write(QStringLiteral("f.fdb"), "x");
    const QString f = path(QStringLiteral("f.fdb"));
    const auto kind = static_cast<TBrAppType>(3);
    EXPECT_FALSE(DM->AccDirectoryExists(dir.path(), kind));
    EXPECT_FALSE(DM->AccMakeDirectory(path(QStringLiteral("n")), kind));
    EXPECT_FALSE(DM->AccDeleteDirectory(dir.path(), kind, false));
    EXPECT_FALSE(DM->AccFileExists(f, kind));
    EXPECT_FALSE(DM->AccDeleteFile(f, kind, false));
    EXPECT_FALSE(DM->AccMoveFile(f, path(QStringLiteral("g")), kind));
    EXPECT_FALSE(DM->AccCopyFile(f, path(QStringLiteral("g")), kind));
    EXPECT_TRUE(QFile::exists(f));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("n"))));
    for (TBrAppType k : {bratSA, bratCS, bratSBC, kind})
        EXPECT_EQ(DM->AccLongToShortFileName(QStringLiteral("/srv/Long Name/vsacc2.fdb"), k),
                  QStringLiteral("/srv/Long Name/vsacc2.fdb"));
    EXPECT_TRUE(messages.messages().empty());
}

// A mode outside the six, an empty first path, or a copy without a destination answer
// false without connecting to the (unreachable) server or querying.
TEST_F(LocalFileOperationsTest, ServerCallsRefusedBeforeConnecting)
{
    AppConType = bratCS;
    EXPECT_FALSE(DM->ServerFileOperation(QStringLiteral("FMOVE"), QStringLiteral("/a"), QStringLiteral("/b")));
    EXPECT_FALSE(DM->ServerFileOperation(QStringLiteral("FExist"), QStringLiteral(" \t"), QString()));
    EXPECT_FALSE(DM->ServerFileOperation(QStringLiteral("fcopy"), QStringLiteral("/a"), QStringLiteral("  ")));
    EXPECT_FALSE(DM->AccCopyFile(QStringLiteral("/a"), QString(), bratCS));
    EXPECT_TRUE(DM->ServerLongToShortFileName(QStringLiteral("  ")).isEmpty());
    EXPECT_FALSE(DM->IBDatabaseDEF.connected());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
