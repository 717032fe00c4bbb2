// A data-selection row's entry cleared to an empty row or filled from its data set's
// information: the lock, the taken mark, the shown name and the period.
#include "datasets/operations/DataListEntry.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"

#include <gtest/gtest.h>

namespace {

class DataListEntryTest : public ::testing::Test {
protected:
    // SystemDef is global, so it is reset before and after each test; group 2 and operator 20005
    // are what the lock and taken-mark cases are measured against.
    void SetUp() override
    {
        resetSystemDef();
        SystemDef.GROUPID = 2;
        SystemDef.OPCODE = 20005;
    }
    void TearDown() override { resetSystemDef(); }

    // A row of folder "C:/D/0003" with what an earlier fill left in it.
    static TDataListRec row(int ANetDrive, const QString& AName)
    {
        // The fields are set to values different from the ones a clear or a fill gives, so each
        // expectation shows the field was actually rewritten; DataLock 4 becomes 0 in most cases.
        TDataListRec e;
        e.Rec = 3;
        e.DataPath = QStringLiteral("C:/D/0003");
        e.NetDrive = ANetDrive;
        e.DataListName = AName;
        e.DataCode = QStringLiteral("000123");
        e.DataLock = 4;
        e.KyoyuLock = 0;
        e.GassanDataKbn = 2;
        return e;
    }
};

TEST_F(DataListEntryTest, AClearedRowIsAnEmptyAreaOnTheSharedDriveAndBlankHere)
{
    const struct {
        int netDrive;
        const char16_t* name;
        int kyoyuLock;
    } cases[] = {{0, u"", 0}, {1, u"空き領域", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.netDrive);
        TDataListRec e = row(c.netDrive, QStringLiteral(u"東京本店"));
        fnClearDataListEntry(e);
        EXPECT_EQ(e.DataListName, QString::fromUtf16(c.name));
        EXPECT_EQ(e.Display_DataListName, QString::fromUtf16(c.name));
        EXPECT_EQ(e.KyoyuLock, c.kyoyuLock);
        EXPECT_TRUE(e.DataCode.isEmpty());
        EXPECT_EQ(e.DataLock, 0);
        EXPECT_EQ(e.GassanDataKbn, 0);
        // Group is taken from SystemDef.GROUPID, 2 here, and not from the row.
        EXPECT_EQ(e.Group, 2);
        // Where the row lies stays.
        EXPECT_EQ(e.Rec, 3);
        EXPECT_EQ(e.DataPath, QStringLiteral("C:/D/0003"));
    }
}

TEST_F(DataListEntryTest, AFilledRowTakesTheLockTheTakenMarkAndTheNameItShows)
{
    const struct {
        const char* what;
        int netDrive;
        const char16_t* listName;
        TBrDataStatus status;
        int opCode;
        TBrKyoyuStatus kyoyu;
        int kyoyuOpCode;
        const char16_t* shown;
        int dataLock;
        int kyoyuLock;
    } cases[] = {
        {"own name kept", 0, u"東京本店", brdsNone, 0, brksNone, 0, u"東京本店", 0, 0},
        {"no name shows the company", 0, u"", brdsNone, 0, brksNone, 0, u"青葉商事", 0, 0},
        {"empty area on the shared drive", 1, u"空き領域", brdsNone, 0, brksNone, 0, u"青葉商事", 0, 0},
        {"new area on the shared drive", 1, u"新しい領域", brdsNone, 0, brksNone, 0, u"青葉商事", 0, 0},
        {"named area on the shared drive", 1, u"大阪支店", brdsNone, 0, brksNone, 0, u"大阪支店", 0, 0},
        {"locked by operator 7 of the group", 0, u"東京本店", brdsLock, 20007, brksNone, 0, u"東京本店", 7, 0},
        {"a lock without operator", 0, u"東京本店", brdsLock, 0, brksNone, 0, u"東京本店", 0, 0},
        {"in use is no lock", 0, u"東京本店", brdsExec, 20007, brksNone, 0, u"東京本店", 0, 0},
        {"taken by this operator", 1, u"大阪支店", brdsNone, 0, brksExec, 20005, u"大阪支店", 0, 1},
        {"taken by another operator", 1, u"大阪支店", brdsNone, 0, brksExec, 20006, u"大阪支店", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The name comes from the row, so the name in the information, "情報の名前", is never shown in
        // any case.
        TDataListRec e = row(c.netDrive, QString::fromUtf16(c.listName));
        TDataInfomationRec info;
        info.Code = QStringLiteral("000777");
        info.Shougou = QStringLiteral(u"青葉商事");
        info.DataListName = QStringLiteral(u"情報の名前");
        info.Kishu = QStringLiteral("2024/04/01");
        info.Kimatu = QStringLiteral("2025/03/31");
        info.GassanDataKbn = 1;
        info.Status = c.status;
        info.OpCode = c.opCode;
        info.KyoyuStatus = c.kyoyu;
        info.KyoyuOpCode = c.kyoyuOpCode;
        // The shown name is the row's own name, or the company name when the row has none; on the
        // shared drive the empty-area and new-area names also give way to the company name.
        fnFillDataListEntry(e, info);
        EXPECT_EQ(e.Display_DataListName, QString::fromUtf16(c.shown));
        EXPECT_EQ(e.DataListName, QString::fromUtf16(c.shown));
        // DataLock is set only for brdsLock with an operator code: 20007 with group 2 gives 7, a
        // lock with code 0 gives 0, and brdsExec with the same code gives 0.
        EXPECT_EQ(e.DataLock, c.dataLock);
        // KyoyuLock is 1 only for brksExec held by operator 20005, this test's own operator; 20006
        // gives 0.
        EXPECT_EQ(e.KyoyuLock, c.kyoyuLock);
        EXPECT_EQ(e.DataCode, QStringLiteral("000777"));
        EXPECT_EQ(e.GassanDataKbn, 1);
        EXPECT_EQ(e.Kishu.date(), QDate(2024, 4, 1));
        EXPECT_EQ(e.Kimatu.date(), QDate(2025, 3, 31));
        EXPECT_FALSE(e.Kikan.isEmpty());
        EXPECT_EQ(e.DataPath, QStringLiteral("C:/D/0003"));
    }
}

TEST_F(DataListEntryTest, AnUnreadableDateLeavesThePeriodOpen)
{
    TDataListRec e = row(0, QStringLiteral(u"東京本店"));
    TDataInfomationRec info;
    // Neither an unparsable text nor an empty string gives a date, so both ends of the period stay
    // invalid.
    info.Kishu = QStringLiteral("no date");
    info.Kimatu = QString();
    fnFillDataListEntry(e, info);
    EXPECT_FALSE(e.Kishu.isValid());
    EXPECT_FALSE(e.Kimatu.isValid());
}

} // namespace
