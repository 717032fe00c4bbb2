// The summary trailer of a data set's backup file: written, read back, cut off.
#include "data/BackupRestoreThread.h"
#include "testkit/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Fills the array with (i * 37 + 11) & 0xff, so the content is fixed for a given size and no byte
// run is all zero. Two calls with the same size give equal arrays, which lets a test compare a
// file against a freshly built body(n). For example, i = 0 gives 11 and i = 1 gives 48.
QByteArray body(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 37 + 11) & 0xff);
    return b;
}

// Sets each of the eight Inf_ fields the trailer carries to a non-default value. A reader that
// skips a field, or leaves it at its default, then fails the comparison.
void fill(TBackupRestoreThread& w)
{
    w.Inf_Shougou = QStringLiteral(u"株式会社ヴェルマー商事");
    w.Inf_Kishu = QStringLiteral("2025/04/01");
    w.Inf_Kimatu = QStringLiteral("2026/03/31");
    w.Inf_SiwakeCnt = 1234;
    w.Inf_TotalSiwakeCnt = 1300;
    w.Inf_DataVersion = QStringLiteral("17.1.5");
    w.Inf_GassanKbn = 2;
    w.Inf_UseMyNumberKbn = 1;
}

TEST(BackupTrailerTest, TrailerBytesAreTheSystemsOwn)
{
    testkit::TempDir dir;
    const QString file = dir.file(QStringLiteral("vsacc2.fbk"));
    // A four-byte body keeps the expected bytes short enough to spell out in full: the body first,
    // then the trailer.
    testkit::writeBytes(file, "GBAK");
    TBackupRestoreThread w;
    fill(w);
    w.AddZaimuInfToBackupFile(file);
    const QString text = QStringLiteral(u"## BelloraZone\r\nSHOUGOU=株式会社ヴェルマー商事\r\nKISHU=2025/04/01\r\n"
                                        u"KIMATU=2026/03/31\r\nSIWAKE=1234\r\nTOTALSIWAKE=1300\r\n"
                                        u"DATAVARSION=17.1.5\r\nGASSAN=2\r\nUSEMYNUMBER=1\r\n");
    // Encodes the expected text by hand, low byte first and with no byte order mark, so the test
    // pins down the exact on-disk form rather than trusting a codec.
    QByteArray utf16le;
    for (const QChar c : text) {
        utf16le.append(char(c.unicode() & 0xff));
        utf16le.append(char(c.unicode() >> 8));
    }
    // The body must survive unchanged, with the trailer starting directly after its last byte.
    EXPECT_EQ(testkit::readBytes(file), QByteArray("GBAK") + utf16le);
}

