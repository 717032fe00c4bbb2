/*
 * Tests the password package pair used to move a backup. ZipWithPassword packs one file with AES.
 * UnzipWithPassword unpacks a package into a receive folder only when it holds just the expected
 * entry, under its bare name, encrypted, verifying, and of the size it declares. Each failure must
 * report exactly one message text, collected by ScriptedMessages: "解凍エラー(UZ:0)" for a refused
 * entry, "(OZ)" for a package that does not open, and "圧縮エラー(NZ)" or "(AF)" when packing fails.
 * Bad packages are made with libzip directly, or by changing bytes of a genuine package at fixed
 * header offsets. A refusal must leave the receive folder, and every folder outside it, as it was.
 */
#include "platform/PasswordZip.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("QX7315abc123");
// The name the unpacker is told to expect, and the name under which it writes the backup.
const QString kBackup = QStringLiteral("zodov.fbk3");

// Every file and link under AFolder, relative to it.
QStringList filesUnder(const QString& AFolder)
{
    QStringList out;
    // Takes folders, hidden files and system entries too, so a stray folder or link left behind
    // shows up; the list is sorted so that it compares stably.
    QDirIterator it(AFolder, QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(AFolder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray someBackupBytes()
{
    QByteArray bytes;
    // (i * 7) % 251 gives varied bytes with a period of 251, not 256: i = 36 gives 252 % 251 = 1.
    for (int i = 0; i < 200000; ++i)
        bytes.append(static_cast<char>((i * 7) % 251));
    return bytes;
}

// The defaults are a plain file, encrypted, so each case states only what differs.
struct HostileEntry {
    QByteArray name;
    QByteArray content;
    bool link = false;
    bool encrypted = true;
};

// A package made by hand, with entries a genuine peer never writes.
void writePackage(const QString& AZip, const std::vector<HostileEntry>& AEntries, const QByteArray& APassword)
{
    if (AEntries.empty()) {
        // libzip writes no file for an empty archive: the end record alone.
        testkit::writeBytes(AZip, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        return;
    }
    int error = 0;
    // ZIP_TRUNCATE replaces any file already at AZip.
    zip_t* z = zip_open(QFile::encodeName(AZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const HostileEntry& e : AEntries) {
        // With freep 0 the source borrows e.content. AEntries outlives zip_close, which is when
        // libzip reads the bytes.
        zip_source_t* s = zip_source_buffer(z, e.content.constData(), e.content.size(), 0);
        ASSERT_NE(s, nullptr);
        // ZIP_FL_ENC_RAW stores the name bytes as given, so "../x", an absolute path or a
        // backslash reaches the package unchanged.
        const zip_int64_t i = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << e.name.constData();
        if (e.encrypted) {
            ASSERT_EQ(zip_file_set_encryption(z, i, ZIP_EM_AES_128, APassword.constData()), 0);
        }
        if (e.link) {
            // The mode sits in the high 16 bits of the Unix attributes. S_IFLNK makes a reader
            // take the entry as a link whose target is the content.
            ASSERT_EQ(zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16), 0);
        }
    }
    // The archive is written only here. A failed ASSERT inside this void helper returns early,
    // before any close.
    ASSERT_EQ(zip_close(z), 0);
}

// Packages that another zip tool wrote (7-Zip, AES with a 128-bit key, kPassword): AE-2
// entries, whose CRC field holds 0 as the format has it; one deflated, one stored. Each
// holds kForeignBackup under the bare name.
const char kForeignDeflated[] =
    "504b03043300010063000060a158000000004c000000410000000a000b007a6f646f762e66626b330199070002004145"
    "0108006d47b30d5e312ff1a8ef577a3a5a8335d79608f0cb7a672759377e9674b8937213dfd9fbe81176cc6a57aaeea8"
    "59db5b93f66c57a12eaf4c07bc24be363620110e66dd214c4366edb124c80a504b01023f033300010063000060a15800"
    "0000004c000000410000000a002f000000000000002080a481000000007a6f646f762e66626b330a0020000000000001"
    "0018000060ba17bf9bda01000000000000000000000000000000000199070002004145010800504b0506000000000100"
    "0100670000007f0000000000";
const char kForeignStored[] =
    "504b03043300010063000060a1580000000055000000410000000a000b007a6f646f762e66626b330199070002004145"
    "010000354a7da1d9a0e438c65e4e556aedef70471e5f890447b0a251210e2a7b6c197098b2d4dbba7313dca2d83f4e9a"
    "adeab28c41601e47533e823f832ac4830850c98a4160d2be06697e78a868a93b2ba7959e238ad9ac504b01023f033300"
    "010063000060a1580000000055000000410000000a002f000000000000002080a481000000007a6f646f762e66626b33"
    "0a00200000000000010018000060ba17bf9bda0100000000000000000000000000000000019907000200414501000050"
    "4b0506000000000100010067000000880000000000";
const QByteArray kForeignBackup("backup written by another tool: 0123456789 0123456789 0123456789\n");

// Reads four bytes little-endian: 01 02 03 04 at AAt gives 0x04030201.
quint32 u32At(const QByteArray& AB, qsizetype AAt)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | quint8(AB[AAt + i]);
    return v;
}
// The inverse of u32At: writes AValue low byte first.
void putU32(QByteArray& AB, qsizetype AAt, quint32 AValue)
{
    for (int i = 0; i < 4; ++i)
        AB[AAt + i] = static_cast<char>((AValue >> (8 * i)) & 0xFF);
}

// The package with its entry marked as AES version AVersion and with ACrc in its CRC
// fields, in the local header and the central directory alike.
QByteArray withAesVersion(QByteArray AZip, int AVersion, quint32 ACrc)
{
    const QByteArray field("\x01\x99\x07\x00", 4);
    // The marker occurs in the local header and again in the central directory, and each copy gets
    // AVersion in the byte that follows it.
    for (qsizetype at = AZip.indexOf(field); at >= 0; at = AZip.indexOf(field, at + 1))
        AZip[at + 4] = static_cast<char>(AVersion);
    // The CRC sits 14 bytes into the local header and 16 bytes into the central directory entry.
    putU32(AZip, AZip.indexOf(QByteArray("PK\x03\x04", 4)) + 14, ACrc);
    putU32(AZip, AZip.indexOf(QByteArray("PK\x01\x02", 4)) + 16, ACrc);
    return AZip;
}
// The CRC a package's directory gives its entry.
quint32 crcOf(const QByteArray& AZip) { return u32At(AZip, AZip.indexOf(QByteArray("PK\x01\x02", 4)) + 16); }
// Where the entry's encrypted bytes start (after salt and verifier) and where they end
// (the authentication code follows), for a package of one entry with an AES-128 key.
qsizetype encryptedStart(const QByteArray& AZip)
{
    const auto u16At = [&](qsizetype AAt) { return quint8(AZip[AAt]) | quint8(AZip[AAt + 1]) << 8; };
    // The fixed local header is 30 bytes, followed by the name and the extra field, whose lengths
    // are at 26 and 28, then the 8-byte salt and the 2-byte verifier. A 10-byte name and a 20-byte
    // extra field give 30 + 10 + 20 + 8 + 2 = 70.
    return 30 + u16At(26) + u16At(28) + 8 + 2;
}
// The size at offset 18 counts the salt, verifier, data and code together, from encryptedStart -
// 10. With encryptedStart 70 and size 100: 60 + 100 - 10 = 150, and the code fills the last 10
// bytes.
qsizetype codeStart(const QByteArray& AZip) { return encryptedStart(AZip) - 10 + qsizetype(u32At(AZip, 18)) - 10; }

QByteArray flipped(QByteArray AB, qsizetype AAt)
{
    // Flips the lowest bit of one byte, which leaves the package's length and layout unchanged.
    AB[AAt] = static_cast<char>(AB[AAt] ^ 0x01);
    return AB;
}

// Our own packages and other writers' alike: every entry that verifies unpacks to its
// bytes under its bare name.
TEST(PasswordZipTest, RoundTripKeepsTheBytesUnderTheBareName)
{
    testkit::TempDir dir;
    const QByteArray bytes = someBackupBytes();
    testkit::writeBytes(dir.file(kBackup), bytes);
    {
        // Holds the messages raised while packing, so that they are not counted in the checks that
        // follow.
        testkit::ScriptedMessages quiet;
        ASSERT_TRUE(platform::ZipWithPassword(dir.file(kBackup), dir.file(QStringLiteral("ours.zip")), kPassword));
    }
    const QByteArray ours = testkit::readBytes(dir.file(QStringLiteral("ours.zip")));
    const struct {
        const char* what;
        QByteArray package;
        QByteArray content;
    } cases[] = {
        {"our own package (AE-2 with its CRC)", ours, bytes},
        {"another tool's AE-2 with CRC 0, deflated", QByteArray::fromHex(kForeignDeflated), kForeignBackup},
        {"another tool's AE-2 with CRC 0, stored", QByteArray::fromHex(kForeignStored), kForeignBackup},
        {"an AE-1 entry", withAesVersion(ours, 1, crcOf(ours)), bytes},
        {"an AE-2 entry with CRC 0", withAesVersion(ours, 2, 0), bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir root;
        const QString out = root.file(QStringLiteral("ComR"));
        ASSERT_TRUE(QDir().mkpath(out));
        // The package is given under a .lzh name: the unpacker is handed the path whatever its
        // extension.
        testkit::writeBytes(root.file(QStringLiteral("zodov.lzh")), c.package);
        testkit::ScriptedMessages messages;
        ASSERT_TRUE(platform::UnzipWithPassword(root.file(QStringLiteral("zodov.lzh")), out, kPassword, kBackup))
            << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(testkit::readBytes(out + QLatin1Char('/') + kBackup), c.content);
        // The folder holds only the backup, with no temporary or extra files left behind.
        EXPECT_EQ(filesUnder(out), QStringList{kBackup});
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }

    // Our entry is encrypted with AES and a 128-bit key, and keeps its real CRC (AE-2), as
    // the other installations read it.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(dir.file(QStringLiteral("ours.zip"))).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_128);
    EXPECT_STREQ(st.name, "zodov.fbk3");
    // The real CRC is stored, so it is not 0.
    EXPECT_NE(st.crc, 0u);
    // Closes the package without writing anything back.
    zip_discard(z);
}

// An entry that does not verify is refused whole, whoever wrote it, and the backup an
// earlier receive left stays as it was.
TEST(PasswordZipTest, AnEntryThatDoesNotVerifyIsRefused)
{
    testkit::TempDir dir;
    const QByteArray bytes = someBackupBytes();
    testkit::writeBytes(dir.file(kBackup), bytes);
    {
        testkit::ScriptedMessages quiet;
        ASSERT_TRUE(platform::ZipWithPassword(dir.file(kBackup), dir.file(QStringLiteral("ours.zip")), kPassword));
    }
    const QByteArray ours = testkit::readBytes(dir.file(QStringLiteral("ours.zip")));
    const QByteArray stored = QByteArray::fromHex(kForeignStored);
    const QByteArray deflated = QByteArray::fromHex(kForeignDeflated);
    const QString refused = QStringLiteral(u"解凍エラー(UZ:0)");
    // AE-1 must carry a CRC that matches the content, so a wrong CRC or 0 is refused. An AE-2
    // entry with CRC 0 was accepted above. Offset 5 into the encrypted data and offset 9 into the
    // code, its last byte, land inside what is checked.
    const struct {
        const char* what;
        QByteArray package;
        QString message;
    } cases[] = {
        {"AE-1 whose CRC does not match", withAesVersion(ours, 1, crcOf(ours) ^ 1), refused},
        {"AE-1 with CRC 0", withAesVersion(stored, 1, 0), refused},
        {"a changed byte of stored data", flipped(stored, encryptedStart(stored) + 5), refused},
        {"a changed byte of deflated data", flipped(deflated, encryptedStart(deflated) + 5), refused},
        {"a changed authentication code", flipped(stored, codeStart(stored) + 9), refused},
        // No AES version the format knows: the package does not even open.
        {"another AES version", withAesVersion(stored, 3, 0), QStringLiteral(u"解凍エラー(OZ)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir root;
        const QString out = root.file(QStringLiteral("ComR"));
        ASSERT_TRUE(QDir().mkpath(out));
        // Stands for the backup an earlier receive left behind.
        testkit::writeBytes(out + QLatin1Char('/') + kBackup, "earlier");
        testkit::writeBytes(root.file(QStringLiteral("zodov.lzh")), c.package);
        testkit::ScriptedMessages messages;
        EXPECT_FALSE(platform::UnzipWithPassword(root.file(QStringLiteral("zodov.lzh")), out, kPassword, kBackup));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        // A refusal leaves no partial file beside the earlier backup and does not overwrite it.
        EXPECT_EQ(filesUnder(out), QStringList{kBackup});
        EXPECT_EQ(testkit::readBytes(out + QLatin1Char('/') + kBackup), QByteArray("earlier"));
    }
}

TEST(PasswordZipTest, WrongPasswordExtractsNothing)
{
    testkit::ScriptedMessages messages;
    testkit::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("out")));
    testkit::writeBytes(dir.file(kBackup), someBackupBytes());
    ASSERT_TRUE(platform::ZipWithPassword(dir.file(kBackup), dir.file(QStringLiteral("p.zip")), kPassword));
    // Drops the messages from packing, so only the unpacking message is checked.
    messages.clear();

    EXPECT_FALSE(platform::UnzipWithPassword(dir.file(QStringLiteral("p.zip")), dir.file(QStringLiteral("out")),
                                             QStringLiteral("QX7315other"), kBackup));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"解凍エラー(UZ:0)")});
    EXPECT_EQ(messages.messages().at(0).kind, platform::MessageKind::Error);
    EXPECT_TRUE(filesUnder(dir.file(QStringLiteral("out"))).isEmpty());
}

TEST(PasswordZipTest, ZipFailuresSayWhere)
{
    testkit::TempDir dir;
    testkit::writeBytes(dir.file(kBackup), "abc");
    // The cases are a target in a folder that is not there, a target that is an existing folder,
    // and a source file that is not there.
    struct Case {
        QString file, zip, text;
    } cases[] = {
        {dir.file(kBackup), dir.file(QStringLiteral("missing/p.zip")), QStringLiteral(u"圧縮エラー(NZ)")},
        {dir.file(kBackup), dir.path(), QStringLiteral(u"圧縮エラー(NZ)")},
        {dir.file(QStringLiteral("none.fbk")), dir.file(QStringLiteral("p.zip")), QStringLiteral(u"圧縮エラー(AF)")},
    };
    for (const Case& c : cases) {
        testkit::ScriptedMessages messages;
        EXPECT_FALSE(platform::ZipWithPassword(c.file, c.zip, kPassword)) << c.zip.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        // A failed pack leaves no file at the target.
        EXPECT_FALSE(QFileInfo(c.zip).isFile());
    }
    // Nothing else was created beside the source.
    EXPECT_EQ(filesUnder(dir.path()), QStringList{kBackup});
}

TEST(PasswordZipTest, AnUnreadablePackageIsNotOpened)
{
    testkit::ScriptedMessages messages;
    testkit::TempDir dir;
    testkit::writeBytes(dir.file(QStringLiteral("p.zip")), "not a zip at all");
    QDir().mkpath(dir.file(QStringLiteral("out")));
    EXPECT_FALSE(platform::UnzipWithPassword(dir.file(QStringLiteral("p.zip")), dir.file(QStringLiteral("out")),
                                             kPassword, kBackup));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"解凍エラー(OZ)")});
    EXPECT_TRUE(filesUnder(dir.file(QStringLiteral("out"))).isEmpty());
}

