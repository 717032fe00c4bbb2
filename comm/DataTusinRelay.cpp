// The relay processing types of the communication form (ShowDisplay): the checks before
// the folder list, the unattended sends and receives of the cash-book, master and automatic
// types, and the relay-folder screen of the send, receive and server-check types.

#include "comm/AnswerableDialog.h"
#include "comm/DataTusinForm.h"
#include "comm/EscKeyHook.h"
#include "comm/ExceptionMessage.h"
#include "comm/HikakuMess2.h"
#include "comm/RelayTypeJob.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/AccReg.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Shown by ShowDisplay when the communication ID is blank, both in the early check for types 1 and
// 2 and in the later check that covers every type.
const QString kNoId = QStringLiteral(u"　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ");
const QString kNoPassword = QStringLiteral(u"　\r\nパスワードが設定されてません。通信設定で設定して下さい。\r\n ");

} // namespace

// Returns true when any visible top-level window has exactly this title. Hidden windows with the
// same title do not count. RunRelayType uses it to stop a send without a message.
bool TfmDataTusin::ProgramWindowOpen(const QString& ATitle)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QWidget* w) { return w->isVisible() && w->windowTitle() == ATitle; });
}

// Sets the title and help page for the types listed in the table. Types without a row, such as 6,
// 7 and 9, keep whatever title and HelpFile they already had. ShowDisplay and RunRelayType call it
// again after other steps have changed the title.
void TfmDataTusin::SetRelayCaption()
{
    struct TCaption {
        int type;
        const char16_t* caption;
        const char* help;
    };
    // Each type appears once, so the loop below applies at most one row.
    static const TCaption kCaptions[] = {
        {1, u"データ送信", "tsusin01.html"},     {2, u"データ受信", "tsusin02.html"},
        {3, u"現金出納帳送信", "tsusin06.html"}, {4, u"現金出納帳受信", "tsusin07.html"},
        {5, u"マスター送信", "tsusin10.html"},   {8, u"サーバー確認", "tsusin09.html"},
    };
    for (const TCaption& c : kCaptions)
        if (c.type == FProcType) {
            setWindowTitle(QString::fromUtf16(c.caption));
            HelpFile = QString::fromLatin1(c.help);
        }
}

// With AQuestion set, asks whether to continue although the company names differ. Otherwise it
// refuses and lists the company and/or period differences. Returns true only when it was asked as
// a question and HikakuAnswer is true after the dialog, so a refusal always returns false.
bool TfmDataTusin::ShowRelayDifferences(int AIndex, bool AQuestion, bool ACompanyDiffers, bool APeriodDiffers)
{
    // The dialog stays in the member and is not freed here; ShowDisplay deletes it after
    // RunRelayType, on the normal path and on the exception path.
    fmHikakuMess2 = new TfmHikakuMess2(this);
    TfmHikakuMess2& F = *fmHikakuMess2;
    const QString fmt = QStringLiteral("yyyy/MM/dd");
    if (AQuestion) {
        F.Label1->setText(QStringLiteral(u"商号が違いますが、受信を続行しますか？"));
        F.Label2->hide();
    } else {
        F.Label1->setText(QStringLiteral(u"中継サーバーのデータと下記相違点があるため受信出来ません。"));
        F.Label2->setText(QStringLiteral(u"データを切り換えて実行して下さい。"));
        // Group 2's master data, and the automatic receive, can be taken by another data set.
        F.Label2->setVisible(FProcType == 6 || AIndex == 2);
        F.Button2->hide();
        F.Button1->setText(QStringLiteral(u"ＯＫ"));
    }
    F.Label3->hide();
    // Company lines show in a question, or in a refusal when the company differs. Period lines
    // show only in a refusal where the period differs. Example: a refusal with only the period
    // differing shows Labels 7 to 9 and hides 4 to 6.
    for (QLabel* l : {F.Label4, F.Label5, F.Label6})
        l->setVisible(AQuestion || ACompanyDiffers);
    for (QLabel* l : {F.Label7, F.Label8, F.Label9})
        l->setVisible(!AQuestion && APeriodDiffers);
    F.Label5->setText(QStringLiteral(u"現在利用中の商号　：　") + AccInf.SHOUGOU);
    F.Label6->setText(QStringLiteral(u"中継サーバーの商号：　") + Data_Name[AIndex]);
    F.Label8->setText(QStringLiteral(u"現在利用中の会計期間　：　") + AccInf.KISHU.toString(fmt) +
                      QStringLiteral(u" ～ ") + AccInf.KIMATU.toString(fmt));
    // Only the first ten characters of the server's period texts are shown.
    F.Label9->setText(QStringLiteral(u"中継サーバーの会計期間：　") + Sta_Kikan[AIndex].left(10) +
                      QStringLiteral(u" ～ ") + End_Kikan[AIndex].left(10));
    ExecAnswerable(F);
    return AQuestion && HikakuAnswer;
}

