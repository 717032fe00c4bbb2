// The interpreter's text commands: TEXT, NTEXT, UTEXT, VTEXT, the "@" lines of variable
// fields, MEMO, MARUMOJI and MARUMOJI2.

#include "print/ImageOutPage.h"

#include "print/PrintEngine.h"
#include "print/TextRoutines.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Rows a field counts at most on a page: far below the paper's end already.
constexpr qint64 kMaxRows = 1'000'000;

// The first character of a text, a surrogate pair whole.
QString firstPiece(const QString& Text)
{
    // An empty text gives an empty piece, so callers that measure it get the width of nothing.
    if (Text.isEmpty())
        return {};
    // A high surrogate followed by another unit is returned as the whole pair. A lone high
    // surrogate at the end is returned alone.
    return Text.at(0).isHighSurrogate() && Text.size() > 1 ? Text.left(2) : Text.left(1);
}

} // namespace

// Reads the fields in this fixed order: X, Y, text, face, size (10 when absent), upper-cased
// option, colour, background (read without the page kind), alignment, width, character position.
// Then it draws them as one text.
void TPageDrawer::textCommand(const QString& Word)
{
    TextLine t;
    t.Word = Word;
    t.X = num();
    t.Y = num();
    t.Text = field();
    t.FontName = field();
    t.FontSize = num(10);
    t.Option = field().toUpper();
    t.Color = colorField(m_kind);
    t.Background = BackgroundFromText(field(), QString());
    t.Align = AlignFromText(field());
    t.Width = num();
    t.CharPos = num();
    drawText(t);
}

// An "@" line names a data field and gives its text, size, option and a row shift. Position, face,
// colours, alignment and width all come from the field's record in the sheet's bank.
void TPageDrawer::fieldCommand()
{
    const QString name = field();
    TextLine t;
    t.Word = QStringLiteral("@");
    t.Text = field();
    const int size = num();
    const QString option = field().toUpper();
    t.RowShift = ry(num());

    // Index 0 means the name was not found. Entry 0 also holds the bank's row pitch in X2, so it
    // is read as a header rather than as a field.
    TDataFieldBank& bank = SheetFieldBank(m_bank);
    const int i = FindDataField(bank, name);
    TDataField& rec = bank[static_cast<size_t>(i)];
    const bool found = i != 0 && !rec.Name.isEmpty();
    // Every line of a field takes its next row, with or without a pitch record, so that a
    // single-row field keeps its first line and the rows of a longer one never overprint.
    const int row = rec.Cnt;
    // A one-row field keeps only its first line. A second "@" line for it finds Cnt 1 and draws
    // nothing, but its row is still counted.
    if (!found || (rec.Lines == 1 && row > 0))
        t.Text.clear();
    int y = rec.Y;
    const int pitch = bank[0].X2;
    if (found) {
        if (pitch > 0) {
            // The row lies pitch below the previous one, capped at the page bottom. Example: Y
            // 100, pitch 40, row 2 gives y 180.
            y = static_cast<int>(std::min<qint64>(rec.Y + qint64(row) * pitch, m_bottom));
            rec.Cnt = static_cast<int>(std::min<qint64>(qint64(row) + 1, kMaxRows));
        } else {
            // Without a pitch the rows follow each other at the height of the text, as the
            // rows of a multi-row text do; a line of several rows takes them all.
            t.RowsBelow = row;
            // The count moves by the rows the line holds. Example: text "A\tB" at Cnt 0 draws from
            // row 0 and leaves Cnt 2, so the next line starts two text heights lower.
            rec.Cnt = static_cast<int>(std::min<qint64>(qint64(row) + t.Text.count(QLatin1Char('\t')) + 1, kMaxRows));
        }
    }
    t.X = rec.X;
    t.Y = y;
    t.FontName = rec.FontName;
    // A size of 0 or an empty option falls back to the record's own size or style.
    t.FontSize = size != 0 ? size : rec.FontSize;
    t.Option = option.isEmpty() ? rec.FontStyle : option;
    t.Color = rec.Color;
    t.Background = rec.BrushColor;
    t.Align = rec.iAlign;
    t.Width = rec.X2;
    t.CharPos = rec.Center;
    // An unknown field still resets the text state, so the next command does not inherit this
    // line's font or colour.
    if (i == 0) {
        endText();
        return;
    }
    drawText(t);
}

