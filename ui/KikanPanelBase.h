#pragma once

#include "ui/KikanSlots.h"

#include <QColor>
#include <QFrame>
#include <QLabel>

#include <functional>
#include <vector>

class TxKikanPanelBase;

// One button of a period panel: a flat cell with a centred caption; its mouse goes to
// the panel.
class TxKikanButton : public QLabel {
    Q_OBJECT
public:
    TxKikanButton(TxKikanPanelBase* APanel, int AIndex);
    int Index() const { return FIndex; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TxKikanPanelBase* FPanel;
    int FIndex;
};

// What the three period panels share: a row of buttons, one per period, of which the
// operator picks one or (with `KikanMove`) a run of consecutive ones by clicking,
// dragging, or with Left and Right (Shift extends the run). Enter, or leaving the panel
// after arrow keys, finishes a keyboard selection: the panel then raises OnMouseUp with
// the left button at (0, 0), so owners treat OnMouseUp as the moment the selection is
// final. Up moves to the previous control, Enter to the next.
class TxKikanPanelBase : public QFrame {
    Q_OBJECT
public:
    using MouseEvent =
        std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)>;
    using NotifyEvent = std::function<void(QObject* Sender)>;

    int ButtonCount() const { return static_cast<int>(FButton.size()); }
    TxKikanButton* Button(int AIndex) const;
    QString ButtonCaption(int AIndex) const;
    QColor ButtonColor(int AIndex) const;
    QColor ButtonFontColor(int AIndex) const;
    bool ButtonEnabled(int AIndex) const;
    // The hit rectangle of a button (in the coordinates the drag uses).
    QRect ButtonHitRect(int AIndex) const;

    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& AValue);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& AValue);
    // Stored only; the disabled look uses its own fixed greys.
    QColor DisabelColor() const { return FDisabelColor; }
    void SetDisabelColor(const QColor& AValue);

    int Stno() const { return FStno; }
    virtual void SetStno(int AValue);
    int Edno() const { return FEdno; }
    virtual void SetEdno(int AValue);
    bool KikanMove() const { return FKikanMove; }
    void SetKikanMove(bool AValue);
    bool KbdMouse() const { return FKbdMouse; }
    void SetKbdMouse(bool AValue) { FKbdMouse = AValue; }

    // The bounds of the keyboard selection: the first button in use and the last one a
    // selection may reach.
    int StMonth() const { return FStMonth; }
    int Kikan() const { return FKikan; }
    // The current drag or keyboard selection: where it started and where it ends now.
    int AnchorNo() const { return iMousStartNo; }
    int MovingNo() const { return iMousLastNo; }
    bool Dragging() const { return FFlag; }

    // The panel's colour (grey while it has the focus).
    QColor Color() const { return FColor; }
    QSize sizeHint() const override;

    // The handlers of the buttons (Sender is the button).
    virtual void ButtonDblClick(TxKikanButton* Sender);
    virtual void ButtonMouseDown(TxKikanButton* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                 QPoint Pos);
    virtual void ButtonMouseMove(TxKikanButton* Sender, Qt::KeyboardModifiers Shift, QPoint Pos);
    virtual void ButtonMouseUp(TxKikanButton* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    virtual void RefreshColors();

    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    NotifyEvent OnDblClick;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;

protected:
    TxKikanPanelBase(int ACount, QWidget* AParent);

    // The panel's own mouse events (they raise OnMouseDown and OnMouseUp).
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);

    void ArrangeButtons();
    // Paints the run between anchor and moving end selected, the others not.
    void PaintRange();
    void PaintButton(int AIndex, const QColor& ABack, const QColor& AFont);
    // The colours of a button outside the selection.
    virtual void UnselectedColors(int AIndex, QColor& ABack, QColor& AFont) const;
    // Left and Right without range mode.
    virtual void KeyStep(bool ALeft);
    // The buttons the panel lays out and colours (all of them, except on the four-button
    // panel in half-year mode).
    virtual int CountedButtons() const { return ButtonCount(); }
    void SetButtonCaption(int AIndex, const QString& ACaption);
    void SetButtonEnabled(int AIndex, bool AEnabled);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // Confirmed periods (the sixteen- and twelve-button panels publish these).
    bool KakuteiMode() const { return FKakuteiMode; }
    void SetKakuteiMode(bool AValue);
    int KakuteiMNo() const { return FKakuteiMNo; }
    void SetKakuteiMNo(int AValue);
    QColor KakuteiBackColor() const { return FKakuteiBackColor; }
    void SetKakuteiBackColor(const QColor& AValue);
    QColor KakuteiFontColor() const { return FKakuteiFontColor; }
    void SetKakuteiFontColor(const QColor& AValue);

    static QColor BtnFace();
    static QColor WindowText();

    std::vector<TxKikanButton*> FButton;
    std::vector<QRect> FRECT;
    std::vector<bool> FWired; // buttons that follow the mouse while the panel has the focus
    std::vector<QColor> FBtnBack;
    std::vector<QColor> FBtnFont;
    bool FFlag = false;
    int iMousStartNo = 0;
    int iMousLastNo = 0;
    int FBtnWidth = 18;
    int FBtnHeight = 18;
    QColor FDisabelColor = QColor(0xC0, 0xC0, 0xC0);
    int FStno = 1;
    int FEdno = 16;
    int FStMonth = 0;
    int FKikan = 16;
    QColor FBackColor = QColor(0x00, 0x00, 0x80);
    QColor FFontColor = QColor(0xFF, 0xFF, 0xFF);
    bool FKikanMove = true;
    bool FKbdMouse = false;
    QColor FColor;
    bool FKakuteiMode = false;
    int FKakuteiMNo = 0;
    QColor FKakuteiBackColor = QColor(0xFF, 0x80, 0x40);
    QColor FKakuteiFontColor = QColor(0xFF, 0xFF, 0xFF);
};
