// The data-list controller: shared copies (received into a local data area and sent
// back) and the conversions between a local folder and the shared folder of a data set.
#include "datasets/lists/DataSentakuListCtl.h"

#include "common/FileOperations.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/TransactionOrReport.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "datasets/lists/DataListParts.h"
#include "platform/DriveTable.h"
#include "platform/MessageSink.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTagPrefix = QStringLiteral("TDataSentakuListCtl.");
const QString& kAkiRyoiki = dlparts::emptyAreaName();
const QString& kAtarashiiRyoiki = dlparts::newAreaName();
const QString kTitle = QStringLiteral(u"選択データの状態");
const QString kInUse = QStringLiteral(u"共有データは現在使用されています。");
const QString kDamaged =
    QStringLiteral(u"共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
                   u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
const QString kUnreachable = QStringLiteral(u"共有サーバーが起動していない、接続が切断されている または "
                                            u"共有サーバー上のデータ領域が削除された可能性があります。");

const QString kIniUnreadable =
    QStringLiteral(u"共有サーバー上のデータ情報ファイルを読み込むことが出来ないため、共有データの保管を中止します。");
const QString kReplaceHeldAsk = QStringLiteral(
    u"このコンピュータのデータは共有取得中で、共有保管されていない変更を含んでいる可能性があります。\r"
    u"受信すると、このコンピュータのデータは共有サーバー上のデータに置き換えられ、その変更は失われます。\r"
    u"共有データを受信してよろしいですか？");
const QString kReplaceHeldRefused =
    QStringLiteral(u"このコンピュータのデータは共有取得中で、共有保管されていない変更を含んでいる可能性があるため、"
                   u"共有データの受信を中止します。");

// The pause after each shared child folder removed by a send.
constexpr unsigned long kDeletePauseMs = 500;

bool isConsolidated(const TDataListRec& AData) { return AData.GassanDataKbn == 1 || AData.GassanDataKbn == 2; }

bool isEmptyAreaName(const QString& AName) { return AName == kAkiRyoiki || AName == kAtarashiiRyoiki; }

// The sub-folders (full paths) of a folder in name order, so that children are numbered
// the same on every machine.
QStringList subFolders(const QString& APath)
{
    QStringList paths;
    pcGetSubDirList(APath, 0, paths);
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return paths;
}

// True when the per-data ini of a shared folder is there but cannot be read (no right to
// read it, something else in its place, an error of the drive). A missing ini is not such
// a case: a send makes it anew. A send must not begin over an ini it cannot read, since
// it could not put that ini back after a failed copy.
bool sharedIniUnreadable(const QString& ADataPath)
{
    const std::optional<QString> local = platform::toLocalPath(fnDataIniFileName(ADataPath));
    if (!local)
        return false; // the drive is gone: the send reports that itself
    const QByteArray path = QFile::encodeName(*local);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    if (!S_ISREG(st.st_mode))
        return true;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    char byte;
    const bool readable = ::read(fd, &byte, 1) >= 0;
    ::close(fd);
    return !readable;
}

// The message form of the shared copies: a red main caption over black lines, OK only
// unless other buttons are given (the first the default unless another is); the answer.
int showStateMessage(const QString& AMainCaption, const QStringList& ALines, const QString& ATag,
                     const std::vector<int>& AButtons = {platform::MbOk}, int ADefault = platform::MbNone)
{
    if (QObject* progress = SystemDef.AnimeDialog; progress && progress->property("visible").toBool())
        QMetaObject::invokeMethod(progress, "hide");
    platform::MessageRequest request;
    request.kind = AButtons.size() > 1 ? platform::MessageKind::Confirmation : platform::MessageKind::Warning;
    request.caption = kTitle;
    for (const QString& line : AMainCaption.split(QLatin1Char('\r')))
        request.lines.push_back({line, 0x0000FF, {}}); // red
    for (const QString& line : ALines)
        request.lines.push_back({line, 0, {}});
    QStringList all;
    for (const platform::MessageLine& line : request.lines)
        all << line.text;
    request.text = all.join(QLatin1Char('\r'));
    request.buttons = AButtons;
    request.defaultButton = ADefault;
    if (ADefault != platform::MbNone)
        request.escapeResult = ADefault;
    request.tag = ATag;
    return platform::messageSink().show(request);
}

// The share state of a data set's per-data ini put to AStatus, errors left aside (used to
// put marks back after a failure, when the failure itself is what the caller hears of).
void setShareQuietly(TDataInfomation& AInfo, const QString& APath, TBrKyoyuStatus AStatus)
{
    try {
        AInfo.SetKyouyuState(APath, AStatus);
    } catch (const std::exception&) {
    }
}

void writeShareQuietly(TDataInfomation& AInfo, const QString& APath, TBrKyoyuStatus AStatus)
{
    try {
        AInfo.WriteIniFileKyoyuDataStatus(APath, AStatus);
    } catch (const std::exception&) {
    }
}

} // namespace

