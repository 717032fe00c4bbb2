// The one reading of a database's format version (ACCVERSION, VERSION).
#include "data/DataVersion.h"

#include "platform/firebird/Statement.h"

namespace {

// Only the first row of the result is read, so the SQL's ordering decides which version is
// returned; an empty result leaves Found false and every number 0.
TDataVersion readVersion(fb::Database& ADatabase, fb::Transaction& ATransaction, const QString& ASql)
{
    fb::Sql sql(&ADatabase, &ATransaction);
    sql.setSql(ASql);
    sql.execQuery();
    TDataVersion v;
    if (!sql.eof()) {
        v.Major = sql.fieldByName(QStringLiteral("MAJOR")).asInteger();
        v.Minor = sql.fieldByName(QStringLiteral("MINOR1")).asInteger();
        v.Revision = sql.fieldByName(QStringLiteral("MINOR2")).asInteger();
        v.Found = true;
    }
    sql.close();
    return v;
}

// Puts the highest version first, so with rows 2.1.0 and 2.0.9 the first row read is 2.1.0.
const QString kNewestOrder = QStringLiteral("\nORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");

} // namespace

// For Major 3, Minor 1 and Revision 4 this gives "3.1.4".
QString TDataVersion::Text() const { return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision); }

TDataVersion fnReadDataVersion(fb::Database& ADatabase, fb::Transaction& ATransaction, TDataVersionRow ARow)
{
    const QString select = QStringLiteral("SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION");
    // Rec1 adds no ordering: the single row with REC 1 is read.
    return readVersion(ADatabase, ATransaction,
                       select + (ARow == TDataVersionRow::Newest ? kNewestOrder : QStringLiteral("\nWHERE REC=1")));
}

TDataVersion fnReadSystemDbVersion(fb::Database& ADatabase, fb::Transaction& ATransaction)
{
    return readVersion(ADatabase, ATransaction,
                       QStringLiteral("SELECT MAJOR,MINOR1,MINOR2 FROM VERSION") + kNewestOrder);
}
