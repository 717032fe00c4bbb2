// The communication-settings dialog: reading and storing the ID and password, the layout
// by mode, the input rules, the cloud-share area choice and the approval test.
#include "comm/TusinSettei.h"

#include "comm/DataTusinForm.h"
#include "common/AccInf.h"
#include "common/AccReg.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataModule.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "ui/HtmlHelp.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

const QString kNoArea = QStringLiteral(u"領域選択：　　 No. --");
// The ID rule, shown both by the share button and by FormClose when the ID is incomplete.
const QString kIdRule =
    QStringLiteral(u"通信ＩＤを設定する場合はスペース無しの英数12桁で入力して下さい。(-を含めると14桁)");
const QString kCloudCaption = QStringLiteral(u"クラウドシェア設定");
const QString kApproved =
    QStringLiteral(u"現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。");
const QString kSetteiConnectFailed = QStringLiteral(u"ユーザーデータベースの接続処理に失敗しました。\r"
                                                    u"DBファイルが削除、破損 または 使用中の可能性がありますので"
                                                    u"接続パスを確認して下さい。");
// Group, key and type of the cloud flag that GamenSettei reads and SaveSettings writes through the
// settings registry.
const QString kSettingsGroup = QStringLiteral(u"通信設定");
const QString kCloudKubun = QStringLiteral(u"クラウド区分");
const QString kInteger = QStringLiteral(u"整数");

// Only ASCII letters and digits count, so full-width digits and letters are refused even though
// Unicode treats them as alphanumeric.
bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// An empty text counts as all alphanumeric, because all_of holds on an empty range.
bool allAsciiAlnum(const QString& AText) { return std::all_of(AText.begin(), AText.end(), isAsciiAlnum); }

// Database errors go to the reporter with their tag, any other error to the error dialog.
void reportSetteiError(const std::exception& E, const QString& ATag, const QString& AText)
{
    // The dynamic_cast tells database errors from every other std::exception.
    if (const auto* fe = dynamic_cast<const fb::Error*>(&E))
        pcFbErrorReport(*fe, ATag, AText, true);
    else
        pcShowErrorDetail(AText, platform::detailText(E));
}

// Returns the button that the message sink reports as pressed, compared by callers with MbYes.
int ask(QWidget* AParent, platform::MessageKind AKind, const QString& AText, std::vector<int> AButtons)
{
    platform::MessageRequest r;
    r.kind = AKind;
    r.text = AText;
    r.buttons = std::move(AButtons);
    r.parent = AParent;
    return platform::messageSink().show(r);
}

// Every button of the dialog gets the same 30-pixel height and round style.
TxPlButton* setteiButton(QWidget* AParent, const char* AName, const QString& ACaption, int ALeft, int ATop, int AWidth)
{
    auto* b = new TxPlButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setGeometry(ALeft, ATop, AWidth, 30);
    b->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
    SetButtonCaption(b, ACaption);
    return b;
}

QLabel* setteiLabel(QWidget* AParent, const char* AName, const QString& AText, int ALeft, int ATop, int AWidth)
{
    auto* l = new QLabel(AText, AParent);
    l->setObjectName(QLatin1String(AName));
    l->setGeometry(ALeft, ATop, AWidth, 20);
    return l;
}

} // namespace

// --- Creation ---------------------------------------------------------------------------------

TfrmTusinSettei::TfrmTusinSettei(QWidget* AOwner) : TBSDI(AOwner, bsDialog)
{
    // InitFlg is set only after every earlier step has run; ShowDisplay refuses to open the dialog
    // while it is false.
    RunFormCreate([this] {
        CreateControls();
        CloudKubun = 0;
        HintArea->setPlainText(QStringLiteral(u"通信ＩＤとパスワードは通信相手と同一の設定を行います。\n"
                                              u"この設定は、現在利用中のデータのみ有効となります。"));
        HistAdd = true;
        MenuMin = true;
        MultiShow = false;
        FormSize = false;
        Zoom = false;
        AccDefRead = true;
        HintObject = HintArea;
        // This database and transaction pair is the dialog's own, used only by the approval test,
        // separate from the data module's connection.
        IBDatabaseDAT.setDefaultTransaction(&IBTransaction1);
        IBTransaction1.setDefaultDatabase(&IBDatabaseDAT);
        InitFlg = true;
    });
}

TfrmTusinSettei::~TfrmTusinSettei()
{
    // Only the dialog's own connection is closed here; an error while closing is swallowed so the
    // destructor never throws.
    try {
        if (IBDatabaseDAT.connected())
            IBDatabaseDAT.disconnect();
    } catch (const std::exception&) {
        // A lost connection is simply released.
    }
}

