// The data-selection dialog: its creation, options, showing, keys, selection and closing.
#include "datasets/selection/DataSentakuBox.h"

#include "datasets/migration/ConvertDataSet.h"
#include "datasets/migration/DbUpdateBox.h"
#include "datasets/operations/DataSetCopy.h"
#include "datasets/operations/OperationMessages.h"
#include "datasets/selection/DataListPrinting.h"
#include "datasets/selection/DataPlaceBox.h"
#include "datasets/selection/DataPlaceChoice.h"
#include "datasets/selection/DataSentakuOperationView.h"
#include "datasets/selection/DataSentakuOptions.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include <QDir>
#include <QFileInfo>

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "data/DataSetReplace.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/operations/CarryOutController.h"
#include "datasets/operations/DataDeleteController.h"
#include "datasets/operations/DataSetRemoval.h"
#include "datasets/operations/NewDataController.h"
#include "datasets/selection/HintMemo.h"
#include "platform/DriveTable.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/FormModalResult.h"
#include "ui/GridView.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <stdexcept>

namespace {

// One busy flag for the whole process, shared by every TDataSentakuBox through BusyFlag and
// SetBusyFlag and read by the application-wide input filter below; each constructor resets it to
// false.
bool g_busy = false;

// Whether AObject lies in a question the busy work itself asks (a message box or dialog
// opened on top of everything while it runs): the operator must be able to answer it.
bool inQuestionOfTheWork(QObject* AObject)
{
    // An object that is not a widget gives null here, so it never counts as part of a question and
    // its presses are swallowed like the rest.
    auto* widget = qobject_cast<QWidget*>(AObject);
    QWidget* modal = QApplication::activeModalWidget();
    // The press counts as an answer only when its widget's top-level window is the active modal
    // window, and that window is neither a data-selection dialog nor the progress form; input to
    // those two is exactly what the busy state holds back.
    return widget && modal && widget->window() == modal && !qobject_cast<TDataSentakuBox*>(modal) &&
           !qobject_cast<TxProgressForm*>(modal);
}

// Swallows key and mouse-button presses while the dialog is busy, but those that answer a
// question the work asks.
class TBusyInputFilter : public QObject {
protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        // Returning false hands the event on to normal delivery, so nothing at all is filtered
        // while the flag is down.
        if (!g_busy || inQuestionOfTheWork(AObject))
            return false;
        switch (AEvent->type()) {
        // Every key press is eaten, Escape and the function keys included, so no button shortcut
        // can fire during the work.
        case QEvent::KeyPress: return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent*>(AEvent)->button();
            // Only left and right presses and double-clicks are eaten. Other buttons, the wheel
            // and all releases still reach their widgets.
            return button == Qt::LeftButton || button == Qt::RightButton;
        }
        default: return false;
        }
    }
};

// A function-local static gives one filter object that lives until the program ends; each
// constructor installs this same object on the application.
TBusyInputFilter& busyInputFilter()
{
    static TBusyInputFilter filter;
    return filter;
}

} // namespace

bool TDataSentakuBox::BusyFlag() { return g_busy; }
// Setting it true makes the application-wide filter swallow presses in every window except the
// work's own questions, until it is set false again.
void TDataSentakuBox::SetBusyFlag(bool AValue) { g_busy = AValue; }

// --- Creation --------------------------------------------------------------------------------

TDataSentakuBox::TDataSentakuBox(QWidget* AOwner) : TSelectionDialogFrame(AOwner)
{
    // The steps run in this order because later ones dereference controls that CreateControls
    // makes: FDataPlace binds *cmbDataMan, and the grid set-up and column changes use cxGridView1.
    RunFormCreate([this] {
        CreateControls();
        // 1. Base-form flags.
        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        HelpFile = QStringLiteral("file01.html");
        // 2. The state.
        FProcType = dsptStartCall;
        FPrepare = false;
        // Column 0 ascending is the no-sort state; GamenSettei maps "No ascending" onto the same
        // 0.
        FOrder.SortCol = 0;
        FOrder.SortType = brstAsc;
        FZenkaiDataLocateFlg = true;
        FEscCloseFlg = false;
        // The shared busy flag is cleared here, so a new dialog never starts with presses
        // swallowed.
        g_busy = false;
        // 3. The objects.
        FDataListKensakuBox = std::make_unique<TDataListKensakuBox>(this);
        // ProcType is set to 0 here and again before each read or write of search records.
        FDataListKensakuBox->ProcType = 0;
        FDataSentakuList = std::make_unique<TDataSentakuListCtl>();
        FDataSentakuList->SetAppType(AppConType);
        FDataInfomation = std::make_unique<TDataInfomation>();
        FDataInfomation->AppType = AppConType;
        FMessageBox = new TMessageBox(this);
        // The data-place dialog gets this dialog as its Qt parent, which deletes it; the choice
        // object only holds references. It starts from the stored place record and default path
        // until Fill reads the places.
        FDataPlace = std::make_unique<TDataPlaceChoice>(*cmbDataMan, *new TDataPlaceBox(this), SystemDef.DataPlaceRec,
                                                        SystemDef.IBPATHDEF);
        xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
        // The gate keeps references to the message box, the progress dialog, the information
        // object and FCopySource, so all of them must exist before it is built.
        FGate = std::make_unique<TDataSentakuStatusGate>(*this, *FMessageBox, *xAnimeProgressDialog1, *FDataInfomation,
                                                         FCopySource);
        // The grid reads through the gate's last information, so it is built after FGate.
        FGrid = std::make_unique<TDataSentakuGrid>(FRows, *FDataSentakuList, *FDataInfomation, FGate->LastInfomation());
        FOperationView = std::make_unique<TDataSentakuOperationView>(*this);
        // 4. The search by code and its balloon.
        CreateSearch(
            dscNo, dscCode, [this](int ARow) { return FRows.Text(ARow, dscCode); }, [this] { FuncKeySettei(); });
        // 5. The list colour of even rows.
        cxStylemeisaiEvenDef.Name = QStringLiteral("cxStylemeisaiEvenDef");
        // Even rows of the list use the second client colour under this style name.
        cxStylemeisaiEvenDef.Color = DefClientColor2;
        // 6. The grid.
        SetupGrid();
        // 7. By connection kind.
        if (AppConType == bratSA) {
            // Stand-alone has no data places, so the place panel is hidden.
            setWindowTitle(QStringLiteral(u"データ選択"));
            pnlDataMan->hide();
        } else {
            setWindowTitle(AppConType == bratCS ? QStringLiteral(u"データ選択（サーバー）")
                                                : QStringLiteral(u"データ選択"));
            // Server kinds have no shared fetch or store. Their three controls are hidden and the
            // cloud and convert buttons take over the freed slots.
            btnKyoyuDataDown->hide();
            btnKyoyuDataUp->hide();
            cboxKyoyuDataAuto->hide();
            pnlDataMan->show();
            // The cloud button takes the slot of the shared-fetch button and the convert button
            // takes the slot of the shared-store button.
            btnCloudShare->move(btnKyoyuDataDown->pos());
            btnDataConvert->move(btnKyoyuDataUp->pos());
        }
        // 8. Without the cloud share.
        if (!DM || !DM->IsCloudShare(false)) {
            // Without a data module or cloud share, the convert button moves into the cloud
            // button's slot. That slot may already have been moved for a server kind.
            btnDataConvert->move(btnCloudShare->pos());
            btnCloudShare->hide();
            TcxGridColumn* cloud = cxGridView1->Column(dscCloud);
            TcxGridColumn* name = cxGridView1->Column(dscName);
            cloud->SetVisible(false);
            // The hidden cloud column's width goes to the name column, so the grid keeps its total
            // width.
            name->SetWidth(name->Width() + cloud->Width());
        }
        // The busy filter watches the whole application, not just this dialog, so the work's
        // progress and other windows are covered too.
        qApp->installEventFilter(&busyInputFilter());
        // InitFlg is set only at the end of the set-up, once every object above exists.
        InitFlg = true;
    });
}

