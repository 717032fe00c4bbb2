// The data-list controller on the child lists and on the lists of a shared drive.
#include "DataListFixture.h"

namespace {

// Writes rows straight into CHILD_DATALIST with execDef and checks them with rowsDef, both from
// the fixture, while ctl runs against the same database.
class ChildListTest : public DataListFixture {
protected:
    // ROWNO is reused for ENTTEXT and GASSAN is fixed at 10, so addChild(3, 2, ...) stores ENTTEXT
    // 'C2', the same values child() builds in memory.
    void addChild(int rec, int rowNo, const QString& path, int group = 1)
    {
        execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME, ENTTEXT, GASSAN) "
                               "VALUES (%1, %2, %3, '%4', 'C%2', 10)")
                    .arg(rec)
                    .arg(rowNo)
                    .arg(group)
                    .arg(path));
    }
    // Starts from InitDataListRecord for the path, then sets the fields addChild stores, so
    // written and expected rows can be compared.
    TDataListRec child(int rec, int rowNo, const QString& path)
    {
        TDataListRec row;
        ctl.InitDataListRecord(row, path);
        row.Rec = rec;
        row.RowNo = rowNo;
        row.GassanDataKbn = 10;
        row.DataListName = QStringLiteral("C%1").arg(rowNo);
        return row;
    }
    TDataSentakuListCtl ctl;
};

TEST_F(ChildListTest, ReadingTheChildrenOfADataSet)
{
    // These paths mix zero-padded and unpadded names so that the order of the result shows how
    // paths are compared.
    addChild(3, 1, QStringLiteral("C:\\V\\0003\\010"));
    addChild(3, 2, QStringLiteral("C:\\V\\0003\\002"));
    addChild(3, 3, QStringLiteral("C:\\V\\0003\\10"));
    addChild(3, 4, QStringLiteral("C:\\V\\0003\\2"));
    // This row is in group 2 under another folder, and it is left out: four of the five rows come
    // back.
    addChild(3, 9, QStringLiteral("C:\\W\\0003\\001"), 2);

    TDataSentakuRec set;
    ctl.InitDataListRecord(set.Data, QStringLiteral("C:\\V\\0003"));
    set.Data.Rec = 3;
    set.Data.GassanDataKbn = 1;
    ctl.GetDataListChildRecord(set, true);
    ASSERT_EQ(set.ChildDataCnt, 4);
    ASSERT_EQ(set.ChildData.size(), 4u);
    // In the order of their paths: "002" before "010", but "10" before "2".
    QStringList order;
    for (const TDataListRec& c : set.ChildData)
        order << c.DataPath.mid(10);
    // The comparison is character by character, not numeric, so "10" precedes "2".
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("002"), QStringLiteral("010"), QStringLiteral("10"), QStringLiteral("2")}));
    // The first child is the row stored with ROWNO 2, because its path "002" sorts first; RowNo
    // follows the stored row, not its position.
    EXPECT_EQ(set.ChildData[0].RowNo, 2);
    // The display name is filled from ENTTEXT, 'C2' for this row.
    EXPECT_EQ(set.ChildData[0].Display_DataListName, QStringLiteral("C2"));
    EXPECT_EQ(set.ChildData[0].GassanDataKbn, 10);

    // A normal data set has no children, whatever rows are left under its number.
    set.Data.GassanDataKbn = 0;
    // Same Rec 3 as before, yet the call clears both the count and the list.
    ctl.GetDataListChildRecord(set, true);
    EXPECT_EQ(set.ChildDataCnt, 0);
    EXPECT_TRUE(set.ChildData.empty());

    // Client/server: the record stays exactly as passed.
    set.Data.GassanDataKbn = 2;
    set.ChildDataCnt = 1;
    set.ChildData.resize(1);
    // In client/server mode the reader leaves the record untouched, so the resized list and count
    // of 1 survive.
    ctl.SetAppType(bratCS);
    ctl.GetDataListChildRecord(set, true);
    EXPECT_EQ(set.ChildDataCnt, 1);
    EXPECT_EQ(set.ChildData.size(), 1u);
}

