// The export session: its steps and the whole export without screens.
#include "app/core/ExportSession.h"

#include "app/core/ConnectionIni.h"
#include "app/core/ExportOutputPath.h"
#include "app/core/IntermediateFile.h"
#include "app/core/LogonAttempt.h"
#include "app/core/StartupRules.h"
#include "app/core/XmlWriter.h"
#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/FbErrorReport.h"
#include "common/IniHelpers.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSteps.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <thread>

namespace {

void error(const QString& text) { platform::showMessage(platform::MessageKind::Error, text); }

// Every message shown while it lives is passed on to the sink in use and kept, in order.
class MessageTap : public platform::MessageSink {
public:
    explicit MessageTap(QStringList& AMessages) : m_messages(AMessages), m_previous(platform::messageSink())
    {
        platform::setMessageSink(this);
    }
    ~MessageTap() override { platform::setMessageSink(&m_previous); }
    MessageTap(const MessageTap&) = delete;
    MessageTap& operator=(const MessageTap&) = delete;

    int show(const platform::MessageRequest& request) override
    {
        m_messages << request.text + (request.detail.isEmpty() ? QString() : QStringLiteral("\r") + request.detail);
        return m_previous.show(request);
    }

private:
    QStringList& m_messages;
    platform::MessageSink& m_previous;
};

// The data module of a run without screens, made for it and deleted after it.
class OwnDataModule {
public:
    OwnDataModule()
    {
        DM = new TDM();
        setAccFileTests(DM);
        setDamageCheck(DM);
    }
    ~OwnDataModule()
    {
        setAccFileTests(nullptr);
        setDamageCheck(nullptr);
        delete DM;
        DM = nullptr;
    }
    OwnDataModule(const OwnDataModule&) = delete;
    OwnDataModule& operator=(const OwnDataModule&) = delete;
};

} // namespace

// A connection of the data set attached in a thread of its own. A failed attach says nothing:
// the data set's connect then attaches, and reports, as it always does.
class TExportSession::TAttachAhead {
public:
    explicit TAttachAhead(std::unique_ptr<fb::Database> ADatabase)
        : m_database(std::move(ADatabase)), m_thread([database = m_database.get()] {
              try {
                  database->connect();
              } catch (...) {
                  // Not attached: nothing is offered but an unconnected object.
              }
          })
    {
    }
    // An attachment not taken ends with the object.
    ~TAttachAhead()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    TAttachAhead(const TAttachAhead&) = delete;
    TAttachAhead& operator=(const TAttachAhead&) = delete;

    // The connection, once its attach has ended.
    std::unique_ptr<fb::Database> take()
    {
        if (m_thread.joinable())
            m_thread.join();
        return std::move(m_database);
    }

private:
    std::unique_ptr<fb::Database> m_database;
    std::thread m_thread;
};

TExportSession::TExportSession(TComDataExport& AExport, TExportDataConnection AData) : m_export(AExport), m_data(AData)
{
}

TExportSession::~TExportSession() { close(); }

void TExportSession::attachDataSetAhead(const QString& AFolder) { m_aheadFolder = QDir(AFolder).absolutePath(); }

void TExportSession::startAttachAhead()
{
    if (m_aheadFolder.isEmpty() || m_ahead || !DM)
        return;
    try {
        m_ahead = std::make_unique<TAttachAhead>(DM->newDataSetConnection(SystemDef.SERVERNAME, m_aheadFolder));
    } catch (const std::exception&) {
        // No thread: the data set is attached when it is connected.
    }
    m_aheadFolder.clear();
}

void TExportSession::close()
{
    m_ahead.reset();
    if (!DM || (!m_dataConnected && !m_loggedOn))
        return;
    try {
        // As the wizard closes: the data set marked not in use with its data-list row
        // refreshed, the operator's log-on record deleted.
        if (m_dataConnected && DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, true, true, false);
        if (m_loggedOn) {
            if (!DM->IBDatabaseDEF.connected())
                DM->fnAccDefConnected(SystemDef.SERVERNAME, true);
            DM->DeleteLogonInfo();
        }
        DM->IBDatabaseDEF.disconnect();
    } catch (const fb::Error& e) {
        error(QStringLiteral("終了処理に失敗しました。\r") + platform::detailText(e));
    } catch (const std::exception&) {
        error(QStringLiteral("終了処理に失敗しました。"));
    }
    m_dataConnected = false;
    m_loggedOn = false;
}

