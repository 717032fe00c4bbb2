// The base form (TBSDI) of the common dialogs and the data-management screens.
#include "ui/BaseForm.h"

#include "common/AccInf.h"
#include "common/DateTexts.h"
#include "common/Eras.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "data/GamenKeyValue.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "print/JapaneseFonts.h"
#include "ui/HtmlHelp.h"
#include "ui/ImeStartEnd.h"
#include "ui/KikanPanel12.h"
#include "ui/KikanPanel16.h"
#include "ui/KikanPanel4.h"
#include "ui/MainForm.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"
#include "ui/VostelExDateEdit.h"
#include "ui/kit/WindowHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace {

// Packs the channels into one int with red in the low byte: rgb(1, 2, 3) is 1 + 2·256 + 3·65536 =
// 197121.
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Colour and text colour stay empty when not given; withFont adds the grid repository's default
// font.
TcxStyle style(const char* name, std::optional<int> color, std::optional<int> textColor = std::nullopt,
               bool withFont = false)
{
    TcxStyle s;
    s.Name = QString::fromLatin1(name);
    s.Color = color;
    s.TextColor = textColor;
    if (withFont)
        s.Font = TGridStyleRepository::defaultFont();
    return s;
}

Qt::WindowFlags windowFlagsOf(TFormBorderStyle AStyle)
{
    // bsDialog gets a dialog frame with title, system menu and close button but no minimise or
    // maximise. Every other border style gets a normal window with both.
    if (AStyle == bsDialog)
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowCloseButtonHint;
}

bool noShiftState(Qt::KeyboardModifiers AShift)
{
    // Only Shift, Ctrl, Alt and Meta count, so a keypad key with no other modifier still passes.
    return (AShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

bool isEditOrMemo(const QObject* AObject)
{
    // Walks up through the parents but no further than the control's own window. A widget inside
    // an edit, such as a text edit's viewport, therefore counts as the edit.
    for (const QObject* o = AObject; o; o = o->parent()) {
        if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
            qobject_cast<const QPlainTextEdit*>(o))
            return true;
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return false;
}

// Whether a button has a click handler of its own caller: a connection to its clicked
// signal besides the one the system's push button makes to itself.
bool hasClickHandler(QAbstractButton* AButton)
{
    struct Receivers : QObject {
        static int count(const QObject* o, const char* signal)
        {
            // The member pointer is taken inside a QObject subclass, where the protected receivers
            // can be reached, and is then called on any QObject.
            auto peek = &Receivers::receivers;
            return (o->*peek)(signal);
        }
    };
    const auto* plain = qobject_cast<TxPlButton*>(AButton);
    if (plain && plain->HasClickCheck())
        return true;
    // A TxPlButton is counted as having one connection of its own, so it needs a second receiver.
    // Any other button needs only one.
    const int own = plain ? 1 : 0;
    return Receivers::count(AButton, SIGNAL(clicked(bool))) > own;
}

void setHintText(QWidget* AHintObject, const QString& AText)
{
    // The types are checked in this order; a widget of any other type keeps its text.
    if (auto* label = qobject_cast<QLabel*>(AHintObject))
        label->setText(AText);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(AHintObject))
        memo->setPlainText(AText);
    else if (auto* rich = qobject_cast<QTextEdit*>(AHintObject))
        rich->setPlainText(AText);
    else if (auto* edit = qobject_cast<QLineEdit*>(AHintObject))
        edit->setText(AText);
}

} // namespace

// --- Styles ----------------------------------------------------------------------------

TBaseFormStyles::TBaseFormStyles()
    : cxStyleTitle(style("cxStyleTitle", rgb(185, 221, 251), std::nullopt, true)),
      cxStyleTitleTop(style("cxStyleTitleTop", tcolor::clWhite, std::nullopt, true)),
      cxStyleTitleEnd(style("cxStyleTitleEnd", tcolor::cl3DLight, std::nullopt, true)),
      cxStyleMeisai(style("cxStyleMeisai", tcolor::clWhite, std::nullopt, true)),
      cxStyleMeisaiOdd(style("cxStyleMeisaiOdd", tcolor::clWhite)),
      cxStyleMeisaiEven(style("cxStyleMeisaiEven", tcolor::clInfoBk)),
      cxStyleGokei(style("cxStyleGokei", rgb(254, 236, 209))),
      cxStyleSelect(style("cxStyleSelect", rgb(255, 128, 0), tcolor::clWhite)),
      cxStyleLine(style("cxStyleLine", tcolor::clWindowFrame)), cxStyleHason(style("cxStyleHason", tcolor::clRed)),
      cxStyleKinsi(style("cxStyleKinsi", tcolor::clWhite, tcolor::clGrayText)),
      cxStyleKinsiCell(style("cxStyleKinsiCell", tcolor::cl3DLight)),
      cxStyleInactive(style("cxStyleInactive", tcolor::clGradientInactiveCaption)),
      cxStyleTouka(style("cxStyleTouka", tcolor::clGreen)),
      cxStyleTitleRow(style("cxStyleTitleRow", rgb(247, 251, 255))),
      cxStyleKinsiFrame(style("cxStyleKinsiFrame", tcolor::clGrayText)),
      cxStyleHighlight(style("cxStyleHighlight", tcolor::clHighlight, tcolor::clWhite)),
      cxStyleMeisaiZenki(style("cxStyleMeisaiZenki", std::nullopt)),
      cxStyleMeisaiZZenki(style("cxStyleMeisaiZZenki", std::nullopt))
{
}

