// The data-list controller on the local lists of an embedded system database.
#include "DataListFixture.h"

#include <QFile>
#include <QtEndian>

namespace {

// Columns for addArea, filled in this order; Beta's values give SHOUGOU 'S', NENDO 5, KISHU
// 2023-04-01, DATACODE 'B', version 17.1.0 and KYOYULOCK 0.
const QString kCols = QStringLiteral("SHOUGOU, NENDO, KISHU, DATACODE, VER_MAJOR, VER_MINOR1, VER_MINOR2, KYOYULOCK");

// Adds rows to the embedded system database and reads them back through a TDataSentakuListCtl.
class LocalListTest : public DataListFixture {
protected:
    // Six areas of group 1 (two empty) and one of group 2.
    void addSortAreas()
    {
        // Paths mix slashes and letter case, so the path sort and the read-back of DataPath show
        // both are normalised.
        addArea(1, QStringLiteral("Beta"), QStringLiteral("C:/V/data/0001"), kCols,
                QStringLiteral("'S', 5, '2023-04-01', 'B', 17, 1, 0, 0"));
        // Areas 2 and 5 have no name and count as empty areas.
        addArea(2, QString(), QStringLiteral("C:\\V\\data\\0002"));
        addArea(3, QStringLiteral("Alpha"), QStringLiteral("c:\\v\\data\\0003"), kCols,
                QStringLiteral("'', 7, '2025-04-01', 'C', 16, 0, 0, 0"));
        addArea(4, QStringLiteral("Alpha"), QStringLiteral("C:\\V\\DATA\\0004"), kCols,
                QStringLiteral("'', 6, '2024-04-01', 'A', 17, 0, 0, 0"));
        addArea(5, QString(), QStringLiteral("C:\\V\\data\\0005"));
        addArea(6, QStringLiteral("Gamma"), QStringLiteral("C:\\V\\data\\0006"), kCols,
                QStringLiteral("'', 6, '2022-04-01', 'D', 17, 0, 5, 1"));
        // A group-2 area with number 1: seven rows are written, and the six-item count shows it is
        // left out of the list.
        addArea(1, QStringLiteral("Other group"), QStringLiteral("C:\\V\\data\\0001"), {}, {}, 2);
    }
    TDataSentakuListCtl ctl;
};

struct SortCase {
    TBrSortField field;
    TBrSortType type;
    std::vector<int> recs;
};

class LocalListSortTest : public LocalListTest, public ::testing::WithParamInterface<SortCase> {};

// Named areas in the column's order, then for the column sorts the empty areas by number.
TEST_P(LocalListSortTest, ListsInTheOrderOfTheSortField)
{
    // recs() gives the Rec numbers in list order.
    addSortAreas();
    ctl.Execute(0, GetParam().field, GetParam().type, QString());
    EXPECT_EQ(recs(ctl), GetParam().recs);
    EXPECT_EQ(ctl.ItemCount(), 6);
    EXPECT_TRUE(messages.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllOrders, LocalListSortTest,
    ::testing::Values(
        SortCase{brsfRec, brstAsc, {1, 2, 3, 4, 5, 6}}, SortCase{brsfRec, brstDesc, {6, 5, 4, 3, 2, 1}},
        SortCase{brsfName, brstAsc, {3, 4, 1, 6, 2, 5}}, SortCase{brsfName, brstDesc, {6, 1, 3, 4, 5, 2}},
        SortCase{brsfNendo, brstAsc, {1, 4, 6, 3, 2, 5}}, SortCase{brsfNendo, brstDesc, {3, 6, 4, 1, 5, 2}},
        SortCase{brsfKikan, brstAsc, {6, 1, 4, 3, 2, 5}}, SortCase{brsfKikan, brstDesc, {3, 4, 1, 6, 5, 2}},
        SortCase{brsfPath, brstAsc, {1, 3, 4, 6, 2, 5}}, SortCase{brsfPath, brstDesc, {6, 4, 3, 1, 5, 2}},
        SortCase{brsfDataVer, brstAsc, {3, 4, 6, 1, 2, 5}}, SortCase{brsfDataVer, brstDesc, {1, 6, 4, 3, 5, 2}},
        SortCase{brsfDataCode, brstAsc, {4, 1, 3, 6, 2, 5}}, SortCase{brsfDataCode, brstDesc, {6, 3, 1, 4, 5, 2}}));

TEST_F(LocalListTest, FiltersAndRowContents)
{
    addSortAreas();
    struct Case {
        const char* what;
        TBrSelectType select;
        int nendo;
        QString shogo;
        int kyoyuNozoku;
        TBrAppType appType;
        TBrSortField field;
        std::vector<int> recs;
    };
    // Areas 1, 3, 4 and 6 are named and 2 and 5 are empty. Year 6 matches 4 and 6, company S
    // matches only 1, and leaving out received copies drops 6 (KYOYULOCK 1) for stand-alone but
    // not for client/server.
    const Case cases[] = {
        {"named only", brstData, 0, {}, 0, bratSA, brsfRec, {1, 3, 4, 6}},
        {"empty only", brstNonData, 0, {}, 0, bratSA, brsfName, {2, 5}},
        {"fiscal year", brstAll, 6, {}, 0, bratSA, brsfRec, {4, 6}},
        {"company", brstAll, 0, QStringLiteral("S"), 0, bratSA, brsfRec, {1}},
        {"received copies left out", brstAll, 0, {}, 1, bratSA, brsfRec, {1, 2, 3, 4, 5}},
        {"kept for client/server", brstAll, 0, {}, 1, bratCS, brsfRec, {1, 2, 3, 4, 5, 6}},
        {"custom order", brstAll, 0, {}, 0, bratSA, brsfCustom, {6, 5, 4, 3, 2, 1}},
    };
    // A fresh controller per case, so one case's filters do not carry into the next.
    for (const Case& c : cases) {
        TDataSentakuListCtl l;
        l.SetAppType(c.appType);
        l.SetSelectType(c.select);
        l.SetSelectNendo(c.nendo);
        l.SetSelectShogo(c.shogo);
        // Every case passes ORDER BY REC DESC, but only brsfCustom uses it; brsfRec cases still
        // come back ascending.
        l.Execute(c.kyoyuNozoku, c.field, brstAsc, QStringLiteral("ORDER BY REC DESC"));
        EXPECT_EQ(recs(l), c.recs) << c.what;
    }

    ctl.Execute(0, brsfRec, brstAsc, QString());
    // Item 0 is area 1, Beta, stored with forward slashes.
    const TDataListRec& beta = ctl.ItemList().at(0).Data;
    EXPECT_EQ(beta.DataPath, QStringLiteral("C:\\V\\data\\0001")); // "/" read as "\"
    // A row that is not a network copy has the same local and data path.
    EXPECT_EQ(beta.LocalPath, beta.DataPath);
    EXPECT_EQ(beta.Group, 1);
    EXPECT_EQ(beta.DataListName, QStringLiteral("Beta"));
    EXPECT_EQ(beta.Display_DataListName, QStringLiteral("Beta"));
    EXPECT_EQ(beta.Nendo, 5);
    // The KISHU date is read as midnight of that day.
    EXPECT_EQ(beta.Kishu, QDateTime(QDate(2023, 4, 1), QTime(0, 0)));
    EXPECT_EQ(beta.VerMinor, 1);
    EXPECT_EQ(beta.DataCode, QStringLiteral("B"));
    // Item 5 is Gamma, stored with KYOYULOCK 1.
    EXPECT_EQ(ctl.ItemList().at(5).Data.KyoyuLock, 1);
}

// A row stored as a shared copy whose folder is its own local folder is listed as local;
// children are listed under their parent, and a child whose parent is not listed is
// still in the child list.
TEST_F(LocalListTest, NetworkFlagAndChildren)
{
    const QString own = SystemDef.IBPATHDEF + QStringLiteral("/0007");
    // Marked NETDRIVE 1 but stored under its own local folder, so it is listed with NetDrive 0.
    addArea(7, QStringLiteral("Own"), own, QStringLiteral("NETDRIVE, GASSAN"), QStringLiteral("1, 1"));
    // A real shared folder: it keeps NetDrive 1 and gets IBPATHDEF plus its four-digit area number
    // as its local path.
    addArea(8, QStringLiteral("Shared"), QStringLiteral("N:\\vostelzaimu2\\sv0001"), QStringLiteral("NETDRIVE"),
            QStringLiteral("1"));
    // Each fragment fills REC, ROWNO and PASNAME, and the template adds GROUPID 1 and GASSAN 10;
    // area 7's children go in with row 2 first, and area 99 has no DATALIST row.
    for (const char* row : {"7, 2, '/x/0007/002'", "7, 1, '/x/0007/001'", "99, 1, '/x/0099/001'"})
        execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, PASNAME, GROUPID, GASSAN) VALUES (%1, 1, 10)")
                    .arg(QString::fromLatin1(row)));
    ctl.Execute(0, brsfRec, brstAsc, QString());
    ASSERT_EQ(ctl.ItemCount(), 2);
    const TDataSentakuRec& parent = ctl.ItemList().at(0);
    EXPECT_EQ(parent.Data.NetDrive, 0);
    EXPECT_EQ(parent.Data.LocalPath, own);
    const TDataSentakuRec& shared = ctl.ItemList().at(1);
    EXPECT_EQ(shared.Data.NetDrive, 1);
    EXPECT_EQ(shared.Data.LocalPath, SystemDef.IBPATHDEF + QStringLiteral("/0008"));
    ASSERT_EQ(parent.ChildDataCnt, 2);
    // Children are ordered by ROWNO, so 001 comes first although inserted second.
    EXPECT_EQ(parent.ChildData.at(0).DataPath, QStringLiteral("/x/0007/001"));
    EXPECT_EQ(parent.ChildData.at(1).RowNo, 2);
    // The child list holds all three, including the one whose parent is not listed.
    EXPECT_EQ(ctl.ItemChildCount(), 3);
    EXPECT_EQ(ctl.ItemChildList().at(2).Rec, 99);
    // Counts go by the child's REC, whether or not that parent is listed.
    EXPECT_EQ(ctl.GetGassanChildCount(7), 2);
    EXPECT_EQ(ctl.GetGassanChildCount(99), 1);
    EXPECT_EQ(ctl.GetListItemLocalPath(1), SystemDef.IBPATHDEF + QStringLiteral("/0008"));
    // Index 2 is past the two listed items and throws.
    EXPECT_THROW(ctl.GetListItemLocalPath(2), std::out_of_range);

