#include "ui/HtmlHelp.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

QString fnManualPagePath(const QString& APageName)
{
    if (APageName.isEmpty() || AppModeKbn > 3)
        return {};
    static const QStringList topPages{QStringLiteral("olm.html"), QStringLiteral("ecbolm.html"),
                                      QStringLiteral("tlvolm.html"), QStringLiteral("csbolm.html")};
    if (topPages.contains(APageName))
        return SystemDef.HELP + QLatin1Char('/') + APageName;
    const QString folder = AppModeKbn < 3 ? QStringLiteral("/olm.files/") : QStringLiteral("/csbolm.files/");
    return SystemDef.HELP + folder + APageName;
}

int ShowManualPage(const QString& APageName)
{
    const QString path = fnManualPagePath(APageName);
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return 0;
}
