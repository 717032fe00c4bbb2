/*
 * Each test gets its own copy of the data-set schema database, seeded with a small ledger and
 * opened through the data module's data connection. The constructor resets the data module and
 * binds `db` and `tr` into it. SetUp sets the process values, copies, connects and seeds the
 * database, then aims `writer` at the data transaction. TearDown rolls back, disconnects, deletes
 * the module and resets the global values. Tests build entries with `entry()` and write them
 * through `writer`.
 */
#pragma once

#include "JournalValues.h"

#include "data/DataModule.h"
#include "datasets/journal/SiwakeWrite.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

// A data-set database built from db/ with a small ledger, opened embedded as the data
// module's data database, with its data transaction (read committed, no wait):
//   branches 01 and 02; departments " " and 10;
//   account 100 (cash, 1110): 01 / / ;
//   account 200 (receivables, 1310): 01 / / and 01/01/ (sub-account needed);
//   account 300 (expenses, 4200): 01 / / and 01/ /10 (department needed);
//   account 400 (sales, 6100): 01 / / , 01/01/ and 01/ /10 (both);
//   account 500 (purchases, 5100): 01 / / ; its blank sub-account has rate kind 4;
//   account 900: 02 / / only;
//   tax codes 910, 810, 110 (received), 510 (paid); individual cost code "0007".
// The year runs from 2024-04-01 to 2025-03-31, closing at the month's end.
class JournalFixture : public ::testing::Test {
protected:
    // `freshDataModule()` runs inside the initialiser of `db`, so both references point into the
    // new module; TearDown deletes it, so they are dangling after TearDown.
    JournalFixture() : db(freshDataModule()->IBDatabaseDAT), tr(DM->IBTransactionDAT) {}

    static TDM* freshDataModule()
    {
        resetDataModule();
        return DM;
    }

    void SetUp() override
    {
        // Set before the database is touched so the year, the operator and data version 12.0.0 are
        // in place when `seed` and the writer run.
        setJournalProcessValues();
        SystemDef.LOG = dir.file(QStringLiteral("log"));
        QDir().mkpath(SystemDef.LOG);
        path = dir.file(QStringLiteral("vsacc2.fdb"));
        // A fresh copy in the temporary folder, so no test sees another test's rows.
        testkit::copySchemaDatabase(path, dbschema::DatabaseKind::DataSet);
        db.setDatabaseName(path);
        // The parameters are replaced first and UTF8 is added afterwards; appending before the
        // assignment would lose it.
        db.params() = testkit::sysdbaParams();
        db.params() << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        seed();
        writer.setIBTransaction(&tr);
        // The writer uses the data module's own transaction, so its writes and the test's checks
        // share one transaction until TearDown.
        writer.setWriteType(wtKousin);
    }

    void TearDown() override
    {
        // Whatever a test left open is rolled back, not committed, before the connection goes.
        if (tr.inTransaction())
            tr.rollback();
        // Must come before `delete DM`, because `db` is a reference into the module.
        db.disconnect();
        delete DM;
        DM = nullptr;
        // The global tables go back to their defaults, so the next test's SetUp starts from
        // nothing.
        resetConsumptionTax();
        resetAccInf();
        resetSystemDef();
        resetProcessValues();
    }

    void setVersion(int major, int minor, int rev) { setJournalDataVersion(major, minor, rev); }

    void exec(const QString& sql) { db.executeImmediate(sql); }

    // Both tax codes are 910. Each account also gets a blank sub-account row (HCODE ' '), so every
    // account has one; for K500 that row is the one given rate kind 4 below.
    void account(const char* kcode, const char* user, const char16_t* name, const char* group)
    {
        exec(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, TAX_LCODE, TAX_RCODE, "
                            "FUN_LCODE, FUN_RCODE) VALUES ('%1', '%2', '%3', '%4', 910, 910, 11, 22)")
                 .arg(QString::fromLatin1(kcode), QString::fromLatin1(user), QString::fromUtf16(name),
                      QString::fromLatin1(group)));
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('%1', ' ', '')")
                 .arg(QString::fromLatin1(kcode)));
    }

    // One row per branch, sub-account and department combination that may be posted; ' ' stands
    // for none.
    void balance(const char* scode, const char* kcode, const char* hcode, const char* bcode)
    {
        exec(QStringLiteral("INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('%1', '%2', '%3', '%4')")
                 .arg(QString::fromLatin1(scode), QString::fromLatin1(kcode), QString::fromLatin1(hcode),
                      QString::fromLatin1(bcode)));
    }

    void seed()
    {
        // Tax code 551 is also inserted into the tax master, next to the four codes the class
        // comment lists.
        for (const char* s : {"INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (910, 'A', 0)",
                              "INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (810, 'B', 0)",
                              "INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (110, 'C', 1)",
                              "INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (510, 'D', 2)",
                              "INSERT INTO TAXMST (TAX_CODE, TAX_NAME, TAX_UH) VALUES (551, 'E', 2)",
                              "INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('01', 'HQ')",
                              "INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('02', 'BR')",
                              "INSERT INTO BUMONMST (BCODE, BNAME) VALUES (' ', '')",
                              "INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('10', 'DEPT10')",
                              "INSERT INTO KOBETU (KOBETUCODE, KOBETUCODESTR, KOBETUNAME) VALUES (7, '0007', 'K7')"})
            exec(QString::fromLatin1(s));
        account("K100", "100", u"現金", "1110");
        account("K200", "200", u"売掛金", "1310");
        account("K300", "300", u"経費", "4200");
        account("K400", "400", u"売上", "6100");
        account("K500", "500", u"仕入", "5100");
        account("K900", "900", u"雑", "9100");
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K200', '01', 'SUB01')"));
        exec(QStringLiteral("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('K400', '01', 'SUB41')"));
        // K500 has only the blank sub-account from `account`, so this updates exactly that row.
        exec(QStringLiteral("UPDATE HOJOMST SET ZEIRITUKBN = 4 WHERE KCODE = 'K500'"));
        balance("01", "K100", " ", " ");
        balance("01", "K200", " ", " ");
        balance("01", "K200", "01", " ");
        balance("01", "K300", " ", " ");
        balance("01", "K300", " ", "10");
        balance("01", "K400", " ", " ");
        balance("01", "K400", "01", " ");
        balance("01", "K400", " ", "10");
        balance("01", "K500", " ", " ");
        // K900 gets a balance only under branch 02, so an entry on it under branch 01 has no
        // matching row.
        balance("02", "K900", " ", " ");
    }

    // A valid entry of branch 01: cash 100 to account 500 (purchases), 1000 yen.
    TSWKREC entry()
    {
        TSWKREC r;
        writer.InitSiwakeRec(r, 0, QDate(2024, 5, 10));
        r.SCODE = QStringLiteral("01");
        // The entry names accounts by their user codes (500 and 100), not by KCODE (K500, K100).
        r.LK.KCODE = QStringLiteral("500");
        r.RK.KCODE = QStringLiteral("100");
        r.KINGAKU = Currency::fromUnits(1000);
        r.TEKTEXT = QStringLiteral(u"摘要");
        return r;
    }

    testkit::TempDir dir;
    testkit::ScriptedMessages messages;
    QString path;
    fb::Database& db;
    fb::Transaction& tr;
    TSiwakeWrite writer;
};
