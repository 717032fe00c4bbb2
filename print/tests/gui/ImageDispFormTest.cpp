// The preview window offscreen at 96 dpi: the sheet's size, zoom limits and fit, paging and
// the page-jump box, the form cycle, close codes, printing from the preview, missing files.

#include "PrintFiles.h"
#include "PrintJobDoubles.h"
#include "PrintTestEnv.h"

#include "print/ImageDispForm.h"
#include "print/PrintJob.h"
#include "print/Yohaku.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// The fixture's members are built in declaration order, so log exists before device and messages
// take references to it. The recording device factory, the message sink and the scripted dialogs
// are each installed for the life of one test and removed in reverse order when it ends.
class ImageDispFormTest : public PrintTest {
protected:
    ImageDispFormTest() : device(log), messages(log)
    {
        // EXPECT rather than ASSERT, so the constructor still finishes and a failed start shows up
        // again in the test's own checks.
        EXPECT_TRUE(PrintEngineStart());
        // Only paths in the temporary home are set here. Each test writes the files it needs, and
        // RefusalsShowNothing relies on the data file not existing yet.
        data = home.file(QStringLiteral("data.tvl"));
        form = home.file(QStringLiteral("form.tvf"));
        def = PrintDefDefaults();
        def.DataFile = data;
        def.Title = QStringLiteral("残高一覧表");
        def.Copies = 1;
        // A zoom of 10 shows as 100 % and 20 as 200 %, as the tests below read it. Paper size 9 is
        // the A4 entry of the fake backend's paper list.
        def.Zoom = 10;
        def.PRINTERNUM = 0;
        def.PaperSize = 9;
    }

    // Opens the preview and runs Body in it once it shows; the close code.
    int preview(const std::function<void(TImageDispForm&)>& Body)
    {
        // The lambda is queued before StartPreview starts its event loop, so Body runs once the
        // preview window exists. It captures by reference because StartPreview does not return
        // until the window has closed.
        QTimer::singleShot(0, [&] {
            TImageDispForm* f = TImageDispForm::Current();
            ASSERT_NE(f, nullptr);
            Body(*f);
            // Closing the window ends the preview so StartPreview can return its close code. If
            // Body already closed or replaced the window, this step is skipped.
            if (TImageDispForm::Current() && TImageDispForm::Current()->isVisible())
                TImageDispForm::Current()->close();
        });
        return StartPreview(&def);
    }

    // The current page painted into an image of the paint box's size.
    static QImage paint(TImageDispForm& F)
    {
        QImage img(F.ImagePaintBox->size(), QImage::Format_RGB32);
        // The white fill means the dark-pixel checks count only what ImagePaintBoxPaint draws.
        img.fill(Qt::white);
        QPainter p(&img);
        F.ImagePaintBoxPaint(p);
        return img;
    }

    DeviceLog log;
    ScopedRecordingDevice device;
    EventMessages messages;
    ScriptedPrintDialogs dialogs;
    QString data;
    QString form;
    TTarvelloDEF def;
};

TEST_F(ImageDispFormTest, AnA4SheetAtOneHundredPercentIs794By1123Pixels)
{
    writeDataFile(data, 2);
    preview([&](TImageDispForm& f) {
        EXPECT_EQ(f.PixelsPerInch(), 96);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("残高一覧表"));
        f.SpeedButton3Click();
        EXPECT_EQ(PrintEngine.PreviewZoom, 10);
        EXPECT_EQ(f.DispZoom->text(), QStringLiteral("100%"));
        // A4 at 96 dpi: 210 / 25.4 × 96 = 793.7, which rounds to 794, and 297 / 25.4 × 96 =
        // 1122.5, which rounds to 1123.
        EXPECT_EQ(f.PaperPanel->size(), QSize(794, 1123));
        // The printable area (200 x 287 mm) in the middle of the sheet, the margins shifted
        // by the unprintable edges.
        EXPECT_EQ(f.ImagePaintBox->size(), QSize(758, 1087));
        // Both values are in tenths of a millimetre. The 10 mm of width that cannot be printed is
        // split into a 5 mm edge on each side, which gives 50.
        EXPECT_EQ(PrintEngine.UnprintableX, 50);
        EXPECT_EQ(PrintEngine.OffsetX, -50);
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("1/2"));
        EXPECT_TRUE(f.ImageOut->isHidden());
        EXPECT_FALSE(f.ImageOpen->isEnabled());
        EXPECT_FALSE(f.ImageOpenCancel->isEnabled());
        EXPECT_EQ(f.ZoomInButton->toolTip(), QStringLiteral("拡大"));
        EXPECT_EQ(QToolTip::font().family(), QStringLiteral("System"));
    });
}

