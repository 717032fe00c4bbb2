// The transfer's own parts and the steps a send and a receive share: the FTP client, the
// service's list and area requests, the backup of the data set, and the worker they drive.

#include "comm/DataTransfer.h"

#include "comm/CommNotAvailable.h"
#include "comm/TransferWorker.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "platform/FtpClient.h"

#include <QFileInfo>

// Fills only the step, code and reason; the service code, texts and captured error stay at their
// defaults, and ServiceRefusal builds on it without a reason.
TTransferFailure TransferFault(const QString& AStep, TTransferFault ACode, const QString& AReason)
{
    TTransferFailure f;
    f.Step = AStep;
    f.Code = ACode;
    f.Reason = AReason;
    return f;
}

TDataTransfer::TDataTransfer(TExchangeSettings ASettings, QString AClientId)
    : FSettings(std::move(ASettings)), FClientId(std::move(AClientId)),
      FDataInfomation(std::make_unique<TDataInfomation>())
{
    // Save sets AppType again before each backup, so the backup follows the connection type
    // current at that time.
    FDataInfomation->AppType = AppConType;
}

// The FTP connection never outlives the transfer.
TDataTransfer::~TDataTransfer() { Disconnect(); }

// No failure gives true and leaves FFailure alone; a failure replaces any earlier one and gives
// false, so a chain of steps stops at the first false with that step's failure kept.
bool TDataTransfer::Record(TStepFailure AFailure)
{
    if (!AFailure)
        return true;
    FFailure = std::move(AFailure);
    return false;
}

// The client is made on the first call only, with the host and password ServerList stored and the
// AUser of that call; later calls return the same client whatever AUser they pass, until
// Disconnect drops it.
platform::FtpClient& TDataTransfer::Ftp(const QString& AUser)
{
    if (!FFtp)
        FFtp = std::make_unique<platform::FtpClient>(
            platform::FtpSettings{FtpHost, FSettings.FtpPort, AUser, FtpPassword});
    return *FFtp;
}

void TDataTransfer::Disconnect()
{
    if (FFtp)
        FFtp->disconnect();
    // With the client gone, the next Ftp call builds a new one from the current host, password and
    // user.
    FFtp.reset();
}

// Must be called inside a catch handler: std::current_exception captures the exception being
// handled there. Only the address of ATexts is kept, so the texts must outlive the failure, as the
// ExchangeTexts entries passed here do.
TTransferFailure ExchangeFailure(const QString& AStep, const TExchangeTexts& ATexts, const std::exception& AError)
{
    TTransferFailure f = TransferFault(AStep, TTransferFault::ServiceFailed, ATexts.FailureText(AError));
    f.Texts = &ATexts;
    f.Error = std::current_exception();
    return f;
}

TTransferFailure ServiceRefusal(const QString& AStep, const TExchangeTexts& ATexts, const QString& ACode)
{
    // The service's own code is kept, so the texts can say what the service refused.
    TTransferFailure f = TransferFault(AStep, TTransferFault::ServiceRefused);
    f.ServiceCode = ACode;
    f.Texts = &ATexts;
    return f;
}

TStepFailure TDataTransfer::Connect(const QString& AStep, const QString& AUser)
{
    try {
        // Any error of the connect is dropped and answered with NoConnection; Disconnect clears
        // the half-made client so a retry starts afresh.
        Ftp(AUser).connect();
    } catch (const std::exception&) {
        Disconnect();
        return TransferFault(AStep, TTransferFault::NoConnection);
    }
    return std::nullopt;
}

