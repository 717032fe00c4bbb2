#pragma once

// The password of the transfer packages: a fixed part of the program followed by the data
// set's communication password, the same for sending and receiving, so that only an
// installation of this system that knows the communication password opens a package.

#include <QString>

// The fixed part: two capitals and four digits.
inline constexpr char16_t kTransferPasswordPrefix[] = u"KV3816";

// The package password for the communication password ADataPassword (AccInf.PASWORD).
inline QString TransferZipPassword(const QString& ADataPassword)
{
    return QString::fromUtf16(kTransferPasswordPrefix) + ADataPassword;
}