// Packages that try to write beside or outside the receive folder, or more than the one
// backup, are refused whole: nothing lands anywhere.
TEST(PasswordZipTest, HostilePackagesAreRefusedWithNothingWritten)
{
    testkit::TempDir dir;
    const QString outside = dir.file(QStringLiteral("outside"));
    const QByteArray absName = QFile::encodeName(outside + QStringLiteral("/abs"));
    // Each case is one package built by writePackage: names that climb out, are absolute or reach
    // into folders, a link, extra or doubled entries, a wrong name, a folder entry, an unencrypted
    // entry, and an empty package.
    struct Case {
        const char* what;
        std::vector<HostileEntry> entries;
    } cases[] = {
        {"parent folder", {{"../x", "evil"}}},
        {"parent of the expected name", {{"../zodov.fbk3", "evil"}}},
        {"absolute", {{absName, "evil"}}},
        {"sub-folder", {{"a/b", "evil"}}},
        {"sub-folder with the expected name", {{"a/zodov.fbk3", "evil"}}},
        {"backslash folder", {{"a\\zodov.fbk3", "evil"}}},
        {"link", {{"zodov.fbk3", QFile::encodeName(outside + QStringLiteral("/target")), true}}},
        {"two entries", {{"zodov.fbk3", "one"}, {"zodov2.fbk3", "two"}}},
        {"the expected name twice", {{"zodov.fbk3", "one"}, {"./zodov.fbk3", "two"}}},
        {"another name", {{"other.fbk3", "data"}}},
        {"dot dot", {{"..", "data"}}},
        {"folder entry", {{"zodov.fbk3/", ""}}},
        {"not encrypted", {{"zodov.fbk3", "data", false, false}}},
        {"empty package", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir root;
        const QString work = root.file(QStringLiteral("work/ComR"));
        ASSERT_TRUE(QDir().mkpath(work));
        // Made for each case, because the refused extraction must leave it exactly as before.
        ASSERT_TRUE(QDir().mkpath(outside));
        const QString zip = root.file(QStringLiteral("package.zip"));
        writePackage(zip, c.entries, kPassword.toUtf8());
        // Taken after the package is written, so a new file anywhere under root, the work folder
        // included, shows up afterwards.
        const QStringList before = filesUnder(root.path());
        const QStringList outsideBefore = filesUnder(outside);

        testkit::ScriptedMessages messages;
        EXPECT_FALSE(platform::UnzipWithPassword(zip, work, kPassword, kBackup));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"解凍エラー(UZ:0)")});
        EXPECT_EQ(filesUnder(root.path()), before);
        EXPECT_EQ(filesUnder(outside), outsideBefore);
        // A direct check of the place the "../x" case aims at.
        EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/../x")));
    }
}

