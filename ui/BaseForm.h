#pragma once

// The base form (TBSDI) and its style repository.

#include "common/CheckedArray.h"
#include "common/Enumerations.h"
#include "common/Message2.h"
#include "common/RowRecords.h"
#include "data/MojiBunkatu.h"
#include "platform/Currency.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Transaction.h"
#include "ui/FormGeometry.h"
#include "ui/FormSize.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/kit/GridStyles.h"
#include "ui/kit/MessageBox2.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class TGamenKeyValue;
class TcxGridTableView;

// The border styles of a form; bsDialog marks the common dialogs, every other style a
// data-management screen.
enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// What closing does with a form: nothing (it stays open), hide it, free it, minimise it.
enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

// The form's own copies of the grid styles (cxStyleRepoDef); the first showing gives them
// the form's font and the operator's colours.
struct TBaseFormStyles {
    TBaseFormStyles();

    TcxStyle cxStyleTitle;        // column and band headers
    TcxStyle cxStyleTitleTop;     // header gradient start
    TcxStyle cxStyleTitleEnd;     // header gradient end
    TcxStyle cxStyleMeisai;       // detail rows
    TcxStyle cxStyleMeisaiOdd;    // odd detail rows
    TcxStyle cxStyleMeisaiEven;   // even detail rows
    TcxStyle cxStyleGokei;        // total rows
    TcxStyle cxStyleSelect;       // selection
    TcxStyle cxStyleLine;         // lines
    TcxStyle cxStyleHason;        // damaged data
    TcxStyle cxStyleKinsi;        // forbidden cells
    TcxStyle cxStyleKinsiCell;    // forbidden cell background
    TcxStyle cxStyleInactive;     // inactive selection
    TcxStyle cxStyleTouka;        // transparent marker
    TcxStyle cxStyleTitleRow;     // row headers
    TcxStyle cxStyleKinsiFrame;   // frame of forbidden cells
    TcxStyle cxStyleHighlight;    // highlight
    TcxStyle cxStyleMeisaiZenki;  // previous-year rows
    TcxStyle cxStyleMeisaiZZenki; // two-years-back rows

    std::array<TcxStyle*, 19> styles();
};

// The base form (TBSDI) of the common dialogs and of every data-management and
// communication screen. It gives each screen the same life:
//
// - creation (the constructor): fixed set-up, the flags by border style, the form's own
//   transaction on the data set's database, the listener of input-method compositions;
// - first showing (FormShow): the operation-history row opened, the data set's basic
//   information re-read, the design sizes recorded, the form scaled to the operator's font
//   and restored to its saved size and place;
// - every showing (ShowingChanged): queued input dropped, the host's menu window minimised
//   when asked; activation calls the zoom hook;
// - closing (FormClose): the size saved, the history row closed; freed unless ManualFree
//   or the descendant hides it;
// - keys (FormKeyUp, seen before the focused control sees them): Esc closes a dialog, F12
//   clicks a dialog's OK button or closes a screen, and bound function-key buttons act by
//   the caption rule (below); a key whose press went to another window (Esc closing a
//   combo's open list) is not the form's when it is released here. Right-clicks on the
//   form and everything on it are swallowed.
//
// Descendants follow one pattern. Their constructor is their creation handler: it runs
// its body through RunFormCreate, sets the base flags it needs, HintObject,
// Child_OKButton and HelpFile, and sets InitFlg to true as its last statement. Their
// overrides of the handlers below call the base handler first. Dialogs set HideOnClose (or
// the close action to caHide in FormClose), so that the caller can read the results before
// freeing them; properties set by the caller take effect when the caller sets Prepare.
//
// Modal results are the platform's: 1 OK, 2 Cancel (also for a dialog closed by its close
// box or by close()).
class TBSDI : public QDialog {
    Q_OBJECT
public:
    explicit TBSDI(QWidget* AOwner = nullptr, TFormBorderStyle ABorderStyle = bsSizeable);
    ~TBSDI() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    bool IsDialogStyle() const { return FBorderStyle == bsDialog; }
    // How the form is placed each time it is shown.
    TPosition Position = poDefault;
    // The manual page of the screen (ShowHtmlHelp).
    QString HelpFile;
    // The form's pixels per inch (the zoomed ones once the form is scaled).
    int PixelsPerInch = 96;
    // Tool tips show (the short part of a hint) only when set.
    bool ShowHint = true;

