#pragma once
// The data-selection dialog: the data sets of a data place, chosen, copied, created, saved,
// restored, shared and carried out from one list.

#include "comm/TusinSettei.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/selection/DataListKensaku.h"
#include "datasets/selection/DataSentakuCloudLink.h"
#include "datasets/selection/DataSentakuFuncKeys.h"
#include "datasets/selection/DataSentakuGrid.h"
#include "datasets/selection/DataSentakuStatusGate.h"
#include "datasets/selection/SelectionDialogFrame.h"
#include "ui/BaseForm.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/kit/GridStyles.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TMessageBox;
class TcxGrid;
class TcxGridBandedTableView;
class TdxCalloutPopup_Modal;
class TxAnimeProgressDialog;
class TxPlButton;

// The data-selection dialog "データ選択": the operator picks one data set (a data folder)
// from the data list of the current data place. It is opened by name ("BrDataSenkaku")
// with option lines, shown modally, and hands the chosen folder back in SystemDef
// (IBPATHDAT and IBPATHDAT_Kyoyu; OneTimeDataPath for the processing types that choose
// an empty destination folder). Result of the modal showing: 1 after a selection, 2 when
// cancelled, 3 when the operator confirmed ending the application (processing type 1).
//
// The list shows each data set with its consolidated children, narrowed by the search
// conditions in force and ordered by the column the operator clicked; typing a code
// searches it incrementally. The function keys show by their captions what is available
// for the focused row; every data folder is checked against its status (in use, locked,
// being processed, damaged) before it is selected, and a refused row is brought back into
// line with its folder.
//
// "情報" opens the data-details dialog of the focused row and stores what the operator
// changed there; "検索" and "検索解除" set and clear the search conditions of the list.
// "共有取得" and "共有保管" take a data set of the shared drive into its local working
// folder and store it back; "共有取得" on an empty local row first assigns the row to a
// shared data set chosen in the shared-drive selection dialog.
// On a server the combo "データの場所:" chooses the data place whose list is shown (the
// list is loaded when the combo is left) and "設定" opens the data-place dialog.
// F2 copies the focused data set and pastes it into another row, F3 creates new data in
// an empty row through the new-data screen, F4 releases a shared assignment (stand-alone)
// or adds a data area (server kinds), F5 deletes a data set, F6 saves the focused data set
// into a backup file and F7 restores one into the row, F8 prints the list. On a
// client/server row F3 carries the data set out to this computer's stand-alone list and
// back in, the server row locked while it is out. "ﾃﾞｰﾀ移行" migrates an old data set into
// an empty row with the migration tool of "bin_convert". The cloud control belongs to its
// own screen and is not part of this build: its button stays disabled.
//
// User-interface thread only.
class TDbUpdateBox;
class TDataPlaceBox;
class TDataPlaceChoice;
class TFileOperationBox;
class TFileOperationBoxEx1;
class TDataSyosaiInfoBox;
class TInputDlgBox;
class TServerSentakuBox;
class TDataSentakuOperationView;

class TDataSentakuBox : public TSelectionDialogFrame, public IProcShow {
    Q_OBJECT
public:
    explicit TDataSentakuBox(QWidget* AOwner = nullptr);
    ~TDataSentakuBox() override;

    // --- IProcShow ---------------------------------------------------------------------
    // Modal: prepares the dialog, shows it at the screen centre and returns its modal
    // result; modeless: shows it and returns 1. A form that may not show returns the start
    // check's value at once.
    int ShowDisplay(TIShowType AShowType) override;
    // The option lines "Name=Value": SyoriType, FormStyle, JyokenSet with DataType,
    // CodeType, DataVer, DataVerMajor, DataVerMore, DataVerFullMatch and ManualFree,
    // OnlySA_Syori and OnlySA_BackupPath.
    void SetOptions(const QStringList& AOptions) override;

    // --- Properties --------------------------------------------------------------------
    TdsProcType ProcType() const { return FProcType; }
    // 0 to 5; any other value raises EConvertInfo "処理タイプに範囲外の値が設定されました。".
    void SetProcType(int AValue);
    bool Prepare() const { return FPrepare; }
    // Applies the processing type and initialises the dialog from the stored settings.
    void SetPrepare(bool AValue);
    QString DataPath() const { return FDataPath; }
    QString KyoyuDataPath() const { return FKyoyuDataPath; }
    // The form style the option lines asked for (0 none/MDI child, 1 MDI parent, 2 normal,
    // other stay-on-top).
    int FormStyle() const { return FFormStyle; }
    // The list's search conditions and sort.
    const TDataListOrder& ListOrder() const { return FOrder; }
    int FuncMode() const { return FFuncMode; }