void TfrmTusinSettei::CreateControls()
{
    setObjectName(QStringLiteral("frmTusinSettei"));
    setWindowTitle(QStringLiteral(u"通信設定"));
    Position = poScreenCenter;
    resize(560, 330);

    auto* pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setGeometry(0, 0, 618, 210);
    Label4 = setteiLabel(pnlClient, "Label4", QStringLiteral(u"現金出納帳用"), 24, 12, 120);
    Label4->hide();
    Label42 = setteiLabel(pnlClient, "Label42", QStringLiteral(u"通信 ＩＤ:"), 51, 44, 80);
    txtConID = new TxMaskEdit(pnlClient);
    txtConID->setObjectName(QStringLiteral("txtConID"));
    txtConID->setGeometry(132, 40, 128, 24);
    // Twelve letters or digits in three groups; the dashes belong to the text.
    txtConID->setInputMask(QStringLiteral("nnnn-nnnn-nnnn;_"));
    // Fourteen characters: twelve letters or digits plus the two dashes of the mask.
    txtConID->setMaxLength(14);
    // The input method is off so that composed text cannot reach the edit without passing the key
    // filter.
    txtConID->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Key presses and focus loss of both edits go through eventFilter.
    txtConID->installEventFilter(this);
    Label2 = setteiLabel(pnlClient, "Label2", QStringLiteral(u"（英数半角１２桁）"), 137, 66, 150);
    Label43 = setteiLabel(pnlClient, "Label43", QStringLiteral(u"例： abcd-1234-5678"), 265, 44, 200);
    Label16 = setteiLabel(pnlClient, "Label16", QStringLiteral(u"パスワード:"), 51, 104, 80);
    txtConPasswd = new TxEdit(pnlClient);
    txtConPasswd->setObjectName(QStringLiteral("txtConPasswd"));
    txtConPasswd->setGeometry(132, 100, 64, 24);
    // At most six characters, the password limit that StorablePassword enforces again.
    txtConPasswd->setMaxLength(6);
    txtConPasswd->setEchoMode(QLineEdit::Normal);
    txtConPasswd->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtConPasswd->installEventFilter(this);
    Label3 = setteiLabel(pnlClient, "Label3", QStringLiteral(u"（英数半角６桁以内）"), 137, 129, 170);
    Label1 = setteiLabel(pnlClient, "Label1", QStringLiteral(u"例： ABC123"), 203, 104, 200);
    RadioButton1 = new TxRadioButton(QStringLiteral(u"クラウドシェアを利用する"), pnlClient);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(24, 10, 220, 22);
    RadioButton2 = new TxRadioButton(QStringLiteral(u"クラウドシェアを利用しない"), pnlClient);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(260, 10, 240, 22);
    // "Not using the share" is the default until GamenSettei sets the choice for the cloud modes.
    RadioButton2->setChecked(true);
    Label5 = setteiLabel(pnlClient, "Label5", kNoArea, 51, 182, 200);
    btnKyouyu = setteiButton(pnlClient, "btnKyouyu", QStringLiteral(u"クラウドシェア領域を選択"), 265, 176, 220);
    CheckBox1 = new TxCheckBox(pnlClient);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(24, 150, 200, 22);
    xURLButton = setteiButton(pnlClient, "xURLButton", QStringLiteral(u"ログイン画面を表示"), 300, 150, 160);
    // These controls stay hidden in the relay and cash-book layouts; GamenSettei shows the radio
    // buttons, label and share button only for processing types 5 and 6.
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioButton1, RadioButton2, Label5, btnKyouyu, CheckBox1, xURLButton})
        w->hide();

    auto* pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 210, 618, 120);
    auto* PanelHint = new QFrame(pnlBottom);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    PanelHint->setGeometry(12, 4, 536, 64);
    HintArea = new QPlainTextEdit(PanelHint);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(0, 0, 536, 64);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);
    HintArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ESC = setteiButton(pnlBottom, "ESC", QStringLiteral(u"ESC:ｷｬﾝｾﾙ"), 12, 78, 96);
    F1 = setteiButton(pnlBottom, "F1", QStringLiteral(u"F1:ヘルプ"), 114, 78, 96);
    F3 = setteiButton(pnlBottom, "F3", QStringLiteral(u"F3:登録名参照"), 216, 78, 110);
    F3->hide();
    F12 = setteiButton(pnlBottom, "F12", QStringLiteral(u"F12:閉じる"), 448, 78, 100);
    // The buttons take focus only on click, so Tab moves between the edits and radio buttons
    // alone.
    for (QWidget* w : std::initializer_list<QWidget*>{ESC, F1, F12, btnKyouyu, xURLButton})
        w->setFocusPolicy(Qt::ClickFocus);

    // Wraps a handler so that an exception it raises goes to HandleException instead of leaving
    // the Qt slot.
    const auto guarded = [this](void (TfrmTusinSettei::*AHandler)()) {
        return [this, AHandler] {
            try {
                (this->*AHandler)();
            } catch (const std::exception& e) {
                HandleException(e);
            }
        };
    };
    connect(ESC, &QAbstractButton::clicked, this, guarded(&TfrmTusinSettei::ESCClick));
    connect(F1, &QAbstractButton::clicked, this, guarded(&TfrmTusinSettei::F1Click));
    connect(F12, &QAbstractButton::clicked, this, guarded(&TfrmTusinSettei::F12Click));
    connect(btnKyouyu, &QAbstractButton::clicked, this, guarded(&TfrmTusinSettei::btnKyouyuClick));
    // Pasted text passes the same filter as typed keys.
    connect(txtConPasswd, &QLineEdit::textChanged, this, [this] { FilterPastedText(txtConPasswd); });
}

// --- Options, ShowDisplay, Prepare ----------------------------------------------------------

