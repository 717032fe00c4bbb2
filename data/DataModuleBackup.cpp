// The data module's backup, restore and validation of database files: through the
// engine's services, or through the command-line tool gbak for a database on another
// host, and file copies of the open data set's database.
#include "data/DataModule.h"

#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace {

const QString kBackupFailed = QStringLiteral(u"データベースのバックアップに失敗しました。");
const QString kRestoreFailed = QStringLiteral(u"データベースのリストアに失敗しました。");
const QString kMoveFailed = QStringLiteral(u"データベースバックアップファイルのMoveに失敗しました。");
const QString kInstallFailed = QStringLiteral(u"データベースのインストールパス取得に失敗しました。");
const QString kBackupToolStartFailed =
    QStringLiteral(u"バックアップツール(gbak.exe)が起動出来ませんでした。\r処理を終了します。");
const QString kRestoreToolStartFailed =
    QStringLiteral(u"リストアツール(gbak.exe)が起動出来ませんでした。\r処理を終了します。");
const QString kBackupToolFailed = QStringLiteral(u"バックアップ中にエラーが発生しました。\r");
const QString kRestoreToolFailed = QStringLiteral(u"リストア中にエラーが発生しました。\r");
const QString kRestoreTargetInUse =
    QStringLiteral(u"リストア先のデータベースが使用中のため、置き換えられませんでした。");
const QString kRestoreIncomplete = QStringLiteral(u"リストアが最後まで完了しませんでした。");
const QString kRestorePlaceFailed = QStringLiteral(u"リストアしたデータベースを所定の名前に置き換えられませんでした。");

// The server's administrator, with whom the server's properties are read.
const QString kAdminUser = QStringLiteral("SYSDBA");
const QString kAdminPassword = QStringLiteral("vondelrip");

constexpr int kLocalProtocol = 3;

// Page size and buffers of every restored database.
constexpr int kRestorePageSize = 16384;
constexpr int kRestoreBuffers = 4096;

// The engine the services talk to: this process's for the local protocol, else the
// server AServerName on FbPort.
QString serviceServer(int AProtocl, const QString& AServerName)
{
    return AProtocl == kLocalProtocol ? QString() : QStringLiteral("%1/%2").arg(AServerName).arg(FbPort);
}

// The name with which a database is opened: the path itself for the local engine, else
// "host/port:path".
QString connectName(const QString& AServerName, const QString& APath)
{
    return AServerName.isEmpty() ? APath : QStringLiteral("%1/%2:%3").arg(AServerName).arg(FbPort).arg(APath);
}

int lastDelimiter(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// The folder of a file path, without its trailing delimiter (paths of this machine or of
// the server alike).
QString folderOf(const QString& path)
{
    const int at = lastDelimiter(path);
    return at < 0 ? QString() : fnExcludeDelimiter(path.left(at + 1));
}

// The path with the extension of its file name replaced (or added).
QString withExtension(const QString& path, const QString& ext)
{
    const int nameAt = lastDelimiter(path) + 1;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot >= nameAt ? path.left(dot) : path) + ext;
}

void pumpMessages() { QCoreApplication::processEvents(); }

// The lines in which a backup or restore service reports that it did not complete. Some
// failures (a backup file that ends too early, say) come only as such a line, while the
// service itself ends without an error.
QString failureLines(const QStringList& output)
{
    static const QRegularExpression failure(QStringLiteral("(^|gbak:)\\s*ERROR:"));
    QStringList found;
    for (const QString& line : output)
        if (failure.match(line.trimmed()).hasMatch())
            found << line.trimmed();
    return found.join(QLatin1Char('\r'));
}

// The message of a backup or restore the engine could not complete: what failed, then the
// reason the file system gave for writing APath (a full disk, a read-only drive, a folder
// that is not there) in the operator's words, when the engine's text or the place shows one.
QString failedWith(const QString& AWhat, const QString& APath, const QString& AEngineText)
{
    const QString reason = fnEngineFailureReason(APath, AEngineText);
    return reason.isEmpty() ? AWhat : AWhat + QLatin1Char('\r') + reason;
}

