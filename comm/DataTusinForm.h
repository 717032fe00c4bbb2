#pragma once

// The communication form: sending, receiving and sharing a data set through the data-exchange
// service.

#include "comm/CommDataFile.h"
#include "comm/CommDataList.h"
#include "comm/DataTransfer.h"
#include "comm/RelayTypeJob.h"
#include "comm/ServiceExchange.h"
#include "comm/TransferJob.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "ui/BaseForm.h"
#include "ui/FunctionKeyBar.h"
#include "ui/PlugInFormRegistry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPainter;
struct TcxGridTableDataCellViewInfo;
class QPlainTextEdit;
class TMessageBox;
class TcxGrid;
class TcxGridTableView;
class TfmTusinSettiPas;
class TxAnimeProgressDialog;
class TxPlButton;

// The communication form "データ通信": the one class behind every data-communication
// function. It is a screen and at the same time an object whose public operations other
// parts of the program call without showing it:
//
// - as an object it carries the cloud-share operations (Cloud_Sousin, Cloud_Jyusin, ...)
//   that the wizard and the data-selection dialog call;
// - as a screen it shows the ten relay folders of the data-exchange service (processing
//   types 1, 2 and 8) or the ten cloud-share areas (25 and 26) in one grid with function
//   keys;
// - as a screen registered under "BrDataTusin" its ShowDisplay runs the relay processing
//   types 1 to 10.
//
// Processing types (ProcType): 1 relay send, 2 relay receive, 3 cash-book send to folder
// 02, 4 cash-book receive from folder 01, 5 master send to folder 03, 6 automatic
// receive, 7 automatic send to folder 01, 8 server check, 9 cash-book send to folder 01,
// 10 cash-book receive; 20 cloud send, 21 cloud receive over the data set, 22 cloud
// receive into the receive folder, 23 share state of the area, 25 choose a cloud-share
// area, 26 the area screen of the next-fiscal-year update. Relay types are those below
// 20, cloud types 20 and above.
//
// The work below the screen is not the form's: the transfer (TDataTransfer and its jobs)
// talks to the data-exchange service and moves data sets through its FTP side, the data
// file's records (TCommDataFile) and the operator group's data list (TCommDataList) are
// classes of their own. The form asks the questions, shows the lists and words every
// failure of a step through one table (ShowTransferFailure).
//
// Like the form it stands for it has no creation step of its own beyond the base form's:
// it is made with an owner, and its creation runs before any property can be set (the
// processing type is still 0 then). User-interface thread only.
class TfmDataTusin : public TBSDI, public IProcShow, public TFunctionKeyBar, public IRelayScreen {
    Q_OBJECT
public:
    explicit TfmDataTusin(QWidget* AOwner = nullptr);
    ~TfmDataTusin() override;

    static constexpr int kFolderCount = 10;
    using TFolderTexts = std::array<QString, kFolderCount>;

    // --- IProcShow ------------------------------------------------------------------------
    // The relay processing types 1 to 10: -1 refused, or the server check's screen closed;
    // 0 the list failed, nothing received, a receive declined, a modeless show, a relay
    // screen closed without a restore; 1 a send ended, a receive of group 0 or 1 or a
    // restore from the screen; 2 a receive of group 2.
    int ShowDisplay(TIShowType AShowType) override;
    // Copies the lines into FOptions; "SyoriType" (an integer of 0 or more) becomes the
    // processing type, anything else leaves it; "FormStyle" absent or 0 MDI child, 1 MDI
    // form, 2 normal, any other value stay on top.
    void SetOptions(const QStringList& AOptions) override;

    // --- Properties ----------------------------------------------------------------------
    bool Prepare() const { return FPrepare; }
    // Stores the value; type 2 clears MenuMin and SystemDef.OneTimeDataPath; every type
    // other than 1, 2 and 25 fills the grid (FillFolderGrid); FirstTimeFlg is cleared.
    void SetPrepare(bool AValue);
    int ProcType() const { return FProcType; }
    void SetProcType(int AValue) { FProcType = AValue; }
    const QStringList& Options() const { return FOptions; }
    // The form style asked for by "FormStyle": 0 MDI child, 1 MDI form, 2 normal, 3 stay
    // on top.
    int FormStyle() const { return FFormStyle; }
    // Always empty: nothing in the form writes it.
    QString DataPath() const { return FDataPath; }
    // Area screen: the chosen row (1 to 10), its trimmed data name, whether a row was
    // chosen with F12.
    int iLine() const { return FiLine; }
    QString sShougou() const { return FShogou; }
    bool sSentaku() const { return FSentaku; }
    // The receive folder set by Cloud_Jyusin2.
    QString JDPath() const { return FJDPath; }

