// The status gate of the data-selection dialog.
#include "datasets/selection/DataSentakuStatusGate.h"

#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataComparison.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/operations/SharedCopyController.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"

#include <QFileInfo>

namespace {

// A date text of the per-data ini as a date (invalid when it is none).
QDateTime checkedDate(const QString& AText)
{
    QDate d;
    // A text that does not parse as a date gives an invalid QDateTime instead of a date at
    // midnight.
    return rtl::tryStrToDate(AText, d, FixedFormatSettings) ? rtl::atMidnight(d) : QDateTime();
}

} // namespace

TDataSentakuStatusGate::TDataSentakuStatusGate(QWidget& ADialog, TMessageBox& ABox, TxAnimeProgressDialog& AProgress,
                                               TDataInfomation& AInfomation, TCopySource& ACopySource)
    : TSelectionStatusGate(ADialog, ABox, AProgress, AInfomation), FCopySource(ACopySource)
{
}

void TDataSentakuStatusGate::WriteDataStatus(const QString& APath, TBrDataStatus AStatus)
{
    // Without a path nothing is written.
    if (APath.isEmpty())
        return;
    FDataInfomation.AppType = AppConType;
    FDataInfomation.WriteIniFileDataStatus(APath, AStatus);
}

TBrDataStatus TDataSentakuStatusGate::CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    // 1.
    if (AppConType == bratSA && !QFileInfo::exists(dlparts::joinPath(APath, PrdDataFile))) {
        // With AShowNoData off, a folder without the data file silently counts as free (brdsNone);
        // with it on, the operator is told and brdsError is returned.
        if (!AShowNoData)
            return brdsNone;
        fnShowOperationMessage(2, {QStringLiteral(u"このフォルダには財務データがありません。")});
        return brdsError;
    }
    // 2.
    FDataInfomation.AppType = AppConType;
    // The record is reset first so that no value from an earlier read is left in it.
    TDataInfomation::InitRecord(FDataInfomationRec);
    FDataInfomation.ReadIniFile(APath, FDataInfomationRec);
    const TBrDataStatus s = FDataInfomationRec.Status;
    // 3.
    const bool allowed = s == brdsNone || (AppConType != bratSA && s == brdsExec);
    // Error and damaged statuses, and any status while messages are off, go back to the caller
    // without a box; brdsNone always passes, and brdsExec passes outside SA.
    if (s == brdsError || s == brdsHason || !AShowMessage || allowed)
        return s;
    // 4.
    QString name;
    GetDataStatusName(static_cast<int>(s), name);
    QString caption = QStringLiteral(u"このデータは%1のため処理が行えません。").arg(name);
    // An executing status adds a line pointing the operator to the information button to recover
    // the data's status.
    if (s == brdsExec)
        caption += QStringLiteral(u"\r前回、異常終了した場合は情報ボタンを押してデータの状態を回復して下さい。");
    ShowStatusBox(QStringLiteral(u"選択データの状態"), caption, APath, FDataInfomationRec);
    // The blocking status itself is returned after the box, so callers still compare it against
    // the allowed values.
    return s;
}

