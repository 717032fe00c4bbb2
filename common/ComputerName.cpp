/*
 * Picks the name by connection mode. A server-based session uses the configured user name.
 * Otherwise the host name is cut at its first dot, so "Pc1.Office" gives "PC1".
 */
#include "common/ComputerName.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"

#include <QSysInfo>

QString fnGetPCName()
{
    if (AppConType == bratSBC)
        return SystemDef.SYSUSER.isEmpty() ? QStringLiteral("ANONYMOUS") : SystemDef.SYSUSER;
    QString host = QSysInfo::machineHostName();
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        host.truncate(dot);
    if (host.isEmpty())
        return QStringLiteral("PCNAME-ERROR");
    return host.left(15).toUpper();
}