// Builds the font from the canvas's current one. A size of 0 or less keeps the current height.
void TPageDrawer::drawText(TextLine& T)
{
    TPrintFontSpec f = m_canvas.Font();
    f.Style = FontStyleFromOption(T.Option);
    f.Name = MapFontName(T.FontName);
    f.CharWidth = 0;
    if (T.FontSize > 0)
        f.Height = fontHeight(T.FontSize);
    m_canvas.SetFontColor(T.Color);
    // With character position 1 the text is lifted by half the font height. Example: height -40
    // gives round(20 - 0.55) = 19 device units.
    const int shift = T.CharPos == 1 ? RoundToInt(std::abs(f.Height) * 0.5 - 0.55) : 0;
    // Backgrounds below 16 mean transparent; any other value fills behind the text with that
    // colour.
    if (T.Background < 16) {
        m_canvas.SetBackgroundMode(false);
    } else {
        m_canvas.SetBrush(T.Background, bsSolid);
        m_canvas.SetBackground(true, T.Background);
    }
    f.Charset = CharsetOfFont(T.FontName);
    f.FixedPitch = true;
    // The font must be set before the widths below are measured, because alignment and spreading
    // use them.
    m_canvas.SetFont(f);

    const int w1 = T.CharPos == 1 && !T.Text.isEmpty() ? m_canvas.TextWidth(firstPiece(T.Text)) : 0;
    int xd = AlignedTextX(T.Align, ConvertX(rx(T.X)), m_canvas.TextWidth(T.Text), w1, T.CharPos);
    int yd = ry(T.Y);
    // A field without a pitch goes down whole text heights for its earlier rows, capped at the
    // page bottom.
    if (T.RowsBelow > 0)
        yd = static_cast<int>(std::min<qint64>(yd + qint64(T.RowsBelow) * m_canvas.TextHeight(T.Text), ry(m_bottom)));

    // An empty text draws nothing, but endText still runs.
    if (!T.Text.isEmpty()) {
        const bool isField = T.Word == QLatin1String("@");
        // VTEXT is drawn downwards. UTEXT, and a field with a width, are spread over that width.
        // Everything else is drawn as one run.
        if (T.Word == QLatin1String("VTEXT")) {
            drawVertical(T, xd, yd, shift);
        } else if (T.Word == QLatin1String("UTEXT") || (isField && T.Width > 0)) {
            drawSpread(T, xd, yd, shift);
        } else {
            const int left = ConvertX(std::int64_t(m_subX) + m_dx) + xd;
            if (T.Option == QLatin1String("DU")) {
                // The second line of a double underline: spaces in the underlined font, a
                // little lower.
                const int c = TextColumns(T.Text);
                // Only underlines of 1 to 126 columns get the second line.
                if (c > 0 && c < 127)
                    m_canvas.TextOut(left, ConvertY(std::int64_t(m_subY) + yd + m_dy + ry(4)),
                                     QString(c, QLatin1Char(' ')));
            }
            // In condensed mode a text that already fits (ratio 100) is drawn normally. Only a
            // text too wide for its width is squeezed.
            if (!PrintEngine.CondensedFlag || condenseRatio(T.Text, T.Width) == 100) {
                // Tabs split the text into rows one text height apart. Empty rows are skipped but
                // still take their place, and a negative row shift lifts the whole block.
                if (T.Text.contains(QLatin1Char('\t'))) {
                    if (T.RowShift < 0)
                        yd -= std::abs(T.RowShift);
                    const int h = m_canvas.TextHeight(T.Text);
                    const QStringList rows = T.Text.split(QLatin1Char('\t'));
                    for (qsizetype k = 0; k < rows.size(); ++k)
                        if (!rows[k].isEmpty())
                            m_canvas.TextOut(left, ConvertY(std::int64_t(m_subY) + yd + m_dy - shift + qint64(h) * k),
                                             rows[k]);
                } else {
                    int x = left;
                    int y = ConvertY(std::int64_t(m_subY) + yd + m_dy - shift);
                    // A text at x 0 (y 0) continues where the last one ended.
                    if (T.X == 0)
                        x = m_canvas.CurrentPos().x();
                    if (T.Y == 0)
                        y = ConvertY(m_canvas.CurrentPos().y());
                    m_canvas.TextOut(x, y, T.Text);
                }
            } else {
                drawCondensed(T, xd, yd, shift);
            }
        }
    }
    endText();
}