void TDataSentakuListCtl::showKyoyuMessage(const QString& AMainCaption, const QString& AKyoyuPath,
                                           const TDataInfomationRec& AInfo)
{
    QStringList lines{QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + AKyoyuPath, QString(),
                      QStringLiteral(u"【オペレータ】")};
    if (AInfo.KyoyuOpCode > 0) {
        const int groupBase = rtl::checkedMul(SystemDef.GROUPID, 10000);
        const int number = groupBase == 0 ? AInfo.KyoyuOpCode : AInfo.KyoyuOpCode % groupBase;
        lines << QStringLiteral(u"　%1").arg(number);
    }
    lines << QString() << QStringLiteral(u"【オペレータ名】") << QStringLiteral(u"　") + AInfo.KyoyuOpName;
    showStateMessage(AMainCaption, lines, kTagPrefix + QStringLiteral("DataDownLoad"));
}

void TDataSentakuListCtl::showUnreachable(const QString& AKyoyuPath)
{
    showStateMessage(kUnreachable, {QStringLiteral(u"【共有データパス】"), AKyoyuPath},
                     kTagPrefix + QStringLiteral("DataDownLoad"));
}

// A local copy that this workstation holds (its row or its ini says taken here) may hold
// work that has not been sent: a receive replaces it only when the operator agrees, and a
// silent receive, which cannot ask, leaves it as it is and says why.
bool TDataSentakuListCtl::mayReplaceLocal(const TDataSentakuRec& AData, int ASilent)
{
    const TDataListRec& main = AData.Data;
    TDataInfomation info;
    info.AppType = FAppType;
    auto heldHere = [&](const QString& ALocal) {
        if (!dlparts::holdsDataSet(ALocal))
            return false;
        TDataInfomationRec local;
        try {
            info.ReadIniFile(ALocal, local);
        } catch (const std::exception&) {
            return true; // an ini that cannot be read says nothing is safe to replace
        }
        return info.IsKyoyuHeldHere(ALocal, local);
    };
    bool held = main.KyoyuLock == 1 && dlparts::holdsDataSet(main.LocalPath);
    held = held || heldHere(main.LocalPath);
    for (const TDataListRec& child : AData.ChildData)
        held = held || heldHere(child.LocalPath);
    if (!held)
        return true;
    if (ASilent == 1) {
        showStateMessage(kReplaceHeldRefused, {QStringLiteral(u"【データフォルダ】"), main.LocalPath},
                         kTagPrefix + QStringLiteral("DataDownLoad"));
        return false;
    }
    return showStateMessage(kReplaceHeldAsk, {QStringLiteral(u"【データフォルダ】"), main.LocalPath},
                            kTagPrefix + QStringLiteral("DataDownLoad"), {platform::MbYes, platform::MbNo},
                            platform::MbNo) == platform::MbYes;
}

// --- Receive ----------------------------------------------------------------------------------

