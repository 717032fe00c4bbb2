// The request blocks of the data-exchange service and the encodings of their values.

#include "comm/ServiceRequests.h"

#include "common/JapaneseTextConverter.h"
#include "common/TextColumns.h"

#include <QStringDecoder>

namespace {

// Key names shared by SetShareState, CloudUploadDone and TakeArea; their values arrive already
// encoded, so Block only checks them.
const QString kOpName = QStringLiteral("fOpName");
const QString kPcName = QStringLiteral("fPcName");

// A value that goes into the request line as it stands must not end the line, end the
// key or start another one.
bool safeInLine(const QString& AValue)
{
    // Any character from 0x00 up to the space, DEL and everything above it, "&" or "#" makes the
    // value unusable. For example, "ab cd" fails at the space, while "ab=cd" and "a+b" pass.
    for (const QChar c : AValue) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7F || u == '&' || u == '#')
            return false;
    }
    // An empty value passes, since the loop has nothing to test.
    return true;
}

// Builds the plain request record; with no further arguments it ends with one empty line and
// expects no date line in the reply.
TServiceRequest request(const char* ACode, std::vector<std::pair<QString, QString>> AKeys,
                        TRequestEnding AEnding = TRequestEnding::EmptyLine, bool ADateLine = false)
{
    TServiceRequest r;
    r.Code = QLatin1String(ACode);
    r.Keys = std::move(AKeys);
    r.Ending = AEnding;
    r.HasDateLine = ADateLine;
    return r;
}

std::vector<std::pair<QString, QString>> uploadKeys(const TUploadValues& v)
{
    // The keys of all three upload completions, in the order the line carries them. Only the data
    // name is encoded here, so the ID, the password and the version text must already pass
    // safeInLine or Block raises EServiceRequest.
    return {{QStringLiteral("sFName"), v.Id},
            {QStringLiteral("fSname"), FolderNumberText(v.Folder)},
            {QStringLiteral("fSg"), EncodeQueryValue(v.DataName)},
            {QStringLiteral("fNe"), QString::number(v.Nendo)},
            {QStringLiteral("fKis"), FiscalDayText(v.Kishu)},
            {QStringLiteral("fKie"), FiscalDayText(v.Kimatu)},
            {QStringLiteral("fPa"), v.Password},
            {QStringLiteral("fYobi"), v.Yobi}};
}

} // namespace

QString EscapeBase64Query(const QString& S)
{
    QString out;
    // Leaves room for a few escapes; Base64 padding adds at most two "=".
    out.reserve(S.size() + 8);
    for (const QChar c : S) {
        // The escapes are written in lowercase hex; "/" from the Base64 alphabet is kept as it is.
        if (c == QLatin1Char('+'))
            out += QStringLiteral("%2b");
        else if (c == QLatin1Char('='))
            out += QStringLiteral("%3d");
        else
            out += c;
    }
    return out;
}

QString EncodeQueryValue(const QString& AText)
{
    // A text that is empty after trimming gives an empty value, which Block writes as "key="
    // without checking it.
    const QString trimmed = fnTrimChars(AText);
    if (trimmed.isEmpty())
        return {};
    QByteArray b64 = TxPzConv().B64Encode(trimmed.toUtf8());
    // Line breaks from the encoder are removed so that the whole value stays on the one request
    // line.
    b64.replace("\r\n", "");
    // Base64 output is ASCII, so reading it as Latin-1 keeps it unchanged; a value ending "ab+c="
    // goes out ending "ab%2bc%3d".
    return EscapeBase64Query(QString::fromLatin1(b64));
}

QString DecodeReplyValue(const QString& AValue)
{
    if (AValue.isEmpty())
        return {};
    // Any character at or above 0x80 is refused first, so the Latin-1 conversion below loses
    // nothing.
    for (const QChar c : AValue)
        if (c.unicode() >= 0x80)
            throw EServiceReply(QStringLiteral(u"応答の値にBase64以外の文字があります。"));
    bool ok = false;
    const QByteArray bytes = TxPzConv().B64Decode(AValue.toLatin1(), &ok);
    // ok comes back false when the text is not valid Base64.
    if (!ok)
        throw EServiceReply(QStringLiteral(u"応答の値をBase64から復号できません。"));
    // In stateless mode, a multi-byte sequence cut off at the end counts as an error instead of
    // being held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // hasError is read after the whole conversion, so one bad byte anywhere rejects the whole
    // value.
    if (utf8.hasError())
        throw EServiceReply(QStringLiteral(u"応答の値がUTF-8ではありません。"));
    return text;
}

// A "0" is put in front and the last two characters are kept: 5 gives "05", 12 gives "12" and 123
// gives "23", so only 0 to 99 keep their value.
QString FolderNumberText(int ANumber) { return (QStringLiteral("0") + QString::number(ANumber)).right(2); }

QString FiscalDayText(const QDate& ADate)
{
    // The year is padded to four digits, the month and day to two, then four zeros follow. An
    // invalid QDate reports year, month and day as 0 and so gives twelve zeros.
    return QString::asprintf("%04d%02d%02d0000", ADate.year(), ADate.month(), ADate.day());
}

// Precision 2 pads each part to at least two digits, so 3 and 1 give "0301"; a part above 99 adds
// digits.
QString QueryDataVersionText(int AMajor, int AMinor) { return QString::asprintf("%2.2d%2.2d", AMajor, AMinor); }