void TfrmTusinSettei::SetOptions(const QStringList& AOptions)
{
    // A negative SyoriType keeps the current FProcType, so Cloud_Set and Cloud_Set2 can set the
    // type themselves.
    FOptions = AOptions;
    const TPlugInScreenOptions o = PlugInScreenOptions(AOptions);
    if (o.SyoriType >= 0)
        FProcType = o.SyoriType;
    FFormStyle = o.FormStyle;
    // FormStyle 3 keeps the window on top. The flag is changed only when it differs, because
    // changing window flags hides the window in Qt.
    const bool onTop = FFormStyle == 3;
    if (((windowFlags() & Qt::WindowStaysOnTopHint) != 0) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

int TfrmTusinSettei::ShowDisplay(TIShowType AShowType)
{
    int result = -1;
    SetScreenCursorDefault();
    CheckBox1->hide();
    xURLButton->hide();
    // Only a notice here; GamenSettei disables both edits under the same condition.
    if (AppConType != bratSBC && AccInf.CLOUD_LINE != 0 && FProcType == 1)
        ask(this, platform::MessageKind::Information,
            QStringLiteral(u"クラウドシェアデータでは、通信ID及びパスワードは変更できません。"), {platform::MbOk});

    const bool sbc = AppConType == bratSBC;
    // Title and help page follow the processing type: 2 is the cash book, 5 and 6 the cloud share
    // (never under SBC), and anything else the relay settings.
    if (FProcType == 2) {
        setWindowTitle(QStringLiteral(u"現金出納帳通信設定"));
        HelpFile = QStringLiteral("tsusin08.html");
    } else if (!sbc && (FProcType == 5 || FProcType == 6)) {
        setWindowTitle(kCloudCaption);
        HelpFile = QStringLiteral("cloudshare.html");
    } else {
        setWindowTitle(QStringLiteral(u"通信設定"));
        HelpFile = QStringLiteral("tsusin05.html");
    }
    // The cash book is refused when the approval test returns true. When the test could not run,
    // its error was already reported, so no second warning appears.
    if (FProcType == 2) {
        if (fnSyouninKakunin()) {
            if (!FApprovalUnknown) // the test ran: the data holds approved entries
                ask(this, platform::MessageKind::Warning, kApproved, {platform::MbOk});
            return -1;
        }
        HintArea->setPlainText(QStringLiteral(u"現金出納帳用の通信ＩＤとパスワードをセットします。\n"
                                              u"この設定は、現在利用中のデータのみ有効となります。"));
    }
    // A modeless show returns 1 at once; only the modal path below runs SetPrepare and exec.
    if (AShowType == istShow) {
        show();
        return 1;
    }
    // Unless MultiShow is set, the dialog opens only when no processing screen other than the menu
    // is open.
    if (!MultiShow && otherProcessesOpen()) {
        ask(this, platform::MessageKind::Warning,
            QStringLiteral(u"メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。"),
            {platform::MbOk});
        return -1;
    }
    if (InitFlg) {
        SetDaialogShowPlace(0, 0, 0, 0, dsScreenCenter);
        SetPrepare(true);
        // The result is what exec returns; every refusal above returns -1.
        result = exec();
    } else {
        ask(this, platform::MessageKind::Error, InitFailedText(), {platform::MbOk});
        result = -1;
    }
    return result;
}

void TfrmTusinSettei::SetPrepare(bool AValue)
{
    // GamenSettei reloads the stored ID and password and lays the dialog out for the current
    // processing type.
    FPrepare = AValue;
    GamenSettei();
    FirstTimeFlg = false;
}

void TfrmTusinSettei::ReadSettings()
{
    if (!DM)
        return;
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        fb::Query IBSQL1(&DM->IBDatabaseDAT, &IBTransactionDAT);
        // The cash book keeps its ID in TUSIN_ID.HOLDER, every other type in ACCDEF1.WEB_HOLDER;
        // both read row REC 1.
        IBSQL1.setSql(FProcType == 2 ? QStringLiteral("SELECT PASWORD,HOLDER FROM TUSIN_ID  WHERE REC=:REC ")
                                     : QStringLiteral("SELECT PASWORD,WEB_HOLDER FROM ACCDEF1  WHERE REC=:REC "));
        IBSQL1.paramByName(QStringLiteral("REC")).setInteger(1);
        IBSQL1.open();
        if (!IBSQL1.eof()) {
            txtConPasswd->setText(IBSQL1.fieldByName(QStringLiteral("PASWORD")).asString());
            OrgPassword = txtConPasswd->text();
            const QString id =
                IBSQL1.fieldByName(FProcType == 2 ? QStringLiteral("HOLDER") : QStringLiteral("WEB_HOLDER")).asString();
            // A stored ID with exactly twelve non-space characters is split 4-4-4 for the mask, so
            // "abcd12345678" shows as "abcd-1234-5678"; any other length leaves the edit empty.
            if (fnDeleteSpaceAll(id).size() == 12)
                txtConID->setText(id.mid(0, 4) + QLatin1Char('-') + id.mid(4, 4) + QLatin1Char('-') + id.mid(8, 4));
            else
                txtConID->clear();
            // The originals are kept in display form, with mask blanks as spaces, so they compare
            // directly with ConIdText.
            OrgTusinID = ConIdText();
            sHTusinID = ConIdText();
        }
        IBSQL1.close();
        guard.commit();
    } catch (const std::exception& e) {
        reportSetteiError(e, QStringLiteral("TUSIN_ID"), QStringLiteral(u"通信設定"));
    }
}

void TfrmTusinSettei::ShowArea(int ALine)
{
    Label5->setText(ALine != 0 ? QStringLiteral(u"領域選択：　　 No. ") + QString::number(ALine) : kNoArea);
}

void TfrmTusinSettei::GamenSettei()
{
    // The edits' current texts become the originals first, so they stay as originals when
    // ReadSettings finds no row or no data module.
    OrgTusinID = ConIdText();
    OrgPassword = txtConPasswd->text();
    ReadSettings();
    // Edition 1 never shows the cloud check box, whatever the processing type.
    if (EditionKbn == 1) {
        CheckBox1->hide();
        xURLButton->hide();
    } else if (FProcType == 2) {
        CheckBox1->hide();
        xURLButton->hide();
        // The cash-book layout widens the dialog, shows its label and shifts the fields a few
        // pixels.
        resize(618, height());
        Label4->show();
        Label4->move(24, Label4->y());
        Label42->move(55, Label42->y());
        Label2->move(130, Label2->y());
        Label43->move(260, Label43->y());
        txtConID->move(128, txtConID->y());
        Label16->move(41, Label16->y());
        Label3->move(130, Label3->y());
        Label1->move(197, Label1->y());
        txtConPasswd->move(128, txtConPasswd->y());
    } else if (FProcType < 5) {
        if (DM && DM->IBDatabaseDAT.connected()) {
            try {
                CloudKubun = fnReadAccReg(kSettingsGroup, kCloudKubun, kInteger, QStringLiteral("0")).toInt();
            } catch (const std::exception& e) {
                reportSetteiError(e, QStringLiteral("ACCREG"), QStringLiteral(u"通信設定"));
            }
        }
        CheckBox1->setChecked(CloudKubun != 0);
        // With a cloud area set, the ID and password of type 1 cannot be edited.
        if (AppConType != bratSBC && AccInf.CLOUD_LINE != 0 && FProcType == 1) {
            txtConID->setEnabled(false);
            txtConPasswd->setEnabled(false);
        }
    } else {
        CheckBox1->hide();
        xURLButton->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, Label5, btnKyouyu})
            w->show();
        Label42->move(51, 74);
        txtConID->move(132, 68);
        Label2->move(137, 96);
        Label43->move(265, 74);
        Label16->move(51, 134);
        txtConPasswd->move(132, 130);
        Label3->move(137, 159);
        Label1->move(203, 134);
        // "Use" is preselected when an area is already chosen, and always for type 6.
        if (iSentakugyou != 0 || FProcType == 6) {
            RadioButton1->setChecked(true);
            RadioButton1->setFocus();
        } else {
            RadioButton2->setChecked(true);
            RadioButton2->setFocus();
        }
        ShowArea(iSentakugyou);
        HintArea->setPlainText(QStringLiteral(u"クラウドシェアを利用する場合は「利用する」を選び、"
                                              u"通信IDとパスワードを設定してクラウドシェア領域を選択します。"));
    }
    SetScreenCursorDefault();
}

