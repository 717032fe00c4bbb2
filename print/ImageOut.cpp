// The interpreter of print data: reading a page, the shared reading rules and the dispatch
// of its commands.

#include "print/ImageOut.h"

#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/TextFile.h"
#include "platform/MessageSink.h"
#include "print/ImageOutPage.h"
#include "print/PageServices.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"

#include <cmath>
#include <limits>

namespace {

// Set when a page has logged that the bar-code face is missing; one line per page.
bool g_janLogged = false;

// A colour name as written in print data, paired with its TColor.
struct NamedColor {
    const char16_t* name;
    TColor color;
};

// The position in this table is the colour number 0 to 15 of ColorFromNumber. ColorFromName also
// tries these names first, by exact match.
constexpr NamedColor kColorTable[16] = {
    {u"黒", 0x000000},   {u"栗", 0x000080}, {u"緑", 0x008000},     {u"黄緑", 0x008080},
    {u"濃紺", 0x800000}, {u"紫", 0x800080}, {u"暗青緑", 0x808000}, {u"灰", 0x808080},
    {u"銀", 0xC0C0C0},   {u"赤", 0x0000FF}, {u"濃緑", 0x00FF00},   {u"青", 0xFF0000},
    {u"赤紫", 0xFF00FF}, {u"空", 0xFFFF00}, {u"白", 0xFFFFFF},     {u"黄", 0x00FFFF},
};

// A number of a colour field: the integer conversion, and a hexadecimal value of up to
// eight digits taken as the 32 bits of a colour (system colours have the high byte set).
int colorNumber(const QString& Text)
{
    int v = 0;
    if (rtl::tryStrToInt(Text, v))
        return v;
    // For example, "$FF000005" passes the length check at nine characters. It parses as an
    // unsigned value and, cast to int, becomes negative, which ToGrayColor leaves untouched.
    if (Text.startsWith(QLatin1Char('$')) && Text.size() >= 2 && Text.size() <= 9) {
        bool ok = false;
        const uint u = Text.mid(1).toUInt(&ok, 16);
        if (ok)
            return static_cast<int>(u);
    }
    // Text that fits neither form gives 0, which ColorFromNumber maps to the first table entry.
    return 0;
}

// "%d" (with flags "-" and "0", a width and a precision) and "%%" of a page-number format,
// filled from Args in turn. Anything else is an error: the format never reaches a printf.
QString formatPageNumber(const QString& Format, std::initializer_list<int> Args)
{
    auto next = Args.begin();
    QString out;
    for (qsizetype i = 0; i < Format.size(); ++i) {
        const QChar c = Format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A lone "%" at the end of the format is an error.
        if (++i >= Format.size())
            throw EPrintError(QStringLiteral("ImageOut.PageNumber"), QStringLiteral("書式が正しくありません"));
        if (Format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        bool left = false;
        QChar pad = QLatin1Char(' ');
        // The flags may come in any order and may repeat. When "-" is present, the padding below
        // is always on the right with spaces, whatever "0" set.
        for (; i < Format.size() && (Format[i] == QLatin1Char('-') || Format[i] == QLatin1Char('0')); ++i) {
            if (Format[i] == QLatin1Char('-'))
                left = true;
            else
                pad = QLatin1Char('0');
        }
        int width = 0;
        // Width and precision stop taking digits once they reach 1000, so no int overflow occurs.
        // For example, "%99999d" collects width 9999 and stops on the fifth 9. That character is
        // not "d", so an error is thrown.
        for (; i < Format.size() && Format[i].isDigit() && width < 1000; ++i)
            width = width * 10 + Format[i].digitValue();
        int precision = -1;
        if (i < Format.size() && Format[i] == QLatin1Char('.')) {
            precision = 0;
            for (++i; i < Format.size() && Format[i].isDigit() && precision < 1000; ++i)
                precision = precision * 10 + Format[i].digitValue();
        }
        // A conversion other than d or D, or more conversions than Args, is an error. Args left
        // unused are ignored.
        if (i >= Format.size() || (Format[i] != QLatin1Char('d') && Format[i] != QLatin1Char('D')) ||
            next == Args.end())
            throw EPrintError(QStringLiteral("ImageOut.PageNumber"), QStringLiteral("書式が正しくありません"));
        const int value = *next++;
        // The magnitude is taken in qint64 so that the lowest int does not overflow in std::abs.
        // For example, "%05.3d" with 7 gives "007" from the precision, then "00007" from the
        // width.
        QString digits = QString::number(std::abs(static_cast<qint64>(value)));
        if (precision > digits.size())
            digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
        if (value < 0)
            digits.prepend(QLatin1Char('-'));
        if (digits.size() < width)
            digits = left ? digits + QString(width - digits.size(), QLatin1Char(' '))
                          : QString(width - digits.size(), left ? QLatin1Char(' ') : pad) + digits;
        out += digits;
    }
    return out;
}

// The automatic page-number line of the page being drawn, empty when there is none.
QString pageNumberLine()
{
    const TPAGEBANGO& pb = PrintDef.PageBango;
    const int page = PrintEngine.PrintPage;
    // PageNumberList has one entry per page, indexed by PrintPage counting from 1. A page outside
    // that range gets no line.
    if (page < 1 || page > PrintEngine.PageNumberList.size())
        return {};
    const int k = rtl::strToIntDef(PrintEngine.PageNumberList.at(page - 1), 0);
    // An entry of 0, or one that is not a number, gives the line "*", which dispatch draws as
    // nothing.
    if (k == 0)
        return QStringLiteral("*");
    // With one parameter the format receives only the page's number. With two,
    // PrintEngine.NumberedPages follows it; for example, "%d/%d" with 3 and 10 gives "3/10".
    const QString number = pb.ParamCount == 1 ? formatPageNumber(pb.Format, {k})
                                              : formatPageNumber(pb.Format, {k, PrintEngine.NumberedPages});
    // The line is ordinary TEXT built from the page-number settings. The trailing *AUTO* lets
    // DrawPrintPage find it again.
    return QStringLiteral("TEXT;%1;%2;%3;%4;%5;;黒;OFF;%6;0;0;*AUTO*")
        .arg(pb.Left)
        .arg(pb.Top)
        .arg(number, pb.FontName)
        .arg(pb.FontSize)
        .arg(pb.Alignment);
}

} // namespace

// ---- shared rules ----

int RoundToInt(double Value)
{
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even, so
    // 2.5 gives 2. NaN fails both comparisons and throws, as do values beyond int.
    const double r = std::nearbyint(Value);
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw rtl::OverflowError(QStringLiteral("数値が範囲を超えています (%1)").arg(Value));
    return static_cast<int>(r);
}

int MulDiv(int A, int B, int C)
{
    // -1 is the result both for a zero divisor and for a quotient that does not fit in int.
    if (C == 0)
        return -1;
    // The product is taken in 64 bits, so two ints never overflow it. For example, MulDiv(10, 96,
    // 72) is (960 + 36) / 72 = 13, and MulDiv(-3, 1, 2) is -2.
    const qint64 p = static_cast<qint64>(A) * B;
    // Rounded half away from zero, as the platform's MulDiv does.
    const qint64 q = (p >= 0) == (C > 0) ? (std::abs(p) + std::abs(C) / 2) / std::abs(C)
                                         : -((std::abs(p) + std::abs(C) / 2) / std::abs(C));
    if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(q);
}

TColor ColorFromNumber(int Number)
{
    // The numbers map as follows: 0 to 15 use the table, 16 to 35 become 0xFF000001 up to
    // 0xFF000014, and 40 to 43 use PrintDef's colours. Any other number is returned as the colour
    // itself; for example, 20 gives 0xFF000005.
    if (Number >= 0 && Number <= 15)
        return kColorTable[Number].color;
    if (Number >= 16 && Number <= 35)
        return static_cast<TColor>(0xFF000001u + static_cast<unsigned>(Number - 16));
    switch (Number) {
    case 40: return PrintDef.NETCOLOR1;
    case 41: return PrintDef.NETCOLOR2;
    case 42: return PrintDef.UserColor1;
    case 43: return PrintDef.UserColor2;
    default: return Number;
    }
}

TColor ToGrayColor(TColor Color)
{
    // A system colour is left for the canvas to resolve: it is drawn, not an error.
    if (!PrintDef.GrayScale || Color == 0 || Color == 0xFFFFFF || Color < 0)
        return Color;
    const int r = Color & 0xFF;
    const int g = (Color >> 8) & 0xFF;
    const int b = (Color >> 16) & 0xFF;
    // The low byte is r and the third byte is b. For example, 0x0000FF gives grey round(76.245) =
    // 76, which is colour 0x4C4C4C.
    const int grey = RoundToInt(0.299 * r + 0.587 * g + 0.114 * b);
    return grey * 0x010101;
}

TColor ColorFromName(const QString& Text, const QString& Kind)
{
    // Form and sub-form pages drawn without form printing get only 0xFFFFFF for the white name and
    // 0xE6E6E6 for every other name. This return comes before ToGrayColor.
    if ((Kind == QLatin1String("FOM") || Kind == QLatin1String("SUBFORM")) && !PrintDef.FORMPRINT)
        return Text == QStringLiteral("白") ? 0xFFFFFF : 0xE6E6E6;
    TColor c = 0;
    bool found = false;
    for (const NamedColor& n : kColorTable) {
        if (Text == QStringView(n.name)) {
            c = n.color;
            found = true;
            break;
        }
    }
    // The names below are matched after toUpper, so "ucolor1" works too. Names that match none of
    // them fall through to the number rules.
    if (!found) {
        const QString u = Text.toUpper();
        found = true;
        if (u == QStringLiteral("薄網掛"))
            c = PrintDef.NETCOLOR1;
        else if (u == QStringLiteral("濃網掛"))
            c = PrintDef.NETCOLOR2;
        else if (u == QLatin1String("UCOLOR1"))
            c = PrintDef.UserColor1;
        else if (u == QLatin1String("UCOLOR2"))
            c = PrintDef.UserColor2;
        else if (u == QLatin1String("OCRGREEN"))
            c = PrintDef.OcrGreen;
        else if (u == QLatin1String("OCRBLUE"))
            c = PrintDef.OcrBlue;
        else if (u == QLatin1String("OCRBROWN"))
            c = PrintDef.OcrBrown;
        else if (u == QLatin1String("OCRPINK"))
            c = PrintDef.OcrPink;
        else if (u == QLatin1String("OCRORANGE"))
            c = PrintDef.OcrOrange;
        else if (u == QLatin1String("OCRVIOLET"))
            c = PrintDef.OcrViolet;
        else if (u == QLatin1String("OCRPURPLE"))
            c = PrintDef.OcrPurple;
        else
            found = false;
    }
    if (!found)
        c = ColorFromNumber(colorNumber(Text));
    return ToGrayColor(c);
}

TColor BackgroundFromText(const QString& Text, const QString& Kind)
{
    // "1" and "OFF" return the value 1 itself rather than a colour looked up by name.
    if (Text == QLatin1String("1") || Text == QLatin1String("OFF"))
        return 1;
    if (Text == QLatin1String("ON"))
        return 0xFFFFFF;
    return ColorFromName(Text, Kind);
}

int AlignFromText(const QString& Text)
{
    // Anything other than the listed words, including an empty text, gives 0.
    if (Text == QLatin1String("CENTER") || Text == QLatin1String("1"))
        return 1;
    if (Text == QLatin1String("RIGHT") || Text == QLatin1String("2") || Text == QLatin1String("BOTTOM"))
        return 2;
    return 0;
}

int FontStyleFromOption(const QString& Option)
{
    QString o = Option;
    // Setting CondensedFlag is a side effect on the engine. "C" is stripped from the option before
    // matching.
    PrintEngine.CondensedFlag = o.contains(QLatin1Char('C'));
    o.remove(QLatin1Char('C'));
    static const struct {
        const char* code;
        int style;
    } kStyles[] = {{"B", fsBold},
                   {"I", fsItalic},
                   {"U", fsUnderline},
                   {"S", fsStrikeOut},
                   {"BI", fsBold | fsItalic},
                   {"BU", fsBold | fsUnderline},
                   {"BS", fsBold | fsStrikeOut},
                   {"IU", fsItalic | fsUnderline},
                   {"IS", fsItalic | fsStrikeOut},
                   {"BIU", fsBold | fsItalic | fsUnderline},
                   {"BIS", fsBold | fsItalic | fsStrikeOut},
                   {"DU", fsUnderline}};
    // The rest must equal one of the listed combinations in the listed letter order. For example,
    // "CB" gives bold and sets the condensed flag, while "IB" matches nothing and gives 0.
    for (const auto& s : kStyles)
        if (o == QLatin1String(s.code))
            return s.style;
    return 0;
}

QString MapFontName(const QString& Name)
{
    const QStringList& all = PrintEngine.FontLists.AllFonts;
    // An empty name gets a fixed default face.
    if (Name.isEmpty())
        return QStringLiteral("ＭＳ 明朝");
    if (Name == QLatin1String("OCR-B")) {
        const QString ocr = InstalledOcrFace(all);
        return ocr.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : ocr;
    }
    // The bar-code warning is logged at most once per top-level page, because DrawPrintPage clears
    // the flag. The name is still returned as given.
    if (Name == QLatin1String("JAN") && !g_janLogged) {
        // No bar-code face is installed here; the canvas draws its text in the default face.
        g_janLogged = true;
        WritePrintErrorLog(
            QStringLiteral("ImageOut.MapFontName:JAN のフォントがありません。既定のフォントで印字します"));
    }
    return Name;
}

int CharsetOfFont(const QString& Name)
{
    const TPrintFontLists& l = PrintEngine.FontLists;
    // The lists are checked in this order without regard to case, and the first one holding the
    // name decides. A name in no list gives 0.
    if (l.ShiftJisFonts.contains(Name, Qt::CaseInsensitive))
        return 128;
    if (l.SymbolFonts.contains(Name, Qt::CaseInsensitive))
        return 2;
    if (l.EastEuropeFonts.contains(Name, Qt::CaseInsensitive))
        return 238;
    if (l.OemFonts.contains(Name, Qt::CaseInsensitive))
        return 255;
    return 0;
}

int AlignedTextX(int Alignment, int X, int TextWidth, int FirstCharWidth, int CharPosition)
{
    // In doubles: a huge text moved left of a point far left is out of range, an error.
    if (Alignment == 1)
        return RoundToInt(double(X) - RoundToInt(TextWidth / 2.0));
    if (Alignment == 2)
        return RoundToInt(double(X) - TextWidth);
    // Left alignment shifts left by half the first character's width only when CharPosition is 1.
    if (CharPosition == 1)
        return RoundToInt(double(X) - RoundToInt(FirstCharWidth * 0.5));
    return X;
}

int AlignedTextLeft(TPrintCanvas& Canvas, int DPI, int X, const QString& Alignment, const QString& FontOption,
                    int FontSize, const QString& FontName, const QString& Text)
{
    TPrintFontSpec f;
    f.Style = FontStyleFromOption(FontOption);
    f.Name = MapFontName(FontName);
    // The font size in points becomes pixels at DPI; the charset is looked up from the name as
    // given, not the mapped one.
    f.Height = MulDiv(FontSize, DPI, 72);
    f.Charset = CharsetOfFont(FontName);
    // The font stays set on Canvas after this returns.
    Canvas.SetFont(f);
    // X is in tenths of a millimetre, since there are 254 tenths to an inch. For example, at DPI
    // 600, X 254 becomes 600 pixels, and the result is converted back to tenths.
    const double factor = DPI / 254.0;
    const int left = AlignedTextX(AlignFromText(Alignment), RoundToInt(X * factor), Canvas.TextWidth(Text), 0, 0);
    return RoundToInt(left / factor);
}

// ---- one page ----

TPageDrawer::TPageDrawer(const QString& Kind, TPrintCanvas& Canvas, int DPI, double XRatio, double YRatio, int Zoom,
                         bool EvenPage, int FormPageIndex, int SubOffsetX, int SubOffsetY)
    : m_kind(Kind), m_canvas(Canvas), m_dpi(DPI), m_xr(XRatio), m_yr(YRatio), m_zoom(Zoom), m_even(EvenPage),
      m_bank(std::clamp(FormPageIndex, 0, kFormBanks - 1)), m_subX(SubOffsetX), m_subY(SubOffsetY),
      m_offsetX0(PrintEngine.OffsetX), m_offsetY0(PrintEngine.OffsetY)
{
    int width = 0;
    int length = 0;
    // m_bottom is 10 mm above the paper's length, in tenths of a millimetre. For example, a length
    // of 297 gives 2870.
    PaperSizeMM(PrintEngine.VdbPrint ? PrintEngine.VdbPrint->GetPaperSize() : 9, width, length);
    m_bottom = (length - 10) * 10;
    TDataFieldBank& bank = PrintEngine.DataFields[static_cast<size_t>(m_bank)];
    // The loop resets the counts of fields 0 through kFindableFields inclusive in this page's
    // bank, which is clamped to a valid index. SetPageOrigin runs last because it reads the engine
    // offsets.
    for (int i = 0; i <= kFindableFields; ++i)
        bank[static_cast<size_t>(i)].Cnt = 0;
    SetPageOrigin();
}

QString TPageDrawer::field()
{
    const QString f = m_cursor.NextField();
    // A missing delimiter is reported once per line, since Draw clears the flag for each line. The
    // field is still returned.
    if (m_cursor.MissingDelimiter() && !m_reportedMissing) {
        m_reportedMissing = true;
        platform::showMessage(platform::MessageKind::Error, QStringLiteral("パラメータエラー"));
    }
    return f;
}

TColor TPageDrawer::colorField(const QString& Kind) { return ColorFromName(field(), Kind); }

int TPageDrawer::ConvertX(std::int64_t V) const
{
    // The ratios are in thousandths; for example, RatioH 500 turns 2000 into 1000. A ratio of 0,
    // or a sub-form drawn without form printing, leaves V unscaled.
    if ((m_kind == QLatin1String("SUBFORM") && !PrintDef.FORMPRINT) || PrintEngine.RatioH == 0)
        return RoundToInt(static_cast<double>(V));
    return RoundToInt(static_cast<double>(V) * PrintEngine.RatioH * 0.001);
}

int TPageDrawer::ConvertY(std::int64_t V) const
{
    if ((m_kind == QLatin1String("SUBFORM") && !PrintDef.FORMPRINT) || PrintEngine.RatioV == 0)
        return RoundToInt(static_cast<double>(V));
    return RoundToInt(static_cast<double>(V) * PrintEngine.RatioV * 0.001);
}

void TPageDrawer::SetPageOrigin()
{
    const bool printing = m_canvas.Printing();
    const bool form = m_kind == QLatin1String("FOM");
    // Even pages move by EvenLeftOffset. Printing adds the printer corrections, and form pages add
    // the form corrections.
    const qint64 e = m_even ? PrintEngine.EvenLeftOffset : 0;
    const qint64 lx = PrintEngine.OffsetX + e + (printing ? PrintDef.LHOSEI : 0) + (form ? PrintDef.FORM_LHOSEI : 0);
    const qint64 ly = PrintEngine.OffsetY + (printing ? PrintDef.THOSEI : 0) + (form ? PrintDef.FORM_THOSEI : 0);
    m_dx = rx(static_cast<double>(lx));
    m_dy = ry(static_cast<double>(ly));
}

QPoint TPageDrawer::P(int X, int Y) const
{
    // The sub-form offset is added after rx and ry, and the total is then scaled by the ratios.
    return QPoint(ConvertX(std::int64_t(rx(X)) + m_dx + m_subX), ConvertY(std::int64_t(ry(Y)) + m_dy + m_subY));
}

int TPageDrawer::fontHeight(int Size) const
{
    const double rv = PrintEngine.RatioV;
    // A ratio of 0 or 1000 means no scaling. Otherwise the rounded product is divided by 72 as an
    // integer; for example, size 10, DPI 600 and ratio 500 give 3000 / 72 = 41.
    if (rv == 0 || rv == 1000)
        return MulDiv(Size, m_dpi, 72);
    return RoundToInt(Size * m_dpi * rv * 0.001) / 72;
}

void TPageDrawer::Draw(const QStringList& Lines)
{
    QString word;
    try {
        // Zoom, a fixed-pitch font and the pen position at the sub-form offset are set before any
        // command runs.
        m_canvas.SetZoom(m_zoom);
        TPrintFontSpec f = m_canvas.Font();
        f.FixedPitch = true;
        m_canvas.SetFont(f);
        m_canvas.MoveTo(m_subX, m_subY);

        // Fills that lie beneath everything else come first.
        for (const QString& line : Lines) {
            m_cursor = TFieldCursor(line);
            m_reportedMissing = false;
            if (m_cursor.FirstField() == QLatin1String("FRECT")) {
                word = QStringLiteral("FRECT");
                fillRectCommand(1);
            }
        }
        for (const QString& line : Lines) {
            m_cursor = TFieldCursor(line);
            m_reportedMissing = false;
            // word keeps the current command for the log. The first exception abandons the rest of
            // the page.
            word = m_cursor.FirstField();
            dispatch(word, line);
        }
    } catch (const std::exception& e) {
        WritePrintErrorLog(QStringLiteral("ImageOut.(") + word + QStringLiteral("):") + PrintErrorText(e));
    }
}

void TPageDrawer::dispatch(const QString& Word, const QString& /*Line*/)
{
    // The four text words share textCommand, which receives the word to tell them apart.
    if (Word == QLatin1String("TEXT") || Word == QLatin1String("NTEXT") || Word == QLatin1String("UTEXT") ||
        Word == QLatin1String("VTEXT"))
        textCommand(Word);
    else if (Word == QLatin1String("@"))
        fieldCommand();
    else if (Word == QLatin1String("MEMO"))
        memoCommand();
    else if (Word == QLatin1String("MARUMOJI"))
        circleTextCommand(false);
    else if (Word == QLatin1String("MARUMOJI2"))
        circleTextCommand(true);
    else if (Word == QLatin1String("LINE"))
        lineCommand(false);
    else if (Word == QLatin1String("ELINE"))
        lineCommand(true);
    else if (Word == QLatin1String("BOX"))
        boxCommand();
    else if (Word == QLatin1String("RRECT"))
        roundRectCommand();
    else if (Word == QLatin1String("CIRCLE"))
        ellipseCommand();
    else if (Word == QLatin1String("FRECT"))
        fillRectCommand(2);
    else if (Word == QLatin1String("BP"))
        basePointCommand();
    else if (Word == QLatin1String("LINEB"))
        lineToBaseCommand();
    else if (Word == QLatin1String("SLINE"))
        separatorCommand();
    else if (Word == QLatin1String("IMAGE"))
        imageCommand();
    else if (Word == QLatin1String("CHART"))
        chartCommand();
    else if (Word == QLatin1String("FORM"))
        formCommand();
    else if (Word == QLatin1String("LEFTMARGIN"))
        marginCommand(true);
    else if (Word == QLatin1String("TOPMARGIN"))
        marginCommand(false);
    else if (Word == QLatin1String("MESSAGE"))
        messageCommand();
    // "E", comments ("*"), "&", "ORIENTATION" and unknown words draw nothing.
}

bool DrawPrintPage(const QString& Kind, TextFile& File, TPrintCanvas& Canvas, int DPI, double XRatio, double YRatio,
                   int Zoom, bool EvenPage, int FormPageIndex, int SubOffsetX, int SubOffsetY)
{
    // MarginGuard puts back OffsetX and OffsetY at every exit, so whatever this page's commands do
    // to them does not reach the next page.
    struct MarginGuard {
        int x = PrintEngine.OffsetX;
        int y = PrintEngine.OffsetY;
        ~MarginGuard()
        {
            PrintEngine.OffsetX = x;
            PrintEngine.OffsetY = y;
        }
    } margins;
    // A sub-form is part of its page: the page's message and log state stay.
    const bool topLevel = PrintEngine.SubFormDepth == 0;
    if (topLevel) {
        g_janLogged = false;
        PrintEngine.PendingMessage.clear();
    }
    // A sheet is a form page and the data page drawn over it, either of them alone when the
    // other is missing: the fields a sub-form reads serve the rest of its sheet only. A form
    // page starts a sheet; a data page starts one unless its form page did, and ends it.
    struct SheetGuard {
        bool ends = false;
        ~SheetGuard()
        {
            if (ends)
                EndSheetFields();
        }
    } sheet;
    if (topLevel && Kind == QLatin1String("FOM")) {
        EndSheetFields();
        PrintEngine.SheetFormDrawn = true;
    } else if (topLevel && Kind == QLatin1String("DAT")) {
        // A data page that follows its form page keeps the fields the form read. Without a form
        // page first, it clears them before drawing.
        if (!PrintEngine.SheetFormDrawn)
            EndSheetFields();
        sheet.ends = true;
    }
    // The drawer is built after both guards, so it takes the offsets and clears the field counts
    // before any command runs.
    TPageDrawer drawer(Kind, Canvas, DPI, XRatio, YRatio, Zoom, EvenPage, FormPageIndex, SubOffsetX, SubOffsetY);

    QStringList lines;
    const TPAGEBANGO& pb = PrintDef.PageBango;
    const bool numbered = Kind == QLatin1String("DAT") && pb.Switch;
    if (numbered && (pb.ParamCount == 1 || pb.ParamCount == 2)) {
        try {
            // Any number line goes first, so it is lines[0] when the *AUTO* test below looks for
            // it.
            const QString line = pageNumberLine();
            if (!line.isEmpty())
                lines << line;
        } catch (const std::exception&) {
            // A page number that cannot be made leaves the page without one.
        }
    }

    QStringList own;
    ReadPrintPage(File, &own);
    // PageFollows is asked after this page has been read, so the result says whether it was the
    // last page.
    const bool last = !PageFollows(File);
    for (const QString& line : own)
        lines << NormalizeCommandLine(line);

    // A blank page keeps no number: the rule the page numbering itself follows.
    if (numbered && !lines.isEmpty() && lines[0].contains(QLatin1String("*AUTO*"))) {
        // The page-end line is dropped before IsBlankPage judges the page's own lines. The
        // prefixed "*" turns the number line into a comment, so nothing is drawn for it.
        if (!own.isEmpty() && IsPageEndLine(own.last()))
            own.removeLast();
        if (IsBlankPage(own))
            lines[0].prepend(QLatin1Char('*'));
    }

    drawer.Draw(lines);
    // The caller gets true when no page follows this one in File.
    return last;
}
