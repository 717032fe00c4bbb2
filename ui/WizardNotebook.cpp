/*
 * Walks the pages of a stacked widget like a wizard. The constructor fills in the default Next,
 * finish and Back captions and forwards every change of the shown page to OnPageChanged.
 * SetNextButton and SetBackButton route the buttons' clicks to NextClick and BackClick. Those two
 * steps move the current index by one, keep the header and information labels in step with the
 * per-page caption lists, and switch the Next caption and Back visibility at the first and last
 * pages. NextClick lets the form veto a step before anything moves.
 */
#include "ui/WizardNotebook.h"

#include "ui/PlButton.h"

#include <QAbstractButton>
#include <QLabel>

TxWizard::TxWizard(QWidget* AParent) : QStackedWidget(AParent)
{
    if (FNextButtonCap.isEmpty())
        FNextButtonCap = QStringLiteral("次へ(&N) >");
    if (FNextButtonFinCap.isEmpty())
        FNextButtonFinCap = QStringLiteral("完了(&F)");
    if (FBackButtonCap.isEmpty())
        FBackButtonCap = QStringLiteral("< 戻る(&B)");
    // The handler runs for every index change, whether it comes from the buttons or from
    // SetPageIndex.
    connect(this, &QStackedWidget::currentChanged, this, [this](int) {
        if (OnPageChanged)
            OnPageChanged(this);
    });
}

void TxWizard::SetNextButton(QAbstractButton* AValue)
{
    // Drops the old button's link so it no longer drives the wizard.
    if (FNextConnection)
        disconnect(FNextConnection);
    FNextButton = AValue;
    if (!AValue)
        return;
    FNextConnection = connect(AValue, &QAbstractButton::clicked, this, &TxWizard::NextClick);
    // With exactly one page, Next already finishes, so it gets the finish caption.
    SetButtonCaption(AValue, count() == 1 ? FNextButtonFinCap : FNextButtonCap);
}

void TxWizard::SetBackButton(QAbstractButton* AValue)
{
    if (FBackConnection)
        disconnect(FBackConnection);
    FBackButton = AValue;
    if (!AValue)
        return;
    FBackConnection = connect(AValue, &QAbstractButton::clicked, this, &TxWizard::BackClick);
    AValue->setVisible(false);
    SetButtonCaption(AValue, FBackButtonCap);
}

void TxWizard::SetLblHeader(QLabel* AValue)
{
    FLblHeader = AValue;
    const int i = currentIndex();
    // The caption lists may be shorter than the page count; a page without an entry leaves the
    // label's text unchanged.
    if (AValue && i >= 0 && i < FHeaderCaption.size())
        AValue->setText(FHeaderCaption.at(i));
}

void TxWizard::SetLblInfo(QLabel* AValue)
{
    FLblInfo = AValue;
    const int i = currentIndex();
    if (AValue && i >= 0 && i < FInfoCaption.size())
        AValue->setText(FInfoCaption.at(i));
}

void TxWizard::ShowPageCaptions()
{
    const int i = currentIndex();
    if (FLblHeader && i >= 0 && i < FHeaderCaption.size())
        FLblHeader->setText(FHeaderCaption.at(i));
    if (FLblInfo && i >= 0 && i < FInfoCaption.size())
        FLblInfo->setText(FInfoCaption.at(i));
}

void TxWizard::NextClick()
{
    // The handlers get the wizard itself as sender when no Next button is set.
    QObject* sender = FNextButton ? static_cast<QObject*>(FNextButton.data()) : this;
    const bool wasLast = OnLastPage();
    bool finalState = false;
    bool allowChange = true;
    // The handler always receives FinalState as false; clearing allowChange cancels the whole
    // step, OnNextClick included.
    if (OnNextClicking)
        OnNextClicking(sender, finalState, allowChange);
    if (!allowChange)
        return;
    // With 3 pages, a click on index 2 only reports FinalState true. A click on index 1 moves to
    // index 2, shows Back, and gives Next the finish caption below.
    if (count() == 1 || wasLast) {
        finalState = true;
    } else {
        setCurrentIndex(currentIndex() + 1);
        ShowPageCaptions();
        if (FBackButton)
            FBackButton->setVisible(true);
    }
    if (OnLastPage() && FNextButton)
        SetButtonCaption(FNextButton, FNextButtonFinCap);
    if (OnNextClick)
        OnNextClick(sender, finalState);
}

void TxWizard::BackClick()
{
    QObject* sender = FBackButton ? static_cast<QObject*>(FBackButton.data()) : this;
    // On the first page there is nowhere to go back to, so Back is only hidden.
    if (count() == 1 || currentIndex() == 0) {
        if (FBackButton)
            FBackButton->setVisible(false);
    } else {
        setCurrentIndex(currentIndex() - 1);
        ShowPageCaptions();
        if (FNextButton)
            SetButtonCaption(FNextButton, FNextButtonCap);
    }
    // Stepping from index 1 to 0 hides Back here.
    if (currentIndex() == 0 && count() > 1 && FBackButton)
        FBackButton->setVisible(false);
    if (OnBackClick)
        OnBackClick(sender);
}
