// The data-list rows without a database: status names, local paths, the rebuilding of a
// row from a data set's information (also the shared list's), and the in-memory child
// operations.
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/lists/ServerDataListRecord.h"

#include <gtest/gtest.h>

namespace {

class DataListRowsTest : public ::testing::Test {
protected:
    // Process values and SystemDef are global, so both are reset before and after each test; group
    // 2, operator 20005 and the system-database folder "C:\\D" are what the lock, taken-mark and
    // local-path cases expect.
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        SystemDef.GROUPID = 2;
        SystemDef.OPCODE = 20005;
        SystemDef.IBPATHDEF = QStringLiteral("C:\\D");
    }
    void TearDown() override
    {
        resetProcessValues();
        resetSystemDef();
    }

    // The fixture is built anew for each test, so settings made on ctl in one test, such as
    // SetAppType, do not reach the next.
    TDataSentakuListCtl ctl;
};

TEST_F(DataListRowsTest, StatusNames)
{
    const struct {
        int status;
        const char16_t* name;
    } cases[] = {
        {-1, u"状態不明"},  {0, u"－"},     {1, u"－"},        {2, u"使用中"},     {3, u"データロック中"},
        {4, u"保存中"},     {5, u"復元中"}, {6, u"コピー中"},  {7, u"貼り付け中"}, {8, u"削除中"},
        {9, u"新規作成中"}, {10, u"破損"},  {11, u"状態不明"},
    };
    for (const auto& c : cases) {
        // The start value shows that the name is overwritten for every status; -1 and 11, outside
        // the named range, give the same "unknown" name.
        QString name = QStringLiteral("unchanged?");
        GetDataStatusName(c.status, name);
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << c.status;
    }
    // The dash is the full-width hyphen-minus.
    QString dash;
    GetDataStatusName(1, dash);
    // 0xFF0D is the code point of the full-width hyphen-minus named in the comment above; statuses
    // 0 and 1 both show it.
    EXPECT_EQ(dash, QString(QChar(0xFF0D)));
}
// The shared list's entry of a data set: an area without a list name or with an area's
// name shows no company name; the lock shows whether an operator holds the data set.
TEST_F(DataListRowsTest, SharedListEntryFromADataSetsInformation)
{
    const struct {
        const char16_t* listName;
        TBrDataStatus status;
        int opCode;
        const char16_t* name;
        const char16_t* shougou;
        int lock;
    } cases[] = {
        {u"大阪商事", brdsNone, 0, u"大阪商事", u"株式会社大阪商事", 0},
        {u"", brdsNone, 0, u"空き領域", u"", 0},
        {u"　", brdsNone, 0, u"空き領域", u"", 0},
        {u"新しい領域", brdsNone, 0, u"新しい領域", u"", 0},
        {u"空き領域", brdsNone, 0, u"空き領域", u"", 0},
        {u"大阪商事", brdsLock, 20005, u"大阪商事", u"株式会社大阪商事", 1},
        {u"大阪商事", brdsLock, 0, u"大阪商事", u"株式会社大阪商事", 0},
    };
    // Blank names, a full-width space among them, and the empty-area name give the empty-area name
    // with no company, while the new-area name is kept and likewise shows no company; the lock is
    // 1 for a lock held by 20005, this operator, and 0 for a lock without an operator.
    for (const auto& c : cases) {
        TDataInfomationRec info;
        info.DataListName = QString::fromUtf16(c.listName);
        info.Shougou = QStringLiteral(u"株式会社大阪商事");
        info.Code = QStringLiteral("A001");
        info.Kishu = QStringLiteral("2024/04/01");
        info.Kimatu = QStringLiteral("2025/03/31");
        info.Status = c.status;
        info.OpCode = c.opCode;
        info.GassanDataKbn = 1;
        TDataListRec row;
        row.Rec = 5;
        fnServerEntryFromInfo(row, info);
        SCOPED_TRACE(QString::fromUtf16(c.listName).toStdString());
        EXPECT_EQ(row.DataListName, QString::fromUtf16(c.name));
        EXPECT_EQ(row.Display_DataListName, QString::fromUtf16(c.name));
        EXPECT_EQ(row.Shougou, QString::fromUtf16(c.shougou));
        EXPECT_EQ(row.DataLock, c.lock);
        EXPECT_EQ(row.Rec, 5) << "the entry keeps its number";
        EXPECT_EQ(row.Group, 2);
        EXPECT_EQ(row.DataCode, QStringLiteral("A001"));
        EXPECT_EQ(row.GassanDataKbn, 1);
        EXPECT_EQ(row.Kikan, QStringLiteral(u"2024/04/01 ～ 2025/03/31"));
        EXPECT_EQ(row.Kishu.date(), QDate(2024, 4, 1));
        EXPECT_EQ(row.Kimatu.date(), QDate(2025, 3, 31));
    }

    // An empty area's entry starts afresh.
    TDataListRec row;
    // The old Rec and company name show that an empty entry does not keep them, unlike
    // fnServerEntryFromInfo, which keeps Rec.
    row.Rec = 5;
    row.Shougou = QStringLiteral("old");
    fnEmptyServerEntry(row);
    EXPECT_EQ(row.Rec, 0);
    EXPECT_EQ(row.Group, 2);
    EXPECT_EQ(row.DataListName, QStringLiteral(u"空き領域"));
    EXPECT_EQ(row.Display_DataListName, QStringLiteral(u"空き領域"));
    EXPECT_TRUE(row.Shougou.isEmpty());
    // An empty entry's period is the separator alone, with no dates on either side.
    EXPECT_EQ(row.Kikan, QStringLiteral(u"～"));
    EXPECT_EQ(row.NetDrive, 1);
}