TEST_F(ImageDispFormTest, ZoomStopsAtFiftyAndTwoHundredPercent)
{
    writeDataFile(data, 1);
    preview([&](TImageDispForm& f) {
        PrintEngine.PreviewZoom = 20;
        // At 20 the zoom-in button does nothing, and at 5 the zoom-out button does nothing. One
        // step up from 50 % gives 60 %.
        f.ZoomInButtonClick();
        EXPECT_EQ(PrintEngine.PreviewZoom, 20);
        f.ZoomDisp();
        EXPECT_EQ(f.DispZoom->text(), QStringLiteral("200%"));
        // At 200 % the width is 2 × 793.7 = 1587.4, giving 1587. It is computed from millimetres
        // and not by doubling the 794 pixels shown at 100 %.
        EXPECT_EQ(f.PaperPanel->width(), 1587);
        PrintEngine.PreviewZoom = 5;
        f.ZoomOutButtonClick();
        EXPECT_EQ(PrintEngine.PreviewZoom, 5);
        f.ZoomDisp();
        EXPECT_EQ(f.DispZoom->text(), QStringLiteral("50%"));
        f.ZoomInButtonClick();
        EXPECT_EQ(f.DispZoom->text(), QStringLiteral("60%"));
    });
}

TEST_F(ImageDispFormTest, FitTakesTheLargestStepThatFitsAndAWindowTooSmallKeepsTheZoom)
{
    writeDataFile(data, 1);
    def.Zoom = 12;
    preview([&](TImageDispForm& f) {
        f.setWindowState(Qt::WindowNoState);
        f.resize(1000, 1300);
        // Fit must leave 15 pixels of width free and keep the sheet's bottom edge inside the
        // scroll box. One more step up must break one of those limits, which proves fit chose the
        // largest step that fits.
        f.ZoomJustButtonClick();
        const int n = PrintEngine.PreviewZoom;
        const QSize box = f.ImagePaintScrollBox->size();
        EXPECT_LE(f.PaperPanel->width() + 15, box.width());
        EXPECT_LE(f.PaperPanel->height() + f.PaperPanel->y(), box.height());
        f.ZoomInButtonClick();
        EXPECT_TRUE(f.PaperPanel->width() + 15 > box.width() || f.PaperPanel->height() + 5 > box.height());
        EXPECT_EQ(PrintEngine.PreviewZoom, n + 1);

        // In a 300 × 200 window no step fits, so fit leaves the zoom at the 12 already set.
        f.resize(300, 200);
        PrintEngine.PreviewZoom = 12;
        f.ZoomJustButtonClick();
        EXPECT_EQ(PrintEngine.PreviewZoom, 12);
        // The set-up on such a window keeps the definition's zoom.
        f.FormCreate();
        EXPECT_EQ(PrintEngine.PreviewZoom, 12);
        EXPECT_EQ(f.DispZoom->text(), QStringLiteral("120%"));
    });
}

