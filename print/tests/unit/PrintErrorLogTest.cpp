// The print library's error log: its lines, and where they go when the Documents folder
// cannot take them.

#include "PrintTestEnv.h"

#include "testkit/ScriptedMessages.h"

namespace {

using printtest::PrintTest;
using PrintErrorLogTest = PrintTest;

// Every line is the fixture's pinned timestamp, two spaces, the text and CR LF. A CR LF inside the
// text becomes one space, and two writes in the same second keep their call order.
TEST_F(PrintErrorLogTest, LinesAtAPinnedClockTwoInOneSecondInOrder)
{
    testkit::ScriptedMessages messages;
    WritePrintErrorLog(QStringLiteral("Vdb.SetPaper:first"));
    WritePrintErrorLog(QStringLiteral("PREVIEW.開始:二つ目\r\nの行"));
    EXPECT_EQ(testkit::readBytes(logPath()), QStringLiteral("26/03/04 05:06:07  Vdb.SetPaper:first\r\n"
                                                            "26/03/04 05:06:07  PREVIEW.開始:二つ目 の行\r\n")
                                                 .toUtf8());
    // ScriptedMessages records message boxes, and writing the log must show none.
    EXPECT_TRUE(messages.messages().empty());
}

// An existing log is appended to, never truncated: the old line stays first.
TEST_F(PrintErrorLogTest, AppendsToAnExistingLog)
{
    QDir().mkpath(documents());
    testkit::writeBytes(logPath(), "old line\r\n");
    WritePrintErrorLog(QStringLiteral("x:y"));
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("old line"), QStringLiteral("26/03/04 05:06:07  x:y")}));
}

TEST_F(PrintErrorLogTest, AnUnwritableDocumentsFolderSendsTheLineToTheHomeFolder)
{
    // A plain file where the Documents folder should be: no folder can be made there, even by
    // the superuser.
    testkit::writeBytes(documents(), "not a folder");
    testkit::ScriptedMessages messages;
    EXPECT_NO_THROW(WritePrintErrorLog(QStringLiteral("Vdb.GetPaper:lost?")));
    // The fallback file is Tarvello_Error.log directly in the home folder, the write throws
    // nothing, and no message is shown.
    EXPECT_EQ(testkit::readFile(home.file(QStringLiteral("Tarvello_Error.log"))),
              QStringLiteral("26/03/04 05:06:07  Vdb.GetPaper:lost?\r\n"));
    EXPECT_TRUE(messages.messages().empty());
}

// HOME and TMPDIR both point beneath a plain file, so no folder can be made under either.
TEST_F(PrintErrorLogTest, WithoutAnyUsableFolderTheLineIsDroppedQuietly)
{
    const QString nowhere = home.file(QStringLiteral("file"));
    testkit::writeBytes(nowhere, "x");
    testkit::ScopedEnv h("HOME", nowhere + QStringLiteral("/home"));
    testkit::ScopedEnv t("TMPDIR", nowhere + QStringLiteral("/tmp"));
    testkit::ScriptedMessages messages;
    EXPECT_NO_THROW(WritePrintErrorLog(QStringLiteral("x:y")));
    EXPECT_TRUE(messages.messages().empty());
    // With nowhere to write, the line is lost without an exception or a message, and
    // PrintErrorLogPath returns an empty string.
    EXPECT_TRUE(PrintErrorLogPath().isEmpty());
}

} // namespace