    // --- Properties ------------------------------------------------------------------
    // The owner window of the form (a window of this program). Setting another window than
    // the form's own makes the form a transient of it and takes its caption as ParentTitle.
    QWidget* ParentHandle() const { return FParentHandle; }
    void SetParentHandle(QWidget* AValue);
    QString ParentTitle;
    int DataType = 0;
    bool MenuMin = false;    // minimise the host's menu window when the form is shown
    bool HistAdd = false;    // write the operation history
    bool MultiShow = false;  // may be shown modally while other processes of the host are open
    bool FormSize = false;   // keep the form's size and place per operator
    bool AccDefRead = false; // re-read the data set's basic information when first shown
    bool Zoom = false;
    int ZoomRank = 0;
    bool CreateCancelFlg = false;   // a descendant whose creation must be abandoned
    bool InitFlg = false;           // set by a descendant as the last step of its creation
    bool ShoweEventExecFlg = false; // the first-showing work has run
    bool FirstTimeFlg = true;       // until the dialog's Prepare ran
    bool BtnExecFlg = false;
    bool ImeOnFlg = false;    // an input-method composition is in progress
    bool ManualFree = false;  // the caller frees the form; closing does not
    bool HideOnClose = false; // closing only hides the form: its caller reads it afterwards
    const TSize& SizePar() const { return FSizePar; }
    int KeepSize() const { return FSizePar.KeepSize; }
    void SetKeepSize(int AValue) { FSizePar.KeepSize = AValue; }
    int MinWidth() const { return FSizePar.MinWidth; }
    void SetMinWidth(int AValue) { FSizePar.MinWidth = AValue; }
    int MinHeight() const { return FSizePar.MinHeight; }
    void SetMinHeight(int AValue) { FSizePar.MinHeight = AValue; }
    int MaxWidth() const { return FSizePar.MaxWidth; }
    void SetMaxWidth(int AValue) { FSizePar.MaxWidth = AValue; }
    int MaxHeight() const { return FSizePar.MaxHeight; }
    void SetMaxHeight(int AValue) { FSizePar.MaxHeight = AValue; }
    int Scale() const { return FSizePar.Scale; }
    void SetScale(int AValue) { FSizePar.Scale = AValue; }
    std::vector<TCompSize>* ResizePmem() const { return FSizePar.PResizePmem; }
    void SetResizePmem(std::vector<TCompSize>* AValue) { FSizePar.PResizePmem = AValue; }
    bool GridReSize = false;
    bool LockMode = false;
    // The cached settings group of the typed settings below.
    QString RegGroup() const { return FRegGroup; }
    void SetRegGroup(const QString& AValue);
    // The label or memo that shows the long hint of the focused control.
    QWidget* HintObject = nullptr;
    bool UpdateSiten = false, UpdateKamoku = false, UpdateHojo = false, UpdateBumon = false, UpdateKobetuGenka = false;
    QString GamenValue; // the operator's saved screen value of this form
    int GamenMode = 0;
    bool MouseRButtonEnable = false; // let right-clicks through

    // --- Public fields for descendants -------------------------------------------------
    bool DeactivateFlg = false;
    int CBOX_DEFNUM = 0;
    int KikanPanelStno = 0; // the period panel's start index computed at creation
    TBALANCE CKMKREC;
    TSWKREC CSWKREC;
    rtl::DynArray<TQSORT> QSDIM;
    rtl::DynArray<TBALANCE> KMKDIM;
    TMojiBunkatu MojiBunkatu; // delimiter ","
    int ZoomDpi = 0;
    Currency ZoomRaito; // 0 until computed

    // The form's own transaction on the data set's database: read_committed, rec_version,
    // nowait. The history, the typed settings and the account-name look-ups use it.
    fb::Transaction IBTransactionDAT;
    TBaseFormStyles cxStyleRepoDef;

    // --- Handlers (descendants call the base handler first) ------------------------------
    virtual void FormShow(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    virtual void FormDeactivate(QObject* Sender);
    virtual void FormClose(QObject* Sender, TCloseAction& Action);
    // Key releases of the form and everything on it, before the focused control sees
    // them. Setting AKey to 0 consumes the key.
    virtual void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift);
    // The form was shown or hidden.
    virtual void ShowingChanged();
    // The focus moved to AActiveControl, a control of this form.
    virtual void FocusChanged(QWidget* AActiveControl);