// The 19 styles in the order of their declaration, for code that goes over all of them.
std::array<TcxStyle*, 19> TBaseFormStyles::styles()
{
    return {&cxStyleTitle,      &cxStyleTitleTop,  &cxStyleTitleEnd,    &cxStyleMeisai,      &cxStyleMeisaiOdd,
            &cxStyleMeisaiEven, &cxStyleGokei,     &cxStyleSelect,      &cxStyleLine,        &cxStyleHason,
            &cxStyleKinsi,      &cxStyleKinsiCell, &cxStyleInactive,    &cxStyleTouka,       &cxStyleTitleRow,
            &cxStyleKinsiFrame, &cxStyleHighlight, &cxStyleMeisaiZenki, &cxStyleMeisaiZZenki};
}

// --- Creation and destruction ------------------------------------------------------------

class TBSDI::TApplicationEvents : public QObject {
public:
    explicit TApplicationEvents(TBSDI* AForm) : FForm(AForm) {}

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        // Returning true here stops the event for its object anywhere in the application, so the
        // form's filter must return false for events that are not its own.
        return FForm->ApplicationEventFilter(AObject, AEvent);
    }

private:
    TBSDI* FForm;
};

TBSDI::TBSDI(QWidget* AOwner, TFormBorderStyle ABorderStyle)
    : QDialog(AOwner, windowFlagsOf(ABorderStyle)), FBorderStyle(ABorderStyle)
{
    // The form resource: the system's proportional gothic at 13 pixels, button-face colour.
    QFont f;
    f.setFamilies(jpfont::familiesFor(QStringLiteral(u"ＭＳ Ｐゴシック")));
    f.setPixelSize(13);
    setFont(f);
    setSizeGripEnabled(false);
    // The transaction parameters are set before FormCreate, whose BindDatTransaction binds the
    // transaction to the data module's database.
    IBTransactionDAT.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    MojiBunkatu.setDelimiter(QLatin1Char(','));
    FormCreate(this);
    // Key preview, the right-click block and the hints see the application's events.
    FApplicationEvents = std::make_unique<TApplicationEvents>(this);
    // The filter sees the events of every window; ApplicationEventFilter decides which belong to
    // this form.
    qApp->installEventFilter(FApplicationEvents.get());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus changes in other windows are ignored.
        if (now && now->window() == this)
            Guarded([&] { FocusChanged(now); });
    });
}

// FormDestroy undoes FormCreate's listener and frees the size record, the screen-value store and
// MessageBox2.
TBSDI::~TBSDI() { FormDestroy(); }

void TBSDI::FormCreate(QObject* Sender)
{
    // 1. Flags: a dialog keeps neither history nor size and is not zoomed.
    ShowHint = SystemDef.ShowHint != 0;
    FParentHandle = nullptr;
    ParentTitle.clear();
    DataType = 0;
    MenuMin = false;
    // Dialog style turns off history, multi-show, the saved size, reading the account definition
    // and zoom; every other border style turns them on.
    const bool screen = !IsDialogStyle();
    HistAdd = MultiShow = FormSize = AccDefRead = Zoom = screen;
    ZoomRank = 0;
    InitFlg = ShoweEventExecFlg = BtnExecFlg = ImeOnFlg = ManualFree = false;
    FirstTimeFlg = true;
    HintObject = nullptr;
    LockMode = false;
    GridReSize = SystemDef.GridRsiz == 1;
    UpdateSiten = UpdateKamoku = UpdateHojo = UpdateBumon = UpdateKobetuGenka = false;
    // 2. The size record.
    FSizePar = TSize();
    FSizePar.Scale = 100;
    if (SystemDef.NowFont)
        FSizePar.Font = std::make_unique<QFont>(*SystemDef.NowFont);
    // 3. The screen-value store (on the data module's system database) and the settings cache.
    if (DM)
        FGamenKeyValue = std::make_unique<TGamenKeyValue>();
    GamenValue.clear();
    GamenMode = 0;
    MouseRButtonEnable = false;
    FRegGroup.clear();
    FRegCodes.clear();
    FRegTexts.clear();
    // 4.
    Child_OKButton = nullptr;
    Child_OKButton_FocusMove = true;
    MessageBox2 = new TMessageBox2(this);
    DeactivateFlg = false;
    KikanPanelStno = 0;
    // 5. The owner is the form's own window.
    if (auto* w = qobject_cast<QWidget*>(Sender))
        SetParentHandle(w);
    // 6. The period panels and date edits of a screen exist only once the descendant
    //    has built its controls: it calls InitPeriodPanels then (see RunFormCreate).
    // 7. The input-method listener.
    AddIMEListener(TIMEStartEndNotifyEvent::of(this, &TBSDI::ImeStartEnd));
    // Has effect only when DM exists; PutProcRirekiInfo calls it again before each use.
    BindDatTransaction();
}