TEST_F(ChildListTest, WritingAChildInsertsThenUpdates)
{
    TDataListRec row = child(3, 1, QStringLiteral("C:\\V\\0003\\001"));
    row.Shougou = QStringLiteral("Child");
    // First write with no matching row inserts one.
    EXPECT_TRUE(ctl.UpdateDataListChildRecord(row, 0, true));
    const QString query = QStringLiteral("SELECT REC, ROWNO, ENTTEXT, SHOUGOU, GASSAN FROM CHILD_DATALIST");
    EXPECT_EQ(rowsDef(query), QStringList{QStringLiteral("3|1|C1|Child|10")});
    // A second write of the same Rec and RowNo leaves one row, so it updates rather than inserting
    // again.
    EXPECT_TRUE(ctl.UpdateDataListChildRecord(row, 0, true));
    EXPECT_EQ(rowsDef(query), QStringList{QStringLiteral("3|1|C1|Child|10")});
    row.Shougou = QStringLiteral("Renamed");
    // A child row given to the main-list writer goes to the child list.
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    EXPECT_EQ(rowsDef(query), QStringList{QStringLiteral("3|1|C1|Renamed|10")});
    // A path of a single space is refused, and the writer returns false.
    row.DataPath = QStringLiteral(" ");
    EXPECT_FALSE(ctl.UpdateDataListChildRecord(row, 0, true));
    // In client/server mode the writer returns true yet stores nothing, which the row count of 1
    // shows.
    ctl.SetAppType(bratCS);
    EXPECT_TRUE(ctl.UpdateDataListChildRecord(child(3, 2, QStringLiteral("C:\\V\\0003\\002")), 0, true));
    EXPECT_EQ(rowsDef(query).size(), 1);
}

// Deleting a parent's children also empties the shared list of the folders below its
// shared folder, whatever characters the folder's name holds.
TEST_F(ChildListTest, DeletingChildrenOfASharedParent)
{
    // The apostrophe and the underscore are the point: the sibling "O'BrienX1" differs only where
    // this name has '_', so a match treating '_' as any single character would also delete that
    // sibling's row.
    const QString parentPath = QStringLiteral("N:\\share\\O'Brien_1");
    addChild(7, 1, QStringLiteral("C:\\V\\0007\\001"));
    addChild(7, 2, QStringLiteral("C:\\V\\0007\\002"));
    for (const QString& path : {parentPath + QStringLiteral("\\001"), parentPath + QStringLiteral("\\002"),
                                QStringLiteral("N:\\share\\O'BrienX1\\001")}) {
        QString quoted = path;
        // Doubling the apostrophe makes it a literal inside the SQL string.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        // ROWNO comes from COUNT(*)+1, numbering the three inserted rows 1, 2 and 3.
        execDef(QStringLiteral("INSERT INTO CHILD_SERVERDATALIST (GROUPID, DRIVELETTER, REC, ROWNO, PASNAME) "
                               "VALUES (1, 'N', 1, (SELECT COUNT(*) + 1 FROM CHILD_SERVERDATALIST), '%1')")
                    .arg(quoted));
    }
    TDataListRec single = child(7, 1, QStringLiteral("C:\\V\\0007\\001"));
    EXPECT_TRUE(ctl.DeleteDataListRecord(single, true)); // a stand-alone child goes alone
    // Only the stand-alone child with ROWNO 1 was removed; ROWNO 2 remains.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO FROM CHILD_DATALIST")), QStringList{QStringLiteral("2")});

    TDataListRec parent;
    ctl.InitDataListRecord(parent, parentPath);
    parent.Rec = 7;
    // NetDrive 1 marks the parent as shared and GassanDataKbn 1 as a parent, which makes the
    // delete also reach CHILD_SERVERDATALIST.
    parent.NetDrive = 1;
    parent.GassanDataKbn = 1;
    EXPECT_TRUE(ctl.DeleteDataListChildRecord(parent, true));
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT ROWNO FROM CHILD_DATALIST")).isEmpty());
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT PASNAME FROM CHILD_SERVERDATALIST")),
              QStringList{QStringLiteral("N:\\share\\O'BrienX1\\001")});
    // No message was raised on the way.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ChildListTest, ListingChildFolders)
{
    const QString folder = dir.file(QStringLiteral("set"));
    for (const char* sub : {"001", "002", "notes"})
        QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(sub));
    TDataSentakuRec set;
    ctl.InitDataListRecord(set.Data, folder);
    // Pre-filled with "stale" to show that the call replaces the list rather than appending to it.
    QStringList dirs{QStringLiteral("stale")};
    TDataSentakuListCtl::DirChildDataList(&set, dirs);
    // Sorted because the test does not depend on the order in which the directory is read.
    dirs.sort();
    EXPECT_EQ(dirs, (QStringList{folder + QStringLiteral("/001"), folder + QStringLiteral("/002"),
                                 folder + QStringLiteral("/notes")}));
    // LocalPath points at a folder with no subfolders, so the local listing comes back empty.
    set.Data.LocalPath = folder + QStringLiteral("/001");
    TDataSentakuListCtl::DirChildDataList_Local(&set, dirs);
    EXPECT_TRUE(dirs.isEmpty());
}

