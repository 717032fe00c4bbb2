// The step windows of the transfers and the check of the cloud share.
#include "comm/WaitMess.h"

#include "common/SystemDef.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/ProgressSpinner.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>

// Owners the wait windows fall back to when made with a null owner; a QPointer reads as null once
// its widget is destroyed, so a window made after that gets no parent rather than a dangling one.
QPointer<QWidget> WaitMessOwner;
QPointer<QWidget> WaitMess2Owner;

namespace {

QCheckBox* stepLine(QWidget* AParent, const char* AName, const QString& ACaption, int ATop, bool AChecked)
{
    auto* c = new QCheckBox(ACaption, AParent);
    c->setObjectName(QLatin1String(AName));
    c->setGeometry(144, ATop, 268, 22);
    c->setChecked(AChecked);
    return c;
}

} // namespace

// NotRun falls out of the switch to the shared black return, as would any value the switch does
// not list.
QColor WaitStepColor(TWaitStepState AState)
{
    switch (AState) {
    case TWaitStepState::Running: return QColor(0, 0, 255);
    case TWaitStepState::Done: return QColor(128, 128, 128);
    case TWaitStepState::NotRun: break;
    }
    return QColor(0, 0, 0);
}

// The caption is rebuilt from ACaption on every call, so the suffixes never pile up; callers must
// pass the bare caption each time, not the line's current text.
void SetWaitStepLine(QCheckBox* ALine, const QString& ACaption, TWaitStepState AState)
{
    switch (AState) {
    case TWaitStepState::NotRun:
        ALine->setText(ACaption);
        ALine->setChecked(false);
        break;
    case TWaitStepState::Running:
        ALine->setText(ACaption + QStringLiteral(u"　実行中"));
        ALine->setChecked(true);
        // Only the running state takes the focus, so the focus follows the step in progress.
        ALine->setFocus();
        break;
    case TWaitStepState::Done:
        ALine->setText(ACaption + QStringLiteral(u"　終了"));
        ALine->setChecked(true);
        break;
    }
    // The same colour goes into three palette roles, so the label takes it whichever of them the
    // style draws check box text with.
    QPalette p = ALine->palette();
    p.setColor(QPalette::WindowText, WaitStepColor(AState));
    p.setColor(QPalette::ButtonText, WaitStepColor(AState));
    p.setColor(QPalette::Text, WaitStepColor(AState));
    ALine->setPalette(p);
}

// CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops its buttons; the
// window is non-modal, so the caller's code keeps running while it shows.
TfmWaitMessBase::TfmWaitMessBase(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(false);
    // The program's title, not the executable's name the desktop would give a window
    // without one; a caller may set its own.
    setWindowTitle(SystemDef.AppName);
    resize(419, 175);
    FCommonAVI = false;
    // Both scales are 100, so every scaled size below keeps its base value; with FNewScale 150 the
    // spinner would be 32 * 150 / 100 = 48 square.
    FOldScale = 100;
    FNewScale = 100;
    FAnimate1 = new TxProgressSpinner(this);
    FAnimate1->setObjectName(QStringLiteral("Animate1"));
    AviFile = TxAnimeProgressDialog::ProgramClip();
    FAnimate1->setGeometry(40, 16, 32 * FNewScale / FOldScale, 32 * FNewScale / FOldScale);
    // The spinner is told it has a clip only when the path names an existing file.
    FAnimate1->SetHasClip(QFileInfo(AviFile).isFile());
    // The timer starts at construction, so every 100 ms it reactivates the spinner if it has
    // stopped and repaints it, even before the window is shown.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();
}

void TfmWaitMessBase::PlaceAnimation()
{
    // Vertical centring at the current height: for the 175-high window, 175 / 2.0 = 87.5 rounds to
    // 88, less 20 gives a top of 68. The height is read when this runs, so a later resize does not
    // move the spinner.
    const int top = static_cast<int>(std::lround(height() / 2.0)) - 20 * FNewScale / FOldScale;
    FAnimate1->move(FAnimate1->x(), top);
}

void TfmWaitMessBase::showEvent(QShowEvent* e)
{
    // Centred on the screen its owner is on, whatever window opened it.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // The owner's top-level window decides the screen; with no owner, or an owner without a
    // screen, the primary screen is used, and with no screen at all the position is left as it is.
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(e);
    FAnimate1->SetActive(true);
}

void TfmWaitMessBase::Timer1Timer()
{
    if (!FAnimate1->Active())
        FAnimate1->SetActive(true);
    FAnimate1->update();
}

