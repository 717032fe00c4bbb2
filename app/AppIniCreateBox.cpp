// The connection-settings dialog and the writing of the local connection file.
#include "app/AppIniCreateBox.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/FolderDialogs.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "platform/IniFile.h"
#include "platform/MessageSink.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Section shared by MakeLocalIniFile, SetConStateIniFile and GetConStateIniFile. CONNECT and the
// window geometry live here.
const QString kApplication = QStringLiteral("APPLICATION");

// Booleans are stored as text, so GOGLOBAL false is written as "NO".
QString yesNo(bool b) { return b ? QStringLiteral("YES") : QStringLiteral("NO"); }

// A one-button error box. Each caller returns right after it, so the dialog stays open for another
// try.
void inputError(const QString& text) { platform::showMessage(platform::MessageKind::Error, text, {platform::MbYes}); }

// The file as it is now, to be changed and written back whole; false when it exists but
// cannot be read, or does not decode in its encoding (writing it back would lose the bytes
// that could not be read).
bool loadIni(platform::IniFile& ini) { return ini.load(SystemDef.APPINI) && ini.decodedCleanly(); }

// Writes only when the folder holding SystemDef.APPINI already exists and never creates it, so a
// missing folder gives false and leaves the disk untouched. The file is always written as
// UTF-16LE, whatever encoding it was read in.
bool saveIni(const platform::IniFile& ini)
{
    const QString folder = QFileInfo(SystemDef.APPINI).absolutePath();
    if (!fnDirExists(folder))
        return false;
    return ini.save(SystemDef.APPINI, platform::IniFile::Encoding::Utf16Le);
}

// The same six keys fill LOCAL, SERVER and the section picked by fnConnectionIniSection, so every
// connection section has one shape.
void writeConnection(platform::IniFile& ini, const QString& section, const QString& host, bool goGlobal, bool group,
                     const QString& sysDir, const QString& user, const QString& password)
{
    ini.writeString(section, QStringLiteral("HOSTNAME"), host);
    ini.writeString(section, QStringLiteral("GOGLOBAL"), yesNo(goGlobal));
    ini.writeString(section, QStringLiteral("GROUP"), yesNo(group));
    ini.writeString(section, QStringLiteral("SYSDIR"), sysDir);
    ini.writeString(section, QStringLiteral("USER"), user);
    ini.writeString(section, QStringLiteral("PASSWORD"), password);
}

} // namespace

