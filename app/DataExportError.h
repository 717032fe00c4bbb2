#pragma once

// The export's exception and its codes and messages.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>

// The export's exception: a message, a context text and a numeric code.
class EDataExportError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"データ出力エラー"); }
    // The codes the export raises.
    enum Code : int {
        NoAcquisitionDate = 4, // an asset without acquisition date (raised while reading, reported as 7)
        LifeOutsideRates = 5,  // a useful life outside the rate tables (raised while reading, reported as 7)
        AmountOverflow = 6,    // an amount of an asset too large to compute (raised while reading, reported as 7)
        ReadFailed = 7,        // the fixed-asset register could not be read
        NoAsset = 16,          // no asset in any of the depreciation schedules
    };

    EDataExportError(const QString& NativeError, const QString& Context, int ErrCode)
        : platform::Error(NativeError), m_message(NativeError), m_context(Context), m_code(ErrCode)
    {
    }

    const QString& Message() const { return m_message; }
    const QString& Context() const { return m_context; }
    int ErrorCode() const { return m_code; }

private:
    QString m_message;
    QString m_context;
    int m_code;
};

// The messages of the codes.
inline const QString kMsgNoAsset = QStringLiteral("対象の減価償却資産が登録されていません。");
inline const QString kMsgReadFailed = QStringLiteral("減価償却資産の取得に失敗しました。");
inline const QString kMsgNoAcquisitionDate = QStringLiteral("取得年月が設定されていません。");
inline const QString kMsgLifeOutsideRates =
    QStringLiteral("耐用年数（%1年）が償却率表の範囲（0～100年）にありません。");
inline const QString kMsgAmountOverflow = QStringLiteral("金額が大きすぎるため計算できません。");
