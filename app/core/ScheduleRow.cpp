// The values of one schedule row and their texts.
#include "app/core/ScheduleRow.h"

#include "app/core/ExportFormats.h"

#include "common/TextColumns.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Printable ASCII that the file holds as it is: neither the entity conversion nor the
// escaping touches it, and code page 932 has the same byte.
bool isVerbatimAscii(std::string_view text)
{
    // A byte beyond ASCII fails the range test whether char is signed (negative, so below 0x20) or
    // unsigned (above 0x7E).
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '\\' || c == '~')
            return false;
    }
    return true;
}

} // namespace

void TScheduleRow::reset(int columns)
{
    if (columns < 0 || columns > kMaxColumns)
        throw std::logic_error("a schedule row beyond its room");
    m_columns = columns;
    // Only the first `columns` cells are marked empty; toStringList and the writer stop at size(),
    // so later cells are not read.
    for (int c = 0; c < columns; ++c)
        cell(c).kind = Kind::Empty;
    // m_texts keeps its strings, so setTextPart overwrites these slots for the next row instead of
    // pushing new ones.
    m_textCount = 0;
    m_textUnits = 0;
}

void TScheduleRow::setAsciiBytes(int col, const char* bytes, std::size_t size)
{
    Cell& c = cell(col);
    // The caller keeps size within kInline: setAscii and setScaledRate check it, and setRate's
    // buffer holds only kInline bytes.
    std::memcpy(c.bytes, bytes, size);
    c.size = static_cast<std::uint8_t>(size);
    c.kind = size == 0 ? Kind::Empty : Kind::Ascii;
}

void TScheduleRow::setTextPart(int col, const QString& text, qsizetype units, qsizetype spaces)
{
    if (m_textCount < m_texts.size())
        m_texts[m_textCount] = text;
    else
        m_texts.push_back(text);
    Cell& c = cell(col);
    // An empty text still takes a slot and an index, but the cell reads as Empty, so text() and
    // the writer never look at it.
    c.kind = units + spaces == 0 ? Kind::Empty : Kind::Text;
    c.text = static_cast<std::uint32_t>(m_textCount++);
    c.units = static_cast<std::uint32_t>(units);
    c.spaces = static_cast<std::uint8_t>(spaces);
    // The sum lets the writer reserve room for every text of the row before writing any of it.
    m_textUnits += static_cast<std::size_t>(units + spaces);
}

void TScheduleRow::setAscii(int col, std::string_view text)
{
    // For example "(21)+(22)" (9 bytes) is held in place, while "A&B" or a text over 24 bytes
    // becomes a QString, each byte read as Latin-1.
    if (text.size() <= kInline && isVerbatimAscii(text))
        setAsciiBytes(col, text.data(), text.size());
    else
        setText(col, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void TScheduleRow::setDecimal(int col, std::int64_t value)
{
    static_assert(kExportDecimalRoom <= kInline);
    Cell& c = cell(col);
    c.size = static_cast<std::uint8_t>(fnExportDecimalChars(c.bytes, value));
    c.kind = Kind::Ascii;
}

void TScheduleRow::setAmount(int col, Currency value)
{
    Cell& c = cell(col);
    c.size = static_cast<std::uint8_t>(fnExportAmountChars(c.bytes, value));
    // No characters (format "#" of zero) leave the cell Empty, so the writer puts an empty
    // element.
    c.kind = c.size == 0 ? Kind::Empty : Kind::Ascii;
}

void TScheduleRow::setAmountZero(int col, Currency value)
{
    Cell& c = cell(col);
    c.size = static_cast<std::uint8_t>(fnExportAmountZeroChars(c.bytes, value));
    c.kind = Kind::Ascii;
}

void TScheduleRow::setRate(int col, double rate)
{
    char buf[kInline];
    const std::size_t n = fnExportRateChars(buf, sizeof buf, rate);
    // When no characters come back or they are not verbatim, the text of fnExportRate is kept
    // instead.
    if (n > 0 && isVerbatimAscii(std::string_view(buf, n)))
        setAsciiBytes(col, buf, n);
    else
        setText(col, fnExportRate(rate));
}

void TScheduleRow::setScaledRate(int col, std::int64_t value, int decimals)
{
    char buf[kExportScaledRateRoom];
    const std::size_t n = fnExportScaledRateChars(buf, value, decimals);
    if (n <= kInline)
        setAsciiBytes(col, buf, n);
    else
        setText(col, QString::fromLatin1(buf, static_cast<qsizetype>(n)));
}

void TScheduleRow::setText(int col, const QString& text) { setTextPart(col, text, text.size(), 0); }

void TScheduleRow::setPadded(int col, const QString& name, int width)
{
    const QChar* p = name.constData();
    const qsizetype n = name.size();
    // The spaces count is held in a uint8, so widths over 255 and names with surrogates (counted
    // by fnPadRightWidth as one character) take the padded copy.
    if (std::any_of(p, p + n, [](QChar ch) { return ch.isSurrogate(); }) || width > 255) {
        setText(col, fnPadRightWidth(name, width, false));
        return;
    }
    // E.g. "ABCDE" at width 3 keeps 3 units and no spaces; at width 8 it keeps all 5 units and
    // adds 3 spaces.
    const qsizetype units = std::min<qsizetype>(n, width);
    setTextPart(col, name, units, width - units);
}

void TScheduleRow::copy(int to, int from)
{
    cell(to) = cell(from);
    // Both cells point to the same text slot, but each is written, so its units and spaces count
    // toward m_textUnits twice.
    if (cell(to).kind == Kind::Text)
        m_textUnits += cell(to).units + cell(to).spaces;
}

QString TScheduleRow::text(int col) const
{
    const Cell& c = m_cells[static_cast<std::size_t>(col)];
    switch (c.kind) {
    case Kind::Empty: return QString();
    case Kind::Ascii: return QString::fromLatin1(c.bytes, c.size);
    case Kind::Text: break;
    }
    const QString& t = m_texts[c.text];
    // A whole text without padding is returned as stored; otherwise a string of units + spaces
    // blanks gets the first units copied over it.
    if (c.spaces == 0 && c.units == static_cast<std::uint32_t>(t.size()))
        return t;
    QString out(static_cast<qsizetype>(c.units + c.spaces), QLatin1Char(' '));
    std::copy(t.constData(), t.constData() + c.units, out.data());
    return out;
}

QStringList TScheduleRow::toStringList() const
{
    QStringList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out.append(text(c));
    return out;
}
