#pragma once
// The search conditions that narrow and order a data list.

#include "common/Enumerations.h"

#include <QString>

#include <array>
#include <cstdint>

// The search conditions of a data list: what narrows the list (data kind, code prefix,
// part of the list name, person in charge, version) and its sort.
struct TDataKensakuRec {
    std::int32_t OPCODE = 0;
    std::int32_t ListType = 0;  // 0 the data-selection list, 1 the shared-drive list
    std::int32_t JyokenUse = 0; // 1: the conditions apply whenever the list opens
    std::int32_t DataType = 0;  // 0 any; -13 corporations and medical corporations
    std::int32_t CodeType = 0;
    QString DataCode; // code prefix
    QString DataName; // part of the list name
    std::int32_t Tanto = 0;
    QString DataVer;
    QString DataVer2;
    std::int32_t DataVerKbn = 0; // 0 major.minor, 1 major, 2 at least major.minor, 3 all three
    QString Seihin;
    std::int32_t SortCol = 0;  // a column of the data-list grid (0: the default order)
    std::int32_t SortType = 0; // 0 ascending, 1 descending
    QString DataTypeList;
    QString TantoList;

    // The conditions that narrow the list cleared (kind, code kind, code, name, person in
    // charge, version, product); whether they apply and the sort stay.
    void ClearConditions()
    {
        DataType = 0;
        CodeType = 0;
        DataCode.clear();
        DataName.clear();
        Tanto = 0;
        DataVer.clear();
        Seihin.clear();
    }
};

// What a data-selection list shows and in which order: the operator's stored search
// conditions ([0]) and those in force ([1]), the conditions the caller's option lines
// asked for, and the column the list is sorted by with its direction.
struct TDataListOrder {
    std::array<TDataKensakuRec, 2> Kensaku;
    TDataKensakuRec OutKensaku;
    int SortCol = 0;
    TBrSortType SortType = brstAsc;
};
