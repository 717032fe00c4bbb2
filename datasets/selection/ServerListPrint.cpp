// The shared data list printed from the shared-drive selection dialog (F8).
#include "datasets/selection/ServerListPrint.h"

#include "datasets/lists/PrDataList.h"
#include "datasets/selection/DataSentakuPrintDlg.h"

#include <QLabel>
#include <QPalette>

// Prints only when the dialog returns 1 and its print result is print or preview. Any other result
// leaves without printing. The report receives the whole list, the filtered indexes in AOutput,
// the print record that the dialog filled in, and the paper orientation chosen in the dialog.
void TServerListPrint::PrintDataList(QWidget* AOwner, const TDataSentakuRecArray& AList,
                                     const std::vector<int>& AOutput)
{
    TDefaultPrintRec rec;
    TPrintDlgBox::InitDefRecord(rec);
    rec.PrintName = QStringLiteral("DataSentakuList");
    TDataSentakuPrintDlg dlg(AOwner);
    dlg.ProcType = 0;
    dlg.UserColorUse = false;
    dlg.DefaultPrintRec = &rec;
    dlg.WindowTitle = QStringLiteral(u"共有データリストの印刷");
    dlg.MainCaption = QStringLiteral(u"共有データリストを印刷します。");
    dlg.MainCaptionColor = dlg.palette().color(QPalette::WindowText);
    const QString hint = QStringLiteral(
        u"［OK］を押すとﾃﾞｰﾀ選択ﾘｽﾄの印刷を実行します。印刷ｲﾒｰｼﾞを確認する場合は［ﾌﾟﾚﾋﾞｭｰ］を押します。");
    // The text before '|' and the text after it are set as the two parts of the tooltip; here both
    // parts are the same hint.
    dlg.lblMain->setToolTip(hint + QLatin1Char('|') + hint);
    dlg.PreviewButton = true;
    dlg.CopyButton = false;
    dlg.SetPrepare(true);
    if (dlg.exec() != 1)
        return;
    const TBrPrintModalResult result = dlg.PrintResult();
    if (result != brprPrint && result != brprPreview)
        return;
    TPrDataList report;
    report.DefaultPrintRec = rec;
    report.PrintType = 1;
    report.AllSentakuListRec = AList;
    report.SentakuListRec = AOutput;
    report.YousiHoukou = dlg.YousiHoukou;
    // brprPrint passes 1 as the first argument and brprPreview passes 0.
    report.PrintOut(result == brprPrint ? 1 : 0, 1, 1);
}

void installServerListPrint() { installServerListPrintSeams(std::make_shared<TServerListPrint>()); }
