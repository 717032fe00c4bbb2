// The print job: checks, the printer set-up from the print definition, the printer dialog and
// the printing dialog that runs the page loop.

#include "print/PrintJob.h"

#include "common/EncodingDetection.h"
#include "common/TextFile.h"
#include "platform/DeviceMode.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "print/ImageOut.h"
#include "print/NowPrintingDlg.h"
#include "print/PageServices.h"
#include "print/PrintCanvas.h"
#include "print/PrintDataFile.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"
#include "print/PrinterObject.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <memory>

// Points at the holder only while StartPrintJob or PrintPageNo runs its page loop; both clear it
// before the holder is destroyed, so the loop never reads a freed holder.
TStartPrintDlg* StartPrintDlg = nullptr;

namespace {

void errorBox(const QString& Text, const QString& Tag)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Error;
    r.text = Text;
    r.buttons = {platform::MbOk};
    // The tag goes with the box through the message sink, with an OK button only.
    r.tag = Tag;
    platform::messageSink().show(r);
}

// The name is shown inside angle brackets, ahead of the not-found message.
QString missingText(const QString& Name) { return QStringLiteral("<") + Name + QStringLiteral("> が見つかりません。"); }

QString localPath(const QString& Name)
{
    // Empty when the stored path has no local equivalent; a relative local path is made absolute
    // against the current folder.
    const std::optional<QString> local = platform::toLocalPath(Name);
    return local ? QFileInfo(*local).absoluteFilePath() : QString();
}

QString firstLine(const QString& Name)
{
    TextFile f;
    // The encoding is detected before reading; an empty file gives an empty line, which then fails
    // the print-data mark check.
    assignTextDetected(f, localPath(Name));
    f.Reset();
    const QString line = f.Eof() ? QString() : f.ReadLn();
    f.Close();
    return line;
}

// The definition's settings a job takes over from its caller.
void copyJobSettings(const TTarvelloDEF& D, TTarvelloDEF& P)
{
    // Anything not listed, such as BINNUM and CurrentPage, keeps PrintDef's own value; the form
    // and data files are read from the caller's definition directly.
    P.Title = D.Title;
    P.PRINTERNUM = D.PRINTERNUM;
    P.PaperSize = D.PaperSize;
    P.OutPutPaper = D.OutPutPaper;
    P.PaperName = D.PaperName;
    P.DocTitlet = D.DocTitlet;
    P.PdfFileName = D.PdfFileName;
    P.Orientation = D.Orientation;
    P.TMARGIN = D.TMARGIN;
    P.LMARGIN = D.LMARGIN;
    P.ELMARGIN = D.ELMARGIN;
    P.THOSEI = D.THOSEI;
    P.LHOSEI = D.LHOSEI;
    P.FORM_THOSEI = D.FORM_THOSEI;
    P.FORM_LHOSEI = D.FORM_LHOSEI;
    P.NETCOLOR1 = D.NETCOLOR1;
    P.NETCOLOR2 = D.NETCOLOR2;
    P.UserColor1 = D.UserColor1;
    P.UserColor2 = D.UserColor2;
    P.OcrGreen = D.OcrGreen;
    P.OcrBlue = D.OcrBlue;
    P.OcrBrown = D.OcrBrown;
    P.OcrPink = D.OcrPink;
    P.OcrOrange = D.OcrOrange;
    P.OcrViolet = D.OcrViolet;
    P.OcrPurple = D.OcrPurple;
    P.FORMPRINT = D.FORMPRINT;
    P.ShowDLG = D.ShowDLG;
    P.Zoom = D.Zoom;
    P.ModeSw = D.ModeSw;
    P.PaperLength = D.PaperLength;
    P.PaperWidth = D.PaperWidth;
    P.Scale = D.Scale;
    P.Copies = D.Copies;
    P.PrintQuality = D.PrintQuality;
    P.Color = D.Color;
    P.Duplex = D.Duplex;
    P.Collate = D.Collate;
    P.YResolution = D.YResolution;
    P.PageBango = D.PageBango;
    P.V_RATIO = D.V_RATIO;
    P.H_RATIO = D.H_RATIO;
    P.GrayScale = D.GrayScale;
}

