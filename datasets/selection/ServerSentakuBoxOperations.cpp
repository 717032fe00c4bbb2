// The data operations of the shared-drive selection dialog: copying one data set over
// another area (F2), adding an area (F4), deleting one (F5), printing the list (F8), the
// details of a row and the public row and share-state writers.
#include "datasets/selection/ServerSentakuBox.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataComparison.h"
#include "data/DataModule.h"
#include "datasets/lists/CloudShareIO.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/DataSetInUse.h"
#include "datasets/lists/ServerDataListRecord.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/operations/DataSetCopy.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "platform/DriveTable.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlg.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/kit/WindowHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kMaxAreas = 2000;
const QString kPaste = QStringLiteral(u"貼り付け");

std::shared_ptr<TServerListPrinter>& listPrinter()
{
    static std::shared_ptr<TServerListPrinter> printer;
    return printer;
}

// The folder as this machine names it, cleaned, for comparing two folders; empty when the
// path names no folder here (an empty path, a drive no longer in the drive table).
QString comparableFolder(const QString& APath)
{
    if (fnTrimWide(APath).isEmpty())
        return {};
    const auto local = platform::toLocalPath(fnExcludeDelimiter(APath));
    return local ? QDir::cleanPath(*local) : QString();
}

} // namespace

void replaceServerListPrinter(std::shared_ptr<TServerListPrinter> APrinter) { listPrinter() = std::move(APrinter); }

bool TServerSentakuBox::InsideShare(const QString& APath) const
{
    const QString share = comparableFolder(FKyoyuDataPath);
    const QString path = comparableFolder(APath);
    return !share.isEmpty() && !path.isEmpty() && path.startsWith(share + QLatin1Char('/'));
}

bool TServerSentakuBox::ShareFolderExists() const
{
    return !FKyoyuDataPath.isEmpty() && dlparts::folderExists(FKyoyuDataPath);
}

bool TServerSentakuBox::MakeAreaFolder(const QString& AFolder)
{
    // A drive that has gone since it was chosen leaves its mount folder behind; making the
    // area "with its parents" there would put a shared folder on this machine's own disk.
    if (!ShareFolderExists() || !InsideShare(AFolder))
        return false;
    try {
        return fnDirExists(AFolder);
    } catch (const std::exception&) {
        return false;
    }
}

void TServerSentakuBox::FreeCopySource()
{
    WriteDataStatus(FCopyDataPath, brdsNone);
    FCopyDataPath.clear();
}

// --- Public operations ------------------------------------------------------------------------

void TServerSentakuBox::UpdateSereverDataListRecord(TDataListRec AData)
{
    ::UpdateSereverDataListRecord(*FDataSentakuList, AData);
}

TBrKyoyuStatus TServerSentakuBox::GetKyouyuStatus(const QString& AKyoyuPath)
{
    TDataInfomation::InitRecord(FDataInfomationRec);
    if (!dlparts::holdsDataSet(fnExcludeDelimiter(AKyoyuPath)) &&
        !QFileInfo::exists(
            platform::toLocalPath(dlparts::joinPath(fnExcludeDelimiter(AKyoyuPath),
                                                    QFileInfo(PrdDataFile).completeBaseName() + QStringLiteral(".ini")))
                .value_or(QString())))
        return FDataInfomationRec.KyoyuStatus;
    FDataInfomation->AppType = AppConType;
    FDataInfomation->ReadIniFile(fnExcludeDelimiter(AKyoyuPath), FDataInfomationRec);
    return FDataInfomationRec.KyoyuStatus;
}

int TServerSentakuBox::SetKyouyuStatus(const QString& AKyoyuPath, TBrKyoyuStatus AKyoyuStatus)
{
    const TBrKyoyuStatus now = GetKyouyuStatus(AKyoyuPath);
    if ((AKyoyuStatus != brksExec && AKyoyuStatus != brksNone) || now == AKyoyuStatus)
        return 0;
    FDataInfomation->AppType = AppConType;
    FDataInfomation->WriteIniFileKyoyuDataStatus(fnExcludeDelimiter(AKyoyuPath), AKyoyuStatus);
    return 1;
}

// --- F2: copy and paste ---------------------------------------------------------------------------