TDataSentakuBox::~TDataSentakuBox() = default;

void TDataSentakuBox::CreateControls()
{
    // The top panel comes first, because pnlClient, the parent of everything below, comes from it.
    CreateTopPanel(QStringLiteral("DataSentakuBox"), QStringLiteral(u"データ選択"));
    pnlDataMan = new QWidget(pnlClient);
    pnlDataMan->setObjectName(QStringLiteral("pnlDataMan"));
    pnlDataMan->setGeometry(8, 4, 400, 28);
    auto* lblDataMan = new QLabel(QStringLiteral(u"データの場所:"), pnlDataMan);
    lblDataMan->setGeometry(0, 4, 90, 20);
    cmbDataMan = new QComboBox(pnlDataMan);
    cmbDataMan->setObjectName(QStringLiteral("cmbDataMan"));
    cmbDataMan->setGeometry(92, 0, 240, 24);
    cmbDataMan->setMaxVisibleItems(10);
    // Input methods are switched off on the combo, so typing in it stays direct key input.
    cmbDataMan->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The combo stays reachable with Tab, so that a place can be chosen from the keyboard.
    cmbDataMan->setFocusPolicy(Qt::StrongFocus);
    // The dialog filters the combo's events to catch it losing focus (see eventFilter).
    cmbDataMan->installEventFilter(this);
    btnDataMan = new TxPlButton(pnlDataMan);
    btnDataMan->setObjectName(QStringLiteral("btnDataMan"));
    btnDataMan->setGeometry(338, 0, 60, 24);
    // The settings button takes focus only by click, so Tab moves between the combo and the list
    // without stopping on it.
    btnDataMan->setFocusPolicy(Qt::ClickFocus);
    SetButtonCaption(btnDataMan, QStringLiteral(u"設定"));
    cboxKyoyuDataAuto = new TxCheckBox(QStringLiteral(u"共有データの取得と保管を自動化する"), pnlClient);
    cboxKyoyuDataAuto->setObjectName(QStringLiteral("cboxKyoyuDataAuto"));
    cboxKyoyuDataAuto->setGeometry(8, 34, 300, 20);

    // The flat buttons, right-aligned.
    int left = 992 - 8 - 8 * 67;
    // The buttons are laid out 67 apart, starting at 992 - 8 - 8×67 = 448: convert at 448 and so
    // on up to update at 917, whose slot ends at 984, 8 short of 992.
    btnDataConvert = TopButton("btnDataConvert", QStringLiteral(u"ﾃﾞｰﾀ移行"), left);
    btnCloudShare = TopButton("btnCloudShare", QStringLiteral(u"ｸﾗｳﾄﾞ"), left += 67);
    btnKyoyuDataUp = TopButton("btnKyoyuDataUp", QStringLiteral(u"共有保管"), left += 67);
    btnKyoyuDataDown = TopButton("btnKyoyuDataDown", QStringLiteral(u"共有取得"), left += 67);
    btnSearchCancel = TopButton("btnSearchCancel", QStringLiteral(u"検索解除"), left += 67);
    btnSearch = TopButton("btnSearch", QStringLiteral(u"検索"), left += 67);
    btnDataInfo = TopButton("btnDataInfo", QStringLiteral(u"情報"), left += 67);
    btnListUpdate = TopButton("btnListUpdate", QStringLiteral(u"更新"), left += 67);
    // Shared fetch, shared store and search cancel start disabled; GamenSettei enables search
    // cancel only when conditions are in use.
    btnKyoyuDataUp->setEnabled(false);
    btnKyoyuDataDown->setEnabled(false);
    btnSearchCancel->setEnabled(false);

    // F2 to F7 start with bare captions. The handlers below branch on caption text, so which
    // operation a key runs follows its current caption.
    CreateListAndKeys({QStringLiteral(u"ESC:ｷｬﾝｾﾙ"), QStringLiteral(u"F1:ヘルプ"), QStringLiteral("F2:"),
                       QStringLiteral("F3:"), QStringLiteral("F4:"), QStringLiteral("F5:"), QStringLiteral("F6:"),
                       QStringLiteral("F7:"), QStringLiteral(u"F8:印刷"), QStringLiteral(u"F12:選択")},
                      false);

    // Every handler runs inside Guard, so an exception from an operation does not escape the Qt
    // slot.
    connect(ESC, &QAbstractButton::clicked, this, [this] { Guard([this] { ESCClick(); }); });
    connect(F1, &QAbstractButton::clicked, this, [this] { Guard([this] { F1Click(); }); });
    connect(F12, &QAbstractButton::clicked, this, [this] { Guard([this] { F12Click(); }); });
    connect(btnListUpdate, &QAbstractButton::clicked, this, [this] { Guard([this] { btnListUpdateClick(); }); });
    connect(btnDataInfo, &QAbstractButton::clicked, this, [this] { Guard([this] { btnDataInfoClick(); }); });
    connect(btnSearch, &QAbstractButton::clicked, this, [this] { Guard([this] { btnSearchClick(btnSearch); }); });
    connect(btnSearchCancel, &QAbstractButton::clicked, this,
            [this] { Guard([this] { btnSearchClick(btnSearchCancel); }); });
    // This signal also fires when the index changes from code; FillItems avoids that, per its
    // declaration, by not running the change handler.
    connect(cmbDataMan, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { cmbDataManChange(); }); });
    connect(btnDataMan, &QAbstractButton::clicked, this, [this] { Guard([this] { btnDataManClick(); }); });
    // The operations behind F2 to F8; after each the grid takes the focus and the keys are
    // set again. An operation that is not part of this build says so.
    const std::pair<TxPlButton*, int> keys[] = {{F2, Qt::Key_F2}, {F3, Qt::Key_F3}, {F4, Qt::Key_F4}, {F5, Qt::Key_F5},
                                                {F6, Qt::Key_F6}, {F7, Qt::Key_F7}, {F8, Qt::Key_F8}};
    // The pair is copied into init-captures because C++17 lambdas cannot capture structured
    // bindings directly.
    for (const auto& [b, key] : keys)
        connect(b, &QAbstractButton::clicked, this, [this, b = b, key = key] {
            const QString caption = ButtonCaption(b);
            // An inactive key does nothing: no refocus and no new key set-up.
            if (!FunctionKeyActive(caption, key))
                return;
            // F8 and F3 are matched by caption. An F3 or F8 with any other caption falls through
            // to NotAvailable.
            if (b == F8 && caption == QStringLiteral(u"F8:印刷"))
                Guard([this] { DataListPrint(); });
            else if (b == F3 && caption == QStringLiteral(u"F3:分散追加"))
                Guard([this] { AddBunsanData(); });
            else if (b == F3 && caption == QStringLiteral(u"F3:新規作成"))
                Guard([this] { TNewDataController(*FOperationView, *FDataSentakuList).Run(); });
            else if (b == F3 && caption == QStringLiteral(u"F3:持ち出し"))
                Guard([this] { TCarryOutController(*FOperationView).Run(); });
            else if (b == F2)
                Guard([this] { F2Click(); });
            else if (b == F4)
                Guard([this] { F4Click(); });
            else if (b == F5)
                Guard([this] {
                    // The removal object lives only for the length of this Run.
                    TDataSetFilesRemoval removal;
                    TDataDeleteController(*FOperationView, removal).Run();
                });
            else if (b == F6)
                Guard([this] {
                    // The end message appears only when the save returns 1; other results stay
                    // silent here.
                    if (FOperationView->DataSave(QString()) == 1)
                        fnShowOperationMessage(2, {QStringLiteral(u"データの保存が終了しました。")});
                });
            else if (b == F7)
                Guard([this] {
                    if (FOperationView->DataRestore(QString(), false) == 1)
                        fnShowOperationMessage(2, {QStringLiteral(u"データの復元が終了しました。")});
                });
            else
                Guard([this] { NotAvailable(QString()); });
            // After any operation the grid gets the focus back, but only if it is enabled, and the
            // keys are then set up for the new state.
            if (cxGridView1->isEnabled())
                cxGridView1->setFocus();
            FuncKeySettei();
        });
    connect(btnDataConvert, &QAbstractButton::clicked, this, [this] { Guard([this] { btnDataConvertClick(); }); });
    connect(btnKyoyuDataDown, &QAbstractButton::clicked, this, [this] { Guard([this] { btnKyoyuDataDownClick(); }); });
    connect(btnKyoyuDataUp, &QAbstractButton::clicked, this, [this] { Guard([this] { btnKyoyuDataUpClick(); }); });
    connect(btnCloudShare, &QAbstractButton::clicked, this, [this] { Guard([this] { btnCloudShareClick(); }); });
    connect(cboxKyoyuDataAuto, &QCheckBox::clicked, this, [this](bool AChecked) {
        // The check box writes straight into SystemDef (1 or 0); GamenSettei later reads it back
        // from there.
        SystemDef.KyoyuDataAutoCopy = AChecked ? 1 : 0;
        // The list keeps the keys: the box takes the focus only for its click.
        cxGridView1->setFocus(Qt::OtherFocusReason);
        // Refocusing the grid and setting the keys up again keeps the function keys on the list
        // after a click on the box.
        FuncKeySettei();
    });
}

