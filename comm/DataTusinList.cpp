// The list request of the communication form: the FTP server and password for package
// transfers and the ten relay folders or cloud-share areas of the communication ID, copied
// into the form's per-folder arrays.

#include "comm/DataTusinForm.h"
#include "comm/ExchangeSettings.h"
#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "common/AccInf.h"
#include "common/DateTexts.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "platform/MessageSink.h"
#include "ui/PlButton.h"

namespace {

// The label widths of the list reply: the value is the rest of the line.
constexpr int kFtpLabel = 7;
constexpr int kBlockLabels[12] = {13, 10, 10, 11, 11, 10, 10, 12, 10, 13, 14, 14};

// "yyyy/mm/dd hh:nn" (ALength 16) or "yyyy/mm/dd hh:nn:ss" (19) from a value with one
// separator of any kind at positions 5, 8 and 11.
QString slashForm(const QString& V, int ALength)
{
    return V.mid(0, 4) + QLatin1Char('/') + V.mid(5, 2) + QLatin1Char('/') + V.mid(8, 2) + QLatin1Char(' ') +
           V.mid(11, ALength - 11);
}

// The display form of a stored value: the value itself when dates are shown Gregorian
// (NengoSwitch 0), else the slash-format date text ("yy/mm/dd", era sign), with the time
// "hh:nn" after a space when asked for. A value without a date raises.
QString displayForm(const QString& AValue, bool AWithTime)
{
    if (SystemDef.NengoSwitch == 0)
        return AValue;
    const QDate d = QDate::fromString(AValue.left(10), QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        throw EServiceReply(QStringLiteral("a date of the list reply does not convert"));
    QString text = fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, d);
    if (AWithTime)
        text += QLatin1Char(' ') + AValue.mid(11, 5);
    return text;
}

} // namespace

int TfmDataTusin::RequestServerList()
{
    const TExchangeTexts& texts = ExchangeTexts::List;
    const bool cloud = FProcType >= 20;
    try {
        TServiceExchange exchange(ReadExchangeSettings());
        // Every relay type asks for the relay folders and every cloud type for the areas.
        exchange.Open(ServiceRequests::ServerList(FProcType, AccInf.WEB_HOLDER, bRendou, EditionKbn), Sserial);
        const TServiceReply reply = exchange.ReadReply();
        if (!reply.Ok()) {
            platform::showMessage(platform::MessageKind::Error, texts.ResultText(reply.Code));
            return 0;
        }

        Ftp_Add = exchange.ReadLine().mid(kFtpLabel);
        Ftp_Pass = exchange.ReadLine().mid(kFtpLabel);
        exchange.ReadLine();
        const int blockLines = cloud ? 12 : 9;
        for (int i = 0; i < kFolderCount; ++i) {
            bool filled = false;
            QString upload;
            for (int n = 1; n <= blockLines; ++n) {
                const QString v = exchange.ReadLine().mid(kBlockLabels[n - 1]);
                if (n == 1) {
                    Fol_Name[i] = v;
                    continue;
                }
                if (n == 2) {
                    const QString name = DecodeReplyValue(v);
                    filled = !fnTrimChars(name).isEmpty();
                    Data_Name[i] = filled ? name : QString();
                    if (!filled) {
                        // An empty folder keeps nothing of the data set it held before, so a
                        // form that lives on never shows or offers a stale area.
                        for (TFolderTexts* a :
                             {&Kaikei_Nend, &Sta_Kikan, &Sta_Kikan2, &End_Kikan, &End_Kikan2, &Up_Day, &Up_Day2,
                              &Wp_Day, &Pas_Word, &Data_Ver, &Dn_Day, &Dn_Day2, &Data_Share, &Op_Name, &Pc_Name})
                            (*a)[i].clear();
                    }
                    continue;
                }
                if (!filled)
                    continue;
                switch (n) {
                case 3: Kaikei_Nend[i] = v; break;
                case 4:
                    Sta_Kikan[i] = slashForm(v, 16);
                    Sta_Kikan2[i] = displayForm(Sta_Kikan[i], false);
                    break;
                case 5:
                    End_Kikan[i] = slashForm(v, 16);
                    End_Kikan2[i] = displayForm(End_Kikan[i], false);
                    break;
                case 6:
                    upload = v;
                    if (cloud)
                        Wp_Day[i] = slashForm(v, 19);
                    Up_Day[i] = slashForm(v, 16);
                    Up_Day2[i] = displayForm(Up_Day[i], true);
                    break;
                case 7: Pas_Word[i] = v; break;
                case 8: Data_Ver[i] = v; break;
                case 9:
                    // A relay folder shows its download only when it is later than the upload.
                    if (cloud || upload < v) {
                        Dn_Day[i] = slashForm(v, 16);
                        Dn_Day2[i] = Dn_Day[i].startsWith(QLatin1String("0000")) ? QStringLiteral("-")
                                                                                 : displayForm(Dn_Day[i], true);
                    } else {
                        Dn_Day2[i] = QStringLiteral("-");
                    }
                    break;
                case 10: Data_Share[i] = v; break;
                case 11: Op_Name[i] = Data_Share[i] == QLatin1String("2") ? DecodeReplyValue(v) : QString(); break;
                case 12: Pc_Name[i] = Data_Share[i] == QLatin1String("2") ? DecodeReplyValue(v) : QString(); break;
                default: break;
                }
            }
        }
        return 1;
    } catch (const std::exception& e) {
        platform::showMessage(platform::MessageKind::Error, texts.FailureText(e));
        F5->setEnabled(false);
        F12->setEnabled(false);
        return 0;
    }
}
