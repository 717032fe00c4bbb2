// The communication form's cloud-share operations: the send, the two receives and the
// share state of an area, with the data set's connection and the wait window they share;
// and the communication records of the data file the form works on.

#include "comm/DataTusinForm.h"
#include "comm/ExceptionMessage.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "platform/SystemInfo.h"
#include "platform/firebird/Transaction.h"
#include "ui/GridView.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/WindowHelpers.h"

namespace {

const QString kCloudShare = QStringLiteral(u"クラウドシェア");

} // namespace

namespace {

std::function<QString()>& computerNameHook()
{
    static std::function<QString()> hook;
    return hook;
}

// Who holds an area in use, as the list names him: another operator or computer, this
// operator on this computer, or nobody named.
enum class THolder { Other, Self, Unnamed };

THolder areaHolder(const QString& AOpName, const QString& APcName, const QString& AOwnOp, const QString& AOwnPc)
{
    const QString op = fnTrimChars(AOpName);
    const QString pc = fnTrimChars(APcName);
    if (op.isEmpty() && pc.isEmpty())
        return THolder::Unnamed;
    if ((!op.isEmpty() && AOpName != AOwnOp) || (!pc.isEmpty() && APcName != AOwnPc))
        return THolder::Other;
    return THolder::Self;
}

void showCloudError(const QString& AText) { platform::showMessage(platform::MessageKind::Error, AText); }

const QString kSendFailed = QStringLiteral(u"クラウドシェアデータ送信処理中にエラーになりました。\r\n");
const QString kReceiveFailed = QStringLiteral(u"クラウドシェアデータ受信処理中にエラーになりました。\r\n");
const QString kNoArea = QStringLiteral(u"クラウド領域を選択していません。");

} // namespace

void setDataTusinComputerName(std::function<QString()> AName) { computerNameHook() = std::move(AName); }

bool TfmDataTusin::IsCloudStart(const QString& APath, int AProcType)
{
    FProcType = AProcType;
    // The area layout of the grid.
    cxgDt1Tbl1->BeginUpdate();
    cxgDt1Tbl1->Column(colCs)->SetVisible(true);
    const int dpi = PixelsPerInch;
    const std::pair<int, int> widths[] = {{colCs, 75},        {colName, 266},     {colYear, 53}, {colPeriod, 175},
                                          {colSendTime, 128}, {colRecvTime, 128}, {colVer, 85}};
    for (const auto& [c, w] : widths)
        cxgDt1Tbl1->Column(c)->SetWidth(fnScaleDpi(w, dpi, 96));
    cxgDt1Tbl1->Column(colYear)->SetCaption(QStringLiteral(u"年度"));
    cxgDt1Tbl1->Column(colSendTime)->SetCaption(QStringLiteral(u"使用開始日時"));
    cxgDt1Tbl1->Column(colRecvTime)->SetCaption(QStringLiteral(u"最終更新日時"));
    cxgDt1Tbl1->EndUpdate();
    BuildOperatorAndPcNames();
    if (APath.isEmpty())
        return false;
    HIBPATHDAT = APath;
    _DataBackupFile_2 = QStringLiteral("zodov.fbk3");
    return true;
}

bool TfmDataTusin::BuildOperatorAndPcNames()
{
    fOpCode.clear();
    fOpName.clear();
    fPcName.clear();
    try {
        // Right-aligned in four characters, the last four kept.
        fOpCode = QString::number(SystemDef.OPCODE).rightJustified(4, QLatin1Char(' ')).right(4);
        fOpNameM = fnTrimChars(fOpCode + SystemDef.OPNAME);
        fOpName = EncodeQueryValue(fOpNameM);
        // A computer name is at most 15 characters, as the service has always seen it.
        const QString name = computerNameHook() ? computerNameHook()() : platform::computerName();
        fPcNameM = fnTrimChars(name.left(15));
        fPcName = EncodeQueryValue(fPcNameM);
        return true;
    } catch (const std::exception& e) {
        showCloudError(exceptionMessage(QStringLiteral(u"コンピュータ名取得エラー\r\n"), e));
        return false;
    }
}

