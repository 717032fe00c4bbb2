// The relay-folder and area screens of the communication form: the list sequence that runs
// when one opens, the grid filled from the per-folder arrays, the function keys that act on
// a folder or area, the focus handler and the drawing of the rows; and the two area-screen
// operations of the cloud share.

#include "comm/DataTusinForm.h"
#include "comm/ExceptionMessage.h"
#include "comm/TusinSettiPas.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/WindowHelpers.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Hint text for type 25's area choice, covering the roles of F12, F4 and F5.
const QString kCloudShareTypesHint = QStringLiteral(
    u"どの行でクラウドシェアするかを選んで［F12：選択］を押します。\r\n"
    u"これからクラウドシェアを始める場合は空白行を、クラウドシェアがスタートしている場合は該当行を選択します。\r\n"
    u"［F4：解除］は誰も使用してない筈なのに「使用中」のままになってしまった場合に使用します。\r\n"
    u"［F5：削除］は既にクラウドシェアを止めたデータがリストに残っている場合に使用します。");
// FillFolderGrid writes these status texts and ReleaseFocusedArea and the draw handler compare
// against them, so all three must stay the same text.
const QString kInUse = QStringLiteral(u"使用中");
const QString kNotInUse = QStringLiteral(u"未使用");

// The grid colours ($BBGGRR as the system stores them).
constexpr int kWhite = 16777215;
// The odd-row tints for the send and receive screens, the focused row's text and frame colour, and
// the receive screen's frame. All of them pass through bgr.
constexpr int kSendOdd = 14807295;
constexpr int kReceiveOdd = 16767419;
constexpr int kFocusText = 33023;
constexpr int kReceiveFrame = 8404992;

// The low byte is read as red, the next as green and the third as blue. Example: 0x00FF00 gives
// QColor(0, 255, 0).
QColor bgr(int AValue) { return QColor(AValue & 0xFF, (AValue >> 8) & 0xFF, (AValue >> 16) & 0xFF); }

// The area layout's widths at 96 dpi: status, name, year, period, two times, version.
constexpr int kAreaWidths[TfmDataTusin::colCount] = {40, 75, 266, 53, 175, 128, 128, 85};

} // namespace

// --- The area layout --------------------------------------------------------------------------

void TfmDataTusin::SetAreaGridLayout()
{
    // Switches the grid to the area layout. It shows the status column, scales each column's width
    // by the form's PixelsPerInch, renames the year and two time captions, and numbers the rows.
    // All of this happens inside one BeginUpdate/EndUpdate pair.
    TcxGridTableView* v = cxgDt1Tbl1;
    v->BeginUpdate();
    v->Column(colCs)->SetVisible(true);
    for (int c = colCs; c < colCount; ++c)
        v->Column(c)->SetWidth(fnScaleDpi(kAreaWidths[c], PixelsPerInch, 96));
    v->Column(colYear)->SetCaption(QStringLiteral(u"年度"));
    v->Column(colSendTime)->SetCaption(QStringLiteral(u"使用開始日時"));
    v->Column(colRecvTime)->SetCaption(QStringLiteral(u"最終更新日時"));
    // Row numbers are 1-based: row 0 shows "1".
    for (int r = 0; r < kFolderCount; ++r)
        v->DataController()->SetValue(r, colNo, QString::number(r + 1));
    v->EndUpdate();
}

// --- List sequence ----------------------------------------------------------------------------

