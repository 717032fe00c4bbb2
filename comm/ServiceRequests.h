#pragma once

// The data-exchange service's request blocks, the encodings of their values and their errors.

#include "comm/CommError.h"
#include <QByteArray>
#include <QDate>
#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

// The request blocks of the data-exchange service and the encodings of their values.
//
// A request block is a hand-made line in the form of an HTTP/1.0 GET line for
// "/request.php" with the four-digit request code, "&sSno=" and the client identifier, and
// the request's further keys in a fixed order; then "Host: ", "User-Agent: Bellora",
// "Connection: Close" and the request's ending. Every line ends with CR LF.

// A request that cannot be written as it stands: an unencoded value (client identifier,
// communication ID, password, host) holds a character that would change the request line.
class EServiceRequest : public ECommError {
public:
    explicit EServiceRequest(const QString& AWhat) : ECommError(AWhat) {}
};

// A reply value that cannot be read back (bad Base64, bytes that are not UTF-8).
class EServiceReply : public ECommError {
public:
    explicit EServiceReply(const QString& AWhat) : ECommError(AWhat) {}
};

// Copies the text, writing "%2b" for each "+" and "%3d" for each "="; every other
// character, "/" included, is copied unchanged.
QString EscapeBase64Query(const QString& S);
// A query value that may hold any character ("fSg", "fOpName", "fPcName"): the text trimmed
// at both ends, its UTF-8 bytes in standard Base64 with "=" padding, line breaks removed,
// then EscapeBase64Query. The value of an empty text is empty.
QString EncodeQueryValue(const QString& AText);
// A Base64 value of a reply (data, operator and computer names) back to text: Base64 to
// bytes, bytes read as UTF-8. Raises EServiceReply for anything else.
QString DecodeReplyValue(const QString& AValue);
// A folder or area number as two digits: the last two characters of "0" and the number
// (1 gives "01", 10 gives "10").
QString FolderNumberText(int ANumber);
// A fiscal day as "yyyymmdd" followed by "0000".
QString FiscalDayText(const QDate& ADate);
// A data version ("fYobi") as four digits, two for the major and two for the minor version.
QString QueryDataVersionText(int AMajor, int AMinor);

// How the block ends after "Connection: Close".
enum class TRequestEnding {
    EmptyLine,     // one empty line (most requests)
    TwoEmptyLines, // the send's start request
    CrLfTextLine   // a last line with the text CR LF (the completion requests)
};

struct TServiceRequest {
    QString Code;                                  // four digits
    std::vector<std::pair<QString, QString>> Keys; // after "sSno", in order
    TRequestEnding Ending = TRequestEnding::EmptyLine;
    bool HasDateLine = false; // the reply carries a date line before the result

    // The bytes sent for the service host and the client identifier. Raises EServiceRequest
    // when a value would break the line.
    QByteArray Block(const QString& AHost, const QString& AClientId) const;
};

// The values of the completion requests of an upload (1810, 1821, 1824).
struct TUploadValues {
    QString Id;          // "sFName": the communication ID (the cash-book ID for 1810)
    int Folder = 0;      // "fSname"
    QString DataName;    // "fSg", encoded here
    int Nendo = 0;       // "fNe"
    QDate Kishu, Kimatu; // "fKis", "fKie"
    QString Password;    // "fPa", unencoded
    QString Yobi;        // "fYobi": QueryDataVersionText of the version the caller chose
};

// The ten requests of the service. Operator and computer names ("fOpName", "fPcName")
// are passed already encoded: the form builds them once when an operation starts.
namespace ServiceRequests {

// 1721 for the relay processing types (below 20), 1726 for the cloud types. Edition 1
// adds "&sTRKubn=10" to 1721 and puts it in place of "sRendou" on 1726.
TServiceRequest ServerList(int AProcType, const QString& AId, bool ARendou, int AEdition);
// 1731: the share state ("1" not in use, "2" in use) of an area.
TServiceRequest SetShareState(const QString& AId, int AArea, int AState, const QString& AOpName,
                              const QString& APcName);
// 1752 (relay folder) and 1754 (cloud area): delete the stored data.
TServiceRequest DeleteRelayData(const QString& AId, int AFolder);
TServiceRequest DeleteCloudData(const QString& AId, int AArea);
// 1810, 1821, 1824: completion of an unattended relay upload, a relay upload, a cloud upload.
TServiceRequest UnattendedUploadDone(const TUploadValues& AValues);
TServiceRequest RelayUploadDone(const TUploadValues& AValues);
TServiceRequest CloudUploadDone(const TUploadValues& AValues, const QString& AOpName, const QString& APcName);
// 1831: completion of a relay download.
TServiceRequest RelayDownloadDone(const QString& AId, int AFolder);
// 1834: take an area into use; the send's start writes two empty lines, the receive's
// requests one.
TServiceRequest TakeArea(const QString& AId, int AArea, const QString& AOpName, const QString& APcName,
                         bool ASendStart);

} // namespace ServiceRequests
