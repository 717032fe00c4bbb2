// The preview files' reading, writing and save rewriting, apart from the preview window.

#include "print/PreviewFiles.h"

#include "common/EncodingDetection.h"
#include "common/TextFile.h"
#include "print/PrintDataFile.h"
#include "print/PrintError.h"
#include "print/TextRoutines.h"

#include <QFile>
#include <QFileInfo>

const QString kPreviewSavePathText = QStringLiteral("保存先のフォルダ名とファイル名には ; と \" を使えません。");

namespace {

int savedLineNumber(const QString& Line, int Index)
{
    return FieldToInt(GetField(Line, QStringLiteral(";"), Index), 0);
}

// A copy's name for a command line: refused when the line could not hold it.
QString fieldName(const QString& Name)
{
    if (!FitsCommandField(Name))
        throw EPrintError(QStringLiteral("PREVIEW.Text作成"), kPreviewSavePathText);
    return Name;
}

} // namespace

QStringList LoadPrintFileLines(const QString& Name)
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

QByteArray PrintFileBytes(const QStringList& Lines)
{
    QByteArray bytes;
    for (const QString& l : Lines)
        bytes += (l + kPrintDataLineEnd).toUtf8();
    // Readers take a file whose head looks like Shift_JIS for Shift_JIS; a UTF-8 text that
    // happens to look so gets the byte-order mark that settles it, or it would open garbled.
    if (detectBytesCodePage(bytes.left(kFileHeadLength)) == 932)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

void SavePrintFileLines(const QString& Name, const QStringList& Lines)
{
    QFile f(Name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EPrintError(QStringLiteral("PREVIEW.Text作成"), QStringLiteral("%1 に書き込めません。").arg(Name));
    const QByteArray bytes = PrintFileBytes(Lines);
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw EPrintError(QStringLiteral("PREVIEW.Text作成"), QStringLiteral("%1 に書き込めません。").arg(Name));
}

void FindPrintHeaderValue(const QStringList& Lines, const QString& Prefix, QString& Value)
{
    for (const QString& l : Lines) {
        if (l.startsWith(Prefix)) {
            Value = l.mid(Prefix.size()).trimmed();
            return;
        }
    }
}

std::optional<TPreviewFileHeader> ReadPreviewFileHeader(const QStringList& Lines)
{
    if (Lines.value(0).left(10) != kPrintDataMark)
        return std::nullopt;
    TPreviewFileHeader h;
    FindPrintHeaderValue(Lines, QStringLiteral("*FORMFILE="), h.FormFile);
    const auto value = [&Lines](const QString& Prefix, int Default) {
        QString text;
        FindPrintHeaderValue(Lines, Prefix, text);
        return FieldToInt(text, Default);
    };
    h.PaperSize = value(QStringLiteral("*PAPERSIZE="), 9);
    h.OutputPaper = value(QStringLiteral("*OUTPUTPAPER="), 9);
    h.Orientation = value(QStringLiteral("*ORIENTATION="), 0);
    h.TopMargin = value(QStringLiteral("*TOPMARGIN="), 0);
    h.LeftMargin = value(QStringLiteral("*LEFTMARGIN="), 0);
    h.NetColor1 = value(QStringLiteral("*NETC1="), 0);
    h.NetColor2 = value(QStringLiteral("*NETC2="), 0);
    h.UserColor1 = value(QStringLiteral("*USERC1="), 0);
    h.UserColor2 = value(QStringLiteral("*USERC2="), 0);
    QString formPrint;
    FindPrintHeaderValue(Lines, QStringLiteral("*FORMPRINT="), formPrint);
    h.FormPrint = formPrint == QStringLiteral("TRUE");
    return h;
}

QList<TPreviewFileCopy> RewriteSavedLines(QStringList& Lines, const QString& Key, const QString& Folder,
                                          const QString& Base, bool HasForm, bool HasChart)
{
    const QString sep = QStringLiteral("/");
    const QString semicolon = QStringLiteral(";");
    const QString word = Key.chopped(1);
    QStringList lines = Lines;
    QList<TPreviewFileCopy> copies;
    int count = 0;
    for (QString& line : lines) {
        if (Key == QLatin1String("*FORMFILE=")) {
            if (line.left(10) != Key)
                continue;
            // The line names the form copy this save writes, so that the file opens again
            // under whatever name it was saved.
            line = HasForm ? Key + Folder + sep + Base + QStringLiteral(".tvf") : Key;
            break;
        }
        if (CommandWord(NormalizeCommandLine(line)) != word)
            continue;
        // The fields as the interpreter reads them, double quotes gone.
        const QString read = NormalizeCommandLine(line);
        if (Key == QLatin1String("FORM;")) {
            ++count;
            const QString name =
                fieldName(Folder + sep + Base + QStringLiteral("_") + QStringLiteral("FORMAT-%1.tvf").arg(count));
            copies << TPreviewFileCopy{GetField(read, semicolon, 1), name};
            // Joined, not formatted: a "%1" in the folder or the flag stays as it is.
            line = QStringLiteral("FORM;") + name + QLatin1Char(';') + GetField(line, semicolon, 2) + QLatin1Char(';') +
                   QString::number(savedLineNumber(read, 3)) + QLatin1Char(';') +
                   QString::number(savedLineNumber(read, 4)) + QLatin1Char(';');
        } else if (Key == QLatin1String("IMAGE;")) {
            const QString source = GetField(read, semicolon, 5);
            const QString name = fieldName(Folder + sep + Base + QStringLiteral("_") + QFileInfo(source).fileName());
            copies << TPreviewFileCopy{source, name};
            line = QStringLiteral("IMAGE;%1;%2;%3;%4;%5;0;")
                       .arg(savedLineNumber(read, 1))
                       .arg(savedLineNumber(read, 2))
                       .arg(savedLineNumber(read, 3))
                       .arg(savedLineNumber(read, 4))
                       .arg(name);
        } else if (Key == QLatin1String("CHART;")) {
            // Without a chart to save, the line stays a chart line.
            if (!HasChart)
                break;
            const QString name = fieldName(Folder + sep + Base + QStringLiteral("_CHART.WMF"));
            copies << TPreviewFileCopy{QString(), name};
            line = QStringLiteral("IMAGE;%1;%2;%3;%4;%5;0;")
                       .arg(savedLineNumber(read, 2))
                       .arg(savedLineNumber(read, 3))
                       .arg(savedLineNumber(read, 4))
                       .arg(savedLineNumber(read, 5))
                       .arg(name);
            break;
        }
    }
    Lines = lines;
    return copies;
}
