// The frame of the selection dialogs: its panels, list, keys, search and handler guard.
#include "datasets/selection/SelectionDialogFrame.h"
#include "ui/kit/GridResources.h"

#include "data/DataModule.h"
#include "datasets/selection/CalloutPopupModal.h"
#include "datasets/selection/HintMemo.h"
#include "ui/GridProcedures.h"
#include "ui/GridView.h"
#include "ui/KeyEdit.h"
#include "ui/PlButton.h"

#include <QRect>

// Set-up order matters: CreateTopPanel comes before any TopButton, which needs pnlClient, and
// CreateListAndKeys comes before CreateSearch, which needs the list and the search edit.
TSelectionDialogFrame::TSelectionDialogFrame(QWidget* AOwner) : TBSDI(AOwner, bsDialog) {}

TSelectionDialogFrame::~TSelectionDialogFrame() = default;

void TSelectionDialogFrame::CreateTopPanel(const QString& AObjectName, const QString& ATitle)
{
    setObjectName(AObjectName);
    setWindowTitle(ATitle);
    resize(992, 564);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    // The top panel takes the top 60 units; the list starts at 62 and the lower panel at 450.
    pnlClient->setGeometry(0, 0, 992, 60);
}

TxPlButton* TSelectionDialogFrame::TopButton(const char* AName, const QString& ACaption, int ALeft)
{
    // The button is parented to the top panel; at y 4 and 49 high it fits within the panel's 60.
    auto* b = new TxPlButton(pnlClient);
    b->setFocusPolicy(Qt::NoFocus);
    b->setObjectName(QLatin1String(AName));
    b->setGeometry(ALeft, 4, 65, 49);
    b->SetButtonStyle(TxPlButtonStyle::bsFlat);
    SetButtonCaption(b, ACaption);
    return b;
}

void TSelectionDialogFrame::CreateListAndKeys(const std::array<QString, 10>& ACaptions, bool AReadOnlySearchEdit)
{
    cxGrid1 = new TcxGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setGeometry(8, 62, 976, 384);
    cxGridView1 = new TcxGridBandedTableView(cxGrid1);
    cxGridView1->setObjectName(QStringLiteral("cxGridView1"));
    // Filtering both the view and its viewport lets the dialog's eventFilter see key presses and
    // mouse presses on the list.
    cxGridView1->installEventFilter(this);
    cxGridView1->viewport()->installEventFilter(this);
    // FRows has no grid before this, and its Count, Value and Text need one.
    FRows.SetGrid(cxGridView1);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 450, 992, 114);
    HintArea = NewPanelHintMemo(pnlBottom, QRect(8, 0, 976, 68));
    // The hint memo fills the lower panel's top 68 units; the key row sits below it at 76, 30
    // high.
    CreateKeyButtons(pnlBottom, 76, 30, KeyRowPlaces(8, 992 - 8 - 104), ACaptions);

    txtIncSerch = new TxEdit(this);
    txtIncSerch->setObjectName(QStringLiteral("txtIncSerch"));
    txtIncSerch->setGeometry(0, 0, 90, 22);
    // The search edit stays hidden and unfocusable and holds at most 8 characters;
    // AReadOnlySearchEdit makes it read-only too.
    txtIncSerch->setMaxLength(8);
    if (AReadOnlySearchEdit)
        txtIncSerch->setReadOnly(true);
    txtIncSerch->setFocusPolicy(Qt::NoFocus);
    txtIncSerch->hide();
}

void TSelectionDialogFrame::CreateSearch(int ANoColumn, int ACodeColumn, std::function<QString(int)> ACodeOf,
                                         std::function<void()> ASearched)
{
    dxCalloutPopupKensaku = new TdxCalloutPopup_Modal(this);
    dxCalloutPopupKensaku->SetPopupControl(txtIncSerch);
    txtIncSerch->installEventFilter(this);
    TIncrementalSearch::TParts parts;
    parts.Grid = cxGridView1;
    parts.Edit = txtIncSerch;
    parts.Balloon = dxCalloutPopupKensaku;
    parts.NoColumn = ANoColumn;
    parts.CodeColumn = ACodeColumn;
    parts.CodeOf = std::move(ACodeOf);
    // Search steps run under Guard, so their errors are reported by this dialog.
    parts.Guard = [this](const std::function<void()>& AStep) { Guard(AStep); };
    parts.Searched = std::move(ASearched);
    FIncSearch = std::make_unique<TIncrementalSearch>(std::move(parts));
}

