#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// An ini file held in memory and written back whole. Loading takes the file's own
// encoding from its byte-order mark (UTF-16LE, UTF-16BE, UTF-8), else code page 932.
// Sections and keys are found without regard to case; everything the program does not
// touch — other sections, other keys, comment lines — is kept in its place and order.
// Saving writes "[Section]", its lines and one empty line per section, each line ended
// by CR LF, in the encoding asked for (UTF-16LE with its byte-order mark for the
// system's own ini files).
class IniFile {
public:
    enum class Encoding { Utf16Le, Utf16Be, Utf8, Cp932 };

    IniFile() = default;
    explicit IniFile(const QString& fileName);

    // Reads the file; a missing file gives an empty ini and true, an unreadable one false.
    bool load(const QString& fileName);
    // Writes the whole file to a temporary name and renames it over the old one, so a
    // failure never leaves a half-written file. False (and the old file kept) on failure,
    // also when the encoding cannot hold every character (code page 932).
    bool save(const QString& fileName, Encoding encoding) const;
    bool save(Encoding encoding) const { return save(m_fileName, encoding); }
    bool save() const { return save(m_fileName, m_encoding); }

    const QString& fileName() const { return m_fileName; }
    // The encoding found when loading (code page 932 for a new file).
    Encoding encoding() const { return m_encoding; }
    bool loadedFromFile() const { return m_exists; }
    // False when the bytes were not valid in their encoding (an invalid sequence, or UTF-16
    // of odd length): what could not be decoded reads as U+FFFD, and writing the file back
    // would lose the original bytes.
    bool decodedCleanly() const { return m_clean; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    // The keys of a section, in order.
    QStringList keys(const QString& section) const;
    // The "name=value" lines of a section, in order (comments left out).
    QStringList sectionValues(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Integers in decimal or "0x" hexadecimal; the default when missing or not a number.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // "0" is false, any other number true; the default when missing or not a number.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // The bytes save() would write. `complete` (when given) is false when a character
    // the encoding cannot hold was replaced by '?'.
    QByteArray toBytes(Encoding encoding, bool* complete = nullptr) const;
    // Parses bytes as load() parses a file.
    void fromBytes(const QByteArray& bytes);

private:
    struct Line {
        QString key; // empty for a comment or other line kept as it is
        QString value;
        QString raw; // the original text of a line that is not name=value
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };
    const Section* find(const QString& section) const;
    Section* find(const QString& section);
    Section& findOrAdd(const QString& section);

    QString m_fileName;
    Encoding m_encoding = Encoding::Cp932;
    bool m_exists = false;
    bool m_clean = true;
    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
};

} // namespace platform