int TfmDataTusin::StartServerListSequence()
{
    // Only types 1, 2, 25 and 26 have a list screen; any other type returns 0 without changing
    // anything.
    if (FProcType != 1 && FProcType != 2 && FProcType != 25 && FProcType != 26)
        return 0;
    syokisw = false;
    SetScreenCursorDefault();
    // Below 21 the production backup name is used; the cloud-share types use the fixed file.
    _DataBackupFile_2 = FProcType < 21 ? PrdTransferBackupFile : QStringLiteral("zodov.fbk3");
    // Refuses with -1 while other processes are open, before the wait window appears.
    if (otherProcessesOpen()) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"　\r\n現在メニュー以外の画面を表示中なので、") + syorimei +
                                  QStringLiteral(u"処理は行えません。\r\n "));
        return -1;
    }
    SetScreenCursorWait();
    // Types 25 and 26 are the cloud-share ones and get their own caption for the server line.
    const bool cloud = FProcType > 24;
    const QString serverStep =
        cloud ? QStringLiteral(u"クラウドシェア情報確認") : QStringLiteral(u"中継サーバー情報確認");
    // Passes when there is no data module or no other connection. Area types (above 20) are
    // refused outright when another connection exists. Relay types ask, and on No disable F5 and
    // F12 and fail the check.
    const int checked = RunListCheck(serverStep, [this] {
        if (FProcType == 1 || FProcType == 2) {
            setWindowTitle(FProcType == 1 ? QStringLiteral(u"データ送信") : QStringLiteral(u"データ受信"));
            HelpFile = FProcType == 1 ? QStringLiteral("tsusin01.html") : QStringLiteral("tsusin02.html");
        }
        if (!DM)
            return true;
        // The form's own connection is closed before the data folder is probed for connections.
        CloseOwnConnection();
        const QString folder = FProcType > 20 ? HIBPATHDAT : SystemDef.IBPATHDAT;
        if (!DM->AccDatInConnection(1, SystemDef.SERVERNAME, folder, false))
            return true;
        if (FProcType > 20) {
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"このデータは他のオペレータが使用中です。 "));
            return false;
        }
        if (platform::showMessage(platform::MessageKind::Confirmation,
                                  QStringLiteral(u"　\r\nこのデータは他のオペレータが使用中です。") + windowTitle() +
                                      QStringLiteral(u"を開始しますか？\r\n "),
                                  {platform::MbYes, platform::MbNo}) == platform::MbYes)
            return true;
        F5->setEnabled(false);
        F12->setEnabled(false);
        return false;
    });
    // The grid is filled whatever the check's result, from whatever the per-folder arrays hold
    // when ReadDataList runs.
    SetScreenCursorDefault();
    FillFolderGrid();
    return checked == 0 ? 0 : -1;
}

namespace {

// The list check's window as the job's observer: its second line running when shown, the
// server line once the job reaches it; the window goes with the check.
class TListCheckLines : public ITransferJobObserver {
public:
    TListCheckLines(TfmWaitMess& AWindow, QString AServerStep) : FWindow(AWindow), FServerStep(std::move(AServerStep))
    {
    }
    void StepLine(int ALine, const QString&, TWaitStepState AState) override
    {
        if (ALine == 3 && AState == TWaitStepState::Running)
            ListCheckServerStep(FWindow, FServerStep);
    }
    void LinesFinished() override {}

private:
    TfmWaitMess& FWindow;
    QString FServerStep;
};

} // namespace

int TfmDataTusin::RunListCheck(const QString& AServerStep, const std::function<bool()>& ACheck)
{
    std::unique_ptr<TfmWaitMess> wait = ShowListCheckWait(
        this, AServerStep, QSize(fnScaleDpi(435, PixelsPerInch, 96), fnScaleDpi(194, PixelsPerInch, 96)));
    TListCheckLines lines(*wait, AServerStep);
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    TTransferJob job;
    job.Observer = &lines;
    // StepPause runs between the steps so the window can repaint.
    job.Pause = [this] { StepPause(); };
    job.PauseAfterLines = false;
    job.Steps = {{QStringLiteral("check"), 2, QStringLiteral(u"認証チェック"), true, ACheck},
                 {QStringLiteral("server list"), 3, AServerStep, true,
                  [&] { return transfer->Record(FetchServerList(*transfer)); }}};
    if (job.Run())
        return 1;
    // A failed check returns at once; the wait window is freed on return, and the check itself has
    // already shown any message.
    if (job.FailedStep() == QLatin1String("check"))
        return -1;
    // The list's failure is told once its window has gone.
    wait.reset();
    if (transfer->Failure())
        ShowTransferFailure(*transfer->Failure());
    return 0;
}

