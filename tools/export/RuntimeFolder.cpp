// A runtime folder of the program's own when the session has none it can use.
#include "tools/export/RuntimeFolder.h"

#include "common/FileOperations.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace exporttool {

// Keeps the session's folder when it passes usable(); otherwise it makes a private folder and
// points XDG_RUNTIME_DIR at it.
RuntimeFolder::RuntimeFolder()
{
    // Here m_folder stays empty, so the destructor removes nothing.
    if (usable(qEnvironmentVariable("XDG_RUNTIME_DIR")))
        return;
    std::string pattern = QDir::tempPath().toStdString() + "/velmar-export-XXXXXX";
    // mkdtemp replaces the six X's in place and makes the folder with mode 0700, which usable()
    // asks for. On failure XDG_RUNTIME_DIR is left as it was.
    if (::mkdtemp(pattern.data())) {
        m_folder = QString::fromStdString(pattern);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder));
    }
}

RuntimeFolder::~RuntimeFolder()
{
    if (!m_folder.isEmpty())
        fnRemoveTreeOnOneDevice(m_folder);
}

bool RuntimeFolder::usable(const QString& folder)
{
    struct stat st {};
    // A folder owned by another user, or open to group or others, fails.
    return !folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
}

} // namespace exporttool
