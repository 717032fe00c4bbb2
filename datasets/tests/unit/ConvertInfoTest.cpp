// The migration tool's information file and the choice of the initial database.

#include "common/ConstantTables.h"
#include "datasets/migration/ConvertDataSet.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "testkit/TempDir.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Fixture: every test starts and ends with resetConvertRun, so values one test reads into
// ConvertRun do not carry into the next.
class ConvertInfo : public ::testing::Test {
protected:
    void SetUp() override { resetConvertRun(); }
    void TearDown() override { resetConvertRun(); }

    // Each call overwrites the same convert_info.txt, so a loop can write one file after another.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.file(QStringLiteral("convert_info.txt"));
        testkit::writeBytes(path, bytes);
        return path;
    }

    testkit::TempDir dir;
};

// Keys come in mixed case and DATATYPE appears twice, first 2 and later 3. codetype holds a
// non-integer, and child 2 has no sql count line and ends in a backslash.
const QString kInfo = QStringLiteral(u"OpCode=10003\r\napptype=1\r\nDATATYPE=2\r\ncodetype=x\r\nsqlcount=120\r\n"
                                     u"datatype=3\r\ngassandatakbn=1\r\ngassanchildcnt=2\r\n"
                                     u"gassanchilddata01=C:\\旧データ\\0001\\001\r\ngassanchildsqlcount01=40\r\n"
                                     u"gassanchilddata02=C:\\旧データ\\0001\\本店\\\r\n");

TEST_F(ConvertInfo, ReadsTheSameValuesInEveryEncoding)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // The same text in three forms: code page 932 without any marker, UTF-8 after its byte-order
    // mark, and UTF-16 little-endian after its byte-order mark.
    const QByteArray encodings[] = {
        platform::toCp932(kInfo),
        QByteArray("\xEF\xBB\xBF") + kInfo.toUtf8(),
        QByteArray("\xFF\xFE") + QByteArray(utf16(kInfo)),
    };
    for (const QByteArray& bytes : encodings) {
        // Resetting inside the loop makes each encoding start from defaults, not from the previous
        // pass's values.
        resetConvertRun();
        readConvertInfo(write(bytes));
        EXPECT_EQ(Fb15OpCode, 10003);
        EXPECT_EQ(Fb15AppType, 1);
        EXPECT_EQ(ConvertRun.DataType, 2) << "the first matching line counts";
        EXPECT_EQ(ConvertRun.CodeType, -1) << "a value that is no integer gives the default";
        EXPECT_EQ(ConvertRun.SqlCount, 120);
        EXPECT_EQ(ConvertRun.GassanDataKbn, 1);
        EXPECT_EQ(ConvertRun.GassanChildCnt, 2);
        // Paths are kept as written, including non-ASCII characters and the trailing backslash;
        // child 2's missing sql count reads as 0.
        EXPECT_EQ(ConvertRun.ChildPaths, (QStringList{QStringLiteral(u"C:\\旧データ\\0001\\001"),
                                                      QStringLiteral(u"C:\\旧データ\\0001\\本店\\")}));
        EXPECT_EQ(ConvertRun.ChildSqlCounts, (std::vector<int>{40, 0}));
    }
}

TEST_F(ConvertInfo, AMissingFileAndANegativeChildCountAreErrors)
{
    // A missing file surfaces as the platform's OsError, while a bad value inside the file raises
    // EConvertInfo.
    EXPECT_THROW(readConvertInfo(dir.file(QStringLiteral("none.txt"))), platform::OsError);
    EXPECT_THROW(readConvertInfo(write("opcode=5\r\ngassanchildcnt=-1\r\n")), EConvertInfo);
    EXPECT_EQ(Fb15OpCode, 5) << "the operator code is taken before the file is refused";
}

