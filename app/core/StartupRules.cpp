// The start-up rules that need no window.
#include "app/core/StartupRules.h"

#include "app/core/ConnectionIni.h"
#include "app/core/ExportTextSplitter.h"
#include "common/AppInfo.h"
#include "common/ComputerName.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RegistryHelpers.h"
#include "common/RtlFormat.h"
#include "common/SpecialFolders.h"
#include "common/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

// A folder name of "AppInfo.ini" as a relative local path ("brisko\vostelzaimu2" →
// "brisko/vostelzaimu2").
QString localName(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString initFileName(const QString& pattern, int kind, const QString& fallback)
{
    try {
        return rtl::format(pattern, {kind});
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

namespace startup {

bool isVersionAtLeast(const QString& AInstalled, const QString& ARequired)
{
    // Compared part by part: the text "%.2d%.2d%.2d" of the parts would let a part of 100
    // or more spill into the part before it (16.100.0 would pass 17.0.0).
    auto parts = [](const QString& text) {
        ComDataExp::TMojiBunkatu splitter;
        splitter.setDelimiter(QLatin1Char('.'));
        splitter.Execute(text);
        std::array<qint64, 3> v{0, 0, 0};
        const int n = splitter.ItemCount();
        if (n >= 1 && n <= 3)
            for (int i = 0; i < n; ++i) {
                bool ok = false;
                const qint64 x = splitter.ItemGetter(i).toLongLong(&ok);
                v[static_cast<std::size_t>(i)] = ok ? x : 0;
            }
        return v;
    };
    const auto installed = parts(AInstalled);
    const auto required = parts(ARequired);
    if (installed == std::array<qint64, 3>{0, 0, 0} || installed[0] < 0 || installed[1] < 0 || installed[2] < 0)
        return false;
    return installed >= required;
}

QString appInfoExeName()
{
    const QString exe = QCoreApplication::applicationFilePath();
    const QString dir = qEnvironmentVariable("VELMAR_APPINFO_DIR");
    if (dir.isEmpty())
        return exe;
    return QDir(dir).filePath(QFileInfo(exe).fileName());
}

void setProductConstants()
{
    // Company name, web address, first year, the dashboard and cash-book folders and the
    // data-list length are read from AppInfo where they are used; the others are the
    // common library's product constants.
    PrdAppName = AppInfo.AppName;
    PrdHomeDir = AppInfo.HomeDir;
    PrdShareDir = AppInfo.ShareDir;
    PrdServerDir = AppInfo.ServerDir;
    PrdServerTempDir = AppInfo.ServerTempDir;
    PrdDataDefFile = AppInfo.DataDefFile;
    PrdDataFile = AppInfo.DataFile;
    PrdTransferBackupFile = AppInfo.DataBackupFile;
    PrdDataIniFile = AppInfo.DataIniFile;
    PrdRIdivoDir = AppInfo.RIdivoDir;
    PrdInitFile11 = initFileName(AppInfo.DataInitFile, 11, PrdInitFile11);
    PrdInitFile21 = initFileName(AppInfo.DataInitFile, 21, PrdInitFile21);
    PrdInitFile22 = initFileName(AppInfo.DataInitFile, 22, PrdInitFile22);
    PrdInitFile23 = initFileName(AppInfo.DataInitFile, 23, PrdInitFile23);
    PrdInitFile31 = initFileName(AppInfo.DataInitFile, 31, PrdInitFile31);
    if (EditionKbn != 0) {
        DefClientColor2 = 0x00F2FFEE;
        DefTotalColor = 0x00D6FFC8;
        DefActiveColor = 0x00008000;
    }
}

void initSystemFolders(bool withDocuments)
{
    // 2.
    SystemDef.AppName.clear();
    SystemDef.AppPsName = SystemDef.AppName;
    SystemDef.SYSUSER = fnGetWinUserName();
    SystemDef.PCNAME = fnGetPCName();
    // 3.
    SystemDef.EXEPATH = fnExcludeDelimiter(QCoreApplication::applicationDirPath());
    SystemDef.ROOT = fnExcludeDelimiter(QFileInfo(SystemDef.EXEPATH).absolutePath());
    SystemDef.FORM = SystemDef.ROOT + QStringLiteral("/print");
    SystemDef.HELP = SystemDef.ROOT + QStringLiteral("/help");
    SystemDef.SQL = SystemDef.ROOT + QStringLiteral("/sql");
    // 4.
    SystemDef.APPDATA = fnExcludeDelimiter(fnGetAppDataDir(true));
    if (SystemDef.APPDATA.isEmpty()) {
        throw EInitFailure(
            QStringLiteral(
                "アプリケーションの初期化に失敗しました。\r%1を終了します。\rデータフォルダの取得に失敗しました。")
                .arg(SystemDef.AppName));
    }
    // 5.
    SystemDef.APPDATA += QLatin1Char('/') + localName(AppInfo.HomeDir);
    SystemDef.INI = SystemDef.APPDATA + QStringLiteral("/ini");
    SystemDef.LOG = SystemDef.APPDATA + QStringLiteral("/log");
    SystemDef.APPTEMP = SystemDef.APPDATA + QStringLiteral("/temp");
    // Temporary work of this user alone: TEMP or TMPDIR when it names the user's own folder,
    // else a folder in the user's cache; never a folder shared with other users (/tmp).
    // The embedded engine writes its sort files into the same folder.
    SystemDef.TEMP = platform::programTempFolder();
    SystemDef.SYSTEM = fnGetSystemDir();
    SystemDef.USER = withDocuments ? fnGetMyDocumentsDir() + QLatin1Char('/') + localName(AppInfo.HomeDir) : QString();
    SystemDef.EVIEW_DATA = SystemDef.TEMP + QLatin1Char('/') + localName(AppInfo.RIdivoDir);
    // 6.
    SystemDef.IBPATHDEF = SystemDef.APPDATA + QStringLiteral("/data");
    SystemDef.IBPATHDAT.clear();
    SystemDef.SERVERNAME = SystemDef.PCNAME;
    SystemDef.IBUSER = QStringLiteral("VOSTEL");
    SystemDef.PASWORD = lomvat;
    SystemDef.APPINI = SystemDef.APPDATA + QLatin1Char('/') + AppInfo.AppName + QStringLiteral(".ini");
}

void readLocalConnection()
{
    // 11. This system's folders are written with "/": a SYSDIR written with "\" is
    // taken with "/".
    platform::IniFile ini;
    ini.load(SystemDef.APPINI);
    const QString section = QStringLiteral("LOCAL");
    SystemDef.SERVERNAME = ini.readString(section, QStringLiteral("HOSTNAME"));
    SystemDef.GOGLOBAL = ini.readString(section, QStringLiteral("GOGLOBAL")).toUpper() == QStringLiteral("YES");
    SystemDef.GROUP = ini.readString(section, QStringLiteral("GROUP")).toUpper() == QStringLiteral("YES");
    SystemDef.IBPATHDEF = localName(ini.readString(section, QStringLiteral("SYSDIR")));
    SystemDef.IBUSER = ini.readString(section, QStringLiteral("USER")).toUpper();
    SystemDef.PASWORD = ini.readString(section, QStringLiteral("PASSWORD")).toLower();
    // 12. Stand-alone until the log-on chooses.
    SystemDef.SERVERNAME.clear();
    SystemDef.GOGLOBAL = false;
    SystemDef.ANONYMOUS = false;
    SystemDef.GROUPID = 10000;
}

} // namespace startup
