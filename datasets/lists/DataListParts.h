#pragma once

// Small pieces shared by the data-list controller's operations: paths in the system's
// stored form, and an operator's number within his group.

#include <QString>

namespace dlparts {

// --- Paths -----------------------------------------------------------------------------------

// The folder joined with a name by the delimiter of the folder's own form ("/" for a path
// of this machine, "\" for a drive-letter or universal one).
QString joinPath(const QString& AFolder, const QString& AName);
// The last folder name of a path ("X:\S\sv0003\002\" -> "002").
QString lastFolderName(const QString& APath);
// The path without its last component and without a trailing delimiter.
QString parentFolder(const QString& APath);
// The lists' stored form of a path: "/" becomes "\", except in a path of this machine
// ("/srv/..."), where "/" is the delimiter itself.
QString storedForm(const QString& APath);
// The drive letter of a shared path: its first character.
QString driveLetter(const QString& APath);

// Whether the folder exists on this machine (through the drive table).
bool folderExists(const QString& APath);
// Whether the folder holds a data set: the data file exists in it.
bool holdsDataSet(const QString& APath);
// Whether the path lies on a network drive (its universal name differs from it).
bool onNetworkDrive(const QString& APath);

// --- Area names ------------------------------------------------------------------------------

// The list name of a shared area without a data set, and of an area made for new data.
inline const QString& emptyAreaName()
{
    static const QString name = QStringLiteral(u"空き領域");
    return name;
}
inline const QString& newAreaName()
{
    static const QString name = QStringLiteral(u"新しい領域");
    return name;
}

// --- Operators -------------------------------------------------------------------------------

// The operator's number within the group of a full operator code, as a row's lock and the
// status box show it. A group of 0 has no multiple to take off, so the code is its own
// number there.
int operatorNumber(int AOpCode);

} // namespace dlparts
