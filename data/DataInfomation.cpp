// The data-set information object: the record, the per-data ini, the reading of a data
// set's information for stand-alone and server installations, and the list-name and lock
// updates in the data set.
#include "data/DataInfomation.h"
#include "data/DataModuleSeams.h"

#include "common/AccReg.h"
#include "common/ComputerName.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/FileOperations.h"
#include "common/IniHelpers.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/Versions.h"
#include "data/DataModule.h"
#include "data/DataVersion.h"
#include "data/MojiBunkatu.h"
#include "platform/DriveTable.h"
#include "platform/IniFile.h"
#include "platform/OsError.h"
#include "platform/firebird/ReadOnlyStarts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <map>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using platform::IniFile;

const QString kDataSts = QStringLiteral("DATASTS");
const QString kDataInfo = QStringLiteral("DATAINFO");

const QString kLockInfoFailed = QStringLiteral(u"ロック情報の取得に失敗しました。");
const QString kBasicInfoFailed = QStringLiteral(u"基本情報の取得に失敗しました。\r(iniファイル)");
const QString kListNameFailed = QStringLiteral(u"データリスト名の更新に失敗しました。");
const QString kDataInfoFailed = QStringLiteral(u"データ情報の更新に失敗しました。");

// The dynamic-SQL error: the reading leaves it to its caller, who may be asking a data
// set of an older structure.
constexpr std::intptr_t kDsqlError = 335544569;

// A list name as it is stored: its first 40 characters (a surrogate pair counts once),
// trimmed of half- and full-width spaces.
QString cutListName(const QString& AName) { return fnTrimWide(fnPadRightWidth(AName, 40, false)); }

QString dateText(const QDate& d) { return rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), d, FixedFormatSettings); }

QString versionText(int AMajor, int AMinor, int ARevision)
{
    return QStringLiteral("%1.%2.%3").arg(AMajor).arg(AMinor).arg(ARevision);
}

// Values of the ini that are out of their range: the status and check-out state count as
// unknown (error), the other enumerations and the 8-bit kind take their default.
TBrDataStatus toStatus(int v) { return v >= brdsError && v <= brdsHason ? TBrDataStatus(v) : brdsError; }
TBrKyoyuStatus toKyoyuStatus(int v) { return v >= brksError && v <= brksExec ? TBrKyoyuStatus(v) : brksError; }
TBrCloudShare toCloudShare(int v) { return v == brcsUse ? brcsUse : brcsUnUse; }
std::uint8_t toByte(int v) { return v >= 0 && v <= 255 ? static_cast<std::uint8_t>(v) : 0; }

// The statuses of an operation that lives only as long as the program running it (a backup,
// a restore, a copy waiting for its paste). While one stands, that program holds a shared
// lock on the data folder; the kernel lets go of it when the program ends, also when it is
// killed, so a status nobody holds is what a program that is gone left behind.
bool heldWhileRunning(TBrDataStatus AStatus)
{
    return AStatus == brdsBack || AStatus == brdsRest || AStatus == brdsCopy;
}

struct TStatusHolds {
    std::mutex Lock;
    std::map<QString, int> Folders; // the local folder and the open file that holds it
};

TStatusHolds& statusHolds()
{
    static TStatusHolds holds;
    return holds;
}

QString holdKey(const QString& ALocalFolder) { return QDir::cleanPath(QFileInfo(ALocalFolder).absoluteFilePath()); }

