// The shared-drive selection dialog: its creation, the drive list, reading and rebuilding
// the shared list, the filter, the grid, sorting, the function keys, the selection, the
// incremental search and the search conditions.
#include "datasets/selection/ServerSentakuBox.h"
#include "ui/kit/GridResources.h"

#include "comm/DataTusinForm.h"
#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "datasets/lists/DataListFilter.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/lists/ServerDataListRecord.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "datasets/selection/DriveMountBox.h"
#include "datasets/selection/HintMemo.h"
#include "datasets/selection/SentakuListColumns.h"
#include "datasets/selection/ServerSentakuOperationView.h"
#include "platform/DriveTable.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/FormModalResult.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/EditRepository.h"
#include "ui/kit/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// The cloud column 50 wide, the folder 194, the lock column hidden.
const TSentakuColumns kColumns = fnSentakuListColumns(50, 194, false);

// These checks tie the dialog's column numbers to the shared column table. The shared setup, sort
// and drawing helpers can then address the same columns. Renumbering either enumeration stops the
// build here instead of mixing up the grid.
static_assert(int{sscNo} == slcNo && int{sscStatus} == slcStatus && int{sscUpdateLock} == slcUpdateLock &&
              int{sscLock} == slcLock && int{sscColumnCount} == slcColumnCount);
// The hidden bookkeeping columns (record number, kind, parent index, child index) must keep the
// shared record-column numbers as well.
static_assert(int{sscRec} == srcRec && int{sscGassan} == srcKind && int{sscParent} == srcParent &&
              int{sscChild} == srcChild);

// F12Click compares the chosen row's name against these two area names. It refuses the row when
// the name matches one of them and the folder is in use.
const QString& kAkiRyoiki = dlparts::emptyAreaName();
const QString& kAtarashiiRyoiki = dlparts::newAreaName();

// This is the grid hint for the select mode. UpdateFunctionKeys puts it back, or replaces it with
// the no-drive or empty-list hint, or with kPasteHint while a copy is pending.
const QString kSelectHint = QStringLiteral(
    u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n"
    u"［共有］欄にｱｲｺﾝが付いているﾃﾞｰﾀは他のｵﾍﾟﾚｰﾀが使用しているため取得できません。\r\n"
    u"［F4］で新規にﾃﾞｰﾀ領域を作成できます。\r\n"
    u"行を選択すると［ﾃﾞｰﾀ選択］に戻ります。「新しい領域」行への新規ﾃﾞｰﾀ作成や、共有ﾃﾞｰﾀのﾌﾗｯｼｭﾒﾓﾘなどへの保存は［ﾃﾞｰﾀ"
    u"選択］で行います。");
const QString kPasteHint =
    QStringLiteral(u"貼り付け先を選択して［F2］を押します。|貼り付け先を選択して［F2］を押します。\r\n"
                   u"ｺﾋﾟｰ処理を中断する場合は［ESC］を押します。");

// Both arrays are indexed by TServerSentakuKey, from ESC at 0 to F12 at 9, so their order must
// follow that enumeration. UpdateFunctionKeys shows the bare caption of kBareCaptions for any key
// that offers nothing in the current state.
const std::array<const char16_t*, 10> kFullCaptions = {u"ESC:ｷｬﾝｾﾙ",   u"F1:ヘルプ",   u"F2:コピー", u"F3:",
                                                       u"F4:領域追加", u"F5:ﾃﾞｰﾀ削除", u"F6:",       u"F7:",
                                                       u"F8:印刷",     u"F12:選択"};
const std::array<const char*, 10> kBareCaptions = {
    "ESC:", "F1:", "F2:", "F3:", "F4:", "F5:", "F6:", "F7:", "F8:", "F12:"};

// This is a function-local static, so the hook exists before its first use. While it is empty,
// btnMountClick runs TDriveMountBox instead.
TDriveMountFunc& driveMount()
{
    static TDriveMountFunc mount;
    return mount;
}

// The program's cloud link: the communication form, created with the dialog.
class TDataTusinCloudLink : public TServerCloudLink {
public:
    // The communication form is created with AOwner as its parent, so the owner deletes it and
    // this link never does.
    explicit TDataTusinCloudLink(QWidget* AOwner) : FForm(new TfmDataTusin(AOwner)) {}
    int Cloud_Jyusin2(const QString& AJdataPath, int AiNinsyou) override
    {
        return FForm->Cloud_Jyusin2(AJdataPath, AiNinsyou);
    }
    int Cloud_Kousin(const QString& ASdataPath) override { return FForm->Cloud_Kousin(ASdataPath); }
    QString JDPath() const override { return FForm->JDPath(); }

private:
    TfmDataTusin* FForm; // owned by the dialog
};

// Converts to full width and then upper-cases. Half-width and full-width forms, and lower-case and
// upper-case forms, then compare alike in the name filter.
QString fullWidthUpper(const QString& AText) { return fnUpperCaseZenkaku(fnLCMapString(LCMAP_FULLWIDTH, AText)); }

} // namespace

// An empty function brings back the default mount dialog.
void replaceDriveMount(TDriveMountFunc AMount) { driveMount() = std::move(AMount); }

