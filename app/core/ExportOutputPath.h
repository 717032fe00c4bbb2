#pragma once

// The export's output path: what it may never name (a database, a file of the data set),
// what a name must be able to hold, and the reason a write failed, each in the operator's
// words. Nothing here writes.

#include <QString>
#include <QStringList>

// The databases and data-set files around an export, which its output path must never name.
struct TExportDatabases {
    QStringList databases;   // database files: the system database, the data set's own, the data root's
    QStringList dataFolders; // folders that belong to a data set (the connected one, the chosen one)
    QString systemFolder;    // the system database's folder: the first data place, and the
                             // name its other places are made from (the folder and two digits)
    QString dataRoot;        // the common application-data folder, where the system keeps its files
};

// The databases of the running program: the system database and the data set of the data
// module (or of the settings record), every database file (".fdb", ".gdb", any case) under
// the data root, ADataFolder (a data set's folder) when it is given, the system database's
// folder and the data root.
TExportDatabases fnExportDatabases(const QString& ADataFolder = QString());

// Whether the file starts with the header page of a Firebird database.
bool fnIsFirebirdDatabaseFile(const QString& APath);

// Why APath cannot be taken as a file name: a control character (a line break among them),
// a character that code page 932 cannot hold, a name or path longer than the file system
// allows, no file name. Empty when the name can be taken.
QString fnOutputNameRefusal(const QString& APath);

// Why APath must not be written: it names a database (by its header, or as one of
// ADatabases by any name, case, symbolic or hard link, or relative path); it lies in a data
// set's folder or below one (a folder of ADatabases, a data place with all its areas, or any
// folder that holds a data set's files); or it lies under the data root and carries the name
// of a file the system keeps there (a data set's files, databases, backups, ini files).
// Folders and names compare in any case and through links, also where the path does not
// exist yet. Empty when none of these holds. A relative path is taken from the working folder.
QString fnOutputDatabaseRefusal(const QString& APath, const TExportDatabases& ADatabases);

// The system error that keeps a file from being made at APath, looked at before anything is
// written: ENOENT when its folder is not there, the error of the folder's access test when
// the folder takes no file (read-only, no right to write, a read-only drive); 0 when none.
int fnOutputFolderError(const QString& APath);

// The reason, in the operator's words, that writing APath failed with the system error
// AErrno (0 when unknown: the folder is then looked at, as fnOutputFolderError does).
QString fnWriteFailureReason(const QString& APath, int AErrno);
