/*
 * Tests TTextIO's line splitting, reading, writing, file locking and file probes against real
 * files in a temporary folder created for each test. A test writes its input bytes with the
 * fixture's file helper and opens a TTextIOFile with OpenTextFile and a one-letter mode ('R', 'A'
 * or 'W'). It then reads or writes lines, closes with the same mode, and compares the raw bytes on
 * disk. SetUp and TearDown reset the shared AccInf record, so IsShougouFile compares against the
 * company name set here and nothing carries into other tests. ScriptedMessages collects the
 * message texts that failing probes show.
 */
#include "datasets/journal/TextIO.h"

#include "common/AccInf.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// SplitTextLine returns the fields joined by line breaks, so splitting on '\n' leaves one empty
// trailing element to drop. For example, "a,b" becomes "a\nb\n", then ["a","b",""], then
// ["a","b"]. An empty line gives [""], which becomes [].
QStringList fields(TTextIO& io, const QString& line, const QString& sep)
{
    QStringList out = io.SplitTextLine(line, sep).split(QLatin1Char('\n'));
    out.removeLast(); // every field is followed by a line break
    return out;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions that
// return void. A failed open is recorded, and the test goes on with whatever readAll yields.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// gtest builds a fresh fixture for every test, so each test gets its own folder, message recorder
// and TTextIO.
class TextIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAccInf();
        AccInf.SHOUGOU = QStringLiteral(u"株式会社テスト");
    }
    void TearDown() override { resetAccInf(); }
    // Writes the bytes under the given name in the test's folder and returns the full path, ready
    // to pass to OpenTextFile or the probes.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString p = dir.file(QString::fromLatin1(name));
        testkit::writeBytes(p, bytes);
        return p;
    }
    testkit::TempDir dir;
    testkit::ScriptedMessages messages;
    TTextIO io;
};

} // namespace

TEST_F(TextIOTest, SplitsLinesWithQuoteGrouping)
{
    struct Case {
        QString line, sep;
        QStringList expected;
    };
    // A trailing separator adds no empty last field ("a,b," gives two fields), but a leading one
    // gives an empty first field. Quoted pieces are rejoined with "," whatever the separator is,
    // so the tab case "p\tq" comes back as "p,q".
    const Case cases[] = {
        {QStringLiteral("a,\"b,c\",d"), QStringLiteral(","), {"a", "b,c", "d"}},
        {QStringLiteral("a,\"b,xy,c\",d"), QStringLiteral(","), {"a", "b,xy,c", "d"}},
        // A one-character piece is a field of its own even inside an open quote.
        {QStringLiteral("a,\"b,x,c\",d"), QStringLiteral(","), {"a", "x", "b,c", "d"}},
        {QStringLiteral("\"abc\",1"), QStringLiteral(","), {"abc", "1"}},
        {QStringLiteral("a,,b"), QStringLiteral(","), {"a", "", "b"}},
        {QStringLiteral("a,b,"), QStringLiteral(","), {"a", "b"}},
        {QStringLiteral(",a"), QStringLiteral(","), {"", "a"}},
        {QStringLiteral("x\t\"p\tq\"\ty"), QStringLiteral("\t"), {"x", "p,q", "y"}},
        {QStringLiteral("a,\",b\""), QStringLiteral(","), {"a", ",b"}},
        {QString(), QStringLiteral(","), {}},
    };
    // The streamed line names the input of a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(fields(io, c.line, c.sep), c.expected) << c.line.toStdString();
}

TEST_F(TextIOTest, ReadingSkipsCommentsAndTheByteOrderMark)
{
    // The byte order mark at the start of the file and the one inside "last…x" are both dropped. A
    // line beginning with "//" is skipped, but " //" with a leading space is kept as data.
    const QString p = file("a.txt", "\xEF\xBB\xBF"
                                    "first\r\n//comment\r\n //not a comment\r\nlast\xEF\xBB\xBFx\r\n//tail\r\n");
    TTextIOFile F;
    ASSERT_TRUE(io.OpenTextFile(F, p, QLatin1Char('R')));
    QStringList lines;
    QString line;
    // After "lastx" only the "//tail" comment remains, so Eof is still false. The last
    // ReadTextLine skips the comment, reaches the end and yields "", which is why the expected
    // list ends with an empty string.
    while (!F.Eof()) {
        io.ReadTextLine(F, line);
        lines << line;
    }
    EXPECT_TRUE(io.CloseTextFile(F, QLatin1Char('R')));
    EXPECT_EQ(lines, QStringList({"first", " //not a comment", "lastx", ""}));
}