bool TDataSentakuStatusGate::CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo,
                                           const QString& APath)
{
    // 1.
    FMessageList.clear();
    // 2.
    if (fnTrimWide(APath).isEmpty()) {
        // A path that trims to nothing is refused with a message.
        fnShowOperationMessage(2, {QStringLiteral(u"%1先のデータパスが不正です。").arg(ASyoriName)});
        return false;
    }
    // 3. and 4.
    if (DM && !DM->AccDirectoryExists(APath, AppConType))
        return DM->AccMakeDirectory(APath, AppConType);
    // A missing target folder has just been created with no comparison; an existing folder without
    // the data file is an empty target and is accepted. Without DM both checks are skipped and the
    // ini is read.
    if (DM && !DM->AccFileExists(dlparts::joinPath(APath, PrdDataFile), AppConType))
        return true;
    // 5.
    FDataInfomation.AppType = AppConType;
    // The target's ini is initialised, then read into a freshly reset record D.
    FDataInfomation.InitIniFile(APath, QString());
    TDataInfomationRec D;
    TDataInfomation::InitRecord(D);
    FDataInfomation.ReadIniFile(APath, D);
    const int s = AInfo.GassanDataKbn;
    const int t = D.GassanDataKbn;
    // The refused consolidation kinds are source 0 or 10 onto target 1 or 2, 1 onto 2, and 2 onto
    // 1; for example, source 1 onto target 2 is refused, while source 2 onto target 0 goes on to
    // the comparison.
    const bool refused = ((s == 0 || s == 10) && (t == 1 || t == 2)) || (s == 1 && t == 2) || (s == 2 && t == 1);
    bool result = false;
    if (refused) {
        AskInMessageBox(
            1, QStringLiteral(u"警告"),
            QStringLiteral(
                u"%1先の合算データ区分が妥当ではありません。\rデータリストの空行を選んで処理を行って下さい。")
                .arg(ASyoriName),
            {QStringLiteral(u"以下のパターンの復元（貼付）は禁止されています。"),
             QStringLiteral(u" ①通常データ       を 合算データ（合算本支店データ） へ"),
             QStringLiteral(u" ②分散データ       を 合算データ（合算本支店データ） へ"),
             QStringLiteral(u" ③合算データ       を 合算本支店データ へ"),
             QStringLiteral(u" ④合算本支店データ を 合算データ へ")},
            QString());
        return false;
    }
    // result stays false when the comparison finds a fault or the operator declines.
    result = CompareDataSets(ASyoriName, AInfo, D);
    // 6. The restore lists the arriving data set's identity afterwards.
    if (result && ASyoriName == QStringLiteral(u"復元")) {
        FCopySource.Entry.Shougou = AInfo.Shougou;
        // Dates that do not parse leave the entry's dates invalid.
        FCopySource.Entry.Kishu = checkedDate(AInfo.Kishu);
        FCopySource.Entry.Kimatu = checkedDate(AInfo.Kimatu);
        FCopySource.Entry.VerText = AInfo.VerText;
        FCopySource.Entry.GassanDataKbn = AInfo.GassanDataKbn;
    }
    return result;
}

bool TDataSentakuStatusGate::CompareDataSets(const QString& ASyoriName, const TDataInfomationRec& AMoto,
                                             const TDataInfomationRec& ASaki)
{
    // 1. and 2.
    const QString fault = fnDataSummaryFaultText(ASyoriName, AMoto, ASaki);
    // A fault text ends the comparison with a message before any differences are listed.
    if (!fault.isEmpty()) {
        fnShowOperationMessage(2, {fault});
        return false;
    }
    // 3. A restore over a consolidated data set of this computer deletes its distributed data.
    TDataComparisonRule rule;
    rule.ProcName = ASyoriName;
    rule.DateText = fnIniDateSlashText;
    // Only a restore in SA notes that the distributed child data will be removed.
    rule.NoteChildRemoval = AppConType == bratSA && ASyoriName == QStringLiteral(u"復元");
    // The differences stay in FMessageList after the return.
    FMessageList = fnCompareDataSummaries(AMoto, ASaki, rule).Lines;
    // 4.
    if (FMessageList.isEmpty())
        return true;
    return AskInMessageBox(2, kDataComparisonTitle, kDataComparisonCaption, FMessageList,
                           fnDataComparisonAgreeText(ASyoriName));
}

bool TDataSentakuStatusGate::MayWriteDetails(const QString& APath, bool AChanged)
{
    // This is taken before the status check because that check, run with AShowNoData on, already
    // reports a missing data file and returns brdsError.
    const bool noData = AppConType == bratSA && !QFileInfo::exists(dlparts::joinPath(APath, PrdDataFile));
    const TBrDataStatus S = CheckDataStatus(APath, true, false);
    // This is the same pass rule as CheckDataStatus: brdsNone always, brdsExec outside SA.
    if (S == brdsNone || (AppConType != bratSA && S == brdsExec))
        return true;
    // What the operator changed is not written: he is told why (a folder without its data
    // file was reported by the status check already).
    if (AChanged && !noData) {
        QString name;
        GetDataStatusName(static_cast<int>(S), name);
        ShowStatusBox(QStringLiteral(u"選択データの状態"),
                      QStringLiteral(u"このデータは%1のため処理が行えません。").arg(name), APath, FDataInfomationRec);
    }
    // An unchanged record is refused silently.
    return false;
}
