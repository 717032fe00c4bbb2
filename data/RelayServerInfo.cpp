// The communication identities of the data set's relay folders (TUSIN_ID of the data
// database, mirrored in the six relay slots of AccInf) and the extra-field text XSTR of
// the data set's master row.
#include "data/DataModule.h"

#include "common/AccInf.h"

namespace {

// Whether the data database has the table: the catalogue lists a table by its upper-case
// name. TUSIN_ID is missing in data sets made before the relay folders existed.
bool dataTableExists(fb::Query& q, const QString& tableName)
{
    q.close();
    q.setSql(QStringLiteral("SELECT Count(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:Table_NAME"));
    q.paramByName(QStringLiteral("Table_NAME")).setString(tableName);
    q.open();
    const bool found = q.field(0).asInt64() > 0;
    q.close();
    return found;
}

} // namespace

void TDM::SetRelayServerInfo(int ARec, int AIndex)
{
    // A slot outside 0..5 raises a range error before anything changes.
    AccInf.WEB_HOLDER2[AIndex].clear();
    AccInf.PASWORD2[AIndex].clear();
    fb::TransactionGuard guard(IBTransactionDAT);
    try {
        if (dataTableExists(IBQACC1, QStringLiteral("TUSIN_ID"))) {
            IBQACC1.setSql(QStringLiteral("SELECT REC,HOLDER,PASWORD FROM TUSIN_ID\n"
                                          "WHERE REC=:REC"));
            IBQACC1.paramByName(QStringLiteral("REC")).setInteger(ARec);
            IBQACC1.open();
            while (!IBQACC1.eof()) {
                AccInf.WEB_HOLDER2[AIndex] = IBQACC1.fieldByName(QStringLiteral("HOLDER")).asString();
                AccInf.PASWORD2[AIndex] = IBQACC1.fieldByName(QStringLiteral("PASWORD")).asString();
                IBQACC1.next();
            }
            IBQACC1.close();
        }
        guard.commit();
    } catch (...) {
        // A read commits what it started, then the error goes on to the caller.
        IBQACC1.close();
        try {
            guard.commit();
        } catch (...) {
        }
        throw;
    }
}

void TDM::UpdateRelayServerInfo(int ARec, int AIndex)
{
    UpdateRelayServerInfo(ARec, AccInf.WEB_HOLDER2[AIndex], AccInf.PASWORD2[AIndex]);
}

void TDM::UpdateRelayServerInfo(int ARec, const QString& AWeb_Holder, const QString& APassword)
{
    fb::TransactionGuard guard(IBTransactionDAT); // an error rolls back what was started here
    try {
        // The row is tested by counting, so that a relay numbered 0 is found as well.
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT COUNT(REC) AS RECCNT FROM TUSIN_ID\n"
                                      "WHERE REC=:REC"));
        IBQACC1.paramByName(QStringLiteral("REC")).setInteger(ARec);
        IBQACC1.open();
        const bool present = IBQACC1.fieldByName(QStringLiteral("RECCNT")).asInt64() != 0;
        IBQACC1.close();
        if (present)
            IBQACC1.setSql(QStringLiteral("UPDATE TUSIN_ID SET HOLDER=:HOLDER,PASWORD=:PASWORD\n"
                                          "WHERE REC=:REC"));
        else
            IBQACC1.setSql(QStringLiteral("INSERT INTO TUSIN_ID(REC,HOLDER,PASWORD)\n"
                                          "VALUES(:REC,:HOLDER,:PASWORD)"));
        IBQACC1.paramByName(QStringLiteral("REC")).setInteger(ARec);
        IBQACC1.paramByName(QStringLiteral("HOLDER")).setString(AWeb_Holder);
        IBQACC1.paramByName(QStringLiteral("PASWORD")).setString(APassword);
        IBQACC1.execSQL();
        IBQACC1.close();
        guard.commit();
    } catch (...) {
        IBQACC1.close();
        throw;
    }
}

void TDM::GetAccInfoXStrField(QString& AValue)
{
    AValue.clear();
    fb::TransactionGuard guard(IBTransactionDAT);
    try {
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT XSTR FROM ACCDEF1\n"
                                      "WHERE REC=1"));
        IBQACC1.open();
        while (!IBQACC1.eof()) {
            AValue = IBQACC1.fieldByName(QStringLiteral("XSTR")).asString();
            IBQACC1.next();
        }
        IBQACC1.close();
        guard.commit();
    } catch (...) {
        IBQACC1.close();
        try {
            guard.commit();
        } catch (...) {
        }
        throw;
    }
}

void TDM::SetAccInfoXStrField(const QString& AValue)
{
    fb::TransactionGuard guard(IBTransactionDAT);
    try {
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("UPDATE ACCDEF1 SET XSTR=:XSTR\n"
                                      "WHERE REC=1"));
        IBQACC1.paramByName(QStringLiteral("XSTR")).setString(AValue);
        IBQACC1.execSQL();
        IBQACC1.close();
        guard.commit();
    } catch (...) {
        IBQACC1.close();
        throw;
    }
}
