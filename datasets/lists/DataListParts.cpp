// Small pieces shared by the data-list controller's operations: paths in the system's
// stored form.

#include "datasets/lists/DataListParts.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "platform/DriveTable.h"

#include <QFileInfo>

#include <algorithm>

namespace dlparts {

namespace {

// The position of whichever delimiter comes last, "\" or "/", so a path in mixed form still splits
// at its true last component. A path with neither delimiter gives -1.
int lastDelimiter(const QString& APath)
{
    return std::max(APath.lastIndexOf(QLatin1Char('\\')), APath.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString joinPath(const QString& AFolder, const QString& AName) { return fnIncludeDelimiter(AFolder) + AName; }

QString lastFolderName(const QString& APath)
{
    // The trailing delimiter is dropped first, so "X:\S\002\" gives "002" and not an empty name. A
    // path with no delimiter comes back whole, because mid(0) takes everything.
    const QString path = fnExcludeDelimiter(APath);
    return path.mid(lastDelimiter(path) + 1);
}

QString parentFolder(const QString& APath)
{
    const QString path = fnExcludeDelimiter(APath);
    const int d = lastDelimiter(path);
    // A path with no delimiter at all has no parent, and the result is an empty string.
    return d < 0 ? QString() : path.left(d);
}

QString storedForm(const QString& APath)
{
    // A single leading "/" marks a path of this machine and is kept as it is. A leading "//"
    // starts a universal name, which is converted like a drive-letter path.
    if (APath.startsWith(QLatin1Char('/')) && !APath.startsWith(QStringLiteral("//")))
        return APath;
    QString path = APath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

QString driveLetter(const QString& APath) { return APath.left(1); }

bool folderExists(const QString& APath)
{
    const auto local = platform::toLocalPath(APath);
    return local && QFileInfo(*local).isDir();
}

bool holdsDataSet(const QString& APath)
{
    const auto local = platform::toLocalPath(joinPath(APath, PrdDataFile));
    return local && QFileInfo(*local).isFile();
}

bool onNetworkDrive(const QString& APath) { return fnGetUNCName(APath) != APath; }

int operatorNumber(int AOpCode)
{
    // The group is taken off as a multiple of GROUPID × 10000. With GROUPID 3, code 30012 gives
    // 30012 % 30000 = 12.
    const int groupBase = rtl::checkedMul(SystemDef.GROUPID, 10000);
    return groupBase == 0 ? AOpCode : AOpCode % groupBase;
}

} // namespace dlparts
