// The migration of an old data set into the focused empty row of the data-selection dialog
// ("ﾃﾞｰﾀ移行"): the migration tool exports the old data set into the work folder, the
// conversion builds the new databases from that export behind the progress window, and the
// tool runs a second time to finish; the dialog prepares the folder and brings its list up
// to date.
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

const QString kConvertToolMissing = QStringLiteral(u"「データ移行」に必要なファイルが見つかりません。");
const QString kConvertNotInstalled =
    QStringLiteral(u"このコンピューターには２４版がインストールされていませんので「データ移行」が開けません。");
const QString kConvertStartFailed = QStringLiteral(u"データ移行の実行に失敗しました。");
const QString kConvertFailed = QStringLiteral(u"データ移行が失敗しました。");
const QString kFinalizeStartFailed = QStringLiteral(u"データ移行（データリスト更新）の実行に失敗しました。");
const QString kFinalizeFailed = QStringLiteral(u"データ移行（データリスト更新）が失敗しました。");
const QString kConvertDone = QStringLiteral(u"データ移行をおこないました。");

QString convertToolPath() { return QDir(SystemDef.ROOT).filePath(QStringLiteral("bin_convert/BrDataPump.exe")); }

// The two values of the last information file, for the tool's next run: both together,
// and only once a run has read an operator code.
QStringList convertToolLastValues()
{
    if (Fb15OpCode == 0)
        return {};
    return {QStringLiteral("-fb15_opcode"), QString::number(Fb15OpCode), QStringLiteral("-fb15_apptype"),
            QString::number(Fb15AppType)};
}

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

