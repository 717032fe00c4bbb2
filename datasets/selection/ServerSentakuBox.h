#pragma once
// The shared-drive selection dialog: the data sets of the shared folder of a network drive.

// The selection dialog of the shared data sets on the server, and its replaceable steps.

#include "data/DataInfomation.h"
#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/operations/DataCopyPasteController.h"
#include "datasets/selection/DataListKensaku.h"
#include "datasets/selection/SelectionDialogFrame.h"
#include "datasets/selection/ServerSentakuStatusGate.h"
#include "ui/kit/GridStyles.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class TDataSyosaiInfoBox;
class TInputDlgBox;
class TMessageBox;
class TcxGrid;
class TcxGridBandedTableView;
class TdxCalloutPopup_Modal;
class TfmDataTusin;
class TxAnimeProgressDialog;
class TxComboBox;
class TxPlButton;

// The columns of the shared list. 0 to 10 are hidden and carry the row model; 11 to 19 are
// shown, 20 stays hidden. A column's index is also its Tag.
enum TServerSentakuColumn : int {
    sscRec = 0,       // the row's grid position when it was filled
    sscGassan = 1,    // consolidation kind (10 a child row)
    sscParent = 2,    // index of the entry in the list
    sscChild = 3,     // index of a child within its parent (0 on a main row)
    sscDataVer = 4,   // "major.minor.revision"
    sscKyoyuLock = 5, // always 0
    sscDataLock = 6,  // always 0
    sscUpdateLock = 7,
    sscStatus = 8, // 1 damaged
    sscReadOnly = 9,
    sscNameBlank = 10,
    sscNo = 11,
    sscCode = 12,
    sscCloud = 13,
    sscName = 14,
    sscNendo = 15,
    sscKikan = 16,
    sscPath = 17,
    sscVersion = 18,
    sscKyoyu = 19, // 1 shows the share picture: the data set is taken by an operator
    sscLock = 20,  // hidden
    sscColumnCount = 21
};

// The function keys of the dialog in button order.
enum TServerSentakuKey : std::uint8_t { sskEsc, sskF1, sskF2, sskF3, sskF4, sskF5, sskF6, sskF7, sskF8, sskF12 };

// The cloud-share calls the dialog makes for a cloud-shared copy source: receive it into
// its local folder, mark its area in use, and the folder the receive used. The program's
// link goes through the communication form; tests put a double in its place.
class TServerCloudLink {
public:
    virtual ~TServerCloudLink() = default;
    virtual int Cloud_Jyusin2(const QString& AJdataPath, int AiNinsyou) = 0;
    virtual int Cloud_Kousin(const QString& ASdataPath) = 0;
    virtual QString JDPath() const = 0;
};

// The list printer of the dialog (F8). Until one is installed, printing the shared list
// says that it is not available yet.
class TServerListPrinter {
public:
    virtual ~TServerListPrinter() = default;
    // Prints the entries of AOutput (indexes into AList) as the shared data list.
    virtual void PrintDataList(QWidget* AOwner, const TDataSentakuRecArray& AList, const std::vector<int>& AOutput) = 0;
};
// Puts a printer in place (nullptr: none): the data-selection dialog puts the list printer
// of this library there; tests put their own.
void replaceServerListPrinter(std::shared_ptr<TServerListPrinter> APrinter);

// The mapping of a mounted folder as a network drive ("共有割当"). Answers true when a drive
// was added to the drive table. The drive-mount dialog serves until a test puts its own
// in place (nullptr: the dialog again).
using TDriveMountFunc = std::function<bool(QWidget* AOwner)>;
void replaceDriveMount(TDriveMountFunc AMount);

// A folder as this machine names it, cleaned, for comparing two folders; empty when the
// path names no folder here (an empty path, a drive no longer in the drive table).
QString fnComparableFolder(const QString& APath);

// The rows of a shared list that pass the search conditions, in list order (children go
// with their parent): kind and code kind both equal when both conditions are set; the list
// name contains the condition, both in full width with full-width Latin letters
// upper-cased; the person in charge equal when set; "major.minor" equal to DataVer when
// set; the code begins with the trimmed condition, letter case ignored.
std::vector<int> fnServerDataListFilter(const TDataSentakuRecArray& AList, const TDataKensakuRec& AConditions);

// The dialog "共有データの選択": the operator picks one data set of the shared folder
// (ShareDir at the root of a network drive, one data set per "sv%.4d" folder). It lists
// the network drives of the drive table that carry the shared folder, maps a further one
// on request, shows the data sets of the chosen drive (main rows with their children),
// narrows them by the stored search conditions, sorts them by a clicked header, searches
// by code as the operator types, and hands the chosen folder and name back. On the areas
// of the shared folder it copies one data set over another (F2), adds an area (F4),
// deletes one (F5), shows the details ("情報") and prints the list (F8).
//
// The caller creates it once, sets Drive, writes Prepare, shows it modally and reads
// Drive, DataPath and DataName after the modal result 1. User-interface thread only.
class TServerSentakuOperationView;

