#pragma once

#include <QList>
#include <QString>

// The Japanese text of a database error code, as the error logs and the error dialog
// show it: full-width parentheses around the text. 335544788 has its text only with the
// SQL code -901 and 336330817 only with -902. Every code without a text (among them
// 335544721, the lost network connection) gives a single space " ".
QString fnFbErrorText(int AIBErrorCode, int ASqlCode);

// The codes that have a text, in ascending order.
QList<int> fnFbErrorTextCodes();
