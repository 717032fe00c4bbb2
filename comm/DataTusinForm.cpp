// The communication form as a screen: its creation, options, function keys and life cycle,
// the relay-folder and area screens with their list sequence and grid, and the requests on
// the data the service keeps that those screens start.

#include "comm/DataTusinForm.h"
#include "comm/ExceptionMessage.h"
#include "comm/ExchangeSettings.h"
#include "comm/HostDisplayCallbacks.h"
#include "comm/ServerListReply.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/TusinSettiPas.h"
#include "comm/WaitMess.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/HtmlHelp.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/kit/GridResources.h"
#include "ui/kit/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include <type_traits>

namespace {

// The grid's columns as designed: caption, width at 96 dpi, alignment, shown.
struct TColumnDesign {
    const char16_t* caption;
    int width;
    Qt::Alignment align;
    bool shown;
};

// Indexed by column number: SetupGrid gives each column its index as Tag, which
// cxgDt1Tbl1CustomDrawCell reads back, so the order must follow the form's column constants from
// colNo to colVer. The status column, second, is designed hidden and only the area layout shows
// it.
const TColumnDesign kColumns[TfmDataTusin::colCount] = {
    {u"No.", 40, Qt::AlignHCenter, true},       {u"状況", 75, Qt::AlignHCenter, false},
    {u"データ名", 300, Qt::AlignLeft, true},    {u"会計年度", 80, Qt::AlignHCenter, true},
    {u"会計期間", 180, Qt::AlignHCenter, true}, {u"送信日時", 134, Qt::AlignHCenter, true},
    {u"受信日時", 134, Qt::AlignHCenter, true}, {u"バージョン", 85, Qt::AlignHCenter, true},
};

// The odd-row colours of the relay screens ($BBGGRR): sends light orange, receives light
// blue.
constexpr int kSendOddColor = 14807295;
// These two are assigned as plain $BBGGRR numbers to the odd-row style in FormShow.
constexpr int kReceiveOddColor = 16767419;

} // namespace

// --- Creation --------------------------------------------------------------------------------

TfmDataTusin::TfmDataTusin(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // The steps run in order: controls first, since SetupGrid and the layout below use cxgDt1Tbl1,
    // then the grid's columns, then their relay widths.
    RunFormCreate([this] {
        CreateControls();
        DisConectyoyaku = false;
        HistAdd = true;
        MenuMin = false;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        HintObject = HintArea;
        FPrepare = false;
        FMessageBox = new TMessageBox(this);
        FMessageList.clear();
        FDataInfomation = std::make_unique<TDataInfomation>();
        // The data-information helper works for the application's connection type, copied once at
        // creation.
        FDataInfomation->AppType = AppConType;
        SetupGrid();
        // The relay layout: the status column hidden, the widths scaled to the form.
        cxgDt1Tbl1->BeginUpdate();
        cxgDt1Tbl1->Column(colCs)->SetVisible(false);
        const int dpi = PixelsPerInch;
        // The widths SetupGrid set unscaled are replaced by scaled ones here; colNo keeps its
        // design width of 40 and colCs stays hidden, and the area layout later rescales every
        // column from colCs on.
        for (int c : {int(colName), int(colYear), int(colPeriod), int(colSendTime), int(colRecvTime), int(colVer)})
            cxgDt1Tbl1->Column(c)->SetWidth(fnScaleDpi(kColumns[c].width, dpi, 96));
        cxgDt1Tbl1->EndUpdate();
        InitFlg = true;
        RestoreSW = false;
        // The client identifier of the installation, so that every request carries it,
        // the linked calls' included.
        Sserial = ReadExchangeSettings().ClientId;
    });
}

TfmDataTusin::~TfmDataTusin()
{
    // The step windows are never left owned by a form that is gone.
    if (WaitMessOwner == this)
        WaitMessOwner = nullptr;
    if (WaitMess2Owner == this)
        WaitMess2Owner = nullptr;
}

// Builds the window at its 96-dpi design size, 989 by 397, split into the 269-high client panel
// with the grid and the 128-high bottom panel with the hint area and the key row (269 + 128 =
// 397).
void TfmDataTusin::CreateControls()
{
    setObjectName(QStringLiteral("fmDataTusin"));
    setWindowTitle(QStringLiteral(u"データ通信"));
    Position = poScreenCenter;
    resize(989, 397);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setGeometry(0, 0, 989, 269);
    Label1 = new QLabel(QStringLiteral(u"中継サーバー情報"), pnlClient);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(17, 8, 300, 18);
    cxgDt1 = new TcxGrid(pnlClient);
    cxgDt1->setObjectName(QStringLiteral("cxgDt1"));
    cxgDt1->setGeometry(17, 28, 955, 234);
    cxgDt1Tbl1 = new TcxGridTableView(cxgDt1);
    cxgDt1Tbl1->setObjectName(QStringLiteral("cxgDt1Tbl1"));

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 269, 989, 128);
    auto* PanelHint = new QFrame(pnlBottom);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    PanelHint->setGeometry(17, 4, 955, 72);
    HintArea = new QPlainTextEdit(PanelHint);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(0, 0, 955, 72);
    // The hint area is display-only: read-only, never taking focus, with no vertical scroll bar.
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);
    HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Ten keys of 84 by 30 pixels; KeyRowPlaces gets the left margin 17 and a span of 989 − 17 −
    // 104 = 868 pixels.
    CreateKeyButtons(pnlBottom, 84, 30, KeyRowPlaces(17, 989 - 17 - 104),
                     {QStringLiteral(u"ESC:ｷｬﾝｾﾙ"), QStringLiteral(u"F1:ヘルプ"), QStringLiteral("F2:"),
                      QStringLiteral("F3:"), QStringLiteral("F4:"), QStringLiteral(u"F5:ﾃﾞｰﾀ削除"),
                      QStringLiteral("F6:"), QStringLiteral("F7:"), QStringLiteral("F8:"),
                      QStringLiteral(u"F12:実  行")});
    // F6 to F8 stay connected to F1Click though hidden; F1Click has no branch for them, so they
    // would only refresh the captions.
    F6->hide();
    F7->hide();
    F8->hide();

    xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
    xAnimeProgressDialog1->SetCancelBtnShow(false);

    // Each click runs through Guard, so an exception from a handler is shown by HandleException
    // instead of leaving the slot.
    connect(ESC, &QAbstractButton::clicked, this, [this] { Guard([this] { ESCClick(); }); });
    // All function keys share F1Click, which tells them apart by the sender.
    for (TxPlButton* b : {F1, F2, F3, F4, F5, F6, F7, F8, F12})
        connect(b, &QAbstractButton::clicked, this, [this, b] { Guard([this, b] { F1Click(b); }); });
}