TExportOutcome TExportSession::logOn(int ACode, const QString& APassword)
{
    TExportOutcome outcome = TExportOutcome::failed(TExportFailure::Operator);
    MessageTap tap(outcome.messages);
    fnReadConnectionIni(0);
    if (ACode <= 9) {
        error(TLogonAttempt::WrongOperatorText());
        return outcome;
    }
    try {
        DM->IBDatabaseDEF.disconnect();
        if (!DM->fnAccDefConnected(SystemDef.SERVERNAME, false)) {
            error(QStringLiteral("財務システムデータベースの接続処理に失敗しました。"));
            return outcome;
        }
        // The data set is attached while the operator is checked and his settings read.
        startAttachAhead();
    } catch (const fb::Error& e) {
        error(QStringLiteral("財務システムデータベースの接続処理に失敗しました。\r[例外内容]\r") +
              platform::detailText(e));
        return outcome;
    }
    try {
        switch (TLogonAttempt::Logon(ACode, APassword)) {
        case TLogonAttempt::TLogonOutcome::WrongOperator: error(TLogonAttempt::WrongOperatorText()); return outcome;
        case TLogonAttempt::TLogonOutcome::AlreadyLoggedOn: error(TLogonAttempt::AlreadyLoggedOnText()); return outcome;
        case TLogonAttempt::TLogonOutcome::Refused:
            error(QStringLiteral("ログイン処理に失敗しました。"));
            return outcome;
        case TLogonAttempt::TLogonOutcome::LoggedOn: break;
        }
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TLogonBox.OKBtnClick"), QString(), true);
        error(QStringLiteral("ログイン処理に失敗しました。\r%1を終了します。").arg(SystemDef.AppName));
        return outcome;
    }
    m_loggedOn = true;
    // The operator's settings row is written on his first log-on: that step stays a writer.
    if (!DM->fnGetSYSDEF())
        return outcome;
    {
        fb::ReadOnlyStarts lookUp(DM->IBTransactionDEF);
        DM->SetGengoRecord();
    }
    outcome = {TExportEnd::Created, TExportFailure::None, 0, outcome.messages};
    return outcome;
}

namespace {

// The data set's version, read in a read-only transaction of its own.
QString dataVersion()
{
    fb::ReadOnlyStarts lookUp(DM->IBTransactionDAT);
    return DM->fnGetDataBaseVer();
}

// `work` in one read-only transaction on the data set.
template <class Work>
auto readDataSet(fb::Transaction& ATransaction, Work&& work)
{
    const fb::ReadOnlyStarts reading(ATransaction);
    fb::MissingWrites missing;
    auto result = fb::runInTransaction(ATransaction, fb::EndRule::Commit, std::forward<Work>(work));
    missing.keep();
    return result;
}

} // namespace

QStringList TExportSession::dataSetRefusal(const TComDataExport& AExport, const std::optional<QString>& AGivenPassword)
{
    SystemDef.DataVersion = dataVersion();
    if (!startup::isVersionAtLeast(SystemDef.DataVersion, AExport.VSZPERMITVER))
        return {QStringLiteral("このプログラムで処理できるデータバージョンに達していません。"),
                QStringLiteral("データバージョン:") + AExport.VSZPERMITVER +
                    QStringLiteral("以降のデータを選択して下さい。")};
    if (AGivenPassword ? !TDM::DataPasswordMatches(*AGivenPassword) : !DM->IsDataPassword(0))
        return {QStringLiteral("このデータに設定されている「パスワード」と一致しませんでした。")};
    if (!DM->fnGetExistsOpeDefSisetu())
        return {QStringLiteral("このデータを扱う権限がありません。")};
    if (!DM->IsAuthSitenZentai(SystemDef.OPCODE))
        return {QStringLiteral("このデータを扱う権限が不足しています。（支店毎の処理権限をすべて有していない）")};
    return {};
}

