#pragma once

// The list reply of the data-exchange service as bytes, for the scripted service: ten
// folder blocks, each with the values the service writes (names Base64, times with "-").

#include <QByteArray>
#include <QString>

#include <vector>

namespace listreply {

struct TFolder {
    QString dataName; // empty: the folder holds nothing
    QString password = QStringLiteral("pw12");
    QString share = QStringLiteral("1");
    QString start = QStringLiteral("2024-04-01 00:00");
    QString end = QStringLiteral("2025-03-31 00:00");
    QString version = QStringLiteral("1701");
    QString up = QStringLiteral("2024-05-01 13:45:10");
    QString down = QStringLiteral("2024-05-02 08:30:00");
    QString op = QStringLiteral(u"1234山田");
    QString pc = QStringLiteral("PC-01");
};

inline QByteArray labelled(int AWidth, const QByteArray& AValue)
{
    return QByteArray("LABEL:").leftJustified(AWidth, ' ', true) + AValue + "\r\n";
}

inline QByteArray folderBytes(const TFolder& f, bool ACloud)
{
    QByteArray out = labelled(13, "FOLDER") + labelled(10, f.dataName.toUtf8().toBase64());
    out += labelled(10, "5") + labelled(11, f.start.toUtf8()) + labelled(11, f.end.toUtf8());
    out += labelled(10, f.up.toUtf8()) + labelled(10, f.password.toUtf8()) + labelled(12, f.version.toUtf8());
    out += labelled(10, f.down.toUtf8());
    if (ACloud)
        out += labelled(13, f.share.toUtf8()) + labelled(14, f.op.toUtf8().toBase64()) +
               labelled(14, f.pc.toUtf8().toBase64());
    return out;
}

inline QByteArray head() { return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nVELMAR-EXCHANGE\r\n"; }

// The whole reply; folders beyond the given ones are empty.
inline QByteArray list(const std::vector<TFolder>& AFolders, bool ACloud)
{
    QByteArray out = head() + "RESULTCD: 000\r\nFTPADD:ftp.example.jp\r\nFTPPAS:ftp-secret\r\nFOLDERS\r\n";
    for (std::size_t i = 0; i < 10; ++i)
        out += folderBytes(i < AFolders.size() ? AFolders[i] : TFolder{}, ACloud);
    return out;
}

// The reply of a request that answers only its result.
inline QByteArray result(const QByteArray& ACode = "000") { return head() + "RESULTCD: " + ACode + "\r\n"; }

} // namespace listreply
