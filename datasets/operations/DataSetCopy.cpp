// The copy that a paste makes of its source into its target, and what a killed one left.
#include "datasets/operations/DataSetCopy.h"

#include "common/ConstantTables.h"
#include "common/FileOperations.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataSetReplace.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/migration/ConvertDataSet.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"
#include "ui/kit/WindowHelpers.h"

#include "datasets/lists/CloudShareIO.h"
#include "datasets/lists/DataSetInUse.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace {

// The work file of a server copy: the backup file's name in the server work folder, with
// its extension replaced by "." and the operator code, so that operators never share one.
QString serverCopyWorkFile()
{
    // The extension is cut at the last dot and the operator code is appended. A backup named
    // "data.bak" with operator code 7 gives "data.7" in SERVER_TEMP. A name with no dot is kept
    // whole before ".7".
    QString name = PrdBackupFile;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return dlparts::joinPath(SystemDef.SERVER_TEMP, name + QStringLiteral(".%1").arg(SystemDef.OPCODE));
}

} // namespace

bool fnCopyServerDataSet(const QString& ASource, const QString& ATarget, QString& AFailure1, QString& AFailure2)
{
    // The server work folder is created through the data module only when it is missing. Without a
    // data module nothing is created.
    if (DM && !QFileInfo::exists(SystemDef.SERVER_TEMP))
        DM->AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
    const QString oldBackup = dlparts::joinPath(SystemDef.APPTEMP, PrdBackupFile);
    if (QFileInfo::exists(oldBackup))
        QFile::remove(oldBackup);
    auto worker = std::make_unique<TBackupRestoreThread>(true);
    worker->SenderName = QStringLiteral(u"データ選択");
    worker->ProcType = 2;
    worker->ToolType = brttIBComp;
    worker->ServerName = SystemDef.SERVERNAME;
    worker->DataBaseName = dlparts::joinPath(ASource, PrdDataFile);
    worker->RecvDataBaseName = dlparts::joinPath(ATarget, PrdDataFile);
    worker->FileName = serverCopyWorkFile();
    worker->RestoreIndex = true;
    // Resume starts the worker, and the loop polls its terminated flag every 500 ms. Result and
    // the error lines are read only after it has ended.
    worker->Resume();
    while (!worker->TerminatedFlg())
        fnWaitTime(500);
    // Both lines are copied whatever the result, so on success they hold whatever the worker left
    // there.
    AFailure1 = worker->ErrInfomation().ErrMessage1;
    AFailure2 = worker->ErrInfomation().ErrMessage2;
    return worker->Result();
}

