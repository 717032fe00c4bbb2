/*
 * Maps drive-letter and "\\server\share" paths to local folders and back, through a table read
 * from an INI file. fromFile builds the list of drives, and toLocalPath, driveOfLocalPath and
 * toSystemPath only read it. addDrive rewrites one section of the file and leaves the rest. The
 * free functions at the end reload the machine's table on every call.
 */
#include "platform/DriveTable.h"

#include "platform/IniFile.h"
#include "platform/OsError.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace platform {

namespace {

QString cleanLocal(const QString& path)
{
    // QDir::cleanPath returns an empty string for empty input; that becomes "/", so a folder is
    // never empty.
    QString p = QDir::cleanPath(path);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// "/" + rest, with ".." unable to climb above the drive's top.
QString clampedRest(QString rest)
{
    // Example: "\..\a\.\..\..\b" gives "/b". A ".." with nothing left to remove is dropped rather
    // than climbing. A rest made only of separators gives an empty string.
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString& p : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << p;
    }
    return parts.isEmpty() ? QString() : QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString joinFolder(const QString& folder, const QString& rest)
{
    if (rest.isEmpty())
        return folder;
    // With a folder of "/", the rest already starts with "/", so concatenating would give "//dir".
    return folder == QLatin1String("/") ? rest : folder + rest;
}

bool isUnc(const QString& path)
{
    // The size check needs something after the two leading separators, so a bare "\\" or "//" is
    // not a network name.
    return path.size() > 2 && (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")));
}

} // namespace

QString DriveTable::filePath() { return dataRoot() + QStringLiteral("/drives.ini"); }

DriveTable DriveTable::load() { return fromFile(filePath()); }

DriveTable DriveTable::fromFile(const QString& fileName)
{
    DriveTable table;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return table;
    QByteArray bytes = f.readAll();
    // The bytes always reach IniFile with a UTF-8 byte-order mark, so a file without one (as
    // addDrive writes it) reads the same as one with it.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    IniFile ini;
    ini.fromBytes(bytes);
    for (const QString& section : ini.sections()) {
        // Section names are trimmed and upper-cased, so "[ c ]" counts as drive C.
        const QString name = section.trimmed().toUpper();
        if (name.size() != 1 || name.at(0) < QLatin1Char('A') || name.at(0) > QLatin1Char('Z'))
            continue;
        const QString folder = ini.readString(section, QStringLiteral("Folder"));
        // A letter already in the table is skipped, so the first section for a letter wins over
        // later duplicates.
        if (!QDir::isAbsolutePath(folder) || table.drive(name.at(0)))
            continue;
        Drive d;
        d.letter = name.at(0);
        d.folder = cleanLocal(folder);
        d.network = ini.readInteger(section, QStringLiteral("Network"), 0) != 0;
        d.universalName = ini.readString(section, QStringLiteral("UniversalName"));
        // Trailing separators are chopped so the prefix test in toLocalPath can require a
        // backslash right after the name.
        while (d.universalName.endsWith(QLatin1Char('\\')) || d.universalName.endsWith(QLatin1Char('/')))
            d.universalName.chop(1);
        table.m_drives.push_back(d);
    }
    return table;
}

std::optional<Drive> DriveTable::drive(QChar letter) const
{
    const QChar up = letter.toUpper();
    for (const Drive& d : m_drives)
        if (d.letter == up)
            return d;
    return std::nullopt;
}

bool DriveTable::hasDriveLetter(const QString& path)
{
    // Only ASCII letters count, so "É:" is treated as a local path. Two characters ("X:") are
    // enough.
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

std::optional<QString> DriveTable::toLocalPath(const QString& path) const
{
    if (path.isEmpty())
        return std::nullopt;
    if (hasDriveLetter(path)) {
        const auto d = drive(path.at(0));
        if (!d)
            return std::nullopt;
        return joinFolder(d->folder, clampedRest(path.mid(2)));
    }
    if (isUnc(path)) {
        QString p = path;
        // The path is brought to backslashes so "//srv/share" compares the same as "\\srv\share".
        p.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const Drive* best = nullptr;
        for (const Drive& d : m_drives) {
            if (d.universalName.isEmpty())
                continue;
            // Requiring an exact match or a following backslash keeps "\\srv\office2" from
            // matching the share "\\srv\office". The longest matching universal name wins.
            const bool match = p.compare(d.universalName, Qt::CaseInsensitive) == 0 ||
                               (p.startsWith(d.universalName, Qt::CaseInsensitive) &&
                                p.at(d.universalName.size()) == QLatin1Char('\\'));
            if (match && (!best || d.universalName.size() > best->universalName.size()))
                best = &d;
        }
        if (!best)
            return std::nullopt;
        return joinFolder(best->folder, clampedRest(p.mid(best->universalName.size())));
    }
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

std::optional<Drive> DriveTable::driveOfLocalPath(const QString& localPath) const
{
    if (!QDir::isAbsolutePath(localPath))
        return std::nullopt;
    const QString p = cleanLocal(localPath);
    const Drive* best = nullptr;
    for (const Drive& d : m_drives) {
        // A folder of "/" holds every absolute path. Otherwise the appended "/" keeps "/srv/cc"
        // out of "/srv/c". The longest matching folder wins.
        const bool inside =
            p == d.folder || d.folder == QLatin1String("/") || p.startsWith(d.folder + QLatin1Char('/'));
        if (inside && (!best || d.folder.size() > best->folder.size()))
            best = &d;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

QString DriveTable::toSystemPath(const QString& localPath) const
{
    const auto d = driveOfLocalPath(localPath);
    if (!d)
        return localPath;
    const QString p = cleanLocal(localPath);
    // Example: folder "/srv/velmar/c" and path "/srv/velmar/c/dir/f" give "C:\dir\f". The folder
    // itself gives an empty rest, hence "C:\".
    QString rest = d->folder == QLatin1String("/") ? p.mid(1) : p.mid(d->folder.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(d->letter) + QStringLiteral(":\\") + rest;
}

void DriveTable::addDrive(const QString& fileName, const Drive& drive)
{
    // Both checks come before the file is touched, so a bad drive leaves the file unread and
    // unchanged.
    const QChar letter = drive.letter.toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        throw OsError(QStringLiteral("\"%1\" is not a drive letter.").arg(drive.letter), fileName);
    if (!QDir::isAbsolutePath(drive.folder))
        throw OsError(
            QStringLiteral("The folder of drive %1: is not an absolute path: \"%2\".").arg(letter).arg(drive.folder),
            fileName);
    IniFile ini;
    QFile f(fileName);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw OsError::openFailed(fileName, f.errorString());
        QByteArray bytes = f.readAll();
        f.close();
        if (!bytes.startsWith("\xEF\xBB\xBF"))
            bytes.prepend("\xEF\xBB\xBF");
        ini.fromBytes(bytes);
        if (!ini.decodedCleanly())
            throw OsError(
                QStringLiteral("The drive table \"%1\" is not valid UTF-8; it is left as it is.").arg(fileName),
                fileName);
    }
    // A section written in lower case is the same letter.
    for (const QString& section : ini.sections())
        if (section.trimmed().compare(QString(letter), Qt::CaseInsensitive) == 0)
            ini.eraseSection(section);
    // The section is always written in upper case, whatever case the caller's letter had.
    const QString section(letter);
    ini.writeString(section, QStringLiteral("Folder"), cleanLocal(drive.folder));
    ini.writeInteger(section, QStringLiteral("Network"), drive.network ? 1 : 0);
    if (!drive.universalName.isEmpty())
        ini.writeString(section, QStringLiteral("UniversalName"), drive.universalName);
    bool complete = true;
    QByteArray out = ini.toBytes(IniFile::Encoding::Utf8, &complete);
    // The table is read with or without a byte-order mark; it is written without one.
    if (out.startsWith("\xEF\xBB\xBF"))
        out.remove(0, 3);
    QSaveFile save(fileName);
    // QSaveFile writes under a temporary name and replaces the file only on commit(). Every
    // failure here, including an incomplete encoding, leaves the old file in place.
    if (!complete || !save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit())
        throw OsError(
            QStringLiteral("The drive table \"%1\" could not be written: %2").arg(fileName, save.errorString()),
            fileName);
}

// Each call reads drives.ini again, so a changed file takes effect on the next call.
std::optional<QString> toLocalPath(const QString& path) { return DriveTable::load().toLocalPath(path); }

QString toSystemPath(const QString& localPath) { return DriveTable::load().toSystemPath(localPath); }

QString requireLocalPath(const QString& path)
{
    if (const auto local = toLocalPath(path))
        return *local;
    // toLocalPath returns a value for any non-empty path that is neither a drive path nor a
    // network name. So past the two checks above, only an unmatched network share remains.
    if (path.isEmpty())
        throw OsError(QStringLiteral("No file name was given."), path);
    if (DriveTable::hasDriveLetter(path))
        throw OsError(
            QStringLiteral("\"%1\": the drive %2: is not in the drive table.").arg(path, path.left(1).toUpper()), path);
    throw OsError(QStringLiteral("\"%1\": the network share is not in the drive table.").arg(path), path);
}

} // namespace platform
