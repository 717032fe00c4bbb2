// The progress dialog: its window, the turning wheel, the Cancel button, and the modal
// and modeless showings.
#include "ui/AnimeProgressDialog.h"

#include "common/SystemDef.h"
#include "ui/ProgressSpinner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <chrono>
#include <thread>

namespace {

// The window has a fixed client size; Execute centres it by subtracting half of each value (190
// and 50) from a centre point.
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 100;

} // namespace

// ---------------------------------------------------------------- TxProgressForm

TxProgressForm::TxProgressForm() { setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); }

// Runs OnFormClose before the base class ends the dialog. The modal work's lambda calls done, so
// OnClose fires there too; reject is empty, so Escape never reaches this.
void TxProgressForm::done(int r)
{
    if (OnFormClose)
        OnFormClose();
    QDialog::done(r);
}

void TxProgressForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Posting the event instead of calling the work lets the window finish showing and exec enter
    // its loop first. The work then runs from the event loop inside exec.
    if (OnRunWork)
        QCoreApplication::postEvent(this, new QEvent(kRunWorkEvent));
}

bool TxProgressForm::event(QEvent* e)
{
    if (e->type() == kRunWorkEvent) {
        // The work is moved out and the member cleared before the call, so it runs once even if
        // the window is shown again while it runs.
        auto work = std::move(OnRunWork);
        OnRunWork = nullptr;
        if (work)
            work();
        return true;
    }
    return QDialog::event(e);
}

// ---------------------------------------------------------------- TxAnimeProgressDialog

TxAnimeProgressDialog::TxAnimeProgressDialog(QObject* AOwner) : QObject(AOwner) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog()
{
    if (FOwnerWindow)
        FOwnerWindow->setEnabled(true);
    delete FForm;
}

void TxAnimeProgressDialog::ShortWait(int AMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < AMilliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Worked: 100 gives 50; 101 gives q 50, which is even and stays 50; 103 gives q 51, which is odd
// and becomes 52. An x.5 half goes to its even neighbour.
int TxAnimeProgressDialog::HalfRoundedEven(int AValue)
{
    const int q = AValue / 2;
    if (AValue % 2 == 0)
        return q;
    return (q % 2 == 0) ? q : q + 1;
}

void TxAnimeProgressDialog::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    if (FForm)
        FForm->setWindowTitle(AValue);
}

void TxAnimeProgressDialog::SetInfoLabel(const QString& AValue)
{
    FInfoLabel = AValue;
    if (!FForm)
        return;
    if (FLabel)
        FLabel->setText(AValue);
    // repaint paints at once without going back to the event loop, so work running on the GUI
    // thread still shows each new line.
    FForm->repaint();
    ShortWait(1);
}

void TxAnimeProgressDialog::SetLabelPosition(TxLabelPosition AValue)
{
    FLabelPosition = AValue;
    if (FForm)
        Layout();
}

void TxAnimeProgressDialog::SetCommonAVI(TCommonAVI AValue)
{
    FCommonAVI = AValue;
    if (FForm)
        ApplyClip();
}

void TxAnimeProgressDialog::SetAviFile(const QString& AValue)
{
    FAviFile = AValue;
    if (FForm)
        ApplyClip();
}

bool TxAnimeProgressDialog::AnimeActive() const { return FForm && FAnimation && FAnimation->Active(); }

void TxAnimeProgressDialog::SetAnimeActive(bool AValue)
{
    if (FForm && FAnimation)
        FAnimation->SetActive(AValue);
}

void TxAnimeProgressDialog::AnimationActive(bool AValue)
{
    if (!FForm || !FAnimation)
        return;
    // Without a clip the wheel keeps its current state; the update still repaints the window.
    if (HasClip())
        FAnimation->SetActive(AValue);
    FForm->update();
}

void TxAnimeProgressDialog::CancelClear()
{
    FCancel = false;
    AnimationActive(true);
}

void TxAnimeProgressDialog::ApplyClip()
{
    // An AviFile that names no existing file becomes empty, so HasClip then depends on CommonAVI
    // alone.
    if (!FAviFile.isEmpty() && !QFileInfo(FAviFile).isFile())
        FAviFile.clear();
    if (FAnimation) {
        // The playing state is read before SetHasClip and put back after it, so changing the clip
        // does not by itself start or stop a running wheel.
        const bool wasActive = FAnimation->Active();
        FAnimation->SetHasClip(HasClip());
        FAnimation->SetActive(wasActive);
    }
}

void TxAnimeProgressDialog::Layout()
{
    if (!FForm || !FAnimation || !FLabel)
        return;
    const int textHeight = QFontMetrics(FForm->font()).height();
    FAnimation->setGeometry(20, 16, 32, 32);
    if (FLabelPosition == TxLabelPosition::xlpRight)
        FLabel->setGeometry(60, 24, 300, textHeight);
    else
        FLabel->setGeometry(20, 52, 300, textHeight);
    // Without a Cancel button the parts are centred on the height. Worked with height 100: half is
    // 50, the wheel goes to y 30, and the label to y 42 on the right or y 70 below.
    if (!FCancelButton) {
        const int half = HalfRoundedEven(FForm->height());
        FAnimation->move(FAnimation->x(), half - 20);
        FLabel->move(FLabel->x(), FLabelPosition == TxLabelPosition::xlpRight ? half - 8 : half + 20);
    }
    FForm->update();
}