int TDataSentakuListCtl::DataDownLoad(TDataSentakuRec& AData, int ASilent)
{
    TDataListRec& main = AData.Data;
    if (main.DataPath.isEmpty() || main.LocalPath.isEmpty())
        return 0;
    if (!mayReplaceLocal(AData, ASilent))
        return 0;
    TDataInfomation info;
    info.AppType = FAppType;

    TDataInfomationRec shared;
    bool read = false;
    try {
        read = info.ReadIniFile(main.DataPath, shared) != 0;
    } catch (const std::exception&) {
        // An ini that cannot be read is a shared copy that cannot be reached.
        TDataInfomation::InitRecord(shared);
    }
    if (!read && !isEmptyAreaName(main.DataListName)) {
        if (ASilent != 1)
            showUnreachable(main.DataPath);
        return 0;
    }
    bool damaged = shared.Status == brdsHason;

    // The row shows the shared copy as it is now.
    const QString fallbackName = main.DataListName.isEmpty() ? kAkiRyoiki : main.DataListName;
    if (shared.Shougou.isEmpty())
        shared.Shougou = fallbackName;
    if (shared.DataListName.isEmpty())
        shared.DataListName = fallbackName;
    main.DataListName = shared.DataListName;
    main.Display_DataListName = shared.DataListName;
    main.UpdateLock = shared.UpdateLock;
    main.ReadOnly = shared.ReadOnly;
    main.GassanDataKbn = shared.GassanDataKbn;
    DataInfoRecToDataListRec(shared, main);
    main.KyoyuLock = 0;
    UpdateDataListRecord(main, 0, true);
    DeleteDataListChildRecord(main, true);

    if (!damaged && isConsolidated(main)) {
        AData.ChildData.clear();
        for (const QString& folder : subFolders(main.DataPath)) {
            if (!dlparts::holdsDataSet(folder))
                continue;
            TDataInfomationRec childInfo;
            info.ReadIniFile(folder, childInfo);
            if (childInfo.Status == brdsHason)
                damaged = true;
            TDataListRec child;
            InitDataListRecord(child, folder);
            child.Rec = main.Rec;
            child.RowNo = static_cast<int>(AData.ChildData.size()) + 1;
            child.NetDrive = main.NetDrive;
            child.UpdateLock = main.UpdateLock;
            child.ReadOnly = main.ReadOnly;
            child.GassanDataKbn = 10;
            DataInfoRecToDataListRec(childInfo, child);
            child.KyoyuLock = 0;
            UpdateDataListRecord(child, 0, true);
            AData.ChildData.push_back(child);
        }
        AData.ChildDataCnt = static_cast<int>(AData.ChildData.size());
    }
    if (damaged) {
        showKyoyuMessage(kDamaged, main.DataPath, shared);
        return -1;
    }

    const int result = info.DataDownLoad(main.DataPath, main.LocalPath, ASilent);
    if (result == 0) {
        setShareQuietly(info, main.DataPath, brksNone);
        return 0;
    }
    if (result == -1)
        showKyoyuMessage(kInUse, main.DataPath, info.DataInfoRec);
    main.KyoyuLock = result == 1 ? 1 : 0;
    UpdateDataListRecord(main, 0, true);

    if (isConsolidated(main) && !receiveChildren(AData, result, ASilent))
        return result == 1 ? 0 : result;
    return result;
}

// Receives the children after their parent. A child that cannot be received fails the
// whole receive: a set whose children are partly old must not be taken, since sending it
// back would replace the newer shared children by the old local ones. The parent (and the
// children taken so far) are then released again.
bool TDataSentakuListCtl::receiveChildren(TDataSentakuRec& AData, int AMainResult, int ASilent)
{
    TDataListRec& main = AData.Data;
    TDataInfomation info;
    info.AppType = FAppType;
    QStringList received;
    for (std::size_t i = 0; i < AData.ChildData.size(); ++i) {
        TDataListRec& child = AData.ChildData[i];
        if (!dlparts::holdsDataSet(child.DataPath))
            continue;
        int r = 0;
        try {
            r = info.DataDownLoad(child.DataPath, child.LocalPath, 1);
        } catch (const std::exception&) {
            r = 0;
        }
        if (r == 0) {
            if (AMainResult == 1)
                releaseReceived(AData, i);
            if (ASilent != 1)
                showUnreachable(child.DataPath);
            return false;
        }
        child.KyoyuLock = main.KyoyuLock;
        UpdateDataListRecord(child, 0, true);
        received << child.LocalPath;
    }
    // Local child folders the shared data set no longer has.
    for (const QString& folder : subFolders(main.LocalPath))
        if (dlparts::holdsDataSet(folder) && !received.contains(folder))
            fnShellDeleteDir(folder, 3, false, true);
    return true;
}

