#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>

#include <functional>

// A page container that walks its pages like a wizard: it drives the form's Back and
// Next buttons, keeps an optional header and information label in step with the shown
// page, gives Next the finish caption on the last page, and lets the form veto a
// forward step or act on it through its events.
class TxWizard : public QStackedWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TNextClickEvent = std::function<void(QObject* Sender, bool FinalState)>;
    using TNextClickingEvent = std::function<void(QObject* Sender, bool FinalState, bool& AllowChange)>;

    explicit TxWizard(QWidget* AParent = nullptr);

    QString NextButtonCap() const { return FNextButtonCap; }
    void SetNextButtonCap(const QString& AValue) { FNextButtonCap = AValue; }
    QString NextButtonFinCap() const { return FNextButtonFinCap; }
    void SetNextButtonFinCap(const QString& AValue) { FNextButtonFinCap = AValue; }
    QString BackButtonCap() const { return FBackButtonCap; }
    void SetBackButtonCap(const QString& AValue) { FBackButtonCap = AValue; }

    QAbstractButton* NextButton() const { return FNextButton; }
    // Takes over the button's click and captions it for the shown page.
    void SetNextButton(QAbstractButton* AValue);
    QAbstractButton* BackButton() const { return FBackButton; }
    // Takes over the button's click, hides it and captions it.
    void SetBackButton(QAbstractButton* AValue);
    QLabel* LblHeader() const { return FLblHeader; }
    void SetLblHeader(QLabel* AValue);
    QLabel* LblInfo() const { return FLblInfo; }
    void SetLblInfo(QLabel* AValue);
    QStringList HeaderCaption() const { return FHeaderCaption; }
    void SetHeaderCaption(const QStringList& AValue) { FHeaderCaption = AValue; }
    QStringList InfoCaption() const { return FInfoCaption; }
    void SetInfoCaption(const QStringList& AValue) { FInfoCaption = AValue; }

    // The page container's own terms: the shown page counted from 0, and the number of pages.
    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int AValue) { setCurrentIndex(AValue); }
    int PageCount() const { return count(); }

    TNotifyEvent OnBackClick;
    TNextClickEvent OnNextClick;
    TNextClickingEvent OnNextClicking;
    // Raised whenever the shown page changes.
    TNotifyEvent OnPageChanged;

    // The two steps, as the buttons' clicks run them.
    void NextClick();
    void BackClick();

private:
    void ShowPageCaptions();
    bool OnLastPage() const { return currentIndex() + 1 == count(); }

    QString FNextButtonCap;
    QString FNextButtonFinCap;
    QString FBackButtonCap;
    QPointer<QAbstractButton> FNextButton;
    QPointer<QAbstractButton> FBackButton;
    QPointer<QLabel> FLblHeader;
    QPointer<QLabel> FLblInfo;
    QStringList FHeaderCaption;
    QStringList FInfoCaption;
    QMetaObject::Connection FNextConnection;
    QMetaObject::Connection FBackConnection;
};
