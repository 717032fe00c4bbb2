#pragma once

// A file about to be replaced by a rename, held open from before it: once the rename has
// taken its name, its last close frees its cached pages and its blocks (for a file of a
// hundred megabytes, tens of milliseconds of the system's work). A thread of its own drops
// the pages from the cache while the new file is written and makes that close after the
// rename, beside the caller's next steps, instead of the rename doing it while the caller
// waits.

#include <QString>

namespace platform {

class ReplacedFile {
public:
    // The regular file at `path`, if there is one; nothing is held for a missing file or
    // any other kind (a folder, a device, a pipe, which is not waited for).
    explicit ReplacedFile(const QString& path);
    // A file not handed over is closed here, as any file is: its name still holds it.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    bool held() const { return m_fd >= 0; }

    // While the new file is written: the held file's pages are dropped from the system's
    // cache by the background thread (its bytes stay on the disk, its name and contents
    // stay as they are), so that the rename finds little of it left to free.
    void dropCacheInBackground();

    // After the replacement: the file is closed by the background thread.
    void releaseInBackground();

private:
    int m_fd = -1;
};

// Waits until every file handed over so far is closed. The program's end waits for them too.
void waitForReleasedFiles();

} // namespace platform