TEST(BackupTrailerTest, ReadBackWithAndWithoutCutting)
{
    struct Case {
        const char* name;
        int bodySize;
    };
    // A long file is searched in its last 2048 bytes, a short one from its first byte.
    const Case cases[] = {{"long even", 100000}, {"long odd", 99999}, {"short", 300}, {"short odd", 7}};
    for (const Case& c : cases) {
        testkit::TempDir dir;
        const QString file = dir.file(QStringLiteral("vsacc2.fbk"));
        // Even and odd body sizes put the trailer at even and odd offsets, so the search cannot
        // rely on two-byte alignment from the start of the file.
        const QByteArray original = body(c.bodySize);
        testkit::writeBytes(file, original);
        TBackupRestoreThread writer;
        fill(writer);
        writer.AddZaimuInfToBackupFile(file);
        // Kept so the test can show that a read without cutting leaves every byte in place.
        const QByteArray withTrailer = testkit::readBytes(file);

        TBackupRestoreThread reader;
        reader.Inf_GassanKbn = 9; // cleared by the read
        // A result of 1 means a trailer with a company was found and every field was taken from
        // it.
        EXPECT_EQ(reader.GetZaimuInfFromBackupFile(file), 1) << c.name;
        EXPECT_EQ(testkit::readBytes(file), withTrailer) << c.name; // never cut
        EXPECT_EQ(reader.Inf_Shougou, writer.Inf_Shougou) << c.name;
        EXPECT_EQ(reader.Inf_Kishu, writer.Inf_Kishu);
        EXPECT_EQ(reader.Inf_Kimatu, writer.Inf_Kimatu);
        EXPECT_EQ(reader.Inf_SiwakeCnt, 1234);
        EXPECT_EQ(reader.Inf_TotalSiwakeCnt, 1300);
        EXPECT_EQ(reader.Inf_DataVersion, QStringLiteral("17.1.5"));
        EXPECT_EQ(reader.Inf_GassanKbn, 2);
        EXPECT_EQ(reader.Inf_UseMyNumberKbn, 1);

        TBackupRestoreThread cutter;
        // With true as the second argument, the trailer is cut off. The file must then equal the
        // original body byte for byte, which places the cut exactly at the marker's first byte.
        EXPECT_EQ(cutter.GetZaimuInfFromBackupFile(file, true), 1) << c.name;
        EXPECT_EQ(cutter.Inf_SiwakeCnt, 1234);
        EXPECT_EQ(testkit::readBytes(file), original) << c.name;
        // Cutting goes through a "vsacc2.wk_" work file beside the backup, which must be gone
        // afterwards.
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("vsacc2.wk_"))));
    }
}

TEST(BackupTrailerTest, NoCompanyNoTrailer)
{
    testkit::TempDir dir;
    const QString file = dir.file(QStringLiteral("vsacc2.fbk"));
    testkit::writeBytes(file, body(5000));
    TBackupRestoreThread w;
    fill(w);
    // Clearing only the company is enough to suppress the whole trailer.
    w.Inf_Shougou.clear();
    w.AddZaimuInfToBackupFile(file);
    EXPECT_EQ(testkit::readBytes(file), body(5000));
    TBackupRestoreThread r;
    // The preset 5 shows that a failed read still clears the fields before it answers.
    r.Inf_SiwakeCnt = 5;
    // Without a trailer the answer is 0, and the file keeps every byte even though cutting was
    // asked for.
    EXPECT_EQ(r.GetZaimuInfFromBackupFile(file, true), 0);
    EXPECT_EQ(r.Inf_SiwakeCnt, 0);
    EXPECT_EQ(testkit::readBytes(file), body(5000));
    // A missing file has no trailer either.
    EXPECT_EQ(r.GetZaimuInfFromBackupFile(dir.file(QStringLiteral("none.fbk")), true), 0);
}

TEST(BackupTrailerTest, ConstructedEmptyAndCleared)
{
    TBackupRestoreThread w;
    // After construction the tool type is brttIBComp, all four option flags are off and the thread
    // is not terminated.
    EXPECT_EQ(w.ToolType, brttIBComp);
    EXPECT_FALSE(w.AddZaimuInf || w.MyNumberKakunin || w.MyNumberLogAdd || w.MyNumberClear);
    EXPECT_FALSE(w.TerminatedFlg());
    fill(w);
    // The numeric fields are checked as one sum. It is zero here because fill set them all
    // positive and the clear reset them.
    w.ZaimuInfClear();
    EXPECT_TRUE(w.Inf_Shougou.isEmpty() && w.Inf_Kishu.isEmpty() && w.Inf_Kimatu.isEmpty() &&
                w.Inf_DataVersion.isEmpty());
    EXPECT_EQ(w.Inf_SiwakeCnt + w.Inf_TotalSiwakeCnt + w.Inf_GassanKbn + w.Inf_UseMyNumberKbn, 0);
}

