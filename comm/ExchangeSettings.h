#pragma once

// The data-exchange service's own settings, read from its file.
#include <QString>
#include <QStringList>

// The data-exchange service's own settings: "exchange.ini" in the common application-data
// root, UTF-8 (with or without its byte-order mark), section [Service]:
//
//   [Service]
//   Host=exchange.example.jp     ; the service host (no host: nothing is ever contacted)
//   Port=443
//   CaFile=                      ; empty: the system's CA store; a relative path is taken
//                                ; from the data root
//   ClientId=                    ; the client identifier sent as "sSno"
//   ConnectTimeout=100           ; seconds
//   ReadTimeout=500              ; seconds
//   FtpPort=21
//
// A missing file, or a value that is missing or out of range, gives the default.
struct TExchangeSettings {
    QString Host;
    int Port = 443;
    QString CaFile;
    QString ClientId;
    int ConnectTimeout = 100;
    int ReadTimeout = 500;
    int FtpPort = 21;

    // A host is set: requests may be made.
    bool HasHost() const { return !Host.trimmed().isEmpty(); }
};

// dataRoot() + "/exchange.ini".
QString ExchangeSettingsPath();
// Reads ExchangeSettingsPath() (defaults when it is missing or unreadable).
TExchangeSettings ReadExchangeSettings();
// Reads the given file; a relative CaFile is taken from the file's folder.
TExchangeSettings ReadExchangeSettings(const QString& AFileName);

// Why the cloud share cannot be used on this installation, in the operator's lines: no
// service host is set, so no area can ever be listed. Empty when a host is set.
QStringList CloudShareUnavailable();
