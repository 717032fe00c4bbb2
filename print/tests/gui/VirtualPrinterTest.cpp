// A page printed through the virtual PDF printer, checked with the PDF tools: page sizes,
// the embedded Japanese face, and pixels of the rendered pages.

#include "print/PrintEngine.h"
#include "print/PrintErrorLog.h"
#include "print/PrintFonts.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"
#include "print/QtPrinterBackend.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Returns the program's standard output. If the program does not finish within 60 seconds, exits
// abnormally or exits non-zero, it returns a "<failed: …>" text with standard error, so the
// callers' content checks fail and show why.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Tenths of a millimetre to device pixels.
double px(int tenths, int dpi) { return tenths * dpi / 254.0; }

// A page as a print data file would have it: a box, a rule and Japanese text.
void drawPage(QPainter& p, int dpi, int width, int height, const QString& caption)
{
    QPen pen(Qt::black);
    // At 600 dpi a 5-tenth pen is about 11.8 pixels wide (5 × 600 / 254).
    pen.setWidthF(px(5, dpi));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The box is inset 20 mm on every side. On portrait A4 it spans 200 to 1900 tenths across.
    p.drawRect(QRectF(px(200, dpi), px(200, dpi), px(width - 400, dpi), px(height - 400, dpi)));
    // The rule runs across the box 50 mm from the top edge.
    p.drawLine(QPointF(px(200, dpi), px(500, dpi)), QPointF(px(width - 200, dpi), px(500, dpi)));
    QFont f = PrintFont(QStringLiteral("ＭＳ 明朝"), 16);
    p.setFont(f);
    // The caption's baseline is at 42 mm, which the pixel count below looks for.
    p.drawText(QPointF(px(300, dpi), px(420, dpi)), caption);
    p.setFont(PrintFont(QStringLiteral("ＭＳ ゴシック"), 11));
    p.drawText(QPointF(px(300, dpi), px(650, dpi)), QStringLiteral("会社名　株式会社ヴェルマー　決算期 2026年3月期"));
    p.setFont(PrintFont(QStringLiteral("OCR-B"), 12));
    p.drawText(QPointF(px(300, dpi), px(800, dpi)), QStringLiteral("0123456789"));
}