// Returns the indexes into AList of the entries that pass every condition that is set. A condition
// left at zero or empty lets every entry through. For the version, VerMajor 3 and VerMinor 1 make
// "3.1", which must equal DataVer exactly. For the code, the entry code is brought to the typed
// code's width and upper-cased before the compare.
std::vector<int> fnServerDataListFilter(const TDataSentakuRecArray& AList, const TDataKensakuRec& C)
{
    std::vector<int> out;
    const QString name = C.DataName.isEmpty() ? QString() : fullWidthUpper(C.DataName);
    const QString code = C.DataCode.trimmed().toUpper();
    for (std::size_t i = 0; i < AList.size(); ++i) {
        const TDataListRec& e = AList[i].Data;
        // The type and code kinds filter only when both are non-zero. Each pair is joined as text:
        // DataType 1 with CodeType 2 gives "12", which is compared with DataKbn and CodeKbn joined
        // the same way.
        if (C.DataType != 0 && C.CodeType != 0 &&
            QStringLiteral("%1%2").arg(C.DataType).arg(C.CodeType) !=
                QStringLiteral("%1%2").arg(e.DataKbn).arg(e.CodeKbn))
            continue;
        if (!name.isEmpty() && !fullWidthUpper(e.DataListName).contains(name))
            continue;
        if (C.Tanto != 0 && C.Tanto != e.Tanto)
            continue;
        if (!C.DataVer.isEmpty() && C.DataVer != QStringLiteral("%1.%2").arg(e.VerMajor).arg(e.VerMinor))
            continue;
        if (!code.isEmpty() && fnPadRightWidth(e.DataCode, static_cast<int>(code.size()), false).toUpper() != code)
            continue;
        out.push_back(static_cast<int>(i));
    }
    return out;
}

// --- Creation ---------------------------------------------------------------------------------

TServerSentakuBox::TServerSentakuBox(QWidget* AOwner)
    : TSelectionDialogFrame(AOwner), FOperationView(std::make_unique<TServerSentakuOperationView>(*this))
{
    // The body's order matters. FGate keeps references to the message box, the progress dialog and
    // FDataInfomation, so all three must exist before it. The controls must exist before
    // CreateSearch and SetupGrid use them.
    RunFormCreate([this] {
        CreateControls();
        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        HelpFile = QStringLiteral("kyoyudata.html");
        FDataListKensakuBox = std::make_unique<TDataListKensakuBox>(this);
        FDataListKensakuBox->ProcType = 1;
        FDataSentakuList = std::make_unique<TDataSentakuListCtl>();
        FDataSentakuList->SetAppType(AppConType);
        FDataSentakuList->SetDataListMode(brdlKyoyuList);
        FDataInfomation = std::make_unique<TDataInfomation>();
        FDataInfomation->AppType = AppConType;
        FMessageBox = new TMessageBox(this);
        FDataSyosaiInfoBox = new TDataSyosaiInfoBox(this);
        xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
        FGate =
            std::make_unique<TServerSentakuStatusGate>(*this, *FMessageBox, *xAnimeProgressDialog1, *FDataInfomation);
        FCloudLink = std::make_unique<TDataTusinCloudLink>(this);
        // The incremental search reads each row's code text through the first lambda. It refreshes
        // the function keys through the second.
        CreateSearch(
            sscNo, sscCode, [this](int ARow) { return FRows.Text(ARow, sscCode); }, [this] { UpdateFunctionKeys(); });
        cxStyleEven.Name = QStringLiteral("cxStyleEven");
        cxStyleEven.Color = DefClientColor2;
        SetupGrid();
        // Without DM, or without cloud sharing, the cloud column is hidden and its width goes to
        // the name column. A 50-wide cloud column therefore makes the name column 50 wider, and
        // the row keeps its width.
        if (!DM || !DM->IsCloudShare(false)) {
            TcxGridColumn* cloud = cxGridView1->Column(sscCloud);
            TcxGridColumn* name = cxGridView1->Column(sscName);
            cloud->SetVisible(false);
            name->SetWidth(name->Width() + cloud->Width());
        }
        InitFlg = true;
    });
}

TServerSentakuBox::~TServerSentakuBox() = default;

void TServerSentakuBox::CreateControls()
{
    CreateTopPanel(QStringLiteral("ServerSentakuBox"), QStringLiteral(u"共有データの選択"));
    auto* lblDrive = new QLabel(QStringLiteral(u"共有ドライブ:"), pnlClient);
    lblDrive->setGeometry(8, 8, 90, 20);
    cmbDrive = new TxComboBox(pnlClient);
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    cmbDrive->setGeometry(100, 4, 260, 24);
    cboxDataListUpdate = new TxCheckBox(QStringLiteral(u"データリストを自動更新する"), pnlClient);
    cboxDataListUpdate->setObjectName(QStringLiteral("cboxDataListUpdate"));
    cboxDataListUpdate->setGeometry(8, 34, 300, 20);
    // Five buttons are placed 67 apart, starting from 992 − 8 − 6 × 67 = 582. Mount sits at 582,
    // search cancel at 649, search at 716, info at 783 and update at 850.
    int left = 992 - 8 - 6 * 67;
    btnMount = TopButton("btnMount", QStringLiteral(u"共有割当"), left);
    btnSearchCancel = TopButton("btnSearchCancel", QStringLiteral(u"検索解除"), left += 67);
    btnSearch = TopButton("btnSearch", QStringLiteral(u"検索"), left += 67);
    btnDataInfo = TopButton("btnDataInfo", QStringLiteral(u"情報"), left += 67);
    btnListUpdate = TopButton("btnListUpdate", QStringLiteral(u"更新"), left += 67);
    // The cancel button stays enabled only while search conditions are in use. SetPrepare and
    // btnSearchClick switch it.
    btnSearchCancel->setEnabled(false);

    // Every caption starts in its full form. F2 to F7 are then set bare until UpdateFunctionKeys
    // decides them.
    std::array<QString, 10> captions;
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = QString::fromUtf16(kFullCaptions[i]);
    // F2 to F7 start bare; the keys' states set them.
    for (std::size_t i : {2, 3, 4, 5, 6, 7})
        captions[i] = QString::fromLatin1(kBareCaptions[i]);
    CreateListAndKeys(captions, true);

    // Every handler runs inside Guard. F3, F6 and F7 get no click handler here.
    connect(ESC, &QAbstractButton::clicked, this, [this] { Guard([this] { ESCClick(); }); });
    connect(F1, &QAbstractButton::clicked, this, [this] { Guard([this] { F1Click(); }); });
    connect(F2, &QAbstractButton::clicked, this, [this] { Guard([this] { F2Click(); }); });
    connect(F4, &QAbstractButton::clicked, this, [this] { Guard([this] { F4Click(); }); });
    connect(F5, &QAbstractButton::clicked, this, [this] { Guard([this] { F5Click(); }); });
    connect(F8, &QAbstractButton::clicked, this, [this] { Guard([this] { F8Click(); }); });
    connect(F12, &QAbstractButton::clicked, this, [this] { Guard([this] { F12Click(); }); });
    connect(btnMount, &QAbstractButton::clicked, this, [this] { Guard([this] { btnMountClick(); }); });
    connect(btnListUpdate, &QAbstractButton::clicked, this, [this] { Guard([this] { btnListUpdateClick(); }); });
    connect(btnDataInfo, &QAbstractButton::clicked, this, [this] { Guard([this] { btnDataInfoClick(); }); });
    connect(btnSearch, &QAbstractButton::clicked, this, [this] { Guard([this] { btnSearchClick(btnSearch); }); });
    connect(btnSearchCancel, &QAbstractButton::clicked, this,
            [this] { Guard([this] { btnSearchClick(btnSearchCancel); }); });
    connect(cmbDrive, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int) { Guard([this] { cmbDriveChange(); }); });
    // The setting is written straight from the box. SetPrepare and cmbDriveChange read it to
    // decide whether to rebuild the list from the folders after reading it.
    connect(cboxDataListUpdate, &QCheckBox::clicked, this,
            [](bool AChecked) { SystemDef.KyoyuListKousin = AChecked ? 1 : 0; });
}