void TDataSentakuListCtl::releaseReceived(TDataSentakuRec& AData, std::size_t AChildCount)
{
    TDataInfomation info;
    info.AppType = FAppType;
    TDataListRec& main = AData.Data;
    for (std::size_t i = 0; i < AChildCount && i < AData.ChildData.size(); ++i) {
        TDataListRec& child = AData.ChildData[i];
        if (child.KyoyuLock != 1)
            continue;
        writeShareQuietly(info, child.LocalPath, brksNone);
        child.KyoyuLock = 0;
        UpdateDataListRecord(child, 0, true);
        setShareQuietly(info, child.DataPath, brksNone);
    }
    // The local marks go first: cut short, the shared copy still says taken.
    writeShareQuietly(info, main.LocalPath, brksNone);
    main.KyoyuLock = 0;
    UpdateDataListRecord(main, 0, true);
    setShareQuietly(info, main.DataPath, brksNone);
}

// --- Send back --------------------------------------------------------------------------------

int TDataSentakuListCtl::DataUpLoad(TDataSentakuRec& AData, int ASilent)
{
    Q_UNUSED(ASilent) // a refusal is told whatever the flag: the operator must learn why
                      // the data set stays taken
    TDataListRec& main = AData.Data;
    if (main.DataPath.isEmpty() || main.LocalPath.isEmpty())
        return 0;
    TDataInfomation info;
    info.AppType = FAppType;

    std::vector<std::size_t> children;
    if (isConsolidated(main))
        for (std::size_t i = 0; i < AData.ChildData.size(); ++i)
            if (dlparts::holdsDataSet(AData.ChildData[i].LocalPath))
                children.push_back(i);

    // Nothing is sent while an ini of the shared side cannot be read.
    QStringList targets{main.DataPath};
    for (const std::size_t i : children)
        targets << AData.ChildData[i].DataPath;
    for (const QString& target : targets)
        if (sharedIniUnreadable(target)) {
            showStateMessage(kIniUnreadable, {QStringLiteral(u"【共有データパス】"), target},
                             kTagPrefix + QStringLiteral("DataUpLoad"));
            return 0;
        }
    // Nor into a share that is not there or not the one this operator took the data set
    // from, nor over a database another program has open.
    auto refused = [&](const QString& AShared, const QString& ALocal, bool AMayMake) {
        const TKyoyuSendCheck check = info.CheckUpLoad(AShared, ALocal, AMayMake);
        if (check == TKyoyuSendCheck::Ok)
            return false;
        const QString text = TDataInfomation::KyoyuSendRefusal(check);
        if (check == TKyoyuSendCheck::NotHeld)
            showKyoyuMessage(text, AShared, info.DataInfoRec);
        else
            showStateMessage(
                text, {QStringLiteral(u"【共有データパス】"), AShared, QStringLiteral(u"【データフォルダ】"), ALocal},
                kTagPrefix + QStringLiteral("DataUpLoad"));
        return true;
    };
    if (refused(main.DataPath, main.LocalPath, false))
        return 0;
    for (const std::size_t i : children)
        if (refused(AData.ChildData[i].DataPath, AData.ChildData[i].LocalPath, true))
            return 0;

    // The files: the children, then the parent, each whole or not at all. Until the marks
    // below the data set stays taken on both sides, so a send that fails or is cut short
    // part way is completed by sending again.
    for (const std::size_t i : children)
        if (!info.SendFiles(AData.ChildData[i].DataPath, AData.ChildData[i].LocalPath, true))
            return 0;
    if (!info.SendFiles(main.DataPath, main.LocalPath, false))
        return 0;
    // Shared child folders that the local copy no longer has go, while it is still taken.
    QStringList sentFolders;
    for (const std::size_t i : children)
        sentFolders << AData.ChildData[i].DataPath;
    for (const QString& folder : subFolders(main.DataPath)) {
        if (!dlparts::holdsDataSet(folder) || sentFolders.contains(folder))
            continue;
        fnShellDeleteDir(folder, 3, false, false);
        QThread::msleep(kDeletePauseMs);
    }

    // The marks: the local copy and its rows first, the shared copy last, so that a send
    // cut short between them leaves the share taken by this operator here (who may take it
    // again) and never free while the local copy still says taken.
    for (const std::size_t i : children)
        info.MarkLocalReturned(AData.ChildData[i].LocalPath);
    info.MarkLocalReturned(main.LocalPath);
    main.KyoyuLock = 0;
    UpdateDataListRecord(main, 0, true);
    for (const std::size_t i : children) {
        TDataListRec& child = AData.ChildData[i];
        child.KyoyuLock = 0;
        UpdateDataListRecord(child, 0, true);
    }
    for (const std::size_t i : children)
        info.MarkSharedReturned(AData.ChildData[i].DataPath);
    info.MarkSharedReturned(main.DataPath);
    return 1;
}

