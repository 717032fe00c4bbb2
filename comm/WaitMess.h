#pragma once

// The step windows of the transfers and of the cloud share's authentication check.

#include "comm/TransferJob.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QCheckBox;
class TxProgressSpinner;

// The step windows of the transfers: a short animation and a ticked list of steps while
// a send or a receive runs (TfmWaitMess), or while the cloud share's authentication is
// checked (TfmWaitMess2). They are plain windows, not screens of the base form: no
// title-bar buttons, centred on the screen, owned by the window the caller puts into
// WaitMessOwner / WaitMess2Owner before creating them.
//
// Whoever shows one owns it: a transfer's window follows the transfer job's step lines
// (TWaitMessSteps) and goes when the job's lines have finished or the caller ends.

// How a step line shows: a step not yet run in black and unticked; the running step
// with "　実行中" after its caption, blue, ticked and focused; a finished step with
// "　終了" after its caption, grey (128, 128, 128), ticked.
void SetWaitStepLine(QCheckBox* ALine, const QString& ACaption, TWaitStepState AState);
// The colours of the three states.
QColor WaitStepColor(TWaitStepState AState);

class TfmWaitMessBase : public QDialog {
    Q_OBJECT
public:
    // The animation: the spinner stands in for the "progress.avi" clip of the program
    // folder and turns only when that file is there.
    TxProgressSpinner* FAnimate1 = nullptr;
    QString AviFile;
    QTimer Timer1;
    int FNewScale = 100;
    int FOldScale = 100;
    bool FCommonAVI = false;

protected:
    explicit TfmWaitMessBase(QWidget* AOwner);
    void showEvent(QShowEvent* e) override;
    // Creation's last step: the animation placed at half the client height.
    void PlaceAnimation();

private:
    void Timer1Timer();
};

class TfmWaitMess : public TfmWaitMessBase {
    Q_OBJECT
public:
    explicit TfmWaitMess(QWidget* AOwner = nullptr);
    QCheckBox* CheckBox1 = nullptr; // "送信用データ保存"
    QCheckBox* CheckBox2 = nullptr; // "送信用データ圧縮"
    QCheckBox* CheckBox3 = nullptr; // "送信用データ暗号化"
    QCheckBox* CheckBox4 = nullptr; // "中継サーバーへデータ送信"
    QCheckBox* CheckBox5 = nullptr; // the management-dashboard cloud, hidden
};

class TfmWaitMess2 : public TfmWaitMessBase {
    Q_OBJECT
public:
    explicit TfmWaitMess2(QWidget* AOwner = nullptr);
    QCheckBox* CheckBox1 = nullptr; // "クラウドシェア認証チェック"
};

// The wait window of a transfer, following the job's step lines: shown at creation (435 x
// 194, the four lines AText not yet run, the fifth hidden, titled ATitle when that is not
// empty), each line set as the job goes, the window repainted and focused after each
// change; freed when the job's lines have finished, or with this object.
class TWaitMessSteps : public ITransferJobObserver {
public:
    TWaitMessSteps(QWidget* AOwner, const std::array<QString, 4>& ALines, const QString& ATitle = QString());
    ~TWaitMessSteps() override;
    void StepLine(int ALine, const QString& ACaption, TWaitStepState AState) override;
    void LinesFinished() override { Close(); }
    // Frees the window now.
    void Close();
    // The window while it is shown, else nullptr.
    TfmWaitMess* Window() const { return FWindow.get(); }

private:
    std::unique_ptr<TfmWaitMess> FWindow;
};

// The wait window of the list check before a relay or cloud-share screen, shown: only lines
// 2 and 3, 「認証チェック」 running and AServerStep not yet run, at ASize.
std::unique_ptr<TfmWaitMess> ShowListCheckWait(QWidget* AOwner, const QString& AServerStep, const QSize& ASize);
// The list check's second step: 「認証チェック」 finished, AServerStep running.
void ListCheckServerStep(TfmWaitMess& AWindow, const QString& AServerStep);

// The owners the windows take when made without one. They are guarded: a form freed after
// a transfer leaves no dangling owner behind.
extern QPointer<QWidget> WaitMessOwner;
extern QPointer<QWidget> WaitMess2Owner;