TEST_F(ImageDispFormTest, PagingAndThePageJumpBox)
{
    writeDataFile(data, 5);
    preview([&](TImageDispForm& f) {
        f.DispNext();
        EXPECT_EQ(PrintEngine.PreviewPage, 2);
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("2/5"));
        struct Case {
            std::optional<QString> answer;
            int page;
        };
        // An answer of 0, a text that is not a number, or 6 on a 5-page document leaves the view
        // on page 2. Cancelling jumps to page 1, and a number with spaces around it is accepted.
        const Case cases[] = {{QStringLiteral("0"), 2}, {QStringLiteral("abc"), 2}, {QStringLiteral("6"), 2},
                              {QStringLiteral("4"), 4}, {std::nullopt, 1},          {QStringLiteral(" 5 "), 5}};
        for (const Case& c : cases) {
            dialogs.inputAnswers = {c.answer};
            f.PgJumpClick();
            EXPECT_EQ(PrintEngine.PreviewPage, c.page) << c.answer.value_or(QStringLiteral("(cancel)")).toStdString();
            EXPECT_EQ(f.WherePage->text(), QStringLiteral("%1/5").arg(c.page));
        }
        // The page-jump box suggests page 1 even though page 2 was on view when it was first
        // asked.
        EXPECT_EQ(dialogs.inputs.first(), QStringLiteral("ページ指定|表示したいページ番号を入力してください|1"));
        // Paging forward from the last page and back from the first leaves the page where it is.
        // Jumping to the last page also moves PrintPage.
        f.DispNext();
        EXPECT_EQ(PrintEngine.PreviewPage, 5);
        f.Top_PageClick();
        EXPECT_EQ(PrintEngine.PreviewPage, 1);
        f.DispPrev();
        EXPECT_EQ(PrintEngine.PreviewPage, 1);
        f.Bottom_PageClick();
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("5/5"));
        EXPECT_EQ(PrintEngine.PrintPage, 5);
    });
}

TEST_F(ImageDispFormTest, ALandscapePageTurnsTheSheet)
{
    // Extra is keyed from 0, so only page 2 carries the landscape line. Moving onto page 2 and
    // back again turns the sheet and then restores it.
    writeDataFile(data, 2, {{1, {QStringLiteral("ORIENTATION;1;")}}});
    preview([&](TImageDispForm& f) {
        f.SpeedButton3Click();
        EXPECT_EQ(f.PaperPanel->size(), QSize(794, 1123));
        f.DispNext();
        EXPECT_EQ(PrinterOrientation(), 1);
        EXPECT_EQ(f.PaperPanel->size(), QSize(1123, 794));
        f.DispPrev();
        EXPECT_EQ(f.PaperPanel->size(), QSize(794, 1123));
    });
}

TEST_F(ImageDispFormTest, DraggingTheSheetScrollsIt)
{
    writeDataFile(data, 1);
    preview([&](TImageDispForm& f) {
        // At 200 % the sheet is larger than the view, so the scroll bars have a range.
        // processEvents lets the new layout take effect before the drag begins.
        PrintEngine.PreviewZoom = 20;
        f.ZoomDisp();
        QApplication::processEvents();
        f.ImagePaintBoxMouseDown(100, 100, true);
        EXPECT_EQ(f.ImagePaintBox->cursor().shape(), Qt::SizeAllCursor);
        // Scrolling follows the distance from the point where the button went down. Moving from
        // (100, 100) to (50, 40) scrolls to (50, 60).
        f.ImagePaintBoxMouseMove(50, 40, true);
        EXPECT_EQ(f.ImagePaintScrollBox->horizontalScrollBar()->value(), 50);
        EXPECT_EQ(f.ImagePaintScrollBox->verticalScrollBar()->value(), 60);
        // A move past the start point would give a negative position, so the scroll bar stops at
        // 0. A move with the button up does not scroll at all.
        f.ImagePaintBoxMouseMove(400, 400, true);
        EXPECT_EQ(f.ImagePaintScrollBox->horizontalScrollBar()->value(), 0);
        f.ImagePaintBoxMouseMove(0, 0, false);
        EXPECT_EQ(f.ImagePaintScrollBox->horizontalScrollBar()->value(), 0);
        // Releasing the button clears the drag origin and restores the arrow cursor.
        f.ImagePaintBoxMouseUp();
        EXPECT_EQ(f.FPX, 0);
        EXPECT_EQ(f.ImagePaintBox->cursor().shape(), Qt::ArrowCursor);
    });
}

