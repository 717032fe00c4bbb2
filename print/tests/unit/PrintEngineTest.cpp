// The print engine's start-up and shared state.

#include "PrintTestEnv.h"

#include "common/RtlErrors.h"
#include "print/ChartPanels.h"
#include "print/PrintError.h"

#include <QImage>
#include <QPainter>

namespace {

using printtest::PrintTest;
using PrintEngineTest = PrintTest;

// Start-up builds the printer object with TT option 2 when a default printer exists, and puts the
// page counters back to 1 and PaperMode back to 0, whatever they held before (9 and 2 here).
TEST_F(PrintEngineTest, StartUpMakesThePrinterDeviceWithTrueTypeDownloadedAndIsReady)
{
    // The font source stands in for the font database: it maps a writing system to the family
    // names the engine should see.
    const FontFamilySource fonts = [](QFontDatabase::WritingSystem ws) {
        if (ws == QFontDatabase::Japanese)
            return QStringList{QStringLiteral("IPAMincho"), QStringLiteral("ipamincho"), QString(40, QLatin1Char('L'))};
        return QStringList{QStringLiteral("DejaVu Sans")};
    };
    PrintEngine.TotalPages = 9;
    PrintEngine.PaperMode = 2;
    EXPECT_TRUE(PrintEngineStart(fonts));
    EXPECT_TRUE(PrintEngine.PrintEngineReady);
    ASSERT_TRUE(PrintEngine.VdbPrint);
    EXPECT_FALSE(PrintEngine.VdbPrint->DefPrintErr());
    EXPECT_EQ(PrintEngine.VdbPrint->GetTTOption(), 2);
    EXPECT_EQ(PrintEngine.TotalPages, 1);
    EXPECT_EQ(PrintEngine.PreviewPage, 1);
    EXPECT_EQ(PrintEngine.PrintPage, 1);
    EXPECT_EQ(PrintEngine.PaperMode, 0);
    // "ipamincho" differs from "IPAMincho" only in case and is dropped, and the 40-letter name is
    // cut to 32 letters, leaving two entries.
    EXPECT_EQ(PrintEngine.FontLists.ShiftJisFonts,
              (QStringList{QStringLiteral("IPAMincho"), QString(32, QLatin1Char('L'))}));
    // OemFonts stays empty, though the source answers every other writing system with one family.
    EXPECT_TRUE(PrintEngine.FontLists.OemFonts.isEmpty());
    // A start-up that succeeds writes nothing to the error log.
    EXPECT_TRUE(logLines().isEmpty());
}

// A start-up whose font source throws EPrintError returns false instead of passing the exception
// on. It clears a ready flag that was already set and leaves no printer object behind.
TEST_F(PrintEngineTest, AFailingStartUpLeavesTheEngineNotReady)
{
    PrintEngine.PrintEngineReady = true;
    const FontFamilySource broken = [](QFontDatabase::WritingSystem) -> QStringList {
        throw EPrintError(QStringLiteral("fonts"), QStringLiteral("font database unavailable"));
    };
    EXPECT_FALSE(PrintEngineStart(broken));
    EXPECT_FALSE(PrintEngine.PrintEngineReady);
    EXPECT_FALSE(PrintEngine.VdbPrint);
    // The log line is "ImageOut.Start:" plus the error's message; the first constructor argument,
    // "fonts", does not appear in it.
    EXPECT_EQ(logTexts(), QStringList{QStringLiteral("ImageOut.Start:font database unavailable")});
}

TEST_F(PrintEngineTest, WithoutADefaultPrinterTheEngineIsReadyAndItsPrinterInert)
{
    // -1 makes the scripted backend report no default printer.
    backend.defaultIndex = -1;
    EXPECT_TRUE(PrintEngineStart([](QFontDatabase::WritingSystem) { return QStringList(); }));
    ASSERT_TRUE(PrintEngine.VdbPrint);
    // The engine is still ready, but its printer reports DefPrintErr, has TT option 0, and logs
    // one Vdb.Create line.
    EXPECT_TRUE(PrintEngine.VdbPrint->DefPrintErr());
    EXPECT_EQ(PrintEngine.VdbPrint->GetTTOption(), 0);
    EXPECT_EQ(logTexts(), QStringList{QStringLiteral("Vdb.Create:デフォルトのプリンタが現在選択されていません")});
}

// reset empties the printer object, the page number list, the ratio, the data file name and the
// ready flag, whatever values they held.
TEST_F(PrintEngineTest, ResetClearsTheSharedState)
{
    PrintEngine.VdbPrint = std::make_unique<TVDBPrint>();
    PrintEngine.PageNumberList = {QStringLiteral("1")};
    PrintEngine.RatioV = 707;
    PrintEngine.DataFileName = QStringLiteral("x");
    PrintEngine.PrintEngineReady = true;
    PrintEngine.reset();
    EXPECT_FALSE(PrintEngine.VdbPrint);
    EXPECT_TRUE(PrintEngine.PageNumberList.isEmpty());
    EXPECT_EQ(PrintEngine.RatioV, 0);
    EXPECT_TRUE(PrintEngine.DataFileName.isEmpty());
    EXPECT_FALSE(PrintEngine.PrintEngineReady);
}

// With no chart host, a valid panel index (3) writes one log line and draws nothing, while indexes
// 10 and -1 throw RangeError without logging. So the range is checked even when there is no host.
TEST_F(PrintEngineTest, ChartsOfTheEmptyHostLogOneLineAndDrawNothing)
{
    ASSERT_EQ(ChartHost, nullptr);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawChartPanel(p, QRect(0, 0, 20, 20), 3);
        EXPECT_THROW(DrawChartPanel(p, QRect(0, 0, 20, 20), 10), rtl::RangeError);
        EXPECT_THROW(DrawChartPanel(p, QRect(0, 0, 20, 20), -1), rtl::RangeError);
    }
    // Saving without a host creates no file and logs the second line.
    SaveChartMetafile(home.file(QStringLiteral("CHART.WMF")));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("CHART.WMF"))));
    EXPECT_TRUE(ChartFileExists(home.file(QStringLiteral("none.wmf"))));
    EXPECT_EQ(image.pixel(10, 10), QColor(Qt::white).rgb());
    // Exactly two lines: one from the draw at index 3 and one from the save; the two throwing
    // calls add none.
    EXPECT_EQ(logTexts().size(), 2);
    EXPECT_TRUE(logTexts().at(0).startsWith(QStringLiteral("Chart.DrawChartPanel:")));
    EXPECT_TRUE(logTexts().at(1).startsWith(QStringLiteral("Chart.SaveChartMetafile:")));
}

