// The reading and writing of a data set's cloud area (ACCDEF1.CLOUD_LINE).
#include "datasets/lists/CloudShareIO.h"

#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/Versions.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "data/DataVersion.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

#include <optional>

namespace {

// The tag under which pcFbErrorReport files the database errors of all three operations.
const QString kTag = QStringLiteral("TComCloudShare.ClearSetting");
const QString kSetFailed = QStringLiteral(u"クラウドシェアの設定に失敗しました。");
const QString kGetFailed = QStringLiteral(u"クラウドシェアの参照に失敗しました。");
// The system's own wording for an unexpected error of the read.
const QString kGetOtherFailed = QStringLiteral(u"クラウドシェアの設定に参照しました。");

// Backslashes become slashes and case is folded, so "C:\Data\X.FDB" and "c:/data/x.fdb" compare
// equal.
QString normalPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.toCaseFolded();
}

// Whether the connected database is the data file of the folder (a server name of the
// form "host/port:path" ends with the path as well).
bool isDataSetOf(const fb::Database& ADatabase, const QString& AIBPathDat)
{
    // Comparing only the end makes "srv/3050:c:/data/x.fdb" match the folder's "c:/data/x.fdb".
    return normalPath(ADatabase.databaseName()).endsWith(normalPath(TDM::fnLocalDatabaseName(AIBPathDat, PrdDataFile)));
}

} // namespace

TCloudShareIO::TCloudShareIO()
{
    FIBTransaction1.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    // Without a data module there is no default database; run returns false in that case.
    if (DM)
        FIBTransaction1.setDefaultDatabase(&DM->IBDatabaseDAT);
    // What a caller left open when this object goes is rolled back, by the disconnect of
    // its own attachment as by the transaction's end.
    FIBTransaction1.setDefaultAction(fb::Transaction::Action::Rollback);
}

TCloudShareIO::~TCloudShareIO()
{
    try {
        // Errors are swallowed because a destructor must not throw.
        FOwnDatabase.disconnect();
    } catch (...) {
    }
}

template <typename F>
bool TCloudShareIO::run(const QString& AServerName, const QString& AIBPathDat, const QString& AFailure,
                        const QString& AOtherFailure, F&& ABody)
{
    if (!DM)
        return false;
    fb::Database* database = &DM->IBDatabaseDAT;
    bool connectedHere = false;
    bool ownAttachment = false;
    std::optional<fb::TransactionGuard> guard;
    // cleanUp undoes only what this call set up. The data module's connection made here is closed.
    // For its own attachment, the transaction is pointed back at the data module's database before
    // the attachment is disconnected.
    auto cleanUp = [&] {
        if (connectedHere)
            DM->fnAccDatDisConnected(AIBPathDat, false, false, false);
        if (ownAttachment) {
            FIBTransaction1.setDefaultDatabase(&DM->IBDatabaseDAT);
            FOwnDatabase.disconnect();
        }
    };
    try {
        // Inside a transaction the caller already started, its database is reused and no
        // connection is changed.
        if (!FIBTransaction1.inTransaction()) {
            if (!DM->IBDatabaseDAT.connected()) {
                if (!DM->fnAccDatConnected(AServerName, AIBPathDat, false))
                    return false; // the failure has been reported
                connectedHere = true;
            } else if (!isDataSetOf(DM->IBDatabaseDAT, AIBPathDat)) {
                // Another data set is open: this one gets an attachment of its own.
                FOwnDatabase.setSqlDialect(3);
                FOwnDatabase.params().clear();
                FOwnDatabase.params() << QStringLiteral("user_name=") + SystemDef.IBUSER
                                      << QStringLiteral("password=") + SystemDef.PASWORD
                                      << QStringLiteral("lc_ctype=") + FbCharSet;
                FOwnDatabase.setDatabaseName(TDM::fnDatabaseName(
                    AServerName.isEmpty() ? SystemDef.SERVERNAME : AServerName, AIBPathDat, PrdDataFile));
                // This flag is set before connect, so a failing connect is reported as an
                // attachment failure and cleaned up below.
                ownAttachment = true;
                FOwnDatabase.connect();
                database = &FOwnDatabase;
            }
            FIBTransaction1.setDefaultDatabase(database);
        } else {
            database = FIBTransaction1.defaultDatabase();
        }
        // The guard starts before the version read, so the read runs inside the operation's
        // transaction.
        guard.emplace(FIBTransaction1);
        const bool newer = fnVersionIsNewer(
            fnReadDataVersion(*database, FIBTransaction1, TDataVersionRow::Newest).Text(), QStringLiteral("11.0.0"));
        ABody(*database, newer);
        // The commit comes before cleanUp, so the disconnect never cuts off work that has not been
        // committed.
        guard->commit();
        guard.reset();
        cleanUp();
        return true;
    } catch (const fb::Error& e) {
        // Database errors are reported only when this call started the transaction or its own
        // attachment failed; otherwise they are swallowed.
        if (guard && guard->startedHere())
            pcFbErrorReport(e, kTag, AFailure, true);
        else if (!guard && ownAttachment)
            pcFbErrorReport(e, kTag, AFailure, true); // the attachment itself failed
    } catch (const std::exception& e) {
        if (guard && guard->startedHere())
            pcShowErrorDetail(AOtherFailure, platform::detailText(e));
    }
    guard.reset(); // rolls back what was started here
    // Errors of the cleanup are swallowed so that the answer stays false.
    try {
        cleanUp();
    } catch (...) {
    }
    return false;
}

