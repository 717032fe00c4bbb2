// The preview window's preview files: saving the document with copies of its form, sub-forms,
// pictures and chart into one folder, opening such a file in place of the document, and going
// back to the document.

#include "print/ImageDispForm.h"

#include "common/EncodingDetection.h"
#include "common/TextFile.h"
#include "platform/MessageSink.h"
#include "print/ChartPanels.h"
#include "print/FormFields.h"
#include "print/PageServices.h"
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

QStringList loadLines(const QString& Name)
{
    TextFile f;
    assignTextDetected(f, Name);
    f.Reset();
    QStringList lines;
    while (!f.Eof())
        lines << f.ReadLn();
    f.Close();
    return lines;
}

void saveLines(const QString& Name, const QStringList& Lines)
{
    QFile f(Name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EPrintError(QStringLiteral("PREVIEW.Text作成"), QStringLiteral("%1 に書き込めません。").arg(Name));
    QByteArray bytes;
    for (const QString& l : Lines)
        bytes += (l + kPrintDataLineEnd).toUtf8();
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw EPrintError(QStringLiteral("PREVIEW.Text作成"), QStringLiteral("%1 に書き込めません。").arg(Name));
}

void copyReplacing(const QString& From, const QString& To)
{
    if (QFileInfo(From).absoluteFilePath() == QFileInfo(To).absoluteFilePath())
        return;
    QFile::remove(To);
    QFile::copy(From, To);
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

bool chartAvailable() { return ChartHost && ChartHost->Panels[0]; }

int num(const QString& Line, int Index) { return FieldToInt(GetField(Line, QStringLiteral(";"), Index), 0); }

} // namespace

void TImageDispForm::FindHeaderValue(const QString& Prefix, QString& Value) const
{
    for (const QString& l : Lines) {
        if (l.startsWith(Prefix)) {
            Value = l.mid(Prefix.size()).trimmed();
            return;
        }
    }
}

void TImageDispForm::FixSavedLines(const QString& Key, const QString& Folder, const QString& Base)
{
    const QString sep = QStringLiteral("/");
    int count = 0;
    for (QString& line : Lines) {
        if (Key == QLatin1String("*FORMFILE=")) {
            if (line.left(10) != Key)
                continue;
            // The line names the form copy this save writes, so that the file opens again
            // under whatever name it was saved.
            line = PrintEngine.FormFileName.isEmpty() ? Key : Key + Folder + sep + Base + QStringLiteral(".tvf");
            return;
        }
        if (!line.startsWith(Key))
            continue;
        if (Key == QLatin1String("FORM;")) {
            ++count;
            const QString name = Folder + sep + Base + QStringLiteral("_") + QStringLiteral("FORMAT-%1.tvf").arg(count);
            copyReplacing(GetField(line, QStringLiteral(";"), 1), name);
            line = QStringLiteral("%1;%2;%3;%4;%5;")
                       .arg(QStringLiteral("FORM"), name, GetField(line, QStringLiteral(";"), 2))
                       .arg(num(line, 3))
                       .arg(num(line, 4));
        } else if (Key == QLatin1String("IMAGE;")) {
            const QString source = GetField(line, QStringLiteral(";"), 5);
            const QString name = Folder + sep + Base + QStringLiteral("_") + QFileInfo(source).fileName();
            copyReplacing(source, name);
            line = QStringLiteral("IMAGE;%1;%2;%3;%4;%5;0;")
                       .arg(num(line, 1))
                       .arg(num(line, 2))
                       .arg(num(line, 3))
                       .arg(num(line, 4))
                       .arg(name);
        } else if (Key == QLatin1String("CHART;")) {
            // Without a chart to save, the line stays a chart line.
            if (!chartAvailable())
                return;
            const QString name = Folder + sep + Base + QStringLiteral("_CHART.WMF");
            SaveChartMetafile(name);
            line = QStringLiteral("IMAGE;%1;%2;%3;%4;%5;0;")
                       .arg(num(line, 2))
                       .arg(num(line, 3))
                       .arg(num(line, 4))
                       .arg(num(line, 5))
                       .arg(name);
            return;
        }
    }
}

void TImageDispForm::ImageSave_Click()
{
    TPrintEngineState& E = PrintEngine;
    if (E.PreviewBusy)
        return;
    E.PreviewBusy = true;
    m_paintAttached = false;
    try {
        const QString suggested = documentsFolder() + QStringLiteral("/") +
                                  QFileInfo(PrintDef.Title).completeBaseName() + QStringLiteral(".tvl");
        const QString chosen = printDialogs().ChooseSaveFile(QStringLiteral("印刷（プレビュー）ファイルの保存 (*.tvl)"),
                                                             QStringLiteral("tvl"), suggested);
        if (!chosen.isEmpty()) {
            Lines = loadLines(E.DataFileName);
            const QFileInfo info(chosen);
            const QString folder = info.absolutePath();
            const QString base = info.completeBaseName();
            FixSavedLines(QStringLiteral("*FORMFILE="), folder, base);
            FixSavedLines(QStringLiteral("FORM;"), folder, base);
            FixSavedLines(QStringLiteral("IMAGE;"), folder, base);
            FixSavedLines(QStringLiteral("CHART;"), folder, base);
            saveLines(folder + QStringLiteral("/") + base + QStringLiteral(".tvl"), Lines);
            if (!E.FormFileName.isEmpty())
                saveLines(folder + QStringLiteral("/") + base + QStringLiteral(".tvf"), loadLines(E.FormFileName));
        }
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("%1:%2").arg(QStringLiteral("PREVIEW.Text作成"), PrintErrorText(e)));
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PREVIEW.Text作成:unknown error"));
    }
    Lines.clear();
    FormResize();
    m_paintAttached = true;
    E.PreviewBusy = false;
    repaintBox();
}