// Creates the designed columns with their unscaled widths and the fixed set of empty records; each
// column's Tag is its index, which is how the cell drawing knows the column it paints.
void TfmDataTusin::SetupGrid()
{
    TcxGridTableView* v = cxgDt1Tbl1;
    v->BeginUpdate();
    for (int i = 0; i < colCount; ++i) {
        TcxGridColumn* c = v->CreateColumn();
        c->SetCaption(QString::fromUtf16(kColumns[i].caption));
        c->SetValueType(QStringLiteral("String"));
        c->SetOptionsEditing(false);
        c->Tag = i;
        c->SetWidth(kColumns[i].width);
        c->SetVisible(kColumns[i].shown);
        c->HeaderAlignmentHorz = Qt::AlignHCenter;
        TEditProperties p;
        p.Alignment = kColumns[i].align | Qt::AlignVCenter;
        p.ReadOnly = true;
        c->SetProperties(p);
    }
    SetupBandedGridView(v, false, false);
    // Cells are painted by cxgDt1Tbl1CustomDrawCell, which sets done and so replaces the grid's
    // own drawing.
    v->OnCustomDrawCell = [this](TcxGridTableView*, QPainter* c, TcxGridTableDataCellViewInfo* vi, bool& done) {
        cxgDt1Tbl1CustomDrawCell(c, vi, done);
    };
    // Focus moves call cxgDt1Tbl1FocusedRecordChanged, which sets F4 and F5 on the area screens.
    v->OnFocusedRecordChanged = [this](TcxGridTableView*, int prev, int now) {
        cxgDt1Tbl1FocusedRecordChanged(prev, now);
    };
    v->OptionsView.GroupByBox = false;
    v->OptionsView.Indicator = false;
    // The ten rows and the header fit the grid's height without a scroll bar.
    v->OptionsView.HeaderHeight = 21;
    v->OptionsView.DataRowHeight = 21;
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsCustomize.ColumnFiltering = false;
    v->OptionsCustomize.ColumnSorting = false;
    v->OptionsCustomize.ColumnMoving = false;
    v->OptionsCustomize.ColumnHorzSizing = false;
    v->OptionsCustomize.ColumnVertSizing = false;
    cxsCxgDefault.Name = QStringLiteral("cxsCxgDefault");
    cxsCxgContentOdd.Name = QStringLiteral("cxsCxgContentOdd");
    cxsCxgSelectedRow.Name = QStringLiteral("cxsCxgSelectedRow");
    v->Styles.Content = &cxsCxgDefault;
    // The inactive style comes from the shared grid resources only when the data module exists.
    if (DM)
        v->Styles.Inactive = &gridResources().cxStyleRepository1.cxStyleSelect;
    // Always ten rows, one per relay folder or cloud-share area.
    TcxGridDataController* d = v->DataController();
    // Record r stands for folder or area r + 1: every method indexes rows 0 to kFolderCount − 1
    // and sends index + 1 to the service.
    d->ClearRecords();
    for (int r = 0; r < kFolderCount; ++r)
        d->AppendRecord();
    v->EndUpdate();
}

