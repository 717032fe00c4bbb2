#pragma once

#include "data/DataModuleSeams.h"

// The balance engine sits a level above the data module, yet reading a data set's basic
// information must prepare it: the engine's statement layout and its fund-category table
// follow the data kind (medical corporation or not). The engine installs itself here at
// program start (installBalanceEngine of the ledger library); tests install a double.
class IBalanceEngineSeams {
public:
    virtual ~IBalanceEngineSeams() = default;
    // The statement layout for the data kind, with its line-code texts.
    virtual void pcSetLayoutTables(bool AMedical) = 0;
    // The fund-category table for the data kind.
    virtual void SetSikinguriRecord(bool AMedical) = 0;
};

// Installs the engine (not owned); nullptr removes it.
void installBalanceEngineSeams(IBalanceEngineSeams* AEngine);
// The installed engine; ENotAvailable when there is none.
IBalanceEngineSeams& balanceEngineSeams();
