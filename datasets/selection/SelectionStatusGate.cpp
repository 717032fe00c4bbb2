// The status and lock box of the selection dialogs.
#include "datasets/selection/SelectionStatusGate.h"

#include "datasets/lists/DataListParts.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/MessageBoxDialog.h"

// The gate keeps references only, so the dialog, box, progress and information must outlive it.
TSelectionStatusGate::TSelectionStatusGate(QWidget& ADialog, TMessageBox& ABox, TxAnimeProgressDialog& AProgress,
                                           TDataInfomation& AInfomation)
    : FDataInfomation(AInfomation), FDialog(ADialog), FMessageBox(ABox), FProgress(AProgress)
{
}

bool TSelectionStatusGate::AskInMessageBox(int AProcType, const QString& ATitle, const QString& AMainCaption,
                                           const QStringList& ALines, const QString& AAgree)
{
    if (FProgress.Showing())
        FProgress.Hide();
    // The lines are kept before the box shows them, so MessageList returns the lines of the last
    // box.
    FMessageList = ALines;
    FMessageBox.SetParentHandle(&FDialog);
    FMessageBox.ProcType = AProcType;
    FMessageBox.WindowTitle = ATitle;
    FMessageBox.MainCaption = AMainCaption;
    FMessageBox.MainCaptionColor = 0x0000FF;
    FMessageBox.MessageCaption = FMessageList;
    FMessageBox.AgreeCaption = AAgree;
    FMessageBox.SetPrepare(true);
    // Only a result of 1 counts as agreed; any other result of exec is a refusal.
    return FMessageBox.exec() == 1;
}

void TSelectionStatusGate::ShowStatusBox(const QString& ATitle, const QString& AMainCaption, const QString& APath,
                                         const TDataInfomationRec& AInfo)
{
    // The box is asked with kind 1 and no agreement, and its answer is ignored. It only shows the
    // folder, the operator number and the operator name under their headings, each value indented
    // by a full-width space.
    AskInMessageBox(1, ATitle, AMainCaption,
                    {QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + APath, QString(),
                     QStringLiteral(u"【オペレータ】"),
                     QStringLiteral(u"　%1").arg(dlparts::operatorNumber(AInfo.OpCode)), QString(),
                     QStringLiteral(u"【オペレータ名】"), QStringLiteral(u"　") + AInfo.OpName},
                    QString());
}
