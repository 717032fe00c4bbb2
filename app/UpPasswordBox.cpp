/*
 * Builds a modal dialog that changes or first sets a password, then checks what was entered.
 * SetNowPassword switches between two modes: with a current password, its row is shown and
 * checked; without one, only the new-password rows are used. The constructor starts in the
 * first-setting mode, so a caller sets the current password before showing the dialog. OK or F12
 * runs btnOkClick, which checks the entries in order, stores FNewPassword and accepts; Cancel
 * rejects.
 */
#include "app/UpPasswordBox.h"

#include "common/TextColumns.h"
#include "platform/MessageSink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TUpPasswordBox::TUpPasswordBox(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("UpPasswordBox"));
    setWindowTitle(QStringLiteral("パスワードの変更"));
    setModal(true);
    Label1 = new QLabel(this);
    Label2 = new QLabel(QStringLiteral("現在のパスワード:"), this);
    Label3 = new QLabel(QStringLiteral("新しいパスワード:"), this);
    Label4 = new QLabel(QStringLiteral("新しいパスワード(確認):"), this);
    auto edit = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // The length limit and the validator apply to all three edits.
        e->setMaxLength(10);
        // Letters A-Z and a-z and the digits only; any other key is discarded.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,10}")), e));
        e->setToolTip(hint);
        return e;
    };
    txtPasswordNow = edit("txtPasswordNow", QStringLiteral("現在のパスワードを入力します。"));
    txtPasswordNew1 = edit("txtPasswordNew1", QStringLiteral("新しいパスワードを入力します。"));
    txtPasswordNew2 = edit("txtPasswordNew2", QStringLiteral("もう一度、新しいパスワードを入力します。"));
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Neither button turns into the default button just by taking focus.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(txtPasswordNow, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(txtPasswordNew1, 1, 1);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(txtPasswordNew2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addLayout(grid);
    main->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    SetNowPassword(QString());
}

void TUpPasswordBox::SetNowPassword(const QString& AValue)
{
    FNowPassword = AValue;
    // An empty value means there is no current password.
    FPasswordEntry = !AValue.isEmpty();
    // Clears any earlier result, so NewPassword() is empty again until the next successful OK.
    FNewPassword.clear();
    if (FPasswordEntry) {
        setWindowTitle(QStringLiteral("パスワードの変更"));
        Label1->setText(QStringLiteral("パスワードを変更します。"));
    } else {
        setWindowTitle(QStringLiteral("パスワードの設定"));
        Label1->setText(QStringLiteral("パスワードを設定します。"));
    }
    // Hidden rows of a grid layout take no room: the new-password rows move up.
    Label2->setVisible(FPasswordEntry);
    txtPasswordNow->setVisible(FPasswordEntry);
    txtPasswordNow->clear();
    txtPasswordNew1->clear();
    txtPasswordNew2->clear();
}

void TUpPasswordBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    (FPasswordEntry ? txtPasswordNow : txtPasswordNew1)->setFocus();
}

void TUpPasswordBox::keyPressEvent(QKeyEvent* e)
{
    // F12 works as OK only while OK is enabled. The key is consumed either way and never reaches
    // QDialog.
    if (e->key() == Qt::Key_F12) {
        if (btnOk->isEnabled())
            btnOkClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TUpPasswordBox::warn(const QString& text, QLineEdit* focus)
{
    platform::showMessage(platform::MessageKind::Warning, text);
    // Focus goes back to the field to correct once the warning is closed.
    focus->setFocus();
}

void TUpPasswordBox::btnOkClick()
{
    if (FPasswordEntry) {
        if (fnTrimWide(txtPasswordNow->text()).isEmpty()) {
            warn(QStringLiteral("現在のパスワードが入力されていません。"), txtPasswordNow);
            return;
        }
        // The comparison is exact and case-sensitive.
        if (txtPasswordNow->text() != FNowPassword) {
            warn(QStringLiteral("現在のパスワードが入力されたパスワードと一致しません。"), txtPasswordNow);
            return;
        }
    }
    // Both new fields must be filled before they are compared. For example, "abc" with an empty
    // second box gets the fill-both warning, not the mismatch warning.
    if (fnTrimWide(txtPasswordNew1->text()).isEmpty() || fnTrimWide(txtPasswordNew2->text()).isEmpty()) {
        warn(QStringLiteral("新しいパスワードが入力されていません。両方のボックスに入力して下さい。"), txtPasswordNew1);
        return;
    }
    if (txtPasswordNew1->text() != txtPasswordNew2->text()) {
        warn(QStringLiteral("入力されたパスワードは一致しません。"), txtPasswordNew1);
        return;
    }
    FNewPassword = txtPasswordNew1->text();
    accept();
}