// Runs a key handler; an error is shown and the handler counts as done.
void TfmDataTusin::Guard(const std::function<void()>& AHandler)
{
    // Only std::exception is caught; whatever the handler did before the throw stays done.
    try {
        AHandler();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

// --- Options, Prepare -------------------------------------------------------------------------

void TfmDataTusin::SetOptions(const QStringList& AOptions)
{
    // FProcType changes only when the options carry a non-negative SyoriType; the form style is
    // always taken from them.
    FOptions = AOptions;
    const TPlugInScreenOptions o = PlugInScreenOptions(AOptions);
    if (o.SyoriType >= 0)
        FProcType = o.SyoriType;
    FFormStyle = o.FormStyle;
    ApplyFormStyle();
}

void TfmDataTusin::ApplyFormStyle()
{
    // The multiple-document styles have no counterpart here: those windows are plain
    // windows of the application; the stay-on-top style keeps the window on top.
    const bool onTop = FFormStyle == 3;
    // The flag is changed only when it differs, since changing a window flag on a visible Qt
    // window hides it.
    if (((windowFlags() & Qt::WindowStaysOnTopHint) != 0) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TfmDataTusin::SetPrepare(bool AValue)
{
    FPrepare = AValue;
    // The receive screen starts with MenuMin off and no one-time data path.
    if (FProcType == 2) {
        MenuMin = false;
        SystemDef.OneTimeDataPath.clear();
    }
    // Send, receive and the first area screen get their grid from the list sequence when the form
    // activates; the other screens fill it here from the per-folder arrays already held.
    if (FProcType != 1 && FProcType != 2 && FProcType != 25)
        FillFolderGrid();
    FirstTimeFlg = false;
}

// --- Function keys ----------------------------------------------------------------------------

void TfmDataTusin::SetFunctionKeyCaptions()
{
    // Screens of FProcType 25 and up name F4, F5 and F12 for the area actions; the others keep the
    // relay captions.
    const bool area = FProcType >= 25;
    SetButtonCaption(ESC, QStringLiteral(u"ESC:ｷｬﾝｾﾙ"));
    SetButtonCaption(F1, QStringLiteral(u"F1:ヘルプ"));
    SetButtonCaption(F2, QStringLiteral("F2:"));
    SetButtonCaption(F3, QStringLiteral("F3:"));
    SetButtonCaption(F4, area ? QStringLiteral(u"F4: 解除") : QStringLiteral("F4:"));
    SetButtonCaption(F5, area ? QStringLiteral(u"F5: 削除") : QStringLiteral(u"F5:ﾃﾞｰﾀ削除"));
    SetButtonCaption(F6, QStringLiteral("F6:"));
    SetButtonCaption(F7, QStringLiteral("F7:"));
    SetButtonCaption(F8, QStringLiteral("F8:"));
    SetButtonCaption(F12, area ? QStringLiteral(u"F12: 選択") : QStringLiteral(u"F12:実  行"));
}

void TfmDataTusin::ESCClick()
{
    // The form closes with 2 only when FunctionKeyActive accepts the Escape key with its current
    // caption.
    if (!FunctionKeyActive(ESC->CaptionA()->Caption(), Qt::Key_Escape))
        return;
    done(2);
}

void TfmDataTusin::F1Click(TxPlButton* ASender)
{
    // Help opens only when FunctionKeyActive accepts F1; every path through F1Click ends with the
    // captions refreshed.
    if (ASender == F1) {
        if (FunctionKeyActive(F1->CaptionA()->Caption(), Qt::Key_F1)) {
            ShowManualPage(HelpFile);
            SetFunctionKeyCaptions();
        }
        return;
    }
    if (ASender == F4) {
        // ReleaseFocusedArea itself returns at once on relay screens.
        ReleaseFocusedArea();
    } else if (ASender == F5) {
        // Deletion runs only while F5 is enabled and only on FProcType 1, 2, 25 and 26.
        if (F5->isEnabled() && (FProcType == 1 || FProcType == 2 || FProcType == 25 || FProcType == 26))
            DeleteServerData();
    } else if (ASender == F12 && FProcType != 8) {
        // On the area screens F12 chooses the focused area, elsewhere it sends or receives;
        // FProcType 8, where FillFolderGrid hides F12, never gets here.
        if (FProcType == 25 || FProcType == 26)
            ChooseFocusedArea();
        else
            RunRelayTransfer();
    }
    SetFunctionKeyCaptions();
}

// --- Step pause, values ----------------------------------------------------------------------

namespace {

std::function<void()>& stepPauseHook()
{
    // A function-local static, so the hook exists before any form; setDataTusinStepPause replaces
    // it for every form, and an empty function brings back the timed pause.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setDataTusinStepPause(std::function<void()> APause) { stepPauseHook() = std::move(APause); }

void TfmDataTusin::StepPause()
{
    if (stepPauseHook()) {
        stepPauseHook()();
        return;
    }
    // waitsec x (1/9000 of a day) x 0.05: 0.48 seconds, slept rather than spun; nothing
    // the operator does reaches a transfer between its steps.
    waitsec = 1;
    // endtime1 marks the pause's end, waitsec × 480 ms from now; endtime2 records when
    // TransferStepPause returned.
    endtime1 = QDateTime::currentDateTime().addMSecs(qint64(waitsec) * 480);
    TransferStepPause();
    endtime2 = QDateTime::currentDateTime();
}

QString TfmDataTusin::VariantToText(const QVariant& AValue)
{
    // An invalid or null value, or one with no text form, becomes an empty text, so grid cells
    // never set read as blank.
    if (!AValue.isValid() || AValue.isNull())
        return {};
    if (!AValue.canConvert<QString>())
        return {};
    return AValue.toString();
}

// --- Life cycle -------------------------------------------------------------------------------

void TfmDataTusin::FormShow(QObject* Sender)
{
    TBSDI::FormShow(Sender);
    TcxGridTableView* v = cxgDt1Tbl1;
    v->OptionsView.FocusRect = true;
    v->OptionsSelection.HideSelection = false;
    v->OptionsSelection.InvertSelect = false;
    // The No. column is renumbered 1 to kFolderCount on every show.
    for (int r = 0; r < kFolderCount; ++r)
        v->DataController()->SetValue(r, colNo, QString::number(r + 1));
    // Relay screens start on the first row; area screens start on the row the current data shares,
    // clamped to the last row: a CLOUD_LINE of 3 focuses row 2, one larger than kFolderCount the
    // last row.
    if (FProcType < 20) {
        if (v->isVisible() && v->isEnabled())
            v->setFocus();
        v->SetFocusedRecordIndex(0);
    } else if (AccInf.CLOUD_LINE > 0) {
        v->SetFocusedRecordIndex(std::min(AccInf.CLOUD_LINE, int(kFolderCount)) - 1);
    }
    // Only send and receive tint their odd rows, light orange for sends and light blue for
    // receives.
    if (FProcType == 1 || FProcType == 2) {
        cxsCxgContentOdd.Color = FProcType == 1 ? kSendOddColor : kReceiveOddColor;
        v->Styles.UseOddEvenStyles = true;
        v->Styles.ContentOdd = &cxsCxgContentOdd;
    }
    v->Changed();
}

void TfmDataTusin::FormActivate(QObject* Sender)
{
    TBSDI::FormActivate(Sender);
    // The list sequence runs once: StartServerListSequence clears syokisw, so later activations
    // skip it.
    if ((FProcType == 1 || FProcType == 2 || FProcType == 25) && syokisw) {
        StartServerListSequence();
        // After the sequence the window leaves stay-on-top; its geometry is kept across the flag
        // change, which hides the window, and show() brings it back.
        if (windowFlags() & Qt::WindowStaysOnTopHint) {
            const QRect g = geometry();
            setWindowFlag(Qt::WindowStaysOnTopHint, false);
            setGeometry(g);
            show();
        }
    }
    SetScreenCursorDefault();
}

// Relay screens work on the system's data path, area screens on HIBPATHDAT, which RunAreaScreen
// sets.
QString TfmDataTusin::WorkFolder() const { return FProcType < 20 ? SystemDef.IBPATHDAT : HIBPATHDAT; }

void TfmDataTusin::FormCloseQuery(bool& CanClose)
{
    // The close is never refused; when the data database is closed, this reconnects it and
    // refreshes the host's display.
    CanClose = true;
    if (!DM)
        return;
    if (!DM->IBDatabaseDAT.connected()) {
        const QString failed = QStringLiteral(u"　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ");
        // Reconnects to the folder WorkFolder gives; failing to connect, or to read the accounting
        // information afterwards, shows the same warning and clears the system data path.
        FDatConnected = DM->fnAccDatConnected(SystemDef.SERVERNAME, WorkFolder(), true);
        bool infoRead = false;
        if (FDatConnected) {
            infoRead = DM->fnGetAccInfo();
            if (!infoRead) {
                platform::showMessage(platform::MessageKind::Warning, failed);
                SystemDef.IBPATHDAT.clear();
            } else if (!DM->fnGetExistsOpeDefSisetu()) {
                // When fnGetExistsOpeDefSisetu is false, DisConectyoyaku makes FormClose
                // disconnect the data again.
                DisConectyoyaku = true;
            }
        } else {
            platform::showMessage(platform::MessageKind::Warning, failed);
            SystemDef.IBPATHDAT.clear();
        }
        // The host's hooks hear of the reconnected data only when both the connection and the
        // information read succeeded; each hook may be absent.
        if (FDatConnected && infoRead) {
            if (HostRefreshHook)
                HostRefreshHook(0);
            if (HostDataInfoHook) {
                // The period is shown in yyyy/MM/dd here, whatever NengoSwitch is.
                const QString period = QStringLiteral(u"%1 ～ %2")
                                           .arg(AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd")),
                                                AccInf.KIMATU.toString(QStringLiteral("yyyy/MM/dd")));
                HostDataInfoHook(0, AccInf.SHOUGOU, AccInf.SITEN_KANRI, period);
                HostDataInfoHook(1, DM->GetOpeDefSisetu(), AccInf.SITEN_KANRI, QString());
            }
            if (HostMenuDisplayHook) {
                HostMenuDisplayHook(0, 0);
                HostMenuDisplayHook(1, 0);
            }
        }
    }
    // The system transaction is committed, whoever started it.
    if (DM->IBTransactionDEF.inTransaction())
        fb::commitActive(DM->IBTransactionDEF);
}

void TfmDataTusin::FormClose(QObject* Sender, TCloseAction& Action)
{
    // Every way of closing passes here, so the close query runs first; it never refuses.
    bool canClose = true;
    FormCloseQuery(canClose);
    TBSDI::FormClose(Sender, Action);
    // DisConectyoyaku, set by the close query, disconnects the work folder's data after the base
    // close.
    if (DisConectyoyaku && DM)
        DM->fnAccDatDisConnected(WorkFolder(), true, false, false);
    // On area screens (FProcType 25 and 26) the close only hides the form.
    if (FProcType > 24)
        Action = caHide;
    SetScreenCursorDefault();
}

void TfmDataTusin::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    // Escape is consumed (AKey 0) before the base handler sees it; a function key runs its handler
    // and is still passed on.
    if (AKey == Qt::Key_Escape) {
        ESCClick();
        AKey = 0;
    } else if (TxPlButton* b = ButtonOfKey(AKey)) {
        F1Click(b);
    }
    TBSDI::FormKeyUp(Sender, AKey, Shift);
}

void TfmDataTusin::FocusChanged(QWidget* AActiveControl)
{
    // Captions are refreshed before the base class handles the focus change.
    SetFunctionKeyCaptions();
    TBSDI::FocusChanged(AActiveControl);
}

// --- Registration -----------------------------------------------------------------------------

void installDataTusinScreen() { RegisterPlugInForm<TfmDataTusin>(QStringLiteral("BrDataTusin")); }

// The relay-folder and area screens of the communication form: the list sequence that runs
// when one opens, the grid filled from the per-folder arrays, the function keys that act on
// a folder or area, the focus handler and the drawing of the rows; and the two area-screen
// operations of the cloud share.

namespace {

const QString kCloudShareTypesHint = QStringLiteral(
    u"どの行でクラウドシェアするかを選んで［F12：選択］を押します。\r\n"
    u"これからクラウドシェアを始める場合は空白行を、クラウドシェアがスタートしている場合は該当行を選択します。\r\n"
    u"［F4：解除］は誰も使用してない筈なのに「使用中」のままになってしまった場合に使用します。\r\n"
    u"［F5：削除］は既にクラウドシェアを止めたデータがリストに残っている場合に使用します。");
const QString kInUse = QStringLiteral(u"使用中");
const QString kNotInUse = QStringLiteral(u"未使用");

// The grid colours ($BBGGRR as the system stores them).
constexpr int kWhite = 16777215;
constexpr int kSendOdd = 14807295;
constexpr int kReceiveOdd = 16767419;
constexpr int kFocusText = 33023;
constexpr int kReceiveFrame = 8404992;

// Unpacks a $BBGGRR number: kFocusText 33023 is 0x0080FF, giving red 255, green 128 and blue 0.
QColor bgr(int AValue) { return QColor(AValue & 0xFF, (AValue >> 8) & 0xFF, (AValue >> 16) & 0xFF); }

// The area layout's widths at 96 dpi: status, name, year, period, two times, version.
constexpr int kAreaWidths[TfmDataTusin::colCount] = {40, 75, 266, 53, 175, 128, 128, 85};

} // namespace

// --- The area layout --------------------------------------------------------------------------

void TfmDataTusin::SetAreaGridLayout()
{
    // Switches the grid to the area layout: the status column shown, the columns from colCs on
    // rescaled from kAreaWidths, and the year and two time columns renamed for the start of use
    // and the last update.
    TcxGridTableView* v = cxgDt1Tbl1;
    v->BeginUpdate();
    v->Column(colCs)->SetVisible(true);
    for (int c = colCs; c < colCount; ++c)
        v->Column(c)->SetWidth(fnScaleDpi(kAreaWidths[c], PixelsPerInch, 96));
    v->Column(colYear)->SetCaption(QStringLiteral(u"年度"));
    v->Column(colSendTime)->SetCaption(QStringLiteral(u"使用開始日時"));
    v->Column(colRecvTime)->SetCaption(QStringLiteral(u"最終更新日時"));
    for (int r = 0; r < kFolderCount; ++r)
        v->DataController()->SetValue(r, colNo, QString::number(r + 1));
    v->EndUpdate();
}

// --- List sequence ----------------------------------------------------------------------------

int TfmDataTusin::StartServerListSequence()
{
    // Runs only on send, receive and the two area screens; other screens return 0 without a check.
    if (FProcType != 1 && FProcType != 2 && FProcType != 25 && FProcType != 26)
        return 0;
    // syokisw is cleared before anything else, so an activation while the sequence runs does not
    // start it again.
    syokisw = false;
    SetScreenCursorDefault();
    // Screens below 21 use the product's transfer backup name; the area screens use their own file
    // name.
    _DataBackupFile_2 = FProcType < 21 ? PrdTransferBackupFile : QStringLiteral("zodov.fbk3");
    // Refused with -1, before any wait window, while a screen other than the menu is open.
    if (otherProcessesOpen()) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"　\r\n現在メニュー以外の画面を表示中なので、") + syorimei +
                                  QStringLiteral(u"処理は行えません。\r\n "));
        return -1;
    }
    SetScreenCursorWait();
    const bool cloud = FProcType > 24;
    const QString serverStep =
        cloud ? QStringLiteral(u"クラウドシェア情報確認") : QStringLiteral(u"中継サーバー情報確認");
    // The check step, run inside the wait window: on send and receive it first sets the title and
    // help page, then fails without a data module, and asks or refuses when the data is in use.
    const int checked = RunListCheck(serverStep, [this] {
        if (FProcType == 1 || FProcType == 2) {
            setWindowTitle(FProcType == 1 ? QStringLiteral(u"データ送信") : QStringLiteral(u"データ受信"));
            HelpFile = FProcType == 1 ? QStringLiteral("tsusin01.html") : QStringLiteral("tsusin02.html");
        }
        if (!DM)
            return TStepFailure();
        FDataFile.Close();
        // The area screens refuse a data set another operator uses; the relay screens ask.
        TStepFailure inUse = CheckDataInUse(FProcType > 20 ? HIBPATHDAT : SystemDef.IBPATHDAT, FProcType <= 20);
        // After a declined in-use question F5 and F12 are disabled, so nothing is sent or deleted
        // from this screen.
        if (inUse && inUse->Code == TTransferFault::Declined) {
            F5->setEnabled(false);
            F12->setEnabled(false);
        }
        return inUse;
    });
    SetScreenCursorDefault();
    // The grid is filled whatever the check's outcome, from the arrays as the list step left them.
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

TStepFailure TfmDataTusin::CheckDataInUse(const QString& AFolder, bool AAsk)
{
    // No failure when the data module is missing or AccDatInConnection finds the folder's data not
    // in use.
    if (!DM || !DM->AccDatInConnection(1, SystemDef.SERVERNAME, AFolder, false))
        return std::nullopt;
    const QString step = QStringLiteral("check");
    // Area screens, asked with AAsk false, fail with DataInUse without a question.
    if (!AAsk)
        return TransferFault(step, TTransferFault::DataInUse);
    // On relay screens the operator may proceed with Yes; any other answer fails the step as
    // Declined, which StartServerListSequence turns into disabled keys.
    if (platform::showMessage(platform::MessageKind::Confirmation,
                              QStringLiteral(u"　\r\nこのデータは他のオペレータが使用中です。") + windowTitle() +
                                  QStringLiteral(u"を開始しますか？\r\n "),
                              {platform::MbYes, platform::MbNo}) == platform::MbYes)
        return std::nullopt;
    return TransferFault(step, TTransferFault::Declined);
}

int TfmDataTusin::RunListCheck(const QString& AServerStep, const std::function<TStepFailure()>& ACheck)
{
    // The wait window is 435 by 194 at 96 dpi, scaled to PixelsPerInch; wait owns it and frees it
    // when the check returns or is reset below.
    std::unique_ptr<TfmWaitMess> wait = ShowListCheckWait(
        this, AServerStep, QSize(fnScaleDpi(435, PixelsPerInch, 96), fnScaleDpi(194, PixelsPerInch, 96)));
    TListCheckLines lines(*wait, AServerStep);
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    TTransferJob job;
    job.Observer = &lines;
    job.Pause = [this] { StepPause(); };
    job.PauseAfterLines = false;
    job.Steps = {
        {QStringLiteral("check"), 2, QStringLiteral(u"認証チェック"), true, [&] { return transfer->Record(ACheck()); }},
        {QStringLiteral("server list"), 3, AServerStep, true,
         [&] { return transfer->Record(FetchServerList(*transfer)); }}};
    if (job.Run())
        return 1;
    // What the check or the list met is told once the window has gone.
    wait.reset();
    if (transfer->Failure())
        ShowTransferFailure(*transfer->Failure());
    // After a failed run: -1 when the check step failed, 0 when the list step failed.
    return job.FailedStep() == QLatin1String("check") ? -1 : 0;
}

// --- Grid rows --------------------------------------------------------------------------------

void TfmDataTusin::FillFolderGrid()
{
    // A ReadDataList result of 0 leaves the grid as it is.
    if (ReadDataList() == 0)
        return;
    // Each screen sets its title and hint; FProcType 26 keeps them as they were, and 8 also hides
    // F12.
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
    // Relay rows come from FProcType below 19; the area screens show share states instead.
    const bool relay = FProcType < 19;
    if (!relay) {
        HelpFile = QStringLiteral("cloudshare_sel.html");
        // FShogou holds the trimmed name of the row the current data shares, so CLOUD_LINE 4 gives
        // Data_Name[3]; a CLOUD_LINE outside 1 to kFolderCount gives an empty name.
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
        // Relay rows show the sent and received times. Area rows follow Data_Share: "1" (not in
        // use) shows a dash for the start of use and Up_Day2 as the last update; "2" (in use)
        // shows Dn_Day2 as the start and a dash for the update.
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
            // Any other share state blanks the row like an empty folder.
            for (int c = colCs; c <= colVer; ++c)
                rows->SetValue(i, c, QString());
            continue;
        }
        rows->SetValue(i, colCs, status);
        rows->SetValue(i, colName, Data_Name[i]);
        // The year gets 期 appended; each period end is cut to its first ten characters, dropping
        // any time part.
        rows->SetValue(i, colYear, Kaikei_Nend[i] + QStringLiteral(u"期"));
        rows->SetValue(i, colPeriod, Sta_Kikan2[i].left(10) + QStringLiteral(u" ～ ") + End_Kikan2[i].left(10));
        rows->SetValue(i, colSendTime, col5);
        rows->SetValue(i, colRecvTime, col6);
        // Relay versions are trimmed before the emptiness test; area versions are tested as
        // stored.
        const QString ver = relay ? Data_Ver[i].trimmed() : Data_Ver[i];
        // The first two and last two characters are read as major and minor: "1501" gives (15, 1)
        // and "23消改版", " 300" gives (3, 0) and "11版".
        rows->SetValue(i, colVer,
                       ver.isEmpty() ? QString()
                                     : DataVersionLabel(Data_Ver[i].left(2).trimmed().toInt(),
                                                        Data_Ver[i].right(2).trimmed().toInt()));
    }
    // Area screens focus the shared row with the same clamp as FormShow, or the first row when no
    // line is shared.
    if (!relay)
        cxgDt1Tbl1->SetFocusedRecordIndex(AccInf.CLOUD_LINE > 0 ? std::min(AccInf.CLOUD_LINE, int(kFolderCount)) - 1
                                                                : 0);
    SetScreenCursorDefault();
}

// --- Keys on a folder or area ----------------------------------------------------------------

void TfmDataTusin::ReleaseFocusedArea()
{
    // Releases an in-use area: only on area screens, for a named row whose status is in use, and
    // only after the password dialog is accepted with 1.
    const int index = cxgDt1Tbl1->FocusedRecordIndex();
    if (FProcType < 19 || index < 0 || index >= kFolderCount)
        return;
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    const QString status = VariantToText(rows->Value(index, colCs));
    if (status.isEmpty() || fnTrimWide(VariantToText(rows->Value(index, colName))).isEmpty() ||
        fnTrimWide(status) != kInUse)
        return;
    // Any dialog kept by DeleteServerData is replaced, so this one carries the release captions.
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
    // Area numbers on the service are 1-based; state 1 is the value the grid's Data_Share uses for
    // not in use.
    if (!RequestSetShareState(index + 1, 1))
        return;
    // The row is redrawn as FillFolderGrid draws a not-in-use area, with Up_Day as the last
    // update, and F4 and F5 are set as the focus handler sets them for share 1.
    rows->SetValue(index, colCs, kNotInUse);
    rows->SetValue(index, colSendTime, QStringLiteral("-"));
    rows->SetValue(index, colRecvTime, Up_Day[index]);
    Data_Share[index] = QStringLiteral("1");
    F4->setEnabled(false);
    F5->setEnabled(true);
    platform::showMessage(platform::MessageKind::Information, QStringLiteral(u"使用中を解除しました。"),
                          {platform::MbYes});
}

void TfmDataTusin::RunRelayTransfer()
{
    // FProcType 1 sends; every other relay type receives.
    const bool send = FProcType == 1;
    try {
        const int r = send ? SendData() : ReceiveData();
        if (r != 0)
            return; // a failed transfer leaves the screen open for another try
    } catch (const std::exception& e) {
        // An exception shows its message and enables the form again, and after a receive also F12
        // and F5; the form then still closes with 1.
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

void TfmDataTusin::ChooseFocusedArea()
{
    // Takes the focused row as the chosen area; FiLine holds its 1-based area number.
    const int index = cxgDt1Tbl1->FocusedRecordIndex();
    if (index < 0 || index >= kFolderCount)
        return;
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    FShogou = fnTrimWide(VariantToText(rows->Value(index, colName)));
    FSKubun = fnTrimWide(VariantToText(rows->Value(index, colCs)));
    FiLine = index + 1;
    // A named area must have the current data's password; a blank row needs none.
    if (!FShogou.isEmpty() && Pas_Word[index] != AccInf.PASWORD) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"クラウド領域のデータと現在選択中のデータのパスワードが一致しません。"),
                              {platform::MbYes});
        return;
    }
    // The next fiscal year's screen (26) accepts only a blank row.
    if (FProcType == 26 && !FShogou.isEmpty()) {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"翌年度更新処理中の場合は、空白行を選択してください。"),
                              {platform::MbYes});
        return;
    }
    // A blank row on screen 25 starts a new share, and the operator is told so before the screen
    // closes.
    if (FProcType == 25 && FShogou.isEmpty())
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"お手元のデータをアップロードしてクラウドシェアを開始します。"));
    // FSentaku is set only on an accepted choice; every refusal above leaves the screen open.
    FSentaku = true;
    done(1);
}

