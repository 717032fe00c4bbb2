// The data module: its databases, transactions and connection of the system and data databases.
#include "data/DataModule.h"

#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/Fields.h"
#include "common/FileOperations.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "data/DataModuleSeams.h"
#include "data/DataModuleSteps.h"
#include "platform/DriveTable.h"
#include "platform/TcpConnect.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The module's single instance, created and replaced by resetDataModule; code elsewhere reaches
// the databases through it, and it is null between the delete and the new there.
TDM* DM = nullptr;

namespace {

// Operator messages (in Japanese) for failures of the system connect, the data-set connect, the
// reading of in-use information and the drop; a "\r" splits a message into lines.
const QString kDefConnectFailed = QStringLiteral(u"システムデータベースの接続処理に失敗しました。");
const QString kDatConnectFailed = QStringLiteral(u"ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破"
                                                 u"損 または 使用中の可能性がありますので接続パスを確認して下さい。");
const QString kInConnectionFailed = QStringLiteral(u"データベースの使用情報の取得に失敗しました。");
const QString kDropFailed =
    QStringLiteral(u"ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。");

// The server's administrator, with whom the in-use test reads the server's attachments.
const QString kAdminUser = QStringLiteral("SYSDBA");
const QString kAdminPassword = QStringLiteral("vondelrip");

// How long the reachability test waits for the server to accept the connection.
constexpr int kReachTimeoutMs = 3000;

// An empty host means the server named in the system settings; any other host is used as given,
// e.g. "" gives SystemDef.SERVERNAME and "srv1" stays "srv1".
QString hostOrDefault(const QString& host) { return host.isEmpty() ? SystemDef.SERVERNAME : host; }

// Whether two names of a database file of this machine (stored or local form) name one file.
bool sameDatabase(const QString& A, const QString& B)
{
    // Both names are turned into paths of this machine first; if either has no local form the
    // names count as different, so a name that only exists on another machine never matches.
    const std::optional<QString> a = platform::toLocalPath(A);
    const std::optional<QString> b = platform::toLocalPath(B);
    // Cleaned and compared without case, so "/D/a//x.fdb" and "/d/A/x.fdb" name one file.
    return a && b && QDir::cleanPath(*a).compare(QDir::cleanPath(*b), Qt::CaseInsensitive) == 0;
}

// Builds a transaction's parameter list from plain words, each added as Latin-1 text in the given
// order.
QStringList transactionWords(std::initializer_list<const char*> words)
{
    QStringList out;
    for (const char* w : words)
        out << QLatin1String(w);
    return out;
}

// A step of another part that is not installed: the operator is told plainly.
void showNotAvailable(const ENotAvailable& e) { pcShowErrorDetail(platform::detailText(e), QString()); }

} // namespace

