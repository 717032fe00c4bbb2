// The communication form's creation, options, function keys and life cycle.
#include "comm/DataTusinForm.h"
#include "comm/WaitMess.h"

#include "comm/ExchangeSettings.h"
#include "comm/HostDisplayCallbacks.h"
#include "comm/TusinSettiPas.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/WindowHelpers.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/HtmlHelp.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// The grid's columns as designed: caption, width at 96 dpi, alignment, shown.
struct TColumnDesign {
    const char16_t* caption;
    int width;
    Qt::Alignment align;
    bool shown;
};

const TColumnDesign kColumns[TfmDataTusin::colCount] = {
    {u"No.", 40, Qt::AlignHCenter, true},          {u"状況", 75, Qt::AlignHCenter, false},
    {u"データ名", 300, Qt::AlignLeft, true},       {u"会計年度", 80, Qt::AlignHCenter, true},
    {u"会計期間", 180, Qt::AlignHCenter, true},    {u"送信日時", 134, Qt::AlignHCenter, true},
    {u"受信日時", 134, Qt::AlignHCenter, true},    {u"バージョン", 85, Qt::AlignHCenter, true},
};

// The odd-row colours of the relay screens ($BBGGRR): sends light orange, receives light
// blue.
constexpr int kSendOddColor = 14807295;
constexpr int kReceiveOddColor = 16767419;

} // namespace

// --- Creation --------------------------------------------------------------------------------

TfmDataTusin::TfmDataTusin(QWidget* AOwner) : TBSDI(AOwner, bsDialog), IBSQL3(&IBDatabaseDAT, &IBTransaction1)
{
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
        FDataInfomation->AppType = AppConType;
        IBDatabaseDAT.setDefaultTransaction(&IBTransaction1);
        IBTransaction1.setDefaultDatabase(&IBDatabaseDAT);
        IBTransaction1.params() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                              QStringLiteral("nowait")};
        if (DM)
            IBQueryDEF1 = std::make_unique<fb::Query>(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
        SetupGrid();
        // The relay layout: the status column hidden, the widths scaled to the form.
        cxgDt1Tbl1->BeginUpdate();
        cxgDt1Tbl1->Column(colCs)->SetVisible(false);
        const int dpi = PixelsPerInch;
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
    CloseOwnConnection();
}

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
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);
    HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    CreateKeyButtons(pnlBottom, 84, 30, KeyRowPlaces(17, 989 - 17 - 104),
                     {QStringLiteral(u"ESC:ｷｬﾝｾﾙ"), QStringLiteral(u"F1:ヘルプ"), QStringLiteral("F2:"),
                      QStringLiteral("F3:"), QStringLiteral("F4:"), QStringLiteral(u"F5:ﾃﾞｰﾀ削除"),
                      QStringLiteral("F6:"), QStringLiteral("F7:"), QStringLiteral("F8:"),
                      QStringLiteral(u"F12:実  行")});
    F6->hide();
    F7->hide();
    F8->hide();

    xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
    xAnimeProgressDialog1->SetCancelBtnShow(false);

    connect(ESC, &QAbstractButton::clicked, this, [this] { Guard([this] { ESCClick(); }); });
    for (TxPlButton* b : {F1, F2, F3, F4, F5, F6, F7, F8, F12})
        connect(b, &QAbstractButton::clicked, this, [this, b] { Guard([this, b] { F1Click(b); }); });
}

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
    v->OnCustomDrawCell = [this](TcxGridTableView*, QPainter* c, TcxGridTableDataCellViewInfo* vi, bool& done) {
        cxgDt1Tbl1CustomDrawCell(c, vi, done);
    };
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
    if (DM)
        v->Styles.Inactive = &DM->cxStyleRepository1.cxStyleSelect;
    // Always ten rows, one per relay folder or cloud-share area.
    TcxGridDataController* d = v->DataController();
    d->ClearRecords();
    for (int r = 0; r < kFolderCount; ++r)
        d->AppendRecord();
    v->EndUpdate();
}

