// The print document writer's life: properties and their rules, the document (open, header,
// pages, close), the hand-over to the preview or the printer, and the small utilities.

#include "print/Tarvello.h"

#include "common/RtlFormat.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"
#include "print/ImageDispForm.h"
#include "print/PrintDataFile.h"
#include "print/PrintEngine.h"
#include "print/PrintJob.h"
#include "print/PrinterObject.h"
#include "print/QtPrinterBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

namespace {

// The hand-over used unless replaceTarvelloHandOver installs another one: preview and print go to
// the program's preview and print job.
class TProgramHandOver : public TTarvelloHandOver {
public:
    int Preview(TTarvelloDEF& Def) override { return StartPreview(&Def); }
    int Print(TTarvelloDEF& Def) override { return StartPrintJob(&Def); }
};

TTarvelloHandOver* gHandOver = nullptr;

TTarvelloHandOver& handOver()
{
    static TProgramHandOver program;
    // An installed hand-over takes precedence. nullptr returns to the program's own.
    return gHandOver ? *gHandOver : program;
}

std::function<QDate()> gToday;

// A clock installed through setTarvelloToday supplies the header date; otherwise the system date
// is used.
QDate today() { return gToday ? gToday() : QDate::currentDate(); }

// The local form of a path the writer was given (a stored drive path or a local one).
QString localOf(const QString& Path)
{
    const std::optional<QString> local = platform::toLocalPath(Path);
    // An empty result means the path could not be mapped, and callers treat it as failure.
    return local ? *local : QString();
}

// The folder part of a path, without its trailing delimiter ("/" or "\").
QString folderOf(const QString& Path)
{
    const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    // The last delimiter of either kind decides the cut, and a root keeps its delimiter. For
    // example, "/x.dat" gives "/", "C:\a\b.dat" gives "C:\a", and "b.dat" gives "".
    return cut < 0 ? QString() : Path.left(cut == 0 ? 1 : cut);
}

QString baseNameOf(const QString& Path)
{
    const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    // Without a delimiter the cut is -1, so the whole path is returned.
    return Path.mid(cut + 1);
}

// The installed fonts: the list the interpreter keeps, once the engine has started; before
// that what the font database says.
QStringList installedFonts()
{
    if (!PrintEngine.FontLists.AllFonts.isEmpty())
        return PrintEngine.FontLists.AllFonts;
    // Without a QGuiApplication the list is empty instead of a font database query.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::families();
}

void removeQuietly(const QString& Path)
{
    // Only an existing regular file is removed, and a failed removal is ignored.
    if (!Path.isEmpty() && QFileInfo(Path).isFile())
        QFile::remove(Path);
}

// Any alignment other than left or centre counts as right (2).
int alignmentNumber(TAlignment A) { return A == TAlignment::taLeftJustify ? 0 : A == TAlignment::taCenter ? 1 : 2; }

} // namespace

void replaceTarvelloHandOver(TTarvelloHandOver* HandOver) { gHandOver = HandOver; }

void setTarvelloToday(std::function<QDate()> Today) { gToday = std::move(Today); }

QString TarvelloTempFolder()
{
    const QString env = qEnvironmentVariable("TEMP");
    // TEMP is used only when it names an existing folder.
    if (!env.isEmpty() && QFileInfo(env).isDir())
        return env;
    return QDir::tempPath();
}

TTarvello::TTarvello(QObject* AOwner) : QObject(AOwner)
{
    // An empty name picks the installed OCR face or the fixed fallback (see SetOcrFontName).
    SetOcrFontName(QString());
    PrinterNum = -1;
    // A document to print: the engine is needed from here on (its printer device below).
    PrintEngineReadyNow();
    // PrinterNum stays -1 when there are no printers, when the engine reports a default-printer
    // error, or when selecting throws. printerIndex may select the default printer as it reads it.
    try {
        platform::PrinterObject& printer = platform::printerObject();
        if (!printer.printers().isEmpty()) {
            const bool noDefault = PrintEngine.VdbPrint && PrintEngine.VdbPrint->DefPrintErr();
            if (!noDefault)
                PrinterNum = printer.printerIndex();
        }
    } catch (const std::exception&) {
        PrinterNum = -1;
    }
}

TTarvello::~TTarvello()
{
    // The destructor closes an open document without the flush check that EndDoc makes.
    if (FFile)
        FFile->close();
}

