#pragma once

// The test side of the data-exchange stand-in (tools/exchange_standin.py): makes its
// certificates, starts it on ephemeral loopback ports, drives it through its control port
// and stops it by its process id. Header only, for the test programs of any folder.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <signal.h>
#include <sys/types.h>

namespace standin {

inline QString python()
{
    // The distribution's interpreter carries the FTP server library.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

inline QString script()
{
    QString src = QString::fromLocal8Bit(qgetenv("VELMAR_SOURCE_DIR"));
    return src + QStringLiteral("/tools/exchange_standin.py");
}

// Writes ca.pem, server.pem and server.key into ADir: a CA of its own and a server
// certificate for the names (DNS names and addresses, comma-separated).
inline bool makeCertificates(const QString& ADir, const QString& ANames = QStringLiteral("localhost"),
                             const QString& ACaName = QStringLiteral("Velmar Test CA"))
{
    return QProcess::execute(python(), {script(), QStringLiteral("make-certs"), QStringLiteral("--dir"), ADir,
                                        QStringLiteral("--names"), ANames, QStringLiteral("--ca-name"), ACaName}) == 0;
}

class ExchangeStandIn {
public:
    // The longest the tests wait for the stand-in to start, answer or end: the patience of
    // the tests (testkit/Patience.h), for a machine under heavy load. Each wait ends as soon
    // as what it waits for has happened.
    static constexpr int kPatienceMs = 120000;

    ExchangeStandIn() = default;
    ~ExchangeStandIn() { stop(); }
    ExchangeStandIn(const ExchangeStandIn&) = delete;
    ExchangeStandIn& operator=(const ExchangeStandIn&) = delete;

    // Starts it with the certificate of ACertDir; false when it did not come up. It ends
    // on its own after AMaxSeconds, or when the process AParentPid (default: this test
    // program) has ended.
    bool start(const QString& ACertDir, const QString& AStateDir, bool AFtp = true, int AMaxSeconds = 600,
               qint64 AParentPid = 0)
    {
        QStringList args{script(),
                         QStringLiteral("serve"),
                         QStringLiteral("--cert"),
                         ACertDir + QStringLiteral("/server.pem"),
                         QStringLiteral("--key"),
                         ACertDir + QStringLiteral("/server.key"),
                         QStringLiteral("--state-dir"),
                         AStateDir,
                         QStringLiteral("--parent-pid"),
                         QString::number(AParentPid ? AParentPid : QCoreApplication::applicationPid()),
                         QStringLiteral("--max-seconds"),
                         QString::number(AMaxSeconds)};
        if (!AFtp)
            args << QStringLiteral("--no-ftp");
        if (m_oldTls)
            args << QStringLiteral("--old-tls");
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(python(), args);
        if (!m_process.waitForStarted(kPatienceMs))
            return false;
        QByteArray line;
        while (!line.contains('\n')) {
            if (!m_process.waitForReadyRead(kPatienceMs))
                return false;
            line += m_process.readAllStandardOutput();
        }
        // READY tls=<port> ftp=<port> control=<port>
        for (const QByteArray& part : line.trimmed().split(' ')) {
            if (part.startsWith("tls="))
                m_tlsPort = part.mid(4).toInt();
            else if (part.startsWith("ftp="))
                m_ftpPort = part.mid(4).toInt();
            else if (part.startsWith("control="))
                m_controlPort = part.mid(8).toInt();
        }
        m_control.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_controlPort));
        return m_tlsPort > 0 && m_control.waitForConnected(kPatienceMs);
    }

