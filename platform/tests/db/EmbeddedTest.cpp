/*
 * Runs the database layer against an embedded engine on a fresh file per test. Each test gets a
 * connected dialect-3 database with an ITEM table and an ADD_ITEM procedure, plus a transaction
 * `tr` bound to it but not started. The tests cover value and BLOB round trips, engine error
 * codes, transaction parameter words and the guard rule, cursor movement, a two-database
 * transaction, and backup, restore and validation through the service manager. They also check
 * disconnects, taking over another object's attachment and the write stamp. OpenStandardInput
 * swaps the process's standard input for a pipe, for the restore test that must not wait on it.
 */
#include "platform/firebird/Database.h"
#include "platform/firebird/Services.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/StoredProc.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "testkit/TempDir.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// After SetUp, `db` is connected by `createDatabase()`, but `tr` is never started. Each test
// starts it explicitly, through a guard, or by opening a query on it.
class EmbeddedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("test.fdb"));
        db.setDatabaseName(path);
        db.params() = testkit::sysdbaParams();
        db.createDatabase();
        db.executeImmediate(QStringLiteral(
            "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), KANA CHAR(10), "
            "AMOUNT NUMERIC(15,2), RATE NUMERIC(18,4), BORN DATE, STAMP TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, "
            "RAW BLOB SUB_TYPE BINARY, FLAG SMALLINT)"));
        db.executeImmediate(
            QStringLiteral("CREATE PROCEDURE ADD_ITEM (AID INTEGER, ANAME VARCHAR(40)) RETURNS (TOTAL INTEGER) AS "
                           "BEGIN INSERT INTO ITEM (ID, NAME) VALUES (:AID, :ANAME); "
                           "SELECT COUNT(*) FROM ITEM INTO :TOTAL; END"));
        tr.setDefaultDatabase(&db);
        // These words map to isolation 2 (read committed, record versions) and lock timeout 0, as
        // the parameter-word test shows for the same list.
        tr.params() = QStringList{"read_committed", "rec_version", "nowait"};
    }

    testkit::TempDir dir;
    QString path;
    fb::Database db;
    fb::Transaction tr;
};

TEST_F(EmbeddedTest, CreatesDialect3Utf8Database)
{
    // `tr` is not started here. The query's `open()` has to start it, which the last expectation
    // checks.
    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT MON$SQL_DIALECT AS D, TRIM(RDB$CHARACTER_SET_NAME) AS CS "
                            "FROM MON$DATABASE CROSS JOIN RDB$DATABASE"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("D").asInteger(), 3);
    // The alias is CS but is looked up as "cs", so field names are matched without regard to case.
    EXPECT_EQ(q.fieldByName("cs").asString(), QStringLiteral("UTF8"));
    EXPECT_TRUE(tr.inTransaction()) << "opening a query starts its transaction";
}

TEST_F(EmbeddedTest, RepeatedNamedParameterAndJapaneseRoundTrip)
{
    // The name includes a character outside the Basic Multilingual Plane (a UTF-16 surrogate
    // pair). It must come back unchanged through the UTF8 connection.
    const QString name = QStringLiteral("株式会社テスト ①Ⅰ㈱ 髙 〜～ 𠮷");
    tr.startTransaction();
    fb::Sql ins(&db, &tr);
    ins.setSql(QStringLiteral("INSERT INTO ITEM (ID, NAME, KANA, AMOUNT, RATE, BORN, STAMP, FLAG) "
                              "VALUES (:ID, :NAME, :KANA, :AMT, :RATE, :BORN, :STAMP, :FLAG)"));
    ins.paramByName("ID").setInteger(1);
    ins.paramByName("NAME").setString(name);
    ins.paramByName("KANA").setString(QStringLiteral("ｶﾌﾞ"));
    // Currency raw values carry four decimal places: 1234500 / 10000 = 123.45, which is what the
    // AMOUNT checks read back.
    ins.paramByName("AMT").setCurrency(Currency::fromRaw(1234500)); // 123.45
    // The rate is passed as text into NUMERIC(18,4) and read back as raw 835, that is 0.0835 ×
    // 10000.
    ins.paramByName("RATE").setString(QStringLiteral("0.0835"));
    ins.paramByName("BORN").setDate(QDate(2019, 5, 1));
    ins.paramByName("STAMP").setDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 58)));
    // `setBoolean(true)` into the SMALLINT FLAG column reads back as 1.
    ins.paramByName("FLAG").setBoolean(true);
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    tr.commit();

    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT * FROM ITEM WHERE ID = :ID OR (NAME = :N AND ID <> :ID)"));
    q.paramByName("id").setInteger(1);
    q.paramByName("N").setString(QStringLiteral("none"));
    // `:ID` appears twice, yet there are only 2 parameters, so a repeated name is one parameter.
    // It is also found as "id", so parameter names ignore case too.
    EXPECT_EQ(q.paramCount(), 2);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("NAME").asString(), name);
    EXPECT_EQ(q.fieldByName("KANA").asString(), QStringLiteral("ｶﾌﾞ")) << "CHAR padding is trimmed";
    EXPECT_EQ(q.fieldByName("AMOUNT").asCurrency().raw(), 1234500);
    EXPECT_EQ(q.fieldByName("AMOUNT").asString(), QStringLiteral("123.45"));
    EXPECT_EQ(q.fieldByName("RATE").asCurrency().raw(), 835);
    EXPECT_EQ(q.fieldByName("BORN").asDate(), QDate(2019, 5, 1));
    // Dates read as text use the form yyyy/MM/dd.
    EXPECT_EQ(q.fieldByName("BORN").asString(), QStringLiteral("2019/05/01"));
    EXPECT_EQ(q.fieldByName("STAMP").asDateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 58)));
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 1);
    EXPECT_TRUE(q.fieldByName("MEMO").isNull());
    // A NULL BLOB reports `isNull()` and reads as an empty string.
    EXPECT_EQ(q.fieldByName("MEMO").asString(), QString());
    tr.commit();
}