TxPlButton* TDataSentakuBox::KeyButton(TDataSentakuKey AKey) const { return ButtonAt(AKey); }

void TDataSentakuBox::NotAvailable(const QString& AWhat)
{
    // An empty AWhat gives the generic subject, and the second line is always the same.
    fnShowOperationMessage(
        2, {(AWhat.isEmpty() ? QStringLiteral(u"この処理") : AWhat) + QStringLiteral(u"はまだ使用できません。"),
            QStringLiteral(u"このバージョンには含まれていません。")});
}

// --- Interface ---------------------------------------------------------------------------------

int TDataSentakuBox::ShowDisplay(TIShowType AShowType)
{
    // Any result other than 1 from the check is returned as it is, without showing the dialog.
    const int check = CheckShowDisplay(AShowType);
    if (check != 1)
        return check;
    int result = 1;
    // Only the modal path prepares the screen, centres the dialog and returns exec's result; a
    // modeless show returns 1 at once and does not run SetPrepare.
    if (AShowType == istShowModal) {
        SetPrepare(true);
        SetDaialogShowPlace(0, 0, 0, 0, dsScreenCenter);
        SetScreenCursorDefault();
        result = exec();
    } else {
        show();
    }
    // The cursor is reset again after exec returns, because operations run in the dialog may have
    // changed it.
    SetScreenCursorDefault();
    return result;
}

