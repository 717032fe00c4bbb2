#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

namespace dbschema {

// A schema script that cannot be run: which script, the line on which the failing
// statement starts, the statement's first line and the reason (the engine's text for a
// statement the database refused).
class SchemaError : public std::runtime_error {
public:
    SchemaError(QString script, int line, QString statement, QString reason);

    const QString& script() const { return m_script; }
    int line() const { return m_line; }
    const QString& statement() const { return m_statement; }
    const QString& reason() const { return m_reason; }

private:
    QString m_script;
    int m_line;
    QString m_statement;
    QString m_reason;
};

// One statement of a script and the line (from 1) on which it starts.
struct ScriptStatement {
    QString text;
    int line = 0;
};

// Splits a script in isql's syntax into its statements. Statements end with the current
// terminator (";" until a "SET TERM <new> <old>" changes it, as around PSQL bodies);
// terminators inside quoted texts, quoted names and comments do not count. SET TERM and
// COMMIT are instructions to the runner and are not returned. Text after the last
// terminator must be blank or comments; an unterminated statement, text or comment raises
// SchemaError naming `scriptName`.
std::vector<ScriptStatement> splitScript(const QString& text, const QString& scriptName = QString());

} // namespace dbschema