// --- Properties --------------------------------------------------------------------------------

void TTarvello::SetCopie(int AValue)
{
    // Out-of-range values are ignored and the previous value stays. The other setters here follow
    // the same rule, except SetColorMode.
    if (AValue >= 1 && AValue <= 99)
        FCopie = AValue;
}

void TTarvello::SetZoom(int AValue)
{
    if (AValue >= 5 && AValue <= 20)
        FZoom = AValue;
}

void TTarvello::SetScale(int AValue)
{
    if (AValue >= 50 && AValue <= 150)
        FScale = AValue;
}

void TTarvello::SetPrintQuality(int AValue)
{
    if (AValue >= -4 && AValue <= -1)
        FPrintQuality = AValue;
}

// Unlike the others, an out-of-range colour mode resets to 0 (the printer's own).
void TTarvello::SetColorMode(int AValue) { FColorMode = (AValue >= 0 && AValue <= 2) ? AValue : 0; }

void TTarvello::SetDuplex(int AValue)
{
    if (AValue >= 1 && AValue <= 3)
        FDuplex = AValue;
}

void TTarvello::SetCollate(int AValue)
{
    if (AValue == 0 || AValue == 1)
        FCollate = AValue;
}

namespace {

// Two forms are accepted. An offset of -50..50 gives 1000 plus the offset, so -20 gives 980. An
// absolute 950..1050 is kept as it is. Anything else, 200 for example, gives 1000.
int ratioRule(int AValue)
{
    if (AValue >= -50 && AValue <= 50)
        return 1000 + AValue;
    if (AValue >= 950 && AValue <= 1050)
        return AValue;
    return 1000;
}

} // namespace

void TTarvello::SetVRATIO(int AValue) { FVRatio = ratioRule(AValue); }

void TTarvello::SetHRATIO(int AValue) { FHRatio = ratioRule(AValue); }

void TTarvello::SetPageBangoFormat(const QString& AValue)
{
    // Placeholders are counted case-insensitively, so "P%d of %D" counts 2. The count is stored
    // even when the format is then rejected.
    const int count = static_cast<int>(AValue.toUpper().count(QStringLiteral("%D")));
    FPageBangoParamCount = count;
    bool ok = false;
    if (count == 1 || count == 2) {
        // The caller's text is tried with the runtime's formatter, which refuses what its
        // arguments cannot fill instead of reading beyond them.
        try {
            if (count == 1)
                rtl::format(AValue, {1});
            else
                rtl::format(AValue, {1, 1});
            ok = true;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok) {
        FPageBangoFormat = AValue;
    } else {
        PageBango = false;
        FPageBangoFormat = QStringLiteral("(%d/%d)");
    }
}

void TTarvello::SetOcrFontName(const QString& AValue)
{
    const QStringList fonts = installedFonts();
    const auto installed = [&](const QString& Name) { return fonts.contains(Name, Qt::CaseInsensitive); };
    // A name given explicitly is taken only when it is installed, compared case-insensitively.
    // Otherwise the previous name stays.
    if (!AValue.isEmpty()) {
        if (installed(AValue))
            FOcrFontName = AValue;
        return;
    }
    const QString ocr = InstalledOcrFace(fonts);
    FOcrFontName = ocr.isEmpty() ? QStringLiteral(u"ＭＳ ゴシック") : ocr;
}

// --- The document ------------------------------------------------------------------------------

QString TTarvello::dataFolder() const { return folderOf(DataFile); }

QString TTarvello::GetTempFile(const QString& TMPPATH)
{
    const QString folder = TMPPATH.isEmpty() ? TarvelloTempFolder() : TMPPATH;
    const QString local = localOf(folder);
    // The folder must map to an existing local folder, or ENOENT is raised.
    if (local.isEmpty() || !QFileInfo(local).isDir())
        throw platform::OsError(
            QStringLiteral("Cannot create a temporary file: the folder \"%1\" does not exist.").arg(folder), folder,
            ENOENT);
    const QString dir = QDir(local).absolutePath();
    // A number the system picks, then the next free one, as the system's own naming does.
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 i = 0; i < 0xFFFF; ++i) {
        // n walks through every number 1..0xFFFF once and wraps. From start 0xFFFF, i = 0 gives
        // 0xFFFF and i = 1 gives 1. The name is the number in uppercase hex, such as
        // "~TV1A2B.TMP".
        const quint32 n = (start + i - 1) % 0xFFFF + 1;
        const QString path = dir + QStringLiteral("/~TV") + QString::number(n, 16).toUpper() + QStringLiteral(".TMP");
        if (QFileInfo::exists(path))
            continue;
        QFile f(path);
        // NewOnly fails on an existing file, so a name taken in the meantime is never reused. The
        // empty file created here stays, and its path is returned.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (QFileInfo::exists(path))
            continue; // made by someone else in the meantime
        // The name is free but cannot be created, so EACCES is raised. Once all 0xFFFF names have
        // been tried, EEXIST follows.
        throw platform::OsError(
            QStringLiteral("Cannot create a temporary file in \"%1\". %2").arg(folder, f.errorString()), folder,
            EACCES);
    }
    throw platform::OsError(
        QStringLiteral("Cannot create a temporary file in \"%1\": no unique name is left.").arg(folder), folder,
        EEXIST);
}

