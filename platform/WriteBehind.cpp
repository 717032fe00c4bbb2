// A file's written stretches handed to the disk as they fill.
#include "platform/WriteBehind.h"

#include <fcntl.h>

namespace platform {

void WriteBehind::written(int fd, qint64 bytes)
{
    m_written += bytes;
    if (fd < 0 || m_written - m_started < m_stretch)
        return;
    // The writing is started, not waited for.
    ::sync_file_range(fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
    m_started = m_written;
}

} // namespace platform
