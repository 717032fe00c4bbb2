#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The drive table: which folder of this machine a drive letter of the system's stored
// paths ("X:\dir\file") stands for, and whether that letter counts as a network drive.
// It is the file "drives.ini" in the common application-data root (dataRoot()), UTF-8, one
// section per letter:
//
//   [C]
//   Folder=/srv/velmar/c
//   [N]
//   Folder=/mnt/office
//   Network=1
//   UniversalName=\\fileserver\office
//
// Folder is an absolute local path (required); Network is 1 for a network drive (default
// 0); UniversalName is the "\\server\share" name of a network drive. Sections that are not
// a single letter A-Z, and letters without an absolute Folder, are left out. A missing
// file is an empty table.
//
// Paths keep the form the system gives them and are converted only at the edge, where a
// file or folder is touched: toLocalPath() turns a stored path into the local one,
// toSystemPath() turns a local path inside a drive's folder back into the drive form.
//
// The table gains a drive through addDrive(), which is how the operator maps a mounted
// folder as a network drive (there is no system dialog that maps a drive letter here).

struct Drive {
    QChar letter;   // upper case
    QString folder; // local, absolute, without trailing "/" (except "/" itself)
    bool network = false;
    QString universalName; // "\\server\share", without trailing "\"; may be empty
};

class DriveTable {
public:
    DriveTable() = default;
    // dataRoot() + "/drives.ini".
    static QString filePath();
    static DriveTable load();
    static DriveTable fromFile(const QString& fileName);

    const std::vector<Drive>& drives() const { return m_drives; }
    std::optional<Drive> drive(QChar letter) const;

    // The local form of a stored path:
    //  - "X:", "X:\dir\file" (either slash) -> the letter's folder + "/dir/file"; ".."
    //    never leaves the drive's folder; nullopt when the letter is not in the table;
    //  - "\\server\share\dir" -> the folder of the network drive with that universal name
    //    + "/dir"; nullopt when no drive has it;
    //  - anything else is already local: backslashes become "/".
    // An empty path gives nullopt.
    std::optional<QString> toLocalPath(const QString& path) const;
    // "X:\dir\file" when the local path lies in the folder of drive X (the longest such
    // folder wins), else the local path unchanged.
    QString toSystemPath(const QString& localPath) const;
    // The drive whose folder holds the local path, if any.
    std::optional<Drive> driveOfLocalPath(const QString& localPath) const;

    // True when `path` begins with a drive letter and a colon.
    static bool hasDriveLetter(const QString& path);

    // Writes `drive` into the table file `fileName` (its section replaced, every other
    // section, key and comment of the file kept as it was), the file written whole under a
    // temporary name and put in place. The letter must be A-Z and the folder absolute.
    // Raises platform::OsError when the drive is not valid, when the file exists but does
    // not decode cleanly, or when it cannot be written; the file is then as it was.
    static void addDrive(const QString& fileName, const Drive& drive);
    // The same on the table of this machine (filePath()).
    static void addDrive(const Drive& drive) { addDrive(filePath(), drive); }

private:
    std::vector<Drive> m_drives;
};

// The same conversions through the table of this machine (read each time, so that a
// changed file or data root takes effect at once).
std::optional<QString> toLocalPath(const QString& path);
QString toSystemPath(const QString& localPath);
// toLocalPath(), raising platform::OsError that says why a path names no local file (no
// name at all, a drive letter or network share missing from the table).
QString requireLocalPath(const QString& path);

} // namespace platform