TAppIniCreateBox::TAppIniCreateBox(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("AppIniCreateBox"));
    setWindowTitle(QStringLiteral("データサーバーの設定"));
    setModal(true);

    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    auto* group = new QGroupBox(QStringLiteral("データサーバー"), this);
    txtHostName = new QLineEdit(group);
    txtHostName->setToolTip(QStringLiteral("接続先のコンピューター名またはIPアドレスを入力して下さい。"));
    btnCompShow = new QPushButton(QStringLiteral("参照"), group);
    btnCompShow->setToolTip(QStringLiteral("ネットワークに接続されているコンピュータを表示します。"));
    cmbDrive = new QComboBox(group);
    // Offers only drive letters C: to Z:, 24 items. showEvent looks the stored drive up among
    // them.
    for (char c = 'C'; c <= 'Z'; ++c)
        cmbDrive->addItem(QString(QLatin1Char(c)) + QLatin1Char(':'));
    cmbDrive->setToolTip(QStringLiteral("データを置いてあるドライブを選択して下さい。"));
    txtDataPath = new QLineEdit(group);
    // The data path cannot be typed. It is filled from PrdServerDir below, and OKBtnClick puts the
    // chosen drive in front of it.
    txtDataPath->setReadOnly(true);
    txtDataPath->setToolTip(QStringLiteral("データパス名を入力して下さい。"));
    txtUserName = new QLineEdit(group);
    txtPassWord = new QLineEdit(group);
    txtPassWord->setEchoMode(QLineEdit::Password);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    txtHostName->setObjectName(QStringLiteral("txtHostName"));
    btnCompShow->setObjectName(QStringLiteral("btnCompShow"));
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    txtDataPath->setObjectName(QStringLiteral("txtDataPath"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("コンピュータ名:"), group), 0, 0);
    grid->addWidget(txtHostName, 0, 1);
    grid->addWidget(btnCompShow, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("データの場所:"), group), 1, 0);
    auto* place = new QHBoxLayout;
    place->addWidget(cmbDrive);
    place->addWidget(txtDataPath, 1);
    grid->addLayout(place, 1, 1, 1, 2);
    auto* userLabel = new QLabel(QStringLiteral("データベースのユーザー:"), group);
    auto* passLabel = new QLabel(QStringLiteral("データベースのパスワード:"), group);
    grid->addWidget(userLabel, 2, 0);
    grid->addWidget(txtUserName, 2, 1, 1, 2);
    grid->addWidget(passLabel, 3, 0);
    grid->addWidget(txtPassWord, 3, 1, 1, 2);
    // The user and password rows are hidden but still filled from SystemDef and checked by
    // OKBtnClick. The OK check on them passes only when SystemDef already holds non-empty values.
    for (QWidget* w : {static_cast<QWidget*>(userLabel), static_cast<QWidget*>(passLabel),
                       static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(txtPassWord)})
        w->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(Label2);
    main->addWidget(group);
    main->addLayout(buttons);

    // OK, Cancel and browse are wired here. Cancel and Escape both end with reject(), and only
    // OKBtnClick can accept().
    connect(btnOK, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnCompShow, &QPushButton::clicked, this, [this] { btnCompShowClick(); });

    // Creation.
    FInitFlg = false;
    // showEvent reads the connection section for FConType, so SetConType must be called before the
    // dialog is shown to edit a kind other than 1.
    FSyoriType = 0;
    FConType = 1;
    Label1->setText(QStringLiteral("データサーバーを利用するための設定を行います。"));
    Label2->setText(QStringLiteral("データサーバーの情報を入力して下さい。"));
    txtDataPath->setEnabled(false);
    txtUserName->setEnabled(false);
    txtPassWord->setEnabled(false);
    txtDataPath->setText(PrdServerDir);
    txtUserName->setText(SystemDef.IBUSER);
    txtPassWord->setText(SystemDef.PASWORD);
    // Set only after every field is filled, so InitFlg() is true once construction has finished.
    FInitFlg = true;
}

bool TAppIniCreateBox::MakeLocalIniFile(int AInit)
{
    platform::IniFile ini;
    // The whole file is read first and written back whole, so sections this method does not touch
    // survive. A read failure returns false before anything changes.
    if (!loadIni(ini))
        return false;
    if (AInit == 1) {
        // With bratSA the server name is also cleared in SystemDef itself, so LOCAL gets an empty
        // HOSTNAME.
        if (AppConType == bratSA)
            SystemDef.SERVERNAME.clear();
        ini.eraseSection(QStringLiteral("DATABASE"));
        ini.eraseSection(QStringLiteral("MAINFORM"));
        // Resets the window to position 0,0 and size 1024x738, and sets CONNECT to 0.
        ini.writeString(kApplication, QStringLiteral("TOP"), QStringLiteral("0"));
        ini.writeString(kApplication, QStringLiteral("LEFT"), QStringLiteral("0"));
        ini.writeString(kApplication, QStringLiteral("WIDTH"), QStringLiteral("1024"));
        ini.writeString(kApplication, QStringLiteral("HEIGHT"), QStringLiteral("738"));
        ini.writeString(kApplication, QStringLiteral("CONNECT"), QStringLiteral("0"));
        writeConnection(ini, QStringLiteral("LOCAL"), SystemDef.SERVERNAME, SystemDef.GOGLOBAL, SystemDef.GROUP,
                        SystemDef.IBPATHDEF, SystemDef.IBUSER, SystemDef.PASWORD);
        // SERVER gets an empty host and path and NO for both flags, but keeps the current user and
        // password.
        writeConnection(ini, QStringLiteral("SERVER"), QString(), false, false, QString(), SystemDef.IBUSER,
                        SystemDef.PASWORD);
    } else {
        // The section is chosen by passing 0 for bratSA and 1 for every other kind.
        writeConnection(ini, fnConnectionIniSection(AppConType == bratSA ? 0 : 1), SystemDef.SERVERNAME,
                        SystemDef.GOGLOBAL, SystemDef.GROUP, SystemDef.IBPATHDEF, SystemDef.IBUSER, SystemDef.PASWORD);
    }
    return saveIni(ini);
}