void TBSDI::FormDestroy()
{
    // The listener is removed with the same form and method pair that FormCreate added.
    RemoveIMEListener(TIMEStartEndNotifyEvent::of(this, &TBSDI::ImeStartEnd));
    FreeControlSize();
    FSizePar.Font.reset();
    FRegCodes.clear();
    FRegTexts.clear();
    FGamenKeyValue.reset();
    delete MessageBox2;
    MessageBox2 = nullptr;
}

// Returns true when the body finished. A std::exception is reported with its detail and anything
// else with a fixed message; both return false, so the descendant can give up creating.
bool TBSDI::RunFormCreate(const std::function<void()>& ABody)
{
    try {
        ABody();
        return true;
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        pcShowErrorDetail(QStringLiteral(u"画面の作成中にエラーが発生しました。"), QString());
    }
    return false;
}

void TBSDI::InitPeriodPanels()
{
    // noTime is true when SystemDef.ACCTIME is zero or less; it picks the start and end index each
    // panel gets.
    const bool noTime = SystemDef.ACCTIME <= 0;
    if (auto* p = findChild<TxKikanPanel16*>(QStringLiteral("KikanPanel16"))) {
        p->SetKikan(AccInf.KISHU, AccInf.KIMATU, AccInf.KAISI, AccInf.SIME);
        if (!noTime) {
            p->SetKessan(false);
            // With ACCTIME above zero, the 16-period panel starts at 0 and ends at 2 with
            // KikanMove, else at 0.
            p->SetStno(0);
            p->SetEdno(p->KikanMove() ? 2 : 0);
        } else {
            // Otherwise the start is MonthToPeriodIndex of KAISINO, kept in KikanPanelStno, and
            // the end is 15 with KikanMove or the start itself.
            KikanPanelStno = MonthToPeriodIndex(AccInf.KAISINO);
            p->SetStno(KikanPanelStno);
            p->SetEdno(p->KikanMove() ? 15 : KikanPanelStno);
        }
    }
    if (auto* p = findChild<TxKikanPanel12*>(QStringLiteral("KikanPanel12"))) {
        p->SetKikan(AccInf.KISHU, AccInf.KIMATU, AccInf.KAISI, AccInf.SIME);
        // Worked with noTime and KAISINO 4: start 3 and end 3, or end 11 with KikanMove. With
        // ACCTIME above zero, start 0 and end 2 or 0.
        const int st = noTime ? AccInf.KAISINO - 1 : 0;
        const int ed = noTime ? (p->KikanMove() ? 11 : AccInf.KAISINO - 1) : (p->KikanMove() ? 2 : 0);
        // The panel keeps its selection in order (a start after the end swaps them), so
        // the end goes first: a single month stays a single month.
        p->SetEdno(ed);
        p->SetStno(st);
        p->SetEdno(ed);
    }
    for (const char* name : {"KikanPanel4", "KikanPanel2"}) {
        // Both names are looked up as TxKikanPanel4; with ACCTIME above zero each is fixed at
        // index 0 and disabled.
        if (auto* p = findChild<TxKikanPanel4*>(QString::fromLatin1(name))) {
            p->SetKikan(AccInf.KISHU, AccInf.KIMATU, AccInf.KAISI, AccInf.SIME);
            if (!noTime) {
                p->SetStno(0);
                p->SetEdno(0);
                p->setEnabled(false);
            }
        }
    }
    for (TVostelExDateEdit* edit : findChildren<TVostelExDateEdit*>()) {
        // A non-zero NengoSwitch makes each date edit show and edit era years.
        const bool era = SystemDef.NengoSwitch != 0;
        edit->SetEditGengo(era);
        edit->SetGengo(era ? rsWareki : rsSeireki);
        edit->SetGengoRec(GengoTable);
        edit->SetDisableColor(fnColorFromTColor(tcolor::clGrayText));
        edit->SetDisableFontColor(QColor(Qt::white));
    }
}

// --- Errors of handlers ------------------------------------------------------------------

void TBSDI::HandleException(const std::exception& AError)
{
    pcShowErrorDetail(platform::detailText(AError), QString());
}

