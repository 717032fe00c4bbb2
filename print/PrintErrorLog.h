#pragma once

// The print library's one error log, "Tarvello_Error.log": every operation of the library
// that catches an error appends one line here, as a rule "tag:message".

#include <QDateTime>
#include <QString>

#include <functional>

inline const QString kPrintErrorLogName = QStringLiteral("Tarvello_Error.log");

// Appends "yy/mm/dd hh:nn:ss  " and Text as one line (UTF-8, CR LF; line breaks inside Text
// become spaces). It goes to the Documents folder, else the home folder, else the temporary
// folder; when none of them takes it the line is dropped. It never raises an error and never
// shows a box: it is called from error handlers.
void WritePrintErrorLog(const QString& Text);

// The file the next line goes to (the first of the folders above that exists or can be made),
// empty when there is none.
QString PrintErrorLogPath();

// The clock of the log lines; tests pin it. An empty function restores the system clock.
void SetPrintErrorLogClock(std::function<QDateTime()> Clock);
