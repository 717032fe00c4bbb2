// The communication records in a data file, reached through the form's own connection
// (not the data module's): for a cloud transfer that file is the transferred data set's,
// which need not be the one the data module has open. The connection is opened and closed
// by each operation and never left open, so that the file can be restored or replaced
// right afterwards.

#include "comm/DataTusinForm.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataVersion.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

namespace {

const QString kConnectFailed = QStringLiteral(u"ユーザーデータベースの接続処理に失敗しました。\r"
                                              u"DBファイルが削除、破損 または 使用中の可能性がありますので"
                                              u"接続パスを確認して下さい。");
const QString kCloudShare = QStringLiteral(u"クラウドシェア");

// Data sets before 11.0.1 have no cloud-share columns in ACCDEF1.
bool hasCloudColumns(const TDataVersion& V)
{
    return V.Major > 11 || (V.Major == 11 && V.Minor > 0) || (V.Major == 11 && V.Minor == 0 && V.Revision > 0);
}

// Reports an error of a communication-record operation: database errors through the
// reporter, any other through the error dialog.
void reportError(const std::exception& E, const QString& ATag, const QString& AText)
{
    if (const auto* fe = dynamic_cast<const fb::Error*>(&E))
        pcFbErrorReport(*fe, ATag, AText, true);
    else
        pcShowErrorDetail(AText, platform::detailText(E));
}

} // namespace

QString TfmDataTusin::OwnDatabaseName() const
{
    // The folder of the transferred data set as a local path stand-alone, on the database
    // server otherwise.
    return TDM::fnDatabaseName(SystemDef.SERVERNAME, WorkFolder(), PrdDataFile);
}

void TfmDataTusin::OpenOwnConnection()
{
    try {
        if (IBDatabaseDAT.connected())
            IBDatabaseDAT.disconnect();
        IBDatabaseDAT.setSqlDialect(3);
        IBDatabaseDAT.params().clear();
        IBDatabaseDAT.setDatabaseName(OwnDatabaseName());
        IBDatabaseDAT.params() << QStringLiteral("user_name=") + SystemDef.IBUSER
                               << QStringLiteral("password=") + SystemDef.PASWORD << QStringLiteral("lc_ctype=UTF8");
        IBDatabaseDAT.connect();
    } catch (const std::exception& e) {
        reportError(e, QStringLiteral("Bunsan DatConnected"), kConnectFailed);
    }
}

void TfmDataTusin::CloseOwnConnection()
{
    try {
        IBSQL3.close();
        if (IBDatabaseDAT.connected())
            IBDatabaseDAT.disconnect();
    } catch (const std::exception&) {
        // A connection that is already lost is simply released.
    }
}

bool TfmDataTusin::ReadConsolidationSettings()
{
    OpenOwnConnection();
    // A failed connection was reported once; the settings stay as they were.
    if (IBDatabaseDAT.connected()) {
        try {
            // A look-up: what the own transaction read is committed, also after a failure.
            fb::TransactionGuard own(IBTransaction1, fb::EndRule::Commit);
            auto read = [this](const QString& ACode) {
                IBSQL3.close();
                IBSQL3.setSql(QStringLiteral("SELECT * FROM ACCREG\nWHERE AGROUP=:AGROUP and ACODE=:ACODE"));
                IBSQL3.paramByName(QStringLiteral("AGROUP")).setString(QStringLiteral(u"基本設定"));
                IBSQL3.paramByName(QStringLiteral("ACODE")).setString(ACode);
                IBSQL3.open();
                const QString text = IBSQL3.eof() ? QString() : IBSQL3.fieldByName(QStringLiteral("ATEXT")).asString();
                IBSQL3.close();
                return text;
            };
            gassanKb = read(QStringLiteral(u"合算データ区分"));
            gassanSu = read(QStringLiteral(u"合算データ数"));
        } catch (const fb::Error&) {
            // A database error ends the reading silently.
        }
    }
    CloseOwnConnection();
    return true;
}

