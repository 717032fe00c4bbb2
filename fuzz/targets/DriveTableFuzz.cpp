// The drive table "drives.ini" and the path conversions that rest on it.
#include "fuzz/FuzzSupport.h"
#include "platform/DriveTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString file = fuzz::writeScratch(QStringLiteral("drives.ini"), data, size);
    const platform::DriveTable table = platform::DriveTable::fromFile(file);
    // Each conversion starts from a drive the file itself declared, so the look-ups meet its
    // entries rather than only missing them.
    for (const platform::Drive& d : table.drives()) {
        const QString letter = QString(d.letter);
        // The doubled ".." climbs above the drive's root.
        table.toLocalPath(letter + QStringLiteral(":\\data\\..\\..\\x"));
        table.toLocalPath(letter + QStringLiteral(":"));
        // Only drives that have a universal name get it as a path prefix.
        if (!d.universalName.isEmpty())
            table.toLocalPath(d.universalName + QStringLiteral("\\dir\\file"));
        table.toSystemPath(d.folder + QStringLiteral("/dir/file"));
        table.driveOfLocalPath(d.folder);
    }
    return 0;
}
