#pragma once

// The rules of a data list's incremental search by code: the key a typed key adds to, and the
// row the search then goes to.

#include <QChar>
#include <QString>
#include <Qt>

#include <functional>

// The character that the key press adds to the search key: the character typed (the key
// event's text), so that the numeric pad's "+" adds "+" and a punctuation key the mark it
// carries, never a character made up from a key number; a Latin letter is taken in upper
// case, as codes are written (the search ignores case). Keys that type nothing printable
// (function and cursor keys, Enter, Space, Ctrl or Alt chords) add nothing and give false.
bool searchCharOfKey(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, QChar& AChar);

// The row the search goes to: the first row after AFocused whose code (ACodeOf) starts with
// AKey, letter case ignored, wrapping round to the first rows up to AFocused itself; -1 when
// no row of the ACount matches.
int fnIncSearchRow(int ACount, int AFocused, const std::function<QString(int)>& ACodeOf, const QString& AKey);
