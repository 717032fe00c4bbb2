#pragma once

// How much room a folder's file system has left for this user. It is asked of the folder
// itself, so it answers wherever the process can reach the folder, also in a sandbox or a
// chroot whose mount table does not show the folder's mount. Where it cannot be known, a
// caller goes on with its work and reports the write that fails instead of refusing it.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace platform {

// The bytes this user may still write into AFolder's file system; nothing when it cannot be
// known (the folder is not there, or the system does not say).
std::optional<qint64> freeBytes(const QString& AFolder);

enum class Room { Enough, TooLittle, Unknown };

// Whether ABytes fit into AFolder's file system.
Room roomFor(const QString& AFolder, qint64 ABytes);

// Tests answer the question themselves (a full disk, one that cannot be asked); an empty
// function puts the system's answer back.
void replaceFreeSpaceProbe(std::function<std::optional<qint64>(const QString&)> AProbe);

} // namespace platform
