#pragma once

// Reading the one WinZip AES entry of a package by its own rules: the authentication code
// decides whether the entry is genuine, and the CRC counts only where the entry's AES
// version says it is filled in (AE-1). AE-2 entries carry 0 there, as the format wants and
// as other zip writers do; a reader that insists on the CRC refuses every such package.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

enum class AesEntryResult {
    Ok,            // the entry verified and its bytes were written
    WrongPassword, // the password verifier does not match
    Refused,       // damaged, forged, not the size it says, or not an AES entry we read
    WriteFailed,   // the output did not take the bytes
};

// Decrypts, checks and unpacks the first entry of AZipFile (a package of one entry whose
// structure has been checked already) into AOut. AExpectedSize is the unpacked size the
// directory declares; no more than that is ever written, and anything else than exactly
// that is refused. Stored and deflated entries are read; AES keys of 128, 192 and 256 bits.
AesEntryResult readWinZipAesEntry(const QString& AZipFile, const QByteArray& APassword, quint64 AExpectedSize,
                                  QIODevice& AOut);

} // namespace platform