QStringList fnChildFolderNames(const TDataSentakuRec& AParent, const QString& AFolder)
{
    QStringList names;
    // Both paths use "/", and the base gets exactly one trailing "/". A blank base, or a path not
    // under it (case ignored), gives an empty name. The child itself is then left out. For
    // example, "D:\A\0001\K01" under "D:\A\0001" gives "K01". A path equal to the base gives an
    // empty name.
    const auto relative = [](QString APath, QString AUnder) -> QString {
        APath.replace(QLatin1Char('\\'), QLatin1Char('/'));
        AUnder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString under = fnExcludeDelimiter(AUnder) + QLatin1Char('/');
        if (AUnder.trimmed().isEmpty() || !APath.startsWith(under, Qt::CaseInsensitive))
            return QString();
        return fnExcludeDelimiter(APath.mid(under.size()));
    };
    for (const TDataListRec& child : AParent.ChildData) {
        QString name;
        // The bases are tried in order: AFolder, then the parent's data folder, then its local
        // folder. For each base the child's data folder is tried before its local folder, and the
        // first non-empty name wins. A name already taken (case ignored) is added only once.
        for (const QString& under : {AFolder, AParent.Data.DataPath, AParent.Data.LocalPath})
            for (const QString& path : {child.DataPath, child.LocalPath})
                if (name.isEmpty() && !path.isEmpty())
                    name = relative(path, under);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

QStringList fnDataSetFolders(const TDataSentakuRecArray& AList)
{
    QStringList folders;
    const auto add = [&folders](const TDataListRec& AEntry) {
        // An entry with both paths contributes two folders. Paths blank of half- and full-width
        // spaces are skipped, and duplicates are not removed.
        for (const QString& path : {AEntry.DataPath, AEntry.LocalPath})
            if (!fnTrimWide(path).isEmpty())
                folders << path;
    };
    for (const TDataSentakuRec& entry : AList) {
        add(entry.Data);
        for (const TDataListRec& child : entry.ChildData)
            add(child);
    }
    return folders;
}

TPasteFolders fnPasteFolders(const TDataSentakuRecArray& AList, int ATargetKind, int ATargetIndex,
                             const QString& ATarget, const TDataListRec& ASource, const QString& ASourcePath)
{
    const auto consolidated = [](int AKind) { return AKind == 1 || AKind == 2; };
    const auto listed = [&AList](int AIndex) { return AIndex >= 0 && AIndex < static_cast<int>(AList.size()); };
    TPasteFolders folders;
    // An index outside AList leaves the children list empty instead of reading past the list. For
    // the source, TempKey is used as its parent entry's index.
    if (consolidated(ATargetKind) && listed(ATargetIndex))
        folders.TargetChildren = fnChildFolderNames(AList[static_cast<std::size_t>(ATargetIndex)], ATarget);
    if (consolidated(ASource.GassanDataKbn) && listed(ASource.TempKey))
        folders.SourceChildren = fnChildFolderNames(AList[static_cast<std::size_t>(ASource.TempKey)], ASourcePath);
    folders.OtherDataSets = fnDataSetFolders(AList);
    return folders;
}

bool fnReplaceForPaste(const QString& ASource, const QString& ATarget, bool AOnlyDataFile, TBrKyoyuStatus AKyoyuMark,
                       const TPasteFolders& AFolders, QString& AFailure, bool& ATargetAsItWas)
{
    TDataSetReplaceOptions options;
    options.OnlyDataFile = AOnlyDataFile;
    // Runs on the staged ini, so the target's ini says it is being pasted into from the moment the
    // replacement puts the ini in place.
    options.StagedIni = [AKyoyuMark](const QString& AIni) {
        TDataInfomation::WriteIniMarks(AIni, brdsPaste, AKyoyuMark);
    };
    options.SourceChildren = AFolders.SourceChildren;
    options.TargetChildren = AFolders.TargetChildren;
    options.OtherDataSets = AFolders.OtherDataSets;
    return fnReplaceDataSet(ASource, ATarget, options, AFailure, &ATargetAsItWas);
}

QString fnClearLeftoverWork(const QString& AFolder, bool ARemoved)
{
    // Only a stand-alone data place has its work folders beside the data folders here.
    if (AppConType != bratSA || fnTrimWide(AFolder).isEmpty())
        return QString();
    QString notice;
    // A deleted data set's work is only removed, with no recovery. So the notice stays empty here.
    if (ARemoved) {
        fnRemoveReplaceWork(AFolder);
    } else {
        const TReplaceRecovery recovery = fnRecoverReplaceWork(AFolder, &notice);
        // A paste undone or completed is over: its data set is no longer being pasted into.
        if (recovery == TReplaceRecovery::Undone || recovery == TReplaceRecovery::Completed) {
            try {
                TDataInfomation::FreeStaleStatus(AFolder, brdsPaste);
            } catch (const platform::OsError&) {
                // An ini that cannot be read or written keeps its status; the status box says so.
            }
        }
        // The temporaries of a cut-short ini write go whatever the recovery came to.
        TDataInfomation::ClearIniTemporaries(AFolder);
    }
    // A migration's work folder only ever holds converted copies: it simply goes.
    const std::optional<QString> migrate = platform::toLocalPath(convertWorkFolder(AFolder));
    // When the work folder has no local form, nothing is removed.
    if (migrate && QFileInfo::exists(*migrate))
        fnRemoveTreeOnOneDevice(*migrate);
    return notice;
}

TLocalPasteCopy fnCopyForLocalPaste(const QString& ASource, const QString& ATarget, int ATargetKind,
                                    const TPasteFolders& AFolders, QString& AFailure, bool& ATargetAsItWas)
{
    const QString operation = QStringLiteral(u"貼り付け");
    // Because of the short-circuit, the source is checked only when the target is not refused, so
    // only one refusal is shown.
    if (fnRefuseDataSetInUse(ATarget, operation) || fnRefuseDataSetInUse(ASource, operation))
        return TLocalPasteCopy::Refused;
    TDataInfomation info;
    info.AppType = AppConType;
    TDataInfomationRec before;
    // The target's ini is read before it is replaced. A shared copy held here then stays marked
    // taken (brksExec) in the pasted ini; otherwise the mark is cleared.
    info.ReadIniFile(ATarget, before);
    const bool held = info.IsKyoyuHeldHere(ATarget, before);
    return fnReplaceForPaste(ASource, ATarget, ATargetKind == 10, held ? brksExec : brksNone, AFolders, AFailure,
                             ATargetAsItWas)
               ? TLocalPasteCopy::Copied
               : TLocalPasteCopy::Failed;
}

void fnPrepareCloudCopySource(const QString& AReceived)
{
    // The cloud-share line is cleared even when there is no data module.
    TCloudShareIO().ClearCloudShareLine(SystemDef.SERVERNAME, AReceived);
    if (!DM)
        return;
    // The data set the program has open is closed first. The received one is then opened and
    // closed once; if opening fails, there is nothing to close.
    if (DM->IBDatabaseDAT.connected())
        DM->fnAccDatDisConnected(SystemDef.IBPATHDAT, true, true, false);
    if (DM->fnAccDatConnected(SystemDef.SERVERNAME, AReceived, true))
        DM->fnAccDatDisConnected(AReceived, true, true, false);
}
