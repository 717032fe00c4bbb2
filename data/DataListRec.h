#pragma once

#include "common/Enumerations.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// How a data-list row is looked up: by its record number or by its data folder.
enum TBrReadKey : std::uint8_t { brrkRec, brrkPath };

// A data-list row's damage mark (column DATA_STATUS).
enum TBrDBStatus : std::uint8_t { brdbOK, brdbHason };

// One row of a data list of the system database (DATALIST, DATALIST_EX, CHILD_DATALIST):
// a data area of the operator's group and the data set it holds.
struct TDataListRec {
    int Rec = 0;                                     // REC
    int RowNo = 0;                                   // ROWNO; 0 for a main row
    int Group = 0;                                   // GROUPID
    QString DataCode;                                // DATACODE
    QString DataListName;                            // ENTTEXT
    QString Shougou;                                 // SHOUGOU
    int Nendo = 0;                                   // NENDO
    QString Kikan;                                   // the fiscal period as text
    QDateTime Kishu;                                 // KISHU
    QDateTime Kimatu;                                // KIMATU
    int NetDrive = 0;                                // NETDRIVE
    QString DataPath;                                // PASNAME
    QString LocalPath;                               // the folder in which the data set is opened on this machine
    int DataKbn = 0;                                 // DATATYPE
    int CodeKbn = 0;                                 // CODETYPE
    int DataLock = 0;                                // DATALOCK
    int KyoyuLock = 0;                               // KYOYULOCK
    int Tanto = 0;                                   // TANTOU
    int VerMajor = 0, VerMinor = 0, VerRevision = 0; // VER_MAJOR, VER_MINOR1, VER_MINOR2
    QString VerText;                                 // VER_TEXT
    int UpdateLock = 0;                              // UPDATE_LOCK
    std::uint8_t GassanDataKbn = 0;                  // GASSAN
    QString Display_DataListName;
    TBrDBStatus Data_Status = brdbOK; // DATA_STATUS
    QString Yobi1, Yobi2, Yobi3;      // YOBI1 to YOBI3
    int TempKey = 0;
    QString TempWords;
    TBrCloudShare CloudShare = brcsUnUse; // CLOUD
    int ReadOnly = 0;                     // READ_ONLY
};
using PDataListRec = TDataListRec*;
using TDataListArray = std::vector<TDataListRec>;

// One data set of a data list with the child data sets of a consolidated data set:
// ChildData is kept exactly ChildDataCnt long.
struct TDataSentakuRec {
    TDataListRec Data;    // the main row
    int ChildDataCnt = 0; // number of children
    TDataListArray ChildData;
};
using PDataSentakuRec = TDataSentakuRec*;
using TDataSentakuRecArray = std::vector<TDataSentakuRec>;