// Returns the step, in file units, between column starts, so that the last character ends at
// Width. Full-width characters step twice. Callers pass a text of at least two units. Example:
// "ABC" (3 columns, half-width last character), Width 300, last character 20 device wide with
// XRatio 2: (300 - 10) / 2 = 145.
double TPageDrawer::spreadPitch(const QString& Text, int Width, bool PairAsW)
{
    const QChar last = Text.back();
    const int lastWidth =
        PairAsW && last.isLowSurrogate() ? m_canvas.TextWidth(QStringLiteral("Ｗ")) : m_canvas.TextWidth(QString(last));
    const int cols = TextColumns(Text);
    const int divisor = CharCellWidth(last) == 1 ? cols - 1 : cols - 2;
    // A text of one surrogate pair has no gap to spread over.
    if (divisor <= 0)
        return 0;
    return (Width - lastWidth / m_xr) / divisor;
}

// Gives 100 when the spread step is at least as wide as the first character, or when the whole
// text fits the width. Otherwise it gives the percentage that fits. Example: limit 300, text 400
// wide gives 75.
int TPageDrawer::condenseRatio(const QString& Text, int Width)
{
    if (Text.size() <= 1)
        return 100;
    const int w = ConvertX(Width);
    const double pitch = spreadPitch(Text, Width, false);
    const double first = m_canvas.TextWidth(firstPiece(Text)) / m_xr;
    const int extent = m_canvas.TextWidth(Text);
    const int limit = RoundToInt(std::abs(w * m_xr));
    if (pitch >= first || extent <= limit)
        return 100;
    return RoundToInt(std::abs(w * m_xr) / extent * 100);
}

// Characters are placed from T.X itself, not from the aligned x. The aligned x is used only when
// there is no step to spread by.
void TPageDrawer::drawSpread(TextLine& T, int Xd, int Yd, int Shift)
{
    if (PrintEngine.CondensedFlag) {
        drawCondensed(T, Xd, Yd, Shift);
        return;
    }
    double pitch = 0;
    if (T.Text.size() > 1) {
        pitch = spreadPitch(T.Text, T.Width, false);
        // A field whose first character is wider than the step is drawn one point smaller, once.
        // The step is not recomputed after the change.
        if (T.Word == QLatin1String("@") && m_canvas.TextWidth(firstPiece(T.Text)) / m_xr > pitch) {
            --T.FontSize;
            if (T.FontSize > 0) {
                TPrintFontSpec f = m_canvas.Font();
                f.Height = MulDiv(T.FontSize, m_dpi, 72);
                m_canvas.SetFont(f);
            }
        }
    }
    if (pitch > 0) {
        double xpos = T.X;
        for (qsizetype i = 0; i < T.Text.size(); ++i) {
            const QChar ch = T.Text.at(i);
            if (ch.isLowSurrogate())
                continue;
            const QString piece = ch.isHighSurrogate() ? T.Text.mid(i, 2) : QString(ch);
            m_canvas.TextOut(ConvertX(std::int64_t(RoundToInt(xpos * m_xr)) + m_subX + m_dx),
                             ConvertY(std::int64_t(m_subY) + Yd + m_dy - Shift), piece);
            xpos += TextColumns(piece) == 1 ? pitch : 2 * pitch;
        }
    } else {
        m_canvas.TextOut(ConvertX(std::int64_t(m_subX) + m_dx) + Xd, ConvertY(std::int64_t(m_subY) + Yd + m_dy),
                         T.Text);
    }
}

// The step between characters, in file units, spreads the first character's height over the width.
// Example: Width 300, height 40 at XRatio 2 (20 units), 5 characters: (300 - 20) / 4 = 70.
void TPageDrawer::drawVertical(TextLine& T, int Xd, int Yd, int Shift)
{
    const qsizetype n = T.Text.size();
    const int th = m_canvas.TextHeight(T.Text.left(1));
    const int step = n > 2 ? RoundToInt((T.Width - th / m_xr) / double(n - 1)) : T.Width - RoundToInt(th / m_xr);
    // With no room to step, the text is drawn horizontally at its aligned place instead.
    if (step <= 0) {
        m_canvas.TextOut(ConvertX(std::int64_t(m_subX) + m_dx) + Xd, ConvertY(std::int64_t(m_subY) + Yd + m_dy),
                         T.Text);
        return;
    }
    const int x = ConvertX(std::int64_t(m_subX) + m_dx) + Xd;
    qint64 yy = T.Y;
    for (const QChar ch : T.Text) {
        // Vertical text scales its positions with XRatio, also vertically.
        const int y = ConvertY(std::int64_t(m_subY) + RoundToInt(double(yy) * m_xr) - Shift + m_dy);
        if (ch == QChar(0x30FC)) {
            // The long-vowel mark stands upright in vertical writing: the horizontal bar of
            // the vertical face, one point smaller.
            const TPrintFontSpec saved = m_canvas.Font();
            // The face name gets an "@" prefix and the size drops by one point. The saved font is
            // restored right after, so the following characters are unaffected.
            TPrintFontSpec f = saved;
            f.Name = QStringLiteral("@") + T.FontName;
            if (T.FontSize - 1 > 0)
                f.Height = fontHeight(T.FontSize - 1);
            m_canvas.SetFont(f);
            m_canvas.TextOut(x, y, QStringLiteral("一"));
            m_canvas.SetFont(saved);
        } else {
            m_canvas.TextOut(x, y, QString(ch));
        }
        yy += step;
    }
}

