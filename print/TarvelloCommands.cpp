// The drawing commands of the print document writer: one print data file line per text,
// shape, picture, margin and message; the multi-row texts, OCR characters and boxes; the
// lines that fill a form's variable fields; and the structured forms.

#include "print/Tarvello.h"

#include "common/RtlDateTime.h"
#include "common/RtlNumbers.h"
#include "common/StringHelpers.h"
#include "common/TextEncoding.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"
#include "print/ChartPanels.h"
#include "print/PrintDataFile.h"
#include "print/PrintJob.h"
#include "print/TextRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>

namespace {

QString num(int Value) { return QString::number(Value); }

// Halves to the even neighbour.
int roundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// The rows of a form field: each line (escaped) cut into rows of at most Columns columns;
// Columns below 1 keeps the lines whole.
QStringList fieldRows(const QString& Text, int Columns)
{
    // Each line of the text is escaped before it is measured. The rows therefore hold the escaped
    // text that goes into the command line.
    QStringList rows;
    for (const QString& raw : fnTextLines(Text)) {
        QString rest = EscapeCommandText(raw);
        if (Columns < 1) {
            rows << rest;
            continue;
        }
        // The remaining text is cut while it is wider than Columns. It is measured in columns, not
        // characters. The FitLeftCount(rest, Columns) leading characters become one row and the
        // rest carries on.
        while (TextColumns(rest) > Columns) {
            const int n = FitLeftCount(rest, Columns);
            rows << rest.left(n);
            rest = rest.mid(n);
        }
        // In this branch an empty line, or an empty remainder, adds no row. When Columns is below
        // 1, empty lines are kept as rows.
        if (!rest.isEmpty())
            rows << rest;
    }
    return rows;
}

// The cut falls at whichever separator, '/' or '\', comes last, so both styles work. A path
// without a separator has no folder and gives an empty string, as "C:\a/b.txt" gives "C:\a".
QString folderOf(const QString& Path)
{
    const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : Path.left(cut);
}

// With no separator the cut is -1 and mid(0) returns the whole path. "C:\a/b.txt" gives "b.txt".
QString fileNameOf(const QString& Path)
{
    const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(cut + 1);
}

// A text file as text: a byte-order mark selects its encoding, otherwise Shift_JIS.
QString readTextFile(const QString& Name)
{
    const QString local = platform::requireLocalPath(Name);
    QFile f(local);
    // A file that cannot be opened raises before anything is read, so the caller writes nothing.
    if (!f.open(QIODevice::ReadOnly))
        throw platform::OsError::openFailed(Name, f.errorString());
    const QByteArray bytes = f.readAll();
    // A read that fails after opening also raises, here with EIO and the file name.
    if (f.error() != QFileDevice::NoError)
        throw platform::OsError(QStringLiteral("Cannot read \"%1\". %2").arg(Name, f.errorString()), Name, EIO);
    // The checks run in this order: the three-byte UTF-8 mark, then the UTF-16 little-endian and
    // big-endian marks. The mark itself is dropped from the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    // With no byte-order mark the bytes are taken as Shift_JIS.
    return TextEncoding(TextEncoding::ShiftJis).decode(bytes);
}

} // namespace

// Only the exact, case-sensitive words "OFF" and "ON" become "1". Any other background value, such
// as "off" or "0", passes through unchanged.
QString TTarvello::ApplyOnOffBackground(const QString& Value)
{
    if (Value == QLatin1String("OFF") || Value == QLatin1String("ON"))
        return QStringLiteral("1");
    return Value;
}

// Both the half-width space and the ideographic space are removed everywhere in the text, not only
// at its ends. Tabs and other blanks stay.
QString TTarvello::RemoveSpaces(const QString& Value)
{
    QString out = Value;
    out.remove(QChar(0x0020));
    out.remove(QChar(0x3000));
    return out;
}

// --- Single commands ---------------------------------------------------------------------------

