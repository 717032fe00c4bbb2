// The validation of a data set's database files.
#include "data/DataValidation.h"

#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "data/DataModuleSteps.h"

namespace {

// The message shown to the operator when the validation finds the data damaged, unless the call is
// silent.
const QString kDamaged = QStringLiteral(
    u"データ検証の結果、このデータは破損している恐れがあります。\rデータのバックアップを行っている場合は、適正な方法で"
    u"破損前の状態へ戻して下さい。\rご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。");

// DATA_STATUS 1 in the data set's data-list row.
void markDataList(TDM& dm, const QString& ADataDir)
{
    try {
        // The guard covers the look-up and the update; commit is reached only when both succeed,
        // and any exception is dropped in the handler below.
        fb::TransactionGuard guard(dm.IBTransactionDEF);
        int rec = 0, child = 0;
        dm.LocalPathToDataListRecNo(ADataDir, rec, child);
        dm.IBSQLDEF.close();
        // A child value of 0 means the data set has its own DATALIST row; any other value is its
        // ROWNO under REC in CHILD_DATALIST.
        if (child == 0) {
            dm.IBSQLDEF.setSql(QStringLiteral("UPDATE DATALIST SET DATA_STATUS=1\nWHERE REC=:REC"));
            dm.IBSQLDEF.paramByName(QStringLiteral("REC")).setInteger(rec);
        } else {
            dm.IBSQLDEF.setSql(
                QStringLiteral("UPDATE CHILD_DATALIST SET DATA_STATUS=1\nWHERE REC=:REC AND ROWNO=:ROWNO"));
            dm.IBSQLDEF.paramByName(QStringLiteral("REC")).setInteger(rec);
            dm.IBSQLDEF.paramByName(QStringLiteral("ROWNO")).setInteger(child);
        }
        dm.IBSQLDEF.execute();
        dm.IBSQLDEF.close();
        guard.commit();
    } catch (const std::exception&) {
        dm.IBSQLDEF.close();
    }
}

} // namespace

QVariant fnValidateDataHook(const QString& AHostName, const QString& ADataDir, int ASilent)
{
    // Cleared first, so a missing DM or a sound result leaves it 0; only the damaged path below
    // sets it.
    SystemDef.DataHasonFlg = 0;
    if (!DM)
        return 1;
    const QString file = fnIncludeDelimiter(ADataDir) + PrdDataFile;
    const bool remote = !AHostName.isEmpty() && AHostName != QStringLiteral("127.0.0.1");
    const int result = remote ? DM->ValidateFDB(0, AHostName, file) : DM->ValidateFDB(3, QString(), file);
    if (result != 0)
        return result;

    // Only a result of 0 gets here, so the marking below happens only for damaged data.
    SystemDef.DataHasonFlg = 1;
    if (ASilent == 0)
        pcShowErrorDetail(kDamaged, QString());
    markDataList(*DM, ADataDir);
    // A failure to write the ini shows its detail only when it is ENotAvailable; any other
    // exception is dropped.
    try {
        auto info = newDataInfomation();
        info->AppType = AppConType;
        info->WriteIniFileDataStatus(ADataDir, brdsHason);
    } catch (const ENotAvailable& e) {
        pcShowErrorDetail(platform::detailText(e), QString());
    } catch (const std::exception&) {
    }
    return result;
}
