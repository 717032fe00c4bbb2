#pragma once
// The progress dialog that screens show around long work.

#include <QDialog>
#include <QEvent>
#include <QPointer>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class TxProgressSpinner;

enum class TxLabelPosition { xlpRight, xlpBottom };
// The platform's built-in clips; every one shows as the turning wheel.
enum class TCommonAVI {
    aviNone,
    aviFindFolder,
    aviFindFile,
    aviFindComputer,
    aviCopyFiles,
    aviCopyFile,
    aviRecycleFile,
    aviEmptyRecycle,
    aviDeleteFile
};

// The small window of the progress dialog, built anew by each showing.
class TxProgressForm : public QDialog {
    Q_OBJECT
public:
    // The window message that runs the caller's work inside the modal loop.
    static constexpr QEvent::Type kRunWorkEvent = QEvent::Type(45139);

    TxProgressForm();

    std::function<void()> OnRunWork; // set for a modal showing
    std::function<void()> OnFormClose;

    void done(int r) override;
    // Neither Escape nor the window manager closes the window; its owner does.
    void reject() override {}

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
};

// The progress dialog that screens show around long work: a caption, a turning wheel,
// one information line and optionally a Cancel button. While it shows (modeless), the
// calling form is disabled; `Hide` enables it again.
//
// The usual pattern: `ShowWork(form, caption, info)` (or set Caption, InfoLabel and
// AviFile and `Execute(form)`), do the work (changing InfoLabel between steps, looking at
// `Cancel` when a Cancel button is offered), and `Hide` on every way out — `ShownScope`
// does the last part.
class TxAnimeProgressDialog : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TxAnimeProgressDialog(QObject* AOwner = nullptr);
    ~TxAnimeProgressDialog() override;

    // The progress window while it exists, else nullptr.
    TxProgressForm* Handle() const { return FForm; }
    // The owner window used when `Execute` is given no form.
    QWidget* ParentHandle() const { return FParentHandle; }
    void SetParentHandle(QWidget* AValue) { FParentHandle = AValue; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    QString InfoLabel() const { return FInfoLabel; }
    // While the window shows, the line changes and is painted at once.
    void SetInfoLabel(const QString& AValue);
    TxLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TxLabelPosition AValue);
    TCommonAVI CommonAVI() const { return FCommonAVI; }
    void SetCommonAVI(TCommonAVI AValue);
    // The clip file; a file that does not exist is dropped when the window takes it.
    QString AviFile() const { return FAviFile; }
    void SetAviFile(const QString& AValue);
    // Whether the animation plays (false while no window exists).
    bool AnimeActive() const;
    void SetAnimeActive(bool AValue);
    bool CancelBtnShow() const { return FCancelBtnShow; }
    void SetCancelBtnShow(bool AValue) { FCancelBtnShow = AValue; }

    // Work to run inside a modal progress window (sender: the window).
    TNotifyEvent OnShow;
    // Raised with the component as sender when the progress window closes.
    TNotifyEvent OnClose;

    // True once the operator pressed Cancel.
    bool Cancel() const { return FCancel; }
    // True from Execute until Hide.
    bool Showing() const { return FShowing; }

    // Builds and shows the window; ASender is the calling form. Without OnShow it
    // returns at once with the window up and the form disabled; with OnShow it runs the
    // work modally and raises again what the work raised.
    void Execute(QObject* ASender);
    // The program's clip: progress.avi in the program's folder.
    static QString ProgramClip();
    // The usual showing of a screen's work: ACaption and AInfo with the program's clip, a
    // Cancel button only with ACancel, then Execute(ASender).
    void ShowWork(QObject* ASender, const QString& ACaption, const QString& AInfo, bool ACancel = false);
    void Hide();
    void AnimationActive(bool AValue);
    void CancelClear();

    // The parts of the window, while it exists.
    TxProgressSpinner* Animation() const { return FAnimation; }
    QLabel* Label() const { return FLabel; }
    QPushButton* CancelButton() const { return FCancelButton; }

    // The short wait: sleeps in steps of 1 ms until the time has passed, without
    // processing window messages.
    static void ShortWait(int AMilliseconds);
    // Half of a height, rounded to the nearest whole number (halves to the even one).
    static int HalfRoundedEven(int AValue);

    // Shows the dialog for the life of the scope and hides it on every way out.
    class ShownScope {
    public:
        ShownScope(TxAnimeProgressDialog& ADialog, QObject* ASender);
        ~ShownScope();
        ShownScope(const ShownScope&) = delete;
        ShownScope& operator=(const ShownScope&) = delete;

    private:
        TxAnimeProgressDialog& m_dialog;
    };

private:
    void BuildParts();
    void ApplyClip();
    void Layout();
    bool HasClip() const { return FCommonAVI != TCommonAVI::aviNone || !FAviFile.isEmpty(); }

    QPointer<QWidget> FParentHandle;
    QString FCaption;
    QString FInfoLabel;
    TxLabelPosition FLabelPosition = TxLabelPosition::xlpRight;
    TCommonAVI FCommonAVI = TCommonAVI::aviNone;
    QString FAviFile;
    bool FCancelBtnShow = true;
    bool FCancel = false;
    bool FShowing = false;
    bool FInModal = false;

    QPointer<QWidget> FOwnerForm;
    QPointer<QWidget> FOwnerWindow;
    TxProgressForm* FForm = nullptr;
    TxProgressSpinner* FAnimation = nullptr;
    QLabel* FLabel = nullptr;
    QPushButton* FCancelButton = nullptr;
    std::exception_ptr FWorkException;
};
