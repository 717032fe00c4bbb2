// The communication subsystem's "not available yet" error and its text.
#include "comm/CommNotAvailable.h"

#include "platform/MessageSink.h"

ECommNotAvailable::ECommNotAvailable(const QString& AWhat) : platform::Error(CommNotAvailableText(AWhat)), FWhat(AWhat)
{
}

QString ECommNotAvailable::Message() const { return CommNotAvailableText(FWhat); }

QString CommNotAvailableText(const QString& AWhat)
{
    return AWhat + QStringLiteral(u"はまだ使用できません。\rこのバージョンには含まれていません。");
}

void ShowCommNotAvailable(const QString& AWhat)
{
    platform::showMessage(platform::MessageKind::Warning, CommNotAvailableText(AWhat));
}