    // --- Cloud-share operations ------------------------------------------------------------
    // Each sets its processing type and the area layout of the grid; an empty path ends at
    // once with 1 and no message. Cloud_Sousin sends the data set of the folder to its
    // area, Cloud_Jyusin receives the area's copy over it (or only takes the area when the
    // local copy is current; 5 in copy mode or for a current copy in use), Cloud_Jyusin2
    // receives it into the receive folder (JDPath), Cloud_Kousin / Cloud_Kousin2 set the
    // area not in use / in use. 0 done, 1 not done; the data set is left disconnected.
    // Cloud_Sentaku and Cloud_Sentaku2 run the area screen (0; Cloud_Sentaku2 1 when the
    // area list cannot be read); the caller reads sSentaku, iLine and sShougou.
    int Cloud_Sousin(const QString& SdataPath, const QString& SCaption, int iNinsyou);
    int Cloud_Jyusin(const QString& JdataPath, int iNinsyou, int iCopy);
    int Cloud_Jyusin2(const QString& JdataPath, int iNinsyou);
    int Cloud_Kousin(const QString& SdataPath);
    int Cloud_Kousin2(const QString& SdataPath);
    int Cloud_Sentaku(const QString& SdataPath);
    int Cloud_Sentaku2(const QString& SdataPath);

    // --- Screen operations -----------------------------------------------------------------
    // The captions of the function keys by processing type (below 25: the relay keys;
    // 25 and 26: the area keys).
    void SetFunctionKeyCaptions();
    // Always false: sending to the management-dashboard cloud is not offered.
    bool CloudClassSendStep() { return false; }
    // A grid value as text; a value that cannot be converted gives the empty text.
    static QString VariantToText(const QVariant& AValue);
    // The pause between the steps of a wait window: 0.48 seconds asleep, the windows
    // repainted, nothing else run (TransferStepPause).
    void StepPause();
    // The list sequence of the relay and area screens (types 1, 2, 25, 26; 0 for any other
    // type): -1 when the grid was filled or the sequence refused, 0 when the list request
    // failed. The grid is filled from the per-folder arrays on every way out.
    int StartServerListSequence();
    // Caption, hint and rows from the per-folder arrays; an empty folder empties its row.
    // Nothing changes when the operator group's data list is empty.
    void FillFolderGrid();
    // The area layout of the grid: status column shown, the area captions and widths.
    void SetAreaGridLayout();
    // The focus handler and the drawing of the rows (colours, the focused row's frame,
    // F4 and F5 by row).
    void cxgDt1Tbl1FocusedRecordChanged(int APrevFocusedRecordIndex, int AFocusedRecordIndex);
    void cxgDt1Tbl1CustomDrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    // Whether a window of this program titled ATitle is open.
    static bool ProgramWindowOpen(const QString& ATitle);
    // The list request: 1 when the service answered "000" and the whole list reply was read
    // into Ftp_Add, Ftp_Pass and the per-folder arrays, else 0 after the message (a failed
    // exchange also turns F5 and F12 off; folders read before the failure keep their new
    // values). Relay processing types ask for the relay folders, cloud types for the areas.
    int RequestServerList();
    // The function keys: ESC closes the screen (modal result 2) unless its caption is the
    // bare "ESC:"; F1 opens the help page unless bare; F2, F3, F6 to F8 recompute the
    // captions; F4, F5 and F12 start service operations that are not available yet.
    void ESCClick();
    void F1Click(TxPlButton* ASender);

    // --- Data-list rows (the system database) --------------------------------------------------
    // Reads the operator group's data list into FAllSentakuListRec; the number of rows.
    int ReadDataList();
    // Writes entry AIndex of FAllSentakuListRec back to its data-list row: true when it
    // was written, false after the message of a child row that cannot be found.
    bool UpdateDataListRow(unsigned AIndex);

