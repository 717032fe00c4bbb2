/*
 * Exercises TCloudShareIO's reading, writing and clearing of CLOUD_LINE in ACCDEF1 on real
 * data-set databases, checking each stored value through an attachment separate from the DM
 * connection. A data set that is not open is connected for the call and disconnected again; one
 * that is already open stays open; another open data set is never written. Data sets at 11.0.0 or
 * without version rows read as 0 and stay unchanged, and in stand-alone mode the per-data ini
 * follows each write and clear. The last tests fix how errors and unfinished work are handled,
 * depending on whether the caller started the io object's transaction.
 */
#include "DataListFixture.h"

#include "datasets/lists/CloudShareIO.h"
#include "testkit/FbTest.h"

// Data sets in folders of workstation A, each a real embedded data-set database with its
// ACCDEF1 row and one version row; lines read back through a second attachment.
class CloudShareIOTest : public DataListFixture {
protected:
    // The version must have three dot-separated parts, e.g. "17.0.0" stores MAJOR 17, MINOR1 0 and
    // MINOR2 0; an empty version leaves ACCVERSION without rows.
    QString dataSet(const QString& name, const QString& version, int line = 0)
    {
        const QString folder = SystemDef.IBPATHDEF + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/vsacc2.fdb");
        testkit::copySchemaDatabase(file, dbschema::DatabaseKind::DataSet);
        fb::Database db;
        db.setDatabaseName(file);
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(QStringLiteral("DELETE FROM ACCVERSION"));
        if (!version.isEmpty()) {
            const QStringList parts = version.split(QLatin1Char('.'));
            db.executeImmediate(
                QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, %1, %2, %3)")
                    .arg(parts[0], parts[1], parts[2]));
        }
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, CLOUD_LINE) VALUES (1, %1)").arg(line));
        db.disconnect();
        return folder;
    }

    static int storedLine(const QString& folder)
    {
        // value(0) on an empty result gives an empty string, which toInt turns into 0.
        return testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"),
                                  QStringLiteral("SELECT CLOUD_LINE FROM ACCDEF1"))
            .value(0)
            .toInt();
    }

    static QString cloudShare(const QString& folder)
    {
        return TDataInfomation()
            .ReadIniValue(folder, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE"))
            .toString();
    }
};

TEST_F(CloudShareIOTest, WritesReadsAndClearsTheLineOfADataSetThatIsNotOpen)
{
    const QString folder = dataSet(QStringLiteral("0001"), QStringLiteral("17.0.0"));
    TCloudShareIO io;
    // The data set is not open here, so the call must connect and disconnect again; storedLine
    // then sees the committed 3 through its own attachment.
    EXPECT_TRUE(io.UpdateCloudShareLine(QString(), folder, 3));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected()) << "the data set connected for the call is disconnected again";
    EXPECT_EQ(storedLine(folder), 3);
    EXPECT_EQ(io.GetCloudShareLine(QString(), folder), 3);
    EXPECT_TRUE(io.ClearCloudShareLine(QString(), folder));
    EXPECT_EQ(storedLine(folder), 0);
    EXPECT_EQ(io.GetCloudShareLine(QString(), folder), 0);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(messages.messages().empty());
}

// A data set at 11.0.0 exactly, or without version rows ("0.0.0"), is left alone.
TEST_F(CloudShareIOTest, OldDataSetsAreLeftAlone)
{
    for (const QString& version : {QStringLiteral("11.0.0"), QString()}) {
        SCOPED_TRACE(version.isEmpty() ? QStringLiteral("no rows").toStdString() : version.toStdString());
        const QString folder = dataSet(version.isEmpty() ? QStringLiteral("none") : QStringLiteral("old"), version, 5);
        TCloudShareIO io;
        // The stored 5 is reported as 0, and update and clear still return true while the value
        // stays 5 and no ini file appears.
        EXPECT_EQ(io.GetCloudShareLine(QString(), folder), 0);
        EXPECT_TRUE(io.UpdateCloudShareLine(QString(), folder, 3));
        EXPECT_TRUE(io.ClearCloudShareLine(QString(), folder));
        EXPECT_EQ(storedLine(folder), 5);
        EXPECT_FALSE(QFileInfo::exists(fnDataIniFileName(folder)));
    }
    // 11.0.1 is above the limit, so its stored 4 is read.
    const QString newer = dataSet(QStringLiteral("newer"), QStringLiteral("11.0.1"), 4);
    EXPECT_EQ(TCloudShareIO().GetCloudShareLine(QString(), newer), 4);
}

TEST_F(CloudShareIOTest, StandAloneKeepsThePerDataIniInStep)
{
    const QString folder = dataSet(QStringLiteral("0001"), QStringLiteral("17.0.0"));
    TCloudShareIO io;
    ASSERT_TRUE(io.UpdateCloudShareLine(QString(), folder, 3));
    EXPECT_EQ(cloudShare(folder), QStringLiteral("1"));
    ASSERT_TRUE(io.ClearCloudShareLine(QString(), folder));
    EXPECT_EQ(cloudShare(folder), QStringLiteral("0"));
}

