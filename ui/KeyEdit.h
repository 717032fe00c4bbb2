#pragma once

// The system's single-line edit (TxEdit).

#include "common/ImeMode.h"

#include "ui/KanaReading.h"
#include "ui/KeyStyles.h"

#include "common/Alignment.h"

#include <QLineEdit>

class Currency; // platform/Currency.h (not included here: moc cannot read <compare>)
class QValidator;

enum class TBorderStyle { bsNone, bsSingle };
// Where the caret goes when the edit gets the focus.
enum class TCursorPos { cpAllSel, cpLeft, cpRight };
// The input-method mode of a control (common/ImeMode.h); only imDisable changes anything
// for this edit (no input method at all, and with KillPaste no paste).

// The system's single-line edit: Enter and the arrow keys move the focus (Left only from
// the start of the text, Right only when the whole text is selected), the caret is
// placed on entry, the text reads as a currency or integer value, an optional limit
// counts the text's bytes in code page 932, paste can be blocked, and the katakana
// reading of what the operator typed is kept.
class TxEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TxEdit(QWidget* AParent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue);
    TBorderStyle KeyEdit3D() const { return FKeyEdit3D; }
    void SetKeyEdit3D(TBorderStyle AValue);
    TKeyStyles KeyStyles() const { return FKeyStyles; }
    void SetKeyStyles(TKeyStyles AValue) { FKeyStyles = AValue; }
    TCursorPos CursorPos() const { return FCursorPos; }
    void SetCursorPos(TCursorPos AValue) { FCursorPos = AValue; }

    // The text as an amount (0 when it is not a number); writing 0 leaves the text.
    Currency Curr() const;
    void SetCurr(Currency AValue);
    // The text as an integer (0 when it is not one); writing 0 leaves the text.
    int Long() const;
    void SetLong(int AValue);

    // The half-width katakana reading of what was typed since the edit got the focus.
    QString kana() const;
    // Replaces the reading; an empty value is ignored.
    void Setkana(const QString& AValue);
    bool KanaSw() const { return FKANABOOL; }
    void SetKanaSw(bool AValue) { FKANABOOL = AValue; }

    bool KillPaste() const { return FKillPaste; }
    void SetKillPaste(bool AValue) { FKillPaste = AValue; }
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode AValue);

    // The byte limit (0: none); while it is set the character limit is off.
    int MaxLengthB() const { return FMaxLengthB; }
    void SetMaxLengthB(int AValue);
    // The character limit (0: none).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int AValue);

    // The bytes `AText` takes in code page 932, the unit of `MaxLengthB`.
    static int ByteLength(const QString& AText);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class TxEditByteLimit;
    bool PasteBlocked() const { return FKillPaste && FImeMode == TImeMode::imDisable; }
    void ApplyCharLimit();
    bool CheckByteLength(const QString& AChar);
    bool ArrowActs(TKeyStyle AStyle) const;

    TAlignment FAlignment = TAlignment::taLeftJustify;
    TBorderStyle FKeyEdit3D = TBorderStyle::bsSingle;
    TKeyStyles FKeyStyles = kDefaultKeyStyles;
    TCursorPos FCursorPos = TCursorPos::cpAllSel;
    bool FKANABOOL = false;
    bool FCapturing = false;       // reading capture runs between entry and exit
    QString FBuff;                 // the reading typed since entry
    kana::ReadingCapture FReading; // the reading of what the input method commits
    bool FKillPaste = true;
    TImeMode FImeMode = TImeMode::imDontCare;
    int FMaxLengthB = 0;
    int FMaxLength = 0;
    bool FTyping = false; // a key typed by hand is checked by the key rule only
    QString FLastText;    // the text before the change the byte limit looks at
    QValidator* FByteLimit = nullptr;
};
