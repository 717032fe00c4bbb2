#pragma once

// The rule by which a key typed into a data list adds to its incremental search by code.

#include <QChar>
#include <QString>
#include <Qt>

// The character that the key press adds to the search key: the character typed (the key
// event's text), so that the numeric pad's "+" adds "+" and a punctuation key the mark it
// carries, never a character made up from a key number; a Latin letter is taken in upper
// case, as codes are written (the search ignores case). Keys that type nothing printable
// (function and cursor keys, Enter, Space, Ctrl or Alt chords) add nothing and give false.
bool searchCharOfKey(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, QChar& AChar);
