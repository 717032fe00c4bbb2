// Print jobs through the virtual PDF printer, read back with the PDF tools: one file per job
// with each page in its own orientation, collated copies in the one file, a cancelled job
// that leaves an earlier file of that name as it was, a file that cannot be written told to
// the operator, and a written file with the mode an ordinary file gets.

#include "PrintFiles.h"
#include "PrintJobDoubles.h"

#include "print/NowPrintingDlg.h"
#include "print/PrintDevice.h"
#include "print/PrintDialogs.h"
#include "print/PrintEngine.h"
#include "print/PrintJob.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"
#include "print/QtPrinterBackend.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

QString run(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintJobPdfTest : public ::testing::Test {
protected:
    PrintJobPdfTest()
        : m_home("HOME", home.path()), m_config("XDG_CONFIG_HOME", home.file(QStringLiteral(".config"))), messages(log)
    {
        platform::setPrinterBackend(nullptr);
        ResetPrintDef();
        EXPECT_TRUE(PrintEngineStart());
        data = home.file(QStringLiteral("data.tvl"));
        out = home.file(QStringLiteral("一覧表.pdf"));
        def = PrintDefDefaults();
        def.DataFile = data;
        def.PRINTERNUM = static_cast<int>(platform::printerObject().printers().indexOf(platform::kPdfPrinterName));
        def.PaperSize = 9;
        def.Copies = 1;
        def.Zoom = 10;
        def.ShowDLG = false;
        def.DocTitlet = QStringLiteral("一覧表");
        def.PdfFileName = out;
    }
    ~PrintJobPdfTest() override
    {
        PrintEngine.reset();
        ResetPrintDef();
    }
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    // Pages with a thick rule at 10 mm from x 10 mm to 100 mm and their name as text.
    void writePages(int Pages, const QMap<int, QStringList>& Extra = {})
    {
        QMap<int, QStringList> extra = Extra;
        for (int i = 0; i < Pages; ++i)
            extra[i] << QStringLiteral("LINE;100;100;1000;100;20;0;黒;");
        writeDataFile(data, Pages, extra);
    }
    QString info() { return run(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("99"), out}); }
    QStringList leftovers() const
    {
        return QDir(home.path())
            .entryList({QStringLiteral(".*.pdf.*"), QStringLiteral("*.pdf.*"), QStringLiteral(".pdf-*")},
                       QDir::Files | QDir::Hidden);
    }
    void keep(const QString& Name)
    {
        const QString dir = qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/print-output");
        if (QDir().mkpath(dir)) {
            QFile::remove(dir + QLatin1Char('/') + Name);
            QFile::copy(out, dir + QLatin1Char('/') + Name);
        }
    }

    testkit::TempDir home;
    DeviceLog log;

private:
    testkit::ScopedEnv m_home;
    testkit::ScopedEnv m_config;

protected:
    EventMessages messages;
    ScriptedPrintDialogs dialogs;
    QString data;
    QString out;
    TTarvelloDEF def;
};

TEST_F(PrintJobPdfTest, ThreePagesOneLandscapeInOneFile)
{
    writePages(3, {{1, {QStringLiteral("ORIENTATION;1;")}}});
    EXPECT_EQ(StartPrintJob(&def), -1);
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    const QString text = info();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages: +3\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 842"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page +2 size: +842(\\.\\d+)? x 595"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page +3 size: +595(\\.\\d+)? x 842"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("一覧表"))) << text.toStdString();

    // At 50 dpi the rule (2 mm thick at 10 mm) is dark at 50 mm across, the page's middle white.
    const QString prefix = home.file(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), out, prefix});
    const auto mm = [](double v) { return static_cast<int>(v * 50 / 25.4 + 0.5); };
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QImage img(prefix + QStringLiteral("-%1.png").arg(page));
        ASSERT_FALSE(img.isNull());
        EXPECT_NEAR(img.width(), page == 2 ? 585 : 413, 1);
        EXPECT_LT(qGray(img.pixel(mm(50), mm(10))), 128);
        EXPECT_GT(qGray(img.pixel(mm(100), mm(150))), 200);
    }
    keep(QStringLiteral("print-job.pdf"));
}

