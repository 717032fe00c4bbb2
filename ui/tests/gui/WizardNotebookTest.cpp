/*
 * Runs the wizard page control on a shown dialog with its own back and next buttons and a header
 * label. The tests click the buttons and check the page index, the back button's visibility, the
 * next caption, the header text and the order of the events raised. Next first raises the clicking
 * event, which may refuse the step, then the page change, then the click event. Back changes the
 * page before raising its event.
 */
#include "ui/WizardNotebook.h"
#include "testkit/Patience.h"
#include "ui/PlButton.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Captions the wizard gives the next button on ordinary pages and on the last page, and the back
// button's caption.
const QString kNext = QStringLiteral("次へ(&N) >");
const QString kFinish = QStringLiteral("完了(&F)");
const QString kBack = QStringLiteral("< 戻る(&B)");

// The wizard on a real dialog, with the form's own buttons and labels, recording its
// events in order.
struct WizardDialog {
    // Declared first so it is built before the widgets that take it as parent; it owns and deletes
    // them.
    QDialog dialog;
    TxWizard* wizard = new TxWizard(&dialog);
    TxPlButton* back = new TxPlButton(&dialog);
    TxPlButton* next = new TxPlButton(&dialog);
    QLabel* header = new QLabel(QStringLiteral("(header)"), &dialog);
    // Each handler appends one token, so a test compares a whole click's events as one string.
    QStringList log;
    // When set, the clicking handler refuses the step.
    bool veto = false;
    // The next button's caption at the moment the click event runs.
    QString captionAtNextClick;

    explicit WizardDialog(int pages, QStringList headers = {})
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(header);
        layout->addWidget(wizard);
        layout->addWidget(back);
        layout->addWidget(next);
        for (int i = 0; i < pages; ++i)
            wizard->addWidget(new QLabel(QStringLiteral("page %1").arg(i)));
        wizard->SetHeaderCaption(headers);
        wizard->SetBackButton(back);
        wizard->SetNextButton(next);
        wizard->SetLblHeader(header);
        // The handlers capture this, so the object must stay in place; the non-copyable dialog
        // member already keeps it from being copied.
        wizard->OnPageChanged = [this](QObject*) { log << QStringLiteral("page:%1").arg(wizard->PageIndex()); };
        wizard->OnNextClicking = [this](QObject* sender, bool finalState, bool& allow) {
            EXPECT_EQ(sender, next);
            log << QStringLiteral("ing:%1").arg(int(finalState));
            allow = !veto;
        };
        wizard->OnNextClick = [this](QObject* sender, bool finalState) {
            EXPECT_EQ(sender, next);
            captionAtNextClick = ButtonCaption(next);
            log << QStringLiteral("next:%1").arg(int(finalState));
        };
        wizard->OnBackClick = [this](QObject* sender) {
            EXPECT_EQ(sender, back);
            log << QStringLiteral("back");
        };
        // Waits until the window is exposed so mouse clicks reach the buttons.
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, testkit::kPatienceMs));
    }
};

TEST(WizardNotebook, StartsOnTheFirstPageWithBackHidden)
{
    WizardDialog w(3);
    EXPECT_EQ(w.wizard->PageIndex(), 0);
    // The back button is hidden on page 0 yet already carries its caption.
    EXPECT_FALSE(w.back->isVisible());
    EXPECT_EQ(ButtonCaption(w.next), kNext);
    EXPECT_EQ(ButtonCaption(w.back), kBack);
}

