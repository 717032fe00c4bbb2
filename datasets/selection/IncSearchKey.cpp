// The character a key press adds to the incremental search of a data list.
#include "datasets/selection/IncSearchKey.h"

bool searchCharOfKey(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, QChar& AChar)
{
    // Shift alone is allowed, so shifted punctuation still adds its mark.
    if (AShift.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter || AKey == Qt::Key_Space || AKey == Qt::Key_Tab)
        return false;
    // The key event's text must be exactly one character. An empty text, or one of two or more
    // characters, adds nothing.
    if (AText.size() != 1)
        return false;
    const QChar c = AText.at(0);
    if (!c.isPrint() || c.isSpace())
        return false;
    // Only ASCII a to z are raised to upper case; any other character is kept as typed.
    AChar = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : c;
    return true;
}

int fnIncSearchRow(int ACount, int AFocused, const std::function<QString(int)>& ACodeOf, const QString& AKey)
{
    auto matches = [&](int ARow) { return ACodeOf(ARow).startsWith(AKey, Qt::CaseInsensitive); };
    // With ACount 5 and AFocused 2, rows 3 and 4 are tried first, then rows 0, 1 and 2. With
    // AFocused -1, the first loop scans every row from 0.
    for (int i = AFocused + 1; i < ACount; ++i)
        if (matches(i))
            return i;
    for (int i = 0; i <= AFocused && i < ACount; ++i)
        if (matches(i))
            return i;
    return -1;
}
