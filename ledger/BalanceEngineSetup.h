#pragma once

// Installs the balance engine: its set-up routines (the statement layout and the
// fund-category table) into the data module, which calls them whenever it reads a data set's
// basic information, and its operations for the readers of balances (the export's loader).
// The program calls installBalanceEngine once at start-up, before the data module reads any
// data set.

class IBalanceEngine;

void installBalanceEngine();

// The engine whose operations the readers of balances use: the one installed, or nullptr
// before installBalanceEngine (a reader then says the engine is not available yet).
IBalanceEngine* installedBalanceEngine();
// Replaces the installed engine (tests hand in a double; nullptr uninstalls it).
void replaceBalanceEngineOperations(IBalanceEngine* AEngine);
