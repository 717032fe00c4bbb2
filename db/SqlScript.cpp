/*
 * Splits isql-style script text into statements in one left-to-right scan. The scan tracks line
 * numbers, the current terminator, and whether it is inside a statement, a quote or a comment.
 * Comment and quote branches consume their whole span before the terminator is tested, so
 * terminators inside them never end a statement. SET TERM changes the terminator, and both it and
 * COMMIT are dropped from the output. SchemaError formats its what() text with describe.
 */
#include "db/SqlScript.h"

#include <QRegularExpression>

namespace dbschema {

namespace {

QString describe(const QString& script, int line, const QString& statement, const QString& reason)
{
    QString s = script.isEmpty() ? QStringLiteral("script") : script;
    if (line > 0)
        s += QStringLiteral(", line %1").arg(line);
    if (!statement.isEmpty())
        s += QStringLiteral(" (%1)").arg(statement);
    return s + QStringLiteral(": ") + reason;
}

QString firstLine(const QString& statement) { return statement.section(QLatin1Char('\n'), 0, 0).trimmed(); }

} // namespace

// The base class is initialized before the members, so describe still sees the parameters before
// they are moved into the fields.
SchemaError::SchemaError(QString script, int line, QString statement, QString reason)
    : std::runtime_error(describe(script, line, statement, reason).toStdString()), m_script(std::move(script)),
      m_line(line), m_statement(std::move(statement)), m_reason(std::move(reason))
{
}

std::vector<ScriptStatement> splitScript(const QString& text, const QString& scriptName)
{
    // The regex is matched against the whole trimmed statement, which no longer contains its
    // terminator. With ";" active, "SET TERM ^ ;" ends at ";" as "SET TERM ^", giving "^". Later,
    // "SET TERM ; ^" ends at "^" as "SET TERM ;", giving ";" again.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);

    std::vector<ScriptStatement> out;
    QString terminator = QStringLiteral(";");
    QString current;
    bool inStatement = false;
    int line = 1;
    int startLine = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;

    auto begin = [&] {
        if (!inStatement) {
            inStatement = true;
            startLine = line;
        }
    };

    while (i < n) {
        const QChar c = text.at(i);
        // Stops before the newline, so the generic branch below still counts it. A comment outside
        // a statement neither starts one nor is kept.
        if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            if (inStatement)
                current += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        // Newlines inside the comment are counted here, because the generic branch never sees
        // them.
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                throw SchemaError(scriptName, line, QString(), QStringLiteral("comment without its end"));
            const QStringView part = QStringView(text).mid(i, end + 2 - i);
            if (inStatement)
                current += part;
            line += static_cast<int>(part.count(QLatin1Char('\n')));
            i = end + 2;
            continue;
        }
        // A quote always starts a statement. A doubled quote is skipped as a pair, so in 'it''s'
        // the search passes the inner pair and stops at the final quote.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            begin();
            qsizetype end = i + 1;
            for (;;) {
                end = text.indexOf(c, end);
                if (end < 0)
                    throw SchemaError(scriptName, startLine, firstLine(current + QStringView(text).mid(i).toString()),
                                      c == QLatin1Char('\'') ? QStringLiteral("text without its closing quote")
                                                             : QStringLiteral("name without its closing quote"));
                if (end + 1 < n && text.at(end + 1) == c) { // a doubled quote stands for itself
                    end += 2;
                    continue;
                }
                break;
            }
            const QStringView part = QStringView(text).mid(i, end + 1 - i);
            current += part;
            line += static_cast<int>(part.count(QLatin1Char('\n')));
            i = end + 1;
            continue;
        }
        // Reached only outside quotes and comments, because those branches continue before this
        // test.
        if (QStringView(text).mid(i).startsWith(terminator)) {
            const QString statement = current.trimmed();
            i += terminator.size();
            if (statement.isEmpty()) { // a lone terminator
                current.clear();
                inStatement = false;
                continue;
            }
            const QRegularExpressionMatch term = setTerm.match(statement);
            if (term.hasMatch())
                terminator = term.captured(1);
            else if (!commit.match(statement).hasMatch())
                out.push_back(ScriptStatement{statement, startLine});
            current.clear();
            inStatement = false;
            continue;
        }
        if (c == QLatin1Char('\n'))
            ++line;
        // Whitespace before a statement is not recorded, so the statement text and startLine both
        // begin at its first visible character.
        if (!c.isSpace())
            begin();
        if (inStatement)
            current += c;
        ++i;
    }

    // Whitespace or comments after the last terminator are fine. Any other text left over is an
    // unterminated statement, and the message names the terminator expected at that point.
    if (inStatement && !current.trimmed().isEmpty())
        throw SchemaError(scriptName, startLine, firstLine(current.trimmed()),
                          QStringLiteral("statement without the terminator \"%1\"").arg(terminator));
    return out;
}

} // namespace dbschema