// Selects the printer PRINTERNUM keeping the paper the printer had.
void selectKeepingPaper(int PrinterNum)
{
    TVDBPrint& vdb = *PrintEngine.VdbPrint;
    // The paper is read before the switch and set again after it, so the newly selected printer is
    // given the paper number the old one had.
    const int paper = vdb.GetPaperSize();
    platform::printerObject().setPrinterIndex(PrinterNum);
    vdb.SetPaperSize(paper);
}

// What the printer dialog chose for copies and collation goes into the printer's settings, as
// the platform's dialog does with the device mode.
void takeDialogCopies(const TPrintDialogSettings& S)
{
    platform::PrinterObject& object = platform::printerObject();
    QString device, driver, port;
    platform::DeviceMode mode;
    object.getPrinter(device, driver, port, mode);
    // A count of zero or less becomes one; lo16 keeps the low 16 bits of the count.
    mode.dmCopies = platform::lo16(S.Copies > 0 ? S.Copies : 1);
    mode.dmCollate = S.Collate ? 1 : 0;
    // Both field flags are set so the device mode marks copies and collation as filled in.
    mode.dmFields |= platform::DM_COPIES | platform::DM_COLLATE;
    object.setPrinter(device, driver, port, &mode);
}

void runPrintingDialog()
{
    TNowPrintingdlg dialog;
    // Modal: returns when the page loop has finished or been cancelled; a cancel is reported
    // through PrintEngine.PrintCancel.
    dialog.exec();
}

} // namespace

bool PrintFileExists(const QString& Name)
{
    const QString full = localPath(Name);
    // False for a path with no local equivalent and for a folder.
    return !full.isEmpty() && QFileInfo(full).isFile();
}

// Any orientation other than landscape reads as portrait.
int PrinterOrientation() { return platform::printerObject().orientation() == platform::DMORIENT_LANDSCAPE ? 1 : 0; }

void SetPrinterOrientation(int Orientation)
{
    // Any value other than 1 sets portrait.
    platform::printerObject().setOrientation(Orientation == 1 ? platform::DMORIENT_LANDSCAPE
                                                              : platform::DMORIENT_PORTRAIT);
}

