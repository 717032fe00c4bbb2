// The conversion of a migrated data set: the main data set and its children built in a
// work folder from the SQL files, then moved into place together.

#include "datasets/migration/ConvertDataSet.h"

#include "common/ConstantTables.h"
#include "common/FileFailureReason.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "datasets/migration/ConvertOneDatabase.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/kit/WindowHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// The text of the information file by its byte-order mark.
QString decodeInfo(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return platform::fromCp932(bytes);
}

// name=value lines; the first line whose name matches counts.
class TInfoValues {
public:
    explicit TInfoValues(const QString& text) : m_lines(text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {}

    QString text(const QString& name) const
    {
        for (const QString& line : m_lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
        return QString();
    }

    int integer(const QString& name, int def) const
    {
        bool ok = false;
        const int v = text(name).trimmed().toInt(&ok);
        return ok ? v : def;
    }

private:
    QStringList m_lines;
};

// The last element of a path (Windows or Linux delimiters), a trailing delimiter ignored.
QString lastPathElement(const QString& path)
{
    const QStringList parts = path.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

QString joinPath(const QString& folder, const QString& name) { return fnIncludeDelimiter(folder) + name; }

// Why a child's folder name cannot be used, or empty when it can: the name becomes a
// sub-folder of the data folder and of the work folder, so it must be one plain folder
// name of its own.
QString childNameFault(const QString& name, const QStringList& earlier)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral(u"名前がありません");
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral(u"フォルダ名ではありません");
    static const QRegularExpression invalid(QStringLiteral("[<>:\\\\\"/|?*\\x00-\\x1F]"));
    if (name.contains(invalid))
        return QStringLiteral(u"フォルダ名に使えない文字があります");
    for (const QString& other : earlier)
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral(u"他の分散データと同じです");
    return QString();
}

// The initial database in its folder; a name that differs only in letter case from the
// file that is there finds that file, as the installation's file names are spelt freely.
QString findInitDatabase(const QString& folder, const QString& name)
{
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(folder, file);
    return exact;
}

// The text of a raised error for the second line of a report.
QString convertErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return platform::detailText(e);
    } catch (...) {
        return QString();
    }
}

// The log as text of code page 932, one line each, written in one step.
void saveConvertLog(const QString& AFileName)
{
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::OsError::openFailed(AFileName, file.errorString());
    QString text;
    for (const QString& line : ConvertRun.Log)
        text += line + QStringLiteral("\r\n");
    file.write(platform::toCp932(text));
    if (!file.commit())
        throw platform::OsError::openFailed(AFileName, file.errorString());
}

// The most child data sets an information file may name.
constexpr int kMaxConvertChildren = 999;

// The place of the data set being migrated as this machine or the server sees it.
TBrAppType convertPlace() { return AppConType; }

bool folderThere(const QString& APath) { return DM->AccDirectoryExists(APath, convertPlace()); }

void removeWorkFolder(const QString& AWork)
{
    if (folderThere(AWork))
        DM->AccDeleteDirectory(AWork, convertPlace(), false);
}

// Moves one database (or a child's folder) from the work folder into the target folder;
// never over anything that is there already, which the run did not make.
void placeOne(const QString& AFrom, const QString& ATo, bool AFolder)
{
    const TBrAppType place = convertPlace();
    const bool there = AFolder ? folderThere(ATo) : DM->AccFileExists(ATo, place);
    if (there)
        throw EConvertInfo(QStringLiteral(u"移行先に同じ名前の%1があるため、置き換えずに中止しました。（%2）")
                               .arg(AFolder ? QStringLiteral(u"フォルダ") : QStringLiteral(u"ファイル"), ATo));
    bool moved = false;
    int err = 0;
    if (place == bratSA) {
        const std::optional<QString> from = platform::toLocalPath(AFrom);
        const std::optional<QString> to = platform::toLocalPath(ATo);
        moved =
            from && to && std::rename(QFile::encodeName(*from).constData(), QFile::encodeName(*to).constData()) == 0;
        err = moved ? 0 : errno;
    } else if (AFolder) {
        moved = DM->AccMakeDirectory(ATo, place) &&
                DM->replaceWithWorkFile(joinPath(AFrom, PrdDataFile), joinPath(ATo, PrdDataFile), place);
    } else {
        moved = DM->replaceWithWorkFile(AFrom, ATo, place);
    }
    if (!moved)
        throw EConvertInfo(
            fnFileFailureText(QStringLiteral(u"移行したデータベースを所定の場所に置けませんでした。"), ATo, err));
}

