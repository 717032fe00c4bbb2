// Preview files: saving the document in the preview with copies of its form, sub-forms,
// pictures and chart, opening such a file with its header settings, and going back.

#include "PrintFiles.h"
#include "PrintJobDoubles.h"
#include "PrintTestEnv.h"

#include "print/ChartPanels.h"
#include "print/ImageDispForm.h"
#include "print/PreviewFiles.h"
#include "print/PrintEngine.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// A file that cannot be opened yields a single "<missing>" line, so comparisons fail visibly
// instead of matching an empty list. The empty piece after the last CRLF is dropped.
QStringList readLines(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Panel 0 of the chart host saves a small file as its picture.
class FakeChart : public IChartPanel {
public:
    // Nothing is painted. Only SavePicture matters here: it writes a one-line file, so the saved
    // preview's chart copy can be found by name.
    void PaintTo(QPainter&, const QRect&) override {}
    void SavePicture(const QString& FileName) override { writeLines(FileName, {QStringLiteral("chart")}); }
};

class PreviewFilesTest : public PrintTest {
protected:
    // log is declared before device and messages, so it exists when both are built around it.
    PreviewFilesTest() : device(log), messages(log)
    {
        EXPECT_TRUE(PrintEngineStart());
        data = home.file(QStringLiteral("data.tvl"));
        out = home.file(QStringLiteral("out"));
        // The folder must exist, because the scripted save dialog answers with a path inside it.
        QDir().mkpath(out);
        def = PrintDefDefaults();
        def.DataFile = data;
        def.Title = QStringLiteral("report.txt");
        def.Zoom = 10;
        def.PaperSize = 9;
    }
    // host is a local of the test, so the global ChartHost is cleared before that object is gone.
    ~PreviewFilesTest() override { ChartHost = nullptr; }

    // Body is queued before StartPreview, so it runs once the event loop turns with the preview's
    // form current. It then closes the form, which lets StartPreview return.
    void preview(const std::function<void(TImageDispForm&)>& Body)
    {
        QTimer::singleShot(0, [&] {
            // This assumes a preview form is current; a null Current() is not checked.
            Body(*TImageDispForm::Current());
            TImageDispForm::Current()->close();
        });
        StartPreview(&def);
    }

    DeviceLog log;
    ScopedRecordingDevice device;
    EventMessages messages;
    ScriptedPrintDialogs dialogs;
    QString data;
    QString out;
    TTarvelloDEF def;
};

// Only the first CHART line's picture is saved, as report_CHART.WMF, and that line becomes an
// IMAGE. The second CHART line stays as it is.
TEST_F(PreviewFilesTest, SavingCopiesFormsPicturesAndTheFirstChart)
{
    const QString form = home.file(QStringLiteral("form.tvf"));
    const QString sub1 = home.file(QStringLiteral("sub1.tvf"));
    const QString sub2 = home.file(QStringLiteral("sub2.tvf"));
    const QString logo = home.file(QStringLiteral("logo.bmp"));
    writeFormFile(form, 1);
    writeLines(sub1, {textLine(QStringLiteral("S1"))});
    writeLines(sub2, {textLine(QStringLiteral("S2"))});
    writeLines(logo, {QStringLiteral("BM")});
    writeDataFile(data, 2,
                  {{0,
                    {QStringLiteral("FORM;%1;副;10;20;").arg(sub1), QStringLiteral("IMAGE;1;2;3;4;%1;1;").arg(logo),
                     QStringLiteral("CHART;0;5;6;7;8;")}},
                   {1, {QStringLiteral("FORM;%1;;0;0;").arg(sub2), QStringLiteral("CHART;0;9;9;9;9;")}}},
                  form);
    def.FormFile = form;
    FakeChart chart;
    TChartHost host;
    host.Panels[0] = &chart;
    ChartHost = &host;
    dialogs.saveAnswer = out + QStringLiteral("/report.tvl");
    // The form, both sub-forms and the logo are copied beside the saved file under the saved name
    // plus a suffix.
    preview([&](TImageDispForm& f) { f.ImageSave_Click(); });

    ASSERT_EQ(dialogs.saveSuggested.size(), 1);
    // The offer is the Documents folder plus the title with its extension replaced: "report.txt"
    // gives report.tvl.
    EXPECT_EQ(dialogs.saveSuggested[0], documents() + QStringLiteral("/report.tvl"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{"report.tvf", "report.tvl", "report_CHART.WMF", "report_FORMAT-1.tvf", "report_FORMAT-2.tvf",
                           "report_logo.bmp"}));
    const QStringList saved = readLines(out + QStringLiteral("/report.tvl"));
    const QStringList original = readLines(data);
    // Equal line counts show each line is rewritten in place and none are added or dropped.
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_TRUE(saved.contains(QStringLiteral("*FORMFILE=%1/report.tvf").arg(out)));
    EXPECT_TRUE(saved.contains(QStringLiteral("FORM;%1/report_FORMAT-1.tvf;副;10;20;").arg(out)));
    EXPECT_TRUE(saved.contains(QStringLiteral("FORM;%1/report_FORMAT-2.tvf;;0;0;").arg(out)));
    // The logo's IMAGE line ends in 0 after saving, though the source line ended in 1.
    EXPECT_TRUE(saved.contains(QStringLiteral("IMAGE;1;2;3;4;%1/report_logo.bmp;0;").arg(out)));
    EXPECT_TRUE(saved.contains(QStringLiteral("IMAGE;5;6;7;8;%1/report_CHART.WMF;0;").arg(out)));
    EXPECT_TRUE(saved.contains(QStringLiteral("CHART;0;9;9;9;9;")));
    EXPECT_EQ(readLines(out + QStringLiteral("/report_FORMAT-2.tvf")), readLines(sub2));
    EXPECT_EQ(readLines(out + QStringLiteral("/report.tvf")), readLines(form));
}

// With no form, an empty *FORMFILE= line is still written. With ChartHost null, the CHART line
// stays and no picture file is made.
TEST_F(PreviewFilesTest, ADocumentWithoutAFormIsSavedWithAnEmptyFormLineAndAChartWithoutHostStays)
{
    writeDataFile(data, 1, {{0, {QStringLiteral("CHART;0;5;6;7;8;")}}});
    dialogs.saveAnswer = out + QStringLiteral("/plain.tvl");
    preview([&](TImageDispForm& f) { f.ImageSave_Click(); });
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("plain.tvl")});
    const QStringList saved = readLines(out + QStringLiteral("/plain.tvl"));
    EXPECT_TRUE(saved.contains(QStringLiteral("*FORMFILE="))) << saved.join('\n').toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("CHART;0;5;6;7;8;")));
}