void TServerSentakuBox::F2Click()
{
    if (!FunctionKeyActive(ButtonCaption(F2), Qt::Key_F2))
        return;
    if (FFuncMode == 1) {
        FCopy = true;
        CopyPasteData();
    } else if (FFuncMode == 2) {
        FCopy = false;
        CopyPasteData();
        FCopyDataPath.clear();
    }
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::CopyPasteData()
{
    if (FCopy) {
        TDataCopyController(*this).Run();
        return;
    }
    TSharedAreaPasteCompletion completion;
    TDataPasteController(*this, completion).Run();
}

// --- The dialog as the copy step's view ----------------------------------------------------------

bool TServerSentakuBox::CopySourceFromCloud(int ARow, const QString&)
{
    // The cloud-shared source is received into its local folder first.
    pnlClient->setEnabled(false);
    pnlBottom->setEnabled(false);
    int r = 1;
    try {
        const TDataListRec R = RowToData(ARow);
        QString local;
        FDataSentakuList->GetSharePathToLocalPath(R.DataPath, R.GassanDataKbn, local);
        RowEntry(ARow).LocalPath = local;
        if (!local.isEmpty()) {
            r = FCloudLink->Cloud_Jyusin2(local, 0);
            if (r == 0)
                r = FCloudLink->Cloud_Kousin(local);
        }
    } catch (...) {
        pnlClient->setEnabled(true);
        pnlBottom->setEnabled(true);
        FCopy = false;
        throw;
    }
    pnlClient->setEnabled(true);
    pnlBottom->setEnabled(true);
    if (r >= 1 && r <= 9) {
        EndCopy(ARow);
        return false;
    }
    return true;
}

bool TServerSentakuBox::CopySourceRefused(int, const QString&) { return false; }

// The shared drive's data sets are copied without asking this computer's use rights.
bool TServerSentakuBox::MayUseDataSet(const QString&) { return true; }

void TServerSentakuBox::EndCopy(int)
{
    FCopy = false;
    UpdateFunctionKeys();
}

void TServerSentakuBox::EndCopyMode() { FCopy = false; }

void TServerSentakuBox::TakeCopySource(int ARow, const QString& APath)
{
    const TDataListRec R = RowToData(ARow);
    FCopyDataPath = APath;
    FCopyData = R;
    const QString name = fnTrimWide(fnPadRightWidth(R.DataListName + QStringLiteral(u"～コピー"), 40, true));
    FCopyData.DataListName = name;
    FCopyData.Display_DataListName = name;
    FCopyData.TempKey = RowValue(ARow, sscParent);
    WriteDataStatus(FCopyDataPath, brdsCopy);
    UpdateFunctionKeys();
}

// --- The dialog as the paste's view --------------------------------------------------------------

int TServerSentakuBox::FocusedRow() const
{
    const int row = cxGridView1->FocusedRecordIndex();
    return row >= 0 && row < RowCount() ? row : -1;
}

TDataListRec TServerSentakuBox::GetRowData(int ARow) const { return RowToData(ARow); }

QString TServerSentakuBox::GetRowDataPath(int ARow) const { return fnExcludeDelimiter(RowToData(ARow).DataPath); }

void TServerSentakuBox::DataListRefresh(int) { RefreshDataList(); }

int TServerSentakuBox::ShowConfirmation(const QStringList& ALines, bool AYesNo)
{
    return fnShowOperationMessage(3, ALines, AYesNo);
}

int TServerSentakuBox::ShowDestructiveQuestion(const QStringList& ALines)
{
    return fnShowOperationMessage(3, ALines, false, true);
}

void TServerSentakuBox::ShowInformation(const QString& ALine1, const QString& ALine2) { ShowNotice({ALine1, ALine2}); }

TBrDataStatus TServerSentakuBox::StatusGate(const QString& APath, bool AShowNoData, bool AShowMessage)
{
    return CheckDataStatus(APath, AShowNoData, AShowMessage);
}

void TServerSentakuBox::WriteStatus(const QString& APath, TBrDataStatus AStatus) { WriteDataStatus(APath, AStatus); }

void TServerSentakuBox::ShowNotice(const QStringList& ALines) { ShowInformation(ALines.join(QLatin1Char('\r'))); }

bool TServerSentakuBox::CloudShareInUse() const { return DM && DM->IsCloudShare(false); }

void TServerSentakuBox::FunctionKeysChanged() { UpdateFunctionKeys(); }

bool TServerSentakuBox::IsPasteSource(const QString& ATarget) const
{
    // The two compared as folders of this machine as well.
    const QString source = comparableFolder(FCopyDataPath);
    return ATarget == FCopyDataPath || (!source.isEmpty() && source == comparableFolder(ATarget));
}

bool TServerSentakuBox::PasteSourceGone()
{
    // A source gone since it was taken (its area deleted, its drive no longer there) has
    // nothing to copy: the target is left as it is.
    if (dlparts::holdsDataSet(FCopyDataPath))
        return false;
    ShowFolderGone();
    return true;
}

bool TServerSentakuBox::PasteRowRefused(int) { return false; }

bool TServerSentakuBox::PasteTargetRefused(int, const QString& ATarget, bool)
{
    // A target inside the source would copy the source into itself; the two are compared
    // as cleaned folders of this machine, so that a trailing delimiter, the other slash or
    // a differently written drive does not hide it.
    const QString source = comparableFolder(FCopyDataPath);
    const QString target = comparableFolder(ATarget);
    if (target.isEmpty() || source.isEmpty() || !InsideShare(ATarget)) {
        ShowWarning(QStringLiteral(u"貼り付け処理先のデータパスが不正です。\r"));
        return true;
    }
    if (target.startsWith(source + QLatin1Char('/'))) {
        ShowError(QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。"));
        return true;
    }
    return false;
}

void TServerSentakuBox::ShowPasteProgress()
{
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"コピー中"), QStringLiteral(u"データのコピー中…"));
}