// A child's folder name is the last element of its path and must be one plain folder name:
// anything else is refused before any database work.
TEST_F(ConvertInfo, ChildFolderNamesThatCannotBeUsedAreRefused)
{
    struct Case {
        QString first;  // path of child 1
        QString second; // path of child 2
        QString name1;  // child 1's folder name; empty: the file is refused
    };
    // Accepted cases: drive letters, either kind of slash, trailing separators and surrounding
    // spaces, each giving the last element. Refused cases: empty or blank paths, a lone separator,
    // dot names, a bare or drive-relative drive, a wildcard, a tab, and two children with the same
    // name even when the case differs (Abc against aBC).
    const Case cases[] = {
        {QStringLiteral("C:\\old\\0001\\001"), QStringLiteral("002"), QStringLiteral("001")},
        {QStringLiteral("/old/0001/001/"), QStringLiteral("D:\\x\\002\\"), QStringLiteral("001")},
        {QStringLiteral(u" C:\\旧\\本店 "), QStringLiteral("002"), QStringLiteral(u"本店")},
        {QString(), QStringLiteral("002"), QString()},
        {QStringLiteral("   "), QStringLiteral("002"), QString()},
        {QStringLiteral("C:\\old\\"), QStringLiteral("002"), QStringLiteral("old")},
        {QStringLiteral("\\"), QStringLiteral("002"), QString()},
        {QStringLiteral(".."), QStringLiteral("002"), QString()},
        {QStringLiteral("C:\\old\\.."), QStringLiteral("002"), QString()},
        {QStringLiteral("/old/."), QStringLiteral("002"), QString()},
        {QStringLiteral("C:"), QStringLiteral("002"), QString()},
        {QStringLiteral("C:001"), QStringLiteral("002"), QString()},
        {QStringLiteral("a*b"), QStringLiteral("002"), QString()},
        {QStringLiteral("a\tb"), QStringLiteral("002"), QString()},
        {QStringLiteral("C:\\x\\001"), QStringLiteral("D:\\y\\001"), QString()},
        {QStringLiteral("C:\\x\\Abc"), QStringLiteral("D:\\y\\aBC"), QString()},
    };
    for (const Case& c : cases) {
        resetConvertRun();
        // Every file names two children; the UTF-8 byte-order mark is put in front so the
        // non-ASCII paths are read as UTF-8.
        const QByteArray bytes = (QStringLiteral("datatype=1\r\ngassanchildcnt=2\r\ngassanchilddata01=") + c.first +
                                  QStringLiteral("\r\ngassanchilddata02=") + c.second + QStringLiteral("\r\n"))
                                     .toUtf8();
        const QString file = write(QByteArray("\xEF\xBB\xBF") + bytes);
        if (c.name1.isEmpty()) {
            EXPECT_THROW(readConvertInfo(file), EConvertInfo)
                << c.first.toStdString() << " / " << c.second.toStdString();
        } else {
            EXPECT_NO_THROW(readConvertInfo(file)) << c.first.toStdString();
            // value(0) gives an empty path when no child was read, so a missing path shows up as a
            // wrong name rather than an out-of-range access.
            EXPECT_EQ(convertChildFolderName(ConvertRun.ChildPaths.value(0)), c.name1) << c.first.toStdString();
        }
    }
}

// A child count no consolidated data set reaches is refused at once, not read entry by
// entry without end; the largest count taken is read whole.
TEST_F(ConvertInfo, AChildCountBeyondAnyDataSetIsAnError)
{
    // The largest int and 1000 are both refused before any entry is read; 999, below, is accepted.
    EXPECT_THROW(readConvertInfo(write("gassanchildcnt=2147483647\r\n")), EConvertInfo);
    EXPECT_THROW(readConvertInfo(write("gassanchildcnt=1000\r\n")), EConvertInfo);
    QByteArray all("gassanchildcnt=999\r\n");
    // Numbers are padded to at least two digits, so the keys run 01 to 99 and then 100 to 999; n =
    // 7 writes gassanchilddata07=c7.
    for (int n = 1; n <= 999; ++n)
        all += QByteArray("gassanchilddata") + QByteArray::number(n).rightJustified(2, '0') + "=c" +
               QByteArray::number(n) + "\r\n";
    readConvertInfo(write(all));
    EXPECT_EQ(ConvertRun.GassanChildCnt, 999);
    ASSERT_EQ(ConvertRun.ChildPaths.size(), 999);
    EXPECT_EQ(ConvertRun.ChildPaths.last(), QStringLiteral("c999"));
}

// Data kind 2 has its own file for each code kind 1 to 4. Kind 1 with code kind 7 and kind 3 with
// -1 also get names. Code kind 5 with kind 2, data kind 4, and -1 with -1 all give an empty name.
TEST(ConvertInitDatabase, NamesByDataKindAndCodeKind)
{
    resetProductConstants();
    struct Case {
        int dataType;
        int codeType;
        QString name;
    };
    const Case cases[] = {
        {1, 7, QStringLiteral("init_acc11.fbK")},
        {2, 1, QStringLiteral("init_acc21.fbK")},
        {2, 2, QStringLiteral("init_acc22.fbK")},
        {2, 3, QStringLiteral("init_acc23.fbK")},
        {2, 4, QStringLiteral("init_acc24.fbK")},
        {3, -1, QStringLiteral("init_acc31.fbK")},
        {2, 5, QString()},
        {4, 1, QString()},
        {-1, -1, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertInitDatabaseName(c.dataType, c.codeType), c.name) << c.dataType << "," << c.codeType;
}

} // namespace
