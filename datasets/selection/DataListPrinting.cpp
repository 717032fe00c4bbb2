// Printing a data list from the selection dialogs.
#include "datasets/selection/DataListPrinting.h"

#include "datasets/selection/DataSentakuPrintDlg.h"
#include "datasets/selection/PrDataList.h"

#include <QLabel>
#include <QPalette>

void fnPrintDataListReport(QWidget* AOwner, int APrintType, const QString& ATitle, const QString& ACaption,
                           const TDataSentakuRecArray& AList, const std::vector<int>& AOutput)
{
    // The print defaults are reset and named "DataSentakuList". The same record goes to the dialog
    // by pointer and is copied into the report after the dialog closes.
    TDefaultPrintRec rec;
    TPrintDlgBox::InitDefRecord(rec);
    rec.PrintName = QStringLiteral("DataSentakuList");
    TDataSentakuPrintDlg dlg(AOwner);
    dlg.ProcType = 0;
    dlg.UserColorUse = false;
    dlg.DefaultPrintRec = &rec;
    dlg.WindowTitle = ATitle;
    dlg.MainCaption = ACaption;
    // The caption takes the owner's text colour, or the dialog's own when there is no owner.
    dlg.MainCaptionColor = (AOwner ? AOwner->palette() : dlg.palette()).color(QPalette::WindowText);
    const QString hint = QStringLiteral(
        u"［OK］を押すとﾃﾞｰﾀ選択ﾘｽﾄの印刷を実行します。印刷ｲﾒｰｼﾞを確認する場合は［ﾌﾟﾚﾋﾞｭｰ］を押します。");
    dlg.lblMain->setToolTip(hint + QLatin1Char('|') + hint);
    dlg.PreviewButton = true;
    dlg.CopyButton = false;
    dlg.SetPrepare(true);
    // Nothing is printed unless the dialog closes with result 1, and then only for print or
    // preview.
    if (dlg.exec() != 1)
        return;
    const TBrPrintModalResult result = dlg.PrintResult();
    if (result != brprPrint && result != brprPreview)
        return;
    TPrDataList report;
    report.DefaultPrintRec = rec;
    report.PrintType = APrintType;
    report.AllSentakuListRec = AList;
    report.SentakuListRec = AOutput;
    report.YousiHoukou = dlg.YousiHoukou;
    // The first argument is 1 for printing and 0 for a preview.
    report.PrintOut(result == brprPrint ? 1 : 0, 1, 1);
}

void TServerListPrint::PrintDataList(QWidget* AOwner, const TDataSentakuRecArray& AList,
                                     const std::vector<int>& AOutput)
{
    // Report type 1 is the shared data list.
    fnPrintDataListReport(AOwner, 1, QStringLiteral(u"共有データリストの印刷"),
                          QStringLiteral(u"共有データリストを印刷します。"), AList, AOutput);
}

// Replaces the shared-drive dialog's printer with this report, held in a shared_ptr.
void installServerListPrint() { replaceServerListPrinter(std::make_shared<TServerListPrint>()); }