void TTarvello::Text(int X, int Y, const QString& stDat, const QString& FontName, int FontSize,
                     const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align,
                     int CharPos, int Len)
{
    // The text is escaped before padding, so Len counts the escaped text. Len 0 writes the text as
    // it is. NText, CText and MText pass Align already upper-cased, so these exact comparisons
    // with "CENTER" and "RIGHT" see the upper-case words.
    QString text = EscapeCommandText(stDat);
    if (Len != 0 && Align != QLatin1String("CENTER"))
        text = Align == QLatin1String("RIGHT") ? PadFitRight(text, Len) : PadFitLeft(text, Len);
    // The field order is TEXT, X, Y, text, font, size, option, colour, background, alignment, "0",
    // CharPos. Text2 writes the same layout with its width where this writes "0".
    writeCommand({QStringLiteral("TEXT"), num(X), num(Y), text, FontName, num(FontSize), FontOption, Color,
                  ApplyOnOffBackground(BkClear), Align.toUpper(), QStringLiteral("0"), num(CharPos)});
}

void TTarvello::NText(int X, int Y, const QString& stDat, const QString& FontName, int FontSize,
                      const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align,
                      int Len)
{
    // NText and CText differ only in the last field: CharPos 0 here and 1 in CText.
    Text(X, Y, stDat, FontName, FontSize, FontOption, Color, BkClear, Align.toUpper(), 0, Len);
}

void TTarvello::CText(int X, int Y, const QString& stDat, const QString& FontName, int FontSize,
                      const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align,
                      int Len)
{
    Text(X, Y, stDat, FontName, FontSize, FontOption, Color, BkClear, Align.toUpper(), 1, Len);
}

void TTarvello::Text2(int X, int Y, const QString& stDat, const QString& FontName, int FontSize,
                      const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align,
                      int Width, bool IsKintou, bool IsChotai)
{
    // A "C" appended to the font option marks the text for Chotai. The flag also reaches UText.
    const QString option = IsChotai ? FontOption + QLatin1Char('C') : FontOption;
    // With IsKintou and a width, the text goes to UText with KTRIM "ON". Its spaces are removed
    // and the line is always left-aligned, whatever Align says.
    if (IsKintou && Width != 0) {
        UText(X, Y, Width, stDat, FontName, FontSize, option, Color, BkClear, QStringLiteral("ON"));
        return;
    }
    // The width takes the slot Text uses for "0", and CharPos is always "0" here.
    writeCommand({QStringLiteral("TEXT"), num(X), num(Y), EscapeCommandText(stDat), FontName, num(FontSize), option,
                  Color, ApplyOnOffBackground(BkClear), Align.toUpper(), num(Width), QStringLiteral("0")});
}

void TTarvello::MARUMOJI(int X, int Y, int R, const QString& stDat, const QString& FontName, int FontSize,
                         const QString& FontOption, const QString& Color)
{
    writeCommand({QStringLiteral("MARUMOJI"), num(X), num(Y), num(R), EscapeCommandText(stDat), FontName, num(FontSize),
                  FontOption, Color});
}

void TTarvello::MARUMOJI2(int X, int Y, int R, const QString& stDat, const QString& FontName, int FontSize,
                          const QString& FontOption, const QString& Color)
{
    writeCommand({QStringLiteral("MARUMOJI2"), num(X), num(Y), num(R), EscapeCommandText(stDat), FontName,
                  num(FontSize), FontOption, Color});
}

void TTarvello::Memo(int X1, int Y1, int X2, int Y2, const QString& stDat, int PenWidth, const QString& FontName,
                     int FontSize, const QString& FontOption, const QString& Color, const QString& BkClear)
{
    writeCommand({QStringLiteral("MEMO"), num(X1), num(Y1), num(X2), num(Y2), EscapeCommandText(stDat), num(PenWidth),
                  FontName, num(FontSize), FontOption, Color, ApplyOnOffBackground(BkClear)});
}