void TServerSentakuBox::SetupGrid()
{
    TcxGridBandedTableView* v = cxGridView1;
    v->BeginUpdate();
    // The hidden band returned here is the one SetUpListLook works on.
    TcxGridBand* hidden = SetupSentakuListColumns(v, kColumns);
    if (DM) {
        v->Column(sscCloud)->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Image_CloudShare);
        // The share picture marks a data set taken by an operator (1); the data list's own
        // item shows it on a stored copy (0), so this list has the item the other way round.
        TEditProperties kyoyu = gridResources().cxEditRepository1.cxEditRepo_Image_Kyouyu.Properties;
        // This changes a copy of the shared item's properties, so the data list's own item keeps
        // its mapping. The new item is parented to the dialog, so it is deleted with the dialog.
        kyoyu.ImageItems = {{0, 0}, {1, 1}};
        auto* taken = new TEditRepositoryItem(QStringLiteral("cxEditRepo_Image_KyouyuTaken"), kyoyu);
        taken->setParent(this);
        v->Column(sscKyoyu)->SetRepositoryItem(taken);
    }
    SetUpListLook(hidden);
    v->Column(sscLock)->SetVisible(false);
    v->Styles.UseOddEvenStyles = true;
    v->Styles.ContentEven = &cxStyleRepoDef.cxStyleMeisaiOdd;
    v->Styles.ContentOdd = &cxStyleRepoDef.cxStyleMeisaiZenki;
    // Hooks three handlers: cell drawing through DrawCell, header clicks through
    // ColumnHeaderClick, and focused-row changes through UpdateFunctionKeys.
    ConnectListHandlers([this](QPainter* c, TcxGridTableDataCellViewInfo* vi, bool& done) { DrawCell(c, vi, done); },
                        [this](int AColumn) { ColumnHeaderClick(AColumn); }, [this] { UpdateFunctionKeys(); });
    v->EndUpdate();
}

// The key enumeration value is used directly as the button index.
TxPlButton* TServerSentakuBox::KeyButton(TServerSentakuKey AKey) const { return ButtonAt(AKey); }

// Replaces the communication-form link that the constructor created.
void TServerSentakuBox::SetCloudLink(std::unique_ptr<TServerCloudLink> ALink) { FCloudLink = std::move(ALink); }

// --- Messages ---------------------------------------------------------------------------------

// --- Prepare and the drive list -----------------------------------------------------------------

void TServerSentakuBox::SetPrepare(bool AValue)
{
    // Resets the dialog for a new showing. FDrive is not cleared, so MakeDriveList chooses the
    // same drive again when it is still listed.
    FPrepare = AValue;
    // 1. and 2.
    SetHints();
    FDataPath.clear();
    FDataName.clear();
    FCopySource.Path.clear();
    FKyoyuDataPath.clear();
    FCopySource.Pending = false;
    // 3.
    FDataListKensakuBox->ProcType = 1;
    FDataListKensakuBox->InitRecord(FDataKensakuRec);
    FDataListKensakuBox->SelectRecord(FDataKensakuRec);
    // Searches run on the working copy. The stored record keeps its conditions even when JyokenUse
    // is 0, so the search dialog can offer them again.
    FWorkKensakuRec = FDataKensakuRec;
    if (FWorkKensakuRec.JyokenUse == 0)
        FWorkKensakuRec.ClearConditions();
    // 4.
    FSortCol = FDataKensakuRec.SortCol;
    // Any non-zero stored sort type counts as descending (1).
    FSortType = FDataKensakuRec.SortType != 0 ? 1 : 0;
    // A stored No column, or a column that does not sort, falls back to the folder column
    // ascending. For example, a stored SortCol of sscNo becomes sscPath with type 0.
    if (FSortCol == sscNo || !fnSentakuColumnSortable(FSortCol, false)) {
        FSortCol = sscPath;
        FSortType = 0;
    }
    // 5. to 7.
    btnSearchCancel->setEnabled(FDataKensakuRec.JyokenUse == 1);
    // MakeDriveList sets FKyoyuDataPath, which the check below depends on, so it must run first.
    MakeDriveList();
    {
        const QSignalBlocker block(cboxDataListUpdate);
        cboxDataListUpdate->setChecked(SystemDef.KyoyuListKousin != 0);
    }
    // 8.
    if (FKyoyuDataPath.isEmpty()) {
        ClearGridRecords(cxGridView1, false);
        FRows.List().clear();
        FRows.Output().clear();
    } else {
        // The stored list is shown first. A rebuild from the folders follows when auto-update is
        // on or when the stored list came back empty.
        ReadDataList(brrmDataBase);
        BuildGrid();
        if (SystemDef.KyoyuListKousin == 1 || FRows.Count() == 0)
            RefreshDataList();
    }
    FirstTimeFlg = false;
    UpdateFunctionKeys();
}