void TDataSentakuBox::SetProcType(int AValue)
{
    // Only 0 to 5 are accepted; anything else throws EConvertInfo rather than being clamped.
    if (AValue < 0 || AValue > 5)
        throw EConvertInfo(QStringLiteral(u"処理タイプに範囲外の値が設定されました。"));
    FProcType = static_cast<TdsProcType>(AValue);
}

void TDataSentakuBox::SetOptions(const QStringList& AOptions)
{
    // The raw option lines are kept as given, beside the values parsed from them.
    FOptions = AOptions;
    const TDataSentakuOptions o = ReadDataSentakuOptions(AOptions);
    // The processing type (a missing or non-numeric value leaves it).
    if (o.SyoriType >= 0)
        SetProcType(o.SyoriType);
    // The form style is applied at once, so changing it on a shown window takes effect right away.
    FFormStyle = o.FormStyle;
    ApplyFormStyle();
    // The caller's conditions, only with a "JyokenSet" line.
    FDataListKensakuBox->InitRecord(FOrder.OutKensaku);
    if (o.JyokenSet) {
        TDataKensakuRec& C = FOrder.OutKensaku;
        // JyokenUse 1 is what makes GamenSettei replace the stored conditions with these.
        C.JyokenUse = 1;
        if (o.DataType)
            C.DataType = *o.DataType;
        if (o.CodeType)
            C.CodeType = *o.CodeType;
        if (o.DataVer) {
            C.DataVer = *o.DataVer;
            // A version of the other kinds is one value, without a second.
            if (o.DataVerKbn != 0)
                C.DataVer2.clear();
            C.DataVerKbn = o.DataVerKbn;
        }
        if (o.ManualFree)
            ManualFree = true;
    }
    // The carry-out task.
    FOnlySA_Syori = 0;
    // The carry-out task is cleared every time and read only for the carry-out type. That type
    // comes from these same options, which were applied just above.
    FOnlySA_BackupPath.clear();
    // Carry-out values are kept only for that processing type, so other calls never see a stale
    // task or backup path.
    if (FProcType == dsptOnlySACall) {
        FOnlySA_Syori = o.OnlySA_Syori;
        FOnlySA_BackupPath = o.OnlySA_BackupPath;
    }
}

