// The print job and its page loop on a recording printer: who collates, the form cycle, page
// ranges, new documents at orientation changes and after a MESSAGE, cancelling, and the
// job's refusals and clamps.

#include "PrintFiles.h"
#include "PrintJobDoubles.h"
#include "PrintTestEnv.h"

#include "print/NowPrintingDlg.h"
#include "print/PrintError.h"
#include "print/PrintJob.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

class PrintJobTest : public PrintTest {
protected:
    // Members are built in declaration order, so log is built before device and messages, which
    // both take it.
    PrintJobTest() : device(log), messages(log)
    {
        // This is EXPECT and not ASSERT, so a failed start is recorded and the test body still
        // runs.
        EXPECT_TRUE(PrintEngineStart());
        data = home.file(QStringLiteral("data.tvl"));
        form = home.file(QStringLiteral("form.tvf"));
        def = PrintDefDefaults();
        def.DataFile = data;
        def.Copies = 1;
        def.Zoom = 10;
        def.PRINTERNUM = 0;
        def.PaperSize = 9;
        def.DocTitlet = QStringLiteral("一覧表");
    }

    // The tests read -1 as a job that ran to its end, and 0 as refused, cancelled or failed.
    int print() { return StartPrintJob(&def); }

    DeviceLog log;
    ScopedRecordingDevice device;
    EventMessages messages;
    ScriptedPrintDialogs dialogs;
    QString data;
    QString form;
    TTarvelloDEF def;
};

// With the dialog off, all three pages go out as one document titled from DocTitlet, and finish:1
// is the last event.
TEST_F(PrintJobTest, ShowDlgFalsePrintsEveryPageFromPageOneWithoutAsking)
{
    writeDataFile(data, 3);
    def.ShowDLG = false;
    EXPECT_EQ(print(), -1);
    EXPECT_TRUE(dialogs.printShown.isEmpty());
    ASSERT_EQ(log.docs.size(), 1);
    EXPECT_EQ(log.sheetTexts(), (QStringList{"D1", "D2", "D3"}));
    EXPECT_EQ(log.docs[0].title, QStringLiteral("一覧表"));
    EXPECT_TRUE(log.completed);
    EXPECT_EQ(log.events.last(), QStringLiteral("finish:1"));
}

