// The output path's checks on their own: the database header, the names a path may not
// hold, the databases it may not name, and the reasons of a failed write.
#include "app/core/ExportOutputPath.h"

#include "common/ConstantTables.h"

#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace {

// The first bytes of a Firebird header page: type 1, page size, on-disk structure version.
QByteArray headerPage(unsigned pageSize, unsigned ods, char type = 1)
{
    QByteArray page(pageSize > 0 ? 1024 : 20, '\0');
    page[0] = type;
    page[16] = char(pageSize & 0xFF);
    page[17] = char(pageSize >> 8);
    page[18] = char(ods & 0xFF);
    page[19] = char(ods >> 8);
    return page;
}

TEST(ExportOutputPath, FirebirdHeaderIsRecognisedWhateverTheName)
{
    testkit::TempDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        bool database;
    } cases[] = {
        {"version 12, 16 KB pages", headerPage(16384, 0x800C), true},
        {"version 13, 8 KB pages", headerPage(8192, 0x800D), true},
        {"no Firebird flag", headerPage(16384, 0x000C), false},
        {"page size not a power of two", headerPage(12000, 0x800C), false},
        {"another page type", headerPage(16384, 0x800C, 2), false},
        {"an XML file", QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<REPORT/>\n"), false},
        {"an empty file", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QStringLiteral("any-name.xml"));
        testkit::writeBytes(path, c.bytes);
        EXPECT_EQ(fnIsFirebirdDatabaseFile(path), c.database);
    }
    EXPECT_FALSE(fnIsFirebirdDatabaseFile(dir.file(QStringLiteral("missing.fdb"))));
}

TEST(ExportOutputPath, NamesThatCannotBeHeld)
{
    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {QStringLiteral("/tmp/out.xml"), QString()},
        {QStringLiteral("出力/中間ファイル①.xml"), QString()},
        {QStringLiteral("/tmp/a\nb.xml"), QStringLiteral("中間ファイル名に改行などの制御文字は使用できません。")},
        {QStringLiteral("/tmp/a\rb.xml"), QStringLiteral("中間ファイル名に改行などの制御文字は使用できません。")},
        {QStringLiteral("/tmp/a\tb.xml"), QStringLiteral("中間ファイル名に改行などの制御文字は使用できません。")},
        {QStringLiteral("/tmp/\U0001F600\U0001F600.xml"),
         QStringLiteral("中間ファイル名にシフトJISで表せない文字（\U0001F600）が含まれています。")},
        {QStringLiteral("/tmp/caf\u00E9.xml"),
         QStringLiteral("中間ファイル名にシフトJISで表せない文字（\u00E9）が含まれています。")},
        {QStringLiteral("/tmp/") + QString(256, QLatin1Char('a')), QStringLiteral("中間ファイル名が長すぎます。")},
        {QStringLiteral("/tmp/") + QString(86, QChar(0x3042)),
         QStringLiteral("中間ファイル名が長すぎます。")}, // 258 bytes
        {QStringLiteral("/tmp/"), QStringLiteral("中間ファイル名が正しくありません。")},
        {QStringLiteral(".."), QStringLiteral("中間ファイル名が正しくありません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(fnOutputNameRefusal(c.path), c.refusal);
    }
}

TEST(ExportOutputPath, DatabasesByAnyNameAndTheDataSetsFolder)
{
    testkit::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("data/0001")));
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const QString system = dir.file(QStringLiteral("data/vsaccdef2.fdb"));
    testkit::writeBytes(system, "a system database that lost its header");
    const QString other = dir.file(QStringLiteral("out/hard-link.xml"));
    ASSERT_TRUE(QFile::link(system, dir.file(QStringLiteral("out/symbolic.xml"))));
    ASSERT_EQ(::link(QFile::encodeName(system).constData(), QFile::encodeName(other).constData()), 0);
    TExportDatabases known;
    known.databases << system;
    known.dataFolders << dir.file(QStringLiteral("data/0001"));
    testkit::writeBytes(dir.file(QStringLiteral("data/0001/notes.txt")), "the data set's own notes");
    const QString database = QStringLiteral("データベースのファイルは中間ファイルに指定できません。");
    const QString dataSet = QStringLiteral("会計データのフォルダには中間ファイルを作成できません。");
    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {system, database},
        {dir.file(QStringLiteral("data/VSACCDEF2.FDB")), database},
        {dir.file(QStringLiteral("data/../data/./vsaccdef2.fdb")), database},
        {dir.file(QStringLiteral("out/symbolic.xml")), database},
        {other, database},
        {dir.file(QStringLiteral("data/0001/vsacc2.ini")), dataSet}, // made when it is first connected
        {dir.file(QStringLiteral("data/0001/Vsacc2.FDB")), dataSet},
        {dir.file(QStringLiteral("data/0001/notes.txt")), dataSet},
        {dir.file(QStringLiteral("data/0001/export.xml")), dataSet}, // a new name in it
        {dir.file(QStringLiteral("DATA/0001/export.xml")), dataSet}, // another case, not there
        {dir.file(QStringLiteral("data/out.xml")), QString()},
        {dir.file(QStringLiteral("out/out.xml")), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(fnOutputDatabaseRefusal(c.path, known), c.refusal);
    }
}

