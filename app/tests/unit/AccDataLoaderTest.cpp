/*
 * Checks TZaimuDataLoad's trial-balance and financial-statement readings against RecordingEngine,
 * which records each engine call as text. The tests compare those strings, the row counts and the
 * months the loader leaves behind. A loader takes g_engine when it is constructed, so each test
 * makes its engine before its loader. Further tests cover range errors, a failed reading stopping
 * the period calculation, the engine installed by replaceBalanceEngineOperations, and the error
 * thrown when no engine exists.
 */
#include "app/core/AccDataLoader.h"

#include "common/AccInf.h"
#include "common/RtlErrors.h"
#include "ledger/BalanceEngineSetup.h"
#include "ledger/shared/LedgerError.h"

#include "platform/firebird/Database.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Declared ahead so the global pointer can name the type before the class body.
class RecordingEngine;
// The engine the loaders of a test are given: the one the test made, while it lives.
RecordingEngine* g_engine = nullptr;

// Records each call with its arguments and the number of rows it was handed.
class RecordingEngine : public IBalanceEngine {
public:
    // Registers itself on construction and clears the pointer on destruction, so only one engine
    // may live at a time. A second one would overwrite the first.
    RecordingEngine() { g_engine = this; }
    ~RecordingEngine() override { g_engine = nullptr; }

    // The tests expect both loader arrays to hold 500 entries after a reading, the size this
    // maximum gives.
    int fnBalanceRecMax() override { return 500; }
    void pcCalcPeriods(TBalanceRecArray& rows, int syuukei, int kikan, int first, int last, int jigyo) override
    {
        // Records the row count in brackets, then each argument in parameter order.
        calls << QStringLiteral("CalcPeriods[%1](%2,%3,%4,%5,%6)")
                     .arg(rows.length())
                     .arg(syuukei)
                     .arg(kikan)
                     .arg(first)
                     .arg(last)
                     .arg(jigyo);
    }
    void pcReadKessanSisanhyo(TBalanceRecArray& rows, TQSortArray& keys, int a1, int zei, int jigyo, int a0) override
    {
        calls << QStringLiteral("Kessan[%1/%2](%3,%4,%5,%6)")
                     .arg(rows.length())
                     .arg(keys.length())
                     .arg(a1)
                     .arg(zei)
                     .arg(jigyo)
                     .arg(a0);
        // Recording comes first, so a failing reading still appears in calls; the failure test
        // counts on that.
        failIfAsked();
    }
    void pcReadSisanhyo(TBalanceRecArray& rows, TQSortArray& keys, const QString& c1, const QString& c2, int zei,
                        int bt, int paper, int a2, int haifu, int jigyo, int a0) override
    {
        // arg(c1, c2) fills %3 and %4 in one call, so the remaining numbers continue from %5.
        calls << QStringLiteral("Sisanhyo[%1/%2](%3,%4,%5,%6,%7,%8,%9,%10,%11)")
                     .arg(rows.length())
                     .arg(keys.length())
                     .arg(c1, c2)
                     .arg(zei)
                     .arg(bt)
                     .arg(paper)
                     .arg(a2)
                     .arg(haifu)
                     .arg(jigyo)
                     .arg(a0);
        failIfAsked();
    }
    void pcReadZandaka(TBalanceRecArray& rows, TQSortArray& keys, const QString& c1, const QString& c2, int zei, int bt,
                       int paper, int haifu, int jigyo, int a1, int a2, int a0) override
    {
        // Unlike the trial-balance readings, this one never fails on request.
        calls << QStringLiteral("Zandaka[%1/%2](%3,%4,%5,%6,%7,%8,%9,%10,%11,%12)")
                     .arg(rows.length())
                     .arg(keys.length())
                     .arg(c1, c2)
                     .arg(zei)
                     .arg(bt)
                     .arg(paper)
                     .arg(haifu)
                     .arg(jigyo)
                     .arg(a1)
                     .arg(a2)
                     .arg(a0);
    }

    QStringList calls;
    // The readings fail as a trial balance does after a database error it has shown.
    bool failReadings = false;

private:
    void failIfAsked()
    {
        if (failReadings)
            throw ELedgerError(QStringLiteral("reading the trial balance"), QStringLiteral("database error"), true);
    }
};