void TSelectionDialogFrame::SetIncSerchTimer(std::unique_ptr<TIncSerchTimer> ATimer)
{
    // FIncSearch is used without a check here and in the key and timer calls below, so
    // CreateSearch must come first.
    FIncSearch->SetTimer(std::move(ATimer));
}

void TSelectionDialogFrame::SetUpListLook(TcxGridBand* AHidden)
{
    TcxGridBandedTableView* v = cxGridView1;
    SetupBandedGridView(v);
    SetGridViewStyles(v, 1);
    AHidden->SetVisible(false);
    v->OptionsView.BandHeaders = false;
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsView.GridLineColor = QColor(0x80, 0x80, 0x80);
    // Without a data module, the header and inactive styles stay as SetGridViewStyles left them.
    if (DM) {
        v->Styles.Header = &gridResources().cxStyleRepository1.cxStyleTitle;
        v->Styles.BandHeader = &gridResources().cxStyleRepository1.cxStyleTitle;
        v->Styles.Inactive = &gridResources().cxStyleRepository1.cxStyleSelect;
    }
}

void TSelectionDialogFrame::ConnectListHandlers(
    std::function<void(QPainter*, TcxGridTableDataCellViewInfo*, bool&)> ADraw, std::function<void(int)> AHeaderClick,
    std::function<void()> AFocused)
{
    TcxGridBandedTableView* v = cxGridView1;
    v->OnCustomDrawCell = [draw = std::move(ADraw)](TcxGridTableView*, QPainter* c, TcxGridTableDataCellViewInfo* vi,
                                                    bool& done) { draw(c, vi, done); };
    v->OnColumnHeaderClick = [this, click = std::move(AHeaderClick)](TcxGridTableView*, TcxGridColumn* AColumn) {
        // A click outside any column is ignored; the handler runs under Guard, so an error is
        // shown and goes no further.
        if (AColumn)
            Guard([&] { click(AColumn->Index()); });
    };
    v->OnFocusedRecordChanged = [this, focused = std::move(AFocused)](TcxGridTableView*, int, int) {
        // The hint is refreshed first, so AFocused already sees it; AFocused itself runs
        // unguarded.
        SetHint(cxGridView1, HintArea);
        focused();
    };
}

void TSelectionDialogFrame::Guard(const std::function<void()>& AHandler)
{
    // Only std::exception is caught; any other exception leaves Guard.
    try {
        AHandler();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

bool TSelectionDialogFrame::FunctionKeyUp(int& AKey, const std::function<void()>& AEsc,
                                          const std::function<void()>& AF12)
{
    if (AKey == Qt::Key_Escape || AKey == Qt::Key_F12) {
        const auto& action = AKey == Qt::Key_Escape ? AEsc : AF12;
        // AKey is cleared before the action runs, so the caller sees the key taken even if the
        // action throws.
        AKey = 0;
        action();
        return true;
    }
    // Another key clicks the button ButtonOfKey finds for it, if any; false and the unchanged AKey
    // let the form handle the key too.
    if (TxPlButton* b = ButtonOfKey(AKey))
        b->click();
    return false;
}

bool TSelectionDialogFrame::IncSearchKeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText)
{
    return FIncSearch->KeyDown(AKey, AShift, AText);
}

void TSelectionDialogFrame::IncSearchTimerFired() { FIncSearch->TimerFired(); }

void TSelectionDialogFrame::ResetIncSearch()
{
    // Does nothing before CreateSearch has made the search.
    if (FIncSearch)
        FIncSearch->Reset();
}