bool TAppIniCreateBox::SetConStateIniFile(int AValue)
{
    // Values outside 0..2 report success without touching the file: 3 returns true and nothing is
    // written.
    if (AValue < 0 || AValue > 2)
        return true;
    platform::IniFile ini;
    if (!loadIni(ini))
        return false;
    ini.writeString(kApplication, QStringLiteral("CONNECT"), QString::number(AValue));
    return saveIni(ini);
}

int TAppIniCreateBox::GetConStateIniFile() const
{
    platform::IniFile ini;
    // The result of load is not checked. The value is trimmed before conversion, so " 2 " gives 2,
    // while "x" or an empty value fails toInt and gives 0.
    ini.load(SystemDef.APPINI);
    bool ok = false;
    const int v = ini.readString(kApplication, QStringLiteral("CONNECT")).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TAppIniCreateBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every show, so the fields below reflect SystemDef as it stands after this call, not
    // what an earlier show displayed.
    fnReadConnectionIni(FConType);
    txtHostName->setText(SystemDef.SERVERNAME);
    // The drive comes from the first two characters, upper-cased: "d:/data" gives "D:". A path
    // such as "/data" matches no item, gives -1 and falls back to the first item, "C:".
    const QString drive = SystemDef.IBPATHDEF.left(2).toUpper();
    const int index = cmbDrive->findText(drive);
    cmbDrive->setCurrentIndex(index >= 0 ? index : 0);
    txtUserName->setText(SystemDef.IBUSER);
    txtPassWord->setText(SystemDef.PASWORD);
    update();
}

void TAppIniCreateBox::keyPressEvent(QKeyEvent* e)
{
    // F12 acts as OK only while the OK button is enabled. The key is consumed either way.
    if (e->key() == Qt::Key_F12) {
        if (btnOK->isEnabled())
            OKBtnClick();
        return;
    }
    QDialog::keyPressEvent(e); // Escape closes with the cancel result
}

void TAppIniCreateBox::btnCompShowClick()
{
    // The current text is passed in as the starting choice and receives the selection. A cancelled
    // selection leaves the field as it was.
    QString name = txtHostName->text();
    if (fnSelectComputer(
            QStringLiteral("サーバーのコンピュータを選択して下さい。サーバーのコンピュータがリストに無い場合は、"
                           "[ｷｬﾝｾﾙ]を押してコンピュータ名を入力して下さい。"),
            name))
        txtHostName->setText(name);
}

void TAppIniCreateBox::OKBtnClick()
{
    // SystemDef is assigned before any check, so an entry rejected below still leaves these values
    // in SystemDef. The host and path are lower-cased and the user is upper-cased.
    SystemDef.SERVERNAME = txtHostName->text().toLower();
    // The stored path is the drive plus the data path, lower-cased: "C:" and "/Data" give
    // "c:/data".
    SystemDef.IBPATHDEF = (cmbDrive->currentText() + txtDataPath->text()).toLower();
    SystemDef.IBUSER = txtUserName->text().toUpper();
    SystemDef.PASWORD = txtPassWord->text().toLower();
    SystemDef.GOGLOBAL = false;
    SystemDef.GROUP = false;
    SystemDef.ANONYMOUS = false;
    SystemDef.PLURALDB = false;
    // bratSA needs no host: the name is cleared and the host check is skipped.
    if (AppConType == bratSA) {
        SystemDef.SERVERNAME.clear();
    } else if (txtHostName->text().trimmed().isEmpty()) {
        inputError(QStringLiteral("コンピュータ名が指定されていません。\r入力してください。"));
        return;
    }
    if (txtUserName->text().trimmed().isEmpty()) {
        inputError(QStringLiteral("データベースのユーザーが指定されていません。\r入力してください。"));
        return;
    }
    if (txtPassWord->text().trimmed().isEmpty()) {
        inputError(QStringLiteral("データベースのパスワードが指定されていません。\r入力してください。"));
        return;
    }
    // Writes only the current kind's section. On failure the message ends with the file's path and
    // the dialog stays open.
    if (!MakeLocalIniFile(0)) {
        inputError(QStringLiteral("ローカル接続ファイルを書き込めませんでした。\r") + SystemDef.APPINI);
        return;
    }
    // Reached only after every check has passed and the file has been written.
    accept();
}
