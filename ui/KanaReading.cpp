/*
 * Recovers the kana reading of text committed through an input method. IsKanaText checks the
 * hiragana, katakana and half-width kana ranges. Feed remembers the last all-kana preedit text and
 * hands it out once, at the next commit.
 */
#include "ui/KanaReading.h"

#include <QInputMethodEvent>

namespace kana {

bool IsKanaText(const QString& AText)
{
    if (AText.isEmpty())
        return false;
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        const bool kanaChar =
            (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF65 && u <= 0xFF9F);
        if (!kanaChar)
            return false;
    }
    return true;
}

QString ReadingCapture::Feed(const QInputMethodEvent& AEvent)
{
    const QString pre = AEvent.preeditString();
    const QString commit = AEvent.commitString();
    if (IsKanaText(pre))
        m_lastKana = pre;
    if (commit.isEmpty()) {
        if (pre.isEmpty())
            m_lastKana.clear(); // the composition was given up
        return {};
    }
    // When no preedit kana was seen, an all-kana commit serves as its own reading. The stored kana
    // is cleared after every commit, so one reading never goes to two commits.
    QString reading = !m_lastKana.isEmpty() ? m_lastKana : (IsKanaText(commit) ? commit : QString());
    m_lastKana.clear();
    return reading;
}

} // namespace kana
