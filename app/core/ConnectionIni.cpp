// The connection sections of the local connection file as the log-on reads them.
#include "app/core/ConnectionIni.h"

#include "common/SystemDef.h"
#include "platform/IniFile.h"

const QString lomvat = QStringLiteral("lomvat");

// Negative and unknown kinds also fall to "SBC".
QString fnConnectionIniSection(int AConType)
{
    switch (AConType) {
    case 0: return QStringLiteral("LOCAL");
    case 1: return QStringLiteral("SERVER");
    default: return QStringLiteral("SBC");
    }
}

// GOGLOBAL is true only for exactly "YES". The user is upper-cased and the password lower-cased,
// so the file's case does not matter. The group, anonymous and plural flags are always cleared.
// The function has no failing path.
bool fnReadConnectionIni(int AConType)
{
    platform::IniFile ini;
    ini.load(SystemDef.APPINI);
    const QString section = fnConnectionIniSection(AConType);
    SystemDef.SERVERNAME = ini.readString(section, QStringLiteral("HOSTNAME"));
    SystemDef.GOGLOBAL =
        ini.readString(section, QStringLiteral("GOGLOBAL"), QStringLiteral("NO")) == QStringLiteral("YES");
    SystemDef.IBPATHDEF = ini.readString(section, QStringLiteral("SYSDIR"));
    SystemDef.IBUSER = ini.readString(section, QStringLiteral("USER"), QStringLiteral("VOSTEL")).toUpper();
    SystemDef.PASWORD = ini.readString(section, QStringLiteral("PASSWORD"), lomvat).toLower();
    SystemDef.GROUP = false;
    SystemDef.ANONYMOUS = false;
    SystemDef.PLURALDB = false;
    return true;
}