void TTarvello::BeginDoc(bool DataFile_ReName)
{
    // An open document is closed first, and EndDoc may throw before anything new is opened.
    if (FFile)
        EndDoc();
    if (DocTitle.isEmpty())
        DocTitle = QFileInfo(baseNameOf(DataFile)).completeBaseName();
    if (DataFile_ReName)
        DataFile = GetTempFile(dataFolder());

    const QString local = localOf(DataFile);
    auto file = std::make_unique<QFile>(local);
    if (local.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // A temp file created for this call is removed when it cannot be opened.
        if (DataFile_ReName)
            removeQuietly(local);
        throw platform::OsError::openFailed(DataFile,
                                            local.isEmpty() ? QStringLiteral("No such folder.") : file->errorString());
    }
    FFile = std::move(file);
    FHeaderWritten = false;
    try {
        DataHeader();
    } catch (...) {
        FFile->close();
        FFile.reset();
        QFile::remove(local);
        throw;
    }
}

void TTarvello::DataHeader()
{
    if (!FFile)
        throw platform::OsError(QStringLiteral("File not open (I/O error 103)."), DataFile, EBADF);
    // The header is written once per document. Repeat calls do nothing, and the properties are
    // read at the moment of the first call.
    if (FHeaderWritten)
        return;
    TPrintDataHeader h;
    h.Path = dataFolder();
    h.Date = today();
    h.Title = Title;
    h.FormFile = FormFile;
    h.PaperSize = PaperSize;
    h.OutputPaper = OutPutPaper;
    h.Orientation = Orientation;
    h.TopMargin = TopMargin;
    h.LeftMargin = LeftMargin;
    h.FormTopMargin = FormTopMargin;
    h.FormLeftMargin = FormLeftMargin;
    h.NetColor1 = NetColor1;
    h.NetColor2 = NetColor2;
    h.UserColor1 = UserColor1;
    h.UserColor2 = UserColor2;
    h.FormPrint = PrintFom;
    h.Copies = FCopie;
    h.PageNoSwitch = PageBango;
    h.PageNoLeft = PageBangoLeft;
    h.PageNoTop = PageBangoTop;
    h.PageNoAlignment = alignmentNumber(PageBangoAlignment);
    h.PageNoFormat = FPageBangoFormat;
    const QByteArray bytes = PrintDataHeaderBytes(h);
    if (FFile->write(bytes) != bytes.size())
        throw platform::OsError(QStringLiteral("Cannot write \"%1\". %2").arg(DataFile, FFile->errorString()), DataFile,
                                EIO);
    FHeaderWritten = true;
}

void TTarvello::EndDoc()
{
    if (!FFile)
        return;
    // The flush result and error text are captured before close. The document is closed and its
    // state cleared even when the flush failed, and the error is raised only afterwards.
    const bool flushed = FFile->flush();
    const QString reason = FFile->errorString();
    FFile->close();
    FFile.reset();
    FHeaderWritten = false;
    if (!flushed)
        throw platform::OsError(QStringLiteral("Cannot write \"%1\". %2").arg(DataFile, reason), DataFile, EIO);
}

