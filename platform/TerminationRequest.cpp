#include "platform/TerminationRequest.h"

#include "platform/firebird/Api.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

namespace platform {

namespace {

// The write end of the pipe that carries a signal into the event loop (a signal handler
// may do no more than write to it).
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_requested = 0;
std::function<void()> g_onRequest;

extern "C" void onSignal(int)
{
    g_requested = 1;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// The database client answers SIGINT and SIGTERM by shutting every attachment down and
// ending the process itself. The program's own orderly end needs its attachments (the
// log-on record is deleted, the data set loses its in-use mark), so the client's
// reaction is refused; the request reaches the program through the pipe instead.
int refuseShutdownOnSignal(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0; // non-zero: no shutdown
}

} // namespace

void installTerminationRequests(std::function<void()> onRequest)
{
    g_onRequest = std::move(onRequest);
    if (g_pipe[0] >= 0)
        return;
    fb::detail::master(); // the client library is set up before it is first told anything
    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[64];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        if (g_onRequest)
            g_onRequest();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &sa, nullptr);
}

bool terminationRequested() { return g_requested != 0; }

} // namespace platform
