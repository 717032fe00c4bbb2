/*
 * Holds an ini file in memory as a preamble of lines before any section, then an ordered list of
 * sections, each a list of lines that are either key and value or raw text, and writes it back
 * whole. fromBytes chooses the decoder from the byte-order mark, records whether decoding was
 * clean, unifies line ends and sorts each line into the current section. toBytes rebuilds the text
 * with CR LF and encodes it, reporting whether every character survived; save refuses to write
 * otherwise and writes through QSaveFile. Lookups compare names without regard to case, and edits
 * change lines in place or append them, so untouched lines keep their order.
 */
#include "platform/IniFile.h"

#include "platform/ShiftJis.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform {

namespace {

// Whether the text holds half of a two-unit character without its other half: no UTF
// encoding can hold it, and UTF-16 bytes that give one are not valid UTF-16.
bool hasUnpairedSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

IniFile::IniFile(const QString& fileName) { load(fileName); }

bool IniFile::load(const QString& fileName)
{
    // Every field is reset first, so a missing or unreadable file leaves an empty ini rather than
    // the previous file's content, with loadedFromFile() false.
    m_fileName = fileName;
    m_encoding = Encoding::Cp932;
    m_exists = false;
    m_clean = true;
    m_preamble.clear();
    m_sections.clear();
    QFile f(fileName);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    fromBytes(f.readAll());
    m_exists = true;
    return true;
}

namespace {

// A line without the spaces around it. A zero-width no-break space before the text (a
// byte-order mark doubled by an editor, or one in the middle of the file) counts as a space:
// the decoder drops it silently at the start of the text, so it must not decide a line's
// meaning anywhere else either, or a file written back would read differently.
QString trimmedLine(const QString& raw)
{
    qsizetype start = 0;
    while (start < raw.size() && (raw.at(start).isSpace() || raw.at(start) == QChar(0xFEFF)))
        ++start;
    return QStringView(raw).mid(start).trimmed().toString();
}

} // namespace

void IniFile::fromBytes(const QByteArray& bytes)
{
    m_preamble.clear();
    m_sections.clear();
    QString text;
    auto decode = [this, &text](QStringDecoder::Encoding encoding, const QByteArray& body) {
        QStringDecoder decoder(encoding);
        text = decoder.decode(body);
        m_clean = !decoder.hasError() && !hasUnpairedSurrogate(text);
    };
    // For UTF-16 an odd total length means a trailing half unit; the two-byte mark does not change
    // the parity, so checking bytes.size() is the same as checking the body.
    if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        decode(QStringDecoder::Utf16LE, bytes.mid(2));
        m_clean = m_clean && bytes.size() % 2 == 0;
    } else if (bytes.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16Be;
        decode(QStringDecoder::Utf16BE, bytes.mid(2));
        m_clean = m_clean && bytes.size() % 2 == 0;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8;
        decode(QStringDecoder::Utf8, bytes.mid(3));
    } else {
        m_encoding = Encoding::Cp932;
        text = fromCp932(bytes, &m_clean);
    }
    // CR LF is replaced before a lone CR, so "a\r\nb" gives one break and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Section* current = nullptr;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = trimmedLine(rawLine);
        // A repeated header, even in other case, finds the first section of that name, so "[A] ...
        // [a]" puts both groups of lines into "A".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = find(name);
            if (!current) {
                m_sections.push_back(Section{name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        if (line.isEmpty())
            continue; // blank lines are written back as the section separators only
        Line l;
        const int eq = line.indexOf(QLatin1Char('='));
        // eq > 0 keeps a line starting with '=' as raw text, and a ';' comment stays raw even when
        // it holds '='. For example "x = 5" gives key "x" and value "5".
        if (eq > 0 && !line.startsWith(QLatin1Char(';'))) {
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1).trimmed(); // spaces around "=" are not part of the value
        } else {
            l.raw = line;
        }
        (current ? current->lines : m_preamble).push_back(std::move(l));
    }
}

QByteArray IniFile::toBytes(Encoding encoding, bool* complete) const
{
    if (complete)
        *complete = true;
    QString text;
    // A key line is rebuilt from key and value, so " x = 5 " is written back as "x=5"; every other
    // line is written as its trimmed raw text.
    auto addLine = [&text](const Line& l) {
        text += l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value;
        text += QLatin1String("\r\n");
    };
    for (const Line& l : m_preamble)
        addLine(l);
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Line& l : s.lines)
            addLine(l);
        text += QLatin1String("\r\n");
    }
    // Half a character is written as '?' in UTF-8 and as bytes no reader takes for UTF-16.
    if (complete && encoding != Encoding::Cp932 && hasUnpairedSurrogate(text))
        *complete = false;
    switch (encoding) {
    case Encoding::Utf16Le: {
        QByteArray out("\xFF\xFE", 2);
        // Each UTF-16 unit is written as two bytes, low byte first: 'A' (U+0041) gives 41 00 here
        // and 00 41 in the big-endian case. A surrogate pair goes out as its two units.
        for (QChar c : text) {
            const char16_t u = c.unicode();
            out.append(static_cast<char>(u & 0xFF));
            out.append(static_cast<char>(u >> 8));
        }
        return out;
    }
    case Encoding::Utf16Be: {
        QByteArray out("\xFE\xFF", 2);
        for (QChar c : text) {
            const char16_t u = c.unicode();
            out.append(static_cast<char>(u >> 8));
            out.append(static_cast<char>(u & 0xFF));
        }
        return out;
    }
    case Encoding::Utf8: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Cp932: return toCp932(text, complete);
    }
    // Reached only for a value outside the enum, which gives no bytes.
    return {};
}