// Every database and transaction is a member, so this wiring is done once here and later connects
// only change names and parameters.
TDM::TDM()
{
    // Each database gets the transaction it uses by default, and below each transaction gets its
    // database; both directions are set.
    IBDatabaseDEF.setDefaultTransaction(&IBTransactionDEF);
    IBDatabaseDAT.setDefaultTransaction(&IBTransactionDAT);
    IBDatabaseZEN.setDefaultTransaction(&IBTransactionZEN);
    IBFileMan.setDefaultTransaction(&IBTransFileMan);

    // The main transactions and the thread one read committed data, use record versions and fail
    // at once on a lock conflict instead of waiting; DATSS reads a snapshot without waiting, and
    // the two Stable ones ask for table consistency for writing.
    const QStringList readCommitted = transactionWords({"read_committed", "rec_version", "nowait"});
    IBTransactionDEF.setDefaultDatabase(&IBDatabaseDEF);
    IBTransactionDEF.params() = readCommitted;
    IBTransactionDAT.setDefaultDatabase(&IBDatabaseDAT);
    IBTransactionDAT.params() = readCommitted;
    IBTransactionDATSS.setDefaultDatabase(&IBDatabaseDAT);
    IBTransactionDATSS.params() = transactionWords({"concurrency", "nowait"});
    IBTransactionDATStable.setDefaultDatabase(&IBDatabaseDAT);
    IBTransactionDATStable.params() = transactionWords({"write", "consistency"});
    IBTransactionDAT_Thread.setDefaultDatabase(&IBDatabaseDAT);
    IBTransactionDAT_Thread.params() = readCommitted;
    IBTransactionZEN.setDefaultDatabase(&IBDatabaseZEN);
    IBTransactionZEN.params() = readCommitted;
    IBTransactionZENStable.setDefaultDatabase(&IBDatabaseZEN);
    IBTransactionZENStable.params() = transactionWords({"write", "consistency"});
    IBTransFileMan.setDefaultDatabase(&IBFileMan);
    IBTransFileMan.params() = readCommitted;

    // The system-settings queries run on the system database and its transaction; the three ACC
    // queries below run on the data-set database.
    for (fb::Query* q : {&IBQSysDefGet, &IBQSysDefPut, &QueryDef, &FSysRegLookUp}) {
        q->setDatabase(&IBDatabaseDEF);
        q->setTransaction(&IBTransactionDEF);
    }
    for (fb::Query* q : {&IBQACC1, &IBQACC2, &IBQACC3}) {
        q->setDatabase(&IBDatabaseDAT);
        q->setTransaction(&IBTransactionDAT);
    }
    FSysRegLookUp.setSql(QStringLiteral("SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE "));
    IBQueryFileMan.setDatabase(&IBFileMan);
    IBQueryFileMan.setTransaction(&IBTransFileMan);
    // IBSQL1 is the only statement bound to the previous-period database, and the only one with
    // parameter checking turned off.
    IBSQL1.setDatabase(&IBDatabaseZEN);
    IBSQL1.setTransaction(&IBTransactionZEN);
    IBSQL1.setParamCheck(false);
    IBSQLDEF.setDatabase(&IBDatabaseDEF);
    IBSQLDEF.setTransaction(&IBTransactionDEF);
    IBSQLFileMan.setDatabase(&IBFileMan);
    IBSQLFileMan.setTransaction(&IBTransFileMan);
    // Events are written by the stored procedure SP_SETEVENT in the system database; SETEVENT
    // fills its three parameters by name before each run.
    IBStoredProcPUTEVENT.setDatabase(&IBDatabaseDEF);
    IBStoredProcPUTEVENT.setTransaction(&IBTransactionDEF);
    IBStoredProcPUTEVENT.setStoredProcName(QStringLiteral("SP_SETEVENT"));

    // Both timers tick every 100 ms once started; they are stopped here so nothing fires until
    // other code starts them.
    for (QTimer* t : {static_cast<QTimer*>(&TimerFormClose), &TimerSyoriKidou}) {
        t->setInterval(100);
        t->stop();
    }
    // The timer is the context object of each connection, so the connection ends when the timer
    // does.
    QObject::connect(&TimerFormClose, &QTimer::timeout, &TimerFormClose, [this] { TimerFormCloseTimer(); });
    QObject::connect(&TimerSyoriKidou, &QTimer::timeout, &TimerSyoriKidou, [this] { TimerSyoriKidouTimer(); });

    // The module becomes the installed database seams from construction on, replacing any earlier
    // one.
    installDatabaseSeams(this);
    // The module answers the system settings' two steps itself unless a part (or a
    // test) has installed its own.
    if (!installedSystemDBVersionReader())
        setSystemDBVersionReader(this);
}

// Each registration is removed only while it still points at this module, so a seam or reader
// installed later by a part or a test is left in place.
TDM::~TDM()
{
    if (databaseSeams() == this)
        installDatabaseSeams(nullptr);
    if (installedSystemDBVersionReader() == this)
        setSystemDBVersionReader(nullptr);
}

// An installed file-test object takes the place of the module's own tests; without one the module
// answers itself.
IAccFileTests& TDM::fileTests()
{
    IAccFileTests* installed = installedAccFileTests();
    return installed ? *installed : *this;
}

// Likewise for damage checks: the installed checker if there is one, otherwise the module.
IDamageCheck& TDM::damageChecker()
{
    IDamageCheck* installed = installedDamageCheck();
    return installed ? *installed : *this;
}

// --- Database names ----------------------------------------------------------------

bool TDM::fnUsesServerForm() { return AppConType != bratSA; }