    // Asks it to quit, and ends it by its process id when it does not.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        if (m_control.state() == QAbstractSocket::ConnectedState)
            command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("quit")}});
        m_control.abort();
        if (!m_process.waitForFinished(3000)) {
            const qint64 pid = m_process.processId();
            if (pid > 0)
                ::kill(pid_t(pid), SIGTERM);
            if (!m_process.waitForFinished(3000) && pid > 0) {
                ::kill(pid_t(pid), SIGKILL);
                m_process.waitForFinished(kPatienceMs);
            }
        }
    }

    // The next start speaks only TLS 1.0 and 1.1.
    void setOldTls(bool AOn) { m_oldTls = AOn; }
    // Whether it has ended within AMsecs.
    bool waitForExit(int AMsecs)
    {
        return m_process.waitForFinished(AMsecs) || m_process.state() == QProcess::NotRunning;
    }

    int tlsPort() const { return m_tlsPort; }
    int ftpPort() const { return m_ftpPort; }
    qint64 pid() const { return m_process.processId(); }

    QJsonObject command(const QJsonObject& ACommand)
    {
        m_control.write(QJsonDocument(ACommand).toJson(QJsonDocument::Compact) + "\n");
        m_control.waitForBytesWritten(kPatienceMs);
        QByteArray answer;
        while (!answer.contains('\n')) {
            if (!m_control.waitForReadyRead(kPatienceMs))
                return {};
            answer += m_control.readAll();
        }
        return QJsonDocument::fromJson(answer).object();
    }

    void account(const QString& AId, const QString& AFtpPassword, const QStringList& ASerials = {})
    {
        command({{QStringLiteral("cmd"), QStringLiteral("account")},
                 {QStringLiteral("id"), AId},
                 {QStringLiteral("ftp_password"), AFtpPassword},
                 {QStringLiteral("serials"), QJsonArray::fromStringList(ASerials)}});
    }
    // AFields: name, data_name, year, start, end, up, password, version, down, share, op, pc.
    QJsonObject folder(const QString& AId, const QString& AKind, int ANumber, QJsonObject AFields = {})
    {
        AFields[QStringLiteral("cmd")] = QStringLiteral("folder");
        AFields[QStringLiteral("id")] = AId;
        AFields[QStringLiteral("kind")] = AKind;
        AFields[QStringLiteral("n")] = ANumber;
        return command(AFields).value(QStringLiteral("folder")).toObject();
    }
    QJsonObject state(const QString& AId, const QString& AKind, int ANumber)
    {
        return command({{QStringLiteral("cmd"), QStringLiteral("state")},
                        {QStringLiteral("id"), AId},
                        {QStringLiteral("kind"), AKind},
                        {QStringLiteral("n"), ANumber}})
            .value(QStringLiteral("folder"))
            .toObject();
    }
    // The next request meets this fault: mode code (code), cut (after), reset (after),
    // nolf, longline (bytes), stall (seconds), close, raw (reply, Base64).
    void fault(QJsonObject AFault)
    {
        AFault[QStringLiteral("cmd")] = QStringLiteral("fault");
        command(AFault);
    }
    // The next request is answered with exactly these bytes.
    void rawReply(const QByteArray& AReply)
    {
        fault({{QStringLiteral("mode"), QStringLiteral("raw")},
               {QStringLiteral("reply"), QString::fromLatin1(AReply.toBase64())}});
    }
    void clock(const QString& ANow)
    {
        command({{QStringLiteral("cmd"), QStringLiteral("clock")}, {QStringLiteral("now"), ANow}});
    }
    QList<QByteArray> requests()
    {
        QList<QByteArray> out;
        const QJsonArray a =
            command({{QStringLiteral("cmd"), QStringLiteral("requests")}}).value(QStringLiteral("requests")).toArray();
        for (const QJsonValue& v : a)
            out << QByteArray::fromBase64(v.toString().toLatin1());
        return out;
    }
    int count()
    {
        return command({{QStringLiteral("cmd"), QStringLiteral("count")}}).value(QStringLiteral("count")).toInt(-1);
    }
    void resetRequests() { command({{QStringLiteral("cmd"), QStringLiteral("reset_requests")}}); }
    void truncateNextUpload(int ASize)
    {
        command({{QStringLiteral("cmd"), QStringLiteral("ftp_truncate")}, {QStringLiteral("size"), ASize}});
    }
    // The next FTP transfer breaks after its first data: "cut" closes that session and the
    // server goes on, "kill" ends the whole stand-in (service and FTP side) at once.
    void breakNextTransfer(const QString& AMode)
    {
        command({{QStringLiteral("cmd"), QStringLiteral("ftp_break")}, {QStringLiteral("mode"), AMode}});
    }
    // The FTP side stops taking anything from anyone at a point of the next upload, as if the
    // program that uploads had died there: "STOR" in the middle of the store's data, "after
    // STOR" once a store completed, "after RNTO <name>" once a rename to <name> completed.
    void haltFtpAt(const QString& APoint)
    {
        command({{QStringLiteral("cmd"), QStringLiteral("ftp_halt")}, {QStringLiteral("at"), APoint}});
    }
    void resumeFtp() { command({{QStringLiteral("cmd"), QStringLiteral("ftp_resume")}}); }
    // Folder ANumber's file AName becomes what an upload killed half-way leaves: the
    // complete file parked as AName + "bak", and its first ASize bytes under AName.
    bool leavePartialUpload(const QString& AId, int ANumber, const QString& AName, int ASize)
    {
        return command({{QStringLiteral("cmd"), QStringLiteral("ftp_partial")},
                        {QStringLiteral("id"), AId},
                        {QStringLiteral("n"), ANumber},
                        {QStringLiteral("name"), AName},
                        {QStringLiteral("size"), ASize}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    // Folder ANumber's package AName rewritten as other zip writers write it: one WinZip AES
    // entry in the AE-2 form with 0 in its CRC fields, deflated or stored. False when
    // APassword does not open it.
    bool repackAsOtherWriter(const QString& AId, int ANumber, const QString& AName, const QString& APassword,
                             bool ADeflate = true)
    {
        return command({{QStringLiteral("cmd"), QStringLiteral("ftp_repack")},
                        {QStringLiteral("id"), AId},
                        {QStringLiteral("n"), ANumber},
                        {QStringLiteral("name"), AName},
                        {QStringLiteral("password"), APassword},
                        {QStringLiteral("method"), ADeflate ? QStringLiteral("deflate") : QStringLiteral("store")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    QStringList ftpFiles(const QString& AId)
    {
        QStringList out;
        const QJsonArray a =
            command({{QStringLiteral("cmd"), QStringLiteral("ftp_files")}, {QStringLiteral("id"), AId}})
                .value(QStringLiteral("files"))
                .toArray();
        for (const QJsonValue& v : a)
            out << v.toString();
        return out;
    }

private:
    QProcess m_process;
    QTcpSocket m_control;
    int m_tlsPort = 0;
    int m_ftpPort = 0;
    int m_controlPort = 0;
    bool m_oldTls = false;
};

} // namespace standin
