// The page, paper and ratio services of the print engine, as tables of their edge cases.

#include "PrintTestEnv.h"

#include "platform/ShiftJis.h"
#include "print/FormFields.h"
#include "print/ImageOut.h"
#include "print/PageServices.h"
#include "print/PrintCanvas.h"
#include "testkit/ScriptedMessages.h"

namespace {

using printtest::PrintTest;

// Fixture whose messages member records whatever the page services post, so the tests can count
// messages and show which calls report and which stay silent.
class PageServicesTest : public PrintTest {
protected:
    // A file of the given lines, each ending with CR LF.
    QString file(const QString& name, const QStringList& lines)
    {
        QString text;
        for (const QString& l : lines)
            text += l + QStringLiteral("\r\n");
        const QString path = home.file(name);
        // Written as UTF-8, so an empty list gives an empty file, which every page reader still
        // treats as one page.
        testkit::writeBytes(path, text.toUtf8());
        return path;
    }
    // Builds n pages of body with an E; between each pair and none after the last, so pages(3)
    // gives body, E;, body, E;, body, and every reader counts 3 pages.
    QStringList pages(int n, const QString& body = QStringLiteral("TEXT;1;1;x;"))
    {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                out << QStringLiteral("E;");
            out << body;
        }
        return out;
    }
    testkit::ScriptedMessages messages;
};

TEST_F(PageServicesTest, OpenPrintFile)
{
    TextFile f;
    // An empty name fails without any message, while a missing file fails with exactly one error
    // message that offers only OK.
    EXPECT_FALSE(OpenPrintFile(f, QString()));
    EXPECT_TRUE(messages.messages().empty());

    const QString missing = home.file(QStringLiteral("none.tmp"));
    EXPECT_FALSE(OpenPrintFile(f, missing));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("<") + missing + QStringLiteral("> が見つかりません。"));
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.messages().front().buttons, std::vector<int>{platform::MbOk});

    const QString sjis = home.file(QStringLiteral("sjis.tmp"));
    // The bytes are stored in CP932 and ReadLn returns the decoded Japanese text, so OpenPrintFile
    // reads Shift_JIS data as well as UTF-8.
    testkit::writeBytes(sjis, platform::toCp932(QStringLiteral("TEXT;1;1;日本語の帳票;\r\nE;\r\n")));
    ASSERT_TRUE(OpenPrintFile(f, sjis));
    EXPECT_EQ(f.ReadLn(), QStringLiteral("TEXT;1;1;日本語の帳票;"));
}

