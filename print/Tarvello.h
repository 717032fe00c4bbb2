#pragma once

// The print document writer (TTarvello): the component through which the rest of the system
// prints. A caller sets its properties, opens a document with BeginDoc, appends drawing
// commands page by page (one print data file line each), closes it with EndDoc and hands it
// to the preview or the printer, which take its settings through a print definition; the
// data file is deleted after the hand-over.

#include "print/PrintRecord.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "common/Alignment.h"
#include <cstdint>
#include <functional>

#include <memory>

class IChartPanel;

// The margin a MARGIN line moves.
enum TPrnMargin { pmLeft, pmTop };

// What a hand-over runs: the preview window and the print job, each on a print definition,
// answering its result code. The program's run the preview window and the print job; tests
// install a double.
class TTarvelloHandOver {
public:
    virtual ~TTarvelloHandOver() = default;
    virtual int Preview(TTarvelloDEF& Def) = 0;
    virtual int Print(TTarvelloDEF& Def) = 0;
};
// Installs HandOver (not owned); nullptr puts the preview window and the print job back.
void replaceTarvelloHandOver(TTarvelloHandOver* HandOver);
// The date the header records ("*DATE="): the system clock unless a test fixes it; an empty
// function restores the clock.
void setTarvelloToday(std::function<QDate()> Today);
// The temporary folder of print data files: TEMP when it names a folder, else the system's.
QString TarvelloTempFolder();

class TTarvello : public QObject {
public:
    explicit TTarvello(QObject* AOwner = nullptr);
    ~TTarvello() override;

    // --- Properties without a rule: they keep what they are given. ---
    QString DataFile;
    QString FormFile;
    QString Title;
    QString DocTitle; // emptied after each hand-over
    TColor OcrGreen = 0x2CBE00, OcrBlue = 0xAC661F, OcrPink = 0x7F02F0, OcrBrown = 0x23234D, OcrOrange = 0x41B3FE,
           OcrViolet = 0x903D57, OcrPurple = 0x741A82;
    int Orientation = 0;
    int PaperSize = 9;
    int OutPutPaper = 0;
    QString PaperName = QStringLiteral("A4");
    int LeftMargin = 0, TopMargin = 0;
    int EvenLeftMargin = 0;
    int LeftCorrect = 0, TopCorrect = 0;
    int FormLeftMargin = 0, FormTopMargin = 0;
    int PageNo = 1;
    bool PrintFom = true;
    bool PrnDlg = true;
    int PrinterNum = -1;
    int BinNum = 0;
    TColor NetColor1 = 0xC0C0C0, NetColor2 = 0xC0C0C0;
    TColor UserColor1 = 0, UserColor2 = 0;
    bool SizeChange = false, ImageOut = false, ModeSw = false;
    int PaperLength = 2970, PaperWidth = 2100;
    int PosCenter = 0;
    bool CurrentPage = true;
    int LineMaxCount = 0;
    bool DelFile = true;
    int BlankPage = 0;
    bool GrayScale = false;
    bool PageBango = false; // set to false after each hand-over
    int PageBangoLeft = 0, PageBangoTop = 0;
    QString PageBangoFontName = QStringLiteral(u"ＭＳ 明朝");
    int PageBangoFontSize = 10;
    TAlignment PageBangoAlignment = TAlignment::taRightJustify;
    bool PrevPaperButton = false, NextPaperButton = false;
    QString PdfFileName; // printing only; emptied after each hand-over