// Once every database is complete, they take their places: the children first, the main
// data file last (a data set is there once its data file is). What was placed is recorded
// in ConvertRun.Placed; a failure takes it out again and raises.
void placeConverted(const QString& ATarget, const QString& AWork, const QStringList& AChildren)
{
    ConvertRun.Placed.clear();
    try {
        if (!folderThere(ATarget) && !DM->AccMakeDirectory(ATarget, convertPlace()))
            throw EConvertInfo(fnFileFailureText(QStringLiteral(u"移行先のフォルダを作成できませんでした。"), ATarget));
        for (const QString& child : AChildren) {
            placeOne(joinPath(AWork, child), joinPath(ATarget, child), true);
            ConvertRun.Placed << joinPath(ATarget, child);
        }
        placeOne(joinPath(AWork, PrdDataFile), joinPath(ATarget, PrdDataFile), false);
        ConvertRun.Placed << joinPath(ATarget, PrdDataFile);
    } catch (...) {
        removeConvertPlaced();
        throw;
    }
    // The data set's ini and its data-list row from the database in its place.
    if (DM->fnAccDatConnected(SystemDef.SERVERNAME, ATarget, false))
        DM->fnAccDatDisConnected(ATarget, true, true, true);
}

} // namespace

void readConvertInfo(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::OsError::openFailed(AFileName, file.errorString());
    const TInfoValues info(decodeInfo(file.readAll()));

    Fb15OpCode = info.integer(QStringLiteral("opcode"), 0);
    Fb15AppType = info.integer(QStringLiteral("apptype"), -1);
    ConvertRun.DataType = info.integer(QStringLiteral("datatype"), -1);
    ConvertRun.CodeType = info.integer(QStringLiteral("codetype"), -1);
    ConvertRun.SqlCount = info.integer(QStringLiteral("sqlcount"), 0);
    ConvertRun.GassanDataKbn = info.integer(QStringLiteral("gassandatakbn"), 0);
    const int children = info.integer(QStringLiteral("gassanchildcnt"), 0);
    // A count beyond any consolidated data set is no count the migration tool wrote: taking
    // it would read entries without end.
    if (children < 0 || children > kMaxConvertChildren)
        throw EConvertInfo(
            QStringLiteral(u"コンバート情報ファイルの分散データ数が不正です。(gassanchildcnt=%1)").arg(children));
    ConvertRun.GassanChildCnt = children;
    ConvertRun.ChildPaths.clear();
    ConvertRun.ChildSqlCounts.clear();
    QStringList names;
    for (int n = 1; n <= children; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString path = info.text(QStringLiteral("gassanchilddata") + nn);
        const QString name = convertChildFolderName(path);
        const QString fault = childNameFault(name, names);
        if (!fault.isEmpty())
            throw EConvertInfo(
                QStringLiteral(u"コンバート情報ファイルの分散データのフォルダが不正です。(gassanchilddata%1=%2: %3)")
                    .arg(nn, path, fault));
        names << name;
        ConvertRun.ChildPaths << path;
        ConvertRun.ChildSqlCounts.push_back(info.integer(QStringLiteral("gassanchildsqlcount") + nn, 0));
    }
}

QString convertChildFolderName(const QString& APath) { return lastPathElement(APath.trimmed()); }

QString convertInitDatabaseName(int ADataType, int ACodeType)
{
    if (ADataType == 1)
        return PrdInitFile11;
    if (ADataType == 3)
        return PrdInitFile31;
    if (ADataType != 2)
        return QString();
    switch (ACodeType) {
    case 1: return PrdInitFile21;
    case 2: return PrdInitFile22;
    case 3: return PrdInitFile23;
    case 4:
        // Start-up does not set this kind's name from the application information.
        return QStringLiteral("init_acc24.fbK");
    default: return QString();
    }
}

QString convertWorkFolder(const QString& ATarget)
{
    const QString folder = fnExcludeDelimiter(ATarget);
    const qsizetype at = std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    return folder.left(at + 1) + QLatin1Char('~') + folder.mid(at + 1) + QStringLiteral(".migrate");
}

void removeConvertPlaced()
{
    const TBrAppType place = convertPlace();
    for (auto it = ConvertRun.Placed.crbegin(); it != ConvertRun.Placed.crend(); ++it) {
        if (folderThere(*it))
            DM->AccDeleteDirectory(*it, place, false);
        else if (DM->AccFileExists(*it, place))
            DM->AccDeleteFile(*it, place, false);
    }
    ConvertRun.Placed.clear();
}

