/*
 * Runs the wizard's export without its screens, through the wizard's and data module's own steps
 * and the globals DM, SystemDef, AccInf and AppInfo they share. runExport resolves the data root
 * and AppInfo folder, reads AppInfo.ini and the product constants, checks the installed version
 * and loads the settings and local connection. Only then does it open a Session, log the operator
 * on, connect and check the data set, and write the intermediate file. The Session's destructor
 * undoes the connection and log-on on every return path after it. Failures are reported through
 * error() to the message sink, and runExport returns only a status.
 */
#include "tools/export/HeadlessExport.h"

#include "app/AppIniCreateBox.h"
#include "app/IntermediateFile.h"
#include "app/LogonBox.h"
#include "app/WizardForm.h"
#include "app/WizardSeams.h"
#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/FbErrorReport.h"
#include "common/IniHelpers.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "data/InputDlgLink.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace exporttool {

namespace {

void error(const QString& text) { platform::showMessage(platform::MessageKind::Error, text); }

// The data password as the tool was given it: the data module's password prompt answers
// with it once, as an operator typing it would.
class GivenPassword : public IInputDlgBox {
public:
    explicit GivenPassword(QString password) : m_password(std::move(password)) {}
    void Prepare() override {}
    // The first call fills InputText with the given password and reports OK; later calls on the
    // same object answer false.
    bool ShowModal() override
    {
        if (m_asked)
            return false; // a second prompt means the first answer was wrong
        m_asked = true;
        InputText = m_password;
        return true;
    }

private:
    QString m_password;
    bool m_asked = false;
};

// The data module for the run, and the close that the wizard makes when it ends: the
// data set marked not in use with its data-list row refreshed, the log-on record deleted.
class Session {
public:
    Session()
    {
        // DM is a global that the rest of the run reaches directly; the file-test and damage-check
        // hooks are installed on it here and cleared in the destructor before it is deleted.
        DM = new TDM();
        setAccFileTests(DM);
        setDamageCheck(DM);
    }
    ~Session()
    {
        try {
            // Close order: the data set first, then the system database is reconnected if needed
            // so the log-on record can be deleted, then it is disconnected. The two flags make the
            // close undo only the steps that succeeded.
            if (dataConnected && DM->IBDatabaseDAT.connected())
                DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, true, true, false);
            if (loggedOn) {
                if (!DM->IBDatabaseDEF.connected())
                    DM->fnAccDefConnected(SystemDef.SERVERNAME, true);
                wizardSessionSteps().DeleteLogonInfo();
            }
            DM->IBDatabaseDEF.disconnect();
        } catch (const std::exception& e) {
            // The error is reported rather than thrown out of the destructor, so the hooks are
            // still cleared and DM is still deleted.
            error(QStringLiteral("終了処理に失敗しました。\r") + QString::fromUtf8(e.what()));
        }
        setAccFileTests(nullptr);
        setDamageCheck(nullptr);
        // Clears the factory that checkDataSet installs, whose closure holds the data password.
        setInputDlgBoxFactory({});
        delete DM;
        DM = nullptr;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool loggedOn = false;
    bool dataConnected = false;
};

// The log-on of the log-on dialog's OK button, stand-alone, without the dialog.
bool logOn(int code, const QString& password)
{
    const QString wrong = QStringLiteral("コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。");
    TAppIniCreateBox::GetDataBaseInfoIniFile(0);
    // Codes of 9 or below are refused before any connection, with the same text as a wrong
    // password.
    if (code <= 9) {
        error(wrong);
        return false;
    }
    try {
        DM->IBDatabaseDEF.disconnect();
        if (!DM->fnAccDefConnected(SystemDef.SERVERNAME, false)) {
            error(QStringLiteral("財務システムデータベースの接続処理に失敗しました。"));
            return false;
        }
    } catch (const fb::Error& e) {
        error(QStringLiteral("財務システムデータベースの接続処理に失敗しました。\r[例外内容]\r") + e.text());
        return false;
    }
    try {
        int loginCode = 0, jobLevel = 0;
        // A result of -1 means wrong code or password and -3 means the user is already logged on;
        // 0 or 1 is accepted; any other value is a general failure. TakeLogon takes the loginCode
        // and jobLevel that the test filled in.
        const int num = TLogonBox::LogonUserTest(code, password, loginCode, jobLevel);
        if (num == -1) {
            error(wrong);
            return false;
        }
        if (num == -3) {
            error(QStringLiteral("指定したユーザーは既にシステムへログインしているため、ログインできませんでした。"));
            return false;
        }
        if (num != 0 && num != 1) {
            error(QStringLiteral("ログイン処理に失敗しました。"));
            return false;
        }
        TLogonBox::TakeLogon(loginCode, jobLevel);
        return true;
    } catch (const fb::Error& e) {
        // The open system-database transaction is rolled back before the error is reported.
        if (DM->IBTransactionDEF.inTransaction())
            DM->IBTransactionDEF.rollback();
        pcFbErrorReport(e, QStringLiteral("TLogonBox.OKBtnClick"), QString(), true);
        error(QStringLiteral("ログイン処理に失敗しました。\r%1を終了します。").arg(SystemDef.AppName));
        return false;
    }
}

// The checks of the wizard's data selection on the connected data set.
bool checkDataSet(const TComDataExport& exporter, const std::optional<QString>& dataPassword)
{
    SystemDef.DataVersion = DM->fnGetDataBaseVer();
    if (!TForm1::isVersionAtLeast(SystemDef.DataVersion, exporter.VSZPERMITVER)) {
        error(QStringLiteral("このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:") +
              exporter.VSZPERMITVER + QStringLiteral("以降のデータを選択して下さい。"));
        return false;
    }
    // A data set with a password needs --data-password; without one the run stops here instead of
    // reaching the prompt.
    if (!AccInf.DataPassword.isEmpty() && !dataPassword) {
        error(QStringLiteral("このデータにはパスワードが設定されています。\r--data-password で指定して下さい。"));
        return false;
    }
    // The lambda captures the optional by value, so the password outlives this call. An absent
    // password becomes an empty answer.
    setInputDlgBoxFactory([dataPassword] { return std::make_unique<GivenPassword>(dataPassword.value_or(QString())); });
    if (!DM->IsDataPassword(0)) {
        error(QStringLiteral("このデータに設定されている「パスワード」と一致しませんでした。"));
        return false;
    }
    if (!DM->fnGetExistsOpeDefSisetu()) {
        error(QStringLiteral("このデータを扱う権限がありません。"));
        return false;
    }
    if (!DM->IsAuthSitenZentai(SystemDef.OPCODE)) {
        error(QStringLiteral("このデータを扱う権限が不足しています。（支店毎の処理権限をすべて有していない）"));
        return false;
    }
    return true;
}

} // namespace

