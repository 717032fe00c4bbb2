#pragma once

#include <QString>

// The application-information file "AppInfo.ini": product titles, folder and file names,
// registry key names, menu captions and service settings that the installation supplies
// beside the executable. The system only reads it, once at start, into AppInfo.
// The file may be in code page 932 or UTF-16 (or UTF-8) with a byte-order mark.
struct TAppInfoRec {
    QString OEM; // [Application] OEM, the main key; "HalvernData" names the firm's edition
    QString Since;
    QString ComRegKey; // [Application] RegKey
    QString TuqName;   // [Application] Tuq
    QString TuqAlias;
    int VerMajorDiff = 0, VerMinorDiff = 0, VerRevDiff = 0;
    QString VerTest;
    int RedidozoBlind = 0;
    QString CompanyName, CompanyZipCode, CompanyAddr, CompanyTEL, CompanyFAX, CompanyMail, CompanyURL; // [Company]
    QString AppName, AppTitle, AppTitle_CL, RegKey, HomeDir;                                           // [Zaimu]
    QString ShareDir, ServerDir, ServerTempDir;
    QString DataDefFile, DataFile, DataBackupFile, DataInitFile, DataIniFile;
    int DataListCnt = 120;
    QString RIdivoAppTitle, RIdivoDir, RIdivoWriteDirFmt;  // [RIdivo] AppTitle, DataDir, WriteDirFmt
    QString TolvarenAppTitle, TolvarenRegKey, TolvarenDir; // [Tolvaren] AppTitle, RegKey, HomeDir
    QString RedidozoAppTitle, RedidozoRegKey, RedidozoDataDir, RedidozoDataBackupFile;                    // [Redidozo]
    QString MenuDataCon, MenuDataCon01, MenuDataCon02, MenuDataCon03, MenuDataConTuq01, MenuDataConTuq02; // [Menu]
    QString WebTolvarenSerever;   // [Application] WebTolvarenServer
    QString VozidazSerever;       // [Application] VozidazServer
    bool VozidazMenuLimit = true; // [Menu] VozidazMenuLimit: false only for "false" in any letter case
    QString VostelClubSerever;    // [Application] VostelClubServer
};

extern TAppInfoRec AppInfo;

// Results of fnReadAppInfo.
inline constexpr int AppInfoRead = 1;
inline constexpr int AppInfoNotFound = 0;     // the file does not exist; the record is untouched
inline constexpr int AppInfoNoMainKey = -1;   // OEM missing or empty; the record holds the built-in defaults
inline constexpr int AppInfoUnreadable = -10; // the file cannot be read or decoded; the record is untouched

// Reads "AppInfo.ini" from the folder of aExeName (the executable's full path; the
// start-up passes QCoreApplication::applicationFilePath(), tests a path in a folder of
// their own) into aInfo. A key whose text is empty counts as missing: a text field then
// becomes empty, a number its default; a number that is not a number takes its default.
int fnReadAppInfo(const QString& aExeName, TAppInfoRec& aInfo);

// The path fnReadAppInfo reads: the folder of aExeName followed by "AppInfo.ini".
QString fnAppInfoFileName(const QString& aExeName);

// The record with the built-in defaults (what the reader leaves when the main key is
// missing).
TAppInfoRec fnAppInfoDefaults();

// The message with which the start-up stops for a result other than 1 (empty for 1):
// the file not found (0), its values not readable (-1), the file not readable (below -1).
QString fnAppInfoErrorText(int aResult);

// Tests: AppInfo back to its empty start state.
void resetAppInfo();