TEST_F(EmbeddedTest, BlobRoundTrip)
{
    QString memo;
    for (int i = 0; i < 5000; ++i)
        memo += QStringLiteral("摘要%1 ").arg(i);
    QByteArray raw;
    for (int i = 0; i < 100000; ++i)
        raw.append(static_cast<char>(i % 256));

    // Default rule RollBack, Begin IfInactive: `tr` is not active, so the guard starts it and
    // `g.commit()` ends it. Without that commit the row would be rolled back on leaving the scope.
    fb::TransactionGuard g(tr);
    fb::Sql ins(&db, &tr);
    ins.setSql(QStringLiteral("INSERT INTO ITEM (ID, MEMO, RAW) VALUES (7, :MEMO, :RAW)"));
    ins.paramByName("MEMO").setString(memo);
    ins.paramByName("RAW").setBytes(raw);
    ins.execute();

    fb::Sql sel(&db, &tr);
    sel.setSql(QStringLiteral("SELECT MEMO, RAW FROM ITEM WHERE ID = 7"));
    sel.execQuery();
    ASSERT_FALSE(sel.eof());
    EXPECT_EQ(sel.fieldByName("MEMO").asString(), memo);
    EXPECT_EQ(sel.fieldByName("RAW").asBytes(), raw);
    g.commit();
}

TEST_F(EmbeddedTest, UniqueViolationCarriesItsGdsCode)
{
    // The guard is never committed, so the row with ID 5 is rolled back when the test leaves.
    fb::TransactionGuard g(tr);
    fb::Sql ins(&db, &tr);
    ins.setSql(QStringLiteral("INSERT INTO ITEM (ID) VALUES (:ID)"));
    ins.paramByName("ID").setInteger(5);
    ins.execute();
    try {
        ins.execute();
        FAIL() << "the second insert must fail";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.hasGdsCode(fb::gds::uniqueKeyViolation)) << e.text().toStdString();
        // The error carries the engine's SQL code together with its GDS code. It is not taken as a
        // lost connection.
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_TRUE(e.text().contains(QStringLiteral("PRIMARY"))) << e.text().toStdString();
        EXPECT_FALSE(e.isConnectionLost());
    }
}