TStepFailure TDataTransfer::ServerList(int AProcType, const QString& AId, bool ARendou, int AEdition, int ANengoSwitch,
                                       const TServerListFields& AInto)
{
    const TExchangeTexts& texts = ExchangeTexts::List;
    const QString step = QStringLiteral("server list");
    try {
        TServiceExchange exchange(FSettings);
        // Every relay type asks for the relay folders and every cloud type for the areas.
        exchange.Open(ServiceRequests::ServerList(AProcType, AId, ARendou, AEdition), FClientId);
        const TServiceReply reply = exchange.ReadReply();
        if (!reply.Ok())
            return ServiceRefusal(step, texts, reply.Code);
        // Types from 20 up are read as cloud lists.
        ReadServerList(exchange, AProcType >= 20, ANengoSwitch, AInto);
        // Stored for Ftp; a client made before this keeps its old host and password until
        // Disconnect.
        FtpHost = AInto.FtpAdd;
        FtpPassword = AInto.FtpPass;
        return std::nullopt;
    } catch (const std::exception& e) {
        return ExchangeFailure(step, texts, e);
    }
}

TStepFailure TDataTransfer::Request(const QString& AStep, const TExchangeTexts& ATexts, const TServiceRequest& ARequest)
{
    try {
        TServiceExchange exchange(FSettings);
        exchange.Open(ARequest, FClientId);
        const TServiceReply reply = exchange.ReadReply();
        // The exchange is closed before the reply is judged; a refusal is answered with the
        // service's code.
        exchange.Close();
        if (!reply.Ok())
            return ServiceRefusal(AStep, ATexts, reply.Code);
        return std::nullopt;
    } catch (const std::exception& e) {
        return ExchangeFailure(AStep, ATexts, e);
    }
}

TStepFailure TDataTransfer::DeleteData(const QString& AId, int ANumber, bool ACloud)
{
    // Both kinds share the step name and texts; only the request differs.
    return Request(QStringLiteral("delete"), ExchangeTexts::Delete,
                   ACloud ? ServiceRequests::DeleteCloudData(AId, ANumber)
                          : ServiceRequests::DeleteRelayData(AId, ANumber));
}

TStepFailure TDataTransfer::SetShareState(const QString& AId, int AArea, int AState)
{
    return Request(QStringLiteral("share state"), ExchangeTexts::ShareState,
                   ServiceRequests::SetShareState(AId, AArea, AState, OpName, PcName));
}

TStepFailure TDataTransfer::CheckStartName(const QString& AStartName, TTransferFault ACode)
{
    // An exact, case-sensitive comparison with the name of the data set that is open; the caller
    // chooses which fault a mismatch reports.
    if (AStartName != AccInf.ENTTEXT)
        return TransferFault(QStringLiteral("names"), ACode);
    return std::nullopt;
}

TStepFailure TDataTransfer::ResumeArea(const QString& AId, int AArea, TServiceTime& ATime, bool& AMayHold)
{
    const TExchangeTexts& texts = ExchangeTexts::ReceiveDone;
    const QString step = QStringLiteral("resume area");
    // AMayHold answers whether the service may now hold the area: an accepted reply whose date
    // line cannot be parsed throws after it was set, so it stays true beside an ExchangeFailure.
    AMayHold = false;
    try {
        TServiceExchange exchange(FSettings);
        exchange.Open(ServiceRequests::TakeArea(AId, AArea, OpName, PcName, false), FClientId);
        // From here on the service may have taken the area, unless it says it refused.
        AMayHold = true;
        const TServiceReply reply = exchange.ReadReply();
        if (!reply.Ok()) {
            AMayHold = false;
            try {
                // On a refusal ATime keeps its old value when the date line cannot be read.
                ATime = ParseLongDateLine(reply.DateLine);
            } catch (const std::exception&) {
                // A refusal without a readable time still is the service's refusal.
            }
            return ServiceRefusal(step, texts, reply.Code);
        }
        ATime = ParseLongDateLine(reply.DateLine);
        return std::nullopt;
    } catch (const std::exception& e) {
        // A request that reached the service may have taken the area.
        const auto* broken = dynamic_cast<const EServiceExchange*>(&e);
        if (broken && broken->GetStage() == EServiceExchange::Stage::Exchange)
            AMayHold = true;
        return ExchangeFailure(step, texts, e);
    }
}