QByteArray TServiceRequest::Block(const QString& AHost, const QString& AClientId) const
{
    // The host and the client ID are checked before anything is built, so a refused request yields
    // no partial bytes.
    if (!safeInLine(AHost))
        throw EServiceRequest(QStringLiteral(u"接続先のサーバー名を要求に書けません。"));
    if (!safeInLine(AClientId))
        throw EServiceRequest(QStringLiteral(u"利用者の識別番号を要求に書けません。"));
    // The code comes first, then the client identifier, then the keys in vector order.
    QString line = QStringLiteral("GET /request.php?Scode=") + Code + QStringLiteral("&sSno=") + AClientId;
    for (const auto& [key, value] : Keys) {
        // An empty value skips the check and goes out as "key="; the error names the key, never
        // the value.
        if (!value.isEmpty() && !safeInLine(value))
            throw EServiceRequest(QStringLiteral(u"「%1」の値を要求に書けません。").arg(key));
        line += QLatin1Char('&') + key + QLatin1Char('=') + value;
    }
    line += QStringLiteral(" HTTP/1.0");
    // Every value in the line has passed safeInLine by now, so the Latin-1 conversion is exact.
    QByteArray b = line.toLatin1() + "\r\n";
    b += "Host: " + AHost.toLatin1() + "\r\n";
    b += "User-Agent: Bellora\r\n";
    b += "Connection: Close\r\n";
    switch (Ending) {
    case TRequestEnding::EmptyLine: b += "\r\n"; break;
    case TRequestEnding::TwoEmptyLines: b += "\r\n\r\n"; break;
    // The text CR LF as a line of its own, itself followed by the line end.
    case TRequestEnding::CrLfTextLine:
        b += "\r\n"
             "\r\n";
        break;
    }
    return b;
}

namespace ServiceRequests {

TServiceRequest ServerList(int AProcType, const QString& AId, bool ARendou, int AEdition)
{
    // Processing types from 20 up count as cloud; the type alone picks the request code.
    const bool cloud = AProcType >= 20;
    std::vector<std::pair<QString, QString>> keys{{QStringLiteral("sFName"), AId}};
    // Edition 1 always sends sTRKubn=10 and never sRendou, and a relay type outside edition 1
    // sends only the ID. For example, type 21, edition 0 and ARendou true give 1726 with sFName
    // and sRendou=1.
    if (AEdition == 1)
        keys.emplace_back(QStringLiteral("sTRKubn"), QStringLiteral("10"));
    else if (cloud)
        keys.emplace_back(QStringLiteral("sRendou"), ARendou ? QStringLiteral("1") : QStringLiteral("0"));
    return request(cloud ? "1726" : "1721", std::move(keys));
}

TServiceRequest SetShareState(const QString& AId, int AArea, int AState, const QString& AOpName, const QString& APcName)
{
    // AState goes out as a bare number. The names are written as passed, so they must arrive
    // already encoded.
    return request("1731", {{QStringLiteral("sFName"), AId},
                            {QStringLiteral("fSname"), FolderNumberText(AArea)},
                            {QStringLiteral("fShare"), QString::number(AState)},
                            {kOpName, AOpName},
                            {kPcName, APcName}});
}

TServiceRequest DeleteRelayData(const QString& AId, int AFolder)
{
    return request("1752", {{QStringLiteral("sFName"), AId}, {QStringLiteral("fSname"), FolderNumberText(AFolder)}});
}

TServiceRequest DeleteCloudData(const QString& AId, int AArea)
{
    return request("1754", {{QStringLiteral("sFName"), AId}, {QStringLiteral("fSname"), FolderNumberText(AArea)}});
}

TServiceRequest UnattendedUploadDone(const TUploadValues& AValues)
{
    // The completion requests end with CrLfTextLine and expect a date line before the result.
    return request("1810", uploadKeys(AValues), TRequestEnding::CrLfTextLine, true);
}

TServiceRequest RelayUploadDone(const TUploadValues& AValues)
{
    return request("1821", uploadKeys(AValues), TRequestEnding::CrLfTextLine, true);
}

TServiceRequest CloudUploadDone(const TUploadValues& AValues, const QString& AOpName, const QString& APcName)
{
    // The cloud completion sends the upload keys followed by the operator name and then the
    // computer name.
    auto keys = uploadKeys(AValues);
    keys.emplace_back(kOpName, AOpName);
    keys.emplace_back(kPcName, APcName);
    return request("1824", std::move(keys), TRequestEnding::CrLfTextLine, true);
}

TServiceRequest RelayDownloadDone(const QString& AId, int AFolder)
{
    return request("1831", {{QStringLiteral("sFName"), AId}, {QStringLiteral("fSname"), FolderNumberText(AFolder)}},
                   TRequestEnding::CrLfTextLine, true);
}

TServiceRequest TakeArea(const QString& AId, int AArea, const QString& AOpName, const QString& APcName, bool ASendStart)
{
    // Only the send's start ends with two empty lines; every reply to 1834 carries a date line.
    return request("1834",
                   {{QStringLiteral("sFName"), AId},
                    {QStringLiteral("fSname"), FolderNumberText(AArea)},
                    {kOpName, AOpName},
                    {kPcName, APcName}},
                   ASendStart ? TRequestEnding::TwoEmptyLines : TRequestEnding::EmptyLine, true);
}

} // namespace ServiceRequests