// Files whose end is no trailer of ours: nothing is read, every value is cleared, and the
// file keeps every byte, also when the caller asks for the trailer to be cut off.
TEST(BackupTrailerTest, BrokenTrailersGiveNothingAndLeaveTheFile)
{
    // Same hand-made UTF-16LE encoding as above, with no byte order mark, so the built trailers
    // match what the writer produces.
    auto utf16 = [](const QString& text) {
        QByteArray b;
        for (const QChar c : text) {
            b.append(char(c.unicode() & 0xff));
            b.append(char(c.unicode() >> 8));
        }
        return b;
    };
    const QString good = QStringLiteral(u"## BelloraZone\r\nSHOUGOU=株式会社テスト\r\nKISHU=2025/04/01\r\n"
                                        u"SIWAKE=5\r\nUSEMYNUMBER=1\r\n");
    QString lone = good;
    // A high surrogate followed by an ordinary letter is invalid UTF-16, so the decode of these
    // trailer bytes fails.
    lone.replace(QStringLiteral(u"テスト"), QString(QChar(0xD800)) + QStringLiteral("x")); // a lone surrogate
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than the marker", QByteArray("GBK")},
        {"marker without lines", body(5000) + utf16(QStringLiteral("## BelloraZone"))},
        {"marker and an empty line", body(300) + utf16(QStringLiteral("## BelloraZone\r\n"))},
        {"odd length: the trailer lost its last byte", body(100000) + utf16(good).chopped(1)},
        {"short odd length", body(300) + utf16(good).chopped(1)},
        {"does not decode", body(5000) + utf16(lone)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDir dir;
        const QString file = dir.file(QStringLiteral("vsacc2.fbk"));
        testkit::writeBytes(file, c.bytes);
        // Each case is read without and with cutting. Every reader starts from fill, so the
        // clearing of each field is visible.
        for (const bool cut : {false, true}) {
            TBackupRestoreThread r;
            fill(r);
            EXPECT_EQ(r.GetZaimuInfFromBackupFile(file, cut), 0);
            EXPECT_TRUE(r.Inf_Shougou.isEmpty() && r.Inf_Kishu.isEmpty() && r.Inf_Kimatu.isEmpty() &&
                        r.Inf_DataVersion.isEmpty());
            EXPECT_EQ(r.Inf_SiwakeCnt + r.Inf_TotalSiwakeCnt + r.Inf_GassanKbn + r.Inf_UseMyNumberKbn, 0);
            EXPECT_EQ(testkit::readBytes(file), c.bytes);
            EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("vsacc2.wk_"))));
        }
    }

    // Lines without a company are read as they stand, answer 0 and are not cut either.
    testkit::TempDir dir;
    const QString file = dir.file(QStringLiteral("vsacc2.fbk"));
    // A marker followed by valid lines but no company line.
    const QByteArray bytes = body(5000) + utf16(QStringLiteral("## BelloraZone\r\nSIWAKE=5\r\nUSEMYNUMBER=1\r\n"));
    testkit::writeBytes(file, bytes);
    TBackupRestoreThread r;
    EXPECT_EQ(r.GetZaimuInfFromBackupFile(file, true), 0);
    EXPECT_EQ(r.Inf_SiwakeCnt, 5);
    EXPECT_EQ(testkit::readBytes(file), bytes);
}

TEST(BackupTrailerTest, WorkNameOfABackup)
{
    // A ".fbk" suffix becomes ".fb_". Any other name gets ".fb_" appended, even one already ending
    // in ".fb_", and a dot in a folder name is not taken as a suffix.
    EXPECT_EQ(TBackupRestoreThread::BackupWorkFile(QStringLiteral("/b/vsacc2.fbk")), QStringLiteral("/b/vsacc2.fb_"));
    EXPECT_EQ(TBackupRestoreThread::BackupWorkFile(QStringLiteral("/b.d/backup")), QStringLiteral("/b.d/backup.fb_"));
    EXPECT_EQ(TBackupRestoreThread::BackupWorkFile(QStringLiteral("/b/x.fb_")), QStringLiteral("/b/x.fb_.fb_"));
}

} // namespace
