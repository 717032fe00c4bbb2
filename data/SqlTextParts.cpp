// Pieces of SQL text for the data module's questions, and statements kept prepared.
#include "data/SqlTextParts.h"

#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool isPlainIdentifier(const QString& AName)
{
    // The first character must be an ASCII letter, and the empty name fails. Example: "ACC_1"
    // passes, while "1ACC" and "A-B" raise.
    if (AName.isEmpty() || !isAsciiLetter(AName.front()))
        return false;
    for (const QChar c : AName)
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'$')
            return false;
    return true;
}

} // namespace

void checkSqlIdentifier(const QString& AName, const QString& AWhat)
{
    if (!isPlainIdentifier(AName))
        throw fb::Error(QStringLiteral("%1 \"%2\" is not a name of the database").arg(AWhat, AName));
}

void TWhereAnd::add(const QString& ACondition)
{
    // The first call writes "WHERE (x)". Each later call writes "AND   (y)". Calls with no
    // condition text still add a line.
    m_lines << (m_lines.isEmpty() ? QStringLiteral("WHERE (") : QStringLiteral("AND   (")) + ACondition +
                   QLatin1Char(')');
}

QString sqlLiteralText(const QString& AValue)
{
    QString s = AValue;
    // Example: O'Brien becomes O''Brien, which the database reads back as one value.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}

void useSqlPrepared(fb::Statement& AStatement, const QString& ASql)
{
    // Only a different text is set anew. The prepare step runs only when the statement is not
    // prepared.
    if (AStatement.sql() != ASql)
        AStatement.setSql(ASql);
    if (!AStatement.prepared())
        AStatement.prepare();
}
