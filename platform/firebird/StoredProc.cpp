/*
 * Calls a stored procedure by name through an owned Sql statement. On the first execProc after a
 * name is set, it reads the procedure's input names in parameter order, checks that the procedure
 * exists, and caches an EXECUTE PROCEDURE text with one placeholder per input. Each call then
 * copies the caller's values onto those placeholders and runs the statement, whose outputs become
 * its fields.
 */
#include "platform/firebird/StoredProc.h"

#include "platform/firebird/Transaction.h"

namespace fb {

StoredProc::StoredProc(Database* db, Transaction* tr) : m_sql(db, tr) {}

void StoredProc::setStoredProcName(const QString& name)
{
    m_name = name.trimmed().toUpper();
    m_inputs.clear();
    m_values.clear();
    // Clearing the SQL text makes the next execProc look the procedure up again.
    m_sql.setSql(QString());
}

Param& StoredProc::paramByName(const QString& name)
{
    const QString up = name.trimmed().toUpper();
    for (auto& p : m_values)
        if (p->name() == up)
            return *p;
    m_values.push_back(std::make_unique<Param>(up));
    return *m_values.back();
}

void StoredProc::execProc()
{
    if (m_name.isEmpty())
        throw Error(QStringLiteral("no stored procedure name is set"));
    if (m_sql.sql().isEmpty()) {
        Sql look(m_sql.database(), m_sql.transaction());
        look.setSql(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                   "WHERE RDB$PROCEDURE_NAME = :NAME AND RDB$PARAMETER_TYPE = 0 "
                                   "ORDER BY RDB$PARAMETER_NUMBER"));
        look.paramByName(QStringLiteral("NAME")).setString(m_name);
        look.execQuery();
        QStringList inputs;
        while (!look.eof()) {
            inputs << look.field(0).asString();
            look.next();
        }
        look.close();
        Sql exists(m_sql.database(), m_sql.transaction());
        exists.setSql(QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :NAME"));
        exists.paramByName(QStringLiteral("NAME")).setString(m_name);
        exists.execQuery();
        // Checked separately because the parameter query returns no rows both for a procedure
        // without inputs and for one that does not exist.
        if (exists.eof())
            throw Error(QStringLiteral("stored procedure %1 not found").arg(m_name));
        QStringList placeholders;
        for (const QString& in : inputs)
            placeholders << QLatin1Char(':') + in;
        QString text = QStringLiteral("EXECUTE PROCEDURE \"%1\"").arg(m_name);
        if (!inputs.isEmpty())
            text += QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
        m_inputs = inputs;
        m_sql.setSql(text);
    }
    // A value set under a name the procedure lacks fails before anything runs.
    for (auto& v : m_values)
        if (!m_inputs.contains(v->name()))
            throw Error(QStringLiteral("stored procedure %1 has no input parameter %2").arg(m_name, v->name()));
    for (const QString& in : m_inputs) {
        Param& target = m_sql.paramByName(in);
        // Cleared first so an input the caller did not set is sent as null, even if an earlier
        // call set it.
        target.clear();
        for (auto& v : m_values)
            if (v->name() == in)
                target = *v;
    }
    m_sql.execute();
}

} // namespace fb
