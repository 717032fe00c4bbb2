#include "data/BackupRestoreThread.h"

#include "common/AppInfo.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/FileTrailer.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/MyNumberIO.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <QHash>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

const QString kMarker = QStringLiteral("## BelloraZone");
constexpr int kTrailerMaxUnits = 1024;

const QString kBackupProc = QStringLiteral("BackupDatabase");
const QString kRestoreProc = QStringLiteral("RestoreDatabase");
const QString kBackupFailed = QStringLiteral(u"データベースの保存に失敗しました。");
const QString kBackupStopped = QStringLiteral(u"データベースの保存処理を中止しました。");
const QString kRestoreFailed = QStringLiteral(u"データベースの復元に失敗しました。");
const QString kRestoreStopped = QStringLiteral(u"データベースの復元処理を中止しました。");
const QString kNotOurData = QStringLiteral(u"指定されたファイルはVostel財務用のデータではありません。");
const QString kTransferFailed = QStringLiteral(u"バックアップファイルの転送処理（vsfileman.fdb）に失敗しました。");
const QString kInUse = QStringLiteral(u"このデータは他のオペレータが使用中のため復元処理を行うことが出来ません。");
const QString kManagedTarget = QStringLiteral(u"マイナンバー情報を管理しているデータへの復元はおこなえません。");

// A text literal of SQL: apostrophes doubled, so that a folder or file name holding one
// can neither break the statement nor change it.
QString sqlLiteral(const QString& AText)
{
    return QString(AText).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Puts the personal numbers taken out for a backup back into the data set, however the
// backup ended.
class PasteBack {
public:
    PasteBack(TMyNumberIO& AIO, const QString& AHost, const QString& APath) : FIO(AIO), FHost(AHost), FPath(APath) {}
    ~PasteBack() { Run(); }
    PasteBack(const PasteBack&) = delete;
    PasteBack& operator=(const PasteBack&) = delete;
    void Run()
    {
        if (FDone)
            return;
        FDone = true;
        try {
            FIO.PasteMyNumber(FHost, FPath);
        } catch (const std::exception& e) {
            pcShowErrorDetail(QStringLiteral(u"マイナンバー情報の取得に失敗しました。"), QString::fromUtf8(e.what()));
        }
    }

private:
    TMyNumberIO& FIO;
    QString FHost, FPath;
    bool FDone = false;
};

} // namespace

TBackupRestoreThread::TBackupRestoreThread(bool ACreateSuspended)
{
    SenderName = AppInfo.AppTitle;
    if (!ACreateSuspended)
        Resume();
}

