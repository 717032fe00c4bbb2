// The area keys of the data-selection dialog (F4): stand-alone, the release of a row's
// assignment to a data set of the shared drive; on a server, a new empty data area.
#include "datasets/selection/DataSentakuBox.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlg.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

namespace {

// This is the cap on entries in FDataList that DataRyoikiTuika checks before it offers a new area.
constexpr int kMaxDataAreas = 2000;

} // namespace

// The key acts only when FunctionKeyActive accepts it for F4's current caption. Stand-alone it
// releases a shared assignment; on any other connection kind it adds an empty data area.
void TDataSentakuBox::F4Click()
{
    if (!FunctionKeyActive(ButtonCaption(F4), Qt::Key_F4))
        return;
    if (AppConType == bratSA)
        KyoyuWariateKaijo();
    else
        DataRyoikiTuika();
}

// The release is done by the shared-copy controller, which calls ConfirmReleaseAssignment and
// FreeSharedStatus on this dialog.
bool TDataSentakuBox::KyoyuWariateKaijo() { return TSharedCopyController(*this).Release(); }

bool TDataSentakuBox::ConfirmReleaseAssignment(int ARow)
{
    // Each of the row's name, accounting period and shared folder stands indented under its
    // heading, with a blank line between the groups.
    FMessageList = {
        QStringLiteral(u"【データ名】"),           QStringLiteral(u"　") + RowText(ARow, dscName),  QString(),
        QStringLiteral(u"【会計期間】"),           QStringLiteral(u"　") + RowText(ARow, dscKikan), QString(),
        QStringLiteral(u"【共有データフォルダ】"), QStringLiteral(u"　") + RowText(ARow, dscPath)};
    FMessageBox->SetParentHandle(this);
    FMessageBox->ProcType = 0;
    FMessageBox->WindowTitle = QStringLiteral(u"共有データの割当解除");
    FMessageBox->MainCaption = QStringLiteral(u"選択した共有データの割り当てを解除します。\rよろしいですか？");
    FMessageBox->MainCaptionColor = 0x0000FF;
    FMessageBox->MessageCaption = FMessageList;
    // Unlike the deletion dialog, no agreement caption is set, so the dialog shows none.
    FMessageBox->AgreeCaption.clear();
    FMessageBox->SetPrepare(true);
    // Only an exec result of 1 confirms the release.
    return FMessageBox->exec() == 1;
}

void TDataSentakuBox::FreeSharedStatus(const QString& ASharedPath)
{
    // The shared data set's status goes back to brksNone through the server selection dialog,
    // which is created on first use.
    ServerSentakuBox().SetKyouyuStatus(ASharedPath, brksNone);
}

bool TDataSentakuBox::DataRyoikiTuika()
{
    // 1.
    if (FDataList.size() >= static_cast<std::size_t>(kMaxDataAreas)) {
        // Every path returns true, including refusals and cancels, so callers cannot tell an added
        // area from one that was not added.
        ShowInformation(QStringLiteral(u"これ以上の領域追加は行えません。(最大%1件)").arg(kMaxDataAreas));
        return true;
    }
    // 2.
    if (!FInputDlgBox)
        FInputDlgBox = new TInputDlgBox(this);
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->SetDataPlaceRec(FDataPlaceRec);
    TInputDlgBox& d = *FInputDlgBox;
    d.ProcType = 0;
    d.WindowTitle = QStringLiteral(u"データの領域追加");
    d.MainCaption = QStringLiteral(u"新しく作成するフォルダ名を入力して下さい。");
    d.MainCaptionColor = palette().color(QPalette::WindowText);
    // The proposed folder name is GetRecMax(1) padded with zeros to four digits; for example, 7
    // becomes "0007", while 12345 stays five digits.
    d.InputText = QStringLiteral("%1").arg(FDataSentakuList->GetRecMax(1), 4, 10, QLatin1Char('0'));
    d.InputMaxLength = 8;
    d.InputImeMode = TImeMode::imClose;
    d.SetInputType(40);
    d.InputHint = QStringLiteral(u"新しく作成するフォルダ名を入力します。");
    d.SetPrepare(true);
    if (d.exec() != 1)
        return true;
    // 3.
    const QString name = fnTrimWide(d.InputText);
    // A name that is empty after fnTrimWide adds nothing.
    if (name.isEmpty())
        return true;
    // The new area's path is the data place path joined with the entered name.
    const QString F = dlparts::joinPath(FDataPlacePath, name);
    // 4.
    if (FDataSentakuList->IsExistDataPath(F)) {
        ShowInformation(QStringLiteral(u"\"%1\"は既にデータリスト上に作成されています。").arg(F));
        return true;
    }
    // 5. A check the server could not answer (its failure shown) adds nothing either.
    const std::optional<bool> found = DM ? DM->AccDirectoryFound(F, AppConType) : std::optional<bool>(false);
    // An empty optional means the check failed and its failure was shown. Without the data module,
    // the folder counts as not found.
    if (!found)
        return true;
    if (*found) {
        ShowInformation(QStringLiteral(u"\"%1\"に会計データが作成されています。").arg(F));
        return true;
    }
    // 6. The folder itself is made by the data set that moves in.
    TDataSentakuRec added;
    // The record starts from SetDataListRecord, but its names are cleared so the row shows as an
    // empty area at path F.
    SetDataListRecord(added.Data, true);
    added.Data.DataListName.clear();
    added.Data.Display_DataListName.clear();
    added.Data.DataPath = F;
    // The record is stored first and then appended to the in-memory list.
    FDataSentakuList->InsertDataListRecord(added.Data, true);
    FDataList.push_back(added);
    // 7.
    ReloadAndLocate(cxGridView1->TopRecordIndex() + 1, added.Data);
    cxGridView1->setFocus();
    return true;
}