// What the operator reads of a failed restore: the program's own lines stay, and the
// engine's lines (English) give way to their reason in Japanese.
QString restoreFailureDetail(const QString& AText, const QString& ATarget, const QString& ABackup)
{
    static const QRegularExpression engineWords(QStringLiteral("[A-Za-z]{3,}"));
    QStringList own;
    QString engine;
    for (const QString& line : AText.split(QLatin1Char('\r'))) {
        if (engineWords.match(line).hasMatch())
            engine += line.toLower() + QLatin1Char('\n');
        else if (!line.isEmpty())
            own << line;
    }
    if (engine.isEmpty())
        return AText;
    const auto says = [&](std::initializer_list<const char*> AWords) {
        for (const char* w : AWords)
            if (engine.contains(QLatin1String(w)))
                return true;
        return false;
    };
    // A backup that could not be opened, whose system words are not the target's; then a full
    // disk, a read-only place or a missing folder; then what the engine's words say of the
    // backup itself.
    if (says({"cannot open backup file"})) {
        own << QStringLiteral(u"バックアップファイル「%1」が見つからないか、開けません。").arg(ABackup);
        return own.join(QLatin1Char('\r'));
    }
    QString reason = fnEngineFailureReason(ATarget, engine);
    if (!reason.isEmpty())
        own << reason;
    else if (says({"password", "user name"}))
        own << QStringLiteral(u"データベースのユーザー名またはパスワードが正しくありません。");
    else if (AText.startsWith(kRestoreIncomplete) || says({"end of file", "unexpected eof"}))
        own << QStringLiteral(u"バックアップファイルが途中で終わっています。");
    else if (says({"backup", "attribute", "wrong length", "record"}))
        own << QStringLiteral(u"バックアップファイルの形式ではないか、バックアップファイルが壊れています。");
    else
        own << QStringLiteral(u"データベースエンジンがバックアップファイルを復元出来ませんでした。");
    return own.join(QLatin1Char('\r'));
}

// Whether the output of a restore service reaches its end. A backup file that ends too
// early stops the restore half way with neither an error nor a failure line (the tool's
// question for the next volume goes to the engine's console, not to the output), so a
// restore counts as complete only when it said its closing words.
bool restoreCompleted(const QStringList& output)
{
    for (const QString& line : output)
        if (line.contains(QStringLiteral("finishing, closing, and going home")))
            return true;
    return false;
}

// Codes with which the validation says that the file is damaged: the summary of the
// errors it found (followed by their counts), and a file that is no sound database.
constexpr std::intptr_t kValidationErrors[] = {
    335740952, // "Summary of validation errors" (the validation utility's message)
    335544333, // internal consistency check
    335544335, // database file appears corrupt
    335544323, // file is not a valid database
};

bool isDamageReport(const fb::Error& e)
{
    for (std::intptr_t code : kValidationErrors)
        if (e.hasGdsCode(code))
            return true;
    return false;
}

} // namespace

// --- Services ----------------------------------------------------------------------

