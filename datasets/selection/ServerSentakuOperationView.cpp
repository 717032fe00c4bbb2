// The shared-drive selection dialog as the view of copy and paste: each answer is the
// dialog's rows, boxes or progress window; the order is the controllers', the data work
// the operations'.
#include "datasets/selection/ServerSentakuOperationView.h"

#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataComparison.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/lists/ServerDataListRecord.h"
#include "datasets/operations/ChildDataSets.h"
#include "datasets/operations/DataSetCopy.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/kit/WindowHelpers.h"

namespace {

const QString kPaste = QStringLiteral(u"貼り付け");

} // namespace

// --- The copy step -------------------------------------------------------------------------------

bool TServerSentakuOperationView::CopySourceFromCloud(int ARow, const QString&)
{
    // The cloud-shared source is received into its local folder first.
    m_box.pnlClient->setEnabled(false);
    m_box.pnlBottom->setEnabled(false);
    int r = 1;
    try {
        const TDataListRec R = m_box.Rows().Entry(ARow);
        QString local;
        m_box.ListCtl().GetSharePathToLocalPath(R.DataPath, R.GassanDataKbn, local);
        m_box.Rows().Entry(ARow).LocalPath = local;
        if (!local.isEmpty()) {
            r = m_box.CloudLink().Cloud_Jyusin2(local, 0);
            if (r == 0)
                r = m_box.CloudLink().Cloud_Kousin(local);
        }
    } catch (...) {
        m_box.pnlClient->setEnabled(true);
        m_box.pnlBottom->setEnabled(true);
        m_box.CopySource().Pending = false;
        throw;
    }
    m_box.pnlClient->setEnabled(true);
    m_box.pnlBottom->setEnabled(true);
    if (r >= 1 && r <= 9) {
        EndCopy(ARow);
        return false;
    }
    return true;
}

bool TServerSentakuOperationView::CopySourceRefused(int, const QString&) { return false; }

// The shared drive's data sets are copied without asking this computer's use rights.
bool TServerSentakuOperationView::MayUseDataSet(const QString&) { return true; }

void TServerSentakuOperationView::EndCopy(int)
{
    m_box.CopySource().Pending = false;
    m_box.UpdateFunctionKeys();
}

void TServerSentakuOperationView::EndCopyMode() { m_box.CopySource().Pending = false; }

void TServerSentakuOperationView::TakeCopySource(int ARow, const QString& APath)
{
    const TDataListRec R = m_box.Rows().Entry(ARow);
    m_box.CopySource().Path = APath;
    m_box.CopySource().Entry = R;
    const QString name = fnTrimWide(fnPadRightWidth(R.DataListName + QStringLiteral(u"～コピー"), 40, true));
    m_box.CopySource().Entry.DataListName = name;
    m_box.CopySource().Entry.Display_DataListName = name;
    m_box.CopySource().Entry.TempKey = m_box.Rows().Value(ARow, sscParent);
    m_box.Gate().WriteDataStatus(m_box.CopySource().Path, brdsCopy);
    m_box.UpdateFunctionKeys();
}

// --- The paste -----------------------------------------------------------------------------------

int TServerSentakuOperationView::FocusedRow() const
{
    const int row = m_box.cxGridView1->FocusedRecordIndex();
    return row >= 0 && row < m_box.Rows().Count() ? row : -1;
}

TDataListRec TServerSentakuOperationView::GetRowData(int ARow) const { return m_box.Rows().Entry(ARow); }

QString TServerSentakuOperationView::GetRowDataPath(int ARow) const
{
    return fnExcludeDelimiter(m_box.Rows().Entry(ARow).DataPath);
}

void TServerSentakuOperationView::DataListRefresh(int) { m_box.RefreshDataList(); }

int TServerSentakuOperationView::ShowConfirmation(const QStringList& ALines, bool AYesNo)
{
    return fnShowOperationMessage(3, ALines, AYesNo);
}

int TServerSentakuOperationView::ShowDestructiveQuestion(const QStringList& ALines)
{
    return fnShowOperationMessage(3, ALines, false, true);
}

void TServerSentakuOperationView::ShowInformation(const QString& ALine1, const QString& ALine2)
{
    ShowNotice({ALine1, ALine2});
}

TBrDataStatus TServerSentakuOperationView::StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    return m_box.Gate().CheckDataStatus(APath, AShowNoData, AShowMessage);
}

void TServerSentakuOperationView::WriteStatus(const QString& APath, TBrDataStatus AStatus)
{
    m_box.Gate().WriteDataStatus(APath, AStatus);
}

