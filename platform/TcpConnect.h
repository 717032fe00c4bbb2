#pragma once

// A TCP connection made within a deadline, on a non-blocking socket: the TLS line client's
// connection, and the test whether a server's port answers at all.

#include <QString>

#include <chrono>

namespace platform {

struct TcpConnection {
    int fd = -1;          // the connected socket (non-blocking, closed on exec); -1: none
    bool resolved = true; // false: the host has no address (the reason in `error`)
    QString error;        // why there is none: the system's text, or "connect time-out"
};

// Tries each address of host in turn until one connects or the deadline passes.
TcpConnection connectTcp(const QString& host, int port, std::chrono::steady_clock::time_point deadline);

// Whether a connection to host:port is made within timeoutMs; it is closed at once.
bool tcpPortAnswers(const QString& host, int port, int timeoutMs);

} // namespace platform
