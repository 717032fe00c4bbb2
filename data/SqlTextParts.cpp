#include "data/SqlTextParts.h"

#include "platform/firebird/Error.h"

#include <QRegularExpression>

void checkSqlIdentifier(const QString& AName, const QString& AWhat)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(AName).hasMatch())
        throw fb::Error(QStringLiteral("%1 \"%2\" is not a name of the database").arg(AWhat, AName));
}

void TWhereAnd::add(const QString& ACondition)
{
    m_lines << (m_lines.isEmpty() ? QStringLiteral("WHERE (") : QStringLiteral("AND   (")) + ACondition +
                   QLatin1Char(')');
}

QString sqlLiteralText(const QString& AValue)
{
    QString s = AValue;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}