TEST_F(PrintJobPdfTest, CollatedCopiesGoIntoTheOneFile)
{
    writePages(3);
    def.Copies = 2;
    def.Collate = 1;
    EXPECT_EQ(StartPrintJob(&def), -1);
    const QString text = info();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages: +6\\n")))) << text.toStdString();
}

TEST_F(PrintJobPdfTest, CopiesWithoutCollationAreNotLostInThePdf)
{
    writePages(2);
    def.Copies = 3;
    EXPECT_EQ(StartPrintJob(&def), -1);
    const QString text = info();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages: +6\\n")))) << text.toStdString();
}

TEST_F(PrintJobPdfTest, ACancelledJobLeavesTheEarlierFileAsItWas)
{
    writeLines(out, {QStringLiteral("earlier")});
    const QByteArray before = [&] {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    writePages(3, {{0, {QStringLiteral("MESSAGE;次の用紙;")}}});
    messages.hook = [](const platform::MessageRequest& r) {
        if (r.text == QStringLiteral("次の用紙"))
            TNowPrintingdlg::Current()->CancelButton()->click();
    };
    EXPECT_EQ(StartPrintJob(&def), 0);
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("次の用紙"), QStringLiteral("印刷を中止しますか？")}));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(PrintJobPdfTest, TheFileNamedInThePrinterDialogStandsAndNothingAsksAgain)
{
    writePages(2);
    def.ShowDLG = true;
    const QString chosen = home.file(QStringLiteral("chosen.pdf"));
    dialogs.printAnswer = [&](TPrintDialogSettings& s) { s.PdfFile = chosen; };
    dialogs.pdfAnswer = home.file(QStringLiteral("asked-again.pdf"));
    EXPECT_EQ(StartPrintJob(&def), -1);
    ASSERT_EQ(dialogs.printShown.size(), 1);
    EXPECT_EQ(dialogs.printShown[0].PdfFile, out) << "the dialog offers the document's file";
    EXPECT_TRUE(dialogs.pdfSuggested.isEmpty());
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(dialogs.pdfAnswer));
}

TEST_F(PrintJobPdfTest, PicturesGoIntoThePdfWithoutLoss)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages is not installed";
    // A red seal with sharp edges on white, as a colour bitmap.
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::white);
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 100; ++x)
            if ((x - 60) * (x - 60) + (y - 60) * (y - 60) < 1600 && (x / 8 + y / 8) % 2 == 0)
                seal.setPixel(x, y, qRgb(220, 0, 0));
    const QString bmp = home.file(QStringLiteral("seal.bmp"));
    ASSERT_TRUE(seal.save(bmp, "BMP"));
    writePages(1, {{0, {QStringLiteral("IMAGE;200;200;500;500;%1;0;").arg(bmp)}}});
    EXPECT_EQ(StartPrintJob(&def), -1);
    const QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out}).split(QLatin1Char('\n'));
    ASSERT_GE(rows.size(), 3) << rows.join('\n').toStdString();
    // The header, its rule, then one row per picture: its encoding is not JPEG.
    const QStringList columns = rows[2].simplified().split(QLatin1Char(' '));
    ASSERT_GE(columns.size(), 9) << rows[2].toStdString();
    EXPECT_EQ(columns[2], QStringLiteral("image"));
    EXPECT_EQ(columns[8], QStringLiteral("image")) << rows.join('\n').toStdString();
}

TEST_F(PrintJobPdfTest, WithoutAFileNameTheJobAsksAndCancellingTheChooserCancelsTheJob)
{
    writePages(1);
    def.PdfFileName.clear();
    dialogs.pdfAnswer.clear();
    EXPECT_EQ(StartPrintJob(&def), 0);
    ASSERT_EQ(dialogs.pdfSuggested.size(), 1);
    EXPECT_TRUE(dialogs.pdfSuggested[0].endsWith(QStringLiteral("/Documents/一覧表.pdf")))
        << dialogs.pdfSuggested[0].toStdString();
    EXPECT_FALSE(QFile::exists(out));

    dialogs.pdfAnswer = out;
    EXPECT_EQ(StartPrintJob(&def), -1);
    EXPECT_TRUE(QFile::exists(out));
}

