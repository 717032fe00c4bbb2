#pragma once

#include "common/CheckedArray.h"
#include "common/RowRecords.h"
#include "ledger/shared/DirectFilters.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace fb {
class Sql;
}

// The statements of one pass by their text: each is made and prepared once and serves every
// account of the pass, closed and ready for its parameters.
class TPassStatements {
public:
    fb::Sql& get(const QStringList& ALines);

private:
    std::map<QString, std::unique_ptr<fb::Sql>> m_statements;
};

// The sums of one sub-account of the current account as the standard layout reads them.
struct TDirectSubSums {
    QString HCode, HName;
    rtl::Array<Currency, 1, 16> Kar, Kas;
    Currency Opening;
};

// Standard layout: one group of the pass's period sums (an account, a sub-account and a
// period) and one of its openings (an account and a sub-account), as the pass reads them
// for all its accounts at once.
struct TDirectMonthRecord {
    QString HCode;
    int MNum = 0;
    Currency Kar, Kas;     // debit and credit sums by the pass's tax kind
    bool InMaster = false; // the sub-account has a row in HOJOMST
    QString HName;
};
struct TDirectOpeningRecord {
    QString HCode;
    Currency Komi, Nuki;
};

// One reading pass of the direct trial balance: the build pass (mode 1) makes a row for
// every account (layout 0) or for every line of an external statement layout (layouts 1
// to 4); an accumulate pass (mode 0) finds the rows the build pass made and adds to them.
struct TDirectPass {
    rtl::DynArray<TBALANCE>& Rows;
    rtl::DynArray<TQSORT>& SortKeys;
    std::uint8_t Mode = 1;
    fb::Sql& Main;          // the account query of the layout, read record by record
    fb::Sql& Sql3;          // sub-account openings and allocation reads
    TDirectPassState State; // second statement, setting, filters, ratios, period sums
    TCodeFilter QFilter;    // layout 0: the combined filter on the columns of KAMOKU_SZ MAIN
    int FirstRow = 0;       // the first account row
    int Row = 0;            // the row of the current account
    int LineCount = 0;      // layouts 1 to 4, build pass: accounts on the current line
    QString KCode;          // the current account
    int Sign = 1;           // -1: the account enters its financial-statement line with its opening negated
    TPassStatements Statements;
    // Standard layout: the current account's period sums by sub-account of the sub-account
    // master, read with its own sums in one statement.
    std::vector<TDirectSubSums> SubSums;
    // Standard layout: the current account's openings by sub-account code (" " its own
    // part) and how many codes other than " " the balance master holds.
    std::map<QString, Currency> SubOpenings;
    int SubCount = 0;
    // Standard layout: the openings and period sums of every account under the pass's
    // filters, by account code, in code (and period) order. Read once, when the first
    // account needs them: one grouping statement for the pass costs far less than one
    // for each account.
    bool PassSumsRead = false;
    std::map<QString, std::vector<TDirectOpeningRecord>> PassOpenings;
    std::map<QString, std::vector<TDirectMonthRecord>> PassMonths;
};

// The steps a pass runs for every account it has placed: its amounts (opening, period
// sums, allocation, tax sums, balances) and, after its sort key, its sub-account
// breakdown. The engine's own steps (ledger/DirectSteps.h) run unless a test installs
// others.
class IDirectPassSteps {
public:
    virtual ~IDirectPassSteps() = default;
    virtual void pcReadKamokuAmounts(TDirectPass& APass) = 0;
    virtual void pcReadHojoUtiwake(TDirectPass& APass) = 0;
};

// Installs other steps (not owned); nullptr restores the engine's own.
void setDirectPassSteps(IDirectPassSteps* ASteps);
// The installed steps, or the engine's own.
IDirectPassSteps& directPassSteps();

// Runs one pass over the rows and keys for the setting in the data set's snapshot
// transaction (started, and then committed, only when it was not active) and returns the
// current row when it ends: after a build pass the row of the last account placed (the
// first account row minus one for none). Accounts of group "9900" are left out. A build
// pass that needs more rows than the arrays hold raises ELedgerError (a range error);
// database errors pass to the caller, and a transaction the pass started is then rolled
// back. Medical-corporation data is the engine's medical variant (AccInf.ZaimuDataType 1):
// its accounts start at row 61 and key by GROUPM1; any other data set is general.
int fnReadSisanhyoDirectPass(rtl::DynArray<TBALANCE>& Rows, rtl::DynArray<TQSORT>& SortKeys,
                             TCalcSisanhyoSettingRec ASetting, std::uint8_t AMode);