// An entry under a method the library cannot undo (here the strong-encryption flag) is
// refused before it is opened, with the same message as any other refusal.
TEST(PasswordZipTest, AMethodTheLibraryCannotUndoIsRefusedUnopened)
{
    static const char kStrong[] =
        "\x50\x4b\x03\x04\x14\x00\x00\x00\x00\x00\x64\x35\x8d\x5d\x1a\x5c\x80\x00\x11\x00\x00\x00\x11\x00"
        "\x00\x00\x0a\x00\x00\x00\x7a\x6f\x64\x6f\x76\x2e\x66\x62\x6b\x33\x70\x6c\x61\x69\x6e\x20\x74\x65"
        "\x78\x74\x20\x65\x6e\x74\x72\x79\x0a\x50\x4b\x01\x02\x3f\x03\x14\xfd\xff\x00\x00\x00\x64\x35\x8d"
        "\x5d\x1a\x5c\x80\x00\x11\x00\x00\x00\x11\x00\x00\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\xb6\x81\x00\x00\x00\x00\x7a\x6f\x64\x6f\x76\x2e\x66\x62\x6b\x33\x50\x4b\x05\x06\x00\x00\x00"
        "\x00\x01\x00\x01\x00\x38\x00\x00\x00\x39\x00\x00\x00\x00\x00";
    testkit::TempDir dir;
    const QString zip = dir.file(QStringLiteral("strong.zip"));
    // sizeof counts the literal's terminating zero, so 1 is taken off to write the package bytes
    // alone.
    testkit::writeBytes(zip, QByteArray(kStrong, sizeof kStrong - 1));
    const QString work = dir.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(work));
    testkit::ScriptedMessages messages;
    EXPECT_FALSE(platform::UnzipWithPassword(zip, work, kPassword, kBackup));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"解凍エラー(UZ:0)")});
    EXPECT_TRUE(filesUnder(work).isEmpty());
}