// Entry point for the relay types. It runs the refusals that need no list, then RunRelayType, then
// the end step. It returns -1 on any refusal, except a type 6 with a missing ID or password, which
// returns 0.
int TfmDataTusin::ShowDisplay(TIShowType AShowType)
{
    int result = -1;
    SetScreenCursorDefault();
    clsousin = 0;
    // Cloud-shared data cannot run a data receive (type 2) unless the connection type is bratSBC.
    if (AppConType != bratSBC && AccInf.CLOUD_LINE != 0 && FProcType == 2) {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"クラウドシェアデータでデータ受信は実行できません。"));
        return result;
    }
    // clsousin is read from the settings only when the data database is connected; otherwise it
    // stays 0, the value it was reset to above.
    if (DM && DM->IBDatabaseDAT.connected())
        clsousin = fnReadAccReg(QStringLiteral(u"通信設定"), QStringLiteral(u"クラウド区分"), QStringLiteral(u"整数"),
                                QStringLiteral("0"))
                       .toInt();
    // Types up to 20 use the production backup name; the cloud-share types use the fixed file.
    _DataBackupFile_2 = FProcType <= 20 ? PrdTransferBackupFile : QStringLiteral("zodov.fbk3");
    syokisw = true;
    syorimei = EditionKbn == 1 ? QStringLiteral(u"データ送受信") : QStringLiteral(u"データ通信");
    // Types 1 and 2 check the main ID and password and skip the open-window check. Every other
    // type except 7 is refused while other processes are open.
    const bool screenType = FProcType == 1 || FProcType == 2;
    if (screenType) {
        if (fnTrimWide(AccInf.WEB_HOLDER).isEmpty()) {
            platform::showMessage(platform::MessageKind::Warning, kNoId);
            return result;
        }
        if (fnTrimWide(AccInf.PASWORD).isEmpty()) {
            platform::showMessage(platform::MessageKind::Warning, kNoPassword);
            return result;
        }
    } else if (FProcType != 7 && otherProcessesOpen()) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"　\r\n現在メニュー以外の画面を表示中なので、") + syorimei +
                                  QStringLiteral(u"処理は行えません。\r\n "));
        return result;
    }
    // Types 1 and 2 test the main credentials again; the other types test the second set at index
    // 1.
    const QString id = screenType ? AccInf.WEB_HOLDER : AccInf.WEB_HOLDER2[1];
    const QString password = screenType ? AccInf.PASWORD : AccInf.PASWORD2[1];
    if (fnTrimWide(id).isEmpty() || fnTrimWide(password).isEmpty()) {
        platform::showMessage(platform::MessageKind::Warning, fnTrimWide(id).isEmpty() ? kNoId : kNoPassword);
        return FProcType == 6 ? 0 : result;
    }

    // On an exception, the cursor and the comparison dialog are cleaned up before it is rethrown,
    // so no dialog outlives the call.
    try {
        result = RunRelayType(AShowType);
    } catch (...) {
        // The end step runs on every way out.
        SetScreenCursorDefault();
        delete fmHikakuMess2;
        fmHikakuMess2 = nullptr;
        throw;
    }
    SetScreenCursorDefault();
    delete fmHikakuMess2;
    fmHikakuMess2 = nullptr;
    SetRelayCaption();
    // Types 3, 4 and 5 record the end of the operation in a transaction that rolls back unless
    // commit is reached. Errors are reported here and not rethrown, so result still comes back.
    if ((FProcType == 3 || FProcType == 4 || FProcType == 5) && DM) {
        try {
            fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack);
            EndOperationRecord();
            guard.commit();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
    return result;
}