bool TfmDataTusin::WriteConsolidationSettings()
{
    OpenOwnConnection();
    // A failed connection was reported once; nothing was written.
    if (!IBDatabaseDAT.connected())
        return false;
    bool result = false;
    try {
        // The own connection's transaction: committed when both settings are written,
        // rolled back otherwise, so the data set never keeps one without the other.
        fb::TransactionGuard own(IBTransaction1);
        auto write = [this](const QString& ACode, const QString& AText) {
            IBSQL3.close();
            IBSQL3.setSql(QStringLiteral("UPDATE ACCREG SET ATEXT=:ATEXT\nWHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)"));
            IBSQL3.paramByName(QStringLiteral("ATEXT")).setString(AText);
            IBSQL3.paramByName(QStringLiteral("AGROUP")).setString(QStringLiteral(u"基本設定"));
            IBSQL3.paramByName(QStringLiteral("ACODE")).setString(ACode);
            IBSQL3.execSQL();
            IBSQL3.close();
        };
        write(QStringLiteral(u"合算データ区分"), gassanKb);
        write(QStringLiteral(u"合算データ数"), gassanSu);
        own.commit();
        result = true;
    } catch (const std::exception& e) {
        // The received data set would keep the package's consolidation kind while the
        // receive looked successful: the operator is told, and the caller learns it.
        reportError(e, QStringLiteral("TfmDataTusin.WriteConsolidationSettings"),
                    QStringLiteral(u"合算データの設定の書き込みに失敗しました。\r"));
    }
    CloseOwnConnection();
    return result;
}

bool TfmDataTusin::HasApprovedEntries()
{
    OpenOwnConnection();
    bool result = false;
    if (IBDatabaseDAT.connected()) {
        try {
            fb::runInTransaction(IBTransaction1, fb::EndRule::Commit, [&] {
                IBSQL3.close();
                IBSQL3.setSql(QStringLiteral("SELECT COUNT(*) \nFROM SIWAKE_VIEW WHERE (SHONIN_OPCODE <> 0) "));
                IBSQL3.open();
                result = !IBSQL3.eof() && IBSQL3.field(0).asInteger() > 0;
                IBSQL3.close();
            });
        } catch (const std::exception& e) {
            reportError(e, QStringLiteral("SIWAKE_VIEW"), QStringLiteral(u"基本情報の取得に失敗しました。\r"));
            result = false;
        }
    }
    CloseOwnConnection();
    return result;
}

bool TfmDataTusin::ReadDataVersionOrClearArea(bool ARead)
{
    OpenOwnConnection();
    if (!IBDatabaseDAT.connected())
        return false; // reported once by the connection
    try {
        // The own connection's transaction: committed, or rolled back after a failure.
        fb::TransactionGuard own(IBTransaction1);
        const TDataVersion version = fnReadDataVersion(IBDatabaseDAT, IBTransaction1, TDataVersionRow::Rec1);
        if (ARead) {
            itDataVerMajor = version.Major;
            itDataVerMinor1 = version.Minor;
            itDataVerMinor2 = version.Revision;
        } else if (hasCloudColumns(version)) {
            IBSQL3.setSql(QStringLiteral(
                "UPDATE ACCDEF1 SET CLOUD_LINE=:CLOUD_LINE WHERE (REC=:REC) and (CLOUD_LINE<>:CLOUD_LINE) "));
            IBSQL3.paramByName(QStringLiteral("CLOUD_LINE")).setInteger(0);
            IBSQL3.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL3.execSQL();
            IBSQL3.close();
        }
        own.commit();
        CloseOwnConnection();
        return true;
    } catch (const std::exception& e) {
        reportError(e, QStringLiteral("Cloud_Crear"), kCloudShare);
        CloseOwnConnection(); // the guard has rolled back what it started
        return false;
    }
}

bool TfmDataTusin::WriteCloudTime(const QDateTime& ATime)
{
    OpenOwnConnection();
    if (!IBDatabaseDAT.connected())
        return false;
    try {
        fb::TransactionGuard own(IBTransaction1);
        if (hasCloudColumns(fnReadDataVersion(IBDatabaseDAT, IBTransaction1, TDataVersionRow::Rec1))) {
            IBSQL3.setSql(QStringLiteral("UPDATE ACCDEF1 SET CLOUD_TIME=:CLOUD_TIME WHERE REC=:REC "));
            IBSQL3.paramByName(QStringLiteral("CLOUD_TIME")).setDateTime(ATime);
            IBSQL3.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL3.execSQL();
            IBSQL3.close();
        }
        own.commit();
        CloseOwnConnection();
        return true;
    } catch (const std::exception& e) {
        reportError(e, QStringLiteral("Cloud_Time"), kCloudShare);
        CloseOwnConnection(); // the guard has rolled back what it started
        return false;
    }
}

void TfmDataTusin::EndOperationRecord()
{
    // The history row is closed on the form's own data transaction, which the base form
    // starts and commits when it was not active, and rolls back on an error that then
    // reaches the caller.
    PutProcRirekiInfo(1);
}
