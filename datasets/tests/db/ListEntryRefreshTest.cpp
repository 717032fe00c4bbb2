// A row's entry brought into line with its data folder on a real stand-alone place: a
// data set there fills the row and its list record, one gone empties the row and takes the
// ini it left (but not the mark of a creation that did not finish), an empty unnamed row
// is left alone, a child whose data set went is dropped. And the other writes of an entry:
// its cloud share, the shared-copy mark of a data set with its children, and the details the
// operator changed.
#include "DataListFixture.h"

#include "datasets/operations/DataListEntry.h"
#include "datasets/operations/SharedCopyController.h"

#include <QFileInfo>

namespace {

// Each test gets one DATALIST area with its own folder and a parent row mirroring it; the helpers
// then put a data set or an ini into that folder before the refresh.
class ListEntryRefreshTest : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        // Every test runs as a stand-alone place.
        AppConType = bratSA;
        // Area 2 is the default; the gone-data-set test calls area() again for areas 3 and 4.
        area(2);
    }

    // Area ARec, listed "old" of "Old Ltd", in a folder of its own: the row refreshed.
    void area(int ARec)
    {
        // Kept for listed(), which reads back this area's DATALIST row.
        rec = ARec;
        // The folder is the area number padded to four digits: area 2 gives IBPATHDEF/0002.
        folder = SystemDef.IBPATHDEF + QStringLiteral("/%1").arg(ARec, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        // The SHOUGOU value is passed as an SQL literal, hence the inner quotes.
        addArea(ARec, QStringLiteral("old"), folder, QStringLiteral("SHOUGOU"), QStringLiteral("'Old Ltd'"));
        // Reset so a second call starts without the children or fields of the earlier case.
        parent = TDataSentakuRec();
        // The record is initialised for the folder, then given the same number, name and company
        // as the DATALIST row just added.
        ctl.InitDataListRecord(parent.Data, folder);
        parent.Data.Rec = ARec;
        parent.Data.DataListName = QStringLiteral("old");
        parent.Data.Shougou = QStringLiteral("Old Ltd");
        // Cleared because the refresh writes what it read into last, which the first test checks.
        TDataInfomation::InitRecord(last);
    }

    void dataSet()
    {
        const QString file = folder + QStringLiteral("/vsacc2.fdb");
        // A copy of the data-set schema database placed where the refresh looks for vsacc2.fdb.
        testkit::copySchemaDatabase(file, dbschema::DatabaseKind::DataSet);
        fb::Database db;
        db.setDatabaseName(file);
        db.params() = testkit::sysdbaParams();
        db.connect();
        // The refresh takes SHOUGOU into Shougou, SCODE1 into DataCode and READ_ONLY into
        // ReadOnly; ENTTEXT does not replace the row's own list name.
        db.executeImmediate(
            QStringLiteral(u"INSERT INTO ACCDEF1 (REC, ENTTEXT, SHOUGOU, SCODE1, DATALOCK, READ_ONLY, KISHU, KIMATU) "
                           u"VALUES (1, '青葉商事', '株式会社青葉商事', 'A001', 0, 1, '2024-04-01', '2025-03-31')"));
        // Closed so the refresh opens the data set itself.
        db.disconnect();
    }

    void iniWithStatus(TBrDataStatus AStatus)
    {
        // A minimal ini with a list name, so the status written next lands in an existing file.
        testkit::writeBytes(fnDataIniFileName(folder), QByteArray("[DATAINFO]\r\nDATALISTNAME=old\r\n"));
        TDataInfomation info;
        info.AppType = bratSA;
        // The status decides whether the refresh deletes the ini: brdsInit keeps it, brdsNone does
        // not.
        info.WriteIniFileDataStatus(folder, AStatus);
    }

    QStringList listed()
    {
        // Rows come back as ENTTEXT|SHOUGOU, so an emptied row reads "|".
        return rowsDef(QStringLiteral("SELECT ENTTEXT, SHOUGOU FROM DATALIST WHERE REC = %1").arg(rec));
    }

    // AChild -1 refreshes the parent row and 0 or more names a child by index; the tests read the
    // result as whether the entry changed.
    bool refresh(int AChild, bool ANameShown)
    {
        TDataInfomation info;
        // A fresh info object on each call; only last carries what was read out to the test.
        return fnRefreshListEntry(ctl, info, last, parent, AChild, folder, ANameShown);
    }

    int rec = 0;
    QString folder;
    TDataSentakuListCtl ctl;
    TDataSentakuRec parent;
    TDataInfomationRec last;
};

