// The manual's pages found in the help folder and opened in the desktop's browser.
#include "ui/HtmlHelp.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "platform/MessageSink.h"

#include <QDesktopServices>
#include <QFileInfo>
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
    if (path.isEmpty())
        return 0;
    // The manual is installed apart from the program: a page that is not there is told, not
    // handed to a browser that would show an error page or nothing at all.
    if (!QFileInfo(path).isFile()) {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"ヘルプファイルがインストールされていません。\r%1").arg(path));
        return 0;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"ヘルプを表示するプログラムを起動出来ませんでした。\r%1").arg(path));
    return 0;
}