// With a host holding panel 0, drawing passes the rectangle through unchanged and saving passes
// the file name through unchanged.
TEST_F(PrintEngineTest, AChartPanelOfAHostPaintsItself)
{
    struct Panel : IChartPanel {
        QRect painted;
        QString saved;
        void PaintTo(QPainter&, const QRect& r) override { painted = r; }
        void SavePicture(const QString& f) override { saved = f; }
    } panel;
    TChartHost host;
    host.Panels[0] = &panel;
    ChartHost = &host;
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter p(&image);
    DrawChartPanel(p, QRect(1, 2, 3, 4), 0);
    SaveChartMetafile(QStringLiteral("/tmp/c.wmf"));
    // ChartHost is cleared before the host on the stack goes out of scope, so the pointer doesn't
    // outlive it.
    ChartHost = nullptr;
    EXPECT_EQ(panel.painted, QRect(1, 2, 3, 4));
    EXPECT_EQ(panel.saved, QStringLiteral("/tmp/c.wmf"));
}

// The face names found in print data files map to installed families: an empty name and the Mincho
// name map to IPAMincho, and the Gothic name maps to IPAGothic.
TEST(PrintFontsTest, FacesOfPrintDataFiles)
{
    EXPECT_EQ(PrintFontFamilies(QString()).first(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(PrintFontFamilies(QStringLiteral("ＭＳ 明朝")).first(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(PrintFontFamilies(QStringLiteral("ＭＳ ゴシック")).first(), QStringLiteral("IPAGothic"));
    const QStringList ocr = PrintFontFamilies(QStringLiteral("OCR-B"));
    // The OCR branch depends on the machine: "OCR B" comes first when it is installed, and
    // otherwise IPAGothic is first.
    if (QFontDatabase::hasFamily(QStringLiteral("OCR B"))) {
        EXPECT_EQ(ocr.first(), QStringLiteral("OCR B"));
        EXPECT_EQ(PrintFontFamilies(QStringLiteral("OCRB")).first(), QStringLiteral("OCR B"));
    } else {
        EXPECT_EQ(ocr.first(), QStringLiteral("IPAGothic"));
    }
    // IPAGothic is in the OCR list in both cases, so an OCR face always has a fallback.
    EXPECT_TRUE(ocr.contains(QStringLiteral("IPAGothic")));
}

} // namespace
