// The requests of the communication form on the data the service keeps: deleting the data
// of a relay folder or cloud-share area, and setting an area's share state.

#include "comm/DataTusinForm.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/TusinSettiPas.h"
#include "common/AccInf.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QLabel>

namespace {

const QString kNoData = QStringLiteral(u"  \r\n選択したフォルダには、データは存在しません。\r\n ");

} // namespace

bool TfmDataTusin::DeleteServerData()
{
    // DeleteServerData returns true on every path, so its result carries no outcome. A focused
    // index outside 0 to kFolderCount - 1, including the negative one when no row is focused, does
    // nothing.
    const int index = cxgDt1Tbl1->FocusedRecordIndex();
    if (index < 0 || index >= kFolderCount)
        return true;
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    // A FProcType of 20 or above means the row is a cloud-share area, otherwise a relay folder;
    // this choice picks the confirmation, the request and the final message.
    const bool cloud = FProcType >= 20;
    if (fnTrimWide(VariantToText(rows->Value(index, colName))).isEmpty()) {
        platform::showMessage(platform::MessageKind::Information, kNoData, {platform::MbYes});
        return true;
    }
    if (cloud) {
        // The password form is created only on the first cloud delete and then reused.
        if (!fmTusinSettiPas) {
            // Kept for the next delete; the form frees it with itself.
            fmTusinSettiPas = new TfmTusinSettiPas(this);
            fmTusinSettiPas->ManualFree = true;
        }
        // The row's entry of Pas_Word goes on the form's label before it is shown. Any exec result
        // other than 1 leaves the area untouched.
        fmTusinSettiPas->Label2->setText(Pas_Word[index]);
        if (fmTusinSettiPas->exec() != 1)
            return true;
    } else if (platform::showMessage(
                   platform::MessageKind::Confirmation,
                   QStringLiteral(u"　\r\n選択した中継サーバーのデータを削除します。実行しますか？\r\n "),
                   {platform::MbYes, platform::MbNo}) != platform::MbYes) {
        return true;
    }

    const TExchangeTexts& texts = ExchangeTexts::Delete;
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"削除中"), QStringLiteral(u"データ削除中…"));
    SetScreenCursorWait();
    try {
        TServiceExchange exchange(ReadExchangeSettings());
        // Service folders are numbered from 1, so row index 0 is sent as number 1.
        const int number = index + 1;
        exchange.Open(cloud ? ServiceRequests::DeleteCloudData(AccInf.WEB_HOLDER, number)
                            : ServiceRequests::DeleteRelayData(AccInf.WEB_HOLDER, number),
                      Sserial);
        const TServiceReply reply = exchange.ReadReply();
        exchange.Close();
        // The progress window is hidden before any result box, so the box is not covered by it.
        xAnimeProgressDialog1->Hide();
        // A refusal shows the delete texts' wording for reply.Code, and the grid row keeps its
        // values.
        if (!reply.Ok()) {
            SetScreenCursorDefault();
            platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
            return true;
        }
    } catch (const std::exception& e) {
        xAnimeProgressDialog1->Hide();
        SetScreenCursorDefault();
        platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
        return true;
    }
    SetScreenCursorDefault();
    // The row number stays; everything else of the row is gone on the service.
    for (int c = colCs; c <= colVer; ++c)
        rows->SetValue(index, c, QString());
    activateWindow();
    if (cloud) {
        // After a cloud delete, F5 stays disabled.
        F5->setEnabled(false);
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"　\r\nクラウドシェアのデータを削除しました。\r\n "), {platform::MbYes});
    } else {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"　\r\n中継サーバーのデータを削除しました。\r\n "), {platform::MbYes});
    }
    return true;
}

// The request sends the holder, area, state, operator and PC names. The method returns true only
// on an Ok reply; a refusal is shown here and returns false.
bool TfmDataTusin::RequestSetShareState(int AArea, int AState)
{
    const TExchangeTexts& texts = ExchangeTexts::ShareState;
    // Exchange failures are the caller's: the connection is freed on the way out.
    TServiceExchange exchange(ReadExchangeSettings());
    exchange.Open(ServiceRequests::SetShareState(AccInf.WEB_HOLDER, AArea, AState, fOpName, fPcName), Sserial);
    const TServiceReply reply = exchange.ReadReply();
    exchange.Close();
    if (reply.Ok())
        return true;
    platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
    return false;
}
