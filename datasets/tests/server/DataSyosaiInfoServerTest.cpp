// The rebuild of the data-details dialog on a client/server installation, through the
// private server: a data set someone else has open is refused; otherwise the data-list
// row is locked while the rebuild runs and released afterwards.
#include "ServerSystemFixture.h"

#include "data/DataInfomation.h"
#include "data/DataModuleSeams.h"
#include "datasets/DataSyosaiInfoBox.h"
#include "testkit/FbTest.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DataSyosaiInfoServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        data01 = addDataSet(1);
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, SHOUGOU, DATATYPE, CODETYPE) "
                           "VALUES (1, 2, 'Aoba', '%1', 'Aoba', 1, 1)")
                .arg(data01));
        fb::Database db;
        db.setDatabaseName(dataName());
        db.params() = testkit::sysdbaParams(testkit::serverPassword());
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU) VALUES (1, 'Aoba')"));
        db.disconnect();
        row.Rec = 1;
        row.Shougou = QStringLiteral("Aoba");
    }
    void TearDown() override
    {
        box.reset();
        ServerSystemTest::TearDown();
    }

    QString dataName() const
    {
        return TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), data01, QStringLiteral("vsacc2.fdb"));
    }
    QStringList dataListLock()
    {
        return testkit::queryRows(DM->IBDatabaseDEF, QStringLiteral("SELECT DATALOCK FROM DATALIST WHERE REC = 1"));
    }
    void prepare()
    {
        box = std::make_unique<TDataSyosaiInfoBox>();
        box->ProcType = 0;
        box->DataListRec = &row;
        box->DataPath = data01;
        box->FormEnabled = true;
        box->SetPrepar(true);
    }

    QString data01;
    TDataListRec row;
    std::unique_ptr<TDataSyosaiInfoBox> box;
};

TEST_F(DataSyosaiInfoServerTest, ADataSetOpenElsewhereIsNotRebuilt)
{
    prepare();
    ASSERT_TRUE(box->SaikotikuFlg());
    fb::Database other;
    other.setDatabaseName(dataName());
    other.params() = testkit::sysdbaParams(testkit::serverPassword());
    other.connect();
    EXPECT_FALSE(box->Saikotiku());
    other.disconnect();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"現在、他のユーザーがデータに接続中です。他のユーザーがデータに"
                                                           u"接続している間はデータの再構築は行えません。")});
    EXPECT_EQ(dataListLock(), QStringList{QStringLiteral("0")});
}

TEST_F(DataSyosaiInfoServerTest, TheRowIsLockedDuringTheRebuildAndReleasedAfterwards)
{
    prepare();
    // Another program watches the row while the rebuild keeps the message loop running.
    fb::Database watcher;
    watcher.setDatabaseName(TDM::fnServerDatabaseName(QStringLiteral("127.0.0.1"), SystemDef.IBPATHDEF,
                                                      QStringLiteral("vsaccdef2.fdb")));
    watcher.params() = testkit::sysdbaParams(testkit::serverPassword());
    watcher.connect();
    QStringList locks;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        locks += testkit::queryRows(watcher, QStringLiteral("SELECT DATALOCK FROM DATALIST WHERE REC = 1"));
    });
    watch.start();
    messages.answer(platform::MbOk);
    EXPECT_TRUE(box->Saikotiku()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    watch.stop();
    watcher.disconnect();
    EXPECT_TRUE(locks.contains(QStringLiteral("15"))) << "operator 15 of group 2: " << locks.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"データの再構築は適正に行われました。"));
    EXPECT_EQ(dataListLock(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(testkit::queryRows(dataName(), QStringLiteral("SELECT SHOUGOU FROM ACCDEF1"), testkit::serverPassword()),
              QStringList{QStringLiteral("Aoba")});
    EXPECT_EQ(QDir(data01).entryList(QDir::Files), QStringList{QStringLiteral("vsacc2.fdb")});
}

} // namespace
