#pragma once

// What the balance readings share in running their statements: which parameters a statement
// names, binding the general readings' parameters, and the departments of a group.

#include <QString>
#include <QStringList>

namespace fb {
class Query;
class Sql;
} // namespace fb

// The code of the common department, whose sums the readings share out over the others.
inline const QString COMMON_DEPARTMENT = QStringLiteral("00");

// Whether the statement names the parameter (":NAME" as a whole word).
bool fnStatementNamesParam(const QString& ASql, const char* AName);

// Empty once spaces and control characters are trimmed from both ends.
bool fnIsBlankCode(const QString& ACode);

// Binds the parameters of a general reading's statement that it names: TAX, HAIBUN and
// ZENTAX as integers, SCODE and SITENGROUP (both the branch argument) and BCODE as texts.
void pcBindGeneralParams(fb::Query& AQuery, const QString& ASql, int ATax, int AHaibun, int AZentax,
                         const QString& ASCode, const QString& ABCode);

// The departments of a department group, in the order the group lists them, read with the
// reading's query (closed before and after).
QStringList fnGroupDepartmentCodes(fb::Query& AQuery, const QString& AGroup);

// The passes of a reading per facility and department: the facilities that keep
// departments (SISETUMST, BUMEX 1) and the departments of the group AGroup, each without
// empty codes and in code order, read with AQuery (closed before and after).
struct TFacilityDepartments {
    QStringList Facilities;
    QStringList Departments;
};
TFacilityDepartments fnFacilityDepartments(fb::Sql& AQuery, const QString& AGroup);