void TTarvello::writeLine(const QString& Line)
{
    if (!FFile)
        throw platform::OsError(QStringLiteral("File not open (I/O error 103)."), DataFile, EBADF);
    // Each line is written as UTF-8 with kPrintDataLineEnd appended. A short write raises EIO.
    const QByteArray bytes = (Line + kPrintDataLineEnd).toUtf8();
    if (FFile->write(bytes) != bytes.size())
        throw platform::OsError(QStringLiteral("Cannot write \"%1\". %2").arg(DataFile, FFile->errorString()), DataFile,
                                EIO);
}

void TTarvello::writeCommand(const QStringList& Fields)
{
    QString line;
    // Every field, the last included, is followed by ';'. Fields that PrintDataHeaderValue leaves
    // unchanged, such as "A" and "1", give "A;1;".
    for (const QString& f : Fields)
        line += PrintDataHeaderValue(f) + QLatin1Char(';');
    writeLine(line);
}

void TTarvello::Ejectpage()
{
    // The page is counted before its end is written.
    ++PageNo;
    // A nonzero BlankPage puts a one-unit box on the page before the page end.
    if (BlankPage != 0)
        Box(100, 100, 101, 101, 0, 0, QStringLiteral(u"黒"), QStringLiteral(u"白"), 1);
    writeLine(QStringLiteral("E;"));
}

// --- Hand-over ---------------------------------------------------------------------------------

void TTarvello::fillDefinition(TTarvelloDEF& D, bool ForPrint) const
{
    D.DataFile = DataFile;
    D.FormFile = FormFile;
    D.Title = Title;
    // The document title falls back in order to the DocTitle, then Title, then "TARVELLO-"
    // followed by the format version.
    D.DocTitlet = !DocTitle.isEmpty() ? DocTitle
                  : !Title.isEmpty()  ? Title
                                      : QStringLiteral("TARVELLO-") + PrintDataVersion;
    D.OcrGreen = OcrGreen;
    D.OcrBlue = OcrBlue;
    D.OcrPink = OcrPink;
    D.OcrBrown = OcrBrown;
    D.OcrOrange = OcrOrange;
    D.OcrViolet = OcrViolet;
    D.OcrPurple = OcrPurple;
    D.Orientation = Orientation;
    D.PaperSize = PaperSize;
    D.OutPutPaper = OutPutPaper;
    D.PaperName = PaperName;
    D.LMARGIN = LeftMargin;
    D.TMARGIN = TopMargin;
    // The even-page margin is handed over relative to the left margin, and 0 means none. Left 150
    // with EvenLeft 200 gives 50.
    D.ELMARGIN = EvenLeftMargin != 0 ? EvenLeftMargin - LeftMargin : 0;
    D.LHOSEI = LeftCorrect;
    D.THOSEI = TopCorrect;
    D.FORM_LHOSEI = FormLeftMargin;
    D.FORM_THOSEI = FormTopMargin;
    D.FORMPRINT = PrintFom;
    D.ShowDLG = PrnDlg;
    D.Copies = FCopie;
    D.PRINTERNUM = PrinterNum;
    D.NETCOLOR1 = NetColor1;
    D.NETCOLOR2 = NetColor2;
    D.UserColor1 = UserColor1;
    D.UserColor2 = UserColor2;
    D.Zoom = FZoom;
    D.SizeChange = SizeChange;
    D.ImageOut = ImageOut;
    D.ModeSw = ModeSw;
    D.PaperLength = PaperLength;
    D.PaperWidth = PaperWidth;
    D.Scale = FScale;
    D.PrintQuality = FPrintQuality;
    D.Color = FColorMode;
    D.Duplex = FDuplex;
    D.Collate = FCollate;
    D.V_RATIO = FVRatio;
    D.H_RATIO = FHRatio;
    D.CurrentPage = CurrentPage;
    D.GrayScale = GrayScale;
    D.PageBango.Switch = PageBango;
    D.PageBango.Left = PageBangoLeft;
    D.PageBango.Top = PageBangoTop;
    D.PageBango.Format = FPageBangoFormat;
    D.PageBango.ParamCount = FPageBangoParamCount;
    D.PageBango.FontName = PageBangoFontName;
    D.PageBango.FontSize = PageBangoFontSize;
    D.PageBango.Alignment = alignmentNumber(PageBangoAlignment);
    // A PDF file name moves printing to the virtual printer, found by its name. If the lookup
    // fails, PRINTERNUM stays as set.
    if (ForPrint) {
        D.PdfFileName = PdfFileName;
        if (!PdfFileName.isEmpty()) {
            try {
                const qsizetype pdf = platform::printerObject().printers().indexOf(platform::kPdfPrinterName);
                if (pdf >= 0)
                    D.PRINTERNUM = static_cast<int>(pdf);
            } catch (const std::exception&) {
            }
        }
    } else {
        // Only the preview receives the paper buttons.
        D.PrevPaperButton = PrevPaperButton;
        D.NextPaperButton = NextPaperButton;
    }
}

