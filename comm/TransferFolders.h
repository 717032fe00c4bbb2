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
// A work file that is there and cannot be deleted (a folder in its place, a locked file).
bool WorkFileStuck(const QString& AFile);
// Both work folders; true when both are there and private.
bool MakeTransferWorkFolders();

// The work files of one transfer in AFolder (the send or the receive folder): the data set's
// backup, its zip and the package, named for the cloud share ("zodov.*") or a relay folder
// ("vsacc2.fbk", "vsacc.lzh", "vsacc.wen3"). The package has the same name on the service.
struct TTransferFiles {
    QString BackupName, Backup, Zip, PackageName, Package;
};
TTransferFiles TransferFiles(const QString& AFolder, bool ACloud);
