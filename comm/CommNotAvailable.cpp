// The communication subsystem's "not available yet" error and its text.
#include "comm/CommNotAvailable.h"

#include "platform/MessageSink.h"

// FWhat keeps the bare operation name for What(), while the error's text wraps it through
// CommNotAvailableText.
ECommNotAvailable::ECommNotAvailable(const QString& AWhat) : platform::Error(CommNotAvailableText(AWhat)), FWhat(AWhat)
{
}

// Goes through the tag constructor, so the data-module text is shown unchanged, without the
// not-available sentences, and What() stays empty.
ECommNotAvailable ECommNotAvailable::NoDataModule()
{
    return ECommNotAvailable(TOwnText{},
                             QStringLiteral(u"データモジュールが準備されていないため、データ通信は使用できません。"));
}

QString CommNotAvailableText(const QString& AWhat)
{
    return AWhat + QStringLiteral(u"はまだ使用できません。\rこのバージョンには含まれていません。");
}

void ShowCommNotAvailable(const QString& AWhat)
{
    platform::showMessage(platform::MessageKind::Warning, CommNotAvailableText(AWhat));
}
