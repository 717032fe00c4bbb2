// Carrying a data set of the server's list out to this computer's stand-alone list and
// back in (F3 "持ち出し"), the row lock that marks it out, and the automatic sharing
// around the selection of the second dialog that does the stand-alone side.
#include "datasets/selection/DataSentakuBox.h"

#include "common/AppInfo.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SpecialFolders.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/selection/DataMochidashiBox.h"
#include "ui/GridView.h"

#include <stdexcept>

namespace {

// The process-wide connection settings that the carry-out and carry-in switch to the
// stand-alone connection while the second dialog is open.
struct TMochidashiContext {
    TBrAppType AppConType = bratSA;
    QString SERVERNAME, IBPATHDEF, IBPATHDAT;
    int DataSeigenNasi = 0;
    int SystemDBVerMajor = 0, SystemDBVerMinor = 0, SystemDBVerRev = 0;
};

// "backup".
TMochidashiContext keepContext()
{
    TMochidashiContext c;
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

// "local": this computer's stand-alone data area. Its system database lies in the data
// folder of the program's folder in the common application-data folder (written with
// "/", as every folder of this system).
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

// "server".
void switchBack(const TMochidashiContext& AContext)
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

void TDataSentakuBox::SetDataLock(int ARow, int ALockFlag, int AOpCode)
{
    if (ARow < 0 || ARow >= cxGridView1->DataController()->RecordCount())
        return;
    int code = AOpCode;
    if (ALockFlag == 0)
        code = 0;
    else if (code == 0)
        code = SystemDef.OPCODE2;
    auto* data = cxGridView1->DataController();
    cxGridView1->BeginUpdate();
    data->SetValue(ARow, dscLock, ALockFlag);
    data->SetValue(ARow, dscDataLock, code);
    data->Post();
    cxGridView1->EndUpdate();
    TDataListRec& E = RowEntry(ARow);
    E.DataLock = code;
    WriteDataListRow(E);
}

int TDataSentakuBox::AutoKyoyuSyori(const QString& AKind)
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (SystemDef.KyoyuDataAutoCopy != 1 || row < 0)
        return 1;
    if (AKind == QStringLiteral("download") && GetKyoyuState(row) == 1)
        return KyoyuDataGet(1);
    if (AKind == QStringLiteral("upload") && GetKyoyuState(row) == 2)
        return KyoyuDataPut(1);
    return 1;
}

bool TDataSentakuBox::DataMochidashiMochikaeri()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return false;
    // 1.
    if (AppConType == bratSBC)
        return true;
    // 2.
    const TDataListRec E = GetRowData(row);
    if (DM && DM->IsCloudShare(false) && E.CloudShare == brcsUse) {
        ShowInformation(QStringLiteral(u"クラウドシェアデータのため持ち出し処理は行えません。"));
        return false;
    }
    // 3.
    const TMochidashiContext kept = keepContext();
    TDataMochidashiBox box(this);
    box.DataSyoriKbn = 0;
    box.DataLockKbn = RowValue(row, dscLock);
    box.SetPrepar(true);
    if (box.exec() != 1)
        return false;
    const QString transferFolder = fnExcludeDelimiter(SystemDef.TEMP);
    const QString options = QStringLiteral("SyoriType=5\rOnlySA_Syori=%1\rOnlySA_BackupPath=%2");

    // The second dialog on this computer's stand-alone list; its result, -1 when it was not
    // opened. The connection is switched back on every way out.
    bool backOnServer = false;
    auto openLocalList = [&](const QString& ASyori) {
        int result = -1;
        try {
            switchToLocal();
            if (reconnectSystemDatabase()) {
                DM->SetSystemDBVersion();
                if (const auto& launch = programSeams().Launcher)
                    result = launch(QStringLiteral("BrDataSenkaku"), 1, options.arg(ASyori, transferFolder));
                else
                    NotAvailable(QStringLiteral(u"このコンピュータのデータリスト"));
            }
        } catch (...) {
            switchBack(kept);
            backOnServer = reconnectSystemDatabase();
            throw;
        }
        switchBack(kept);
        backOnServer = reconnectSystemDatabase();
        return result;
    };

    if (box.DataSyoriKbn == 0) {
        // 4. Carry out.
        if (DataSave(transferFolder) != 1)
            return false;
        ShowInformation(QStringLiteral(u"続いて、このコンピュータのデータリストを表示します。"),
                        QStringLiteral(u"持ち出し先を選んで下さい。"));
        const int result = openLocalList(QStringLiteral("Restore"));
        if (!backOnServer)
            return false;
        SetDataLock(row, result == 1 ? 1 : 0, 0);
        return true;
    }
    if (box.DataSyoriKbn == 1) {
        // 5. Carry in.
        FDataInfomation->AppType = AppConType;
        if (!FDataInfomation->IsDataSiyouKengen(GetRowDataPath(row)))
            return false;
        ShowInformation(QStringLiteral(u"このコンピュータのデータリストを表示します。"),
                        QStringLiteral(u"持ち帰ったデータを選んで下さい。"));
        const int result = openLocalList(QStringLiteral("Backup"));
        if (!backOnServer || result != 1)
            return false;
        const int L = RowValue(row, dscDataLock);
        if (L != 0)
            SetDataLock(row, 0, 0);
        // A carry-in that restored nothing leaves the data set out: the row is locked
        // again for the operator who had it.
        int restored = 0;
        try {
            restored = DataRestore(transferFolder, false);
        } catch (...) {
            if (L != 0)
                SetDataLock(row, 1, L);
            throw;
        }
        if (restored != 1 && L != 0)
            SetDataLock(row, 1, L);
        return true;
    }
    // 6.
    return true;
}
