// The migration of an old data set into the focused empty row of the data-selection dialog
// ("ﾃﾞｰﾀ移行"): the migration's controller decides; the dialog lends it the tool's runs, the
// conversion behind its progress window, the target folder and its list.
#include "datasets/selection/DataSentakuBox.h"

#include "common/AppInfo.h"
#include "common/ProcessValues.h"
#include "common/RegistryHelpers.h"
#include "common/SystemDef.h"
#include "common/VariantHelpers.h"
#include "common/WindowHelpers.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/operations/DataMigrationController.h"
#include "platform/DriveTable.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <optional>

namespace {

QString convertToolPath() { return QDir(SystemDef.ROOT).filePath(QStringLiteral("bin_convert/BrDataPump.exe")); }

// One run of the tool, waited for without a time limit and without processing window
// messages. False when it could not be started (AError then holds the system's reason);
// otherwise AExitCode is its exit code (-1 when it did not end normally).
bool runConvertTool(const QStringList& AArguments, int& AExitCode, QString& AError)
{
    QProcess tool;
    tool.setProgram(convertToolPath());
    tool.setArguments(AArguments);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start();
    if (!tool.waitForStarted(-1)) {
        AError = tool.errorString();
        return false;
    }
    tool.waitForFinished(-1);
    AExitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return true;
}

// A file's bytes (nullopt when there is none), and the file put back as it was.
std::optional<QByteArray> fileBytes(const QString& AFile)
{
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
    if (!ABytes) {
        QFile::remove(*local);
        return;
    }
    QSaveFile file(*local);
    if (file.open(QIODevice::WriteOnly) && file.write(*ABytes) == ABytes->size())
        file.commit();
}

} // namespace

void TDataSentakuBox::btnDataConvertClick() { TDataMigrationController(*this).Run(); }

// --- The dialog as the migration's view ----------------------------------------------------------

bool TDataSentakuBox::MigrationToolPresent() const { return QFileInfo(convertToolPath()).isFile(); }

bool TDataSentakuBox::MigrationProductInstalled() const
{
    QVariant version;
    fnReadRegValue(HKEY_LOCAL_MACHINE, AppInfo.ComRegKey + QLatin1Char('\\') + AppInfo.RegKey + QStringLiteral("160"),
                   QStringLiteral("Version"), version);
    return fnVarToStrDef(version, QStringLiteral("0")) != QStringLiteral("0");
}

TMigrationTarget TDataSentakuBox::PrepareMigrationTarget(const QString& APath)
{
    // The new folder starts from a fresh record: nothing of the folder examined by the status
    // check reaches the migrated data set. What the folder and its ini were is kept, so that
    // a failure takes out only what the migration made.
    TMigrationTarget target;
    target.FolderMade = DM && !DM->AccDirectoryExists(APath, AppConType);
    if (AppConType == bratSA)
        target.IniBefore = fileBytes(fnDataIniFileName(APath));
    if (DM)
        DM->AccMakeDirectory(APath, AppConType);
    TDataInfomation::InitRecord(FDataInfomationRec);
    FDataInfomationRec.Status = brdsInit;
    FDataInfomationRec.OpCode = SystemDef.OPCODE;
    FDataInfomationRec.OpName = SystemDef.OPNAME;
    FDataInfomation->AppType = AppConType;
    FDataInfomation->WriteIniFile(APath, QStringLiteral("DATASTS"), FDataInfomationRec);
    return target;
}

void TDataSentakuBox::RemoveMigrationTarget(const QString& APath, const TMigrationTarget& ATarget)
{
    // The operator's own files in the folder stay.
    if (!DM)
        return;
    removeConvertPlaced();
    if (ATarget.FolderMade) {
        if (DM->AccDirectoryExists(APath, AppConType))
            DM->AccDeleteDirectory(APath, AppConType, false);
    } else if (AppConType == bratSA) {
        putBytesBack(fnDataIniFileName(APath), ATarget.IniBefore);
    }
}

void TDataSentakuBox::SetMigrationBusy(bool ABusy) { SetBusyFlag(ABusy); }

void TDataSentakuBox::SetMigrationLock(int ARow, bool ALocked) { SetDataLock(ARow, ALocked ? 1 : 0, 0); }

QString TDataSentakuBox::MigrationOwnerHandle() const
{
    return QString::number(static_cast<qulonglong>(window()->winId()));
}

bool TDataSentakuBox::RunMigrationTool(const QStringList& AArguments, int& AExitCode, QString& AError)
{
    if (!runConvertTool(AArguments, AExitCode, AError))
        return false;
    QApplication::processEvents();
    return true;
}

bool TDataSentakuBox::ConvertMigratedData(const TConvertFb30Rec& ARec)
{
    QApplication::processEvents();
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"データ移行"), QStringLiteral(u"準備中…"));
    if (xAnimeProgressDialog1->Handle())
        pcForceForeground(xAnimeProgressDialog1->Handle());
    const auto afterConversion = [this] {
        pcForceForeground(this);
        xAnimeProgressDialog1->Hide();
        show();
        QApplication::processEvents();
    };
    bool converted = false;
    try {
        converted = convertDataSet(ARec, xAnimeProgressDialog1);
    } catch (...) {
        afterConversion();
        throw;
    }
    afterConversion();
    return converted;
}

void TDataSentakuBox::MigratedRowUpdate(int ARow)
{
    int parent = 0;
    GetRowDataEx(ARow, parent);
    TDataSentakuRec& entry = FDataList.at(static_cast<std::size_t>(parent));
    TDataListRec& row0 = RowEntry(ARow);
    FDataSentakuList->SetAppType(AppConType);
    FDataSentakuList->GetDataListRecord(brrkRec, row0, true);
    FDataInfomation->AppType = AppConType;
    FDataInfomation->ReadIniFile(row0.LocalPath, FDataInfomationRec);
    WriteDataListRow(row0);
    FDataSentakuList->GetDataListChildRecord(entry, true);
    const TDataListRec& migratedRow = RowEntry(ARow);
    for (TDataListRec& child : entry.ChildData) {
        FDataInfomation->ReadIniFile(child.LocalPath, FDataInfomationRec);
        child.DataListName = FDataInfomationRec.DataListName;
        if (migratedRow.NetDrive == 1) {
            child.NetDrive = 1;
            child.DataPath.replace(migratedRow.LocalPath, migratedRow.DataPath, Qt::CaseInsensitive);
        }
        WriteDataListRow(child);
    }
}

void TDataSentakuBox::PutBackTakenCopy(int ARow)
{
    if (GetKyoyuState(ARow) == 2)
        KyoyuPutBack(ARow);
}