// The data root as the program lays it out: the system database's folder (the first data
// place) with two areas, a second place, a child data set below an area, and files of the
// system beside them. The output may go nowhere into a data set, whichever one is chosen.
TEST(ExportOutputPath, NoDataSetsFolderAndNoFileTheSystemKeepsUnderTheDataRoot)
{
    testkit::TempDir dir;
    const QString home = dir.file(QStringLiteral("brisko/vostelzaimu2"));
    for (const char* folder :
         {"data/0001", "data/0002/child", "data01/0001", "data/0003", "log", "outside", "copied", "near"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder));
    for (const char* file :
         {"data/vsaccdef2.fdb", "data/0001/vsacc2.fdb", "data/0001/vsacc2.ini", "data/0002/vsacc2.fdb",
          "data/0002/vsacc2.fbk", "data/0002/child/vsacc2.ini", "data01/0001/vsacc2.fdb", "vostelzaimu2.ini",
          "copied/VSACC2.Fdb", "near/vsacc2x.fdb.txt", "near/vsacc2"})
        testkit::writeBytes(home + QLatin1Char('/') + QLatin1String(file), "kept by the system");
    QDir().mkpath(dir.file(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/data/0002"), dir.file(QStringLiteral("elsewhere/linked"))));
    // Links whose targets are not there yet (relative to the link): the file would be
    // written at the target.
    const auto link = [&](const char* target, const char* name) {
        return ::symlink(target, QFile::encodeName(dir.file(QString::fromUtf8(name))).constData()) == 0;
    };
    ASSERT_TRUE(link("../brisko/vostelzaimu2/data/0002/export.xml", "elsewhere/dangling.xml"));
    ASSERT_TRUE(link("dangling.xml", "elsewhere/to-dangling.xml"));
    ASSERT_TRUE(link("../brisko/vostelzaimu2/data/0002/later", "elsewhere/dangling-folder"));
    ASSERT_TRUE(link("../brisko/vostelzaimu2/outside/later.xml", "elsewhere/dangling-outside.xml"));
    ASSERT_TRUE(link("loop-b.xml", "elsewhere/loop-a.xml"));
    ASSERT_TRUE(link("loop-a.xml", "elsewhere/loop-b.xml"));
    TExportDatabases known;
    known.dataFolders << home + QStringLiteral("/data/0001"); // the chosen data set
    known.systemFolder = home + QStringLiteral("/data");
    known.dataRoot = dir.path();
    const QString folder = QStringLiteral("会計データのフォルダには中間ファイルを作成できません。");
    const QString dataSetFile = QStringLiteral("会計データのファイルは中間ファイルに指定できません。");
    const QString systemFile = QStringLiteral("システムが使用するファイルは中間ファイルに指定できません。");
    const QString loop =
        QStringLiteral(u"中間ファイルのシンボリックリンクをたどれません。リンクではないファイル名を指定してください。");
    const struct {
        const char* path;
        QString refusal;
    } cases[] = {
        {"brisko/vostelzaimu2/data/0002/vsacc2.ini", folder}, // another data set's files
        {"brisko/vostelzaimu2/data/0002/vsacc2.fbk", folder},
        {"brisko/vostelzaimu2/data/0002/vsacc2.fdb", folder},
        {"brisko/vostelzaimu2/data/0002/new.xml", folder},       // a new name in it
        {"brisko/vostelzaimu2/data/0002/child/new.xml", folder}, // its child
        {"brisko/vostelzaimu2/data/0002/later/new.xml", folder}, // a folder not made yet
        {"brisko/vostelzaimu2/data/0001/new.xml", folder},       // the chosen one
        {"brisko/vostelzaimu2/data/0003/new.xml", folder},       // an empty area
        {"brisko/vostelzaimu2/data/new.xml", folder},            // the place itself
        {"brisko/vostelzaimu2/data01/0001/new.xml", folder},     // another place
        {"BRISKO/VOSTELZAIMU2/DATA/0002/VSACC2.INI", folder},    // upper case
        {"elsewhere/linked/new.xml", folder},                    // through a link
        {"elsewhere/dangling.xml", folder},                      // a link to a file not there yet
        {"elsewhere/to-dangling.xml", folder},                   // a link to that link
        {"elsewhere/dangling-folder/new.xml", folder},           // a link to a folder not there yet
        {"elsewhere/loop-a.xml", loop},                          // links that lead round in a loop
        {"brisko/vostelzaimu2/vostelzaimu2.ini", systemFile},
        {"brisko/vostelzaimu2/log/VSACC2.FBK", dataSetFile},
        {"brisko/vostelzaimu2/log/saved.fbk", systemFile},
        {"registry.ini", systemFile},
        {"brisko/vostelzaimu2/copied/new.xml", folder},  // a data set's file in another case
        {"brisko/vostelzaimu2/near/new.xml", QString()}, // names that only begin like one
        {"brisko/vostelzaimu2/outside/export.xml", QString()},
        {"elsewhere/export.xml", QString()},
        {"elsewhere/dangling-outside.xml", QString()}, // a link to the operator's own folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fnOutputDatabaseRefusal(dir.file(QString::fromUtf8(c.path)), known), c.refusal);
    }
    // Outside the data root a file of that name is the operator's own.
    testkit::TempDir documents;
    EXPECT_EQ(fnOutputDatabaseRefusal(documents.file(QStringLiteral("vsacc2.ini")), known), QString());
}

TEST(ExportOutputPath, EachFailedWriteHasItsOwnReason)
{
    testkit::TempDir dir;
    const QString path = dir.file(QStringLiteral("out.xml"));
    const struct {
        int err;
        QString reason;
    } cases[] = {
        {ENOSPC, QStringLiteral("ディスクの空き容量が不足しています。")},
        {EDQUOT, QStringLiteral("ディスクの空き容量が不足しています。")},
        {EROFS, QStringLiteral("出力先のドライブは読み取り専用のため書き込めません。")},
        {EACCES, QStringLiteral("出力先のフォルダは読み取り専用か、書き込む権限がありません。")},
        {ENOENT, QStringLiteral("出力先のフォルダが存在しません。")},
        {ENAMETOOLONG, QStringLiteral("中間ファイル名が長すぎます。")},
        {EIO, QStringLiteral("ファイルを書き込めませんでした。（エラー番号 %1）").arg(EIO)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(fnWriteFailureReason(path, c.err), c.reason);
    }
    // No error number: the folder is looked at.
    EXPECT_EQ(fnWriteFailureReason(dir.file(QStringLiteral("gone/out.xml")), 0),
              QStringLiteral("出力先のフォルダが存在しません。"));
}

TEST(ExportOutputPath, AFolderThatTakesNoFileIsKnownBeforeTheWrite)
{
    testkit::TempDir dir;
    testkit::writeBytes(dir.file(QStringLiteral("plain.txt")), "a file, not a folder");
    QDir().mkpath(dir.file(QStringLiteral("closed")));
    QFile(dir.file(QStringLiteral("closed"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool superuser = ::geteuid() == 0; // writes into any folder
    const struct {
        const char* name;
        QString path;
        int err;
    } cases[] = {
        {"a folder that is there", dir.file(QStringLiteral("out.xml")), 0},
        {"an existing file in it", dir.file(QStringLiteral("plain.txt")), 0},
        {"a missing folder", dir.file(QStringLiteral("gone/out.xml")), ENOENT},
        {"a missing folder below a missing one", dir.file(QStringLiteral("gone/deeper/out.xml")), ENOENT},
        {"a file where the folder should be", dir.file(QStringLiteral("plain.txt/out.xml")), ENOENT},
        {"a folder without the right to write", dir.file(QStringLiteral("closed/out.xml")), superuser ? 0 : EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnOutputFolderError(c.path), c.err);
    }
    QFile(dir.file(QStringLiteral("closed")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