// --- Grid rows --------------------------------------------------------------------------------

void TfmDataTusin::FillFolderGrid()
{
    // A ReadDataList result of 0 leaves the title, hint and grid as they were.
    if (ReadDataList() == 0)
        return;
    switch (FProcType) {
    case 1:
        setWindowTitle(QStringLiteral(u"データ送信"));
        HintArea->setPlainText(
            QStringLiteral(u"［F12］を押すと現在利用中のデータが中継先サーバーの選択したフォルダに送信されます。"
                           u"\r\n\r\n［F5］を押すと中継先サーバーのデータが削除されます。"));
        break;
    case 2:
        setWindowTitle(QStringLiteral(u"データ受信"));
        HintArea->setPlainText(
            QStringLiteral(u"［F12］を押すと選択したデータを受信して、現在利用中のデータに上書きします。"
                           u"\r\n\r\n［F5］を押すと中継先サーバーのデータが削除されます。"));
        break;
    case 8:
        setWindowTitle(QStringLiteral(u"サーバー確認"));
        F12->hide();
        HintArea->setPlainText(QStringLiteral(
            u"１行目は現金出納帳から送信されたデータです。　　　２行目はVostel財務が送信したデータです。\r\n"
            u"３行目はVostel財務が送信したマスターデータです。\r\n\r\n"
            u"［F5］を押すと中継先サーバーのデータが削除されます。"));
        break;
    case 25:
        setWindowTitle(QStringLiteral(u"クラウドシェア領域を選択"));
        HintArea->setPlainText(kCloudShareTypesHint);
        break;
    default: break;
    }
    SetScreenCursorWait();
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    // relay covers types 1, 2 and 8. The area types 25 and 26 take the other branches, which read
    // Data_Share.
    const bool relay = FProcType < 19;
    if (!relay) {
        HelpFile = QStringLiteral("cloudshare_sel.html");
        // FShogou holds the trimmed name of the current cloud line only when CLOUD_LINE is 1 to
        // kFolderCount; otherwise it is empty.
        FShogou = AccInf.CLOUD_LINE >= 1 && AccInf.CLOUD_LINE <= kFolderCount
                      ? fnTrimWide(Data_Name[AccInf.CLOUD_LINE - 1])
                      : QString();
    }
    for (int i = 0; i < kFolderCount; ++i) {
        if (Data_Name[i].isEmpty()) {
            // A folder emptied on the service shows empty, not what an earlier fill wrote.
            for (int c = colCs; c <= colVer; ++c)
                rows->SetValue(i, c, QString());
            continue;
        }
        QString status, col5, col6;
        // Relay rows show the upload and download times as they are. An area with share "1" (not
        // in use) shows "-" and its upload time in the second time column. Share "2" (in use)
        // shows its download time in the first time column and "-". Any other share value clears
        // the row.
        if (relay) {
            col5 = Up_Day2[i];
            col6 = Dn_Day2[i];
        } else if (Data_Share[i] == QLatin1String("1")) {
            status = kNotInUse;
            col5 = QStringLiteral("-");
            col6 = Up_Day2[i];
        } else if (Data_Share[i] == QLatin1String("2")) {
            status = kInUse;
            col5 = Dn_Day2[i];
            col6 = QStringLiteral("-");
        } else {
            for (int c = colCs; c <= colVer; ++c)
                rows->SetValue(i, c, QString());
            continue;
        }
        rows->SetValue(i, colCs, status);
        rows->SetValue(i, colName, Data_Name[i]);
        rows->SetValue(i, colYear, Kaikei_Nend[i] + QStringLiteral(u"期"));
        // Only the first ten characters of each period text are shown.
        rows->SetValue(i, colPeriod, Sta_Kikan2[i].left(10) + QStringLiteral(u" ～ ") + End_Kikan2[i].left(10));
        rows->SetValue(i, colSendTime, col5);
        rows->SetValue(i, colRecvTime, col6);
        // Relay versions are trimmed before the blank test, area versions are not. The label takes
        // the first two and last two characters as numbers. Example: "0105" gives
        // DataVersionLabel(1, 5); characters that are not a number give 0.
        const QString ver = relay ? Data_Ver[i].trimmed() : Data_Ver[i];
        rows->SetValue(i, colVer,
                       ver.isEmpty() ? QString()
                                     : DataVersionLabel(Data_Ver[i].left(2).trimmed().toInt(),
                                                        Data_Ver[i].right(2).trimmed().toInt()));
    }
    // Focuses the current cloud line. CLOUD_LINE 3 focuses row 2, a value of 0 or less focuses row
    // 0, and a value above kFolderCount focuses the last row.
    if (!relay)
        cxgDt1Tbl1->SetFocusedRecordIndex(AccInf.CLOUD_LINE > 0 ? std::min(AccInf.CLOUD_LINE, int(kFolderCount)) - 1
                                                                : 0);
    SetScreenCursorDefault();
}