TEST_F(PrintJobTest, CopiesAndCollation)
{
    struct Case {
        const char* name;
        bool showDlg;
        int defCopies;
        int defCollate;
        int dialogCopies;
        bool dialogCollate;
        // The expected numbers come from the definition's copies and collation, or from the
        // dialog's when the dialog is shown.
        int docs;      // documents printed
        int docCopies; // copies the printer makes of each
    };
    // With collation the job repeats the document, one copy each time. Without it, one document
    // asks the printer for the copies. Copies of 0 or 100 fall back to one copy.
    const Case cases[] = {
        {"three collated copies are three documents of one copy", true, 1, 0, 3, true, 3, 1},
        {"three copies without collation are one document of three", true, 1, 0, 3, false, 1, 3},
        {"a definition asking for collation is always collated", false, 2, 1, 0, false, 2, 1},
        {"copies 0 print one copy", false, 0, 0, 0, false, 1, 1},
        {"copies 100 print one copy", false, 100, 0, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied so each case counts only its own documents.
        log = DeviceLog{};
        ResetPrintDef();
        writeDataFile(data, 2);
        def.ShowDLG = c.showDlg;
        def.Copies = c.defCopies;
        def.Collate = c.defCollate;
        // The dialog answer is only used by rows with showDlg true, because a hidden dialog is
        // never asked.
        dialogs.printAnswer = [&](TPrintDialogSettings& s) {
            s.Copies = c.dialogCopies;
            s.Collate = c.dialogCollate;
        };
        EXPECT_EQ(print(), -1);
        ASSERT_EQ(log.docs.size(), c.docs);
        for (const RecordedDoc& d : log.docs) {
            EXPECT_EQ(d.copies, c.docCopies);
            EXPECT_EQ(d.sheets.size(), 2);
            EXPECT_TRUE(d.ended);
        }
    }
}

TEST_F(PrintJobTest, FormCycleEndsWithASheetThatCompletesTheFormSet)
{
    // Two form sheets and five data pages: the forms alternate F1 and F2. After D5 lands on F1, a
    // bare F2 sheet completes the pair, so five pages give six sheets.
    writeFormFile(form, 2);
    writeDataFile(data, 5);
    def.FormFile = form;
    def.FORMPRINT = true;
    EXPECT_EQ(print(), -1);
    EXPECT_EQ(log.sheetTexts(), (QStringList{"F1 D1", "F2 D2", "F1 D3", "F2 D4", "F1 D5", "F2"}));
}

TEST_F(PrintJobTest, ASubFormsFieldsServeTheSheetOfItsFormLineOnly)
{
    // The document form fills F1; page 2 draws a sub-form whose field S1 it fills. Pages 1
    // and 3 fill F1 of the document form, whichever way the sub-form was drawn.
    writeLines(form, {QStringLiteral("&;100;500;F1;;10;;黒;1;;0;0;0;")});
    // The sub-form has a fixed text SUB and its own field S1.
    const QString sub = home.file(QStringLiteral("sub.tvf"));
    writeLines(sub, {textLine(QStringLiteral("SUB")), QStringLiteral("&;0;0;S1;;10;;黒;1;;0;0;0;")});
    // Extra lines are keyed by zero-based page index. The second page draws the sub-form at
    // 500,500 and fills S1.
    writeDataFile(data, 3,
                  {{0, {QStringLiteral("@;F1;one;0;;0;")}},
                   {1, {QStringLiteral("FORM;%1;TRUE;500;500;").arg(sub), QStringLiteral("@;S1;sub-field;0;;0;")}},
                   {2, {QStringLiteral("@;F1;three;0;;0;")}}},
                  form);
    def.FormFile = form;
    def.ShowDLG = false;
    // With FORMPRINT off, the sub-form and its field vanish from page 2. F1 is still filled on
    // pages 1 and 3.
    for (const bool formPrint : {true, false}) {
        SCOPED_TRACE(formPrint);
        log = DeviceLog{};
        def.FORMPRINT = formPrint;
        EXPECT_EQ(print(), -1);
        const QStringList expected =
            formPrint ? QStringList{"D1 one", "D2 SUB sub-field", "D3 three"} : QStringList{"D1 one", "D2", "D3 three"};
        EXPECT_EQ(log.sheetTexts(), expected);
    }
}

TEST_F(PrintJobTest, RangeThreeToFourStartsTheFormCycleAtTheRangesPage)
{
    writeFormFile(form, 2);
    writeDataFile(data, 5);
    def.FormFile = form;
    def.FORMPRINT = true;
    def.ShowDLG = true;
    // The range 3 to 4 is picked in the dialog. The dialog was offered the whole five-page job as
    // its maximum and its default end.
    dialogs.printAnswer = [](TPrintDialogSettings& s) {
        s.PageNumbers = true;
        s.FromPage = 3;
        s.ToPage = 4;
    };
    EXPECT_EQ(print(), -1);
    ASSERT_EQ(dialogs.printShown.size(), 1);
    EXPECT_EQ(dialogs.printShown[0].MaxPage, 5);
    EXPECT_EQ(dialogs.printShown[0].ToPage, 5);
    // D3 starts on F1 and D4 ends on F2. No closing sheet follows, unlike the five-page run that
    // ends on F1.
    EXPECT_EQ(log.sheetTexts(), (QStringList{"F1 D3", "F2 D4"}));
}

TEST_F(PrintJobTest, AnOrientationChangeStartsANewDocumentWhosePagesCountFromOne)
{
    // ORIENTATION on the third page splits the job into three documents: pages 1 and 2 in
    // orientation 0, page 3 in 1, and page 4 back in 0.
    writeDataFile(data, 4, {{2, {QStringLiteral("ORIENTATION;1;")}}});
    EXPECT_EQ(print(), -1);
    ASSERT_EQ(log.docs.size(), 3);
    EXPECT_EQ(log.docs[0].orientation, 0);
    EXPECT_EQ(log.docs[0].sheets.size(), 2);
    EXPECT_EQ(log.docs[1].orientation, 1);
    EXPECT_EQ(log.docs[1].sheets.size(), 1);
    EXPECT_EQ(log.docs[2].orientation, 0);
    EXPECT_EQ(log.sheetTexts(), (QStringList{"D1", "D2", "D3", "D4"}));
    // The printer is back in the definition's orientation after the job.
    EXPECT_EQ(PrinterOrientation(), 0);
}

TEST_F(PrintJobTest, AMessageEndsTheDocumentAndItsBoxShowsBeforeTheNextOne)
{
    // The MESSAGE on page 1 closes that one-page document. Its box comes between that end and the
    // next begin, and pages 2 and 3 form the second document, with one finish for the job.
    writeDataFile(data, 3, {{0, {QStringLiteral("MESSAGE;用紙を替えてください;")}}});
    EXPECT_EQ(print(), -1);
    ASSERT_EQ(log.docs.size(), 2);
    EXPECT_EQ(log.events, (QStringList{"begin", "page", "end", "box:用紙を替えてください", "begin", "page", "page",
                                       "end", "finish:1"}));
}

TEST_F(PrintJobTest, ConfirmingCancelDuringPageTwoStopsAfterItAndAbortsTheDocument)
{
    writeDataFile(data, 10);
    def.Orientation = 1;
    // onSheet runs as each sheet is recorded. At sheet 2 it clicks Cancel on the now-printing
    // dialog, and the queued Yes confirms the question.
    log.onSheet = [](int n) {
        if (n == 2)
            TNowPrintingdlg::Current()->CancelButton()->click();
    };
    messages.answers = {platform::MbYes};
    // Page 2 still comes out, then the document is aborted instead of ended. The printer stays in
    // the definition's orientation 1.
    EXPECT_EQ(print(), 0);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("印刷を中止しますか？")});
    ASSERT_EQ(log.docs.size(), 1);
    EXPECT_EQ(log.docs[0].sheets.size(), 2);
    EXPECT_TRUE(log.docs[0].aborted);
    EXPECT_FALSE(log.docs[0].ended);
    EXPECT_FALSE(log.completed);
    EXPECT_EQ(PrinterOrientation(), 1);
}

