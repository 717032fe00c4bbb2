// The preview window's preview files: saving the document with copies of its form, sub-forms,
// pictures and chart into one folder, opening such a file in place of the document, and going
// back to the document.

#include "print/ImageDispForm.h"

#include "platform/MessageSink.h"
#include "print/ChartPanels.h"
#include "print/FormFields.h"
#include "print/PageServices.h"
#include "print/PreviewFiles.h"
#include "print/PrintDataFile.h"
#include "print/PrintDialogs.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"
#include "print/PrintJob.h"
#include "print/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QToolButton>

namespace {

// Deletes To first because QFile::copy does not overwrite an existing file. A file copied onto
// itself is skipped, since removing To would then delete the only copy.
void copyReplacing(const QString& From, const QString& To)
{
    if (QFileInfo(From).absoluteFilePath() == QFileInfo(To).absoluteFilePath())
        return;
    QFile::remove(To);
    QFile::copy(From, To);
}

// The folder the save and open dialogs start in. When the platform reports no documents location,
// the home folder is used instead.
QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// True only when the chart host exists and its first panel is set. FixSavedLines passes this to
// RewriteSavedLines.
bool chartAvailable() { return ChartHost && ChartHost->Panels[0]; }

} // namespace

// Searches only Lines, which ImageSave_Click and ImageOpen_Click fill and then clear when they
// end.
void TImageDispForm::FindHeaderValue(const QString& Prefix, QString& Value) const
{
    FindPrintHeaderValue(Lines, Prefix, Value);
}

// RewriteSavedLines rewrites the lines matching Key to name files under Folder and Base, and
// returns the copies to make. A copy with an empty From is written by SaveChartMetafile. Every
// other copy replaces whatever file is already at its target.
void TImageDispForm::FixSavedLines(const QString& Key, const QString& Folder, const QString& Base)
{
    const QList<TPreviewFileCopy> copies =
        RewriteSavedLines(Lines, Key, Folder, Base, !PrintEngine.FormFileName.isEmpty(), chartAvailable());
    for (const TPreviewFileCopy& c : copies) {
        if (c.From.isEmpty())
            SaveChartMetafile(c.To);
        else
            copyReplacing(c.From, c.To);
    }
}

void TImageDispForm::ImageSave_Click()
{
    TPrintEngineState& E = PrintEngine;
    // While a save or open is under way, a second click on any of the three file handlers returns
    // at once.
    if (E.PreviewBusy)
        return;
    E.PreviewBusy = true;
    m_paintAttached = false;
    try {
        // The suggestion is the title's complete base name with .tvl, placed in the documents
        // folder. For example, a title "report.pdf" suggests ".../report.tvl".
        const QString suggested = documentsFolder() + QStringLiteral("/") +
                                  QFileInfo(PrintDef.Title).completeBaseName() + QStringLiteral(".tvl");
        const QString chosen = printDialogs().ChooseSaveFile(QStringLiteral("印刷（プレビュー）ファイルの保存 (*.tvl)"),
                                                             QStringLiteral("tvl"), suggested);
        const QFileInfo info(chosen);
        const QString folder = info.absolutePath();
        const QString base = info.completeBaseName();
        // An empty choice means the dialog was cancelled, and neither branch runs.
        if (!chosen.isEmpty() && !FitsCommandField(folder + QStringLiteral("/") + base)) {
            // The saved lines name their copies by this folder and name, which a line of
            // print data could not hold: nothing is saved.
            platform::MessageRequest r;
            r.kind = platform::MessageKind::Error;
            r.text = kPreviewSavePathText;
            r.buttons = {platform::MbOk};
            r.tag = QStringLiteral("PREVIEW.Text作成");
            platform::messageSink().show(r);
        } else if (!chosen.isEmpty()) {
            // The data file is read afresh and its four kinds of file-naming line are rewritten in
            // turn. The result is then written as Base.tvl in the chosen folder.
            Lines = LoadPrintFileLines(E.DataFileName);
            FixSavedLines(QStringLiteral("*FORMFILE="), folder, base);
            FixSavedLines(QStringLiteral("FORM;"), folder, base);
            FixSavedLines(QStringLiteral("IMAGE;"), folder, base);
            FixSavedLines(QStringLiteral("CHART;"), folder, base);
            SavePrintFileLines(folder + QStringLiteral("/") + base + QStringLiteral(".tvl"), Lines);
            // When the document has a form file, its lines are saved beside the data as Base.tvf.
            if (!E.FormFileName.isEmpty())
                SavePrintFileLines(folder + QStringLiteral("/") + base + QStringLiteral(".tvf"),
                                   LoadPrintFileLines(E.FormFileName));
        }
    } catch (const std::exception& e) {
        // A failure is only logged; the steps after the try still run, so the window is left
        // usable.
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PREVIEW.Text作成"), PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PREVIEW.Text作成:unknown error"));
    }
    // This tail runs after success, cancel and failure alike. It empties Lines, redoes the layout
    // and reattaches painting, and the busy flag drops before the repaint.
    Lines.clear();
    FormResize();
    m_paintAttached = true;
    E.PreviewBusy = false;
    repaintBox();
}

