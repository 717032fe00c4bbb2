// The print document writer: property rules, page-number formats, the document's life (the
// renaming into a unique file, the header once, page ends, the failures that leave nothing
// behind) and both hand-overs with a recording job and a scripted preview.

#include "PrintTestEnv.h"

#include "platform/OsError.h"
#include "print/PrintDataFile.h"
#include "print/Tarvello.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using namespace printtest;

// Reads a data file back as CRLF-separated lines and drops the empty piece after a final CRLF, so
// "A\r\nB\r\n" gives two lines, not three. A file that cannot be opened gives the single line
// "<missing>", so callers such as first() or at() always have a line to compare.
QStringList fileLines(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What a hand-over saw, and what it answers.
class RecordingHandOver : public TTarvelloHandOver {
public:
    // Returned by both Preview and Print. Tests set it to 0 or -1 to script the closing code the
    // writer receives.
    int answer = 1;
    int previews = 0, prints = 0;
    // Overwritten on each call, so it holds only the definition from the latest hand-over.
    TTarvelloDEF seen;
    // Captured during the call because the writer may delete the data file once the hand-over
    // returns.
    QStringList fileSeen;
    std::function<void()> during; // the operator's changes while the window is open

    int Preview(TTarvelloDEF& Def) override { return take(Def, previews); }
    int Print(TTarvelloDEF& Def) override { return take(Def, prints); }

private:
    // Shared by both entry points. It counts the call, copies the definition and the file
    // contents, and only then runs during. The snapshot therefore shows what the writer passed,
    // not what the simulated operator changed afterwards.
    int take(TTarvelloDEF& Def, int& Count)
    {
        ++Count;
        seen = Def;
        fileSeen = fileLines(Def.DataFile);
        if (during)
            during();
        return answer;
    }
};

class TarvelloTest : public PrintTest {
protected:
    // Points TEMP at the test home, so a temporary file asked for without a folder lands there.
    TarvelloTest() : m_temp("TEMP", home.path())
    {
        // The recording hand-over and a fixed date make the header's DATE line predictable.
        // Marking the engine ready lets Preview and PrintOut reach the hand-over.
        replaceTarvelloHandOver(&handOver);
        setTarvelloToday([] { return QDate(2026, 5, 1); });
        PrintEngine.PrintEngineReady = true;
    }
    // Both hooks are undone so no later code calls into this fixture's handOver after it is
    // destroyed.
    ~TarvelloTest() override
    {
        replaceTarvelloHandOver(nullptr);
        setTarvelloToday({});
    }
    QStringList tmpFiles(const QString& Folder) const
    {
        // Lists only files matching the writer's temporary-name pattern.
        return QDir(Folder).entryList({QStringLiteral("~TV*.TMP")}, QDir::Files);
    }

    RecordingHandOver handOver;

private:
    testkit::ScopedEnv m_temp;
};

// Table-driven check that each setter either takes a value, keeps its previous value, or maps it.
// For example, Copie refuses 0 and 100 and keeps 1, but takes 99. For the ratios, 30 and -50 act
// as offsets from 1000 (1030 and 950), 990 is taken as it stands, and 2000 for VRATIO or 51 for
// HRATIO resets to 1000.
TEST_F(TarvelloTest, PropertyRulesKeepOrMapWhatTheyAreGiven)
{
    struct Case {
        const char* name;
        std::function<void(TTarvello&, int)> set;
        std::function<int(const TTarvello&)> get;
        int value;
        int expected;
    };
    const auto copie = [](TTarvello& t, int v) { t.SetCopie(v); };
    const auto zoom = [](TTarvello& t, int v) { t.SetZoom(v); };
    const auto scale = [](TTarvello& t, int v) { t.SetScale(v); };
    const auto quality = [](TTarvello& t, int v) { t.SetPrintQuality(v); };
    const auto color = [](TTarvello& t, int v) { t.SetColorMode(v); };
    const auto duplex = [](TTarvello& t, int v) { t.SetDuplex(v); };
    const auto collate = [](TTarvello& t, int v) { t.SetCollate(v); };
    const auto vratio = [](TTarvello& t, int v) { t.SetVRATIO(v); };
    const auto hratio = [](TTarvello& t, int v) { t.SetHRATIO(v); };
    const Case cases[] = {
        {"Copie 0 kept", copie, [](const TTarvello& t) { return t.Copie(); }, 0, 1},
        {"Copie 100 kept", copie, [](const TTarvello& t) { return t.Copie(); }, 100, 1},
        {"Copie 99 taken", copie, [](const TTarvello& t) { return t.Copie(); }, 99, 99},
        {"Zoom 4 kept", zoom, [](const TTarvello& t) { return t.Zoom(); }, 4, 10},
        {"Zoom 20 taken", zoom, [](const TTarvello& t) { return t.Zoom(); }, 20, 20},
        {"Scale 49 kept", scale, [](const TTarvello& t) { return t.Scale(); }, 49, 100},
        {"Scale 150 taken", scale, [](const TTarvello& t) { return t.Scale(); }, 150, 150},
        {"PrintQuality 0 kept", quality, [](const TTarvello& t) { return t.PrintQuality(); }, 0, 0},
        {"PrintQuality -4 taken", quality, [](const TTarvello& t) { return t.PrintQuality(); }, -4, -4},
        {"PrintQuality 600 kept", quality, [](const TTarvello& t) { return t.PrintQuality(); }, 600, 0},
        {"ColorMode 5 becomes 0", color, [](const TTarvello& t) { return t.ColorMode(); }, 5, 0},
        {"ColorMode 2 taken", color, [](const TTarvello& t) { return t.ColorMode(); }, 2, 2},
        {"Duplex 4 kept", duplex, [](const TTarvello& t) { return t.Duplex(); }, 4, 0},
        {"Duplex 3 taken", duplex, [](const TTarvello& t) { return t.Duplex(); }, 3, 3},
        {"Collate 2 kept", collate, [](const TTarvello& t) { return t.Collate(); }, 2, 0},
        {"Collate 1 taken", collate, [](const TTarvello& t) { return t.Collate(); }, 1, 1},
        {"VRATIO 30 adds", vratio, [](const TTarvello& t) { return t.VRATIO(); }, 30, 1030},
        {"VRATIO -50 adds", vratio, [](const TTarvello& t) { return t.VRATIO(); }, -50, 950},
        {"VRATIO 990 taken", vratio, [](const TTarvello& t) { return t.VRATIO(); }, 990, 990},
        {"VRATIO 2000 resets", vratio, [](const TTarvello& t) { return t.VRATIO(); }, 2000, 1000},
        {"HRATIO 51 resets", hratio, [](const TTarvello& t) { return t.HRATIO(); }, 51, 1000},
    };
    // A fresh writer per case, so one setter's result cannot leak into the next case's
    // expectation.
    for (const Case& c : cases) {
        TTarvello t;
        c.set(t, c.value);
        EXPECT_EQ(c.get(t), c.expected) << c.name;
    }
}

TEST_F(TarvelloTest, InitialValuesAndTheDefaultPrinter)
{
    // The font list is given a face unrelated to OCR, so the writer must fall back for its OCR
    // font.
    PrintEngine.FontLists.AllFonts = {QStringLiteral("IPAGothic")};
    TTarvello t;
    EXPECT_EQ(t.PaperSize, 9);
    EXPECT_EQ(t.Zoom(), 10);
    EXPECT_EQ(t.Copie(), 1);
    EXPECT_TRUE(t.PrnDlg);
    EXPECT_TRUE(t.PrintFom);
    EXPECT_EQ(t.PageBangoFormat(), QStringLiteral("(%d/%d)"));
    EXPECT_EQ(t.PageBangoAlignment, TAlignment::taRightJustify);
    EXPECT_EQ(t.PrinterNum, 0); // the fake's default printer
    // No OCR face among the fonts: the Gothic face stands in.
    EXPECT_EQ(t.OcrFontName(), QStringLiteral(u"ＭＳ ゴシック"));
    t.SetOcrFontName(QStringLiteral("No Such Face 123"));
    EXPECT_EQ(t.OcrFontName(), QStringLiteral(u"ＭＳ ゴシック"));

    // Once the cleared backend is registered again, a newly constructed writer finds no printers
    // and reports PrinterNum -1.
    backend.printers.clear();
    platform::setPrinterBackend(&backend);
    TTarvello none;
    EXPECT_EQ(none.PrinterNum, -1);
}

// Each format goes through SetPageBango. An accepted format stays and switches page numbering on.
// A refused one switches it off and restores "(%d/%d)". The parameter count is recorded even when
// the format is refused: three number placeholders count 3, and "%d %s" counts 1 but is refused
// for its text placeholder.
TEST_F(TarvelloTest, PageNumberFormatsAreTriedWithTheSafeFormatter)
{
    struct Case {
        QString format;
        bool stays;
        int params;
    };
    const Case cases[] = {
        {QStringLiteral("- %d -"), true, 1},
        {QStringLiteral("%d / %d"), true, 2},
        {QStringLiteral("%D頁"), true, 1},
        {QStringLiteral("頁"), false, 0},
        {QStringLiteral("%d-%d-%d"), false, 3},
        {QStringLiteral("%d %s"), false, 1}, // a text placeholder the number cannot fill
        {QStringLiteral("%d%%"), true, 1},
    };
    for (const Case& c : cases) {
        TTarvello t;
        t.SetPageBango(1000, 2900, c.format, QStringLiteral(u"ＭＳ 明朝"), 9, TAlignment::taCenter);
        EXPECT_EQ(t.PageBango, c.stays) << c.format.toStdString();
        EXPECT_EQ(t.PageBangoFormat(), c.stays ? c.format : QStringLiteral("(%d/%d)")) << c.format.toStdString();
        EXPECT_EQ(t.PageBangoParamCount(), c.params) << c.format.toStdString();
    }
}

// Int2Hex writes "$" followed by at least six upper-case hex digits, growing for wider values; -1
// comes out as all eight digits of its 32-bit form. DevModeMemberTest gives back the flag only
// when it is a known member flag that the printer marks.
TEST_F(TarvelloTest, Int2HexAndDevModeMembers)
{
    EXPECT_EQ(TTarvello::Int2Hex(0), QStringLiteral("$000000"));
    EXPECT_EQ(TTarvello::Int2Hex(0xABC), QStringLiteral("$000ABC"));
    EXPECT_EQ(TTarvello::Int2Hex(0x1234567), QStringLiteral("$1234567"));
    EXPECT_EQ(TTarvello::Int2Hex(-1), QStringLiteral("$FFFFFFFF"));

    TTarvello t;
    EXPECT_EQ(t.DevModeMemberTest(platform::DM_COPIES), platform::DM_COPIES);
    EXPECT_EQ(t.DevModeMemberTest(platform::DM_SCALE), 0u); // the printer does not mark it
    EXPECT_EQ(t.DevModeMemberTest(3), 0u);                  // no member flag
    EXPECT_EQ(t.DevModeMemberTest(0x20000), 0u);            // not one the writer knows
}

// With renaming, the title comes from the given file's base name, and the data goes to a ~TV…TMP
// file in the same folder; the given name itself is never created. The 28 lines are 26 header
// lines, from banner to banner, plus one TEXT record and one page end. That count proves the
// second DataHeader call added nothing.
TEST_F(TarvelloTest, BeginDocRenamesIntoTheFolderAndWritesTheHeaderOnce)
{
    const QString work = home.file(QStringLiteral("Work"));
    QDir().mkpath(work);
    TTarvello t;
    t.DataFile = work + QStringLiteral("/List.TMP");
    t.Title = QStringLiteral("一覧");
    t.BeginDoc(true);
    EXPECT_EQ(t.DocTitle, QStringLiteral("List"));
    const QFileInfo written(t.DataFile);
    EXPECT_EQ(written.absolutePath(), QDir(work).absolutePath());
    EXPECT_TRUE(written.fileName().startsWith(QStringLiteral("~TV")));
    EXPECT_TRUE(written.fileName().endsWith(QStringLiteral(".TMP")));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/List.TMP")));
    t.DataHeader();
    t.NText(100, 200, QStringLiteral("A"), QString(), 10, QString(), QStringLiteral(u"黒"), QStringLiteral("OFF"),
            QStringLiteral("LEFT"), 0);
    // Writes the "E;" record and advances PageNo from 1 to 2.
    t.Ejectpage();
    t.EndDoc();

    const QStringList lines = fileLines(t.DataFile);
    ASSERT_EQ(lines.size(), 28);
    EXPECT_EQ(lines.at(0), kPrintDataOpeningBanner);
    EXPECT_EQ(lines.at(2), QStringLiteral("*PATH=") + QDir(work).absolutePath());
    EXPECT_EQ(lines.at(4), QStringLiteral("*DATE=2026/05/01"));
    EXPECT_EQ(lines.at(5), QStringLiteral("*TITLE=一覧"));
    EXPECT_EQ(lines.at(25), kPrintDataClosingBanner);
    // The "OFF" argument is written as 1, and the record ends with two zero fields after "LEFT".
    EXPECT_EQ(lines.at(26), QStringLiteral("TEXT;100;200;A;;10;;黒;1;LEFT;0;0;"));
    EXPECT_EQ(lines.at(27), QStringLiteral("E;"));
    EXPECT_EQ(t.PageNo, 2);
}

// With BlankPage set and nothing drawn, the page end puts a 1×1 box before "E;", so the page is
// not empty.
TEST_F(TarvelloTest, ADocumentWithoutCommandsHasTheWholeHeaderAndTheBlankPageMark)
{
    TTarvello t;
    t.DataFile = home.file(QStringLiteral("doc.TMP"));
    t.BlankPage = 1;
    t.BeginDoc(false);
    t.Ejectpage();
    t.EndDoc();
    const QStringList lines = fileLines(t.DataFile);
    ASSERT_EQ(lines.size(), 28);
    EXPECT_EQ(lines.at(26), QStringLiteral("BOX;100;100;101;101;0;0;黒;白;1;"));
    EXPECT_EQ(lines.at(27), QStringLiteral("E;"));
}

// Each failure surfaces as platform::OsError: drawing or writing the header with no open document,
// opening into a missing folder with or without renaming, and making a temporary file there. A
// failed BeginDoc leaves the writer closed.
TEST_F(TarvelloTest, FailuresRaiseTheInputOutputErrorAndLeaveNothingBehind)
{
    TTarvello t;
    // No document open.
    EXPECT_THROW(t.Line(0, 0, 1, 1, 1, 0, QStringLiteral("0"), false), platform::OsError);
    EXPECT_THROW(t.DataHeader(), platform::OsError);
    // A missing folder, with and without renaming.
    t.DataFile = home.file(QStringLiteral("missing/List.TMP"));
    EXPECT_THROW(t.BeginDoc(true), platform::OsError);
    EXPECT_THROW(t.BeginDoc(false), platform::OsError);
    EXPECT_FALSE(t.IsOpen());
    EXPECT_THROW(t.GetTempFile(home.file(QStringLiteral("missing"))), platform::OsError);
}

// The renaming path must fail in a folder it cannot write to, and must remove any temporary file
// it had made. The test is skipped where permissions are not enforced.
TEST_F(TarvelloTest, AReadOnlyFolderRaisesAndKeepsNoTemporaryFile)
{
    TTarvello t;
    const QString locked = home.file(QStringLiteral("locked"));
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    t.DataFile = locked + QStringLiteral("/List.TMP");
    EXPECT_THROW(t.BeginDoc(true), platform::OsError);
    EXPECT_TRUE(tmpFiles(locked).isEmpty());
    // Restores write access so the test home can be removed afterwards. It also runs when the
    // checks above fail, because EXPECT does not stop the test.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// An empty folder falls back to TEMP, which the fixture set to the test home. Each call creates a
// new, distinct file.
TEST_F(TarvelloTest, GetTempFileWithoutAFolderUsesTemp)
{
    TTarvello t;
    const QString made = t.GetTempFile(QString());
    EXPECT_EQ(QFileInfo(made).absolutePath(), QDir(home.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(made).isFile());
    EXPECT_NE(made, t.GetTempFile(QString()));
}

// Preview hands over a filled definition, deletes the data file and the chart file beside it, and
// reads the operator's printer and copy choices back into the writer and the global PrintDef. It
// then clears the page numbering, DocTitle and PdfFileName, which apply to one document only.
TEST_F(TarvelloTest, PreviewFillsPrintDefDeletesTheFilesAndResetsTheOneDocumentProperties)
{
    TTarvello t;
    t.DataFile = home.file(QStringLiteral("List.TMP"));
    t.Title = QStringLiteral("一覧表");
    t.PrevPaperButton = true;
    t.EvenLeftMargin = 30;
    t.LeftMargin = 10;
    t.PdfFileName = home.file(QStringLiteral("out.pdf"));
    t.SetPageBango(100, 200, QStringLiteral("%d"), QStringLiteral(u"ＭＳ 明朝"), 9, TAlignment::taLeftJustify);
    t.BeginDoc(true);
    const QString written = t.DataFile;
    t.EndDoc();
    testkit::writeBytes(home.file(QStringLiteral("CHART.WMF")), "x");
    // Simulates the operator choosing printer 1 and three copies while the preview window is open.
    handOver.during = [] {
        platform::printerObject().setPrinterIndex(1);
        platform::printerObject().setCopies(3);
    };

    EXPECT_TRUE(t.Preview());
    EXPECT_EQ(handOver.previews, 1);
    EXPECT_EQ(handOver.seen.DataFile, written);
    EXPECT_EQ(handOver.seen.DocTitlet, QStringLiteral("List"));
    EXPECT_TRUE(handOver.seen.PrevPaperButton);
    EXPECT_TRUE(handOver.seen.PdfFileName.isEmpty()); // the preview does not print to a file
    // The even-page margin is passed relative to the left margin: 30 - 10 = 20.
    EXPECT_EQ(handOver.seen.ELMARGIN, 20);
    EXPECT_TRUE(handOver.seen.PageBango.Switch);
    EXPECT_EQ(handOver.seen.PageBango.ParamCount, 1);
    EXPECT_EQ(handOver.fileSeen.first(), kPrintDataOpeningBanner);
    EXPECT_FALSE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("CHART.WMF"))));
    EXPECT_EQ(t.PrinterNum, 1);
    EXPECT_EQ(t.Copie(), 3);
    EXPECT_EQ(PrintDef.PRINTERNUM, 1);
    EXPECT_EQ(PrintDef.Copies, 3);
    EXPECT_FALSE(t.PageBango);
    EXPECT_TRUE(t.DocTitle.isEmpty());
    EXPECT_TRUE(t.PdfFileName.isEmpty());

    // Closed with code 0: false; the next document takes its title from its own file.
    handOver.answer = 0;
    t.DataFile = home.file(QStringLiteral("Second.TMP"));
    t.BeginDoc(false);
    EXPECT_FALSE(t.Preview());
    EXPECT_EQ(handOver.seen.DocTitlet, QStringLiteral("Second"));
    EXPECT_EQ(t.PreviewCloseNum(), 0);
}

