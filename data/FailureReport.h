#pragma once

#include <QString>

#include <exception>

// The one way the data module and the master lists report a failure of their own: a
// database error goes to the database-error reporter with the tag and the text, any
// other error to the error dialog with the text and the error's own message (a step of
// another part that is not installed shows its own text).
void pcReportFailure(const std::exception& AError, const QString& ATag, const QString& AText);
