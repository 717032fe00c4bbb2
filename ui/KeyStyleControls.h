#pragma once

#include "ui/KeyStyles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// Check box, radio button and mask edit that move the focus with Enter and the arrow
// keys named in `KeyStyles` (default Enter and Up).
//
// The check box and the radio button take their navigation keys away from the window's
// own key handling: Enter does not press a default button and the arrows do not walk a
// radio group. A navigation key whose style is not set keeps its usual meaning.

class TxCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TxCheckBox(QWidget* AParent = nullptr);
    explicit TxCheckBox(const QString& ACaption, QWidget* AParent = nullptr);

    TKeyStyles KeyStyles() const { return FKeyStyles; }
    void SetKeyStyles(TKeyStyles AValue) { FKeyStyles = AValue; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKeyStyles FKeyStyles = kDefaultKeyStyles;
};

class TxRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TxRadioButton(QWidget* AParent = nullptr);
    explicit TxRadioButton(const QString& ACaption, QWidget* AParent = nullptr);

    TKeyStyles KeyStyles() const { return FKeyStyles; }
    void SetKeyStyles(TKeyStyles AValue) { FKeyStyles = AValue; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKeyStyles FKeyStyles = kDefaultKeyStyles;
};

// An edit with an input mask (Qt's mask syntax). It does not take Enter from a dialog's
// default button.
class TxMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TxMaskEdit(QWidget* AParent = nullptr);

    TKeyStyles KeyStyles() const { return FKeyStyles; }
    void SetKeyStyles(TKeyStyles AValue) { FKeyStyles = AValue; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TKeyStyles FKeyStyles = kDefaultKeyStyles;
};