bool TfmDataTusin::ConnectData()
{
    if (!DM)
        return false;
    const QString kFailed = QStringLiteral(u"　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ");
    // What the connection starts in the system transaction is committed here; a
    // transaction the caller holds stays the caller's.
    fb::TransactionGuard def(DM->IBTransactionDEF, fb::EndRule::Commit, fb::Begin::Watch);
    bool result = true;
    if (!DM->IBDatabaseDAT.connected()) {
        FDatConnected = DM->fnAccDatConnected(SystemDef.SERVERNAME, WorkFolder(), true);
        if (!FDatConnected) {
            platform::showMessage(platform::MessageKind::Warning, kFailed);
            result = false;
        } else if (!DM->fnGetAccInfo()) {
            platform::showMessage(platform::MessageKind::Warning, kFailed);
            result = false;
        } else if (!DM->fnGetExistsOpeDefSisetu()) {
            DisConectyoyaku = true;
            result = false;
        }
    }
    def.commit();
    return result;
}

bool TfmDataTusin::DisconnectData()
{
    if (!DM)
        return true;
    try {
        fb::TransactionGuard def(DM->IBTransactionDEF, fb::EndRule::Commit, fb::Begin::Watch);
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(WorkFolder(), true, false, false);
        def.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int TfmDataTusin::Cloud_Sousin(const QString& SdataPath, const QString& SCaption, int iNinsyou)
{
    if (!IsCloudStart(SdataPath, 20)) {
        SetScreenCursorDefault();
        return 1;
    }
    HCAPTION = SCaption;
    bRendou = iNinsyou != 0;
    if (!bRendou)
        Sserial = ReadExchangeSettings().ClientId;
    auto run = [&]() -> int {
        if (!DisconnectData()) {
            showCloudError(QStringLiteral(u"DBの切断に失敗したので、クラウドシェアの送信ができません。"));
            return 1;
        }
        if (!ConnectData()) {
            showCloudError(QStringLiteral(u"送信するデータの接続に失敗したので、クラウドシェアの送信ができません。"));
            return 1;
        }
        HENTTEXT = AccInf.ENTTEXT;
        if (!ReadDataVersionOrClearArea(true)) {
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"データバージョンが取得できません。"));
            return 1;
        }
        if (AccInf.CLOUD_LINE == 0) {
            platform::showMessage(platform::MessageKind::Warning,
                                  QStringLiteral(u"クラウドシェア領域が選択されていません。"));
            return 1;
        }
        try {
            if (RequestServerList() == 0)
                return 1;
            // An area that another operator or computer holds is not taken over: its holder's
            // next send would overwrite this one, or this one his work. The operator who holds
            // it on this computer goes on.
            const int i = AccInf.CLOUD_LINE - 1;
            if (i >= 0 && i < kFolderCount && Data_Share[i] == QLatin1String("2") &&
                areaHolder(Op_Name[i], Pc_Name[i], fOpNameM, fPcNameM) != THolder::Self) {
                ShowAreaInUse(i);
                return 1;
            }
            return SendData() == 0 ? 0 : 1;
        } catch (const std::exception& e) {
            showCloudError(exceptionMessage(kSendFailed, e));
            return 1;
        }
    };
    int result = 1;
    try {
        result = run();
    } catch (...) {
        DisconnectData();
        SetScreenCursorDefault();
        throw;
    }
    // The data set is left disconnected.
    DisconnectData();
    SetScreenCursorDefault();
    return result;
}

void TfmDataTusin::ShowCloudWait()
{
    FCloudWait = std::make_unique<TfmWaitMess2>(this);
    FCloudWait->resize(fnScaleDpi(435, PixelsPerInch, 96), fnScaleDpi(194, PixelsPerInch, 96));
    FCloudWait->show();
    SetWaitStepLine(FCloudWait->CheckBox1, QStringLiteral(u"クラウドシェア認証チェック"), TWaitStepState::Running);
    FCloudWait->repaint();
}