TBackupRestoreThread::~TBackupRestoreThread()
{
    if (!FThread.joinable())
        return;
    // The worker may be waiting for a step queued to this thread: keep them running.
    while (!TerminatedFlg()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    FThread.join();
}

void TBackupRestoreThread::Resume()
{
    if (FRunning && !TerminatedFlg())
        return;
    if (FThread.joinable())
        FThread.join();
    FTerminated.store(false, std::memory_order_release);
    FRunning = true;
    FThread = std::thread([this] { Execute(); });
}

bool TBackupRestoreThread::Synchronize(const std::function<void()>& AStep)
{
    bool ok = true;
    auto run = [&] {
        try {
            AStep();
        } catch (const fb::Error& e) {
            FRaised = e.text();
            ok = false;
        } catch (const std::exception& e) {
            FRaised = QString::fromUtf8(e.what());
            ok = false;
        }
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() != QThread::currentThread())
        QMetaObject::invokeMethod(app, run, Qt::BlockingQueuedConnection);
    else
        run(); // no event loop to hand the step to: it runs here
    return ok;
}

void TBackupRestoreThread::SetError(const QString& AProc, const QString& ANo, const QString& AMessage1,
                                    const QString& AMessage2)
{
    FErrInfomation.ErrResult = true;
    FErrInfomation.ErrProc = AProc;
    FErrInfomation.ErrNo = ANo;
    FErrInfomation.ErrMessage1 = AMessage1;
    FErrInfomation.ErrMessage2 = AMessage2;
}

void TBackupRestoreThread::Execute()
{
    FResult = false;
    FErrInfomation = TErrInfomation();
    FLogState = 0;
    FRaised.clear();
    bool ok = true;
    switch (ProcType) {
    case 0:
        if (Inf_UseMyNumberKbn == 0)
            MyNumberLogAdd = false;
        else if (Inf_UseMyNumberKbn == 1) {
            ok = Synchronize([this] { MyNumberBackupStep(); });
            if (ok && !FResult)
                break;
        }
        if (ok) {
            FResult = false;
            ok = Synchronize([this] { BackupStep(); });
        }
        break;
    case 1:
        ok = Synchronize([this] { MyNumberRestoreStep(); });
        if (ok && !FResult)
            break;
        if (ok) {
            FResult = false;
            ok = Synchronize([this] { RestoreStep(); });
        }
        break;
    case 2:
        ok = Synchronize([this] { CopyStep(); });
        break;
    case 3:
        RecvDataBaseName = DataBaseName;
        ok = Synchronize([this] { CopyStep(); });
        break;
    default:
        break;
    }
    if (!ok) {
        FResult = false;
        if (ProcType == 0)
            SetError(kBackupProc, QStringLiteral("100"), kBackupFailed, kBackupStopped + QStringLiteral("\r") + FRaised);
        else if (ProcType == 1)
            SetError(kRestoreProc, QStringLiteral("200"), kRestoreFailed,
                     kRestoreStopped + QStringLiteral("\r") + FRaised);
    }
    FErrInfomation.ErrResult = !FResult;
    FTerminated.store(true, std::memory_order_release);
}

TBackupRestoreThread::DbKind TBackupRestoreThread::WhichDatabase() const
{
    if (DataBaseName.contains(PrdDataDefFile, Qt::CaseInsensitive))
        return DbKind::System;
    if (DataBaseName.contains(PrdDataFile, Qt::CaseInsensitive))
        return DbKind::DataSet;
    return DbKind::None;
}

bool TBackupRestoreThread::IsLocalServer() const
{
    return ServerName.isEmpty() || ServerName == QStringLiteral("127.0.0.1");
}

void TBackupRestoreThread::MyNumberBackupStep()
{
    FResult = true;
    if (!MyNumberKakunin) {
        FLogState = 6;
        return;
    }
    if (SystemDef.OPMyNumberAdm) {
        TMessage2InfoRec info;
        pcInitMessage2Info(3, info);
        info.DlgButtons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
        info.Caption[0].Text = QStringLiteral(u"保存データにマイナンバー情報を含めますか？");
        if (fnShowMessage2(info) == Message2ButtonResult(TMsgDlgBtn::mbYes)) {
            FLogState = 6;
            TMyNumberIO io;
            io.GetMyNumberInfo(ServerName, DataBaseName, SenderName, QString());
            if (!confirmMyNumberPassword(io.MyNumberPassword())) {
                FResult = false;
                SetError(kBackupProc, QStringLiteral("100"), kBackupStopped, QString());
            }
        } else {
            MyNumberClear = true;
        }
    } else {
        TMessage2InfoRec info;
        pcInitMessage2Info(2, info);
        info.Caption[0].Text = QStringLiteral(u"保存データにマイナンバー情報は含まれません。");
        fnShowMessage2(info);
        MyNumberClear = true;
    }
}

void TBackupRestoreThread::MyNumberRestoreStep()
{
    FResult = true;
    // Personal numbers belong to data sets only.
    if (WhichDatabase() != DbKind::DataSet)
        return;
    TMyNumberIO io;
    io.GetMyNumberInfo(ServerName, DataBaseName, SenderName, QString());
    if (io.MyNumberUseKbn() == 1 && Inf_UseMyNumberKbn == 0) {
        FResult = false;
        SetError(kRestoreProc, QStringLiteral("200"), kManagedTarget, kRestoreStopped);
        return;
    }
    if (Inf_UseMyNumberKbn == 1)
        FLogState = 7;
}

QString TBackupRestoreThread::ServerWorkFile() const
{
    return fnIncludeDelimiter(SystemDef.SERVER_TEMP) + QFileInfo(FileName).completeBaseName() + QLatin1Char('.')
           + QString::number(SystemDef.OPCODE);
}

QString TBackupRestoreThread::TransferKey() const
{
    return QStringLiteral("VSZ_%1").arg(SystemDef.OPCODE);
}

bool TBackupRestoreThread::BackupThroughFileTrans()
{
    TDM& dm = *DM;
    if (!dm.AccDirectoryExists(SystemDef.SERVER_TEMP, AppConType))
        dm.AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
    const QString work = ServerWorkFile();
    const QString key = TransferKey();
    if (!dm.BackupFDB(0, ServerName, DataBaseName, work, true))
        return false;
    bool result = false;
    fb::Transaction& tr = dm.IBTransFileMan;
    try {
        fb::TransactionGuard guard(tr);
        fb::Sql sql(&dm.IBFileMan, &tr);
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES('") + key
                   + QStringLiteral("',SP_FILETOBLOB('") + sqlLiteral(work) + QStringLiteral("'))"));
        sql.execute();
        tr.commitRetaining();
        sql.setSql(QStringLiteral("SELECT CONTENT_ID,CONTENT FROM FILETRANS WHERE CONTENT_ID='") + key
                   + QStringLiteral("'"));
        sql.execQuery();
        if (!sql.eof()) {
            const QByteArray content = sql.fieldByName(QStringLiteral("CONTENT")).asBytes();
            result = !content.isEmpty();
            if (result) {
                // Written under a work name and put in place when complete: a failure
                // keeps the backup file that was there.
                QSaveFile out(FileName);
                if (!out.open(QIODevice::WriteOnly))
                    throw std::runtime_error(out.errorString().toStdString());
                for (qsizetype pos = 0; pos < content.size(); pos += 1024)
                    out.write(content.constData() + pos, std::min<qsizetype>(1024, content.size() - pos));
                if (!out.commit())
                    throw std::runtime_error(out.errorString().toStdString());
            }
        }
        sql.close();
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        guard.commit();
    } catch (const std::exception& e) {
        QString detail = kBackupStopped + QStringLiteral("\r[詳細]\r");
        if (const auto* fe = dynamic_cast<const fb::Error*>(&e))
            detail += QStringLiteral(u"IBエラー: %1").arg(fe->gdsCode()) + QStringLiteral("\r") + fe->text();
        else
            detail += QString::fromUtf8(e.what());
        SetError(kBackupProc, QStringLiteral("102"), kTransferFailed, detail);
        result = false;
    }
    // The work file holds the whole data set (personal numbers included): it does not
    // stay behind in the server's shared temporary folder.
    dm.AccDeleteFile(work, AppConType, false);
    return result;
}

bool TBackupRestoreThread::RestoreThroughFileTrans()
{
    TDM& dm = *DM;
    if (!dm.AccDirectoryExists(SystemDef.SERVER_TEMP, AppConType))
        dm.AccMakeDirectory(SystemDef.SERVER_TEMP, AppConType);
    const QString work = ServerWorkFile();
    const QString key = TransferKey();
    fb::Transaction& tr = dm.IBTransFileMan;
    try {
        QFile in(FileName);
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error(in.errorString().toStdString());
        const QByteArray content = in.readAll();
        in.close();
        fb::TransactionGuard guard(tr);
        fb::Sql sql(&dm.IBFileMan, &tr);
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO FILETRANS(CONTENT_ID,CONTENT) VALUES(:CONTENT_ID,:CONTENT)"));
        sql.paramByName(QStringLiteral("CONTENT_ID")).setString(key);
        sql.paramByName(QStringLiteral("CONTENT")).setBytes(content);
        sql.execute();
        tr.commitRetaining();
        sql.setSql(QStringLiteral("SELECT CONTENT_ID,SP_BLOBTOFILE('") + sqlLiteral(work)
                   + QStringLiteral("', CONTENT) AS CONTENT FROM FILETRANS WHERE CONTENT_ID='") + key
                   + QStringLiteral("'"));
        sql.execQuery();
        sql.close();
        sql.setSql(QStringLiteral("DELETE FROM FILETRANS WHERE CONTENT_ID='") + key + QStringLiteral("'"));
        sql.execute();
        guard.commit();
    } catch (const std::exception&) {
        SetError(kRestoreProc, QStringLiteral("203"), kTransferFailed, kRestoreStopped);
        dm.AccDeleteFile(work, AppConType, false);
        return false;
    }
    const bool result = dm.RestoreFDB(0, ServerName, DataBaseName, work, RestoreIndex);
    dm.AccDeleteFile(work, AppConType, false);
    return result;
}

bool TBackupRestoreThread::RunBackup()
{
    TDM& dm = *DM;
    if (ToolType == brttIBComp) {
        if (IsLocalServer())
            return dm.BackupFDB(3, QString(), DataBaseName, FileName, false);
        return dm.BackupFDB(0, ServerName, DataBaseName, FileName, true);
    }
    struct Disconnect {
        ~Disconnect()
        {
            try {
                if (DM->IBFileMan.connected())
                    DM->IBFileMan.disconnect();
            } catch (const std::exception&) {
            }
        }
    } disconnect;
    if (dm.fnAccFileManConnected(ServerName))
        return BackupThroughFileTrans();
    return dm.BackupFDB_GBak(0, ServerName, DataBaseName, FileName, true);
}

bool TBackupRestoreThread::RunRestore()
{
    TDM& dm = *DM;
    if (ToolType == brttIBComp) {
        if (IsLocalServer())
            return dm.RestoreFDB(3, QString(), DataBaseName, FileName, RestoreIndex);
        return dm.RestoreFDB(0, ServerName, DataBaseName, FileName, RestoreIndex);
    }
    struct Disconnect {
        ~Disconnect()
        {
            try {
                if (DM->IBFileMan.connected())
                    DM->IBFileMan.disconnect();
            } catch (const std::exception&) {
            }
        }
    } disconnect;
    if (dm.fnAccFileManConnected(ServerName))
        return RestoreThroughFileTrans();
    return dm.RestoreFDB_GBak(0, ServerName, DataBaseName, FileName, RestoreIndex);
}

void TBackupRestoreThread::BackupStep()
{
    const DbKind kind = WhichDatabase();
    if (kind == DbKind::None) {
        SetError(kBackupProc, QStringLiteral("101"), kNotOurData, kBackupStopped);
        return;
    }
    TMyNumberIO io;
    std::unique_ptr<PasteBack> pasteBack;
    if (kind == DbKind::DataSet) {
        if (MyNumberLogAdd && FLogState == 6) {
            TMyNumberLogRec rec;
            io.InitLogRecord(rec, brlsHozon, SenderName);
            io.AddLog(rec, ServerName, DataBaseName);
        }
        if (MyNumberClear) {
            // A backup that was to leave the personal numbers out is not taken with them in
            // it: when they cannot be taken out of the data set, there is no backup.
            if (!io.GetMyNumberInfo(ServerName, DataBaseName, SenderName + QStringLiteral(u"＞データ保存"),
                                    QStringLiteral("MYNUMBER_CLEAR"))) {
                FResult = false;
                SetError(kBackupProc, QStringLiteral("100"), kBackupFailed, kBackupStopped);
                return;
            }
            Inf_UseMyNumberKbn = 0;
            pasteBack = std::make_unique<PasteBack>(io, ServerName, DataBaseName);
        }
    }
    FResult = RunBackup();
    if (FResult && AddZaimuInf)
        AddZaimuInfToBackupFile(FileName);
    if (!FResult && !FErrInfomation.ErrResult)
        SetError(kBackupProc, QStringLiteral("100"), kBackupFailed, kBackupStopped);
    if (pasteBack) {
        pasteBack->Run();
        Inf_UseMyNumberKbn = io.MyNumberUseKbn();
    }
}

void TBackupRestoreThread::RestoreStep()
{
    const DbKind kind = WhichDatabase();
    if (kind == DbKind::None) {
        SetError(kRestoreProc, QStringLiteral("201"), kNotOurData, kRestoreStopped);
        return;
    }
    if (DM->AccDatInConnection(kind == DbKind::System ? 0 : 1, ServerName, QFileInfo(DataBaseName).path(), false)) {
        SetError(kRestoreProc, QStringLiteral("202"), kInUse, kRestoreStopped);
        return;
    }
    TMyNumberIO io;
    const bool logged = kind == DbKind::DataSet && FLogState == 7;
    if (logged)
        io.ExecuteLog(ServerName, DataBaseName);
    FResult = RunRestore();
    if (!FResult && !FErrInfomation.ErrResult)
        SetError(kRestoreProc, QStringLiteral("200"), kRestoreFailed, kRestoreStopped);
    if (FResult && logged) {
        if (SenderName.isEmpty())
            SenderName = AppInfo.AppTitle;
        if (MyNumberLogAdd) {
            TMyNumberLogRec rec;
            io.InitLogRecord(rec, brlsFukugen, SenderName);
            io.AddLog(rec, ServerName, DataBaseName);
        }
        io.MergeLog(ServerName, DataBaseName);
    }
}

void TBackupRestoreThread::CopyStep()
{
    TDM& dm = *DM;
    if (ToolType == brttGBak) {
        FResult = dm.BackupFDB_GBak(0, ServerName, DataBaseName, FileName, true)
                  && dm.RestoreFDB_GBak(0, ServerName, RecvDataBaseName, FileName, RestoreIndex);
    } else if (IsLocalServer()) {
        FResult = dm.BackupFDB(3, QString(), DataBaseName, FileName, false)
                  && dm.RestoreFDB(3, QString(), RecvDataBaseName, FileName, RestoreIndex);
    } else {
        FResult = dm.BackupFDB(0, ServerName, DataBaseName, FileName, true)
                  && dm.RestoreFDB(0, ServerName, RecvDataBaseName, FileName, RestoreIndex);
    }
}

void TBackupRestoreThread::ZaimuInfClear()
{
    Inf_Shougou.clear();
    Inf_Kishu.clear();
    Inf_Kimatu.clear();
    Inf_SiwakeCnt = 0;
    Inf_TotalSiwakeCnt = 0;
    Inf_DataVersion.clear();
    Inf_GassanKbn = 0;
    Inf_UseMyNumberKbn = 0;
}

void TBackupRestoreThread::AddZaimuInfToBackupFile(const QString& ABackupFile)
{
    if (Inf_Shougou.isEmpty())
        return;
    const QString crlf = QStringLiteral("\r\n");
    QString text = kMarker + crlf;
    text += QStringLiteral("SHOUGOU=") + Inf_Shougou + crlf;
    text += QStringLiteral("KISHU=") + Inf_Kishu + crlf;
    text += QStringLiteral("KIMATU=") + Inf_Kimatu + crlf;
    text += QStringLiteral("SIWAKE=") + QString::number(Inf_SiwakeCnt) + crlf;
    text += QStringLiteral("TOTALSIWAKE=") + QString::number(Inf_TotalSiwakeCnt) + crlf;
    text += QStringLiteral("DATAVARSION=") + Inf_DataVersion + crlf;
    text += QStringLiteral("GASSAN=") + QString::number(Inf_GassanKbn) + crlf;
    text += QStringLiteral("USEMYNUMBER=") + QString::number(Inf_UseMyNumberKbn) + crlf;
    pcAppendTextToFile(ABackupFile, text);
}

int TBackupRestoreThread::GetZaimuInfFromBackupFile(const QString& ABackupFile)
{
    return GetZaimuInfFromBackupFile(ABackupFile, false);
}

int TBackupRestoreThread::GetZaimuInfFromBackupFile(const QString& ABackupFile, bool AFileUpdateFlg)
{
    ZaimuInfClear();
    QString trailer;
    try {
        if (!fnReadFileTrailer(ABackupFile, kMarker, trailer, AFileUpdateFlg))
            return 0;
    } catch (const std::exception&) {
        return 0; // a file that cannot be read has no trailer to give
    }
    trailer.truncate(kTrailerMaxUnits);
    QHash<QString, QString> values;
    for (const QString& line : trailer.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !values.contains(line.left(eq)))
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    auto number = [&](const char* key) { return values.value(QString::fromLatin1(key)).trimmed().toInt(); };
    Inf_Shougou = values.value(QStringLiteral("SHOUGOU"));
    Inf_Kishu = values.value(QStringLiteral("KISHU"));
    Inf_Kimatu = values.value(QStringLiteral("KIMATU"));
    Inf_SiwakeCnt = number("SIWAKE");
    Inf_TotalSiwakeCnt = number("TOTALSIWAKE");
    Inf_DataVersion = values.value(QStringLiteral("DATAVARSION"));
    Inf_GassanKbn = number("GASSAN");
    Inf_UseMyNumberKbn = number("USEMYNUMBER");
    return Inf_Shougou.isEmpty() ? 0 : 1;
}
