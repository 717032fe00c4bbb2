#pragma once

// The communication subsystem's "not available yet" error.

#include "platform/Error.h"
#include <QString>

// The data-exchange service's requests, transfers and the screens built on them are not
// part of this version of the data communication. Their operations exist on the
// communication form so that callers are written against them; each one says plainly
// that it is not available yet instead of pretending to have done its work. The same
// error says that the data module the communication works through was never made.
class ECommNotAvailable : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"機能未対応エラー"); }
    explicit ECommNotAvailable(const QString& AWhat);
    // The data module is missing: nothing of the data set can be read or written.
    static ECommNotAvailable NoDataModule();
    // The operation's name as shown to the operator.
    QString What() const { return FWhat; }
    // "<what>はまだ使用できません。\rこのバージョンには含まれていません。", or the text of
    // the missing data module.
    QString Message() const { return text(); }

private:
    struct TOwnText {};
    ECommNotAvailable(TOwnText, const QString& AText) : platform::Error(AText) {}
    QString FWhat;
};

// The message of an operation that is not available yet.
QString CommNotAvailableText(const QString& AWhat);
// Shows it as a warning with an OK button.
void ShowCommNotAvailable(const QString& AWhat);
