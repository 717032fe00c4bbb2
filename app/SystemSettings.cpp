// The settings record and the local connection file at start-up (methods of TForm1).
#include "app/AppIniCreateBox.h"
#include "app/WizardForm.h"

#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/ComputerName.h"
#include "common/FileOperations.h"
#include "common/IniHelpers.h"
#include "common/ProcessValues.h"
#include "common/RegistryHelpers.h"
#include "common/RtlFormat.h"
#include "common/SpecialFolders.h"
#include "common/SystemDef.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>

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

void TForm1::setProductConstants()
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

void TForm1::initSystemFolders()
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
        throw EInitFailure(QStringLiteral("アプリケーションの初期化に失敗しました。\r%1を終了します。\rデータフォルダの取得に失敗しました。")
                               .arg(SystemDef.AppName));
    }
    // 5.
    SystemDef.APPDATA += QLatin1Char('/') + localName(AppInfo.HomeDir);
    SystemDef.INI = SystemDef.APPDATA + QStringLiteral("/ini");
    SystemDef.LOG = SystemDef.APPDATA + QStringLiteral("/log");
    SystemDef.APPTEMP = SystemDef.APPDATA + QStringLiteral("/temp");
    SystemDef.TEMP = fnExcludeDelimiter(fnGetTempDir(QDir::tempPath()));
    SystemDef.SYSTEM = fnGetSystemDir();
    SystemDef.USER = fnGetMyDocumentsDir() + QLatin1Char('/') + localName(AppInfo.HomeDir);
    SystemDef.EVIEW_DATA = SystemDef.TEMP + QLatin1Char('/') + localName(AppInfo.RIdivoDir);
    // 6.
    SystemDef.IBPATHDEF = SystemDef.APPDATA + QStringLiteral("/data");
    SystemDef.IBPATHDAT.clear();
    SystemDef.SERVERNAME = SystemDef.PCNAME;
    SystemDef.IBUSER = QStringLiteral("VOSTEL");
    SystemDef.PASWORD = lomvat;
    SystemDef.APPINI = SystemDef.APPDATA + QLatin1Char('/') + AppInfo.AppName + QStringLiteral(".ini");
}

int fnChoseiPixcel(int AFlameHeight) { return AFlameHeight > 4 ? 2 * (AFlameHeight - 4) : 0; }

bool TForm1::createLocalIniFile()
{
    TAppIniCreateBox box(this);
    if (!box.InitFlg())
        return false;
    return box.MakeLocalIniFile(1);
}

void TForm1::initSystemDefinitions()
{
    // 1.
    SystemDef.AppName.clear();
    SystemDef.OSVersion = fnGetOSMajorVersion();
    const QStyle* s = style();
    SystemDef.MenuBarHeight = fontMetrics().height() + 2 * s->pixelMetric(QStyle::PM_MenuBarVMargin) +
                              2 * s->pixelMetric(QStyle::PM_MenuBarPanelWidth);
    SystemDef.TittleHeight = s->pixelMetric(QStyle::PM_TitleBarHeight);
    SystemDef.FlameHeight = s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    SystemDef.ControlBarHeight = 0;
    SystemDef.ChoseiPixcel = fnChoseiPixcel(SystemDef.FlameHeight);
    try {
        initSystemFolders();
    } catch (const EInitFailure& e) {
        FErrorMessage = e.text();
        throw;
    }
    // The program's own folders: the database-error logs go to LOG, the backups of a data
    // rebuild or update to APPTEMP; neither is written into a folder that is not there.
    for (const QString& folder : {SystemDef.INI, SystemDef.LOG, SystemDef.APPTEMP, SystemDef.USER})
        QDir().mkpath(folder);
    // 7.
    delete SystemDef.DefaultFont;
    delete SystemDef.NowFont;
    SystemDef.DefaultFont = new QFont(font());
    SystemDef.NowFont = new QFont(font());
    // 8.
    const QString notSetUp =
        QStringLiteral("アプリケーションの初期設定がおこなわれていないため\r%1を終了します。").arg(SystemDef.AppName);
    // 9.
    if (!QFileInfo::exists(SystemDef.APPINI) && !createLocalIniFile()) {
        FErrorMessage = notSetUp;
        throw EInitFailure(FErrorMessage);
    }
    // 10.
    QString local;
    fnReadIniSection(SystemDef.APPINI, QStringLiteral("LOCAL"), local);
    if (local.trimmed().isEmpty()) {
        if (!createLocalIniFile()) {
            FErrorMessage = notSetUp;
            throw EInitFailure(FErrorMessage);
        }
    }
    readLocalConnection();
}

void TForm1::readLocalConnection()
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