// Joins with a single "/" and no trimming, e.g. "/data/a" and "X.FDB" give "/data/a/X.FDB"; a
// folder ending in "/" gives a doubled separator.
QString TDM::fnLocalDatabaseName(const QString& AFolder, const QString& AFile)
{
    return AFolder + QLatin1Char('/') + AFile;
}

QString TDM::fnServerDatabaseName(const QString& AHostName, const QString& AFolder, const QString& AFile)
{
    // Host, port and local path, e.g. host "srv1", FbPort 3051, folder "/data/a", file "X.FDB"
    // give "srv1/3051:/data/a/X.FDB".
    return QStringLiteral("%1/%2:%3").arg(AHostName, QString::number(FbPort), fnLocalDatabaseName(AFolder, AFile));
}

QString TDM::fnDatabaseName(const QString& AHostName, const QString& AFolder, const QString& AFile)
{
    // Every connection type other than stand-alone uses the server form.
    return fnUsesServerForm() ? fnServerDatabaseName(AHostName, AFolder, AFile) : fnLocalDatabaseName(AFolder, AFile);
}

// Parameters are cleared before the name and credentials are set, so nothing from an earlier
// connect of the same object remains; user, password and character set come from the settings.
void TDM::configureConnection(fb::Database& db, const QString& name)
{
    db.setSqlDialect(3);
    db.params().clear();
    db.setDatabaseName(name);
    db.params() << QStringLiteral("user_name=") + SystemDef.IBUSER << QStringLiteral("password=") + SystemDef.PASWORD
                << QStringLiteral("lc_ctype=") + FbCharSet;
}

void TDM::connectAs(fb::Database& db, const QString& name)
{
    configureConnection(db, name);
    db.connect();
}

// Returns a configured but unconnected database for a data-set folder, using the default host for
// an empty one; the caller owns it.
std::unique_ptr<fb::Database> TDM::newDataSetConnection(const QString& AHostName, const QString& AFolder) const
{
    auto db = std::make_unique<fb::Database>();
    configureConnection(*db, fnDatabaseName(hostOrDefault(AHostName), AFolder, PrdDataFile));
    return db;
}

// Holds one attachment for the next data-set connect; a second offer before that connect replaces
// and lets go the first.
void TDM::offerDataSetAttachment(std::unique_ptr<fb::Database> AAttached)
{
    FOfferedDataSetAttachment = std::move(AAttached);
}

// --- Connections -------------------------------------------------------------------

bool TDM::fnAccDefConnected(const QString& AHostName, bool AExceptOn)
{
    const QString host = hostOrDefault(AHostName);
    // An existing connection is kept whatever host it was made to; the host given here is then
    // ignored.
    if (IBDatabaseDEF.connected())
        return true;
    try {
        IBDatabaseDEF.setSqlDialect(3);
        IBDatabaseDEF.params().clear();
        // In server form an empty host, given and in the settings, is a plain false with no
        // message.
        if (fnUsesServerForm() && host.isEmpty())
            return false;
        connectAs(IBDatabaseDEF, fnDatabaseName(host, SystemDef.IBPATHDEF, PrdDataDefFile));
        return IBDatabaseDEF.connected();
    } catch (const fb::Error& e) {
        // With AExceptOn false every error goes to the caller; with true it is reported to the
        // operator and the result is false.
        if (!AExceptOn)
            throw;
        pcFbErrorReport(e, QStringLiteral("TDM.fnAccDefConnected"), kDefConnectFailed, false);
    } catch (const std::exception& e) {
        if (!AExceptOn)
            throw;
        pcShowErrorDetail(kDefConnectFailed, platform::detailText(e));
    }
    return false;
}

bool TDM::fnAccFileManConnected(const QString& AHostName)
{
    try {
        // The file-transfer database is optional: when its file is missing under the system folder
        // nothing is connected and the result is false.
        if (!fileTests().AccFileExists(fnLocalDatabaseName(SystemDef.IBPATHDEF, FileManDatabaseFile), AppConType))
            return false;
        const QString host = hostOrDefault(AHostName);
        if (IBFileMan.connected())
            return true;
        connectAs(IBFileMan, fnDatabaseName(host, SystemDef.IBPATHDEF, FileManDatabaseFile));
        return IBFileMan.connected();
    } catch (const std::exception&) {
        // The file-transfer database is optional: a failure is an ordinary false.
    }
    return false;
}