// --- Keys on a folder or area ----------------------------------------------------------------

void TfmDataTusin::ReleaseFocusedArea()
{
    // F4 on an area screen. It acts only on a valid focused row that has a name and shows the
    // in-use status. The operator confirms in the password dialog, and the area is then released
    // on the service.
    const int index = cxgDt1Tbl1->FocusedRecordIndex();
    if (FProcType < 19 || index < 0 || index >= kFolderCount)
        return;
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    const QString status = VariantToText(rows->Value(index, colCs));
    if (status.isEmpty() || fnTrimWide(VariantToText(rows->Value(index, colName))).isEmpty() ||
        fnTrimWide(status) != kInUse)
        return;
    // A dialog left from an earlier call is deleted before a new one is built. ManualFree marks it
    // as freed here rather than by itself.
    delete fmTusinSettiPas;
    fmTusinSettiPas = new TfmTusinSettiPas(this);
    fmTusinSettiPas->ManualFree = true;
    fmTusinSettiPas->setWindowTitle(QStringLiteral(u"解除"));
    fmTusinSettiPas->CheckBox1->setText(QStringLiteral(u"解除処理を実行します"));
    fmTusinSettiPas->HintArea->setPlainText(
        QStringLiteral(u"「解除処理を実行します」をチェックして、パスワードを入力します。"));
    fmTusinSettiPas->Label2->setText(Pas_Word[index]);
    const int answer = fmTusinSettiPas->exec();
    // The deletion's confirmation is made afresh with its own captions.
    delete fmTusinSettiPas;
    fmTusinSettiPas = nullptr;
    if (answer != 1)
        return;
    // The service takes a 1-based line. On failure the grid and Data_Share stay as they were.
    if (!RequestSetShareState(index + 1, 1))
        return;
    rows->SetValue(index, colCs, kNotInUse);
    rows->SetValue(index, colSendTime, QStringLiteral("-"));
    rows->SetValue(index, colRecvTime, Up_Day[index]);
    // Data_Share becomes "1" so that the focus handler now enables F5 and not F4 for this row.
    Data_Share[index] = QStringLiteral("1");
    F4->setEnabled(false);
    F5->setEnabled(true);
    platform::showMessage(platform::MessageKind::Information, QStringLiteral(u"使用中を解除しました。"),
                          {platform::MbYes});
}

