#pragma once

// Password-protected zip packages: one file packed with WinZip-compatible AES (128-bit key)
// and the unpacking of such a package. Both routines report their own failures through the
// message sink (errors with the button OK) before the caller's message and never raise.

#include <QString>

namespace platform {

// Packs AFile (or the files matching a pattern with "*" or "?" in its last part, in that
// file's folder) into the zip AZipFile, each under its bare file name and encrypted with
// APassword. True when the zip was written; the zip is written under a temporary name and
// takes its name only when complete. Failures: "圧縮エラー(NZ)" when the zip cannot be
// created there, "圧縮エラー(AF)" when no file can be added, "圧縮エラー(WZAC)" when the
// zip cannot be written, "圧縮エラー(EX)" for anything else.
bool ZipWithPassword(const QString& AFile, const QString& AZipFile, const QString& APassword);

// The largest entry a package may unpack to (4 GiB), well above the backups the system
// packs. An entry that says it is larger, or larger than the folder's free space, is
// refused before anything is written, and one whose data unpacks to more than it says is
// refused as soon as it passes that size, so a hostile package cannot fill the disk.
inline constexpr unsigned long long kMaxUnzipEntryBytes = 4ULL * 1024 * 1024 * 1024;

// Unpacks the package AZipFile into the folder AFolder with APassword: true when its entry
// was extracted. The package comes from the network, so it is unpacked only when it holds
// exactly one entry encrypted with WinZip AES whose name is AExpectedEntry, a bare file
// name (no folder part, no "..", not absolute, not a link or folder), and the entry
// verifies: its authentication code matches, and for AE-1 its CRC as well (AE-2 entries
// carry 0 there, whoever wrote them). Anything else answers "解凍エラー(UZ:0)" and writes
// nothing. The entry is written under a temporary name in AFolder and renamed when
// complete, so a failure leaves no part of it behind. A zip that cannot be opened answers
// "解凍エラー(OZ)", an unexpected failure "解凍エラー(EX)". An empty AExpectedEntry accepts
// any bare name for the one entry.
bool UnzipWithPassword(const QString& AZipFile, const QString& AFolder, const QString& APassword,
                       const QString& AExpectedEntry = QString());

// Whether AZipFile opens as a whole zip (its directory present and consistent), without a
// message: a transfer that broke off leaves a file that does not.
bool ZipOpens(const QString& AZipFile);

} // namespace platform
