#include "common/MessageLines.h"

#include <QStringList>

namespace {

constexpr int kMaxItems = 51;

// The items of a text split at single-character delimiters after the "//" comment has been
// cut off; an empty text has no items. Kept here until the shared field splitter lands.
QStringList splitFields(QString text, QChar delimiter)
{
    const int comment = text.indexOf(QLatin1String("//"));
    if (comment >= 0)
        text.truncate(comment);
    if (text.isEmpty())
        return {};
    return text.split(delimiter);
}

} // namespace

void pcShowMessageLines(const QString& AText, platform::MessageKind ADlgType)
{
    QStringList items = splitFields(AText, QLatin1Char(','));
    if (items.size() > kMaxItems) {
        const QString rest = items.mid(kMaxItems - 1).join(QLatin1Char(','));
        items = items.mid(0, kMaxItems - 1);
        items << rest;
    }
    QString text;
    for (const QString& item : items)
        text += item + QLatin1Char('\r');
    platform::MessageRequest r;
    r.kind = ADlgType;
    r.text = text;
    r.buttons = {platform::MbOk};
    r.tag = QStringLiteral("pcShowMessageLines");
    platform::messageSink().show(r);
}