// PrintOut builds its own definition and leaves the global PrintDef untouched, so Zoom and V_RATIO
// arrive at their defaults, 10 and 1000. NextPaperButton is not passed on. With a PDF file name,
// the printer index is looked up by the PDF printer's name, overriding PrinterNum 0.
TEST_F(TarvelloTest, PrintOutUsesAFreshDefinitionAndThePdfPrinterByName)
{
    PrintDef.Title = QStringLiteral("untouched");
    TTarvello t;
    t.DataFile = home.file(QStringLiteral("List.TMP"));
    t.NextPaperButton = true;
    t.PdfFileName = home.file(QStringLiteral("out.pdf"));
    t.PrinterNum = 0;
    t.BeginDoc(false);
    t.EndDoc();
    handOver.answer = -1;

    EXPECT_TRUE(t.PrintOut());
    EXPECT_EQ(handOver.prints, 1);
    EXPECT_EQ(handOver.seen.PRINTERNUM, 1); // "Microsoft Print to PDF" in the fake's list
    EXPECT_EQ(handOver.seen.PdfFileName, home.file(QStringLiteral("out.pdf")));
    EXPECT_FALSE(handOver.seen.NextPaperButton);
    EXPECT_EQ(handOver.seen.Zoom, 10);
    EXPECT_EQ(handOver.seen.V_RATIO, 1000);
    // A closing code of -1 still returns true, and PreviewCloseNum reads 1.
    EXPECT_EQ(t.PreviewCloseNum(), 1);
    EXPECT_EQ(PrintDef.Title, QStringLiteral("untouched"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("List.TMP"))));

    // Without a file name the printer stays the caller's.
    t.PrinterNum = 0;
    t.BeginDoc(false);
    t.EndDoc();
    handOver.answer = 0;
    EXPECT_FALSE(t.PrintOut());
    EXPECT_EQ(handOver.seen.PRINTERNUM, 0);
    EXPECT_EQ(t.PreviewCloseNum(), 0);
}

// When the engine is not ready, Preview and PrintOut return false without calling the hand-over,
// but DelFile still removes the data file.
TEST_F(TarvelloTest, AnEngineThatIsNotReadyHandsNothingOverButStillDeletes)
{
    PrintEngine.PrintEngineReady = false;
    TTarvello t;
    t.DataFile = home.file(QStringLiteral("List.TMP"));
    t.DelFile = true;
    t.BeginDoc(false);
    EXPECT_FALSE(t.Preview());
    EXPECT_FALSE(t.PrintOut());
    EXPECT_EQ(handOver.previews + handOver.prints, 0);
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("List.TMP"))));

    // DelFile off keeps the file.
    PrintEngine.PrintEngineReady = true;
    t.DelFile = false;
    // Without renaming, the same List.TMP is written again, so its survival shows that DelFile
    // false keeps it.
    t.BeginDoc(false);
    t.Preview();
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("List.TMP"))));
}

} // namespace