ExportStatus runExport(const ExportRequest& request)
{
    // The AppInfo folder is taken from the request, then VELMAR_APPINFO_DIR, then ROOT/bin. Both
    // values go back into the environment as absolute paths so that later reads see what this run
    // chose.
    const QString root = QDir(request.dataRoot).absolutePath();
    QString appInfoDir = request.appInfoDir;
    if (appInfoDir.isEmpty())
        appInfoDir = qEnvironmentVariable("VELMAR_APPINFO_DIR");
    if (appInfoDir.isEmpty())
        appInfoDir = root + QStringLiteral("/bin");
    qputenv("VELMAR_DATA_ROOT", root.toUtf8());
    qputenv("VELMAR_APPINFO_DIR", QDir(appInfoDir).absolutePath().toUtf8());

    // The start of the wizard: "AppInfo.ini", the product constants, the export object
    // with its settings, the installed product's version.
    const int appInfo = fnReadAppInfo(TForm1::appInfoExeName(), AppInfo);
    if (appInfo != AppInfoRead) {
        error(fnAppInfoErrorText(appInfo));
        return Failed;
    }
    TForm1::setProductConstants();
    THojinZeiGenkaDataExport exporter(QCoreApplication::applicationFilePath(), request.outFile, 0);
    if (!TForm1::isVersionAtLeast(exporter.PGVER, exporter.VSZPERMITVER)) {
        error(QStringLiteral("このアプリケーションはインストールされている「") + AppInfo.AppTitle +
              QStringLiteral("」のバージョンに対応していません。\rバージョン:") + exporter.VSZPERMITVER +
              QStringLiteral("以降をインストールしてください。"));
        return Failed;
    }

    // The settings record and the local connection file (which the tool does not create).
    try {
        TForm1::initSystemFolders();
    } catch (const EInitFailure& e) {
        error(e.text());
        return Failed;
    }
    // The database-error logs go to LOG, as the program's do.
    QDir().mkpath(SystemDef.LOG);
    QString local;
    // A missing settings file and an empty LOCAL section both end the run as not initialized.
    if (QFileInfo::exists(SystemDef.APPINI))
        fnReadIniSection(SystemDef.APPINI, QStringLiteral("LOCAL"), local);
    if (local.trimmed().isEmpty()) {
        error(QStringLiteral("アプリケーションの初期設定がおこなわれていません。\r") + SystemDef.APPINI);
        return Failed;
    }
    TForm1::readLocalConnection();
    AppConType = bratSA;
    SystemDef.AppName = QStringLiteral("Velmar連動コンポーネント");

    // The session is opened only after the steps that touch no database, so each return from here
    // on runs its close.
    Session session;
    if (!logOn(request.operatorCode, request.password))
        return Failed;
    // Set only after a successful log-on, so the close deletes a log-on record only when one was
    // made.
    session.loggedOn = true;
    IWizardSessionSteps& steps = wizardSessionSteps();
    if (!steps.fnGetSYSDEF())
        return Failed;
    steps.SetGengoRecord();

    // The data set, as the selection connects and checks it.
    const QString folder = QDir(request.dataFolder).absolutePath();
    SystemDef.IBPATHDAT = folder;
    const bool connected = DM->fnAccDatConnected(SystemDef.SERVERNAME, folder, true);
    // Recorded even when false, so the close never disconnects a data set that was not connected.
    session.dataConnected = connected;
    if (!connected || !DM->fnGetAccInfo()) {
        error(QStringLiteral("データの接続に失敗しました。\r") + folder);
        return Failed;
    }
    if (!checkDataSet(exporter, request.dataPassword))
        return Failed;

    // The wizard's pages and Finish.
    exporter.TakeOpenDataSet(folder);
    exporter.ExpFilePath = QFileInfo(request.outFile).absoluteFilePath();
    exporter.setDataConnection(&DM->IBDatabaseDAT, &DM->IBTransactionDAT);
    try {
        // Result 1 maps to Written and 3 to NoAsset; any other value is taken as a register read
        // failure. A thrown exception maps to Failed.
        switch (writeIntermediateFile(exporter)) {
        case 1: return Written;
        case 3: return NoAsset;
        default: return ReadFailed;
        }
    } catch (const std::exception& e) {
        pcShowErrorDetail(QStringLiteral("中間ファイルの作成に失敗しました。\r"), QString::fromUtf8(e.what()));
        return Failed;
    }
}

} // namespace exporttool
