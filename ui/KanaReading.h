#pragma once

#include <QString>

class QInputMethodEvent;

// The reading (yomi) of what the operator types through an input method. The input
// methods of this platform do not report the reading of the text they commit; what they
// show while composing does: the last composition that was still all kana stands for it.
namespace kana {

// True when every character is a kana (hiragana, katakana of either width, the
// prolonged-sound mark, the voicing marks); false for an empty text.
bool IsKanaText(const QString& AText);

class ReadingCapture {
public:
    // Follows one input-method event; answers the reading of the text it commits (empty
    // when it commits nothing, or when no reading is known: a commit that is itself all
    // kana is its own reading).
    QString Feed(const QInputMethodEvent& AEvent);
    void Reset() { m_lastKana.clear(); }

private:
    QString m_lastKana;
};

} // namespace kana