// The engine runs each transaction the way its parameter words ask: isolation (0
// consistency, 1 concurrency, 2 read committed with record versions, 3 without), lock
// wait (-1 wait, 0 nowait) and read-only.
TEST_F(EmbeddedTest, TransactionParameterWordsReachTheEngine)
{
    struct Case {
        QStringList words;
        // This string is compared with the three monitoring columns joined by '|'.
        const char* expected; // ISOLATION|LOCK_TIMEOUT|READ_ONLY
    };
    // The fifth case shows that words are trimmed, matched without regard to case, and that empty
    // words are skipped. When no lock word is given, wait (-1) applies. The empty list gives the
    // engine's default stated on Transaction: concurrency (1), wait (-1), write (0).
    const Case cases[] = {
        {{"read_committed", "rec_version", "nowait"}, "2|0|0"},
        {{"concurrency", "nowait"}, "1|0|0"},
        {{"write", "consistency"}, "0|-1|0"},
        {{"read_committed", "no_rec_version", "wait", "read"}, "3|-1|1"},
        {{" Read_Committed ", "REC_VERSION", ""}, "2|-1|0"},
        {{}, "1|-1|0"},
    };
    for (const Case& c : cases) {
        fb::Transaction t(&db);
        t.params() = c.words;
        fb::Sql q(&db, &t);
        // CURRENT_TRANSACTION selects the monitoring row of the transaction `t` just started, so
        // the values read are that transaction's own.
        q.setSql(QStringLiteral("SELECT MON$ISOLATION_MODE, MON$LOCK_TIMEOUT, MON$READ_ONLY FROM MON$TRANSACTIONS "
                                "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        t.startTransaction();
        q.execQuery();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(QStringLiteral("%1|%2|%3")
                      .arg(q.field(0).asInteger())
                      .arg(q.field(1).asInteger())
                      .arg(q.field(2).asInteger()),
                  QLatin1String(c.expected))
            << c.words.join(',').toStdString();
        t.commit();
    }
    fb::Transaction t(&db);
    t.params() = QStringList{"read_committed", "snapshot"};
    try {
        // "snapshot" is not one of the accepted words. `startTransaction()` must raise an error
        // naming it and leave `t` inactive.
        t.startTransaction();
        FAIL() << "an unknown word must be refused";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("snapshot"))) << e.text().toStdString();
    }
    EXPECT_FALSE(t.inTransaction());
}

TEST_F(EmbeddedTest, TransactionGuardFollowsTheSystemRule)
{
    {
        fb::TransactionGuard outer(tr);
        // `tr` is inactive, so `outer` starts it and owns it.
        EXPECT_TRUE(outer.startedHere());
        {
            fb::TransactionGuard inner(tr);
            // `inner` finds `tr` already active, so it owns nothing and its `commit()` leaves the
            // outer transaction open.
            EXPECT_FALSE(inner.startedHere());
            inner.commit(); // does not end the outer transaction
        }
        EXPECT_TRUE(tr.inTransaction());
        fb::Sql ins(&db, &tr);
        ins.setSql(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
        ins.execute();
    } // leaves without commit: rolled back
    // Leaving `outer` without commit rolled back, so the insert of ID 1 is gone. The query below
    // starts a new transaction and counts 0.
    EXPECT_FALSE(tr.inTransaction());
    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ITEM"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

TEST_F(EmbeddedTest, QueryMovesBothWaysAndLocates)
{
    {
        fb::TransactionGuard g(tr);
        fb::Sql ins(&db, &tr);
        ins.setSql(QStringLiteral("INSERT INTO ITEM (ID, NAME) VALUES (:ID, :NAME)"));
        for (int i = 1; i <= 5; ++i) {
            ins.paramByName("ID").setInteger(i);
            ins.paramByName("NAME").setString(QStringLiteral("Item%1").arg(i));
            ins.execute();
        }
        g.commit();
    }
    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    q.open();
    // Right after `open()`, the cursor is on its first row and at the beginning.
    EXPECT_TRUE(q.bof());
    int n = 0;
    while (!q.eof()) {
        ++n;
        q.next();
    }
    EXPECT_EQ(n, 5);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 5) << "after the end the last row stays current";
    q.prior();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 4);
    // With the third argument true, "item2" finds "Item2", so the match ignores case. The failed
    // locate on the next line leaves the current row at ID 2.
    EXPECT_TRUE(q.locate("NAME", QStringLiteral("item2"), true));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    EXPECT_FALSE(q.locate("NAME", QStringLiteral("nothing")));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    EXPECT_EQ(q.recordCount(), 5);
    tr.commit();
    // `tr.commit()` closes every cursor registered with `tr`, so the query is no longer active.
    EXPECT_FALSE(q.active()) << "ending the transaction closes its cursors";
}

TEST_F(EmbeddedTest, StoredProcedureByName)
{
    tr.startTransaction();
    fb::StoredProc sp(&db, &tr);
    // The procedure is named in lower case and still found.
    sp.setStoredProcName(QStringLiteral("add_item"));
    sp.paramByName("AID").setInteger(10);
    sp.paramByName("ANAME").setString(QStringLiteral("備品"));
    sp.execProc();
    // TOTAL counts ITEM rows after each insert: 1 after ID 10, 2 after ID 11.
    EXPECT_EQ(sp.fieldByName("TOTAL").asInteger(), 1);
    sp.paramByName("AID").setInteger(11);
    sp.execProc();
    EXPECT_EQ(sp.fieldByName("TOTAL").asInteger(), 2);
    // `paramByName` accepts the unknown name here. The error only comes from `execProc`.
    sp.paramByName("NOPE").setInteger(1);
    EXPECT_THROW(sp.execProc(), fb::Error);
    tr.commit();
}