void TxAnimeProgressDialog::BuildParts()
{
    // A second showing on a window that is still up builds its parts again.
    delete FAnimation;
    // Deleting a null pointer does nothing, so the first showing passes through these lines.
    delete FLabel;
    delete FCancelButton;
    FCancelButton = nullptr;

    FAnimation = new TxProgressSpinner(FForm);
    FAnimation->setGeometry(20, 16, 32, 32);
    ApplyClip();

    FLabel = new QLabel(FInfoLabel, FForm);
    FLabel->setWordWrap(false);
    FLabel->setGeometry(60, 24, 300, QFontMetrics(FForm->font()).height());

    // Each showing starts with Cancel false.
    FCancel = false;
    if (FCancelBtnShow) {
        FCancelButton = new QPushButton(QStringLiteral("キャンセル"), FForm);
        FCancelButton->setAutoDefault(false);
        // 152 plus half of 76 is 190, half of the 380-pixel width, so the button sits centred.
        FCancelButton->setGeometry(152, 67, 76, 23);
        // Only raises the flag: the work goes on until the caller looks at Cancel.
        connect(FCancelButton, &QPushButton::clicked, this, [this] { FCancel = true; });
    }
    FAnimation->show();
    FLabel->show();
    if (FCancelButton)
        FCancelButton->show();
}

QString TxAnimeProgressDialog::ProgramClip()
{
    return QDir(SystemDef.EXEPATH).filePath(QStringLiteral("progress.avi"));
}

void TxAnimeProgressDialog::ShowWork(QObject* ASender, const QString& ACaption, const QString& AInfo, bool ACancel)
{
    SetCaption(ACaption);
    SetInfoLabel(AInfo);
    // The settings must be in place before Execute, because BuildParts reads FCancelBtnShow and
    // the info text when it builds the parts.
    SetAviFile(ProgramClip());
    SetCancelBtnShow(ACancel);
    Execute(ASender);
}

void TxAnimeProgressDialog::Execute(QObject* ASender)
{
    // Whatever happens, pending messages are processed once and the short wait follows.
    struct Finally {
        // The destructor runs on every way out of Execute, including the modeless early return and
        // a rethrown work error.
        ~Finally()
        {
            QCoreApplication::processEvents();
            ShortWait(50);
        }
    } finally;

    auto* senderWidget = qobject_cast<QWidget*>(ASender);
    FOwnerForm = senderWidget ? senderWidget->window() : nullptr;
    // The calling form's window wins; without one, the window set by SetParentHandle is the owner,
    // which may be null.
    FOwnerWindow = FOwnerForm ? FOwnerForm.data() : FParentHandle.data();

    const bool reused = FForm != nullptr;
    if (!FForm)
        FForm = new TxProgressForm();
    if (FOwnerForm)
        FForm->setFont(FOwnerForm->font());
    if (FOwnerWindow && FOwnerWindow->windowHandle()) {
        // winId creates the native window, so windowHandle is not null when the transient parent
        // is set.
        FForm->winId();
        FForm->windowHandle()->setTransientParent(FOwnerWindow->windowHandle());
    }

    FForm->setWindowTitle(FCaption);
    FForm->setFixedSize(kClientWidth, kClientHeight);
    FForm->OnFormClose = [this] {
        if (OnClose)
            OnClose(this);
    };
    QScreen* screen = FOwnerWindow ? FOwnerWindow->screen() : QGuiApplication::primaryScreen();
    // A window left up from an earlier showing is centred over the owner's frame. A new one is
    // centred on the owner's screen, or on the primary screen when there is no owner.
    if (reused && FOwnerWindow) {
        const QRect owner = FOwnerWindow->frameGeometry();
        FForm->move(owner.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    } else if (screen) {
        FForm->move(screen->geometry().center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }

    BuildParts();
    Layout();

    FShowing = true;
    AnimationActive(true);

    // Modeless: the owner is disabled here and enabled again by Hide or by the destructor.
    if (!OnShow) {
        if (FOwnerWindow)
            FOwnerWindow->setEnabled(false);
        FForm->show();
        FForm->raise();
        return;
    }

    // The work runs inside the modal loop; whatever it raises travels on after the loop.
    FWorkException = nullptr;
    FForm->OnRunWork = [this] {
        try {
            OnShow(FForm);
        } catch (...) {
            // The error is stored rather than thrown through exec and the event loop; done still
            // runs, so exec returns.
            FWorkException = std::current_exception();
        }
        FForm->done(QDialog::Accepted);
    };
    FInModal = true;
    FForm->exec();
    FInModal = false;
    // The modal window is freed here. A Hide during the work only clears the flags, because
    // FInModal is set.
    delete FForm;
    FForm = nullptr;
    FAnimation = nullptr;
    FLabel = nullptr;
    FCancelButton = nullptr;
    if (FWorkException) {
        std::exception_ptr e = FWorkException;
        FWorkException = nullptr;
        std::rethrow_exception(e);
    }
}

void TxAnimeProgressDialog::Hide()
{
    FShowing = false;
    if (FOwnerWindow)
        FOwnerWindow->setEnabled(true);
    if (FInModal)
        return; // the modal showing frees its window itself when the work returns
    delete FForm;
    FForm = nullptr;
    FAnimation = nullptr;
    FLabel = nullptr;
    FCancelButton = nullptr;
}

TxAnimeProgressDialog::ShownScope::ShownScope(TxAnimeProgressDialog& ADialog, QObject* ASender) : m_dialog(ADialog)
{
    try {
        // A constructor that throws leaves no object whose destructor would run, so Hide is called
        // here before the error goes on.
        m_dialog.Execute(ASender);
    } catch (...) {
        m_dialog.Hide();
        throw;
    }
}

TxAnimeProgressDialog::ShownScope::~ShownScope() { m_dialog.Hide(); }
