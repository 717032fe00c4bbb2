// The data-exchange service's settings file read, and whether the cloud share can be used.
#include "comm/ExchangeSettings.h"

#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Every key is read from this one section.
const QString kSection = QStringLiteral("Service");

// A value outside [AMin, AMax] gives ADefault. For example, Port=70000 or Port=0 both give 443. A
// missing key gives ADefault through readInteger's own default.
int ranged(const platform::IniFile& AIni, const QString& AKey, int ADefault, int AMin, int AMax)
{
    const int v = AIni.readInteger(kSection, AKey, ADefault);
    return v < AMin || v > AMax ? ADefault : v;
}

} // namespace

QString ExchangeSettingsPath() { return platform::dataRoot() + QStringLiteral("/exchange.ini"); }

TExchangeSettings ReadExchangeSettings() { return ReadExchangeSettings(ExchangeSettingsPath()); }

TExchangeSettings ReadExchangeSettings(const QString& AFileName)
{
    TExchangeSettings s;
    QFile f(AFileName);
    // A missing or unreadable file returns the struct's member defaults.
    if (!f.open(QIODevice::ReadOnly))
        return s;
    QByteArray bytes = f.readAll();
    // The file is UTF-8 with or without its mark; the ini reader takes UTF-8 by the mark.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    platform::IniFile ini;
    ini.fromBytes(bytes);
    s.Host = ini.readString(kSection, QStringLiteral("Host")).trimmed();
    s.Port = ranged(ini, QStringLiteral("Port"), 443, 1, 65535);
    s.CaFile = ini.readString(kSection, QStringLiteral("CaFile")).trimmed();
    // A relative CaFile is resolved against the settings file's own folder, so "ca.pem" next to
    // exchange.ini becomes a full path in that folder. An absolute path is kept as it is.
    if (!s.CaFile.isEmpty() && QFileInfo(s.CaFile).isRelative())
        s.CaFile = QFileInfo(AFileName).absoluteDir().filePath(s.CaFile);
    s.ClientId = ini.readString(kSection, QStringLiteral("ClientId")).trimmed();
    s.ConnectTimeout = ranged(ini, QStringLiteral("ConnectTimeout"), 100, 1, 3600);
    s.ReadTimeout = ranged(ini, QStringLiteral("ReadTimeout"), 500, 1, 3600);
    s.FtpPort = ranged(ini, QStringLiteral("FtpPort"), 21, 1, 65535);
    return s;
}

// The file is read again on each call. An empty list means the share may be offered. Otherwise the
// two lines name the missing Host and the file to edit.
QStringList CloudShareUnavailable()
{
    if (ReadExchangeSettings().HasHost())
        return {};
    return {QStringLiteral(u"通信サービスが設定されていないため、クラウドシェアはご利用できません。"),
            QStringLiteral(u"通信サービスの設定ファイル(%1)にホスト名(Host)を設定してください。")
                .arg(ExchangeSettingsPath())};
}
