// The saved screen values: one text per operator and record id in the system database.
#include "data/GamenKeyValue.h"

#include "common/RtlStrings.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "common/TransactionOrReport.h"
#include "data/DataModule.h"
#include "platform/firebird/Transaction.h"

namespace {

constexpr int kRecordIdLength = 40; // STYLENAME
constexpr int kValueLength = 1024;  // SSTR

// Runs the body in the statement's transaction (started when not active). When it fails
// and the transaction was started here, the failure is reported and the transaction
// committed; the error never goes further.
template <class F>
void inTransaction(fb::Sql& sql, const QString& tag, const QString& text, F&& body)
{
    // The transaction is checked before the body runs; the body may start it.
    fb::Transaction* tr = sql.transaction();
    // Started here when not active; a failure to start counts as this operation's own.
    const bool started = !tr->inTransaction();
    try {
        // On success the transaction is committed, whether or not it was started here.
        fb::runInTransaction(*tr, fb::EndRule::Commit, body);
    } catch (const std::exception& e) {
        // The statement is closed so that the next use can set a new text.
        sql.close();
        // A failure inside a caller's transaction is dropped silently, leaving the report to the
        // caller.
        if (started)
            pcReportFailure(e, tag, text);
    }
}

} // namespace

TGamenKeyValue::TGamenKeyValue()
{
    // DM must exist when the object is built; the statement is bound to the system database and
    // its default transaction until SetTransaction changes it.
    FIBSQL1.setDatabase(&DM->IBDatabaseDEF);
    FIBSQL1.setTransaction(&DM->IBTransactionDEF);
    // The operator is taken once, at construction; a later change of SystemDef.OPCODE is not
    // followed unless setOPCODE is called.
    FOPCODE = SystemDef.OPCODE;
}

void TGamenKeyValue::SetTransaction(fb::Transaction* AIBTransaction) { FIBSQL1.setTransaction(AIBTransaction); }

void TGamenKeyValue::Clear() { FItemString.clear(); }

QString TGamenKeyValue::RecordID(const QString& ARecordID) const
{
    // For the id "abc" the stored key is "020-ABC"; a longer id is cut so the whole key fits the
    // 40-character column.
    return fnPadRightWidth(FPrefixID + rtl::upperCase(ARecordID), kRecordIdLength, true);
}

QString TGamenKeyValue::ValueFukugen(const QString& ARecordID)
{
    // Cleared first, so a skipped or failed read leaves ItemValue empty rather than holding an
    // earlier value.
    Clear();
    // Without an operator or an id nothing is queried and the answer is empty.
    if (FOPCODE == 0 || ARecordID.isEmpty())
        return QString();
    SetRecordID(ARecordID);
    inTransaction(FIBSQL1, QStringLiteral("TGamenValue.FukugenValue"),
                  QStringLiteral(u"前回の画面値の取得に失敗しました。"), [this] {
                      FIBSQL1.close();
                      FIBSQL1.setSql(QStringLiteral("SELECT SSTR FROM STYLECOLOR\n"
                                                    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
                      FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(FOPCODE);
                      FIBSQL1.paramByName(QStringLiteral("STYLENAME")).setString(FRecordID);
                      FIBSQL1.execQuery();
                      // If several rows match, the last one read wins.
                      while (!FIBSQL1.eof()) {
                          FItemString = FIBSQL1.fieldByName(QStringLiteral("SSTR")).asString();
                          FIBSQL1.next();
                      }
                      FIBSQL1.close();
                  });
    return FItemString;
}

void TGamenKeyValue::ValueHozon(const QString& ARecordID, const QString& AValue)
{
    if (FOPCODE == 0 || ARecordID.isEmpty())
        return;
    SetRecordID(ARecordID);
    // The value is trimmed; a value still over 1024 characters is cut back to that width and
    // trimmed once more.
    QString value = fnTrimWide(AValue);
    if (fnCharCount(value) > kValueLength)
        value = fnTrimWide(fnPadRightWidth(value, kValueLength, false));
    // Set before the write, so ItemValue holds the value even when the save fails.
    FItemString = value;
    inTransaction(FIBSQL1, QStringLiteral("TGamenValue.HozonValue"), QStringLiteral(u"画面値の保存に失敗しました。"),
                  [this, &value] {
                      FIBSQL1.close();
                      FIBSQL1.setSql(QStringLiteral("SELECT COUNT(OPCODE) AS RECCNT FROM STYLECOLOR\n"
                                                    "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
                      FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(FOPCODE);
                      FIBSQL1.paramByName(QStringLiteral("STYLENAME")).setString(FRecordID);
                      FIBSQL1.execQuery();
                      // The count chooses between the update of an existing row and the insert of
                      // a new one.
                      const qint64 count = FIBSQL1.fieldByName(QStringLiteral("RECCNT")).asInt64();
                      FIBSQL1.close();
                      if (count > 0)
                          FIBSQL1.setSql(QStringLiteral(
                              "UPDATE STYLECOLOR SET OPCODE=:OPCODE,STYLENAME=:STYLENAME,LINECOLOR1=:LINECOLOR1,"
                              "LINECOLOR2=:LINECOLOR2,LINECOLOR3=:LINECOLOR3,LINECOLOR4=:LINECOLOR4,"
                              "LINECOLOR5=:LINECOLOR5,NETCOLOR1=:NETCOLOR1,NETCOLOR2=:NETCOLOR2,SSTR=:SSTR\n"
                              "WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME"));
                      else
                          FIBSQL1.setSql(QStringLiteral(
                              "INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,"
                              "LINECOLOR5,NETCOLOR1,NETCOLOR2,SSTR)\n"
                              "VALUES(:OPCODE,:STYLENAME,:LINECOLOR1,:LINECOLOR2,:LINECOLOR3,:LINECOLOR4,:LINECOLOR5,"
                              ":NETCOLOR1,:NETCOLOR2,:SSTR)"));
                      // Parameters are set after the final text is chosen, since they belong to
                      // that text.
                      FIBSQL1.paramByName(QStringLiteral("OPCODE")).setInteger(FOPCODE);
                      FIBSQL1.paramByName(QStringLiteral("STYLENAME")).setString(FRecordID);
                      // Every colour column is written as -1; this use of the table stores only
                      // SSTR.
                      for (const char* colour : {"LINECOLOR1", "LINECOLOR2", "LINECOLOR3", "LINECOLOR4", "LINECOLOR5",
                                                 "NETCOLOR1", "NETCOLOR2"})
                          FIBSQL1.paramByName(QLatin1String(colour)).setInteger(-1);
                      FIBSQL1.paramByName(QStringLiteral("SSTR")).setString(value);
                      FIBSQL1.execute();
                      FIBSQL1.close();
                  });
}

void TGamenKeyValue::ClearRecord()
{
    // Neither the operator nor the record id is consulted, so this runs even when FOPCODE is 0;
    // FItemString is left as it was.
    inTransaction(FIBSQL1, QStringLiteral("TGamenValue.ClearRecord"),
                  QStringLiteral(u"画面値のレコード削除に失敗しました。"), [this] {
                      FIBSQL1.close();
                      FIBSQL1.setSql(QStringLiteral("DELETE FROM STYLECOLOR"));
                      FIBSQL1.execute();
                      FIBSQL1.close();
                  });
}