TEST_F(TextIOTest, OnlyTheFirstByteOrderMarkOfALineIsRemoved)
{
    const QString p = file("b.txt", "a\xEF\xBB\xBF"
                                    "b\xEF\xBB\xBF"
                                    "c\r\n");
    TTextIOFile F;
    io.OpenTextFile(F, p, QLatin1Char('R'));
    QString line;
    io.ReadTextLine(F, line);
    EXPECT_EQ(line, QStringLiteral(u"ab\uFEFFc"));
}

TEST_F(TextIOTest, ReadsShiftJisAndUtf8Files)
{
    // The same line is stored once as CP932 and once as UTF-8, and both must read back as the same
    // text. IsShougouFile is true because the first tab-separated field equals the AccInf.SHOUGOU
    // value set in SetUp.
    const QString text = QStringLiteral(u"株式会社テスト\t日付");
    const QString sjis = file("sjis.txt", platform::toCp932(text + QStringLiteral("\r\n")));
    const QString utf8 = file("utf8.txt", (text + QStringLiteral("\r\n")).toUtf8());
    for (const QString& p : {sjis, utf8}) {
        TTextIOFile F;
        io.OpenTextFile(F, p, QLatin1Char('R'));
        QString line;
        io.ReadTextLine(F, line);
        EXPECT_EQ(line, text);
        EXPECT_TRUE(io.IsShougouFile(p, QStringLiteral("\t")));
    }
}

TEST_F(TextIOTest, WritesUtf8WithCrLfAndTheMarkOnlyWhenAsked)
{
    const QString p = dir.file(QStringLiteral("out.txt"));
    // Both passes write the same path in 'W' mode, so the second pass replaces the first. Each
    // check therefore sees only its own pass's bytes: a leading mark only when setWriteBom(true),
    // and a CR LF line end in both.
    for (bool bom : {false, true}) {
        io.setWriteBom(bom);
        TTextIOFile F;
        ASSERT_TRUE(io.OpenTextFile(F, p, QLatin1Char('W')));
        io.WriteTextLine(F, QStringLiteral(u"仕訳"));
        EXPECT_TRUE(io.CloseTextFile(F, QLatin1Char('W')));
        const QByteArray body = QStringLiteral(u"仕訳\r\n").toUtf8();
        EXPECT_EQ(readAll(p), bom ? QByteArray("\xEF\xBB\xBF") + body : body);
    }
}

// Until CloseTextFile, the target keeps its earlier bytes. Both an explicit AbandonTextFile and a
// TTextIOFile dropped without any close leave the target as it was.
TEST_F(TextIOTest, AFileWrittenNewReplacesTheEarlierOneOnlyWhenClosed)
{
    const QString p = file("out.txt", "earlier\r\n");
    {
        TTextIOFile F;
        ASSERT_TRUE(io.OpenTextFile(F, p, QLatin1Char('W')));
        io.WriteTextLine(F, QStringLiteral(u"途中"));
        EXPECT_EQ(readAll(p), "earlier\r\n"); // still the earlier file while written
        io.AbandonTextFile(F);
    }
    EXPECT_EQ(readAll(p), "earlier\r\n");
    {
        TTextIOFile F; // dropped unclosed, as by a failure that skipped the close
        io.OpenTextFile(F, p, QLatin1Char('W'));
        io.WriteTextLine(F, QStringLiteral(u"途中"));
    }
    EXPECT_EQ(readAll(p), "earlier\r\n");
    // Hidden entries are listed too, so a leftover file from either abandoned write would make the
    // list longer than the one target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("out.txt")}));
    TTextIOFile F;
    io.OpenTextFile(F, p, QLatin1Char('W'));
    io.WriteTextLine(F, QStringLiteral(u"完了"));
    io.CloseTextFile(F, QLatin1Char('W'));
    EXPECT_EQ(readAll(p), QStringLiteral(u"完了\r\n").toUtf8());
}