// Sets the unpacked size a package's one entry declares, in its local header and in the
// central directory alike, so that the package stays consistent to a reader.
QByteArray withDeclaredSize(QByteArray AZip, quint32 ASize)
{
    // Writes ASize little-endian at AAt.
    const auto put = [&](qsizetype AAt) {
        for (int i = 0; i < 4; ++i)
            AZip[AAt + i] = static_cast<char>((ASize >> (8 * i)) & 0xFF);
    };
    const qsizetype local = AZip.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = AZip.indexOf(QByteArray("PK\x01\x02", 4));
    // Returns an empty array when a header is not found; the test asserts against that.
    if (local < 0 || central < 0)
        return {};
    // The unpacked size is 22 bytes into the local header and 24 bytes into the central directory
    // entry.
    put(local + 22);
    put(central + 24);
    return AZip;
}

// An entry whose data unpacks to more, or less, than its headers say is refused and what
// the folder held stays: a package cannot fill the disk past what it declared, which must fit
// the folder and stay under the bound.
TEST(PasswordZipTest, AnEntryThatIsNotTheSizeItSaysIsRefused)
{
    testkit::TempDir dir;
    const QByteArray bytes = someBackupBytes();
    testkit::writeBytes(dir.file(kBackup), bytes);
    {
        testkit::ScriptedMessages quiet;
        ASSERT_TRUE(platform::ZipWithPassword(dir.file(kBackup), dir.file(QStringLiteral("good.zip")), kPassword));
    }
    const QByteArray good = testkit::readBytes(dir.file(QStringLiteral("good.zip")));
    // Sizes that are too small, one byte off either way, and far too large. Each must be refused,
    // with the earlier backup kept.
    struct Case {
        const char* what;
        quint32 declared;
    } cases[] = {
        {"says it holds ten bytes", 10},
        {"says it holds one byte less", static_cast<quint32>(bytes.size() - 1)},
        {"says it holds one byte more", static_cast<quint32>(bytes.size() + 1)},
        {"says it holds nearly 4 GiB", 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir root;
        const QString out = root.file(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(out));
        const QByteArray lying = withDeclaredSize(good, c.declared);
        ASSERT_FALSE(lying.isEmpty());
        testkit::writeBytes(root.file(QStringLiteral("p.zip")), lying);
        // The backup an earlier receive left stays as it was.
        testkit::writeBytes(out + QLatin1Char('/') + kBackup, "earlier");

        testkit::ScriptedMessages messages;
        EXPECT_FALSE(platform::UnzipWithPassword(root.file(QStringLiteral("p.zip")), out, kPassword, kBackup));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"解凍エラー(UZ:0)")});
        EXPECT_EQ(filesUnder(out), QStringList{kBackup});
        EXPECT_EQ(testkit::readBytes(out + QLatin1Char('/') + kBackup), QByteArray("earlier"));
    }
}

