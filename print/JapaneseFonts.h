#pragma once

// The system's Japanese typefaces and the families that stand in for them.

#include <QFont>
#include <QString>
#include <QStringList>

// The Japanese typefaces the system names ("ＭＳ ゴシック", "ＭＳ 明朝", ...) and the
// families installed on this platform that stand in for them. Every screen asks here.
namespace jpfont {

// The installed families to try for a typeface name, best first; a name that is not
// one of the system's typefaces comes first itself, followed by the gothic families.
QStringList familiesFor(const QString& AFaceName);
// A font of that typeface at a point size.
QFont fontFor(const QString& AFaceName, int APointSize);
// The font of message boxes.
QFont messageFont();

} // namespace jpfont