    // --- Operations -----------------------------------------------------------------
    // Shows the long hint of the active control (or, inside a grid, of the grid) in the
    // hint control: the text after the first "|", or the whole text; an empty hint leaves
    // the hint control unchanged. A control's hint is its tool tip, "short|long".
    void SetHint(QWidget* AActiveObject, QWidget* AHintObject);
    // Gives a grid view the form's own styles: content, odd and even rows, headers,
    // selection and preview, inactive selection; when the view stripes its records, an odd
    // ARowOffset swaps the odd and even styles.
    void SetGridViewStyles(TcxGridTableView* AView, int ARowOffset = 0);
    // Places a dialog over the main form (the rectangle in its client coordinates).
    void SetDaialogShowPlace(int ALeft, int ATop, int AWidth, int AHeight, TsdiDaialogShowPlace AShowPlace);
    // The opening check of a screen shown by name: 1 to go on; -1 when the screen must not
    // open (its creation was cancelled or failed, or other processes of the host are open
    // for a modal screen that may not share), after a message where there is one and with
    // the form closing itself 100 ms later through the data module's form-close timer.
    int CheckShowDisplay(TIShowType AShowType);
    // The operation history in OPINF: 0 opens the row (closing one left open before as
    // abnormal), 1 closes it. Database errors are reported (tag "TBSDI.PutProcRirekiInfo")
    // and raised again.
    void PutProcRirekiInfo(int AMode);
    // Opens the manual page of HelpFile; 0.
    int ShowHtmlHelp();
    // GamenValue from, and to, the operator's saved value under the form's name.
    void ZenkaiGamenValueFukugen();
    void GamenValueHozon();
    // 1 when the date is closed by the finished audit, else 0; with AShowMessage 1 a closed
    // date is first announced by a warning chosen by AProcType.
    int IsKansaZumiHizuke(int AProcType, const QDate& AHizuke, int AKessan, int AShowMessage);
    // Filters a typed character for numeric entry (character 0: rejected).
    static QChar fnKeyRestrict(int Mode, QChar Key, const QString& buff);
    // The account code of a name and the name of a code in ACCDEF2; empty when missing.
    QString fnGetSysKCODE(const QString& Par);
    QString fnGetSysKNAME(const QString& Par);
    // The position of a fund-category code: 11 to 47 give 1 to 37, 99 gives 38, else 0.
    static int fnGetFinNo(int Code);
    static bool fnChangePermission() { return false; }
    // The text of an edit after AText is put in at the caret (or over every occurrence of
    // the selected text), cut to the edit's maximum length and trimmed of half- and
    // full-width spaces. Empty for anything but an edit.
    static QString CaretPosAddText(QObject* ASender, const QString& AText);
    // Sets the input mode of a window's input method (the conversion modes 0 and 4
    // alphanumeric, 5 to 8 native); other values keep the mode.
    static void SetWindowImeMode(QWidget* AWindow, int AInputMode);

    // --- Function-key buttons ---------------------------------------------------------
    // Buttons of the data-management screens captioned with a key name ("ESC:", "F1:" to
    // "F12:") and the function's name. A bound button acts, when clicked or through its
    // key, only when its caption is more than the bare key name; a screen switches a key
    // off by setting the bare name.
    // The bare key name of Escape and F1 to F12; empty for any other key.
    static QString FunctionKeyName(int AKey);
    // Whether a caption is more than the bare key name of the key.
    static bool FunctionKeyActive(const QString& ACaption, int AKey);
    // Binds AButton to the key: its click runs AAction under the caption rule, and the key
    // (released with nothing held) clicks it when it is visible and enabled and is
    // consumed, whatever the caption. nullptr unbinds the key.
    void SetFunctionKeyButton(int AKey, QAbstractButton* AButton, std::function<void()> AAction);
    QAbstractButton* FunctionKeyButton(int AKey) const;

    // --- Form size and control scaling -------------------------------------------------
    // The pixel adjustment of a non-dialog form (SystemDef.ChoseiPixcel).
    void InitFormControlSizeChosei();
    // Records the size table.
    void SetFormControlSizeToFSizePar();
    // Scales the form to the operator's font and applies the form's font and colours.
    void SetFormControlSize();
    // Restores the saved size and place (FORMRSIZE); a first opening gets the default size
    // and its row. Database errors are reported ("TBSDI.GetFormSize"), not raised.
    void GetFormSize();
    // Saves them. Database errors are reported ("TBSDI.PutFormSize"), not raised.
    void PutFormSize();
    // Writes an initial row (0 width or height: the form's), unless the operator has one
    // already; always with AReSet.
    void SetInitFormSize(int ATop, int ALeft, int AWidth, int AHeight, bool AReSet);
    // Records and scales one grid again after its columns were rebuilt.
    void ResetGridControlSizeToFSizePar(QObject* ASender, int ADefValueChange);
    void FreeControlSize();
    // The components of the form in the order of the size table: every control placed on
    // the form or on one of its containers (panels, group boxes, pages), depth first.
    QList<QWidget*> FormComponents() const;