// The loader with the protected fields a descendant sets, each given its own value.
class Loader : public TZaimuDataLoad {
public:
    // Takes whatever engine g_engine points at now; nullptr if no RecordingEngine is alive.
    explicit Loader(fb::Database& db) : TZaimuDataLoad(db, g_engine) {}
    // A loader given no engine: it reads through the one installed at start-up.
    Loader(fb::Database& db, std::nullptr_t) : TZaimuDataLoad(db, nullptr) {}
    // Distinct values make each position of a recorded call readable. In
    // "Sisanhyo[500/500](S1,B1,3,4,5,2,6,7,0)", 3 is FZeiKbn, 4 FBalanceType, 5 FPaperKbn, 6
    // FHaifu and 7 FJigyoKbn; in "CalcPeriods[500](8,...)", 8 is FSyuukeiKbn.
    void setKinds()
    {
        FSCODE = QStringLiteral("S1");
        FBCODE = QStringLiteral("B1");
        FZeiKbn = 3;
        FBalanceType = 4;
        FPaperKbn = 5;
        FHaifu = 6;
        FJigyoKbn = 7;
        FSyuukeiKbn = 8;
    }
    // These expose the sizes of the balance rows and their sort keys.
    int rows() const { return FBalanceRec.length(); }
    int keys() const { return FBalanceSortRec.length(); }
    const QString& scode() const { return FSCODE; }
};

class AccDataLoaderTest : public ::testing::Test {
protected:
    // FinancialStatementReadings sets AccInf.KAISINO globally; resetting here keeps it from
    // leaking into later tests.
    void TearDown() override { resetAccInf(); }
    fb::Database db; // not connected: the readings go through the engine only
};

// Defaults are months 0 to 15 with last month 15, SelEndNum12 12, and a single space as the S
// code.
TEST_F(AccDataLoaderTest, StartsWithTheWholeYear)
{
    Loader l(db);
    EXPECT_EQ(l.StartMNum(), 0);
    EXPECT_EQ(l.EndMNum(), 15);
    EXPECT_EQ(l.LastMNum(), 15);
    EXPECT_EQ(l.SelEndNum12(), 12);
    EXPECT_EQ(l.scode(), QStringLiteral(" "));
    EXPECT_EQ(l.rows(), 0);
    EXPECT_EQ(l.keys(), 0);
}

// The cases show the period range passed on as months plus one. For example, start 0 and end 7
// give CalcPeriods first 1, last 8. A short year ending at its last month (11 of 11) moves the end
// to 15, and the periods run to 16. A nonzero tegata value reads balances only.
TEST_F(AccDataLoaderTest, TrialBalanceReadings)
{
    struct Case {
        int start, end, last, tegata;
        int selEnd12, endAfter;
        QStringList calls;
    } cases[] = {
        {0, 7, 15, 0, 6, 7, {"Sisanhyo[500/500](S1,B1,3,4,5,2,6,7,0)", "CalcPeriods[500](8,0,1,8,7)"}},
        // A short year read to its end: the month of the period before, and the periods to 16.
        {0, 11, 11, 0, 9, 15, {"Sisanhyo[500/500](S1,B1,3,4,5,2,6,7,0)", "CalcPeriods[500](8,0,1,16,7)"}},
        {4, 15, 15, 0, 12, 15, {"Sisanhyo[500/500](S1,B1,3,4,5,2,6,7,0)", "CalcPeriods[500](8,0,5,16,7)"}},
        // Balances instead of a trial balance, without the period calculation.
        {0, 11, 11, 1, 9, 15, {"Zandaka[500/500](S1,B1,3,4,5,6,7,1,2,0)"}},
        {0, 3, 15, 2, 3, 3, {"Zandaka[500/500](S1,B1,3,4,5,6,7,1,2,0)"}},
    };
    // A fresh engine and loader for each case, so the calls do not accumulate; the engine comes
    // first so the loader picks it up.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " last " << c.last << " tegata " << c.tegata);
        RecordingEngine engine;
        Loader l(db);
        l.setKinds();
        l.setStartMNum(c.start);
        l.setEndMNum(c.end);
        l.setLastMNum(c.last);
        l.setTegataSosaiKbn(c.tegata);
        l.ReadSisanhyo();
        EXPECT_EQ(l.SelEndNum12(), c.selEnd12);
        EXPECT_EQ(l.EndMNum(), c.endAfter);
        EXPECT_EQ(engine.calls, c.calls);
        EXPECT_EQ(l.rows(), 500);
    }
}

