#pragma once

// The variable fields of forms: named places on a form where "@" lines of the data pages put
// their text. HensuuYomikomi reads the definitions ("&" lines) of a form file into five
// banks, one per form page; the interpreter looks names up with FindDataField.

#include "print/PrintRecord.h"

#include <QString>

#include <array>

struct TDataField {
    int Cnt = 0;  // rows already drawn in this field on the current page
    QString Name; // upper case
    int X = 0;    // position, tenths of a millimetre on the page
    int Y = 0;
    QString FontName = QStringLiteral("ＭＳ 明朝");
    int FontSize = 10;
    QString FontStyle; // font option code, upper case
    TColor Color = 0;
    TColor BrushColor = 0; // background value: below 16 transparent
    int iAlign = 0;        // 0 left, 1 centre, 2 right
    int X2 = 0;            // width (above 0 spreads the text); in record 0 the row pitch
    int Lines = 0;         // 1: a single-row field
    int Center = 0;        // 1: x is the centre of the first character, y the middle of the text
};

inline constexpr int kFormBanks = 5;
inline constexpr int kFieldRecords = 202;
// Records 1..kFieldsPerBank hold fields; only the first kFindableFields can be found by name.
inline constexpr int kFieldsPerBank = 199;
inline constexpr int kFindableFields = 100;

using TDataFieldBank = std::array<TDataField, kFieldRecords>;
using TDataFieldBanks = std::array<TDataFieldBank, kFormBanks>;

// Resets the five banks and reads the definitions of FormFile, adding X0, Y0 (tenths of a
// millimetre) to every position: bank n holds the fields of the form's page n + 1, pages as
// print/PageServices.h splits them. A missing file leaves the banks empty. Pages after the
// fifth are not read, so FormPageMax (the form's pages - 1) stays within the banks (at most
// 4). These are the document form's fields, which every sheet starts with. Returns true; an
// error is logged ("ImageOut.HensuuYomikomi:...") and raised again.
bool HensuuYomikomi(const QString& FormFile, int X0, int Y0);

// A FORM line whose flag is set: the fields of the first page of FormFile (the page it
// draws), at X0, Y0, become the fields of the rest of the sheet in hand, in place of the
// document form's banks, which stay as they are for the next sheet. Errors as HensuuYomikomi.
void ReadSubFormFields(const QString& FormFile, int X0, int Y0);
// The sheet in hand is done (or a new one starts): the document form's banks serve again.
void EndSheetFields();
// The bank "@" lines of a page drawn with bank Bank use: the sub-form's fields of the sheet in
// hand when a FORM line read some, else the document form's bank (Bank clamped to 0..4).
TDataFieldBank& SheetFieldBank(int Bank);

// The index 1..100 of the first field of Bank named Name (compared upper-cased), else 0.
int FindDataField(const TDataFieldBank& Bank, const QString& Name);
// The same in the document form's bank Bank (0..4; any other finds nothing).
int FindDataField(int Bank, const QString& Name);

// The bank that lies under data page N (1-based): (N - 1) mod (FormPageMax + 1).
int FormBankOfPage(int N);
