// Replaced files let go by a thread of their own.
#include "platform/ReplacedFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One thread for the whole program, started with the first file handed over; it closes the
// files in the order they come and is joined, with every file closed, at the program's end.
class Releaser {
public:
    ~Releaser()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // `fd` closed, its cached pages dropped first when `dropCache`.
    void release(int fd, bool dropCache)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            m_waiting.push_back({fd, dropCache});
        }
        m_changed.notify_all();
    }

    void waitForAll()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.empty() && !m_closing; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            const Job job = m_waiting.front();
            m_waiting.pop_front();
            m_closing = true;
            lock.unlock();
            if (job.dropCache)
                ::posix_fadvise(job.fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(job.fd);
            lock.lock();
            m_closing = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    struct Job {
        int fd;
        bool dropCache;
    };
    std::deque<Job> m_waiting;
    bool m_closing = false;
    bool m_stopping = false;
    std::thread m_thread;
};

Releaser& releaser()
{
    static Releaser r;
    return r;
}

} // namespace

ReplacedFile::ReplacedFile(const QString& path)
{
    const QByteArray name = path.toLocal8Bit();
    // Not blocking: a pipe at the path would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ReplacedFile::~ReplacedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ReplacedFile::releaseInBackground()
{
    if (m_fd < 0)
        return;
    // Made before the file is handed over, so that the program's end, which destroys it,
    // comes after every use.
    Releaser& r = releaser();
    r.release(m_fd, false);
    m_fd = -1;
}

void ReplacedFile::dropCacheInBackground()
{
    if (m_fd < 0)
        return;
    // A descriptor of its own: the file stays held here until it is replaced.
    const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0)
        releaser().release(copy, true);
}

void waitForReleasedFiles() { releaser().waitForAll(); }

} // namespace platform