TEST_F(ImageDispFormTest, OnePageDocumentPagesNowhere)
{
    writeDataFile(data, 1);
    preview([&](TImageDispForm& f) {
        f.DispNext();
        f.DispPrev();
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("1/1"));
    });
}

// Data pages 1 and 3 take form page 1, and data pages 2 and 4 take form page 2.
TEST_F(ImageDispFormTest, ATwoPageFormCyclesUnderTheDataPages)
{
    // Form page 1 draws a rule on the left, page 2 on the right.
    writeLines(form, {QStringLiteral("LINE;300;100;500;100;20;0;黒;"), QStringLiteral("E;"),
                      QStringLiteral("LINE;1200;100;1400;100;20;0;黒;")});
    writeDataFile(data, 4);
    def.FormFile = form;
    def.FORMPRINT = true;
    preview([&](TImageDispForm& f) {
        f.SpeedButton3Click();
        // Coordinates in the files are tenths of a millimetre. The rule from 300 to 500 at y 100
        // covers 30–50 mm at 10 mm, which becomes 25–45 mm at 5 mm once the 5 mm edges are taken
        // off. mm(35) = 35 × 96 / 25.4 = 132.3, so pixel 132 falls in the middle of that rule.
        const auto mm = [](double v) { return static_cast<int>(v * 96 / 25.4 + 0.5); };
        const auto dark = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(page);
            PrintEngine.PreviewPage = page;
            const QImage img = paint(f);
            const bool first = page % 2 == 1;
            // The sheet is shifted left and up by the 5 mm unprintable edges.
            EXPECT_EQ(dark(img, mm(35), mm(5)), first);
            EXPECT_EQ(dark(img, mm(125), mm(5)), !first);
        }
    });
}