    // --- Transfers: the backup before a send, the restore after a receive ---------------------
    // Backs the data set of the working folder up into the send work folder with the summary
    // trailer; true when the backup succeeded. The folder's status is "saving" meanwhile and
    // "none" again on every path.
    bool SaveDataForSending(bool AShowMessage);
    // Checks the received backup of the receive work folder against the data set it would
    // replace and restores it; true when the data set was restored (RestoreSW is then set).
    // The previous data set stays as it was whenever the restore does not complete; why is
    // told when AShowMessage, and kept for the receive that ran it otherwise.
    bool RestoreReceivedData(bool AShowMessage);
    // Writes AStatus as the status of the data set in ADataFolder (its per-data ini).
    void WriteDataStatus(const QString& ADataFolder, TBrDataStatus AStatus);

    // --- Sending and receiving a data set ----------------------------------------------------------
    // The interactive send of the data set into the focused relay folder (type 1) or its
    // cloud-share area (type 20): 0 sent, 1 not sent. The work files are deleted and an
    // area taken by the send released on every path that did not complete.
    int SendData();
    // The relay send of the automatic, cash-book and master types (3, 5, 7, 9); true after
    // every outcome, which its messages tell.
    bool SendDataUnattended();
    // The interactive receive from the focused relay folder (type 2) or the cloud-share
    // area (21 over the data set, 22 into the receive folder): 0 received, 1 not.
    int ReceiveData();
    // Takes the area into use without a download (the local copy is current) and stores
    // the service's time: true when the service answered "000".
    bool RequestReceiveCompleted();
    // Steps of the unattended relay processing that do nothing in this system: no request,
    // no file, no change; both answer false.
    bool ReceiveRelayUnattended(int AGroup);
    bool FinishRelayGroup(int AGroup);
    // The operator and computer values sent with the cloud-share requests.
    bool BuildOperatorAndPcNames();
    // Connects the data set of the working folder through the data module (nothing when
    // one is connected) and reads its information; false after the message.
    bool ConnectData();
    // Disconnects the data module's data set; false when that raised.
    bool DisconnectData();

    // --- Requests on the service's stored data ------------------------------------------------
    // Deletes the data of the focused folder or area on the service after the operator's
    // confirmation (the password dialog for an area); always true, the screen shows the
    // outcome.
    bool DeleteServerData();
    // Sets the share state (1 not in use, 2 in use) of area AArea (1 to 10); true when the
    // service answered "000". Exchange failures reach the caller as exceptions.
    bool RequestSetShareState(int AArea, int AState);

    // --- Communication records of a data file (the form's own connection) ----------------------
    bool ReadConsolidationSettings();
    bool WriteConsolidationSettings();
    bool HasApprovedEntries();
    // True reads the data version into itDataVerMajor/Minor1/Minor2; false clears the data
    // file's cloud-share area (11.0.1 and later).
    bool ReadDataVersionOrClearArea(bool ARead);
    bool WriteCloudTime(const QDateTime& ATime) override;
    void EndOperationRecord();
    // The name of the form's own connection for the folder it works on.
    QString OwnDatabaseName() const;

    // --- Comparisons before overwriting ----------------------------------------------------------
    bool CompareDataInfo(const QString& AProcName, const TDataInfomationRec& ASource,
                         const TDataInfomationRec& ATarget);
    bool CompareDataFolders(const QString& AProcName, const QString& ASourceHost, const QString& ASourceFolder,
                            const QString& ATargetFolder);
    bool CompareDataWithFolder(const QString& AProcName, const TDataInfomationRec& ASource,
                               const QString& ATargetFolder);
    // The summary of the data set in ATargetFolder that a source is compared with. Without
    // one there is nothing to compare, and AAnswer is what the comparison gives: false for
    // an empty target path (said to the operator), true for a folder without a data set (a
    // missing folder is made).
    std::optional<TDataInfomationRec> ReadComparisonTarget(const QString& AProcName, const QString& ATargetFolder,
                                                           bool& AAnswer);
    // 1 the operator accepted the overwrite of folder AIndex, 2 nothing differs, -1 declined.
    int ConfirmOverwriteDifferences(int AIndex);
    // The edition label of a data version.
    static QString DataVersionLabel(int AMajor, int AMinor);