// --- Input rules ----------------------------------------------------------------------------

bool TfrmTusinSettei::SetteiKeyAllowed(QChar AKey)
{
    // Besides letters and digits, CR, LF, backspace (8) and the control codes 3 and 22 (Ctrl+C,
    // Ctrl+V) pass.
    const char16_t c = AKey.unicode();
    return c == u'\r' || c == u'\n' || c == 8 || c == 3 || c == 22 || isAsciiAlnum(AKey);
}

QString TfrmTusinSettei::ConIdText() const
{
    // The mask's blanks count as spaces, as the length tests expect.
    QString t = txtConID->displayText();
    // For example, a half-typed "ab__-____-____" becomes "ab  -    -    ", whose length without
    // spaces is 9, not 14.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

// Runs on every text change of the password edit. For example, "AB-12" becomes "AB12"; the blocker
// keeps the corrected text from triggering this again.
void TfrmTusinSettei::FilterPastedText(QLineEdit* AEdit)
{
    const QString text = AEdit->text();
    QString kept;
    for (QChar c : text)
        if (isAsciiAlnum(c))
            kept += c;
    if (kept != text) {
        const QSignalBlocker block(AEdit);
        AEdit->setText(kept);
    }
}

bool TfrmTusinSettei::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == txtConID || AObject == txtConPasswd) {
        if (AEvent->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(AEvent);
            // A paste is taken over: the clipboard text is reduced to letters and digits,
            // inserted, and the event is consumed.
            if (k->matches(QKeySequence::Paste)) {
                // Only letters and digits arrive; the mask edit takes the rest as typed.
                QString kept;
                for (QChar c : QApplication::clipboard()->text())
                    if (isAsciiAlnum(c))
                        kept += c;
                auto* edit = static_cast<QLineEdit*>(AObject);
                edit->insert(kept);
                return true;
            }
            const QString text = k->text();
            // Keys with text other than editing and navigation keys are checked, and a single
            // disallowed character swallows the whole event.
            if (!text.isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return &&
                k->key() != Qt::Key_Enter && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab &&
                k->key() != Qt::Key_Delete && k->key() != Qt::Key_Escape) {
                for (QChar ch : text)
                    if (!SetteiKeyAllowed(ch))
                        return true;
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            if (AObject == txtConPasswd)
                txtConPasswdExit();
            else
                txtConIDExit();
        }
    }
    return TBSDI::eventFilter(AObject, AEvent);
}

