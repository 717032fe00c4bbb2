#pragma once

#include "common/CheckedArray.h"

#include <QString>

#include <cstdint>

// The categories of the cash-flow (fund) statement: one entry per category with
// [0] its code as text ("0", "11" to "47", "99"), [1] its caption and [2] the caption of
// the section that the entry closes ("（経常収支）", "（設備等収支）", "（財務収支）"),
// empty for any other entry. One list for medical-corporation data (38 entries) and one
// for all other data (39 entries). Empty until the first data set is opened.
using TSikinguriItem = rtl::Array<QString, 0, 2>;
extern rtl::DynArray<TSikinguriItem> SikinguriRecord;

// Flag 1 fills SikinguriRecord with the medical list, any other value with the general
// list; the previous contents are replaced completely.
void SetSikinguriRecord(std::uint8_t Flag);

// Tests: the table back to empty.
void resetSikinguriRecord();