    TDataSentakuRec item;
    item.ChildDataCnt = -5;
    ctl.GetItem(3, item);
    EXPECT_EQ(item.ChildDataCnt, -5); // outside the list: as passed
    ctl.GetItem(0, item);
    EXPECT_EQ(item.Data.Rec, 7);
}

TEST_F(LocalListTest, ReadingOneRow)
{
    const QString path = SystemDef.IBPATHDEF + QStringLiteral("/0003");
    // Stored upper-case and looked up with the path as given.
    addArea(3, QStringLiteral("Three"), path.toUpper());
    addArea(9, QStringLiteral("Nine"), QStringLiteral("C:\\X\\0009"));

    // By path, whatever the case of the stored path.
    TDataListRec row;
    ctl.InitDataListRecord(row, path);
    // brrkPath searches by the DataPath that InitDataListRecord set.
    ctl.GetDataListRecord(brrkPath, row, true);
    EXPECT_EQ(row.Rec, 3);
    EXPECT_EQ(row.DataListName, QStringLiteral("Three"));

    // By number.
    ctl.InitDataListRecord(row, QString());
    row.Rec = 9;
    ctl.GetDataListRecord(brrkRec, row, true);
    EXPECT_EQ(row.DataPath, QStringLiteral("C:\\X\\0009"));

    // No row: the record stays as it was.
    ctl.InitDataListRecord(row, QString());
    // No row has number 50.
    row.Rec = 50;
    row.DataListName = QStringLiteral("mine");
    ctl.GetDataListRecord(brrkRec, row, true);
    EXPECT_EQ(row.DataListName, QStringLiteral("mine"));

    // Two rows of the same path: the one whose local path is the given path.
    addArea(10, QStringLiteral("Shared ten"), QStringLiteral("N:\\S\\sv0001"), QStringLiteral("NETDRIVE"),
            QStringLiteral("1"));
    addArea(11, QStringLiteral("Shared eleven"), QStringLiteral("N:\\S\\sv0001"), QStringLiteral("NETDRIVE"),
            QStringLiteral("1"));
    ctl.InitDataListRecord(row, QStringLiteral("N:\\S\\sv0001"));
    // Both shared rows store N:\S\sv0001 and both map to local folders under IBPATHDEF.
    ctl.GetDataListRecord(brrkPath, row, true);
    EXPECT_EQ(row.Rec, 11); // the last one read

    // The local copy's folder is turned into its shared folder first.
    ctl.InitDataListRecord(row, SystemDef.IBPATHDEF + QStringLiteral("/0010"));
    ctl.GetDataListRecord(brrkPath, row, true);
    EXPECT_EQ(row.Rec, 10);
    EXPECT_EQ(row.DataListName, QStringLiteral("Shared ten"));
    EXPECT_EQ(row.DataPath, QStringLiteral("N:\\S\\sv0001"));
    EXPECT_TRUE(messages.messages().empty());
}