void TfrmTusinSettei::txtConPasswdExit()
{
    // The message box below takes focus and would trigger another focus loss; FInExit stops that
    // second pass.
    if (FInExit)
        return;
    const QString text = txtConPasswd->text();
    // Warns only when the password contains spaces; a text without them leaves at once.
    if (fnDeleteSpaceAll(text).size() == text.size())
        return;
    FInExit = true;
    ask(this, platform::MessageKind::Information,
        QStringLiteral(u"パスワードはスペース（空白）なしの英数６桁以内で入力して下さい。"), {platform::MbOk});
    txtConPasswd->setFocus();
    FInExit = false;
}

void TfrmTusinSettei::txtConIDExit()
{
    // The chosen area belongs to the original ID, so any change to the ID clears it.
    if (ConIdText() != OrgTusinID) {
        ShowArea(0);
        iSentakugyou = 0;
    }
}

QString TfrmTusinSettei::NewTusinID() const
{
    const QString t = ConIdText();
    // Removes the dashes at positions 4 and 9, so "abcd-1234-5678" gives "abcd12345678"; mask
    // blanks remain spaces.
    return t.mid(0, 4) + t.mid(5, 4) + t.mid(10, 4);
}

QString TfrmTusinSettei::StorableID() const
{
    const QString id = NewTusinID();
    // A full twelve-character alphanumeric ID is stored as is, and an all-blank one as empty.
    // Anything else, such as "abcd12" followed by six spaces, falls back to the ID read at open.
    if ((id.size() == 12 && allAsciiAlnum(id)) || id.trimmed().isEmpty())
        return id.trimmed().isEmpty() ? QString() : id;
    // An incomplete ID keeps what the data set holds.
    const QString org = OrgTusinID.mid(0, 4) + OrgTusinID.mid(5, 4) + OrgTusinID.mid(10, 4);
    return org.trimmed();
}

QString TfrmTusinSettei::StorablePassword() const
{
    const QString pw = txtConPasswd->text();
    // Up to six letters or digits are stored, including an empty password; any other text keeps
    // the original.
    if (pw.size() <= 6 && allAsciiAlnum(pw))
        return pw;
    return OrgPassword;
}

// --- Keys -----------------------------------------------------------------------------------

void TfrmTusinSettei::FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift)
{
    // ESC and F12 zero the key so the base handler does not act on it again; F1 is passed on.
    if (AKey == Qt::Key_Escape) {
        ESCClick();
        AKey = 0;
    } else if (AKey == Qt::Key_F1) {
        F1Click();
    } else if (AKey == Qt::Key_F12) {
        F12Click();
        AKey = 0;
    }
    TBSDI::FormKeyUp(Sender, AKey, Shift);
}

void TfrmTusinSettei::ESCClick()
{
    // In cloud mode bCanselB is set before close, so FormClose skips saving; the edits then get
    // back the values read at open.
    if (IsCloudMode()) {
        bCanselB = true;
        close();
    }
    txtConPasswd->setText(OrgPassword);
    txtConID->setText(OrgTusinID);
}

void TfrmTusinSettei::F1Click() { ShowManualPage(HelpFile); }

void TfrmTusinSettei::F12Click()
{
    if (IsCloudMode()) {
        bCanselB = false;
        // hSentakugyou is the area at opening. Switching to "not use" with an area set needs
        // confirmation; No keeps the dialog open.
        if (hSentakugyou != 0 && RadioButton2->isChecked()) {
            if (ask(this, platform::MessageKind::Confirmation,
                    QStringLiteral(u"クラウドシェアを解除します。よろしいですか？"),
                    {platform::MbYes, platform::MbNo}) != platform::MbYes) {
                RadioButton2->setFocus();
                return;
            }
            iSentakugyou = 0;
            FCLOUD_LINE = 0;
        }
        // An ID changed without going through the share button clears the area, which belonged to
        // the old ID.
        if (!bSettei && ConIdText() != OrgTusinID) {
            ShowArea(0);
            iSentakugyou = 0;
        }
    }
    close();
}

// --- Closing ----------------------------------------------------------------------------------

