#pragma once

// Why a file or folder could not be written, created or replaced, in the words the operator
// reads: a full disk (and which folder's), a read-only drive or folder, a folder that is not
// there, no right to write. The system's own English text never stands alone in a message.
#include <QString>

#include <system_error>

// The reason for a failed write into APath (a file or a folder, in the stored or the local
// form) from the system's error number. With AErrno 0 the reason is found from the place
// itself (a missing folder, a read-only drive, a folder without the right to write), and a
// place that shows none of them gives the general reason.
QString fnFileFailureReason(const QString& APath, int AErrno = 0);
// The same from an error code of the standard library (its value is the error number).
QString fnFileFailureReason(const QString& APath, const std::error_code& AError);

// The reason, in the operator's words, that a database engine failed to write APath (a
// backup file, a restored database): the system's words in the engine's text (a full disk,
// a read-only drive, no right to write, a folder that is not there), else the place itself.
// Empty when neither shows a reason of the file system: the engine failed for another one.
QString fnEngineFailureReason(const QString& APath, const QString& AEngineText);

// "<what>\r<reason>", the two lines of a failure message.
QString fnFileFailureText(const QString& AWhat, const QString& APath, int AErrno = 0);
