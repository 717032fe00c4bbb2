#pragma once

// One asset's row of a depreciation schedule as the export writes it: per leaf a short
// ASCII text held in the row itself (a number, a rate, a fixed mark), a text of the asset
// (a name, cut and filled to its width where the schedule says so, or an era name), or
// nothing. Setting a value allocates nothing; the stream writer copies the row into the
// file's bytes, and text() gives each value as the text the file holds.

#include "platform/Currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TScheduleRow {
public:
    static constexpr int kMaxColumns = 72;
    // The longest ASCII text held in place; a longer one is kept as a text.
    static constexpr std::size_t kInline = 24;

    enum class Kind : std::uint8_t { Empty, Ascii, Text };

    explicit TScheduleRow(int columns = 0) { reset(columns); }

    // `columns` empty values (at most kMaxColumns).
    void reset(int columns);
    int size() const { return m_columns; }

    // A text of printable ASCII that neither the entity conversion nor the escaping
    // changes, such as "2" or "(21)+(22)"; any other text is kept as a text.
    void setAscii(int col, std::string_view text);
    // An integer as a plain decimal number.
    void setDecimal(int col, std::int64_t value);
    // Number format "#" (empty for zero) and "0" of an amount, whole units.
    void setAmount(int col, Currency value);
    void setAmountZero(int col, Currency value);
    // A rate with three decimals, and a rate kept as an integer scaled by 10^decimals.
    void setRate(int col, double rate);
    void setScaledRate(int col, std::int64_t value, int decimals);
    // A text as it is.
    void setText(int col, const QString& text);
    // A name cut or filled with spaces to exactly `width` characters, not trimmed; a pair
    // of surrogates counts as one character and a lone half is dropped (fnPadRightWidth).
    void setPadded(int col, const QString& name, int width);
    // The value of `from` also in `to`.
    void copy(int to, int from);

    // The value as the file's text.
    QString text(int col) const;
    QStringList toStringList() const;

    // For the writer.
    Kind kind(int col) const { return m_cells[static_cast<std::size_t>(col)].kind; }
    // An ASCII value: its bytes, and kInline bytes that may be read from them.
    const char* asciiBytes(int col) const { return m_cells[static_cast<std::size_t>(col)].bytes; }
    std::size_t asciiSize(int col) const { return m_cells[static_cast<std::size_t>(col)].size; }
    // A text value: the first textUnits() units of textOf() followed by textSpaces() spaces.
    const QString& textOf(int col) const { return m_texts[m_cells[static_cast<std::size_t>(col)].text]; }
    qsizetype textUnits(int col) const { return m_cells[static_cast<std::size_t>(col)].units; }
    qsizetype textSpaces(int col) const { return m_cells[static_cast<std::size_t>(col)].spaces; }
    // What the texts' characters add to the file at most, beyond kInline bytes per value.
    std::size_t textUnitsTotal() const { return m_textUnits; }

private:
    struct Cell {
        char bytes[kInline];
        std::uint8_t size;
        Kind kind;
        std::uint8_t spaces; // Text: spaces after the units
        std::uint32_t text;  // Text: the index into m_texts
        std::uint32_t units; // Text: units of the text taken
    };

    Cell& cell(int col) { return m_cells[static_cast<std::size_t>(col)]; }
    void setAsciiBytes(int col, const char* bytes, std::size_t size);
    void setTextPart(int col, const QString& text, qsizetype units, qsizetype spaces);

    std::array<Cell, kMaxColumns> m_cells;
    std::vector<QString> m_texts; // the first m_textCount are this row's; the room stays

    std::size_t m_textCount = 0;
    std::size_t m_textUnits = 0;
    int m_columns = 0;
};