void TTarvello::UText(int X1, int Y1, int W, const QString& stDat, const QString& FontName, int FontSize,
                      const QString& FontOption, const QString& Color, const QString& BkClear, const QString& KTRIM)
{
    // Any KTRIM other than exactly "OFF" removes the spaces. That includes "ON", an empty string
    // and "off".
    const QString text = KTRIM != QLatin1String("OFF") ? RemoveSpaces(stDat) : stDat;
    // The alignment is always "LEFT", and the last field carries the current PosCenter property.
    writeCommand({QStringLiteral("UTEXT"), num(X1), num(Y1), EscapeCommandText(text), FontName, num(FontSize),
                  FontOption, Color, ApplyOnOffBackground(BkClear), QStringLiteral("LEFT"), num(W), num(PosCenter)});
}

void TTarvello::VText(int X1, int Y1, int H, const QString& stDat, const QString& FontName, int FontSize,
                      const QString& FontOption, const QString& Color, const QString& BkClear)
{
    // VTEXT keeps the TEXT layout. The height H sits in the width slot, after a fixed "0", and
    // PosCenter comes last.
    writeCommand({QStringLiteral("VTEXT"), num(X1), num(Y1), EscapeCommandText(stDat), FontName, num(FontSize),
                  FontOption, Color, ApplyOnOffBackground(BkClear), QStringLiteral("0"), num(H), num(PosCenter)});
}

void TTarvello::Line(int X1, int Y1, int X2, int Y2, int PenWidth, int PenStyle, const QString& Color, bool Expand)
{
    // Expand only chooses the command word, ELINE instead of LINE. The fields are the same.
    writeCommand({Expand ? QStringLiteral("ELINE") : QStringLiteral("LINE"), num(X1), num(Y1), num(X2), num(Y2),
                  num(PenWidth), num(PenStyle), Color});
}

void TTarvello::SetBP(int X1, int Y1, int PenWidth, int PenStyle, const QString& Color)
{
    // BP carries a point with pen width, style and colour. LineB writes only a point, so the pen
    // for a LINEB line comes from the data file's earlier lines.
    writeCommand({QStringLiteral("BP"), num(X1), num(Y1), num(PenWidth), num(PenStyle), Color});
}

void TTarvello::LineB(int X1, int Y1) { writeCommand({QStringLiteral("LINEB"), num(X1), num(Y1)}); }

void TTarvello::SLine(int X1, int Y1, int Y2, int N, int PenWidth, int PenStyle, const QString& Color,
                      const QString& FontName, int FontSize)
{
    writeCommand({QStringLiteral("SLINE"), num(X1), num(Y1), num(Y2), num(N), num(PenWidth), num(PenStyle), Color,
                  FontName, num(FontSize)});
}

void TTarvello::Box(int X1, int Y1, int X2, int Y2, int PenWidth, int PenStyle, const QString& Color,
                    const QString& BrushColor, int BrushStyle)
{
    writeCommand({QStringLiteral("BOX"), num(X1), num(Y1), num(X2), num(Y2), num(PenWidth), num(PenStyle), Color,
                  BrushColor, num(BrushStyle)});
}

void TTarvello::RBox(int X1, int Y1, int X2, int Y2, int X3, int Y3, int PenWidth, int PenStyle, const QString& Color,
                     const QString& BrushColor, int BrushStyle)
{
    // The method writes the command word RRECT, and FBox writes FRECT. The words in the data file
    // differ from the method names.
    writeCommand({QStringLiteral("RRECT"), num(X1), num(Y1), num(X2), num(Y2), num(X3), num(Y3), num(PenWidth),
                  num(PenStyle), Color, BrushColor, num(BrushStyle)});
}

void TTarvello::FBox(int X1, int Y1, int X2, int Y2, const QString& Color, int CopyMode)
{
    writeCommand({QStringLiteral("FRECT"), num(X1), num(Y1), num(X2), num(Y2), Color, num(CopyMode)});
}

void TTarvello::Circle(int X1, int Y1, int X2, int Y2, int PenWidth, int PenStyle, const QString& Color,
                       const QString& BColor, int BStyle)
{
    writeCommand({QStringLiteral("CIRCLE"), num(X1), num(Y1), num(X2), num(Y2), num(PenWidth), num(PenStyle), Color,
                  BColor, num(BStyle)});
}

