/*
 * Creates canned stored procedures for tests, under the names of the medical past-year balance and
 * budget procedures. Each procedure logs its call into T_SPCALL and returns the rows of a result
 * table whose TAG equals its own name, ordered by SEQ. cannedZandakaProcedures creates T_KANRESULT
 * and T_YOSRESULT with the same column lists the procedures declare as outputs, and then the
 * procedures themselves. put fills those tables one row at a time, and zandakaCalls reads back
 * only these procedures' logged calls. The tables must exist before any put, so
 * cannedZandakaProcedures runs first.
 */
#pragma once

// The medical fixture with test-only canned past-year balance and budget procedures: each
// returns the rows of T_KANRESULT or T_YOSRESULT tagged with its name and logs its
// arguments into T_SPCALL, as the canned trial-balance procedures do.

#include "MedicalFixture.h"

class ZandakaMedicalFixture : public MedicalFixture {
protected:
    // Columns of a past-year balance record: the codes, SUBREC, the year NENDO, the opening KISHU
    // and ZAN01 to ZAN16. The two-digit zero padding gives ZAN01, never ZAN1.
    static QString kanendoColumns()
    {
        QStringList c{QStringLiteral("KCODE VARCHAR(10)"),  QStringLiteral("HCODE VARCHAR(10)"),
                      QStringLiteral("KGROUP VARCHAR(10)"), QStringLiteral("SUBREC INTEGER"),
                      QStringLiteral("NENDO INTEGER"),      QStringLiteral("KISHU NUMERIC(18,4)")};
        for (int k = 1; k <= 16; ++k)
            c << QStringLiteral("ZAN%1 NUMERIC(18,4)").arg(k, 2, 10, QLatin1Char('0'));
        return c.join(QStringLiteral(", "));
    }
    // After the four key columns come three series of fifteen budgets (YOSAN01..15, YOSAN201..215,
    // YOSAN301..315). Then come the sixteen actuals JISSEKI01..16 and their kinds JKUBUN01..16, 81
    // columns in all.
    static QString yosanColumns()
    {
        QStringList c{QStringLiteral("KCODE VARCHAR(10)"), QStringLiteral("HCODE VARCHAR(10)"),
                      QStringLiteral("KGROUP VARCHAR(10)"), QStringLiteral("SUBREC INTEGER")};
        for (const char* series : {"YOSAN", "YOSAN2", "YOSAN3"})
            for (int k = 1; k <= 15; ++k)
                c << QStringLiteral("%1%2 NUMERIC(18,4)").arg(QLatin1String(series)).arg(k, 2, 10, QLatin1Char('0'));
        for (int k = 1; k <= 16; ++k)
            c << QStringLiteral("JISSEKI%1 NUMERIC(18,4)").arg(k, 2, 10, QLatin1Char('0'));
        for (int k = 1; k <= 16; ++k)
            c << QStringLiteral("JKUBUN%1 INTEGER").arg(k, 2, 10, QLatin1Char('0'));
        return c.join(QStringLiteral(", "));
    }
    // Takes the first word of each item, so "KCODE VARCHAR(10), SUBREC INTEGER" gives "KCODE,
    // SUBREC". It relies on the lists above joining their items with exactly ", ".
    static QString columnNames(const QString& columns)
    {
        QStringList names;
        for (const QString& c : columns.split(QStringLiteral(", ")))
            names << c.section(QLatin1Char(' '), 0, 0);
        return names.join(QStringLiteral(", "));
    }

    // Each parameter's first word becomes a 'NAME=value' log piece, with NULL written for a null
    // argument, so SP_YOSAN_BUMONGOKEI_KS called with '10' logs "SP_YOSAN_BUMONGOKEI_KS BCODE=10".
    // The insert runs in an autonomous transaction, which commits the log apart from the caller's
    // transaction. The outputs are the result table's own columns, so selecting their names INTO
    // the matching :variables fills each returned row.
    void cannedZandakaProcedure(const QString& name, const QString& signature, bool budget)
    {
        const QString columns = budget ? yosanColumns() : kanendoColumns();
        const QString table = budget ? QStringLiteral("T_YOSRESULT") : QStringLiteral("T_KANRESULT");
        QStringList log;
        for (const QString& p : signature.split(QStringLiteral(", ")))
            log << QStringLiteral("'%1=' || COALESCE(CAST(:%1 AS VARCHAR(20)), 'NULL')")
                       .arg(p.section(QLatin1Char(' '), 0, 0));
        const QString names = columnNames(columns);
        exec(QStringLiteral("CREATE OR ALTER PROCEDURE %1 (%2) RETURNS (%3) AS BEGIN "
                            "IN AUTONOMOUS TRANSACTION DO INSERT INTO T_SPCALL (CALL) VALUES ('%1 ' || %4); "
                            "FOR SELECT %5 FROM %6 WHERE TAG = '%1' ORDER BY SEQ INTO %7 DO SUSPEND; END")
                 .arg(name, signature, columns, log.join(QStringLiteral(" || ' ' || ")), names, table,
                      QLatin1Char(':') + names.split(QStringLiteral(", ")).join(QStringLiteral(", :"))));
    }