void TServerSentakuBox::MakeDriveList()
{
    // The blocker keeps cmbDriveChange from reading a list while items are cleared and added.
    const QSignalBlocker block(cmbDrive);
    // 1.
    cmbDrive->clear();
    FDriveList.clear();
    // 2. The network drives of the drive table whose root holds the shared folder.
    const platform::DriveTable table = platform::DriveTable::load();
    // Sorting by letter fixes the combo order. FDriveList is filled in the same loop, so index i
    // of the combo is FDriveList[i].
    std::vector<platform::Drive> drives = table.drives();
    std::sort(drives.begin(), drives.end(),
              [](const platform::Drive& a, const platform::Drive& b) { return a.letter < b.letter; });
    for (const platform::Drive& d : drives) {
        if (!d.network)
            continue;
        const QString letter(d.letter);
        // Only network drives whose mounted folder holds a PrdShareDir directory are listed.
        if (!QFileInfo(QDir(d.folder).filePath(PrdShareDir)).isDir())
            continue;
        // The place as this machine reaches it, the mounted folder; the letter is the name
        // under which the lists record the share.
        cmbDrive->addItem(letter + QStringLiteral(": ") + QDir::toNativeSeparators(d.folder));
        FDriveList << letter;
    }
    // 3.
    if (!FDriveList.isEmpty()) {
        // The earlier drive is chosen again if it is still listed, compared trimmed and without
        // regard to case; otherwise the first drive is chosen. For example, FDrive "z" with drives
        // E and Z gives index 1, so FDrive becomes "Z" and the path becomes "Z:\" followed by
        // PrdShareDir.
        int at = 0;
        for (int i = 0; i < FDriveList.size(); ++i)
            if (FDriveList[i].compare(FDrive.trimmed(), Qt::CaseInsensitive) == 0)
                at = i;
        cmbDrive->setCurrentIndex(at);
        FDrive = FDriveList[at];
        FKyoyuDataPath = QStringLiteral("%1:\\%2").arg(FDrive, PrdShareDir);
    } else {
        // 4.
        cmbDrive->addItem(QStringLiteral(u"[%1]が見つかりません").arg(PrdShareDir));
        // An empty letter keeps FDriveList aligned with the single placeholder item.
        // cmbDriveChange ignores an empty letter.
        FDriveList << QString();
        cmbDrive->setCurrentIndex(0);
        FDrive.clear();
        FKyoyuDataPath.clear();
    }
}

void TServerSentakuBox::btnMountClick()
{
    bool mapped = false;
    try {
        // A throwing mount call shows the message below and counts as not mapped.
        mapped = driveMount() ? driveMount()(this) : TDriveMountBox::Run(this);
    } catch (const std::exception&) {
        fnShowOperationMessage(2, {QStringLiteral(u"ネットワークドライブの割り当てAPIの呼び出しに失敗しました。"),
                                   QStringLiteral(u"OSの機能からネットワークドライブの割り当てを行って下さい。")});
        mapped = false;
    }
    // After a mapping, the drives are listed again. A found share is rebuilt from its folders;
    // otherwise the grid is rebuilt from the rows already held.
    if (mapped) {
        MakeDriveList();
        if (!FKyoyuDataPath.isEmpty())
            RefreshDataList();
        else
            BuildGrid();
    }
    // Brings the dialog back to the front after the mount step, then refreshes the keys.
    pcForceForeground(this);
    UpdateFunctionKeys();
}

void TServerSentakuBox::cmbDriveChange()
{
    const int at = cmbDrive->currentIndex();
    // An index outside FDriveList gives an empty letter. An empty letter, or the drive already
    // chosen, triggers no reading.
    const QString letter = at >= 0 && at < FDriveList.size() ? FDriveList[at] : QString();
    if (letter != FDrive && !letter.isEmpty()) {
        FDrive = letter;
        FKyoyuDataPath = QStringLiteral("%1:\\%2").arg(FDrive, PrdShareDir);
        ReadDataList(brrmDataBase);
        BuildGrid();
        if (SystemDef.KyoyuListKousin == 1 || FRows.Count() == 0)
            RefreshDataList();
    }
    UpdateFunctionKeys();
}

// --- The list -------------------------------------------------------------------------------------

void TServerSentakuBox::ReadDataList(TBrKyoyuReadMode AReadMode)
{
    // 1. and 2.
    FDataSentakuList->SetAppType(AppConType);
    // Reads in the given mode into the list control. The sort field comes from FSortCol and the
    // direction from FSortType, so every read returns rows in the current sort order. FRows then
    // takes copies of the control's parent and child lists.
    FDataSentakuList->ServerExecute(AReadMode, FKyoyuDataPath, fnSortFieldOfColumn(FSortCol),
                                    FSortType == 1 ? brstDesc : brstAsc, QString());
    FRows.List() = FDataSentakuList->ItemList();
    FRows.Children() = FDataSentakuList->ItemChildList();
    // 3. The rebuild from the folders writes each row found back to the shared lists.
    if (AReadMode == brrmDir) {
        FRows.Children().clear();
        for (TDataSentakuRec& item : FRows.List()) {
            // CheckDataStatus must run before fnServerEntryFromInfo, because that call reads the
            // LastInfomation the check has just filled.
            const bool hason = FGate->CheckDataStatus(item.Data.DataPath, false, false) == brdsHason;
            fnServerEntryFromInfo(item.Data, FGate->LastInfomation());
            item.Data.Data_Status = hason ? brdbHason : brdbOK;
            fnWriteServerListRow(*FDataSentakuList, item.Data);
            for (int k = 0; k < static_cast<int>(item.ChildData.size()); ++k) {
                TDataListRec& child = item.ChildData[static_cast<std::size_t>(k)];
                const bool childHason = FGate->CheckDataStatus(child.DataPath, false, false) == brdsHason;
                fnServerEntryFromInfo(child, FGate->LastInfomation());
                child.Data_Status = childHason ? brdbHason : brdbOK;
                // Each child takes its parent's Rec, a 1-based RowNo and kind 10. Kind 10 is what
                // ParentRow, F12Click and UpdateFunctionKeys treat as a child row.
                child.Rec = item.Data.Rec;
                child.RowNo = k + 1;
                child.GassanDataKbn = 10;
                fnWriteServerListRow(*FDataSentakuList, child);
                FRows.Children().push_back(child);
            }
            // The count is set to the number of children actually written, and BuildGrid shows at
            // most this many.
            item.ChildDataCnt = static_cast<int>(item.ChildData.size());
        }
    }
    // 4.
    FilterDataList();
}

