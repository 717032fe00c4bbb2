// Carrying a data set out of a server's list and back in: the process-wide connection is
// switched to this computer's stand-alone data area only while the second list is open,
// and a row whose data set is still out stays locked.
#include "datasets/operations/CarryOutController.h"

#include "common/AppInfo.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SpecialFolders.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/migration/ConvertDataSet.h"

namespace {

TCarryOutContext keepContext()
{
    TCarryOutContext c;
    c.AppConType = AppConType;
    c.SERVERNAME = SystemDef.SERVERNAME;
    c.IBPATHDEF = SystemDef.IBPATHDEF;
    c.IBPATHDAT = SystemDef.IBPATHDAT;
    c.DataSeigenNasi = SystemDef.DataSeigenNasi;
    c.SystemDBVerMajor = SystemDef.SystemDBVerMajor;
    c.SystemDBVerMinor = SystemDef.SystemDBVerMinor;
    c.SystemDBVerRev = SystemDef.SystemDBVerRev;
    return c;
}

// This computer's stand-alone data area. Its system database lies in the data folder of the
// program's folder in the common application-data folder (written with "/", as every
// folder of this system).
void switchToLocal()
{
    AppConType = bratSA;
    SystemDef.SERVERNAME.clear();
    const QString common = fnExcludeDelimiter(fnGetAppDataDir(true));
    if (common.isEmpty()) {
        SystemDef.IBPATHDEF.clear();
        throw EConvertInfo(
            QStringLiteral(
                u"アプリケーションの初期化に失敗しました。\r%1を終了します。\rデータフォルダの取得に失敗しました。")
                .arg(SystemDef.AppName));
    }
    QString home = AppInfo.HomeDir;
    home.replace(QLatin1Char('\\'), QLatin1Char('/'));
    SystemDef.IBPATHDEF = common + QLatin1Char('/') + home + QStringLiteral("/data");
    SystemDef.DataSeigenNasi = 1;
}

void switchBack(const TCarryOutContext& AContext)
{
    AppConType = AContext.AppConType;
    SystemDef.SERVERNAME = AContext.SERVERNAME;
    SystemDef.IBPATHDEF = AContext.IBPATHDEF;
    SystemDef.IBPATHDAT = AContext.IBPATHDAT;
    SystemDef.DataSeigenNasi = AContext.DataSeigenNasi;
    SystemDef.SystemDBVerMajor = AContext.SystemDBVerMajor;
    SystemDef.SystemDBVerMinor = AContext.SystemDBVerMinor;
    SystemDef.SystemDBVerRev = AContext.SystemDBVerRev;
}

// The system database connected again for the settings in force; false after the data
// module reported the failure.
bool reconnectSystemDatabase()
{
    if (!DM)
        return false;
    if (DM->IBDatabaseDAT.connected())
        DM->fnAccDatDisConnected(QString(), false, false, false);
    DM->IBDatabaseDEF.disconnect();
    return DM->fnAccDefConnected(SystemDef.SERVERNAME, true);
}

} // namespace

bool TCarryOutController::Run()
{
    const int row = m_view.FocusedRow();
    if (row < 0)
        return false;
    if (AppConType == bratSBC)
        return true;
    if (DM && DM->IsCloudShare(false) && m_view.GetRowData(row).CloudShare == brcsUse) {
        m_view.ShowInformation(QStringLiteral(u"クラウドシェアデータのため持ち出し処理は行えません。"));
        return false;
    }
    m_kept = keepContext();
    const int direction = m_view.ChooseCarryDirection(m_view.RowLockFlag(row));
    m_transferFolder = fnExcludeDelimiter(SystemDef.TEMP);
    if (direction == 0)
        return CarryOut(row);
    if (direction == 1)
        return CarryIn(row);
    return direction != -1;
}

int TCarryOutController::OpenLocalList(const QString& ASyori)
{
    const QString options =
        QStringLiteral("SyoriType=5\rOnlySA_Syori=%1\rOnlySA_BackupPath=%2").arg(ASyori, m_transferFolder);
    int result = -1;
    try {
        switchToLocal();
        if (reconnectSystemDatabase()) {
            DM->SetSystemDBVersion();
            if (const auto& launch = programSeams().Launcher)
                result = launch(QStringLiteral("BrDataSenkaku"), 1, options);
            else
                m_view.NotAvailable(QStringLiteral(u"このコンピュータのデータリスト"));
        }
    } catch (...) {
        switchBack(m_kept);
        m_backOnServer = reconnectSystemDatabase();
        throw;
    }
    switchBack(m_kept);
    m_backOnServer = reconnectSystemDatabase();
    return result;
}

bool TCarryOutController::CarryOut(int ARow)
{
    if (m_view.DataSave(m_transferFolder) != 1)
        return false;
    m_view.ShowInformation(QStringLiteral(u"続いて、このコンピュータのデータリストを表示します。"),
                           QStringLiteral(u"持ち出し先を選んで下さい。"));
    const int result = OpenLocalList(QStringLiteral("Restore"));
    if (!m_backOnServer)
        return false;
    m_view.SetDataLock(ARow, result == 1 ? 1 : 0, 0);
    return true;
}

bool TCarryOutController::CarryIn(int ARow)
{
    TDataInfomation info;
    info.AppType = AppConType;
    if (!info.IsDataSiyouKengen(m_view.GetRowDataPath(ARow)))
        return false;
    m_view.ShowInformation(QStringLiteral(u"このコンピュータのデータリストを表示します。"),
                           QStringLiteral(u"持ち帰ったデータを選んで下さい。"));
    const int result = OpenLocalList(QStringLiteral("Backup"));
    if (!m_backOnServer || result != 1)
        return false;
    const int L = m_view.RowLockOperator(ARow);
    if (L != 0)
        m_view.SetDataLock(ARow, 0, 0);
    // A carry-in that restored nothing leaves the data set out: the row is locked again for
    // the operator who had it.
    int restored = 0;
    try {
        restored = m_view.DataRestore(m_transferFolder, false);
    } catch (...) {
        if (L != 0)
            m_view.SetDataLock(ARow, 1, L);
        throw;
    }
    if (restored != 1 && L != 0)
        m_view.SetDataLock(ARow, 1, L);
    return true;
}