void TDataSentakuBox::ApplyFormStyle()
{
    // The multiple-document styles have no counterpart here: those windows are plain
    // windows of the application; any unknown style keeps the window on top.
    const bool onTop = FFormStyle < 0 || FFormStyle > 2;
    // In Qt, changing a shown window's flags hides it again, so the flag is touched only when it
    // actually differs; for example styles 0 to 2 give false, and 3 or -1 give true.
    if (((windowFlags() & Qt::WindowStaysOnTopHint) != 0) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TDataSentakuBox::SetPrepare(bool AValue)
{
    // FPrepare records that the dialog has been prepared.
    FPrepare = AValue;
    switch (FProcType) {
    // A fiscal-year update clears the one-time path and hides cloud and convert. In stand-alone it
    // also switches the shared auto copy off, keeping the old value for FormClose to restore.
    case dsptNendoKosinCall:
        SystemDef.OneTimeDataPath.clear();
        MenuMin = false;
        btnCloudShare->hide();
        btnDataConvert->hide();
        if (AppConType == bratSA) {
            // The saved value is restored in FormClose step 5; other types never set
            // FBackup_KyoyuDataAutoCopy.
            FBackup_KyoyuDataAutoCopy = SystemDef.KyoyuDataAutoCopy;
            SystemDef.KyoyuDataAutoCopy = 0;
        }
        break;
    case dsptVelmarCall:
    case dsptConvertCall:
        btnCloudShare->hide();
        btnDataConvert->hide();
        break;
    case dsptOnlySACall:
        SystemDef.OneTimeDataPath.clear();
        MenuMin = false;
        break;
    default: break;
    }
    // GamenSettei runs while FirstTimeFlg is still set, and the flag drops only afterwards.
    GamenSettei();
    FirstTimeFlg = false;
}

void TDataSentakuBox::GamenSettei()
{
    // 1.
    HintSettei();
    // 2. The data places of a server connection.
    if (AppConType != bratSA)
        FDataPlace->Fill();
    // 3. The stored search conditions; the caller's replace them.
    FDataListKensakuBox->ProcType = 0;
    // Kensaku[0] is the stored record and Kensaku[1] is the working copy. With JyokenUse 0 its
    // conditions are cleared but its sort stays.
    FDataListKensakuBox->SelectRecord(FOrder.Kensaku[0]);
    FOrder.Kensaku[1] = FOrder.Kensaku[0];
    TDataKensakuRec& C = FOrder.Kensaku[1];
    if (C.JyokenUse == 0)
        C.ClearConditions();
    // 4.
    if (FOrder.OutKensaku.JyokenUse == 1) {
        // The caller's conditions take over the stored sort and then replace the working copy
        // whole.
        FOrder.OutKensaku.SortCol = C.SortCol;
        FOrder.OutKensaku.SortType = C.SortType;
        C = FOrder.OutKensaku;
    }
    // 5.
    FOrder.SortCol = C.SortCol;
    // A nonzero SortType means descending. For example, column dscNo with type 0 becomes column 0,
    // the same as no sort; the search cancel button is then enabled only when conditions are in
    // use.
    FOrder.SortType = C.SortType != 0 ? brstDesc : brstAsc;
    if (FOrder.SortCol == dscNo && FOrder.SortType == brstAsc)
        FOrder.SortCol = 0;
    // 6.
    btnSearchCancel->setEnabled(C.JyokenUse == 1);
    // 7. (A dialog prepared again drops the rows of its last list.)
    if (DataListLoad() > 0) {
        // What a paste cut short left is made whole; a work folder that had to be kept is
        // named to the operator, who decides what becomes of it.
        QStringList kept;
        // For each loaded row, leftover work is cleared in the row's local folder. The data folder
        // is used instead only when the row is not on a net drive and has no local path.
        for (const TDataSentakuRec& entry : FRows.List()) {
            const QString notice = fnClearLeftoverWork(
                entry.Data.NetDrive == 0 && entry.Data.LocalPath.isEmpty() ? entry.Data.DataPath : entry.Data.LocalPath,
                false);
            if (!notice.isEmpty())
                kept << notice;
        }
        // The rows are shown before the kept-work notices, so the operator sees the list behind
        // the message.
        FGrid->ShowAll(FOrder);
        if (!kept.isEmpty())
            fnShowOperationMessage(0, kept);
        // A stand-alone start call whose list name is not yet registered refreshes the list at
        // once, passing -1 for the row.
        if (AppConType == bratSA && FProcType == dsptStartCall && FDataSentakuList->IsDataListNameMitouroku())
            DataListRefresh(-1);
    } else {
        // With no rows loaded, the grid is emptied, so a prepared dialog never shows an old list.
        ClearGridRecords(cxGridView1);
    }
    // 8.
    {
        // The box is set from SystemDef under a signal blocker, so this change made from code
        // reaches no handler.
        const QSignalBlocker block(cboxKyoyuDataAuto);
        cboxKyoyuDataAuto->setChecked(SystemDef.KyoyuDataAutoCopy == 1);
    }
    // 9.
    FZenkaiDataPath = SystemDef.IBPATHDAT;
    FEscCloseFlg = false;
    FuncKeySettei();
}

// --- Showing and focus ------------------------------------------------------------------------

void TDataSentakuBox::ShowingChanged()
{
    // The base handler runs first, and the rest runs only when the dialog has become visible, not
    // when it hides.
    TBSDI::ShowingChanged();
    if (!isVisible())
        return;
    update();
    // ZenkaiDataLocate runs before the grid takes the focus and the keys are set up.
    ZenkaiDataLocate();
    cxGridView1->setFocus(Qt::OtherFocusReason);
    SetScreenCursorDefault();
    FuncKeySettei();
}

void TDataSentakuBox::FocusChanged(QWidget* AActiveControl)
{
    // The keys are set up for the new control before the base class handles the focus change.
    FuncKeySettei();
    TBSDI::FocusChanged(AActiveControl);
}

bool TDataSentakuBox::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Only a focus-out of the combo is handled here; its other events go on to the base filter.
    if (AObject == cmbDataMan && AEvent->type() == QEvent::FocusOut) {
        // Leaving the combo: not when its own list pops up or another window takes the
        // activation. The list is loaded after the focus has settled on its new control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
        // A focus loss caused by the combo's own pop-up list or by window activation is not
        // treated as leaving the combo.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { Guard([this] { cmbDataManExit(); }); }, Qt::QueuedConnection);
    } else if (AObject == cxGridView1 || AObject == txtIncSerch) {
        // Keys typed in the grid and in the incremental search box both go through
        // cxGridView1KeyDown; a key it marks handled is eaten.
        if (AEvent->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(AEvent);
            bool handled = false;
            Guard([&] { cxGridView1KeyDown(k->key(), k->modifiers(), k->text(), handled); });
            if (handled)
                return true;
        }
    } else if (cxGridView1 && AObject == cxGridView1->viewport()) {
        // A left double-click on a real row selects that row as F12 does; on empty space it goes
        // on to the view.
        if (AEvent->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
            const QModelIndex at = cxGridView1->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
            if (at.isValid()) {
                Guard([this] { F12Click(); });
                return true;
            }
        } else if (AEvent->type() == QEvent::MouseButtonPress && AppConType != bratSA) {
            const QModelIndex at = cxGridView1->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
            if (at.isValid() && at.column() == dscLock) {
                // The press is taken here, with the row focused as the view would: a press
                // that went on to the view could start an edit or a drag in the column.
                const int row = at.row();
                FocusGridRecord(cxGridView1, row, dscLock, -1);
                Guard([this, row] { LockColumnClick(row); });
                return true;
            }
        }
    }
    // Everything not taken above goes on to the base filter.
    return TBSDI::eventFilter(AObject, AEvent);
}

// --- Keys -------------------------------------------------------------------------------------

void TDataSentakuBox::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    // When FunctionKeyUp consumes the key, through ESC or F12, the frame's own key handling is
    // skipped.
    if (FunctionKeyUp(
            AKey, [this] { ESCClick(); }, [this] { F12Click(); }))
        return;
    TSelectionDialogFrame::FormKeyUp(Sender, AKey, Shift);
}

void TDataSentakuBox::ESCClick()
{
    // A disabled bottom panel means the keys are inactive, so ESC does nothing at all.
    if (!pnlBottom->isEnabled())
        return;
    // With a copy pending, ESC only gives up the copy and resets its source status; the dialog
    // stays open until a second ESC.
    if (FCopySource.Pending) {
        FCopySource.Pending = false;
        FuncKeySettei();
        FGate->WriteDataStatus(FCopySource.Path, brdsNone);
        FCopySource.Path.clear();
        return;
    }
    // The flag tells FormCloseQuery that result 2 came from ESC. For a main call, result 2 without
    // this flag asks whether to quit the application instead.
    FEscCloseFlg = true;
    SetFormModalResult(this, 2);
}

