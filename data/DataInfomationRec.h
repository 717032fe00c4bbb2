#pragma once

#include "common/Enumerations.h"

#include <QString>

#include <cstdint>

// A data set's status, stored as its number in the per-data ini.
enum TBrDataStatus : std::uint8_t {
    brdsError,  // 0: opening the data set failed
    brdsNone,   // 1: not in use
    brdsExec,   // 2: in use
    brdsLock,   // 3: locked by an operator
    brdsBack,   // 4: being backed up
    brdsRest,   // 5: being restored
    brdsCopy,   // 6: being copied
    brdsPaste,  // 7: being copied into
    brdsDelete, // 8: being deleted
    brdsInit,   // 9: being initialised
    brdsHason,  // 10: damaged
};

// A data set's check-out state on a shared folder.
enum TBrKyoyuStatus : std::uint8_t { brksError, brksNone, brksExec };

// One data set's identity, status, check-out state, lock flags and summary, as its
// per-data ini (stand-alone) or the data lists and the data set itself (client/server)
// give them. A value-initialised record holds the defaults: status not in use, not
// checked out, cloud sharing off, numbers 0, texts empty.
struct TDataInfomationRec {
    TBrDataStatus Status = brdsNone;
    std::int32_t OpCode = 0;
    QString OpName;
    TBrKyoyuStatus KyoyuStatus = brksNone;
    std::int32_t KyoyuOpCode = 0;
    QString KyoyuOpName;
    std::int32_t UpdateLock = 0;
    std::int32_t ReadOnly = 0;
    QString DataListName; // at most 40 characters
    QString Code;
    std::int32_t DataKbn = 0;
    std::int32_t CodeKbn = 0;
    QString Shougou;
    QString Kana;
    std::int32_t Nendo = 0;
    QString Kishu;  // "yyyy/mm/dd"
    QString Kimatu; // "yyyy/mm/dd"
    std::int32_t Tanto = 0;
    std::int32_t SitenKanri = 0;
    std::int32_t SitenCnt = 0;
    std::int32_t BumonKanri = 0;
    std::int32_t BumonCnt = 0;
    std::int32_t Siwake = 0;
    std::int32_t TotalSiwake = 0;
    std::int32_t VerMajor = 0, VerMinor = 0, VerRevision = 0;
    QString VerText;
    std::uint8_t GassanDataKbn = 0;
    std::int32_t UseMyNumberKbn = 0;
    TBrCloudShare CloudShare = brcsUnUse;
};
using PDataInfomationRec = TDataInfomationRec*;