TEST_F(PrintJobTest, AnsweringNoToTheCancelQuestionPrintsOn)
{
    writeDataFile(data, 3);
    log.onSheet = [](int n) {
        if (n == 2)
            TNowPrintingdlg::Current()->CancelButton()->click();
    };
    // No resumes the job: all three pages print and the result is -1.
    messages.answers = {platform::MbNo};
    EXPECT_EQ(print(), -1);
    EXPECT_EQ(log.sheetTexts(), (QStringList{"D1", "D2", "D3"}));
}

TEST_F(PrintJobTest, RefusalsShowTheirBoxAndPrintNothing)
{
    struct Case {
        const char* name;
        // An empty dataContent means no file is written at all.
        QString dataContent; // empty: no data file
        QString formFile;
        QString box;
    };
    const QString missingForm = home.file(QStringLiteral("nothere.tvf"));
    const Case cases[] = {
        {"data file missing", QString(), QString(), QStringLiteral("<%1> が見つかりません。").arg(data)},
        {"first line not the banner", QStringLiteral("TEXT;1;1;x;\r\n"), QString(),
         QStringLiteral("<TARVELLO>印刷データではありません。")},
        {"form file missing", QStringLiteral("*TARVELLO*\r\n"), missingForm,
         QStringLiteral("<%1> が見つかりません。").arg(missingForm)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data file is removed first so that the missing-file case really finds nothing.
        QFile::remove(data);
        if (!c.dataContent.isEmpty())
            writeLines(data, {c.dataContent.trimmed()});
        def.FormFile = c.formFile;
        messages.texts.clear();
        log = DeviceLog{};
        // Each refusal answers 0, shows exactly its one box, and opens no print job.
        EXPECT_EQ(print(), 0);
        EXPECT_EQ(messages.texts, QStringList{c.box});
        EXPECT_EQ(log.jobs, 0);
    }
}

TEST_F(PrintJobTest, BannerFollowedByAnythingPassesAndABlankFormNameIsNoForm)
{
    // Only the start of the first line is matched against the banner.
    writeLines(data, {QStringLiteral("*TARVELLO*whatever"), textLine(QStringLiteral("D1"))});
    // A form name made only of blanks counts as no form, so FORMPRINT adds no form sheets.
    def.FormFile = QStringLiteral("   ");
    def.FORMPRINT = true;
    EXPECT_EQ(print(), -1);
    EXPECT_EQ(log.sheetTexts(), QStringList{QStringLiteral("D1")});
}

TEST_F(PrintJobTest, AnEngineThatIsNotReadyOpensNothing)
{
    writeDataFile(data, 1);
    // A job on an engine that is not ready answers 0 without any box.
    PrintEngine.PrintEngineReady = false;
    EXPECT_EQ(print(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(log.jobs, 0);
}

TEST_F(PrintJobTest, ZoomAboveFifteenPrintsAtTen)
{
    writeDataFile(data, 1);
    def.Zoom = 16;
    EXPECT_EQ(print(), -1);
    // The clamp shows on the global PrintDef, which the job fills from def. Both 16 and 20 become
    // 10.
    EXPECT_EQ(PrintDef.Zoom, 10);
    def.Zoom = 20;
    EXPECT_EQ(print(), -1);
    EXPECT_EQ(PrintDef.Zoom, 10);
}

TEST_F(PrintJobTest, CancellingThePrinterDialogPrintsNothing)
{
    writeDataFile(data, 2);
    def.ShowDLG = true;
    // An empty answer cancels the printer dialog, so no job is opened.
    dialogs.printAnswer.reset();
    EXPECT_EQ(print(), 0);
    EXPECT_EQ(log.jobs, 0);
}

TEST_F(PrintJobTest, PrintPageNoPrintsExactlyThatPage)
{
    writeDataFile(data, 5);
    def.ShowDLG = true;
    // PrintPageNo does not show the dialog even with ShowDLG on. It prints only page 3 and leaves
    // PrintPage at 4, one past that page.
    PrintPageNo(&def, 3, 0);
    EXPECT_TRUE(dialogs.printShown.isEmpty());
    EXPECT_EQ(log.sheetTexts(), QStringList{QStringLiteral("D3")});
    EXPECT_EQ(PrintEngine.PrintPage, 4);
}

TEST_F(PrintJobTest, AnEmptyDataFileNameInTheLoopShowsItsBox)
{
    def.DataFile.clear();
    // The empty-name box comes from the page loop itself, reached through PrintPageNo.
    PrintPageNo(&def, 1, 0);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("印刷ファイルの指定がありません。")});
    EXPECT_EQ(log.docs.size(), 0);
}

TEST_F(PrintJobTest, ABrokenPictureIsLoggedAndPrintingGoesOn)
{
    const QString bad = home.file(QStringLiteral("broken.bmp"));
    writeLines(bad, {QStringLiteral("not a picture")});
    // The IMAGE entry on page 1 points at a text file named as a picture.
    writeDataFile(data, 2, {{0, {QStringLiteral("IMAGE;100;100;500;500;%1;0;").arg(bad)}}});
    EXPECT_EQ(print(), -1);
    EXPECT_EQ(log.sheetTexts(), (QStringList{"D1", "D2"}));
    EXPECT_FALSE(logTexts().isEmpty());
}

TEST_F(PrintJobTest, AnErrorWhilePrintingAbortsTheDocumentIsLoggedAndAnswersZero)
{
    writeDataFile(data, 3);
    // An EPrintError thrown at sheet 2 aborts the only document, and the job answers 0.
    log.onSheet = [](int n) {
        if (n == 2)
            throw EPrintError(QStringLiteral("PRINT.ページ"), QStringLiteral("用紙切れ"));
    };
    EXPECT_EQ(print(), 0);
    ASSERT_EQ(log.docs.size(), 1);
    EXPECT_TRUE(log.docs[0].aborted);
    EXPECT_FALSE(log.completed);
    // The log line carries the job's main section name with the error text, not the section the
    // exception was built with.
    EXPECT_EQ(logTexts(), QStringList{QStringLiteral("PRINT.メイン:用紙切れ")});
}

TEST_F(PrintJobTest, PrinterTextLeftMeasuresOnThePrinter)
{
    // Without an alignment the left edge is returned unchanged. The values are tenths of a
    // millimetre.
    EXPECT_EQ(PrinterTextLeft(1000, QStringLiteral("残高"), QString(), 10, QString(), QString()), 1000);
    const int right = PrinterTextLeft(1000, QStringLiteral("残高"), QString(), 10, QString(), QStringLiteral("RIGHT"));
    const int centre =
        PrinterTextLeft(1000, QStringLiteral("残高"), QString(), 10, QString(), QStringLiteral("CENTER"));
    // Two 10-point characters are about 7 mm wide.
    EXPECT_NEAR(1000 - right, 70, 8);
    EXPECT_NEAR(1000 - centre, 35, 5);
}

} // namespace
