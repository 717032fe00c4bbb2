#pragma once

// The connection sections of the local connection file ("LOCAL", "SERVER", "SBC") as the
// log-on reads them.

#include <QString>

// The password a connection section holds when it names none.
extern const QString lomvat;

// The section of a connection kind: 0 "LOCAL", 1 "SERVER", any other "SBC".
QString fnConnectionIniSection(int AConType);

// The connection section of the kind (LOCAL 0, SERVER 1, SBC 2) of SystemDef.APPINI into
// SystemDef: the host, the system folder, the user and the password (a missing file or
// value gives the defaults). Always true.
bool fnReadConnectionIni(int AConType);
