// The folder that a new or migrated data set moves into, and the migration tool's runs.
#include "datasets/operations/NewDataFolder.h"

#include "common/AppInfo.h"
#include "common/ProcessValues.h"
#include "common/RegistryHelpers.h"
#include "common/SystemDef.h"
#include "common/VariantHelpers.h"
#include "data/DataModule.h"
#include "datasets/migration/ConvertDataSet.h"
#include "platform/DriveTable.h"

#include "datasets/operations/DataListEntry.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <optional>

namespace {

// A file's bytes (nullopt when there is none), and the file put back as it was.
std::optional<QByteArray> fileBytes(const QString& AFile)
{
    // The local path is checked first, so an unmappable path never opens the empty-named file;
    // either failure means the file was not there.
    const std::optional<QString> local = platform::toLocalPath(AFile);
    QFile file(local.value_or(QString()));
    if (!local || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void putBytesBack(const QString& AFile, const std::optional<QByteArray>& ABytes)
{
    const std::optional<QString> local = platform::toLocalPath(AFile);
    if (!local)
        return;
    // A nullopt snapshot means the file did not exist before, so putting it back means deleting
    // it.
    if (!ABytes) {
        QFile::remove(*local);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the current file unchanged.
    QSaveFile file(*local);
    if (file.open(QIODevice::WriteOnly) && file.write(*ABytes) == ABytes->size())
        file.commit();
}

} // namespace

QString fnMigrationToolPath() { return QDir(SystemDef.ROOT).filePath(QStringLiteral("bin_convert/BrDataPump.exe")); }

bool fnMigrationProductInstalled()
{
    QVariant version;
    // The version is read from the product key with "160" appended; a missing value falls back to
    // "0", which counts as not installed.
    fnReadRegValue(HKEY_LOCAL_MACHINE, AppInfo.ComRegKey + QLatin1Char('\\') + AppInfo.RegKey + QStringLiteral("160"),
                   QStringLiteral("Version"), version);
    return fnVarToStrDef(version, QStringLiteral("0")) != QStringLiteral("0");
}

bool fnRunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError)
{
    QProcess tool;
    tool.setProgram(fnMigrationToolPath());
    tool.setArguments(AArguments);
    // Standard input and output go to the null device and errors are forwarded to this process, so
    // the tool cannot wait for input or fill a pipe nobody reads.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start();
    // Both waits have no time limit; a failed start is the only case that returns false.
    if (!tool.waitForStarted(-1)) {
        AError = tool.errorString();
        return false;
    }
    tool.waitForFinished(-1);
    // A run that crashed gives -1 instead of the value exitCode happens to hold.
    AExitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return true;
}

void fnMarkNewDataFolder(const QString& APath, TDataInfomation& AInfo, TDataInfomationRec& ARec)
{
    if (DM)
        DM->AccMakeDirectory(APath, AppConType);
    // The record is reset before its fields are set, so nothing from an earlier use of ARec
    // reaches the ini.
    TDataInfomation::InitRecord(ARec);
    ARec.Status = brdsInit;
    ARec.OpCode = SystemDef.OPCODE;
    ARec.OpName = SystemDef.OPNAME;
    AInfo.AppType = AppConType;
    AInfo.WriteIniFile(APath, QStringLiteral("DATASTS"), ARec);
}

TMigrationTarget fnPrepareMigrationTarget(const QString& APath, TDataInfomation& AInfo, TDataInfomationRec& ARec)
{
    TMigrationTarget target;
    // This is taken before the marking creates the folder, so FolderMade is true only when this
    // call made it; without a data module it stays false.
    target.FolderMade = DM && !DM->AccDirectoryExists(APath, AppConType);
    // The ini is snapshotted only stand-alone; nullopt records that there was none.
    if (AppConType == bratSA)
        target.IniBefore = fileBytes(fnDataIniFileName(APath));
    fnMarkNewDataFolder(APath, AInfo, ARec);
    return target;
}

void fnRemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget)
{
    if (!DM)
        return;
    // The databases the migration placed are removed before the folder they may sit in is handled.
    removeConvertPlaced();
    fnUnmarkNewDataFolder(APath, ATarget);
}

void fnUnmarkNewDataFolder(const QString& APath, const TMigrationTarget& ATarget)
{
    if (!DM)
        return;
    // A folder this preparation made is deleted whole; a folder that was already there keeps its
    // contents and only gets its ini back stand-alone, while on a server nothing is restored.
    if (ATarget.FolderMade) {
        if (DM->AccDirectoryExists(APath, AppConType))
            DM->AccDeleteDirectory(APath, AppConType, false);
    } else if (AppConType == bratSA) {
        putBytesBack(fnDataIniFileName(APath), ATarget.IniBefore);
    }
}

void fnReadBackNewDataSet(TDataSentakuListCtl& AList, TDataSentakuRec& AParent, TDataListRec& AEntry)
{
    AList.SetAppType(AppConType);
    AList.GetDataListRecord(brrkRec, AEntry, true);
    AList.GetDataListChildRecord(AParent, true);
    // Only an entry on the shared drive needs its children's paths rewritten.
    if (AEntry.NetDrive != 1)
        return;
    for (TDataListRec& child : AParent.ChildData) {
        child.NetDrive = 1;
        // Example: with LocalPath "C:\W\A" and DataPath "S:\D\A", a child at "C:\W\A\01" becomes
        // "S:\D\A\01"; the match ignores case.
        child.DataPath.replace(AEntry.LocalPath, AEntry.DataPath, Qt::CaseInsensitive);
        fnWriteDataListRow(AList, child);
    }
}
