#pragma once

// A file's bytes handed to the disk while more are still being written, a stretch at a time,
// so that the sync at the file's end waits for its last stretch, not for the whole file.

#include <QtGlobal>

namespace platform {

class WriteBehind {
public:
    // A stretch of `stretchBytes` bytes is handed to the disk once it has been written.
    explicit WriteBehind(qint64 stretchBytes = qint64(4) << 20) : m_stretch(stretchBytes) {}

    // `bytes` more bytes were written at the end of the file open as `fd`. Nothing waits for
    // the disk here, and a system that does not take the request (a pipe, a file system
    // without it) changes nothing: the sync at the end writes whatever was not started.
    void written(int fd, qint64 bytes);

private:
    qint64 m_stretch;
    qint64 m_written = 0;
    qint64 m_started = 0; // the bytes before this are on their way to the disk
};

} // namespace platform