void TServerSentakuBox::HidePasteProgress() { xAnimeProgressDialog1->Hide(); }

bool TServerSentakuBox::PasteAgreed(int, const QString& ATarget, bool ADamaged)
{
    bool agreed = false;
    if (!ADamaged) {
        agreed = CompareDataSets(kPaste, FCopyDataPath, ATarget);
    } else {
        if (xAnimeProgressDialog1->Showing())
            xAnimeProgressDialog1->Hide();
        agreed =
            ShowConfirmation(
                {QStringLiteral(u"このデータは破損データのため、データ間の照合チェックは行わずにコピーを行います。"),
                 QStringLiteral(u"よろしいですか？")},
                false) == 1;
    }
    // Nobody may have the target open while its files are replaced, nor the source while it
    // is read.
    return agreed && !fnRefuseDataSetInUse(ATarget, kPaste) && !fnRefuseDataSetInUse(FCopyDataPath, kPaste);
}

bool TServerSentakuBox::CopyDataSet(int ARow, const QString& ATarget)
{
    // A cloud-shared source: the copy comes from the folder the copy step received it into,
    // whose cloud-share line is cleared.
    QString copyFrom = FCopyDataPath;
    if (DM && DM->IsCloudShare(false) && FCopyData.CloudShare == brcsUse) {
        WriteDataStatus(FCopyDataPath, brdsNone);
        copyFrom = FCloudLink->JDPath();
        FCloudShareIO->ClearCloudShareLine(SystemDef.SERVERNAME, copyFrom);
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, true, true, false);
        if (DM->fnAccDatConnected(SystemDef.SERVERNAME, copyFrom, true))
            DM->fnAccDatDisConnected(copyFrom, true, true, false);
    }
    // The target is replaced whole or not at all: the source's data set (data file, ini,
    // child data sets; nothing else of its folder) is built beside the target and takes its
    // place in one step. Until the status is written back the target's ini says it is being
    // pasted into, with this operator's code, a status he can clear after a paste cut short.
    QString failure = QStringLiteral(u"コピー元のデータが見つかりません。");
    // The in-use check ran after the comparison (PasteAgreed); the replacement holds the
    // files' locks from its own check on.
    TPasteFolders folders;
    const TDataListRec T = RowToData(ARow);
    const bool consolidated = T.GassanDataKbn == 1 || T.GassanDataKbn == 2;
    if (consolidated)
        folders.TargetChildren =
            fnChildFolderNames(FDataList.at(static_cast<std::size_t>(RowValue(ARow, sscParent))), ATarget);
    if ((FCopyData.GassanDataKbn == 1 || FCopyData.GassanDataKbn == 2) && FCopyData.TempKey >= 0 &&
        FCopyData.TempKey < static_cast<int>(FDataList.size()))
        folders.SourceChildren =
            fnChildFolderNames(FDataList.at(static_cast<std::size_t>(FCopyData.TempKey)), FCopyDataPath);
    folders.OtherDataSets = fnDataSetFolders(FDataList);
    bool targetAsItWas = true;
    const bool copied =
        !copyFrom.isEmpty() && fnReplaceForPaste(copyFrom, ATarget, false, brksNone, folders, failure, targetAsItWas);
    if (!copied) {
        xAnimeProgressDialog1->Hide();
        ShowError(QStringLiteral(u"データのコピーに失敗しました。\r") + failure +
                  (targetAsItWas ? QStringLiteral(u"\r貼り付け先のデータは変更されていません。") : QString()));
    } else {
        if (!failure.isEmpty())
            ShowError(failure);
        if (consolidated)
            ClearChildren(RowValue(ARow, sscParent));
    }
    return copied;
}

