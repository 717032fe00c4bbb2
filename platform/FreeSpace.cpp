// The room left in a folder's file system, read with statvfs for the folder itself.
#include "platform/FreeSpace.h"

#include <QFile>

#include <limits>
#include <utility>

#include <sys/statvfs.h>

namespace platform {

namespace {

std::function<std::optional<qint64>(const QString&)>& probe()
{
    static std::function<std::optional<qint64>(const QString&)> replaced;
    return replaced;
}

std::optional<qint64> systemFreeBytes(const QString& AFolder)
{
    if (AFolder.isEmpty())
        return std::nullopt;
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(AFolder).constData(), &vfs) != 0)
        return std::nullopt;
    // What an unprivileged writer may use (f_bavail), in fragment units; a file system too
    // large to count in 64 bits has room for anything.
    const unsigned long long unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    const unsigned long long blocks = vfs.f_bavail;
    constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    if (unit != 0 && blocks > most / unit)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(blocks * unit);
}

} // namespace

std::optional<qint64> freeBytes(const QString& AFolder)
{
    if (probe())
        return probe()(AFolder);
    return systemFreeBytes(AFolder);
}

Room roomFor(const QString& AFolder, qint64 ABytes)
{
    const std::optional<qint64> free = freeBytes(AFolder);
    if (!free || *free < 0)
        return Room::Unknown;
    return ABytes <= *free ? Room::Enough : Room::TooLittle;
}

void replaceFreeSpaceProbe(std::function<std::optional<qint64>(const QString&)> AProbe) { probe() = std::move(AProbe); }

} // namespace platform