void TfmDataTusin::CloudWaitDone()
{
    if (!FCloudWait)
        return;
    SetWaitStepLine(FCloudWait->CheckBox1, QStringLiteral(u"クラウドシェア認証チェック"), TWaitStepState::Done);
    FCloudWait->repaint();
}

void TfmDataTusin::FreeCloudWait() { FCloudWait.reset(); }

int TfmDataTusin::Cloud_Jyusin(const QString& JdataPath, int iNinsyou, int iCopy)
{
    if (!IsCloudStart(JdataPath, 21)) {
        SetScreenCursorDefault();
        return 1;
    }
    ShowCloudWait();
    auto run = [&]() -> int {
        bRendou = iNinsyou != 0;
        if (!bRendou)
            Sserial = ReadExchangeSettings().ClientId;
        if (!DisconnectData()) {
            showCloudError(QStringLiteral(u"DBの切断に失敗したので、クラウドシェアの受信ができません。"));
            return 1;
        }
        if (!ConnectData()) {
            showCloudError(QStringLiteral(u"受信先データの接続に失敗したので、クラウドシェアの受信ができません。"));
            return 1;
        }
        HENTTEXT = AccInf.ENTTEXT;
        if (RequestServerList() == 0)
            return 1;
        if (AccInf.CLOUD_LINE < 1 || AccInf.CLOUD_LINE > kFolderCount) {
            platform::showMessage(platform::MessageKind::Information, kNoArea);
            return 1;
        }
        const int i = AccInf.CLOUD_LINE - 1;
        if (Data_Name[i].isEmpty()) {
            platform::showMessage(platform::MessageKind::Information,
                                  QStringLiteral(u"設定された領域にはデータがありません。 "));
            return 1;
        }
        CloudWaitDone();
        const bool inUse = Data_Share[i] == QLatin1String("2");
        const bool copyMode = iCopy != 0 && iCopy != 2;
        const int success = copyMode && inUse ? 5 : 0;
        // An area that another operator or computer holds is never taken over, on any
        // connection kind and in any mode: both installations could then work on it and the
        // later send would overwrite the other's work. The operator who holds it on this
        // computer (a receive or a send that did not end) takes it back.
        const THolder holder = inUse ? areaHolder(Op_Name[i], Pc_Name[i], fOpNameM, fPcNameM) : THolder::Unnamed;
        bool current = false;
        if (!Wp_Day[i].startsWith(QLatin1String("0000")) && Wp_Day[i].size() >= 10) {
            tHizuke = QDateTime::fromString(Wp_Day[i], QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            current = tHizuke.isValid() && tHizuke == AccInf.CLOUD_TIME;
            if (current && iCopy == 2 && inUse) {
                platform::showMessage(
                    platform::MessageKind::Warning,
                    QStringLiteral(u"現在使用中のため、先にデータを選択して、クラウドシェア領域へ送信してください。"));
                return 5;
            }
            // The copy is current only when this computer and operator hold the area (or
            // nobody is named).
            current = current && holder != THolder::Other;
        }
        if (current)
            return RequestReceiveCompleted() ? success : 1;
        if (holder == THolder::Other || (inUse && holder != THolder::Self && !copyMode)) {
            ShowAreaInUse(i);
            return 1;
        }
        FreeCloudWait();
        return ReceiveData() == 0 ? success : 1;
    };
    return RunCloudReceive(run);
}

int TfmDataTusin::Cloud_Jyusin2(const QString& JdataPath, int iNinsyou)
{
    const bool started = IsCloudStart(JdataPath, 22);
    ShowCloudWait();
    if (!started) {
        FreeCloudWait();
        SetScreenCursorDefault();
        return 1;
    }
    FJDPath = fnIncludeDelimiter(fnExcludeDelimiter(SystemDef.APPTEMP)) + QStringLiteral("receive");
    bRendou = iNinsyou != 0;
    if (!bRendou)
        Sserial = ReadExchangeSettings().ClientId;
    auto run = [&]() -> int {
        DisconnectData();
        // Without its own data set the area and password would be another data set's.
        if (!ConnectData() || AccInf.CLOUD_LINE < 1 || AccInf.CLOUD_LINE > kFolderCount) {
            platform::showMessage(platform::MessageKind::Information, kNoArea);
            return 1;
        }
        HENTTEXT = AccInf.ENTTEXT;
        if (RequestServerList() == 0)
            return 1;
        CloudWaitDone();
        const int i = AccInf.CLOUD_LINE - 1;
        // An area in use is refused unless this operator holds it on this computer.
        if (Data_Share[i] == QLatin1String("2") &&
            areaHolder(Op_Name[i], Pc_Name[i], fOpNameM, fPcNameM) != THolder::Self) {
            ShowAreaInUse(i);
            return 1;
        }
        return ReceiveData() == 0 ? 0 : 1;
    };
    return RunCloudReceive(run);
}

int TfmDataTusin::RunCloudReceive(const std::function<int()>& ARun)
{
    int result = 1;
    try {
        result = ARun();
    } catch (const std::exception& e) {
        showCloudError(exceptionMessage(kReceiveFailed, e));
        result = 1;
    }
    DisconnectData();
    FreeCloudWait();
    SetScreenCursorDefault();
    return result;
}

int TfmDataTusin::SetAreaShareState(const QString& APath, int AState)
{
    if (!IsCloudStart(APath, 23)) {
        SetScreenCursorDefault();
        return 1;
    }
    Sserial = ReadExchangeSettings().ClientId;
    if (AccInf.CLOUD_LINE == 0) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"クラウドシェア領域が設定されていません。"));
        SetScreenCursorDefault();
        return 1;
    }
    // An exchange failure reaches the caller after the cursor is reset.
    try {
        const bool ok = RequestSetShareState(AccInf.CLOUD_LINE, AState);
        SetScreenCursorDefault();
        return ok ? 0 : 1;
    } catch (...) {
        SetScreenCursorDefault();
        throw;
    }
}

