#pragma once

// The error raised when the operating system refuses something.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>

namespace platform {

// The error the platform layers raise when the operating system refuses something (a file
// that cannot be opened, a folder that cannot be created, a drive without its universal
// name). The text names what was attempted and the system's reason.
class OsError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"システムエラー"); }
    OsError(const QString& message, const QString& path = {}, int code = 0);

    const QString& message() const { return m_message; }
    const QString& path() const { return m_path; }
    // errno when the system gave one, else 0.
    int code() const { return m_code; }

    // "Cannot open file "<path>". <reason>" as the platform's file streams word it.
    static OsError openFailed(const QString& path, const QString& reason);

private:
    QString m_message;
    QString m_path;
    int m_code;
};

} // namespace platform