void TTarvello::Image(int X1, int Y1, int X2, int Y2, const QString& FName, int CopyMode)
{
    writeCommand({QStringLiteral("IMAGE"), num(X1), num(Y1), num(X2), num(Y2), FName, num(CopyMode)});
}

void TTarvello::CHART(int X1, int Y1, int X2, int Y2, int Num, const QString& FName)
{
    // CHART puts the file name first, before the coordinates, unlike IMAGE, which puts it last.
    writeCommand({QStringLiteral("CHART"), FName, num(X1), num(Y1), num(X2), num(Y2), num(Num)});
}

void TTarvello::CHARTEnh(IChartPanel& Chart, int X1, int Y1, int X2, int Y2, const QString& FName)
{
    // The open file is checked before the picture is saved. Without an open document no picture
    // file is made and nothing is written.
    if (!FFile)
        throw platform::OsError(QStringLiteral("File not open (I/O error 103)."), DataFile, EBADF);
    // The picture goes into the data file's folder under FName's name without its last extension.
    // For example, DataFile "C:\work\~TV1A.TMP" and FName "D:\x\sales.chart.bmp" give
    // "C:\work\sales.chart.WMF". A DataFile without a folder gives a path that starts with "\".
    const QString path = folderOf(DataFile) + QLatin1Char('\\') + QFileInfo(fileNameOf(FName)).completeBaseName() +
                         QStringLiteral(".WMF");
    // The picture is the chart's own vector picture, the format the interpreter draws for
    // ".WMF" names.
    Chart.SavePicture(platform::requireLocalPath(path));
    // The IMAGE line is written only after SavePicture returns. A save that throws leaves the data
    // file untouched.
    Image(X1, Y1, X2, Y2, path, 0);
}

void TTarvello::MARGIN(TPrnMargin tMargin, int iVAL)
{
    // pmLeft writes LEFTMARGIN and every other value, pmTop here, writes TOPMARGIN.
    writeCommand({tMargin == pmLeft ? QStringLiteral("LEFTMARGIN") : QStringLiteral("TOPMARGIN"), num(iVAL)});
}

// The message is not escaped. Only the CR and LF handling of writeCommand applies to it.
void TTarvello::SetMessage(const QString& Value) { writeCommand({QStringLiteral("MESSAGE"), Value}); }

// Written as a literal line in the same "field;" form writeCommand produces, so no field handling
// is applied.
void TTarvello::PrintPortrait() { writeLine(QStringLiteral("ORIENTATION;0;")); }

void TTarvello::PrintLandscape() { writeLine(QStringLiteral("ORIENTATION;1;")); }

void TTarvello::PgLabel(int X1, int Y1, int W, const QString& stDat, const QString& Align, const QString& FontName,
                        int FontSize, const QString& FontOption, const QString& Color, const QString& BkClear)
{
    // An empty label writes the "*" command and any other text the "&" command. The text is not
    // escaped here, unlike TEXT. W and PosCenter close the line as in UTEXT.
    writeCommand({stDat.isEmpty() ? QStringLiteral("*") : QStringLiteral("&"), num(X1), num(Y1), stDat, FontName,
                  num(FontSize), FontOption, Color, ApplyOnOffBackground(BkClear), Align.toUpper(), num(W),
                  num(PosCenter)});
}

void TTarvello::FormatFileName(const QString& stFname, bool _DatOut, bool _Variable, int BPX, int BPY)
{
    if (!_DatOut) {
        // Without _DatOut only a FORM line is written, naming the file, _Variable as TRUE or
        // FALSE, and the base point.
        writeCommand({QStringLiteral("FORM"), stFname, _Variable ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                      num(BPX), num(BPY)});
        return;
    }
    // The open file is checked before the source file is read, so a closed document raises and
    // nothing is read.
    if (!FFile)
        throw platform::OsError(QStringLiteral("File not open (I/O error 103)."), DataFile, EBADF);
    // Read whole first: a file that cannot be read copies nothing.
    const QStringList lines = fnTextLines(readTextFile(stFname));
    // Each line is copied through writeLine as it stands. No ";" is added and no escaping is done,
    // so the file must already hold data-file lines.
    for (const QString& line : lines)
        writeLine(line);
}

