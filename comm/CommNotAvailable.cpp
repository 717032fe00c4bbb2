#include "comm/CommNotAvailable.h"

#include "platform/MessageSink.h"

ECommNotAvailable::ECommNotAvailable(const QString& AWhat)
    : std::runtime_error(CommNotAvailableText(AWhat).toStdString()), FWhat(AWhat)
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
