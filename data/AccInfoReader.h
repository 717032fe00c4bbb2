#pragma once

// The reading of a data set's basic information and its error.

#include "data/DataError.h"
#include <QString>

#include <stdexcept>

// What the reading of a data set's basic information (TDM::fnGetAccInfo) shares with the
// rest of the program besides AccInf.

// The data-access kind of the open data set: 1 read-only, 0 normal (TDM::GetDataAccessKbn
// at the last reading).
extern int DataAccessKbn;

// A data set the program cannot read as it is (no ACCDEF1 row, or a data or code kind it
// does not handle) raises EDataError.
