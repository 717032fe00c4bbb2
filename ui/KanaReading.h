#pragma once

#include <QString>

// The katakana reading that edits keep of what the operator typed: hiragana become
// katakana, and the result is shown in half-width form, as the system stores readings.
namespace kana {

// Hiragana (and the hiragana iteration marks) become the matching katakana; every other
// character stays.
QString ToKatakana(const QString& AText);
// Full-width katakana, the kana punctuation, the ideographic space and the full-width
// ASCII forms become their half-width forms (a voiced katakana becomes two characters);
// characters without a half-width form stay.
QString ToHalfWidth(const QString& AText);
// ToHalfWidth(ToKatakana(AText)).
QString Reading(const QString& AText);
// True when every character is a kana (hiragana, katakana of either width, the
// prolonged-sound mark, the voicing marks); false for an empty text.
bool IsKanaText(const QString& AText);

} // namespace kana