void holdFolder(const QString& ALocalFolder)
{
    TStatusHolds& h = statusHolds();
    const std::lock_guard<std::mutex> guard(h.Lock);
    const QString key = holdKey(ALocalFolder);
    if (h.Folders.count(key))
        return;
    const int fd = ::open(QFile::encodeName(key).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    h.Folders.emplace(key, fd);
}

void releaseFolder(const QString& ALocalFolder)
{
    TStatusHolds& h = statusHolds();
    const std::lock_guard<std::mutex> guard(h.Lock);
    const auto it = h.Folders.find(holdKey(ALocalFolder));
    if (it == h.Folders.end())
        return;
    ::close(it->second);
    h.Folders.erase(it);
}

// Whether a running program (this one included) holds the folder for its operation. A
// folder whose lock cannot be tried (a file system without locks) counts as held: its
// status is left as it stands.
bool folderHeld(const QString& ALocalFolder)
{
    const int fd = ::open(QFile::encodeName(ALocalFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // lets go of the lock just taken
    return !free;
}

void readIni(const QString& AIniFile, TDataInfomationRec& r)
{
    IniFile ini;
    if (!ini.load(platform::requireLocalPath(AIniFile)))
        throw platform::OsError(fnIniUnreadableText(AIniFile), AIniFile);
    auto i = [&](const QString& section, const char* key, int def) {
        return ini.readInteger(section, QLatin1String(key), def);
    };
    auto s = [&](const QString& section, const char* key) { return ini.readString(section, QLatin1String(key)); };

    r.Status = toStatus(i(kDataSts, "STATUS", brdsNone));
    r.OpCode = i(kDataSts, "OPCODE", 0);
    r.OpName = s(kDataSts, "OPERATOR");
    r.KyoyuStatus = toKyoyuStatus(i(kDataSts, "SHARE_STATUS", brksNone));
    r.KyoyuOpCode = i(kDataSts, "SHARE_OPCODE", 0);
    r.KyoyuOpName = s(kDataSts, "SHARE_OPERATOR");
    r.UpdateLock = i(kDataSts, "UPDATE_LOCK", 0);
    r.ReadOnly = i(kDataSts, "READ_ONLY", 0);

    r.DataListName = s(kDataInfo, "DATALISTNAME");
    r.Code = s(kDataInfo, "CODE");
    r.DataKbn = i(kDataInfo, "DATAKBN", 0);
    r.CodeKbn = i(kDataInfo, "CODEKBN", 0);
    r.Shougou = s(kDataInfo, "SHOUGOU");
    r.Kana = s(kDataInfo, "KANA");
    r.Nendo = i(kDataInfo, "NENDO", 0);
    r.Kishu = s(kDataInfo, "KISHU");
    r.Kimatu = s(kDataInfo, "KIMATU");
    r.Tanto = i(kDataInfo, "TANTO", 0);
    r.SitenKanri = i(kDataInfo, "SITEN", 0);
    r.SitenCnt = i(kDataInfo, "SITENCNT", 0);
    r.BumonKanri = i(kDataInfo, "BUMON", 0);
    r.BumonCnt = i(kDataInfo, "BUMONCNT", 0);
    r.Siwake = i(kDataInfo, "SIWAKE", 0);
    r.TotalSiwake = i(kDataInfo, "TOTALSIWAKE", 0);
    TMojiBunkatu version;
    version.setDelimiter(QLatin1Char('.'));
    version.Execute(s(kDataInfo, "VERSION1"));
    r.VerMajor = rtl::strToIntDef(version.ItemGetter(0), 0);
    r.VerMinor = rtl::strToIntDef(version.ItemGetter(1), 0);
    r.VerRevision = rtl::strToIntDef(version.ItemGetter(2), 0);
    r.VerText = s(kDataInfo, "VERSION2");
    r.GassanDataKbn = toByte(i(kDataInfo, "GASSANKBN", 0));
    r.UseMyNumberKbn = i(kDataInfo, "USEMYNUMBER", 0);
    r.CloudShare = toCloudShare(i(kDataInfo, "CLOUD_SHARE", brcsUnUse));
    if (r.DataListName.isEmpty())
        r.DataListName = r.Shougou;
}

// A text value of the ini on one line: a line break inside a name would otherwise start a
// line of its own, which the next reading takes for a key or a section of its own (a
// company name could so set the status of its data set).
QString oneLine(QString AText)
{
    AText.replace(QLatin1String("\r\n"), QLatin1String(" "));
    AText.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return AText;
}

void writeStatusSection(IniFile& ini, const TDataInfomationRec& r)
{
    ini.eraseSection(kDataSts);
    ini.writeInteger(kDataSts, QStringLiteral("STATUS"), r.Status);
    if (r.OpCode != 0) {
        ini.writeInteger(kDataSts, QStringLiteral("OPCODE"), r.OpCode);
        ini.writeString(kDataSts, QStringLiteral("OPERATOR"), oneLine(r.OpName));
    }
    ini.writeInteger(kDataSts, QStringLiteral("SHARE_STATUS"), r.KyoyuStatus);
    if (r.KyoyuOpCode != 0) {
        ini.writeInteger(kDataSts, QStringLiteral("SHARE_OPCODE"), r.KyoyuOpCode);
        ini.writeString(kDataSts, QStringLiteral("SHARE_OPERATOR"), oneLine(r.KyoyuOpName));
    }
    ini.writeInteger(kDataSts, QStringLiteral("UPDATE_LOCK"), r.UpdateLock);
    ini.writeInteger(kDataSts, QStringLiteral("READ_ONLY"), r.ReadOnly);
}

void writeInfoSection(IniFile& ini, const TDataInfomationRec& r)
{
    ini.eraseSection(kDataInfo);
    auto s = [&](const char* key, const QString& v) { ini.writeString(kDataInfo, QLatin1String(key), oneLine(v)); };
    auto i = [&](const char* key, int v) { ini.writeInteger(kDataInfo, QLatin1String(key), v); };
    s("DATALISTNAME", r.DataListName);
    s("CODE", r.Code);
    i("DATAKBN", r.DataKbn);
    i("CODEKBN", r.CodeKbn);
    s("SHOUGOU", r.Shougou);
    s("KANA", r.Kana);
    i("NENDO", r.Nendo);
    s("KISHU", r.Kishu);
    s("KIMATU", r.Kimatu);
    i("TANTO", r.Tanto);
    i("SITEN", r.SitenKanri);
    i("SITENCNT", r.SitenCnt);
    i("BUMON", r.BumonKanri);
    i("BUMONCNT", r.BumonCnt);
    i("SIWAKE", r.Siwake);
    i("TOTALSIWAKE", r.TotalSiwake);
    s("VERSION1", versionText(r.VerMajor, r.VerMinor, r.VerRevision));
    s("VERSION2", r.VerText);
    i("GASSANKBN", r.GassanDataKbn);
    i("USEMYNUMBER", r.UseMyNumberKbn);
    i("CLOUD_SHARE", r.CloudShare);
}

// The failure report of the update operations: a database error to the reporter, any
// other in the error dialog with its text.
void reportUpdateFailure(const std::exception& e, const QString& ATag, const QString& AText)
{
    if (const auto* fe = dynamic_cast<const fb::Error*>(&e))
        pcFbErrorReport(*fe, ATag, AText, true);
    else
        pcShowErrorDetail(AText, platform::detailText(e));
}

} // namespace

// --- Helpers of the object's files ---------------------------------------------------------

TDM& TDataInfomation::requireDM()
{
    if (!DM)
        throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
    return *DM;
}

QString TDataInfomation::dataFileName(const QString& ADataPath) { return fnIncludeDelimiter(ADataPath) + PrdDataFile; }

QString TDataInfomation::dataFilePattern(const QString& ADataPath)
{
    const int dot = PrdDataFile.lastIndexOf(QLatin1Char('.'));
    return fnIncludeDelimiter(ADataPath) + (dot < 0 ? PrdDataFile : PrdDataFile.left(dot)) + QStringLiteral(".*");
}

bool TDataInfomation::localFileExists(const QString& APath)
{
    const auto local = platform::toLocalPath(APath);
    return local && QFileInfo(*local).isFile();
}

bool TDataInfomation::localFolderExists(const QString& APath)
{
    const auto local = platform::toLocalPath(APath);
    return local && QFileInfo(*local).isDir();
}

bool TDataInfomation::onMappedNetworkDrive(const QString& APath) { return fnGetUNCName(APath) != APath; }

bool TDataInfomation::accFileExists(const QString& AFilePath, TBrAppType AAppType)
{
    IAccFileTests* tests = installedAccFileTests();
    return tests ? tests->AccFileExists(AFilePath, AAppType) : requireDM().AccFileExists(AFilePath, AAppType);
}

QString fnDataIniFileName(const QString& ADataPath)
{
    const int dot = PrdDataFile.lastIndexOf(QLatin1Char('.'));
    return fnIncludeDelimiter(ADataPath) + (dot < 0 ? PrdDataFile : PrdDataFile.left(dot)) + QStringLiteral(".ini");
}

void installDataInfomation()
{
    setDataInfomationFactory([] { return std::make_unique<TDataInfomation>(); });
}

// --- The object --------------------------------------------------------------------------

TDataInfomation::TDataInfomation()
{
    AppType = bratSA;
    FSeihinVersionList.Execute(brstAsc);
}

TDataInfomation::~TDataInfomation() = default;

void TDataInfomation::InitRecord(TDataInfomationRec& ADataInfoRec) { ADataInfoRec = TDataInfomationRec(); }

QString TDataInfomation::GetSeihinText(int AMajor, int AMinor) const
{
    const QString version = QStringLiteral("%1.%2").arg(AMajor).arg(AMinor);
    for (int i = 0; i < FSeihinVersionList.ItemCount(); ++i)
        if (FSeihinVersionList.ItemGetterVersion(i) == version)
            return FSeihinVersionList.ItemGetterSeihin(i);
    return version;
}

bool TDataInfomation::iniWritable(const QString& ADataPath) const
{
    return AppType == bratSA && !rtl::trim(ADataPath).isEmpty();
}

// --- Reading -----------------------------------------------------------------------------

int TDataInfomation::ReadIniFile(const QString& ADataPath, TDataInfomationRec& ADataInfoRec)
{
    return ReadIniFile(SystemDef.SERVERNAME, ADataPath, ADataInfoRec);
}

int TDataInfomation::ReadIniFile(const QString& AHostName, const QString& ADataPath, TDataInfomationRec& ADataInfoRec)
{
    InitRecord(ADataInfoRec);
    if (rtl::trim(ADataPath).isEmpty())
        return 1;
    if (AppType == bratSA)
        return readStandAlone(AHostName, ADataPath, ADataInfoRec);
    return readServer(AHostName, ADataPath, ADataInfoRec);
}

int TDataInfomation::readStandAlone(const QString& AHostName, const QString& ADataPath, TDataInfomationRec& ARec)
{
    const QString iniFile = fnDataIniFileName(ADataPath);
    const bool dataThere = localFileExists(dataFileName(ADataPath));
    const bool iniThere = localFileExists(iniFile);
    if (!dataThere && !iniThere)
        return 0;
    // A data set on a mapped network drive gets its ini from the data set itself: the
    // connect and disconnect with the ini marks write both sections.
    if (dataThere && !iniThere && onMappedNetworkDrive(ADataPath)) {
        TDM& dm = requireDM();
        if (!dm.fnAccDatConnected(AHostName, ADataPath, true)) {
            ARec.Status = brdsError;
            return 1;
        }
        dm.fnAccDatDisConnected(ADataPath, true, false, false);
    }
    readIni(iniFile, ARec);
    if (heldWhileRunning(ARec.Status)) {
        const std::optional<QString> local = platform::toLocalPath(ADataPath);
        if (local && !folderHeld(*local)) {
            ARec.Status = brdsNone;
            ARec.OpCode = 0;
            ARec.OpName.clear();
        }
    }
    return 1;
}

bool TDataInfomation::readDataList(const QString& ADataPath, TDataInfomationRec& ARec)
{
    TDM& dm = requireDM();
    QString folder = rtl::upperCase(ADataPath);
    QString sep = folder;
    sep.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString table =
        sep.contains(QStringLiteral("\\DATA\\")) ? QStringLiteral("DATALIST") : QStringLiteral("DATALIST_EX");
    bool found = false;
    try {
        fb::TransactionGuard guard(dm.IBTransactionDEF, fb::EndRule::Commit);
        fb::Sql sql(&dm.IBDatabaseDEF, &dm.IBTransactionDEF);
        sql.setSql(QStringLiteral("SELECT D.DATALOCK,O.OPCODE,O.OPNAME,\n"
                                  "D.ENTTEXT,D.DATACODE,D.DATATYPE,D.CODETYPE,D.SHOUGOU,D.NENDO,D.KISHU,D.KIMATU,"
                                  "D.TANTOU,D.UPDATE_LOCK,D.VER_TEXT\n"
                                  ",D.VER_MAJOR,D.VER_MINOR1,D.VER_MINOR2\n"
                                  ",D.CLOUD\n"
                                  ",D.READ_ONLY\n"
                                  "FROM ") +
                   table +
                   QStringLiteral(" D\n"
                                  "LEFT JOIN OPERATOR O ON(D.GROUPID=O.GROUPID AND D.DATALOCK=O.OPCODE)\n"
                                  "WHERE (D.DATALOCK<>0)AND(UPPER(D.PASNAME)=:PASNAME)AND(D.GROUPID=:GROUPID)"));
        sql.paramByName(QStringLiteral("PASNAME")).setString(folder);
        sql.paramByName(QStringLiteral("GROUPID")).setInteger(SystemDef.GROUPID);
        sql.execQuery();
        while (!sql.eof()) {
            auto f = [&](const char* name) -> fb::Field& { return sql.fieldByName(QLatin1String(name)); };
            found = true;
            ARec.Status = brdsLock;
            // The full operator number: the group's number x 10000 + the operator's code.
            ARec.OpCode = rtl::checkedAdd(f("OPCODE").asInteger(), rtl::checkedMul(SystemDef.GROUPID, 10000));
            ARec.OpName = f("OPNAME").asString();
            if (f("DATATYPE").asInteger() != 0) {
                ARec.DataListName = f("ENTTEXT").asString();
                ARec.Code = f("DATACODE").asString();
                ARec.DataKbn = f("DATATYPE").asInteger();
                ARec.CodeKbn = f("CODETYPE").asInteger();
                ARec.Shougou = f("SHOUGOU").asString();
                ARec.Nendo = f("NENDO").asInteger();
                ARec.Kishu = dateText(f("KISHU").asDate());
                ARec.Kimatu = dateText(f("KIMATU").asDate());
                ARec.Tanto = f("TANTOU").asInteger();
                ARec.UpdateLock = f("UPDATE_LOCK").asInteger();
                ARec.VerMajor = f("VER_MAJOR").asInteger();
                ARec.VerMinor = f("VER_MINOR1").asInteger();
                ARec.VerRevision = f("VER_MINOR2").asInteger();
                ARec.VerText = f("VER_TEXT").asString();
                ARec.CloudShare = toCloudShare(f("CLOUD").asInteger());
                ARec.ReadOnly = f("READ_ONLY").asInteger();
            }
            sql.next();
        }
        sql.close();
        guard.commit();
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDataInfomation.ReadIniFile"), kLockInfoFailed, true);
    } catch (const std::exception&) {
        // Anything else leaves the lock unknown; the data set itself is read below.
    }
    return found;
}

int TDataInfomation::readServer(const QString& AHostName, const QString& ADataPath, TDataInfomationRec& ARec)
{
    TDM& dm = requireDM();
    bool defHere = false;
    try {
        if (!dm.IBDatabaseDEF.connected())
            defHere = dm.fnAccDefConnected(AHostName, false);
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDataInfomation.ReadIniFile"), kLockInfoFailed, true);
    } catch (const std::exception&) {
    }
    struct DefDisconnect {
        TDM& dm;
        bool here;
        ~DefDisconnect()
        {
            if (!here)
                return;
            try {
                dm.IBDatabaseDEF.disconnect();
            } catch (const std::exception&) {
            }
        }
    } defDisconnect{dm, defHere};

    if (dm.IBDatabaseDEF.connected() && readDataList(ADataPath, ARec))
        return 0;
    if (!accFileExists(dataFileName(ADataPath), AppType))
        return 0;
    if (!dm.fnAccDatConnected(AHostName, ADataPath, false)) {
        ARec.Status = brdsError;
        return 1;
    }
    try {
        GetDataInfoRec(ARec);
    } catch (...) {
        dm.fnAccDatDisConnected(ADataPath, false, false, false);
        throw;
    }
    dm.fnAccDatDisConnected(ADataPath, false, false, false);
    // In use when some connection still has the data file open on the server.
    ARec.Status = dm.AccDatInConnection(1, AHostName, ADataPath, false) ? brdsExec : brdsNone;
    return 1;
}

int TDataInfomation::GetDataInfoRec(const QString& ADataPath, TDataInfomationRec& ADataInfoRec)
{
    InitRecord(ADataInfoRec);
    TDM& dm = requireDM();
    if (!dm.fnAccDatConnected(SystemDef.SERVERNAME, ADataPath, false))
        return 0;
    int result = 0;
    try {
        result = GetDataInfoRec(ADataInfoRec);
    } catch (...) {
        dm.fnAccDatDisConnected(ADataPath, false, false, false);
        throw;
    }
    dm.fnAccDatDisConnected(ADataPath, false, false, false);
    return result;
}

int TDataInfomation::GetDataInfoRec(TDataInfomationRec& ADataInfoRec)
{
    InitRecord(ADataInfoRec);
    TDataInfomationRec& r = ADataInfoRec;
    TDM& dm = requireDM();
    bool connectedHere = false;
    try {
        if (!dm.IBDatabaseDAT.connected()) {
            if (!dm.fnAccDatConnected(QString(), QString(), false))
                return 0;
            connectedHere = true;
        } else if (const TDataInfomationRec* kept = dm.keptDataSummary()) {
            // Read before through this connection, which has written nothing since.
            r = *kept;
            return 1;
        }
        // The summary is only read: a transaction that writes would cost the data set two
        // synchronous page writes at every connect and disconnect.
        const fb::ReadOnlyStarts reading(dm.IBTransactionDAT);
        fb::TransactionGuard guard(dm.IBTransactionDAT, fb::EndRule::Commit);
        fb::Sql sql(&dm.IBDatabaseDAT, &dm.IBTransactionDAT);
        auto f = [&](const char* name) -> fb::Field& { return sql.fieldByName(QLatin1String(name)); };

        // The version first: which columns ACCDEF1 has depends on it.
        if (const TDataVersion v = fnReadDataVersion(dm.IBDatabaseDAT, dm.IBTransactionDAT, TDataVersionRow::Rec1);
            v.Found) {
            r.VerMajor = v.Major;
            r.VerMinor = v.Minor;
            r.VerRevision = v.Revision;
            r.VerText = GetSeihinText(r.VerMajor, r.VerMinor);
        }
        const QString version = versionText(r.VerMajor, r.VerMinor, r.VerRevision);
        const bool cloudLine = dm.IsCloudShare(false) && fnVersionIsNewer(version, QStringLiteral("11.0.0"));
        const bool readOnly = fnVersionIsNotOlder(version, QStringLiteral("12.0.0"));

        sql.setSql(QStringLiteral("SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,KIMATU,"
                                  "SITEN,BUMON,DATALOCK") +
                   (cloudLine ? QStringLiteral(",CLOUD_LINE") : QString()) +
                   (readOnly ? QStringLiteral(",READ_ONLY") : QString()) +
                   QStringLiteral("\nFROM ACCDEF1\nWHERE REC=1"));
        sql.execQuery();
        r.CloudShare = brcsUnUse;
        r.ReadOnly = 0;
        if (!sql.eof()) {
            r.DataListName = f("ENTTEXT").asString();
            r.Code = f("SCODE1").asString();
            r.DataKbn = f("DATATYPE").asInteger();
            r.CodeKbn = f("CODETYPE").asInteger();
            r.Shougou = f("SHOUGOU").asString();
            r.Kana = f("SKANA").asString();
            r.Tanto = f("TANTOU").asInteger();
            r.Nendo = f("NENDO").asInteger();
            r.Kishu = dateText(f("KISHU").asDate());
            r.Kimatu = dateText(f("KIMATU").asDate());
            r.SitenKanri = f("SITEN").asInteger();
            r.BumonKanri = f("BUMON").asInteger();
            r.UpdateLock = f("DATALOCK").asInteger();
            if (cloudLine && f("CLOUD_LINE").asInteger() > 0)
                r.CloudShare = brcsUse;
            if (readOnly)
                r.ReadOnly = f("READ_ONLY").asInteger();
        }
        sql.close();
        r.SitenCnt = 0;
        r.BumonCnt = 0;

        r.GassanDataKbn = rtl::checkedNarrow<std::uint8_t>(fnReadAccReg(QStringLiteral(u"基本設定"),
                                                                        QStringLiteral(u"合算データ区分"),
                                                                        QStringLiteral(u"整数"), QStringLiteral("0"))
                                                               .toInt(),
                                                           "GassanDataKbn");

        auto count = [&](const QString& text) {
            sql.setSql(text);
            sql.execQuery();
            const int n = sql.eof() ? 0 : f("RECCNT").asInteger();
            sql.close();
            return n;
        };
        if (r.SitenKanri > 0)
            r.SitenCnt = count(QStringLiteral("SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST\n"
                                              "WHERE SCODE <> ''"));
        if (r.BumonKanri > 0)
            r.BumonCnt = count(QStringLiteral("SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST\n"
                                              "WHERE BCODE <> ''"));

        // The valid lines and all lines from one reading of the branches' counts.
        int valid = 0, updatedOrDeleted = 0;
        r.TotalSiwake = dm.GetSiwakeCount(QString(), valid, updatedOrDeleted);
        r.Siwake = valid;

        r.UseMyNumberKbn = fnReadAccReg(QStringLiteral(u"基本設定"), QStringLiteral(u"＃USE"), QStringLiteral(u"整数"),
                                        QStringLiteral("0"))
                               .toInt();
        guard.commit();
        if (!connectedHere)
            dm.keepDataSummary(r);
        return 1;
    } catch (const fb::Error& e) {
        if (e.gdsCode() == kDsqlError)
            throw;
        pcFbErrorReport(e, QStringLiteral("TDataInfomation.GetDataInfoRec"), kBasicInfoFailed, true);
    } catch (const std::exception&) {
        pcShowErrorDetail(kBasicInfoFailed, QString());
    }
    if (connectedHere)
        dm.fnAccDatDisConnected(QString(), false, false, false);
    return 0;
}

// --- List name and lock flags in the data set ---------------------------------------------

void TDataInfomation::UpdateDataListName(const QString& AHostName, const QString& ADataPath, QString& AName)
{
    const bool store = !AName.isEmpty();
    if (store)
        AName = cutListName(AName);
    TDM& dm = requireDM();
    // A data set that does not connect has been reported by the connect (a missing data
    // file quietly): nothing is read or stored.
    if (!dm.fnAccDatConnected(AHostName, ADataPath, false))
        return;
    try {
        fb::TransactionGuard guard(dm.IBTransactionDAT, fb::EndRule::Commit);
        fb::Sql sql(&dm.IBDatabaseDAT, &dm.IBTransactionDAT);
        if (store) {
            sql.setSql(QStringLiteral("UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT\n"
                                      "WHERE REC=1"));
            sql.paramByName(QStringLiteral("ENTTEXT")).setString(AName);
            sql.execute();
        } else {
            sql.setSql(QStringLiteral("SELECT ENTTEXT FROM ACCDEF1\n"
                                      "WHERE REC=1"));
            sql.execQuery();
            if (!sql.eof())
                AName = cutListName(sql.fieldByName(QStringLiteral("ENTTEXT")).asString());
        }
        sql.close();
        guard.commit();
    } catch (const std::exception& e) {
        reportUpdateFailure(e, QStringLiteral("TDM.UpdateDataListName"), kListNameFailed);
    }
    dm.fnAccDatDisConnected(ADataPath, false, false, false);
}

void TDataInfomation::UpdateDataInfomation(const QString& AHostName, const QString& ADataPath,
                                           PDataInfomationRec ADataInfoRec)
{
    if (!ADataInfoRec)
        return;
    TDataInfomationRec& r = *ADataInfoRec;
    TDM& dm = requireDM();
    if (!dm.fnAccDatConnected(AHostName, ADataPath, false))
        return;
    try {
        fb::TransactionGuard guard(dm.IBTransactionDAT, fb::EndRule::Commit);
        fb::Sql sql(&dm.IBDatabaseDAT, &dm.IBTransactionDAT);
        if (fnTrimWide(r.DataListName).isEmpty()) {
            sql.setSql(QStringLiteral("SELECT ENTTEXT FROM ACCDEF1\n"
                                      "WHERE REC=1"));
            sql.execQuery();
            r.DataListName = sql.eof() ? QString() : sql.fieldByName(QStringLiteral("ENTTEXT")).asString();
            sql.close();
        }
        r.DataListName = cutListName(r.DataListName);
        const TDataVersion version = fnReadDataVersion(dm.IBDatabaseDAT, dm.IBTransactionDAT, TDataVersionRow::Rec1);
        r.VerMajor = version.Major;
        r.VerMinor = version.Minor;
        r.VerRevision = version.Revision;
        const bool readOnlyColumn =
            fnVersionIsNotOlder(versionText(r.VerMajor, r.VerMinor, r.VerRevision), QStringLiteral("12.0.0"));
        sql.setSql(QStringLiteral("UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT,DATALOCK=:DATALOCK") +
                   (readOnlyColumn ? QStringLiteral(",READ_ONLY=:READ_ONLY") : QString()) +
                   QStringLiteral("\nWHERE REC=1"));
        sql.paramByName(QStringLiteral("ENTTEXT")).setString(r.DataListName);
        sql.paramByName(QStringLiteral("DATALOCK")).setInteger(r.UpdateLock);
        if (readOnlyColumn)
            sql.paramByName(QStringLiteral("READ_ONLY")).setInteger(r.ReadOnly);
        sql.execute();
        sql.close();
        guard.commit();
    } catch (const std::exception& e) {
        reportUpdateFailure(e, QStringLiteral("TDM.UpdateDataInfomation"), kDataInfoFailed);
    }
    dm.fnAccDatDisConnected(ADataPath, false, false, false);
}

// --- The per-data ini ----------------------------------------------------------------------

void TDataInfomation::WriteIniFile(const QString& ADataPath, const QString& ASection,
                                   const TDataInfomationRec& ADataInfomationRec)
{
    if (!iniWritable(ADataPath))
        return;
    DataInfoRec = ADataInfomationRec;
    const QString fileName = fnDataIniFileName(ADataPath);
    const QString local = platform::requireLocalPath(fileName);
    IniFile ini;
    if (!ini.load(local))
        throw platform::OsError(fnIniUnreadableText(fileName), fileName);
    // Written back whole, a file that does not decode would lose the bytes it could not read.
    if (!ini.decodedCleanly())
        throw platform::OsError(fnIniUndecodableText(fileName), fileName);
    if (ASection.isEmpty() || rtl::sameText(ASection, kDataSts))
        writeStatusSection(ini, DataInfoRec);
    if (ASection.isEmpty() || rtl::sameText(ASection, kDataInfo))
        writeInfoSection(ini, DataInfoRec);
    if (!ini.save(local, IniFile::Encoding::Utf16Le))
        throw platform::OsError(fnIniUnwritableText(fileName), fileName);
}

void TDataInfomation::WriteIniValue(const QString& ADataPath, const QString& ASection, const QString& AKey,
                                    const QVariant& AValue, bool ADelete)
{
    if (!iniWritable(ADataPath))
        return;
    const QVariant value = AValue.typeId() == QMetaType::QString ? QVariant(oneLine(AValue.toString())) : AValue;
    pcWriteIniStr(fnDataIniFileName(ADataPath), ASection, AKey, ADelete, value);
}

// The status and the check-out state of one per-data ini written in one save (the file
// never shows one without the other): the status with the logged-on operator (removed for
// brdsNone), the check-out state with the operator and this computer (removed for brksNone).
// Raises platform::OsError naming the file.
bool TDataInfomation::FreeStaleStatus(const QString& ADataPath, TBrDataStatus AStale)
{
    const QString iniFile = fnDataIniFileName(ADataPath);
    const std::optional<QString> local = platform::toLocalPath(iniFile);
    if (!local || !QFileInfo::exists(*local))
        return false;
    IniFile ini;
    if (!ini.load(*local) || ini.readInteger(kDataSts, QStringLiteral("STATUS"), brdsNone) != AStale)
        return false;
    WriteIniMarks(iniFile, brdsNone, std::nullopt);
    return true;
}

namespace {

// Whether a process of this computer has the local file APath open.
bool openHere(const QString& APath)
{
    const QFileInfo target(APath);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        if (!number)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == target.absoluteFilePath())
                return true;
    }
    return false;
}

} // namespace