// A null AOwner takes WaitMessOwner, which itself may be null.
TfmWaitMess::TfmWaitMess(QWidget* AOwner) : TfmWaitMessBase(AOwner ? AOwner : WaitMessOwner.data())
{
    setObjectName(QStringLiteral("fmWaitMess"));
    CheckBox1 = stepLine(this, "CheckBox1", QStringLiteral(u"送信用データ保存"), 16, true);
    CheckBox2 = stepLine(this, "CheckBox2", QStringLiteral(u"送信用データ圧縮"), 48, false);
    CheckBox3 = stepLine(this, "CheckBox3", QStringLiteral(u"送信用データ暗号化"), 80, false);
    CheckBox4 = stepLine(this, "CheckBox4", QStringLiteral(u"中継サーバーへデータ送信"), 112, false);
    CheckBox5 = stepLine(this, "CheckBox5", QStringLiteral(u"経営Tolvaren（クラウド）へデータ送信"), 140, false);
    // The fifth line is made but hidden; none of the users in this file shows it again.
    CheckBox5->hide();
    PlaceAnimation();
}

TfmWaitMess2::TfmWaitMess2(QWidget* AOwner) : TfmWaitMessBase(AOwner ? AOwner : WaitMess2Owner.data())
{
    setObjectName(QStringLiteral("fmWaitMess2"));
    CheckBox1 = stepLine(this, "CheckBox1", QStringLiteral(u"クラウドシェア認証チェック"), 75, true);
    PlaceAnimation();
}

TWaitMessSteps::TWaitMessSteps(QWidget* AOwner, const std::array<QString, 4>& ALines, const QString& ATitle)
    : FWindow(std::make_unique<TfmWaitMess>(AOwner))
{
    if (!ATitle.isEmpty())
        FWindow->setWindowTitle(ATitle);
    // Every line has its colour set, so that the steps not yet run read black also while
    // the owner (and with it this window) is disabled.
    QCheckBox* lines[] = {FWindow->CheckBox1, FWindow->CheckBox2, FWindow->CheckBox3, FWindow->CheckBox4};
    for (int i = 1; i < 4; ++i)
        SetWaitStepLine(lines[i], ALines[i], TWaitStepState::NotRun);
    FWindow->CheckBox1->setText(ALines[0]);
    // This system has no management-dashboard send: its line stays hidden.
    FWindow->resize(435, 194);
    FWindow->show();
}

TWaitMessSteps::~TWaitMessSteps() = default;

// ALine is 1-based: 1 to 4 map to CheckBox1 to CheckBox4, and any other number, or any call after
// Close, changes nothing.
void TWaitMessSteps::StepLine(int ALine, const QString& ACaption, TWaitStepState AState)
{
    if (!FWindow)
        return;
    QCheckBox* lines[] = {FWindow->CheckBox1, FWindow->CheckBox2, FWindow->CheckBox3, FWindow->CheckBox4};
    if (ALine < 1 || ALine > 4)
        return;
    SetWaitStepLine(lines[ALine - 1], ACaption, AState);
    // repaint paints at once rather than queueing the paint as update does, so the change shows
    // even while the transfer keeps the event loop from running.
    FWindow->repaint();
    FWindow->activateWindow();
}

// Resetting deletes the window; Window() then returns nullptr and later StepLine calls do nothing.
void TWaitMessSteps::Close() { FWindow.reset(); }

namespace {

const QString kAuthenticationCheck = QStringLiteral(u"認証チェック");

} // namespace

std::unique_ptr<TfmWaitMess> ShowListCheckWait(QWidget* AOwner, const QString& AServerStep, const QSize& ASize)
{
    auto w = std::make_unique<TfmWaitMess>(AOwner);
    w->resize(ASize);
    w->CheckBox1->hide();
    w->CheckBox4->hide();
    w->CheckBox5->hide();
    SetWaitStepLine(w->CheckBox2, kAuthenticationCheck, TWaitStepState::Running);
    SetWaitStepLine(w->CheckBox3, AServerStep, TWaitStepState::NotRun);
    w->show();
    return w;
}

// For a window from ShowListCheckWait; AServerStep should be the caption given there, since the
// line's text is rebuilt from it.
void ListCheckServerStep(TfmWaitMess& AWindow, const QString& AServerStep)
{
    SetWaitStepLine(AWindow.CheckBox2, kAuthenticationCheck, TWaitStepState::Done);
    SetWaitStepLine(AWindow.CheckBox3, AServerStep, TWaitStepState::Running);
}
