#pragma once

#include "platform/MessageSink.h"

#include <QString>

// A short message whose comma-separated items are shown one a line, as the file
// operations and the ledger tell a refusal or a database error: "a,b" shows "a" and "b"
// on lines of their own, each followed by a carriage return. A "//" and everything after
// it are left out (fnSplitFields); an empty text shows one empty line. At most 51 lines:
// the 51st carries the rest of the text with its commas, so nothing of a long text is
// lost. The dialog has one OK button.
void pcShowMessageLines(const QString& AText, platform::MessageKind ADlgType);