void TDataInfomation::ClearIniTemporaries(const QString& ADataPath)
{
    const std::optional<QString> local = platform::toLocalPath(fnDataIniFileName(ADataPath));
    if (!local)
        return;
    const QFileInfo ini(*local);
    // A write goes to "<ini>.XXXXXX" beside the ini and takes its name in one step.
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(ini.fileName())),
        QRegularExpression::CaseInsensitiveOption);
    const QDir folder = ini.dir();
    for (const QFileInfo& f : folder.entryInfoList({ini.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        if (!f.isSymLink() && temporary.match(f.fileName()).hasMatch() && !openHere(f.absoluteFilePath()))
            QFile::remove(f.absoluteFilePath());
}

void TDataInfomation::WriteIniMarks(const QString& AIniFile, std::optional<TBrDataStatus> AStatus,
                                    std::optional<TBrKyoyuStatus> AShare)
{
    const QString local = platform::requireLocalPath(AIniFile);
    IniFile ini;
    if (!ini.load(local))
        throw platform::OsError(fnIniUnreadableText(AIniFile), AIniFile);
    if (!ini.decodedCleanly())
        throw platform::OsError(fnIniUndecodableText(AIniFile), AIniFile);
    if (AStatus) {
        ini.writeInteger(kDataSts, QStringLiteral("STATUS"), *AStatus);
        if (*AStatus == brdsNone) {
            ini.deleteKey(kDataSts, QStringLiteral("OPCODE"));
            ini.deleteKey(kDataSts, QStringLiteral("OPERATOR"));
        } else {
            ini.writeInteger(kDataSts, QStringLiteral("OPCODE"), SystemDef.OPCODE);
            ini.writeString(kDataSts, QStringLiteral("OPERATOR"), oneLine(SystemDef.OPNAME));
        }
    }
    if (AShare) {
        ini.writeInteger(kDataSts, QStringLiteral("SHARE_STATUS"), *AShare);
        if (*AShare == brksNone) {
            ini.deleteKey(kDataSts, QStringLiteral("SHARE_OPCODE"));
            ini.deleteKey(kDataSts, QStringLiteral("SHARE_OPERATOR"));
            ini.deleteKey(kDataSts, QStringLiteral("SHARE_COMPUTER"));
        } else {
            ini.writeInteger(kDataSts, QStringLiteral("SHARE_OPCODE"), SystemDef.OPCODE);
            ini.writeString(kDataSts, QStringLiteral("SHARE_OPERATOR"), oneLine(SystemDef.OPNAME));
            ini.writeString(kDataSts, QStringLiteral("SHARE_COMPUTER"), fnGetPCName());
        }
    }
    if (!ini.save(local, IniFile::Encoding::Utf16Le))
        throw platform::OsError(fnIniUnwritableText(AIniFile), AIniFile);
    QThread::msleep(10);
}

// The status and its operator are written in one save (the keys as single writes would
// write them, in their order): a program ended between two single writes would leave a
// status without the operator who may clear it.
void TDataInfomation::WriteIniFileDataStatus(const QString& ADataPath, TBrDataStatus AStatus)
{
    if (!iniWritable(ADataPath))
        return;
    const std::optional<QString> local = platform::toLocalPath(ADataPath);
    // The hold comes before the status, so that the status never stands unheld while the
    // operation runs.
    if (local && heldWhileRunning(AStatus))
        holdFolder(*local);
    try {
        WriteIniMarks(fnDataIniFileName(ADataPath), AStatus, std::nullopt);
    } catch (...) {
        if (local && heldWhileRunning(AStatus))
            releaseFolder(*local);
        throw;
    }
    if (local && !heldWhileRunning(AStatus))
        releaseFolder(*local);
}

// The same for the check-out state, with the computer, so that only the operator on the
// computer that took the data set may take it again after a check-out or check-in cut short.
void TDataInfomation::WriteIniFileKyoyuDataStatus(const QString& ADataPath, TBrKyoyuStatus AStatus)
{
    if (!iniWritable(ADataPath))
        return;
    WriteIniMarks(fnDataIniFileName(ADataPath), std::nullopt, AStatus);
}

QVariant TDataInfomation::ReadIniValue(const QString& ADataPath, const QString& ASection, const QString& AKey)
{
    if (!iniWritable(ADataPath))
        return QString();
    QVariant value;
    fnReadIniStr(fnDataIniFileName(ADataPath), ASection, AKey, value, QString());
    return value.toString();
}

int TDataInfomation::CopyIniFile(const QString& AMotoDataPath, const QString& ASakiDataPath, const QString& ASection)
{
    TDataInfomationRec rec;
    const int result = ReadIniFile(AMotoDataPath, rec);
    if (result == 1)
        WriteIniFile(ASakiDataPath, ASection, rec);
    return result;
}

void TDataInfomation::InitIniFile(const QString& ADataPath, const QString& ASection)
{
    if (!iniWritable(ADataPath))
        return;
    if (ASection.isEmpty()) {
        // A local data set's ini is rebuilt from the data set, so that a data set that was
        // never connected (none has an ini before its first use) can be compared. One on a
        // mapped network drive is left alone: other operators' marks live there, and
        // ReadIniFile gives it a fresh ini when it has none.
        if (onMappedNetworkDrive(ADataPath) || !localFileExists(dataFileName(ADataPath)))
            return;
        TDM& dm = requireDM();
        if (dm.fnAccDatConnected(SystemDef.SERVERNAME, ADataPath, true))
            dm.fnAccDatDisConnected(ADataPath, true, false, false);
        return;
    }
    InitRecord(DataInfoRec);
    if (rtl::sameText(ASection, kDataInfo)) {
        TDM& dm = requireDM();
        // A summary that cannot be read leaves the ini as it was.
        if (!dm.fnAccDatConnected(SystemDef.SERVERNAME, ADataPath, false))
            return;
        int read = 0;
        try {
            read = GetDataInfoRec(DataInfoRec);
        } catch (...) {
            dm.fnAccDatDisConnected(ADataPath, false, false, false);
            throw;
        }
        dm.fnAccDatDisConnected(ADataPath, false, false, false);
        if (read != 1)
            return;
    }
    WriteIniFile(ADataPath, ASection, DataInfoRec);
}
