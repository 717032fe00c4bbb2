#pragma once

// The communication subsystem's "not available yet" error.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>

// The data-exchange service's requests, transfers and the screens built on them are not
// part of this version of the data communication. Their operations exist on the
// communication form so that callers are written against them; each one says plainly
// that it is not available yet instead of pretending to have done its work.
class ECommNotAvailable : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"機能未対応エラー"); }
    explicit ECommNotAvailable(const QString& AWhat);
    // The operation's name as shown to the operator.
    QString What() const { return FWhat; }
    // "<what>はまだ使用できません。\rこのバージョンには含まれていません。"
    QString Message() const;

private:
    QString FWhat;
};

// The message of an operation that is not available yet.
QString CommNotAvailableText(const QString& AWhat);
// Shows it as a warning with an OK button.
void ShowCommNotAvailable(const QString& AWhat);
