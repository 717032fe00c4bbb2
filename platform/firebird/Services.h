#pragma once

#include "platform/firebird/Error.h"
#include "platform/firebird/Handle.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Firebird {
class IService;
}

namespace fb {

// The engine's service manager: backup, restore, validation and the server's
// properties. An empty server name works in this process (the embedded engine, local
// files); "host/port" or "host" goes to a Firebird server, and file names are then
// paths on the server's machine.
class ServiceManager {
public:
    enum BackupOption : unsigned {
        IgnoreChecksums = 0x01,
        IgnoreLimbo = 0x02,
        MetadataOnly = 0x04,
        NoGarbageCollection = 0x08,
        OldMetadataDesc = 0x10,
        NonTransportable = 0x20,
        ConvertExtTables = 0x40,
    };
    enum RestoreOption : unsigned {
        DeactivateIndexes = 0x0100,
        NoShadow = 0x0200,
        NoValidityCheck = 0x0400,
        OneRelationAtATime = 0x0800,
        Replace = 0x1000,
        CreateNewDB = 0x2000,
        UseAllSpace = 0x4000,
    };
    enum ValidateOption : unsigned {
        ValidateDB = 0x01,
        SweepDB = 0x02,
        MendDB = 0x04,
        LimboTransactions = 0x08,
        CheckDB = 0x10,
        IgnoreChecksum = 0x20,
        KillShadows = 0x40,
        ValidateFull = 0x80,
    };
    // Receives each line of a service's output as it comes.
    using LineSink = std::function<void(const QString&)>;

    ServiceManager();
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    void attach(const QString& serverName, const QString& user, const QString& password);
    void detach();
    bool attached() const { return static_cast<bool>(m_svc); }

    QStringList backup(const QString& dbName, const QString& backupFile, unsigned options = 0, int blockingFactor = 0,
                       const LineSink& sink = {});
    QStringList restore(const QString& backupFile, const QString& dbName, unsigned options = CreateNewDB,
                        int pageSize = 0, int pageBuffers = 0, bool readOnly = false, const LineSink& sink = {});
    // Repair-service validation; its output lines name what is wrong. An empty list
    // means no fault was found.
    QStringList validate(const QString& dbName, unsigned options = ValidateDB | ValidateFull);
    // Online validation (the database may be in use); output as the engine reports it.
    QStringList validateOnline(const QString& dbName);

    // The databases the server has open right now, with the number of attachments.
    QStringList attachedDatabases(int* attachmentCount = nullptr);
    QString serverVersion();
    // The server's installation folder (its configuration's base location).
    QString baseLocation();

private:
    Firebird::IService* require() const;
    QStringList run(const QByteArray& spb, const LineSink& sink);
    static QStringList runOn(Firebird::IService* svc, const QByteArray& spb, const LineSink& sink);
    // One text item of the server's information.
    QString queryText(unsigned char item);

    detail::Released<Firebird::IService> m_svc;
    bool m_remote = false;
    // What attach() was given, to attach again after a failed service.
    QString m_serverName, m_user, m_password;
};

} // namespace fb