// Alignment moves the start left by half the width (centre) or the whole width (right), because
// characters are placed from xpos rather than from the aligned x.
void TPageDrawer::drawCondensed(TextLine& T, int Xd, int Yd, int Shift)
{
    const TPrintFontSpec saved = m_canvas.Font();
    double xpos = T.X;
    if (T.Align == 1)
        xpos -= RoundToInt(T.Width / 2.0);
    else if (T.Align == 2)
        xpos -= T.Width;
    double pitch = T.Text.size() > 1 ? spreadPitch(T.Text, T.Width, true) : 0;
    if (T.Text.size() > 1 && pitch < m_canvas.TextWidth(firstPiece(T.Text)) / m_xr) {
        // Plain texts get narrower characters by the condense ratio and a new step. Fields instead
        // drop one point and keep the old step.
        if (T.Word != QLatin1String("@")) {
            const int ratio = condenseRatio(T.Text, T.Width);
            TPrintFontSpec f = saved;
            f.CharWidth = RoundToInt(m_canvas.AverageCharWidth() * ratio / 100.0);
            m_canvas.SetFont(f);
            pitch = spreadPitch(T.Text, T.Width, true);
        } else {
            --T.FontSize;
            if (T.FontSize > 0) {
                TPrintFontSpec f = saved;
                f.Height = MulDiv(T.FontSize, m_dpi, 72);
                m_canvas.SetFont(f);
            }
        }
    }
    if (pitch != 0) {
        for (qsizetype i = 0; i < T.Text.size(); ++i) {
            const QChar ch = T.Text.at(i);
            if (ch.isLowSurrogate())
                continue;
            const QString piece = ch.isHighSurrogate() ? T.Text.mid(i, 2) : QString(ch);
            m_canvas.TextOut(ConvertX(std::int64_t(RoundToInt(xpos * m_xr)) + m_subX + m_dx),
                             ConvertY(std::int64_t(m_subY) + Yd + m_dy - Shift), piece);
            xpos += TextColumns(piece) == 1 ? pitch : 2 * pitch;
        }
    } else {
        m_canvas.TextOut(ConvertX(std::int64_t(m_subX) + m_dx) + Xd, ConvertY(std::int64_t(m_subY) + Yd + m_dy),
                         T.Text);
    }
    // Restoring the saved font keeps the narrowed width or smaller size from reaching later
    // commands.
    m_canvas.SetFont(saved);
}

// Resets the canvas to plain black text with the background mode on, which every text command
// leaves behind.
void TPageDrawer::endText()
{
    TPrintFontSpec f = m_canvas.Font();
    f.Style = 0;
    m_canvas.SetFont(f);
    m_canvas.SetFontColor(0);
    m_canvas.SetBackgroundMode(true);
}