void TTarvello::afterHandOver(const TTarvelloDEF& Def, bool /*ForPrint*/)
{
    if (DelFile) {
        // DelFile removes the data file and a CHART.WMF beside it. The folder is taken from the
        // definition's data path, joined with a backslash.
        removeQuietly(localOf(DataFile));
        const QString folder = folderOf(Def.DataFile);
        if (!folder.isEmpty())
            removeQuietly(localOf(folder + QStringLiteral("\\CHART.WMF")));
    }
    // The printer and copies the operator may have changed come back for the next run.
    try {
        platform::PrinterObject& printer = platform::printerObject();
        // printerIndex may select the default printer. It throws when there is none, which the
        // catch below absorbs.
        const int index = printer.printerIndex();
        const int copies = printer.copies();
        PrintDef.PRINTERNUM = index;
        PrintDef.Copies = copies;
        PrinterNum = index;
        FCopie = copies;
    } catch (const std::exception&) {
        // No printer: what was set stays.
    }
    // The page numbers, title and PDF name are cleared, so each document must set them again.
    PageBango = false;
    DocTitle.clear();
    PdfFileName.clear();
}

bool TTarvello::Preview()
{
    if (FFile)
        EndDoc();
    // The preview works on the process-wide PrintDef, so what is filled here stays there after the
    // preview.
    fillDefinition(PrintDef, false);
    // An engine that is not ready counts as a cancelled preview (0), and afterHandOver still runs.
    FPreviewCloseNum = PrintEngineReadyNow() ? handOver().Preview(PrintDef) : 0;
    afterHandOver(PrintDef, false);
    return FPreviewCloseNum != 0;
}

bool TTarvello::PrintOut()
{
    if (FFile)
        EndDoc();
    // Printing starts from a fresh definition rather than PrintDef. Members that fillDefinition
    // does not set stay at zero or empty, BINNUM for example.
    TTarvelloDEF def;
    fillDefinition(def, true);
    const int result = PrintEngineReadyNow() ? handOver().Print(def) : 0;
    // Any nonzero result from the print job counts as success.
    FPreviewCloseNum = result != 0 ? 1 : 0;
    afterHandOver(def, true);
    return FPreviewCloseNum != 0;
}

// --- Utilities ---------------------------------------------------------------------------------

std::uint32_t TTarvello::DevModeMemberTest(std::uint32_t Member)
{
    static const std::uint32_t kMembers[] = {1,       2,       4,        8,        16,      256,    512,
                                             1024,    2048,    4096,     8192,     0x4000,  0x8000, 0x10000,
                                             0x40000, 0x80000, 0x100000, 0x200000, 0x400000};
    // Only a value from this list is tested. Any other value, a combination of two flags included,
    // gives 0.
    if (std::find(std::begin(kMembers), std::end(kMembers), Member) == std::end(kMembers))
        return 0;
    try {
        // This may select the default printer. With no printer the result is 0.
        return platform::printerObject().deviceMode().dmFields & Member;
    } catch (const std::exception&) {
        return 0;
    }
}

// The value is formatted as a colour text of the print data file.
QString TTarvello::Int2Hex(int Val) { return PrintDataColorText(static_cast<TColor>(Val)); }

void TTarvello::SetPageBango(int X, int Y, const QString& PageFormat, const QString& FontName, int FontSize,
                             TAlignment Alignment)
{
    // The switch is turned on before the format is set, because SetPageBangoFormat turns it back
    // off when it rejects the format.
    PageBango = true;
    PageBangoLeft = X;
    PageBangoTop = Y;
    SetPageBangoFormat(PageFormat);
    PageBangoFontName = FontName;
    PageBangoFontSize = FontSize;
    PageBangoAlignment = Alignment;
}
