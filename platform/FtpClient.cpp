// The FTP client on libcurl. One easy handle is kept for the object's life, so that the
// control connection made by connect() serves every later call; each call sets its options
// again after a reset (which keeps the live connection).

#include "platform/FtpClient.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

// curl_global_init has to run before the first easy handle exists; call_once makes every
// constructor call share one initialisation per process.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t readFromFile(char* ABuffer, size_t ASize, size_t ACount, void* AUser)
{
    const qint64 n = static_cast<QFile*>(AUser)->read(ABuffer, qint64(ASize * ACount));
    // A read error aborts the upload through CURL_READFUNC_ABORT; a count of 0 at the end of the
    // file ends it normally.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t writeToFile(char* AData, size_t ASize, size_t ACount, void* AUser)
{
    const qint64 n = static_cast<QFile*>(AUser)->write(AData, qint64(ASize * ACount));
    // Returning anything other than the count offered, here 0 on a write error, makes libcurl stop
    // with a write error, which check() raises.
    return n < 0 ? 0 : size_t(n);
}

// Discards what a command without a transfer would print.
size_t discard(char*, size_t ASize, size_t ACount, void*) { return ASize * ACount; }

// A path part of the URL: every character that is not unreserved percent-encoded.
QString escapedPart(const QString& APart) { return QString::fromLatin1(QUrl::toPercentEncoding(APart)); }

} // namespace

// Held on the heap so that the error buffer keeps one address while the handle writes into it. The
// POSTQUOTE list is used by libcurl in place rather than copied, so it lives here until the next
// quote or until destruction.
struct FtpClient::Session {
    CURL* handle = nullptr;
    curl_slist* commands = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Session()
    {
        if (commands)
            curl_slist_free_all(commands);
        if (handle)
            curl_easy_cleanup(handle);
    }
};

FtpClient::FtpClient(FtpSettings ASettings) : m_settings(std::move(ASettings)) { initCurlOnce(); }

FtpClient::~FtpClient() { disconnect(); }

QString FtpClient::url(const QString& AName) const
{
    // "%2F" makes the folder absolute: with the single-CWD method libcurl changes straight
    // into "/03" instead of walking from the login folder.
    QString u = QStringLiteral("ftp://%1:%2/").arg(m_settings.Host).arg(m_settings.Port);
    const QStringList parts = m_dir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty()) {
        QStringList escaped;
        for (const QString& p : parts)
            escaped << escapedPart(p);
        u += QStringLiteral("%2F") + escaped.join(QLatin1Char('/')) + QLatin1Char('/');
    }
    return u + escapedPart(AName);
}