TExportOutcome TExportSession::connectDataSet(const QString& AFolder, const std::optional<QString>& ADataPassword)
{
    TExportOutcome outcome = TExportOutcome::failed(TExportFailure::DataSet);
    MessageTap tap(outcome.messages);
    const QString folder = QDir(AFolder).absolutePath();
    SystemDef.IBPATHDAT = folder;
    const QString notConnected = QStringLiteral("データの接続に失敗しました。\r") + folder;
    if (m_ahead) {
        DM->offerDataSetAttachment(m_ahead->take());
        m_ahead.reset();
    }
    m_dataConnected = DM->fnAccDatConnected(SystemDef.SERVERNAME, folder, true);
    auto checks = [&]() -> QString {
        if (!DM->fnGetAccInfo())
            return notConnected;
        // The version is checked before the password is asked for, as the selection does.
        SystemDef.DataVersion = dataVersion();
        if (startup::isVersionAtLeast(SystemDef.DataVersion, m_export.VSZPERMITVER) && !AccInf.DataPassword.isEmpty() &&
            !ADataPassword)
            return QStringLiteral("このデータにはパスワードが設定されています。\r--data-password で指定して下さい。");
        return dataSetRefusal(m_export, ADataPassword.value_or(QString())).join(QLatin1Char('\r'));
    };
    // The checks only read the data set; the defaults of settings it lacks are written in one
    // transaction of their own.
    const QString refused = m_dataConnected ? readDataSet(DM->IBTransactionDAT, checks) : notConnected;
    if (!refused.isEmpty()) {
        error(refused);
        return outcome;
    }
    outcome = {TExportEnd::Created, TExportFailure::None, 0, outcome.messages};
    return outcome;
}

void TExportSession::takeDataSet(const QString& AFolder) { m_export.TakeOpenDataSet(AFolder); }

QString TExportSession::outputRefusal(const QString& APath, const QString& ADataFolder)
{
    QString why = fnOutputNameRefusal(APath);
    if (why.isEmpty())
        why = fnOutputDatabaseRefusal(APath, fnExportDatabases(ADataFolder));
    return why;
}

TExportOutcome TExportSession::write(const std::function<void()>& AStopAnimation)
{
    QStringList messages;
    TExportOutcome outcome;
    {
        MessageTap tap(messages);
        const QString path = m_export.ExpFilePath;
        // Whoever chose the path, a database or a file of the data set is never replaced.
        if (const QString why = fnOutputDatabaseRefusal(path, fnExportDatabases()); !why.isEmpty()) {
            error(why + QStringLiteral("\r") + path);
            outcome = TExportOutcome::failed(TExportFailure::Output);
        } else {
            m_export.setDataConnection(m_data.database, m_data.transaction);
            // The export reads the data set in one read-only transaction, which writes no page;
            // the defaults of settings it lacks are written in one transaction of their own.
            try {
                outcome = m_data.database && m_data.transaction && m_data.database->connected()
                              ? readDataSet(*m_data.transaction,
                                            [&] { return writeIntermediateFile(m_export, AStopAnimation); })
                              : writeIntermediateFile(m_export, AStopAnimation);
            } catch (const EXmlValueError& e) {
                if (AStopAnimation)
                    AStopAnimation();
                QString text = QStringLiteral("中間ファイルの作成に失敗しました。\r") +
                               QStringLiteral("中間ファイルに書けない文字（%1）が含まれています。").arg(e.character());
                if (!e.subject().isEmpty())
                    text += QStringLiteral("\r") + e.subject();
                error(text);
                outcome = TExportOutcome::failed(TExportFailure::Write);
            } catch (const EXmlWriterError& e) {
                if (AStopAnimation)
                    AStopAnimation();
                error(QStringLiteral("中間ファイルの作成に失敗しました。\r") +
                      fnWriteFailureReason(path, e.systemError()) + QStringLiteral("\r") + path);
                outcome = TExportOutcome::failed(TExportFailure::Write);
            } catch (const std::exception& e) {
                if (AStopAnimation)
                    AStopAnimation();
                pcShowErrorDetail(QStringLiteral("中間ファイルの作成に失敗しました。\r"), platform::detailText(e));
                outcome = TExportOutcome::failed(TExportFailure::Write);
            }
        }
    }
    outcome.messages = messages + outcome.messages;
    return outcome;
}

