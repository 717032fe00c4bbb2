/*
 * Reset reads and decodes the whole file at once, and ReadLn then hands out lines from that text
 * by moving m_pos. Close clears the text and the flags. Assign and Reset both call Close first, so
 * a failed Reset leaves the file closed.
 */
#include "common/TextFile.h"

#include "platform/DriveTable.h"
#include "platform/OsError.h"

#include <QFile>

void TextFile::Assign(const QString& FileName, const TextEncoding& Encoding)
{
    Close();
    m_fileName = FileName;
    m_encoding = Encoding;
}

void TextFile::Reset()
{
    Close();
    QFile f(platform::requireLocalPath(m_fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw platform::OsError::openFailed(m_fileName, f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw platform::OsError(QStringLiteral("Cannot read file \"%1\". %2").arg(m_fileName, f.errorString()),
                                m_fileName);
    if (m_encoding.codePage() == TextEncoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bool ok = true;
    m_text = m_encoding.decode(bytes, &ok);
    m_invalid = !ok;
    m_pos = 0;
    m_open = true;
}

bool TextFile::Eof() const { return !m_open || m_pos >= m_text.size(); }

QString TextFile::ReadLn()
{
    if (Eof())
        return {};
    qsizetype end = m_pos;
    while (end < m_text.size() && m_text.at(end) != QLatin1Char('\r') && m_text.at(end) != QLatin1Char('\n'))
        ++end;
    const QString line = m_text.mid(m_pos, end - m_pos);
    m_pos = end;
    // A CR, then an LF, each make at most one line end, so "a\r\nb" gives "a" and "b", while
    // "a\r\r\nb" gives "a", an empty line and "b".
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n') &&
        (m_pos == end || m_text.at(m_pos - 1) == QLatin1Char('\r')))
        ++m_pos;
    return line;
}

void TextFile::Close()
{
    m_text.clear();
    m_pos = 0;
    m_open = false;
    m_invalid = false;
}
