#pragma once

// Installs the balance engine's set-up routines (the statement layout and the
// fund-category table) into the data module, which calls them whenever it reads a data
// set's basic information. The program calls this once at start-up, before the data
// module reads any data set.
void installBalanceEngine();