// --- Focus and drawing -------------------------------------------------------------------------

void TfmDataTusin::cxgDt1Tbl1FocusedRecordChanged(int APrevFocusedRecordIndex, int AFocusedRecordIndex)
{
    // Ignored for the first focus (no previous row) and for rows outside the grid. Area screens
    // enable F5 only for a not-in-use area (share 1) and F4 only for an in-use one (share 2).
    if (APrevFocusedRecordIndex < 0 || AFocusedRecordIndex < 0 || AFocusedRecordIndex >= kFolderCount)
        return;
    if (FProcType > 19) {
        F5->setEnabled(Data_Share[AFocusedRecordIndex] == QLatin1String("1"));
        F4->setEnabled(Data_Share[AFocusedRecordIndex] == QLatin1String("2"));
    }
    SetFunctionKeyCaptions();
}

void TfmDataTusin::cxgDt1Tbl1CustomDrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)
{
    const int row = AViewInfo->RecordIndex;
    // The column comes from the Tag SetupGrid gave it; a cell without an item counts as column 0.
    const int col = AViewInfo->Item ? AViewInfo->Item->Tag : 0;
    const bool focusedRow = row >= 0 && row == cxgDt1Tbl1->FocusedRecordIndex();
    const bool area = FProcType > 19;
    int back = kWhite;
    // Odd indexes, the second, fourth and later rows, are tinted on send and receive; all other
    // rows and screens stay white.
    if (row % 2 == 1)
        back = FProcType == 1 ? kSendOdd : (FProcType == 2 ? kReceiveOdd : kWhite);
    QRect r = AViewInfo->Bounds;
    ACanvas->save();
    ACanvas->fillRect(r, bgr(back));
    ACanvas->setPen(focusedRow ? bgr(kFocusText) : QColor(Qt::black));
    const QString text = AViewInfo->Text;
    bool shift = false;
    // Some texts are drawn one pixel to the left: on area screens the status, period and version
    // columns and a three-character year such as "12期", on relay screens a two-character year such
    // as "5期".
    if (area)
        shift = col == colCs || col == colPeriod || col == colVer || (col == colYear && text.size() == 3);
    else
        shift = col == colYear && text.size() == 2;
    QRect textRect = shift ? r.translated(-1, 0) : r;
    // The name is left-aligned with a four-pixel indent; every other column is centred.
    if (col == colName)
        ACanvas->drawText(textRect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        ACanvas->drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // The focused row gets a four-pixel frame: each cell paints its top and bottom strips, and
    // only the first and last columns paint the left and right sides, so together the cells
    // outline the whole row.
    if (focusedRow) {
        // The frame takes kReceiveFrame on receive and the focus text colour on every other
        // screen.
        const QColor frame = bgr(FProcType == 2 ? kReceiveFrame : kFocusText);
        constexpr int w = 4;
        ACanvas->fillRect(QRect(r.left(), r.top(), r.width(), w), frame);
        ACanvas->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frame);
        if (col == colNo)
            ACanvas->fillRect(QRect(r.left(), r.top(), w, r.height()), frame);
        if (col == colVer)
            ACanvas->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), frame);
        TcxGridDataController* rows = cxgDt1Tbl1->DataController();
        const bool named = !fnTrimWide(VariantToText(rows->Value(row, colName))).isEmpty();
        // Painting the focused row also sets F4 and F5: on area screens only for a named row, on
        // relay screens always; the status then overrides F4, on for in use and off for not in
        // use.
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
    // Setting ADone stops the grid from drawing the cell itself.
    ADone = true;
}

