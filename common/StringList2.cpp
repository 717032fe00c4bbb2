/*
 * Converts the list to and from a delimited text using the list's delimiter and quote character.
 * DelimitedText2 quotes the items that need it, and setDelimitedText2 parses that form back,
 * trimming items when FItemTrim is 1. The CommaText2 pair first overwrites the shared delimiter
 * and quote fields with the comma and the double quote.
 */
#include "common/StringList2.h"

#include "common/RtlErrors.h"
#include "common/RtlStrings.h"

namespace {

bool isControl(QChar c) { return c.unicode() >= 1 && c.unicode() <= 31; }

} // namespace

QString TStringList2::item(int index) const
{
    if (index < 0 || index >= count())
        throw rtl::RangeError(QStringLiteral("list index %1 outside 0..%2").arg(index).arg(count() - 1));
    return m_items[index];
}

QString TStringList2::DelimitedText2() const
{
    // Without this case, a single empty item would produce an empty text, which reads back as no
    // items.
    if (m_items.size() == 1 && m_items.first().isEmpty())
        return QString(2, m_quoteChar);
    QString out;
    for (const QString& s : m_items) {
        bool quote = false;
        for (QChar c : s)
            if (isControl(c) || c == m_quoteChar || c == m_delimiter)
                quote = true;
        if (quote) {
            QString doubled = s;
            doubled.replace(m_quoteChar, QString(2, m_quoteChar));
            out += m_quoteChar + doubled + m_quoteChar;
        } else {
            out += s;
        }
        out += m_delimiter;
    }
    // Removes the delimiter added after the last item; an empty list gives an empty text.
    if (!out.isEmpty())
        out.chop(1);
    return out;
}

void TStringList2::setDelimitedText2(const QString& value)
{
    m_items.clear();
    const qsizetype len = value.size();
    // Reading past the end gives a null QChar, which ends every loop below.
    const auto at = [&](qsizetype i) { return i < len ? value[i] : QChar(); };
    qsizetype p = 0;
    while (isControl(at(p)))
        ++p;
    while (!at(p).isNull()) {
        QString item;
        if (at(p) == m_quoteChar) {
            ++p;
            while (!at(p).isNull()) {
                if (at(p) == m_quoteChar) {
                    if (at(p + 1) == m_quoteChar) {
                        item += m_quoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += at(p);
                ++p;
            }
        } else {
            const qsizetype start = p;
            // An unquoted item also stops at a control character, so "a\tb" reads as "a" and then
            // "b".
            while (!at(p).isNull() && at(p).unicode() > 31 && at(p) != m_delimiter)
                ++p;
            item = value.mid(start, p - start);
        }
        if (FItemTrim == 1)
            item = rtl::trim(item);
        m_items.append(item);
        while (isControl(at(p)))
            ++p;
        if (at(p) == m_delimiter) {
            // A delimiter as the last character adds one more empty item, so "a," gives ["a", ""].
            if (p + 1 == len)
                m_items.append(QString());
            ++p;
            while (isControl(at(p)))
                ++p;
        }
    }
}

QString TStringList2::CommaText2()
{
    m_delimiter = QLatin1Char(',');
    m_quoteChar = QLatin1Char('"');
    return DelimitedText2();
}

void TStringList2::setCommaText2(const QString& value)
{
    m_delimiter = QLatin1Char(',');
    m_quoteChar = QLatin1Char('"');
    setDelimitedText2(value);
}
