#pragma once

// The operator group's data list as the communication form keeps it: read from the system
// database, and one entry written back after a received data set was restored.

#include "data/DataListRec.h"
#include "platform/firebird/Statement.h"

#include <QString>

#include <memory>

class TCommDataList {
public:
    TCommDataList();
    ~TCommDataList();
    TCommDataList(const TCommDataList&) = delete;
    TCommDataList& operator=(const TCommDataList&) = delete;

    // Reads the operator group's rows into ARows in record order; the number of rows. A
    // transaction of the system database started here stays active for the caller after
    // success.
    int Read(TDataSentakuRecArray& ARows);
    // Writes entry AEntry back to its row, found by the data set's folder (AWorkFolder
    // decides between the standard list and the other places on a server) and, for a
    // child data set (AConsolidationKind "10"), by its parent's and its own folder: true
    // when written, false after the message of a child row that cannot be found.
    bool UpdateRow(const TDataListRec& AEntry, const QString& AWorkFolder, const QString& AConsolidationKind);

private:
    // The system database's query of the rows (made while a data module exists).
    std::unique_ptr<fb::Query> IBQueryDEF1;
};
