#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Code page 932 (the Windows form of Shift_JIS), the one converter of the program.
// Every file or byte count that the system calls "Shift_JIS" or "ANSI" goes through
// these functions, so that the XML writer, the ini files and the byte limits agree.

// Strict: nullopt when a character cannot be held by code page 932.
std::optional<QByteArray> toCp932Strict(const QString& text);
// Replacing: each character that code page 932 cannot hold becomes '?'; `ok` tells
// whether anything was replaced.
QByteArray toCp932(const QString& text, bool* ok = nullptr);
// Decoding: an invalid or truncated byte sequence becomes U+FFFD; `ok` tells whether
// that happened.
QString fromCp932(const QByteArray& bytes, bool* ok = nullptr);

// The number of bytes `text` takes in code page 932 (a character that cannot be held
// counts as the one byte of its replacement).
int cp932Length(const QString& text);
bool isCp932Encodable(const QString& text);

} // namespace platform
