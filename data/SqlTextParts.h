#pragma once
// Pieces of SQL text that the data module's questions put together, and the statement that
// keeps its text prepared between the look-ups that ask it again.

#include <QString>
#include <QStringList>

namespace fb {
class Statement;
}

// Raises fb::Error (as the database would for an unknown name) unless AName is a plain
// identifier: a letter, then letters, digits, "_" or "$". Names that a statement cannot
// take as a parameter (a column, a generator) are written into its text only after this.
void checkSqlIdentifier(const QString& AName, const QString& AWhat);

// Conditions in the WHERE/AND form: the first written as "WHERE (…)", every later one
// as "AND   (…)" (three blanks after AND), one per line.
class TWhereAnd {
public:
    void add(const QString& ACondition);
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// A value written into a quoted text literal of a statement ('…'): every single quote
// doubled, so that a code holding one stays one value and never ends the literal.
QString sqlLiteralText(const QString& AValue);

// Gives AStatement the text ASql, prepared: a statement that already holds this text and
// is prepared is kept as it is, so a look-up asked many times in a row (one per key)
// prepares its statement once rather than at every key. The statement must be closed.
void useSqlPrepared(fb::Statement& AStatement, const QString& ASql);
