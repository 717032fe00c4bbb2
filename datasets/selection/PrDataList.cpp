// The data-list report: page logic (55 portrait or 35 landscape lines a page), page heads,
// rows with their children, and the colours of monochrome printing.

#include "datasets/selection/PrDataList.h"

#include "common/NumberHelpers.h"
#include "common/RtlFormat.h"
#include "common/SystemDef.h"
#include "print/Tarvello.h"

#include <QFile>

namespace {

const QString kBlack = QStringLiteral(u"黒");
const QString kOff = QStringLiteral("OFF");

// A value for a cell of one row: a TAB would start a second row (the print data's row
// separator) over the next line of the list, so it prints as a space.
QString oneRow(const QString& Text)
{
    QString t = Text;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t;
}

} // namespace

std::unique_ptr<TTarvello> CreatePrintTool() { return std::make_unique<TTarvello>(); }

// Each report owns its writer; the methods below dereference PTool without a check.
TPrDataList::TPrDataList() : PTool(CreatePrintTool()) {}

TPrDataList::~TPrDataList() = default;

QString TPrDataList::fontName() const
{
    // PrintFontType 1 selects the gothic face; any other value, 0 included, selects the mincho
    // face.
    return DefaultPrintRec.PrintFontType == 1 ? QStringLiteral(u"ＭＳ ゴシック") : QStringLiteral(u"ＭＳ 明朝");
}

// Colour fields of lines are the colour value as decimal text.
QString TPrDataList::lineColor() const { return QString::number(PTool->UserColor1); }

// Only a ColorKbn of 0 changes anything: user and OCR colours go to 0, and both net colours pass
// through fnGrayColor. PrintOut calls this after copying those colours from SystemDef.
void TPrDataList::resetPrintColors()
{
    if (DefaultPrintRec.ColorKbn != 0)
        return;
    TTarvello& t = *PTool;
    t.UserColor1 = 0;
    t.UserColor2 = 0;
    t.OcrGreen = t.OcrBlue = t.OcrBrown = t.OcrPink = t.OcrOrange = t.OcrViolet = t.OcrPurple = 0;
    t.NetColor1 = fnGrayColor(t.NetColor1);
    t.NetColor2 = fnGrayColor(t.NetColor2);
}

void TPrDataList::PrintOut(int Mode, int /*PrnDlg*/, int /*Copie*/)
{
    DefaultPrintRec.DetailFontSize = 9;
    // The counters restart here, so each PrintOut begins again at page 1.
    FPageNo = 1;
    FLineNo = 0;
    const bool landscape = YousiHoukou == 1;
    // Portrait: right edge 2000, bottom rule 2820, 55 lines; landscape: 2820, 1945, 35 lines.
    FRightEdge = landscape ? 2820 : 2000;
    FBottomLine = landscape ? 1945 : 2820;
    FLinesPerPage = landscape ? 35 : 55;

    TTarvello& t = *PTool;
    t.Title = QStringLiteral(u"印刷プレビュー");
    // The document's own title, which the PDF file offered takes: the list it prints.
    t.DocTitle = PrintType == 0 ? QStringLiteral(u"データリスト") : QStringLiteral(u"共有データリスト");
    t.DataFile = TarvelloTempFolder() + QStringLiteral(u"/データリスト.TMP");
    t.FormFile.clear();
    t.PaperSize = 9;
    t.Orientation = YousiHoukou;
    t.TopMargin = 0;
    t.LeftMargin = 0;
    t.SetZoom(10);
    t.UserColor1 = 0;
    t.UserColor2 = 0;
    t.NetColor1 = SystemDef.NetColor1;
    t.NetColor2 = SystemDef.NetColor2;
    resetPrintColors();
    t.PrintFom = false;
    t.ModeSw = false;

    t.BeginDoc(true);
    try {
        t.DataHeader();
        writeReport();
        t.EndDoc();
    } catch (...) {
        // Nothing half written stays behind.
        try {
            // A failure of EndDoc here is swallowed, so the original exception is the one rethrown
            // once the data file is removed.
            t.EndDoc();
        } catch (...) {
        }
        QFile::remove(t.DataFile);
        throw;
    }
    // Mode 1 prints; any other value previews.
    if (Mode == 1)
        t.PrintOut();
    else
        t.Preview();
}

void TPrDataList::writeReport()
{
    // number counts only parents actually printed, since an index outside AllSentakuListRec is
    // skipped first. With SentakuListRec {2, 7, 0} over three entries, the shared list numbers
    // entries 2 and 0 as 1 and 2, while the data list prints each entry's own Rec.
    int number = 0;
    for (const int index : SentakuListRec) {
        if (index < 0 || index >= static_cast<int>(AllSentakuListRec.size()))
            continue;
        const TDataSentakuRec& entry = AllSentakuListRec.at(static_cast<std::size_t>(index));
        ++number;
        newLine();
        writeRow(entry.Data, PrintType == 0 ? entry.Data.Rec : number, true);
        // Children print only when ChildDataCnt is positive, each on its own line without a
        // number.
        if (entry.ChildDataCnt > 0) {
            for (const TDataListRec& child : entry.ChildData) {
                newLine();
                writeRow(child, 0, false);
            }
        }
    }
}