int StartPrintJob(TTarvelloDEF* Def)
{
    TPrintEngineState& E = PrintEngine;
    // PrintEngineReadyNow may start the engine here when its start was left to its first use.
    if (!PrintEngineReadyNow() || !Def || !E.VdbPrint)
        return 0;
    std::unique_ptr<TStartPrintDlg> holder;
    // The PDF file of a job (the caller's or the one named in the printer dialog) is that
    // job's only: afterwards the definition names what it named before, so that a later
    // print without the dialog asks its own question instead of writing over this one.
    const struct KeepPdfFileName {
        // The destructor runs on every way out, including the early returns and the catch blocks.
        QString kept = PrintDef.PdfFileName;
        ~KeepPdfFileName() { PrintDef.PdfFileName = kept; }
    } keepPdfFileName;
    try {
        // Stays -1 unless the printer dialog is refused or the printing is cancelled.
        int result = -1;
        E.PrintCancel = false;
        E.FormFileName = Def->FormFile;
        E.DataFileName = Def->DataFile;
        E.PrintPage = 1;
        // Each failed check shows a box and returns 0 without writing to the error log.
        if (!PrintFileExists(E.DataFileName)) {
            errorBox(missingText(E.DataFileName), QStringLiteral("PRINT.開始"));
            return 0;
        }
        // The first ten characters of the data file's first line must be the print-data mark.
        if (firstLine(E.DataFileName).left(10) != kPrintDataMark) {
            errorBox(QStringLiteral("<TARVELLO>印刷データではありません。"), QStringLiteral("PRINT.開始"));
            return 0;
        }
        // A blank form name is allowed and means the document has no form; only a named form must
        // exist.
        if (!E.FormFileName.trimmed().isEmpty() && !PrintFileExists(E.FormFileName)) {
            errorBox(missingText(E.FormFileName), QStringLiteral("PRINT.開始"));
            return 0;
        }
        // A name of blanks only is cleared so later code sees one empty form name.
        if (E.FormFileName.trimmed().isEmpty())
            E.FormFileName.clear();

        TVDBPrint& vdb = *E.VdbPrint;
        // When the caller passes PrintDef itself only the printer is selected; any other
        // definition first has its settings copied into PrintDef.
        if (Def == &PrintDef) {
            selectKeepingPaper(PrintDef.PRINTERNUM);
        } else {
            copyJobSettings(*Def, PrintDef);
            platform::printerObject().setPrinterIndex(PrintDef.PRINTERNUM);
            // A paper number of 0 is looked up from the name and dimensions and stored back, so
            // PrintDef keeps the number found.
            if (PrintDef.PaperSize == 0)
                PrintDef.PaperSize =
                    vdb.GetPaperNumber(PrintDef.PaperName, PrintDef.PaperLength, PrintDef.PaperWidth, 9);
            // A non-zero OutPutPaper takes precedence over PaperSize.
            vdb.SetPaperSize(PrintDef.OutPutPaper != 0 ? PrintDef.OutPutPaper : PrintDef.PaperSize);
        }
        vdb.SetDevMode(*Def);
        // Copies outside 1..99 become 1 (0 or 150 both give 1), and a zoom outside 5..15 becomes
        // 10.
        if (PrintDef.Copies < 1 || PrintDef.Copies > 99)
            PrintDef.Copies = 1;
        if (PrintDef.Zoom < 5 || PrintDef.Zoom > 15)
            PrintDef.Zoom = 10;
        SetTotalPages();
        SetPrinterOrientation(PrintDef.Orientation);
        platform::printerObject().setCopies(PrintDef.Copies > 1 ? PrintDef.Copies : 1);

        holder = std::make_unique<TStartPrintDlg>();
        // Set before the dialog runs, so the page loop reads the range the printer dialog fills
        // in.
        StartPrintDlg = holder.get();
        TPrintDialogSettings& pd = holder->PrintDialog;
        pd.MinPage = 1;
        // ToPage is the whole document, so the default range covers every page.
        pd.MaxPage = CountPages(E.DataFileName, true);
        pd.FromPage = 1;
        pd.ToPage = pd.MaxPage;
        pd.PageNumbers = false;
        pd.Copies = PrintDef.Copies;
        // With no file named, the offer is built from the document title, e.g. a title "Invoice"
        // gives Invoice.pdf in the Documents folder.
        pd.PdfFile = PrintDef.PdfFileName.isEmpty() ? SuggestedPdfFile(PrintDef.DocTitlet) : PrintDef.PdfFileName;

        bool ok = true;
        E.PrintCollate = false;
        // Without the dialog ok stays true, PrintPage stays 1 and collation stays off: the whole
        // document is printed.
        if (PrintDef.ShowDLG) {
            ok = printDialogs().ExecutePrintDialog(pd);
            if (ok) {
                // A chosen range of 3 to 5 starts the loop at page 3; "all pages" starts it at 1.
                E.PrintPage = pd.PageNumbers ? pd.FromPage : 1;
                E.PrintCollate = pd.Collate;
                // The PDF file named in the printer dialog is this job's: no second question.
                if (!pd.PdfFile.isEmpty())
                    PrintDef.PdfFileName = pd.PdfFile;
                takeDialogCopies(pd);
                // takeDialogCopies writes into the printer's device mode and GetDevMode reads it
                // back into Def, so Def carries the dialog's copies and collation; they are copied
                // on when Def is not PrintDef itself.
                vdb.GetDevMode(*Def);
                if (Def != &PrintDef) {
                    PrintDef.Copies = Def->Copies;
                    PrintDef.Collate = Def->Collate;
                    PrintDef.Color = Def->Color;
                }
            }
        }
        // Runs even when the printer dialog was refused.
        SetPaperRatios();
        if (ok)
            runPrintingDialog();
        StartPrintDlg = nullptr;
        holder.reset();
        // A cancel or a refused dialog sets the orientation back from PrintDef and returns 0.
        if (E.PrintCancel || !ok) {
            SetPrinterOrientation(PrintDef.Orientation);
            result = 0;
        }
        return result;
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PRINT.開始"), PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PRINT.開始:unknown error"));
    }
    // Unwinding has already destroyed the holder; the pointer to it is cleared here too.
    StartPrintDlg = nullptr;
    return 0;
}