TEST(PasswordZipTest, ALinkAtTheTargetNameIsReplacedNotFollowed)
{
    testkit::ScriptedMessages messages;
    testkit::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("out")));
    testkit::writeBytes(dir.file(QStringLiteral("victim")), "keep");
    // A link stands at the target name and points at victim, outside the receive folder.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("victim")), dir.file(QStringLiteral("out/")) + kBackup));
    testkit::writeBytes(dir.file(kBackup), "new backup");
    ASSERT_TRUE(platform::ZipWithPassword(dir.file(kBackup), dir.file(QStringLiteral("p.zip")), kPassword));

    ASSERT_TRUE(platform::UnzipWithPassword(dir.file(QStringLiteral("p.zip")), dir.file(QStringLiteral("out")),
                                            kPassword, kBackup));
    // The link was not written through, so victim is unchanged.
    EXPECT_EQ(testkit::readBytes(dir.file(QStringLiteral("victim"))), QByteArray("keep"));
    const QFileInfo extracted(dir.file(QStringLiteral("out/")) + kBackup);
    // The link was replaced by a regular file holding the new backup.
    EXPECT_FALSE(extracted.isSymLink());
    EXPECT_EQ(testkit::readBytes(extracted.filePath()), QByteArray("new backup"));
}

// The packages are read by other zip tools with the password.
TEST(PasswordZipTest, SevenZipOpensOurPackage)
{
    QString sevenZip;
    // Takes the first of the three command names found on the path.
    for (const char* name : {"7z", "7zz", "7za"})
        if (sevenZip.isEmpty())
            sevenZip = QStandardPaths::findExecutable(QLatin1String(name));
    // The test is skipped, not failed, when no 7-Zip command is installed.
    if (sevenZip.isEmpty())
        GTEST_SKIP() << "7z is not installed";
    testkit::ScriptedMessages messages;
    testkit::TempDir dir;
    const QByteArray bytes = someBackupBytes();
    testkit::writeBytes(dir.file(kBackup), bytes);
    ASSERT_TRUE(platform::ZipWithPassword(dir.file(kBackup), dir.file(QStringLiteral("ours.zip")), kPassword));

    QProcess p;
    // 7-Zip takes the password and the output folder joined to their switches, with no space
    // between.
    p.start(sevenZip, {QStringLiteral("x"), QStringLiteral("-p") + kPassword,
                       QStringLiteral("-o") + dir.file(QStringLiteral("by7z")), dir.file(QStringLiteral("ours.zip"))});
    // Waits up to 60 seconds for the process to finish.
    ASSERT_TRUE(p.waitForFinished(60000));
    // Shows 7-Zip's output when it exits with anything but 0.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    EXPECT_EQ(testkit::readBytes(dir.file(QStringLiteral("by7z/")) + kBackup), bytes);

    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
