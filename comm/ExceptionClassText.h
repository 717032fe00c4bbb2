#pragma once

// The failure of an exception as the operator reads it: one readable Japanese name for each
// kind of failure that reaches the communication screens, in place of a compiler's class
// name, and the messages that put it between a heading and the failure's own text.

#include <QString>

#include <exception>

// The readable name of the kind of failure AError is ("通信エラー", "FTP転送エラー",
// "データベースエラー", …; "実行時エラー" for a kind not named here).
QString exceptionClassText(const std::exception& AError);

// AHeading, the readable name, " error , with message : " and the failure's own text.
QString exceptionMessage(const QString& AHeading, const std::exception& AError);
