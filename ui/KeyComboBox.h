#pragma once

#include "ui/KeyStyles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// The system's combo box: Enter and the arrow keys move the focus while the list is
// closed, Delete at the start chooses the first item, and with `KeyLen` set the typed
// code (the text before `KeyTerm`, at most `KeyLen` characters) finds its item: with
// items such as "01:現金", typing 01 remembers that item and leaving the control shows it.
class TxComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TxComboBox(QWidget* AParent = nullptr);

    TComboBoxStyle Style() const { return FStyle; }
    // csDropDown and csSimple take typed text; the list styles do not.
    void SetStyle(TComboBoxStyle AValue);
    TKeyStyles KeyStyles() const { return FKeyStyles; }
    void SetKeyStyles(TKeyStyles AValue) { FKeyStyles = AValue; }
    int KeyLen() const { return FKeyLen; }
    void SetKeyLen(int AValue) { FKeyLen = AValue; }
    QString KeyTerm() const { return FKeyTerm; }
    void SetKeyTerm(const QString& AValue) { FKeyTerm = AValue; }
    // The least width of the drop-down list (0: the control's width).
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int AValue) { FDropDownWidth = AValue; }

    int ItemIndex() const { return currentIndex(); }
    // Also remembers the item when it is one (0 or more).
    void SetItemIndex(int AValue);
    QString Text() const { return currentText(); }
    void SetText(const QString& AValue);
    // The remembered item that leaving the control shows (-1: none).
    int RememberedItem() const { return St_ItemNum; }

    // The key search of a change of the text (typed or chosen).
    void Change();
    void showPopup() override;
    void hidePopup() override;

    // The length of the code at the start of `AText`.
    int KeyLength(const QString& AText) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool Editable() const { return FStyle == TComboBoxStyle::csDropDown || FStyle == TComboBoxStyle::csSimple; }
    int FindPrefix(const QString& AKey, int AStartAfter) const;
    int CaretPosition() const;

    TComboBoxStyle FStyle = TComboBoxStyle::csOwnerDrawFixed;
    TKeyStyles FKeyStyles = kDefaultKeyStyles;
    int St_ItemNum = -1;
    int FKeyLen = 0;
    QString FKeyTerm = QStringLiteral(":");
    int FDropDownWidth = 0;
    bool FDropped = false;
    QPointer<QLineEdit> FConnectedEdit;
};
