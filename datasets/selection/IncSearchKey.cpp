// The character a key press adds to the incremental search of a data list.
#include "datasets/selection/IncSearchKey.h"

bool searchCharOfKey(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, QChar& AChar)
{
    if (AShift.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter || AKey == Qt::Key_Space || AKey == Qt::Key_Tab)
        return false;
    if (AText.size() != 1)
        return false;
    const QChar c = AText.at(0);
    if (!c.isPrint() || c.isSpace())
        return false;
    AChar = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : c;
    return true;
}
