// The settings record and the local connection file at start-up (methods of TForm1).
#include "app/AppIniCreateBox.h"
#include "app/WizardForm.h"
#include "app/core/StartupRules.h"

#include "comm/TransferFolders.h"
#include "common/AppInfo.h"
#include "common/ComputerName.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/IniHelpers.h"
#include "common/ProcessValues.h"
#include "common/RegistryHelpers.h"
#include "common/RtlFormat.h"
#include "common/SpecialFolders.h"
#include "common/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/PrivateFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>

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
        startup::initSystemFolders();
    } catch (const EInitFailure& e) {
        FErrorMessage = platform::detailText(e);
        throw;
    }
    // The program's own folders: the database-error logs go to LOG, the backups of a data
    // rebuild or update to APPTEMP; neither is written into a folder that is not there.
    // The folders where data sets lie unencrypted for a while (APPTEMP, the transfers' work
    // folders under TEMP) are the user's alone. USER lies in the operator's Documents: it is
    // made by what first saves there (a data set's backup), not at every start.
    for (const QString& folder : {SystemDef.INI, SystemDef.LOG})
        QDir().mkpath(folder);
    // TEMP is the program's own folder (never the one the user named, which keeps its mode).
    platform::makePrivateFolder(SystemDef.TEMP);
    platform::makePrivateFolder(SystemDef.APPTEMP);
    MakeTransferWorkFolders();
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
    startup::readLocalConnection();
}