TExportOutcome TExportSession::run(const TExportRequest& ARequest)
{
    QStringList messages;
    auto ended = [&messages](TExportOutcome outcome) {
        outcome.messages = messages + outcome.messages;
        return outcome;
    };
    auto stopped = [&](TExportFailure why, const QString& text) {
        {
            MessageTap tap(messages);
            error(text);
        }
        return ended(TExportOutcome::failed(why));
    };

    const QString root = QDir(ARequest.dataRoot).absolutePath();
    QString appInfoDir = ARequest.appInfoDir;
    if (appInfoDir.isEmpty())
        appInfoDir = qEnvironmentVariable("VELMAR_APPINFO_DIR");
    if (appInfoDir.isEmpty())
        appInfoDir = root + QStringLiteral("/bin");
    qputenv("VELMAR_DATA_ROOT", root.toUtf8());
    qputenv("VELMAR_APPINFO_DIR", QDir(appInfoDir).absolutePath().toUtf8());

    // The start of the wizard: "AppInfo.ini", the product constants, the export object with
    // its settings, the installed product's version.
    const int appInfo = fnReadAppInfo(startup::appInfoExeName(), AppInfo);
    if (appInfo != AppInfoRead)
        return stopped(TExportFailure::Start, fnAppInfoErrorText(appInfo));
    startup::setProductConstants();
    // The wizard's settings file is the wizard's: a run here neither reads nor changes it.
    THojinZeiGenkaDataExport exporter(QCoreApplication::applicationFilePath(), ARequest.outFile, ARequest.functionId,
                                      TExportSettings::None);
    if (!startup::isVersionAtLeast(exporter.PGVER, exporter.VSZPERMITVER))
        return stopped(TExportFailure::Start,
                       QStringLiteral("このアプリケーションはインストールされている「") + AppInfo.AppTitle +
                           QStringLiteral("」のバージョンに対応していません。\rバージョン:") + exporter.VSZPERMITVER +
                           QStringLiteral("以降をインストールしてください。"));

    // The settings record and the local connection file (which is not created here). The
    // Documents folder is not needed: a relative output path is taken from the working folder.
    try {
        startup::initSystemFolders(false);
    } catch (const EInitFailure& e) {
        return stopped(TExportFailure::Start, platform::detailText(e));
    }
    // The database-error logs go to LOG, as the program's do.
    QDir().mkpath(SystemDef.LOG);
    QString local;
    if (QFileInfo::exists(SystemDef.APPINI))
        fnReadIniSection(SystemDef.APPINI, QStringLiteral("LOCAL"), local);
    if (local.trimmed().isEmpty())
        return stopped(TExportFailure::Start,
                       QStringLiteral("アプリケーションの初期設定がおこなわれていません。\r") + SystemDef.APPINI);
    startup::readLocalConnection();
    AppConType = bratSA;
    SystemDef.AppName = QStringLiteral("Velmar連動コンポーネント");

    // The output path, before anything is read.
    const QString out = QFileInfo(ARequest.outFile).absoluteFilePath();
    const QString dataFolder = QDir(ARequest.dataFolder).absolutePath();
    if (const QString why = outputRefusal(ARequest.outFile, dataFolder); !why.isEmpty())
        return stopped(TExportFailure::Output, why + QStringLiteral("\r") + out);
    if (QFileInfo::exists(out) && !ARequest.replace)
        return stopped(
            TExportFailure::Output,
            QStringLiteral("指定された中間ファイルは既に存在します。\r置き換えるには --replace を指定して下さい。\r") +
                out);
    // A folder that is not there or takes no file is said before the log-on: the operator
    // does not wait for the register's reading to learn it, and neither the log-on list nor
    // the data set's marks are written for a file that cannot be made. The write says it
    // again should the folder go between here and the file.
    if (const int folderError = fnOutputFolderError(out); folderError != 0)
        return stopped(TExportFailure::Write, QStringLiteral("中間ファイルの作成に失敗しました。\r") +
                                                  fnWriteFailureReason(out, folderError) + QStringLiteral("\r") + out);

    OwnDataModule dataModule;
    TExportSession session(exporter, {&DM->IBDatabaseDAT, &DM->IBTransactionDAT});
    session.attachDataSetAhead(dataFolder);
    for (const auto& step : std::initializer_list<std::function<TExportOutcome()>>{
             [&] { return session.logOn(ARequest.operatorCode, ARequest.password); },
             [&] { return session.connectDataSet(dataFolder, ARequest.dataPassword); }}) {
        TExportOutcome done = step();
        messages << done.messages;
        if (done.end == TExportEnd::Failed)
            return ended(TExportOutcome::failed(done.failure, done.code));
    }

    // The wizard's pages and Finish.
    session.takeDataSet(dataFolder);
    exporter.ExpFilePath = out;
    TExportOutcome outcome = session.write();
    messages << outcome.messages;
    outcome.messages.clear();
    {
        MessageTap tap(messages);
        session.close();
    }
    return ended(outcome);
}
