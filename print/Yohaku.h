#pragma once

// The margins dialog (Tfmyohaku; the system's unit Tarvello_yohaku): the top and left margin
// by which the printed page is shifted and, when the printer's paper is the document's, the
// vertical and horizontal size corrections; with the up-down buttons that step its fields.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TEditTarvello;

// An up-down pair that steps the number in its edit between Min and Max.
class TUpDown : public QWidget {
public:
    TUpDown(QWidget* Parent, TEditTarvello* Associate, int Min, int Max, int Increment);

    int Position() const { return m_position; }
    // Sets the position (clamped) and writes it into the edit.
    void SetPosition(int Value);
    void StepUp();
    void StepDown();

private:
    TEditTarvello* m_edit;
    int m_min;
    int m_max;
    int m_increment;
    int m_position = 0;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

class Tfmyohaku : public QDialog {
public:
    explicit Tfmyohaku(QWidget* Owner = nullptr);

    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TEditTarvello* ED_TOP = nullptr;
    TEditTarvello* ED_LEFT = nullptr;
    TEditTarvello* ED_ROW = nullptr;
    TEditTarvello* ED_COL = nullptr;
    TUpDown* UpDown1 = nullptr; // drives ED_LEFT
    TUpDown* UpDown2 = nullptr; // drives ED_TOP
    TUpDown* UpDown3 = nullptr; // drives ED_ROW
    TUpDown* UpDown4 = nullptr; // drives ED_COL
    QPushButton* Button1 = nullptr;

    int TOPMargin() const { return FTOPMargin; }
    void SetTOPMargin(int Value);
    int LEFTMargin() const { return FLEFTMargin; }
    void SetLEFTMargin(int Value);
    int TATEHOSEI() const { return FVRATIO; }
    void SetTATEHOSEI(int Value);
    int YOKOHOSEI() const { return FHRATIO; }
    void SetYOKOHOSEI(int Value);
    // The dialog's height with or without the correction group.
    void SetClientHeight(int Height);

    // The field Sender lost the focus: its value is clamped and taken.
    void ED_TOPExit(TEditTarvello* Sender);
    void ED_TOPKeyPress(TEditTarvello* Sender, QChar& Key);
    void Button1Click();

private:
    int FLEFTMargin = 0;
    int FTOPMargin = 0;
    int FVRATIO = 0;
    int FHRATIO = 0;
};
