#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

class QCheckBox;
class TxProgressSpinner;

// The step windows of the transfers: a short animation and a ticked list of steps while
// a send or a receive runs (TfmWaitMess), or while the cloud share's authentication is
// checked (TfmWaitMess2). They are plain windows, not screens of the base form: no
// title-bar buttons, centred on the screen, owned by the window the caller puts into
// WaitMessOwner / WaitMess2Owner before creating them.
//
// The callers create one into the global instance, size it, show it modeless, set the
// step lines as the work goes on (SetWaitStepLine), refresh it, and free it and clear
// the global at the end.

// How a step line shows: a step not yet run in black and unticked; the running step
// with "　実行中" after its caption, blue, ticked and focused; a finished step with
// "　終了" after its caption, grey (128, 128, 128), ticked.
enum class TWaitStepState { NotRun, Running, Done };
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

// The global instances and the windows that own them.
extern TfmWaitMess* fmWaitMess;
// The owners are guarded: a form freed after a transfer leaves no dangling owner behind.
extern QPointer<QWidget> WaitMessOwner;
extern TfmWaitMess2* fmWaitMess2;
extern QPointer<QWidget> WaitMess2Owner;