// Fields in the data lines are split on ';', so a folder name holding one would break the
// rewritten FORM line. The save is refused with kPreviewSavePathText, and nothing is written.
TEST_F(PreviewFilesTest, AFolderWhoseNameHoldsASemicolonIsRefusedWithABox)
{
    const QString sub = home.file(QStringLiteral("sub.tvf"));
    writeLines(sub, {textLine(QStringLiteral("S1"))});
    writeDataFile(data, 1, {{0, {QStringLiteral("FORM;%1;TRUE;10;20;").arg(sub)}}});
    const QString folder = out + QStringLiteral("/a;b");
    QDir().mkpath(folder);
    dialogs.saveAnswer = folder + QStringLiteral("/report.tvl");
    preview([&](TImageDispForm& f) { f.ImageSave_Click(); });
    EXPECT_EQ(messages.texts, QStringList{kPreviewSavePathText});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewFilesTest, OpeningReadsTheHeaderAndGoingBackRestoresTheDocument)
{
    writeDataFile(data, 3);
    def.Orientation = 0;
    def.TMARGIN = 11;
    def.FORMPRINT = true;
    const QString first = out + QStringLiteral("/first.tvl");
    const QString second = out + QStringLiteral("/second.tvl");
    // One E; line splits first.tvl into two pages, hence "1/2". FORMPRINT=true is lowercase here,
    // against TRUE in second.tvl.
    writeLines(first, {QStringLiteral("*TARVELLO*"), QStringLiteral("*TOPMARGIN=40"), QStringLiteral("*NETC1=$00FF00"),
                       QStringLiteral("*FORMPRINT=true"), textLine(QStringLiteral("A")), QStringLiteral("E;"),
                       textLine(QStringLiteral("B"))});
    writeLines(second, {QStringLiteral("*TARVELLO*"), QStringLiteral("*PAPERSIZE=12"),
                        QStringLiteral("*FORMPRINT=TRUE"), textLine(QStringLiteral("C"))});
    const QString bad = out + QStringLiteral("/bad.tvl");
    writeLines(bad, {QStringLiteral("*TARVELL0*")});
    preview([&](TImageDispForm& f) {
        dialogs.openAnswer = first;
        f.ImageOpen_Click();
        EXPECT_EQ(PrintEngine.DataFileName, first);
        EXPECT_EQ(PrintEngine.FormFileName, QString());
        EXPECT_EQ(PrintDef.PaperSize, 9); // no "*PAPERSIZE=" line
        EXPECT_EQ(PrintDef.TMARGIN, 40);
        EXPECT_EQ(PrintDef.NETCOLOR1, 0x00FF00);
        EXPECT_FALSE(PrintDef.FORMPRINT); // only "TRUE" switches the form on
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("1/2"));
        EXPECT_TRUE(f.ImageOpenCancel->isEnabled());

        dialogs.openAnswer = second;
        f.ImageOpen_Click();
        EXPECT_EQ(PrintDef.PaperSize, 12);
        EXPECT_TRUE(PrintDef.FORMPRINT);
        // The settings to go back to are those of the first opened file.
        EXPECT_EQ(f.FTOPMARGIN, 40);

        // A header that does not match is refused with a message, and a file that does not exist
        // is ignored; either way the open document stays second.tvl.
        messages.texts.clear();
        dialogs.openAnswer = bad;
        f.ImageOpen_Click();
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("[TARVELLO]印刷ファイルではありません。")});
        EXPECT_EQ(PrintEngine.DataFileName, second);
        dialogs.openAnswer = out + QStringLiteral("/none.tvl");
        f.ImageOpen_Click();
        EXPECT_EQ(PrintEngine.DataFileName, second);

        // Going back reopens the original data file with its three pages and disables the button
        // again.
        f.ImageOpenCancel_Click();
        EXPECT_EQ(PrintEngine.DataFileName, data);
        EXPECT_FALSE(f.ImageOpenCancel->isEnabled());
        EXPECT_EQ(f.WherePage->text(), QStringLiteral("1/3"));
        EXPECT_EQ(PrintDef.PaperSize, 12); // the settings kept at the last open
    });
}

// Saving then opening the saved file finds the form copied as kept.tvf beside kept.tvl, and both
// pages are present.
TEST_F(PreviewFilesTest, ASavedPreviewOpensAgainWithItsForm)
{
    const QString form = home.file(QStringLiteral("form.tvf"));
    writeFormFile(form, 1);
    writeDataFile(data, 2, {}, form);
    def.FormFile = form;
    dialogs.saveAnswer = out + QStringLiteral("/kept.tvl");
    preview([&](TImageDispForm& f) {
        f.ImageSave_Click();
        dialogs.openAnswer = out + QStringLiteral("/kept.tvl");
        f.ImageOpen_Click();
        EXPECT_EQ(PrintEngine.DataFileName, out + QStringLiteral("/kept.tvl"));
        EXPECT_EQ(PrintEngine.FormFileName, out + QStringLiteral("/kept.tvf"));
        EXPECT_EQ(PrintEngine.TotalPages, 2);
    });
}

} // namespace