bool TDM::connectDataSet(fb::Database& db, const QString& tag, const QString& hostName, const QString& folder,
                         const std::function<void()>& afterConnect)
{
    // An attachment offered for this connect is taken or let go by it.
    const std::unique_ptr<fb::Database> offered =
        &db == &IBDatabaseDAT ? std::move(FOfferedDataSetAttachment) : nullptr;
    try {
        // The server is on this machine when its host is 127.0.0.1: its files are tested here.
        const TBrAppType testKind = hostName == QStringLiteral("127.0.0.1") ? bratSA : AppConType;
        if (!fileTests().AccFileExists(fnLocalDatabaseName(folder, PrdDataFile), testKind))
            return false;
        // Any earlier connection is dropped before the name is rebuilt; when the offered
        // attachment is taken, no new connect is made.
        db.disconnect();
        configureConnection(db, fnDatabaseName(hostName, folder, PrdDataFile));
        if (!offered || !db.takeAttachment(*offered))
            db.connect();
        // An exception from afterConnect is caught below and gives false, though the database may
        // stay connected.
        if (afterConnect)
            afterConnect();
        return db.connected();
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, tag, kDatConnectFailed, false);
        // Damage validation runs after any Firebird error except an I/O error, since a file that
        // cannot be reached cannot be validated.
        if (e.gdsCode() != fb::gds::ioError)
            damageChecker().ValidateFbDataBase(hostName, folder, 1, 0);
    } catch (const ENotAvailable& e) {
        showNotAvailable(e);
    } catch (const std::exception& e) {
        pcShowErrorDetail(kDatConnectFailed, platform::detailText(e));
    }
    return false;
}

const TDataInfomationRec* TDM::keptDataSummary() const
{
    // A summary is returned only while the data set is connected through the same attachment it
    // was kept for.
    if (!FKeptDataSummary || !IBDatabaseDAT.connected() ||
        FKeptDataSummary->AttachSerial != IBDatabaseDAT.attachSerial())
        return nullptr;
    try {
        // A changed write stamp means something was written since keeping, so null makes the
        // caller read the summary again.
        if (FKeptDataSummary->WriteStamp != IBDatabaseDAT.recordWriteStamp())
            return nullptr;
    } catch (const fb::Error&) {
        // A connection that cannot say what it wrote has its summary read again, which
        // reports what is wrong with it.
        return nullptr;
    }
    return &FKeptDataSummary->Summary;
}

void TDM::keepDataSummary(const TDataInfomationRec& ASummary)
{
    // Cleared first, so a failed keep never leaves an older summary behind.
    FKeptDataSummary.reset();
    if (!IBDatabaseDAT.connected())
        return;
    try {
        FKeptDataSummary = TKeptDataSummary{IBDatabaseDAT.attachSerial(), IBDatabaseDAT.recordWriteStamp(), ASummary};
    } catch (const fb::Error&) {
        // Not kept: the next reading reads the data set again.
    }
}

bool TDM::fnAccDatConnected(const QString& AHostName, const QString& AIBPathDat, bool AIniWrite)
{
    const QString host = hostOrDefault(AHostName);
    const QString folder = AIBPathDat.isEmpty() ? SystemDef.IBPATHDAT : AIBPathDat;
    // An empty folder means the data folder of the settings; with AIniWrite the connected data
    // set's summary is marked in use by this operator and written to the per-data ini, in
    // stand-alone only.
    return connectDataSet(IBDatabaseDAT, QStringLiteral("TDM.fnAccDatConnected"), host, folder, [&] {
        if (!AIniWrite)
            return;
        auto info = newDataInfomation();
        TDataInfomationRec rec;
        info->GetDataInfoRec(rec);
        rec.Status = brdsExec;
        rec.OpCode = SystemDef.OPCODE;
        rec.OpName = SystemDef.OPNAME;
        if (AppConType == bratSA)
            info->WriteIniFile(folder, QString(), rec);
    });
}

