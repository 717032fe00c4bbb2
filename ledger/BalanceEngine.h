#pragma once

// The balance and trial-balance engine as its callers see it: the row count and the four
// readings into the caller's balance rows and sort keys.

#include "common/RowRecords.h"
#include "platform/Error.h"

#include <QString>

#include <stdexcept>

using TBalanceRecArray = rtl::DynArray<TBALANCE>;
using TQSortArray = rtl::DynArray<TQSORT>;

// What the export's loader base asks of the engine. The readings use the data module's own
// connections. TBalanceEngine (BalanceEngineOperations.h) implements it and the program's
// start-up installs it (installBalanceEngine); a caller that finds none raises
// EBalanceEngineUnavailable where it would call it, and tests hand in doubles.
class IBalanceEngine {
public:
    virtual ~IBalanceEngine() = default;

    // The number of rows the engine works with (700 for the medical variant, 500 otherwise).
    virtual int fnBalanceRecMax() = 0;
    // The statement figures over the rows for the periods first to last (1 to 16).
    virtual void pcCalcPeriods(TBalanceRecArray& rows, int syuukeiKbn, int kikan, int firstPeriod, int lastPeriod,
                               int jigyoKbn) = 0;
    // The trial balance on which the financial statements rest; kessanType chooses the
    // general variant's form.
    virtual void pcReadKessanSisanhyo(TBalanceRecArray& rows, TQSortArray& keys, int kessanType, int zeiKbn,
                                      int jigyoKbn, int zenkiZeiAtukai) = 0;
    // A trial balance.
    virtual void pcReadSisanhyo(TBalanceRecArray& rows, TQSortArray& keys, const QString& scode, const QString& bcode,
                                int zeiKbn, int balanceType, int layoutKbn, int yousikiKbn, int bumonHaifu,
                                int jigyoKbn, int zenkiZeiAtukai) = 0;
    // Balances, past-year balances and budgets.
    virtual void pcReadZandaka(TBalanceRecArray& rows, TQSortArray& keys, const QString& scode, const QString& bcode,
                               int zeiKbn, int balanceType, int layoutKbn, int bumonHaifu, int jigyoKbn,
                               int kurikosiMode, int yousikiKbn, int zenkiZeiAtukai) = 0;
};

// Raised where the engine would be called and none was given: the engine's readings are not
// available in this build yet.
class EBalanceEngineUnavailable : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"機能未対応エラー"); }
    EBalanceEngineUnavailable()
        : platform::Error(
              QStringLiteral(u"残高・試算表の集計はまだ使用できません。\rこのバージョンには含まれていません。"))
    {
    }
};