// Runs a key handler; an error is shown and the handler counts as done.
void TfmDataTusin::Guard(const std::function<void()>& AHandler)
{
    try {
        AHandler();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

// --- Options, Prepare -------------------------------------------------------------------------

void TfmDataTusin::SetOptions(const QStringList& AOptions)
{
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
    if (((windowFlags() & Qt::WindowStaysOnTopHint) != 0) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TfmDataTusin::SetPrepare(bool AValue)
{
    FPrepare = AValue;
    if (FProcType == 2) {
        MenuMin = false;
        SystemDef.OneTimeDataPath.clear();
    }
    if (FProcType != 1 && FProcType != 2 && FProcType != 25)
        FillFolderGrid();
    FirstTimeFlg = false;
}

// --- Function keys ----------------------------------------------------------------------------

void TfmDataTusin::SetFunctionKeyCaptions()
{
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
    if (!FunctionKeyActive(ESC->CaptionA()->Caption(), Qt::Key_Escape))
        return;
    done(2);
}

void TfmDataTusin::F1Click(TxPlButton* ASender)
{
    if (ASender == F1) {
        if (FunctionKeyActive(F1->CaptionA()->Caption(), Qt::Key_F1)) {
            ShowManualPage(HelpFile);
            SetFunctionKeyCaptions();
        }
        return;
    }
    if (ASender == F4) {
        ReleaseFocusedArea();
    } else if (ASender == F5) {
        if (F5->isEnabled() && (FProcType == 1 || FProcType == 2 || FProcType == 25 || FProcType == 26))
            DeleteServerData();
    } else if (ASender == F12 && FProcType != 8) {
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
    endtime1 = QDateTime::currentDateTime().addMSecs(qint64(waitsec) * 480);
    TransferStepPause();
    endtime2 = QDateTime::currentDateTime();
}

QString TfmDataTusin::VariantToText(const QVariant& AValue)
{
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
    for (int r = 0; r < kFolderCount; ++r)
        v->DataController()->SetValue(r, colNo, QString::number(r + 1));
    if (FProcType < 20) {
        if (v->isVisible() && v->isEnabled())
            v->setFocus();
        v->SetFocusedRecordIndex(0);
    } else if (AccInf.CLOUD_LINE > 0) {
        v->SetFocusedRecordIndex(std::min(AccInf.CLOUD_LINE, int(kFolderCount)) - 1);
    }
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
    if ((FProcType == 1 || FProcType == 2 || FProcType == 25) && syokisw) {
        StartServerListSequence();
        if (windowFlags() & Qt::WindowStaysOnTopHint) {
            const QRect g = geometry();
            setWindowFlag(Qt::WindowStaysOnTopHint, false);
            setGeometry(g);
            show();
        }
    }
    SetScreenCursorDefault();
}

QString TfmDataTusin::WorkFolder() const { return FProcType < 20 ? SystemDef.IBPATHDAT : HIBPATHDAT; }

void TfmDataTusin::FormCloseQuery(bool& CanClose)
{
    CanClose = true;
    if (!DM)
        return;
    if (!DM->IBDatabaseDAT.connected()) {
        const QString failed = QStringLiteral(u"　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ");
        FDatConnected = DM->fnAccDatConnected(SystemDef.SERVERNAME, WorkFolder(), true);
        bool infoRead = false;
        if (FDatConnected) {
            infoRead = DM->fnGetAccInfo();
            if (!infoRead) {
                platform::showMessage(platform::MessageKind::Warning, failed);
                SystemDef.IBPATHDAT.clear();
            } else if (!DM->fnGetExistsOpeDefSisetu()) {
                DisConectyoyaku = true;
            }
        } else {
            platform::showMessage(platform::MessageKind::Warning, failed);
            SystemDef.IBPATHDAT.clear();
        }
        if (FDatConnected && infoRead) {
            if (HostRefreshHook)
                HostRefreshHook(0);
            if (HostDataInfoHook) {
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
    if (DisConectyoyaku && DM)
        DM->fnAccDatDisConnected(WorkFolder(), true, false, false);
    if (FProcType > 24)
        Action = caHide;
    SetScreenCursorDefault();
}

void TfmDataTusin::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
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
    SetFunctionKeyCaptions();
    TBSDI::FocusChanged(AActiveControl);
}

// --- Registration -----------------------------------------------------------------------------

void installDataTusinScreen() { RegisterPlugInForm<TfmDataTusin>(QStringLiteral("BrDataTusin")); }