void TImageDispForm::reloadDocument()
{
    // The page count comes first so updateWherePage shows the new total. The orientation list is
    // then rebuilt from the new data file before ApplyPageOrientation uses it.
    SetTotalPages();
    updateWherePage();
    HensuuYomikomi(PrintEngine.FormFileName, 0, 0);
    OrientationList.clear();
    GetOrientationList(PrintEngine.DataFileName, PrintDef.Orientation, OrientationList);
    ApplyPageOrientation();
}

void TImageDispForm::ImageOpen_Click()
{
    TPrintEngineState& E = PrintEngine;
    if (E.PreviewBusy)
        return;
    E.PreviewBusy = true;
    m_paintAttached = false;
    try {
        const QString chosen = printDialogs().ChooseOpenFile(QStringLiteral("印刷（プレビュー）ファイルの読込 (*.tvl)"),
                                                             QStringLiteral("tvl"), documentsFolder());
        if (!chosen.isEmpty()) {
            // The document's settings are copied into the F fields before anything is read, so
            // ImageOpenCancel_Click can restore them. The copy is taken every time a file is
            // chosen, even when the file then proves not to be a preview file.
            FPAPERSIZE = PrintDef.PaperSize;
            FOUTPUTPAPER = PrintDef.OutPutPaper;
            FORIENTATION = PrintDef.Orientation;
            FTOPMARGIN = PrintDef.TMARGIN;
            FLEFTMARGIN = PrintDef.LMARGIN;
            FNETC1 = PrintDef.NETCOLOR1;
            FNETC2 = PrintDef.NETCOLOR2;
            FUSERC1 = PrintDef.UserColor1;
            FUSERC2 = PrintDef.UserColor2;
            FFORMPRINT = PrintDef.FORMPRINT;
            // A chosen name for which PrintFileExists is false does nothing more.
            if (PrintFileExists(chosen)) {
                Lines = LoadPrintFileLines(chosen);
                const std::optional<TPreviewFileHeader> header = ReadPreviewFileHeader(Lines);
                // ReadPreviewFileHeader gives no value when the lines are not a preview file.
                if (!header) {
                    platform::MessageRequest r;
                    r.kind = platform::MessageKind::Error;
                    r.text = QStringLiteral("[TARVELLO]印刷ファイルではありません。");
                    r.buttons = {platform::MbOk};
                    r.tag = QStringLiteral("PREVIEW.Text読込");
                    platform::messageSink().show(r);
                } else {
                    // A header that names a form file which does not exist leaves the document
                    // unchanged, and no message is shown.
                    if (header->FormFile.isEmpty() || PrintFileExists(header->FormFile)) {
                        // The preview file becomes the data file in hand, and its header replaces
                        // PrintDef's paper, orientation, margins, colours and form-print switch.
                        // The pages are then reloaded with those values.
                        E.DataFileName = chosen;
                        E.FormFileName = header->FormFile;
                        PrintDef.PaperSize = header->PaperSize;
                        PrintDef.OutPutPaper = header->OutputPaper;
                        PrintDef.Orientation = header->Orientation;
                        PrintDef.TMARGIN = header->TopMargin;
                        PrintDef.LMARGIN = header->LeftMargin;
                        PrintDef.NETCOLOR1 = header->NetColor1;
                        PrintDef.NETCOLOR2 = header->NetColor2;
                        PrintDef.UserColor1 = header->UserColor1;
                        PrintDef.UserColor2 = header->UserColor2;
                        PrintDef.FORMPRINT = header->FormPrint;
                        reloadDocument();
                        ImageOpenCancel->setEnabled(true);
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PREVIEW.Text読込"), PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PREVIEW.Text読込:unknown error"));
    }
    Lines.clear();
    FormResize();
    m_paintAttached = true;
    E.PreviewBusy = false;
    repaintBox();
}

void TImageDispForm::ImageOpenCancel_Click()
{
    TPrintEngineState& E = PrintEngine;
    if (E.PreviewBusy)
        return;
    // Unlike the save and open handlers, this one does not set the busy flag.
    try {
        ImageOpenCancel->setEnabled(false);
        // The document is back when the data file in view is another than the definition's:
        // the form files of both are often the same or none.
        if (E.DataFileName != PrintDef.DataFile) {
            // A definition form file of only blanks means no form file.
            E.FormFileName = PrintDef.FormFile.trimmed().isEmpty() ? QString() : PrintDef.FormFile;
            E.DataFileName = PrintDef.DataFile;
            PrintDef.PaperSize = FPAPERSIZE;
            PrintDef.OutPutPaper = FOUTPUTPAPER;
            PrintDef.Orientation = FORIENTATION;
            PrintDef.TMARGIN = FTOPMARGIN;
            PrintDef.LMARGIN = FLEFTMARGIN;
            PrintDef.NETCOLOR1 = FNETC1;
            PrintDef.NETCOLOR2 = FNETC2;
            PrintDef.UserColor1 = FUSERC1;
            PrintDef.UserColor2 = FUSERC2;
            PrintDef.FORMPRINT = FFORMPRINT;
            reloadDocument();
            // The layout and repaint happen only when a preview file was actually in view.
            FormResize();
            m_paintAttached = true;
            repaintBox();
        }
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PREVIEW.読込取消"), PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PREVIEW.読込取消:unknown error"));
    }
}
