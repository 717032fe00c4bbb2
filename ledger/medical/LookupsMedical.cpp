// The facility and department look-ups of the medical readings.
#include "ledger/medical/LookupsMedical.h"

#include "common/QueryFactory.h"
#include "platform/firebird/Statement.h"

#include <memory>
#include <stdexcept>

namespace {

// Throws fb::Error when the data set gives no query.
std::unique_ptr<fb::Query> newSnapshotQuery()
{
    std::unique_ptr<fb::Query> q = fnNewQuery(QStringLiteral("ACCDAT"), true);
    if (!q)
        throw fb::Error(QStringLiteral(u"データが開かれていません。"));
    return q;
}

} // namespace

// The list is cleared first, so a failure part way through leaves only the departments read until
// then.
void pcGetGroupBumonList(QStringList& AList, const QString& AFacility, const QString& AGroup)
{
    AList.clear();
    std::unique_ptr<fb::Query> q = newSnapshotQuery();
    q->setSql(QStringLiteral("SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE AND ( BCODE IN (SELECT BCODE FROM "
                             "SISETUBUM WHERE SCODE=:SCODE)) "));
    q->paramByName(QStringLiteral("GCODE")).setString(AGroup);
    q->paramByName(QStringLiteral("SCODE")).setString(AFacility);
    q->open();
    while (!q->eof()) {
        AList << q->fieldByName(QStringLiteral("BCODE")).asString();
        q->next();
    }
    q->close();
}

int fnGetSisetuJigyou(const QString& AFacility)
{
    std::unique_ptr<fb::Query> q = newSnapshotQuery();
    q->setSql(QStringLiteral("SELECT DH_JIGYOU FROM SISETUMST WHERE SCODE=:SCODE "));
    q->paramByName(QStringLiteral("SCODE")).setString(AFacility);
    q->open();
    // An empty result gives 0.
    const int result = q->eof() ? 0 : q->fieldByName(QStringLiteral("DH_JIGYOU")).asInteger();
    q->close();
    return result;
}
