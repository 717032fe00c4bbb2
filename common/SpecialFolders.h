#pragma once

#include <QString>

// Folder look-ups. They never fail: when the system has no such folder the answer is the
// executable's folder. All come without a trailing delimiter.

// The user's Documents folder (XDG user folders).
QString fnGetMyDocumentsDir();
// The common application-data folder (platform::dataRoot()) when Common is set, else the
// user's own data folder.
QString fnGetAppDataDir(bool Common);
// By the keyword, without regard to case: "desktop" the desktop folder, "mydocument" the
// Documents folder, "programfiles" the folder of add-on programs ("/opt"); anything else
// the executable's folder.
QString fnGetSpecialFolder(const QString& Keyword);
// The folder named by the environment variable "TEMP" (else "TMPDIR", this system's name
// for it) when that folder exists, else Default.
QString fnGetTempDir(const QString& Default);
