// The copy that a paste makes of its source into its target, and what a killed one left.
#include "datasets/operations/DataSetCopy.h"

#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/WindowHelpers.h"
#include "data/BackupRestoreThread.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataSetReplace.h"
#include "datasets/lists/DataListParts.h"
#include "datasets/migration/ConvertDataSet.h"
#include "platform/DriveTable.h"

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
    QString name = PrdBackupFile;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return dlparts::joinPath(SystemDef.SERVER_TEMP, name + QStringLiteral(".%1").arg(SystemDef.OPCODE));
}

} // namespace

bool fnCopyServerDataSet(const QString& ASource, const QString& ATarget, QString& AFailure1, QString& AFailure2)
{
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
    worker->Resume();
    while (!worker->TerminatedFlg())
        fnWaitTime(500);
    AFailure1 = worker->ErrInfomation().ErrMessage1;
    AFailure2 = worker->ErrInfomation().ErrMessage2;
    return worker->Result();
}

bool fnReplaceForPaste(const QString& ASource, const QString& ATarget, bool AOnlyDataFile, TBrKyoyuStatus AKyoyuMark,
                       QString& AFailure)
{
    TDataSetReplaceOptions options;
    options.OnlyDataFile = AOnlyDataFile;
    options.StagedIni = [AKyoyuMark](const QString& AIni) {
        TDataInfomation::WriteIniMarks(AIni, brdsPaste, AKyoyuMark);
    };
    return fnReplaceDataSet(ASource, ATarget, options, AFailure);
}

void fnClearLeftoverWork(const QString& AFolder, bool ARemoved)
{
    // Only a stand-alone data place has its work folders beside the data folders here.
    if (AppConType != bratSA || fnTrimWide(AFolder).isEmpty())
        return;
    if (ARemoved)
        fnRemoveReplaceWork(AFolder);
    else
        fnRecoverReplaceWork(AFolder);
    // A migration's work folder only ever holds converted copies: it simply goes.
    const std::optional<QString> migrate = platform::toLocalPath(convertWorkFolder(AFolder));
    if (migrate && QFileInfo::exists(*migrate))
        QDir(*migrate).removeRecursively();
}
