// The printer-device object on a fake printer backend.

#include "PrintTestEnv.h"

#include "print/VdbPrint.h"

namespace {

using platform::DeviceMode;
using printtest::PrintTest;

// PrintTest supplies the fake `backend` and the log helpers. mode() reads the device-mode block of
// whichever printer is currently selected on the shared printer object.
class VdbPrintTest : public PrintTest {
protected:
    const DeviceMode& mode() { return platform::printerObject().deviceMode(); }
};

TEST_F(VdbPrintTest, CreateSelectsTheDefaultPrinterWithTrueTypeAsGraphics)
{
    // The constructor selects the backend's default printer, here index 1, sets the TrueType
    // option to 1 and logs nothing.
    backend.defaultIndex = 1;
    TVDBPrint vdb;
    EXPECT_FALSE(vdb.DefPrintErr());
    EXPECT_EQ(platform::printerObject().printerIndex(), 1);
    EXPECT_EQ(vdb.GetTTOption(), 1);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(VdbPrintTest, WithoutADefaultPrinterEveryOperationIsInertForGood)
{
    // With no default printer, construction logs a single "Vdb.Create:" line and marks the object
    // as failed for the rest of its life.
    backend.defaultIndex = -1;
    TVDBPrint vdb;
    EXPECT_TRUE(vdb.DefPrintErr());
    EXPECT_EQ(logTexts(), (QStringList{QStringLiteral("Vdb.Create:デフォルトのプリンタが現在選択されていません")}));

    // A printer that appears later changes nothing.
    backend.defaultIndex = 0;
    // The getters return fixed values instead of asking the backend: GetPaperNumber returns 0 even
    // though defno is 9, and the paper size reads 9.
    EXPECT_EQ(vdb.GetPaperNumber(QStringLiteral("A4"), 2970, 2100, 9), 0);
    EXPECT_EQ(vdb.GetPaperSize(), 9);
    EXPECT_EQ(vdb.GetDuplex(), 1);
    EXPECT_EQ(vdb.GetTTOption(), 0);
    vdb.SetPaperSize(12);
    vdb.SetTTOption(2);
    vdb.SetUserPaperSize(1000, 500);
    vdb.ResetUserPaperSize();
    vdb.SetPdfName(QStringLiteral("/tmp/x.pdf"));
    // None of these setters touches a printer: GetDevMode leaves the definition as it was, printer
    // 0's block still equals the backend's own, and the log still holds only the creation line.
    TTarvelloDEF def = PrintDefDefaults();
    vdb.SetDevMode(def);
    const TTarvelloDEF before = def;
    vdb.GetDevMode(def);
    EXPECT_EQ(def, before);
    platform::printerObject().setPrinterIndex(0);
    EXPECT_EQ(mode(), backend.printers.at(0).mode);
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(VdbPrintTest, GetPaperNumber)
{
    TVDBPrint vdb;
    // The name is matched exactly and case-sensitively first, and a match wins over the size ("A4
    // Long" gives 71, not 70). Only when the name fails and both sizes are non-zero are the sizes
    // searched, in tenths of a millimetre. 2972 x 2104 is off by 2 and 4 and matches 70, while
    // 3650 is off by 10 and falls back to defno.
    const struct {
        const char* name;
        int length;
        int width;
        int defno;
        int result;
    } cases[] = {
        {"A4", 0, 0, 1, 9},        // the name, exactly
        {"a4", 0, 0, 1, 1},        // case counts; no size to search
        {"a4", 2970, 2100, 1, 70}, // falls through to the size: the first within 0.9 mm
        {"", 2970, 2100, 9, 70},   {"", 2972, 2104, 5, 70},
        {"", 3640, 2570, 5, 12},   {"", 3650, 2570, 5, 5}, // a difference of 10 is not within
        {"", 2970, 0, 5, 5},                               // no size search without both sizes
        {"Letter", 0, 0, 7, 7},    {"A4 Long", 2970, 2100, 5, 71},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdb.GetPaperNumber(QString::fromUtf8(c.name), c.length, c.width, c.defno), c.result)
            << c.name << " " << c.length << "x" << c.width;
}

TEST_F(VdbPrintTest, SettersChangeTheSelectedPrintersBlockOnly)
{
    TVDBPrint vdb;
    // The paper size lives in a 16-bit member: 0x12345 keeps its low 16 bits (0x2345), and 0xFFFF
    // reads back as -1, so the getter treats that member as signed.
    vdb.SetPaperSize(12);
    EXPECT_EQ(vdb.GetPaperSize(), 12);
    vdb.SetPaperSize(0x12345); // a 16-bit member keeps the low 16 bits
    EXPECT_EQ(mode().dmPaperSize, 0x2345);
    vdb.SetPaperSize(0xFFFF);
    EXPECT_EQ(vdb.GetPaperSize(), -1);

    // A user size sets the three 0x0E bits of dmFields along with the length and width. The reset
    // clears the two size bits, keeps 0x02, and zeroes both sizes.
    vdb.SetUserPaperSize(3000, 1500);
    EXPECT_EQ(mode().dmFields & 0x0E, 0x0Eu);
    EXPECT_EQ(mode().dmPaperLength, 3000);
    EXPECT_EQ(mode().dmPaperWidth, 1500);
    vdb.ResetUserPaperSize();
    EXPECT_EQ(mode().dmFields & 0x0E, 0x02u);
    EXPECT_EQ(mode().dmPaperLength, 0);
    EXPECT_EQ(mode().dmPaperWidth, 0);
    // The other printer keeps its own settings.
    platform::printerObject().setPrinterIndex(1);
    EXPECT_EQ(mode(), backend.printers.at(1).mode);
}

TEST_F(VdbPrintTest, SetDevModeLeavesZeroColourDuplexAndQualityAlone)
{
    // Scale, copies and collate are always written, and DM_COLLATE is set. Zero colour, duplex and
    // quality leave the backend's 2, 1 and 600 in place.
    TVDBPrint vdb;
    TTarvelloDEF def;
    def.Scale = 90;
    def.Copies = 3;
    def.Collate = 1;
    vdb.SetDevMode(def);
    EXPECT_EQ(mode().dmScale, 90);
    EXPECT_EQ(mode().dmCopies, 3);
    EXPECT_EQ(mode().dmCollate, 1);
    EXPECT_TRUE(mode().dmFields & platform::DM_COLLATE);
    EXPECT_EQ(mode().dmColor, 2);
    EXPECT_EQ(mode().dmDuplex, 1);
    EXPECT_EQ(mode().dmPrintQuality, 600);

    // Non-zero values are written as they are, including a negative quality. A zero collate is
    // written too, unlike a zero colour. The scale of 90 stays in dmScale without DM_SCALE being
    // set in dmFields.
    def.Color = 1;
    def.Duplex = 3;
    def.PrintQuality = -4;
    def.Collate = 0;
    vdb.SetDevMode(def);
    EXPECT_EQ(mode().dmColor, 1);
    EXPECT_EQ(mode().dmDuplex, 3);
    EXPECT_EQ(vdb.GetDuplex(), 3);
    EXPECT_EQ(mode().dmPrintQuality, -4);
    EXPECT_EQ(mode().dmCollate, 0);
    EXPECT_FALSE(mode().dmFields & platform::DM_SCALE);
}

TEST_F(VdbPrintTest, GetDevModeReadsTheBlockIntoTheDefinition)
{
    // The device and form names are 40 characters long in the block but are read back cut to 32.
    // The bin comes from dmDefaultSource, and PRINTERNUM is the selected printer's index.
    backend.printers[1].mode.dmOrientation = 2;
    backend.printers[1].mode.dmDeviceName = QString(40, QLatin1Char('D'));
    backend.printers[1].mode.dmFormName = QString(40, QLatin1Char('F'));
    backend.printers[1].mode.dmDefaultSource = 15;
    backend.defaultIndex = 1;
    TVDBPrint vdb;
    TTarvelloDEF def = PrintDefDefaults();
    def.PaperSize = 12;
    def.Color = 2;
    vdb.GetDevMode(def);
    EXPECT_EQ(def.Orientation, 1);
    EXPECT_EQ(def.PRINTERNUM, 1);
    EXPECT_EQ(def.DeviceName, QString(32, QLatin1Char('D')));
    EXPECT_EQ(def.FormName, QString(32, QLatin1Char('F')));
    EXPECT_EQ(def.BINNUM, 15);
    EXPECT_EQ(def.YResolution, 600);
    EXPECT_EQ(def.PrintQuality, 600);
    EXPECT_EQ(def.Scale, 100);
    EXPECT_EQ(def.Copies, 1);
    EXPECT_EQ(def.Duplex, 1);
    EXPECT_EQ(def.Fields, backend.printers[1].mode.dmFields);
    // PaperSize and Color in the definition are kept as they were rather than read from the block.
    EXPECT_EQ(def.PaperSize, 12); // not read from the printer
    EXPECT_EQ(def.Color, 2);
}

TEST_F(VdbPrintTest, SetPdfNameRedirectsOnlyAPrinterWhoseNameContainsThePdfPrinters)
{
    // The port is redirected only when the selected printer's name contains the PDF printer's name
    // as a substring. Here the name has extra text before and after it.
    backend.printers[1].name = QStringLiteral("My Microsoft Print to PDF (2)");
    backend.defaultIndex = 1;
    TVDBPrint vdb;
    vdb.SetPaperSize(12);
    vdb.SetPdfName(QStringLiteral("/tmp/out.pdf"));
    EXPECT_EQ(platform::printerObject().port(), QStringLiteral("/tmp/out.pdf"));
    EXPECT_EQ(vdb.GetPaperSize(), 12); // the other settings stay

    // Printer 0's name does not contain it, so its port stays empty.
    platform::printerObject().setPrinterIndex(0);
    vdb.SetPdfName(QStringLiteral("/tmp/other.pdf"));
    EXPECT_TRUE(platform::printerObject().port().isEmpty());
}

TEST_F(VdbPrintTest, AThrowingBackendLeavesTaggedLogLinesAndTheDefaults)
{
    TVDBPrint vdb;
    vdb.SetPaperSize(12);
    // Each operation catches the backend's failure and logs it as "Vdb.<operation>:" followed by
    // the exception text. It then returns its default: GetPaperNumber gives defno 5, and
    // GetPaperSize gives 9.
    backend.throwing = {QStringLiteral("papers"), QStringLiteral("printerNames")};
    EXPECT_EQ(vdb.GetPaperNumber(QStringLiteral("A4"), 0, 0, 5), 5);
    vdb.SetPdfName(QStringLiteral("/tmp/x.pdf"));
    backend.throwing = {QStringLiteral("printerNames")};
    // After the reset, GetPaperSize and SetPaperSize both select the printer again, and each hits
    // the failing defaultDeviceMode and logs it.
    platform::printerObject().reset(); // the next operation has to select the printer again
    backend.throwing = {QStringLiteral("defaultDeviceMode")};
    EXPECT_EQ(vdb.GetPaperSize(), 9);
    vdb.SetPaperSize(8);
    EXPECT_EQ(logTexts(), (QStringList{QStringLiteral("Vdb.GetPaperNumber:fake failure in papers"),
                                       QStringLiteral("Vdb.SetPdfName:fake failure in printerNames"),
                                       QStringLiteral("Vdb.GetPaper:fake failure in defaultDeviceMode"),
                                       QStringLiteral("Vdb.SetPaper:fake failure in defaultDeviceMode")}));
    // The first 19 characters of a log line are the fake clock's time stamp followed by two
    // spaces.
    EXPECT_EQ(logLines().first().left(19), QStringLiteral("26/03/04 05:06:07  "));
}

} // namespace
