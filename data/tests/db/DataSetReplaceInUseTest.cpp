// A paste never overruns a program that has the target (or the source) open: one that had
// it open before the replacement checked refuses the paste and keeps its work; one that
// tries to open it while the files are being replaced is refused by the engine.
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "data/DataSetReplace.h"
#include "platform/firebird/Database.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder holding two data sets: the source at areas/0001 with
// three rows named New, and the target at areas/0002 with one row named Old.
class DataSetReplaceInUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetProductConstants();
        source = dir.file(QStringLiteral("areas/0001"));
        target = dir.file(QStringLiteral("areas/0002"));
        makeSet(source, "New", 3);
        makeSet(target, "Old", 1);
    }
    // Passes an empty callable to replaceDataSetRenames after every test, because the hook set in
    // the second test captures that test's locals by reference.
    void TearDown() override { replaceDataSetRenames({}); }

    // Builds one data set: BUMONMST gets BCODE 0 to rows-1, each named name, and the ini file
    // records the same name under SHOUGOU.
    static void makeSet(const QString& folder, const QString& name, int rows)
    {
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        fb::Database db = open(folder);
        for (int i = 0; i < rows; ++i)
            testkit::execSql(db,
                             QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES (%1, '%2')").arg(i).arg(name));
        // The connection is closed before the tests run, because any attachment still held here
        // would count as another program having the set open.
        db.disconnect();
        testkit::writeBytes(fnDataIniFileName(folder), "[DATAINFO]\r\nSHOUGOU=" + name.toUtf8() + "\r\n");
    }
    // Connects with the SYSDBA parameters; the caller owns the connection and must disconnect it.
    static fb::Database open(const QString& folder)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        return db;
    }
    // Ordering by BCODE makes value(0) the row with the lowest code.
    static QStringList names(const QString& folder)
    {
        return testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"),
                                  QStringLiteral("SELECT BNAME FROM BUMONMST ORDER BY BCODE"));
    }

    testkit::TempDir dir;
    QString source, target;
};

TEST_F(DataSetReplaceInUseTest, AnAttachmentHeldOnEitherSideRefusesThePasteAndKeepsItsCommit)
{
    // Runs the same check twice: once holding the target open, once holding the source.
    for (const bool onTarget : {true, false}) {
        SCOPED_TRACE(onTarget ? "the target open" : "the source open");
        const QString busy = onTarget ? target : source;
        const qsizetype rowsBefore = names(busy).size();
        fb::Database other = open(busy);
        QString reason;
        bool asItWas = false;
        // asItWas reports that neither data set was changed by the refused paste.
        EXPECT_FALSE(fnReplaceDataSet(source, target, {}, reason, &asItWas));
        EXPECT_TRUE(asItWas);
        EXPECT_TRUE(reason.contains(QStringLiteral(u"他のプログラム"))) << reason.toStdString();
        // The held attachment must still work after the refusal: its insert with BCODE 99 adds one
        // row, for example 3 to 4 when the source is held.
        testkit::execSql(other, QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES (99, 'Mine')"));
        other.disconnect();
        EXPECT_EQ(names(busy).size(), rowsBefore + 1) << "the other program's commit";
        EXPECT_EQ(names(target).value(0), QStringLiteral("Old"));
        // A refused paste leaves no work folder behind.
        EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
    }
}

TEST_F(DataSetReplaceInUseTest, AProgramThatOpensTheTargetWhileItIsReplacedIsRefused)
{
    bool tried = false;
    bool opened = true;
    // Called for each rename; only the first call tries to open the target, while its files are
    // mid-replacement.
    replaceDataSetRenames([&](const QString& AFrom, const QString& ATo, bool) {
        if (!tried) {
            tried = true;
            try {
                fb::Database late = open(target);
                late.disconnect();
            } catch (const std::exception&) {
                opened = false;
            }
        }
        // Returns 0 on success, otherwise the errno from std::rename.
        return std::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0 ? 0 : errno;
    });
    QString reason;
    ASSERT_TRUE(fnReplaceDataSet(source, target, {}, reason)) << reason.toStdString();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(opened) << "a program opened the data set whose files were being replaced";
    // The target now holds the source's three rows.
    EXPECT_EQ(names(target), QStringList({QStringLiteral("New"), QStringLiteral("New"), QStringLiteral("New")}));
}

} // namespace