void TServerSentakuBox::ShowFolderGone()
{
    fnShowOperationMessage(
        2,
        {QStringLiteral(u"共有サーバーが起動していない、接続が切断されている または "
                        u"共有サーバー上のデータ領域が削除された可能性があります。"),
         QStringLiteral(u"共有サーバーが起動している場合は [更新]ボタンを押しデータリストの再作成を行って下さい。")});
}

void TServerSentakuBox::RefreshDataList()
{
    // A drive whose shared folder has gone since it was chosen is not rebuilt from its
    // folders: that would empty the stored list of every workstation. The drive list is
    // made again instead, as on opening: another drive that carries the shared folder takes
    // its place, or none is chosen and the list stays empty.
    if (!FKyoyuDataPath.isEmpty() && !ShareFolderExists()) {
        if (FCopySource.Pending) {
            FCopySource.Pending = false;
            FreeCopySource();
        }
        MakeDriveList();
        if (FKyoyuDataPath.isEmpty()) {
            ClearGridRecords(cxGridView1, false);
            FRows.List().clear();
            FRows.Children().clear();
            FRows.Output().clear();
            return;
        }
    }
    // The folder read writes each row back to the shared lists. The second read, from the stored
    // list, then shows what was written, in the current sort order.
    ReadDataList(brrmDir);
    BuildGrid();
    ReadDataList(brrmDataBase);
    BuildGrid();
}

void TServerSentakuBox::FilterDataList() { FRows.Output() = fnServerDataListFilter(FRows.List(), FWorkKensakuRec); }

// --- The grid -------------------------------------------------------------------------------------

int TServerSentakuBox::ParentRow(int ARow) const
{
    // A row whose kind is not 10 is its own parent row. For a child, this returns the first
    // non-child row with the same parent list index, or the child's own row when none has it.
    if (FRows.Value(ARow, sscGassan) != 10)
        return ARow;
    const int parent = FRows.Value(ARow, sscParent);
    for (int i = 0; i < FRows.Count(); ++i)
        if (FRows.Value(i, sscGassan) != 10 && FRows.Value(i, sscParent) == parent)
            return i;
    return ARow;
}

// Writes one entry into a grid row. Both lock flags start at 0, and No is the row number plus one;
// BuildGrid overwrites No with 0 on child rows. The version shows as major.minor.revision, for
// example "2.1.5". The shared column gets 1 only when fnSharedDataStatus returns brksExec.
void TServerSentakuBox::FillRow(int ARow, const TDataListRec& E)
{
    TcxGridDataController* dc = cxGridView1->DataController();
    dc->SetValue(ARow, sscGassan, static_cast<int>(E.GassanDataKbn));
    dc->SetValue(ARow, sscChild, 0);
    dc->SetValue(ARow, sscDataVer, QStringLiteral("%1.%2.%3").arg(E.VerMajor).arg(E.VerMinor).arg(E.VerRevision));
    dc->SetValue(ARow, sscKyoyuLock, 0);
    dc->SetValue(ARow, sscDataLock, 0);
    dc->SetValue(ARow, sscUpdateLock, E.UpdateLock);
    dc->SetValue(ARow, sscStatus, static_cast<int>(E.Data_Status));
    dc->SetValue(ARow, sscReadOnly, E.ReadOnly);
    // Set to 1 when the display name is empty after fnTrimWide.
    dc->SetValue(ARow, sscNameBlank, fnTrimWide(E.Display_DataListName).isEmpty() ? 1 : 0);
    dc->SetValue(ARow, sscNo, ARow + 1);
    dc->SetValue(ARow, sscCode, E.DataCode);
    dc->SetValue(ARow, sscCloud, static_cast<int>(E.CloudShare));
    dc->SetValue(ARow, sscName, E.Display_DataListName);
    dc->SetValue(ARow, sscNendo, QStringLiteral(u"%1 期").arg(E.Nendo));
    dc->SetValue(ARow, sscKikan, E.Kikan);
    dc->SetValue(ARow, sscPath, E.DataPath);
    dc->SetValue(ARow, sscVersion, E.VerText);
    dc->SetValue(ARow, sscKyoyu, fnSharedDataStatus(E.DataPath, &FGate->LastInfomation()) == brksExec ? 1 : 0);
    dc->SetValue(ARow, sscLock, E.DataLock);
    // An empty slot shows no period and "～" as its term.
    if (fnIsEmptySlot(E)) {
        dc->SetValue(ARow, sscNendo, QString());
        dc->SetValue(ARow, sscKikan, QStringLiteral(u"～"));
    }
}