bool IniFile::save(const QString& fileName, Encoding encoding) const
{
    if (fileName.isEmpty())
        return false;
    bool complete = true;
    const QByteArray bytes = toBytes(encoding, &complete);
    if (!complete)
        return false; // a character the encoding cannot hold would be lost
    // The bytes are built and checked before QSaveFile opens anything, so a refused encoding
    // leaves the old file untouched; cancelWriting on a short write keeps commit from replacing
    // it.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::find(const QString& section)
{
    // Reuses the const lookup; the cast is sound because this object is not const.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->find(section));
}

// A new section is appended after all the others. push_back may move the vector, so a Section
// pointer or reference taken earlier must not be used after this call.
IniFile::Section& IniFile::findOrAdd(const QString& section)
{
    if (Section* s = find(section))
        return *s;
    m_sections.push_back(Section{section, {}});
    return m_sections.back();
}

bool IniFile::sectionExists(const QString& section) const { return find(section) != nullptr; }

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s)
        return false;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

QStringList IniFile::sectionValues(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                out << l.key + QLatin1Char('=') + l.value;
    return out;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* s = find(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0)
                return l.value.trimmed(); // as the profile-string functions read it
    return defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString s = readString(section, key).trimmed();
    if (s.isEmpty())
        return defaultValue;
    bool ok = false;
    int v = 0;
    // "0x1F" and "0X1f" both give 31. "12abc", a missing key or an empty value give the default,
    // because readString's default is empty.
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else
        v = s.toInt(&ok, 10);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default is passed on as 1 or 0, so a missing or unreadable value keeps it, and "2" reads
    // as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section& s = findOrAdd(section);
    for (Line& l : s.lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // Only the first matching line changes; its key takes the caller's spelling, so the
            // case follows the latest write.
            l.key = key;
            l.value = value;
            return;
        }
    // A new key goes to the end of the section, after any comments in it; raw stays empty so
    // toBytes writes it as key=value.
    s.lines.push_back(Line{key, value, {}});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = find(section);
    // A missing section is not created; unlike writeString, every line with the key is removed.
    if (!s)
        return;
    std::erase_if(s->lines,
                  [&](const Line& l) { return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0; });
}

void IniFile::eraseSection(const QString& section)
{
    // Removes every section whose name matches, in any case.
    std::erase_if(m_sections, [&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

} // namespace platform