    // While set, no key or mouse-button press reaches the application (a long operation
    // of the dialog runs).
    static bool BusyFlag();
    static void SetBusyFlag(bool AValue);

    // --- Controls ------------------------------------------------------------------------
    QWidget* pnlDataMan = nullptr;
    QComboBox* cmbDataMan = nullptr;
    TxPlButton* btnDataMan = nullptr;
    QCheckBox* cboxKyoyuDataAuto = nullptr;
    TxPlButton* btnDataConvert = nullptr;
    TxPlButton* btnCloudShare = nullptr;
    TxPlButton* btnKyoyuDataUp = nullptr;
    TxPlButton* btnKyoyuDataDown = nullptr;
    TxPlButton* btnSearchCancel = nullptr;
    TxPlButton* btnSearch = nullptr;
    TxPlButton* btnDataInfo = nullptr;
    TxPlButton* btnListUpdate = nullptr;
    TxAnimeProgressDialog* xAnimeProgressDialog1 = nullptr;
    // The status and lock box of the dialog.
    TMessageBox* FMessageBox = nullptr;

    // The button of a key, in TDataSentakuKey order.
    TxPlButton* KeyButton(TDataSentakuKey AKey) const;

    // --- Handlers the keys and tests reach -------------------------------------------------
    void ESCClick();
    void F12Click();
    void btnListUpdateClick();
    // F8: the shown list printed or previewed through the data list's print dialog.
    void DataListPrint();
    void FuncKeySettei();
    // "共有取得" and "共有保管".
    void btnKyoyuDataDownClick();
    void btnKyoyuDataUpClick();
    // The cloud share of the focused data set: its checks, the communication settings and
    // the first send into an empty area, retried through the settings while it fails.
    void btnCloudShareClick();
    // The shared-drive selection dialog (created on first use, owned by the dialog).
    TServerSentakuBox& ServerSentakuBox();
    // The data place whose list is shown (server kinds).
    const TDataPlaceChoice& DataPlace() const { return *FDataPlace; }
    // The details and search dialogs once they were opened (nullptr before).
    TDataSyosaiInfoBox* DataSyosaiInfoBox() const { return FDataSyosaiInfoBox; }
    TDataListKensakuBox* DataListKensakuBox() const { return FDataListKensakuBox.get(); }

    // --- Base-form handlers ----------------------------------------------------------------
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;
    void ShowingChanged() override;
    void FocusChanged(QWidget* AActiveControl) override;
    void done(int r) override;

    // --- Row model ----------------------------------------------------------------------
    // The list's rows as the grid shows them.
    TDataSentakuGrid& Grid() { return *FGrid; }
    const TDataSentakuGrid& Grid() const { return *FGrid; }

    // --- The status gate -------------------------------------------------------------------
    // 1 data present, 0 no data in the folder, -1 refused, -2 empty path (type 3), -3
    // damaged. An empty path raises for the other types.
    int CheckDataFolder(const QString& APath);
    // The status checks and marks, the target check and comparison, and the status box.
    TDataSentakuStatusGate& Gate() { return *FGate; }

    // --- Refreshing rows -------------------------------------------------------------------
    void DataListRefresh(int ARow);

    // --- What the operations' view uses of the dialog ---------------------------------------
    TCopySource& CopySource() { return FCopySource; }
    TDataSentakuListCtl& ListCtl() { return *FDataSentakuList; }
    TDataInfomation& Infomation() { return *FDataInfomation; }
    // The seams of operations built with their own screens.
    void NotAvailable(const QString& AWhat);
    // The list loaded again, ATopRow at the top, the row of AData focused.
    void ReloadAndLocate(int ATopRow, const TDataListRec& AData);

    // --- Copying, creating and deleting data sets --------------------------------------------
    // F2: with a copy pending the focused row receives it, otherwise the focused data set
    // becomes the copy source.
    void F2Click();
    // F4: the shared assignment released (stand-alone) or a data area added (server kinds).
    void F4Click();
    // A new, empty data area in the data place (server kinds); always true.
    bool DataRyoikiTuika();