namespace {

void check(CURLcode ACode, const char* AError, const QString& AWhat)
{
    if (ACode == CURLE_OK)
        return;
    // The error buffer is preferred for its more specific text; curl_easy_strerror is used when it
    // stayed empty, which is why each call clears the buffer before performing.
    const QString detail =
        AError && *AError ? QString::fromLocal8Bit(AError) : QString::fromLatin1(curl_easy_strerror(ACode));
    throw FtpError(AWhat + QStringLiteral(": ") + detail);
}

// The options every call starts from.
void setCommon(CURL* C, const FtpSettings& S, char* AError)
{
    curl_easy_setopt(C, CURLOPT_NOSIGNAL, 1L);
    // curl_easy_reset clears every option, so the error buffer is set again on each call. libcurl
    // copies string options, so the temporary UTF-8 buffers may go away right after each call.
    curl_easy_setopt(C, CURLOPT_ERRORBUFFER, AError);
    curl_easy_setopt(C, CURLOPT_USERNAME, S.User.toUtf8().constData());
    curl_easy_setopt(C, CURLOPT_PASSWORD, S.Password.toUtf8().constData());
    curl_easy_setopt(C, CURLOPT_CONNECTTIMEOUT, long(S.ConnectTimeout));
    curl_easy_setopt(C, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(S.StallTimeout));
    // Together with LOW_SPEED_TIME, a transfer under one byte a second for StallTimeout seconds
    // fails.
    curl_easy_setopt(C, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(C, CURLOPT_LOW_SPEED_TIME, long(S.StallTimeout));
    // Passive (PASV), binary, plain: what the service's FTP side offers.
    curl_easy_setopt(C, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(C, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(C, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    curl_easy_setopt(C, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // A missing folder fails the request instead of being created.
    curl_easy_setopt(C, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(C, CURLOPT_PROTOCOLS_STR, "ftp");
    // Anything a body-less request returns is dropped; get() replaces this with writeToFile.
    curl_easy_setopt(C, CURLOPT_WRITEFUNCTION, discard);
}

} // namespace

void FtpClient::connect()
{
    // Any earlier session is ended first, so a second connect opens a fresh connection;
    // m_connected turns true only after the login request succeeds.
    disconnect();
    m_session = std::make_unique<Session>();
    m_session->handle = curl_easy_init();
    if (!m_session->handle)
        throw FtpError(QStringLiteral("the FTP library could not be started"));
    m_dir = QStringLiteral("/");
    CURL* c = m_session->handle;
    setCommon(c, m_settings, m_session->error);
    // The folder itself without a listing: login and nothing more.
    curl_easy_setopt(c, CURLOPT_URL, url(QString()).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    check(curl_easy_perform(c), m_session->error, QStringLiteral("connect to %1").arg(m_settings.Host));
    m_connected = true;
}

void FtpClient::changeDir(const QString& ADir)
{
    if (!m_session)
        throw FtpError(QStringLiteral("not connected"));
    const QString before = m_dir;
    // m_dir is set first because url() reads it; on failure the previous folder is restored, so
    // later calls still address one that worked.
    m_dir = ADir;
    CURL* c = m_session->handle;
    curl_easy_reset(c);
    m_session->error[0] = '\0';
    setCommon(c, m_settings, m_session->error);
    curl_easy_setopt(c, CURLOPT_URL, url(QString()).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK)
        m_dir = before;
    check(r, m_session->error, QStringLiteral("change to %1").arg(ADir));
}

qint64 FtpClient::size(const QString& AName)
{
    if (!m_session)
        throw FtpError(QStringLiteral("not connected"));
    CURL* c = m_session->handle;
    curl_easy_reset(c);
    m_session->error[0] = '\0';
    setCommon(c, m_settings, m_session->error);
    curl_easy_setopt(c, CURLOPT_URL, url(AName).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(c);
    // A missing file answers -1 instead of raising; any other failure raises.
    if (r == CURLE_REMOTE_FILE_NOT_FOUND || r == CURLE_FTP_COULDNT_RETR_FILE)
        return -1;
    check(r, m_session->error, QStringLiteral("size of %1").arg(AName));
    curl_off_t length = -1;
    // The length libcurl learned without a body stays -1 when the server reported none.
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return qint64(length);
}

void FtpClient::quote(const QStringList& ACommands)
{
    if (!m_session)
        throw FtpError(QStringLiteral("not connected"));
    CURL* c = m_session->handle;
    curl_easy_reset(c);
    m_session->error[0] = '\0';
    setCommon(c, m_settings, m_session->error);
    // The previous list is freed before the new one is built; the joined commands become the error
    // text, for example "DELE /03/a".
    if (m_session->commands) {
        curl_slist_free_all(m_session->commands);
        m_session->commands = nullptr;
    }
    for (const QString& cmd : ACommands)
        m_session->commands = curl_slist_append(m_session->commands, cmd.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_URL, url(QString()).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, m_session->commands);
    check(curl_easy_perform(c), m_session->error, ACommands.join(QStringLiteral(", ")));
}

namespace {

QString absolute(const QString& ADir, const QString& AName)
{
    // An unescaped path for raw FTP commands: "/03" and "a" give "/03/a", "/" and "a" give "/a".
    QString d = ADir;
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d + AName;
}

} // namespace

void FtpClient::rename(const QString& AFrom, const QString& ATo)
{
    // Both commands go in one list, so they are sent in this order after a single request.
    quote({QStringLiteral("RNFR ") + absolute(m_dir, AFrom), QStringLiteral("RNTO ") + absolute(m_dir, ATo)});
}

void FtpClient::remove(const QString& AName) { quote({QStringLiteral("DELE ") + absolute(m_dir, AName)}); }

void FtpClient::put(const QString& ALocal, const QString& AName)
{
    if (!m_session)
        throw FtpError(QStringLiteral("not connected"));
    QFile file(ALocal);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(QStringLiteral("cannot read %1").arg(ALocal));
    CURL* c = m_session->handle;
    curl_easy_reset(c);
    m_session->error[0] = '\0';
    setCommon(c, m_settings, m_session->error);
    curl_easy_setopt(c, CURLOPT_URL, url(AName).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // APPEND 0 stores rather than appends; INFILESIZE gives the server the size ahead of time.
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    const CURLcode r = curl_easy_perform(c);
    // The file is closed before check() may raise.
    file.close();
    check(r, m_session->error, QStringLiteral("store %1").arg(AName));
}

qint64 FtpClient::get(const QString& AName, const QString& ALocal)
{
    if (!m_session)
        throw FtpError(QStringLiteral("not connected"));
    QFile file(ALocal);
    // The local file is truncated before the transfer, so a failed retrieve can leave it empty or
    // partly written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FtpError(QStringLiteral("cannot write %1").arg(ALocal));
    CURL* c = m_session->handle;
    curl_easy_reset(c);
    m_session->error[0] = '\0';
    setCommon(c, m_settings, m_session->error);
    curl_easy_setopt(c, CURLOPT_URL, url(AName).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &file);
    const CURLcode r = curl_easy_perform(c);
    // The size is read before closing and is returned only when the transfer succeeded.
    const qint64 written = file.size();
    file.close();
    check(r, m_session->error, QStringLiteral("retrieve %1").arg(AName));
    return written;
}

void FtpClient::disconnect()
{
    // Cleaning the handle up says QUIT on a live connection and closes it.
    m_session.reset();
    m_connected = false;
}

} // namespace platform