void TBSDI::Guarded(const std::function<void()>& AHandler)
{
    // Only std::exception is caught; any other thrown type leaves the handler and reaches the
    // caller.
    try {
        AHandler();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

// --- Handlers ------------------------------------------------------------------------------

void TBSDI::FormShow(QObject* /*Sender*/)
{
    // The flag is set only at the end. A showing whose steps threw (caught by Guarded in
    // showEvent) therefore runs them again at the next showing.
    if (ShoweEventExecFlg)
        return;
    if (HistAdd) {
        // Mode 0 writes the opening history row; FormClose writes mode 1.
        PutProcRirekiInfo(0);
        SystemDef.DataUpFlg = true;
    }
    // The data module reports its own failures; the screen goes on.
    if (AccDefRead && DM)
        DM->fnGetAccInfo();
    // GetFormSize runs only after the controls have been sized by the three steps before it.
    InitFormControlSizeChosei();
    SetFormControlSizeToFSizePar();
    SetFormControlSize();
    GetFormSize();
    ShoweEventExecFlg = true;
}

void TBSDI::FormActivate(QObject* /*Sender*/)
{
    if (const auto& zoom = programSeams().Zoom)
        zoom(Zoom, ZoomRank);
    // A dialog that is showing leaves the topmost band, neither moved nor sized.
    if (IsDialogStyle() && isVisible() && (windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing window flags hides the window in Qt, so the geometry is saved first, restored
        // after, and the window shown again.
        const QRect g = geometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        setGeometry(g);
        show();
    }
}

void TBSDI::FormDeactivate(QObject* /*Sender*/) { DeactivateFlg = true; }

void TBSDI::FormClose(QObject* /*Sender*/, TCloseAction& Action)
{
    SetScreenCursorWait();
    // finish runs on both the normal and the error path, so the cursor and input mode are restored
    // and Action is set even when saving fails. HideOnClose wins over freeing; with ManualFree and
    // no HideOnClose, Action stays what the caller passed.
    auto finish = [&] {
        SetWindowImeMode(this, 1);
        SetScreenCursorDefault();
        if (HideOnClose)
            Action = caHide;
        else if (!ManualFree)
            Action = caFree;
    };
    try {
        // A screen that never got its size (its first showing did not run) keeps the
        // operator's saved size.
        if (FormSize && !CreateCancelFlg && ShoweEventExecFlg)
            PutFormSize();
        if (HistAdd)
            PutProcRirekiInfo(1);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TBSDI::FormKeyUp(QObject* /*Sender*/, int& AKey, Qt::KeyboardModifiers Shift)
{
    const int released = AKey;
    if (noShiftState(Shift)) {
        // A key bound by SetFunctionKeyButton wins, so binding Escape or F12 replaces the built-in
        // handling below. AKey 0 tells the filter to consume the release.
        if (FFunctionKeys.count(AKey) && FFunctionKeys[AKey].Button) {
            ClickFunctionKey(AKey);
            AKey = 0;
        } else if (AKey == Qt::Key_Escape) {
            if (IsDialogStyle())
                close();
        } else if (AKey == Qt::Key_F12) {
            if (IsDialogStyle()) {
                QAbstractButton* ok = Child_OKButton;
                // F12 clicks OK only when the button is visible, enabled and has a handler;
                // otherwise the key does nothing and is not consumed.
                if (ok && ok->isVisible() && ok->isEnabled() && hasClickHandler(ok)) {
                    if (Child_OKButton_FocusMove)
                        ok->setFocus(Qt::OtherFocusReason);
                    // The key is zeroed before the click, so the release counts as consumed even
                    // if the click closes or frees the form.
                    AKey = 0;
                    ok->click();
                }
            } else {
                close();
            }
        }
        // F1 does nothing here: screens open their manual page themselves.
    }
    // The released key is recorded as it arrived, even when a handler zeroed AKey.
    FLastKeyUp = released;
}

void TBSDI::ShowingChanged()
{
    if (isVisible()) {
        pcFlushInputMessages(this);
        SystemDef.ZenkaiMenuWinState = wsNormal;
        if (const auto& menu = programSeams().Menu) {
            // MenuMin is dropped while other processes are open, so the menu is not asked to
            // change.
            if (MenuMin && otherProcessesOpen())
                MenuMin = false;
            if (MenuMin) {
                const int state = menu(11, QStringLiteral("BelloraMenu"));
                // A menu answer outside wsNormal to wsMaximized is taken as wsNormal.
                SystemDef.ZenkaiMenuWinState =
                    state >= wsNormal && state <= wsMaximized ? static_cast<TWindowState>(state) : wsNormal;
                menu(4, QString());
            }
        }
    }
    SetScreenCursorDefault();
}

void TBSDI::FocusChanged(QWidget* AActiveControl)
{
    ImeOnFlg = false;
    if (HintObject)
        SetHint(AActiveControl, HintObject);
}

void TBSDI::ImeStartEnd(QWidget* /*AWnd*/, bool AStart) { ImeOnFlg = AStart; }

// --- The platform's side ----------------------------------------------------------------------

int TBSDI::exec()
{
    // The previous value is saved and restored, so a nested exec does not clear the flag of the
    // outer loop; closeEvent reads it.
    const bool outer = FModalLoop;
    FModalLoop = true;
    const int r = QDialog::exec();
    FModalLoop = outer;
    return r;
}

TCloseAction TBSDI::RunClose(TCloseAction ADefault)
{
    TCloseAction action = ADefault;
    // FClosing lets a done call made while FormClose runs go straight to QDialog::done instead of
    // running FormClose again.
    FClosing = true;
    // If FormClose throws, its finish has already set the action, so RunClose still returns the
    // hide or free decision.
    Guarded([&] { FormClose(this, action); });
    FClosing = false;
    return action;
}

void TBSDI::done(int r)
{
    if (FClosing) {
        QDialog::done(r);
        return;
    }
    // The modal result ends the modal loop; closing may keep the form open (caNone).
    const TCloseAction action = RunClose(caHide);
    if (action == caNone) {
        setResult(0);
        return;
    }
    QDialog::done(r);
    if (action == caFree)
        deleteLater();
}

void TBSDI::closeEvent(QCloseEvent* e)
{
    if (FModalLoop && isVisible()) {
        // Closing a modal form is its Cancel.
        e->ignore();
        // Routing through done runs FormClose once and ends the modal loop with result 2, instead
        // of closing the window under the running loop.
        done(2);
        return;
    }
    const TCloseAction action = RunClose(caHide);
    switch (action) {
    case caNone: e->ignore(); break;
    case caHide: e->accept(); break;
    case caMinimize:
        e->ignore();
        showMinimized();
        break;
    case caFree:
        e->accept();
        deleteLater();
        break;
    }
}

void TBSDI::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow sizes the form before ApplyPosition centres it by its frame size; ShowingChanged
    // comes last.
    Guarded([&] { FormShow(this); });
    ApplyPosition();
    Guarded([&] { ShowingChanged(); });
}

void TBSDI::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    Guarded([&] { ShowingChanged(); });
}

void TBSDI::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Guarded([&] { FormActivate(this); });
        else
            Guarded([&] { FormDeactivate(this); });
    }
}

void TBSDI::keyPressEvent(QKeyEvent* e)
{
    // Escape closes a dialog when it is released (FormKeyUp), never on the press.
    if (e->key() == Qt::Key_Escape && noShiftState(e->modifiers())) {
        // Ignoring the press keeps QDialog from rejecting on Escape, so only the release, handled
        // in FormKeyUp, acts.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TBSDI::OwnsObject(const QObject* AObject) const
{
    for (const QObject* o = AObject; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

bool TBSDI::ApplicationEventFilter(QObject* AObject, QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress:
        if (AObject->isWidgetType()) {
            // A press in another window (a combo's open list, which Esc closes) leaves its
            // release to arrive here once that window is gone: it is not the form's.
            const bool here = static_cast<QWidget*>(AObject)->window() == this;
            // A new press in this window clears the remembered release, so a later release is not
            // compared with an event from an earlier key.
            if (here)
                FLastKeyEvent = nullptr;
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            // A key pressed in another window is remembered; pressing the same key here forgets
            // it.
            if (!here)
                FKeyPressedElsewhere = key;
            else if (FKeyPressedElsewhere == key)
                FKeyPressedElsewhere = 0;
        }
        return false;
    case QEvent::KeyRelease: {
        // Key preview: the form sees the release once, at the control it was sent to, and
        // not again while it travels up to that control's parents.
        if (!AObject->isWidgetType() || static_cast<QWidget*>(AObject)->window() != this || !isVisible())
            return false;
        auto* receiver = static_cast<QWidget*>(AObject);
        // The same release travelling on to a parent of the control that already had it is
        // skipped.
        if (AEvent == FLastKeyEvent && FLastKeyReceiver && receiver->isAncestorOf(FLastKeyReceiver))
            return false;
        FLastKeyEvent = AEvent;
        FLastKeyReceiver = receiver;
        auto* k = static_cast<QKeyEvent*>(AEvent);
        if (k->isAutoRepeat())
            return false;
        // The release of a key whose press went to another window is skipped once and forgotten.
        if (k->key() == FKeyPressedElsewhere) {
            FKeyPressedElsewhere = 0;
            return false;
        }
        int key = k->key();
        Guarded([&] { FormKeyUp(this, key, k->modifiers()); });
        // The release is consumed only when FormKeyUp zeroed the key.
        return key == 0;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // With MouseRButtonEnable false, right-button presses, releases and double clicks on the
        // form's own widgets are swallowed.
        if (!MouseRButtonEnable && AObject->isWidgetType() &&
            static_cast<QMouseEvent*>(AEvent)->button() == Qt::RightButton && OwnsObject(AObject))
            return true;
        return false;
    case QEvent::ContextMenu:
        if (!AObject->isWidgetType() || !OwnsObject(AObject))
            return false;
        // A mouse-invoked context menu is blocked along with the right button. A keyboard-invoked
        // one passes unless FEditPopupBlocked is set and the target is an edit or memo.
        if (!MouseRButtonEnable && static_cast<QContextMenuEvent*>(AEvent)->reason() == QContextMenuEvent::Mouse)
            return true;
        return FEditPopupBlocked && isEditOrMemo(AObject);
    case QEvent::ToolTip: {
        if (!AObject->isWidgetType() || !OwnsObject(AObject))
            return false;
        // With hints off, every tool tip on the form is swallowed.
        if (!ShowHint)
            return true;
        auto* w = static_cast<QWidget*>(AObject);
        const QString hint = w->toolTip();
        // Worked: "Save|Saves the record" shows "Save" as the tip, while SetHint puts "Saves the
        // record" in the hint control. A hint without a bar is left to Qt's own tool tip.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        if (bar < 0)
            return false;
        // The tool tip shows the short part of the hint.
        QToolTip::showText(static_cast<QHelpEvent*>(AEvent)->globalPos(), hint.left(bar), w);
        return true;
    }
    default: return false;
    }
}

// --- Owner, hints, placement -------------------------------------------------------------------

void TBSDI::SetParentHandle(QWidget* AValue)
{
    FParentHandle = AValue;
    if (!AValue)
        return;
    QWidget* owner = AValue->window();
    // The title is taken even when the owner is the form itself.
    ParentTitle = owner->windowTitle();
    if (owner == this)
        return; // the form's own window: no owner to change
    // The native window is created first, so windowHandle is not null when the transient parent is
    // set.
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    if (windowHandle() && owner->windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
}

void TBSDI::SetHint(QWidget* AActiveObject, QWidget* AHintObject)
{
    if (!AActiveObject || !AHintObject)
        return;
    QString hint = AActiveObject->toolTip();
    // Inside a grid the grid's own hint counts.
    for (QWidget* w = AActiveObject; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            hint = view->toolTip();
            break;
        }
    }
    if (hint.isEmpty())
        return;
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    setHintText(AHintObject, bar >= 0 ? hint.mid(bar + 1) : hint);
}

void TBSDI::SetDaialogShowPlace(int ALeft, int ATop, int AWidth, int AHeight, TsdiDaialogShowPlace AShowPlace)
{
    TDialogPlaceInput in;
    in.Place = QRect(ALeft, ATop, AWidth, AHeight);
    in.ShowPlace = AShowPlace;
    in.FirstTimeFlg = FirstTimeFlg;
    in.Dialog = IsDialogStyle();
    const QRect frame = frameGeometry();
    in.Form = QRect(pos(), frame.size());
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024×768 work area is assumed.
    in.WorkArea = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    QWidget* main = ApplicationMainForm();
    in.MainShowing = main && main->isVisible();
    if (main)
        in.MainForm = QRect(main->pos(), main->frameGeometry().size());
    in.FlameHeight = SystemDef.FlameHeight;
    in.TittleHeight = SystemDef.TittleHeight;
    in.MenuBarHeight = SystemDef.MenuBarHeight;
    in.ControlBarHeight = SystemDef.ControlBarHeight;
    const TDialogPlace place = fnDialogShowPlace(in);
    // When fnDialogShowPlace reports no change, neither Position nor the place is touched.
    if (place.Unchanged)
        return;
    Position = place.Position;
    move(place.TopLeft);
    // While the form is hidden, showEvent applies the new Position instead.
    if (isVisible())
        ApplyPosition();
}

void TBSDI::ApplyPosition()
{
    QWidget* over = nullptr;
    switch (Position) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter: over = ApplicationMainForm(); break;
    // Without a parent the owner form falls back to the main form. If the chosen form is not
    // visible, the form is centred on its screen's work area instead.
    case poOwnerFormCenter: over = parentWidget() ? parentWidget()->window() : ApplicationMainForm(); break;
    // Other positions keep the place already set by move.
    default: return;
    }
    QRect area;
    if (over && over->isVisible()) {
        area = over->frameGeometry();
    } else {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        area = s->availableGeometry();
    }
    const QSize size = frameGeometry().size();
    // Worked: a work area at 0,0 of 1920×1040 and a 400×300 frame give 760,370.
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

// --- Opening check and history -----------------------------------------------------------------

QString TBSDI::InitFailedText() const
{
    return QStringLiteral(u"%1画面の初期化に失敗しました。\r処理を終了します。").arg(windowTitle());
}

bool TBSDI::CloseIfInitFailed(platform::MessageButton AButton)
{
    if (InitFlg)
        return false;
    platform::showMessage(platform::MessageKind::Error, InitFailedText(), {AButton});
    // Queued, so the close runs after the caller has returned to the event loop; true tells the
    // caller the form is closing.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return true;
}

bool TBSDI::ShowingReady()
{
    // The qualified call runs this class's version, whatever a descendant adds.
    TBSDI::ShowingChanged();
    return isVisible() && !CloseIfInitFailed();
}

int TBSDI::CheckShowDisplay(TIShowType AShowType)
{
    SetScreenCursorDefault();
    SetScreenCursorDefault();
    // The form to close travels in the timer's Tag; without a data module a 100 ms single shot
    // closes it instead.
    const auto scheduleClose = [this] {
        // Closed once the caller's ShowDisplay has returned.
        if (DM) {
            DM->TimerFormClose.Tag = this;
            DM->TimerFormClose.start();
        } else {
            QTimer::singleShot(100, this, &QWidget::close);
        }
    };
    // Shows a one-caption message, schedules the close and gives -1.
    const auto failed = [&](const QString& AText) {
        TMessage2InfoRec rec;
        pcInitMessage2Info(1, rec);
        rec.Caption[0].Text = AText;
        fnShowMessage2(rec);
        scheduleClose();
        return -1;
    };
    // Checks in order: a cancelled creation closes with no message, a failed init shows the init
    // text, and a modal showing without MultiShow refuses while other processes are open. Each
    // returns -1; otherwise the result is 1.
    if (CreateCancelFlg) {
        scheduleClose();
        return -1;
    }
    if (!InitFlg)
        return failed(InitFailedText());
    if (AShowType == istShowModal && !MultiShow && otherProcessesOpen())
        return failed(
            QStringLiteral(u"メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。"));
    return 1;
}

void TBSDI::BindDatTransaction()
{
    // Rebinding only happens outside a transaction, so an open one keeps its database.
    if (DM && IBTransactionDAT.defaultDatabase() != &DM->IBDatabaseDAT && !IBTransactionDAT.inTransaction())
        IBTransactionDAT.setDefaultDatabase(&DM->IBDatabaseDAT);
}

void TBSDI::PutProcRirekiInfo(int AMode)
{
    BindDatTransaction();
    if (!DM)
        throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
    fb::Sql sql(&DM->IBDatabaseDAT, &IBTransactionDAT);
    try {
        fb::TransactionGuard guard(IBTransactionDAT);
        // Both modes first delete the operator's row for this title, passing a STATE text that
        // differs by mode. Only mode 0 then inserts a fresh row with PC name and opening time.
        sql.setSql(QStringLiteral("EXECUTE PROCEDURE OPINF_DELETE(:OPCODE,:JOBNAME,:STATE)"));
        sql.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        sql.paramByName(QStringLiteral("JOBNAME")).setString(windowTitle());
        sql.paramByName(QStringLiteral("STATE"))
            .setString(AMode == 0 ? QStringLiteral(u"エラー終了") : QStringLiteral(u"正常終了"));
        sql.execute();
        if (AMode == 0) {
            sql.setSql(QStringLiteral("INSERT INTO OPINF(OPCODE,JOBNAME,PCNAME,OPENTIME)\n"
                                      "VALUES(:OPCODE,:JOBNAME,:PCNAME,:OPENTIME)"));
            sql.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            sql.paramByName(QStringLiteral("JOBNAME")).setString(windowTitle());
            sql.paramByName(QStringLiteral("PCNAME")).setString(SystemDef.PCNAME);
            sql.paramByName(QStringLiteral("OPENTIME")).setDateTime(QDateTime::currentDateTime());
            sql.execute();
        }
        sql.close();
        // Nothing is committed unless every statement ran. On a Firebird error the statement is
        // closed, the error reported and thrown on.
        guard.commit();
    } catch (const fb::Error& e) {
        sql.close();
        pcFbErrorReport(e, QStringLiteral("TBSDI.PutProcRirekiInfo"), QString(), true);
        throw;
    }
}

// --- Small services ------------------------------------------------------------------------------

int TBSDI::ShowHtmlHelp() { return ShowManualPage(HelpFile); }

void TBSDI::ZenkaiGamenValueFukugen()
{
    // The store is made on first use if the data module exists by then; without it GamenValue
    // stays as it was. The key is the object name, or the class name when the form has none.
    if (!FGamenKeyValue && DM)
        FGamenKeyValue = std::make_unique<TGamenKeyValue>();
    if (FGamenKeyValue)
        GamenValue = FGamenKeyValue->ValueFukugen(
            objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName());
}

void TBSDI::GamenValueHozon()
{
    // Saved under the same key that ZenkaiGamenValueFukugen reads back.
    if (!FGamenKeyValue && DM)
        FGamenKeyValue = std::make_unique<TGamenKeyValue>();
    if (FGamenKeyValue)
        FGamenKeyValue->ValueHozon(
            objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName(), GamenValue);
}

int TBSDI::IsKansaZumiHizuke(int AProcType, const QDate& AHizuke, int AKessan, int AShowMessage)
{
    // Returns 1 when the date is already audited, else 0. AProcType only chooses the message; a
    // type outside 0 to 6 gives no message but still returns 1.
    if (!DM || !DM->IsKansaZumiHizuke(AHizuke, AKessan))
        return 0;
    if (AShowMessage == 1) {
        const QString date = fnDateToStrSlash(QStringLiteral("yyyy/mm/dd"), 2, AccInf.KANSA_FIXDATE);
        QString text;
        switch (AProcType) {
        case 0:
            text = QStringLiteral(u"%1以前の日付は監査処理が終了しているため、入力が禁止されています。").arg(date);
            break;
        case 1: text = QStringLiteral(u"この仕訳は監査処理が終了しているため、修正は禁止されています。"); break;
        case 2: text = QStringLiteral(u"この仕訳は監査処理が終了しているため、削除は禁止されています。"); break;
        case 3: text = QStringLiteral(u"この仕訳は監査処理が終了しているため、削除取消は禁止されています。"); break;
        case 4:
            text = QStringLiteral(u"%1以前の日付は監査処理が終了しているため、転送が禁止されています。").arg(date);
            break;
        case 5:
            text = QStringLiteral(u"%1以前の日付は監査処理が終了しているため、削除は禁止されています。").arg(date);
            break;
        case 6:
            text = QStringLiteral(u"%1以前の日付は監査処理が終了しているため、作成が禁止されています。").arg(date);
            break;
        default: break;
        }
        if (!text.isEmpty())
            platform::showMessage(platform::MessageKind::Warning, text, {platform::MbOk});
    }
    return 1;
}

QChar TBSDI::fnKeyRestrict(int Mode, QChar Key, const QString& buff)
{
    // Backspace (8), carriage return (13) and digits always pass; QChar(0) means the key is
    // refused.
    if (Key == QChar(8) || Key == QChar(13) || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')))
        return Key;
    switch (Mode) {
    case 1: return QChar(0);
    case 2: return Key == QLatin1Char('-') ? Key : QChar(0);
    // Mode 3 allows a minus and one decimal point: with buff "12.5", a second '.' is refused.
    case 3:
        if (Key == QLatin1Char('-'))
            return Key;
        if (Key == QLatin1Char('.') && !buff.contains(QLatin1Char('.')))
            return Key;
        return QChar(0);
    case 4: return Key == QLatin1Char('/') ? Key : QChar(0);
    default: return Key;
    }
}

int TBSDI::fnGetFinNo(int Code)
{
    // Worked: 11 gives 1, 47 gives 37, 99 gives 38, and any other code gives 0.
    if (Code >= 11 && Code <= 47)
        return Code - 10;
    return Code == 99 ? 38 : 0;
}

QString TBSDI::CaretPosAddText(QObject* ASender, const QString& AText)
{
    auto* edit = qobject_cast<QLineEdit*>(ASender);
    if (!edit)
        return {};
    QString text;
    // An empty edit takes AText whole; with a selection, the selected text is replaced; otherwise
    // AText goes in at the cursor, bounded to the text length.
    if (edit->text().isEmpty()) {
        text = AText;
    } else if (edit->hasSelectedText()) {
        text = edit->text();
        text.replace(edit->selectedText(), AText);
    } else {
        text = edit->text();
        text.insert(qBound(0, edit->cursorPosition(), static_cast<int>(text.size())), AText);
    }
    // An edit without a length limit keeps the whole text.
    const int limit = edit->maxLength();
    // QLineEdit's default maximum is 32767, so only an explicitly set limit fits the text to that
    // width.
    if (limit > 0 && limit < 32767)
        text = fnPadRightWidth(text, limit, false);
    return fnTrimWide(text);
}

void TBSDI::SetWindowImeMode(QWidget* AWindow, int AInputMode)
{
    // The platform's input methods keep their own conversion mode; what a program can say
    // is whether a control prefers Latin input. The input method itself stays available.
    if (!AWindow)
        return;
    QWidget* target = AWindow->focusWidget() ? AWindow->focusWidget() : AWindow;
    Qt::InputMethodHints hints = target->inputMethodHints();
    // Modes 0 and 4 ask for Latin input and modes 5 to 8 drop that wish; any other mode leaves the
    // hints untouched.
    switch (AInputMode) {
    case 0:
    case 4: hints |= Qt::ImhPreferLatin; break;
    case 5:
    case 6:
    case 7:
    case 8: hints &= ~Qt::InputMethodHints(Qt::ImhPreferLatin); break;
    default: return;
    }
    target->setInputMethodHints(hints);
}

// --- Function-key buttons ----------------------------------------------------------------------------

QString TBSDI::FunctionKeyName(int AKey)
{
    if (AKey == Qt::Key_Escape)
        return QStringLiteral("ESC:");
    // Worked: F5 gives "F5:" and F12 gives "F12:".
    if (AKey >= Qt::Key_F1 && AKey <= Qt::Key_F12)
        return QStringLiteral("F%1:").arg(AKey - Qt::Key_F1 + 1);
    return {};
}

bool TBSDI::FunctionKeyActive(const QString& ACaption, int AKey)
{
    const QString bare = FunctionKeyName(AKey);
    const QString caption = ACaption.trimmed();
    // A button whose caption is only the key name, such as "F5:", counts as inactive; "F5:Search"
    // is active.
    return !bare.isEmpty() && !caption.isEmpty() && caption != bare;
}

void TBSDI::SetFunctionKeyButton(int AKey, QAbstractButton* AButton, std::function<void()> AAction)
{
    // Keys other than Escape and F1 to F12 are ignored.
    if (FunctionKeyName(AKey).isEmpty())
        return;
    auto it = FFunctionKeys.find(AKey);
    if (it != FFunctionKeys.end()) {
        // Disconnects every connection from the old button's clicked to this form, then drops the
        // binding; a null AButton only unbinds.
        if (it->second.Button)
            disconnect(it->second.Button, &QAbstractButton::clicked, this, nullptr);
        FFunctionKeys.erase(it);
    }
    if (!AButton)
        return;
    FFunctionKeys[AKey] = TFunctionKey{AButton, std::move(AAction)};
    connect(AButton, &QAbstractButton::clicked, this, [this, AKey, AButton] {
        auto found = FFunctionKeys.find(AKey);
        // A click from a button that is no longer bound to this key does nothing.
        if (found == FFunctionKeys.end() || found->second.Button != AButton)
            return;
        if (!FunctionKeyActive(ButtonCaption(AButton), AKey))
            return;
        if (found->second.Action) {
            const auto action = found->second.Action; // the action may rebind the key
            Guarded(action);
        }
    });
}

QAbstractButton* TBSDI::FunctionKeyButton(int AKey) const
{
    const auto it = FFunctionKeys.find(AKey);
    return it == FFunctionKeys.end() ? nullptr : it->second.Button.data();
}

void TBSDI::ClickFunctionKey(int AKey)
{
    QAbstractButton* b = FunctionKeyButton(AKey);
    // Hidden or disabled buttons are not clicked.
    if (b && b->isVisible() && b->isEnabled())
        b->click();
}