// The local path of a row: a shared data set's copy lives in its area folder under the
// system-database folder; anything else is opened where its data path says.
TEST_F(DataListRowsTest, LocalPathOfARow)
{
    // On the shared drive the local folder is the Rec under IBPATHDEF, padded to four digits (7
    // gives "0007", while 12345 stays whole), and a child keeps its last path part ("002"); an
    // empty data path gives an empty local path, and a local row only loses its trailing
    // backslash.
    const struct {
        int netDrive;
        int rowNo; // a child (kind 10) when above 0
        int rec;
        const char* dataPath;
        const char* local;
    } cases[] = {
        {1, 0, 7, "X:\\S\\sv0003", "C:\\D\\0007"},
        {1, 2, 7, "X:\\S\\sv0003\\002", "C:\\D\\0007\\002"},
        {1, 0, 7, "", ""},
        {0, 0, 3, "C:\\D\\0003\\", "C:\\D\\0003"},
        {0, 2, 3, "C:\\D\\0003\\002", "C:\\D\\0003\\002"},
        {1, 0, 12345, "X:\\S\\sv0001", "C:\\D\\12345"},
    };
    for (const auto& c : cases) {
        TDataListRec row;
        ctl.InitDataListRecord(row, QString::fromLatin1(c.dataPath));
        row.NetDrive = c.netDrive;
        row.RowNo = c.rowNo;
        row.Rec = c.rec;
        // The empty information leaves the path fields alone, so only the local-path derivation
        // from NetDrive, RowNo and Rec is tested here.
        ctl.DataInfoRecToDataListRec(TDataInfomationRec(), row);
        EXPECT_EQ(row.LocalPath, QString::fromLatin1(c.local)) << c.dataPath;
    }

    // A system-database folder of this machine joins with its own delimiter.
    SystemDef.IBPATHDEF = QStringLiteral("/srv/ws/data/");
    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("N:\\share\\sv0001\\001"));
    row.NetDrive = 1;
    row.Rec = 4;
    row.RowNo = 1;
    ctl.DataInfoRecToDataListRec(TDataInfomationRec(), row);
    // With a "/" at its end, the folder is joined with forward slashes and with no doubled
    // delimiter: Rec 4 and child "001" give "/srv/ws/data/0004/001".
    EXPECT_EQ(row.LocalPath, QStringLiteral("/srv/ws/data/0004/001"));
}

TEST_F(DataListRowsTest, InitialisedRow)
{
    TDataListRec row;
    row.Rec = 9;
    row.DataListName = QStringLiteral("old");
    row.KyoyuLock = 1;
    row.TempKey = 4;
    // Every field set before this call is cleared, apart from the data path, which is copied as
    // given; the local path loses its trailing backslash.
    ctl.InitDataListRecord(row, QStringLiteral("C:\\D\\0009\\"));
    EXPECT_EQ(row.Rec, 0);
    EXPECT_EQ(row.Group, 2);
    EXPECT_EQ(row.Nendo, 1);
    EXPECT_EQ(row.DataPath, QStringLiteral("C:\\D\\0009\\"));
    EXPECT_EQ(row.LocalPath, QStringLiteral("C:\\D\\0009"));
    EXPECT_TRUE(row.DataListName.isEmpty());
    EXPECT_EQ(row.KyoyuLock, 0);
    EXPECT_EQ(row.TempKey, 0);
    EXPECT_FALSE(row.Kishu.isValid());
    EXPECT_EQ(row.Data_Status, brdbOK);
    EXPECT_EQ(row.CloudShare, brcsUnUse);
}