// The text passes through PrintDataHeaderValue and is then written as one whole line.
void TTarvello::WriteText(const QString& TEXTDATA) { writeLine(PrintDataHeaderValue(TEXTDATA)); }

int TTarvello::GetLeftPos(int X, const QString& stDat, const QString& FontName, int FontSize, const QString& FontOption,
                          const QString& Align)
{
    // Only measures the text: it writes nothing and needs no open document.
    return PrinterTextLeft(X, stDat, FontName, FontSize, FontOption, Align);
}

// --- Multi-row texts ---------------------------------------------------------------------------

void TTarvello::MText(int X, int Y, int CL, int RL, int Yh, const QString& stDat, const QString& FontName, int FontSize,
                      const QString& FontOption, const QString& Color, const QString& BkClear, const QString& Align)
{
    // FWorkList holds only this call's pieces. It is cleared first so the pieces of an earlier
    // call never join in.
    FWorkList.clear();
    for (const QString& raw : fnTextLines(stDat)) {
        const QString line = EscapeCommandText(raw);
        if (CL < 1) {
            // No column count: the line is not cut (a cut into pieces of no width never ends).
            if (!line.isEmpty())
                FWorkList << line;
            continue;
        }
        // Pieces are cut every CL characters, not columns as in fieldRows. An empty line adds no
        // piece. For example, "ABCDEFG" with CL 3 gives "ABC", "DEF", "G".
        for (qsizetype i = 0; i < line.size(); i += CL)
            FWorkList << line.mid(i, CL);
    }
    // Only the first RL pieces are joined with tabs into one text. In the example, RL 2 gives
    // "ABC\tDEF".
    const int pieces = static_cast<int>(FWorkList.size());
    if (pieces > 0) {
        QString text = FWorkList.first();
        for (int i = 1; i < pieces && i < RL; ++i)
            text += QLatin1Char('\t') + FWorkList.at(i);
        // A single piece keeps the caller's alignment at Y. Several pieces start |Yh| higher and
        // are always left-aligned. Len 0 means no padding, and PosCenter is passed as CharPos.
        if (pieces == 1)
            Text(X, Y, text, FontName, FontSize, FontOption, Color, BkClear, Align.toUpper(), PosCenter, 0);
        else
            Text(X, Y - std::abs(Yh), text, FontName, FontSize, FontOption, Color, BkClear, QStringLiteral("LEFT"),
                 PosCenter, 0);
    }
    // FLineCount is the number of pieces written, capped by RL: 2 in the example above.
    FLineCount = std::min(RL, pieces);
    // LineMaxCount keeps the largest row count over all calls. Nothing in this file lowers it.
    LineMaxCount = std::max(LineMaxCount, FLineCount);
}

void TTarvello::MText2(int X, int Y, int CL, int RL, int Yh, const QString& stDat, const QString& FontName,
                       int FontSize, const QString& FontOption, const QString& Color, const QString& BkClear,
                       const QString& Align, int RowHeight, int Width, bool IsChotai)
{
    // Without Chotai the rows are cut and joined exactly as in MText.
    if (!IsChotai) {
        MText(X, Y, CL, RL, Yh, stDat, FontName, FontSize, FontOption, Color, BkClear, Align);
        return;
    }
    // Here lines are never cut by CL. Each line becomes its own TEXT line through Text2, with
    // Chotai set.
    const QStringList lines = fnTextLines(stDat);
    const int count = static_cast<int>(lines.size());
    // One line keeps the caller's alignment at Y, and no line writes nothing.
    if (count == 1) {
        Text2(X, Y, lines.first(), FontName, FontSize, FontOption, Color, BkClear, Align.toUpper(), Width, false, true);
    } else if (count > 1) {
        // The first row starts Yh higher, not |Yh| as in MText. Each further row moves down by
        // RowHeight, left-aligned.
        int y = Y - Yh;
        for (int i = 0; i < count && i < RL; ++i) {
            Text2(X, y, lines.at(i), FontName, FontSize, FontOption, Color, BkClear, QStringLiteral("LEFT"), Width,
                  false, true);
            y += RowHeight;
        }
    }
    // The count is of source lines, capped by RL, and LineMaxCount again keeps the maximum.
    FLineCount = std::min(RL, count);
    LineMaxCount = std::max(LineMaxCount, FLineCount);
}

