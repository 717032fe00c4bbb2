#pragma once

// The communication subsystem's error: what failed while the data set was sent, received or
// checked against the data-exchange service, with the text the operator reads.

#include "platform/Error.h"

#include <QString>

// The one error type of the data communication. Its kind reads 「通信エラー」 on every
// screen; the exchange with the service raises its derived EServiceExchange.
class ECommError : public platform::Error {
public:
    explicit ECommError(const QString& AText) : platform::Error(AText) {}
    QString kindText() const override { return QStringLiteral(u"通信エラー"); }
};
