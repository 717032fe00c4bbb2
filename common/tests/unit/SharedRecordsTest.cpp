/*
 * Checks the bounds of the shared record arrays, the small set type and the reset helpers for
 * process-wide state. Any index outside an array's declared range raises rtl::RangeError, whether
 * the array is fixed, starts below zero, has two dimensions or is resizable. SmallSet answers
 * contains for any value but refuses to insert one past its width. The reset test changes globals,
 * calls the four reset helpers and expects each checked value back at what it was when the test
 * began.
 */
#include "common/AccInf.h"
#include "common/CheckedArray.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/RowRecords.h"
#include "common/SystemDef.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedRecordsTest, ArraysAreCheckedAtTheirDeclaredBounds)
{
    // The valid ranges shown here are KISHU_A 1 to 3 and PASWORD2 0 to 5; UseZeiritu does not
    // start at 0, and KessanHizuke ends below 5.
    TACCINF acc;
    acc.KISHU_A[1] = QDate(2024, 4, 1);
    acc.KISHU_A[3] = QDate(2022, 4, 1);
    EXPECT_THROW(acc.KISHU_A[0], rtl::RangeError);
    EXPECT_THROW(acc.KISHU_A[4], rtl::RangeError);
    acc.PASWORD2[0] = QStringLiteral("slot0");
    acc.PASWORD2[5] = QStringLiteral("slot5");
    EXPECT_THROW(acc.PASWORD2[6], rtl::RangeError);
    EXPECT_THROW(acc.UseZeiritu[0], rtl::RangeError);
    EXPECT_THROW(acc.KessanHizuke[5], rtl::RangeError);

    TBALANCE row;
    // TZANDAKA runs from -32 to 19, so index 0 lies inside the array, not at its start.
    row.TZANDAKA[-32] = Currency::fromUnits(1);
    row.TZANDAKA[19] = Currency::fromUnits(2);
    EXPECT_THROW(row.TZANDAKA[-33], rtl::RangeError);
    EXPECT_THROW(row.TZANDAKA[20], rtl::RangeError);
    row.PROYOSAN[2][15] = Currency::fromUnits(3);
    EXPECT_THROW(row.PROYOSAN[3][0], rtl::RangeError);
    EXPECT_THROW(row.PROYOSAN[0][16], rtl::RangeError);
    // HOJOUTIWAKE starts with length zero. setLength(2) opens indices 0 and 1, and a negative
    // length is refused.
    EXPECT_THROW(row.HOJOUTIWAKE[0], rtl::RangeError); // no sub-account line yet
    row.HOJOUTIWAKE.setLength(2);
    row.HOJOUTIWAKE[1].HCODE = QStringLiteral("001");
    EXPECT_THROW(row.HOJOUTIWAKE[2], rtl::RangeError);
    EXPECT_THROW(row.HOJOUTIWAKE.setLength(-1), rtl::RangeError);

    // A copied row owns its own sub-account lines.
    TBALANCE copy = row;
    copy.HOJOUTIWAKE[1].HCODE = QStringLiteral("002");
    EXPECT_EQ(row.HOJOUTIWAKE[1].HCODE, QStringLiteral("001"));
    // brkcLen3 is the top valid index of KamokuCodeLen.
    EXPECT_THROW(KamokuCodeLen[brkcLen3 + 1], rtl::RangeError);
}

TEST(SharedRecordsTest, SmallSetsTestMembership)
{
    EXPECT_FALSE(HalvernEditions.contains(0));
    EXPECT_TRUE(HalvernEditions.contains(1));
    // contains on a value beyond the set's range returns false, whereas insert on such a value (16
    // in a 16-wide set) throws.
    EXPECT_FALSE(HalvernEditions.contains(300)); // outside the set's range: never a member
    EXPECT_TRUE(GassanMainKinds.contains(0));
    EXPECT_FALSE(GassanMainKinds.contains(10));
    EXPECT_FALSE(GassanParentKinds.contains(0));
    TBrSitenListSet levels{brslHoujin, brslSiten};
    levels.insert(brslBumon);
    levels.remove(brslHoujin);
    EXPECT_FALSE(levels.contains(brslHoujin));
    EXPECT_TRUE(levels.contains(brslBumon));
    rtl::SmallSet<int, 16> s;
    EXPECT_THROW(s.insert(16), rtl::RangeError);
}

TEST(SharedRecordsTest, ResetHelpersRestoreTheStartState)
{
    // The start values are copied first, so the checks below compare against them rather than
    // against fixed literals.
    const int port = FbPort;
    const QString charSet = FbCharSet;
    const QString dataFile = PrdDataFile;
    const int totalColor = DefTotalColor;
    const rtl::FormatSettings settings = rtl::formatSettings();

    SystemDef.OPCODE = 10005;
    SystemDef.SisanhyoSubTitle_PL[2] = QStringLiteral(u"損益");
    AccInf.SHOUGOU = QStringLiteral(u"株式会社テスト");
    AccInf.OLD_TAX_RATE[5] = Currency::fromUnits(8);
    AppConType = bratCS;
    EditionKbn = 1;
    FbPort = 1;
    FbCharSet = QStringLiteral("NONE");
    installProgramSeams({.Menu = [](int, const QString&) { return 1; }});
    rtl::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    PrdDataFile = QStringLiteral("other.fdb");
    DefTotalColor = 0;

    resetSystemDef();
    resetAccInf();
    resetProcessValues();
    resetProductConstants();

    EXPECT_EQ(SystemDef.OPCODE, 0);
    EXPECT_TRUE(SystemDef.SisanhyoSubTitle_PL[2].isEmpty());
    EXPECT_TRUE(AccInf.SHOUGOU.isEmpty());
    EXPECT_TRUE(AccInf.OLD_TAX_RATE[5].isZero());
    EXPECT_EQ(AppConType, bratSA);
    EXPECT_EQ(EditionKbn, 0);
    EXPECT_FALSE(programSeams().Menu);
    EXPECT_EQ(FbPort, port);
    EXPECT_EQ(FbCharSet, charSet);
    EXPECT_EQ(rtl::formatSettings(), settings);
    EXPECT_EQ(FixedFormatSettings, settings);
    EXPECT_EQ(PrdDataFile, dataFile);
    EXPECT_EQ(DefTotalColor, totalColor);
}

} // namespace