bool convertDataSet(TConvertFb30Rec ARec, TxAnimeProgressDialog* AProgress)
{
    ConvertRun.Sql1.reset();
    ConvertRun.Sql2.reset();
    ConvertRun.CallerRec = ARec;
    ConvertRun.Rec = ARec;
    ConvertRun.Progress = AProgress;
    ConvertRun.ProgressPrefix.clear();
    ConvertRun.Log.clear();
    ConvertRun.InitDatabasePath.clear();
    ConvertRun.Placed.clear();
    if (AProgress && AProgress->Handle())
        pcForceForeground(AProgress->Handle());

    // Every database is built in the work folder beside the target and takes its place only
    // when all of them are complete: a run that fails or is killed never leaves a half-built
    // database in the target, and its clean-up touches nothing else of the target's. What a
    // run cut short left in the work folder goes first.
    const QString work = convertWorkFolder(ARec.SelDataPath);
    removeWorkFolder(work);
    QStringList children;
    bool result = false;
    std::exception_ptr pending;
    try {
        addConvertLog(QStringLiteral(u"コンバート情報ファイルの参照要求"));
        readConvertInfo(ARec.Fb15InfoFile);
        ConvertRun.Rec.Fb15SqlCount = ConvertRun.SqlCount;
        addConvertLog(ARec.Fb15InfoFile);
        addConvertLog(QStringLiteral(u"データ体系: %1,%2").arg(ConvertRun.DataType).arg(ConvertRun.CodeType));
        const QString initName = convertInitDatabaseName(ConvertRun.DataType, ConvertRun.CodeType);
        if (initName.isEmpty()) {
            addConvertLog(QStringLiteral(u"データ体系不明"));
        } else {
            ConvertRun.InitDatabasePath = findInitDatabase(
                joinPath(joinPath(SystemDef.ROOT, QStringLiteral("bin_convert")), QStringLiteral("init")), initName);
            addConvertLog(ConvertRun.InitDatabasePath);
            addConvertLog(QStringLiteral(u"コンバート情報ファイルの参照成功"));
            ConvertRun.WorkPath = work;
            result = convertOneDatabase();
            if (result && ConvertRun.GassanChildCnt > 0) {
                ConvertRun.ProgressPrefix = QStringLiteral(u"分散");
                for (int n = 1; n <= ConvertRun.GassanChildCnt; ++n) {
                    addConvertLog(QStringLiteral(u"分散データのコンバート要求") + QStringLiteral(u"  ※%1").arg(n));
                    const QString folder = convertChildFolderName(ConvertRun.ChildPaths.value(n - 1));
                    ConvertRun.Rec = ConvertRun.CallerRec;
                    ConvertRun.Rec.SelDataPath = joinPath(ConvertRun.Rec.SelDataPath, folder);
                    ConvertRun.Rec.Fb15Folder = joinPath(ConvertRun.Rec.Fb15Folder, folder);
                    ConvertRun.Rec.Fb15SqlCount = ConvertRun.ChildSqlCounts[static_cast<std::size_t>(n - 1)];
                    ConvertRun.WorkPath = joinPath(work, folder);
                    result = convertOneDatabase();
                    if (!result)
                        break;
                    children << folder;
                    addConvertLog(QStringLiteral(u"分散データのコンバート成功"));
                }
            }
            if (result) {
                ConvertRun.Rec = ConvertRun.CallerRec;
                ConvertRun.WorkPath.clear();
                try {
                    placeConverted(ARec.SelDataPath, work, children);
                } catch (const EConvertInfo& e) {
                    result = false;
                    addConvertLog(QStringLiteral(u"例外エラー: ") + platform::detailText(e));
                    platform::showMessage(platform::MessageKind::Error, platform::detailText(e));
                }
            }
        }
    } catch (...) {
        result = false;
        pending = std::current_exception();
    }

    ConvertRun.WorkPath.clear();
    ConvertRun.Rec = ConvertRun.CallerRec;
    std::exception_ptr logError;
    try {
        saveConvertLog(joinPath(ConvertRun.Rec.Fb15Folder, QStringLiteral("convert.log")));
    } catch (...) {
        logError = std::current_exception();
    }
    // A failed run leaves nothing of itself behind, also when its log could not be saved;
    // the target folder keeps what it held before.
    removeWorkFolder(work);
    if (!result)
        removeConvertPlaced();
    if (pending && logError)
        throw EConvertInfo(convertErrorText(pending) + QStringLiteral("\r") +
                           QStringLiteral(u"ログを保存できません: ") + convertErrorText(logError));
    if (pending)
        std::rethrow_exception(pending);
    if (logError)
        std::rethrow_exception(logError);
    return result;
}
