#pragma once

#include <QByteArray>
#include <QString>

// The encoding of a text file the system reads: code page 932 (Shift_JIS, through the
// program's one converter, platform/ShiftJis.h) or 65001 (UTF-8).
class TextEncoding {
public:
    static constexpr int ShiftJis = 932;
    static constexpr int Utf8 = 65001;

    // 932 gives Shift_JIS, any other number UTF-8.
    explicit TextEncoding(int codePage = Utf8) : m_codePage(codePage == ShiftJis ? ShiftJis : Utf8) {}

    int codePage() const { return m_codePage; }
    // Bytes that are not valid in the encoding become U+FFFD; `ok` tells whether that
    // happened.
    QString decode(const QByteArray& bytes, bool* ok = nullptr) const;

private:
    int m_codePage;
};