// Adds one grid row per Output index. In that row, sscRec holds the 1-based position in Output and
// sscParent holds the List index, which F12Click reads back. Each child row is inserted straight
// after its parent, with No 0 and sscChild set to its child index. FSelRow ends on the last row
// written, and focus then goes to row 0.
void TServerSentakuBox::BuildGrid()
{
    TcxGridDataController* dc = cxGridView1->DataController();
    cxGridView1->BeginUpdate();
    // 1.
    ShowSentakuSortCaptions(cxGridView1, kColumns, FSortCol, FSortType == 0);
    // 2. to 5.
    ClearGridRecords(cxGridView1, false);
    for (std::size_t i = 0; i < FRows.Output().size(); ++i) {
        const int e = FRows.Output()[i];
        TDataSentakuRec& E = FRows.List()[static_cast<std::size_t>(e)];
        FSelRow = AppendGridRecord(cxGridView1);
        dc->SetValue(FSelRow, sscRec, static_cast<int>(i) + 1);
        // An entry of kind above 2 gets a row holding only its record number.
        if (E.Data.GassanDataKbn > 2)
            continue;
        FillRow(FSelRow, E.Data);
        dc->SetValue(FSelRow, sscParent, e);
        if (E.Data.GassanDataKbn == 1 || E.Data.GassanDataKbn == 2)
            TDataSentakuListCtl::SetChildData_DisplayDataListName(&E);
        for (int j = 0; j < E.ChildDataCnt && j < static_cast<int>(E.ChildData.size()); ++j) {
            const int next = FSelRow + 1;
            // The child is inserted right below the row just written, or appended when that row is
            // the last one.
            FSelRow = next < dc->RecordCount() ? dc->InsertRecord(next) : dc->AppendRecord();
            InitGridRecord(cxGridView1, FSelRow, true);
            FillRow(FSelRow, E.ChildData[static_cast<std::size_t>(j)]);
            dc->SetValue(FSelRow, sscNo, 0);
            dc->SetValue(FSelRow, sscParent, e);
            dc->SetValue(FSelRow, sscChild, j);
        }
    }
    cxGridView1->EndUpdate();
    // 6.
    FocusGridRecord(cxGridView1, 0, sscNo, -1);
}

void TServerSentakuBox::DrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)
{
    // sscKyoyu is passed as the last column of the row frame.
    DrawSentakuListCell(this, cxStyleRepoDef, cxGridView1, ACanvas, AViewInfo, sscKyoyu, ADone);
}

void TServerSentakuBox::ColumnHeaderClick(int AColumn)
{
    if (!fnSentakuColumnSortable(AColumn, false))
        return;
    // Clicking the sort column while it is ascending makes it descending; any other click sorts
    // ascending. For example: path ascending, click path, the sort becomes descending; click path
    // again, it becomes ascending; click code, code becomes ascending.
    FSortType = (AColumn == FSortCol && FSortType == 0) ? 1 : 0;
    FSortCol = AColumn;
    const int focused = cxGridView1->FocusedRecordIndex();
    // The folder key puts "~" in place of SystemDef.APPDATA, matched without regard to case, and
    // upper-cases the result.
    auto folderKey = [](const QString& APath) {
        QString p = APath;
        if (!SystemDef.APPDATA.isEmpty())
            p.replace(SystemDef.APPDATA, QStringLiteral("~"), Qt::CaseInsensitive);
        return p.toUpper();
    };
    const QString no = focused >= 0 ? FRows.Text(focused, sscNo) : QString();
    const QString folder = focused >= 0 ? folderKey(FRows.Text(focused, sscPath)) : QString();
    ReadDataList(brrmDataBase);
    BuildGrid();
    // Refocuses a row whose No text and folder key equal the ones taken before the reread. When
    // none matches, focus stays on row 0, where BuildGrid put it.
    for (int i = 0; i < FRows.Count(); ++i)
        if (FRows.Text(i, sscNo) == no && folderKey(FRows.Text(i, sscPath)) == folder) {
            FocusGridRecord(cxGridView1, i, sscNo, -1);
            break;
        }
    UpdateFunctionKeys();
}

// --- Function keys -------------------------------------------------------------------------------

bool TServerSentakuBox::GridActive() const
{
    QWidget* focus = focusWidget();
    return focus && (focus == cxGridView1 || cxGridView1->isAncestorOf(focus));
}

void TServerSentakuBox::UpdateFunctionKeys()
{
    // Returns early while the grid or the F12 button does not exist yet.
    if (!cxGridView1 || !F12)
        return;
    std::array<QString, 10> c;
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = QString::fromUtf16(kFullCaptions[i]);
    auto off = [&](TServerSentakuKey k) { c[k] = QLatin1String(kBareCaptions[k]); };
    FFuncMode = 0;
    // F12 is enabled again on every call; only a focused child row disables it.
    F12->setEnabled(true);
    if (GridActive() && FRows.Count() > 0) {
        // 1.
        QString hint = kSelectHint;
        // With no drive, or with an empty list, a guiding hint replaces the select hint.
        if (FDrive.isEmpty())
            hint = QStringLiteral(u"|[共有割当]ボタンよりネットワーク上の共有フォルダをドライブに割り当てて下さい。");
        else if (FRows.List().empty())
            hint = QStringLiteral(u"|［F4］でﾃﾞｰﾀ領域を作成してください。");
        cxGridView1->setToolTip(hint);
        // 2.
        FFuncMode = 1;
        // Mode 1 selects; mode 2 pastes while a copy source is pending, with F2 relabelled for
        // pasting.
        if (FCopySource.Pending) {
            FFuncMode = 2;
            c[sskF2] = QStringLiteral(u"F2:貼り付け");
            cxGridView1->setToolTip(kPasteHint);
        }
        // 3.
        // While the grid is rebuilt after the list has been read again, its rows may still
        // name entries of the list before; such a row offers nothing.
        const int row = cxGridView1->FocusedRecordIndex();
        if (FRows.InList(row)) {
            const TDataListRec r = FRows.Entry(row);
            // For an entry in cloud use, F3, F4 and F7 show bare.
            if (r.CloudShare == brcsUse) {
                off(sskF3);
                off(sskF4);
                off(sskF7);
            }
            // A child row cannot be copied, deleted or selected, so F2, F5 and F12 go bare and F12
            // is disabled.
            if (r.GassanDataKbn == 10) {
                off(sskF2);
                off(sskF5);
                off(sskF12);
                F12->setEnabled(false);
            }
            if (fnIsEmptySlot(r) && !FCopySource.Pending)
                off(sskF2);
            // A row with any non-zero status cannot be selected. In select mode it cannot be
            // copied either, but while pasting F2 stays.
            if (r.Data_Status != 0) {
                off(sskF12);
                if (FFuncMode == 1)
                    off(sskF2);
            }
        }
        // 4.
        SetHint(cxGridView1, HintArea);
    }
    // A disabled grid or bottom panel falls back to mode 0, with F8 and F12 bare.
    if (!cxGrid1->isEnabled() || !pnlBottom->isEnabled()) {
        FFuncMode = 0;
        off(sskF8);
        off(sskF12);
    }
    if (FFuncMode == 0)
        for (TServerSentakuKey k : {sskF2, sskF3, sskF4, sskF5, sskF6, sskF7})
            off(k);
    // F4 comes back whenever a share path exists, even in mode 0 or on a cloud entry, because this
    // runs after every step that could have turned it off.
    if (!FKyoyuDataPath.isEmpty())
        c[sskF4] = QString::fromUtf16(kFullCaptions[sskF4]);
    // The captions set here are what FunctionKeyActive reads in the click handlers.
    for (int k = sskEsc; k <= sskF12; ++k)
        SetButtonCaption(KeyButton(static_cast<TServerSentakuKey>(k)), c[static_cast<std::size_t>(k)]);
}

