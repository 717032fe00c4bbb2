#pragma once

#include <QString>

namespace platform {

// Named mutexes between processes. A name stands for a lock file
// "<runtime folder>/<name>.lock" ($XDG_RUNTIME_DIR, else a folder of the user's own,
// "velmar-<uid>" in the temporary folder); a mutex "exists" while some process holds an
// exclusive lock on its file. The lock goes with the process, so a crashed holder never
// leaves a stale mutex behind, and a leftover file that no process holds (even one that
// cannot be opened) never counts as held.
class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex() { release(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // True when another process (or another object of this one) holds the mutex.
    static bool exists(const QString& name);
    // Takes the mutex and holds it until release() or destruction. False when it is
    // already held; OsError when no lock file can be opened or made in its place.
    bool create(const QString& name);
    void release();
    bool held() const { return m_fd >= 0; }

    static QString lockPath(const QString& name);

private:
    int m_fd = -1;
};

} // namespace platform
