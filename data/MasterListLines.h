#pragma once

#include <QString>
#include <QStringList>

// The display lines of the master lists (operators, logged-on operators, branches,
// accounts, sub-accounts, departments): the plain form "code:name", and the form of a
// filtering combo box, each column in double quotes, the columns separated by one tab.
namespace masterlist {

// "\"a\"\t\"b\"\t\"c\"" for the columns a, b, c.
QString filterComboLine(const QStringList& AColumns);
// Double quotes inside a name or kana text become apostrophes, so that the filter-combo
// form stays well formed.
QString quotesToApostrophes(const QString& AText);
// All display lines as one text, each line followed by CR LF.
QString itemStrings(const QStringList& ALines);

} // namespace masterlist
