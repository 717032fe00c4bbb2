// The communication records in a data file through a connection of its own, opened and
// closed by each operation.

#include "comm/CommDataFile.h"
#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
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

TCommDataFile::TCommDataFile() : IBSQL3(&IBDatabaseDAT, &IBTransaction1)
{
    IBDatabaseDAT.setDefaultTransaction(&IBTransaction1);
    IBTransaction1.setDefaultDatabase(&IBDatabaseDAT);
    IBTransaction1.params() =
        QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
}

TCommDataFile::~TCommDataFile() { Close(); }

QString TCommDataFile::DatabaseName(const QString& ADataFolder)
{
    return TDM::fnDatabaseName(SystemDef.SERVERNAME, ADataFolder, PrdDataFile);
}

void TCommDataFile::Open(const QString& ADatabase)
{
    try {
        if (IBDatabaseDAT.connected())
            IBDatabaseDAT.disconnect();
        IBDatabaseDAT.setSqlDialect(3);
        IBDatabaseDAT.params().clear();
        IBDatabaseDAT.setDatabaseName(ADatabase);
        IBDatabaseDAT.params() << QStringLiteral("user_name=") + SystemDef.IBUSER
                               << QStringLiteral("password=") + SystemDef.PASWORD << QStringLiteral("lc_ctype=UTF8");
        IBDatabaseDAT.connect();
    } catch (const std::exception& e) {
        reportError(e, QStringLiteral("Bunsan DatConnected"), kConnectFailed);
    }
}

void TCommDataFile::Close()
{
    try {
        IBSQL3.close();
        if (IBDatabaseDAT.connected())
            IBDatabaseDAT.disconnect();
    } catch (const std::exception&) {
        // A connection that is already lost is simply released.
    }
}

bool TCommDataFile::ReadConsolidationSettings(const QString& ADatabase, QString& AKind, QString& ACount)
{
    Open(ADatabase);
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
            AKind = read(QStringLiteral(u"合算データ区分"));
            ACount = read(QStringLiteral(u"合算データ数"));
        } catch (const fb::Error&) {
            // A database error ends the reading silently.
        }
    }
    Close();
    return true;
}

bool TCommDataFile::WriteConsolidationSettings(const QString& ADatabase, const QString& AKind, const QString& ACount)
{
    Open(ADatabase);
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
        write(QStringLiteral(u"合算データ区分"), AKind);
        write(QStringLiteral(u"合算データ数"), ACount);
        own.commit();
        result = true;
    } catch (const std::exception& e) {
        // The received data set would keep the package's consolidation kind while the
        // receive looked successful: the operator is told, and the caller learns it.
        reportError(e, QStringLiteral("TfmDataTusin.WriteConsolidationSettings"),
                    QStringLiteral(u"合算データの設定の書き込みに失敗しました。\r"));
    }
    Close();
    return result;
}

bool TCommDataFile::HasApprovedEntries(const QString& ADatabase)
{
    Open(ADatabase);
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
    Close();
    return result;
}

bool TCommDataFile::WorkOnVersion(const QString& ADatabase, const QString& ATag,
                                  const std::function<void(const TDataVersion&)>& AWork)
{
    Open(ADatabase);
    if (!IBDatabaseDAT.connected())
        return false; // reported once by the connection
    try {
        // The own connection's transaction: committed, or rolled back after a failure.
        fb::TransactionGuard own(IBTransaction1);
        AWork(fnReadDataVersion(IBDatabaseDAT, IBTransaction1, TDataVersionRow::Rec1));
        own.commit();
        Close();
        return true;
    } catch (const std::exception& e) {
        reportError(e, ATag, kCloudShare);
        Close(); // the guard has rolled back what it started
        return false;
    }
}

bool TCommDataFile::ReadDataVersionOrClearArea(const QString& ADatabase, bool ARead,
                                               std::optional<TDataVersion>& AVersion)
{
    return WorkOnVersion(ADatabase, QStringLiteral("Cloud_Crear"), [&](const TDataVersion& AFound) {
        if (ARead) {
            AVersion = AFound;
        } else if (hasCloudColumns(AFound)) {
            IBSQL3.setSql(QStringLiteral(
                "UPDATE ACCDEF1 SET CLOUD_LINE=:CLOUD_LINE WHERE (REC=:REC) and (CLOUD_LINE<>:CLOUD_LINE) "));
            IBSQL3.paramByName(QStringLiteral("CLOUD_LINE")).setInteger(0);
            IBSQL3.paramByName(QStringLiteral("REC")).setInteger(1);
            IBSQL3.execSQL();
            IBSQL3.close();
        }
    });
}

bool TCommDataFile::WriteCloudTime(const QString& ADatabase, const QDateTime& ATime)
{
    return WorkOnVersion(ADatabase, QStringLiteral("Cloud_Time"), [&](const TDataVersion& AFound) {
        if (!hasCloudColumns(AFound))
            return;
        IBSQL3.setSql(QStringLiteral("UPDATE ACCDEF1 SET CLOUD_TIME=:CLOUD_TIME WHERE REC=:REC "));
        IBSQL3.paramByName(QStringLiteral("CLOUD_TIME")).setDateTime(ATime);
        IBSQL3.paramByName(QStringLiteral("REC")).setInteger(1);
        IBSQL3.execSQL();
        IBSQL3.close();
    });
}