TEST_F(PageServicesTest, EveryReaderOfPageEndsSplitsAFileAlike)
{
    // The page count, the interpreter drawing page after page, the page search, the
    // orientations and the variable-field banks of a form: one number of pages per file.
    const QString a = QStringLiteral("TEXT;1;1;a;");
    const QString b = QStringLiteral("TEXT;1;1;b;");
    const QString c = QStringLiteral("TEXT;1;1;c;");
    // Each row gives lines and the page count all readers must agree on: E and E;, in either case
    // and even quoted, end a page; E with a space, END and ELINE do not; a final end or blank
    // lines after it add no page; an empty file is still one page.
    const struct {
        const char* what;
        QStringList lines;
        int pages;
    } cases[] = {
        {"bare E", {a, QStringLiteral("E"), b, QStringLiteral("E"), c}, 3},
        {"E;", {a, QStringLiteral("E;"), b}, 2},
        {"a trailing page end opens no empty page", {a, QStringLiteral("E;"), b, QStringLiteral("E;")}, 2},
        {"nor do blank lines after it",
         {a, QStringLiteral("E;"), b, QStringLiteral("E;"), QString(), QStringLiteral(" ")},
         2},
        {"an empty page between two", {a, QStringLiteral("E;"), QStringLiteral("e;"), b}, 3},
        {"quoted end", {a, QStringLiteral("\"E\";"), b}, 2},
        {"no ends", {a, QStringLiteral("E ;"), QStringLiteral("END;"), QStringLiteral("ELINE;1;1;2;2;5;0;0;")}, 1},
        {"empty file", {}, 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        const QString path = file(QStringLiteral("pages.tmp"), t.lines);
        EXPECT_EQ(CountPages(path, false), t.pages);

        TextFile f;
        ASSERT_TRUE(OpenPrintFile(f, path));
        int drawn = 0;
        bool last = false;
        // The cap of 10 stops the loop if DrawPrintPage never reports the last page; drawn counts
        // the calls up to the one that returned true.
        while (!last && drawn < 10) {
            TRecordingCanvas canvas;
            last = DrawPrintPage(QStringLiteral("DAT"), f, canvas, 72, 1, 1, 10, false, 0, 0, 0);
            ++drawn;
        }
        EXPECT_EQ(drawn, t.pages);

        // Reset rewinds the file after the drawing consumed it; without wrap the last page can be
        // reached and the one after it cannot.
        f.Reset();
        EXPECT_TRUE(SkipToPage(f, t.pages, false));
        f.Reset();
        EXPECT_FALSE(SkipToPage(f, t.pages + 1, false));
        f.Close();

        QStringList orientations;
        GetOrientationList(path, 0, orientations);
        EXPECT_EQ(orientations.size(), t.pages);

        HensuuYomikomi(path, 0, 0);
        // FormPageMax is zero-based, so a three-page file sets it to 2.
        EXPECT_EQ(PrintEngine.FormPageMax + 1, t.pages);
    }
    // An empty name and a missing file both count as one page, but only the missing file posts a
    // message, which makes it the single message of the whole test.
    EXPECT_EQ(CountPages(QString(), false), 1);
    EXPECT_EQ(CountPages(home.file(QStringLiteral("missing.tmp")), false), 1);
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(PageServicesTest, PageNumbersSkipEmptyAndSingleLineOrLinePages)
{
    PrintDef.PageBango.Switch = true;
    const QString data = file(QStringLiteral("numbers.tmp"),
                              {QStringLiteral("TEXT;1;1;a;"), QStringLiteral("TEXT;1;2;b;"), QStringLiteral("E;"),
                               QStringLiteral("LINE;1;1;9;9;1;0;0;"), QStringLiteral("E;"), QStringLiteral("E;"),
                               QStringLiteral("TEXT;1;1;ONLINE;"), QStringLiteral("E;"),
                               QStringLiteral("ORIENTATION;1;"), QStringLiteral("E;"), QStringLiteral("TEXT;1;1;c;"),
                               QStringLiteral("E;"), QStringLiteral("ORIENTATION;1;"), QStringLiteral("TEXT;1;1;d;")});
    // The seven pages are {a,b}, {LINE}, {}, {ONLINE}, {ORIENTATION}, {c} and {ORIENTATION,d};
    // only the first and the last two get numbers 1, 2 and 3. Page 4 stays 0 while page 6, also
    // one TEXT line, is numbered, so it is the LINE inside ONLINE that sets page 4 apart, not its
    // single line.
    EXPECT_EQ(CountPages(data, true), 7);
    EXPECT_EQ(PrintEngine.PageNumberList,
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(PrintEngine.NumberedPages, 3);

    PrintDef.PageBango.Switch = false;
    // With numbering off the page count is unchanged, but the list shrinks to a single 0 and no
    // page is numbered.
    EXPECT_EQ(CountPages(data, true), 7);
    EXPECT_EQ(PrintEngine.PageNumberList, QStringList{QStringLiteral("0")});
    EXPECT_EQ(PrintEngine.NumberedPages, 0);
}

TEST_F(PageServicesTest, TotalPagesRoundsDataUpToWholeRunsOfTheForm)
{
    const struct {
        int form;
        int data;
        int total;
    } cases[] = {{2, 3, 4}, {2, 4, 4}, {3, 2, 3}, {1, 5, 5}, {3, 7, 9}, {2, 2, 2}};
    for (const auto& c : cases) {
        PrintEngine.FormFileName = file(QStringLiteral("form.tvf"), pages(c.form));
        PrintEngine.DataFileName = file(QStringLiteral("data.tmp"), pages(c.data));
        PrintEngine.PreviewPage = 5;
        SetTotalPages();
        EXPECT_EQ(PrintEngine.TotalPages, c.total) << c.form << "/" << c.data;
        EXPECT_EQ(PrintEngine.PreviewPage, 1);
    }
    // Without a form file the total is just the data page count.
    PrintEngine.FormFileName.clear();
    PrintEngine.DataFileName = file(QStringLiteral("data.tmp"), pages(3));
    SetTotalPages();
    EXPECT_EQ(PrintEngine.TotalPages, 3);
}

TEST_F(PageServicesTest, SkipToPage)
{
    const QString form = file(QStringLiteral("form.tvf"), {QStringLiteral("TEXT;1;1;page1;"), QStringLiteral("E;"),
                                                           QStringLiteral("TEXT;1;1;page2;")});
    const struct {
        int page;
        bool wrap;
        bool reached;
        const char* next;
    } cases[] = {
        {1, false, true, "TEXT;1;1;page1;"}, {2, false, true, "TEXT;1;1;page2;"}, {3, false, false, ""},
        {3, true, true, "TEXT;1;1;page1;"},  {4, true, true, "TEXT;1;1;page2;"},  {5, true, true, "TEXT;1;1;page1;"},
    };
    for (const auto& c : cases) {
        TextFile f;
        ASSERT_TRUE(OpenPrintFile(f, form));
        EXPECT_EQ(SkipToPage(f, c.page, c.wrap), c.reached) << c.page << " " << c.wrap;
        EXPECT_EQ(f.ReadLn(), QString::fromUtf8(c.next)) << c.page << " " << c.wrap;
    }
    // An empty form is one empty page, which serves every page.
    TextFile empty;
    ASSERT_TRUE(OpenPrintFile(empty, file(QStringLiteral("empty.tvf"), {})));
    EXPECT_TRUE(SkipToPage(empty, 3, true));
}

TEST_F(PageServicesTest, OrientationList)
{
    // The header line *ORIENTATION=1 does not override the argument: page 1, which has no
    // ORIENTATION record, takes the default passed in. Page 2's lower-case record gives 1, page
    // 3's unreadable x falls back to the default, and page 4 gives 0, which is why the two calls
    // differ only at pages 1 and 3.
    const QString data = file(QStringLiteral("o.tmp"),
                              {QStringLiteral("*ORIENTATION=1"), QStringLiteral("TEXT;1;1;a;"), QStringLiteral("E;"),
                               QStringLiteral("orientation;1;"), QStringLiteral("E;"), QStringLiteral("ORIENTATION;x;"),
                               QStringLiteral("E;"), QStringLiteral("ORIENTATION;0;"), QStringLiteral("TEXT;1;1;b;")});
    QStringList result;
    GetOrientationList(data, 1, result);
    EXPECT_EQ(result,
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
    result.clear();
    GetOrientationList(data, 0, result);
    EXPECT_EQ(result,
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    result.clear();
    // Without a file the list holds a single entry, the default.
    GetOrientationList(QString(), 1, result);
    EXPECT_EQ(result, QStringList{QStringLiteral("1")});
}

TEST_F(PageServicesTest, PaperSizeMM)
{
    // Each listed paper number yields a fixed width and length in millimetres and leaves PaperMode
    // at 0.
    const struct {
        int paper;
        int width;
        int length;
    } cases[] = {{8, 297, 420},  {9, 210, 297},  {11, 148, 210}, {12, 250, 354}, {13, 182, 257}, {16, 254, 356},
                 {17, 280, 432}, {44, 229, 280}, {45, 254, 280}, {46, 381, 280}, {90, 305, 280}};
    for (const auto& c : cases) {
        int w = -1;
        int l = -1;
        PaperSizeMM(c.paper, w, l);
        EXPECT_EQ(w, c.width) << c.paper;
        EXPECT_EQ(l, c.length) << c.paper;
    }
    EXPECT_EQ(PrintEngine.PaperMode, 0);

    // Any other number: the printer's size, the length 20 mm longer.
    PrintEngine.VdbPrint = std::make_unique<TVDBPrint>();
    // The expected values fit reading the first argument as the length and both as tenths of a
    // millimetre: 1500 gives 150 mm plus 20, which is 170, and 1000 gives a width of 100.
    // PaperMode then becomes 2.
    PrintEngine.VdbPrint->SetUserPaperSize(1500, 1000);
    int w = 0;
    int l = 0;
    PaperSizeMM(256, w, l);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(l, 170);
    EXPECT_EQ(PrintEngine.PaperMode, 2);
}

TEST_F(PageServicesTest, PaperRatios)
{
    PrintEngine.VdbPrint = std::make_unique<TVDBPrint>();
    const struct {
        int document;
        int printer;
        double v;
        double h;
    } cases[] = {{9, 8, 1414, 1414},  {8, 9, 707, 707},    {8, 12, 843, 842}, {9, 11, 707, 705},
                 {9, 13, 865, 867},   {12, 13, 726, 728},  {12, 9, 839, 840}, {13, 9, 1156, 1154},
                 {9, 12, 1192, 1190}, {12, 8, 1186, 1188}, {9, 9, 990, 1010}};
    // When document and printer paper are the same, the configured V_RATIO and H_RATIO are used,
    // which is why the (9, 9) row expects 990 and 1010.
    PrintDef.V_RATIO = 990;
    PrintDef.H_RATIO = 1010;
    for (const auto& c : cases) {
        PrintDef.PaperSize = c.document;
        PrintEngine.VdbPrint->SetPaperSize(c.printer);
        SetPaperRatios();
        EXPECT_EQ(PrintEngine.RatioV, c.v) << c.document << " on " << c.printer;
        EXPECT_EQ(PrintEngine.RatioH, c.h) << c.document << " on " << c.printer;
    }
    // A pair outside the table keeps the last ratios.
    PrintDef.PaperSize = 11;
    PrintEngine.VdbPrint->SetPaperSize(8);
    SetPaperRatios();
    EXPECT_EQ(PrintEngine.RatioV, 990);
    EXPECT_EQ(PrintEngine.RatioH, 1010);
}

} // namespace