// A document started again before anything was drawn on it (after an abort) belongs to the
// same job: the file is asked for once and nothing of the first start is left behind.
TEST_F(PrintJobPdfTest, TheFileIsAskedForOnceAJobHoweverOftenADocumentStarts)
{
    platform::printerObject().setPrinterIndex(def.PRINTERNUM);
    dialogs.pdfAnswer = out;
    {
        TQtPrintDevice device;
        device.SetTitle(QStringLiteral("一覧表"));
        ASSERT_TRUE(device.BeginDoc());
        device.Abort();
        ASSERT_TRUE(device.BeginDoc());
        device.Canvas();
        device.EndDoc();
        device.FinishJob(true);
    }
    EXPECT_EQ(dialogs.pdfSuggested.size(), 1);
    EXPECT_TRUE(info().contains(QRegularExpression(QStringLiteral("Pages: +1\\n")))) << info().toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// A PDF that cannot be written is told once, naming the file and why; nothing is left.
TEST_F(PrintJobPdfTest, APdfThatCannotBeWrittenIsTold)
{
    writePages(1);
    const QString unwritable = QStringLiteral("/proc/velmar-list.pdf");
    def.PdfFileName = unwritable;
    EXPECT_EQ(StartPrintJob(&def), 0);
    ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(messages.texts[0].contains(unwritable)) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral(u"作成できませんでした"))) << messages.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(unwritable));
}

// The file's name may be as long as the system allows; the file gets the mode of the one it
// replaces, or that of a new file; a link named as the file is written through.
TEST_F(PrintJobPdfTest, TheWrittenFileTakesItsNameModeAndLinkAsAnOrdinaryFileWould)
{
    writePages(1);
    const mode_t mask = ::umask(022);
    const auto modeOf = [](const QString& f) {
        struct stat st {};
        return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
    };

    // A name of 250 bytes.
    def.PdfFileName = home.file(QString(246, QLatin1Char('a')) + QStringLiteral(".pdf"));
    EXPECT_EQ(StartPrintJob(&def), -1) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(def.PdfFileName));
    EXPECT_EQ(modeOf(def.PdfFileName), mode_t(0644)) << "a new file: 0666 less the umask";

    // Over a file shared with colleagues (0664): its mode stays.
    def.PdfFileName = out;
    writeLines(out, {QStringLiteral("earlier")});
    ::chmod(QFile::encodeName(out).constData(), 0664);
    EXPECT_EQ(StartPrintJob(&def), -1);
    EXPECT_EQ(modeOf(out), mode_t(0664));
    EXPECT_TRUE(info().contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))));

    // Through a link: the link stays, the file it leads to is the new PDF.
    const QString real = home.file(QStringLiteral("real.pdf"));
    const QString link = home.file(QStringLiteral("link.pdf"));
    writeLines(real, {QStringLiteral("earlier")});
    ASSERT_TRUE(QFile::link(real, link));
    def.PdfFileName = link;
    EXPECT_EQ(StartPrintJob(&def), -1);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-") << "the file behind the link was not replaced";
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    ::umask(mask);
}

// The name offered for a title cut in the middle of a character outside the basic plane
// leaves the whole character out.
TEST_F(PrintJobPdfTest, TheOfferedNameIsCutAtACharacterBoundary)
{
    const QString title = QString(63, QChar(u'表')) + QStringLiteral(u"𠮷");
    const QString offered = SuggestedPdfFile(title);
    EXPECT_TRUE(offered.endsWith(QString(63, QChar(u'表')) + QStringLiteral(".pdf"))) << offered.toStdString();
    EXPECT_FALSE(offered.contains(QChar(0xFFFD)));
}

} // namespace
