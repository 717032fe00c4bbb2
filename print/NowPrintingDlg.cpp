// The printing dialog and the page loop that sends a document's pages to the printer.

#include "print/NowPrintingDlg.h"

#include "common/TextFile.h"
#include "platform/MessageSink.h"
#include "print/FormFields.h"
#include "print/ImageOut.h"
#include "print/PageServices.h"
#include "print/PrintDataFile.h"
#include "print/PrintDevice.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"
#include "print/PrintJob.h"
#include "print/PrintRecord.h"
#include "print/TextRoutines.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The dialog of the running job. The constructor sets it, and both the destructor and the end of
// PrintStart clear it when it still points at this dialog. Current() returns it.
TNowPrintingdlg* g_current = nullptr;

// A missing file: its box has been shown and nothing is printed.
struct StopPrinting {};

// Shows a box with a single OK button and no parent through the platform message sink. The
// button's result is ignored.
void showBox(platform::MessageKind Kind, const QString& Text, const QString& Tag)
{
    platform::MessageRequest r;
    r.kind = Kind;
    r.text = Text;
    r.buttons = {platform::MbOk};
    r.tag = Tag;
    platform::messageSink().show(r);
}

// Returns the orientation of the zero-based page Index from a list that GetOrientationList filled.
// An index outside the list yields Default, and Default is also FieldToInt's fallback for the
// entry. For example, with the list {"1","2"}, Index 2 gives Default.
int orientationAt(const QStringList& List, int Index, int Default)
{
    if (Index < 0 || Index >= List.size())
        return Default;
    return FieldToInt(List.at(Index).trimmed(), Default);
}

} // namespace

TNowPrintingdlg::TNowPrintingdlg(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("印刷"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(280, 125);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 264, 76);
    auto* layout = new QVBoxLayout(panel);
    m_printMessage = new QLabel(QStringLiteral(" 印刷中です。"), panel);
    m_printMessage->setAlignment(Qt::AlignCenter);
    m_pageMessage = new QLabel(panel);
    m_pageMessage->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_printMessage);
    layout->addWidget(m_pageMessage);
    // The button is not auto-default, so it does not become the dialog's default button when it
    // has focus.
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cancel->setGeometry(99, 92, 86, 28);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    // PrintStart runs from the event loop 500 ms after construction rather than inside the
    // constructor. m_started turns any later call into a no-op.
    m_timer.setInterval(500);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { PrintStart(); });
    m_timer.start();
    g_current = this;
}

TNowPrintingdlg::~TNowPrintingdlg()
{
    if (g_current == this)
        g_current = nullptr;
}

TNowPrintingdlg* TNowPrintingdlg::Current() { return g_current; }

// QDialog::reject is never called. The dialog closes only through the done() calls in
// CancelButtonClick and PrintStart.
void TNowPrintingdlg::reject() { CancelButtonClick(); }

void TNowPrintingdlg::CancelButtonClick()
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Confirmation;
    r.text = QStringLiteral("印刷を中止しますか？");
    r.buttons = {platform::MbYes, platform::MbNo};
    r.escapeResult = platform::MbNo;
    r.parent = this;
    r.tag = QStringLiteral("TNowPrintingdlg.CancelButtonClick");
    // Any answer other than Yes leaves printing untouched. That includes Escape, which maps to No.
    if (platform::messageSink().show(r) != platform::MbYes)
        return;
    PrintEngine.PrintCancel = true;
    // While the page loop runs, only the flag is set, and the loop sees it after processEvents
    // between pages. Before the loop has started, the timer is stopped and the dialog is rejected
    // here, so PrintStart never runs.
    if (!m_running) {
        m_timer.stop();
        done(QDialog::Rejected);
    }
}