// On the last page Next no longer moves, and the click event gets the final flag set while the
// clicking event still gets it clear; Back on the first page raises its event without a page
// change.
TEST(WizardNotebook, ThreePageScenario)
{
    struct Step {
        const char* action; // "next", "veto" (a vetoed Next) or "back"
        int page;
        bool backVisible;
        QString nextCaption;
        const char* events;
    };
    const Step steps[] = {
        {"next", 1, true, kNext, "ing:0 page:1 next:0"},
        {"veto", 1, true, kNext, "ing:0"},
        {"next", 2, true, kFinish, "ing:0 page:2 next:0"},
        {"next", 2, true, kFinish, "ing:0 next:1"}, // finish
        {"next", 2, true, kFinish, "ing:0 next:1"}, // finish again
        {"back", 1, true, kNext, "page:1 back"},
        {"back", 0, false, kNext, "page:0 back"},
        {"back", 0, false, kNext, "back"}, // on the first page: still raised
        {"next", 1, true, kNext, "ing:0 page:1 next:0"},
    };
    WizardDialog w(3);
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++n << " " << s.action);
        w.log.clear();
        const QString action = QString::fromLatin1(s.action);
        // Only a "veto" step refuses, and it clicks Next like a "next" step.
        w.veto = action == QLatin1String("veto");
        QTest::mouseClick(action == QLatin1String("back") ? w.back : w.next, Qt::LeftButton);
        EXPECT_EQ(w.wizard->PageIndex(), s.page);
        EXPECT_EQ(w.back->isVisible(), s.backVisible);
        EXPECT_EQ(ButtonCaption(w.next), s.nextCaption);
        EXPECT_EQ(w.log.join(QLatin1Char(' ')), QString::fromLatin1(s.events));
    }
}

// Stepping onto the last page must set the finish caption before the click event, which records
// the caption it sees.
TEST(WizardNotebook, FinishCaptionIsSetBeforeTheNextEventOfTheStepOntoTheLastPage)
{
    WizardDialog w(2);
    QTest::mouseClick(w.next, Qt::LeftButton);
    EXPECT_EQ(w.log.join(QLatin1Char(' ')), QStringLiteral("ing:0 page:1 next:0"));
    EXPECT_EQ(w.captionAtNextClick, kFinish);
}

// With one page the wizard starts on the last page: Next shows the finish caption, a click
// finishes at once, and the hidden back button raises nothing.
TEST(WizardNotebook, OnePageFinishesAtOnce)
{
    QDialog dialog;
    TxWizard wizard(&dialog);
    wizard.addWidget(new QLabel(QStringLiteral("only")));
    QPushButton back(&dialog), next(&dialog);
    wizard.SetBackButton(&back);
    wizard.SetNextButton(&next);
    QStringList log;
    wizard.OnNextClicking = [&](QObject*, bool f, bool&) { log << QStringLiteral("ing:%1").arg(int(f)); };
    wizard.OnNextClick = [&](QObject*, bool f) { log << QStringLiteral("next:%1").arg(int(f)); };
    dialog.show();
    EXPECT_EQ(next.text(), kFinish);
    QTest::mouseClick(&next, Qt::LeftButton);
    QTest::mouseClick(&back, Qt::LeftButton); // hidden: the click does not reach it
    EXPECT_EQ(log.join(QLatin1Char(' ')), QStringLiteral("ing:0 next:1"));
    EXPECT_EQ(wizard.PageIndex(), 0);
    EXPECT_FALSE(back.isVisible());
}

// With two captions for three pages, page 2 has none, so the label keeps the caption of page 1;
// going back restores the first.
TEST(WizardNotebook, ShortCaptionListLeavesTheLabelAsItWas)
{
    WizardDialog w(3, {QStringLiteral("データの選択"), QStringLiteral("出力先")});
    EXPECT_EQ(w.header->text(), QStringLiteral("データの選択"));
    QTest::mouseClick(w.next, Qt::LeftButton);
    EXPECT_EQ(w.header->text(), QStringLiteral("出力先"));
    QTest::mouseClick(w.next, Qt::LeftButton);
    EXPECT_EQ(w.header->text(), QStringLiteral("出力先"));
    QTest::mouseClick(w.back, Qt::LeftButton);
    QTest::mouseClick(w.back, Qt::LeftButton);
    EXPECT_EQ(w.header->text(), QStringLiteral("データの選択"));
}

} // namespace