    // --- Saving, restoring, carrying out and in -------------------------------------------
    // The operations' view: the dialog's parts of every operation; it runs the save and the
    // restore, and the controllers of the others run on it.
    TDataSentakuOperationView& OperationView() { return *FOperationView; }
    // The area screen the cloud share's settings run (empty: the communication form's).
    TCloudAreaScreen CloudAreaScreen;
    TfrmTusinSettei* CloudShareSettei() const { return FCloudShareSettei; }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // --- Handlers of the buttons, the combo and the list ----------------------------------
    // F1 shows the help.
    void F1Click();
    // F3 on a consolidated row in stand-alone use: a distributed child data set added.
    void AddBunsanData();
    // The details of the focused row (button "情報").
    void btnDataInfoClick();
    // "検索" (ASender btnSearch) opens the search conditions; "検索解除" (btnSearchCancel)
    // clears the conditions in force.
    void btnSearchClick(QObject* ASender);
    // The data place (server kinds): a change of the combo's selection disables the list
    // and the search until the combo is left; leaving it loads the chosen place's list;
    // "設定" edits the places and falls back to place 0 when the chosen one was released.
    void cmbDataManChange();
    void cmbDataManExit();
    void btnDataManClick();
    // The incremental search's key handling (AText: the character typed).
    void cxGridView1KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, bool& AHandled);
    // "ﾃﾞｰﾀ移行": the old data set that the migration tool exports is converted into the
    // focused empty row's folder; the tool runs before and after the conversion. A failed
    // conversion or finishing run leaves no folder (unless the row lies on the shared drive).
    void btnDataConvertClick();

    void CreateControls();
    void GamenSettei();
    void HintSettei();
    void SetupGrid();
    void ApplyFormStyle();
    void ClearSelection();
    void WritePaths();
    void Accept();
    void FormCloseQuery(bool& ACanClose);
    // The save or restore of the row chosen in processing type 5.
    void OnlySASyori();
    // The automatic sharing around a selection of processing type 5: "download" fetches
    // a stored shared row silently, "upload" puts a taken one back; 1 when nothing was to
    // be done, otherwise the fetch's or put's result.
    int AutoKyoyuSyori(const QString& AKind);

    // The list.
    int DataListLoad();
    void DataListFilter();
    void ZenkaiDataLocate();
    void ColumnHeaderClick(int AColumn);
    void DrawCell(QPainter* ACanvas, struct TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);

    // Refreshing.
    void LockColumnClick(int ARow);

    // State.
    QStringList FOptions;
    bool FPrepare = false;
    TdsProcType FProcType = dsptStartCall;
    int FFormStyle = 0;
    int FFuncMode = 0;
    // The copy source; after a restore's comparison its entry is the arriving backup's
    // identity.
    TCopySource FCopySource;
    TInputDlgBox* FInputDlgBox = nullptr; // created on first use, owned by the dialog
    QString FDataPath;
    QString FKyoyuDataPath;
    QString FZenkaiDataPath;
    bool FZenkaiDataLocateFlg = true;
    TDataListOrder FOrder;
    bool FEscCloseFlg = false;
    // The list of the chosen place has no entry: nothing of it can be printed or chosen.
    bool FDataPlaceEmpty = false;
    std::unique_ptr<TDataPlaceChoice> FDataPlace;
    int FOnlySA_Syori = 0;
    QString FOnlySA_BackupPath;
    int FBackup_KyoyuDataAutoCopy = 0;

    // Objects of the dialog.
    std::unique_ptr<TDataSentakuOperationView> FOperationView;
    std::unique_ptr<TDataListKensakuBox> FDataListKensakuBox;
    std::unique_ptr<TDataSentakuListCtl> FDataSentakuList;
    std::unique_ptr<TDataInfomation> FDataInfomation;
    std::unique_ptr<TDataSentakuStatusGate> FGate;
    std::unique_ptr<TDataSentakuGrid> FGrid;
    TDbUpdateBox* FDbUpdateBox = nullptr;             // created on first use, owned by the dialog
    TDataSyosaiInfoBox* FDataSyosaiInfoBox = nullptr; // created on first use, owned by the dialog
    TServerSentakuBox* FServerSentakuBox = nullptr;   // created on first use, owned by the dialog
    TcxStyle cxStylemeisaiEvenDef;

    // Saving and restoring.
    // The communication settings of the cloud share, made on first use and kept hidden.
    TfrmTusinSettei* FCloudShareSettei = nullptr;
};

// Registers the dialog under "BrDataSenkaku" in the registry of screens by name. The
// program calls it once at start-up.
void installDataSelectionScreen();
