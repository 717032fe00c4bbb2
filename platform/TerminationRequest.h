#pragma once

#include <functional>

namespace platform {

// Requests to end the program that arrive as signals: SIGTERM (the session ends or a
// caller stops the program), SIGHUP (its terminal goes) and SIGINT. Each request is
// handed to `onRequest` on the thread of the application's event loop, so the program
// ends its run the orderly way (close sequence, caller told) instead of vanishing; the
// database client's own reaction to SIGINT and SIGTERM (shut every attachment down, end
// the process) is refused for that.
// Install once, after the application object exists; a later call replaces the handler.
void installTerminationRequests(std::function<void()> onRequest);

// Whether a request has arrived since the installation (also one that the event loop has
// not yet handed on).
bool terminationRequested();

} // namespace platform
