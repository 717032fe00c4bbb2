// Page, paper and ratio services of the print engine.

#include "print/PageServices.h"

#include "common/EncodingDetection.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "print/PrintDataFile.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"

#include <QFileInfo>

#include <cmath>

// An empty name returns false with no box. A name that toLocalPath cannot map, or that is not a
// regular file, shows "<Name> が見つかりません。" and returns false. On success, F holds the text loaded by
// assignTextDetected, read from its start.
bool OpenPrintFile(TextFile& F, const QString& Name)
{
    if (Name.isEmpty())
        return false;
    const std::optional<QString> local = platform::toLocalPath(Name);
    const QString full = local ? QFileInfo(*local).absoluteFilePath() : QString();
    if (full.isEmpty() || !QFileInfo(full).isFile()) {
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Error;
        r.text = QStringLiteral("<") + Name + QStringLiteral("> が見つかりません。");
        r.buttons = {platform::MbOk};
        r.tag = QStringLiteral("OpenPrintFile");
        platform::messageSink().show(r);
        return false;
    }
    assignTextDetected(F, full);
    F.Reset();
    return true;
}

// Reads lines up to and including the first page-end line, and returns true only when such a line
// ended the page. Lines may be null to skip a page without keeping it.
bool ReadPrintPage(TextFile& F, QStringList* Lines)
{
    while (!F.Eof()) {
        const QString line = F.ReadLn();
        if (Lines)
            *Lines << line;
        if (IsPageEndLine(line))
            return true;
    }
    return false;
}

// Returns true when any non-blank line remains, so trailing blank lines never make another page.
bool PageFollows(const TextFile& F)
{
    // A look ahead on a copy: the text is shared, only the read position is the copy's own.
    TextFile ahead = F;
    while (!ahead.Eof())
        if (!ahead.ReadLn().trimmed().isEmpty())
            return true;
    return false;
}

// A page counts as blank when it has no lines, or when its single line contains ORIENTATION or
// LINE anywhere in it.
bool IsBlankPage(const QStringList& Lines)
{
    return Lines.isEmpty() || (Lines.size() == 1 && (Lines.first().contains(QLatin1String("ORIENTATION")) ||
                                                     Lines.first().contains(QLatin1String("LINE"))));
}

// Leaves F at the start of page N. N at or below 1 reads nothing and returns true. For example,
// with 3 pages, N 5 and Wrap set, the last page is found at page 3, N becomes 4 % 3 + 1 = 2, and
// one page is skipped from the start.
bool SkipToPage(TextFile& F, int N, bool Wrap)
{
    int page = 1;
    while (page < N) {
        ReadPrintPage(F, nullptr);
        if (PageFollows(F)) {
            ++page;
            continue;
        }
        // Page `page` was the last: without Wrap there is no page N; with it the file serves
        // its pages again, from page ((N - 1) mod page) + 1.
        if (!Wrap)
            return false;
        F.Reset();
        N = (N - 1) % page + 1;
        page = 1;
    }
    return true;
}

// Counts pages, and with Collect it rebuilds PageNumberList. With numbering there is one entry per
// page: "0" for a blank page, else a running number. For example, text, blank, text gives
// "1","0","2" and NumberedPages 2.
int CountPages(const QString& FileName, bool Collect)
{
    if (Collect)
        PrintEngine.PageNumberList.clear();
    int n = 1;
    int pages = 0;
    const bool numbering = Collect && PrintDef.PageBango.Switch;
    const auto addEntry = [&](const QStringList& Lines) {
        if (IsBlankPage(Lines)) {
            PrintEngine.PageNumberList << QStringLiteral("0");
        } else {
            PrintEngine.PageNumberList << QString::number(n);
            ++n;
        }
    };
    try {
        TextFile f;
        if (OpenPrintFile(f, FileName)) {
            do {
                QStringList lines;
                // The page-end line is dropped so that it does not stop a page from counting as
                // blank.
                if (ReadPrintPage(f, &lines))
                    lines.removeLast();
                ++pages;
                if (numbering)
                    addEntry(lines);
            } while (PageFollows(f));
            f.Close();
        }
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("ImageOut.CountPages:") + PrintErrorText(e));
    }
    // A missing or empty file still counts as one page, so the result is never below 1.
    // SetTotalPages relies on this when it divides by the form count.
    if (pages == 0) {
        pages = 1;
        if (numbering)
            addEntry({});
    }
    // Without numbering, the list holds a single "0" and NumberedPages is 0.
    if (Collect && !numbering)
        PrintEngine.PageNumberList << QStringLiteral("0");
    if (Collect)
        PrintEngine.NumberedPages = n - 1;
    return pages;
}