void TTarvello::OCRTEXT(double EX, double EY, double Pitch, int CMAX, int PRE, const QString& stDat,
                        const QString& FONTNAME, int FONTSIZE)
{
    // An empty name, "OCR-B" or "OCRB" selects the writer's OCR font property. Any other name is
    // used as given.
    const QString font = (FONTNAME.isEmpty() || FONTNAME == QLatin1String("OCR-B") || FONTNAME == QLatin1String("OCRB"))
                             ? FOcrFontName
                             : FONTNAME;
    const int length = static_cast<int>(stDat.size());
    // CMAX 0 means the whole text counts as full-pitch characters.
    const int cmax = CMAX == 0 ? length : CMAX;
    // Characters are written from the last one backwards. The first is placed at EX and each next
    // one further left.
    for (int k = 1; k <= length; ++k) {
        // The first PRE characters from the right are not written, but still take their pitch.
        if (k > PRE)
            CText(roundEven(EX), roundEven(EY), stDat.at(length - k), font, FONTSIZE, QString(), QStringLiteral(u"黒"),
                  QStringLiteral("OFF"), QStringLiteral("LEFT"), 0);
        // After each character beyond the CMAX-th, the step becomes half a pitch. For example,
        // "12345" with CMAX 3, Pitch 10 and EX 100 puts '5' at 100, '4' at 90, '3' at 80, '2' at
        // 70 and '1' at 65.
        EX -= (length > cmax && k > cmax) ? Pitch / 2 : Pitch;
    }
}

void TTarvello::OCRBOX(int X, int Y, int BN, int TB, double H, double W1, double W2, double W3, double CH)
{
    const QString orange = QStringLiteral("OCRORANGE");
    const QString white = QStringLiteral(u"白");
    double x = X;
    // The leading box has width W3. The advance W3 + (W2 - W1) leaves the same gap after it as
    // between the digit boxes.
    if (TB != 0) {
        Box(roundEven(x), Y, roundEven(x + W3), roundEven(Y + H), 1, 0, orange, white, 1);
        x += W3 + (W2 - W1);
    }
    // BN boxes of width W1 follow every W2. BN of 0 or below draws none, and n counts down so the
    // last box is n 1.
    for (int n = BN; n >= 1; --n) {
        Box(roundEven(x), Y, roundEven(x + W1), roundEven(Y + H), 1, 0, orange, white, 1);
        // At n 13, 10, 7 and 4 a filled mark sits in the gap after the box, from its right edge to
        // the next pitch and from height CH down to H. That puts one mark every three boxes,
        // counted from the right. For example, BN 5, X 0, W1 40 and W2 50 fill 90..100 after the
        // second box.
        if (n == 13 || n == 10 || n == 7 || n == 4)
            FBox(roundEven(x + W1), roundEven(Y + CH), roundEven(x + W2), roundEven(Y + H), orange, 0);
        x += W2;
    }
}

// --- Form fields -------------------------------------------------------------------------------

void TTarvello::SetText(const QString& stFildName, const QString& stPrnText, int FontSize, const QString& FontOption)
{
    // A field line starts with "@" and the field name. The last "0" is the vertical shift slot
    // that SetMText fills.
    writeCommand({QStringLiteral("@"), stFildName, EscapeCommandText(stPrnText), num(FontSize), FontOption,
                  QStringLiteral("0")});
}