bool TfrmTusinSettei::SaveSettings()
{
    if (!DM)
        return false;
    const QString id = StorableID();
    const QString password = StorablePassword();
    // In type 5, "not use" clears the area and sets FKara before anything is written.
    if (FProcType == 5 && !RadioButton1->isChecked()) {
        iSentakugyou = 0;
        FCLOUD_LINE = 0;
        FKara = true;
    }
    try {
        // The guard rolls back when an exception leaves before commit, so no partial update stays.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack);
        fb::Sql IBSQL1(&DM->IBDatabaseDAT, &IBTransactionDAT);
        if (FProcType == 2) {
            IBSQL1.setSql(QStringLiteral("UPDATE TUSIN_ID SET PASWORD=:PASWORD,HOLDER=:HOLDER WHERE REC=:REC "));
            IBSQL1.paramByName(QStringLiteral("PASWORD")).setString(password);
            IBSQL1.paramByName(QStringLiteral("HOLDER")).setString(id.trimmed());
            IBSQL1.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL1.execQuery();
            // If the update finds no row, the row is inserted with the same values.
            if (IBSQL1.rowsAffected() == 0) {
                // Older data sets may lack the cash-book row: it is made here.
                IBSQL1.close();
                IBSQL1.setSql(
                    QStringLiteral("INSERT INTO TUSIN_ID (REC,PASWORD,HOLDER) VALUES (:REC,:PASWORD,:HOLDER)"));
                IBSQL1.paramByName(QStringLiteral("PASWORD")).setString(password);
                IBSQL1.paramByName(QStringLiteral("HOLDER")).setString(id.trimmed());
                IBSQL1.paramByName(QStringLiteral("REC")).setInteger(1);
                IBSQL1.execQuery();
            }
        } else if (FProcType == 5) {
            IBSQL1.setSql(QStringLiteral("UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER,"
                                         "CLOUD_LINE=:CLOUD_LINE WHERE REC=:REC "));
            IBSQL1.paramByName(QStringLiteral("PASWORD")).setString(password);
            IBSQL1.paramByName(QStringLiteral("WEB_HOLDER")).setString(id);
            // Only type 5 writes the cloud line; type 6 leaves the column untouched.
            IBSQL1.paramByName(QStringLiteral("CLOUD_LINE")).setInteger(iSentakugyou);
            IBSQL1.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL1.execQuery();
        } else {
            IBSQL1.setSql(QStringLiteral("UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER WHERE REC=:REC "));
            IBSQL1.paramByName(QStringLiteral("PASWORD")).setString(password);
            IBSQL1.paramByName(QStringLiteral("WEB_HOLDER")).setString(id);
            IBSQL1.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL1.execQuery();
        }
        IBSQL1.close();
        guard.commit();
    } catch (const std::exception& e) {
        reportSetteiError(e, QStringLiteral("TUSIN_ID"), QStringLiteral(u"クラウドシェア通信設定"));
        return false;
    }
    // The open data set's record follows what the database now holds.
    if (FProcType == 2) {
        // Index 1 of the cash-book arrays matches row REC 1 of TUSIN_ID.
        AccInf.PASWORD2[1] = password;
        AccInf.WEB_HOLDER2[1] = id.trimmed();
    } else {
        AccInf.PASWORD = password;
        AccInf.WEB_HOLDER = id;
        if (FProcType == 5)
            AccInf.CLOUD_LINE = iSentakugyou;
    }
    // The cloud flag is stored only for type 1 outside edition 1; a failure there is reported but
    // the save still counts as done.
    if (FProcType == 1 && EditionKbn != 1) {
        CloudKubun = CheckBox1->isChecked() ? 1 : 0;
        try {
            pcWriteAccReg(kSettingsGroup, kCloudKubun, kInteger, CloudKubun);
        } catch (const std::exception& e) {
            reportSetteiError(e, QStringLiteral("ACCREG"), QStringLiteral(u"通信設定"));
        }
    }
    return true;
}

void TfrmTusinSettei::FormClose(QObject* Sender, TCloseAction& Action)
{
    // Settings are saved on every close except a cancelled one in cloud mode; the relay and
    // cash-book modes save even after ESC has restored the originals.
    if (!IsCloudMode() || !bCanselB) {
        if (!SaveSettings() && IsCloudMode()) {
            // Nothing was stored: the caller must not take the settings as made.
            bCanselB = true;
            // bCanselB makes Cloud_Set and Cloud_Set2 return 9, and FSaveFailed records why.
            FSaveFailed = true;
        }
    }
    // The base close runs before the questions below, which can still set caNone and keep the
    // dialog open.
    TBSDI::FormClose(Sender, Action);
    // In type 6, closing without an area needs a Yes; any other answer keeps the dialog open.
    if (FProcType == 6 && iSentakugyou == 0 && !bCanselB &&
        ask(this, platform::MessageKind::Confirmation,
            QStringLiteral(u"クラウドシェア領域を選択してください。\r\n選択せずに、画面を閉じますか？"),
            {platform::MbYes, platform::MbNo}) != platform::MbYes) {
        Action = caNone;
        return;
    }
    // Fourteen counts the dashes, so an empty or partly filled ID also asks, in every mode.
    if (fnDeleteSpaceAll(ConIdText()).size() != 14 &&
        ask(this, platform::MessageKind::Confirmation,
            kIdRule +
                QStringLiteral(u"\r\n通信ＩＤが設定されていないため中継サーバーを使ったデータの送受信はできません。"
                               u"\r\n通信設定を終了しますか？"),
            {platform::MbYes, platform::MbNo}) != platform::MbYes) {
        Action = caNone;
        return;
    }
    // Cloud mode and ManualFree only hide the dialog, so its caller can still read the choice
    // afterwards.
    Action = IsCloudMode() || ManualFree ? caHide : Action;
}

// --- Share button ---------------------------------------------------------------------------

TCloudAreaChoice TfrmTusinSettei::RunAreaScreen()
{
    // When the AreaScreen hook is set, it replaces the data-exchange form entirely.
    if (AreaScreen)
        return AreaScreen(this, FProcType, HIBPATHDAT);
    TCloudAreaChoice choice;
    auto form = std::make_unique<TfmDataTusin>(this);
    form->ManualFree = true;
    // FCloudS points to the form only during this call and is cleared on both paths before the
    // unique_ptr frees it.
    FCloudS = form.get();
    try {
        // Type 5 uses Cloud_Sentaku, every other type Cloud_Sentaku2.
        if (FProcType == 5)
            FCloudS->Cloud_Sentaku(HIBPATHDAT);
        else
            FCloudS->Cloud_Sentaku2(HIBPATHDAT);
        choice.sSentaku = FCloudS->sSentaku();
        choice.iLine = FCloudS->iLine();
        choice.sShougou = FCloudS->sShougou();
    } catch (...) {
        FCloudS = nullptr;
        throw;
    }
    FCloudS = nullptr;
    return choice;
}