bool TDM::fnAccDatDisConnected(const QString& AIBPathDat, bool AIniWrite, bool ADataListUpdate,
                               bool AReplace_AccDef1_ListName)
{
    const QString folder = AIBPathDat.isEmpty() ? SystemDef.IBPATHDAT : AIBPathDat;
    // The data-list row is refreshed only when asked and AppModeKbn is not 1.
    const bool refresh = ADataListUpdate && AppModeKbn != 1;
    // The marks and the list row are written while the data set is still connected; the
    // data set is disconnected in every case, also when one of them fails.
    std::exception_ptr pending;
    try {
        if (AIniWrite || refresh) {
            auto info = newDataInfomation();
            TDataInfomationRec rec;
            info->GetDataInfoRec(rec);
            rec.Status = brdsNone;
            // The status goes back to not in use only in the stand-alone ini; in client/server the
            // ini is not written.
            if (AIniWrite && AppConType == bratSA)
                info->WriteIniFile(folder, QString(), rec);
            if (refresh) {
                auto list = newDataListRows();
                list->FAppType = AppConType;
                list->DataPlaceRec = SystemDef.DataPlaceRec;
                TDataListRec row;
                // The row is found by its folder, then overwritten with the summary's identity,
                // period, kinds, version and sharing; the list name is replaced only when
                // AReplace_AccDef1_ListName is set.
                list->InitDataListRecord(row, folder);
                list->GetDataListRecord(brrkPath, row, true);
                // The record's dates are texts; one that is no date (a record that could
                // not be read) leaves the zero date rather than failing the disconnect.
                auto toDate = [](const QString& text) {
                    QDate d;
                    return rtl::tryStrToDate(text, d) ? rtl::atMidnight(d) : QDateTime();
                };
                row.Group = SystemDef.GROUPID;
                row.DataCode = rec.Code;
                row.Shougou = rec.Shougou;
                row.Nendo = rec.Nendo;
                row.Kishu = toDate(rec.Kishu);
                row.Kimatu = toDate(rec.Kimatu);
                row.DataKbn = rec.DataKbn;
                row.CodeKbn = rec.CodeKbn;
                row.Tanto = rec.Tanto;
                row.VerMajor = rec.VerMajor;
                row.VerMinor = rec.VerMinor;
                row.VerRevision = rec.VerRevision;
                row.VerText = rec.VerText;
                row.GassanDataKbn = rec.GassanDataKbn;
                row.CloudShare = rec.CloudShare;
                if (AReplace_AccDef1_ListName)
                    row.DataListName = rec.DataListName;
                list->UpdateDataListRecord(row, 0, true);
            }
        }
    } catch (const ENotAvailable& e) {
        showNotAvailable(e);
    } catch (...) {
        pending = std::current_exception();
    }
    if (IBDatabaseDAT.connected())
        IBDatabaseDAT.disconnect();
    // Parameters are cleared even when no connection was open, so the next connect starts from
    // none.
    IBDatabaseDAT.params().clear();
    if (pending)
        std::rethrow_exception(pending);
    return true;
}

bool TDM::fnAccDatZenkiConnected(const QString& AHostName, const QString& AIBPathDat)
{
    // An empty folder is false at once; unlike the data set, no default folder is used and no ini
    // is written.
    if (AIBPathDat.isEmpty())
        return false;
    return connectDataSet(IBDatabaseZEN, QStringLiteral("TDM.fnAccDatZenkiConnected"), hostOrDefault(AHostName),
                          AIBPathDat, {});
}

bool TDM::fnAccDatZenkiDisConnected(const QString& AIBPathDat)
{
    // The folder is not used: whatever database IBDatabaseZEN has open is disconnected.
    Q_UNUSED(AIBPathDat)
    if (IBDatabaseZEN.connected())
        IBDatabaseZEN.disconnect();
    IBDatabaseZEN.params().clear();
    return true;
}

