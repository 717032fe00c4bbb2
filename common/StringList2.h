#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// A string list with the system's own delimited-text rules: blanks never separate items,
// a quoted item may hold the delimiter, and an item may be trimmed while it is read.
class TStringList2 {
public:
    int count() const { return static_cast<int>(m_items.size()); }
    QString item(int index) const; // RangeError outside 0..count-1
    void add(const QString& s) { m_items.append(s); }
    void clear() { m_items.clear(); }
    const QStringList& items() const { return m_items; }

    QChar delimiter() const { return m_delimiter; }
    void setDelimiter(QChar c) { m_delimiter = c; }
    QChar quoteChar() const { return m_quoteChar; }
    void setQuoteChar(QChar c) { m_quoteChar = c; }

    // 1: every item is trimmed of blanks and control characters while the text is read.
    std::uint8_t ItemTrim() const { return FItemTrim; }
    void setItemTrim(std::uint8_t v) { FItemTrim = v; }

    // The items joined by the delimiter; an item holding a control character (#1..#31),
    // the quote character or the delimiter is quoted, its quote characters doubled; a list
    // of one empty item gives two quote characters.
    QString DelimitedText2() const;
    // Replaces the items by those of the text: leading control characters are skipped; a
    // quoted item ends at its closing quote (two quotes inside stand for one); another item
    // runs up to a control character or the delimiter; a delimiter at the very end adds an
    // empty item; text after a closing quote starts a new item.
    void setDelimitedText2(const QString& value);
    // The same with the delimiter "," and the double quote (which stay set afterwards).
    QString CommaText2();
    void setCommaText2(const QString& value);

private:
    QStringList m_items;
    QChar m_delimiter = QLatin1Char(',');
    QChar m_quoteChar = QLatin1Char('"');
    std::uint8_t FItemTrim = 0;
};
