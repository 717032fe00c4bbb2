// The print definition's defaults and fresh records.

#include "print/PrintRecord.h"

#include <gtest/gtest.h>

namespace {

// ResetPrintDef puts the shared PrintDef back to its defaults, so this case must call it first and
// not rely on what other cases left there.
TEST(PrintRecordTest, PrintDefStartsWithItsDefaults)
{
    ResetPrintDef();
    const TTarvelloDEF& d = PrintDef;
    EXPECT_TRUE(d.FormFile.isEmpty() && d.DataFile.isEmpty() && d.Title.isEmpty() && d.DeviceName.isEmpty() &&
                d.FormName.isEmpty() && d.DocTitlet.isEmpty() && d.PdfFileName.isEmpty());
    EXPECT_EQ(d.PRINTERNUM, -1);
    EXPECT_EQ(d.PaperSize, 0);
    EXPECT_EQ(d.OutPutPaper, 0);
    EXPECT_EQ(d.PaperName, QStringLiteral("A4"));
    EXPECT_EQ(d.Orientation, 0);
    EXPECT_EQ(d.Scale, 100);
    EXPECT_EQ(d.Copies, 1);
    EXPECT_EQ(d.PrintQuality, -4);
    EXPECT_EQ(d.Color, 0);
    EXPECT_EQ(d.Duplex, 1);
    EXPECT_EQ(d.Collate, 0);
    // The margins and every correction value start at zero.
    for (int v : {d.TMARGIN, d.LMARGIN, d.ELMARGIN, d.THOSEI, d.LHOSEI, d.FORM_THOSEI, d.FORM_LHOSEI})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(d.BINNUM, 7);
    EXPECT_EQ(d.NETCOLOR1, 0xC0C0C0);
    EXPECT_EQ(d.NETCOLOR2, 0xC0C0C0);
    EXPECT_EQ(d.UserColor1, 0);
    EXPECT_EQ(d.UserColor2, 0);
    EXPECT_EQ(d.OcrGreen, 0x2CBE00);
    EXPECT_EQ(d.OcrBlue, 0xAC661F);
    EXPECT_EQ(d.OcrBrown, 0x23234D);
    EXPECT_EQ(d.OcrPink, 0x7F02F0);
    EXPECT_EQ(d.OcrOrange, 0x41B3FE);
    EXPECT_EQ(d.OcrViolet, 0x903D57);
    EXPECT_EQ(d.OcrPurple, 0x741A82);
    EXPECT_TRUE(d.FORMPRINT);
    EXPECT_TRUE(d.ShowDLG);
    EXPECT_EQ(d.Zoom, 10);
    EXPECT_FALSE(d.SizeChange || d.ImageOut || d.PrevPaperButton || d.NextPaperButton || d.GrayScale);
    EXPECT_TRUE(d.CurrentPage);
    EXPECT_TRUE(d.ModeSw);
    // The paper defaults match the A4 name: 2100 by 2970, A4 in tenths of a millimetre, and both
    // ratios at 1000.
    EXPECT_EQ(d.PaperLength, 2970);
    EXPECT_EQ(d.PaperWidth, 2100);
    EXPECT_EQ(d.V_RATIO, 1000);
    EXPECT_EQ(d.H_RATIO, 1000);
    EXPECT_EQ(d.YResolution, 0);
    EXPECT_EQ(d.Fields, 0u);
    EXPECT_FALSE(d.PageBango.Switch);
    EXPECT_EQ(d.PageBango.Left, 0);
    EXPECT_EQ(d.PageBango.Top, 0);
    EXPECT_EQ(d.PageBango.Alignment, 2);
    EXPECT_EQ(d.PageBango.Format, QStringLiteral("(%d/%d)"));
    EXPECT_EQ(d.PageBango.FontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(d.PageBango.FontSize, 10);
    EXPECT_EQ(d.PageBango.ParamCount, 0);
    // PrintDataVersion is the same text the header writer puts on its VERSION line.
    EXPECT_EQ(PrintDataVersion, QStringLiteral("VCL.2.5"));
}

// A value-initialised TTarvelloDEF gets none of those defaults: Copies is 0 and not 1, V_RATIO is
// 0 and not 1000, and the strings are empty. Only ResetPrintDef applies the defaults.
TEST(PrintRecordTest, AFreshDefinitionStartsFromZeroAndEmpty)
{
    const TTarvelloDEF d;
    EXPECT_EQ(d.PRINTERNUM, 0);
    EXPECT_EQ(d.Copies, 0);
    EXPECT_EQ(d.V_RATIO, 0);
    EXPECT_FALSE(d.FORMPRINT);
    EXPECT_TRUE(d.PaperName.isEmpty());
    EXPECT_TRUE(d.PageBango.Format.isEmpty());
}

// The texts are QStrings, so a 310-character path and a 100-character title are kept whole, with
// no fixed field length cutting them.
TEST(PrintRecordTest, TextsLongerThanTheirFieldsStayWhole)
{
    TTarvelloDEF d;
    const QString longPath = QStringLiteral("/data/") + QString(300, QChar(0x5E33)) + QStringLiteral(".tmp");
    d.DataFile = longPath;
    d.Title = QString(100, QLatin1Char('T'));
    EXPECT_EQ(d.DataFile, longPath);
    EXPECT_EQ(d.Title.size(), 100);
}

} // namespace
