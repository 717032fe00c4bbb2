#pragma once

#include "platform/firebird/Statement.h"

namespace fb {

// An executable stored procedure called by name: inputs are set by name, the call runs
// "EXECUTE PROCEDURE" with the procedure's own parameter list (inputs not set are null),
// and the output parameters are read as fields afterwards.
class StoredProc {
public:
    StoredProc(Database* db = nullptr, Transaction* tr = nullptr);

    void setDatabase(Database* db) { m_sql.setDatabase(db); }
    void setTransaction(Transaction* tr) { m_sql.setTransaction(tr); }
    const QString& storedProcName() const { return m_name; }
    void setStoredProcName(const QString& name);

    Param& paramByName(const QString& name);
    void execProc();
    Field& fieldByName(const QString& name) { return m_sql.fieldByName(name); }
    Field* findField(const QString& name) { return m_sql.findField(name); }

private:
    QString m_name;
    QStringList m_inputs; // the procedure's inputs, in order, once looked up
    std::vector<std::unique_ptr<Param>> m_values;
    Sql m_sql;
};

} // namespace fb