class TServerSentakuBox : public TSelectionDialogFrame {
    Q_OBJECT
public:
    explicit TServerSentakuBox(QWidget* AOwner = nullptr);
    ~TServerSentakuBox() override;

    // --- Properties --------------------------------------------------------------------
    bool Prepare() const { return FPrepare; }
    void SetPrepare(bool AValue);
    int ProcType = 0; // kept; no effect
    QString Drive() const { return FDrive; }
    void SetDrive(const QString& AValue) { FDrive = AValue; }
    QString DataPath() const { return FDataPath; }
    QString DataName() const { return FDataName; }

    // --- State for the caller and tests ------------------------------------------------
    QString KyoyuDataPath() const { return FKyoyuDataPath; }
    const QStringList& DriveList() const { return FDriveList; }
    int SortCol() const { return FSortCol; }
    int SortType() const { return FSortType; }
    int FuncMode() const { return FFuncMode; }
    bool Copying() const { return FCopySource.Pending; }
    TxPlButton* KeyButton(TServerSentakuKey AKey) const;
    void SetCloudLink(std::unique_ptr<TServerCloudLink> ALink);

    // --- What the operations' view uses of the dialog ---------------------------------------
    TCopySource& CopySource() { return FCopySource; }
    TDataSentakuListCtl& ListCtl() { return *FDataSentakuList; }
    TDataInfomation& Infomation() { return *FDataInfomation; }
    TServerCloudLink& CloudLink() { return *FCloudLink; }
    // The status checks and marks and the status box; its last information is what a
    // refreshed entry is made from.
    TServerSentakuStatusGate& Gate() { return *FGate; }
    void RefreshDataList();
    void FilterDataList();
    void BuildGrid();
    // Whether a folder lies inside the chosen drive's shared folder.
    bool InsideShare(const QString& APath) const;
    // Makes a data area's folder, only inside a shared folder that is still there.
    bool MakeAreaFolder(const QString& AFolder);
    // The information that a folder of the list (or its drive) is no longer there.
    void ShowFolderGone();
    // The copy source's status cleared and the source forgotten.
    void FreeCopySource();

    // --- Controls ------------------------------------------------------------------------
    TxComboBox* cmbDrive = nullptr;
    TxPlButton* btnMount = nullptr;
    TxPlButton* btnSearchCancel = nullptr;
    TxPlButton* btnSearch = nullptr;
    TxPlButton* btnDataInfo = nullptr;
    TxPlButton* btnListUpdate = nullptr;
    QCheckBox* cboxDataListUpdate = nullptr;
    TxAnimeProgressDialog* xAnimeProgressDialog1 = nullptr;
    TMessageBox* FMessageBox = nullptr;

    // --- Handlers ---------------------------------------------------------------------------
    void btnMountClick();
    void cmbDriveChange();
    void btnListUpdateClick();
    void btnDataInfoClick();
    void btnSearchClick(QObject* ASender);
    void ESCClick();
    void F1Click();
    void F2Click();
    void F4Click();
    void F5Click();
    void F8Click();
    void F12Click();
    void ColumnHeaderClick(int AColumn);
    void UpdateFunctionKeys();
    void cxGridView1KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, bool& AHandled);

    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;
    void ShowingChanged() override;
    void FocusChanged(QWidget* AActiveControl) override;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void CreateControls();
    void SetupGrid();
    void SetHints();
    void MakeDriveList();
    void ReadDataList(TBrKyoyuReadMode AReadMode);
    void FillRow(int ARow, const TDataListRec& AData);
    int ParentRow(int ARow) const;
    void DrawCell(QPainter* ACanvas, struct TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    bool GridActive() const;
    // True while the chosen drive still carries its shared folder.
    bool ShareFolderExists() const;

    // The data operations.
    void CopyPasteData();
    void AddDataArea();
    void DeleteData();
    void PrintDataList();

    bool FPrepare = false;
    int FFuncMode = 0;
    TCopySource FCopySource;
    QString FDataPath;
    QString FDataName;
    QString FDrive;
    QStringList FDriveList;
    QString FKyoyuDataPath;
    TDataKensakuRec FDataKensakuRec;
    TDataKensakuRec FWorkKensakuRec;
    int FSortCol = 0;
    int FSortType = 0;
    int FSelRow = 0;
    QStringList FDirList;

    std::unique_ptr<TServerSentakuOperationView> FOperationView;
    std::unique_ptr<TDataListKensakuBox> FDataListKensakuBox;
    std::unique_ptr<TDataSentakuListCtl> FDataSentakuList;
    std::unique_ptr<TDataInfomation> FDataInfomation;
    std::unique_ptr<TServerSentakuStatusGate> FGate;
    std::unique_ptr<TServerCloudLink> FCloudLink;
    TDataSyosaiInfoBox* FDataSyosaiInfoBox = nullptr; // owned by the dialog
    TInputDlgBox* FInputDlgBox = nullptr;             // created on first use, owned by the dialog
    TcxStyle cxStyleEven;
};