void TImageDispForm::reloadDocument()
{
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
            if (PrintFileExists(chosen)) {
                Lines = loadLines(chosen);
                if (Lines.value(0).left(10) != kPrintDataMark) {
                    platform::MessageRequest r;
                    r.kind = platform::MessageKind::Error;
                    r.text = QStringLiteral("[TARVELLO]印刷ファイルではありません。");
                    r.buttons = {platform::MbOk};
                    r.tag = QStringLiteral("PREVIEW.Text読込");
                    platform::messageSink().show(r);
                } else {
                    QString form;
                    FindHeaderValue(QStringLiteral("*FORMFILE="), form);
                    if (form.isEmpty() || PrintFileExists(form)) {
                        E.DataFileName = chosen;
                        E.FormFileName = form;
                        const auto value = [this](const QString& Prefix, int Default) {
                            QString text;
                            FindHeaderValue(Prefix, text);
                            return FieldToInt(text, Default);
                        };
                        PrintDef.PaperSize = value(QStringLiteral("*PAPERSIZE="), 9);
                        PrintDef.OutPutPaper = value(QStringLiteral("*OUTPUTPAPER="), 9);
                        PrintDef.Orientation = value(QStringLiteral("*ORIENTATION="), 0);
                        PrintDef.TMARGIN = value(QStringLiteral("*TOPMARGIN="), 0);
                        PrintDef.LMARGIN = value(QStringLiteral("*LEFTMARGIN="), 0);
                        PrintDef.NETCOLOR1 = value(QStringLiteral("*NETC1="), 0);
                        PrintDef.NETCOLOR2 = value(QStringLiteral("*NETC2="), 0);
                        PrintDef.UserColor1 = value(QStringLiteral("*USERC1="), 0);
                        PrintDef.UserColor2 = value(QStringLiteral("*USERC2="), 0);
                        QString formPrint;
                        FindHeaderValue(QStringLiteral("*FORMPRINT="), formPrint);
                        PrintDef.FORMPRINT = formPrint == QStringLiteral("TRUE");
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
    try {
        ImageOpenCancel->setEnabled(false);
        // The document is back when the data file in view is another than the definition's:
        // the form files of both are often the same or none.
        if (E.DataFileName != PrintDef.DataFile) {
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