// Reading a row starts only read-only transactions, which write no page: the header page,
// whose generation every transaction that may write moves on disk at its start, stays as
// it was. The refresh of the row, a write, moves it.
TEST_F(LocalListTest, ReadingARowWritesNoPageOfTheSystemDatabase)
{
    const QString path = SystemDef.IBPATHDEF + QStringLiteral("/0005");
    addArea(5, QStringLiteral("Five"), path);
    // The first 8 bytes of the system database are read, and the little-endian 32-bit value at
    // offset 4 is returned; a short read gives 0.
    auto headerGeneration = [] {
        QFile file(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray page = file.read(8);
        return page.size() == 8 ? qFromLittleEndian<quint32>(page.constData() + 4) : 0u;
    };
    const quint32 before = headerGeneration();
    TDataListRec row;
    // Both keys read the same row; neither may move the header.
    for (TBrReadKey key : {brrkPath, brrkRec}) {
        ctl.InitDataListRecord(row, path);
        row.Rec = 5;
        ctl.GetDataListRecord(key, row, true);
        EXPECT_EQ(row.DataListName, QStringLiteral("Five"));
    }
    EXPECT_EQ(headerGeneration(), before);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    // After the read, the transaction's parameters no longer carry a read setting, so a later
    // write does not start read-only.
    EXPECT_FALSE(DM->IBTransactionDEF.params().contains(QStringLiteral("read")));

    row.DataListName = QStringLiteral("Renamed");
    // The update's writable transaction moves the header value.
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    EXPECT_NE(headerGeneration(), before);
    EXPECT_TRUE(messages.messages().empty());
}

// Writes inside a caller's open transaction are committed retaining it: another
// attachment sees them while the caller's transaction goes on. A write that starts the
// transaction commits it.
TEST_F(LocalListTest, WritesCommitRetainingInACallersTransaction)
{
    addArea(4, QStringLiteral("Four"), QStringLiteral("C:\\V\\0004"));
    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("C:\\V\\0004"));
    ctl.GetDataListRecord(brrkPath, row, true);
    ASSERT_EQ(row.Rec, 4);

    // The caller's transaction is open before the write.
    DM->IBTransactionDEF.startTransaction();
    row.DataListName = QStringLiteral("Renamed");
    row.KyoyuLock = 1;
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    EXPECT_TRUE(DM->IBTransactionDEF.inTransaction());
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT, KYOYULOCK FROM DATALIST WHERE REC = 4")),
              QStringList{QStringLiteral("Renamed|1")});
    DM->IBTransactionDEF.rollback(); // the write is already durable
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 4")),
              QStringList{QStringLiteral("Renamed")});

    row.DataListName = QStringLiteral("Again");
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    // No transaction was open, so the controller started one and committed it, leaving none open.
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 4")),
              QStringList{QStringLiteral("Again")});

    // Another group's area of the same number is not touched.
    addArea(4, QStringLiteral("Theirs"), QStringLiteral("C:\\V\\0004"), {}, {}, 2);
    row.DataListName = QStringLiteral("Mine");
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    // Only group 1's row changes.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT GROUPID, ENTTEXT FROM DATALIST WHERE REC = 4 ORDER BY GROUPID")),
              (QStringList{QStringLiteral("1|Mine"), QStringLiteral("2|Theirs")}));

    // Area 0 and an empty folder are refused without a write.
    TDataListRec empty;
    // A default record has area number 0.
    EXPECT_FALSE(ctl.UpdateDataListRecord(empty, 0, true));
    // An ideographic space and a space count as an empty folder.
    row.DataPath = QStringLiteral(u"　 ");
    EXPECT_FALSE(ctl.UpdateDataListRecord(row, 0, true));
}