// F12 on the relay screens, type 1 sends and type 2 receives. An exception is shown and the form
// re-enabled; a receive also re-enables F12 and F5. The screen still closes with done(1).
void TfmDataTusin::RunRelayTransfer()
{
    const bool send = FProcType == 1;
    try {
        const int r = send ? SendData() : ReceiveData();
        if (r != 0)
            return; // a failed transfer leaves the screen open for another try
    } catch (const std::exception& e) {
        platform::showMessage(platform::MessageKind::Error,
                              exceptionMessage(send ? QStringLiteral(u"送信処理中にエラーになりました。\r\n")
                                                    : QStringLiteral(u"受信処理中にエラーになりました。\r\n"),
                                               e));
        setEnabled(true);
        if (!send) {
            F12->setEnabled(true);
            F5->setEnabled(true);
        }
    }
    done(1);
}

// F12 on an area screen. It keeps the row's trimmed name, its status and its 1-based line, then
// closes with FSentaku set, which the Cloud_Sentaku caller reads afterwards.
void TfmDataTusin::ChooseFocusedArea()
{
    const int index = cxgDt1Tbl1->FocusedRecordIndex();
    if (index < 0 || index >= kFolderCount)
        return;
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    FShogou = fnTrimWide(VariantToText(rows->Value(index, colName)));
    FSKubun = fnTrimWide(VariantToText(rows->Value(index, colCs)));
    FiLine = index + 1;
    // A blank row skips the password test; a named area must have the password of the data in use.
    if (!FShogou.isEmpty() && Pas_Word[index] != AccInf.PASWORD) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"クラウド領域のデータと現在選択中のデータのパスワードが一致しません。"),
                              {platform::MbYes});
        return;
    }
    // Type 26 accepts only a blank row. Type 25 on a blank row only tells the operator that an
    // upload will start, then goes on.
    if (FProcType == 26 && !FShogou.isEmpty()) {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"翌年度更新処理中の場合は、空白行を選択してください。"),
                              {platform::MbYes});
        return;
    }
    if (FProcType == 25 && FShogou.isEmpty())
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"お手元のデータをアップロードしてクラウドシェアを開始します。"));
    FSentaku = true;
    done(1);
}

// --- Focus and drawing -------------------------------------------------------------------------

void TfmDataTusin::cxgDt1Tbl1FocusedRecordChanged(int APrevFocusedRecordIndex, int AFocusedRecordIndex)
{
    // The first focus, with a previous index below 0, and out-of-range rows change nothing.
    if (APrevFocusedRecordIndex < 0 || AFocusedRecordIndex < 0 || AFocusedRecordIndex >= kFolderCount)
        return;
    // Area types enable F5 only for a share of "1" and F4 only for "2". Drawing the focused row
    // sets these keys again afterwards.
    if (FProcType > 19) {
        F5->setEnabled(Data_Share[AFocusedRecordIndex] == QLatin1String("1"));
        F4->setEnabled(Data_Share[AFocusedRecordIndex] == QLatin1String("2"));
    }
    SetFunctionKeyCaptions();
}

