// The data module's local-or-server file operations: every file or folder of a data set
// is tested, created, copied, moved or deleted here, on this machine's disk for a
// stand-alone connection and on the database server's disk, through the system
// database's file procedures, for a client/server or server-based connection.
#include "data/DataModule.h"

#include "common/FbErrorReport.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/MessageLines.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "platform/DriveTable.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

const QStringList kFileModes = {QStringLiteral("FEXIST"), QStringLiteral("FCOPY"), QStringLiteral("FDEL")};
const QStringList kDirectoryModes = {QStringLiteral("DEXIST"), QStringLiteral("MKDIR"), QStringLiteral("RMDIR")};

bool isServerKind(TBrAppType AAppType) { return AAppType == bratCS || AAppType == bratSBC; }

std::optional<QString> localPath(const QString& path)
{
    if (rtl::trim(path).isEmpty())
        return std::nullopt;
    return platform::toLocalPath(path);
}

// Disconnects the system database at the end of a call that connected it.
class DefConnectedHere {
public:
    explicit DefConnectedHere(fb::Database& db) : m_db(db) {}
    ~DefConnectedHere()
    {
        if (!m_here)
            return;
        try {
            m_db.disconnect();
        } catch (const std::exception&) {
        }
    }
    void set() { m_here = true; }

private:
    fb::Database& m_db;
    bool m_here = false;
};

} // namespace

bool TDM::ServerFileOperation(const QString& AMode, const QString& AFilePath1, const QString& AFilePath2)
{
    return ServerFileAnswer(AMode, AFilePath1, AFilePath2).value_or(false);
}

std::optional<bool> TDM::ServerFileAnswer(const QString& AMode, const QString& AFilePath1, const QString& AFilePath2)
{
    const QString mode = rtl::upperCase(AMode);
    const bool fileMode = kFileModes.contains(mode);
    if (!fileMode && !kDirectoryModes.contains(mode))
        return false;
    if (rtl::trim(AFilePath1).isEmpty())
        return false;
    if (mode == QStringLiteral("FCOPY") && rtl::trim(AFilePath2).isEmpty())
        return false;

    DefConnectedHere connectedHere(IBDatabaseDEF);
    if (!IBDatabaseDEF.connected()) {
        // An error of this connection reaches the caller.
        if (!fnAccDefConnected(SystemDef.SERVERNAME, false))
            return std::nullopt;
        connectedHere.set();
    }

    const QString text = QStringLiteral(u"サーバーへのファイル操作(%1)に失敗しました。").arg(mode);
    std::optional<bool> result = false;
    try {
        fb::TransactionGuard guard(IBTransactionDEF);
        IBSQLDEF.close();
        if (fileMode) {
            IBSQLDEF.setSql(QStringLiteral("SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)"));
            IBSQLDEF.paramByName(QStringLiteral("MODE")).setString(mode);
            IBSQLDEF.paramByName(QStringLiteral("FILEPATH1")).setString(AFilePath1);
            IBSQLDEF.paramByName(QStringLiteral("FILEPATH2")).setString(AFilePath2);
        } else {
            IBSQLDEF.setSql(QStringLiteral("SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)"));
            IBSQLDEF.paramByName(QStringLiteral("MODE")).setString(mode);
            IBSQLDEF.paramByName(QStringLiteral("FILEPATH1")).setString(AFilePath1);
        }
        IBSQLDEF.execQuery();
        result = !IBSQLDEF.eof() && !IBSQLDEF.fieldByName(QStringLiteral("WBOOL")).isNull() &&
                 IBSQLDEF.fieldByName(QStringLiteral("WBOOL")).asInteger() == 1;
        IBSQLDEF.close();
        guard.commit();
    } catch (const fb::Error& e) {
        IBSQLDEF.close();
        pcFbErrorReport(e, QStringLiteral("TDM.ServerFileOperation"), text, true);
        result = std::nullopt;
    } catch (const std::exception& e) {
        IBSQLDEF.close();
        pcShowErrorDetail(text, platform::detailText(e));
        result = std::nullopt;
    }
    return result;
}

