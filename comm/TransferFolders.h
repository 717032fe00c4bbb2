#pragma once

// The work folders of the transfers: the send folder TEMP/ComS (backup, zip and package of
// a send) and the receive folder TEMP/ComR (package, zip and backup of a receive). They hold
// data sets unencrypted for a while, so they are the user's alone (0700); the program makes
// them at start-up and again before each use.

#include <QString>

// SystemDef.TEMP + "/ComS" and SystemDef.TEMP + "/ComR".
QString SendWorkFolder();
QString ReceiveWorkFolder();

// Makes AFolder this user's private folder; false when it cannot be made so.
bool MakeWorkFolder(const QString& AFolder);
// Both work folders; true when both are there and private.
bool MakeTransferWorkFolders();