TEST_F(TextIOTest, AFileAnotherProgramHoldsIsRefusedInEveryMode)
{
    const QString p = file("held.txt", "x\r\n");
    // A second descriptor takes an exclusive, non-blocking flock on the file for the length of the
    // loop, standing in for another program holding it.
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // Every mode, writing ones included, must throw OsError with kFileInUse. ADD_FAILURE catches
    // an open that returns instead of throwing.
    for (char mode : {'R', 'A', 'W'}) {
        TTextIOFile F;
        try {
            io.OpenTextFile(F, p, QLatin1Char(mode));
            ADD_FAILURE() << mode;
        } catch (const platform::OsError& e) {
            EXPECT_EQ(e.code(), TTextIO::kFileInUse);
        }
    }
    ::close(fd);
    // The refused 'W' open did not truncate the file, and once the lock is released an 'R' open
    // succeeds.
    EXPECT_EQ(readAll(p), "x\r\n");
    TTextIOFile F;
    EXPECT_TRUE(io.OpenTextFile(F, p, QLatin1Char('R')));
}

TEST_F(TextIOTest, AppendingToAShiftJisFileWritesUtf8)
{
    const QString p = file("s.txt", platform::toCp932(QStringLiteral(u"株式会社テスト\r\n")));
    TTextIOFile F;
    io.OpenTextFile(F, p, QLatin1Char('A'));
    io.WriteTextLine(F, QStringLiteral(u"追加"));
    io.CloseTextFile(F, QLatin1Char('A'));
    // Appending leaves the CP932 bytes untouched and adds UTF-8 bytes after them, so the file ends
    // up in two encodings.
    EXPECT_EQ(readAll(p),
              platform::toCp932(QStringLiteral(u"株式会社テスト\r\n")) + QStringLiteral(u"追加\r\n").toUtf8());
}

TEST_F(TextIOTest, UnknownModesAreRefusedAndLeaveTheFileAlone)
{
    const QString p = file("m.txt", "keep");
    TTextIOFile F;
    // An unknown mode makes both open and close return false without throwing, and the file's
    // bytes stay as they were.
    EXPECT_FALSE(io.OpenTextFile(F, p, QLatin1Char('X')));
    EXPECT_FALSE(io.CloseTextFile(F, QLatin1Char('X')));
    EXPECT_EQ(readAll(p), QByteArray("keep"));
}

TEST_F(TextIOTest, LockMarkerIsTheFirstFieldOfANonBlankLine)
{
    struct Case {
        const char* bytes;
        bool locked;
    };
    // ".Lock" counts when it is the first field of any non-blank line, not only the first line. A
    // leading space or a "//" comment prefix stops it from matching, and a file with no such line
    // is not locked.
    const Case cases[] = {
        {"x\tA\r\n.Lock\r\n", true},   {".Lock\tmore\r\nrow\r\n", true}, {"row\r\n .Lock\r\n", false},
        {"row\r\n//.Lock\r\n", false}, {"row\r\n\r\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(io.IsLockFile(file("l.txt", c.bytes), QStringLiteral("\t")), c.locked) << c.bytes;
    // None of these readable files made a probe show a message.
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TextIOTest, CompanyNameIsTheFirstNonBlankLinesFirstField)
{
    const QByteArray name = QStringLiteral(u"株式会社テスト").toUtf8();
    // The first file has a byte order mark before the name. The second has a comment line and a
    // line of spaces before the name, which is followed by another field. Both count, because the
    // first non-blank, non-comment line's first field is compared.
    EXPECT_TRUE(io.IsShougouFile(file("c1.txt", "\xEF\xBB\xBF" + name + "\r\nrow\r\n"), QStringLiteral("\t")));
    EXPECT_TRUE(io.IsShougouFile(file("c2.txt", "//x\r\n  \r\n" + name + "\tz\r\n"), QStringLiteral("\t")));
    // Only the first non-blank line is checked, so a name on the second data line does not count.
    // A file of only comments and blank lines does not count either.
    EXPECT_FALSE(io.IsShougouFile(file("c3.txt", "other\r\n" + name + "\r\n"), QStringLiteral("\t")));
    EXPECT_FALSE(io.IsShougouFile(file("c4.txt", "//only\r\n\r\n"), QStringLiteral("\t")));
}

TEST_F(TextIOTest, UnreadableFileShowsTheErrorOncePerTestAndAnswersFalse)
{
    const QString missing = dir.file(QStringLiteral("missing.txt"));
    // Each probe of a missing file returns false and shows one message, so two calls give exactly
    // two texts, each starting with the expected failure prefix.
    EXPECT_FALSE(io.IsLockFile(missing, QStringLiteral("\t")));
    EXPECT_FALSE(io.IsShougouFile(missing, QStringLiteral("\t")));
    ASSERT_EQ(messages.texts().size(), 2);
    for (const QString& t : messages.texts())
        EXPECT_TRUE(t.startsWith(QStringLiteral(u"ファイルの参照に失敗しました。"))) << t.toStdString();
}
