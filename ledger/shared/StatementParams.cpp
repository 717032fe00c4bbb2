// What the balance readings share in running their statements: parameters, the departments
// of a group, and the facility and department passes.
#include "ledger/shared/StatementParams.h"

#include "platform/firebird/Statement.h"

#include <QRegularExpression>

bool fnStatementNamesParam(const QString& ASql, const char* AName)
{
    // The colon and the word boundary keep near names apart: for "TAX", ":TAXKBN" has no boundary
    // after the name and ":ZENTAX" has no colon before it, so neither matches.
    return ASql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(AName))));
}

bool fnIsBlankCode(const QString& ACode)
{
    // Every character up to U+0020 counts as blank, so an empty code is blank and any character
    // above the space makes it non-blank.
    for (QChar c : ACode)
        if (c.unicode() > u' ')
            return false;
    return true;
}

void pcBindGeneralParams(fb::Query& AQuery, const QString& ASql, int ATax, int AHaibun, int AZentax,
                         const QString& ASCode, const QString& ABCode)
{
    // Each parameter is bound only when the text names it, so one routine serves statements that
    // use any subset of the six.
    if (fnStatementNamesParam(ASql, "TAX"))
        AQuery.paramByName(QStringLiteral("TAX")).setInteger(ATax);
    if (fnStatementNamesParam(ASql, "HAIBUN"))
        AQuery.paramByName(QStringLiteral("HAIBUN")).setInteger(AHaibun);
    if (fnStatementNamesParam(ASql, "ZENTAX"))
        AQuery.paramByName(QStringLiteral("ZENTAX")).setInteger(AZentax);
    if (fnStatementNamesParam(ASql, "SCODE"))
        AQuery.paramByName(QStringLiteral("SCODE")).setString(ASCode);
    // SITENGROUP takes the same text as SCODE; no separate group argument exists.
    if (fnStatementNamesParam(ASql, "SITENGROUP"))
        AQuery.paramByName(QStringLiteral("SITENGROUP")).setString(ASCode);
    if (fnStatementNamesParam(ASql, "BCODE"))
        AQuery.paramByName(QStringLiteral("BCODE")).setString(ABCode);
}

QStringList fnGroupDepartmentCodes(fb::Query& AQuery, const QString& AGroup)
{
    QStringList list;
    // Closed first so the query can take the new text whatever state the caller left it in.
    AQuery.close();
    AQuery.setSql(QStringLiteral("SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE"));
    AQuery.paramByName(QStringLiteral("GCODE")).setString(AGroup);
    AQuery.open();
    while (!AQuery.eof()) {
        list << AQuery.fieldByName(QStringLiteral("BCODE")).asString();
        AQuery.next();
    }
    AQuery.close();
    return list;
}

namespace {

// A null AGroup means the statement has no GCODE parameter; an empty but non-null group is still
// bound. Only the first column of each record is kept.
QStringList firstColumn(fb::Sql& AQuery, const QString& ASql, const QString& AGroup)
{
    AQuery.close();
    AQuery.setSql(ASql);
    if (!AGroup.isNull())
        AQuery.paramByName(QStringLiteral("GCODE")).setString(AGroup);
    AQuery.execQuery();
    QStringList list;
    while (!AQuery.eof()) {
        list << AQuery.field(0).asString();
        AQuery.next();
    }
    AQuery.close();
    return list;
}

} // namespace

TFacilityDepartments fnFacilityDepartments(fb::Sql& AQuery, const QString& AGroup)
{
    TFacilityDepartments passes;
    // The facility statement has no parameter, hence the null group.
    passes.Facilities = firstColumn(
        AQuery, QStringLiteral("SELECT SCODE FROM SISETUMST\nWHERE (SCODE<>'') AND (BUMEX=1)\nORDER BY SCODE"),
        QString());
    passes.Departments = firstColumn(
        AQuery, QStringLiteral("SELECT BCODE FROM GROUPLIST\nWHERE (GCODE=:GCODE) AND (BCODE<>'')\nORDER BY BCODE"),
        AGroup);
    return passes;
}
