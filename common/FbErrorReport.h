#pragma once

// The reporting of database errors to the operator and to the error logs.
#include "common/MsgDlgTypes.h"

#include <QString>

namespace fb {
class Error;
}

// The one reporter of database errors. Every database exception of the common library,
// the data module, the master lists, the base form, the log-on, data-set management and
// communication comes here with a tag naming the failing operation ("TDM.fnAccDatConnected",
// "TUserList.InsertUser", a table name, a short phrase).
//
// The error logs, in code page 932, each line ended by CR LF:
// - `LOG`/ErrFbAccess.log, appended to: two lines per reported error;
// - `LOG`/ErrFbAccess.txt, replaced: the same two lines of the last error.
//   Line 1: time "YYYY/MM/DD hh:nn:ss", PCNAME, OPCODE, "Serial=" SERIAL, "AppVer="
//   AppVersion, "DBName=" SERVERNAME ":" the data set's database name, "DataVer="
//   DataVersionText, separated by commas.
//   Line 2: "Error=<tag> [<error code>] (<SQL code>) <code's text>,<engine's message>".
//   A message of several lines keeps its line breaks (as CR LF).

// Reports a database error: writes both logs, then, when the connection to the database
// is lost (335544721, or any error after which the connection cannot be used any more:
// Linux clients report a stopped server as 335544726) or the engine reports an internal
// consistency failure (335544333), sets AppTerminating, shows the network-loss or
// consistency text in place of AMessage and ends the application; otherwise shows
// AMessage with the error's details (nothing when AMessage is empty). Once
// AppTerminating is set, every report does nothing. Never raises: a log that cannot be
// written is skipped (with a warning on the program's error output) and the report goes
// on. AReconnect tells an ordinary operation (true) from a connection routine of the data
// module (false); a lost connection ends the application either way.
void pcFbErrorReport(const fb::Error& E, const QString& ATag, const QString& AMessage, bool AReconnect);

// The operator's words for the engine's common failures, which the report adds on the line
// after the caller's message: a column or table the data set does not have (its structure
// is not the one this program expects), a data set that another program has open, a full
// disk, a database file that is no database. Empty for any other error.
QString fnEngineFailureWords(const fb::Error& E);

// Shows a message dialog of kind ADlgType with only an OK button: AMessage, followed, when
// ADetail is not empty, by CR, CR, "[詳細情報]", CR and ADetail. Nothing when both are
// empty. The failure paths of the system pass the error kind and, for an exception that
// is not a database error, its message as the detail.
void pcShowErrorDetail(const QString& AMessage, const QString& ADetail, TMsgDlgType ADlgType = TMsgDlgType::mtError);

// The older database-error dialog: shows AText, the error and SQL codes, the engine's
// message (unless AHideMessage) and the code's text in an error dialog, and files the
// same lines with the program's version, the serial, the server, the data set's database,
// the time, the computer and the operator in `ROOT`/FB_ERROR.TXT (replaced) and
// `ROOT`/FB_ERROR.LOG (appended), code page 932 with CR LF.
void pcFbErrorDialog(const fb::Error& E, const QString& AText, bool AHideMessage);