// A failing write reports itself when trapped and hands the error on when not; a
// transaction the controller started is rolled back, the caller's is left to him.
TEST_F(LocalListTest, FailuresAreReportedOrPassedOn)
{
    addArea(4, QStringLiteral("Four"), QStringLiteral("C:\\V\\0004"));
    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("C:\\V\\0004"));
    row.Rec = 4;
    row.DataCode = QStringLiteral("123456789"); // DATACODE holds 8 characters
    // With trapping on, the failure returns false, shows one message and rolls back the
    // controller's own transaction.
    EXPECT_FALSE(ctl.UpdateDataListRecord(row, 0, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral(u"データリストの更新に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    // With trapping off, the same failure throws fb::Error and still leaves no transaction open.
    EXPECT_THROW(ctl.UpdateDataListRecord(row, 0, false), fb::Error);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    DM->IBTransactionDEF.startTransaction();
    EXPECT_THROW(ctl.UpdateDataListRecord(row, 0, false), fb::Error);
    // A throw inside the caller's transaction leaves it open for the caller to end.
    EXPECT_TRUE(DM->IBTransactionDEF.inTransaction());
    DM->IBTransactionDEF.rollback();
    // The rolled-back write left DATACODE as addArea stored it, empty.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT DATACODE FROM DATALIST WHERE REC = 4")), QStringList{QString()});
    // No failure here ends the program.
    EXPECT_EQ(terminations, 0);
}

TEST_F(LocalListTest, InsertingDeletingAndNumbering)
{
    // Stand-alone areas are made elsewhere: nothing is written.
    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("C:\\V\\0130"));
    // Returns true though the table stays empty.
    EXPECT_TRUE(ctl.InsertDataListRecord(row, true));
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT REC FROM DATALIST")).isEmpty());
    // With no rows, group 1's maximum reads 1.
    EXPECT_EQ(ctl.GetRecMax(1), 1);
    // True here and false once a named row is added below.
    EXPECT_TRUE(ctl.IsDataListNameMitouroku());

    // Client/server: the next number of the group.
    ctl.SetAppType(bratCS);
    // Client/server numbering follows group 1's highest number: 120 gives 121, and group 2's 150
    // is not counted.
    addArea(120, QStringLiteral("Last fixed"), QStringLiteral("C:\\V\\0120"), QStringLiteral("SHOUGOU"),
            QStringLiteral("'S'"));
    addArea(150, QStringLiteral("Theirs"), QStringLiteral("C:\\V\\0150"), {}, {}, 2);
    row.DataListName = QStringLiteral("Added");
    // KISHU is written as a date; row 120 has none and reads <null>.
    row.Kishu = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    EXPECT_TRUE(ctl.InsertDataListRecord(row, true));
    EXPECT_EQ(row.Rec, 121);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT, KISHU FROM DATALIST WHERE GROUPID = 1 ORDER BY REC")),
              (QStringList{QStringLiteral("120|Last fixed|<null>"), QStringLiteral("121|Added|2024/04/01")}));
    EXPECT_FALSE(ctl.IsDataListNameMitouroku());
    // Path lookups ignore letter case and see only group 1, so group 2's C:\V\0150 is not found.
    EXPECT_TRUE(ctl.IsExistDataPath(QStringLiteral("c:\\v\\0130")));
    EXPECT_FALSE(ctl.IsExistDataPath(QStringLiteral("C:\\V\\0150")));
    EXPECT_EQ(ctl.GetRecNo(QStringLiteral("C:\\V\\0130")), 121);
    // GetRecNo matches the path exactly, so the lower-case form gives 0.
    EXPECT_EQ(ctl.GetRecNo(QStringLiteral("c:\\v\\0130")), 0);

    // A data place of its own lists in DATALIST_EX.
    ctl.SetDataPlaceRec(3);
    TDataListRec placed;
    ctl.InitDataListRecord(placed, QStringLiteral("C:\\P3\\0001"));
    EXPECT_TRUE(ctl.InsertDataListRecord(placed, true));
    EXPECT_EQ(placed.Rec, 1);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT DATAPLACEREC, REC, PASNAME FROM DATALIST_EX")),
              QStringList{QStringLiteral("3|1|C:\\P3\\0001")});
    ctl.SetDataPlaceRec(0);

    // Only added areas are deleted; the children go in any case.
    execDef(QStringLiteral(
        "INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME) VALUES (5, 1, 1, 'C:\\V\\0005\\001')"));
    addArea(5, QStringLiteral("Five"), QStringLiteral("C:\\V\\0005"));
    TDataListRec five;
    ctl.InitDataListRecord(five, QStringLiteral("C:\\V\\0005"));
    five.Rec = 5;
    // The call succeeds while client/server, yet area 5's row is still there.
    EXPECT_TRUE(ctl.DeleteDataListRecord(five, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM DATALIST WHERE REC = 5")), QStringList{QStringLiteral("1")});
    ctl.SetAppType(bratSA); // the child rows are kept for stand-alone use only
    EXPECT_TRUE(ctl.DeleteDataListRecord(five, true));
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT REC FROM CHILD_DATALIST")).isEmpty());
    // Area 121, added by the controller, is deleted.
    EXPECT_TRUE(ctl.DeleteDataListRecord(row, true));
    EXPECT_TRUE(rowsDef(QStringLiteral("SELECT REC FROM DATALIST WHERE REC = 121")).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(LocalListTest, RenumberingTheAddedAreas)
{
    // Group 1 holds 1, 120, 122, 125 and 130; group 2 also has a 125.
    for (int rec : {1, 120, 122, 125, 130})
        addArea(rec, QStringLiteral("A%1").arg(rec), QStringLiteral("C:\\V\\%1").arg(rec));
    addArea(125, QStringLiteral("Theirs"), QStringLiteral("C:\\W\\125"), {}, {}, 2);
    ctl.RestoreDataRecNo(); // stand-alone: nothing
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC FROM DATALIST WHERE GROUPID = 1 ORDER BY REC")).join(QLatin1Char(',')),
              QStringLiteral("1,120,122,125,130"));
    ctl.SetAppType(bratCS);
    // Client/server renumbering closes the gaps from 120 upward and keeps each name with its row:
    // 122 becomes 121, 125 becomes 122, 130 becomes 123; 1 and 120 stay, and group 2 is untouched.
    ctl.RestoreDataRecNo();
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT FROM DATALIST WHERE GROUPID = 1 ORDER BY REC"))
                  .join(QLatin1Char(',')),
              QStringLiteral("1|A1,120|A120,121|A122,122|A125,123|A130"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC FROM DATALIST WHERE GROUPID = 2")),
              QStringList{QStringLiteral("125")});
}

// For the server kinds an area that holds another data set by now is left alone.
TEST_F(LocalListTest, ServerKindsWriteOnlyTheirOwnArea)
{
    // Area 4's row now points at another folder.
    addArea(4, QStringLiteral("Now another"), QStringLiteral("C:\\V\\OTHER"));
    ctl.SetAppType(bratCS);
    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("C:\\V\\0004"));
    row.Rec = 4;
    row.DataListName = QStringLiteral("Stale");
    // The call reports success though nothing is written, since the stored path differs from the
    // record's.
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 4")),
              QStringList{QStringLiteral("Now another")});
    // The stored path in another case; the match ignores case and the write goes through.
    row.DataPath = QStringLiteral("c:\\v\\other");
    EXPECT_TRUE(ctl.UpdateDataListRecord(row, 0, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 4")),
              QStringList{QStringLiteral("Stale")});
}

TEST_F(LocalListTest, CopyingARow)
{
    addArea(1, QStringLiteral("Source"), QStringLiteral("C:\\V\\0001"), kCols,
            QStringLiteral("'S', 5, '2023-04-01', 'B', 17, 1, 0, 0"));
    addArea(2, QString(), QStringLiteral("C:\\V\\0002"), QStringLiteral("UPDATE_LOCK"), QStringLiteral("1"));
    // The target takes the source's name, company, year and code while keeping its number, path
    // and UPDATE_LOCK 1; with the third argument 1 its KYOYULOCK reads 1.
    EXPECT_TRUE(ctl.CopyDataListRecord(QStringLiteral("C:\\V\\0001"), QStringLiteral("C:\\V\\0002"), 1));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT, SHOUGOU, NENDO, DATACODE, KYOYULOCK, UPDATE_LOCK, PASNAME "
                                     "FROM DATALIST ORDER BY REC")),
              (QStringList{QStringLiteral("1|Source|S|5|B|0|0|C:\\V\\0001"),
                           QStringLiteral("2|Source|S|5|B|1|1|C:\\V\\0002")}));
}