const TDataListRec& TServerSentakuBox::PasteSource() const { return FCopyData; }

TPasteTargetKinds TServerSentakuBox::TargetKinds(int ARow) const
{
    return {RowToData(ARow).GassanDataKbn, RowValue(ARow, sscGassan) == 10};
}

void TServerSentakuBox::ShowPasteOutcome(int ARow, bool, const std::optional<TDataInfomationRec>& APasted)
{
    const int index = RowValue(ARow, sscParent);
    if (APasted) {
        TDataListRec& entry = FDataList.at(static_cast<std::size_t>(index)).Data;
        FDataInfomationRec = *APasted;
        SetRecordFromInfo(entry, false);
        entry.Data_Status = brdbOK;
        WriteDataListRow(entry);
        CopyChildren(index);
    }
    FilterDataList();
    BuildGrid();
    for (int i = 0; i < RowCount(); ++i)
        if (RowValue(i, sscParent) == index && RowValue(i, sscGassan) != 10) {
            FocusGridRecord(cxGridView1, i, sscCode, -1);
            break;
        }
}

void TServerSentakuBox::FreePasteSource() { FreeCopySource(); }

void TServerSentakuBox::PasteEnded()
{
    show();
    pcForceForeground(this);
}

bool TServerSentakuBox::CompareDataSets(const QString& ASyoriName, const QString& AMoto, const QString& ASaki)
{
    // 1.
    if (fnTrimWide(AMoto).isEmpty()) {
        ShowWarning(QStringLiteral(u"%1処理元のデータパスが不正です。\r").arg(ASyoriName));
        return false;
    }
    if (fnTrimWide(ASaki).isEmpty()) {
        ShowWarning(QStringLiteral(u"%1処理先のデータパスが不正です。\r").arg(ASyoriName));
        return false;
    }
    // 2. A target that cannot be made (its drive gone, say) is refused, not copied into.
    if (!dlparts::folderExists(ASaki)) {
        if (!MakeAreaFolder(ASaki)) {
            ShowWarning(QStringLiteral(u"%1処理先のデータパスが不正です。\r").arg(ASyoriName));
            return false;
        }
        return true;
    }
    if (!dlparts::holdsDataSet(ASaki))
        return true;
    // 3.
    FDataInfomation->AppType = AppConType;
    TDataInfomationRec M, S;
    TDataInfomation::InitRecord(M);
    TDataInfomation::InitRecord(S);
    FDataInfomation->ReadIniFile(AMoto, M);
    FDataInfomation->ReadIniFile(ASaki, S);
    TDataComparisonRule rule;
    rule.ProcName = ASyoriName;
    rule.DateText = fnIniDateSlashText;
    const QStringList lines = fnCompareDataSummaries(M, S, rule).Lines;
    // 4.
    if (lines.isEmpty())
        return true;
    return ShowMessageBox(2, kDataComparisonTitle, kDataComparisonCaption, lines,
                          fnDataComparisonAgreeText(ASyoriName));
}

// The target's children taken out of the list after a paste; their folders went with the
// target's former data set when the new one took its place.
void TServerSentakuBox::ClearChildren(int AIndex)
{
    TDataSentakuRec& E = FDataList.at(static_cast<std::size_t>(AIndex));
    E.ChildDataCnt = 0;
    E.ChildData.clear();
    if (E.Data.GassanDataKbn != 1 && E.Data.GassanDataKbn != 2)
        return;
    FDataSentakuList->DeleteServerDataListChildRecord(E.Data, true);
}

