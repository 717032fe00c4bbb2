#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The differences form "確認" of an overwrite: which of password, company name and
// fiscal period of the relay folder differ from the data set in use, with はい and
// いいえ. A plain window, not a screen of the base form; no title-bar buttons, centred
// on the screen. HikakuAnswer carries the answer: true only when はい was pressed. The
// form overwrites the service's data on はい, so it starts on いいえ, ignores Escape, and
// a window closed any other way counts as いいえ.
class TfmHikakuMess2 : public QDialog {
    Q_OBJECT
public:
    explicit TfmHikakuMess2(QWidget* AOwner = nullptr);

    QLabel* Label1 = nullptr; // header lines
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;       // "パスワードが違います。"
    QLabel* Label4 = nullptr;       // "商号が違います。"
    QLabel* Label5 = nullptr;       // current company name (blue)
    QLabel* Label6 = nullptr;       // server company name (maroon)
    QLabel* Label7 = nullptr;       // "会計期間が違います。"
    QLabel* Label8 = nullptr;       // current period (blue)
    QLabel* Label9 = nullptr;       // server period (maroon)
    QPushButton* Button1 = nullptr; // "はい"
    QPushButton* Button2 = nullptr; // "いいえ"

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void reject() override;
};

extern TfmHikakuMess2* fmHikakuMess2;
extern bool HikakuAnswer;