bool TDM::BackupFDB(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                    bool ADirect)
{
    // The work file lies beside the backup file, on the file system that is to hold the
    // backup: a data disk with less room than the backup never fails a backup whose target
    // has room, and the complete work file takes the backup's name in one rename.
    Q_UNUSED(ADirect)
    const QString work = withExtension(AFile, QStringLiteral(".fb_"));
    const bool separateWork = rtl::lowerCase(work) != rtl::lowerCase(AFile);
    bool result = false;
    bool engineFailed = false; // the service reported the failure in its output
    try {
        IBBackupService1.attach(serviceServer(AProtocl, AServerName), SystemDef.IBUSER, SystemDef.PASWORD);
        const QStringList output =
            IBBackupService1.backup(ADataBaseName, work,
                                    fb::ServiceManager::IgnoreLimbo | fb::ServiceManager::NoGarbageCollection |
                                        fb::ServiceManager::NonTransportable,
                                    0, [](const QString&) { pumpMessages(); });
        IBBackupService1.detach();
        if (const QString failed = failureLines(output); !failed.isEmpty()) {
            engineFailed = true;
            throw EDataError(failed, EDataError::backupKind());
        }
        if (separateWork && !replaceWithWorkFile(work, AFile, AppConType))
            throw EDataError(fnFileFailureText(kMoveFailed, AFile, errno), EDataError::backupKind());
        result = true;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.BackupFDB"), failedWith(kBackupFailed, AFile, e.text()), true);
    } catch (const std::exception& e) {
        const QString detail = platform::detailText(e);
        pcShowErrorDetail(engineFailed ? failedWith(kBackupFailed, AFile, detail) : kBackupFailed, detail);
    }
    IBBackupService1.detach();
    if (!result && separateWork) {
        // What the failed backup left under the work name goes; the backup file that was
        // there before is untouched.
        try {
            if (AppConType == bratSA)
                QFile::remove(work);
            else
                ServerFileOperation(QStringLiteral("FDEL"), work, QString());
        } catch (const std::exception&) {
        }
    }
    return result;
}

bool TDM::RestoreFDB(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                     bool ARestoreIndex)
{
    const QString folder = folderOf(ADataBaseName);
    const QString work = withExtension(ADataBaseName, QStringLiteral(".fd_"));
    bool result = false;
    bool placed = false;
    FLastRestoreFailure.clear();
    try {
        IBRestoreService1.attach(serviceServer(AProtocl, AServerName), SystemDef.IBUSER, SystemDef.PASWORD);
        unsigned options = fb::ServiceManager::Replace | fb::ServiceManager::CreateNewDB;
        if (!ARestoreIndex)
            options |= fb::ServiceManager::DeactivateIndexes;
        const QStringList output = IBRestoreService1.restore(AFile, work, options, kRestorePageSize, kRestoreBuffers,
                                                             false, [](const QString&) { pumpMessages(); });
        IBRestoreService1.detach();
        if (const QString failed = failureLines(output); !failed.isEmpty())
            throw EDataError(failed, EDataError::backupKind());
        if (!restoreCompleted(output))
            throw EDataError(kRestoreIncomplete + QStringLiteral("\r") +
                                 output.mid(std::max<qsizetype>(0, output.size() - 3)).join(QLatin1Char('\r')),
                             EDataError::backupKind());

        const QString server = AProtocl == kLocalProtocol ? QString() : AServerName;
        if (ADataBaseName.contains(PrdDataFile))
            prepareRestoredWorkFile(connectName(server, work), work);
        if (databaseInUse(connectName(server, ADataBaseName)))
            throw EDataError(kRestoreTargetInUse, EDataError::backupKind());
        if (!replaceWithWorkFile(work, ADataBaseName, AppConType))
            throw EDataError(kRestorePlaceFailed, EDataError::backupKind());
        placed = true;

        // The data set restored must be one that can be connected; it is not written again.
        result = true;
        if (ADataBaseName.contains(PrdDataFile)) {
            QString host = AServerName;
            if (AppConType != bratSA && AProtocl == kLocalProtocol && host.isEmpty())
                host = QStringLiteral("127.0.0.1");
            result = fnAccDatConnected(host, folder, false);
        }
    } catch (const fb::Error& e) {
        result = false;
        // Logged as the engine said it; shown with its reason in Japanese.
        pcFbErrorReport(e, QStringLiteral("TDM.RestoreFDB"), QString(), true);
        if (!AppTerminating)
            restoreFailed(restoreFailureDetail(e.text(), folder, AFile));
    } catch (const std::exception& e) {
        result = false;
        restoreFailed(restoreFailureDetail(platform::detailText(e), folder, AFile));
    }
    IBRestoreService1.detach();
    if (!placed) {
        try {
            if (AppConType == bratSA)
                QFile::remove(work);
            else
                ServerFileOperation(QStringLiteral("FDEL"), work, QString());
        } catch (const std::exception&) {
        }
    }
    fnAccDatDisConnected(folder, false, false, false);
    return result;
}