    // --- Typed settings of the data set, on the form's transaction ----------------------
    QVariant fnGetAccReg(const QString& _GROUP, const QString& _Field, const QString& _TYPE, const QString& _Val);
    void pcPutAccReg(const QString& _GROUP, const QString& _Field, const QString& _Type, const QVariant& _Val);
    QVariant fnGetSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                             const QVariant& _Val);
    void pcPutSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                         const QVariant& _Val);

    // --- The platform's side ------------------------------------------------------------
    int exec() override;
    void done(int r) override;
    void accept() override { done(1); }
    void reject() override { done(2); }
    // The last key released on the form.
    int LastKeyUp() const { return FLastKeyUp; }

protected:
    // Runs a descendant's creation (its controls, then its settings, InitFlg last): an
    // error in it is shown (InitFlg then stays false, so the screen closes itself when it
    // is asked to show). True when the body completed.
    bool RunFormCreate(const std::function<void()>& ABody);
    // Shows an error that escaped a handler, as the platform does.
    static void HandleException(const std::exception& AError);
    // For a descendant's showing handler: when its creation failed (InitFlg false), says so
    // ("<caption>画面の初期化に失敗しました。…", with AButton) and closes the form once the
    // showing has finished (a modal loop must have started first). True when it did: the
    // handler stops there.
    bool CloseIfInitFailed(platform::MessageButton AButton = platform::MbYes);
    // A small dialog's showing handler starts with this: the base's showing handler and,
    // once the dialog is visible, the check of its creation (CloseIfInitFailed). True when
    // the dialog is shown and was created: the handler goes on to put its focus.
    bool ShowingReady();
    // "<caption>画面の初期化に失敗しました。\r処理を終了します。": for the screens that say so
    // without closing.
    QString InitFailedText() const;
    // Sets up the period panels named "KikanPanel16", "KikanPanel12", "KikanPanel4" and
    // "KikanPanel2" from the open data set and every era-aware date edit from the era
    // settings. A descendant calls it once its controls exist, before it uses them.
    void InitPeriodPanels();

    TMessageBox2* MessageBox2 = nullptr; // owned by the form
    TMessage2InfoRec MessageInfoRec;
    QAbstractButton* Child_OKButton = nullptr; // the dialog's OK button for F12
    bool Child_OKButton_FocusMove = true;

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The form's look at every event of the application (key preview, the right-click
    // block, hints). It is installed through a watcher object of its own, so that a
    // descendant's eventFilter on one of its controls still sees each event once.
    class TApplicationEvents;
    bool ApplicationEventFilter(QObject* AObject, QEvent* AEvent);
    void FormCreate(QObject* Sender);
    void FormDestroy();
    void ImeStartEnd(QWidget* AWnd, bool AStart);
    void ApplyPosition();
    // Runs a handler; an error is shown and the handler counts as done.
    void Guarded(const std::function<void()>& AHandler);
    // Runs FormClose; the action it leaves.
    TCloseAction RunClose(TCloseAction ADefault);
    bool OwnsObject(const QObject* AObject) const;
    void BindDatTransaction();
    void ScaleBy(int AMultiplier, int ADivider);
    void RecordGrid(QWidget* AControl, TCompSize& AEntry);
    void ScaleGrid(QWidget* AControl, const TCompSize* AEntry, int ADefValueChange, bool AFromRecord);
    void EnsureZoom();
    int ScreenPixelsPerInch() const;
    QSize MainClientSize() const;
    void ClickFunctionKey(int AKey);
    QVariant ReadTypedSetting(const QString& AType, const QString& AText) const;

    TFormBorderStyle FBorderStyle;
    QPointer<QWidget> FParentHandle;
    TSize FSizePar;
    std::unique_ptr<TGamenKeyValue> FGamenKeyValue;
    QString FRegGroup;
    QStringList FRegCodes;
    QStringList FRegTexts;
    int FLastKeyUp = 0;
    const QEvent* FLastKeyEvent = nullptr; // the key release seen last, and where
    QPointer<QWidget> FLastKeyReceiver;
    int FKeyPressedElsewhere = 0; // a key last pressed in another window (a combo's list)
    bool FModalLoop = false;
    bool FClosing = false;
    bool FEditPopupBlocked = false;
    struct TFunctionKey {
        QPointer<QAbstractButton> Button;
        std::function<void()> Action;
    };
    std::map<int, TFunctionKey> FFunctionKeys;
    // Last, so that it is gone before any other part of the form.
    std::unique_ptr<TApplicationEvents> FApplicationEvents;
};
