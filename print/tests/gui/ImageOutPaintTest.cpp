// Print data pages drawn by the interpreter on real surfaces: an image at 96 dpi and a PDF
// read back with the PDF tools, checked with pixel probes.

#include "common/EncodingDetection.h"
#include "common/TextFile.h"
#include "print/ImageOut.h"
#include "print/PrintCanvas.h"
#include "print/PrintEngine.h"
#include "print/PrintRecord.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The one resolution used for the drawn images, for DrawPrintPage and for pdftoppm's rendering, so
// that every probe lands on the same pixel in each test.
constexpr int kDpi = 96;
// Pixels per tenth of a millimetre: an inch is 254 tenths, so 96 / 254 ≈ 0.378, and px(100) =
// nearbyint(37.8) = 38, the line's y in probe.
constexpr double kRatio = kDpi / 254.0;

// Tenths of a millimetre to pixels at 96 dpi.
int px(int tenths) { return static_cast<int>(std::nearbyint(tenths * kRatio)); }

// Each test gets a fresh temporary folder as HOME, holding a half-black BMP and a blue JPEG that
// the page's IMAGE lines name.
class ImageOutPaintTest : public ::testing::Test {
protected:
    // m_home takes dir.path() while it is built, which works because dir is declared before m_home
    // and so is constructed first; reordering the members would break this.
    ImageOutPaintTest() : m_home("HOME", dir.path())
    {
        // Global print state is cleared before drawing so that no setting left by another test
        // changes the rendering; the destructor clears it again.
        ResetPrintDef();
        PrintEngine.reset();
        // Left half black, right half white.
        QImage half(20, 10, QImage::Format_RGB32);
        // Only columns 0 to 9 become black, so after stretching, the picture's left half is black
        // and its right half white.
        half.fill(Qt::white);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                half.setPixel(x, y, qRgb(0, 0, 0));
        bmp = dir.file(QStringLiteral("half.bmp"));
        // EXPECT rather than ASSERT: a failed save marks the test failed, but the fixture is still
        // built.
        EXPECT_TRUE(half.save(bmp, "BMP"));
        QImage blue(16, 16, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        jpg = dir.file(QStringLiteral("blue.jpg"));
        // JPEG is lossy, so the blue comes back only near (0, 0, 255); near()'s tolerance of 40
        // covers that.
        EXPECT_TRUE(blue.save(jpg, "JPG", 95));
    }
    ~ImageOutPaintTest() override
    {
        PrintEngine.reset();
        ResetPrintDef();
    }

    // A line, a box, a red fill with an AND picture over it, a JPEG and Japanese text.
    QStringList page() const
    {
        // Coordinates are in tenths of a millimetre. The BMP and the red fill share the rectangle
        // 100..1000 by 700..1000, so the picture lies over the fill.
        return {QStringLiteral("LINE;100;100;1000;100;5;0;黒;"),
                QStringLiteral("BOX;100;300;1000;600;3;0;青;白;1;"),
                QStringLiteral("FRECT;100;700;1000;1000;赤;0;"),
                QStringLiteral("IMAGE;100;700;1000;1000;%1;1;").arg(bmp),
                QStringLiteral("IMAGE;1200;700;1500;1000;%1;0;").arg(jpg),
                QStringLiteral("TEXT;100;1100;日本語の帳票テキスト;ＭＳ ゴシック;20;;黒;1;;0;0;"),
                QStringLiteral("E;")};
    }

    // The page is written as UTF-8 with CRLF line ends, read back through encoding detection into
    // a TextFile, then drawn through a canvas on the given painter. printing only tells the canvas
    // which kind of device it draws on.
    void drawOn(QPainter& painter, bool printing)
    {
        QString text;
        for (const QString& l : page())
            text += l + QStringLiteral("\r\n");
        const QString path = dir.file(QStringLiteral("page.dat"));
        testkit::writeBytes(path, text.toUtf8());
        TextFile f;
        assignTextDetected(f, path);
        f.Reset();
        TQPainterCanvas canvas(painter, printing);
        // The file's only page, its page end included: nothing follows it.
        EXPECT_TRUE(DrawPrintPage(QStringLiteral("DAT"), f, canvas, kDpi, kRatio, kRatio, 10, false, 0, 0, 0));
    }

    // The check is per channel and each channel must be within tolerance. For example, (0, 0, 230)
    // passes as blue, and (60, 0, 255) fails.
    static bool near(QRgb c, int r, int g, int b, int tolerance = 40)
    {
        return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
               std::abs(qBlue(c) - b) <= tolerance;
    }

    // Pixels in the rectangle darker than mid-grey.
    static int ink(const QImage& img, const QRect& r)
    {
        // QRect's right() and bottom() are inclusive, so QRect(x, y, 300, 27) counts exactly 300 ×
        // 27 pixels.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++n;
        return n;
    }

    // The probes every rendering of the page must pass.
    void probe(const QImage& img)
    {
        // The line, 2 pixels wide, across y = 38.
        EXPECT_TRUE(near(img.pixel(px(500), px(100)), 0, 0, 0)) << std::hex << img.pixel(px(500), px(100));
        // Six pixels above the line's centre (y 32) must still be white, so the line is thin and
        // not smeared.
        EXPECT_TRUE(near(img.pixel(px(500), px(100) - 6), 255, 255, 255));
        // The box: a blue outline round a white inside.
        EXPECT_TRUE(near(img.pixel(px(100), px(450)), 0, 0, 255)) << std::hex << img.pixel(px(100), px(450));
        // The point (189, 170) lies inside the box, away from its outline, so it must show the
        // white fill.
        EXPECT_TRUE(near(img.pixel(px(500), px(450)), 255, 255, 255));
        // The AND picture over the red fill: black where the picture is black, red where
        // it is white.
        EXPECT_TRUE(near(img.pixel(px(300), px(850)), 0, 0, 0)) << std::hex << img.pixel(px(300), px(850));
        // The picture spans x 38 to 378, so its black half ends near x 208. Point 113 falls in the
        // black half and point 302 in the white half, where the AND leaves the red beneath.
        EXPECT_TRUE(near(img.pixel(px(800), px(850)), 255, 0, 0)) << std::hex << img.pixel(px(800), px(850));
        // The JPEG.
        EXPECT_TRUE(near(img.pixel(px(1350), px(850)), 0, 0, 255)) << std::hex << img.pixel(px(1350), px(850));
        // The Japanese text inks its box (20 points are 27 pixels high) and nothing below.
        EXPECT_GT(ink(img, QRect(px(100), px(1100), 300, 27)), 300);
        EXPECT_EQ(ink(img, QRect(px(100), px(1100) + 40, 300, 20)), 0);
    }

    testkit::TempDir dir;
    QString bmp;
    QString jpg;

private:
    testkit::ScopedEnv m_home;
};

// An A4 page is 2100 × 2970 tenths, which is 794 × 1123 pixels.
TEST_F(ImageOutPaintTest, APageOnAnImage)
{
    QImage img(px(2100), px(2970), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        drawOn(painter, false);
    }
    probe(img);
    // When the variable names a path, the rendered page is saved there for inspection. The test's
    // result does not depend on it.
    const QString keep = qEnvironmentVariable("VELMAR_KEEP_PAGE_PNG");
    if (!keep.isEmpty())
        img.save(keep);
}

// A zoom of 20, against the 10 used elsewhere, doubles every coordinate, so the image is twice the
// page's size in each direction.
TEST_F(ImageOutPaintTest, ZoomScalesThePage)
{
    QImage img(px(2100) * 2, px(2970) * 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        QString text = QStringLiteral("BOX;100;300;1000;600;3;0;青;白;0;\r\nE;\r\n");
        const QString path = dir.file(QStringLiteral("zoom.dat"));
        testkit::writeBytes(path, text.toUtf8());
        TextFile f;
        assignTextDetected(f, path);
        f.Reset();
        TQPainterCanvas canvas(painter, false);
        DrawPrintPage(QStringLiteral("DAT"), f, canvas, kDpi, kRatio, kRatio, 20, false, 0, 0, 0);
    }
    EXPECT_TRUE(near(img.pixel(2 * px(500), 2 * px(450)), 255, 255, 255));
    EXPECT_TRUE(near(img.pixel(2 * px(100), 2 * px(450)), 0, 0, 255))
        << std::hex << img.pixel(2 * px(100), 2 * px(450));
    // At double scale the box begins at y 2 × 113 = 226, so the unzoomed point (189, 170) lies
    // above it and must stay white.
    EXPECT_TRUE(near(img.pixel(px(500), px(450)), 255, 255, 255)) << "nothing at the unzoomed place";
}

TEST_F(ImageOutPaintTest, APageInAPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString pdf = dir.file(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(pdf);
        // The resolution is 96 dpi with zero margins, so that the PDF rendered back at 96 dpi puts
        // the page at the same pixels as the image test, and probe can be shared.
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        drawOn(painter, true);
    }
    QProcess p;
    // With -singlefile, pdftoppm writes the output prefix plus ".png", with no page number, which
    // is the name read below.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.file(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage img(dir.file(QStringLiteral("page.png")));
    ASSERT_FALSE(img.isNull());
    // The PNG from pdftoppm may come in another pixel format; it is converted to the format the
    // other tests probe.
    probe(img.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ImageOutPaintTest, TheLongVowelMarkStandsUpInVerticalText)
{
    QImage img(px(2100), px(1000), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        const QString path = dir.file(QStringLiteral("vtext.dat"));
        testkit::writeBytes(path, QStringLiteral("VTEXT;100;100;ー;ＭＳ ゴシック;20;;黒;1;;200;0;\r\nE;\r\n").toUtf8());
        TextFile f;
        assignTextDetected(f, path);
        f.Reset();
        TQPainterCanvas canvas(painter, false);
        DrawPrintPage(QStringLiteral("DAT"), f, canvas, kDpi, kRatio, kRatio, 10, false, 0, 0, 0);
    }
    // The ink of the mark: a vertical bar, much taller than wide.
    QRect box;
    // The dark pixels in the top-left 227 × 113 area are gathered into one bounding rectangle by
    // uniting 1 × 1 rectangles.
    for (int y = 0; y < px(300); ++y)
        for (int x = 0; x < px(600); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    // A mark drawn flat, as in horizontal text, would be wider than tall, so a height over three
    // times the width shows it stands upright.
    EXPECT_GT(box.height(), 3 * box.width()) << box.width() << "x" << box.height();
}

TEST(PrintColorTest, SystemColoursTakeThePalette)
{
    const QPalette pal = QGuiApplication::palette();
    // The test expects these top-byte-tagged values to come from the application palette, not to
    // be read as RGB.
    EXPECT_EQ(PrintColorToQColor(static_cast<TColor>(0xFF000005u)), pal.color(QPalette::Base));
    EXPECT_EQ(PrintColorToQColor(static_cast<TColor>(0xFF000008u)), pal.color(QPalette::Text));
    // Plain colours keep red in the low byte: 0x0000FF is red, and 0x123456 gives R 0x56, G 0x34,
    // B 0x12.
    EXPECT_EQ(PrintColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(PrintColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
}

} // namespace