TEST(VirtualPrinterTest, APortraitAndALandscapeA4PageWithABoxAndJapaneseText)
{
    // The test is skipped, not failed, when the PDF info and rasterising tools are absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    testkit::TempDir home;
    // A temporary HOME and config directory keep printer settings away from the real user's files.
    testkit::ScopedEnv h("HOME", home.path());
    testkit::ScopedEnv c("XDG_CONFIG_HOME", home.file(QStringLiteral(".config")));
    platform::setPrinterBackend(nullptr);
    ResetPrintDef();
    ASSERT_TRUE(PrintEngineStart());
    // The engine must start without a printer definition error before any paper or printer call.
    ASSERT_FALSE(PrintEngine.VdbPrint->DefPrintErr());

    platform::PrinterObject& printer = platform::printerObject();
    // indexOf gives -1 when no printer has the PDF name, which the next check rejects.
    const int pdf = static_cast<int>(printer.printers().indexOf(platform::kPdfPrinterName));
    ASSERT_GE(pdf, 0);
    printer.setPrinterIndex(pdf);
    TVDBPrint& vdb = *PrintEngine.VdbPrint;
    // A4, given as 2970 by 2100 tenths, maps to paper number 9, the same number the job tests use.
    EXPECT_EQ(vdb.GetPaperNumber(QStringLiteral("A4"), 2970, 2100, 0), 9);
    vdb.SetPaperSize(9);
    // The output name is non-ASCII, so the PDF path must survive Japanese characters.
    const QString out = home.file(QStringLiteral("帳票.pdf"));
    vdb.SetPdfName(out);

    QPrinter job(QPrinter::HighResolution);
    printer.configure(job);
    const int dpi = job.resolution();
    // drawPage converts with this resolution, so its pixel positions assume 600 dpi.
    EXPECT_EQ(dpi, 600);
    {
        QPainter p;
        ASSERT_TRUE(p.begin(&job));
        drawPage(p, dpi, 2100, 2970, QStringLiteral("データ一覧表（縦）"));
        // The orientation is changed before newPage, so only the second page is landscape.
        job.setPageOrientation(QPageLayout::Landscape);
        ASSERT_TRUE(job.newPage());
        drawPage(p, dpi, 2970, 2100, QStringLiteral("データ一覧表（横）"));
        p.end();
    }
    ASSERT_TRUE(QFile::exists(out));

    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("2"), out});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
    // A4 is about 595 by 842 points. The pattern accepts 594 or 595 and 841 or 842, each with
    // optional decimals.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page +1 size: +59[45](\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page +2 size: +84[12](\\.\\d+)? x 59[45](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();

    const QStringList fonts = run(QStringLiteral("pdffonts"), {out}).split(QLatin1Char('\n'));
    bool embeddedIpa = false;
    // The face counts as embedded when a single font line names it and contains " yes ".
    for (const QString& line : fonts)
        if (line.contains(QStringLiteral("IPAMincho")) && line.contains(QStringLiteral(" yes ")))
            embeddedIpa = true;
    EXPECT_TRUE(embeddedIpa) << fonts.join(QLatin1Char('\n')).toStdString();

    // Rendered at 50 dpi: an A4 portrait page is 413 x 585 pixels, the landscape one the
    // other way round; the box's left edge at 20 mm is dark, the middle of the page white,
    // and the caption leaves dark pixels where it stands.
    const QString prefix = home.file(QStringLiteral("page"));
    // At 50 dpi, 210 mm gives 210 × 50 / 25.4 ≈ 413 pixels and 297 mm gives about 585.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), out, prefix});
    const QImage portrait(prefix + QStringLiteral("-1.png"));
    const QImage landscape(prefix + QStringLiteral("-2.png"));
    ASSERT_FALSE(portrait.isNull());
    ASSERT_FALSE(landscape.isNull());
    EXPECT_NEAR(portrait.width(), 413, 1);
    EXPECT_NEAR(portrait.height(), 585, 1);
    EXPECT_NEAR(landscape.width(), 585, 1);
    EXPECT_NEAR(landscape.height(), 413, 1);
    const auto dark = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // This rounds millimetres to pixels at 50 dpi. For example, mm(20) = 20 × 50 / 25.4 + 0.5 =
    // 39.87, which truncates to 39.
    const auto mm = [](double v) { return static_cast<int>(v * 50 / 25.4 + 0.5); };
    EXPECT_TRUE(dark(portrait, mm(20), mm(150)));
    EXPECT_TRUE(dark(landscape, mm(20), mm(100)));
    // On landscape the box's right edge lies at 297 − 20 = 277 mm.
    EXPECT_TRUE(dark(landscape, mm(277), mm(100)));
    // A point 200 mm down is inside the box but below every text line, so it stays white.
    EXPECT_FALSE(dark(portrait, mm(105), mm(200)));
    // The window from 36 to 43 mm high and 30 to 120 mm across frames the caption above its 42 mm
    // baseline.
    int captionInk = 0;
    for (int x = mm(30); x < mm(120); ++x)
        for (int y = mm(36); y < mm(43); ++y)
            captionInk += dark(portrait, x, y) ? 1 : 0;
    EXPECT_GT(captionInk, 30);

    // Kept beside the build for a look at the pages.
    const QString keep = qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/print-output");
    if (QDir().mkpath(keep)) {
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        // Nothing is copied if the directory cannot be made.
        QFile::remove(keep + QStringLiteral("/virtual-printer.pdf"));
        QFile::copy(out, keep + QStringLiteral("/virtual-printer.pdf"));
    }
    PrintEngine.reset();
}

} // namespace