TEST_F(ListEntryRefreshTest, ADataSetThereFillsTheRowAndItsListRecord)
{
    dataSet();
    EXPECT_TRUE(refresh(-1, true));
    EXPECT_EQ(parent.Data.Shougou, QStringLiteral(u"株式会社青葉商事"));
    EXPECT_EQ(parent.Data.DataCode, QStringLiteral("A001"));
    EXPECT_EQ(parent.Data.ReadOnly, 1);
    EXPECT_EQ(parent.Data.DataListName, QStringLiteral("old")) << "a row's own list name stays";
    EXPECT_EQ(listed(), QStringList{QStringLiteral(u"old|株式会社青葉商事")});
    EXPECT_EQ(last.Shougou, QStringLiteral(u"株式会社青葉商事"));
    // The refresh closes the data connection it opened.
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(ListEntryRefreshTest, ADataSetGoneEmptiesTheRowAndTakesItsIniUnlessACreationIsUnfinished)
{
    struct Case {
        const char* name;
        TBrDataStatus status;
        bool iniKept;
    };
    // Starts at 3 so each case has an area and folder apart from the fixture's area 2.
    int next = 3;
    for (const Case& c : {Case{"an ordinary ini", brdsNone, false}, Case{"a creation's mark", brdsInit, true}}) {
        area(next++);
        // One child is added so the case can show that emptying the row also drops its children.
        parent.ChildData.resize(1);
        parent.ChildDataCnt = 1;
        iniWithStatus(c.status);
        EXPECT_TRUE(refresh(-1, true)) << c.name;
        EXPECT_TRUE(parent.Data.DataListName.isEmpty()) << c.name;
        EXPECT_TRUE(parent.Data.Shougou.isEmpty()) << c.name;
        EXPECT_TRUE(parent.ChildData.empty()) << c.name;
        EXPECT_EQ(parent.ChildDataCnt, 0) << c.name;
        // The DATALIST row stays but its ENTTEXT and SHOUGOU are emptied.
        EXPECT_EQ(listed(), QStringList{QStringLiteral("|")}) << c.name;
        // brdsNone: the ini is deleted; brdsInit: it is kept.
        EXPECT_EQ(QFileInfo::exists(fnDataIniFileName(folder)), c.iniKept) << c.name;
    }
}

TEST_F(ListEntryRefreshTest, AnEmptyUnnamedRowIsLeftAlone)
{
    // The folder holds neither a data set nor an ini and the name is not shown, so the call
    // returns false and the row and its list record keep their values.
    EXPECT_FALSE(refresh(-1, false));
    EXPECT_EQ(parent.Data.Shougou, QStringLiteral("Old Ltd"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("old|Old Ltd")});
}

TEST_F(ListEntryRefreshTest, AChildWhoseDataSetWentIsDropped)
{
    // Parent and children take the same GassanDataKbn values as in the shared-copy test below.
    parent.Data.GassanDataKbn = 1;
    for (const char* name : {"001", "002"}) {
        TDataListRec child;
        ctl.InitDataListRecord(child, folder + QLatin1Char('/') + QLatin1String(name));
        child.GassanDataKbn = 10;
        child.DataListName = QLatin1String(name);
        parent.ChildData.push_back(child);
    }
    parent.ChildDataCnt = 2;
    // The folder now points at child 001's folder, which holds no data set, and AChild 0 picks
    // that child.
    folder += QStringLiteral("/001");
    EXPECT_TRUE(refresh(0, true));
    ASSERT_EQ(parent.ChildData.size(), 1u);
    // Only 002 remains, so the child at index 0 was the one removed.
    EXPECT_EQ(parent.ChildData[0].DataListName, QStringLiteral("002"));
    EXPECT_EQ(parent.Data.Shougou, QStringLiteral("Old Ltd")) << "the parent stays";
}

TEST_F(ListEntryRefreshTest, TheCloudShareGoesIntoTheEntryItsIniAndItsListRow)
{
    TDataSentakuListCtl list; // made on the system database's version, which has the column
    for (const bool use : {true, false}) {
        // Written true then false, so the second pass shows the share being cleared in all three
        // places.
        fnWriteCloudShare(list, folder, parent.Data, use);
        EXPECT_EQ(parent.Data.CloudShare, use ? brcsUse : brcsUnUse);
        TDataInfomationRec ini;
        TDataInfomation::InitRecord(ini);
        TDataInfomation().ReadIniFile(folder, ini);
        EXPECT_EQ(ini.CloudShare, use ? brcsUse : brcsUnUse);
        // REC 2 is the fixture's default area.
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT CLOUD FROM DATALIST WHERE REC = 2")),
                  QStringList{use ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

TEST_F(ListEntryRefreshTest, TheDetailsGoIntoTheDataSetItsIniAndItsEntry)
{
    dataSet();
    // The arguments 1 and 0 come back as UpdateLock 1 and ReadOnly 0 in the entry, the data set
    // and the ini.
    fnWriteDataSetDetails(ctl, folder, parent.Data, QStringLiteral(u"新しい名前"), 1, 0);
    EXPECT_EQ(parent.Data.DataListName, QStringLiteral(u"新しい名前"));
    EXPECT_EQ(parent.Data.Display_DataListName, QStringLiteral(u"新しい名前"));
    EXPECT_EQ(parent.Data.UpdateLock, 1);
    EXPECT_EQ(parent.Data.ReadOnly, 0);
    // Read from the data-set file directly, apart from the data module's connection.
    EXPECT_EQ(testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"),
                                 QStringLiteral("SELECT ENTTEXT, DATALOCK, READ_ONLY FROM ACCDEF1")),
              QStringList{QStringLiteral(u"新しい名前|1|0")});
    TDataInfomationRec ini;
    TDataInfomation::InitRecord(ini);
    TDataInfomation().ReadIniFile(folder, ini);
    EXPECT_EQ(ini.DataListName, QStringLiteral(u"新しい名前"));
    EXPECT_EQ(ini.UpdateLock, 1);
    EXPECT_EQ(ini.ReadOnly, 0);
    // The details are written without leaving the data connection open.
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(ListEntryRefreshTest, TheSharedCopyMarkReachesEveryChildOfAConsolidatedDataSet)
{
    parent.Data.GassanDataKbn = 1;
    parent.Data.LocalPath = folder;
    TDataListRec child;
    ctl.InitDataListRecord(child, folder + QStringLiteral("/001"));
    child.Rec = 2;
    child.RowNo = 1;
    child.GassanDataKbn = 10;
    child.LocalPath = folder + QStringLiteral("/001");
    // The child's folder must exist for its ini to be written.
    QDir().mkpath(child.LocalPath);
    parent.ChildData = {child};
    parent.ChildDataCnt = 1;
    // Set with 1 and then cleared with 0, checking the same places each time.
    for (const int flag : {1, 0}) {
        fnMarkSharedCopy(ctl, parent, flag);
        for (const QString& at : {folder, child.LocalPath}) {
            TDataInfomationRec ini;
            TDataInfomation::InitRecord(ini);
            TDataInfomation().ReadIniFile(at, ini);
            // Both the parent's and the child's ini carry brksExec while the mark is set and
            // brksNone after it is cleared.
            EXPECT_EQ(ini.KyoyuStatus, flag == 1 ? brksExec : brksNone) << at.toStdString();
        }
        EXPECT_EQ(parent.Data.KyoyuLock, flag);
        EXPECT_EQ(parent.ChildData[0].KyoyuLock, flag);
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 2")),
                  QStringList{QString::number(flag)});
        // The child row shares REC 2 with its parent, so CHILD_DATALIST is checked under the same
        // number.
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM CHILD_DATALIST WHERE REC = 2")),
                  QStringList{QString::number(flag)});
    }
}

} // namespace
