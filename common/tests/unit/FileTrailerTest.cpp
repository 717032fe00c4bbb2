/*
 * Unit tests for finding, reading and cutting a UTF-16 trailer at the end of a backup file, and
 * for the buffered file stream. Each test writes bytes into a temporary DataRoot, calls the
 * function under test and compares the file's bytes afterwards. fnFindFileTrailer must give the
 * byte offset of the marker, and fnReadFileTrailer must give the text from the marker on and, when
 * asked, truncate the file there. Missing files must raise platform::OsError and must not be
 * created. TBufFileStream is checked for buffered reads, seeks from each origin, a per-read size
 * limit and writes at the logical position.
 */
#include "DataRoot.h"
#include "common/RtlErrors.h"

#include "common/BufFileStream.h"
#include "common/FileTrailer.h"
#include "platform/OsError.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kMarker = QStringLiteral("## BelloraZone");

// Writes each UTF-16 code unit low byte first with no byte-order mark, the layout the trailer
// functions search for. For example, 'A' becomes 41 00.
QByteArray utf16(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// Makes deterministic filler in which byte i is (i*37+11) & 0xFF, so byte 0 is 0x0B and byte 1 is
// 0x30.
QByteArray body(int size)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(static_cast<char>((i * 37 + 11) & 0xFF));
    return b;
}

const QString kTrailer = kMarker + QStringLiteral("\r\nSHOUGOU=株式会社テスト\r\nSIWAKE=12\r\n");

// One table row. A non-empty trailer or cutTo is only compared when the trailer is non-empty; the
// other rows rely on offset alone.
struct TrailerCase {
    const char* name;
    QByteArray bytes;
    qint64 offset;    // what fnFindFileTrailer answers
    QString trailer;  // what fnReadFileTrailer gives
    QByteArray cutTo; // the file after cutting (empty: unchanged)
};

TEST(FileTrailerTest, FindsReadsAndCutsTheTrailer)
{
    const QByteArray big = body(5001); // odd, longer than the searched end
    // The marker is 14 units, or 28 bytes, after 10 filler bytes, and 62 'x' bytes fill the file
    // to 100. Read as UTF-16, those 62 bytes are the 31 units 0x7878 that the row expects after
    // the marker.
    const QByteArray hundred = body(10) + utf16(kMarker) + QByteArray(90 - 2 * kMarker.size(), 'x');
    // Two rows give no trailer even though a marker exists. A marker at offset 0 counts as not
    // found, and a marker followed by 3000 more bytes lies outside the searched end of the file,
    // so the offset is -1.
    const TrailerCase cases[] = {
        {"no trailer", body(4000), -1, QString(), QByteArray()},
        {"after an odd-length body", big + utf16(kTrailer), big.size(), kTrailer, big},
        {"after a short odd-length body", body(101) + utf16(kTrailer), 101, kTrailer, body(101)},
        {"marker at byte 10 of 100", hundred, 10, kMarker + QString(31, QChar(0x7878)), body(10)},
        {"marker at the very start", utf16(kTrailer), 0, QString(), QByteArray()},
        {"marker twice: the earlier wins", body(3000) + utf16(kTrailer + kTrailer), 3000, kTrailer + kTrailer,
         body(3000)},
        {"marker before the searched end", body(100) + utf16(kTrailer) + body(3000), -1, QString(), QByteArray()},
        {"text stops at a NUL unit", body(500) + utf16(kMarker) + QByteArray(2, '\0') + utf16(QStringLiteral("rest")),
         500, kMarker, body(500)},
    };
    for (const TrailerCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataRoot dr;
        const QString file = dr.path(QStringLiteral("vsacc2.fbk"));
        testkit::writeBytes(file, c.bytes);
        // The output starts non-empty so the test can see that a failed search clears it.
        QString trailer = QStringLiteral("stale");
        EXPECT_EQ(fnFindFileTrailer(file, kMarker, trailer), c.offset);
        // Covers both -1 and a marker at offset 0.
        if (c.offset <= 0) {
            EXPECT_TRUE(trailer.isEmpty());
        }

        // The last argument asks for the cut. On success the file must then be exactly its first
        // offset bytes.
        const bool found = fnReadFileTrailer(file, kMarker, trailer, true);
        EXPECT_EQ(found, c.offset > 0);
        if (c.offset > 0) {
            EXPECT_TRUE(trailer.startsWith(kMarker));
            EXPECT_EQ(testkit::readBytes(file), c.bytes.left(c.offset));
        } else {
            EXPECT_TRUE(trailer.isEmpty());
            EXPECT_EQ(testkit::readBytes(file), c.bytes);
        }
        if (!c.trailer.isEmpty()) {
            EXPECT_EQ(trailer, c.trailer);
            EXPECT_EQ(testkit::readBytes(file), c.cutTo);
        }
        // The cut must not leave its work file beside the data file.
        EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("vsacc2.wk_"))));
    }
}