TEST_F(DataListRowsTest, RowRebuiltFromTheInformation)
{
    TDataInfomationRec info;
    info.Status = brdsLock;
    info.OpCode = 20003;
    info.Code = QStringLiteral("A1");
    info.Shougou = QStringLiteral(u"株式会社テスト");
    info.Nendo = 6;
    info.Kishu = QStringLiteral("2024/04/01");
    info.Kimatu = QStringLiteral("2025/03/31");
    info.DataKbn = 1;
    info.VerMajor = 17;
    info.VerText = QStringLiteral("17.0.0");
    info.UpdateLock = 1;
    info.CloudShare = brcsUse;
    info.ReadOnly = 1;

    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("C:\\D\\0004"));
    row.Rec = 4;
    // KyoyuLock 1 and GassanDataKbn 1 are set before the rebuild to show that the information's
    // default taken status and a RowNo of 0 leave both as they are.
    row.KyoyuLock = 1;
    row.GassanDataKbn = 1;
    row.DataListName = QStringLiteral("keep me");
    info.DataListName = QString();
    ctl.DataInfoRecToDataListRec(info, row);
    EXPECT_EQ(row.Rec, 4);
    EXPECT_EQ(row.DataLock, 3);  // 20003 in group 2
    EXPECT_EQ(row.KyoyuLock, 1); // kept
    EXPECT_EQ(row.GassanDataKbn, 1);
    EXPECT_EQ(row.DataCode, QStringLiteral("A1"));
    EXPECT_EQ(row.DataListName, QStringLiteral(u"株式会社テスト")); // an empty name takes the company's
    EXPECT_EQ(row.Display_DataListName, row.DataListName);
    EXPECT_EQ(row.Kishu, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    EXPECT_EQ(row.Kimatu, QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    EXPECT_EQ(row.Kikan, QStringLiteral(u"2024/04/01 ～ 2025/03/31"));
    EXPECT_EQ(row.UpdateLock, 1);
    EXPECT_EQ(row.CloudShare, brcsUse);
    EXPECT_EQ(row.ReadOnly, 1);

    // In use is no lock; a date that is no date is 0.
    info.Status = brdsExec;
    // Month 13 cannot be parsed, so Kishu becomes invalid; with brdsExec the earlier lock 3 is
    // cleared to 0.
    info.Kishu = QStringLiteral("2024/13/01");
    ctl.DataInfoRecToDataListRec(info, row);
    EXPECT_EQ(row.DataLock, 0);
    EXPECT_FALSE(row.Kishu.isValid());

    // A group of 0 keeps the whole operator code.
    SystemDef.GROUPID = 0;
    // With GROUPID 0, the same brdsLock and operator 20003 give the whole code, 20003, instead of
    // 3.
    info.Status = brdsLock;
    ctl.DataInfoRecToDataListRec(info, row);
    EXPECT_EQ(row.DataLock, 20003);
}

TEST_F(DataListRowsTest, ListNameRules)
{
    TDataInfomationRec info;
    info.Shougou = QStringLiteral(u"商号");
    const struct {
        int netDrive;
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {1, u"新しい領域", u"商号"},       {1, u"空き領域", u"商号"}, {1, u"", u"商号"},     {1, u"名前", u"名前"},
        {0, u"新しい領域", u"新しい領域"}, {0, u"", u"商号"},         {0, u"名前", u"名前"},
    };
    // On the shared drive the new-area name, the empty-area name and an empty name all give way to
    // the company name; a local row keeps even the new-area name and falls back to the company
    // only when the name is empty.
    for (const auto& c : cases) {
        TDataListRec row;
        ctl.InitDataListRecord(row, QStringLiteral("X:\\S\\sv0001"));
        row.NetDrive = c.netDrive;
        info.DataListName = QString::fromUtf16(c.name);
        ctl.DataInfoRecToDataListRec(info, row);
        EXPECT_EQ(row.DataListName, QString::fromUtf16(c.expected))
            << c.netDrive << " " << info.DataListName.toStdString();
    }
}

TEST_F(DataListRowsTest, ReceivedMarkAndChildKind)
{
    TDataInfomationRec info;
    info.KyoyuStatus = brksExec;
    info.KyoyuOpCode = 20007; // another operator
    TDataListRec row;
    ctl.InitDataListRecord(row, QStringLiteral("X:\\S\\sv0001\\002"));
    row.RowNo = 2;
    row.GassanDataKbn = 1;
    // RowNo 2 turns the kind-1 row into a child of kind 10; the taken mark needs KyoyuOpCode to
    // equal this operator's 20005.
    ctl.DataInfoRecToDataListRec(info, row);
    EXPECT_EQ(row.KyoyuLock, 0);
    EXPECT_EQ(row.GassanDataKbn, 10);
    info.KyoyuOpCode = 20005; // this operator
    ctl.DataInfoRecToDataListRec(info, row);
    EXPECT_EQ(row.KyoyuLock, 1);
}

TEST_F(DataListRowsTest, DeletingChildrenInMemory)
{
    auto make = [](int n) {
        TDataSentakuRec rec;
        for (int i = 1; i <= n; ++i) {
            TDataListRec child;
            child.RowNo = i;
            rec.ChildData.push_back(child);
        }
        rec.ChildDataCnt = n;
        return rec;
    };
    auto rows = [](const TDataSentakuRec& rec) {
        std::vector<int> out;
        for (const auto& c : rec.ChildData)
            out.push_back(c.RowNo);
        return out;
    };
    const struct {
        int count, index;
        std::vector<int> left;
    } cases[] = {
        {3, 0, {2, 3}}, {3, 1, {1, 3}}, {3, 2, {1, 2}}, {3, 7, {1, 2}}, {0, 0, {}},
    };
    for (const auto& c : cases) {
        TDataSentakuRec rec = make(c.count);
        // Removing index 7 of three removes the last child, removing from an empty list leaves it
        // empty, and ChildDataCnt follows the vector's size in every case.
        TDataSentakuListCtl::DeleteChildData(&rec, c.index);
        EXPECT_EQ(rows(rec), c.left) << c.count << "/" << c.index;
        EXPECT_EQ(rec.ChildDataCnt, static_cast<int>(c.left.size()));
    }
    TDataSentakuRec rec = make(2);
    // A negative index is not clamped; it throws std::out_of_range.
    EXPECT_THROW(TDataSentakuListCtl::DeleteChildData(&rec, -1), std::out_of_range);
}

TEST_F(DataListRowsTest, ChildrenAreShownWithTheirNumbers)
{
    TDataSentakuRec rec;
    for (int i = 0; i < 12; ++i) {
        TDataListRec child;
        child.DataListName = QStringLiteral("C%1").arg(i);
        rec.ChildData.push_back(child);
    }
    rec.ChildDataCnt = 12;
    TDataSentakuListCtl::SetChildData_DisplayDataListName(&rec);
    // Each child's display name is prefixed with its place counted from 1, in two digits: index 0
    // gives "01 C0".
    EXPECT_EQ(rec.ChildData[0].Display_DataListName, QStringLiteral("01 C0"));
    EXPECT_EQ(rec.ChildData[11].Display_DataListName, QStringLiteral("12 C11"));
}

TEST_F(DataListRowsTest, DataPlaceCountsForTheServerKindsOnly)
{
    // Under the default app type the place is ignored and stays 0, and the table is DATALIST; only
    // after bratCS does place 3 stick and switch the table to DATALIST_EX, while place 0 switches
    // it back.
    ctl.SetDataPlaceRec(3);
    EXPECT_EQ(ctl.DataPlaceRec(), 0);
    EXPECT_EQ(ctl.DataListTableNM(), QStringLiteral("DATALIST"));
    ctl.SetAppType(bratCS);
    ctl.SetDataPlaceRec(3);
    EXPECT_EQ(ctl.DataPlaceRec(), 3);
    EXPECT_EQ(ctl.DataListTableNM(), QStringLiteral("DATALIST_EX"));
    ctl.SetDataPlaceRec(0);
    EXPECT_EQ(ctl.DataListTableNM(), QStringLiteral("DATALIST"));
}

TEST_F(DataListRowsTest, VersionGatedColumns)
{
    const struct {
        int major, minor, rev;
        bool cloud, readOnly;
    } cases[] = {{11, 0, 0, false, false}, {11, 0, 1, true, false}, {11, 9, 9, true, false}, {12, 0, 0, true, true}};
    for (const auto& c : cases) {
        SystemDef.SystemDBVerMajor = c.major;
        SystemDef.SystemDBVerMinor = c.minor;
        SystemDef.SystemDBVerRev = c.rev;
        // A new controller is built after each version is set, so that it sees this case's
        // version.
        TDataSentakuListCtl fresh;
        EXPECT_EQ(fresh.DB_V1101_CloudShare(), c.cloud) << c.major << "." << c.minor << "." << c.rev;
        EXPECT_EQ(fresh.DB_V1200_ReadOnly(), c.readOnly);
    }
}

} // namespace
