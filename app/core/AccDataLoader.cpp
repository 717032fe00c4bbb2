// The export's data loaders: their periods, kinds and statements, and the balance engine's readings.
#include "app/core/AccDataLoader.h"

#include "common/AccInf.h"
#include "common/RtlErrors.h"
#include "ledger/BalanceEngineSetup.h"

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

// Looks up the period in a 16-entry table once the range check passes. Each closing period repeats
// the month of the ordinary period before it: period 2 gives 3, closing period 3 also gives 3, and
// period 15 gives 12.
int fnZaimuPeriodMonth(int period)
{
    static const int months[16] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};
    if (period < 0 || period > 15)
        throw rtl::RangeError(QStringLiteral(u"期間%1が0～15の範囲外です。").arg(period));
    return months[period];
}

TZaimuDataLoad::TZaimuDataLoad(NoSetup) {}

// Before any setter runs, the end and last periods default to 15 (the year's final period) and
// FSelEndNum12 to month 12.
TZaimuDataLoad::TZaimuDataLoad(fb::Database& dataDatabase, IBalanceEngine* engine)
    : FSCODE(QStringLiteral(" ")), FBCODE(QStringLiteral(" ")), FEndMNum(15), FLastMNum(15), FSelEndNum12(12),
      m_engine(engine)
{
    FIBTransaction1 = std::make_unique<fb::Transaction>();
    // The three statements below share this one transaction, so its read-committed, no-wait
    // parameters apply to every reading the loader makes.
    FIBTransaction1->params().clear();
    FIBTransaction1->params() << QStringLiteral("read_committed") << QStringLiteral("rec_version")
                              << QStringLiteral("nowait");
    FIBTransaction1->setDefaultDatabase(&dataDatabase);
    FIBSQL1 = std::make_unique<fb::Sql>(&dataDatabase, FIBTransaction1.get());
    FIBSQL2 = std::make_unique<fb::Sql>(&dataDatabase, FIBTransaction1.get());
    FIBSQL3 = std::make_unique<fb::Sql>(&dataDatabase, FIBTransaction1.get());
}

TZaimuDataLoad::~TZaimuDataLoad()
{
    // The statements are released before the transaction they were made on.
    FIBSQL1.reset();
    FIBSQL2.reset();
    FIBSQL3.reset();
    FIBTransaction1.reset();
}

IBalanceEngine& TZaimuDataLoad::engine() const
{
    IBalanceEngine* engine = m_engine ? m_engine : installedBalanceEngine();
    if (!engine)
        throw EBalanceEngineUnavailable();
    return *engine;
}

// Sizes both record arrays to the engine's maximum before each reading. When the year ends short,
// FSelEndNum12 takes the month of the period before the end. For example, last 11 and end 11 give
// fnZaimuPeriodMonth(10) = 9.
void TZaimuDataLoad::startReading()
{
    FRecMax = engine().fnBalanceRecMax();
    FBalanceRec.clear();
    FBalanceSortRec.clear();
    FBalanceRec.setLength(FRecMax);
    FBalanceSortRec.setLength(FRecMax);
    FSelEndNum12 =
        (FLastMNum != 15 && FEndMNum == FLastMNum) ? fnZaimuPeriodMonth(FEndMNum - 1) : fnZaimuPeriodMonth(FEndMNum);
}

void TZaimuDataLoad::ReadSisanhyo()
{
    startReading();
    IBalanceEngine& engine = this->engine();
    // This is decided before FEndMNum is moved to 15 below, so both branches see the range the
    // caller set.
    const bool shortYearEnd = FLastMNum != 15 && FEndMNum == FLastMNum;
    if (FTegataSosaiKbn != 0) {
        if (shortYearEnd)
            FEndMNum = 15;
        engine.pcReadZandaka(FBalanceRec, FBalanceSortRec, FSCODE, FBCODE, FZeiKbn, FBalanceType, FPaperKbn, FHaifu,
                             FJigyoKbn, 1, 2, 0);
        return;
    }
    engine.pcReadSisanhyo(FBalanceRec, FBalanceSortRec, FSCODE, FBCODE, FZeiKbn, FBalanceType, FPaperKbn, 2, FHaifu,
                          FJigyoKbn, 0);
    // The engine takes 1-based periods. A short year's end is widened to the year's final period,
    // 16.
    int lastPeriod = FEndMNum + 1;
    if (shortYearEnd) {
        FEndMNum = 15;
        lastPeriod = 16;
    }
    engine.pcCalcPeriods(FBalanceRec, FSyuukeiKbn, 0, FStartMNum + 1, lastPeriod, FJigyoKbn);
}

void TZaimuDataLoad::ReadKessansyo()
{
    startReading();
    // Forces the financial-statement period kind. With more than one fiscal term, the reading
    // starts at period 0. An end before 15 falls back to the range 0 to 7.
    FKikan = 7;
    if (AccInf.KAISINO > 1)
        FStartMNum = 0;
    if (FLastMNum != 15 && FEndMNum == FLastMNum)
        FEndMNum = 15;
    if (FEndMNum < 15) {
        FStartMNum = 0;
        FEndMNum = 7;
    }
    IBalanceEngine& engine = this->engine();
    engine.pcReadKessanSisanhyo(FBalanceRec, FBalanceSortRec, 1, FZeiKbn, FJigyoKbn, 0);
    engine.pcCalcPeriods(FBalanceRec, 0, FKikan, FStartMNum + 1, FEndMNum + 1, FJigyoKbn);
}