// --- Shared lists -------------------------------------------------------------------------------

class SharedListTest : public DataListFixture {
protected:
    // Every test here runs ctl in shared-list mode. share is the drive path as stored in the
    // lists; shareLocal is the same folder on the test's disk under the fixture's nas folder.
    void SetUp() override
    {
        DataListFixture::SetUp();
        ctl.SetDataListMode(brdlKyoyuList);
        share = QStringLiteral("N:\\vostelzaimu2");
        shareLocal = nas + QStringLiteral("/vostelzaimu2");
    }
    // more and values are optional extra columns, each prefixed with ", " only when given. The arg
    // calls fill %1 and %2, then %3, then %4 to %6. Example: rec 3, "Alpha", more "NENDO", values
    // "9" produces "(..., PASNAME, NENDO) VALUES (1, 'N', 3, 'Alpha', '<share>\sv0003', 9)".
    void addShared(int rec, const QString& name, const QString& path, const QString& more = {},
                   const QString& values = {}, const QString& drive = QStringLiteral("N"))
    {
        execDef(QStringLiteral("INSERT INTO SERVERDATALIST (GROUPID, DRIVELETTER, REC, ENTTEXT, PASNAME%1) "
                               "VALUES (1, '%2', %3, '%4', '%5'%6)")
                    .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more, drive)
                    .arg(rec)
                    .arg(name, path, values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    }
    // Joins the folder to share with a backslash, matching how the lists store paths, and marks
    // the row as shared.
    TDataListRec sharedRow(const QString& folder)
    {
        TDataListRec row;
        ctl.InitDataListRecord(row, share + QLatin1Char('\\') + folder);
        row.NetDrive = 1;
        return row;
    }
    TDataSentakuListCtl ctl;
    QString share, shareLocal;
};

TEST_F(SharedListTest, RebuiltFromTheFoldersOfTheDrive)
{
    // The rebuild lists sv0001 and sv0002 only, with two children under sv0001; the backup folder
    // and the sv0001 subfolder with the non-numeric name are not listed.
    for (const char* sub :
         {"sv0002", "sv0001", "sv0001/001", "sv0001/002", "vostelzaimu_backup", "sv0001/Vuvivovirari_Riduzo"})
        QDir().mkpath(shareLocal + QLatin1Char('/') + QLatin1String(sub));
    // An old row of drive N for a folder that does not exist, and a row of drive M, show what the
    // rebuild drops and what it keeps.
    addShared(5, QStringLiteral("Old"), share + QStringLiteral("\\sv0009"));
    addShared(5, QStringLiteral("Other drive"), QStringLiteral("M:\\x\\sv0001"), {}, {}, QStringLiteral("M"));
    execDef(
        QStringLiteral("INSERT INTO CHILD_SERVERDATALIST (GROUPID, DRIVELETTER, REC, ROWNO) VALUES (1, 'N', 5, 1)"));

    // brrmDir rebuilds the list from the folders on the drive rather than reading the stored rows.
    ctl.ServerExecute(brrmDir, share, brsfPath, brstAsc, QString());
    ASSERT_EQ(ctl.ItemCount(), 2);
    const TDataSentakuRec& first = ctl.ItemList().at(0);
    EXPECT_EQ(first.Data.DataPath, share + QStringLiteral("\\sv0001"));
    // A rebuilt row gets the placeholder name, no period, no year and Rec 0.
    EXPECT_EQ(first.Data.DataListName, QStringLiteral(u"空き領域"));
    EXPECT_EQ(first.Data.Kikan, QStringLiteral(u"～"));
    EXPECT_EQ(first.Data.NetDrive, 1);
    EXPECT_EQ(first.Data.Nendo, 0);
    EXPECT_EQ(first.Data.Rec, 0);
    EXPECT_TRUE(first.Data.LocalPath.isEmpty());
    ASSERT_EQ(first.ChildDataCnt, 2);
    EXPECT_EQ(first.ChildData.at(1).DataPath, share + QStringLiteral("\\sv0001\\002"));
    EXPECT_EQ(first.ChildData.at(1).RowNo, 2);
    EXPECT_EQ(first.ChildData.at(1).GassanDataKbn, 10);
    EXPECT_EQ(ctl.ItemList().at(1).Data.DataPath, share + QStringLiteral("\\sv0002"));
    // Counts the children over all listed items: two under sv0001, none under sv0002.
    EXPECT_EQ(ctl.ItemChildCount(), 2);
    // The drive's former rows are gone; other drives keep theirs.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT DRIVELETTER FROM SERVERDATALIST")), QStringList{QStringLiteral("M")});
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT REC FROM CHILD_SERVERDATALIST")).isEmpty());

    // The local-list mode lists nothing here.
    TDataSentakuListCtl local;
    // A controller left in its default mode returns no items for the same call.
    local.ServerExecute(brrmDataBase, share, brsfPath, brstAsc, QString());
    EXPECT_EQ(local.ItemCount(), 0);
}

TEST_F(SharedListTest, ReadFromTheListsOfTheDrive)
{
    addShared(1, QStringLiteral("Zeta"), share + QStringLiteral("\\sv0001"), QStringLiteral("NENDO, GASSAN"),
              QStringLiteral("3, 1"));
    addShared(2, QStringLiteral(u"空き領域"), share + QStringLiteral("\\sv0002"));
    addShared(3, QStringLiteral("Alpha"), share + QStringLiteral("\\sv0003"), QStringLiteral("NENDO"),
              QStringLiteral("9"));
    addShared(4, QStringLiteral(u"新しい領域"), share + QStringLiteral("\\sv0004"));
    addShared(1, QStringLiteral("Elsewhere"), QStringLiteral("M:\\x\\sv0001"), {}, {}, QStringLiteral("M"));
    execDef(QStringLiteral("INSERT INTO CHILD_SERVERDATALIST (GROUPID, DRIVELETTER, REC, ROWNO, PASNAME) "
                           "VALUES (1, 'N', 1, 1, 'N:\\vostelzaimu2\\sv0001\\001')"));
    // The expected orders: by name, Alpha (3) and Zeta (1) swap between ascending and descending
    // while the placeholder rows 2 and 4 stay last; by year, 1 (year 3) precedes 3 (year 9); by
    // path, descending fully reverses; by Rec, descending gives 1, 2, 3, 4.
    const struct {
        TBrSortField field;
        TBrSortType type;
        std::vector<int> recs;
    } cases[] = {
        {brsfName, brstAsc, {3, 1, 2, 4}}, {brsfName, brstDesc, {1, 3, 2, 4}}, {brsfNendo, brstAsc, {1, 3, 2, 4}},
        {brsfPath, brstAsc, {1, 2, 3, 4}}, {brsfPath, brstDesc, {4, 3, 2, 1}}, {brsfRec, brstDesc, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        ctl.ServerExecute(brrmDataBase, share, c.field, c.type, QString());
        // The field and sort type are streamed into the failure message so a failing case can be
        // identified.
        EXPECT_EQ(recs(ctl), c.recs) << int(c.field) << "/" << int(c.type);
    }
    ctl.ServerExecute(brrmDataBase, share, brsfPath, brstAsc, QString());
    const TDataSentakuRec& zeta = ctl.ItemList().at(0);
    EXPECT_EQ(zeta.Data.NetDrive, 1);
    EXPECT_EQ(zeta.Data.KyoyuLock, 0);
    // For Rec 1, the local path is the fixture's database folder with "/0001" appended.
    EXPECT_EQ(zeta.Data.LocalPath, SystemDef.IBPATHDEF + QStringLiteral("/0001"));
    ASSERT_EQ(zeta.ChildDataCnt, 1);
    EXPECT_EQ(zeta.ChildData.at(0).DataPath, share + QStringLiteral("\\sv0001\\001"));
    EXPECT_EQ(ctl.ItemChildCount(), 1);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SharedListTest, WritingSharedRows)
{
    QDir().mkpath(shareLocal + QStringLiteral("/sv0001/001"));
    QDir().mkpath(shareLocal + QStringLiteral("/sv0003"));
    addShared(1, QStringLiteral("Elsewhere"), QStringLiteral("M:\\x\\sv0001"), {}, {}, QStringLiteral("M"));
    // Areas 12 and 13 both point at sv0001: one in group 1 with NETDRIVE 1, the other in group 2.
    // Both are expected to receive the shared row's lock.
    addArea(12, QStringLiteral("Local copy"), share + QStringLiteral("\\sv0001"), QStringLiteral("NETDRIVE"),
            QStringLiteral("1"));
    addArea(13, QStringLiteral("Theirs"), share + QStringLiteral("\\sv0001"), {}, {}, 2);

    // The first row of the drive is number 1, whatever other drives hold.
    TDataListRec row = sharedRow(QStringLiteral("sv0001"));
    row.DataListName = QStringLiteral("One");
    row.Shougou = QStringLiteral("S1");
    row.Kishu = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    row.Kimatu = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    row.GassanDataKbn = 1;
    row.DataLock = 3;
    // The first write inserts the row and assigns Rec 1 back into row, ignoring drive M's row 1.
    EXPECT_TRUE(ctl.UpdateServerDataListRecord(row, 0, true));
    EXPECT_EQ(row.Rec, 1);
    EXPECT_EQ(
        rowsDef(QStringLiteral("SELECT REC, ENTTEXT, SHOUGOU, DATALOCK FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
        QStringList{QStringLiteral("1|One|S1|3")});
    // Every local area holding it shows its lock.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT GROUPID, DATALOCK FROM DATALIST ORDER BY GROUPID")),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("2|3")}));

    // An update keeps the names unless asked to write them.
    row.DataListName = QStringLiteral("Renamed");
    row.Nendo = 8;
    // Mode 0 writes the new year 8 but keeps the stored name "One".
    EXPECT_TRUE(ctl.UpdateServerDataListRecord(row, 0, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT, NENDO FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
              QStringList{QStringLiteral("One|8")});
    // Mode 1 also writes the name.
    EXPECT_TRUE(ctl.UpdateServerDataListRecord(row, 1, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
              QStringList{QStringLiteral("Renamed")});
    // A data set restored into an area the list still shows by its placeholder is named at
    // once, as a parent and as a child.
    for (const char* placeholder : {"新しい領域", "空き領域"}) {
        // Puts the placeholder back and blanks the company, so the next mode-0 write shows both
        // being filled in.
        execDef(QStringLiteral("UPDATE SERVERDATALIST SET ENTTEXT = '%1', SHOUGOU = '' WHERE DRIVELETTER = 'N'")
                    .arg(QString::fromUtf8(placeholder)));
        row.DataListName = QStringLiteral("Restored");
        EXPECT_TRUE(ctl.UpdateServerDataListRecord(row, 0, true));
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT, SHOUGOU FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
                  QStringList{QStringLiteral("Restored|S1")});
    }

    // A child is listed under its parent's row; one whose parent is not listed is not.
    TDataListRec childRow = sharedRow(QStringLiteral("sv0001\\001"));
    childRow.RowNo = 1;
    childRow.GassanDataKbn = 10;
    childRow.DataListName = QStringLiteral("Child");
    // A row with GassanDataKbn 10 passed to the main writer lands in the child list and takes Rec
    // 1 from its parent sv0001.
    EXPECT_TRUE(ctl.UpdateServerDataListRecord(childRow, 0, true));
    EXPECT_EQ(childRow.Rec, 1);
    TDataListRec orphan = sharedRow(QStringLiteral("sv0003\\001"));
    orphan.RowNo = 1;
    orphan.GassanDataKbn = 10;
    // The orphan write reports true while storing nothing, as the check below shows.
    EXPECT_TRUE(ctl.UpdateServerDataListChildRecord(orphan, 0, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ROWNO, ENTTEXT, PASNAME FROM CHILD_SERVERDATALIST")),
              QStringList{QStringLiteral("1|1|Child|N:\\vostelzaimu2\\sv0001\\001")});
    execDef(QString::fromUtf8("UPDATE CHILD_SERVERDATALIST SET ENTTEXT = '空き領域'"));
    childRow.DataListName = QStringLiteral("Child restored");
    // Mode 0 overwrites the child's placeholder name, as it did for the parent.
    EXPECT_TRUE(ctl.UpdateServerDataListChildRecord(childRow, 0, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM CHILD_SERVERDATALIST")),
              QStringList{QStringLiteral("Child restored")});
    childRow.DataListName = QStringLiteral("Child");
    EXPECT_TRUE(ctl.UpdateServerDataListChildRecord(childRow, 1, true));

    // A shared folder that is gone is not listed, but its lock still reaches the areas.
    TDataListRec gone = sharedRow(QStringLiteral("sv0009"));
    gone.DataListName = QStringLiteral("Gone");
    // Returns true, yet drive N still holds its single row.
    EXPECT_TRUE(ctl.UpdateServerDataListRecord(gone, 1, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
              QStringList{QStringLiteral("1")});
    // A data set cleared out of its area leaves the list.
    TDataListRec cleared = sharedRow(QStringLiteral("sv0001"));
    cleared.DataListName = QStringLiteral("Was here");
    // Afterwards drive N holds no row: the list drops sv0001 rather than updating it.
    EXPECT_TRUE(ctl.UpdateServerDataListRecord(cleared, 1, true));
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT REC FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")).isEmpty());

    // A local row of a shared data set is mirrored into the shared list.
    TDataSentakuListCtl local;
    TDataListRec area;
    local.InitDataListRecord(area, share + QStringLiteral("\\sv0003"));
    area.Rec = 12;
    area.NetDrive = 1;
    area.DataListName = QStringLiteral("Three");
    area.Kishu = row.Kishu;
    // Written through a controller in local mode. The mirrored shared row takes Rec 1 in the now
    // empty list of drive N, while area.Rec stays 12.
    EXPECT_TRUE(local.UpdateDataListRecord(area, 1, true));
    EXPECT_EQ(area.Rec, 12);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
              QStringList{QStringLiteral("1|Three")});

    // Deleting the shared children of a parent, or one child.
    execDef(
        QStringLiteral("INSERT INTO CHILD_SERVERDATALIST (GROUPID, DRIVELETTER, REC, ROWNO) VALUES (1, 'N', 1, 2)"));
    childRow.RowNo = 2;
    // With RowNo 2 and child kind 10, only that child is deleted.
    EXPECT_TRUE(ctl.DeleteServerDataListChildRecord(childRow, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO FROM CHILD_SERVERDATALIST")), QStringList{QStringLiteral("1")});
    row.GassanDataKbn = 1;
    // With GassanDataKbn 1 the same call deletes every child under the parent.
    EXPECT_TRUE(ctl.DeleteServerDataListChildRecord(row, true));
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT ROWNO FROM CHILD_SERVERDATALIST")).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SharedListTest, NextSharedFolderName)
{
    // With no rows on the drive, the first name is sv0001.
    EXPECT_EQ(ctl.GetServerMaxDirName(share, 1), QStringLiteral("sv0001"));
    for (int i = 1; i <= 4; ++i)
        addShared(i, QStringLiteral("D%1").arg(i), share + QStringLiteral("\\sv%1").arg(i, 4, 10, QLatin1Char('0')));
    // A folder elsewhere on drive N does not count towards the numbering of share.
    addShared(9, QStringLiteral("Elsewhere"), QStringLiteral("N:\\other\\sv0042"));
    EXPECT_EQ(ctl.GetServerMaxDirName(share, 1), QStringLiteral("sv0005"));
    // The second argument is added to the highest number: 4 + 3 gives sv0007, where 1 gave sv0005.
    EXPECT_EQ(ctl.GetServerMaxDirName(share, 3), QStringLiteral("sv0007"));
    addShared(10, QStringLiteral("Odd"), share + QStringLiteral("\\svx"));
    // After this row the result is sv0001 again, even though sv0001 to sv0004 are still listed.
    EXPECT_EQ(ctl.GetServerMaxDirName(share, 1), QStringLiteral("sv0001")); // "svx" is no number
}

} // namespace