    // --- Properties with a rule. ---
    int Copie() const { return FCopie; }
    void SetCopie(int AValue); // 1..99, else ignored
    int Zoom() const { return FZoom; }
    void SetZoom(int AValue); // 5..20, else ignored
    int Scale() const { return FScale; }
    void SetScale(int AValue); // 50..150, else ignored
    int PrintQuality() const { return FPrintQuality; }
    void SetPrintQuality(int AValue); // only -4..-1
    int ColorMode() const { return FColorMode; }
    void SetColorMode(int AValue); // 0, 1, 2; anything else 0
    int Duplex() const { return FDuplex; }
    void SetDuplex(int AValue); // only 1..3
    int Collate() const { return FCollate; }
    void SetCollate(int AValue); // only 0 and 1
    int VRATIO() const { return FVRatio; }
    void SetVRATIO(int AValue); // -50..50 add to 1000; 950..1050 taken; else 1000
    int HRATIO() const { return FHRatio; }
    void SetHRATIO(int AValue);
    QString PageBangoFormat() const { return FPageBangoFormat; }
    // One or two "%d" that format: taken; anything else switches page numbers off and puts
    // "(%d/%d)" back.
    void SetPageBangoFormat(const QString& AValue);
    int PageBangoParamCount() const { return FPageBangoParamCount; }
    QString OcrFontName() const { return FOcrFontName; }
    // A name of an installed font is taken, else the choice stays; an empty name takes the
    // installed OCR-B face as the interpreter finds it (InstalledOcrFace), else "ＭＳ ゴシック".
    void SetOcrFontName(const QString& AValue);
    int PreviewCloseNum() const { return FPreviewCloseNum; }
    // Rows handled by the last multi-row text call.
    int LineCount() const { return FLineCount; }

    // --- The document. ---
    // Opens the data file (with ReName a new unique "~TV….TMP" in the data file's folder)
    // and writes the header. A file that cannot be made raises platform::OsError and leaves
    // nothing behind.
    void BeginDoc(bool DataFile_ReName);
    // The header, once per open document.
    void DataHeader();
    void EndDoc();
    bool IsOpen() const { return FFile != nullptr; }
    // Ends the page (with the blank-page mark first when BlankPage is set).
    void Ejectpage();
    bool Preview();
    bool PrintOut();

    // A new empty file "~TV<hex>.TMP" in TMPPATH (empty: the temporary folder); its path.
    // Raises platform::OsError when the folder is missing or no file can be made there.
    QString GetTempFile(const QString& TMPPATH);
    // Member when the current printer marks that setting member valid, else 0.
    std::uint32_t DevModeMemberTest(std::uint32_t Member);
    static QString Int2Hex(int Val);
    void SetPageBango(int X, int Y, const QString& PageFormat, const QString& FontName, int FontSize,
                      TAlignment Alignment);

    // --- Drawing commands (one line each unless said otherwise). ---
    void Text(int X, int Y, const QString& stDat, const QString& FontName, int FontSize, const QString& FontOption,
              const QString& Color, const QString& BkClear, const QString& Align, int CharPos, int Len);
    void NText(int X, int Y, const QString& stDat, const QString& FontName, int FontSize, const QString& FontOption,
               const QString& Color, const QString& BkClear, const QString& Align, int Len);
    void CText(int X, int Y, const QString& stDat, const QString& FontName, int FontSize, const QString& FontOption,
               const QString& Color, const QString& BkClear, const QString& Align, int Len);
    void Text2(int X, int Y, const QString& stDat, const QString& FontName, int FontSize, const QString& FontOption,
               const QString& Color, const QString& BkClear, const QString& Align, int Width, bool IsKintou,
               bool IsChotai);
    void MARUMOJI(int X, int Y, int R, const QString& stDat, const QString& FontName, int FontSize,
                  const QString& FontOption, const QString& Color);
    void MARUMOJI2(int X, int Y, int R, const QString& stDat, const QString& FontName, int FontSize,
                   const QString& FontOption, const QString& Color);
    void Memo(int X1, int Y1, int X2, int Y2, const QString& stDat, int PenWidth, const QString& FontName, int FontSize,
              const QString& FontOption, const QString& Color, const QString& BkClear);
    void UText(int X1, int Y1, int W, const QString& stDat, const QString& FontName, int FontSize,
               const QString& FontOption, const QString& Color, const QString& BkClear, const QString& KTRIM);
    void VText(int X1, int Y1, int H, const QString& stDat, const QString& FontName, int FontSize,
               const QString& FontOption, const QString& Color, const QString& BkClear);
    void Line(int X1, int Y1, int X2, int Y2, int PenWidth, int PenStyle, const QString& Color, bool Expand);
    void SetBP(int X1, int Y1, int PenWidth, int PenStyle, const QString& Color);
    void LineB(int X1, int Y1);
    void SLine(int X1, int Y1, int Y2, int N, int PenWidth, int PenStyle, const QString& Color, const QString& FontName,
               int FontSize);
    void Box(int X1, int Y1, int X2, int Y2, int PenWidth, int PenStyle, const QString& Color,
             const QString& BrushColor, int BrushStyle);
    void RBox(int X1, int Y1, int X2, int Y2, int X3, int Y3, int PenWidth, int PenStyle, const QString& Color,
              const QString& BrushColor, int BrushStyle);
    void FBox(int X1, int Y1, int X2, int Y2, const QString& Color, int CopyMode);
    void Circle(int X1, int Y1, int X2, int Y2, int PenWidth, int PenStyle, const QString& Color, const QString& BColor,
                int BStyle);
    void Image(int X1, int Y1, int X2, int Y2, const QString& FName, int CopyMode);
    void CHART(int X1, int Y1, int X2, int Y2, int Num, const QString& FName);
    // Saves Chart as a picture beside the data file (the name of FName with ".WMF"), then
    // draws it with an IMAGE line; a failing save reaches the caller and writes nothing.
    void CHARTEnh(IChartPanel& Chart, int X1, int Y1, int X2, int Y2, const QString& FName);
    void MARGIN(TPrnMargin tMargin, int iVAL);
    void SetMessage(const QString& Value);
    void PrintPortrait();
    void PrintLandscape();
    void PgLabel(int X1, int Y1, int W, const QString& stDat, const QString& Align, const QString& FontName,
                 int FontSize, const QString& FontOption, const QString& Color, const QString& BkClear);
    // _DatOut: copies the lines of the text file stFname (a byte-order mark selects its
    // encoding, else Shift_JIS); otherwise a FORM line.
    void FormatFileName(const QString& stFname, bool _DatOut, bool _Variable, int BPX, int BPY);
    void WriteText(const QString& TEXTDATA);
    int GetLeftPos(int X, const QString& stDat, const QString& FontName, int FontSize, const QString& FontOption,
                   const QString& Align);