void TServerSentakuBox::CopyChildren(int AIndex)
{
    TDataSentakuRec& E = FDataList.at(static_cast<std::size_t>(AIndex));
    if (E.Data.GassanDataKbn == 10)
        return;
    E.ChildData.clear();
    E.ChildDataCnt = 0;
    if (FCopyData.GassanDataKbn != 1 && FCopyData.GassanDataKbn != 2)
        return;
    if (FCopyData.TempKey < 0 || FCopyData.TempKey >= static_cast<int>(FDataList.size()))
        return;
    const TDataSentakuRec& S = FDataList.at(static_cast<std::size_t>(FCopyData.TempKey));
    if (S.Data.GassanDataKbn != 1 && S.Data.GassanDataKbn != 2)
        return;
    const QString from = fnExcludeDelimiter(S.Data.DataPath);
    const QString to = fnExcludeDelimiter(E.Data.DataPath);
    for (const TDataListRec& child : S.ChildData) {
        TDataListRec copy = child;
        copy.Rec = E.Data.Rec;
        copy.DataPath.replace(from, to, Qt::CaseInsensitive);
        FDataSentakuList->UpdateServerDataListRecord(copy, 0, true);
        E.ChildData.push_back(copy);
    }
    E.ChildDataCnt = static_cast<int>(E.ChildData.size());
}

// --- F4: a new area -----------------------------------------------------------------------------

void TServerSentakuBox::F4Click()
{
    if (!FunctionKeyActive(ButtonCaption(F4), Qt::Key_F4))
        return;
    AddDataArea();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::AddDataArea()
{
    // 1.
    if (static_cast<int>(FDataList.size()) >= kMaxAreas) {
        ShowWarning(QStringLiteral(u"これ以上の領域追加は行えません。(最大%1件)").arg(kMaxAreas));
        return;
    }
    // 2.
    if (!FInputDlgBox)
        FInputDlgBox = new TInputDlgBox(this);
    TInputDlgBox& box = *FInputDlgBox;
    box.ProcType = 0;
    box.WindowTitle = QStringLiteral(u"データの領域追加");
    box.MainCaption = QStringLiteral(u"新しく作成するフォルダ名を入力して下さい。");
    box.MainCaptionColor = palette().color(QPalette::WindowText);
    box.InputText = FDataSentakuList->GetServerMaxDirName(FKyoyuDataPath, 1);
    box.InputMaxLength = 10;
    box.InputImeMode = TImeMode::imDisable;
    box.SetInputType(40);
    box.InputHint = QStringLiteral(u"ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。|"
                                   u"ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。");
    box.SetPrepare(true);
    if (box.exec() != 1)
        return;
    // 3.
    const QString name = fnTrimWide(box.InputText).toLower();
    if (name.isEmpty())
        return;
    const QString folder = QStringLiteral("%1\\%2").arg(FKyoyuDataPath, name);
    // A name that is no plain folder name ("." or "..", which would name the shared
    // folder or its parent) is refused like a folder that cannot be made.
    const bool plain = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                       name != QStringLiteral(".") && name != QStringLiteral("..") && InsideShare(folder);
    if (!plain) {
        ShowWarning(QStringLiteral(u"\"%1\"の作成に失敗しました。").arg(folder));
        return;
    }
    // 4.
    if (dlparts::folderExists(folder)) {
        ShowWarning(QStringLiteral(u"\"%1\"は既に作成されています。").arg(folder));
        return;
    }
    // 5.
    if (!MakeAreaFolder(folder)) {
        ShowWarning(QStringLiteral(u"\"%1\"の作成に失敗しました。").arg(folder));
        return;
    }
    // 6.
    TDataSentakuRec added;
    added.Data.DataPath = folder;
    SetRecordFromInfo(added.Data, true);
    added.Data.DataListName = QStringLiteral(u"新しい領域");
    added.Data.Display_DataListName = added.Data.DataListName;
    added.Data.DataPath = folder;
    FDataList.push_back(added);
    WriteDataListRow(FDataList.back().Data);
    // 7.
    ReadDataList(brrmDataBase);
    BuildGrid();
    for (int i = 0; i < RowCount(); ++i)
        if (RowText(i, sscPath).compare(folder, Qt::CaseInsensitive) == 0) {
            FocusGridRecord(cxGridView1, i, sscCode, -1);
            break;
        }
    cxGridView1->setFocus();
}

// --- F5: delete -----------------------------------------------------------------------------------

void TServerSentakuBox::F5Click()
{
    if (!FunctionKeyActive(ButtonCaption(F5), Qt::Key_F5))
        return;
    DeleteData();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::DeleteData()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= RowCount() || RowValue(row, sscGassan) == 10)
        return;
    const TDataListRec R = RowToData(row);
    // 1.
    if (DM && DM->IsCloudShare(false) && R.CloudShare == brcsUse) {
        ShowInformation(QStringLiteral(u"クラウドシェアデータのため削除処理は行えません。"));
        return;
    }
    // 2.
    const QString folder = fnExcludeDelimiter(R.DataPath);
    const TBrDataStatus s = CheckDataStatus(folder, false, true);
    if (s != brdsNone && s != brdsHason)
        return;
    // 3.
    if (!ShowMessageBox(2, QStringLiteral(u"データの削除"), QStringLiteral(u"選択中のデータを削除します。"),
                        {QStringLiteral(u"【データ名】"), QStringLiteral(u"　") + RowText(row, sscName), QString(),
                         QStringLiteral(u"【会計期間】"), QStringLiteral(u"　") + RowText(row, sscKikan), QString(),
                         QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + RowText(row, sscPath)},
                        QStringLiteral(u"データの削除に同意します")))
        return;
    // Nor one that another program has open: its work would go with the files.
    if (fnRefuseDataSetInUse(folder, QStringLiteral(u"削除")))
        return;
    // 4. Only an area of the shared folder is deleted: a row whose folder lies elsewhere
    //    (or names nothing on this machine any more) deletes nothing.
    const bool deleted = InsideShare(folder) && fnShellDeleteDir(folder, 3, true, true);
    RefreshDataList();
    if (!deleted)
        ShowError(QStringLiteral(u"データの削除に失敗しました。\r削除処理を中止しました。"));
}

