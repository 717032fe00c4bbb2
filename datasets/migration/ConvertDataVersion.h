#pragma once

#include <QDateTime>
#include <QString>

// The last step of converting one database: settings and rows that must not survive the
// migration are removed, menu rows follow the current screens, some texts are trimmed,
// the rows of the data kind adjusted, and the data version 17.0.0 recorded with a memo.

// Works on the run's two statements and the first one's open transaction, with the data
// kind and consolidation values of the information file. Commits nothing; a statement
// that the database refuses raises and ends the step.
void writeDataVersion();

// One column of AO_FUDOUSAN re-laid at AWidth display columns (22 for the address, 24
// for the tenant): the leading characters that fit in AWidth columns, trimmed and padded
// with blanks to AWidth characters, followed by the trimmed rest that fits in the
// remaining width. An empty value stays empty.
QString relayConvertColumn(const QString& AValue, int AWidth);

// The memo of the version row: "yyyy/mm/dd hh:nn:ss,<operator code>,<operator name>,
// <computer name>,コンバート", cut to 100 characters and trimmed.
QString convertVersionMemo(const QDateTime& ANow);
