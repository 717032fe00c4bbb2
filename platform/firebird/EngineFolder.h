#pragma once

// The embedded engine's folders: its settings folder and the folder of its temporary files.

#include <QString>

namespace fb {

// The embedded engine reads its settings, among them plugins.conf (which names the folders
// of engine plugins such as the module of the server file procedures), from the folder in
// the environment variable FIREBIRD. The build makes such a folder, "firebird", beside the
// folders of its programs (<build>/app, <build>/tools, <build>/<library> for the tests).

// The engine folder for the program at `programPath`: "<its folder>/../firebird" when that
// holds a plugins.conf, else empty.
QString engineFolderFor(const QString& programPath);

// Sets FIREBIRD to the running program's engine folder unless FIREBIRD is set already or
// there is no such folder, and FIREBIRD_TMP (where the engine writes its sort files) to the
// program's own temporary folder, made private (platform::programTempFolder). The database
// layer calls it before it first loads the client library, which reads both once.
void useEngineFolder();

} // namespace fb
