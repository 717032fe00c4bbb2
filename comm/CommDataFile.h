#pragma once

// The communication records in a data file, reached through a connection of their own (not
// the data module's): for a cloud transfer that file is the transferred data set's, which
// need not be the one the data module has open. The connection is opened and closed by each
// operation and never left open, so that the file can be restored or replaced right
// afterwards. A failure is reported to the operator once, and the operation answers with its
// failure value.

#include "data/DataVersion.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class TCommDataFile {
public:
    TCommDataFile();
    ~TCommDataFile();
    TCommDataFile(const TCommDataFile&) = delete;
    TCommDataFile& operator=(const TCommDataFile&) = delete;

    // The data file of the data set in ADataFolder: a local path stand-alone, on the database
    // server otherwise.
    static QString DatabaseName(const QString& ADataFolder);

    // Each operation works on the data file ADatabase. The consolidation kind and count: read
    // into AKind and ACount (left as they were when the file cannot be read; always true),
    // written back together or not at all.
    bool ReadConsolidationSettings(const QString& ADatabase, QString& AKind, QString& ACount);
    bool WriteConsolidationSettings(const QString& ADatabase, const QString& AKind, const QString& ACount);
    bool HasApprovedEntries(const QString& ADatabase);
    // ARead: the data version into AVersion; otherwise the data file's cloud-share area
    // cleared (11.0.1 and later).
    bool ReadDataVersionOrClearArea(const QString& ADatabase, bool ARead, std::optional<TDataVersion>& AVersion);
    // The service's time of the cloud share stored (11.0.1 and later).
    bool WriteCloudTime(const QString& ADatabase, const QDateTime& ATime);
    // The connection goes (nothing when none is open).
    void Close();

    fb::Database IBDatabaseDAT;
    fb::Transaction IBTransaction1;
    fb::Query IBSQL3;

private:
    // Opens the connection; a failure is reported and the connection stays closed.
    void Open(const QString& ADatabase);
    // AWork on the data file's version row inside the connection's own transaction: true when
    // it was committed, false after the failure was reported under ATag.
    bool WorkOnVersion(const QString& ADatabase, const QString& ATag,
                       const std::function<void(const TDataVersion&)>& AWork);
};