// --- The area screens of the cloud share -------------------------------------------------------

int TfmDataTusin::Cloud_Sentaku(const QString& SdataPath) { return RunAreaScreen(25, SdataPath); }

int TfmDataTusin::Cloud_Sentaku2(const QString& SdataPath) { return RunAreaScreen(26, SdataPath); }

// Runs an area screen modally for AProcType 25 or 26 on the data at APath; FSentaku and FiLine are
// reset first so a choice from an earlier run does not remain.
int TfmDataTusin::RunAreaScreen(int AProcType, const QString& APath)
{
    FProcType = AProcType;
    SetAreaGridLayout();
    HIBPATHDAT = APath;
    _DataBackupFile_2 = QStringLiteral("zodov.fbk3");
    bRendou = false;
    FSentaku = false;
    FiLine = 0;
    syorimei = QStringLiteral(u"クラウドシェア");
    // Without a service no area can be listed: the screen would open empty.
    if (const QStringList why = CloudShareUnavailable(); !why.isEmpty()) {
        // When the cloud share is unavailable the reasons are shown one per line; screen 26 then
        // returns 1 and screen 25 returns 0.
        platform::showMessage(platform::MessageKind::Information, why.join(QLatin1Char('\r')));
        return AProcType == 26 ? 1 : 0;
    }
    try {
        // The next fiscal year's choice needs the list before its screen.
        if (AProcType == 26 && RequestServerList() != 1) {
            // A failed list on screen 26 returns 1 without opening the screen, the failure already
            // shown by RequestServerList.
            SetScreenCursorDefault();
            return 1;
        }
        // The list sequence fetches the list again for both area screens before the screen opens.
        StartServerListSequence();
        SetFunctionKeyCaptions();
        exec();
    } catch (const std::exception& e) {
        // Errors from the list or the screen are shown, and the result is then 0 as after a normal
        // close.
        platform::showMessage(
            platform::MessageKind::Error,
            exceptionMessage(QStringLiteral(u"クラウドシェアデータ処理中にエラーになりました。\r\n"), e));
    }
    SetScreenCursorDefault();
    return 0;
}

