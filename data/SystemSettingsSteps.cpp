// The system settings' replaceable steps and the double a test puts in their place.
#include "data/SystemSettingsSteps.h"

#include "data/DataModuleSeams.h"

namespace {

// Each pointer starts empty, so each step is unavailable until its part installs it; the objects
// pointed to are not owned here and must outlive their installation.
ISharedGridStyles* g_styles = nullptr;
ISystemDBVersion* g_version = nullptr;

} // namespace

void setSharedGridStyles(ISharedGridStyles* AStyles) { g_styles = AStyles; }
void setSystemDBVersionReader(ISystemDBVersion* AReader) { g_version = AReader; }

// Throws instead of returning an empty reference, so every caller meets ENotAvailable whenever no
// styles are in place.
ISharedGridStyles& sharedGridStyles()
{
    if (!g_styles)
        throw ENotAvailable(QStringLiteral(u"グリッドの書式の設定は、このバージョンではまだ利用できません。"));
    return *g_styles;
}

ISystemDBVersion& systemDBVersionReader()
{
    if (!g_version)
        throw ENotAvailable(
            QStringLiteral(u"システムデータベースのバージョンの取得は、このバージョンではまだ利用できません。"));
    return *g_version;
}

// Only the pointers are cleared; the installed objects stay alive.
void resetSystemSettingsSteps()
{
    g_styles = nullptr;
    g_version = nullptr;
}

ISharedGridStyles* installedSharedGridStyles() { return g_styles; }
ISystemDBVersion* installedSystemDBVersionReader() { return g_version; }