// A system database older than the cloud and read-only columns: the statements go without
// them and read 0.
TEST_F(LocalListTest, OlderSystemDatabaseWithoutTheLaterColumns)
{
    // The system connection is closed while the columns are dropped and opened again afterwards.
    DM->IBDatabaseDEF.disconnect();
    execDef(QStringLiteral("ALTER TABLE DATALIST DROP CLOUD"));
    execDef(QStringLiteral("ALTER TABLE DATALIST DROP READ_ONLY"));
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    // Version 11.0.0 tells the controller to build its statements without the cloud and read-only
    // columns; it goes by this version, not by the table.
    SystemDef.SystemDBVerMajor = 11;
    SystemDef.SystemDBVerMinor = 0;
    SystemDef.SystemDBVerRev = 0;
    TDataSentakuListCtl old;
    addArea(2, QStringLiteral("Two"), QStringLiteral("C:\\V\\0002"));
    old.Execute(0, brsfName, brstAsc, QString());
    ASSERT_EQ(old.ItemCount(), 1);
    // The missing column reads as brcsUnUse.
    EXPECT_EQ(old.ItemList().at(0).Data.CloudShare, brcsUnUse);
    TDataListRec row = old.ItemList().at(0).Data;
    row.CloudShare = brcsUse;
    row.ReadOnly = 1;
    row.DataListName = QStringLiteral("Renamed");
    // Values set for the missing columns do not make the update fail.
    EXPECT_TRUE(old.UpdateDataListRecord(row, 0, true));
    old.SetAppType(bratCS);
    TDataListRec added;
    old.InitDataListRecord(added, QStringLiteral("C:\\V\\0003"));
    EXPECT_TRUE(old.InsertDataListRecord(added, true));
    old.GetDataListRecord(brrkRec, added, true);
    // The missing READ_ONLY reads 0 after the insert.
    EXPECT_EQ(added.ReadOnly, 0);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT FROM DATALIST ORDER BY REC")),
              (QStringList{QStringLiteral("2|Renamed"), QStringLiteral("3|")}));
    EXPECT_TRUE(messages.messages().empty());

    // With the version of the columns, the statements use them and fail on this database.
    SystemDef.SystemDBVerMajor = 12;
    TDataSentakuListCtl current;
    current.Execute(0, brsfRec, brstAsc, QString());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral(u"データリストの取得に失敗しました。")));
}

// The data module's refresh of a data set's row at its disconnect goes through the
// controller installed at start-up.
TEST_F(LocalListTest, TheDataModulesRowRefreshUsesTheController)
{
    auto rows = newDataListRows();
    // The object from newDataListRows is set to stand-alone before use.
    rows->FAppType = bratSA;
    const QString path = SystemDef.IBPATHDEF + QStringLiteral("/0006");
    addArea(6, QStringLiteral("Six"), path);
    TDataListRec row;
    rows->InitDataListRecord(row, path);
    rows->GetDataListRecord(brrkPath, row, true);
    ASSERT_EQ(row.Rec, 6);
    row.Shougou = QStringLiteral(u"株式会社六");
    // The update through that object reaches DATALIST.
    EXPECT_TRUE(rows->UpdateDataListRecord(row, 0, true));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT SHOUGOU FROM DATALIST WHERE REC = 6")),
              QStringList{QStringLiteral(u"株式会社六")});
}

} // namespace