// Asks the server's service manager which databases are attached, and whether the system database
// (AKind 0) or the data-set database of the folder is one of them.
bool TDM::AccDatInConnection(int AKind, const QString& AHostName, const QString& AIBPathDat, bool AKeepOpen)
{
    bool result = false;
    const QString host = hostOrDefault(AHostName);
    if (rtl::trim(AIBPathDat).isEmpty())
        return false;

    // Without AKeepOpen the module's own connection to that kind is closed first, so that it does
    // not count as a user, and opened again afterwards.
    fb::Database& own = AKind == 0 ? IBDatabaseDEF : IBDatabaseDAT;
    bool wasConnected = false;
    fb::ServiceManager service;
    try {
        // Names are compared as the server writes them: lower-cased, in their short form,
        // with doubled or trailing separators removed.
        auto normal = [this](const QString& name) {
            return QDir::cleanPath(fileTests().AccLongToShortFileName(rtl::lowerCase(name), AppConType));
        };
        const QString file = normal(fnLocalDatabaseName(AIBPathDat, AKind == 0 ? PrdDataDefFile : PrdDataFile));

        // In stand-alone the server name is empty and the service manager runs without a host.
        const QString serverName =
            fnUsesServerForm() ? QStringLiteral("%1/%2").arg(host, QString::number(FbPort)) : QString();
        wasConnected = own.connected();
        if (!AKeepOpen && wasConnected)
            own.disconnect();

        service.attach(serverName, kAdminUser, kAdminPassword);
        // Each server name is normalised as the file is, so the same file written differently
        // still matches; one match is enough.
        for (const QString& name : service.attachedDatabases())
            if (normal(name) == file)
                result = true;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.AccDatInConnection"), kInConnectionFailed, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(kInConnectionFailed, platform::detailText(e));
    }

    try {
        // Detaching is done whether or not the query failed, and its errors are ignored.
        service.detach();
    } catch (const std::exception&) {
    }
    // Reconnects only a connection closed here that is still closed; the name and parameters were
    // left in place by disconnect.
    if (!AKeepOpen && wasConnected && !own.connected()) {
        // The module's own connection is opened again with the name and parameters it had.
        try {
            own.connect();
        } catch (const fb::Error& e) {
            pcFbErrorReport(e, QStringLiteral("TDM.AccDatInConnection"), kInConnectionFailed, true);
        } catch (const std::exception& e) {
            pcShowErrorDetail(kInConnectionFailed, platform::detailText(e));
        }
    }
    return result;
}

bool TDM::fnAccDatInUse(const QString& AHostName, const QString& AIBPathDat)
{
    if (rtl::trim(AIBPathDat).isEmpty())
        return false;
    const QString folder = fnExcludeDelimiter(AIBPathDat);
    // When the module's own data set is this database it is disconnected first, writing no ini and
    // no list row, so that its own attachment does not count.
    if (IBDatabaseDAT.connected() &&
        sameDatabase(IBDatabaseDAT.databaseName(), fnLocalDatabaseName(folder, PrdDataFile)))
        fnAccDatDisConnected(AIBPathDat, false, false, false);
    if (fnUsesServerForm()) {
        try {
            // In server form the server is asked; any error, such as a name that opens nothing,
            // counts as not in use.
            return databaseInUse(fnServerDatabaseName(hostOrDefault(AHostName), folder, PrdDataFile));
        } catch (const std::exception&) {
            // A name that opens nothing is no database anyone uses.
            return false;
        }
    }
    // On this machine the engine that has a database open holds the lock of its file: a
    // lock tried, and given back at once, tells without opening the database (an attach
    // would write its header, and a copy taken afterwards would not be the same bytes).
    const std::optional<QString> local = platform::toLocalPath(fnLocalDatabaseName(folder, PrdDataFile));
    if (!local)
        return false;
    // A file that cannot be opened, or a folder with no local path, counts as not in use.
    const int fd = ::open(QFile::encodeName(*local).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // In use only when the exclusive lock is refused because another holder has it; other lock
    // errors give false, and close gives back a lock that was granted.
    const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}

bool TDM::AccDatDropDatabase(const QString& AHostName, const QString& AIBPathDat)
{
    const QString host = hostOrDefault(AHostName);
    if (AIBPathDat.isEmpty())
        return false;
    try {
        fb::Database db;
        // The drop needs a connection, so the database is attached under its server or local name
        // and then dropped; a failure is reported and gives false.
        connectAs(db, fnUsesServerForm() ? fnServerDatabaseName(host, AIBPathDat, PrdDataFile)
                                         : fnLocalDatabaseName(AIBPathDat, PrdDataFile));
        db.dropDatabase();
        return true;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.AccDatDropDatabase"), kDropFailed, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(kDropFailed, platform::detailText(e));
    }
    return false;
}

void TDM::SETEVENT(int EVENTNO, int OPCODE, const QString& TXT)
{
    // Any failure is swallowed, so writing an event never interrupts the caller.
    try {
        // The event is committed also when the transaction was already active, and a
        // failure rolls it back.
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::RollBack, fb::Begin::Adopt);
        IBStoredProcPUTEVENT.paramByName(QStringLiteral("EVENTNO")).setInteger(EVENTNO);
        IBStoredProcPUTEVENT.paramByName(QStringLiteral("OPCODE")).setInteger(OPCODE);
        IBStoredProcPUTEVENT.paramByName(QStringLiteral("TXT")).setString(TXT);
        IBStoredProcPUTEVENT.execProc();
        guard.commit();
    } catch (const std::exception&) {
    }
}