void TServerSentakuBox::SetHints()
{
    QString drive = QStringLiteral(
        u"ﾘｽﾄからﾃﾞｰﾀを管理しているﾄﾞﾗｲﾌﾞを選択します。|ﾘｽﾄからﾃﾞｰﾀを管理しているﾄﾞﾗｲﾌﾞを選択します。\r\n"
        u"ﾏｲｺﾝﾋﾟｭｰﾀに表示されるﾄﾞﾗｲﾌﾞの中からﾄﾞﾗｲﾌﾞ直下に“vostelzaimu2”ﾌｫﾙﾀﾞのあるﾄﾞﾗｲﾌﾞのみを表示しています。");
    // When EditionKbn is non-zero, the fixed folder name in the drive hint is replaced with
    // PrdShareDir.
    if (EditionKbn != 0)
        drive.replace(QStringLiteral("vostelzaimu2"), PrdShareDir);
    cmbDrive->setToolTip(drive);
    btnMount->setToolTip(QStringLiteral(u"ネットワーク上の共有フォルダをドライブに割り当てます。|"));
    btnSearchCancel->setToolTip(QStringLiteral(u"検索状態を解除します。|"));
    btnSearch->setToolTip(
        QStringLiteral(u"［検索条件の設定］画面を開きます。一定条件に該当するﾃﾞｰﾀを抽出表示する場合に使用します。|"));
    btnDataInfo->setToolTip(QStringLiteral(
        u"「ﾃﾞｰﾀの詳細情報」画面を開きます。選択ﾃﾞｰﾀの基本情報を表示します。ﾃﾞｰﾀの表示名を変更できます。|"));
    btnListUpdate->setToolTip(
        QStringLiteral(u"ﾃﾞｰﾀﾘｽﾄを更新します。ﾌﾟﾛｸﾞﾗﾑの機能を使わずに移行したﾃﾞｰﾀを表示できます。|"));
    cxGridView1->setToolTip(kSelectHint);
}

// --- Keys --------------------------------------------------------------------------------------------

void TServerSentakuBox::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    // Keys that FunctionKeyUp handles stop here, with ESC and F12 acted on by clicking their
    // buttons. Any other key goes to the frame.
    if (FunctionKeyUp(
            AKey, [this] { ESC->click(); }, [this] { F12->click(); }))
        return;
    TSelectionDialogFrame::FormKeyUp(Sender, AKey, Shift);
}

bool TServerSentakuBox::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // In the grid or the search box, Enter selects through F12's click handler. Other key presses
    // go to the incremental search, and only the ones it handles are consumed.
    if (AObject == cxGridView1 || AObject == txtIncSerch) {
        if (AEvent->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(AEvent);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Guard([this] { F12->click(); });
                return true;
            }
            bool handled = false;
            Guard([&] { cxGridView1KeyDown(k->key(), k->modifiers(), k->text(), handled); });
            if (handled)
                return true;
        }
    } else if (cxGridView1 && AObject == cxGridView1->viewport()) {
        // A left double-click selects only when it lands on a cell; elsewhere in the viewport it
        // goes on to the base filter.
        if (AEvent->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
            const QModelIndex at = cxGridView1->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
            if (at.isValid()) {
                Guard([this] { F12->click(); });
                return true;
            }
        }
    }
    return TBSDI::eventFilter(AObject, AEvent);
}

void TServerSentakuBox::cxGridView1KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, bool& AHandled)
{
    AHandled = IncSearchKeyDown(AKey, AShift, AText);
}

// --- Buttons ------------------------------------------------------------------------------------------

void TServerSentakuBox::ESCClick()
{
    // Nothing happens when the ESC caption shows the key as inactive or when the bottom panel is
    // disabled. With a copy pending, ESC only cancels the copy and the dialog stays open;
    // otherwise the dialog closes with 2.
    if (!FunctionKeyActive(ButtonCaption(ESC), Qt::Key_Escape) || !pnlBottom->isEnabled())
        return;
    if (FCopySource.Pending) {
        FCopySource.Pending = false;
        UpdateFunctionKeys();
        FreeCopySource();
        return;
    }
    SetFormModalResult(this, 2);
}

void TServerSentakuBox::F1Click()
{
    if (!FunctionKeyActive(ButtonCaption(F1), Qt::Key_F1))
        return;
    ShowHtmlHelp();
    cxGridView1->setFocus();
    UpdateFunctionKeys();
}

