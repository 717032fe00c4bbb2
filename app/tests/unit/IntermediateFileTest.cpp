/*
 * Tests writeIntermediateFile on an export whose DATA step is scripted. By default the script adds
 * an empty DATA element; other scripts throw. The happy path compares the whole file byte for
 * byte: the Shift_JIS declaration, the SYSTEM block, the escaped client name, dates written as
 * yyyymmdd, and the fixed PATTERN block. The error tests check how EDataExportError codes map to
 * TExportEnd results and message kinds. They also check that the stop callback runs before any
 * message shows, that other exceptions reach the caller, and that no file is left behind after any
 * failure.
 */
#include "app/core/IntermediateFile.h"
#include "app/core/DataExportError.h"

#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An export whose DATA node is scripted by the test.
class ScriptedExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;
    // By default this adds an empty DATA child with a null parent. Tests replace it with a lambda
    // that throws.
    std::function<void(TXmlSaveDoc&)> data = [](TXmlSaveDoc& doc) {
        doc.fnXmlNewChildNode(nullptr, QStringLiteral("DATA"), QString(), QString());
    };
    // SetDataNode defers to data, so each test changes the DATA step without writing a new
    // subclass.
    void SetDataNode(TXmlSaveDoc& doc) override { data(doc); }
};

// This PATTERN block is expected inside BASIC exactly as written here.
const QByteArray kPattern = "<PATTERN><BS><CA><Doubtful>A2</Doubtful></CA><PPE><DepImp>B6</DepImp></PPE>"
                            "<IOA><Doubtful>C2</Doubtful><DepImp>D6</DepImp></IOA></BS>"
                            "<PL><Sales>E3</Sales><Cos>F1</Cos><Sga>G1</Sga></PL></PATTERN>";

class IntermediateFileUnitTest : public ::testing::Test {
protected:
    testkit::TempDir dir;
    testkit::ScriptedMessages messages;
};

TEST_F(IntermediateFileUnitTest, StartedByHandTheFunctionNumberIsOneAndEmptyValuesStayEmpty)
{
    // Constructed with 0, which leaves IMPORTTYPE at 0; the file still carries FUNCTIONID 1.
    ScriptedExport e(dir.file(QStringLiteral("a.xml")), 0);
    e.JIGYONENDOFROM = QDate(2023, 4, 1);
    e.JIGYONENDOTO = QDate(2024, 3, 31);
    // The angle brackets come out as &amp;lt; and &amp;gt; in the expected bytes: the entity is
    // escaped once more on its way into the file.
    e.KOMONSAKI = QStringLiteral("A<B>");
    EXPECT_EQ(e.IMPORTTYPE, 0);
    EXPECT_EQ(writeIntermediateFile(e).end, TExportEnd::Created);
    EXPECT_EQ(testkit::readBytes(e.ExpFilePath),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<REPORT><SYSTEM><GYOUMUPREFIX>RC25</GYOUMUPREFIX>"
              "<VERSION>1</VERSION><FUNCTIONID>1</FUNCTIONID><CONNECTEDPROGRAMVER>17.0.0</CONNECTEDPROGRAMVER>"
              "<PROGRAMNAME/><PROGRAMVER/></SYSTEM><BASIC><KOMONSAKINAME>A&amp;lt;B&amp;gt;</KOMONSAKINAME>"
              "<JIGYOUNENDOFROM>20230401</JIGYOUNENDOFROM><JIGYOUNENDOTO>20240331</JIGYOUNENDOTO>" +
                  kPattern + "</BASIC><DATA/></REPORT>\n");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(IntermediateFileUnitTest, ExportErrorsBecomeResultsAndMessages)
{
    // Code 16 gives NothingToExport shown as Information, while 7 and 4 give Failed shown as
    // Error. The shown text is the message, a carriage return, the context, and a final carriage
    // return.
    struct Case {
        int code;
        QString message, context;
        TExportEnd result;
        platform::MessageKind kind;
        QString shown;
    } cases[] = {
        {16, QStringLiteral("対象の減価償却資産が登録されていません。"), QString(), TExportEnd::NothingToExport,
         platform::MessageKind::Information, QStringLiteral("対象の減価償却資産が登録されていません。\r\r")},
        {7, QStringLiteral("減価償却資産の取得に失敗しました。"), QString(), TExportEnd::Failed,
         platform::MessageKind::Error, QStringLiteral("減価償却資産の取得に失敗しました。\r\r")},
        {4, QStringLiteral("取得年月が設定されていません。"), QStringLiteral("資産名:机"), TExportEnd::Failed,
         platform::MessageKind::Error, QStringLiteral("取得年月が設定されていません。\r資産名:机\r")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        messages.clear();
        ScriptedExport e(dir.file(QStringLiteral("b.xml")), 5);
        e.data = [&](TXmlSaveDoc&) { throw EDataExportError(c.message, c.context, c.code); };
        // Starts at 99 so that a callback that never ran cannot pass for zero messages shown.
        std::size_t shownWhenStopped = 99;
        EXPECT_EQ(writeIntermediateFile(e, [&] { shownWhenStopped = messages.messages().size(); }).end, c.result);
        EXPECT_EQ(shownWhenStopped, 0u) << "the animation stops before the message shows";
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].kind, c.kind);
        EXPECT_EQ(messages.texts()[0], c.shown);
        // No file may remain after any of these export errors.
        EXPECT_FALSE(QFile::exists(e.ExpFilePath));
    }
}

TEST_F(IntermediateFileUnitTest, OtherErrorsPassToTheCaller)
{
    ScriptedExport e(dir.file(QStringLiteral("c.xml")), 5);
    e.data = [](TXmlSaveDoc&) { throw std::runtime_error("engine gone"); };
    EXPECT_THROW(writeIntermediateFile(e), std::runtime_error);
    // An error that is not an export error reaches the caller with no file written and no message
    // shown.
    EXPECT_FALSE(QFile::exists(e.ExpFilePath));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(IntermediateFileUnitTest, ExportWithoutDataSetIsAnError)
{
    THojinZeiGenkaDataExport e(dir.file(QStringLiteral("d.xml")), 5);
    // This export is built without a data set, so it must throw logic_error before anything is
    // written.
    EXPECT_THROW(writeIntermediateFile(e), std::logic_error);
    EXPECT_FALSE(QFile::exists(e.ExpFilePath));
}

} // namespace
