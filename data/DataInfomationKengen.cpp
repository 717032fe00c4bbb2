// The data-set information object: the two checks between the operator and a data set,
// his right to all of its branches and its password.
#include "data/DataInfomation.h"

#include "common/FbErrorReport.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"

namespace {

// A failure of a check: reported when the check started the data transaction, dropped
// inside a caller's transaction. The check then answers false.
void reportCheckFailure(const std::exception& e, bool startedHere, const QString& ATag, const QString& AText)
{
    if (!startedHere)
        return;
    if (const auto* fe = dynamic_cast<const fb::Error*>(&e))
        pcFbErrorReport(*fe, ATag, AText, true);
    else
        pcShowErrorDetail(AText, QString());
}

} // namespace

void TDataInfomation::showInformation(const QString& ALine1, const QString& ALine2)
{
    pcInitMessage2Info(2, FMessageInfo);
    FMessageInfo.Caption[0].Text = ALine1;
    FMessageInfo.Caption[1].Text = ALine2;
    fnShowMessage2(FMessageInfo);
}

bool TDataInfomation::IsDataSiyouKengen(const QString& ADataPath)
{
    if (rtl::trim(ADataPath).isEmpty())
        return false;
    TDM& dm = requireDM();
    if (!accFileExists(dataFileName(ADataPath), AppType) || dm.IsDataAccessSeigenNasi())
        return true;
    if (!dm.fnAccDatConnected(SystemDef.SERVERNAME, ADataPath, false))
        return false;

    bool result = false;
    bool failed = false;
    bool startedHere = false;
    try {
        fb::TransactionGuard guard(dm.IBTransactionDAT, fb::EndRule::Commit);
        startedHere = guard.startedHere();
        result = dm.fnGetExistsOpeDefSisetu();
        if (result) {
            // The basic information tells the branch lists how the data set keeps its
            // branches; when it cannot be read (it reports that itself) nothing is granted.
            if (!dm.fnGetAccInfo()) {
                failed = true;
                result = false;
            } else {
                result = dm.IsAuthSitenZentai(SystemDef.OPCODE);
            }
        }
        guard.commit();
    } catch (const std::exception& e) {
        // Whatever had been reached before the failure, nothing is granted after one.
        failed = true;
        result = false;
        reportCheckFailure(e, startedHere, QStringLiteral("TDataInfomation.IsDataSiyouKengen"),
                           QStringLiteral(u"データ使用権限の問い合わせに失敗しました。"));
    }
    if (!result && !failed)
        showInformation(QStringLiteral(u"このデータを扱う権限がありません、他のデータを選択して下さい。"),
                        QStringLiteral(u"権限を付与するには管理者でログインし、「オペレータ登録」より"
                                       u"[選択中のデータを処理します]にチェックを入れて下さい。"));
    dm.fnAccDatDisConnected(ADataPath, false, false, false);
    return result;
}

bool TDataInfomation::IsDataPasswordAuth(int AHandle, const QString& ADataPath)
{
    if (rtl::trim(ADataPath).isEmpty())
        return false;
    TDM& dm = requireDM();
    if (!accFileExists(dataFileName(ADataPath), AppType))
        return true;
    if (!dm.fnAccDatConnected(SystemDef.SERVERNAME, ADataPath, false))
        return false;

    bool result = false;
    bool startedHere = false;
    try {
        fb::TransactionGuard guard(dm.IBTransactionDAT, fb::EndRule::Commit);
        startedHere = guard.startedHere();
        if (dm.fnGetAccInfo()) {
            result = dm.IsDataPassword(AHandle);
            if (!result)
                showInformation(QStringLiteral(u"このデータに設定されている「パスワード」と一致しませんでした。"),
                                QStringLiteral(u"他のデータを選択して下さい。"));
        }
        guard.commit();
    } catch (const std::exception& e) {
        result = false;
        reportCheckFailure(e, startedHere, QStringLiteral("TDataInfomation.IsDataPasswordAuth"),
                           QStringLiteral(u"データのパスワード認証に失敗しました。"));
    }
    dm.fnAccDatDisConnected(ADataPath, false, false, false);
    return result;
}