void TPrDataList::newLine()
{
    if (FLineNo >= 1 && FLineNo < FLinesPerPage) {
        ++FLineNo;
        return;
    }
    if (FLineNo != 0)
        PTool->Ejectpage();
    pageHead();
    FLineNo = 1;
    ++FPageNo;
}

void TPrDataList::pageHead()
{
    TTarvello& t = *PTool;
    const QString font = fontName();
    const int head = DefaultPrintRec.HeaderFontSize;
    t.NText(FRightEdge / 2, 150, PrintType == 0 ? QStringLiteral(u"データリスト") : QStringLiteral(u"共有データリスト"),
            font, DefaultPrintRec.TitleFontSize, QString(), kBlack, kOff, QStringLiteral("CENTER"), 0);
    t.NText(FRightEdge, 250, rtl::format(QStringLiteral("PAGE %4d"), {FPageNo}), font, head, QString(), kBlack, kOff,
            QStringLiteral("RIGHT"), 0);
    t.Line(150, 300, FRightEdge, 300, 4, 0, lineColor(), false);
    struct Heading {
        int x;
        const char16_t* text;
        const char* align;
    };
    // Apart from No (180 against 170), headings stand where writeRow puts their cells; landscape
    // adds the code column at 250 and moves each later column 200 to the right.
    static const Heading portrait[] = {{180, u"No", "LEFT"},
                                       {250, u"データリスト名", "LEFT"},
                                       {1050, u"会計年度", "CENTER"},
                                       {1350, u"会計期間", "CENTER"},
                                       {1600, u"データフォルダ", "LEFT"}};
    static const Heading landscape[] = {
        {180, u"No", "LEFT"},          {250, u"コード", "LEFT"},      {450, u"データリスト名", "LEFT"},
        {1250, u"会計年度", "CENTER"}, {1550, u"会計期間", "CENTER"}, {1800, u"データフォルダ", "LEFT"}};
    const auto heads = [&](const auto& AList) {
        for (const Heading& h : AList)
            t.NText(h.x, 325, QString::fromUtf16(h.text), font, head, QString(), kBlack, kOff,
                    QString::fromLatin1(h.align), 0);
    };
    if (YousiHoukou == 1)
        heads(landscape);
    else
        heads(portrait);
    // This rule under the headings sits just above the first row at 405; it and the bottom rule
    // take colour "0", not lineColor.
    t.Line(150, 390, FRightEdge, 390, 4, 0, QStringLiteral("0"), false);
    t.Line(150, FBottomLine, FRightEdge, FBottomLine, 4, 0, QStringLiteral("0"), false);
}

void TPrDataList::writeRow(const TDataListRec& ARow, int ANumber, bool AParent)
{
    TTarvello& t = *PTool;
    const QString font = fontName();
    const int size = DefaultPrintRec.DetailFontSize;
    const bool landscape = YousiHoukou == 1;
    const int y = 405 + (FLineNo - 1) * 44;
    const QString left = QStringLiteral("LEFT");
    const QString center = QStringLiteral("CENTER");

    if (AParent)
        t.NText(170, y, rtl::format(QStringLiteral("%3d"), {ANumber}), font, size, QString(), kBlack, kOff, left, 0);
    if (landscape)
        t.NText(250, y, oneRow(ARow.DataCode), font, size, QString(), kBlack, kOff, left, 0);
    t.Text2(landscape ? 450 : 250, y, oneRow(ARow.Display_DataListName), font, size, QString(), kBlack, kOff, left, 700,
            false, true);
    // Year and period print only for a row with a DataListName and a Nendo of at least 1; with
    // Nendo 0 both cells stay empty while the name still prints.
    const bool dated = !ARow.DataListName.isEmpty() && ARow.Nendo >= 1;
    t.NText(landscape ? 1250 : 1050, y, dated ? rtl::format(QStringLiteral(u"%d 期"), {ARow.Nendo}) : QString(), font,
            size, QString(), kBlack, kOff, center, 0);
    t.NText(landscape ? 1550 : 1350, y, dated ? oneRow(ARow.Kikan) : QString(), font, size, QString(), kBlack, kOff,
            center, 0);
    QString folder = ARow.DataPath;
    // The APPDATA part of the folder, matched in any case, prints as "~"; an empty APPDATA leaves
    // the path unchanged.
    if (!SystemDef.APPDATA.isEmpty())
        folder.replace(SystemDef.APPDATA, QStringLiteral("~"), Qt::CaseInsensitive);
    t.NText(landscape ? 1800 : 1600, y, oneRow(folder), font, size, QString(), kBlack, kOff, left, 0);
    // Each line but the page's last gets a rule 34 below its y; the last line has the bottom rule
    // under it instead.
    if (FLineNo < FLinesPerPage)
        t.Line(150, y + 34, FRightEdge, y + 34, 0, 2, lineColor(), false);
}