// --- Path conversions --------------------------------------------------------------------------

bool TDataSentakuListCtl::ConvLocalPathToSharePath(const QString& ALocalPath, QString& AKyoyuPath, int& ANetDrive,
                                                   int& AKyoyuLock)
{
    if (FDataListMode == brdlKyoyuList)
        return true;
    AKyoyuPath = ALocalPath;
    ANetDrive = 0;
    AKyoyuLock = 0;
    if (fnTrimWide(ALocalPath).isEmpty())
        return false;
    if (FAppType != bratSA)
        return true;
    try {
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM DATALIST\n"
                                "WHERE (GROUPID=:GROUPID1) AND (UPPER(PASNAME)=:PASNAME1)\n"
                                "UNION\n"
                                "SELECT COUNT(REC) AS RECCNT FROM CHILD_DATALIST\n"
                                "WHERE (GROUPID=:GROUPID2) AND (UPPER(PASNAME)=:PASNAME2)"));
        for (const char* g : {"GROUPID1", "GROUPID2"})
            q.paramByName(QLatin1String(g)).setInteger(SystemDef.GROUPID);
        for (const char* p : {"PASNAME1", "PASNAME2"})
            q.paramByName(QLatin1String(p)).setString(rtl::upperCase(ALocalPath));
        q.execQuery();
        int registered = 0;
        while (!q.eof()) {
            registered = rtl::checkedAdd(registered, q.fieldByName(QStringLiteral("RECCNT")).asInteger());
            q.next();
        }
        q.close();
        if (registered == 0 && !dlparts::onNetworkDrive(ALocalPath)) {
            // A local copy: its area (and child folder) name the shared data set.
            QString dirName, childDirName;
            LocalPathToDataDirName(ALocalPath, dirName, childDirName);
            q.setSql(QStringLiteral("SELECT REC,PASNAME,NETDRIVE,KYOYULOCK FROM DATALIST\n"
                                    "WHERE REC=:REC AND GROUPID=:GROUPID"));
            q.paramByName(QStringLiteral("REC")).setInteger(rtl::strToIntDef(dirName, 0));
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            q.execQuery();
            while (!q.eof()) {
                AKyoyuPath = q.fieldByName(QStringLiteral("PASNAME")).asString();
                if (!childDirName.isEmpty())
                    AKyoyuPath = dlparts::joinPath(AKyoyuPath, childDirName);
                ANetDrive = q.fieldByName(QStringLiteral("NETDRIVE")).asInteger();
                AKyoyuLock = q.fieldByName(QStringLiteral("KYOYULOCK")).asInteger();
                q.next();
            }
            q.close();
        }
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        pcReportFailure(e, kTagPrefix + QStringLiteral("ConvLocalPathToSharePath"), QString());
        return false;
    }
}

bool TDataSentakuListCtl::GetLocalPathToData(const QString& ALocalPath, TDataListRec& AData)
{
    if (FDataListMode == brdlKyoyuList)
        return true;
    AData.DataPath = ALocalPath;
    if (fnTrimWide(ALocalPath).isEmpty())
        return false;
    if (FAppType != bratSA)
        return true;
    const bool child = AData.GassanDataKbn > 2;
    const QString table = child ? QStringLiteral("CHILD_DATALIST") : QStringLiteral("DATALIST");
    try {
        // Only reads: a transaction it starts is read-only and writes no page.
        const fb::ReadOnlyStarts lookUp(defTransaction());
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        q.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM ") + table +
                 QStringLiteral("\nWHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)"));
        q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        q.paramByName(QStringLiteral("PASNAME")).setString(rtl::upperCase(ALocalPath));
        q.execQuery();
        const int count = q.eof() ? 0 : q.fieldByName(QStringLiteral("RECCNT")).asInteger();
        q.close();
        if (count == 0 && !dlparts::onNetworkDrive(ALocalPath)) {
            // A local copy: its folder names (the area's, then the child's) lead to the
            // data path of the area's row.
            const QString lastName = dlparts::lastFolderName(ALocalPath);
            const QString parent = dlparts::parentFolder(ALocalPath);
            const int rec = child ? (parent.isEmpty() ? 0 : rtl::strToIntDef(dlparts::lastFolderName(parent), 0))
                                  : rtl::strToIntDef(lastName, 0);
            q.setSql(QStringLiteral("SELECT PASNAME FROM ") + table +
                     QStringLiteral("\nWHERE (REC=:REC) AND (GROUPID=:GROUPID)"));
            q.paramByName(QStringLiteral("REC")).setInteger(rec);
            q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
            q.execQuery();
            while (!q.eof()) {
                const QString path = q.fieldByName(QStringLiteral("PASNAME")).asString();
                if (!child || dlparts::lastFolderName(path) == lastName) {
                    AData.DataPath = path;
                    QString local;
                    MakeLocalPath(AData, local);
                }
                q.next();
            }
            q.close();
        }
        tr.commit();
        return true;
    } catch (const std::exception& e) {
        pcReportFailure(e, kTagPrefix + QStringLiteral("GetLocalPathToData"), QString());
        return false;
    }
}

