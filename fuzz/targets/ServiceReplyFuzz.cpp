// The replies of the data-exchange service, read through the exchange the program uses with
// a connection that plays the bytes back (a reply that ends without a line end is a closed
// connection). The first byte picks the request whose reply the rest is: the relay or
// cloud list (with Gregorian or era dates), a start or completion reply with its long or
// compact date line, a reply that answers only its result, or a bare Base64 value. A date
// read from a date line must read back the same from the text made of it, and a value
// decoded from Base64 the same from its Base64.
#include "comm/ServerListReply.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "comm/tests/ScriptedService.h"
#include "common/JapaneseTextConverter.h"
#include "common/SystemDef.h"
#include "fuzz/FuzzSupport.h"
#include "platform/MessageSink.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Messages are no part of the reading: none is shown.
class SilentSink : public platform::MessageSink {
public:
    int show(const platform::MessageRequest&) override { return platform::MbOk; }
};

[[noreturn]] void fail(const char* AWhat, const QString& AInput, const QString& AGot)
{
    std::fprintf(stderr, "%s\n  read:      \"%s\"\n  read back: \"%s\"\n", AWhat, qPrintable(AInput), qPrintable(AGot));
    std::abort();
}

void checkLongDate(const QString& ALine)
{
    const TServiceTime t = ParseLongDateLine(ALine);
    const TServiceTime again = ParseLongDateLine(QStringLiteral("DATE:  ") + t.Text);
    if (again.Time != t.Time || again.Text != t.Text)
        fail("a long date line does not read back the same", t.Text, again.Text);
}

void checkCompactDate(const QString& ALine)
{
    const TServiceTime t = ParseCompactDateLine(ALine);
    const TServiceTime again =
        ParseCompactDateLine(QStringLiteral("DATE:  ") + t.Time.toString(QStringLiteral("yyyyMMddHHmmss")));
    if (again.Time != t.Time || again.Text != t.Text)
        fail("a compact date line does not read back the same", t.Text, again.Text);
}

void checkValue(const QString& AValue)
{
    const QString text = DecodeReplyValue(AValue);
    QByteArray b64 = TxPzConv().B64Encode(text.toUtf8());
    b64.replace("\r\n", "");
    const QString again = DecodeReplyValue(QString::fromLatin1(b64));
    if (again != text)
        fail("a Base64 value does not read back the same", text, again);
}

void readList(TServiceExchange& AExchange, bool ACloud)
{
    QString ftpAdd, ftpPass;
    TServerFolderTexts t[17];
    ReadServerList(AExchange, ACloud, SystemDef.NengoSwitch,
                   {ftpAdd, ftpPass, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12],
                    t[13], t[14], t[15], t[16]});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static SilentSink sink;
    platform::setMessageSink(&sink);
    if (size < 1)
        return 0;
    const int kind = data[0] % 8;
    SystemDef.NengoSwitch = (data[0] & 0x80) ? 1 : 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (kind == 7) {
        try {
            checkValue(QString::fromUtf8(rest));
        } catch (const EServiceReply&) {
        }
        return 0;
    }

    TScriptedService service;
    service.reply = rest;
    TExchangeSettings settings;
    settings.Host = QStringLiteral("exchange.example.jp");
    const QString id = QStringLiteral("ABCDEFGHIJKL");
    TUploadValues upload;
    upload.Id = id;
    upload.Folder = 3;
    upload.DataName = QStringLiteral("data");
    upload.Kishu = QDate(2024, 4, 1);
    upload.Kimatu = QDate(2025, 3, 31);
    TServiceRequest request;
    switch (kind) {
    case 0: request = ServiceRequests::ServerList(1, id, false, 0); break;
    case 1: request = ServiceRequests::ServerList(20, id, true, 0); break;
    case 2: request = ServiceRequests::TakeArea(id, 3, QString(), QString(), true); break;
    case 3: request = ServiceRequests::CloudUploadDone(upload, QString(), QString()); break;
    case 4: request = ServiceRequests::RelayDownloadDone(id, 1); break;
    case 5: request = ServiceRequests::SetShareState(id, 3, 2, QString(), QString()); break;
    default: request = ServiceRequests::DeleteCloudData(id, 3); break;
    }
    try {
        TServiceExchange exchange(settings);
        exchange.Open(request, QStringLiteral("SN-0001"));
        const TServiceReply reply = exchange.ReadReply();
        if (reply.Code != reply.ResultLine.mid(10, 3))
            fail("the result code is not the one of the result line", reply.ResultLine, reply.Code);
        (void)ExchangeTexts::List.ResultText(reply.Code);
        switch (kind) {
        case 0:
        case 1:
            if (reply.Ok())
                readList(exchange, kind == 1);
            break;
        case 2: checkLongDate(reply.DateLine); break;
        case 3:
        case 4: checkCompactDate(reply.DateLine); break;
        default: break;
        }
    } catch (const EServiceExchange&) {
        // The reply ended early or held only empty lines.
    } catch (const EServiceReply&) {
        // A value or date the reply cannot be read with.
    }
    return 0;
}
