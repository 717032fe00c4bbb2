#pragma once

// A plain FTP client for the package transfers of the data-exchange service: passive mode,
// binary transfers, absolute folders ("/03"), sizes of 64 bits, rename, delete, store and
// retrieve. One object keeps its control connection between the calls.

#include "platform/Error.h"
#include <QString>

#include <memory>
#include <stdexcept>

namespace platform {

// A failed FTP command or transfer, with the library's text.
class FtpError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"FTP転送エラー"); }
    explicit FtpError(const QString& AWhat) : platform::Error(AWhat) {}
};

struct FtpSettings {
    QString Host;
    int Port = 21;
    QString User;
    QString Password;
    int ConnectTimeout = 30; // seconds
    // A transfer slower than one byte a second for this long has failed.
    int StallTimeout = 60; // seconds
};

class FtpClient {
public:
    explicit FtpClient(FtpSettings ASettings);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    const FtpSettings& settings() const { return m_settings; }

    // Logs in. Raises FtpError.
    void connect();
    // Makes the absolute folder ADir ("/03") the current one. Raises FtpError.
    void changeDir(const QString& ADir);
    // The size of the file AName of the current folder; -1 when there is none.
    // Raises FtpError when the connection fails.
    qint64 size(const QString& AName);
    void rename(const QString& AFrom, const QString& ATo);
    void remove(const QString& AName);
    // Stores the local file ALocal as AName of the current folder (a new file, not
    // appended). Raises FtpError.
    void put(const QString& ALocal, const QString& AName);
    // Retrieves AName of the current folder into the local file ALocal (replaced); the
    // number of bytes written. Raises FtpError; the local file is closed on every path.
    qint64 get(const QString& AName, const QString& ALocal);
    // Says goodbye and closes the connection; never raises.
    void disconnect();
    bool connected() const { return m_connected; }

private:
    struct Session;
    QString url(const QString& AName) const;
    void quote(const QStringList& ACommands);

    FtpSettings m_settings;
    std::unique_ptr<Session> m_session;
    QString m_dir = QStringLiteral("/");
    bool m_connected = false;
};

} // namespace platform