// --- F8: print -------------------------------------------------------------------------------------

void TServerSentakuBox::F8Click()
{
    if (!FunctionKeyActive(ButtonCaption(F8), Qt::Key_F8))
        return;
    PrintDataList();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::PrintDataList()
{
    if (RowCount() == 0) {
        ShowInformation(QStringLiteral(u"共有データリストが表示されていません。"));
        return;
    }
    if (!listPrinter()) {
        TMessage2InfoRec rec;
        pcInitMessage2Info(2, rec);
        rec.Caption[0].Text = QStringLiteral(u"共有データリストの印刷はまだ使用できません。");
        rec.Caption[1].Text = QStringLiteral(u"このバージョンには含まれていません。");
        fnShowMessage2(rec);
        return;
    }
    listPrinter()->PrintDataList(this, FDataList, FOutputDataList);
}

// --- Details ---------------------------------------------------------------------------------------

void TServerSentakuBox::btnDataInfoClick()
{
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= RowCount()) {
        UpdateFunctionKeys();
        return;
    }
    TDataListRec& R = RowEntry(row);
    TDataSyosaiInfoBox& box = *FDataSyosaiInfoBox;
    box.ProcType = 1;
    box.DataListRec = &R;
    box.DataPath = fnExcludeDelimiter(R.DataPath);
    box.Data_UpdateLock = R.UpdateLock;
    box.Data_ReadOnly = R.ReadOnly;
    box.ListName = R.DataListName;
    box.FormEnabled = false;
    box.SetPrepar(true);
    const int result = box.exec();
    if (result == 1 && box.StatusClear) {
        R.DataLock = 0;
        WriteDataStatus(fnExcludeDelimiter(R.DataPath), brdsNone);
        cxGridView1->BeginUpdate();
        cxGridView1->DataController()->SetValue(row, sscDataLock, 0);
        cxGridView1->DataController()->SetValue(row, sscLock, 0);
        cxGridView1->EndUpdate();
        FDataSentakuList->UpdateServerDataListRecord(R, 1, true);
    } else if (result == 1) {
        FDataSentakuList->UpdateServerDataListRecord(R, 1, true);
    }
    if (box.SaikotikuZumi) {
        WriteDataStatus(fnExcludeDelimiter(R.DataPath), brdsNone);
        R.Data_Status = brdbOK;
        FDataSentakuList->UpdateServerDataListRecord(R, 1, true);
        RefreshDataList();
    }
    UpdateFunctionKeys();
}
