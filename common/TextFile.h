#pragma once

#include "common/TextEncoding.h"

#include <QString>

// A text file read line by line in a given encoding, as the journal text and print data
// readers use it: assign a file and an encoding, open it with Reset, read lines with
// ReadLn until Eof, Close. Lines end with CR LF, LF or CR; a UTF-8 byte-order mark at the
// start is skipped. Paths are converted at the edge (platform/DriveTable.h). A file that
// cannot be opened or read raises platform::OsError.
class TextFile {
public:
    TextFile() = default;

    void Assign(const QString& FileName, const TextEncoding& Encoding);
    const QString& FileName() const { return m_fileName; }
    const TextEncoding& Encoding() const { return m_encoding; }

    // Opens the assigned file for reading, at its start.
    void Reset();
    bool IsOpen() const { return m_open; }
    bool Eof() const;
    // The next line without its line end; empty at the end of the file.
    QString ReadLn();
    void Close();
    // True when some bytes read so far were not valid in the file's encoding (they were
    // read as U+FFFD).
    bool HadInvalidBytes() const { return m_invalid; }

private:
    QString m_fileName;
    TextEncoding m_encoding;
    QString m_text;
    qsizetype m_pos = 0;
    bool m_open = false;
    bool m_invalid = false;
};
