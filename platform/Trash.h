#pragma once

#include <QString>

namespace platform {

// The recycle bin: the desktop's trash (the freedesktop.org trash layout, as Qt
// implements it: the user's trash for files on the home file system, else the trash
// folder at the top of the file's own file system). A file or whole folder is moved there
// and can be restored from the desktop's file manager.

// Moves the file or folder at `localPath` to the trash. False when it does not exist or
// cannot be moved; `error` then holds the reason.
bool moveToTrash(const QString& localPath, QString* error = nullptr);

} // namespace platform
