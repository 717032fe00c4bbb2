// The operations of the communication form that talk to the data-exchange service or
// show its folder lists. They are not part of this version: each one says so and
// answers with its failure value, so that no caller takes it for done.

#include "comm/CommNotAvailable.h"
#include "comm/DataTusinForm.h"
#include "common/ProcessValues.h"
#include "ui/ScreenCursor.h"

namespace {

const QString kCloudShare = QStringLiteral(u"クラウドシェア");

} // namespace

bool TfmDataTusin::IsCloudStart(const QString& APath, int AProcType)
{
    FProcType = AProcType;
    if (APath.isEmpty())
        return false;
    HIBPATHDAT = APath;
    _DataBackupFile_2 = QStringLiteral("zodov.fbk3");
    return true;
}

int TfmDataTusin::Cloud_Sousin(const QString& SdataPath, const QString& SCaption, int iNinsyou)
{
    if (!IsCloudStart(SdataPath, 20))
        return 1;
    HCAPTION = SCaption;
    bRendou = iNinsyou != 0;
    ShowCommNotAvailable(kCloudShare + QStringLiteral(u"のデータ送信"));
    SetScreenCursorDefault();
    return 1;
}

int TfmDataTusin::Cloud_Jyusin(const QString& JdataPath, int iNinsyou, int /*iCopy*/)
{
    if (!IsCloudStart(JdataPath, 21))
        return 1;
    bRendou = iNinsyou != 0;
    ShowCommNotAvailable(kCloudShare + QStringLiteral(u"のデータ受信"));
    SetScreenCursorDefault();
    return 1;
}

int TfmDataTusin::Cloud_Jyusin2(const QString& JdataPath, int iNinsyou)
{
    if (!IsCloudStart(JdataPath, 22))
        return 1;
    bRendou = iNinsyou != 0;
    ShowCommNotAvailable(kCloudShare + QStringLiteral(u"のデータ受信"));
    SetScreenCursorDefault();
    return 1;
}

int TfmDataTusin::Cloud_Kousin(const QString& SdataPath)
{
    if (!IsCloudStart(SdataPath, 23))
        return 1;
    ShowCommNotAvailable(kCloudShare + QStringLiteral(u"の使用状況の更新"));
    SetScreenCursorDefault();
    return 1;
}

int TfmDataTusin::Cloud_Kousin2(const QString& SdataPath)
{
    if (!IsCloudStart(SdataPath, 23))
        return 1;
    ShowCommNotAvailable(kCloudShare + QStringLiteral(u"の使用状況の更新"));
    SetScreenCursorDefault();
    return 1;
}
