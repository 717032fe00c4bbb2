#pragma once

#include <QString>

namespace platform {

// Where this machine keeps things, and who and what it is.
//
// The common application-data root is one folder: the environment variable
// VELMAR_DATA_ROOT when it is set and not empty (tests and the sample set always set it),
// otherwise ~/.local/share/velmar. The registry file, the drive table and the
// application's own home folder live in it. All paths here are local paths without a
// trailing "/".

QString dataRoot();
// The user's Documents folder from the XDG user folders; empty when there is none.
QString documentsFolder();
// The user's desktop folder from the XDG user folders; empty when there is none.
QString desktopFolder();
// The user's own data folder (XDG_DATA_HOME, else ~/.local/share): where a program keeps
// per-user files, as a roaming application-data folder does.
QString userDataFolder();
// The folder of the operating system's programs and libraries ("/usr"); deleting or
// overwriting it is never allowed.
QString systemFolder();
// The login name of the user running the program; empty when it cannot be found.
QString userName();
// This machine's host name; empty when it cannot be found.
QString computerName();
// The operating system's major version (the kernel's), 0 when it cannot be read.
int osMajorVersion();

} // namespace platform