void TfrmTusinSettei::btnKyouyuClick()
{
    if (!RadioButton1->isChecked()) {
        ask(this, platform::MessageKind::Information,
            QStringLiteral(u"「クラウドシェアを利用する」を選択してください。"), {platform::MbOk});
        return;
    }
    const QString newId = NewTusinID();
    // Both the full length and the alphanumeric test are needed, since mask blanks become spaces
    // that fail allAsciiAlnum.
    if (fnDeleteSpaceAll(ConIdText()).size() != 14 || !allAsciiAlnum(newId)) {
        ask(this, platform::MessageKind::Information, kIdRule, {platform::MbOk});
        return;
    }
    if (txtConPasswd->text().trimmed().isEmpty()) {
        ask(this, platform::MessageKind::Information, QStringLiteral(u"「パスワード」が入力されていません。"),
            {platform::MbOk});
        return;
    }
    // The ID and password go to ACCDEF1 and AccInf before the area screen opens. A database error
    // is only reported, and the screen still opens.
    const QString password = StorablePassword();
    if (DM) {
        try {
            fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack);
            fb::Sql IBSQL1(&DM->IBDatabaseDAT, &IBTransactionDAT);
            IBSQL1.setSql(QStringLiteral("UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER WHERE REC=:REC "));
            IBSQL1.paramByName(QStringLiteral("PASWORD")).setString(password);
            IBSQL1.paramByName(QStringLiteral("WEB_HOLDER")).setString(newId);
            IBSQL1.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL1.execQuery();
            IBSQL1.close();
            guard.commit();
            AccInf.PASWORD = password;
            AccInf.WEB_HOLDER = newId;
        } catch (const std::exception& e) {
            reportSetteiError(e, QStringLiteral("TUSIN_ID"), QStringLiteral(u"クラウドシェア通信ID"));
        }
    }
    // bSettei stops F12Click from clearing the area for an ID that differs from the original.
    bSettei = true;
    const TCloudAreaChoice choice = RunAreaScreen();
    // FKara is true when the chosen area's sShougou is blank after trimming.
    FKara = fnTrimWide(choice.sShougou).isEmpty();
    if (choice.sSentaku) {
        iSentakugyou = choice.iLine;
        FCLOUD_LINE = choice.iLine;
        ShowArea(iSentakugyou);
        // A confirmed choice shows the area and closes the dialog through the F12 path.
        F12Click();
    }
}

// --- Cloud_Set, Cloud_Set2 ------------------------------------------------------------------

bool TfrmTusinSettei::DataConnect()
{
    // FConnectedHere records only a connection made here, so DataDisconnect never closes a data
    // set the caller opened.
    FConnectedHere.clear();
    if (!DM)
        return false;
    const QString wanted = TDM::fnDatabaseName(SystemDef.SERVERNAME, HIBPATHDAT, PrdDataFile);
    // What the connection starts in the system transaction is committed here; a
    // transaction the caller holds stays the caller's.
    fb::TransactionGuard def(DM->IBTransactionDEF, fb::EndRule::Commit, fb::Begin::Watch);
    bool ok = true;
    if (DM->IBDatabaseDAT.connected() && DM->IBDatabaseDAT.databaseName() != wanted) {
        // Another data set is open: the settings must land in the one asked for.
        DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, false, false, false);
    }
    if (!DM->IBDatabaseDAT.connected()) {
        const QString failed = QStringLiteral(u"　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ");
        // FDatConnected records whether this call connected the data.
        FDatConnected = DM->fnAccDatConnected(SystemDef.SERVERNAME, HIBPATHDAT, false);
        if (FDatConnected) {
            FConnectedHere = HIBPATHDAT;
            // When the data's information cannot be read, the path is cleared and the caller is
            // told to choose data; a missing OpeDef entry fails silently and sets DisConectyoyaku.
            if (!DM->fnGetAccInfo()) {
                ask(this, platform::MessageKind::Warning, failed, {platform::MbOk});
                SystemDef.IBPATHDAT.clear();
                ok = false;
            } else if (!DM->fnGetExistsOpeDefSisetu()) {
                DisConectyoyaku = true;
                ok = false;
            }
        } else {
            ask(this, platform::MessageKind::Warning, failed, {platform::MbOk});
            SystemDef.IBPATHDAT.clear();
            ok = false;
        }
    }
    // Reached on every path that does not throw, so the system transaction is committed even after
    // a failed connection.
    def.commit();
    return ok;
}

