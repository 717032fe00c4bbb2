// The list reply of the data-exchange service read into per-folder texts.

#include "comm/ServerListReply.h"

#include "comm/ServiceExchange.h"
#include "comm/ServiceRequests.h"
#include "common/DateTexts.h"
#include "common/TextColumns.h"

#include <QDate>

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
// (ANengoSwitch 0), else the slash-format date text ("yy/mm/dd", era sign), with the time
// "hh:nn" after a space when asked for. A value without a date raises.
QString displayForm(const QString& AValue, bool AWithTime, int ANengoSwitch)
{
    if (ANengoSwitch == 0)
        return AValue;
    const QDate d = QDate::fromString(AValue.left(10), QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        throw EServiceReply(QStringLiteral(u"一覧の応答の日付を変換できません。"));
    QString text = fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, d);
    if (AWithTime)
        text += QLatin1Char(' ') + AValue.mid(11, 5);
    return text;
}

} // namespace

void ReadServerList(TServiceExchange& AExchange, bool ACloud, int ANengoSwitch, const TServerListFields& AInto)
{
    AInto.FtpAdd = AExchange.ReadLine().mid(kFtpLabel);
    AInto.FtpPass = AExchange.ReadLine().mid(kFtpLabel);
    AExchange.ReadLine();
    const int blockLines = ACloud ? 12 : 9;
    for (int i = 0; i < kServerListFolders; ++i) {
        bool filled = false;
        QString upload;
        for (int n = 1; n <= blockLines; ++n) {
            const QString v = AExchange.ReadLine().mid(kBlockLabels[n - 1]);
            if (n == 1) {
                AInto.FolName[i] = v;
                continue;
            }
            if (n == 2) {
                const QString name = DecodeReplyValue(v);
                filled = !fnTrimChars(name).isEmpty();
                AInto.DataName[i] = filled ? name : QString();
                if (!filled) {
                    // An empty folder keeps nothing of the data set it held before, so a
                    // form that lives on never shows or offers a stale area.
                    for (TServerFolderTexts* a :
                         {&AInto.KaikeiNend, &AInto.StaKikan, &AInto.StaKikan2, &AInto.EndKikan, &AInto.EndKikan2,
                          &AInto.UpDay, &AInto.UpDay2, &AInto.WpDay, &AInto.PasWord, &AInto.DataVer, &AInto.DnDay,
                          &AInto.DnDay2, &AInto.DataShare, &AInto.OpName, &AInto.PcName})
                        (*a)[i].clear();
                }
                continue;
            }
            if (!filled)
                continue;
            switch (n) {
            case 3: AInto.KaikeiNend[i] = v; break;
            case 4:
                AInto.StaKikan[i] = slashForm(v, 16);
                AInto.StaKikan2[i] = displayForm(AInto.StaKikan[i], false, ANengoSwitch);
                break;
            case 5:
                AInto.EndKikan[i] = slashForm(v, 16);
                AInto.EndKikan2[i] = displayForm(AInto.EndKikan[i], false, ANengoSwitch);
                break;
            case 6:
                upload = v;
                if (ACloud)
                    AInto.WpDay[i] = slashForm(v, 19);
                AInto.UpDay[i] = slashForm(v, 16);
                AInto.UpDay2[i] = displayForm(AInto.UpDay[i], true, ANengoSwitch);
                break;
            case 7: AInto.PasWord[i] = v; break;
            case 8: AInto.DataVer[i] = v; break;
            case 9:
                // A relay folder shows its download only when it is later than the upload.
                if (ACloud || upload < v) {
                    AInto.DnDay[i] = slashForm(v, 16);
                    AInto.DnDay2[i] = AInto.DnDay[i].startsWith(QLatin1String("0000"))
                                          ? QStringLiteral("-")
                                          : displayForm(AInto.DnDay[i], true, ANengoSwitch);
                } else {
                    AInto.DnDay2[i] = QStringLiteral("-");
                }
                break;
            case 10: AInto.DataShare[i] = v; break;
            case 11:
                AInto.OpName[i] = AInto.DataShare[i] == QLatin1String("2") ? DecodeReplyValue(v) : QString();
                break;
            case 12:
                AInto.PcName[i] = AInto.DataShare[i] == QLatin1String("2") ? DecodeReplyValue(v) : QString();
                break;
            default: break;
            }
        }
    }
}
