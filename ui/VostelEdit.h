#pragma once

// The general input edit (TVostelEdit) for amounts, codes and names.

#include "ui/EditLibrary.h"
#include "ui/KanaReading.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyles.h"

#include <QBrush>
#include <QLineEdit>

#include <functional>

// Input styles: free text, or digits with a decimal point and/or a minus sign.
enum TEditStyle { esNone, esNumeric, esFloat, esNumericMinus, esFloatMinus };
// The reading kept of what the operator types: none, katakana, half-width katakana.
enum TKanaMode { kmNone, kmZenkaku, kmHankaku };
// The key that types "00" or "000".
enum TZeroKey { zkNone, zkDot, zkPlus, zkMinus, zkAsterisk, zkSlash };

// The general input edit for amounts, codes and names. Numeric styles filter the typed
// characters, show the value through `OutputFormat` (cut, never rounded, to its
// decimals) when the focus leaves (and, with `Comma`, while typing), keep the value in
// `NumericMin`..`NumericMax`, and type "00"/"000" with the zero keys. A limit counts
// bytes of the code page 932 form (`MaxLengthB`) or characters (`MaxLength`); with
// `acMaxLength` the edit moves on when the field is full. The katakana reading of what
// the operator types is collected in `Kana` (`KanaMode`).
//
// Enter, Tab, Escape and the arrows always belong to the edit (a dialog's default or
// cancel button never sees them): Enter moves on with `ksEnter`, Tab moves on unless
// `acTabKey` asks the owner to act, Down with `acDownKey` reports instead of moving; the
// reasons to move on are collected in `AutoNextCtls_Result` for the owner.
class TVostelEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TVostelEdit(QWidget* AParent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue);
    TAutoNextCtls AutoNextCtls() const { return FAutoNextCtls; }
    void SetAutoNextCtls(TAutoNextCtls AValue) { FAutoNextCtls = AValue; }
    TAutoNextCtls AutoNextCtls_Result() const { return FAutoNextCtls_Result; }
    void ClearAutoNextCtls_Result() { FAutoNextCtls_Result = {}; }
    QBrush Brush() const { return FBrush; }
    void SetBrush(const QBrush& AValue);
    TEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle AValue) { FEditStyle = AValue; }
    QString Kana() const { return FKana; }
    void SetKana(const QString& AValue) { FKana = AValue; }
    TKanaMode KanaMode() const { return FKanaMode; }
    void SetKanaMode(TKanaMode AValue) { FKanaMode = AValue; }
    bool KillPaste() const { return FKillPaste; }
    void SetKillPaste(bool AValue);
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode AValue);
    TKeyStyles KeyStyles() const { return FKeyStyles; }
    void SetKeyStyles(TKeyStyles AValue) { FKeyStyles = AValue; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    QString OutputFormat() const { return FOutputFormat; }
    void SetOutputFormat(const QString& AValue) { FOutputFormat = AValue; }
    bool Comma() const { return FComma; }
    void SetComma(bool AValue);
    TZeroKey Zero2Key() const { return FZero2Key; }
    void SetZero2Key(TZeroKey AValue) { FZero2Key = AValue; }
    TZeroKey Zero3Key() const { return FZero3Key; }
    void SetZero3Key(TZeroKey AValue) { FZero3Key = AValue; }
    // A composition of the input method is in progress.
    bool ImeOnFlg() const { return FImeOnFlg; }
    void SetImeOnFlg(bool AValue) { FImeOnFlg = AValue; }
    bool AllowBlank() const { return FAllowBlank; }
    void SetAllowBlank(bool AValue) { FAllowBlank = AValue; }
    bool EnterKeyNoBeep() const { return FEnterKeyNoBeep; }
    void SetEnterKeyNoBeep(bool AValue) { FEnterKeyNoBeep = AValue; }
    // The limit in bytes (code page 932); above 0 it replaces `MaxLength`.
    int MaxLengthB() const { return FMaxLengthB; }
    void SetMaxLengthB(int AValue);
    // The limit in characters (0: none).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int AValue);
    // The value of the text for numeric styles (0 for free text or a text that is no number).
    double NumericValue() const;
    double NumericMax() const { return FNumericMax; }
    void SetNumericMax(double AValue) { FNumericMax = AValue; }
    double NumericMin() const { return FNumericMin; }
    void SetNumericMin(double AValue) { FNumericMin = AValue; }
    // The text when the edit got the focus.
    QString OldText() const { return FOldText; }
    void SetOldText(const QString& AValue) { FOldText = AValue; }

    // `ADigits` of the output format: the characters after its first ".".
    static int FormatDecimals(const QString& AOutputFormat);
    // The text numeric styles show for `AText` under `AOutputFormat` (cut to its
    // decimals); a text that is no number shows as 0.
    static QString FormattedText(const QString& AText, const QString& AOutputFormat);

    // Puts `s` in at the caret as if typed, within the limit.
    void InsertText(const QString& s);
    // The length `AText` counts against the limit (bytes or characters, without commas
    // when `Comma` is on).
    int InputLength(const QString& AText, bool AByteMode) const;

    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, QPoint Pos)> OnMouseEnter;
    std::function<void(QObject* Sender)> OnImeStatusChange;
    std::function<void(QObject* Sender)> OnChange;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    bool Numeric() const { return FEditStyle != esNone; }
    bool ByteMode() const { return FMaxLengthB > 0; }
    bool PasteBlocked() const { return FKillPaste && FImeMode == TImeMode::imDisable; }
    void ApplyLimit();
    void SyncLimit();
    void SetTextRaw(const QString& AText);
    void FormatText(const QString& AText);
    bool CheckNumericRange();
    void Change();
    void TextChanged();
    // The navigation keys; true when the key was handled.
    bool KeyDown(QKeyEvent* e);
    // The character rules; true when the character is to be typed by the edit itself.
    bool KeyPress(QChar& Key, Qt::KeyboardModifiers AShift);
    bool CheckInputLimit(QChar& Key);
    bool WillBeFull() const;
    void MoveFocus(bool ANext);
    void AddKana(const QString& AKanaWork);
    void ImeStatus(bool AOn);

    TAlignment FAlignment = TAlignment::taLeftJustify;
    TAutoNextCtls FAutoNextCtls;
    TAutoNextCtls FAutoNextCtls_Result;
    QBrush FBrush = QBrush(Qt::white);
    TEditStyle FEditStyle = esNone;
    QString FKana;
    TKanaMode FKanaMode = kmNone;
    TKeyStyles FKeyStyles = TKeyStyles(ksEnter);
    bool FKillPaste = false;
    TImeMode FImeMode = TImeMode::imDontCare;
    bool FTransparent = false;
    QString FOldText;
    QString FOutputFormat;
    bool FComma = false;
    bool FCommaOut = false;
    TZeroKey FZero2Key = zkNone;
    TZeroKey FZero3Key = zkNone;
    bool FImeOnFlg = false;
    bool FAllowBlank = false;
    bool FEnterKeyNoBeep = false;
    int FMaxLengthB = 0;
    int FMaxLength = 0;
    int FWindowLimit = 0; // the limit on typing (0: none), as the platform's edit keeps it
    double FNumericMax = 0;
    double FNumericMin = 0;
    kana::ReadingCapture FReading;
    bool FInChange = false;
};