// The list request of the communication form: the FTP server and password for package
// transfers and the ten relay folders or cloud-share areas of the communication ID, copied
// into the form's per-folder arrays; a failure is the transfer's, worded by the form's table.

static_assert(std::is_same_v<TfmDataTusin::TFolderTexts, TServerFolderTexts>,
              "the form keeps the list reply's texts as they are read");

TStepFailure TfmDataTusin::FetchServerList(TDataTransfer& ATransfer)
{
    // The per-folder arrays are handed to ServerList in this order, and the reply is written into
    // them.
    TStepFailure failure = ATransfer.ServerList(
        FProcType, AccInf.WEB_HOLDER, bRendou, EditionKbn, SystemDef.NengoSwitch,
        {Ftp_Add, Ftp_Pass, Fol_Name, Data_Name, Kaikei_Nend, Sta_Kikan, Sta_Kikan2, End_Kikan, End_Kikan2, Up_Day,
         Up_Day2, Wp_Day, Pas_Word, Data_Ver, Dn_Day, Dn_Day2, Data_Share, Op_Name, Pc_Name});
    // Without the service nothing on it can be sent or deleted.
    if (failure && failure->Code == TTransferFault::ServiceFailed) {
        F5->setEnabled(false);
        F12->setEnabled(false);
    }
    return failure;
}

