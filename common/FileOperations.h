#pragma once

// Copying, moving and deleting files and folders, folder creation and listing.
//
// Paths are given in the form the system stores them ("X:\dir\file" through the drive
// table, "\\server\share\dir" of a network drive, or a local path) and converted to the
// local path only where the file system is touched (platform/DriveTable.h). A drive root or
// the system folder is never deleted, copied or moved.

#include <QString>
#include <QStringList>

// The system folder ("/usr"); empty when there is none.
QString fnGetSystemDir();

// False when the path is empty after trimming, equals the system folder (without regard to
// case), or is a drive root ("X:" or "X:\"). Beyond the drive letters, a path whose local
// folder is the file-system root, the system folder, the folder of a drive letter or the
// top of a mounted file system counts as a drive root too; for a name pattern ("dir\*") the
// folder that holds the matches is tested as well.
bool fnIsSafeDir(const QString& APath);

// Deletes a file or folder with its contents, or what a name pattern in the last part of
// the path matches (AOperation 3; any other value does nothing and gives false).
// AAllowUndo sends it to the trash instead. A path that fnIsSafeDir refuses shows
// "ルート・システムディレクトリは、削除できません。<path> " and gives false. When the
// deletion fails (a missing path included) the reason is shown in an error dialog when
// AShowErrors is set; the result is false.
bool fnShellDeleteDir(const QString& APath, int AOperation, bool AAllowUndo, bool AShowErrors);

// The local file or folder ALocal removed with everything below it, without crossing into
// another file system (a disk mounted below it keeps what it holds, with the folders that
// lead to it) and without following a link (the link goes, not what it names). True when
// nothing of it is left, also when it was not there; otherwise AErrno (when given) holds the
// first reason (EBUSY for a mounted disk).
bool fnRemoveTreeOnOneDevice(const QString& ALocal, int* AErrno = nullptr);

// The local folder of this program's own work copies (a backup's copy without personal
// numbers, a migration's export): SystemDef.APPTEMP, else SystemDef.TEMP, else the program's
// temporary folder (platform::programTempFolder); never a folder shared with other users.
QString fnProgramWorkFolder();

// Copies (AOperation 2) or moves (1) a file, a folder with its contents, or what a name
// pattern ("dir\*") matches, into the folder ADest, which is created when missing; files
// of the same name are replaced and folders merged. Any other operation gives false. When
// either path fails fnIsSafeDir, "指定ディレクトリ[source->target]の複写・移動はできません。 "
// is shown and the result is false; a failed copy or move is shown in an error dialog.
// A folder is never copied or moved into itself.
bool fnShellCopyDir(const QString& ASource, const QString& ADest, int AOperation);

// Copies one file (contents, permissions and modification time), replacing the target.
// After a failed write errno holds the system's reason (0 when the source was no file).
bool fnCopyFile(const QString& ASource, const QString& ADest);

// True when the folder exists. Otherwise a bare drive ("Q:", "Q:\") gives false, and any
// other path is created with all its missing parents; the result tells whether that
// worked. An empty path raises platform::OsError.
bool fnDirExists(const QString& Path);

// The path without / with one trailing delimiter. A delimiter is "\" or "/"; the one added
// is "/" for a local path ("/...") and "\" otherwise.
QString fnExcludeDelimiter(const QString& Path);
QString fnIncludeDelimiter(const QString& Path);

// Replaces List by the sub-folders of Path ("." and ".." left out, hidden ones included) in
// the order the file system gives them: bare names when NamesOnly is 1, else Path with its
// delimiter plus the name. An empty, blank or missing Path gives an empty list.
void pcGetSubDirList(const QString& Path, int NamesOnly, QStringList& List);

// Path unchanged, except on a network drive of the drive table: then its universal name
// ("N:\data" -> "\\server\share\data"; a local path inside the drive's folder as well).
// A network drive without a universal name raises platform::OsError.
QString fnGetUNCName(const QString& Path);