int TfmDataTusin::Cloud_Kousin(const QString& SdataPath) { return SetAreaShareState(SdataPath, 1); }

int TfmDataTusin::Cloud_Kousin2(const QString& SdataPath) { return SetAreaShareState(SdataPath, 2); }

// --- Communication records of the data file the form works on ---------------------------------

QString TfmDataTusin::OwnDatabaseName() const { return TCommDataFile::DatabaseName(WorkFolder()); }

bool TfmDataTusin::ReadConsolidationSettings()
{
    return FDataFile.ReadConsolidationSettings(OwnDatabaseName(), gassanKb, gassanSu);
}

bool TfmDataTusin::WriteConsolidationSettings()
{
    return FDataFile.WriteConsolidationSettings(OwnDatabaseName(), gassanKb, gassanSu);
}

bool TfmDataTusin::HasApprovedEntries() { return FDataFile.HasApprovedEntries(OwnDatabaseName()); }

bool TfmDataTusin::ReadDataVersionOrClearArea(bool ARead)
{
    std::optional<TDataVersion> version;
    const bool done = FDataFile.ReadDataVersionOrClearArea(OwnDatabaseName(), ARead, version);
    if (version) {
        itDataVerMajor = version->Major;
        itDataVerMinor1 = version->Minor;
        itDataVerMinor2 = version->Revision;
    }
    return done;
}

bool TfmDataTusin::WriteCloudTime(const QDateTime& ATime) { return FDataFile.WriteCloudTime(OwnDatabaseName(), ATime); }

void TfmDataTusin::EndOperationRecord()
{
    // The history row is closed on the form's own data transaction, which the base form
    // starts and commits when it was not active, and rolls back on an error that then
    // reaches the caller.
    PutProcRirekiInfo(1);
}