// Returns 1 when the list arrived, 0 after showing why it did not.
int TfmDataTusin::RequestServerList()
{
    const std::unique_ptr<TDataTransfer> transfer = NewTransfer();
    if (const TStepFailure failure = FetchServerList(*transfer)) {
        ShowTransferFailure(*failure);
        return 0;
    }
    return 1;
}

// The same fetch, for a transfer the caller already holds.
TStepFailure TfmDataTusin::RefreshServerList(TDataTransfer& ATransfer) { return FetchServerList(ATransfer); }

// The requests of the communication form on the data the service keeps: deleting the data
// of a relay folder or cloud-share area, and setting an area's share state.

namespace {

const QString kNoData = QStringLiteral(u"  \r\n選択したフォルダには、データは存在しません。\r\n ");

} // namespace

// Always returns true; a refusal, a blank row or a failed request ends the deletion with its
// message.
bool TfmDataTusin::DeleteServerData()
{
    const int index = cxgDt1Tbl1->FocusedRecordIndex();
    if (index < 0 || index >= kFolderCount)
        return true;
    TcxGridDataController* rows = cxgDt1Tbl1->DataController();
    const bool cloud = FProcType >= 20;
    // A blank row has nothing on the service to delete.
    if (fnTrimWide(VariantToText(rows->Value(index, colName))).isEmpty()) {
        platform::showMessage(platform::MessageKind::Information, kNoData, {platform::MbYes});
        return true;
    }
    // Area data is guarded by the password dialog, relay data by a yes/no question.
    if (cloud) {
        if (!fmTusinSettiPas) {
            // Kept for the next delete; the form frees it with itself.
            fmTusinSettiPas = new TfmTusinSettiPas(this);
            fmTusinSettiPas->ManualFree = true;
        }
        fmTusinSettiPas->Label2->setText(Pas_Word[index]);
        if (fmTusinSettiPas->exec() != 1)
            return true;
    } else if (platform::showMessage(
                   platform::MessageKind::Confirmation,
                   QStringLiteral(u"　\r\n選択した中継サーバーのデータを削除します。実行しますか？\r\n "),
                   {platform::MbYes, platform::MbNo}) != platform::MbYes) {
        return true;
    }

    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"削除中"), QStringLiteral(u"データ削除中…"));
    SetScreenCursorWait();
    // Folder and area numbers on the service are 1-based; the transfer object lives only for this
    // request.
    const TStepFailure failure = NewTransfer()->DeleteData(AccInf.WEB_HOLDER, index + 1, cloud);
    // The progress dialog is hidden before any failure is shown.
    xAnimeProgressDialog1->Hide();
    if (failure) {
        SetScreenCursorDefault();
        ShowTransferFailure(*failure);
        return true;
    }
    SetScreenCursorDefault();
    // The row number stays; everything else of the row is gone on the service.
    for (int c = colCs; c <= colVer; ++c)
        rows->SetValue(index, c, QString());
    activateWindow();
    // On area screens the now empty row leaves nothing to delete, so F5 is disabled.
    if (cloud) {
        F5->setEnabled(false);
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"　\r\nクラウドシェアのデータを削除しました。\r\n "), {platform::MbYes});
    } else {
        platform::showMessage(platform::MessageKind::Information,
                              QStringLiteral(u"　\r\n中継サーバーのデータを削除しました。\r\n "), {platform::MbYes});
    }
    return true;
}

// Returns true when the service accepted the share state, false after a failure has been shown.
bool TfmDataTusin::RequestSetShareState(int AArea, int AState)
{
    const TStepFailure failure = NewTransfer()->SetShareState(AccInf.WEB_HOLDER, AArea, AState);
    if (!failure)
        return true;
    // Exchange failures are the caller's.
    if (failure->Error)
        std::rethrow_exception(failure->Error);
    ShowTransferFailure(*failure);
    return false;
}
