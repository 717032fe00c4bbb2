// Qt's printer, set-up, file and input dialogs behind the print library's dialog interface.

#include "print/PrintDialogs.h"

#include "platform/DeviceMode.h"
#include "print/FileDialogForms.h"
#include "print/PrinterObject.h"
#include "print/QtPrinterBackend.h"
#include "print/TextRoutines.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {

// The Qt dialogs are made once, on first use, and are shared by every caller of printDialogs.
TQtPrintDialogs& qtDialogs()
{
    static TQtPrintDialogs d;
    return d;
}

// An installed replacement is never deleted here; while it is null, printDialogs gives the Qt
// dialogs.
TPrintDialogs* g_dialogs = nullptr;

// Takes what a Qt dialog chose on its QPrinter back into the printer object: the printer
// (when the dialog offers another of ours), paper, orientation, copies and collation.
void takeBack(const QPrinter& Printer, bool WithCopies)
{
    platform::PrinterObject& object = platform::printerObject();
    // Printing to a PDF file is our virtual PDF printer.
    const int index = static_cast<int>(object.printers().indexOf(
        Printer.outputFormat() == QPrinter::PdfFormat ? platform::kPdfPrinterName : Printer.printerName()));
    if (index >= 0 && index != object.printerIndex())
        object.setPrinterIndex(index);
    QString device, driver, port;
    platform::DeviceMode mode;
    // Reading the current device mode first keeps every field this function does not touch when
    // setPrinter writes it back.
    object.getPrinter(device, driver, port, mode);
    const QPageLayout layout = Printer.pageLayout();
    mode.dmOrientation =
        layout.orientation() == QPageLayout::Landscape ? platform::DMORIENT_LANDSCAPE : platform::DMORIENT_PORTRAIT;
    // A page size with no Windows equivalent gives 0, and the paper size then stays as it was.
    const int paper = layout.pageSize().windowsId();
    if (paper > 0)
        mode.dmPaperSize = platform::lo16(paper);
    // The page set-up dialog passes false, so copies and collation keep the printer object's
    // values.
    if (WithCopies) {
        mode.dmCopies = platform::lo16(Printer.copyCount());
        mode.dmCollate = Printer.collateCopies() ? 1 : 0;
    }
    object.setPrinter(device, driver, port, &mode);
}

} // namespace

QString SuggestedPdfFile(const QString& Title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // The folder is created so that the file dialog can open in it.
    QDir().mkpath(folder);
    QString name = LeftWhole(Title, 64);
    // A "/" in the title cannot name a subfolder: "Q1/Q2" becomes "Q1_Q2.pdf" in the documents
    // folder, or in the home folder when there is no documents folder. A blank title gives
    // "document.pdf".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.trimmed().isEmpty())
        name = QStringLiteral("document");
    return folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

TPrintDialogs& printDialogs() { return g_dialogs ? *g_dialogs : qtDialogs(); }

void replacePrintDialogs(TPrintDialogs* Dialogs) { g_dialogs = Dialogs; }

bool TQtPrintDialogs::ExecutePrintDialog(TPrintDialogSettings& Settings)
{
    // The dialog's printer starts from the printer object's settings, with the caller's copies (at
    // least 1), collation and page range laid over them.
    QPrinter printer(QPrinter::HighResolution);
    platform::printerObject().configure(printer);
    printer.setCopyCount(Settings.Copies > 0 ? Settings.Copies : 1);
    printer.setCollateCopies(Settings.Collate);
    printer.setFromTo(Settings.FromPage, Settings.ToPage);
    printer.setPrintRange(Settings.PageNumbers ? QPrinter::PageRange : QPrinter::AllPages);
    // The caller's PDF file is offered only when the selected printer writes PDF.
    if (printer.outputFormat() == QPrinter::PdfFormat && !Settings.PdfFile.isEmpty())
        printer.setOutputFileName(Settings.PdfFile);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Qt fills the output file of its own dialog only on some platforms (elsewhere with a bare
    // folder that it then refuses); the document's own file is offered on all of them.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); file && !Settings.PdfFile.isEmpty())
        file->setText(Settings.PdfFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(Settings.MinPage, Settings.MaxPage);
    // On cancel, neither Settings nor the printer object changes.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // From and to pages are read back only for a page range; otherwise Settings keeps its earlier
    // values.
    Settings.PageNumbers = printer.printRange() == QPrinter::PageRange;
    if (Settings.PageNumbers) {
        Settings.FromPage = printer.fromPage();
        Settings.ToPage = printer.toPage();
    }
    Settings.Collate = printer.collateCopies();
    Settings.Copies = printer.copyCount();
    // Choosing a real printer clears PdfFile.
    Settings.PdfFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // The printer object is updated only after Settings has been filled.
    takeBack(printer, true);
    return true;
}

bool TQtPrintDialogs::ExecutePageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    platform::printerObject().configure(printer);
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    takeBack(printer, false);
    return true;
}

QString TQtPrintDialogs::ChoosePdfFile(const QString& Suggested)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), Suggested, QStringLiteral("PDF (*.pdf)"));
    useJapaneseFileForms(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An empty result means the operator declined, and BeginDoc then returns false.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

std::optional<QString> TQtPrintDialogs::InputText(const QString& Caption, const QString& Prompt, const QString& Default)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Default, &ok);
    // nullopt separates a cancelled dialog from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

QString TQtPrintDialogs::ChooseSaveFile(const QString& Filter, const QString& Suffix, const QString& Suggested)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), Suggested, Filter);
    useJapaneseFileForms(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix is added when the operator types a name without one.
    dialog.setDefaultSuffix(Suffix);
    dialog.selectFile(Suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString TQtPrintDialogs::ChooseOpenFile(const QString& Filter, const QString& Suffix, const QString& Folder)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), Folder, Filter);
    useJapaneseFileForms(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a file that is already there; Folder is where it
    // opens.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(Suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
