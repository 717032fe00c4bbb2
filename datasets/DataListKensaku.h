#pragma once

#include "platform/firebird/Transaction.h"

#include <QString>

#include <cstdint>
#include <functional>

// The search conditions of a data list: what narrows the list (data kind, code prefix,
// part of the list name, person in charge, version) and its sort.
struct TDataKensakuRec {
    std::int32_t OPCODE = 0;
    std::int32_t ListType = 0;  // 0 the data-selection list, 1 the shared-drive list
    std::int32_t JyokenUse = 0; // 1: the conditions apply whenever the list opens
    std::int32_t DataType = 0;  // 0 any; -13 corporations and medical corporations
    std::int32_t CodeType = 0;
    QString DataCode;           // code prefix
    QString DataName;           // part of the list name
    std::int32_t Tanto = 0;
    QString DataVer;
    QString DataVer2;
    std::int32_t DataVerKbn = 0; // 0 major.minor, 1 major, 2 at least major.minor, 3 all three
    QString Seihin;
    std::int32_t SortCol = 0;    // a column of the data-list grid (0: the default order)
    std::int32_t SortType = 0;   // 0 ascending, 1 descending
    QString DataTypeList;
    QString TantoList;
};

// The operator's stored search conditions of a data list (table KENSAKUJYOKEN of the
// system database, one row per operator and list type), as the search-conditions dialog
// keeps them. The editing form of the dialog belongs to the list's search button; the
// lists use the record operations below. Each operation runs on the system database of DM
// in the object's own transaction (read committed), started when it is not active and
// committed when the operation started it. A database error is reported (tags
// "TDataListKensakuBox.<operation>") and answers false; the record keeps what was read.
class TDataListKensakuBox {
public:
    TDataListKensakuBox();
    ~TDataListKensakuBox();
    TDataListKensakuBox(const TDataListKensakuBox&) = delete;
    TDataListKensakuBox& operator=(const TDataListKensakuBox&) = delete;

    int ProcType = 0; // the list type
    TDataKensakuRec DataKensakuRec;

    // OPCODE the logged-on operator's, ListType ProcType, everything else 0 or empty.
    void InitRecord(TDataKensakuRec& ARec) const;
    // The stored row (inserted with the initial values when the operator has none).
    bool SelectRecord(TDataKensakuRec& ARec);
    bool UpdateRecord(const TDataKensakuRec& ARec);
    bool UpdateRecordSortField(const TDataKensakuRec& ARec);

    // Stored sort code to grid column (0 11, 1 14, 2 15, 3 16, 4 17, 5 18, 6 12; else 0)
    // and back (columns not in that table give 0).
    static int ConvReadSortCol(int ASortCol);
    static int ConvWriteSortCol(int ASortCol);

private:
    bool run(const QString& ATag, const QString& AFailure, const std::function<void()>& ABody);
    fb::Transaction FTransaction;
};
