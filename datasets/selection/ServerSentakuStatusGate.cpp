// The status gate of the shared-drive dialog.
#include "datasets/selection/ServerSentakuStatusGate.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/operations/OperationMessages.h"
#include "platform/DriveTable.h"

#include <QFileInfo>

TBrDataStatus TServerSentakuStatusGate::CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    // The trailing delimiter is dropped, so the checks, the ini path and the message all use the
    // bare folder.
    const QString folder = fnExcludeDelimiter(APath);
    // 1.
    if (folder.isEmpty() || !dlparts::holdsDataSet(folder)) {
        // The record is cleared even when there is no data set, so no status from a previously
        // checked folder remains in it.
        TDataInfomation::InitRecord(FDataInfomationRec);
        if (AShowNoData) {
            fnShowOperationText(0, QStringLiteral(u"このフォルダには財務データがありません。\r"));
            return brdsError;
        }
        return brdsNone;
    }
    // 2.
    FDataInfomation.AppType = AppConType;
    TDataInfomation::InitRecord(FDataInfomationRec);
    // Only the last suffix is replaced: a data file "a.b.fdb" gives "a.b.ini".
    const QString ini = QFileInfo(PrdDataFile).completeBaseName() + QStringLiteral(".ini");
    // When the path has no local form, `value_or` yields an empty path, and the ini is made.
    if (!QFileInfo::exists(platform::toLocalPath(dlparts::joinPath(folder, ini)).value_or(QString())))
        FDataInfomation.InitIniFile(folder, QString());
    FDataInfomation.ReadIniFile(folder, FDataInfomationRec);
    const TBrDataStatus s = FDataInfomationRec.Status;
    // 3.
    if (!AShowMessage || s == brdsNone || s == brdsHason)
        return s;
    // 4.
    QString name;
    GetDataStatusName(static_cast<int>(s), name);
    ShowStatusBox(QStringLiteral(u"選択データの状態"),
                  QStringLiteral(u"このデータは%1のため処理が行えません。").arg(name), folder, FDataInfomationRec);
    return s;
}

void TServerSentakuStatusGate::WriteDataStatus(const QString& APath, TBrDataStatus AStatus)
{
    // Unlike the check, the path keeps any trailing delimiter, and folders without a data set are
    // skipped silently.
    if (APath.isEmpty() || !dlparts::holdsDataSet(APath))
        return;
    FDataInfomation.AppType = AppConType;
    FDataInfomation.WriteIniFileDataStatus(APath, AStatus);
}
