#pragma once

#include "testkit/Patience.h"

#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

namespace testkit {

// Stands in for the application that starts the wizard: listens on the caller socket of
// a window number (platform::CallerWindow) on a thread of its own and records each line
// it receives, so it works while the test waits for a child process.
class FakeCaller {
public:
    explicit FakeCaller(qint64 handle);
    ~FakeCaller();
    FakeCaller(const FakeCaller&) = delete;
    FakeCaller& operator=(const FakeCaller&) = delete;

    qint64 handle() const { return m_handle; }
    QStringList lines() const;
    // Waits until `count` lines have arrived (at most `ms` milliseconds).
    bool waitForLines(int count, int ms = kPatienceMs) const;
    // The lines once every line sent before this call has arrived: a line of its own is
    // sent after them through the socket and waited for (the socket takes the senders in
    // turn), so that "no line came" is known, not guessed from a pause.
    QStringList settledLines();

private:
    void run();
    qint64 m_handle;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QStringList m_lines;
    std::thread m_thread;
};

} // namespace testkit