void TDM::restoreFailed(const QString& AReason)
{
    FLastRestoreFailure = AReason;
    if (!KeepRestoreFailure)
        pcShowErrorDetail(kRestoreFailed, AReason);
}

int TDM::ValidateFDB(int AProtocl, const QString& AServerName, const QString& ADataBaseName)
{
    const bool wasOpen = IBDatabaseDAT.connected();
    if (wasOpen)
        IBDatabaseDAT.disconnect();

    int result = 1;
    try {
        IBValidationService1.attach(serviceServer(AProtocl, AServerName), SystemDef.IBUSER, SystemDef.PASWORD);
        const QStringList lines = IBValidationService1.validate(ADataBaseName, fb::ServiceManager::ValidateDB |
                                                                                   fb::ServiceManager::ValidateFull |
                                                                                   fb::ServiceManager::IgnoreChecksum);
        for (const QString& line : lines)
            if (!rtl::trim(line).isEmpty()) {
                result = 0;
                break;
            }
    } catch (const fb::Error& e) {
        // The engine hands the errors it found over as the service's failure; a
        // validation that could not run at all (no file, no log-in) keeps the answer.
        if (isDamageReport(e))
            result = 0;
    } catch (const std::exception&) {
        result = 0;
    }
    IBValidationService1.detach();

    // The data set that was open is opened again, whatever the validation found.
    if (wasOpen) {
        try {
            IBDatabaseDAT.connect();
        } catch (const std::exception&) {
        }
    }
    return result;
}

QString TDM::InstallFDB(int AProtocl, const QString& AServerName)
{
    QString result;
    try {
        IBServerProperties1.attach(serviceServer(AProtocl, AServerName), kAdminUser, kAdminPassword);
        result = IBServerProperties1.baseLocation();
    } catch (const fb::Error& e) {
        result.clear();
        pcFbErrorReport(e, QStringLiteral("TDM.InstallFDB"), kInstallFailed, true);
    } catch (const std::exception& e) {
        result.clear();
        pcShowErrorDetail(kInstallFailed, platform::detailText(e));
    }
    IBServerProperties1.detach();
    return result;
}

// --- The command-line tool -----------------------------------------------------------

void TDM::runBackupTool(const QStringList& AArguments, const QString& ALogFile, const QString& AStartFailed,
                        const QString& AFailed, const QString& ATarget)
{
    // The tool of the program's folder, else the database server's utility on the path.
    QString program = fnIncludeDelimiter(SystemDef.EXEPATH) + QStringLiteral("gbak");
    if (SystemDef.EXEPATH.isEmpty() || !QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (program.isEmpty())
        throw EDataError(AStartFailed, EDataError::backupKind());

    QProcess tool;
    tool.setProgram(program);
    tool.setArguments(AArguments);
    // The password goes through the environment, where no other user of the machine can
    // read it (a command line can be read by anyone).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_PASSWORD"), SystemDef.PASWORD);
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // No input: a question of the tool (another volume, say) ends it instead of waiting.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start();
    if (!tool.waitForStarted(-1))
        throw EDataError(AStartFailed, EDataError::backupKind());
    while (tool.state() != QProcess::NotRunning) {
        if (tool.waitForFinished(20))
            break;
        pumpMessages();
    }
    const QString output = QString::fromUtf8(tool.readAll());

    QString log;
    QFile file(ALogFile);
    if (file.open(QIODevice::ReadOnly))
        log = QString::fromUtf8(file.readAll());
    // The reason the file system gave heads the tool's own words.
    const QString reason = fnEngineFailureReason(ATarget, log + output);
    const QString failed = reason.isEmpty() ? AFailed : AFailed + reason + QLatin1Char('\r');
    if (log.contains(QStringLiteral("ERROR")))
        throw EDataError(failed + log, EDataError::backupKind());
    // A tool that failed without a word in its log fails all the same.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        QString detail = rtl::trim(output).isEmpty() ? log : output;
        if (rtl::trim(detail).isEmpty())
            detail = QStringLiteral("gbak: exit code %1").arg(tool.exitCode());
        throw EDataError(failed + detail, EDataError::backupKind());
    }
}