void TTarvello::SetMText(const QString& stFildName, const QString& stPrnText, int CL, int RL, int Yaxis)
{
    const QStringList rows = fieldRows(stPrnText, CL);
    // The shift is always written as negative or zero: Yaxis 12 and -12 both give "-12".
    const QString shift = num(-std::abs(Yaxis));
    // Text that yields no rows still writes the field, as a single space, so the form field is
    // set.
    if (rows.isEmpty()) {
        // The size slot holds "0" and the option is empty in every multi-row field line.
        writeCommand({QStringLiteral("@"), stFildName, QStringLiteral(" "), QStringLiteral("0"), QString(), shift});
        return;
    }
    QString text = rows.first();
    for (int i = 1; i < rows.size() && i < RL; ++i)
        text += QLatin1Char('\t') + rows.at(i);
    writeCommand({QStringLiteral("@"), stFildName, text, QStringLiteral("0"), QString(), shift});
}

void TTarvello::SetMemo(const QString& stFildName, const QString& stPrnText, int ColMax, int RowMax)
{
    const QStringList rows = fieldRows(stPrnText, ColMax);
    // A negative RowMax writes all rows, tab-joined, in one line. An empty text then writes an
    // empty field.
    if (RowMax < 0) {
        writeCommand({QStringLiteral("@"), stFildName, rows.join(QLatin1Char('\t')), QStringLiteral("0"), QString(),
                      QStringLiteral("0")});
        return;
    }
    // Otherwise each row gets its own line, rows 0 through RowMax, so up to RowMax + 1 lines. An
    // empty text writes none.
    for (int i = 0; i <= RowMax && i < rows.size(); ++i)
        writeCommand(
            {QStringLiteral("@"), stFildName, rows.at(i), QStringLiteral("0"), QString(), QStringLiteral("0")});
}

void TTarvello::SetReal(const QString& stFildName, double Value, const QString& FormatString, int W)
{
    // The number is formatted with FormatString, and a nonzero W then pads or fits it to W on the
    // right.
    QString text = rtl::formatFloat(FormatString, Value);
    if (W != 0)
        text = PadFitRight(text, W);
    writeCommand({QStringLiteral("@"), stFildName, text, QStringLiteral("0"), QString(), QStringLiteral("0")});
}

void TTarvello::SetDete(const QString& stFildName, double Value, const QString& FormatString)
{
    QString text = QStringLiteral(" ");
    if (Value > 0 || std::isnan(Value)) {
        QDateTime when;
        // Days are turned into milliseconds and rounded to the nearest one before they are added
        // to the base midnight. For example, 1.5 gives 129600000 ms, noon of the day after the
        // base day.
        if (!std::isnan(Value))
            when = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(std::llround(Value * 86400000.0));
        text = rtl::formatDateTime(FormatString, when);
    }
    writeCommand({QStringLiteral("@"), stFildName, text, QStringLiteral("0"), QString(), QStringLiteral("0")});
}

// --- Structured forms --------------------------------------------------------------------------

