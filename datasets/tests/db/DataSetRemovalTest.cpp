// A deletion's data steps on real embedded data sets of a stand-alone place: the folder goes
// with its data set, an absent folder is no failure, and a consolidated parent that lost a
// child holds one child less.
#include "DataListFixture.h"

#include "datasets/operations/DataSetRemoval.h"

#include <QFileInfo>

namespace {

const QString kChildCount =
    QStringLiteral(u"SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ数'");
const QString kKind = QStringLiteral(u"SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ区分'");

class DataSetRemovalTest : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
    }

    // A data set in a folder of workstation A, of consolidation kind AKind with AChildren
    // children.
    QString dataSet(const QString& AName, int AKind, int AChildren)
    {
        const QString folder = SystemDef.IBPATHDEF + QLatin1Char('/') + AName;
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/vsacc2.fdb");
        testkit::copySchemaDatabase(file, dbschema::DatabaseKind::DataSet);
        fb::Database db;
        db.setDatabaseName(file);
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, ENTTEXT) VALUES (1, 'parent')"));
        for (const auto& [code, value] : {std::pair{QStringLiteral(u"合算データ区分"), AKind},
                                          std::pair{QStringLiteral(u"合算データ数"), AChildren}})
            db.executeImmediate(QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                               u"('基本設定', '%1', '整数', '%2')")
                                    .arg(code)
                                    .arg(value));
        db.disconnect();
        return folder;
    }
};

TEST_F(DataSetRemovalTest, TheFolderGoesWithItsDataSetAndAnAbsentOneIsNoFailure)
{
    const QString folder = dataSet(QStringLiteral("0002"), 0, 0);
    TDataSetFilesRemoval removal;
    EXPECT_TRUE(removal.RemoveDataFolder(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(removal.RemoveDataFolder(folder)) << "already gone";
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DataSetRemovalTest, AConsolidatedParentHoldsOneChildLess)
{
    TDataSentakuRec parent;
    parent.Data.LocalPath = dataSet(QStringLiteral("0003"), 1, 3);
    parent.Data.DataPath = parent.Data.LocalPath;
    parent.Data.GassanDataKbn = 1;
    parent.ChildDataCnt = 3;
    TDataSetFilesRemoval removal;
    removal.ParentLosesChild(parent);
    const QString file = parent.Data.LocalPath + QStringLiteral("/vsacc2.fdb");
    EXPECT_EQ(testkit::queryRows(file, kChildCount), QStringList{QStringLiteral("2")});
    EXPECT_EQ(testkit::queryRows(file, kKind), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

} // namespace