TEST_F(EmbeddedTest, TwoDatabasesInOneTransaction)
{
    fb::Database other;
    other.setDatabaseName(dir.file(QStringLiteral("other.fdb")));
    other.params() = testkit::sysdbaParams();
    other.createDatabase();
    other.executeImmediate(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY)"));
    fb::Sql seed(&other, &tr);
    // `both` spans two databases, so its commit or rollback covers both (two-phase). `b`'s second
    // insert of ID 1 breaks the key in `other`, and the rollback must undo both inserts.
    fb::Transaction both;
    both.addDatabase(&db);
    both.addDatabase(&other);
    both.startTransaction();
    fb::Sql a(&db, &both), b(&other, &both);
    a.setSql(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
    b.setSql(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
    a.execute();
    b.execute();
    EXPECT_THROW(b.execute(), fb::Error);
    both.rollback();

    fb::Transaction check(&other);
    fb::Query q(&other, &check);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ITEM"));
    q.open();
    // A fresh transaction on `other` finds no rows, so the rollback reached the second database
    // too.
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

TEST_F(EmbeddedTest, BackupThroughServicesAndRestoreUnderAnotherName)
{
    {
        fb::TransactionGuard g(tr);
        fb::Sql ins(&db, &tr);
        ins.setSql(QStringLiteral("INSERT INTO ITEM (ID, NAME) VALUES (42, '固定資産')"));
        ins.execute();
        g.commit();
    }
    const QString fbk = dir.file(QStringLiteral("test.fbk"));
    const QString restored = dir.file(QStringLiteral("restored.fdb"));
    fb::ServiceManager svc;
    // The same service attachment runs the backup, then the restore under a new file name. That
    // restored copy is opened separately to read the row back.
    svc.attach(QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QStringList backupLog = svc.backup(path, fbk);
    EXPECT_FALSE(backupLog.isEmpty());
    EXPECT_TRUE(QFile::exists(fbk));
    svc.restore(fbk, restored, fb::ServiceManager::CreateNewDB, 8192);

    fb::Database copy;
    copy.setDatabaseName(restored);
    copy.params() = testkit::sysdbaParams();
    copy.connect();
    fb::Transaction ct(&copy);
    fb::Query q(&copy, &ct);
    q.setSql(QStringLiteral("SELECT NAME FROM ITEM WHERE ID = 42"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("固定資産"));

    // Restoring over an existing file without the replace option is refused.
    EXPECT_THROW(svc.restore(fbk, path), fb::Error);
}

TEST_F(EmbeddedTest, ValidationOfASoundDatabaseFindsNothing)
{
    // The fixture's connection is closed first. Validating the sound database then returns an
    // empty list of findings.
    db.disconnect();
    fb::ServiceManager svc;
    svc.attach(QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(svc.validate(path), QStringList());
}

// A service that cannot do its work raises the error; it never answers as if it had.
TEST_F(EmbeddedTest, ServicesOnAMissingDatabaseRaiseTheError)
{
    db.disconnect();
    const QString missing = dir.file(QStringLiteral("missing.fdb"));
    const QString fbk = dir.file(QStringLiteral("missing.fbk"));
    struct Case {
        const char* what;
        std::function<void(fb::ServiceManager&)> run;
    };
    const Case cases[] = {
        {"validation", [&](fb::ServiceManager& svc) { svc.validate(missing); }},
        {"backup", [&](fb::ServiceManager& svc) { svc.backup(missing, fbk); }},
        {"restore", [&](fb::ServiceManager& svc) { svc.restore(fbk, dir.file(QStringLiteral("new.fdb"))); }},
    };
    fb::ServiceManager svc;
    svc.attach(QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (const Case& c : cases) {
        try {
            // Each service runs on a missing database or backup. It must raise an error whose text
            // names the missing file, and must never return as if it had worked.
            c.run(svc);
            ADD_FAILURE() << c.what << " answered without an error";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("missing."))) << c.what << ": " << e.text().toStdString();
        }
    }
    // The failed restore left no new file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("new.fdb"))));
    EXPECT_EQ(svc.validate(path), QStringList()) << "the service manager stays usable";
}

// The process's standard input replaced by a pipe whose writing end stays open, as for a
// program started by another program (or a test run) that keeps its side open; given back
// at the end. release() closes the writing end, which ends a read that waits on it.
class OpenStandardInput {
public:
    // Saves the current standard input with `dup`, then puts the pipe's reading end in its place.
    // The writing end stays open, so a read on standard input blocks rather than seeing end of
    // file.
    OpenStandardInput()
    {
        if (::pipe(m_pipe) != 0)
            throw std::runtime_error("pipe");
        m_saved = ::dup(STDIN_FILENO);
        ::dup2(m_pipe[0], STDIN_FILENO);
    }
    // The writing end is closed first, then the saved descriptor is put back. If `dup` had failed,
    // descriptor 0 is closed instead.
    ~OpenStandardInput()
    {
        release();
        if (m_saved >= 0) {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        } else {
            ::close(STDIN_FILENO);
        }
        ::close(m_pipe[0]);
        // A read that met end of file after `release()` leaves the EOF flag set on `stdin`.
        // Clearing it lets later reads work.
        std::clearerr(stdin);
    }
    OpenStandardInput(const OpenStandardInput&) = delete;
    OpenStandardInput& operator=(const OpenStandardInput&) = delete;

    // Fails once `release()` has closed the writing end (`m_pipe[1]` is -1).
    bool write(const char* text) { return m_pipe[1] >= 0 && ::write(m_pipe[1], text, std::strlen(text)) > 0; }
    void release()
    {
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
        m_pipe[1] = -1;
    }

private:
    // `m_pipe[0]` is the reading end, `m_pipe[1]` the writing end. -1 marks one that is closed or
    // never opened.
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
};

// A backup that ends too early (a download cut short) makes the engine's backup tool ask
// for its next volume on the standard input. In a process that has its databases open and
// a standard input that stays open, the restore still ends, unsuccessfully, instead of
// waiting for an answer; and the process has its own standard input back afterwards.
TEST_F(EmbeddedTest, ARestoreOfATruncatedBackupEndsAlthoughTheStandardInputStaysOpen)
{
    {
        // 200 rows with 400-character memos give the backup enough content that cutting it in half
        // drops real data.
        fb::TransactionGuard g(tr);
        fb::Sql ins(&db, &tr);
        ins.setSql(QStringLiteral("INSERT INTO ITEM (ID, NAME, MEMO) VALUES (:ID, :NAME, :MEMO)"));
        for (int id = 1; id <= 200; ++id) {
            ins.paramByName(QStringLiteral("ID")).setInteger(id);
            ins.paramByName(QStringLiteral("NAME")).setString(QStringLiteral("品目%1").arg(id));
            ins.paramByName(QStringLiteral("MEMO")).setString(QString(400, QChar(u'記')));
            ins.execute();
        }
        g.commit();
    }
    const QString fbk = dir.file(QStringLiteral("cut.fbk"));
    const QString restored = dir.file(QStringLiteral("cut.fdb"));
    fb::ServiceManager svc;
    svc.attach(QString(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    svc.backup(path, fbk);
    QFile cut(fbk);
    // Halving the backup file gives the truncated backup that the restore is meant to stumble on.
    ASSERT_TRUE(cut.resize(cut.size() / 2));

    OpenStandardInput input;
    QStringList output;
    QString error;
    // The restore runs on another thread so this one can time out after 120 seconds. On timeout,
    // closing the pipe's writing end lets a restore stuck on standard input finish before the test
    // reports.
    auto restore = std::async(std::launch::async, [&] {
        try {
            output = svc.restore(fbk, restored, fb::ServiceManager::CreateNewDB, 8192);
        } catch (const fb::Error& e) {
            error = e.text();
        }
    });
    if (restore.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        input.release(); // the waiting read ends; the test goes on to report
        restore.wait();
        FAIL() << "the restore waited for an answer on the standard input";
    }
    // The service failed, or its output lacks the closing words of a complete restore.
    const QString all = output.join(QLatin1Char('\n'));
    // Passes either when the service raised an error or when its output lacks the phrase a
    // complete restore ends with.
    EXPECT_TRUE(!error.isEmpty() || !all.contains(QStringLiteral("finishing, closing, and going home")))
        << all.toStdString();
    // A line written into the pipe is read back through `stdin`. This shows the restore left the
    // process's standard input as it was.
    ASSERT_TRUE(input.write("given back\n"));
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
    EXPECT_STREQ(line, "given back\n");
    // The service manager serves the next service as before.
    db.disconnect();
    // The fixture's connection is closed before the service manager validates the file again. The
    // check shows the manager still serves.
    EXPECT_EQ(svc.validate(path), QStringList());
}

TEST_F(EmbeddedTest, DisconnectEndsOpenWorkAndReconnectWorks)
{
    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ITEM"));
    // Opening the query starts `tr`. The disconnect must end that transaction and close the
    // query's cursor.
    q.open();
    db.disconnect();
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_FALSE(q.active());
    db.connect();
    // After reconnecting, the same query object opens again and counts 0 rows.
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

// The engine's default page cache (2,048 pages) is allocated, cleared and unmapped with
// each attach of a database: a small database is attached with a cache of its own size.
TEST_F(EmbeddedTest, ASmallDatabaseIsAttachedWithACacheOfItsOwnSize)
{
    // A disconnect and connect make a new attach, so the cache size read below is the one chosen
    // at attach time.
    db.disconnect();
    db.connect();
    const QStringList row =
        testkit::queryRows(db, QStringLiteral("SELECT MON$PAGE_BUFFERS, MON$PAGE_SIZE FROM MON$DATABASE"));
    ASSERT_EQ(row.size(), 1);
    // `queryRows` returns one string per row with its columns joined by '|'.
    const int buffers = row[0].section(QLatin1Char('|'), 0, 0).toInt();
    const int pageSize = row[0].section(QLatin1Char('|'), 1, 1).toInt();
    ASSERT_GT(pageSize, 0);
    const qint64 pages = QFile(path).size() / pageSize;
    // The file's page count is its size divided by the page size. The cache must hold at least
    // that many pages, yet stay below the 2,048 default.
    EXPECT_GE(buffers, pages);
    EXPECT_LT(buffers, 2048);
}

// A desktop program's short session on its own data set: the engine collects a record's
// old versions as the readers meet them, and starts no collector thread of its own with
// each attach of a database (started and stopped again with every run of the program).
TEST_F(EmbeddedTest, TheEngineStartsNoGarbageCollectorThreadForADatabase)
{
    db.disconnect();
    db.connect();
    const QStringList engineOwn = testkit::queryRows(
        db, QStringLiteral("SELECT TRIM(MON$USER) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 1 ORDER BY 1"));
    // The only system attachment listed is the cache writer, so no collector attachment was
    // started for this database.
    EXPECT_EQ(engineOwn.join(QLatin1Char(',')).toStdString(), "Cache Writer");
}

// An attachment made by another object (in a thread of its own, while this one did other
// work) is taken in place of attaching again, and only when that object was set up as this
// one is, has no work of its own and this one is not connected.
TEST_F(EmbeddedTest, AnAttachmentMadeElsewhereIsTakenOnlyWhenMadeTheSameWay)
{
    db.disconnect();
    // Builds another Database like `db` (same file name, parameters and dialect), then applies
    // `change` if one is given, so each case differs from `db` in one way.
    const auto madeLike = [&](const std::function<void(fb::Database&)>& change) {
        auto other = std::make_unique<fb::Database>();
        other->setDatabaseName(path);
        other->params() = db.params();
        other->setSqlDialect(db.sqlDialect());
        if (change)
            change(*other);
        return other;
    };

    const auto ahead = madeLike({});
    // The attachment is made on a separate thread, and `join` waits for it before `db` takes it.
    std::thread([&] { ahead->connect(); }).join();
    const quint64 serial = ahead->attachSerial();
    // Taking succeeds because `ahead` was made like `db`, has no transaction and `db` is
    // disconnected. The attachment moves to `db` along with its serial.
    ASSERT_TRUE(db.takeAttachment(*ahead));
    EXPECT_FALSE(ahead->connected());
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.attachSerial(), serial) << "what was read through the attachment stays its own";
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT COUNT(*) FROM ITEM")), QStringList{QStringLiteral("0")});
    const auto second = madeLike({});
    second->connect();
    // `db` is connected now, so it refuses and `second` keeps its connection.
    EXPECT_FALSE(db.takeAttachment(*second)) << "a connected object keeps its own";
    EXPECT_TRUE(second->connected());
    second->disconnect();

    db.disconnect();
    // `own` is used by the last case to give `other` a transaction of its own.
    fb::Transaction own;
    const struct {
        const char* name;
        std::function<void(fb::Database&)> change;
        bool attached;
    } refused[] = {
        {"not attached", {}, false},
        {"the file under another name",
         [&](fb::Database& d) { d.setDatabaseName(dir.file(QStringLiteral("./test.fdb"))); }, true},
        {"another character set",
         [](fb::Database& d) {
             // Only the character-set parameter differs.
             d.params().replaceInStrings(QStringLiteral("lc_ctype=UTF8"), QStringLiteral("lc_ctype=NONE"));
         },
         true},
        {"a transaction of its own", [&](fb::Database& d) { own.addDatabase(&d); }, true},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto other = madeLike(c.change);
        if (c.attached)
            other->connect();
        // Each refused case leaves `db` disconnected, and leaves `other` connected exactly when it
        // was attached.
        EXPECT_FALSE(db.takeAttachment(*other));
        EXPECT_FALSE(db.connected());
        EXPECT_EQ(other->connected(), c.attached);
        // Resets `own` to no default database after each case.
        own.setDefaultDatabase(nullptr);
    }
}

// ---------------------------------------------------------------- bad input

TEST(EmbeddedBadInput, MissingDatabaseFile)
{
    testkit::TempDir dir;
    fb::Database db;
    db.setDatabaseName(dir.file(QStringLiteral("missing.fdb")));
    db.params() = testkit::sysdbaParams();
    try {
        db.connect();
        FAIL();
    } catch (const fb::Error& e) {
        // A missing file gives the engine's I/O error, and the text names the file.
        EXPECT_TRUE(e.hasGdsCode(fb::gds::ioError)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("missing.fdb"))) << e.text().toStdString();
    }
    EXPECT_FALSE(db.connected());
}

TEST(EmbeddedBadInput, MalformedPathAndParameters)
{
    fb::Database db;
    db.params() = testkit::sysdbaParams();
    // With no database name set, connecting raises an error.
    EXPECT_THROW(db.connect(), fb::Error) << "no name";
    // Malformed names: each gives the error with a text, no crash and no wait.
    for (const QString& name : {QStringLiteral("/no/such/folder/\x01"
                                               "bad.fdb"),
                                QStringLiteral("127.0.0.1/99999:/x.fdb"), QStringLiteral("127.0.0.1/3050:"),
                                QStringLiteral("::"), QStringLiteral("bad host name:/x.fdb")}) {
        // Each malformed name must give an error with some text, and the object must stay
        // disconnected.
        db.setDatabaseName(name);
        try {
            db.connect();
            ADD_FAILURE() << name.toStdString();
        } catch (const fb::Error& e) {
            EXPECT_FALSE(e.text().trimmed().isEmpty()) << name.toStdString();
        }
        EXPECT_FALSE(db.connected());
    }
    const QStringList good = db.params();
    for (const QString& bad : {QStringLiteral("colour=blue"), QStringLiteral("force_write=yes")}) {
        // Each bad parameter is appended to the working ones. The error text must name it.
        db.params() = good + QStringList{bad};
        try {
            db.connect();
            ADD_FAILURE() << bad.toStdString();
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.text().contains(bad)) << e.text().toStdString();
        }
    }
}

TEST_F(EmbeddedTest, UnknownParameterAndFieldNamesAreReported)
{
    fb::Query q(&db, &tr);
    q.setSql(QStringLiteral("SELECT ID FROM ITEM WHERE ID = :ID"));
    try {
        // An unknown parameter name raises an error at once, before anything is sent to the
        // engine. The error carries GDS code 0.
        q.paramByName("IDX");
        FAIL();
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("IDX")));
        EXPECT_EQ(e.gdsCode(), 0);
    }
    q.paramByName("ID").setInteger(1);
    q.open();
    // An unknown field name raises an error instead of returning an empty field.
    EXPECT_THROW(q.fieldByName("NAME"), fb::Error);
    fb::Query bad(&db, &tr);
    bad.setSql(QStringLiteral("SELECT NOPE FROM ITEM"));
    try {
        // An unknown column is refused when the statement is prepared, with the engine's SQL code
        // for it.
        bad.open();
        FAIL();
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NOPE"))) << e.text().toStdString();
        EXPECT_EQ(e.sqlCode(), -206);
    }
}

TEST_F(EmbeddedTest, ValuesThatDoNotFitAreRefused)
{
    fb::TransactionGuard g(tr);
    fb::Sql ins(&db, &tr);
    ins.setSql(QStringLiteral("INSERT INTO ITEM (ID, NAME) VALUES (1, :NAME)"));
    // 41 characters exceed VARCHAR(40), but 40 of the same character fit, so the limit counts
    // characters and not bytes.
    ins.paramByName("NAME").setString(QString(41, QChar(0x6F22)));
    EXPECT_THROW(ins.execute(), fb::Error);
    ins.paramByName("NAME").setString(QString(40, QChar(0x6F22)));
    EXPECT_NO_THROW(ins.execute());

    fb::Sql sel(&db, &tr);
    sel.setSql(QStringLiteral("SELECT CAST(5000000000 AS BIGINT) AS BIG, NAME FROM ITEM"));
    sel.execQuery();
    // 5000000000 does not fit in a 32-bit int, so `asInteger()` raises an error while `asInt64()`
    // returns it.
    EXPECT_THROW(sel.fieldByName("BIG").asInteger(), fb::Error);
    EXPECT_EQ(sel.fieldByName("BIG").asInt64(), 5000000000LL);
    // A NAME value is not a date, so `asDate()` raises an error.
    EXPECT_THROW(sel.fieldByName("NAME").asDate(), fb::Error);
}

// The write stamp tells a reader whether its connection wrote a record since it last looked:
// reads leave it, any insert, update or delete changes it (one a selectable procedure makes
// as well), and a rollback does not bring the old stamp back. Another attach of the same
// file is told apart by its serial.
TEST_F(EmbeddedTest, TheWriteStampChangesWithEveryRecordTheConnectionWrites)
{
    db.executeImmediate(QStringLiteral("CREATE PROCEDURE PICK_ITEM (AID INTEGER) RETURNS (TOTAL INTEGER) AS "
                                       "BEGIN UPDATE ITEM SET FLAG = 1 WHERE ID = :AID; "
                                       "SELECT COUNT(*) FROM ITEM INTO :TOTAL; SUSPEND; END"));
    // Each step runs in a transaction of its own, so the stamp is compared across a complete
    // commit or rollback.
    auto run = [&](const char* text, bool commit) {
        tr.startTransaction();
        fb::Sql sql(&db, &tr);
        sql.setSql(QString::fromLatin1(text));
        sql.execQuery();
        sql.close();
        if (commit)
            tr.commit();
        else
            tr.rollback();
    };
    // One row is inserted first so the update steps have something to change.
    run("INSERT INTO ITEM (ID, NAME) VALUES (1, 'one')", true);
    struct Step {
        const char* what;
        const char* sql;
        bool commit;
        bool changes;
    };
    // `changes` is whether the step must alter the stamp. The rolled-back update still counts as a
    // change, and an update matching no row does not.
    const Step steps[] = {
        {"a select", "SELECT COUNT(*) FROM ITEM", true, false},
        {"a select that finds nothing to write", "SELECT NAME FROM ITEM WHERE ID = 9", true, false},
        {"an insert", "INSERT INTO ITEM (ID, NAME) VALUES (2, 'two')", true, true},
        {"an update", "UPDATE ITEM SET NAME = 'uno' WHERE ID = 1", true, true},
        {"an update that is rolled back", "UPDATE ITEM SET NAME = 'x' WHERE ID = 1", false, true},
        {"a selectable procedure that writes", "SELECT TOTAL FROM PICK_ITEM(2)", true, true},
        {"a delete", "DELETE FROM ITEM WHERE ID = 2", true, true},
        {"an update of no row", "UPDATE ITEM SET NAME = 'x' WHERE ID = 9", true, false},
    };
    for (const Step& step : steps) {
        const QByteArray before = db.recordWriteStamp();
        ASSERT_FALSE(before.isEmpty());
        run(step.sql, step.commit);
        EXPECT_EQ(db.recordWriteStamp() != before, step.changes) << step.what;
    }

    const quint64 serial = db.attachSerial();
    EXPECT_NE(serial, 0u);
    db.disconnect();
    // A disconnected database has an empty stamp.
    EXPECT_TRUE(db.recordWriteStamp().isEmpty());
    db.connect();
    EXPECT_NE(db.attachSerial(), serial) << "a new attach of the same file has a serial of its own";
    fb::Database other;
    other.setDatabaseName(path);
    other.params() = testkit::sysdbaParams();
    other.connect();
    EXPECT_NE(other.attachSerial(), db.attachSerial());
    // A new attach and another connection each get their own serial. Both, having written nothing
    // yet, show equal stamps.
    EXPECT_EQ(other.recordWriteStamp(), db.recordWriteStamp()) << "two connections that wrote nothing";
}

} // namespace
