#pragma once

// The print library's own edit control (TEditTarvello; the system's unit Tarvello_Edit): a
// line edit with focus moves on Enter and the arrow keys, alignment, a flat or sunken border,
// number accessors and a reading capture of typed kana; and FilterNumberKey, the key filter of
// number fields. The print library sits below the UI toolkit and uses none of its controls.

#include "common/ImeMode.h"
#include "platform/Currency.h"

#include <QLineEdit>

#include <functional>

enum TKeyStyle : int { ksEnter = 1, ksLeft = 2, ksUp = 4, ksRight = 8, ksDown = 16 };
using TKeyStyles = int; // a set of TKeyStyle bits
enum class TCursorPoss { cpAllSel, cpLeft, cpRight };
enum class TBorderStyle { bsNone, bsSingle };

// The key to let through for a number field, or QChar() (#0) to swallow it. Mode 0 digits;
// 1 digits and backspace; 2 also "."; 3 digits, backspace and "-"; 4 all of them.
QChar FilterNumberKey(const QString& Text, QChar Key, int Mode, bool WholeSelected);

// Hiragana to katakana and katakana to half-width, as the reading is handed out.
QString HalfWidthKatakana(const QString& Text);

class TEditTarvello : public QLineEdit {
public:
    explicit TEditTarvello(QWidget* Owner = nullptr);

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    TBorderStyle KeyEdit3D() const { return FKeyEdit3D; }
    void SetKeyEdit3D(TBorderStyle Value);
    TKeyStyles KeyStyles() const { return FKeyStyles; }
    // Keeps only the five known members.
    void SetKeyStyles(TKeyStyles Value) { FKeyStyles = Value & (ksEnter | ksLeft | ksUp | ksRight | ksDown); }
    TCursorPoss CursorPos() const { return FCursorPos; }
    void SetCursorPos(TCursorPoss Value) { FCursorPos = Value; }
    // The text as a currency value, 0 when it is not one; setting 0 leaves the text.
    Currency Curr() const;
    void SetCurr(Currency Value);
    // The text as an integer, 0 when it is not one; setting 0 leaves the text.
    int Long() const;
    void SetLong(int Value);
    // The collected reading as half-width katakana; setting a non-empty value replaces it.
    QString kana();
    void SetKana(const QString& Value);
    bool KanaSw() const { return FKANABOOL; }
    void SetKanaSw(bool Value) { FKANABOOL = Value; }
    // At most this many characters can be typed (0: no limit); a text set by the program is
    // kept whole.
    int MaxTyped() const { return FMaxTyped; }
    void SetMaxTyped(int Value) { FMaxTyped = Value; }
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value);

    // Called with each typed character (backspace as U+0008) before it reaches the text; a
    // null character swallows it.
    std::function<void(QChar&)> OnKeyPress;
    // Called when the field loses the focus.
    std::function<void()> OnExit;

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    bool pasteBlocked() const { return FImeMode == TImeMode::imDisable; }

    Qt::Alignment FAlignment = Qt::AlignLeft;
    TBorderStyle FKeyEdit3D = TBorderStyle::bsSingle;
    TKeyStyles FKeyStyles = ksEnter | ksUp;
    TCursorPoss FCursorPos = TCursorPoss::cpAllSel;
    bool FKANABOOL = false;
    QString FBuff;
    TImeMode FImeMode = TImeMode::imDontCare;
    int FMaxTyped = 0;
};
