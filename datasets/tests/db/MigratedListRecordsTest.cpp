// After a migration the row's data-list records are brought up to date from the list and
// the folders: on a real system database with its child list, each child row takes the list
// name its folder's ini holds, and a row without a folder is refused before anything is
// written.
#include "DataListFixture.h"

#include "datasets/migration/ConvertDataSet.h"
#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/DataMigrationController.h"

namespace {

class MigratedListRecordsTest : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        area = SystemDef.IBPATHDEF + QStringLiteral("/0003");
    }

    // A folder whose ini names its data set AName.
    void folderNamed(const QString& AFolder, const QString& AName)
    {
        QDir().mkpath(AFolder);
        TDataInfomation info;
        info.AppType = bratSA;
        TDataInfomationRec r;
        TDataInfomation::InitRecord(r);
        r.DataListName = AName;
        testkit::writeBytes(fnDataIniFileName(AFolder), QByteArray());
        info.WriteIniFile(AFolder, QStringLiteral("DATAINFO"), r);
    }

    void addChild(int ARowNo, const QString& AFolder)
    {
        execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME, ENTTEXT, GASSAN) "
                               "VALUES (3, %1, 1, '%2', 'before %1', 10)")
                    .arg(ARowNo)
                    .arg(AFolder));
    }

    QString area;
    TDataSentakuListCtl list;
};

TEST_F(MigratedListRecordsTest, EachChildTakesTheNameItsFolderHolds)
{
    folderNamed(area, QStringLiteral(u"連結親"));
    folderNamed(area + QStringLiteral("/001"), QStringLiteral(u"子会社一"));
    folderNamed(area + QStringLiteral("/002"), QStringLiteral(u"子会社二"));
    addArea(3, QStringLiteral(u"連結親"), area, QStringLiteral("GASSAN, SHOUGOU, KISHU, KIMATU"),
            QStringLiteral(u"1, '株式会社連結親', '2024-04-01', '2025-03-31'"));
    addChild(1, area + QStringLiteral("/001"));
    addChild(2, area + QStringLiteral("/002"));

    TDataSentakuRec entry;
    list.InitDataListRecord(entry.Data, area);
    entry.Data.Rec = 3;
    entry.Data.GassanDataKbn = 1;
    TDataInfomationRec lastRead;
    fnUpdateMigratedListRecords(list, entry.Data, entry, lastRead);

    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO, ENTTEXT FROM CHILD_DATALIST ORDER BY ROWNO")),
              (QStringList{QStringLiteral(u"1|子会社一"), QStringLiteral(u"2|子会社二")}));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT FROM DATALIST WHERE REC=3")),
              QStringList{QStringLiteral(u"3|連結親")});
    ASSERT_EQ(entry.ChildData.size(), 2u);
    EXPECT_EQ(entry.ChildData[1].DataListName, QStringLiteral(u"子会社二"));
    EXPECT_EQ(lastRead.DataListName, QStringLiteral(u"子会社二"));
}

TEST_F(MigratedListRecordsTest, ARowWithoutAFolderIsRefusedUnwritten)
{
    TDataListRec row;
    row.Rec = 3;
    EXPECT_THROW(fnWriteDataListRow(list, row), EConvertInfo);
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT REC FROM DATALIST WHERE REC=3")).isEmpty());
}

} // namespace
