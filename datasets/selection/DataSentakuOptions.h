#pragma once

// The option lines the data-selection dialog is handed when it is opened by id
// ("Name=Value", names compared without regard to case, the first line of a name counts),
// read into the values the dialog then takes over.

#include <QString>
#include <QStringList>

#include <optional>

struct TDataSentakuOptions {
    // "SyoriType": the processing type; -1 when no line gives a number (the dialog keeps
    // its own). Any other number is handed to the dialog, which refuses one out of range.
    int SyoriType = -1;
    // "FormStyle"; 0 when no line gives a number.
    int FormStyle = 0;

    // "JyokenSet" (with or without a value): the caller's conditions below apply. Without
    // it the conditions are not read and stay empty.
    bool JyokenSet = false;
    std::optional<int> DataType; // "DataType" (0 when its value is not a number)
    std::optional<int> CodeType; // "CodeType" (0 when its value is not a number)
    // The data version: of "DataVer", "DataVerMajor", "DataVerMore" and "DataVerFullMatch"
    // the last one present wins, its value as written and its kind 0 to 3 in that order.
    std::optional<QString> DataVer;
    int DataVerKbn = 0;
    // "ManualFree=1" (spaces around the 1 allowed).
    bool ManualFree = false;

    // "OnlySA_Syori": 0 "Backup" (also when missing or anything else), 1 "Restore",
    // compared without regard to case and spaces around.
    int OnlySA_Syori = 0;
    // "OnlySA_BackupPath", as written; empty when missing.
    QString OnlySA_BackupPath;
};

TDataSentakuOptions ReadDataSentakuOptions(const QStringList& AOptions);
