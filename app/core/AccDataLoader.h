#pragma once

// The base of the export's data loaders and its readings through the balance engine.

#include "ledger/BalanceEngine.h"

#include <QString>

#include <memory>

namespace fb {
class Database;
class Transaction;
class Sql;
} // namespace fb

// The base of the export's data loaders: the period range and the tax, business and layout
// kinds of a reading, a transaction and three statements of its own on the data set's
// database, and two readings of the ledger's balances through the balance engine: a trial
// balance (ReadSisanhyo) and the trial balance of the financial statements (ReadKessansyo).
// Periods are 0-based indexes of the sixteen-period year.
class TZaimuDataLoad {
public:
    // The loader on the data set's database (the data module's data connection), reading
    // the balances through engine (not owned), or, when none is given, through the engine
    // that the program's start-up installed (installBalanceEngine). With neither the two
    // readings raise EBalanceEngineUnavailable: the engine is not available yet.
    explicit TZaimuDataLoad(fb::Database& dataDatabase, IBalanceEngine* engine = nullptr);
    virtual ~TZaimuDataLoad();
    TZaimuDataLoad(const TZaimuDataLoad&) = delete;
    TZaimuDataLoad& operator=(const TZaimuDataLoad&) = delete;

    int StartMNum() const { return FStartMNum; }
    void setStartMNum(int v) { FStartMNum = v; }
    int EndMNum() const { return FEndMNum; }
    void setEndMNum(int v) { FEndMNum = v; }
    int LastMNum() const { return FLastMNum; }
    void setLastMNum(int v) { FLastMNum = v; }
    int ZeiKbn() const { return FZeiKbn; }
    void setZeiKbn(int v) { FZeiKbn = v; }
    int SyotokuSyurui() const { return FSyotokuSyurui; }
    void setSyotokuSyurui(int v) { FSyotokuSyurui = v; }
    int TaxKAZEI() const { return FTaxKAZEI; }
    void setTaxKAZEI(int v) { FTaxKAZEI = v; }
    int TaxJIGYOU() const { return FTaxJIGYOU; }
    void setTaxJIGYOU(int v) { FTaxJIGYOU = v; }
    int TaxKEISAN() const { return FTaxKEISAN; }
    void setTaxKEISAN(int v) { FTaxKEISAN = v; }
    int JigyoKbn() const { return FJigyoKbn; }
    void setJigyoKbn(int v) { FJigyoKbn = v; }
    int TegataSosaiKbn() const { return FTegataSosaiKbn; }
    void setTegataSosaiKbn(int v) { FTegataSosaiKbn = v; }
    int SelEndNum12() const { return FSelEndNum12; }
    void setSelEndNum12(int v) { FSelEndNum12 = v; }

    // The trial balance (balances instead when TegataSosaiKbn is not 0) for the period range.
    // The readings catch nothing: a reading that fails (a database error the engine has
    // shown, ELedgerError) passes on before any statement figures are computed over its
    // half-read rows.
    void ReadSisanhyo();
    // The trial balance of the financial statements.
    void ReadKessansyo();

protected:
    // For descendants that read on their own: nothing is set up, every field stays zero or
    // empty, and no transaction or statement is made.
    struct NoSetup {};
    explicit TZaimuDataLoad(NoSetup);

    QString FSCODE;
    QString FBCODE;
    int FStartMNum = 0;
    int FEndMNum = 0;
    int FLastMNum = 0;
    int FBalanceType = 0;
    int FZeiKbn = 0;
    int FDac = 0;
    int FSyuukeiKbn = 0;
    int FPaperKbn = 0;
    int FHaifu = 0;
    int FKikan = 0;
    int FSyotokuSyurui = 0;
    int FTaxKAZEI = 0, FTaxJIGYOU = 0, FTaxKEISAN = 0;
    int FJigyoKbn = 0;
    int FTegataSosaiKbn = 0;
    int FSelEndNum12 = 0;
    std::unique_ptr<fb::Transaction> FIBTransaction1;
    std::unique_ptr<fb::Sql> FIBSQL1, FIBSQL2, FIBSQL3;
    int FRecMax = 0;
    TQSortArray FBalanceSortRec;
    TBalanceRecArray FBalanceRec;

private:
    // The engine given, else the installed one, else EBalanceEngineUnavailable.
    IBalanceEngine& engine() const;
    void startReading();

    IBalanceEngine* m_engine = nullptr;
};

// The month (1 to 12) of a period 0 to 15; a closing period gives the month of its
// quarter's last ordinary period. A period outside 0 to 15 is a range error.
int fnZaimuPeriodMonth(int period);
