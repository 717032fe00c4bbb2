// The interpreter of print data on the recording canvas: mapping, colours, fonts, page ends
// and numbers, lines and shapes, texts, variable fields, margins, sub-forms, pictures and
// charts, checked in exact device units.

#include "PrintTestEnv.h"

#include "common/EncodingDetection.h"
#include "common/TextFile.h"
#include "print/ChartPanels.h"
#include "print/FormFields.h"
#include "print/ImageOut.h"
#include "print/PrintCanvas.h"
#include "testkit/ScriptedMessages.h"

#include <QPainter>
#include <QPicture>

namespace {

using printtest::PrintTest;
using Call = TRecordingCanvas::Call;

class ImageOutTest : public PrintTest {
protected:
    // Each test sends platform messages into its own ScriptedMessages, so messages.texts() holds
    // only what this test raised.
    ImageOutTest() { platform::setMessageSink(&messages); }
    ~ImageOutTest() override
    {
        // The sink points at a member that is about to be destroyed, so it is unplugged first.
        platform::setMessageSink(nullptr);
        // A test may point the global ChartHost at a host on its own stack; clearing it here keeps
        // later tests from seeing a dangling pointer.
        ChartHost = nullptr;
    }

    // Every line, the last one included, is closed with CRLF, and the text is written as UTF-8
    // into the home folder; the path is returned for reading.
    QString file(const QString& name, const QStringList& lines)
    {
        QString text;
        for (const QString& l : lines)
            text += l + QStringLiteral("\r\n");
        const QString path = home.file(name);
        testkit::writeBytes(path, text.toUtf8());
        return path;
    }

    // Draws the first page of Lines on Canvas (DPI 72, so that a font of n points is n
    // units high; ratios 1 unless given).
    bool draw(const QStringList& lines, TPrintCanvas& canvas, const QString& kind = QStringLiteral("DAT"),
              double xr = 1, double yr = 1, int zoom = 10, bool even = false, int bank = 0)
    {
        TextFile f;
        // The encoding is picked from the file's bytes, and the reset lets DrawPrintPage start at
        // the first line.
        assignTextDetected(f, file(QStringLiteral("page.dat"), lines));
        f.Reset();
        // DrawPrintPage returns true once the file is used up and false when another page follows,
        // as PageEndsAndTheResult checks.
        return DrawPrintPage(kind, f, canvas, 72, xr, yr, zoom, even, bank, 0, 0);
    }

    // The same page drawn on a fresh preview canvas.
    TRecordingCanvas preview(const QStringList& lines, double xr = 1, double yr = 1)
    {
        // A canvas built without arguments is the preview kind in these tests; printing canvases
        // are built with true.
        TRecordingCanvas c;
        draw(lines, c, QStringLiteral("DAT"), xr, yr);
        return c;
    }

    testkit::ScriptedMessages messages;
};

// Builds a TEXT record. For example, text("A", 10, 10) gives "TEXT;10;10;A;;10;;黒;1;;0;0;": the
// font name is empty, size 10, colour 黒, background 1, and there is no alignment.
QString text(const QString& t, int x, int y, int size = 10, const QString& tail = QStringLiteral("黒;1;;0;0;"))
{
    return QStringLiteral("TEXT;%1;%2;%3;;%4;;").arg(x).arg(y).arg(t).arg(size) + tail;
}

// ---- mapping ----

TEST_F(ImageOutTest, PaperConversionAndPageOrigin)
{
    // One drawing of a single LINE per case: whether printing, the page kind, even page or not,
    // the horizontal paper ratio, FORMPRINT, and the expected start of the line.
    struct Case {
        const char* what;
        bool printing;
        const char* kind;
        bool even;
        double ratioH;
        bool formPrint;
        QPoint expected;
    };
    // OffsetX 100, OffsetY 50, LHOSEI 10, THOSEI 20, FORM_LHOSEI 3, FORM_THOSEI 4, even-page
    // offset 7; the line starts at (1000, 0) of the page.
    const Case cases[] = {
        {"preview data page", false, "DAT", false, 0, true, {1100, 50}},
        {"preview even data page", false, "DAT", true, 0, true, {1107, 50}},
        {"printing data page", true, "DAT", false, 0, true, {1110, 70}},
        {"printing form page", true, "FOM", false, 0, true, {1113, 74}},
        {"preview form page", false, "FOM", false, 0, true, {1103, 54}},
        {"paper ratio 707", false, "DAT", false, 707, true, {778, 50}},
        {"sub-form without form printing keeps its size", false, "SUBFORM", false, 707, false, {1100, 50}},
        {"sub-form with form printing converts", false, "SUBFORM", false, 707, true, {778, 50}},
    };
    // Traced from x 1000 and y 0. A preview data page adds only OffsetX/OffsetY, giving (1100,
    // 50), and an even page adds 7 more. Printing adds LHOSEI/THOSEI, giving (1110, 70). A printed
    // form page also adds FORM_LHOSEI/FORM_THOSEI, giving (1113, 74). A previewed form page adds
    // only the FORM_ pair. With ratio 707, x becomes 1100 × 0.707 = 777.7, so 778, and y keeps 50.
    // A sub-form is scaled only when FORMPRINT is on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PrintEngine and PrintDef are shared state, so every field a case depends on is set again
        // in each pass.
        PrintEngine.OffsetX = 100;
        PrintEngine.OffsetY = 50;
        PrintEngine.EvenLeftOffset = 7;
        PrintEngine.RatioH = c.ratioH;
        PrintDef.LHOSEI = 10;
        PrintDef.THOSEI = 20;
        PrintDef.FORM_LHOSEI = 3;
        PrintDef.FORM_THOSEI = 4;
        PrintDef.FORMPRINT = c.formPrint;
        TRecordingCanvas canvas(c.printing);
        draw({QStringLiteral("LINE;1000;0;1000;10;")}, canvas, QLatin1String(c.kind), 1, 1, 10, c.even);
        const QList<Call> lines = canvas.CallsOf(QStringLiteral("LineTo"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].Rect.topLeft(), c.expected);
        // Drawing must leave the engine's offset as it found it: offsets are applied per draw and
        // never added into OffsetX.
        EXPECT_EQ(PrintEngine.OffsetX, 100);
    }
}

// ---- colours, backgrounds, alignment, font options ----

