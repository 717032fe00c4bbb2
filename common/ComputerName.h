#pragma once

#include <QString>

// The computer's name for logs and log-on records: in server-based mode (AppConType
// bratSBC) the user's name SystemDef.SYSUSER, or "ANONYMOUS" when that is empty;
// otherwise the host's short name in upper case, at most 15 characters (the form of a
// network computer name), or "PCNAME-ERROR" when it cannot be read.
QString fnGetPCName();