    // --- Base-form handlers -------------------------------------------------------------------------
    void FormShow(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;
    void FocusChanged(QWidget* AActiveControl) override;
    // Never refuses the close: reconnects the data set when the data module has none.
    void FormCloseQuery(bool& CanClose);

    // --- Controls ---------------------------------------------------------------------------------
    QWidget* pnlClient = nullptr;
    QLabel* Label1 = nullptr;
    TcxGrid* cxgDt1 = nullptr;
    TcxGridTableView* cxgDt1Tbl1 = nullptr;
    QWidget* pnlBottom = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    // The function keys are the bar's (ESC, F1 to F8, F12).
    TxAnimeProgressDialog* xAnimeProgressDialog1 = nullptr;
    // The style of odd rows of the relay screens (light orange for sends, light blue for
    // receives).
    TcxStyle cxsCxgContentOdd;
    TcxStyle cxsCxgSelectedRow;
    TcxStyle cxsCxgDefault;

    // The grid columns.
    enum TColumn : int {
        colNo = 0,
        colCs = 1,
        colName = 2,
        colYear = 3,
        colPeriod = 4,
        colSendTime = 5,
        colRecvTime = 6,
        colVer = 7,
        colCount = 8
    };

    // --- Per-folder arrays (index 0 to 9 for folder or area 1 to 10) -------------------------------
    TFolderTexts Fol_Name, Data_Name, Kaikei_Nend, Sta_Kikan, End_Kikan, Sta_Kikan2, End_Kikan2, Up_Day, Up_Day2,
        Wp_Day, Dn_Day, Dn_Day2, Pas_Word, Data_Ver, Data_Share, Op_Name, Pc_Name;

    // --- Fields of the transfers ---------------------------------------------------------------------
    TDataSentakuRecArray FAllSentakuListRec;
    std::unique_ptr<TDataInfomation> FDataInfomation;
    TMessageBox* FMessageBox = nullptr;
    QStringList FMessageList;
    bool FDatConnected = false;
    QString _DataBackupFile_2;
    QString HIBPATHDAT;
    QString HCAPTION;
    QString HENTTEXT;
    QString Ftp_Add, Ftp_Pass;
    // The client identifier sent as "sSno": the ClientId of the service settings, read
    // when the form is created.
    QString Sserial;
    bool bRendou = false;
    QString syorimei;
    bool syokisw = false;
    int clsousin = 0;
    int waitsec = 0;
    QDateTime endtime1, endtime2;
    int SyoriG = 0;
    bool RestoreSW = false;
    QString gassanKb, gassanSu;
    bool DisConectyoyaku = false;
    QString FSKubun;
    QString sHizuke, sWHizuke;
    QDateTime tHizuke;
    int itDataVerMajor = 0, itDataVerMinor1 = 0, itDataVerMinor2 = 0;
    QString Verwork;
    TfmTusinSettiPas* fmTusinSettiPas = nullptr;
    QString fOpCode, fOpName, fOpNameM, fPcName, fPcNameM;
    QString sOperetacd, sOperetamei;
    int Value = 0;

    // The form's own connection to a data file (never left open between operations).
    TCommDataFile FDataFile;
    fb::Database& IBDatabaseDAT = FDataFile.IBDatabaseDAT;
    // The operator group's data list as the form reads and writes it.
    TCommDataList FDataList;

private:
    void CreateControls();
    void Guard(const std::function<void()>& AHandler);
    void SetupGrid();
    void ApplyFormStyle();
    // The folder the form works on: SystemDef.IBPATHDAT below 20, HIBPATHDAT otherwise.
    QString WorkFolder() const;
    bool IsCloudStart(const QString& APath, int AProcType);
    void ReleaseFocusedArea();
    void ChooseFocusedArea();
    void RunRelayTransfer();
    // The list check behind its wait window: ACheck under the authentication line, then the
    // list request under AServerStep's, with the pauses between; what either met is told once
    // the window has gone. 1 the list was read, 0 the request failed, -1 ACheck refused.
    int RunListCheck(const QString& AServerStep, const std::function<TStepFailure()>& ACheck);
    // Whether another operator uses the data set of AFolder: refused, or (AAsk) refused
    // unless the operator chooses to go on.
    TStepFailure CheckDataInUse(const QString& AFolder, bool AAsk);
    // The relay processing of ShowDisplay after its checks; the end step is the caller's.
    int RunRelayType(TIShowType AShowType);
    // The unattended relay types (3 to 7, 9, 10) after the list: their job, the send's wait
    // window while it runs, what it met told after it.
    int RunUnattendedRelay();
    // --- What a relay type's job asks of the form -------------------------------------------
    int ConfirmOverwrite(int AIndex) override;
    bool ConfirmMasterOverCashBook() override;
    bool ShowRelayDifferences(int AIndex, bool AQuestion, bool ACompanyDiffers, bool APeriodDiffers) override;
    bool ConfirmRelayReceive() override;
    void SetRelayCaption();
    // Hides the progress dialog (before a failure's message).
    void HideProgress();
    // The list request of ATransfer into the per-folder arrays: its failure, nothing shown (a
    // failed exchange turns F5 and F12 off).
    TStepFailure FetchServerList(TDataTransfer& ATransfer);
    // A send behind its wait window: true when sent. An area taken for the send and not
    // completed is given back at the end.
    bool RunSend(TSendKind AKind, int ANumber);
    // Runs AJob of ATransfer with the send's wait window (cloud or relay lines), shown once
    // the job's first line runs: the form is disabled while it shows, and on every way out
    // the form is enabled again, the window gone and the FTP connection closed. True when
    // every step succeeded.
    bool RunBehindSendWait(TTransferJob& AJob, TDataTransfer& ATransfer, bool ACloud);
    // What a send of kind AKind into folder or area ANumber needs, read now.
    TSendPlan SendPlan(TSendKind AKind, int ANumber);
    // The transfer of one send or receive, with this operator's names and the list's server.
    std::unique_ptr<TDataTransfer> NewTransfer();
    // A transfer step's failure told the operator (the progress dialog hidden first), in the
    // words of the unattended send when AUnattended.
    void ShowTransferFailure(const TTransferFailure& AFailure, bool AUnattended = false);
    // The difference box of a cloud transfer over FMessageList, titled ATitle, with the
    // consent line AAgree: true when the operator agreed and chose OK.
    bool ConfirmNameDifferences(const QString& ATitle, const QString& AAgree);
    // --- What a transfer's job asks of the form ------------------------------------------------
    TStepFailure RefreshServerList(TDataTransfer& ATransfer) override;
    bool ConfirmSendNames() override;
    void KeepServiceTime(const TServiceTime& ATime) override;
    void UploadCompleted(const TSendPlan& APlan, const TUploadCompletion& ACompletion) override;
    void ShowSentFolder(int ANumber) override;
    void HoldEscape(bool AHold) override;
    void DataWorkEnding() override;
    void TransferEnded() override;
    bool RestoreReceived(const QString& ABackupName) override;
    // After a restore the data set keeps its own consolidation settings.
    void KeepConsolidationSettings() override;
    bool ReadRestoreDataList() override;
    void RestoreProgress(const QString& AText) override;
    bool CompareWithDataSet(const TDataInfomationRec& ASource, const QString& ATargetFolder) override;
    bool CompareFolders(const QString& AServer, const QString& ASourceFolder, const QString& ATargetFolder) override;
    void DataSetRestored(const QString& ADataFolder) override;
    // The relay folder's row after a send.
    void ShowSentFolderRow(int ARow);
    // The in-use message of an area held by another operator.
    void ShowAreaInUse(int AIndex);
    // The wait window of the cloud-share checks: shown, its step finished, freed.
    void ShowCloudWait();
    void CloudWaitDone();
    void FreeCloudWait();
    // Why the last restore of a received backup did not complete (none after a restore).
    TStepFailure FRestoreFailure;
    // That window while it is shown: the form's own, freed with it at the latest.
    std::unique_ptr<class TfmWaitMess2> FCloudWait;
    // Runs a cloud receive's steps: a failure is shown as the receive's, and on every path
    // the data set is left disconnected, the wait window closed and the cursor normal.
    int RunCloudReceive(const std::function<int()>& ARun);
    // Cloud_Sentaku and Cloud_Sentaku2: the area screen of type AProcType (25, 26) for the
    // data set of APath.
    int RunAreaScreen(int AProcType, const QString& APath);
    // Cloud_Kousin and Cloud_Kousin2: the share state AState of the data set's area.
    int SetAreaShareState(const QString& APath, int AState);

    bool FPrepare = false;
    int FProcType = 0;
    QStringList FOptions;
    int FFormStyle = 0;
    QString FDataPath;
    QString FJDPath;
    int FiLine = 0;
    QString FShogou;
    bool FSentaku = false;
};

// Registers the form under "BrDataTusin".
void installDataTusinScreen();

// The pause between the steps of a transfer's wait window (tests: none); an empty one
// restores the 0.48 seconds.
void setDataTusinStepPause(std::function<void()> APause);
// The computer name sent with the cloud-share requests (tests: another installation); an
// empty one restores this machine's name.
void setDataTusinComputerName(std::function<QString()> AName);