    // Every canned procedure of the medical balance reading, the trial balance's included.
    void cannedZandakaProcedures()
    {
        // The result tables are created here rather than altered, so this runs before any put.
        cannedTrialBalanceProcedures();
        exec(QStringLiteral("CREATE TABLE T_KANRESULT (TAG VARCHAR(40), SEQ INTEGER, %1)").arg(kanendoColumns()));
        exec(QStringLiteral("CREATE TABLE T_YOSRESULT (TAG VARCHAR(40), SEQ INTEGER, %1)").arg(yosanColumns()));
        // Shared parameter definitions; the order of each sig() list is the parameter order that
        // procedure declares.
        const QString s = QStringLiteral("SCODE VARCHAR(10)"), b = QStringLiteral("BCODE VARCHAR(10)"),
                      g = QStringLiteral("GCODE VARCHAR(10)"), t = QStringLiteral("TAX INTEGER"),
                      j = QStringLiteral("JIGYOU INTEGER"), h = QStringLiteral("HAIBUN INTEGER");
        const auto sig = [](std::initializer_list<QString> l) { return QStringList(l).join(QStringLiteral(", ")); };
        const std::pair<const char*, QString> balances[] = {
            {"SP_KANENDO_ZANDAKA", sig({s, t, j})},           {"SP_KANENDO_BUMONGOKEI", sig({t, b, j})},
            {"SP_KANENDO_ZANDAK_SISETU", sig({s, t})},        {"SP_KANENDO_BUMON_ZANDAKA", sig({s, b, t, h})},
            {"SP_KANENDO_ZANDAKA_GROUP", sig({g, t})},        {"SP_KANENDO_ZANDAKA_A4", sig({s, t, j})},
            {"SP_KANENDO_JIGYOBETUBUMON_A4", sig({t, b, j})}, {"SP_KANENDO_BUMON_ZANDAKA_A4", sig({s, b, t, h})},
            {"SP_KANENDO_ZANDAKA_A3", sig({t, s})},           {"SP_KANENDO_JIGYOBETU_A3", sig({t, j})},
            {"SP_KANENDO_BUMONGOKEI_KS", sig({t, b, j})},     {"SP_KANENDO_ZANDAKA_KESSAN", sig({s, g, t, j})},
        };
        for (const auto& [name, signature] : balances)
            cannedZandakaProcedure(QLatin1String(name), signature, false);
        const std::pair<const char*, QString> budgets[] = {
            {"SP_YOSAN", sig({t, s, j})},
            {"SP_YOSAN_BUMONGOKEI", sig({t, b, j})},
            {"SP_YOSAN_SISETU", sig({t, s})},
            {"SP_YOSAN_BUMON", sig({t, s, b, h})},
            {"SP_YOSAN_GROUP", sig({t, g})},
            {"SP_YOSAN_A4", sig({s, j})},
            {"SP_YOSAN_JIGYOBETUBUMON_A4", sig({b, j})},
            {"SP_YOSAN_BUMON_A4", sig({s, b, h})},
            {"SP_YOSAN_BUMONGOKEI_KS", sig({b})},
            {"SP_YOSAN_KESSAN", sig({s, g, j})},
        };
        for (const auto& [name, signature] : budgets)
            cannedZandakaProcedure(QLatin1String(name), signature, true);
    }

    // One result row of a canned balance (T_KANRESULT) or budget (T_YOSRESULT) procedure;
    // AValues sets columns by name ("NENDO=1; KISHU=100").
    void put(const char* table, const QString& tag, int seq, const QString& values)
    {
        // Each ';'-separated part splits at its first '='. The trimmed name becomes a column, and
        // the value enters the SQL as written, so text needs its own quotes ("KCODE='K2'").
        // Columns not named stay NULL, and seq sets the order in which the procedures return the
        // rows.
        QStringList names{QStringLiteral("TAG"), QStringLiteral("SEQ")};
        QStringList vals{QLatin1Char('\'') + tag + QLatin1Char('\''), QString::number(seq)};
        for (const QString& nv : values.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            names << nv.section(QLatin1Char('='), 0, 0).trimmed();
            vals << nv.section(QLatin1Char('='), 1).trimmed();
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QLatin1String(table), names.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))));
    }

    // The calls of the balance and budget procedures only.
    QStringList zandakaCalls()
    {
        // The filter matches by prefix, so every SP_KANENDO_* and SP_YOSAN* call passes, in the
        // order calls() gives them.
        QStringList out;
        for (const QString& c : calls())
            if (c.startsWith(QLatin1String("SP_KANENDO")) || c.startsWith(QLatin1String("SP_YOSAN")))
                out << c;
        return out;
    }
};
