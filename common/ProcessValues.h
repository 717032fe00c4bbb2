#pragma once

// The process-wide values of the shared module and its start-up.

#include "common/Enumerations.h"
#include "common/FormatSettings.h"

#include <QChar>
#include <QString>
#include <QStringConverter>
#include <QVariant>

#include <cstdint>
#include <functional>

// The process-wide values of the shared module: plain globals, zero or empty at load
// unless noted. Only the user-interface thread reads or writes them.

extern std::uint8_t AppModeKbn; // product mode of the shared code; 0 (accounting data) here
extern TBrAppType AppConType;   // connection kind in use
extern std::uint8_t SbcKind;    // server-based-computing product, index into SbcSolutionName
extern std::uint8_t EditionKbn; // the edition: 0 standard, 1 the firm's edition
extern bool AppTerminating;     // set by the database-error reporter when it ends the program
extern int FbPort;              // TCP port of the database server in every connection string (3051)
extern QString FbCharSet;       // character set of every connection ("UTF8")
extern QString DataVersionText; // data-version text of the error logs; nothing sets it
// The process format settings as fixed at start: used wherever text is converted to dates
// and numbers independently of the user's settings.
extern rtl::FormatSettings FixedFormatSettings;
// The encoding of text files written or read as UTF-8.
inline constexpr QStringConverter::Encoding Utf8Encoding = QStringConverter::Utf8;
// The byte-order mark looked for at the start of UTF-16 text.
inline constexpr QChar BomChar = QChar(0xFEFF);

// The shared module's start-up: the process format settings and FixedFormatSettings get
// the fixed formats ("yyyy/MM/dd", "yyyy年MM月dd日", "hh:nn", "hh:nn:ss", separators "/"
// and ":"), FbPort 3051 and FbCharSet "UTF8". The values already hold these at load; the
// start-up calls it once more before any other module starts.
void pcInitSharedModule();

// Tests: every value above back to its start value, and the program's seams
// (ProgramSeams.h) taken out.
void resetProcessValues();