void TNowPrintingdlg::PrintStart()
{
    // PrintStart pumps events inside its own loop and can be reached again. This flag makes every
    // call after the first return at once.
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    TPrintEngineState& E = PrintEngine;
    // These locals tell the cleanup after the try blocks what to undo: the files opened, whether a
    // document was begun, and whether the job was finished.
    TextFile formFile;
    TextFile dataFile;
    bool formOpen = false;
    bool dataOpen = false;
    std::unique_ptr<TPrintDevice> device;
    bool docStarted = false;
    bool finished = false;
    try {
        // The first page to print, read before the loop rewrites PrintPage. Every copy starts from
        // it again.
        const int startPage = E.PrintPage;
        m_timer.stop();
        int copiesLeft = 1;
        device = NewPrintDevice();
        // A printer that makes no copies of its own (the PDF printer) gets them one after
        // the other, as collated copies, instead of losing them.
        if (PrintDef.Collate == 1 || (PrintDef.Copies > 1 && (E.PrintCollate || !device->MakesCopies()))) {
            // After this branch the device sees one uncollated copy, and the loop below repeats
            // the document copiesLeft times. For example, 3 copies on a device that makes no
            // copies gives copiesLeft 3, Copies 1, and three passes of the document.
            E.PrintCollate = true;
            copiesLeft = PrintDef.Copies;
            PrintDef.Collate = 0;
            PrintDef.Copies = 1;
            E.VdbPrint->SetDevMode(PrintDef);
        } else if ((PrintDef.Fields & 0x8000u) && PrintDef.Color == 1) {
            // Otherwise the device mode is passed on only when bit 0x8000 of Fields is set and
            // Color is 1, and the copies stay with the printer.
            E.VdbPrint->SetDevMode(PrintDef);
        }

        // ResolutionX is used as dots per inch, and 254 is the number of tenths of a millimetre in
        // an inch. For example, 600 dpi gives about 2.362 dots per tenth of a millimetre.
        const double xRatio = device->ResolutionX() / 254.0;
        const double yRatio = device->ResolutionY() / 254.0;
        device->SetTitle(LeftWhole(PrintDef.DocTitlet, 64));

        // No sheet of an earlier job lends this one its sub-form's fields.
        EndSheetFields();
        // The form file is optional. Its variables are read by HensuuYomikomi, and a form file
        // that cannot be opened ends the job after OpenPrintFile's box.
        if (!E.FormFileName.isEmpty()) {
            HensuuYomikomi(E.FormFileName, 0, 0);
            if (!OpenPrintFile(formFile, E.FormFileName))
                throw StopPrinting{};
            formOpen = true;
        }
        // A missing data file name gets its own box here. A data file that cannot be found gets
        // OpenPrintFile's box instead.
        if (E.DataFileName.isEmpty()) {
            showBox(platform::MessageKind::Error, QStringLiteral("印刷ファイルの指定がありません。"),
                    QStringLiteral("PRINT.メイン"));
            throw StopPrinting{};
        }
        if (!OpenPrintFile(dataFile, E.DataFileName))
            throw StopPrinting{};
        dataOpen = true;

        QStringList orientations;
        // The list gets one entry per data page. PrintDef.Orientation is used for any page that
        // sets no orientation.
        GetOrientationList(E.DataFileName, PrintDef.Orientation, orientations);

        int w = 0;
        int l = 0;
        PaperSizeMM(E.VdbPrint->GetPaperSize(), w, l);
        E.VdbPrint->ResetUserPaperSize();
        const QSizeF printable = device->PrintableSizeMM();
        const int pw = static_cast<int>(printable.width());
        const int ph = static_cast<int>(printable.height());
        // When PrinterOrientation() returns 1, width and length swap. In PaperMode 2 the paper is
        // instead taken as the printable area plus 20 mm each way.
        if (E.PaperMode < 2 && PrinterOrientation() == 1) {
            std::swap(w, l);
        } else if (E.PaperMode == 2) {
            w = pw + 20;
            l = ph + 20;
        }
        // Half the unprintable width in mm, times 10, is taken off the margin, so the offsets are
        // in tenths of a millimetre. For example, w 210 and pw 200 give 5 × 10 = 50, and LMARGIN
        // 100 gives OffsetX 50.
        E.OffsetX = PrintDef.LMARGIN - RoundToInt((w - pw) / 2.0) * 10;
        E.OffsetY = PrintDef.TMARGIN - RoundToInt((l - ph) / 2.0) * 10;
        E.EvenLeftOffset = PrintDef.ELMARGIN;
        E.VdbPrint->SetTTOption(1);
        // The orientation list is zero-based and pages are one-based, hence startPage - 1.
        const int startOrientation = orientationAt(orientations, startPage - 1, PrinterOrientation());
        if (startOrientation != PrinterOrientation())
            SetPrinterOrientation(startOrientation);
        if (!PrintDef.PdfFileName.isEmpty())
            E.VdbPrint->SetPdfName(PrintDef.PdfFileName);

        // When BeginDoc fails, setting the flag makes the job end as a cancel: FinishJob(false)
        // runs and the dialog is rejected.
        if (!device->BeginDoc()) {
            E.PrintCancel = true; // no output file: nothing is printed
        } else {
            docStarted = true;
            const int dpi = device->ResolutionX();
            const bool withForm = PrintDef.FORMPRINT && formOpen;
            // The form's page count decides whether a page range also skips within the form. This
            // happens only when the form has two or more pages.
            const int formPages = withForm ? CountPages(E.FormFileName, false) : 0;
            const TPrintDialogSettings range = StartPrintDlg ? StartPrintDlg->PrintDialog : TPrintDialogSettings{};
            // draw returns true when the drawn page was the file's last. It passes whether the
            // device's current page number is even.
            auto draw = [&](const QString& Kind, TextFile& File, int Bank) {
                return DrawPrintPage(Kind, File, device->Canvas(), dpi, xRatio, yRatio, PrintDef.Zoom,
                                     device->PageNumber() % 2 == 0, Bank, 0, 0);
            };
            auto showPage = [&] { m_pageMessage->setText(QStringLiteral("(Page=%1)").arg(device->PageNumber())); };
            try {
                while (copiesLeft >= 1) {
                    dataFile.Reset();
                    // Each copy resets the page counters. A range from 3 to 5 gives PagesLeft 3.
                    // Without a range, PagesLeft is MaxPage.
                    E.PrintPage = startPage;
                    if (range.PageNumbers) {
                        E.PrintRangeMode = true;
                        E.PagesLeft = range.ToPage - range.FromPage + 1;
                    } else {
                        E.PrintRangeMode = false;
                        E.PagesLeft = range.MaxPage;
                    }
                    int pageIndex = 0;
                    bool more = !dataFile.Eof();
                    m_pageMessage->clear();
                    if (E.PrintRangeMode) {
                        // The document is still empty: a range that starts in another
                        // orientation starts it afresh before anything is drawn on it.
                        more = SkipToPage(dataFile, range.FromPage, false);
                        // pageIndex starts one below FromPage, so the first increment in the loop
                        // gives FromPage. The same zero-based value looks up FromPage's
                        // orientation.
                        pageIndex = range.FromPage - 1;
                        const int o = orientationAt(orientations, pageIndex, PrinterOrientation());
                        if (o != PrinterOrientation()) {
                            // The document is still empty, so it is aborted rather than ended
                            // before it is begun again.
                            device->Abort();
                            SetPrinterOrientation(o);
                            device->BeginDoc();
                        }
                    }
                    bool formEnd = false;
                    if (withForm) {
                        formFile.Reset();
                        // A one-page form lies under every page and needs no skip. A longer form
                        // wraps to the page that matches FromPage.
                        if (E.PrintRangeMode && formPages >= 2)
                            SkipToPage(formFile, range.FromPage, true);
                        // The form page is drawn first on the same sheet as the first data page.
                        // formEnd records whether that was the form's last page.
                        formEnd = draw(QStringLiteral("FOM"), formFile, 0);
                    }
                    while (more && E.PagesLeft > 0) {
                        ++pageIndex;
                        --E.PagesLeft;
                        // The data page's own number: a document started afresh for another
                        // orientation or a message numbers its sheets from 1 again.
                        const int bank = FormBankOfPage(pageIndex);
                        // draw's result ends the loop once the data file's last page has been
                        // drawn.
                        const bool end = draw(QStringLiteral("DAT"), dataFile, bank);
                        more = !end;
                        if (!end && E.PagesLeft >= 1) {
                            // This is PendingMessage as it stands after the current page was
                            // drawn.
                            const QString message = E.PendingMessage;
                            // The zero-based entry at pageIndex belongs to the page after the one
                            // just drawn.
                            const int next = orientationAt(orientations, pageIndex, PrinterOrientation());
                            if (next != PrinterOrientation()) {
                                // An orientation change or a message ends the document and begins
                                // a new one. Otherwise the next page is only a new sheet.
                                device->EndDoc();
                                SetPrinterOrientation(next);
                                if (!message.isEmpty())
                                    showBox(platform::MessageKind::Information, message,
                                            QStringLiteral("PRINT.MESSAGE"));
                                device->BeginDoc();
                            } else if (!message.isEmpty()) {
                                device->EndDoc();
                                showBox(platform::MessageKind::Information, message, QStringLiteral("PRINT.MESSAGE"));
                                device->BeginDoc();
                            } else {
                                device->NewPage();
                            }
                            showPage();
                            if (withForm) {
                                // After the form's last page it starts over, so the form pages
                                // cycle under the data pages.
                                if (formEnd)
                                    formFile.Reset();
                                formEnd = draw(QStringLiteral("FOM"), formFile, 0);
                            }
                        }
                        ++E.PrintPage;
                        // The cancel button is heard between pages.
                        QCoreApplication::processEvents();
                        // processEvents lets CancelButtonClick run. Because m_running is true, it
                        // only sets PrintCancel, and the loop stops here.
                        if (E.PrintCancel)
                            break;
                    }
                    // After the data ends, the rest of the form cycle prints on sheets of their
                    // own. This is skipped in range mode and on cancel. For example, a 3-page form
                    // under 4 data pages leaves form pages 2 and 3 to print alone.
                    if (withForm && !E.PrintCancel && !E.PrintRangeMode && !formEnd) {
                        do {
                            device->NewPage();
                            showPage();
                            formEnd = draw(QStringLiteral("FOM"), formFile, 0);
                        } while (!formEnd);
                    }
                    --copiesLeft;
                    if (E.PrintCancel)
                        copiesLeft = 0;
                    // Between copies the document is ended and begun again in startOrientation, so
                    // every copy starts as the first did.
                    if (copiesLeft >= 1) {
                        device->EndDoc();
                        SetPrinterOrientation(startOrientation);
                        device->BeginDoc();
                    }
                }
            } catch (...) {
                // The flag is set before rethrowing. docStarted stays true, so the cleanup after
                // the outer handlers aborts the document.
                E.PrintCancel = true;
                throw;
            }
        }
        if (docStarted) {
            docStarted = false;
            if (E.PrintCancel)
                device->Abort();
            else
                device->EndDoc();
        }
        // The flag is set before FinishJob, so a throw from FinishJob does not lead to a second
        // FinishJob in the cleanup.
        finished = true;
        device->FinishJob(!E.PrintCancel);
    } catch (const StopPrinting&) {
        // OpenPrintFile or the missing-name check has already shown its box.
        E.PrintCancel = true;
    } catch (const std::exception& e) {
        // A failure ends the job as a cancel does, and the operator is told why (a PDF that
        // could not be written names its file): nothing was printed.
        E.PrintCancel = true;
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PRINT.メイン"), PrintErrorText(e)));
        showBox(platform::MessageKind::Error, PrintErrorText(e), QStringLiteral("PRINT.メイン"));
    } catch (...) {
        // An exception that is not a std::exception is only logged; no box is shown.
        E.PrintCancel = true;
        WritePrintErrorLog(QStringLiteral("PRINT.メイン:unknown error"));
    }
    // Failures here are swallowed so the files are still closed and the dialog still ends.
    if (device && !finished) {
        try {
            if (docStarted)
                device->Abort();
            device->FinishJob(false);
        } catch (...) {
        }
    }
    if (formOpen)
        formFile.Close();
    if (dataOpen)
        dataFile.Close();
    m_running = false;
    if (g_current == this)
        g_current = nullptr;
    // The dialog is rejected after any cancel, failure, missing file or failed BeginDoc, and
    // accepted otherwise.
    done(E.PrintCancel ? QDialog::Rejected : QDialog::Accepted);
}