void TDataSentakuBox::btnDataConvertClick()
{
    // 1. The tool and 2. the installed product it comes with.
    if (!QFileInfo(convertToolPath()).isFile()) {
        ShowInformation(kConvertToolMissing);
        return;
    }
    QVariant version;
    fnReadRegValue(HKEY_LOCAL_MACHINE, AppInfo.ComRegKey + QLatin1Char('\\') + AppInfo.RegKey + QStringLiteral("160"),
                   QStringLiteral("Version"), version);
    if (fnVarToStrDef(version, QStringLiteral("0")) == QStringLiteral("0")) {
        ShowInformation(kConvertNotInstalled);
        return;
    }
    // 3.
    const int row = cxGridView1->FocusedRecordIndex();
    if (row < 0 || row >= cxGridView1->DataController()->RecordCount())
        return;
    int parent = 0;
    const TDataListRec E = GetRowDataEx(row, parent);
    const QString P = GetRowDataPath(row);
    // 4.
    if (CheckDataStatus(P, false, true) != brdsNone)
        return;
    // 5. The new folder starts from a fresh record: nothing of the folder examined by the
    //    status check reaches the migrated data set. What the folder and its ini were is
    //    kept, so that a failure takes out only what the migration made.
    const bool folderMade = DM && !DM->AccDirectoryExists(P, AppConType);
    const std::optional<QByteArray> iniBefore = AppConType == bratSA ? fileBytes(fnDataIniFileName(P)) : std::nullopt;
    if (DM)
        DM->AccMakeDirectory(P, AppConType);
    TDataInfomation::InitRecord(FDataInfomationRec);
    FDataInfomationRec.Status = brdsInit;
    FDataInfomationRec.OpCode = SystemDef.OPCODE;
    FDataInfomationRec.OpName = SystemDef.OPNAME;
    FDataInfomation->AppType = AppConType;
    FDataInfomation->WriteIniFile(P, QStringLiteral("DATASTS"), FDataInfomationRec);

    bool migrated = false;
    // 14. (always, also after an error)
    const auto cleanUp = [&] {
        SetBusyFlag(false);
        if (AppConType != bratSA)
            SetDataLock(row, 0, 0);
    };
    // A failed migration takes out what it made and nothing else: the databases it put in
    // the folder, the folder when it made it, else the ini as it was before (the operator's
    // own files in the folder stay).
    const auto removeFolder = [&] {
        if (E.NetDrive != 0 || !DM)
            return;
        removeConvertPlaced();
        if (folderMade) {
            if (DM->AccDirectoryExists(P, AppConType))
                DM->AccDeleteDirectory(P, AppConType, false);
        } else if (AppConType == bratSA) {
            putBytesBack(fnDataIniFileName(P), iniBefore);
        }
    };
    try {
        // 6.
        SetBusyFlag(true);
        if (AppConType != bratSA)
            SetDataLock(row, 1, 0);
        // 7. The export run.
        TConvertFb30Rec rec;
        rec.SelDataNo = E.Rec;
        rec.SelDataPath = P;
        rec.AppType = AppConType;
        rec.Fb15Folder = QDir(SystemDef.USER).filePath(QStringLiteral("convert_fb15"));
        rec.Fb15InfoFile = QDir(rec.Fb15Folder).filePath(QStringLiteral("convert_info.txt"));
        rec.Fb15SqlCount = 0;
        const QString handle = QString::number(static_cast<qulonglong>(window()->winId()));
        QStringList exportArgs{
            QStringLiteral("-dummy"),   QStringLiteral("-kaikeidb"), QStringLiteral("-handle"),    handle,
            QStringLiteral("-no"),      QString::number(E.Rec),      QStringLiteral("-path"),      E.DataPath,
            QStringLiteral("-apptype"), QString::number(AppConType), QStringLiteral("-fb15_path"), rec.Fb15Folder};
        exportArgs << convertToolLastValues();
        int exitCode = 0;
        QString error;
        if (!runConvertTool(exportArgs, exitCode, error)) {
            cleanUp();
            ShowInformation(kConvertStartFailed, error);
            return;
        }
        // 8.
        QApplication::processEvents();
        if (exitCode != 1) {
            cleanUp();
            if (exitCode == 9)
                ShowInformation(kConvertFailed);
            return;
        }
        // 9. The conversion behind the progress window.
        QApplication::processEvents();
        xAnimeProgressDialog1->ShowWork(this, QStringLiteral(u"データ移行"), QStringLiteral(u"準備中…"));
        if (xAnimeProgressDialog1->Handle())
            pcForceForeground(xAnimeProgressDialog1->Handle());
        bool converted = false;
        const auto afterConversion = [&] {
            pcForceForeground(this);
            xAnimeProgressDialog1->Hide();
            show();
            QApplication::processEvents();
        };
        try {
            converted = convertDataSet(rec, xAnimeProgressDialog1);
        } catch (...) {
            afterConversion();
            removeFolder();
            throw;
        }
        afterConversion();
        // 10.
        if (!converted) {
            cleanUp();
            ShowInformation(kConvertFailed);
            removeFolder();
            return;
        }
        // 11. The finalize run.
        QStringList finalizeArgs{QStringLiteral("-dummy"),   QStringLiteral("-finalize"),
                                 QStringLiteral("-handle"),  handle,
                                 QStringLiteral("-apptype"), QString::number(AppConType)};
        finalizeArgs << convertToolLastValues();
        if (!runConvertTool(finalizeArgs, exitCode, error)) {
            cleanUp();
            ShowInformation(kFinalizeStartFailed, error);
            removeFolder();
            return;
        }
        QApplication::processEvents();
        if (exitCode != 1) {
            cleanUp();
            ShowInformation(kFinalizeFailed);
            removeFolder();
            return;
        }
        // 12. The row and its children brought up to date from the list and their folders.
        SetBusyFlag(false);
        ShowInformation(kConvertDone);
        TDataSentakuRec& entry = FDataList.at(static_cast<std::size_t>(parent));
        TDataListRec& row0 = RowEntry(row);
        FDataSentakuList->SetAppType(AppConType);
        FDataSentakuList->GetDataListRecord(brrkRec, row0, true);
        FDataInfomation->AppType = AppConType;
        FDataInfomation->ReadIniFile(row0.LocalPath, FDataInfomationRec);
        WriteDataListRow(row0);
        FDataSentakuList->GetDataListChildRecord(entry, true);
        const TDataListRec& migratedRow = RowEntry(row);
        for (TDataListRec& child : entry.ChildData) {
            FDataInfomation->ReadIniFile(child.LocalPath, FDataInfomationRec);
            child.DataListName = FDataInfomationRec.DataListName;
            if (migratedRow.NetDrive == 1) {
                child.NetDrive = 1;
                child.DataPath.replace(migratedRow.LocalPath, migratedRow.DataPath, Qt::CaseInsensitive);
            }
            WriteDataListRow(child);
        }
        WriteDataStatus(P, brdsNone);
        migrated = true;
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    // 13. A taken shared copy goes back; the row and the keys are refreshed.
    if (migrated) {
        if (GetKyoyuState(row) == 2)
            KyoyuPutBack(row);
        DataListRefresh(row);
        FuncKeySettei();
    }
}