void TServerSentakuOperationView::ShowNotice(const QStringList& ALines)
{
    fnShowOperationText(2, ALines.join(QLatin1Char('\r')));
}

bool TServerSentakuOperationView::CloudShareInUse() const { return DM && DM->IsCloudShare(false); }

void TServerSentakuOperationView::FunctionKeysChanged() { m_box.UpdateFunctionKeys(); }

bool TServerSentakuOperationView::IsPasteSource(const QString& ATarget) const
{
    // The two compared as folders of this machine as well.
    const QString source = fnComparableFolder(m_box.CopySource().Path);
    return ATarget == m_box.CopySource().Path || (!source.isEmpty() && source == fnComparableFolder(ATarget));
}

bool TServerSentakuOperationView::PasteSourceGone()
{
    // A source gone since it was taken (its area deleted, its drive no longer there) has
    // nothing to copy: the target is left as it is.
    if (dlparts::holdsDataSet(m_box.CopySource().Path))
        return false;
    m_box.ShowFolderGone();
    return true;
}

bool TServerSentakuOperationView::PasteRowRefused(int) { return false; }

bool TServerSentakuOperationView::PasteTargetRefused(int, const QString& ATarget, bool)
{
    // A target inside the source would copy the source into itself; the two are compared
    // as cleaned folders of this machine, so that a trailing delimiter, the other slash or
    // a differently written drive does not hide it.
    const QString source = fnComparableFolder(m_box.CopySource().Path);
    const QString target = fnComparableFolder(ATarget);
    if (target.isEmpty() || source.isEmpty() || !m_box.InsideShare(ATarget)) {
        fnShowOperationText(0, QStringLiteral(u"貼り付け処理先のデータパスが不正です。\r"));
        return true;
    }
    if (target.startsWith(source + QLatin1Char('/'))) {
        fnShowOperationText(1, QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。"));
        return true;
    }
    return false;
}

void TServerSentakuOperationView::ShowPasteProgress()
{
    m_box.xAnimeProgressDialog1->ShowWork(&m_box, QStringLiteral(u"コピー中"), QStringLiteral(u"データのコピー中…"));
}

void TServerSentakuOperationView::HidePasteProgress() { m_box.xAnimeProgressDialog1->Hide(); }

bool TServerSentakuOperationView::PasteAgreed(int, const QString& ATarget, bool ADamaged)
{
    bool agreed = false;
    if (!ADamaged) {
        agreed = CompareDataSets(kPaste, m_box.CopySource().Path, ATarget);
    } else {
        if (m_box.xAnimeProgressDialog1->Showing())
            m_box.xAnimeProgressDialog1->Hide();
        agreed =
            ShowConfirmation(
                {QStringLiteral(u"このデータは破損データのため、データ間の照合チェックは行わずにコピーを行います。"),
                 QStringLiteral(u"よろしいですか？")},
                false) == 1;
    }
    // Nobody may have the target open while its files are replaced, nor the source while it
    // is read.
    return agreed && !fnRefuseDataSetInUse(ATarget, kPaste) && !fnRefuseDataSetInUse(m_box.CopySource().Path, kPaste);
}

bool TServerSentakuOperationView::CopyDataSet(int ARow, const QString& ATarget)
{
    // A cloud-shared source: the copy comes from the folder the copy step received it into,
    // whose cloud-share line is cleared.
    QString copyFrom = m_box.CopySource().Path;
    if (DM && DM->IsCloudShare(false) && m_box.CopySource().Entry.CloudShare == brcsUse) {
        m_box.Gate().WriteDataStatus(m_box.CopySource().Path, brdsNone);
        copyFrom = m_box.CloudLink().JDPath();
        fnPrepareCloudCopySource(copyFrom);
    }
    // The target is replaced whole or not at all: the source's data set (data file, ini,
    // child data sets; nothing else of its folder) is built beside the target and takes its
    // place in one step. Until the status is written back the target's ini says it is being
    // pasted into, with this operator's code, a status he can clear after a paste cut short.
    QString failure = QStringLiteral(u"コピー元のデータが見つかりません。");
    // The in-use check ran after the comparison (PasteAgreed); the replacement holds the
    // files' locks from its own check on.
    const TDataListRec T = m_box.Rows().Entry(ARow);
    const bool consolidated = T.GassanDataKbn == 1 || T.GassanDataKbn == 2;
    const TPasteFolders folders =
        fnPasteFolders(m_box.Rows().List(), T.GassanDataKbn, m_box.Rows().Value(ARow, sscParent), ATarget,
                       m_box.CopySource().Entry, m_box.CopySource().Path);
    bool targetAsItWas = true;
    const bool copied =
        !copyFrom.isEmpty() && fnReplaceForPaste(copyFrom, ATarget, false, brksNone, folders, failure, targetAsItWas);
    if (!copied) {
        m_box.xAnimeProgressDialog1->Hide();
        fnShowOperationText(
            1, QStringLiteral(u"データのコピーに失敗しました。\r") + failure +
                   (targetAsItWas ? QStringLiteral(u"\r貼り付け先のデータは変更されていません。") : QString()));
    } else {
        if (!failure.isEmpty())
            fnShowOperationText(1, failure);
        if (consolidated)
            fnForgetSharedChildDataSets(m_box.ListCtl(), m_box.Rows().ParentEntry(ARow));
    }
    return copied;
}

const TDataListRec& TServerSentakuOperationView::PasteSource() const { return m_box.CopySource().Entry; }

TPasteTargetKinds TServerSentakuOperationView::TargetKinds(int ARow) const
{
    return {m_box.Rows().Entry(ARow).GassanDataKbn, m_box.Rows().Value(ARow, sscGassan) == 10};
}

void TServerSentakuOperationView::ShowPasteOutcome(int ARow, bool, const std::optional<TDataInfomationRec>& APasted)
{
    const int index = m_box.Rows().Value(ARow, sscParent);
    if (APasted) {
        TDataListRec& entry = m_box.Rows().List().at(static_cast<std::size_t>(index)).Data;
        m_box.Gate().LastInfomation() = *APasted;
        fnServerEntryFromInfo(entry, m_box.Gate().LastInfomation());
        entry.Data_Status = brdbOK;
        fnWriteServerListRow(m_box.ListCtl(), entry);
        HandOnChildren(index);
    }
    m_box.FilterDataList();
    m_box.BuildGrid();
    for (int i = 0; i < m_box.Rows().Count(); ++i)
        if (m_box.Rows().Value(i, sscParent) == index && m_box.Rows().Value(i, sscGassan) != 10) {
            FocusGridRecord(m_box.cxGridView1, i, sscCode, -1);
            break;
        }
}

void TServerSentakuOperationView::FreePasteSource() { m_box.FreeCopySource(); }

void TServerSentakuOperationView::PasteEnded()
{
    m_box.show();
    pcForceForeground(&m_box);
}

bool TServerSentakuOperationView::CompareDataSets(const QString& ASyoriName, const QString& AMoto, const QString& ASaki)
{
    // 1.
    if (fnTrimWide(AMoto).isEmpty()) {
        fnShowOperationText(0, QStringLiteral(u"%1処理元のデータパスが不正です。\r").arg(ASyoriName));
        return false;
    }
    if (fnTrimWide(ASaki).isEmpty()) {
        fnShowOperationText(0, QStringLiteral(u"%1処理先のデータパスが不正です。\r").arg(ASyoriName));
        return false;
    }
    // 2. A target that cannot be made (its drive gone, say) is refused, not copied into.
    if (!dlparts::folderExists(ASaki)) {
        if (!m_box.MakeAreaFolder(ASaki)) {
            fnShowOperationText(0, QStringLiteral(u"%1処理先のデータパスが不正です。\r").arg(ASyoriName));
            return false;
        }
        return true;
    }
    if (!dlparts::holdsDataSet(ASaki))
        return true;
    // 3.
    m_box.Infomation().AppType = AppConType;
    TDataInfomationRec M, S;
    TDataInfomation::InitRecord(M);
    TDataInfomation::InitRecord(S);
    m_box.Infomation().ReadIniFile(AMoto, M);
    m_box.Infomation().ReadIniFile(ASaki, S);
    TDataComparisonRule rule;
    rule.ProcName = ASyoriName;
    rule.DateText = fnIniDateSlashText;
    const QStringList lines = fnCompareDataSummaries(M, S, rule).Lines;
    // 4.
    if (lines.isEmpty())
        return true;
    return m_box.Gate().AskInMessageBox(2, kDataComparisonTitle, kDataComparisonCaption, lines,
                                        fnDataComparisonAgreeText(ASyoriName));
}

void TServerSentakuOperationView::HandOnChildren(int AIndex)
{
    TDataSentakuRecArray& list = m_box.Rows().List();
    const TDataListRec& copied = m_box.CopySource().Entry;
    const int source = copied.TempKey;
    const bool consolidated = copied.GassanDataKbn == 1 || copied.GassanDataKbn == 2;
    const bool listed = source >= 0 && source < static_cast<int>(list.size());
    fnHandOnSharedChildDataSets(m_box.ListCtl(), list.at(static_cast<std::size_t>(AIndex)),
                                consolidated && listed ? &list[static_cast<std::size_t>(source)] : nullptr);
}