// Kessan(1,3,7,0) records a1 1, zei 3, jigyo 7 and a0 0. In the cases, start 2 end 3 with KAISINO
// 1 widens to months 0 to 7 (periods 1 to 8), and KAISINO 2 moves the start back to 0 (periods
// from 1).
TEST_F(AccDataLoaderTest, FinancialStatementReadings)
{
    struct Case {
        int start, end, last, kaisino;
        int startAfter, endAfter;
        QString periods;
    } cases[] = {
        {2, 3, 15, 1, 0, 7, "CalcPeriods[500](0,7,1,8,7)"}, // before the year end: the first half
        {4, 15, 15, 1, 4, 15, "CalcPeriods[500](0,7,5,16,7)"},
        {4, 15, 15, 2, 0, 15, "CalcPeriods[500](0,7,1,16,7)"}, // a later starting month: from period 1
        {0, 11, 11, 1, 0, 15, "CalcPeriods[500](0,7,1,16,7)"}, // a short year read to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " last " << c.last << " KAISINO " << c.kaisino);
        RecordingEngine engine;
        // Set before the loader is built; TearDown resets it.
        AccInf.KAISINO = c.kaisino;
        Loader l(db);
        l.setKinds();
        l.setStartMNum(c.start);
        l.setEndMNum(c.end);
        l.setLastMNum(c.last);
        l.ReadKessansyo();
        EXPECT_EQ(l.StartMNum(), c.startAfter);
        EXPECT_EQ(l.EndMNum(), c.endAfter);
        EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("Kessan[500/500](1,3,7,0)"), c.periods}));
    }
}

// Both range errors come before any engine call, as the empty call list shows.
TEST_F(AccDataLoaderTest, PeriodOutsideTheYearIsARangeError)
{
    RecordingEngine engine;
    Loader l(db);
    l.setEndMNum(16);
    EXPECT_THROW(l.ReadSisanhyo(), rtl::RangeError);
    l.setEndMNum(0);
    l.setLastMNum(0); // the period before period 0
    EXPECT_THROW(l.ReadKessansyo(), rtl::RangeError);
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(AccDataLoaderTest, AFailedTrialBalancePassesOnBeforeAnyPeriodCalculation)
{
    for (bool financialStatements : {false, true}) {
        SCOPED_TRACE(financialStatements);
        RecordingEngine engine;
        engine.failReadings = true;
        Loader l(db);
        l.setKinds();
        if (financialStatements)
            EXPECT_THROW(l.ReadKessansyo(), ELedgerError);
        else
            EXPECT_THROW(l.ReadSisanhyo(), ELedgerError);
        // Only the failing reading is recorded, so no period calculation ran after it.
        ASSERT_EQ(engine.calls.size(), 1);
        EXPECT_FALSE(engine.calls.at(0).startsWith(QStringLiteral("CalcPeriods")));
    }
}

// The loader given nullptr reads through the engine installed here. It is uninstalled right after
// the reading, before the engine goes out of scope.
TEST_F(AccDataLoaderTest, ALoaderGivenNoEngineReadsThroughTheInstalledOne)
{
    RecordingEngine engine;
    replaceBalanceEngineOperations(&engine);
    Loader l(db, nullptr);
    l.setKinds();
    l.ReadSisanhyo();
    replaceBalanceEngineOperations(nullptr);
    EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("Sisanhyo[500/500](S1,B1,3,4,5,2,6,7,0)"),
                                         QStringLiteral("CalcPeriods[500](8,0,1,16,7)")}));
}

// No RecordingEngine is alive, so g_engine is also nullptr and neither source supplies an engine.
TEST_F(AccDataLoaderTest, WithoutTheLedgersEngineTheReadingsAreNotAvailableYet)
{
    replaceBalanceEngineOperations(nullptr);
    Loader l(db);
    EXPECT_THROW(l.ReadSisanhyo(), EBalanceEngineUnavailable);
    EXPECT_THROW(l.ReadKessansyo(), EBalanceEngineUnavailable);
}

} // namespace
