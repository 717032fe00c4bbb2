/*
 * Seeds a database with the branch master, branch groups and operator permits, and sets the
 * matching AccInf fields, for either a general or a medical data set. general() and medical() call
 * branch(), then group(), then permits(), each insert committed on its own. They then fill AccInf
 * in memory so that it agrees with the ACCDEF1 row they wrote.
 */
#pragma once

// Branches, groups and permits of the test data sets: a general data set with three
// branches and a medical one with a head office and four facilities of three business
// kinds. The logged-on operator 10010 may use branches 01 and 02 (general) or 00, 11 and
// 12 (medical); operator 10012 may use every general branch.

#include "SettingsFixture.h"

namespace branchdata {

// Inserts one SISETUMST row in a transaction of its own, committed before returning. Values go
// through bound parameters, so the name and the XSTR text (KEY=value lines, each ended by CRLF)
// need no quoting.
inline void branch(fb::Database& db, const QString& code, const QString& name, int bumex, int kind, const QString& xstr)
{
    fb::Transaction tr(&db);
    fb::Sql q(&db, &tr);
    tr.startTransaction();
    q.setSql(QStringLiteral("INSERT INTO SISETUMST(SCODE,SNAME,BUMEX,MB_JIGYOU,XSTR) VALUES(:C,:N,:B,:K,:X)"));
    q.paramByName(QStringLiteral("C")).setString(code);
    q.paramByName(QStringLiteral("N")).setString(name);
    q.paramByName(QStringLiteral("B")).setInteger(bumex);
    q.paramByName(QStringLiteral("K")).setInteger(kind);
    q.paramByName(QStringLiteral("X")).setString(xstr);
    q.execute();
    tr.commit();
}

// Adds the group row, then one SISETUGROUPLIST row per listed branch, in list order. A branch may
// sit in several groups, as 02 does in G1 and G2. Code and name are put into single-quoted
// literals as given.
inline void group(fb::Database& db, const QString& code, const QString& name, const QStringList& branches)
{
    testkit::execSql(db, QStringLiteral("INSERT INTO SISETUGROUP(GCODE,GNAME) VALUES('%1','%2')").arg(code, name));
    for (const QString& b : branches)
        testkit::execSql(db, QStringLiteral("INSERT INTO SISETUGROUPLIST(GCODE,SCODE) VALUES('%1','%2')").arg(code, b));
}

inline void permits(fb::Database& db, int opcode, const QStringList& branches, const QString& defaultBranch)
{
    for (const QString& b : branches)
        testkit::execSql(db, QStringLiteral("INSERT INTO OPLICENSE(OPCODE,SCODE) VALUES(%1,'%2')").arg(opcode).arg(b));
    // Tests isNull, not isEmpty: medical() passes QString(), so there 10010 gets no default
    // branch, while an empty but non-null code would still add a row.
    if (!defaultBranch.isNull())
        testkit::execSql(
            db, QStringLiteral("INSERT INTO OPDEFSISETU(OPCODE,SCODE) VALUES(%1,'%2')").arg(opcode).arg(defaultBranch));
}

// The general data set; AccInf as the basic information would fill it.
inline void general(fb::Database& db)
{
    testkit::execSql(db, QStringLiteral(u"INSERT INTO ACCDEF1(REC,SHOUGOU) VALUES(1,'株式会社テスト商事')"));
    // The company row has a null code; branch 02 below passes a null XSTR instead.
    branch(db, QString(), QStringLiteral(u"会社"), 0, 0, QStringLiteral("RENDOCODE=R00\r\n"));
    branch(db, QStringLiteral("01"), QStringLiteral(u"本店"), 1, 0, QStringLiteral("COLOR=255\r\nRENDOCODE=R01\r\n"));
    branch(db, QStringLiteral("02"), QStringLiteral(u"大阪支店"), 0, 0, QString());
    branch(db, QStringLiteral("03"), QStringLiteral(u"福岡支店"), 1, 0, QStringLiteral("COLOR=0\r\n"));
    group(db, QStringLiteral("G1"), QStringLiteral(u"西日本"), {QStringLiteral("01"), QStringLiteral("02")});
    group(db, QStringLiteral("G2"), QStringLiteral(u"東\"日本"), {QStringLiteral("02"), QStringLiteral("03")});
    permits(db, 10010, {QStringLiteral("01"), QStringLiteral("02")}, QStringLiteral("02"));
    permits(db, 10012, {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}, QStringLiteral("01"));
    // AccInf is set in memory only, after the rows, and SHOUGOU repeats the ACCDEF1 name written
    // above so the two agree.
    AccInf.ZaimuDataType = brztBasic;
    AccInf.DATATYPE = 1;
    AccInf.SITEN_KANRI = 1;
    AccInf.BUMON_KANRI = 1;
    AccInf.SHOUGOU = QStringLiteral(u"株式会社テスト商事");
}

inline void medical(fb::Database& db)
{
    testkit::execSql(db, QStringLiteral(u"INSERT INTO ACCDEF1(REC,SHOUGOU) VALUES(1,'医療法人テスト会')"));
    branch(db, QString(), QStringLiteral(u"法人"), 0, 0, QStringLiteral("KIKANCODE=K00\r\nRENDOCODE=R00\r\n"));
    branch(db, QStringLiteral("00"), QStringLiteral(u"本部"), 0, 16, QString());
    branch(db, QStringLiteral("11"), QStringLiteral(u"病院A"), 1, 8, QStringLiteral("KIKANCODE=K11\r\n"));
    branch(db, QStringLiteral("12"), QStringLiteral(u"診療所B"), 0, 8, QString());
    branch(db, QStringLiteral("21"), QStringLiteral(u"老健C"), 1, 4, QString());
    branch(db, QStringLiteral("31"), QStringLiteral(u"訪問看護D"), 0, 2, QString());
    group(db, QStringLiteral("M1"), QStringLiteral(u"病院と老健"), {QStringLiteral("11"), QStringLiteral("21")});
    group(db, QStringLiteral("M2"), QStringLiteral(u"病院グループ"), {QStringLiteral("11"), QStringLiteral("12")});
    // Only 10010 gets permits in this set, with no default branch; 10012 has none here.
    permits(db, 10010, {QStringLiteral("00"), QStringLiteral("11"), QStringLiteral("12")}, QString());
    AccInf.ZaimuDataType = brztDunholt;
    AccInf.DATATYPE = 3;
    AccInf.SITEN_KANRI = 1;
    AccInf.BUMON_KANRI = 1;
    AccInf.SHOUGOU = QStringLiteral(u"医療法人テスト会");
}

} // namespace branchdata