void TfrmTusinSettei::DataDisconnect()
{
    if (!DM)
        return;
    try {
        fb::TransactionGuard def(DM->IBTransactionDEF, fb::EndRule::Commit, fb::Begin::Watch);
        // Only what this dialog connected is closed; a data set the caller had open stays.
        if (!FConnectedHere.isEmpty() && DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(HIBPATHDAT, false, false, false);
        def.commit();
    } catch (const std::exception&) {
        // Closing is best effort: the settings are already stored.
    }
    FConnectedHere.clear();
}

int TfrmTusinSettei::Cloud_Set(const QString& SdataPath)
{
    // Returns 1 for an empty path and 9 when the data is in use, cannot be connected or the dialog
    // is cancelled; it returns 0 once the settings are stored.
    if (SdataPath.isEmpty())
        return 1;
    bCanselB = true;
    bSettei = false;
    FSaveFailed = false;
    HIBPATHDAT = SdataPath;
    // Only server installations check for other operators; stand-alone data is this machine's
    // alone.
    if (AppConType != bratSA && DM && DM->AccDatInConnection(1, SystemDef.SERVERNAME, HIBPATHDAT, false)) {
        ask(this, platform::MessageKind::Information, QStringLiteral(u"このデータは他のオペレータが使用中です。 "),
            {platform::MbOk});
        return 9;
    }
    if (!DataConnect()) {
        ask(this, platform::MessageKind::Warning, QStringLiteral(u"データに接続できません。"), {platform::MbOk});
        DataDisconnect();
        return 9;
    }
    // hSentakugyou keeps the area at opening for the release question, iSentakugyou tracks the
    // choice, and FCLOUD_LINE ends as the result.
    hSentakugyou = AccInf.CLOUD_LINE;
    iSentakugyou = AccInf.CLOUD_LINE;
    FCLOUD_LINE = AccInf.CLOUD_LINE;
    FProcType = 5;
    FKara = false;
    ShowDisplay(istShowModal);
    // The choice is copied once the modal dialog has closed; the data is then disconnected if it
    // was connected here.
    FCLOUD_LINE = iSentakugyou;
    DataDisconnect();
    return bCanselB ? 9 : 0;
}

// Unlike Cloud_Set, this connects nothing, starts with no area and uses type 6, so closing without
// a choice asks first.
int TfrmTusinSettei::Cloud_Set2(const QString& SdataPath)
{
    if (SdataPath.isEmpty())
        return 1;
    bCanselB = true;
    FSaveFailed = false;
    HIBPATHDAT = SdataPath;
    if (AppConType != bratSA && DM && DM->AccDatInConnection(1, SystemDef.SERVERNAME, HIBPATHDAT, false)) {
        ask(this, platform::MessageKind::Information, QStringLiteral(u"このデータは他のオペレータが使用中です。 "),
            {platform::MbOk});
        return 9;
    }
    hSentakugyou = AccInf.CLOUD_LINE;
    FProcType = 6;
    iSentakugyou = 0;
    FKara = false;
    ShowDisplay(istShowModal);
    FCLOUD_LINE = iSentakugyou;
    return bCanselB ? 9 : 0;
}

// --- Approval test --------------------------------------------------------------------------

bool TfrmTusinSettei::fnSyouninKakunin()
{
    // The same data file as the data module's: a local path stand-alone, the server with
    // its port otherwise.
    FApprovalUnknown = false;
    try {
        if (IBDatabaseDAT.connected())
            IBDatabaseDAT.disconnect();
        // The parameters are cleared before they are set, so repeated tests do not pile up user
        // names and passwords.
        IBDatabaseDAT.setSqlDialect(3);
        IBDatabaseDAT.params().clear();
        IBDatabaseDAT.setDatabaseName(TDM::fnDatabaseName(SystemDef.SERVERNAME, SystemDef.IBPATHDAT, PrdDataFile));
        IBDatabaseDAT.params() << QStringLiteral("user_name=") + SystemDef.IBUSER
                               << QStringLiteral("password=") + SystemDef.PASWORD << QStringLiteral("lc_ctype=UTF8");
        IBDatabaseDAT.connect();
    } catch (const std::exception& e) {
        reportSetteiError(e, QStringLiteral("Bunsan DatConnected"), kSetteiConnectFailed);
        FApprovalUnknown = true; // the test could not run: refused after the report
        return true;
    }
    bool result = false;
    try {
        fb::TransactionGuard guard(IBTransaction1, fb::EndRule::Commit);
        fb::Sql IBSQL3(&IBDatabaseDAT, &IBTransaction1);
        // Counts journal entries that carry an approving operator.
        IBSQL3.setSql(QStringLiteral("SELECT COUNT(*) \nFROM SIWAKE_VIEW WHERE (SHONIN_OPCODE <> 0) "));
        IBSQL3.execQuery();
        // No row or a count of 0 means no approved entries, so the cash book is allowed.
        result = !IBSQL3.eof() && IBSQL3.field(0).asInteger() > 0;
        IBSQL3.close();
        guard.commit();
    } catch (const std::exception& e) {
        reportSetteiError(e, QStringLiteral("SIWAKE_VIEW"), QStringLiteral(u"基本情報の取得に失敗しました。\r"));
        FApprovalUnknown = true;
        result = true;
    }
    try {
        // The dialog's connection is closed after every test; an error while closing is ignored.
        IBDatabaseDAT.disconnect();
    } catch (const std::exception&) {
        // Released either way.
    }
    return result;
}

// Registers the dialog under the name "BrTusinSettei".
void installTusinSetteiScreen() { RegisterPlugInForm<TfrmTusinSettei>(QStringLiteral("BrTusinSettei")); }