    // Multi-row texts and the form-filling methods.
    void MText(int X, int Y, int CL, int RL, int Yh, const QString& stDat, const QString& FontName, int FontSize,
               const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align);
    void MText2(int X, int Y, int CL, int RL, int Yh, const QString& stDat, const QString& FontName, int FontSize,
                const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align,
                int RowHeight, int Width, bool IsChotai);
    void OCRTEXT(double EX, double EY, double Pitch, int CMAX, int PRE, const QString& stDat, const QString& FONTNAME,
                 int FONTSIZE);
    void OCRBOX(int X, int Y, int BN, int TB, double H, double W1, double W2, double W3, double CH);
    void SetText(const QString& stFildName, const QString& stPrnText, int FontSize, const QString& FontOption);
    void SetMText(const QString& stFildName, const QString& stPrnText, int CL, int RL, int Yaxis);
    void SetMemo(const QString& stFildName, const QString& stPrnText, int ColMax, int RowMax);
    void SetReal(const QString& stFildName, double Value, const QString& FormatString, int W);
    // Value is a date serial (days since 1899-12-30); 0 or below writes a single space.
    void SetDete(const QString& stFildName, double Value, const QString& FormatString);
    void STRUCTOUT(const QList<TPDATA>& PDAT, bool ZeroPrint, double Pitch, int YaxisHosei, int Exception,
                   bool ZeroFormat);

    // The text routines of the writer.
    static QString ApplyOnOffBackground(const QString& Value);
    static QString RemoveSpaces(const QString& Value);

private:
    // Appends one line (fields already joined, ";" after each) and its CR LF.
    void writeLine(const QString& Line);
    // The fields each followed by ";"; CR and LF inside any field become a space.
    void writeCommand(const QStringList& Fields);
    void fillDefinition(TTarvelloDEF& Def, bool ForPrint) const;
    void afterHandOver(const TTarvelloDEF& Def, bool ForPrint);
    QString dataFolder() const;

    std::unique_ptr<QFile> FFile;
    bool FHeaderWritten = false;
    int FCopie = 1;
    int FZoom = 10;
    int FScale = 100;
    int FPrintQuality = 0;
    int FColorMode = 0;
    int FDuplex = 0;
    int FCollate = 0;
    int FVRatio = 1000;
    int FHRatio = 1000;
    QString FPageBangoFormat = QStringLiteral("(%d/%d)");
    int FPageBangoParamCount = 2;
    QString FOcrFontName;
    int FPreviewCloseNum = 0;
    int FLineCount = 0;
    QStringList FWorkList;
};
