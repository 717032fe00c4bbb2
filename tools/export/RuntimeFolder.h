#pragma once

// A runtime folder of the program's own when the session has none it can use.

#include <QString>

namespace exporttool {

// While it lives, XDG_RUNTIME_DIR names a folder this user alone may enter: the session's
// when it is one, else a folder made here in the temporary place, so that the libraries do
// not warn about it on standard error; the child processes inherit it. A folder made here
// is removed when it ends.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // A runtime folder the libraries take without a word: a folder of this user that only
    // this user may enter.
    static bool usable(const QString& folder);

private:
    QString m_folder;
};

} // namespace exporttool