QString TDM::ServerLongToShortFileName(const QString& AFilePath1)
{
    if (rtl::trim(AFilePath1).isEmpty())
        return QString();
    DefConnectedHere connectedHere(IBDatabaseDEF);
    if (!IBDatabaseDEF.connected()) {
        if (!fnAccDefConnected(SystemDef.SERVERNAME, false))
            return QString();
        connectedHere.set();
    }

    const QString text = QStringLiteral(u"サーバーからのファイル名の変換(LongToShort)に失敗しました。");
    QString result;
    try {
        fb::TransactionGuard guard(IBTransactionDEF);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral("SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)"));
        IBSQLDEF.paramByName(QStringLiteral("LONGNAME")).setString(AFilePath1);
        IBSQLDEF.execQuery();
        if (!IBSQLDEF.eof())
            result = IBSQLDEF.fieldByName(QStringLiteral("SHORTNAME")).asString();
        IBSQLDEF.close();
        guard.commit();
    } catch (const fb::Error& e) {
        IBSQLDEF.close();
        pcFbErrorReport(e, QStringLiteral("TDM.ServerLongToShortFileName"), text, true);
        result.clear();
    } catch (const std::exception& e) {
        IBSQLDEF.close();
        pcShowErrorDetail(text, platform::detailText(e));
        result.clear();
    }
    return result;
}

bool TDM::AccDirectoryExists(const QString& AFilePath, TBrAppType AAppType)
{
    return AccDirectoryFound(AFilePath, AAppType).value_or(false);
}

std::optional<bool> TDM::AccDirectoryFound(const QString& AFilePath, TBrAppType AAppType)
{
    if (AAppType == bratSA) {
        const auto local = localPath(AFilePath);
        return local && QFileInfo(*local).isDir();
    }
    if (!isServerKind(AAppType))
        return false;
    return ServerFileAnswer(QStringLiteral("DExist"), AFilePath, QString());
}

bool TDM::AccMakeDirectory(const QString& AFilePath, TBrAppType AAppType)
{
    if (AAppType == bratSA)
        return fnDirExists(AFilePath); // an empty or malformed path raises the platform's error
    return isServerKind(AAppType) && ServerFileOperation(QStringLiteral("MkDir"), AFilePath, QString());
}

bool TDM::AccDeleteDirectory(const QString& AFilePath, TBrAppType AAppType, bool AGomiBako)
{
    if (AAppType == bratSA)
        return fnShellDeleteDir(AFilePath, 3, AGomiBako, true);
    return isServerKind(AAppType) && ServerFileOperation(QStringLiteral("RmDir"), AFilePath, QString());
}

bool TDM::AccFileExists(const QString& AFilePath, TBrAppType AAppType)
{
    if (AAppType == bratSA) {
        const auto local = localPath(AFilePath);
        return local && QFileInfo(*local).isFile();
    }
    return isServerKind(AAppType) && ServerFileOperation(QStringLiteral("FExist"), AFilePath, QString());
}

bool TDM::AccDeleteFile(const QString& AFilePath, TBrAppType AAppType, bool AGomiBako)
{
    if (AAppType == bratSA)
        return fnShellDeleteDir(AFilePath, 3, AGomiBako, true);
    return isServerKind(AAppType) && ServerFileOperation(QStringLiteral("FDel"), AFilePath, QString());
}

bool TDM::AccMoveFile(const QString& AMotoFilePath, const QString& ASakiFilePath, TBrAppType AAppType)
{
    if (AAppType == bratSA)
        return localMoveFile(AMotoFilePath, ASakiFilePath);
    if (!isServerKind(AAppType))
        return false;
    if (!ServerFileOperation(QStringLiteral("FCopy"), AMotoFilePath, ASakiFilePath))
        return false;
    return ServerFileOperation(QStringLiteral("FDel"), AMotoFilePath, QString());
}