TEST_F(ImageDispFormTest, ASubFormsFieldsServeItsPageWhateverOrderThePagesAreShownIn)
{
    // F1 of the document form is filled on pages 1 and 3 with a black block; page 2 draws a
    // sub-form with fields of its own.
    writeLines(form, {QStringLiteral("&;100;500;F1;;40;;黒;1;;0;0;0;")});
    const QString sub = home.file(QStringLiteral("sub.tvf"));
    writeLines(sub, {QStringLiteral("&;0;0;S1;;10;;黒;1;;0;0;0;")});
    const QString block = QStringLiteral("@;F1;■■■;0;;0;");
    // Extra keys 0, 1 and 2 feed pages 1, 2 and 3. Passing form here also names the form in the
    // data file's header.
    writeDataFile(data, 3,
                  {{0, {block}},
                   {1, {QStringLiteral("FORM;%1;TRUE;500;500;").arg(sub), QStringLiteral("@;S1;x;0;;0;")}},
                   {2, {block}}},
                  form);
    def.FormFile = form;
    def.FORMPRINT = true;
    QMap<int, QImage> seen[2];
    // The pages are painted forwards and then backwards. If page 2's sub-form fields leaked into
    // the document form, pages 1 and 3 would differ depending on which page came before them.
    const QList<int> orders[2] = {{1, 2, 3}, {3, 2, 1}};
    preview([&](TImageDispForm& f) {
        f.SpeedButton3Click();
        for (int o = 0; o < 2; ++o)
            for (const int page : orders[o]) {
                PrintEngine.PreviewPage = page;
                PrintEngine.PrintPage = page;
                seen[o][page] = paint(f);
            }
    });
    // The field lies at 10 mm, 50 mm of the page: 5 mm less on the sheet in view.
    const auto mm = [](double v) { return static_cast<int>(v * 96 / 25.4 + 0.5); };
    // The window checked runs from 5 to 40 mm across and 45 to 60 mm down, around the F1 field on
    // the sheet. The sub-form on page 2 is placed at 45 mm across, outside this window.
    const auto darkIn = [&](const QImage& img) {
        int dark = 0;
        for (int y = mm(45); y < mm(60); ++y)
            for (int x = mm(5); x < mm(40); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    for (const int page : {1, 3}) {
        SCOPED_TRACE(page);
        EXPECT_GT(darkIn(seen[0][page]), 500);
        EXPECT_EQ(seen[0][page], seen[1][page]) << "the page looks the same whichever page was shown before";
    }
    EXPECT_EQ(darkIn(seen[0][2]), 0);
}

TEST_F(ImageDispFormTest, CloseCodes)
{
    writeDataFile(data, 1);
    struct Case {
        const char* name;
        bool paperButtons;
        std::function<void(TImageDispForm&)> leave;
        int code;
    };
    // The close box returns 1 when the paper buttons are hidden and 0 when they are shown. The
    // previous- and next-form buttons return −1 and 1.
    const Case cases[] = {
        {"close box without paper buttons", false, [](TImageDispForm& f) { f.close(); }, 1},
        {"close box with paper buttons", true, [](TImageDispForm& f) { f.close(); }, 0},
        {"close button", false, [](TImageDispForm& f) { f.CloseButton->click(); }, 0},
        {"previous form", true, [](TImageDispForm& f) { f.PrevPaper->click(); }, -1},
        {"next form", true, [](TImageDispForm& f) { f.NextPaper->click(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        def.PrevPaperButton = c.paperButtons;
        def.NextPaperButton = c.paperButtons;
        EXPECT_EQ(preview([&](TImageDispForm& f) {
                      EXPECT_EQ(f.PrevPaper->isHidden(), !c.paperButtons);
                      if (c.paperButtons) {
                          // When shown, the paper buttons sit 20 pixels to the right of the page
                          // counter.
                          EXPECT_EQ(f.PrevPaper->x(), f.WherePage->x() + f.WherePage->width() + 20);
                      }
                      c.leave(f);
                  }),
                  c.code);
    }
}

TEST_F(ImageDispFormTest, ThePrintButtonPrintsEveryPageAndPutsThePreviewBack)
{
    writeDataFile(data, 4);
    def.ShowDLG = false;
    def.Zoom = 14;
    preview([&](TImageDispForm& f) {
        PrintEngine.PreviewPage = 3;
        f.PrintButtonClick();
        EXPECT_EQ(dialogs.printShown.size(), 1); // the preview always asks
        // All four pages are printed, even with page 3 in view and ShowDLG off.
        EXPECT_EQ(log.sheetTexts(), (QStringList{"D1", "D2", "D3", "D4"}));
        EXPECT_EQ(PrintEngine.PreviewPage, 3);
        EXPECT_EQ(PrintEngine.PrintPage, 3);
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("3/4"));
        // After printing, PrintDef keeps the definition's data file and ShowDLG, but its zoom is
        // 10 rather than the 14 set here.
        EXPECT_EQ(PrintDef.DataFile, data);
        EXPECT_FALSE(PrintDef.ShowDLG);
        EXPECT_EQ(PrintDef.Zoom, 10);

        // Assigning to log keeps the same object, so the reference held by the recording device
        // stays valid. The assignment also resets the job and sheet counters.
        log = DeviceLog{};
        // Printing the current page sends only page 3 and leaves the view on page 3.
        f.CurrentPageClick();
        EXPECT_EQ(log.sheetTexts(), QStringList{QStringLiteral("D3")});
        EXPECT_EQ(PrintEngine.PreviewPage, 3);
    });
}

TEST_F(ImageDispFormTest, TheSetUpRunsOnceNotAtEachShow)
{
    writeDataFile(data, 3);
    preview([&](TImageDispForm& f) {
        f.DispNext();
        PrintEngine.PreviewZoom = 7;
        // Hiding and showing the window again must not repeat the set-up, which would move the
        // view back to page 1 and restore the definition's zoom.
        f.hide();
        f.show();
        EXPECT_EQ(PrintEngine.PreviewPage, 2);
        EXPECT_EQ(PrintEngine.PreviewZoom, 7);
    });
}

TEST_F(ImageDispFormTest, LeavingThePreviewShowsNoWindowThatWasHidden)
{
    // A window of the program that its caller hid stays hidden while the preview is shown,
    // loses the focus and is closed.
    QWidget hidden;
    hidden.setObjectName(QStringLiteral("HiddenCaller"));
    hidden.hide();
    QWidget other;
    other.show();
    writeDataFile(data, 2);
    preview([&](TImageDispForm& f) {
        // Moving the focus away from the preview and back to it must not bring up the hidden
        // caller window. The checks after the preview closes show the window stays hidden, while
        // the other window stays visible.
        other.activateWindow();
        QApplication::processEvents();
        f.activateWindow();
        QApplication::processEvents();
        EXPECT_FALSE(hidden.isVisible());
    });
    QApplication::processEvents();
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_TRUE(other.isVisible());
}

TEST_F(ImageDispFormTest, ADataFileThatVanishedGivesTheQuotedNameBox)
{
    writeDataFile(data, 1);
    preview([&](TImageDispForm& f) {
        // The file is removed after the preview has opened, so the failure is only found when the
        // page is painted. The box quotes the path in double quotes.
        QFile::remove(data);
        messages.texts.clear();
        paint(f);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("\"%1\"が見つかりません。").arg(data)});
    });
}

TEST_F(ImageDispFormTest, RefusalsShowNothing)
{
    // The data file has not been written yet, so StartPreview refuses with 0 and a box naming the
    // path in angle brackets. A missing form file is refused in the same way.
    EXPECT_EQ(StartPreview(&def), 0);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("<%1> が見つかりません。").arg(data)});
    writeDataFile(data, 1);
    def.FormFile = home.file(QStringLiteral("none.tvf"));
    messages.texts.clear();
    EXPECT_EQ(StartPreview(&def), 0);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("<%1> が見つかりません。").arg(def.FormFile)});
    // With the engine not ready, StartPreview refuses without showing any box and leaves no
    // preview window behind.
    PrintEngine.PrintEngineReady = false;
    messages.texts.clear();
    EXPECT_EQ(StartPreview(&def), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(TImageDispForm::Current(), nullptr);
}

