// The log-on dialog.
#include "app/LogonBox.h"

#include "app/AppIniCreateBox.h"
#include "app/core/LogonAttempt.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FbErrorText.h"
#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/DriveTable.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Statement.h"
#include "ui/kit/WindowHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This text is appended after a \r to both missing-server-setting messages in OKBtnClick.
const QString kPressServerSettings = QStringLiteral("[サーバー設定]ボタンを押して正しい情報を入力して下さい。");

void errorBox(const QString& text) { platform::showMessage(platform::MessageKind::Error, text); }

} // namespace

TLogonBox::TLogonBox(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("LogonBox"));
    setWindowTitle(QStringLiteral("ログイン"));
    setModal(true);

    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    GroupBox2 = new QGroupBox(this);
    btnSA = new QRadioButton(QStringLiteral("スタンドアロン"), GroupBox2);
    btnSA->setToolTip(QStringLiteral("このコンピュータで管理しているデータを処理します。"));
    btnCS = new QRadioButton(QStringLiteral("クライアント(C/S)"), GroupBox2);
    btnCS->setToolTip(QStringLiteral("ネットワークに接続して、サーバーで管理しているデータを処理します。"));
    btnServerSettei = new QPushButton(QStringLiteral("サーバー設定"), GroupBox2);
    btnServerSettei->setToolTip(QStringLiteral("データサーバーの情報を設定します。"));
    GroupBox1 = new QGroupBox(this);
    txtOpCode = new QLineEdit(GroupBox1);
    // The validator and the length of 9 limit the code to nine digits, so OKBtnClick's toInt never
    // overflows: the largest entry, 999999999, fits in an int.
    txtOpCode->setMaxLength(9);
    txtOpCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), txtOpCode));
    txtOpCode->setToolTip(QStringLiteral("オペレータコードを入力します。"));
    txtPassword = new QLineEdit(GroupBox1);
    txtPassword->setMaxLength(16);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setToolTip(QStringLiteral("パスワードを入力します。"));
    lblGroupID = new QLabel(QStringLiteral("グループ:"), GroupBox1);
    txtGroupID = new QLineEdit(GroupBox1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    const std::pair<QWidget*, const char*> names[] = {{btnSA, "btnSA"},
                                                      {btnCS, "btnCS"},
                                                      {btnServerSettei, "btnServerSettei"},
                                                      {txtOpCode, "txtOpCode"},
                                                      {txtPassword, "txtPassword"},
                                                      {txtGroupID, "txtGroupID"},
                                                      {OKBtn, "OKBtn"},
                                                      {CancelBtn, "CancelBtn"},
                                                      {GroupBox1, "GroupBox1"},
                                                      {GroupBox2, "GroupBox2"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    auto* kind = new QHBoxLayout(GroupBox2);
    kind->addWidget(btnSA);
    kind->addWidget(btnCS);
    kind->addStretch();
    kind->addWidget(btnServerSettei);
    auto* op = new QGridLayout(GroupBox1);
    op->addWidget(lblGroupID, 0, 0);
    op->addWidget(txtGroupID, 0, 1);
    op->addWidget(new QLabel(QStringLiteral("コード:"), GroupBox1), 1, 0);
    op->addWidget(txtOpCode, 1, 1);
    op->addWidget(new QLabel(QStringLiteral("パスワード:"), GroupBox1), 2, 0);
    op->addWidget(txtPassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(Label2);
    main->addWidget(Label3);
    main->addWidget(GroupBox2);
    main->addWidget(GroupBox1);
    main->addLayout(buttons);

    // Both radio buttons feed RadioButtonClick, which keeps AppConType and the server button in
    // step with the checked kind.
    connect(btnSA, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
    connect(btnCS, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
    connect(btnServerSettei, &QPushButton::clicked, this, [this] { btnServerSetteiClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // The filter lets eventFilter see Enter in the password field before the line edit handles it.
    txtPassword->installEventFilter(this);

    // Creation.
    Label1->setText(QStringLiteral("%1 を利用するには").arg(SystemDef.AppName));
    Label2->setText(QStringLiteral("オペレータコードとパスワードを入力して下さい。"));
    Label3->clear();
    lblGroupID->hide();
    txtGroupID->hide();
    FAppIniCreateBox = new TAppIniCreateBox(this);
    // The kind stored at the last successful log-on (SetConStateIniFile in OKBtnClick) preselects
    // the radio button; a non-zero value checks client/server.
    if (FAppIniCreateBox->GetConStateIniFile() != 0)
        btnCS->setChecked(true);
    else
        btnSA->setChecked(true);
    // This is called directly so that AppConType and the server button are set even if no toggled
    // signal reached RadioButtonClick.
    RadioButtonClick();
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    FInitFlg = true;
}

TLogonBox::~TLogonBox() = default;

// This 0/1 value is passed to fnReadConnectionIni and, after a successful log-on, stored with
// SetConStateIniFile.
int TLogonBox::GetConType() const { return btnCS->isChecked() ? 1 : 0; }

void TLogonBox::RadioButtonClick()
{
    AppConType = btnCS->isChecked() ? bratCS : bratSA;
    btnServerSettei->setEnabled(btnCS->isChecked());
}

void TLogonBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    pcForceForeground(this);
    // Each show repeats RadioButtonClick's rule for the server button and puts the focus in the
    // code field.
    btnServerSettei->setEnabled(btnCS->isChecked());
    txtOpCode->setFocus();
}

bool TLogonBox::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtPassword && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter moves the focus to OK and is consumed, so the password field never passes it on.
        // The next Enter reaches keyPressEvent with OK focused.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKBtn->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TLogonBox::keyPressEvent(QKeyEvent* e)
{
    // F12 logs on directly, the same as clicking OK, but only while OK is enabled. The key is
    // consumed either way.
    if (e->key() == Qt::Key_F12) {
        if (OKBtn->isEnabled())
            OKBtnClick();
        return;
    }
    // Enter on a focused button presses it: Enter in the password moves the focus to OK,
    // and the operator's next Enter logs on. The buttons are not default buttons (Enter in
    // the code field must not log on), so the button itself passes the key up to here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void TLogonBox::btnServerSetteiClick()
{
    // The server-settings box opens only when it initialised; otherwise the click does nothing.
    if (FAppIniCreateBox->InitFlg())
        FAppIniCreateBox->exec();
}

void TLogonBox::WrongCode()
{
    errorBox(TLogonAttempt::WrongOperatorText());
    // The refused password goes, so that what is typed next (after a click into the field as
    // much as after the code) is the whole password; the code stays selected to be typed over.
    txtPassword->clear();
    txtOpCode->setFocus();
    txtOpCode->selectAll();
}

bool TLogonBox::ConnectSystemDatabase()
{
    QStringList lines;
    try {
        // Disconnecting first makes the connection again with the current SystemDef.SERVERNAME. A
        // true result returns at once, without any message.
        DM->IBDatabaseDEF.disconnect();
        if (DM->fnAccDefConnected(SystemDef.SERVERNAME, false))
            return true;
        lines << QStringLiteral("財務システムデータベースの接続処理に失敗しました。");
    } catch (const fb::Error& e) {
        const auto code = e.gdsCode();
        lines << QStringLiteral("財務システムデータベースの接続処理に失敗しました。") << QStringLiteral("[例外内容]")
              << QStringLiteral("(IBXエラーコード:%1) %2")
                     .arg(code)
                     .arg(fnFbErrorText(static_cast<int>(code), e.sqlCode()));
        // I/O and network errors replace the generic text with likely causes. These differ for
        // stand-alone (data file missing or in use) and client/server (service, server settings,
        // firewall).
        if (code == fb::gds::ioError || code == fb::gds::networkError) {
            lines.clear();
            lines << QStringLiteral("ログイン処理に失敗しました。以下の理由が考えられます。");
            if (AppConType == bratSA)
                lines << QStringLiteral("１）データファイルが見つからない。")
                      << QStringLiteral("２）別のプロセスがデータファイルを使用中。");
            else
                lines
                    << QStringLiteral("１）サーバー上でFireBirdサービスが起動しているか確認して下さい。")
                    << QStringLiteral(
                           "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。")
                    << QStringLiteral("３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、"
                                      "このアプリケーションがサーバーと通信できる状態か確認して下さい。");
        }
    } catch (const std::exception& e) {
        lines << QStringLiteral("財務システムデータベースの接続処理に失敗しました。") << QStringLiteral("[例外内容]")
              << platform::detailText(e);
    }
    // Only the first kMessage2Lines lines reach the box, and any extra line is dropped. Every path
    // that gets here returns false.
    pcInitMessage2Info(2, FMessageInfoRec);
    for (int i = 0; i < lines.size() && i < kMessage2Lines; ++i)
        FMessageInfoRec.Caption[static_cast<std::size_t>(i)].Text = lines.at(i);
    fnShowMessage2(FMessageInfoRec);
    return false;
}

void TLogonBox::OKBtnClick()
{
    const int kind = GetConType();
    // This runs for the chosen kind before the client/server checks below look at
    // SystemDef.SERVERNAME and IBPATHDEF.
    fnReadConnectionIni(kind);
    bool numeric = false;
    // An empty or non-numeric code counts as 0, so it is refused before any connection, like every
    // code from 0 to 9. For example, "7" and "" go to WrongCode, while "10" continues.
    const int code = txtOpCode->text().toInt(&numeric);
    if ((numeric ? code : 0) <= 9) {
        WrongCode();
        return;
    }
    // Only client/server needs a server name and a data path; stand-alone goes straight to the
    // connection.
    if (AppConType == bratCS) {
        if (SystemDef.SERVERNAME.isEmpty()) {
            errorBox(QStringLiteral("データサーバーのコンピュータ名が設定されていません。\r") + kPressServerSettings);
            return;
        }
        if (SystemDef.IBPATHDEF.isEmpty()) {
            errorBox(QStringLiteral("データサーバー上のデータパスが設定されていません。\r") + kPressServerSettings);
            return;
        }
    }
    // ConnectSystemDatabase has already shown its diagnostic box on failure, so the dialog simply
    // stays open.
    if (!ConnectSystemDatabase())
        return;

    const QString failed = QStringLiteral("ログイン処理に失敗しました。\r%1を終了します。").arg(SystemDef.AppName);
    try {
        switch (TLogonAttempt::Logon(code, txtPassword->text())) {
        // A wrong operator clears the password through WrongCode, an operator who is already
        // logged on gets a message, and Refused shows nothing here. In all three cases the dialog
        // stays open for another try.
        case TLogonAttempt::TLogonOutcome::WrongOperator: WrongCode(); return;
        case TLogonAttempt::TLogonOutcome::AlreadyLoggedOn: errorBox(TLogonAttempt::AlreadyLoggedOnText()); return;
        case TLogonAttempt::TLogonOutcome::Refused: return;
        case TLogonAttempt::TLogonOutcome::LoggedOn: break;
        }
        // The connection kind is remembered only after a successful log-on, and the constructor
        // uses it to preselect the radio button next time.
        FAppIniCreateBox->SetConStateIniFile(kind);
        accept();
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TLogonBox.OKBtnClick"), QString(), true);
        errorBox(failed);
        reject();
    } catch (const std::exception& e) {
        pcShowErrorDetail(failed, platform::detailText(e));
        reject();
    }
}