// Runs the types that have no folder screen. Types 3, 5, 7 and 9 send; the rest receive. The
// folder is 1 for types 7 and 9, 2 for type 3, 3 for type 5 and 0 otherwise. Example: type 5 sends
// to folder 3.
int TfmDataTusin::RunUnattendedRelay()
{
    const bool sends = FProcType == 3 || FProcType == 5 || FProcType == 7 || FProcType == 9;
    const int folder = FProcType == 7 || FProcType == 9 ? 1 : FProcType == 3 ? 2 : FProcType == 5 ? 3 : 0;
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    TRelayPlan plan;
    plan.ProcType = FProcType;
    plan.DataName = Data_Name;
    plan.PeriodStart = Sta_Kikan;
    plan.Password = Pas_Word;
    plan.Kishu = AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd"));
    plan.Shougou = AccInf.SHOUGOU;
    plan.CashPassword = AccInf.PASWORD2[1];
    // Only sends get a plan and a Verwork text; receive types run with an empty Send.
    if (sends) {
        plan.Send = SendPlan(TSendKind::Unattended, folder);
        Verwork = plan.Send.Done.Yobi;
    }
    TRelayOutcome outcome;
    // RelayTypeJob fills outcome as the job runs, so its flags say which phase was reached when an
    // exception arrives.
    TTransferJob job = RelayTypeJob(*transfer, plan, *this, outcome);
    // The backup name is read from the transfer only after the job has been built.
    if (sends)
        _DataBackupFile_2 = transfer->Files().BackupName;
    // SyoriG changes only when the job reported a group (0 or more). A negative Group leaves the
    // earlier value.
    const auto keepGroup = [&] {
        if (outcome.Group >= 0)
            SyoriG = outcome.Group;
    };
    // Exceptions met while sending or receiving are shown, and outcome.Result is returned. One
    // thrown before either phase is rethrown to ShowDisplay's cleanup.
    try {
        RunBehindSendWait(job, *transfer, false);
    } catch (const std::exception& e) {
        keepGroup();
        if (outcome.Sending)
            platform::showMessage(platform::MessageKind::Error,
                                  exceptionMessage(QStringLiteral(u"送信処理中にエラーになりました。\r\n"), e));
        else if (outcome.Receiving)
            platform::showMessage(platform::MessageKind::Error,
                                  exceptionMessage(QStringLiteral(u"受信処理中にエラーになりました。\r\n"), e));
        else
            throw;
        return outcome.Result;
    }
    keepGroup();
    // What the job met is told once the form is the operator's again.
    if (transfer->Failure())
        ShowTransferFailure(*transfer->Failure(), outcome.Sending);
    // Type 7 finishes silently. Type 5 and the other senders get texts that differ only in their
    // last character.
    if (outcome.Sending && FProcType != 7)
        platform::showMessage(platform::MessageKind::Information,
                              FProcType == 5 ? QStringLiteral(u"　\r\n送信処理が終了しました。\r\n ")
                                             : QStringLiteral(u"　\r\n送信処理が終了しました。\r\n　"));
    return outcome.Result;
}

int TfmDataTusin::ConfirmOverwrite(int AIndex) { return ConfirmOverwriteDifferences(AIndex); }

// Returns true only when the operator answers Yes.
bool TfmDataTusin::ConfirmMasterOverCashBook()
{
    return platform::showMessage(platform::MessageKind::Confirmation,
                                 QStringLiteral(u"中継サーバーに現金出納帳データが存在します。\r\n"
                                                u"このままマスター送信をすると、削除されます。続行しますか？"),
                                 {platform::MbYes, platform::MbNo}) == platform::MbYes;
}

bool TfmDataTusin::ConfirmRelayReceive()
{
    return platform::showMessage(platform::MessageKind::Confirmation,
                                 QStringLiteral(u"　\r\nこれよりデータを受信します。\r\n "),
                                 {platform::MbYes, platform::MbNo}) == platform::MbYes;
}

