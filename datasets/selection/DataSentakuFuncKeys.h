#pragma once

#include "common/Enumerations.h"
#include "data/DataListRec.h"

#include <QString>

#include <array>
#include <cstdint>

// The processing types of the data-selection dialog: who opened it and what a selection
// hands back.
enum TdsProcType : std::uint8_t {
    dsptStartCall,      // 0: selection at program start
    dsptMainCall,       // 1: selection from the main menu
    dsptNendoKosinCall, // 2: destination of a fiscal-year renewal (an empty folder)
    dsptVelmarCall,     // 3: selection by the link wizard
    dsptConvertCall,    // 4: destination of a conversion (an empty folder)
    dsptOnlySACall      // 5: carry-out and carry-in run
};

// The function keys of the dialog in button order.
enum TDataSentakuKey : std::uint8_t { dskEsc, dskF1, dskF2, dskF3, dskF4, dskF5, dskF6, dskF7, dskF8, dskF12 };

// What the captions and button states of the dialog depend on.
struct TFuncKeyInput {
    TBrAppType AppType = bratSA;
    TdsProcType ProcType = dsptStartCall;
    bool GridActive = false;       // the grid is the form's active control
    int RowCount = 0;              // rows of the list
    bool Copy = false;             // a copy waits for its paste
    bool CloudShare = false;       // the cloud share is offered (TDM.IsCloudShare)
    bool KyoyuAutoVisible = true;  // the automatic-share box shows
    bool KyoyuAutoChecked = false; // and is ticked
    int KyoyuDataAutoCopy = 0;     // the operator's automatic-share setting
    bool GridEnabled = true;
    bool BottomEnabled = true;
    TDataListRec Entry;                   // the focused row's entry
    std::uint8_t ParentGassanDataKbn = 0; // its parent's consolidation kind (a child row)
    // The shared-copy buttons as they are (kept while the automatic-share box is ticked).
    bool KyoyuDownEnabled = false;
    bool KyoyuUpEnabled = false;
    // The cloud and migration buttons as they are.
    bool CloudShareEnabled = false;
    bool DataConvertEnabled = false;
};

struct TFuncKeyOutput {
    std::array<QString, 10> Captions; // by TDataSentakuKey
    int FuncMode = 0;                 // 0 no list functions, 1 on the focused row, 2 paste
    bool KyoyuDownEnabled = false;
    bool KyoyuUpEnabled = false;
    bool CloudShareEnabled = false;
    bool DataConvertEnabled = false;
    bool SearchEnabled = true;  // the search and cancel-search buttons may work
    bool GridHintShown = false; // the grid's hint goes to the hint memo
};

// The captions and button states by the rules of the dialog, applied in order (a rule
// that switches a key off overrides an earlier full caption, and a later full caption an
// earlier off). A key is off when its caption is the bare key name ("F5:").
TFuncKeyOutput fnFuncKeySettei(const TFuncKeyInput& AIn);

// The bare key name and the full caption of a key.
QString fnBareKeyCaption(TDataSentakuKey AKey);

// The hints of the dialog ("short|long").
QString fnGridHint(TBrAppType AAppType, TdsProcType AProcType);
extern const QString kPasteGridHint;
extern const QString kHintKyoyuDataAuto, kHintKyoyuDataUp, kHintKyoyuDataDown, kHintSearchCancel, kHintSearch,
    kHintDataInfo, kHintListUpdate, kHintDataMan, kHintDataManButton;