void PrintPageNo(TTarvelloDEF* Def, int PageNo, int Orientation)
{
    TPrintEngineState& E = PrintEngine;
    // Set before the readiness check, so it holds PageNo even when nothing is printed.
    E.PrintPage = PageNo;
    if (!E.PrintEngineReady || !Def || !E.VdbPrint)
        return;
    std::unique_ptr<TStartPrintDlg> holder;
    try {
        E.PrintCancel = false;
        E.FormFileName = Def->FormFile;
        E.DataFileName = Def->DataFile;
        selectKeepingPaper(Def->PRINTERNUM);
        // One copy only, in Def and, when it is another definition, in PrintDef too.
        Def->Copies = 1;
        if (Def != &PrintDef) {
            PrintDef.Color = Def->Color;
            PrintDef.Copies = 1;
        }
        SetPrinterOrientation(Orientation);
        holder = std::make_unique<TStartPrintDlg>();
        StartPrintDlg = holder.get();
        try {
            // With no data file the settings keep their defaults: pages 1 to 1, range off.
            if (!E.DataFileName.isEmpty()) {
                TPrintDialogSettings& pd = holder->PrintDialog;
                pd.MinPage = 1;
                pd.MaxPage = CountPages(E.DataFileName, true);
                // Equal first and last pages with the range on make the loop print PageNo alone.
                pd.FromPage = PageNo;
                pd.ToPage = PageNo;
                pd.PageNumbers = true;
            }
            SetPaperRatios();
            runPrintingDialog();
        } catch (...) {
            // Clears the pointer, frees the holder and restores the orientation before rethrowing,
            // so the outer catch only logs.
            StartPrintDlg = nullptr;
            holder.reset();
            SetPrinterOrientation(Orientation);
            throw;
        }
        StartPrintDlg = nullptr;
        holder.reset();
        SetPrinterOrientation(Orientation);
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PRINT.現在のページ"), PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PRINT.現在のページ:unknown error"));
    }
    StartPrintDlg = nullptr;
}

int PrinterTextLeft(int X, const QString& Text, const QString& FontName, int FontSize, const QString& FontOption,
                    const QString& Align)
{
    const int dpi = platform::printerObject().resolution();
    // The printer's font metrics: a small surface at the printer's resolution.
    QImage surface(8, 8, QImage::Format_RGB32);
    // Dots per metre from dots per inch, rounded: 600 dpi gives 600 / 0.0254 + 0.5 = 23622.5,
    // which truncates to 23622.
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    surface.setDotsPerMeterX(dpm);
    surface.setDotsPerMeterY(dpm);
    // Nothing is drawn on the 8 by 8 surface; it only gives the painter the printer's resolution
    // for font metrics.
    QPainter painter(&surface);
    TQPainterCanvas canvas(painter, true);
    return AlignedTextLeft(canvas, dpi, X, Align, FontOption, FontSize, FontName, Text);
}
