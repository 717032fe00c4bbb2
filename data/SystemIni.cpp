// The numbered information rows SYSTEMINI of the system database: row 10 holds the
// office data, row 20 the data-access switch (read by the system settings at log-on).
#include "data/DataModule.h"

#include "common/TransactionOrReport.h"
#include "data/SqlTextParts.h"

namespace {

// Shown through pcReportFailure when a row cannot be read outside a caller's transaction. The \r
// breaks the message into two lines.
const QString kReadFailed = QStringLiteral(u"システム情報の取得に失敗しました。\rアプリケーションを終了します。");
const QString kWriteFailed =
    QStringLiteral(u"システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。");

} // namespace

bool TDM::GetSysIni(TSystemIniRec& ASysIni)
{
    // Cleared first, so a missing row or a failure leaves zeros and the empty text in the caller's
    // record.
    ASysIni.Info1 = ASysIni.Info2 = ASysIni.Info3 = ASysIni.Info4 = ASysIni.Info5 = 0;
    ASysIni.InfoText.clear();
    // Taken before the guard opens anything. It decides below whether a failure is passed on or
    // reported here.
    const bool callerActive = IBTransactionDEF.inTransaction();
    try {
        fb::TransactionGuard guard(IBTransactionDEF);
        IBQSysDefGet.close();
        // Rows asked for one after the other share the prepared statement.
        useSqlPrepared(IBQSysDefGet, QStringLiteral("SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM "
                                                    "SYSTEMINI\nWHERE REC=:REC"));
        IBQSysDefGet.paramByName(QStringLiteral("REC")).setInteger(ASysIni.Rec);
        IBQSysDefGet.open();
        // Only exactly one row is copied. With no row the fields stay zero and the method still
        // returns true.
        if (IBQSysDefGet.recordCount() == 1) {
            IBQSysDefGet.first();
            ASysIni.Info1 = IBQSysDefGet.fieldByName(QStringLiteral("RESERVE1")).asInteger();
            ASysIni.Info2 = IBQSysDefGet.fieldByName(QStringLiteral("RESERVE2")).asInteger();
            ASysIni.Info3 = IBQSysDefGet.fieldByName(QStringLiteral("RESERVE3")).asInteger();
            ASysIni.Info4 = IBQSysDefGet.fieldByName(QStringLiteral("RESERVE4")).asInteger();
            ASysIni.Info5 = IBQSysDefGet.fieldByName(QStringLiteral("RESERVE5")).asInteger();
            ASysIni.InfoText = IBQSysDefGet.fieldByName(QStringLiteral("SSTR")).asString();
        }
        IBQSysDefGet.close();
        guard.commit();
        // True means the read ran without error, not that the row exists.
        return true;
    } catch (const std::exception& e) {
        IBQSysDefGet.close();
        // Inside a transaction the caller had already started, the error is rethrown, so the
        // caller's own handler decides. Otherwise it is reported and false is returned.
        if (callerActive)
            throw;
        pcReportFailure(e, QStringLiteral("TDM.GetSysIni"), kReadFailed);
    }
    return false; // the guard rolled back what it started
}

bool TDM::SetSysIni(const TSystemIniRec& ASysIni)
{
    const bool callerActive = IBTransactionDEF.inTransaction();
    try {
        fb::TransactionGuard guard(IBTransactionDEF);
        IBQSysDefPut.close();
        // Counts first, so one call either updates the existing row or inserts it.
        IBQSysDefPut.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM SYSTEMINI\n"
                                           "WHERE REC=:REC"));
        IBQSysDefPut.paramByName(QStringLiteral("REC")).setInteger(ASysIni.Rec);
        IBQSysDefPut.open();
        // COUNT always yields one row, so the field is read without an eof check.
        const qint64 count = IBQSysDefPut.fieldByName(QStringLiteral("RECCNT")).asInt64();
        IBQSysDefPut.close();
        if (count > 0)
            IBQSysDefPut.setSql(QStringLiteral("UPDATE SYSTEMINI SET RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,"
                                               "RESERVE3=:RESERVE3,RESERVE4=:RESERVE4,RESERVE5=:RESERVE5,SSTR=:SSTR\n"
                                               "WHERE REC=:REC"));
        else
            IBQSysDefPut.setSql(
                QStringLiteral("INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR)\n"
                               "VALUES(:REC,:RESERVE1,:RESERVE2,:RESERVE3,:RESERVE4,:RESERVE5,:SSTR)"));
        IBQSysDefPut.paramByName(QStringLiteral("REC")).setInteger(ASysIni.Rec);
        IBQSysDefPut.paramByName(QStringLiteral("RESERVE1")).setInteger(ASysIni.Info1);
        IBQSysDefPut.paramByName(QStringLiteral("RESERVE2")).setInteger(ASysIni.Info2);
        IBQSysDefPut.paramByName(QStringLiteral("RESERVE3")).setInteger(ASysIni.Info3);
        IBQSysDefPut.paramByName(QStringLiteral("RESERVE4")).setInteger(ASysIni.Info4);
        IBQSysDefPut.paramByName(QStringLiteral("RESERVE5")).setInteger(ASysIni.Info5);
        IBQSysDefPut.paramByName(QStringLiteral("SSTR")).setString(ASysIni.InfoText);
        // The statement is not closed explicitly on success; the next call closes it first.
        IBQSysDefPut.execSQL();
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        IBQSysDefPut.close();
        if (callerActive)
            throw;
        // Reported only when this method owned the transaction. The guard then rolls back the
        // update or insert.
        pcReportFailure(e, QStringLiteral("TDM.SetSysIni"), kWriteFailed);
    }
    return false;
}