void TPageDrawer::memoCommand()
{
    // The corners are converted to device units as they are read. Later sums add the base point
    // and page offset directly.
    const int x1 = rx(num());
    const int y1 = ry(num());
    const int x2 = rx(num());
    const int y2 = ry(num());
    const QString text = field();
    const int frame = num();
    const QString mapped = MapFontName(field());
    const int size = num();
    const QString option = field().toUpper();
    const TColor color = colorField(m_kind);

    TPrintFontSpec f = m_canvas.Font();
    f.Name = mapped;
    f.Style = FontStyleFromOption(option);
    f.Height = MulDiv(size, m_dpi, 72);
    f.CharWidth = 0;
    f.Charset = CharsetOfFont(mapped);
    m_canvas.SetFontColor(color);
    m_canvas.SetBackgroundMode(false);
    m_canvas.SetPen(pen(rx(frame), psSolid, color, false));
    m_canvas.SetBrush(0xFFFFFF, bsSolid);
    m_canvas.SetFont(f);
    // A negative frame width draws no frame. Otherwise the frame is drawn 5 device units outside
    // the area.
    if (frame >= 0)
        m_canvas.Rectangle(m_subX + x1 + m_dx - 5, m_subY + y1 + m_dy - 5, m_subX + x2 + m_dx + 5,
                           m_subY + y2 + m_dy + 5);

    const int h = m_canvas.TextHeight(text);
    const int usable = x2 - x1;
    QStringList rows;
    // Lines are broken at CR LF, CR or LF. An empty paragraph keeps an empty row, so blank lines
    // take space.
    for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (paragraph.isEmpty()) {
            rows << QString();
            continue;
        }
        qsizetype start = 0;
        while (start < paragraph.size()) {
            // At least one character (a surrogate pair whole), then as many as fit.
            qsizetype end = start + (paragraph.at(start).isHighSurrogate() && start + 1 < paragraph.size() ? 2 : 1);
            while (end < paragraph.size()) {
                const qsizetype next =
                    end + (paragraph.at(end).isHighSurrogate() && end + 1 < paragraph.size() ? 2 : 1);
                if (m_canvas.TextWidth(paragraph.mid(start, next - start)) > usable)
                    break;
                end = next;
            }
            rows << paragraph.mid(start, end - start);
            start = end;
        }
    }
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const qint64 y = y1 + qint64(h) * k;
        // A row is drawn only if it ends above the bottom edge. Rows past the bottom are dropped.
        if (y < qint64(y2) - h && !rows[k].isEmpty())
            m_canvas.TextOut(ConvertX(std::int64_t(m_subX) + x1 + m_dx), ConvertY(m_subY + y + m_dy), rows[k]);
    }
    m_canvas.SetBackgroundMode(true);
}

void TPageDrawer::circleTextCommand(bool Second)
{
    const int x = num();
    const int y = num();
    const int diameter = num();
    const QString text = field();
    const QString fontName = field();
    const int size = num(10);
    const QString option = field().toUpper();
    const TColor color = colorField(m_kind);

    // The radius uses YRatio for both axes. Example: diameter 50 at YRatio 2 gives r 50.
    const int r = RoundToInt(diameter * 0.5 * m_yr);
    TPrintFontSpec f = m_canvas.Font();
    f.Style = FontStyleFromOption(option);
    f.Name = MapFontName(fontName);
    f.Height = MulDiv(size, m_dpi, 72);
    f.CharWidth = 0;
    f.Charset = CharsetOfFont(fontName);
    m_canvas.SetFont(f);
    m_canvas.SetFontColor(color);
    // Option "B" draws a circle pen 2 file units wide instead of 1. The clear brush keeps the
    // circle from covering the text.
    m_canvas.SetPen(pen(rx(option == QLatin1String("B") ? 2 : 1), psSolid, color, false));
    m_canvas.SetBrush(color, bsClear);
    m_canvas.SetBackgroundMode(false);
    if (!text.isEmpty()) {
        const int yd = ry(y);
        const int h = std::abs(f.Height);
        // MARUMOJI centres both the text and the circle on (x, y). MARUMOJI2 starts the text at
        // (x, y), or at the current x when x is 0, and draws the circle from there.
        if (!Second) {
            const qint64 cx = qint64(m_subX) + rx(x) + m_dx;
            const qint64 cy = qint64(m_subY) + yd + m_dy;
            m_canvas.TextOut(ConvertX(cx - RoundToInt(m_canvas.TextWidth(text) / 2.0)),
                             ConvertY(cy - RoundToInt(h * 0.5)), text);
            m_canvas.Ellipse(ConvertX(cx - r), ConvertY(cy - r), ConvertX(cx + r), ConvertY(cy + r));
        } else {
            const int tx = x == 0 ? m_canvas.CurrentPos().x() : ConvertX(rx(x)) + ConvertX(std::int64_t(m_subX) + m_dx);
            const int ty = ConvertY(std::int64_t(m_subY) + yd + m_dy);
            m_canvas.TextOut(tx, ty, text);
            const int s = RoundToInt(h * 0.05);
            m_canvas.Ellipse(tx - s, ty - s, tx + 2 * r - s, ty + 2 * r - s);
        }
    }
    endText();
}