bool TDM::BackupFDB_GBak(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                         bool ADirect)
{
    if (AServerName == QStringLiteral("127.0.0.1"))
        return BackupFDB(kLocalProtocol, AServerName, ADataBaseName, AFile, ADirect);
    Q_UNUSED(AProtocl)

    const QString log = fnIncludeDelimiter(SystemDef.TEMP) + QStringLiteral("gbak.log");
    QFile::remove(log);
    const QString database = connectName(AServerName, ADataBaseName);
    // The tool writes the backup on this machine, under a work name beside AFile.
    const QString work = withExtension(AFile, QStringLiteral(".fb_"));
    const bool separateWork = rtl::lowerCase(work) != rtl::lowerCase(AFile);
    try {
        if (separateWork)
            QFile::remove(work);
        runBackupTool({QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-user"), SystemDef.IBUSER,
                       QStringLiteral("-y"), log, database, work},
                      log, kBackupToolStartFailed, kBackupToolFailed, work);
        if (separateWork && !replaceWithWorkFile(work, AFile, bratSA))
            throw EDataError(fnFileFailureText(kMoveFailed, AFile, errno), EDataError::backupKind());
    } catch (...) {
        if (separateWork)
            QFile::remove(work);
        throw;
    }
    return true;
}

bool TDM::RestoreFDB_GBak(int AProtocl, const QString& AServerName, const QString& ADataBaseName, const QString& AFile,
                          bool ARestoreIndex)
{
    if (AServerName == QStringLiteral("127.0.0.1"))
        return RestoreFDB(kLocalProtocol, AServerName, ADataBaseName, AFile, ARestoreIndex);
    Q_UNUSED(AProtocl)

    const QString folder = folderOf(ADataBaseName);
    const QString log = fnIncludeDelimiter(SystemDef.TEMP) + QStringLiteral("gbak.log");
    QFile::remove(log);
    const QString database = connectName(AServerName, ADataBaseName);
    const QString work = withExtension(ADataBaseName, QStringLiteral(".fd_"));
    // The database's files are on this machine without a host, else on the server.
    const TBrAppType place = AServerName.isEmpty() ? bratSA : AppConType;

    FLastRestoreFailure.clear();
    if (!AccFileExists(AFile, bratSA)) {
        FLastRestoreFailure = QStringLiteral(u"バックアップファイル「%1」が見つかりません。").arg(AFile);
        return false;
    }

    bool result = false;
    bool placed = false;
    try {
        runBackupTool({QStringLiteral("-rep"), QStringLiteral("-bu"), QString::number(kRestoreBuffers),
                       QStringLiteral("-p"), QString::number(kRestorePageSize), QStringLiteral("-user"),
                       SystemDef.IBUSER, QStringLiteral("-FIX_FSS_METADATA"), QStringLiteral("UTF8"),
                       QStringLiteral("-FIX_FSS_DATA"), QStringLiteral("UTF8"), QStringLiteral("-y"), log, AFile,
                       connectName(AServerName, work)},
                      log, kRestoreToolStartFailed, kRestoreToolFailed, ADataBaseName);
        if (database.contains(PrdDataFile))
            prepareRestoredWorkFile(connectName(AServerName, work), work);
        if (databaseInUse(database))
            throw EDataError(kRestoreTargetInUse, EDataError::backupKind());
        if (!replaceWithWorkFile(work, ADataBaseName, place))
            throw EDataError(kRestorePlaceFailed, EDataError::backupKind());
        placed = true;

        result = true;
        if (database.contains(PrdDataFile))
            result = fnAccDatConnected(AServerName, folder, false);
    } catch (const fb::Error& e) {
        result = false;
        pcFbErrorReport(e, QStringLiteral("TDM.RestoreFDB"), QString(), true);
        if (!AppTerminating)
            restoreFailed(restoreFailureDetail(e.text(), folder, AFile));
    } catch (const EDataError& e) {
        result = false;
        restoreFailed(restoreFailureDetail(e.text(), folder, AFile));
    } catch (const std::exception& e) {
        result = false;
        restoreFailed(restoreFailureDetail(platform::detailText(e), folder, AFile));
    }
    if (!placed) {
        try {
            if (place == bratSA)
                QFile::remove(work);
            else
                ServerFileOperation(QStringLiteral("FDEL"), work, QString());
        } catch (const std::exception&) {
        }
    }
    fnAccDatDisConnected(folder, false, false, false);
    return result;
}