void TDataSentakuBox::F1Click()
{
    // Help opens only when F1's caption marks it active.
    if (!FunctionKeyActive(ButtonCaption(F1), Qt::Key_F1))
        return;
    ShowHtmlHelp();
    FuncKeySettei();
}

// --- Selection --------------------------------------------------------------------------------

void TDataSentakuBox::ClearSelection()
{
    FDataPath.clear();
    FKyoyuDataPath.clear();
    SetFormModalResult(this, 0);
}

void TDataSentakuBox::WritePaths()
{
    // The chosen paths reach the rest of the program only through these SystemDef fields, so
    // nothing is published until this runs.
    SystemDef.IBPATHDAT = FDataPath;
    SystemDef.IBPATHDAT_Kyoyu = FKyoyuDataPath;
}

void TDataSentakuBox::Accept() { SetFormModalResult(this, 1); }

void TDataSentakuBox::OnlySASyori()
{
    // The chosen stand-alone row of a carry-out or carry-in: its shared copy fetched when
    // sharing runs by itself, then the row saved into or restored from the transfer
    // folder. Only a row that was saved or restored is accepted, so that the caller's
    // lock follows what was carried.
    WritePaths();
    // Below 1 from the automatic download stops the task, and no selection is returned.
    if (AutoKyoyuSyori(QStringLiteral("download")) < 1) {
        ClearSelection();
        return;
    }
    int r = 0;
    // Task 0 saves into the backup path and then uploads; any other task restores from it. The
    // result of the last step run decides acceptance.
    if (FOnlySA_Syori == 0) {
        r = FOperationView->DataSave(FOnlySA_BackupPath);
        if (r == 1)
            r = AutoKyoyuSyori(QStringLiteral("upload"));
    } else {
        r = FOperationView->DataRestore(FOnlySA_BackupPath, false);
    }
    // A result below 1 from the save, the upload or the restore leaves no selection.
    if (r < 1)
        ClearSelection();
    else
        Accept();
}