// The path uses a drive letter that dr.drives() maps to the c/ folder under the DataRoot.
TEST(FileTrailerTest, AppendedTrailerReadsBackAndCutsToTheOriginalBytes)
{
    DataRoot dr;
    dr.drives();
    const QString file = QStringLiteral("C:\\backup\\vsacc2.fbk");
    QDir().mkpath(dr.path(QStringLiteral("c/backup")));
    const QByteArray original = body(70001);
    testkit::writeBytes(dr.path(QStringLiteral("c/backup/vsacc2.fbk")), original);
    // Owner-only permissions are set so the test can check after the cut that they were kept, not
    // widened.
    QFile::setPermissions(dr.path(QStringLiteral("c/backup/vsacc2.fbk")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    pcAppendTextToFile(file, kTrailer);
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("c/backup/vsacc2.fbk"))), original + utf16(kTrailer));

    QString trailer;
    // Without the cut flag the file keeps its length: the original plus two bytes per trailer
    // character.
    EXPECT_TRUE(fnReadFileTrailer(file, kMarker, trailer, false));
    EXPECT_EQ(trailer, kTrailer);
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("c/backup/vsacc2.fbk"))).size(),
              original.size() + 2 * kTrailer.size());

    // A leftover work file of an interrupted run is deleted first.
    testkit::writeBytes(dr.path(QStringLiteral("c/backup/vsacc2.wk_")), "leftover");
    // A stale vsacc2.wk_ is present here, and the cut must still succeed and remove it.
    EXPECT_TRUE(fnReadFileTrailer(file, kMarker, trailer, true));
    EXPECT_EQ(trailer, kTrailer);
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("c/backup/vsacc2.fbk"))), original);
    EXPECT_FALSE(QFileInfo::exists(dr.path(QStringLiteral("c/backup/vsacc2.wk_"))));
    EXPECT_EQ(QFile::permissions(dr.path(QStringLiteral("c/backup/vsacc2.fbk"))) &
                  (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Read again: no trailer any more, nothing changes.
    EXPECT_FALSE(fnReadFileTrailer(file, kMarker, trailer, true));
    EXPECT_EQ(testkit::readBytes(dr.path(QStringLiteral("c/backup/vsacc2.fbk"))), original);
}

// None of the three calls may create the file while failing.
TEST(FileTrailerTest, MissingFilesRaiseAndAreNotCreated)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("none.fbk"));
    QString trailer;
    EXPECT_THROW(pcAppendTextToFile(file, kTrailer), platform::OsError);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_THROW(fnFindFileTrailer(file, kMarker, trailer), platform::OsError);
    EXPECT_THROW(fnReadFileTrailer(file, kMarker, trailer, true), platform::OsError);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Reads of 700 bytes walk the whole 5000-byte file through the stream's buffer. The last read
// returns the 100-byte remainder, and the next returns 0, ending the loop.
TEST(BufFileStreamTest, ReadsThroughItsBufferAndSeeks)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("data.bin"));
    const QByteArray bytes = body(5000);
    testkit::writeBytes(file, bytes);
    TBufFileStream s(file, fmOpenRead | fmShareDenyNone, 1);
    EXPECT_EQ(s.Size(), 5000);
    QByteArray got;
    char buf[1024];
    int n = 0;
    while ((n = s.Read(buf, 700)) > 0)
        got.append(buf, n);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(s.Position(), 5000);

    // Seeking 10 back from the end lands at 4990, so a 100-byte read returns only the 10 bytes
    // left.
    EXPECT_EQ(s.Seek(-10, TSeekOrigin::soEnd), 4990);
    EXPECT_EQ(s.Read(buf, 100), 10);
    EXPECT_EQ(QByteArray(buf, 10), bytes.right(10));
    EXPECT_EQ(s.Seek(100, TSeekOrigin::soBeginning), 100);
    EXPECT_EQ(s.Read(buf, 4), 4);
    // The read of 4 at 100 moved the position to 104, so stepping back 2 gives 102.
    EXPECT_EQ(s.Seek(-2, TSeekOrigin::soCurrent), 102);
    EXPECT_EQ(s.Read(buf, 2), 2);
    EXPECT_EQ(QByteArray(buf, 2), bytes.mid(102, 2));

    // A single Read of 1025 bytes goes over the stream's per-read limit, while 700 passes, and
    // must throw rtl::RangeError with this message.
    try {
        s.Read(buf, 1025);
        FAIL() << "a read beyond the buffer must raise";
    } catch (const rtl::RangeError& e) {
        EXPECT_STREQ(e.what(), "バッファの大きさを越えています。");
    }
    EXPECT_THROW(TBufFileStream(dr.path(QStringLiteral("none")), fmOpenRead, 1), platform::OsError);
}

// The first Read fills the buffer with the whole file, so the write must go to logical position 2
// and not to where the underlying file was left.
TEST(BufFileStreamTest, WritesAtTheLogicalPosition)
{
    DataRoot dr;
    const QString file = dr.path(QStringLiteral("data.bin"));
    testkit::writeBytes(file, QByteArray("0123456789"));
    {
        TBufFileStream s(file, fmOpenReadWrite, 1);
        char buf[4];
        ASSERT_EQ(s.Read(buf, 2), 2); // the buffer now holds the whole file
        EXPECT_EQ(s.Write("ab", 2), 2);
        // After writing two bytes at 2, the position is 4, so the next read gives "45".
        ASSERT_EQ(s.Read(buf, 2), 2);
        EXPECT_EQ(QByteArray(buf, 2), QByteArray("45"));
    }
    EXPECT_EQ(testkit::readBytes(file), QByteArray("01ab456789"));
}

} // namespace