bool TDM::AccCopyFile(const QString& AMotoFilePath, const QString& ASakiFilePath, TBrAppType AAppType)
{
    if (AAppType == bratSA)
        return localCopyFile(AMotoFilePath, ASakiFilePath);
    return isServerKind(AAppType) && ServerFileOperation(QStringLiteral("FCopy"), AMotoFilePath, ASakiFilePath);
}

QString TDM::AccLongToShortFileName(const QString& AFilePath, TBrAppType AAppType)
{
    Q_UNUSED(AAppType)
    return AFilePath;
}

bool TDM::localMoveFile(const QString& ASource, const QString& ADest)
{
    const auto from = localPath(ASource);
    const auto to = localPath(ADest);
    if (!from || !to || QFileInfo::exists(*to))
        return false;
    return QFile::rename(*from, *to);
}

// The shell's copy: a file copied to a file name becomes that file; a folder, or a file
// copied to an existing folder, goes into that folder. A file name that is there already
// is replaced only when the new copy is complete.
bool TDM::localCopyFile(const QString& ASource, const QString& ADest)
{
    const auto from = localPath(ASource);
    const auto to = localPath(ADest);
    if (!from || !to || !QFileInfo(*from).isFile() || QFileInfo(*to).isDir())
        return fnShellCopyDir(ASource, ADest, 2);
    if (!fnIsSafeDir(ASource) || !fnIsSafeDir(ADest)) {
        pcShowMessageLines(QStringLiteral(u"指定ディレクトリ[%1->%2]の複写・移動はできません。 ").arg(ASource, ADest),
                           platform::MessageKind::Error);
        return false;
    }
    if (QFileInfo(*from).canonicalFilePath() == QFileInfo(*to).canonicalFilePath())
        return true;
    const QString work = *to + QStringLiteral(".copy-part");
    // A failure names the file and the reason in the operator's words (a full disk, a
    // read-only drive), never the system's English.
    const QString what = QStringLiteral(u"「%1」を「%2」に複写出来ませんでした。").arg(ASource, ADest);
    QString failure;
    errno = 0;
    if (!QFileInfo(*to).dir().exists() && !QDir().mkpath(QFileInfo(*to).absolutePath()))
        failure = fnFileFailureText(what, QFileInfo(*to).absolutePath(), errno);
    else if (QFile::exists(work) && !QFile::remove(work))
        failure = fnFileFailureText(what, work, errno);
    else if (!fnCopyFile(*from, work))
        failure = fnFileFailureText(what, *to, errno);
    else if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(*to).constData()) != 0)
        failure = fnFileFailureText(what, *to, errno);
    if (failure.isEmpty())
        return true;
    QFile::remove(work);
    platform::showMessage(platform::MessageKind::Error, failure);
    return false;
}

bool TDM::replaceWithWorkFile(const QString& AWork, const QString& ATarget, TBrAppType AAppType)
{
    if (AAppType == bratSA) {
        const auto from = localPath(AWork);
        const auto to = localPath(ATarget);
        if (!from || !to)
            return false;
        if (std::rename(QFile::encodeName(*from).constData(), QFile::encodeName(*to).constData()) == 0)
            return true;
        if (errno != EXDEV)
            return false;
        // The target is on another file system (a backup written to a removable disk, say):
        // the work file is copied beside the target under a name of its own and renamed over
        // it only once the copy is complete, so the file that was there survives a failure.
        const QString part = *to + QStringLiteral(".copy-part");
        QFile::remove(part);
        if (!fnCopyFile(*from, part) ||
            std::rename(QFile::encodeName(part).constData(), QFile::encodeName(*to).constData()) != 0) {
            QFile::remove(part);
            return false;
        }
        QFile::remove(*from);
        return true;
    }
    if (!isServerKind(AAppType))
        return false;
    // The server's copy replaces the target only once it is complete.
    if (!ServerFileOperation(QStringLiteral("FCOPY"), AWork, ATarget))
        return false;
    ServerFileOperation(QStringLiteral("FDEL"), AWork, QString());
    return true;
}