// Paints every cell itself and sets ADone, so no default drawing runs. The focused row is framed,
// and while it is painted F4 and F5 are set from its name and status, overriding what the focus
// handler chose.
void TfmDataTusin::cxgDt1Tbl1CustomDrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)
{
    const int row = AViewInfo->RecordIndex;
    // A cell with no Item is treated as column 0.
    const int col = AViewInfo->Item ? AViewInfo->Item->Tag : 0;
    const bool focusedRow = row >= 0 && row == cxgDt1Tbl1->FocusedRecordIndex();
    const bool area = FProcType > 19;
    int back = kWhite;
    // Rows 1, 3, 5 and so on take the tint of the send or receive screen; every other row, and
    // every row of other types, stays white.
    if (row % 2 == 1)
        back = FProcType == 1 ? kSendOdd : (FProcType == 2 ? kReceiveOdd : kWhite);
    QRect r = AViewInfo->Bounds;
    ACanvas->save();
    ACanvas->fillRect(r, bgr(back));
    ACanvas->setPen(focusedRow ? bgr(kFocusText) : QColor(Qt::black));
    const QString text = AViewInfo->Text;
    // Some centred texts are drawn one pixel to the left. On area screens this applies to status,
    // period, version and a three-character year; on relay screens only to a two-character year.
    bool shift = false;
    if (area)
        shift = col == colCs || col == colPeriod || col == colVer || (col == colYear && text.size() == 3);
    else
        shift = col == colYear && text.size() == 2;
    QRect textRect = shift ? r.translated(-1, 0) : r;
    if (col == colName)
        ACanvas->drawText(textRect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        ACanvas->drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (focusedRow) {
        const QColor frame = bgr(FProcType == 2 ? kReceiveFrame : kFocusText);
        constexpr int w = 4;
        // Each focused cell gets top and bottom bands 4 px high. The number column adds the left
        // band and the version column the right one, so the row is framed as a whole.
        ACanvas->fillRect(QRect(r.left(), r.top(), r.width(), w), frame);
        ACanvas->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frame);
        if (col == colNo)
            ACanvas->fillRect(QRect(r.left(), r.top(), w, r.height()), frame);
        if (col == colVer)
            ACanvas->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), frame);
        TcxGridDataController* rows = cxgDt1Tbl1->DataController();
        const bool named = !fnTrimWide(VariantToText(rows->Value(row, colName))).isEmpty();
        // Relay rows keep F4 and F5 enabled. Their status cell is empty, so the checks below leave
        // F4 as it is.
        const bool keys = area ? named : true;
        F4->setEnabled(keys);
        F5->setEnabled(keys);
        const QString status = VariantToText(rows->Value(row, colCs));
        if (status == kInUse)
            F4->setEnabled(true);
        else if (status == kNotInUse)
            F4->setEnabled(false);
    }
    ACanvas->restore();
    ADone = true;
}

// --- The area screens of the cloud share -------------------------------------------------------

int TfmDataTusin::Cloud_Sentaku(const QString& SdataPath)
{
    // Type 25 is what StartServerListSequence, FillFolderGrid and the key handlers key on.
    FProcType = 25;
    SetAreaGridLayout();
    HIBPATHDAT = SdataPath;
    _DataBackupFile_2 = QStringLiteral("zodov.fbk3");
    bRendou = false;
    // These are cleared first so that closing the screen without a choice reads as no choice.
    FSentaku = false;
    FiLine = 0;
    syorimei = QStringLiteral(u"クラウドシェア");
    try {
        // The list sequence's result is not checked; the screen runs modally either way, and any
        // exception is shown. The function always returns 0.
        StartServerListSequence();
        SetFunctionKeyCaptions();
        exec();
    } catch (const std::exception& e) {
        platform::showMessage(
            platform::MessageKind::Error,
            exceptionMessage(QStringLiteral(u"クラウドシェアデータ処理中にエラーになりました。\r\n"), e));
    }
    SetScreenCursorDefault();
    return 0;
}

int TfmDataTusin::Cloud_Sentaku2(const QString& SdataPath)
{
    FProcType = 26;
    SetAreaGridLayout();
    HIBPATHDAT = SdataPath;
    _DataBackupFile_2 = QStringLiteral("zodov.fbk3");
    bRendou = false;
    FSentaku = false;
    FiLine = 0;
    syorimei = QStringLiteral(u"クラウドシェア");
    try {
        // Unless RequestServerList returns 1, the area screen is not shown and the function
        // returns 1. Otherwise it runs like Cloud_Sentaku with type 26 and returns 0.
        if (RequestServerList() != 1) {
            SetScreenCursorDefault();
            return 1;
        }
        StartServerListSequence();
        SetFunctionKeyCaptions();
        exec();
    } catch (const std::exception& e) {
        platform::showMessage(
            platform::MessageKind::Error,
            exceptionMessage(QStringLiteral(u"クラウドシェアデータ処理中にエラーになりました。\r\n"), e));
    }
    SetScreenCursorDefault();
    return 0;
}
