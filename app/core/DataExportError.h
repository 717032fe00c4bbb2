#pragma once

// The export's exception and its codes and messages.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>

// The export's exception: its message (text()), the context frames it gathered (the asset it
// is about, 「資産名:机」) and a numeric code.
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

    // AFrame: the error's first context frame (none when empty).
    EDataExportError(const QString& NativeError, const QString& AFrame, int ErrCode)
        : platform::Error(NativeError), m_code(ErrCode)
    {
        if (!AFrame.isEmpty())
            addContext(AFrame);
    }
    // The same failure with another message, its frames kept.
    EDataExportError(const QString& NativeError, const EDataExportError& AFrom)
        : platform::Error(NativeError), m_code(AFrom.m_code)
    {
        for (qsizetype i = AFrom.context().size() - 1; i >= 0; --i)
            addContext(AFrom.context().at(i));
    }

    int ErrorCode() const { return m_code; }

private:
    int m_code;
};

// The messages of the codes.
inline const QString kMsgNoAsset = QStringLiteral("対象の減価償却資産が登録されていません。");
inline const QString kMsgReadFailed = QStringLiteral("減価償却資産の取得に失敗しました。");
inline const QString kMsgNoAcquisitionDate = QStringLiteral("取得年月が設定されていません。");
inline const QString kMsgLifeOutsideRates =
    QStringLiteral("耐用年数（%1年）が償却率表の範囲（0～100年）にありません。");
inline const QString kMsgAmountOverflow = QStringLiteral("金額が大きすぎるため計算できません。");