bool TCloudShareIO::UpdateCloudShareLine(const QString& AServerName, const QString& AIBPathDat, int ACloud_Line)
{
    return run(AServerName, AIBPathDat, kSetFailed, kSetFailed, [&](fb::Database& ADatabase, bool ANewer) {
        // A data set at 11.0.0 or older gets no write, and the call still answers true.
        if (!ANewer)
            return;
        fb::Sql sql(&ADatabase, &FIBTransaction1);
        sql.setSql(QStringLiteral("UPDATE ACCDEF1 SET CLOUD_LINE=:CLOUD_LINE\nWHERE REC=1"));
        sql.paramByName(QStringLiteral("CLOUD_LINE")).setInteger(ACloud_Line);
        sql.execute();
        sql.close();
        // On a stand-alone installation the per-data ini mirrors whether an area is set: 1 for a
        // number above 0, 0 for 0 or below.
        if (AppConType == bratSA) {
            TDataInfomation info;
            info.WriteIniValue(AIBPathDat, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE"),
                               ACloud_Line > 0 ? 1 : 0, false);
        }
    });
}

bool TCloudShareIO::ClearCloudShareLine(const QString& AServerName, const QString& AIBPathDat)
{
    // Clearing writes 0, so on a stand-alone installation it also sets CLOUD_SHARE to 0.
    return UpdateCloudShareLine(AServerName, AIBPathDat, 0);
}

int TCloudShareIO::GetCloudShareLine(const QString& AServerName, const QString& AIBPathDat)
{
    int line = 0;
    const bool ok =
        run(AServerName, AIBPathDat, kGetFailed, kGetOtherFailed, [&](fb::Database& ADatabase, bool ANewer) {
            if (!ANewer)
                return;
            fb::Sql sql(&ADatabase, &FIBTransaction1);
            sql.setSql(QStringLiteral("SELECT CLOUD_LINE FROM ACCDEF1\nWHERE REC=1"));
            sql.execQuery();
            // When rows repeat, the last one's value wins; no row leaves 0.
            while (!sql.eof()) {
                line = sql.fieldByName(QStringLiteral("CLOUD_LINE")).asInteger();
                sql.next();
            }
            sql.close();
        });
    // A failure gives 0, the same as no area.
    return ok ? line : 0;
}