void SetTotalPages()
{
    const int a = CountPages(PrintEngine.FormFileName, false);
    const int b = CountPages(PrintEngine.DataFileName, true);
    // Data pages are rounded up to whole form cycles. For example, form 3 and data 7 give 7 + (3 -
    // 1) = 9. When the form has at least as many pages as the data, the form's count is the total.
    if (a < b)
        PrintEngine.TotalPages = (b % a == 0) ? b : b + (a - b % a);
    else
        PrintEngine.TotalPages = a;
    PrintEngine.PreviewPage = 1;
}

// Adds one entry per page. Lines starting with '*' are skipped, and the last ORIENTATION line on a
// page wins. A file that cannot be opened gives the single entry Default.
void GetOrientationList(const QString& FileName, int Default, QStringList& Result)
{
    bool any = false;
    try {
        TextFile f;
        if (OpenPrintFile(f, FileName)) {
            do {
                QStringList lines;
                ReadPrintPage(f, &lines);
                int current = Default;
                for (const QString& line : lines) {
                    if (line.startsWith(QLatin1Char('*')))
                        continue;
                    TFieldCursor cursor(line);
                    if (cursor.FirstField().trimmed() == QStringLiteral("ORIENTATION"))
                        current = FieldToInt(cursor.NextField().trimmed(), Default);
                }
                Result << QString::number(current);
                any = true;
            } while (PageFollows(f));
            f.Close();
        }
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("ImageOut.GetOrientationList:") + PrintErrorText(e));
    }
    if (!any)
        Result << QString::number(Default);
}

void PaperSizeMM(int PaperNumber, int& Width, int& Length)
{
    struct Paper {
        int number, width, length;
    };
    static constexpr Paper kPapers[] = {{8, 297, 420},  {9, 210, 297},  {11, 148, 210}, {12, 250, 354},
                                        {13, 182, 257}, {16, 254, 356}, {17, 280, 432}, {44, 229, 280},
                                        {45, 254, 280}, {46, 381, 280}, {90, 305, 280}};
    // A paper number found in the table gives its width and length in mm directly.
    for (const Paper& p : kPapers) {
        if (p.number == PaperNumber) {
            Width = p.width;
            Length = p.length;
            return;
        }
    }
    // Any other paper, the user-defined size included: what the printer holds. Without a
    // printer that size is 0.
    QSizeF size;
    // The printer is asked only when there is no VdbPrint, or when its DefPrintErr returns false.
    try {
        if (!PrintEngine.VdbPrint || !PrintEngine.VdbPrint->DefPrintErr())
            size = platform::printerObject().paperSizeMM();
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("ImageOut.PaperSizeMM:") + PrintErrorText(e));
    }
    Width = static_cast<int>(std::trunc(size.width()));
    // Every paper number missing from the table gets 20 added to its length and sets PaperMode 2.
    // In that mode, PrintStart replaces both values with the printable area plus 20.
    Length = static_cast<int>(std::trunc(size.height())) + 20;
    PrintEngine.PaperMode = 2;
}

void SetPaperRatios()
{
    const int d = PrintDef.PaperSize;
    // With no VdbPrint, the printer's paper number is taken as 9.
    const int p = PrintEngine.VdbPrint ? PrintEngine.VdbPrint->GetPaperSize() : 9;
    if (d == p) {
        PrintEngine.RatioV = PrintDef.V_RATIO;
        PrintEngine.RatioH = PrintDef.H_RATIO;
        return;
    }
    struct Pair {
        int d, p, v, h;
    };
    static constexpr Pair kPairs[] = {{8, 9, 707, 707},   {8, 12, 843, 842},  {9, 11, 707, 705},   {9, 13, 865, 867},
                                      {12, 13, 726, 728}, {12, 9, 839, 840},  {13, 9, 1156, 1154}, {9, 12, 1192, 1190},
                                      {9, 8, 1414, 1414}, {12, 8, 1186, 1188}};
    // A pair of paper numbers missing from the table leaves RatioV and RatioH as they were.
    for (const Pair& r : kPairs) {
        if (r.d == d && r.p == p) {
            PrintEngine.RatioV = r.v;
            PrintEngine.RatioH = r.h;
            return;
        }
    }
}