void TServerSentakuBox::F12Click()
{
    // The result is reset to 0 first, so every early return leaves 0 and only the final step sets
    // 1. Child rows (kind 10) are refused.
    SetFormModalResult(this, 0);
    const int row = cxGridView1->FocusedRecordIndex();
    if (!FunctionKeyActive(ButtonCaption(F12), Qt::Key_F12) || row < 0 || row >= FRows.Count())
        return;
    if (FRows.Value(row, sscGassan) == 10)
        return;
    // 1.
    const int mainRow = ParentRow(row);
    // sscParent holds the entry's index in FRows.List, as BuildGrid wrote it.
    const TDataSentakuRec& E = FRows.List().at(static_cast<std::size_t>(FRows.Value(mainRow, sscParent)));
    FDataPath = E.Data.DataPath;
    FDataName = E.Data.DataListName;
    // 3. A folder gone since the list was read (or a drive no longer there) is checked
    //    first: nothing of it can be read.
    if (FDataPath.isEmpty() || !dlparts::folderExists(FDataPath)) {
        ShowFolderGone();
        FDataPath.clear();
        FDataName.clear();
        return;
    }
    // 2.
    if (fnSharedDataStatus(FDataPath, &FGate->LastInfomation()) == brksExec &&
        (FDataName == kAkiRyoiki || FDataName == kAtarashiiRyoiki)) {
        fnShowOperationText(2,
                            QStringLiteral(u"この領域は、現在データが作成されている可能性があるため選択できません。"));
        FDataPath.clear();
        FDataName.clear();
        return;
    }
    // 4.
    if (E.Data.GassanDataKbn == 1 || E.Data.GassanDataKbn == 2) {
        for (const TDataListRec& child : E.ChildData)
            if (child.Data_Status == 1) {
                FGate->AskInMessageBox(
                    1, QStringLiteral(u"選択データの状態"),
                    QStringLiteral(u"共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
                                   u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。"),
                    {QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + child.DataPath, QString(),
                     QStringLiteral(u"【オペレータ】"), QString(), QStringLiteral(u"【オペレータ名】"), QString()},
                    QString());
                FDataPath.clear();
                FDataName.clear();
                return;
            }
    }
    // 5.
    SetFormModalResult(this, 1);
}

void TServerSentakuBox::btnListUpdateClick()
{
    // Only a 6 result from the yes/no message goes on. The caption lines are filled in order, with
    // the search line added only while a search is active.
    if (FKyoyuDataPath.isEmpty())
        return;
    TMessage2InfoRec rec;
    pcInitMessage2Info(3, rec);
    rec.DlgButtons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    int line = 0;
    rec.Caption[static_cast<std::size_t>(line++)].Text = QStringLiteral(u"データリストの更新を行います。");
    if (btnSearchCancel->isEnabled())
        rec.Caption[static_cast<std::size_t>(line++)].Text = QStringLiteral(u"検索実行中のため検索は解除されます。");
    rec.Caption[static_cast<std::size_t>(line)].Text = QStringLiteral(u"よろしいですか？");
    if (fnShowMessage2(rec) != 6) {
        UpdateFunctionKeys();
        return;
    }
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"更新中"), QStringLiteral(u"データリストの更新中…"), true);
    // Any search is cleared before the rebuild. If the rebuild throws, the progress dialog is
    // still hidden and the dialog brought forward before the exception passes on.
    try {
        if (btnSearchCancel->isEnabled())
            btnSearchClick(btnSearchCancel);
        RefreshDataList();
    } catch (...) {
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        throw;
    }
    pcForceForeground(this);
    xAnimeProgressDialog1->Hide();
    UpdateFunctionKeys();
}

void TServerSentakuBox::btnSearchClick(QObject* ASender)
{
    // Cancelling clears only the working conditions. FDataKensakuRec keeps its own, so the next
    // search dialog opens with them.
    if (ASender == btnSearchCancel) {
        TDataKensakuRec& C = FWorkKensakuRec;
        C.JyokenUse = 0;
        C.ClearConditions();
        ReadDataList(brrmDataBase);
        BuildGrid();
        btnSearchCancel->setEnabled(false);
    } else {
        TDataListKensakuBox& box = *FDataListKensakuBox;
        box.ProcType = 1;
        box.DataKensakuRec = FDataKensakuRec;
        box.SetPrepar(true);
        // On 1, the chosen conditions are stored, copied to the working record and applied by
        // reading the stored list again.
        if (box.exec() == 1) {
            FDataKensakuRec = box.DataKensakuRec;
            box.UpdateRecord(FDataKensakuRec);
            FWorkKensakuRec = FDataKensakuRec;
            ReadDataList(brrmDataBase);
            BuildGrid();
            btnSearchCancel->setEnabled(true);
        }
    }
    UpdateFunctionKeys();
}

// --- Showing, focus and closing ------------------------------------------------------------------------

void TServerSentakuBox::ShowingChanged()
{
    // Only when the dialog becomes visible does the grid get focus, the cursor reset and the keys
    // refresh.
    TBSDI::ShowingChanged();
    if (!isVisible())
        return;
    update();
    cxGridView1->setFocus(Qt::OtherFocusReason);
    SetScreenCursorDefault();
    UpdateFunctionKeys();
}

void TServerSentakuBox::FocusChanged(QWidget* AActiveControl)
{
    // The keys are refreshed before the frame handles the focus change.
    UpdateFunctionKeys();
    TBSDI::FocusChanged(AActiveControl);
}

void TServerSentakuBox::FormClose(QObject* Sender, TCloseAction& Action)
{
    // Closing drops the incremental search and any pending copy source. The sort column and
    // direction are then saved through the search box's sort-field update.
    TBSDI::FormClose(Sender, Action);
    ResetIncSearch();
    if (FCopySource.Pending) {
        FCopySource.Pending = false;
        FreeCopySource();
    }
    FWorkKensakuRec.SortCol = FSortCol;
    FWorkKensakuRec.SortType = FSortType;
    FDataListKensakuBox->ProcType = 1;
    FDataListKensakuBox->UpdateRecordSortField(FWorkKensakuRec);
}
