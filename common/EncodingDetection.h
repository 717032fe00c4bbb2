#pragma once

#include "common/TextEncoding.h"
#include "common/TextFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Which encoding the first bytes of a Japanese text file are in, and how such a file is
// opened: as Shift_JIS when its first 512 bytes classify as Shift_JIS, as UTF-8 otherwise.
//
// The classifier answers a code-page number:
//   0      empty, or binary (a byte 0x00-0x07 or 0xFF seen)
//   1200   UTF-16LE byte-order mark          1201  UTF-16BE byte-order mark
//   65001  UTF-8 byte-order mark             50220 ISO-2022-JP escape (ESC $ B, ESC $ @)
//   932    Shift_JIS                         20932 EUC-JP
//   2      Shift_JIS or EUC-JP, undecided    65002 UTF-8 without byte-order mark
//   1252   nothing that points to an encoding (plain ASCII, or bytes no rule knows)

inline constexpr int kFileHeadLength = 512;

int detectTextCodePage(const std::uint8_t* Data, int Len);
int detectBytesCodePage(const QByteArray& Data);

// False when the file does not exist (Bytes untouched); otherwise Bytes is its first
// min(MaxLen, size) bytes. A file that cannot be opened or read raises platform::OsError.
bool readFileHead(const QString& FileName, int MaxLen, QByteArray& Bytes);

// Shift_JIS (932) when the head of the file was read and classifies as 932, UTF-8 (65001)
// in every other case, a missing file included.
TextEncoding getFileEncoding(const QString& FileName);

// Binds F to FileName in the encoding getFileEncoding finds; the caller then opens it with
// F.Reset(). CodePage is not used.
void assignTextDetected(TextFile& F, const QString& FileName, std::uint16_t CodePage = 0);