void TDataSentakuBox::F12Click()
{
    // 1.
    SetFormModalResult(this, 0);
    // The result is reset to 0 before anything else, so every early return leaves no selection;
    // the damaged-data flag is reset so that CheckDataFolder starts fresh.
    SystemDef.DataHasonFlg = 0;
    const int row = cxGridView1->FocusedRecordIndex();
    if (!FunctionKeyActive(ButtonCaption(F12), Qt::Key_F12) || row < 0)
        return;
    // 2.
    const TDataListRec entry = FGrid->Entry(row);
    FDataPath = FGrid->DataPath(row);
    FKyoyuDataPath = entry.DataPath;

    // The fiscal-update and convert calls need an empty destination: the current data is refused,
    // existing data is refused, and an empty folder is accepted.
    if (FProcType == dsptNendoKosinCall || FProcType == dsptConvertCall) {
        // 4. A destination folder that must not hold data.
        if (FDataPath == SystemDef.IBPATHDAT) {
            fnShowOperationMessage(2, {QStringLiteral(u"このデータは現在選択中のデータです。"),
                                       QStringLiteral(u"他の場所を選んで下さい。")});
            ClearSelection();
            return;
        }
        // CheckDataFolder gives 1 for data present, 0 for none and any other value for a refused
        // status; on the last, the list is refreshed at the focused row.
        const int r = CheckDataFolder(FDataPath);
        if (r == 1) {
            fnShowOperationMessage(2, {QStringLiteral(u"選択したパスには既にデータが存在します。"),
                                       QStringLiteral(u"他の場所を選んで下さい。")});
            ClearSelection();
        } else if (r == 0) {
            // The warning appears only in a stand-alone fiscal update whose current data is shared
            // (the two paths differ) and whose chosen destination is the row's shared path.
            // Cancelling resets only the result.
            if (FProcType == dsptNendoKosinCall && AppConType == bratSA &&
                SystemDef.IBPATHDAT != SystemDef.IBPATHDAT_Kyoyu && FDataPath == FKyoyuDataPath) {
                const int answer = fnShowOperationMessage(
                    3,
                    {QStringLiteral(u"更新前データは共有データ領域で管理されています。"),
                     QStringLiteral(u"今回指定した保存先では他のオペレータとデータが共有できません。"),
                     QStringLiteral(u"共有の必要がなければこのメッセージを[OK]してください。"),
                     QStringLiteral(u"共有する必要がある場合は[キャンセル]し、データ選択画面右上の「共有取得」ボタン"),
                     QStringLiteral(u"より、共有データ領域をお選びください。")},
                    false);
                if (answer != 1) {
                    SetFormModalResult(this, 0);
                    return;
                }
            }
            // Both paths go to the caller as two "PATHn=" lines separated by a carriage return.
            SystemDef.OneTimeDataPath = QStringLiteral("PATH1=%1\rPATH2=%2").arg(FDataPath, FKyoyuDataPath);
            Accept();
        } else {
            ClearSelection();
            DataListRefresh(row);
        }
        return;
    }

    // 3. Types 0, 1, 3 and 5.
    if (entry.NetDrive == 1 && entry.KyoyuLock == 0 && SystemDef.KyoyuDataAutoCopy == 0) {
        // A row kept on the shared server that is not locked, with no automatic copy, is refused;
        // the result stays 0 from step 1.
        fnShowOperationMessage(2, {QStringLiteral(u"このデータは共有サーバーに保管されています。"),
                                   QStringLiteral(u"共有取得を実行してから選択して下さい。")});
        return;
    }
    // -1 stays the value when the check throws and the database validation does not return 0.
    int r = -1;
    try {
        // An exception from the check (an empty path, for one) is turned into -3 when
        // ValidateFbDataBase returns 0; -3 leads to the row being marked damaged below.
        r = CheckDataFolder(FDataPath);
    } catch (const std::exception&) {
        r = -1;
        if (DM && DM->ValidateFbDataBase(SystemDef.SERVERNAME, FDataPath, 0, 0) == 0)
            r = -3;
    }
    if (r == 1) {
        if (FProcType == dsptOnlySACall) {
            // A carry-out of a cloud-share row is refused while cloud share is on.
            if (DM && DM->IsCloudShare(false) && entry.CloudShare == brcsUse) {
                fnShowOperationMessage(
                    2, {QStringLiteral(u"クラウドシェアデータのため選択できません。他の場所を選んで下さい。")});
                SetFormModalResult(this, 0);
                return;
            }
            OnlySASyori();
            return;
        }
        // In a start or main call, a row with 1 in the update-lock column is refused with canned
        // message 4113.
        if ((FProcType == dsptStartCall || FProcType == dsptMainCall) && FRows.Value(row, dscUpdateLock) == 1) {
            TMessage2InfoRec rec;
            pcInitMessage2Info(2, rec);
            rec.MessageType = 4113;
            ApplyCannedMessage2(4113, rec);
            fnShowMessage2(rec);
            SetFormModalResult(this, 0);
            return;
        }
        WritePaths();
        Accept();
    } else if (r == 0) {
        // For a carry task, a folder without data is refused for a save (task 0) but allowed for a
        // restore.
        if (FProcType == dsptOnlySACall) {
            if (FOnlySA_Syori == 0) {
                fnShowOperationMessage(2,
                                       {QStringLiteral(u"この場所にはデータがありません。他の場所を選んで下さい。")});
                ClearSelection();
            } else {
                OnlySASyori();
            }
            return;
        }
        // The folder is accepted only on an answer of 6 and a new-data run that returns 1; any
        // other outcome clears the selection.
        const int answer = fnShowOperationMessage(3,
                                                  {QStringLiteral(u"選択したパスにはデータが存在しません。"),
                                                   QStringLiteral(u"新規にデータを作成しますか？")},
                                                  true);
        // The folder is chosen only when the new-data screen created the data set in it.
        if (answer == 6 && TNewDataController(*FOperationView, *FDataSentakuList).Run() == 1) {
            // The paths are published only after the new-data screen has succeeded.
            WritePaths();
            Accept();
        } else {
            ClearSelection();
        }
    } else {
        // The row's group values are read before DataListRefresh, because the refresh rebuilds the
        // rows and the old index may then point elsewhere.
        ClearSelection();
        const int gassan = FRows.Value(row, dscGassan);
        const int parent = FRows.Value(row, dscParent);
        const int child = FRows.Value(row, dscChild);
        DataListRefresh(row);
        // Only a row whose group column is 10 is looked for again, matched by parent and child;
        // other rows keep the focus the refresh gave them.
        auto refocus = [&] {
            if (gassan != 10)
                return;
            for (int i = 0; i < cxGridView1->DataController()->RecordCount(); ++i)
                if (FRows.Value(i, dscGassan) == 10 && FRows.Value(i, dscParent) == parent &&
                    FRows.Value(i, dscChild) == child) {
                    FocusGridRecord(cxGridView1, i, dscNo, -1);
                    return;
                }
        };
        refocus();
        // For -3 the newly focused row is marked damaged: its child entry when its group column is
        // 10, otherwise its own data. The list is then refreshed again to show it.
        if (r == -3) {
            const int now = cxGridView1->FocusedRecordIndex();
            if (now >= 0) {
                int p = 0;
                FGrid->EntryOf(now, p);
                // The entry index and the child index are both range-checked, so a stale index
                // marks nothing.
                if (p >= 0 && p < static_cast<int>(FRows.List().size())) {
                    if (FRows.Value(now, dscGassan) == 10) {
                        const int c = FRows.Value(now, dscChild);
                        if (c >= 0 && c < static_cast<int>(FRows.List()[p].ChildData.size()))
                            FRows.List()[p].ChildData[c].Data_Status = brdbHason;
                    } else {
                        FRows.List()[p].Data.Data_Status = brdbHason;
                    }
                }
                DataListRefresh(now);
            }
        }
    }
    FuncKeySettei();
}

int TDataSentakuBox::CheckDataFolder(const QString& APath)
{
    // 1.
    if (fnTrimWide(APath).isEmpty()) {
        // An empty or blank path gives -2 for a Velmar call; every other type throws, which
        // F12Click and FormCloseQuery catch.
        if (FProcType == dsptVelmarCall)
            return -2;
        throw EConvertInfo(QStringLiteral(u"データフォルダパスが不正です。\r処理を中止します。"));
    }
    // The product data file inside the folder decides whether data is present.
    const QString dataFile = dlparts::joinPath(APath, PrdDataFile);
    switch (AppConType) {
    case bratSA: {
        // 2.
        TBrDataStatus s = brdsNone;
        // In stand-alone, any status other than brdsNone refuses the folder, with -3 when
        // DataHasonFlg is 1 by then. Types other than these five are checked only for the file.
        if (FProcType == dsptStartCall || FProcType == dsptMainCall || FProcType == dsptVelmarCall)
            s = FGate->CheckDataStatus(APath, true, true);
        else if (FProcType == dsptNendoKosinCall || FProcType == dsptConvertCall)
            s = FGate->CheckDataStatus(APath, false, false);
        if (s != brdsNone)
            return SystemDef.DataHasonFlg == 1 ? -3 : -1;
        // With no blocking status, the local file alone decides: 1 when it exists, 0 when it does
        // not.
        return QFileInfo::exists(dataFile) ? 1 : 0;
    }
    case bratCS:
    case bratSBC: {
        // 3.
        if (FProcType == dsptStartCall || FProcType == dsptMainCall || FProcType == dsptVelmarCall) {
            // The server start checks also accept brdsExec, a data set already running.
            const TBrDataStatus s = FGate->CheckDataStatus(APath, true, true);
            // brdsExec passes here, unlike in stand-alone, and only other statuses are refused.
            if (s != brdsNone && s != brdsExec)
                return SystemDef.DataHasonFlg == 1 ? -3 : -1;
            if (DM && DM->ServerFileOperation(QStringLiteral("FExist"), dataFile, QString()))
                return 1;
            // A missing server file gives -1 after a message, not 0, so server kinds are never
            // offered new data from F12.
            fnShowOperationMessage(2, {QStringLiteral(u"このフォルダには財務データがありません。")});
            return -1;
        }
        if (FProcType == dsptNendoKosinCall || FProcType == dsptConvertCall) {
            // The fiscal-update and convert checks pass only brdsNone; the server file's existence
            // then gives 1 or 0.
            const TBrDataStatus s = FGate->CheckDataStatus(APath, false, true);
            if (s == brdsNone)
                return DM && DM->ServerFileOperation(QStringLiteral("FExist"), dataFile, QString()) ? 1 : 0;
            return -1;
        }
        // Any other processing type on a server kind is refused.
        return -1;
    }
    }
    // 4.
    fnShowOperationMessage(2, {QStringLiteral(u"製品タイプ不整合のためデータを起動できませんでした。")});
    // An AppConType outside the three kinds falls out of the switch and is refused with a message.
    return -1;
}