bool TDataSentakuListCtl::GetLocalPathToDataListRec(const QString& ALocalPath, TDataSentakuRec& ADataList)
{
    ADataList = TDataSentakuRec();
    TDataListRec& main = ADataList.Data;
    InitDataListRecord(main, QString());
    main.LocalPath = ALocalPath;
    ConvLocalPathToSharePath(ALocalPath, main.DataPath, main.NetDrive, main.KyoyuLock);
    int rec = 0;
    if (FAppType == bratSA) {
        QString dirName, childDirName;
        LocalPathToDataDirName(ALocalPath, dirName, childDirName);
        rec = rtl::strToIntDef(dirName, 0);
    } else {
        rec = GetRecNo(ALocalPath);
    }
    if (rec == 0)
        rec = GetRecNo(ALocalPath);
    if (rec >= 1) {
        main.Rec = rec;
        GetDataListRecord(brrkRec, main, false);
        GetDataListChildRecord(ADataList, false);
        return true;
    }
    InitDataListRecord(main, QString());
    return false;
}

void TDataSentakuListCtl::GetSharePathToLocalPath(const QString& AKyoyuPath, std::uint8_t AGassanDataKbn,
                                                  QString& ALocalPath)
{
    ALocalPath.clear();
    if (fnTrimWide(AKyoyuPath).isEmpty())
        return;
    TDataListRec row;
    InitDataListRecord(row, AKyoyuPath);
    // A child is received with its parent: the parent's area is looked up.
    const QString lookup = AGassanDataKbn == 10 ? dlparts::parentFolder(AKyoyuPath) : AKyoyuPath;
    int rec = 0;
    try {
        fb::TransactionGuard tr(defTransaction(), fb::EndRule::Commit);
        fb::Sql& q = sql1();
        q.setSql(QStringLiteral("SELECT REC FROM ") + FDataListTableNM +
                 QStringLiteral("\nWHERE (PASNAME=:PASNAME) AND (GROUPID=:GROUPID)\nORDER BY REC"));
        q.paramByName(QStringLiteral("PASNAME")).setString(lookup);
        q.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        q.execQuery();
        if (!q.eof())
            rec = q.fieldByName(QStringLiteral("REC")).asInteger();
        q.close();
        tr.commit();
    } catch (const std::exception&) {
    }
    if (rec == 0)
        return;
    row.Rec = rec;
    row.NetDrive = 1;
    row.DataPath = AKyoyuPath;
    row.GassanDataKbn = AGassanDataKbn;
    MakeLocalPath(row, ALocalPath);
}

void TDataSentakuListCtl::LocalPathToDataDirName(const QString& ALocalPath, QString& ADirName, QString& AChildDirName)
{
    if (!DM)
        throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
    DM->LocalPathToDataDirName(ALocalPath, ADirName, AChildDirName);
}

void TDataSentakuListCtl::LocalPathToDataListRecNo(const QString& ALocalPath, int& ARec)
{
    ARec = 0;
    if (fnTrimWide(ALocalPath).isEmpty())
        return;
    if (FAppType == bratSA) {
        QString dirName, childDirName;
        LocalPathToDataDirName(ALocalPath, dirName, childDirName);
        ARec = rtl::strToIntDef(dirName, 0);
        return;
    }
    TDataListRec row;
    InitDataListRecord(row, ALocalPath);
    GetDataListRecord(brrkPath, row, true);
    ARec = row.Rec;
}