bool TDM::GetConectionTcp(const QString& AUncPath, QString& ARemoteHostName, QString& ARemotePath)
{
    // Only a name starting with two backslashes is taken; any other clears both outputs and gives
    // false.
    if (AUncPath.left(2) != QStringLiteral("\\\\")) {
        ARemoteHostName.clear();
        ARemotePath.clear();
        return false;
    }
    QString rest = AUncPath;
    // Every double backslash is removed, not only the leading pair, before the host (field 0) and
    // share (field 1) are read.
    rest.remove(QStringLiteral("\\\\"));
    const QString host = fnGetField(rest, QStringLiteral("\\"), 0);
    const QString share = fnGetField(rest, QStringLiteral("\\"), 1);
    ARemoteHostName = host;
    ARemotePath = AUncPath;
    // The "\\host\share" prefix is replaced by a fixed local folder, e.g. "\\srv1\d\x" gives host
    // "srv1" and that folder followed by "\x".
    ARemotePath.replace(QStringLiteral("\\\\%1\\%2").arg(host, share), QStringLiteral("c:\\bellora\\sharedata"));
    return true;
}

bool TDM::IsFirebirdRunning()
{
    // Stand-alone needs no server, so it is always taken as running.
    if (AppConType == bratSA)
        return true;
    // The server counts as running when its port answers within 3 seconds; otherwise the operator
    // gets a list of likely causes and the result is false.
    if (platform::tcpPortAnswers(SystemDef.SERVERNAME, FbPort, kReachTimeoutMs))
        return true;
    QStringList lines;
    lines << QStringLiteral(u"ログイン処理に失敗しました。以下の理由が考えられます。");
    // For this connection type the list first asks to check the solution named by SbcKind, so it
    // has four lines instead of three.
    if (AppConType == bratSBC) {
        lines << QStringLiteral(u"１）%1ソリューションが正常に動作しているか確認して下さい。")
                     .arg(SbcSolutionName[SbcKind])
              << QStringLiteral(u"２）サーバー上でFireBirdサービスが起動しているか確認して下さい。")
              << QStringLiteral(
                     u"３）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。")
              << QStringLiteral(u"４）Windowsファイヤーウォール(市販のセキュリティソフト含む)"
                                u"が有効の場合は、このアプリケーションがサーバーと通信できる状態か確認して下さい。");
    } else {
        lines << QStringLiteral(u"１）サーバー上でFireBirdサービスが起動しているか確認して下さい。")
              << QStringLiteral(
                     u"２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。")
              << QStringLiteral(u"３）Windowsファイヤーウォール(市販のセキュリティソフト含む)"
                                u"が有効の場合は、このアプリケーションがサーバーと通信できる状態か確認して下さい。");
    }
    TMessage2InfoRec info;
    pcInitMessage2Info(2, info);
    // Each line goes into the caption slot with the same index.
    for (int i = 0; i < lines.size(); ++i)
        info.Caption[static_cast<std::size_t>(i)].Text = lines.at(i);
    fnShowMessage2(info);
    return false;
}

void resetDataModule()
{
    // The old module is deleted first, so its destructor removes its registrations before the new
    // one installs its own.
    delete DM;
    DM = nullptr;
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("VELMAR_FBSERVER_PORT", &ok);
    // A missing, non-numeric, zero or negative value gives 3051; e.g. "3060" gives 3060 and "abc"
    // gives 3051.
    FbPort = ok && port > 0 ? port : 3051;
    DM = new TDM;
}
