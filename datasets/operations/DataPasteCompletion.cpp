// What a paste writes into its target after the copy: the data set's own name and flags, in
// the data set and its ini or, on a shared area, in its ini alone.
#include "datasets/operations/DataPasteCompletion.h"

#include "common/AccReg.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/CloudShareIO.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/DataSentakuCopyRules.h"

namespace {

const QString kDataInfoSection = QStringLiteral("DATAINFO");

} // namespace

void fnFixArrivedGassanKbn(const QString& APath, int ASourceKind, const TPasteTargetKinds& AKinds)
{
    // The count is that of the children the folder holds now (those that arrived with a
    // paste, those a restore kept), not the row's, which has not been filled in yet.
    int children = 0;
    if (!AKinds.ChildRow && AppConType == bratSA) {
        QStringList folders;
        pcGetSubDirList(APath, 0, folders);
        for (const QString& folder : folders)
            if (dlparts::holdsDataSet(folder))
                ++children;
    }
    const TGassanKbnFix fix = fnGassanKbnFix(AppConType, ASourceKind, AKinds.Kind, children);
    if (!fix.Write || !DM)
        return;
    if (!DM->fnAccDatConnected(SystemDef.SERVERNAME, APath, false))
        return;
    const QString kihon = QStringLiteral(u"基本設定");
    const QString integer = QStringLiteral(u"整数");
    try {
        pcWriteAccReg(kihon, QStringLiteral(u"合算データ区分"), integer, static_cast<int>(fix.Kbn));
        pcWriteAccReg(kihon, QStringLiteral(u"合算データ数"), integer, fix.Count);
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDataSentakuBox.FixGassanDataKbn"),
                        QStringLiteral(u"合算データ区分の更新に失敗しました。"), true);
        // The data set is not left connected (and so held) after the failure.
        DM->fnAccDatDisConnected(APath, true, true, false);
        return;
    } catch (...) {
        DM->fnAccDatDisConnected(APath, true, true, false);
        throw;
    }
    DM->fnAccDatDisConnected(APath, true, true, false);
}

std::optional<TDataInfomationRec> TDataSetPasteCompletion::Complete(const QString& ATarget, const TDataListRec& ASource,
                                                                    const TPasteTargetKinds& AKinds)
{
    fnFixArrivedGassanKbn(ATarget, ASource.GassanDataKbn, AKinds);
    TCloudShareIO().ClearCloudShareLine(SystemDef.SERVERNAME, ATarget);
    TDataInfomation info;
    info.AppType = AppConType;
    TDataInfomationRec pasted;
    TDataInfomation::InitRecord(pasted);
    if (info.GetDataInfoRec(ATarget, pasted) != 1)
        return std::nullopt;
    pasted.DataListName = ASource.DataListName;
    pasted.UpdateLock = ASource.UpdateLock;
    pasted.ReadOnly = ASource.ReadOnly;
    info.UpdateDataInfomation(SystemDef.SERVERNAME, ATarget, &pasted);
    info.WriteIniFile(ATarget, kDataInfoSection, pasted);
    return pasted;
}

std::optional<TDataInfomationRec>
TSharedAreaPasteCompletion::Complete(const QString& ATarget, const TDataListRec& ASource, const TPasteTargetKinds&)
{
    TDataInfomation info;
    info.AppType = AppConType;
    TDataInfomationRec pasted;
    TDataInfomation::InitRecord(pasted);
    info.ReadIniFile(ATarget, pasted);
    pasted.Shougou = ASource.Shougou;
    pasted.Code = ASource.DataCode;
    pasted.DataListName = ASource.DataListName;
    pasted.UpdateLock = ASource.UpdateLock;
    pasted.GassanDataKbn = ASource.GassanDataKbn;
    pasted.ReadOnly = ASource.ReadOnly;
    info.WriteIniFile(ATarget, kDataInfoSection, pasted);
    info.WriteIniFileKyoyuDataStatus(ATarget, brksNone);
    return pasted;
}