void TTarvello::STRUCTOUT(const QList<TPDATA>& PDAT, bool ZeroPrint, double Pitch, int YaxisHosei, int /*Exception*/,
                          bool ZeroFormat)
{
    const QString off = QStringLiteral("OFF");
    for (const TPDATA& e : PDAT) {
        // PRNOFF 1 drops the entry entirely, shapes included.
        if (e.PRNOFF == 1)
            continue;
        // YaxisHosei shifts both vertical coordinates of every entry. X values are used as stored.
        const int x = e.X1, y = e.Y1 + YaxisHosei, x2 = e.X2, y2 = e.Y2 + YaxisHosei;
        const int w = e.UW;
        QString text = e.TEXT;
        const QString align = num(e.Align);
        // An empty font, zero size or empty colour falls back to "ＭＳ 明朝", 10 and "黒".
        const QString font = e.FONT.isEmpty() ? QStringLiteral(u"ＭＳ 明朝") : e.FONT;
        const int size = e.SIZE == 0 ? 10 : e.SIZE;
        const QString color = e.COLOR.isEmpty() ? QStringLiteral(u"黒") : e.COLOR;
        const QString& kind = e.KIND;
        // PRNOFF 2 forces an amount entry to "0". ZeroPrint then decides whether that zero is
        // shown.
        if (e.PRNOFF == 2 && kind == QLatin1String("KIN"))
            text = QStringLiteral("0");

        // NTXT, CBOX and MASK all write a plain TEXT line. Every text kind skips empty text, while
        // the shape kinds draw regardless.
        if (kind == QLatin1String("NTXT") || kind == QLatin1String("CBOX") || kind == QLatin1String("MASK")) {
            if (!text.isEmpty())
                NText(x, y, text, font, size, QString(), color, off, align, 0);
        } else if (kind == QLatin1String("CTXT")) {
            if (!text.isEmpty())
                CText(x, y, text, font, size, QString(), color, off, align, 0);
        } else if (kind == QLatin1String("UTXT") || kind == QLatin1String("UTXTS")) {
            // UTXT removes spaces from the text and UTXTS keeps them. Both use UW as the width.
            if (!text.isEmpty())
                UText(x, y, w, text, font, size, QString(), color, off,
                      kind == QLatin1String("UTXT") ? QStringLiteral("ON") : off);
        } else if (kind == QLatin1String("VTXT")) {
            // VTXT takes UW as the column height.
            if (!text.isEmpty())
                VText(x, y, w, text, font, size, QString(), color, off);
        } else if (kind == QLatin1String("KIN")) {
            if (text.isEmpty())
                continue;
            QString amount;
            // Without ZeroPrint, a value that reads as zero prints as empty text, though the line
            // is still written.
            if (!ZeroPrint && SafeStrToFloat(text) == 0)
                amount.clear();
            else if (w > 0)
                amount = FormatAmount(text, e.MAXLEN, w, ZeroFormat);
            else
                amount = rtl::formatFloat(ZeroPrint ? QStringLiteral("0,") : QStringLiteral("#,"),
                                          static_cast<long double>(rtl::strToInt64Def(text.trimmed(), 0)));
            // Amounts are always right-aligned. PosCenter 1 picks CText, so CharPos is 1; any
            // other value picks NText.
            if (PosCenter == 1)
                CText(x, y, amount, font, size, QString(), color, off, QStringLiteral("RIGHT"), 0);
            else
                NText(x, y, amount, font, size, QString(), color, off, QStringLiteral("RIGHT"), 0);
        } else if (kind == QLatin1String("OCR") || kind == QLatin1String("OCRKIN")) {
            // OCR kinds always use the writer's OCR font, not the entry's font. UW becomes CMAX
            // and PRE comes from the entry.
            if (!text.isEmpty())
                OCRTEXT(x, y, Pitch, w, e.PRE, text, FOcrFontName, size);
        } else if (kind == QLatin1String("LINE")) {
            // For shape kinds UW is the pen width and the pen style is always 0.
            Line(x, y, x2, y2, w, 0, color, false);
        } else if (kind == QLatin1String("BOX")) {
            Box(x, y, x2, y2, w, 0, color, QStringLiteral(u"白"), 1);
        } else if (kind == QLatin1String("FRECT")) {
            FBox(x, y, x2, y2, color, 0);
        } else if (kind == QLatin1String("CIRCLE")) {
            Circle(x, y, x2, y2, w, 0, color, QStringLiteral(u"白"), 1);
        } else if (kind == QLatin1String("BMP")) {
            // BMP and BMPAND differ only in copy mode, 0 and 1. The entry's text is the picture
            // file name.
            Image(x, y, x2, y2, text, 0);
        } else if (kind == QLatin1String("BMPAND")) {
            Image(x, y, x2, y2, text, 1);
        } else if (kind == QLatin1String("NTXT_C")) {
            if (!text.isEmpty())
                Text2(x, y, text, font, size, QString(), color, off, align, w, false, true);
        }
    }
}