// Runs the refusals in order, then the list check, then either the unattended run or the folder
// screen. It returns -1 on a refusal, the list check's 0, 0 after a modeless show, and for types 1
// and 2 the modal result.
int TfmDataTusin::RunRelayType(TIShowType AShowType)
{
    int result = -1;
    SetScreenCursorWait();
    // Data with approved entries blocks the cash-book types 3, 4, 5 and 8.
    if ((FProcType == 3 || FProcType == 4 || FProcType == 5 || FProcType == 8) && HasApprovedEntries()) {
        platform::showMessage(
            platform::MessageKind::Warning,
            QStringLiteral(u"現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。"));
        return result;
    }
    const bool consolidated = AccInf.GassanDataKbn == 1 || AccInf.GassanDataKbn == 2;
    // Send types: consolidated data blocks types 3 and 5 (7 and 9 may send), an open version-up
    // window stops silently, and then the operator must confirm.
    if (FProcType == 3 || FProcType == 5 || FProcType == 7 || FProcType == 9) {
        if ((FProcType == 3 || FProcType == 5) && consolidated) {
            platform::showMessage(
                platform::MessageKind::Warning,
                QStringLiteral(u"現在選択中のデータは合算データのため、現金出納帳の送信処理は行えません。\r\n "));
            return result;
        }
        if (ProgramWindowOpen(QStringLiteral(u"現金出納帳バージョンアップ")))
            return result;
        if (platform::showMessage(platform::MessageKind::Confirmation,
                                  QStringLiteral(u"  \r\n中継サーバーにデータを送信します。\r\n "),
                                  {platform::MbYes, platform::MbNo}) != platform::MbYes)
            return result;
    }
    // Consolidated data also blocks the cash-book receive (type 4).
    if (FProcType == 4 && consolidated) {
        platform::showMessage(
            platform::MessageKind::Warning,
            QStringLiteral(u"現在選択中のデータは合算データのため、現金出納帳の受信処理は行えません。\r\n "));
        return result;
    }

    // The wait window and the folder list.
    const int listed = RunListCheck(QStringLiteral(u"中継サーバー情報確認"), [this] {
        SetRelayCaption();
        if (FProcType == 3 || FProcType == 4 || FProcType == 5)
            PutProcRirekiInfo(0);
        if (FProcType == 8) {
            // Type 8 widens the hint area, the form and the F12 position, each scaled from its
            // 96-dpi size.
            HintArea->resize(fnScaleDpi(822, PixelsPerInch, 96), HintArea->height());
            F12->move(fnScaleDpi(749, PixelsPerInch, 96), F12->y());
            resize(fnScaleDpi(863, PixelsPerInch, 96), height());
        }
        // A false answer fails the check step, so the list is not fetched and RunRelayType returns
        // -1.
        return CheckDataInUse(SystemDef.IBPATHDAT, true);
    });
    if (listed != 1)
        return listed == 0 ? 0 : result;

    // Only types 1, 2 and 8 continue to the folder screen.
    if (FProcType != 1 && FProcType != 2 && FProcType != 8)
        return RunUnattendedRelay();

    // The relay-folder screen (types 1, 2, 8).
    if (AShowType == istShow) {
        show();
        return 0;
    }
    if (!MultiShow && otherProcessesOpen()) {
        platform::showMessage(
            platform::MessageKind::Warning,
            QStringLiteral(u"メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。"),
            {platform::MbYes});
        return result;
    }
    if (!InitFlg) {
        platform::showMessage(platform::MessageKind::Error, InitFailedText(), {platform::MbYes});
        return result;
    }
    SetDaialogShowPlace(0, 0, 0, 0, dsScreenCenter);
    SetPrepare(true);
    SetRelayCaption();
    SetScreenCursorDefault();
    // RestoreSW is cleared before exec so that only this run sets it. Types 1 and 2 return 1 when
    // it was set during the dialog and 0 otherwise. Type 8 always returns -1.
    RestoreSW = false;
    exec();
    if (FProcType == 1 || FProcType == 2)
        return RestoreSW ? 1 : 0;
    return -1;
}