// A look at the real window: with VELMAR_PREVIEW_SHOT naming a folder and a real display
// (QT_QPA_PLATFORM=xcb under Xvfb), the screen is saved there at 100 % and at fit.
TEST_F(ImageDispFormTest, ScreenShotsOfTheRealWindow)
{
    const QString folder = qEnvironmentVariable("VELMAR_PREVIEW_SHOT");
    if (folder.isEmpty() || QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "only for a look under a real display";
    writeLines(form, {QStringLiteral("BOX;150;150;1950;2800;5;0;黒;1;1;"),
                      QStringLiteral("TEXT;1050;200;残高一覧表;ＭＳ ゴシック;18;B;黒;1;CENTER;0;0;"),
                      QStringLiteral("LINE;150;400;1950;400;3;0;黒;")});
    writeDataFile(data, 3,
                  {{0,
                    {QStringLiteral("TEXT;200;450;株式会社ヴェルマー　第12期;;11;;黒;1;;0;0;"),
                     QStringLiteral("TEXT;1900;450;1,234,567;;11;;黒;1;RIGHT;0;0;")}}});
    def.FormFile = form;
    def.FORMPRINT = true;
    def.CurrentPage = true;
    preview([&](TImageDispForm& f) {
        // Spinning the event loop for 800 ms gives the window time to draw before the screen is
        // captured.
        const auto settle = [] {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 800)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        };
        f.SpeedButton3Click();
        settle();
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/preview-100.png"));
        f.ZoomJustButtonClick();
        settle();
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/preview-fit.png"));
        // The lambda is queued before the margin button is clicked. It therefore runs inside the
        // event loop that SB_MARGINClick enters, captures the margin window, and then clicks its
        // Button1 so the click handler can return.
        QTimer::singleShot(0, [&] {
            settle();
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/margins.png"));
            f.FYOHAKU->Button1->click();
        });
        f.SB_MARGINClick();
    });
}

} // namespace