TStepFailure TDataTransfer::TakeArea(const QString& AId, int AArea, bool ASend, TServiceTime& ATime, bool& AMayHold)
{
    const TExchangeTexts& texts = ASend ? ExchangeTexts::SendStart : ExchangeTexts::ReceiveStart;
    const QString step = QStringLiteral("take area");
    try {
        TServiceExchange exchange(FSettings);
        exchange.Open(ServiceRequests::TakeArea(AId, AArea, OpName, PcName, ASend), FClientId);
        const TServiceReply reply = exchange.ReadReply();
        if (!ASend) {
            // Set before the date line is checked: an accepted receive whose date line is three
            // characters long ends Declined with AMayHold true.
            AMayHold = reply.Ok();
            // A reply without a date line to read ends the receive with nothing said.
            if (reply.DateLine.size() < 11)
                return TransferFault(step, TTransferFault::Declined);
        }
        if (!reply.Ok()) {
            AMayHold = false;
            // A refusal's date line that cannot be parsed throws here, so the caller sees an
            // ExchangeFailure with AMayHold already false.
            ATime = ParseLongDateLine(reply.DateLine);
            return ServiceRefusal(step, texts, reply.Code);
        }
        // An accepted request took the area, whatever its date line says.
        AMayHold = true;
        ATime = ParseLongDateLine(reply.DateLine);
        return std::nullopt;
    } catch (const std::exception& e) {
        // A request that reached the service may have taken the area.
        const auto* broken = dynamic_cast<const EServiceExchange*>(&e);
        if (broken && broken->GetStage() == EServiceExchange::Stage::Exchange)
            AMayHold = true;
        return ExchangeFailure(step, texts, e);
    }
}

TStepFailure TDataTransfer::Save(const QString& ADataFolder, const QString& ABackupFile, const QString& ADataVersion,
                                 const QString& ASenderName, const std::function<void()>& AEnding)
{
    // Checked first: the entry counts come from the data module, and no status has been written
    // yet.
    if (!DM)
        throw ECommNotAvailable::NoDataModule();
    FDataInfomation->AppType = AppConType;
    const auto ended = [&] {
        if (AEnding)
            AEnding();
        // AEnding always runs before the status goes back to none, on success, on a worker failure
        // and on a throw.
        FDataInfomation->WriteIniFileDataStatus(ADataFolder, brdsNone);
    };
    // The folder is marked as being backed up while the worker runs; ended clears the mark.
    FDataInfomation->WriteIniFileDataStatus(ADataFolder, brdsBack);
    QString failure;
    bool saved = false;
    try {
        TBackupRestoreThread w(true);
        w.ProcType = 0;
        w.ToolType = TransferWorkerTool();
        w.ServerName = TransferWorkerServer();
        // The backup is of the data file in ADataFolder, whichever data set the data module has
        // open, while the information written with it comes from AccInf and the data module.
        w.DataBaseName = fnIncludeDelimiter(ADataFolder) + PrdDataFile;
        w.FileName = ABackupFile;
        w.RestoreIndex = true;
        w.ZaimuInfClear();
        w.AddZaimuInf = true;
        w.Inf_Shougou = AccInf.SHOUGOU;
        w.Inf_Kishu = AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd"));
        w.Inf_Kimatu = AccInf.KIMATU.toString(QStringLiteral("yyyy/MM/dd"));
        w.Inf_SiwakeCnt = DM->GetYukouSiwakeCount(QString());
        w.Inf_TotalSiwakeCnt = DM->GetSiwakeCount(QString());
        w.Inf_DataVersion = ADataVersion;
        w.Inf_GassanKbn = AccInf.GassanDataKbn;
        w.Inf_UseMyNumberKbn = AccInf.UseMyNumberKbn;
        w.MyNumberKakunin = false;
        w.MyNumberLogAdd = true;
        w.SenderName = ASenderName;
        saved = RunTransferWorker(w);
        if (!saved)
            failure = TransferWorkerError(w);
    } catch (...) {
        ended();
        // An exception from the worker passes on unchanged after the ending step.
        throw;
    }
    ended();
    if (!saved)
        return TransferFault(QStringLiteral("save"), TTransferFault::SaveFailed, failure);
    return std::nullopt;
}