// --- Whether a database is open -------------------------------------------------------

bool TDM::databaseInUse(const QString& ADatabaseName)
{
    fb::Database db;
    try {
        connectAs(db, ADatabaseName);
    } catch (const fb::Error& e) {
        // Another process's engine holds the file; any other failure (no file yet, no
        // sound database) leaves nothing to protect.
        constexpr std::intptr_t alreadyOpened = 335545107;
        return e.hasGdsCode(alreadyOpened);
    }
    fb::Transaction tr;
    tr.setDefaultDatabase(&db);
    tr.params() << QStringLiteral("read_committed") << QStringLiteral("rec_version") << QStringLiteral("nowait");
    fb::Sql sql(&db, &tr);
    fb::TransactionGuard guard(tr);
    sql.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS "
                              "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    sql.execQuery();
    const bool inUse = sql.fieldByName(QStringLiteral("N")).asInteger() > 0;
    sql.close();
    guard.commit();
    db.disconnect();
    return inUse;
}

// --- Copies of the open data set's database ---------------------------------------------

bool TDM::BackupAccFDB(const QString& ADestPath)
{
    if (IBDatabaseDAT.connected())
        fnAccDatDisConnected(SystemDef.IBPATHDAT, false, false, false);
    const QString source = fnIncludeDelimiter(SystemDef.IBPATHDAT) + PrdDataFile;
    const QString dest = fnIncludeDelimiter(fnExcludeDelimiter(ADestPath)) + PrdDataFile;
    // The copy replaces an earlier copy only once it is complete, so the earlier one is
    // not deleted first.
    return AccCopyFile(source, dest, AppConType);
}

bool TDM::RestoreAccFDB(const QString& ASourcePath)
{
    if (IBDatabaseDAT.connected())
        fnAccDatDisConnected(SystemDef.IBPATHDAT, false, false, false);
    const QString source = fnIncludeDelimiter(fnExcludeDelimiter(ASourcePath)) + PrdDataFile;
    const QString dest = fnIncludeDelimiter(SystemDef.IBPATHDAT) + PrdDataFile;
    return AccCopyFile(source, dest, AppConType);
}

void TDM::prepareRestoredWorkFile(const QString& AWorkDatabase, const QString& AWorkFile)
{
    // A restored data set comes with the operators its backup was taken under, and takes the
    // restore's log lines. Both are written before the work file takes the data set's name,
    // so that the restore never writes the data set it has put in place: a run ended at any
    // moment (a kill, a power cut) leaves the earlier data set or the whole restored one,
    // never one half written or without its log.
    IBDatabaseDAT.disconnect();
    connectAs(IBDatabaseDAT, AWorkDatabase);
    try {
        DeleteOpInf();
        if (RestoredWorkFileStep)
            RestoredWorkFileStep(AWorkFile);
    } catch (...) {
        IBDatabaseDAT.disconnect();
        throw;
    }
    IBDatabaseDAT.disconnect();
}

bool TDM::DeleteOpInf()
{
    fb::TransactionGuard guard(IBTransactionDAT);
    fb::Sql sql(&IBDatabaseDAT, &IBTransactionDAT);
    sql.setSql(QStringLiteral("DELETE FROM OPINF"));
    sql.execute();
    sql.close();
    guard.commit();
    return false;
}