TEST_F(CloudShareIOTest, TheOpenDataSetStaysOpen)
{
    const QString folder = dataSet(QStringLiteral("0001"), QStringLiteral("17.0.0"));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), folder, false));
    TCloudShareIO io;
    EXPECT_TRUE(io.UpdateCloudShareLine(QString(), folder, 2));
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(io.GetCloudShareLine(QString(), folder), 2);
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
}

// With another data set open, the named one is written, never the open one.
TEST_F(CloudShareIOTest, AnotherOpenDataSetIsNotTouched)
{
    const QString open = dataSet(QStringLiteral("open"), QStringLiteral("17.0.0"), 7);
    const QString named = dataSet(QStringLiteral("named"), QStringLiteral("17.0.0"), 0);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), open, false));
    TCloudShareIO io;
    EXPECT_TRUE(io.UpdateCloudShareLine(QString(), named, 6));
    EXPECT_EQ(io.GetCloudShareLine(QString(), named), 6);
    EXPECT_EQ(io.GetCloudShareLine(QString(), open), 7);
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    // The DM connection still points at the open data set's file, so the named one was written
    // without switching the connection over.
    EXPECT_TRUE(DM->IBDatabaseDAT.databaseName().startsWith(open));
    DM->fnAccDatDisConnected(open, false, false, false);
    EXPECT_EQ(storedLine(named), 6);
    EXPECT_EQ(storedLine(open), 7);
}

TEST_F(CloudShareIOTest, ClientServerLeavesTheIniAlone)
{
    const QString folder = dataSet(QStringLiteral("0001"), QStringLiteral("17.0.0"));
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), folder, false)); // already open: no server needed
    // The kind is changed only around the call and set back to stand-alone before the check, so
    // the rest of the test runs like the others.
    AppConType = bratCS;
    TCloudShareIO io;
    EXPECT_TRUE(io.UpdateCloudShareLine(QString(), folder, 3));
    AppConType = bratSA;
    EXPECT_FALSE(QFileInfo::exists(fnDataIniFileName(folder)));
}

// A database error inside its own transaction is reported and rolled back; inside a
// transaction that was active already it is swallowed.
TEST_F(CloudShareIOTest, DatabaseErrorsAreReportedOnlyWhenTheTransactionIsOwn)
{
    const QString folder = dataSet(QStringLiteral("0001"), QStringLiteral("17.0.0"), 1);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), folder, false));
    // Dropping the column makes every read and write of CLOUD_LINE fail on this data set.
    DM->IBDatabaseDAT.executeImmediate(QStringLiteral("ALTER TABLE ACCDEF1 DROP CLOUD_LINE"));
    TCloudShareIO io;
    EXPECT_FALSE(io.UpdateCloudShareLine(QString(), folder, 3));
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(
        messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral(u"クラウドシェアの設定に失敗しました。")));
    // After an error inside its own transaction, the io object leaves no transaction active.
    EXPECT_FALSE(io.transaction().inTransaction());
    messages.clear();
    // A failed read returns 0 and reports its own message.
    EXPECT_EQ(io.GetCloudShareLine(QString(), folder), 0);
    EXPECT_TRUE(
        messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral(u"クラウドシェアの参照に失敗しました。")));
    messages.clear();

    // From here the caller owns the transaction: the same failures return false and 0 with no
    // message, and the transaction is left for the test to roll back.
    io.transaction().startTransaction();
    EXPECT_FALSE(io.UpdateCloudShareLine(QString(), folder, 3));
    EXPECT_EQ(io.GetCloudShareLine(QString(), folder), 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(io.transaction().inTransaction()) << "the caller's transaction is not ended";
    io.transaction().rollback();
}

// A line written in a transaction the caller opened and left open is not kept when the
// object goes: its transaction is rolled back, never committed by the disconnect.
TEST_F(CloudShareIOTest, WhatTheCallerLeftOpenIsRolledBackWhenTheObjectGoes)
{
    const QString folder = dataSet(QStringLiteral("0001"), QStringLiteral("17.0.0"), 1);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), folder, false));
    {
        // io is destroyed at the end of this block while its transaction is still active.
        TCloudShareIO io;
        io.transaction().startTransaction();
        EXPECT_TRUE(io.UpdateCloudShareLine(QString(), folder, 3));
        EXPECT_TRUE(io.transaction().inTransaction());
    }
    DM->fnAccDatDisConnected(folder, false, false, false);
    // The stored value is still 1, so the 3 written in the open transaction was not kept.
    EXPECT_EQ(storedLine(folder), 1);
}
