#pragma once

#include "common/RowRecords.h"

#include <QString>

#include <stdexcept>

// What the export's loader base asks of the ledger's balance and trial-balance engine: its
// row count and four readings into the caller's balance rows and sort keys. The readings
// use the data module's own connections. The ledger's engine answers through this
// interface once it is there; until then the installed engine says plainly that it is
// not available. Tests install doubles.
using TBalanceRecArray = rtl::DynArray<TBALANCE>;
using TQSortArray = rtl::DynArray<TQSORT>;

class IBalanceEngine {
public:
    virtual ~IBalanceEngine() = default;

    // The number of rows the engine works with (700 for the medical variant, 500 otherwise).
    virtual int fnBalanceRecMax() = 0;
    // The statement periods over the rows for the periods first to last (1 to 16).
    virtual void pcCalcPeriods(TBalanceRecArray& rows, int syuukeiKbn, int kikanKbn, int firstPeriod,
                               int lastPeriod, int jigyoKbn) = 0;
    // The trial balance of the financial statements.
    virtual void pcReadKessanSisanhyo(TBalanceRecArray& rows, TQSortArray& keys, int arg1, int zeiKbn, int jigyoKbn,
                                      int arg0) = 0;
    // A trial balance.
    virtual void pcReadSisanhyo(TBalanceRecArray& rows, TQSortArray& keys, const QString& code1, const QString& code2,
                                int zeiKbn, int balanceType, int paperKbn, int arg2, int haifu, int jigyoKbn,
                                int arg0) = 0;
    // Balances and budgets.
    virtual void pcReadZandaka(TBalanceRecArray& rows, TQSortArray& keys, const QString& code1, const QString& code2,
                               int zeiKbn, int balanceType, int paperKbn, int haifu, int jigyoKbn, int arg1, int arg2,
                               int arg0) = 0;
};

// Raised by the engine that stands in until the ledger's engine is installed.
class EBalanceEngineUnavailable : public std::runtime_error {
public:
    EBalanceEngineUnavailable() : std::runtime_error("the balance engine is not available yet") {}
};

// The installed engine (the stand-in until one is installed).
IBalanceEngine& balanceEngine();
// Installs an engine (not owned); nullptr restores the stand-in.
void setBalanceEngine(IBalanceEngine* engine);
