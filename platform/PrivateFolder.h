#pragma once

// Folders that belong to the user running the program alone: the work folders where data
// sets' backups and packages lie unencrypted for a while. Nothing here ever uses a folder
// that another user made or can write into.

#include <QString>

namespace platform {

// Makes the folder AFolder (missing parents as usual) and keeps it to this user: a real
// folder (not a link) owned by the user, mode 0700. True when it is so afterwards; false
// when it cannot be made, or a folder or link of that name belongs to someone else.
bool makePrivateFolder(const QString& AFolder);

// Whether AFolder is a folder of this user that no other user may write into (not a
// shared temporary folder such as /tmp).
bool isOwnFolder(const QString& AFolder);

// The user's own folder for temporary work: the XDG cache folder (XDG_CACHE_HOME, else
// ~/.cache) followed by "/velmar/temp". It is not made here.
QString userTempFolder();

// The program's folder for temporary work: the sub-folder "velmar" of the folder TEMP (else
// TMPDIR) names when that is the user's own (isOwnFolder), otherwise userTempFolder(). The
// folder the user named keeps its mode: only the sub-folder is the program's to make private.
// It is not made here.
QString programTempFolder();

} // namespace platform