TEST_F(ImageOutTest, ColoursFromNamesAndNumbers)
{
    // Fixed values for the net, user and OCR colours, so the names that map to them can be
    // compared exactly.
    PrintDef.NETCOLOR1 = 0x111111;
    PrintDef.UserColor1 = 0x123456;
    PrintDef.OcrPink = 0x654321;
    struct Case {
        const char* text;
        const char* kind;
        bool gray;
        bool formPrint;
        TColor expected;
    };
    // Colours keep red in the low byte (赤 is 0x0000FF). Names, palette numbers and "$" hex all
    // work, and an unknown name gives 0. Palette numbers 16 and 35 give system colours with high
    // byte 0xFF. Under GrayScale a colour turns into a grey with three equal bytes, but white and
    // system colours stay as they are. A FOM colour without FORMPRINT turns pale (0xE6E6E6), while
    // white on a SUBFORM stays white.
    const Case cases[] = {
        {"黒", "DAT", false, true, 0x000000},
        {"赤", "DAT", false, true, 0x0000FF},
        {"暗青緑", "DAT", false, true, 0x808000},
        {"12", "DAT", false, true, 0xFF00FF},
        {"$0000FF", "DAT", false, true, 0x0000FF},
        {"なにか", "DAT", false, true, 0},
        {"ucolor1", "DAT", false, true, 0x123456},
        {"OCRPINK", "DAT", false, true, 0x654321},
        {"薄網掛", "DAT", false, true, 0x111111},
        {"40", "DAT", false, true, 0x111111},
        {"16", "DAT", false, true, static_cast<TColor>(0xFF000001u)},
        {"35", "DAT", false, true, static_cast<TColor>(0xFF000014u)},
        {"$FF000005", "DAT", false, true, static_cast<TColor>(0xFF000005u)},
        {"赤", "DAT", true, true, 0x4C4C4C},
        {"白", "DAT", true, true, 0xFFFFFF},
        {"16", "DAT", true, true, static_cast<TColor>(0xFF000001u)},
        {"赤", "FOM", false, false, 0xE6E6E6},
        {"白", "SUBFORM", false, false, 0xFFFFFF},
        {"赤", "FOM", false, true, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // GrayScale and FORMPRINT are globals read inside ColorFromName, so they are set before
        // each call.
        PrintDef.GrayScale = c.gray;
        PrintDef.FORMPRINT = c.formPrint;
        EXPECT_EQ(ColorFromName(QString::fromUtf8(c.text), QLatin1String(c.kind)), c.expected);
    }
}

TEST_F(ImageOutTest, BackgroundsAlignmentsAndFontOptions)
{
    // "1" and "OFF" both give 1, "ON" gives white, and any other text is read as a colour name.
    EXPECT_EQ(BackgroundFromText(QStringLiteral("1"), {}), 1);
    EXPECT_EQ(BackgroundFromText(QStringLiteral("OFF"), {}), 1);
    EXPECT_EQ(BackgroundFromText(QStringLiteral("ON"), {}), 0xFFFFFF);
    EXPECT_EQ(BackgroundFromText(QStringLiteral("黄"), {}), 0x00FFFF);

    // Only the upper-case words and their digits are recognised; lower-case "center" and an empty
    // text both fall back to 0, and BOTTOM counts as 2.
    const std::pair<const char*, int> aligns[] = {{"CENTER", 1}, {"1", 1},      {"RIGHT", 2}, {"2", 2},
                                                  {"BOTTOM", 2}, {"center", 0}, {"", 0}};
    for (const auto& [t, a] : aligns)
        EXPECT_EQ(AlignFromText(QLatin1String(t)), a) << t;

    struct Case {
        const char* option;
        int style;
        bool condensed;
    };
    // Options are matched as whole strings: "BIUS" and "IB" give no style at all. A leading C
    // means condensed and the rest is read as usual; "DU" underlines.
    const Case options[] = {{"B", fsBold, false}, {"BIU", fsBold | fsItalic | fsUnderline, false},
                            {"BIUS", 0, false},   {"IB", 0, false},
                            {"CB", fsBold, true}, {"DU", fsUnderline, false},
                            {"", 0, false}};
    for (const Case& c : options) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(FontStyleFromOption(QLatin1String(c.option)), c.style);
        // CondensedFlag is a global that every FontStyleFromOption call sets, so each case checks
        // the flag left by its own call.
        EXPECT_EQ(PrintEngine.CondensedFlag, c.condensed);
    }
    // An empty name maps to ＭＳ 明朝. OCR-B falls back to ＭＳ ゴシック until a font named OCRB is among
    // AllFonts, and then that font is used.
    EXPECT_EQ(MapFontName(QString()), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(MapFontName(QStringLiteral("OCR-B")), QStringLiteral("ＭＳ ゴシック"));
    PrintEngine.FontLists.AllFonts = {QStringLiteral("OCRB")};
    EXPECT_EQ(MapFontName(QStringLiteral("OCR-B")), QStringLiteral("OCRB"));
}

TEST_F(ImageOutTest, SystemColoursAreDrawnAndKeptRaw)
{
    // Under GrayScale, palette number 16 for the line's colour must still reach the pen as the raw
    // system colour, and a width of 5 gives a geometric pen.
    PrintDef.GrayScale = true;
    const TRecordingCanvas c = preview({QStringLiteral("LINE;0;0;100;0;5;0;16;"), text(QStringLiteral("A"), 10, 10)});
    const QList<Call> lines = c.CallsOf(QStringLiteral("LineTo"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Pen.Color, static_cast<TColor>(0xFF000001u));
    EXPECT_TRUE(lines[0].Pen.Geometric);
    EXPECT_EQ(c.Texts(), QStringList{QStringLiteral("A")});
    // An empty log shows that neither the line nor the text hit a missing font or a colour
    // failure.
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(ImageOutTest, TheBarCodeFaceIsLoggedOncePerPage)
{
    // Two JAN texts on one page: both are drawn with the face name JAN kept, yet the missing face
    // is logged only once.
    const TRecordingCanvas c = preview({QStringLiteral("TEXT;10;10;4901234567894;JAN;10;;黒;1;;0;0;"),
                                        QStringLiteral("TEXT;10;30;4901234567894;JAN;10;;黒;1;;0;0;")});
    ASSERT_EQ(c.Texts().size(), 2);
    EXPECT_EQ(c.CallsOf(QStringLiteral("TextOut"))[0].Font.Name, QStringLiteral("JAN"));
    EXPECT_EQ(logTexts(), QStringList{QStringLiteral(
                              "ImageOut.MapFontName:JAN のフォントがありません。既定のフォントで印字します")});
}

// ---- page reading, ends and numbers ----

TEST_F(ImageOutTest, PageEndsAndTheResult)
{
    // The first page holds the quoted text and ends at "e;". The second page holds "second" and
    // reaches the end of the file.
    TextFile f;
    assignTextDetected(
        f, file(QStringLiteral("two.dat"),
                {text(QStringLiteral("\"Q\"uote"), 1, 1), QStringLiteral("e;"), text(QStringLiteral("second"), 2, 2)}));
    f.Reset();
    TRecordingCanvas first;
    // More pages follow, so the first call returns false; the quote marks inside the field are
    // removed when it is drawn.
    EXPECT_FALSE(DrawPrintPage(QStringLiteral("DAT"), f, first, 72, 1, 1, 10, false, 0, 0, 0));
    EXPECT_EQ(first.Texts(), QStringList{QStringLiteral("Quote")});
    TRecordingCanvas second;
    // The file is used up after this page, so the result is true.
    EXPECT_TRUE(DrawPrintPage(QStringLiteral("DAT"), f, second, 72, 1, 1, 10, false, 0, 0, 0));
    EXPECT_EQ(second.Texts(), QStringList{QStringLiteral("second")});
}

TEST_F(ImageOutTest, AutomaticPageNumbers)
{
    // The page number is drawn at (100, 50) in 10 points with a two-parameter format.
    PrintDef.PageBango.Switch = true;
    PrintDef.PageBango.Left = 100;
    PrintDef.PageBango.Top = 50;
    PrintDef.PageBango.FontSize = 10;
    PrintDef.PageBango.Format = QStringLiteral("(%d/%d)");
    PrintDef.PageBango.ParamCount = 2;
    // The list is indexed by the 1-based PrintPage. An entry of "0" means that page shows no
    // number.
    PrintEngine.PageNumberList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"),
                                  QStringLiteral("4")};
    PrintEngine.NumberedPages = 5;
    struct Case {
        const char* what;
        int page;
        const char* format;
        QStringList lines;
        QStringList texts;
    };
    const QString body = text(QStringLiteral("body"), 10, 10);
    // Page 3 of 5 gives "(3/5)", drawn before the page's body. Entry "0" (page 4) and a page
    // beyond the list (9) draw no number. A page holding only ORIENTATION, or nothing at all,
    // draws nothing, number included. "-%03d-" on page 2 gives "-002-", and a format "%s" is
    // dropped.
    const Case cases[] = {
        {"third of five",
         3,
         "(%d/%d)",
         {body, QStringLiteral("E;")},
         {QStringLiteral("(3/5)"), QStringLiteral("body")}},
        {"unnumbered entry", 4, "(%d/%d)", {body, QStringLiteral("E;")}, {QStringLiteral("body")}},
        {"last page holding only an orientation", 1, "(%d/%d)", {QStringLiteral("ORIENTATION;1;")}, {}},
        {"a page of only its orientation and its end",
         1,
         "(%d/%d)",
         {QStringLiteral("ORIENTATION;1;"), QStringLiteral("E;"), body},
         {}},
        {"end of file without lines", 1, "(%d/%d)", {}, {}},
        {"width and zeros", 2, "-%03d-", {body}, {QStringLiteral("-002-"), QStringLiteral("body")}},
        {"a bad format leaves the number out", 1, "%s", {body}, {QStringLiteral("body")}},
        {"page outside the list", 9, "%d", {body}, {QStringLiteral("body")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintEngine.PrintPage = c.page;
        PrintDef.PageBango.Format = QLatin1String(c.format);
        // ParamCount counts every '%', so "(%d/%d)" gives 2 and "%s" gives 1.
        PrintDef.PageBango.ParamCount = QString::fromLatin1(c.format).count(QLatin1Char('%'));
        EXPECT_EQ(preview(c.lines).Texts(), c.texts);
    }
    // The number sits at its place.
    PrintEngine.PrintPage = 1;
    PrintDef.PageBango.Format = QStringLiteral("%d");
    PrintDef.PageBango.ParamCount = 1;
    const QList<Call> t = preview({body}).CallsOf(QStringLiteral("TextOut"));
    ASSERT_EQ(t.size(), 2);
    // By default the number ends at Left: "1" is 5 units wide in 10 points at 72 dpi, so it starts
    // at 100 − 5 = 95.
    EXPECT_EQ(t[0].Rect.topLeft(), QPoint(95, 50)) << "right of Left by default";
    PrintDef.PageBango.Alignment = 0;
    // Alignment 0 starts the number at Left itself.
    EXPECT_EQ(preview({body}).CallsOf(QStringLiteral("TextOut"))[0].Rect.topLeft(), QPoint(100, 50));
}

TEST_F(ImageOutTest, ADrawingErrorEndsThePageOnlyAndIsLogged)
{
    const QString bad = home.file(QStringLiteral("broken.bmp"));
    testkit::writeBytes(bad, "not a bitmap");
    struct Case {
        const char* what;
        QString line;
        const char* log;
    };
    // Three ways a record can fail while drawing: a bitmap that cannot be read, a coordinate that
    // overflows once scaled, and a chart panel outside 0..9. 2000000000 fits an int, but
    // multiplied by the ratio of 10 passed below it does not.
    const Case cases[] = {
        {"damaged picture", QStringLiteral("IMAGE;0;0;10;10;%1;0;").arg(bad),
         "ImageOut.(IMAGE):画像を読み込めません ("},
        {"overflowing number", QStringLiteral("LINE;2000000000;0;0;0;"), "ImageOut.(LINE):数値が範囲を超えています"},
        {"chart panel outside 0..9", QStringLiteral("CHART;c.wmf;0;0;10;10;12;"), "ImageOut.(CHART):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is removed in each pass so that only this case's line is counted.
        QFile::remove(logPath());
        TRecordingCanvas canvas;
        const bool eof = draw({text(QStringLiteral("before"), 1, 1), c.line, text(QStringLiteral("after"), 1, 1),
                               QStringLiteral("E;"), text(QStringLiteral("next"), 1, 1)},
                              canvas, QStringLiteral("DAT"), 10, 10);
        // The failing record ends only its own page: "after" is skipped, but "E;" and the next
        // page are still read, so the file is not at its end.
        EXPECT_FALSE(eof) << "the page was read to its end: the document goes on";
        EXPECT_EQ(canvas.Texts(), QStringList{QStringLiteral("before")});
        ASSERT_EQ(logTexts().size(), 1);
        EXPECT_TRUE(logTexts()[0].startsWith(QString::fromUtf8(c.log))) << logTexts()[0].toStdString();
    }
}

TEST_F(ImageOutTest, ALineWhoseLastFieldLacksItsSemicolonIsCompletedOnReading)
{
    // The reading gives every line its closing ";" before the fields are walked, so a line
    // written without it draws as if it had it and no parameter error interrupts the page.
    const QStringList lines = {QStringLiteral("LINE;10;0;10;20;"), QStringLiteral("LINE;30;0;30;20"),
                               QStringLiteral("LINE;50;0;50;20;")};
    TRecordingCanvas canvas;
    draw(lines, canvas);
    // No message at all: the line without its closing ";" raised no parameter error.
    EXPECT_EQ(messages.texts(), QStringList());
    TRecordingCanvas whole;
    // The same page with the ";" written by hand; both drawings must give identical line
    // rectangles.
    draw({lines[0], lines[1] + QStringLiteral(";"), lines[2]}, whole);
    const QList<Call> drawn = canvas.CallsOf(QStringLiteral("LineTo"));
    const QList<Call> expected = whole.CallsOf(QStringLiteral("LineTo"));
    ASSERT_EQ(drawn.size(), 3);
    ASSERT_EQ(expected.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawn[i].Rect, expected[i].Rect) << i;
}

// ---- lines and shapes ----

TEST_F(ImageOutTest, PenWidthsAt96And600Dpi)
{
    struct Case {
        const char* line;
        double ratio;
        int width;
        bool geometric;
    };
    // The ratios are the 96 and 600 dpi scales. Width 1 at 0.378 gives a cosmetic pen of 0. LINE
    // width 5 at 2.36 is 11.8, so 12, with a geometric pen. ELINE width 5 gives a cosmetic 1, and
    // ELINE 20 with style 1 gives a geometric 5. An empty width gives a geometric 2.
    const Case cases[] = {
        {"LINE;0;0;100;0;1;0;黒;", 0.378, 0, false}, {"LINE;0;0;100;0;5;0;黒;", 2.36, 12, true},
        {"ELINE;0;0;100;0;5;0;黒;", 2.36, 1, false}, {"LINE;0;0;100;0;;0;黒;", 2.36, 2, true},
        {"ELINE;0;0;100;0;20;1;黒;", 2.36, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QList<Call> l = preview({QString::fromUtf8(c.line)}, c.ratio, c.ratio).CallsOf(QStringLiteral("LineTo"));
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].Pen.Width, c.width);
        EXPECT_EQ(l[0].Pen.Geometric, c.geometric);
        // Lines never draw with an opaque background.
        EXPECT_FALSE(l[0].Opaque);
    }
}

TEST_F(ImageOutTest, BasePointShiftsTheRestOfThePage)
{
    // BP sets a base point of (100, 100). Each LINEB draws from that point to its own coordinates
    // shifted by it, so "0;0" is a zero-length line and "500;0" ends at (600, 100). The later TEXT
    // moves by the same 100.
    const TRecordingCanvas c = preview({QStringLiteral("BP;100;100;1;0;黒;"), QStringLiteral("LINEB;0;0;"),
                                        QStringLiteral("LINEB;500;0;"), text(QStringLiteral("A"), 10, 10)});
    const QList<Call> l = c.CallsOf(QStringLiteral("LineTo"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Rect, QRect(QPoint(100, 100), QPoint(100, 100)));
    EXPECT_EQ(l[1].Rect, QRect(QPoint(100, 100), QPoint(600, 100)));
    EXPECT_EQ(c.CallsOf(QStringLiteral("TextOut"))[0].Rect.topLeft(), QPoint(110, 110));
}

TEST_F(ImageOutTest, FillsBeneathAndInOrder)
{
    // The text comes first, then fills of modes 1 (red), 0 (blue), 2 (yellow) and 7 (green).
    const QStringList page = {text(QStringLiteral("A"), 10, 10), QStringLiteral("FRECT;0;0;100;50;赤;1;"),
                              QStringLiteral("FRECT;0;0;100;50;青;0;"), QStringLiteral("FRECT;0;0;100;50;黄;2;"),
                              QStringLiteral("FRECT;0;0;100;50;緑;7;")};
    // Lists each call as its operation and brush colour in hex, skipping SetZoom and MoveTo and
    // showing 0 for texts, so only the order of fills and texts is compared.
    const auto ops = [](const TRecordingCanvas& c) {
        QStringList out;
        for (const Call& call : c.Calls())
            if (call.Op != QLatin1String("SetZoom") && call.Op != QLatin1String("MoveTo"))
                out << call.Op + QLatin1Char(':') +
                           QString::number(call.Op == QLatin1String("TextOut") ? 0 : call.BrushColor, 16);
        return out;
    };
    // On an image or a screen the AND fill is drawn in its place.
    TRecordingCanvas raster;
    draw(page, raster);
    // Mode 1 goes beneath the text. Mode 0 goes in its place (blue is 0xFF0000). Mode 2 is
    // stretched in as an AND bitmap. Mode 7 draws nothing.
    EXPECT_EQ(ops(raster), (QStringList{QStringLiteral("FillRect:ff"), QStringLiteral("TextOut:0"),
                                        QStringLiteral("FillRect:ff0000"), QStringLiteral("StretchDraw:ffff")}));
    const Call andFill = raster.CallsOf(QStringLiteral("StretchDraw"))[0];
    // Extra 1 marks the AND drawing mode, and Text gives the size of the bitmap that was
    // stretched.
    EXPECT_EQ(andFill.Extra, 1);
    EXPECT_EQ(andFill.Text, QStringLiteral("100x50"));
    EXPECT_EQ(andFill.Rect, QRect(QPoint(0, 0), QPoint(100, 50)));
    // On a PDF or printer it goes beneath the page.
    TRecordingCanvas pdf(true, false);
    draw(page, pdf);
    // Here the mode 2 fill moves beneath the text beside the mode 1 fill, and mode 0 stays in its
    // place.
    EXPECT_EQ(ops(pdf), (QStringList{QStringLiteral("FillRect:ff"), QStringLiteral("FillRect:ffff"),
                                     QStringLiteral("TextOut:0"), QStringLiteral("FillRect:ff0000")}));
}

TEST_F(ImageOutTest, AHugeSeparatorCountDrawsOnlyWhatLiesOnPaper)
{
    // At one unit per tenth of a millimetre every separator within 2 m of the page's left
    // edge is drawn; a count in the billions ends there at once.
    struct Case {
        const char* what;
        QString line;
        qsizetype lines;
        int firstX, lastX;
    };
    // Each separator is 15 units from the last. From 500 the first is at 484, and 1366 lines reach
    // −19991, since (484 + 19991) / 15 = 1365 steps. Stepping right, 1300 lines run from 514 to
    // 19999. From far right, 2667 lines run from 19999 to −19991. A size of 0 draws one line at
    // 499, and a start at −30000 draws none.
    const QList<Case> cases = {
        {"stepping left from x = 500", QStringLiteral("SLINE;500;100;300;2000000000;1;0;黒;;10;"), 1366, 484, -19991},
        {"no width to step by: one line", QStringLiteral("SLINE;500;100;300;2000000000;1;0;黒;;0;"), 1, 499, 499},
        {"stepping right with a negative size", QStringLiteral("SLINE;500;100;300;2000000000;1;0;黒;;-10;"), 1300, 514,
         19999},
        {"starting far right of the paper", QStringLiteral("SLINE;2000000000;100;300;2000000000;1;0;黒;;10;"), 2667,
         19999, -19991},
        {"far left of the paper: none", QStringLiteral("SLINE;-30000;100;300;2000000000;1;0;黒;;10;"), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Only the count and the two end lines are checked; a count in the billions must still
        // finish, because lines off the paper are not drawn.
        const QList<Call> l = preview({c.line}).CallsOf(QStringLiteral("LineTo"));
        ASSERT_EQ(l.size(), c.lines) << c.what;
        if (l.isEmpty())
            continue;
        EXPECT_EQ(l.first().Rect.left(), c.firstX) << c.what;
        EXPECT_EQ(l.last().Rect.left(), c.lastX) << c.what;
    }
}

TEST_F(ImageOutTest, AHugeAndFillNeedsNoBitmapOfItsSize)
{
    // 30000 x 30000 units: the fill is stretched from a bitmap of at most 1024 x 1024.
    TRecordingCanvas c;
    draw({QStringLiteral("FRECT;0;0;30000;30000;黄;2;")}, c);
    const QList<Call> fills = c.CallsOf(QStringLiteral("StretchDraw"));
    ASSERT_EQ(fills.size(), 1);
    // The bitmap is capped at 1024 × 1024 but stretched over the full 30000 × 30000 rectangle.
    EXPECT_EQ(fills[0].Text, QStringLiteral("1024x1024"));
    EXPECT_EQ(fills[0].Rect, QRect(QPoint(0, 0), QPoint(30000, 30000)));
    EXPECT_EQ(fills[0].BrushColor, 0x00FFFF);
}

TEST_F(ImageOutTest, SeparatorLinesBoxesAndRoundShapes)
{
    // The first SLINE draws three separators and the last draws none, since its count is 0;
    // between them are a box, a rounded rectangle and a circle.
    const TRecordingCanvas c = preview(
        {QStringLiteral("SLINE;500;100;300;3;1;0;黒;;10;"), QStringLiteral("BOX;10;20;110;220;2;0;黒;赤;1;"),
         QStringLiteral("RRECT;10;20;110;220;30;40;1;0;黒;赤;0;"), QStringLiteral("CIRCLE;10;20;110;220;1;0;黒;黄;6;"),
         QStringLiteral("SLINE;500;100;300;0;1;0;黒;;10;")});
    const QList<Call> l = c.CallsOf(QStringLiteral("LineTo"));
    ASSERT_EQ(l.size(), 3);
    // "000" is 15 units wide in a 10-unit font.
    EXPECT_EQ(l[0].Rect, QRect(QPoint(484, 100), QPoint(484, 300)));
    EXPECT_EQ(l[1].Rect.left(), 469);
    EXPECT_EQ(l[2].Rect.left(), 454);
    EXPECT_TRUE(l[0].Pen.Geometric);
    // Unlike plain lines, separators draw with an opaque background.
    EXPECT_TRUE(l[0].Opaque);
    const Call box = c.CallsOf(QStringLiteral("Rectangle"))[0];
    EXPECT_EQ(box.Rect, QRect(QPoint(10, 20), QPoint(110, 220)));
    // The box's last field 1 leaves it unfilled; its background is white and its pen has width 2.
    EXPECT_EQ(box.BrushStyle, bsClear);
    EXPECT_EQ(box.Pen.Width, 2);
    EXPECT_TRUE(box.Pen.Geometric);
    EXPECT_EQ(box.BackgroundColor, 0xFFFFFF);
    const Call rr = c.CallsOf(QStringLiteral("RoundRect"))[0];
    // The two corner sizes are packed into one number as x × 10000 + y, each one larger than
    // given: 30 and 40 become 31 and 41.
    EXPECT_EQ(rr.Extra, 31 * 10000 + 41);
    EXPECT_EQ(rr.BrushColor, 0x0000FF);
    const Call el = c.CallsOf(QStringLiteral("Ellipse"))[0];
    // Brush mode 6 gives a crossed brush, in yellow.
    EXPECT_EQ(el.BrushStyle, bsCross);
    EXPECT_EQ(el.BrushColor, 0x00FFFF);
}

// ---- texts ----

TEST_F(ImageOutTest, TextCases)
{
    struct Case {
        const char* what;
        QStringList lines;
        QStringList texts;
        QList<QPoint> at;
    };
    // Full-width characters are 10 units wide in a 10-point font, and half-width ones 5.
    const QString full = QStringLiteral("日本語");
    const QString long130(130, QLatin1Char('A'));
    // Centred: "ABC" in 12 points is 18 wide, so it starts at 100 − 9 = 91. Right-aligned in 10
    // points, 15 wide, it starts at 85. A text at (0, 0) continues after "AB", at 110. A TAB
    // starts a new row 10 below, and an empty row still counts, so TWO lands at 220. UTEXT spreads
    // 日本語 over 300 with a pitch of (300 − 10) / 2 = 145. VTEXT with too little height draws the
    // text as one piece. ー turns into 一 when set vertically. A double underline is a run of spaces
    // 4 units lower, but not for a 130-column text.
    const Case cases[] = {
        {"centred on x",
         {QStringLiteral("TEXT;100;200;ABC;;12;;黒;1;CENTER;0;0;")},
         {QStringLiteral("ABC")},
         {{91, 200}}},
        {"right aligned",
         {QStringLiteral("TEXT;100;200;ABC;;10;;黒;1;RIGHT;0;0;")},
         {QStringLiteral("ABC")},
         {{85, 200}}},
        {"centre of the first character",
         {QStringLiteral("TEXT;100;200;ABC;;10;;黒;1;;0;1;")},
         {QStringLiteral("ABC")},
         {{98, 196}}},
        {"continuing at x 0, y 0",
         {text(QStringLiteral("AB"), 100, 200), text(QStringLiteral("CD"), 0, 0)},
         {QStringLiteral("AB"), QStringLiteral("CD")},
         {{100, 200}, {110, 200}}},
        {"rows by TAB with an empty row",
         {text(QStringLiteral("ONE\t\tTWO"), 100, 200)},
         {QStringLiteral("ONE"), QStringLiteral("TWO")},
         {{100, 200}, {100, 220}}},
        {"spread over a width",
         {QStringLiteral("UTEXT;100;200;%1;;10;;黒;1;;300;0;").arg(full)},
         {QStringLiteral("日"), QStringLiteral("本"), QStringLiteral("語")},
         {{100, 200}, {245, 200}, {390, 200}}},
        {"spread of one character",
         {QStringLiteral("UTEXT;100;200;日;;10;;黒;1;;300;0;")},
         {QStringLiteral("日")},
         {{100, 200}}},
        {"vertical text too short",
         {QStringLiteral("VTEXT;100;200;AB;;10;;黒;1;;5;0;")},
         {QStringLiteral("AB")},
         {{100, 200}}},
        {"vertical text with the long-vowel mark",
         {QStringLiteral("VTEXT;100;200;カー;ＭＳ ゴシック;10;;黒;1;;100;0;")},
         {QStringLiteral("カ"), QStringLiteral("一")},
         {{100, 200}, {100, 290}}},
        {"double underline",
         {QStringLiteral("TEXT;100;200;ABC;;10;DU;黒;1;;0;0;")},
         {QStringLiteral("   "), QStringLiteral("ABC")},
         {{100, 204}, {100, 200}}},
        {"double underline of 130 columns",
         {QStringLiteral("TEXT;100;200;%1;;10;DU;黒;1;;0;0;").arg(long130)},
         {long130},
         {{100, 200}}},
        {"empty text", {text(QString(), 100, 200)}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each TextOut call gives one text and its top-left corner, in drawing order.
        const QList<Call> t = preview(c.lines).CallsOf(QStringLiteral("TextOut"));
        QStringList texts;
        QList<QPoint> at;
        for (const Call& call : t) {
            texts << call.Text;
            at << call.Rect.topLeft();
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(at, c.at);
    }
}

TEST_F(ImageOutTest, TextFontColourAndBackground)
{
    // The first text uses the default font with a bold red style and background 1; the second
    // names its font and has a yellow background; the line after them shows what the texts left
    // behind.
    const TRecordingCanvas c =
        preview({QStringLiteral("TEXT;100;200;ABC;;12;B;赤;1;CENTER;0;0;"),
                 QStringLiteral("TEXT;100;300;XY;ＭＳ ゴシック;10;;黒;黄;;0;0;"), QStringLiteral("LINE;0;0;1;1;")});
    const QList<Call> t = c.CallsOf(QStringLiteral("TextOut"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].Font.Name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(t[0].Font.Height, 12);
    EXPECT_EQ(t[0].Font.Style, fsBold);
    EXPECT_EQ(t[0].FontColor, 0x0000FF);
    // Background 1 leaves the text transparent, while a colour name draws an opaque yellow
    // background.
    EXPECT_FALSE(t[0].Opaque);
    EXPECT_EQ(t[1].Font.Name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(t[1].Opaque);
    EXPECT_EQ(t[1].BackgroundColor, 0x00FFFF);
    // Texts leave the style, colour and background mode reset.
    const Call after = c.CallsOf(QStringLiteral("LineTo"))[0];
    // Style and colour are back to 0 once the texts are done, so later drawing does not inherit
    // them.
    EXPECT_EQ(after.Font.Style, 0);
    EXPECT_EQ(after.FontColor, 0);
}

TEST_F(ImageOutTest, CondensedTextNarrowsTheFont)
{
    // Ten half-width characters of 5 units into a width of 30: the ratio is 30 / 50.
    const QList<Call> t =
        preview({QStringLiteral("TEXT;100;200;ABCDEFGHIJ;;10;C;黒;1;;30;0;")}).CallsOf(QStringLiteral("TextOut"));
    ASSERT_EQ(t.size(), 10);
    // Each character is drawn on its own at width 5 × 30 / 50 = 3.
    EXPECT_EQ(t[0].Font.CharWidth, 3);
    EXPECT_EQ(t[0].Rect.topLeft(), QPoint(100, 200));
    // pitch (30 - 3) / 9 = 3
    EXPECT_EQ(t[9].Rect.left(), 127);
    // A text that fits is drawn as it stands.
    const QList<Call> fits =
        preview({QStringLiteral("TEXT;100;200;AB;;10;C;黒;1;;300;0;")}).CallsOf(QStringLiteral("TextOut"));
    ASSERT_EQ(fits.size(), 1);
    // A text that already fits is not narrowed: one call, width 0.
    EXPECT_EQ(fits[0].Font.CharWidth, 0);
}

TEST_F(ImageOutTest, MemoWrapsAndDropsRowsBelowItsBox)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    struct Case {
        const char* what;
        QString line;
        QStringList texts;
        int frames;
    };
    // The box is 50 wide, so ten half-width letters fit in each row, and rows are 10 apart. Frame
    // −1 draws no frame. With the box bottom at 125, the third row (120 to 130) does not fit and
    // is dropped. Frame 2 draws a frame 5 outside the box, from (95, 95) to (155, 130).
    const Case cases[] = {
        {"no frame, wrapped",
         QStringLiteral("MEMO;100;100;150;200;%1;-1;;10;;黒;").arg(letters),
         {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("KLMNOPQRST"), QStringLiteral("UVWXYZ")},
         0},
        {"rows below the box dropped",
         QStringLiteral("MEMO;100;100;150;125;%1;2;;10;;黒;").arg(letters),
         {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("KLMNOPQRST")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRecordingCanvas canvas = preview({c.line});
        EXPECT_EQ(canvas.Texts(), c.texts);
        const QList<Call> frames = canvas.CallsOf(QStringLiteral("Rectangle"));
        ASSERT_EQ(frames.size(), c.frames);
        if (c.frames) {
            EXPECT_EQ(frames[0].Rect, QRect(QPoint(95, 95), QPoint(155, 130)));
        }
        // The second row always starts 10 below the first.
        EXPECT_EQ(canvas.CallsOf(QStringLiteral("TextOut"))[1].Rect.topLeft(), QPoint(100, 110));
    }
}

TEST_F(ImageOutTest, CircledTexts)
{
    // MARUMOJI centres a 40-wide circle on its point: (80, 180) to (120, 220), with the 5 × 10
    // letter centred at (98, 195). MARUMOJI2 puts the circle's corner near the point, at (299,
    // 199), and the letter at the point itself.
    const TRecordingCanvas c =
        preview({QStringLiteral("MARUMOJI;100;200;40;A;;10;B;赤;"), QStringLiteral("MARUMOJI2;300;200;40;B;;20;;黒;")});
    const QList<Call> t = c.CallsOf(QStringLiteral("TextOut"));
    const QList<Call> e = c.CallsOf(QStringLiteral("Ellipse"));
    ASSERT_EQ(t.size(), 2);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(t[0].Rect.topLeft(), QPoint(98, 195));
    EXPECT_EQ(e[0].Rect, QRect(QPoint(80, 180), QPoint(120, 220)));
    EXPECT_EQ(e[0].Pen.Width, 2);
    EXPECT_EQ(e[0].BrushStyle, bsClear);
    EXPECT_EQ(t[1].Rect.topLeft(), QPoint(300, 200));
    EXPECT_EQ(e[1].Rect, QRect(QPoint(299, 199), QPoint(339, 239)));
}

// ---- variable fields ----

class FormFieldsTest : public ImageOutTest {
protected:
    // The definitions are closed with "E;", as a form page is.
    QString form(const QStringList& defs)
    {
        return file(QStringLiteral("form.tvf"), defs + QStringList{QStringLiteral("E;")});
    }
    // Loads the definitions into bank 0 with no offset, then draws one "@" record per line for the
    // field Name. It returns the top of each text drawn, in order.
    QList<int> rowsOf(const QStringList& defs, int lines = 3, const QString& name = QStringLiteral("detail"))
    {
        HensuuYomikomi(form(defs), 0, 0);
        QStringList page;
        for (int i = 0; i < lines; ++i)
            page << QStringLiteral("@;%1;row%2;0;;0;").arg(name).arg(i);
        QList<int> ys;
        for (const Call& c : preview(page).CallsOf(QStringLiteral("TextOut")))
            ys << c.Rect.top();
        return ys;
    }
};

TEST_F(FormFieldsTest, RowsOfAField)
{
    // Two lines for each field: with a pitch record the rows are 50 apart, without one a row
    // of text (10 points at 72 dpi: 10 units) apart; a single-row field keeps its first.
    const QString pitch = QStringLiteral("&;0;0;行間;;;;;;;50;;;");
    const QString oneRow = QStringLiteral("&;100;1000;DETAIL;;10;;黒;1;;0;1;0;");
    const QString threeRows = QStringLiteral("&;100;1000;DETAIL;;10;;黒;1;;0;3;0;");
    struct Case {
        const char* what;
        QStringList defs;
        int lines;
        const char* name;
        QList<int> ys;
    };
    // Field names match regardless of case. A field of one row draws only its first line. With the
    // pitch record, rows are 50 apart; without it they are 10. At the bottom limit the third row
    // is held at 2870 rather than 2900. An unknown name draws nothing.
    const Case cases[] = {
        {"pitch record, one row", {pitch, oneRow}, 2, "DETAIL", {1000}},
        {"pitch record, three rows", {pitch, threeRows}, 2, "detail", {1000, 1050}},
        {"no pitch record, one row", {oneRow}, 2, "DETAIL", {1000}},
        {"no pitch record, three rows", {threeRows}, 2, "DETAIL", {1000, 1010}},
        {"rows pile up at the bottom limit",
         {pitch, QStringLiteral("&;100;2800;DETAIL;;10;;黒;1;;0;0;0;")},
         3,
         "DETAIL",
         {2800, 2850, 2870}},
        {"a name not found", {pitch, threeRows}, 3, "OTHER", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(c.defs, c.lines, QLatin1String(c.name)), c.ys);
    }
    // Without a pitch, a line of several rows takes them all: the next line starts below.
    HensuuYomikomi(form({threeRows}), 0, 0);
    QList<int> ys;
    for (const Call& c : preview({QStringLiteral("@;DETAIL;a\tb;0;;0;"), QStringLiteral("@;DETAIL;c;0;;0;")})
                             .CallsOf(QStringLiteral("TextOut")))
        ys << c.Rect.top();
    // Without a pitch, "a\tb" fills rows 1000 and 1010, so the next record starts at 1020.
    EXPECT_EQ(ys, (QList<int>{1000, 1010, 1020}));
}

TEST_F(FormFieldsTest, DefinitionsAreRead)
{
    // The offsets 5 and 7 are added to each field's place. Font size 0 becomes 12, style "b" is
    // stored upper-case, and RIGHT becomes 2. The second definition lacks its final ";".
    HensuuYomikomi(form({QStringLiteral("&;100;200;amount;ＭＳ ゴシック;0;b;赤;黄;RIGHT;25;1;1;"),
                         QStringLiteral("&;10;20;short;;10;;黒;1;;25")}),
                   5, 7);
    const TDataFieldBank& bank = PrintEngine.DataFields[0];
    // Lookup ignores case, and field indexes start at 1 in order of definition.
    ASSERT_EQ(FindDataField(0, QStringLiteral("Amount")), 1);
    const TDataField& f = bank[1];
    EXPECT_EQ(f.X, 105);
    EXPECT_EQ(f.Y, 207);
    EXPECT_EQ(f.FontSize, 12);
    EXPECT_EQ(f.FontStyle, QStringLiteral("B"));
    EXPECT_EQ(f.Color, 0x0000FF);
    EXPECT_EQ(f.BrushColor, 0x00FFFF);
    EXPECT_EQ(f.iAlign, 2);
    EXPECT_EQ(f.X2, 25);
    EXPECT_EQ(f.Lines, 1);
    EXPECT_EQ(f.Center, 1);
    // A line without its final ";" gets ";0;": its last field closes, the next reads 0.
    ASSERT_EQ(FindDataField(0, QStringLiteral("SHORT")), 2);
    EXPECT_EQ(bank[2].X2, 25);
    EXPECT_EQ(bank[2].Lines, 0);
}

TEST_F(FormFieldsTest, ASixPageFormFillsFiveBanks)
{
    QStringList lines;
    // Six form pages, each with one field F<p> at y = p.
    for (int p = 0; p < 6; ++p)
        lines << QStringLiteral("&;10;%1;F%1;;10;;黒;1;;0;0;0;").arg(p) << QStringLiteral("E;");
    HensuuYomikomi(file(QStringLiteral("six.tvf"), lines), 0, 0);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(FindDataField(b, QStringLiteral("F%1").arg(b)), 1) << b;
    // Only banks 0 to 4 exist: the fifth page maps to bank 4 and a sixth to bank 0.
    EXPECT_EQ(PrintEngine.FormPageMax, 4);
    EXPECT_EQ(FormBankOfPage(5), 4);
    EXPECT_EQ(FormBankOfPage(6), 0);
    // A field of the third form page is drawn on data pages of bank 2.
    TRecordingCanvas c;
    // Drawing with bank 2 finds F2 there, at its defined y of 2.
    draw({QStringLiteral("@;F2;x;0;;0;")}, c, QStringLiteral("DAT"), 1, 1, 10, false, 2);
    ASSERT_EQ(c.CallsOf(QStringLiteral("TextOut")).size(), 1);
    EXPECT_EQ(c.CallsOf(QStringLiteral("TextOut"))[0].Rect.top(), 2);
}

TEST_F(FormFieldsTest, SpreadFieldShrinksItsFontWhenCrowded)
{
    HensuuYomikomi(form({QStringLiteral("&;100;1000;WIDE;;10;;黒;1;;300;0;0;"),
                         QStringLiteral("&;100;1100;NARROW;;10;;黒;1;;12;0;0;")}),
                   0, 0);
    // WIDE spreads 日本語 as UTEXT does, so its third character lands at 390.
    const TRecordingCanvas c = preview({QStringLiteral("@;WIDE;日本語;0;;0;"), QStringLiteral("@;NARROW;ABCD;0;;0;")});
    const QList<Call> t = c.CallsOf(QStringLiteral("TextOut"));
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[2].Rect.topLeft(), QPoint(390, 1000));
    // The pitch (12 - 5) / 3 is narrower than the first character: one point smaller.
    EXPECT_EQ(t[3].Text, QStringLiteral("A"));
    EXPECT_EQ(t[3].Rect.topLeft(), QPoint(100, 1100));
    // With the pitch (12 − 5) / 3 = 2 below the 5-unit character width, the font drops by one
    // point, from 10 to 9.
    EXPECT_EQ(t[3].Font.Height, 9);
    EXPECT_EQ(t[6].Rect.left(), 107);
}

// ---- margins, messages, sub-forms ----

TEST_F(ImageOutTest, MarginsAreMeasuredFromThePageStart)
{
    // Each LEFTMARGIN replaces the one before rather than adding to it: 50, then 20, not 70.
    const TRecordingCanvas c =
        preview({QStringLiteral("LEFTMARGIN;50;"), QStringLiteral("LINE;0;0;0;10;"), QStringLiteral("LEFTMARGIN;20;"),
                 QStringLiteral("LINE;0;0;0;10;"), QStringLiteral("LEFTMARGIN;0;"), QStringLiteral("TOPMARGIN;30;"),
                 QStringLiteral("LINE;0;0;0;10;")});
    const QList<Call> l = c.CallsOf(QStringLiteral("LineTo"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Rect.topLeft(), QPoint(50, 0));
    EXPECT_EQ(l[1].Rect.topLeft(), QPoint(20, 0));
    EXPECT_EQ(l[2].Rect.topLeft(), QPoint(20, 30));
    // Margins change only this page's drawing, never the engine's offsets.
    EXPECT_EQ(PrintEngine.OffsetX, 0);
    EXPECT_EQ(PrintEngine.OffsetY, 0);
}

TEST_F(ImageOutTest, MessagesOnlyWhilePrinting)
{
    TRecordingCanvas printer(true);
    // While printing, a MESSAGE record is stored for later display instead of being drawn.
    draw({QStringLiteral("MESSAGE;用紙を替えてください;")}, printer);
    EXPECT_EQ(PrintEngine.PendingMessage, QStringLiteral("用紙を替えてください"));
    TRecordingCanvas screen;
    draw({QStringLiteral("MESSAGE;x;")}, screen);
    // On a preview canvas the message is ignored.
    EXPECT_TRUE(PrintEngine.PendingMessage.isEmpty());
}

TEST_F(ImageOutTest, SubForms)
{
    // The sub-form holds one field NAME at (10, 20) and a red line on its first page; the line
    // after "E;" is on a second page and is never drawn.
    const QString sub =
        file(QStringLiteral("sub.tvf"),
             {QStringLiteral("*TARVELLO*header"), QStringLiteral("&;10;20;NAME;;10;;黒;1;;0;0;0;"),
              QStringLiteral("LINE;0;0;10;0;1;0;赤;"), QStringLiteral("E;"), QStringLiteral("LINE;0;0;99;0;1;0;赤;")});
    struct Case {
        const char* what;
        bool printing;
        bool formPrint;
        const char* flag;
        int lines;
        TColor color;
        int fieldX;
    };
    // Printing without FORMPRINT skips the form. A preview draws it in the pale colour. Printing
    // with FORMPRINT keeps its red. Only a flag reading true, in any case, loads its fields, so
    // NAME lands at (10 + 100, 20 + 200).
    const Case cases[] = {
        {"printing without form printing", true, false, "FALSE", 0, 0, 0},
        {"preview shows it pale", false, false, "FALSE", 1, 0xE6E6E6, 0},
        {"printing with form printing", true, true, "FALSE", 1, 0x0000FF, 0},
        {"lower-case true reads the fields", false, false, "true", 1, 0xE6E6E6, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDef.FORMPRINT = c.formPrint;
        TRecordingCanvas canvas(c.printing);
        draw({QStringLiteral("FORM;%1;%2;100;200;").arg(sub, QLatin1String(c.flag)),
              QStringLiteral("@;name;field;0;;0;"), text(QStringLiteral("after"), 1, 1)},
             canvas);
        const QList<Call> l = canvas.CallsOf(QStringLiteral("LineTo"));
        ASSERT_EQ(l.size(), c.lines);
        if (c.lines) {
            // The sub-form's line is moved by the FORM record's 100 and 200.
            EXPECT_EQ(l[0].Rect, QRect(QPoint(100, 200), QPoint(110, 200)));
            EXPECT_EQ(l[0].Pen.Color, c.color);
        }
        // The sub-form's fields serve the rest of its page, at the FORM line's offset; the
        // document form's banks are not touched.
        const QList<Call> t = canvas.CallsOf(QStringLiteral("TextOut"));
        ASSERT_EQ(t.size(), c.fieldX ? 2 : 1);
        if (c.fieldX) {
            EXPECT_EQ(t[0].Rect.topLeft(), QPoint(c.fieldX, 220));
        }
        EXPECT_EQ(t.last().Text, QStringLiteral("after"));
        // The document form's bank 0 stays empty, and the sub-form's fields are released once the
        // page is done.
        EXPECT_TRUE(PrintEngine.DataFields[0][1].Name.isEmpty());
        EXPECT_FALSE(PrintEngine.SubFormFieldsInUse);
    }
    // A missing form draws nothing and the page goes on.
    TRecordingCanvas missing;
    // A form file that does not exist draws nothing and raises no message; the rest of the page is
    // drawn.
    draw({QStringLiteral("FORM;%1;FALSE;0;0;").arg(home.file(QStringLiteral("none.tvf"))),
          text(QStringLiteral("x"), 1, 1)},
         missing);
    EXPECT_EQ(missing.Texts(), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ImageOutTest, ASelfReferencingFormStopsAtTheDepthLimit)
{
    const QString self = home.file(QStringLiteral("self.tvf"));
    // The form draws one line and then includes itself.
    file(QStringLiteral("self.tvf"),
         {QStringLiteral("LINE;0;0;10;0;"), QStringLiteral("FORM;%1;FALSE;0;0;").arg(self), QStringLiteral("E;")});
    TRecordingCanvas c;
    draw({QStringLiteral("FORM;%1;FALSE;0;0;").arg(self), text(QStringLiteral("after"), 1, 1)}, c);
    // One line per level until the depth limit; the error is logged once, the drawing goes on, and
    // the depth counter returns to 0.
    EXPECT_EQ(c.CallsOf(QStringLiteral("LineTo")).size(), kMaxSubFormDepth);
    EXPECT_EQ(c.Texts(), QStringList{QStringLiteral("after")});
    EXPECT_EQ(logTexts(), QStringList{QStringLiteral("ImageOut.(FORM):フォームの入れ子が深すぎます (%1)").arg(self)});
    EXPECT_EQ(PrintEngine.SubFormDepth, 0);
}

// ---- pictures and charts ----

TEST_F(ImageOutTest, Pictures)
{
    // One small white image saved in three formats, so each case can check the 4 × 2 source size.
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QString bmp = home.file(QStringLiteral("pic.bmp"));
    const QString jpg = home.file(QStringLiteral("pic.jpg"));
    const QString png = home.file(QStringLiteral("pic.png"));
    ASSERT_TRUE(img.save(bmp, "BMP"));
    ASSERT_TRUE(img.save(jpg, "JPG"));
    ASSERT_TRUE(img.save(png, "PNG"));
    // A QPicture saved to a file is what IMAGE plays back as a picture.
    QPicture chart;
    {
        QPainter p(&chart);
        p.drawRect(0, 0, 40, 20);
    }
    const QString wmf = home.file(QStringLiteral("chart.wmf"));
    ASSERT_TRUE(chart.save(wmf));
    const QString foreign = home.file(QStringLiteral("foreign.emf"));
    // A file that is not a QPicture, to be rejected.
    testkit::writeBytes(foreign, QByteArray("\x01\x00\x00\x00 not ours", 14));

    struct Case {
        const char* what;
        QString line;
        bool printing;
        const char* op;
        int andMode;
        bool logged;
    };
    // BMP and JPEG are stretched, with Extra giving the AND mode. Our own picture is played back.
    // A foreign metafile is logged and ends the page. PNG and a missing file draw nothing, log
    // nothing, and let the page go on.
    const Case cases[] = {
        {"BMP, copy, preview", QStringLiteral("IMAGE;10;20;110;70;%1;0;").arg(bmp), false, "StretchDraw", 0, false},
        {"BMP, AND, printing", QStringLiteral("IMAGE;10;20;110;70;%1;1;").arg(bmp), true, "StretchDraw", 1, false},
        {"JPEG", QStringLiteral("IMAGE;10;20;110;70;%1;0;").arg(jpg), false, "StretchDraw", 0, false},
        {"our chart picture", QStringLiteral("IMAGE;10;20;110;70;%1;0;").arg(wmf), false, "PlayPicture", 0, false},
        {"a metafile made elsewhere", QStringLiteral("IMAGE;10;20;110;70;%1;0;").arg(foreign), false, "", 0, true},
        {"a PNG draws nothing", QStringLiteral("IMAGE;10;20;110;70;%1;0;").arg(png), false, "", 0, false},
        {"a missing file draws nothing",
         QStringLiteral("IMAGE;10;20;110;70;%1;0;").arg(home.file(QStringLiteral("no.bmp"))), false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath());
        TRecordingCanvas canvas(c.printing);
        draw({c.line, text(QStringLiteral("after"), 1, 1)}, canvas);
        QList<Call> drawn =
            canvas.CallsOf(QStringLiteral("StretchDraw")) + canvas.CallsOf(QStringLiteral("PlayPicture"));
        if (*c.op) {
            ASSERT_EQ(drawn.size(), 1);
            EXPECT_EQ(drawn[0].Op, QLatin1String(c.op));
            EXPECT_EQ(drawn[0].Rect, QRect(QPoint(10, 20), QPoint(110, 70)));
            // Only stretched bitmaps carry the mode and the source size; played pictures have
            // neither.
            if (drawn[0].Op == QLatin1String("StretchDraw")) {
                EXPECT_EQ(drawn[0].Extra, c.andMode);
                EXPECT_EQ(drawn[0].Text, QStringLiteral("4x2"));
            }
        } else {
            EXPECT_TRUE(drawn.isEmpty());
        }
        // The logged case ends the page, so the "after" text is never drawn.
        EXPECT_EQ(canvas.Texts().size(), c.logged ? 0 : 1);
        EXPECT_EQ(logTexts().size(), c.logged ? 1 : 0);
    }
}

// A chart panel that only records each rectangle it is asked to paint into.
class RecordingPanel : public IChartPanel {
public:
    void PaintTo(QPainter&, const QRect& Rect) override { rects << Rect; }
    void SavePicture(const QString&) override {}
    QList<QRect> rects;
};

TEST_F(ImageOutTest, ChartsTakeTheZoomInTheirRectangleOnly)
{
    RecordingPanel panel;
    TChartHost host;
    // Only panel 3 exists in this host.
    host.Panels[3] = &panel;
    ChartHost = &host;
    PrintEngine.OffsetX = 100;
    TRecordingCanvas c;
    draw({QStringLiteral("CHART;any.wmf;10;20;30;40;3;"), QStringLiteral("CHART;any.wmf;10;20;30;40;5;")}, c,
         QStringLiteral("DAT"), 1, 1, 20);
    ASSERT_EQ(panel.rects.size(), 1);
    EXPECT_EQ(panel.rects[0], QRect(QPoint(120, 40), QPoint(160, 80)));
    // The zoom is set again after each chart.
    QStringList ops;
    for (const Call& call : c.Calls())
        ops << call.Op;
    // Each chart sets its own zoom and the page zoom is restored after it, even after a panel that
    // was missing.
    EXPECT_EQ(ops, (QStringList{QStringLiteral("SetZoom"), QStringLiteral("MoveTo"), QStringLiteral("DrawChart"),
                                QStringLiteral("SetZoom"), QStringLiteral("DrawChart"), QStringLiteral("SetZoom")}));
    // A panel the host does not have is logged and draws nothing.
    EXPECT_EQ(logTexts(), QStringList{QStringLiteral("Chart.DrawChartPanel:グラフがありません (5)")});
}

TEST_F(ImageOutTest, AlignedTextLeft)
{
    TRecordingCanvas c;
    // 254 dpi: one tenth of a millimetre is one unit; 10 points are 35 units high, so "ABCD"
    // is 4 x 17 wide.
    EXPECT_EQ(AlignedTextLeft(c, 254, 1000, QStringLiteral("RIGHT"), {}, 10, {}, QStringLiteral("ABCD")), 932);
    EXPECT_EQ(AlignedTextLeft(c, 254, 1000, QStringLiteral("CENTER"), {}, 10, {}, QStringLiteral("ABCD")), 966);
    EXPECT_EQ(AlignedTextLeft(c, 254, 1000, QString(), {}, 10, {}, QStringLiteral("ABCD")), 1000);
}

} // namespace
