#pragma once

#include <QString>

namespace platform {

// The window of the application that started this program, known by its number.
// Each request goes as one line to the local socket "<runtime folder>/velmar-caller-<n>"
// ($XDG_RUNTIME_DIR, else /tmp): "disable", "enable", "front" or
// "post MESSAGE WPARAM LPARAM". A caller that does not listen is not an error: the
// requests are then simply not delivered (the result says so).
class CallerWindow {
public:
    explicit CallerWindow(qint64 handle = 0) : m_handle(handle) {}
    qint64 handle() const { return m_handle; }

    bool enable(bool on);
    bool bringToFront();
    bool postMessage(qint64 message, qint64 wParam, qint64 lParam);

    static QString socketPath(qint64 handle);

private:
    bool send(const QByteArray& line);
    qint64 m_handle;
};

} // namespace platform
