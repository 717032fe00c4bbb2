#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// Named parameters: ":NAME" becomes "?" and the name is listed once per occurrence, in
// order (a name may repeat). Text inside single quotes, double-quoted identifiers and
// comments is left as it is.
struct ParsedSql {
    QString sql;
    QStringList names; // upper-cased, one per placeholder
};

ParsedSql parseNamedParams(const QString& sql);

} // namespace fb
