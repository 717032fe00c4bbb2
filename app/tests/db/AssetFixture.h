/*
 * Gives each test its own data-set database, copied from the schema, with the open data set's
 * fiscal year fixed, plus helpers that put accounts and fixed assets into it. The constructor
 * resets AccInf before setting the year, and the destructor resets it again, so no test sees
 * another test's settings. Accounts and AssetRow assets go through AssetWriter on db. The
 * in-memory asset overload inserts through tr inside a guard and commits it.
 */
#pragma once

#include "app/core/FixedAssetSchedules.h"

#include "common/AccInf.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"
#include "tools/sampleset/AssetRegister.h"

#include <QDate>
#include <QString>

#include <optional>

using AssetRow = sampleset::AssetRow;

// A data-set database with the schema of db/ and an empty fixed-asset register, created per
// test, and the rows a test puts into it. The open data set (AccInf) has the fiscal year 2024-04-01 to
// 2025-03-31, months 1 to 12, lump-sum rounding mode 0.

class AssetDatabase {
public:
    AssetDatabase()
    {
        // Reset first so fields set by an earlier test do not leak in; only the year bounds and
        // months 1 to 12 are set afterwards.
        resetAccInf();
        AccInf.KISHU = QDate(2024, 4, 1);
        AccInf.KIMATU = QDate(2025, 3, 31);
        AccInf.StartMNum12 = 1;
        AccInf.EndMNum12 = 12;
        // A data-set database built from the schema scripts of db/.
        const QString path = dir.file(QStringLiteral("data.fdb"));
        testkit::copySchemaDatabase(path, dbschema::DatabaseKind::DataSet);
        db.setDatabaseName(path);
        db.params() = testkit::sysdbaParams();
        db.connect();
        tr.setDefaultDatabase(&db);
        // Set once here; every later use of tr, as in the in-memory addAsset, runs with these
        // parameters.
        tr.params() =
            QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    }

    ~AssetDatabase() { resetAccInf(); }
    // Copying is deleted because the object owns the temporary folder and the connection, and tr
    // is bound to db by address.
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    void addAccount(const QString& kcode, const QString& name)
    {
        sampleset::AssetWriter(db).addAccounts({{kcode, name}});
    }

    void addAsset(const AssetRow& a) { sampleset::AssetWriter(db).addAssets({a}); }

    // Empties the register and the account master.
    void clear()
    {
        // Both tables are emptied, including the accounts that the in-memory addAsset creates for
        // each asset.
        db.executeImmediate(QStringLiteral("DELETE FROM KS_SISAN"));
        db.executeImmediate(QStringLiteral("DELETE FROM KAMOKUMST"));
    }

    // An asset held in memory, stored under the account kcode (named after its KNAME).
    void addAsset(const TKsSisanRec& r, int rec, int method, const QString& kcode)
    {
        // The account is added before the guard starts tr, so it exists when the asset row is
        // inserted.
        addAccount(kcode, r.KNAME);
        fb::TransactionGuard g(tr);
        fb::Sql s(&db, &tr);
        // :REC is bound to both REC and KANRI, so the management number always equals the record
        // number; GSHOUHOU comes from method, not from the record.
        s.setSql(QStringLiteral(
            "INSERT INTO KS_SISAN (REC, KCODE, KANRI, GSHOUHOU, MEISYOU, SYUTODATE, SYOUKIKANSTR, SYOUKIKANEND, "
            "TAIYOUYY, SYUTOKIN, MATUMISYOUKIN, SYOUKINKEI, KISOKIN, SYOURITU, FUTUSYOUKIN, WARISYOUKIN, TEIRITU250, "
            "TEIRITU200, SYUTOKUKAGAKUCHOSEI, KAITEISYUTOKUKAGAKU, ISINPKAITEISYUTOKUKAGAKU, "
            "KAITEISYUTOKUKAGAKU_INPUT, ZANKAHOSYOUGAKU) VALUES (:REC, :KCODE, :REC, :M, :NAME, :D, :S, :E, :L, "
            ":SYUTOKIN, :MATUMI, :SYOUKINKEI, :KISOKIN, :R, :FUTU, :WARI, :T250, :T200, :CHOSEI, :KAITEI, :ISINP, "
            ":KAITEIINPUT, :ZANKA)"));
        auto p = [&](const char* n) -> fb::Param& { return s.paramByName(QLatin1String(n)); };
        p("REC").setInteger(rec);
        p("KCODE").setString(kcode);
        p("M").setInteger(method);
        p("NAME").setString(r.MEISYOU);
        // An invalid acquisition date is stored as NULL.
        if (r.SYUTODATE.isValid())
            p("D").setDate(r.SYUTODATE);
        else
            p("D").clear();
        p("S").setInteger(r.SYOUKIKANSTR);
        p("E").setInteger(r.SYOUKIKANEND);
        p("L").setInteger(r.TAIYOUYY);
        p("SYUTOKIN").setCurrency(r.SYUTOKIN);
        p("MATUMI").setCurrency(r.MATUMISYOUKIN);
        p("SYOUKINKEI").setCurrency(r.SYOUKINKEI);
        p("KISOKIN").setCurrency(r.KISOKIN);
        p("R").setDouble(r.SYOURITU);
        p("FUTU").setCurrency(r.FUTUSYOUKIN);
        p("WARI").setCurrency(r.WARISYOUKIN);
        p("T250").setInteger(r.TEIRITU250);
        p("T200").setInteger(r.TEIRITU200);
        p("CHOSEI").setCurrency(r.SYUTOKUKAGAKUCHOSEI);
        p("KAITEI").setCurrency(r.KAITEISYUTOKUKAGAKU);
        p("ISINP").setInteger(r.ISINPKAITEISYUTOKUKAGAKU);
        p("KAITEIINPUT").setCurrency(r.KAITEISYUTOKUKAGAKU_INPUT);
        p("ZANKA").setCurrency(r.ZANKAHOSYOUGAKU);
        s.execute();
        // Reached only after execute returns; if execute throws, commit is never called.
        g.commit();
    }

    // Members are built in this order, so dir, db and tr exist before the constructor body uses
    // them, and they are destroyed in reverse, with tr going before db.
    testkit::TempDir dir;
    fb::Database db;
    fb::Transaction tr;
};
