#pragma once

// The message of a failure on the communication screens: a heading, then the failure's kind
// as the operator reads it (platform::kindText, never a compiler's class name) and its text.

#include <QString>

#include <exception>

// AHeading, the readable kind, " error , with message : " and the failure's own text with
// the context it gathered.
QString exceptionMessage(const QString& AHeading, const std::exception& AError);