// --- Closing ----------------------------------------------------------------------------------

void TDataSentakuBox::FormCloseQuery(bool& ACanClose)
{
    // Closing is allowed unless a case below forbids it.
    ACanClose = true;
    const int modal = result();
    // A main or Velmar call closing without a selection falls back to the data chosen before.
    if ((FProcType == dsptMainCall || FProcType == dsptVelmarCall) && modal != 1) {
        // For a main call, result 2 not caused by ESC asks whether to quit. Result 3 is set first,
        // so "yes" closes with 3; any other answer sets 0 and keeps the dialog open.
        if (FProcType == dsptMainCall && modal == 2 && !FEscCloseFlg) {
            setResult(3);
            if (fnShowOperationMessage(3, {SystemDef.AppName + QStringLiteral(u"を終了します。よろしいですか？")},
                                       false) == 1)
                return;
            setResult(0);
            FEscCloseFlg = false;
            ACanClose = false;
            return;
        }
        // The previous path is checked without its trailing delimiter; a throwing check counts as
        // -1.
        FDataPath = fnExcludeDelimiter(FZenkaiDataPath);
        FKyoyuDataPath.clear();
        int r = -1;
        try {
            r = CheckDataFolder(FDataPath);
        } catch (const std::exception&) {
            r = -1;
        }
        // Previous data that still exists is published again as the data path, without a shared
        // path.
        if (r == 1) {
            SystemDef.IBPATHDAT = FDataPath;
            SystemDef.IBPATHDAT_Kyoyu.clear();
        } else {
            if (r == 0)
                fnShowOperationMessage(2, {QStringLiteral(u"前回選択したデータが削除されています。")});
            FDataPath.clear();
            // With no usable previous data, a main call drops to result 0, which keeps the dialog
            // open below; a Velmar call keeps its result.
            if (FProcType == dsptMainCall)
                setResult(0);
        }
        // Any close that ends with result 0 on this path is refused.
        if (result() == 0)
            ACanClose = false;
    } else if (FProcType == dsptNendoKosinCall) {
        // A fiscal update reconnects the data database if it was left disconnected.
        if (DM && !DM->IBDatabaseDAT.connected())
            DM->fnAccDatConnected(SystemDef.SERVERNAME, SystemDef.IBPATHDAT, false);
    }
    if (!ACanClose)
        FEscCloseFlg = false;
}

void TDataSentakuBox::done(int r)
{
    // The result is set before the query, because FormCloseQuery reads it with result(). A refused
    // close resets it to 0 and leaves the dialog shown.
    setResult(r);
    bool canClose = true;
    Guard([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        setResult(0);
        return;
    }
    // The base class gets the result as the query left it, which may be 3 or 0, not r.
    TBSDI::done(result());
}

void TDataSentakuBox::FormClose(QObject* Sender, TCloseAction& Action)
{
    // The base handler runs first, then the incremental search is reset.
    TBSDI::FormClose(Sender, Action);
    ResetIncSearch();
    // 1. A pending copy is given up.
    if (FCopySource.Pending) {
        FCopySource.Pending = false;
        FGate->WriteDataStatus(FCopySource.Path, brdsNone);
        FCopySource.Path.clear();
    }
    // 2. The sort is kept for the operator.
    FOrder.Kensaku[1].SortCol = FOrder.SortCol;
    FOrder.Kensaku[1].SortType = FOrder.SortType == brstDesc ? 1 : 0;
    FDataListKensakuBox->ProcType = 0;
    FDataListKensakuBox->UpdateRecordSortField(FOrder.Kensaku[1]);
    // 3.
    if (FProcType == dsptOnlySACall)
        return;
    // 4.
    SystemDef.DataPlaceRec = AppConType == bratSA ? 0 : FDataPlace->Rec();
    // 5.
    if (FProcType == dsptNendoKosinCall) {
        // A fiscal update restores the stand-alone auto-copy value saved in SetPrepare and does
        // not write the system settings; other types write them.
        MenuMin = false;
        if (AppConType == bratSA)
            SystemDef.KyoyuDataAutoCopy = FBackup_KyoyuDataAutoCopy;
    } else if (DM) {
        // For types other than the fiscal update, and with a data module present, the settings
        // including the place record are written out.
        DM->fnPutSysdef();
    }
}

// --- Registration -----------------------------------------------------------------------------

void installDataSelectionScreen()
{
    // The dialog is registered under this name, so it can be created by name.
    RegisterPlugInForm<TDataSentakuBox>(QStringLiteral("BrDataSenkaku"));
    // The shared list's printing that its dialogs reach.
    installServerListPrint();
}
