// The input dialog driven offscreen while it is shown modally: each kind of input with good
// and bad values, the character filters, the forbidden values, masking and pasting.
#include "ModalScript.h"

#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "testkit/Patience.h"
#include "testkit/ScriptedMessages.h"
#include "ui/InputDlg.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/VostelEdit.h"
#include "ui/VostelExDateEdit.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Step = std::function<void(TInputDlgBox&)>;

// Adapts a step on the concrete dialog to the QWidget step ModalScript runs. It activates the
// window and waits up to the testkit patience, so key and mouse events reach it. The downcast
// relies on the script being keyed to "TInputDlgBox".
std::function<void(QWidget&)> on(Step AStep)
{
    return [AStep](QWidget& w) {
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, testkit::kPatienceMs));
        AStep(static_cast<TInputDlgBox&>(w));
    };
}

void clickOK(TInputDlgBox& box) { QTest::mouseClick(box.btnOK, Qt::LeftButton); }
void clickCancel(TInputDlgBox& box) { QTest::mouseClick(box.btnCancel, Qt::LeftButton); }

// A single box is reused for every run in a test, so tests reset ProcType and InputText before
// each SetPrepare. Otherwise the last value would prefill the field.
class InputDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
    }

    // Shows the dialog once, running AStep on it; the modal result.
    int run(Step AStep)
    {
        // The script is set up before exec() so it can act once the dialog shows. exec() blocks
        // until the step closes the dialog. It returns 1 for OK and 2 for Cancel or Escape.
        ModalScript script("TInputDlgBox", {on(std::move(AStep))});
        const int result = box.exec();
        EXPECT_EQ(script.Ran(), 1u);
        return result;
    }

    testkit::ScriptedMessages messages;
    TInputDlgBox box;
};

TEST_F(InputDlgTest, EachCharacterFilterWithGoodAndBadCharacters)
{
    struct Case {
        int inputType;
        const char* typed;
        const char* kept;
    };
    // Each case gives the input type, the keys typed and what the filter keeps. Type 10 keeps
    // digits, "-" and ".", so "12a-.b,3" becomes "12-.3". Type 20 keeps letters only. Type 30
    // keeps letters and digits, so the space goes. Type 40 drops the listed file-name characters.
    // Types 0 and 99 keep everything.
    const Case cases[] = {
        {0, "a:b|c-1", "a:b|c-1"},
        {10, "12a-.b,3", "12-.3"},
        {20, "ab1C-z", "abCz"},
        {30, "a1-b$Z9 ", "a1bZ9"},
        {40, "a:b|c-d\"*,/;<>?\\e", "abc-de"},
        {99, "x:y", "x:y"},
    };
    for (const Case& c : cases) {
        box.ProcType = 0;
        box.InputText.clear();
        box.SetInputType(c.inputType);
        // The input type is set first, so the filter it selects is in place when SetPrepare
        // prepares the dialog.
        box.SetPrepare(true);
        const int result = run([&](TInputDlgBox& b) {
            QTest::keyClicks(b.txtInput, QString::fromLatin1(c.typed));
            EXPECT_EQ(b.txtInput->text(), QString::fromLatin1(c.kept)) << c.inputType;
            clickOK(b);
        });
        EXPECT_EQ(result, 1) << c.inputType;
        EXPECT_EQ(box.InputText, QString::fromLatin1(c.kept)) << c.inputType;
    }
    // Backspace passes every filter.
    box.SetInputType(20);
    box.SetPrepare(true);
    // With type 20, "abc" then Backspace leaves "ab". Cancel is used here, so this run checks only
    // the typing.
    run([](TInputDlgBox& b) {
        QTest::keyClicks(b.txtInput, QStringLiteral("abc"));
        QTest::keyClick(b.txtInput, Qt::Key_Backspace);
        EXPECT_EQ(b.txtInput->text(), QStringLiteral("ab"));
        clickCancel(b);
    });
    // A filtered-out character is dropped silently, with no message.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(InputDlgTest, TheTextIsReturnedAsTypedAndAnEmptyRequiredInputIsRefused)
{
    box.ProcType = 0;
    box.WindowTitle = QStringLiteral(u"データ名の入力");
    box.MainCaption = QStringLiteral(u"データ名を入力して下さい。");
    box.MainCaptionColor = QColor(Qt::red);
    // InputCheck makes an empty answer be refused.
    box.InputCheck = true;
    box.SetPrepare(true);
    EXPECT_EQ(box.windowTitle(), QStringLiteral(u"データ名の入力"));
    EXPECT_EQ(box.lblMain->palette().color(QPalette::WindowText), QColor(Qt::red));
    const int result = run([&](TInputDlgBox& b) {
        EXPECT_EQ(b.focusWidget(), b.txtInput);
        EXPECT_FALSE(b.btnFuseji->isVisible());
        // Text of only half-width and full-width spaces counts as empty.
        b.txtInput->setText(QStringLiteral(u" 　"));
        clickOK(b);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"入力してから[OK]ボタンを押して下さい。")});
        EXPECT_EQ(messages.messages().back().kind, platform::MessageKind::Information);
        EXPECT_TRUE(b.isVisible());
        EXPECT_EQ(b.focusWidget(), b.txtInput);
        b.txtInput->setText(QStringLiteral(u" 東京 "));
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    // Spaces are ignored only for the emptiness test; the returned text keeps them.
    EXPECT_EQ(box.InputText, QStringLiteral(u" 東京 ")); // not trimmed
}

TEST_F(InputDlgTest, APasswordIsRequiredMaskedAndShownOnRequest)
{
    box.ProcType = 1;
    box.InputCheck = false; // a password is required all the same
    box.SetPrepare(true);
    // A password (ProcType 1) turns InputCheck on in SetPrepare even when it was set false.
    EXPECT_TRUE(box.InputCheck);
    const int result = run([&](TInputDlgBox& b) {
        EXPECT_TRUE(b.btnFuseji->isVisible());
        EXPECT_EQ(b.txtInput->echoMode(), QLineEdit::Password);
        EXPECT_EQ(b.txtInput->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, b.txtInput), '*');
        clickOK(b);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"入力してから[OK]ボタンを押して下さい。")});
        // The show button switches the echo mode between Password and Normal.
        b.btnFuseji->setChecked(true);
        EXPECT_EQ(b.txtInput->echoMode(), QLineEdit::Normal);
        b.btnFuseji->setChecked(false);
        EXPECT_EQ(b.txtInput->echoMode(), QLineEdit::Password);
        QTest::keyClicks(b.txtInput, QStringLiteral("s3cret"));
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.InputText, QStringLiteral("s3cret"));
}

TEST_F(InputDlgTest, ForbiddenValuesAreRefusedWithTheirMessage)
{
    box.ProcType = 0;
    box.SetKinsiWords(QStringLiteral("admin\r\nroot\r\n"));
    box.KinsiWordsMessage = QStringLiteral(u"その名前は使用できません。");
    box.SetPrepare(true);
    const int result = run([&](TInputDlgBox& b) {
        b.txtInput->setText(QStringLiteral(u" root　"));
        clickOK(b);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"その名前は使用できません。")});
        EXPECT_TRUE(b.isVisible());
        // A forbidden value must match whole, so "root1" is accepted.
        b.txtInput->setText(QStringLiteral("root1"));
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.InputText, QStringLiteral("root1"));
    // The lists are gone after closing; the other properties stay.
    EXPECT_TRUE(box.KinsiWords().isEmpty());
    box.SetPrepare(true);
    run([](TInputDlgBox& b) {
        b.txtInput->setText(QStringLiteral("root"));
        clickOK(b);
    });
    EXPECT_EQ(box.InputText, QStringLiteral("root"));
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(InputDlgTest, AChoiceFromTheList)
{
    box.ProcType = 2;
    box.InputCheck = true;
    box.SetComboItems({QStringLiteral(u"01:現金"), QStringLiteral(u"02:普通預金")});
    box.SetPrepare(true);
    EXPECT_TRUE(box.pnlCombo->isVisibleTo(&box));
    EXPECT_FALSE(box.pnlText->isVisibleTo(&box));
    // The combo panel sits at (16, 64), with the text panel hidden.
    EXPECT_EQ(box.pnlCombo->pos(), QPoint(16, 64));
    EXPECT_TRUE(box.cmbInput->isEditable());
    EXPECT_EQ(box.cmbInput->maxVisibleItems(), 16);
    const int result = run([&](TInputDlgBox& b) {
        EXPECT_TRUE(b.cmbInput->isAncestorOf(b.focusWidget()) || b.focusWidget() == b.cmbInput);
        // A full-width space alone is empty, and the message mentions choosing as well as typing.
        b.cmbInput->setEditText(QStringLiteral(u"　"));
        clickOK(b);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"入力または選択してから[OK]ボタンを押して下さい。")});
        b.cmbInput->setCurrentIndex(1);
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    // The returned text is the whole item, code and name together.
    EXPECT_EQ(box.InputText, QStringLiteral(u"02:普通預金"));
    // The list items are cleared on closing, like the forbidden words.
    EXPECT_TRUE(box.ComboItems().isEmpty());
}

TEST_F(InputDlgTest, AnAmountLeftEmptyIsZeroAndATypedOneIsFormatted)
{
    box.ProcType = 3;
    box.InputText.clear();
    box.SetKingakuTani(1);
    box.SetPrepare(true);
    // Unit 1 labels the amount in thousands of yen.
    EXPECT_EQ(box.lblKingakuTani->text(), QStringLiteral(u"千円"));
    int result = run([](TInputDlgBox& b) {
        EXPECT_EQ(b.focusWidget(), b.txtKingaku);
        // An amount left empty is returned as "0".
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.InputText, QStringLiteral("0"));

    box.InputText = QStringLiteral("0");
    box.SetPrepare(true);
    result = run([](TInputDlgBox& b) {
        b.txtKingaku->selectAll();
        // The amount field drops "x", so the value is -12345. Moving focus to OK formats it as
        // "-12,345".
        QTest::keyClicks(b.txtKingaku, QStringLiteral("-1234x5"));
        b.btnOK->setFocus(); // leaving the amount formats it
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.InputText, QStringLiteral("-12,345"));
}

TEST_F(InputDlgTest, ADateRangeAndAWrongDate)
{
    box.ProcType = 4;
    box.InputDate1 = QDate(2024, 4, 1);
    box.InputDate2 = QDate(2025, 3, 31);
    box.SetPrepare(true);
    int result = run([](TInputDlgBox& b) {
        EXPECT_TRUE(b.txtHizuke1->isAncestorOf(b.focusWidget()));
        EXPECT_TRUE(b.txtHizuke1->EditGengo());
        // Unchanged dates come back as they were set.
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.InputDate1, QDate(2024, 4, 1));
    EXPECT_EQ(box.InputDate2, QDate(2025, 3, 31));

    box.SetPrepare(true);
    result = run([&](TInputDlgBox& b) {
        // Month 13 is invalid. The date edit reports it with its own caption and keeps focus on
        // itself.
        b.txtHizuke2->MonthEdit()->setText(QStringLiteral("13"));
        clickOK(b); // the date edit tells what is wrong and keeps the dialog open
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages().front().caption, QStringLiteral(u"日付時刻入力"));
        EXPECT_TRUE(b.isVisible());
        EXPECT_TRUE(b.txtHizuke2->isAncestorOf(b.focusWidget())); // on the date at fault
        // Both empty is allowed; the order of the dates is not checked.
        b.txtHizuke1->SetEditEmpty();
        // 2020-01-01 lies before the old start date and is accepted, because the order of the
        // dates is not checked.
        b.txtHizuke2->SetDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        clickOK(b);
    });
    EXPECT_EQ(result, 1);
    // An emptied date edit returns a null date.
    EXPECT_TRUE(box.InputDate1.isNull());
    EXPECT_EQ(box.InputDate2, QDate(2020, 1, 1));
}

TEST_F(InputDlgTest, PastingIsBlockedWhileTheInputMethodIsDisabled)
{
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // A password field (ProcType 1) is used both times. imDisable blocks Ctrl+V, while imDontCare
    // lets the clipboard text in.
    for (const TImeMode mode : {TImeMode::imDisable, TImeMode::imDontCare}) {
        box.ProcType = 1;
        box.InputText.clear();
        box.InputImeMode = mode;
        box.SetPrepare(true);
        run([&](TInputDlgBox& b) {
            QTest::keyClick(b.txtInput, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(b.txtInput->text(), mode == TImeMode::imDisable ? QString() : QStringLiteral("pasted"));
            clickCancel(b);
        });
    }
}

TEST_F(InputDlgTest, CancelLeavesTheValue)
{
    box.ProcType = 0;
    box.InputText = QStringLiteral("before");
    box.SetPrepare(true);
    const int result = run([](TInputDlgBox& b) {
        b.txtInput->setText(QStringLiteral("after"));
        QTest::keyClick(b.txtInput, Qt::Key_Escape);
    });
    // Escape acts as Cancel: the result is 2, and InputText keeps "before" rather than the edited
    // text.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(box.InputText, QStringLiteral("before"));
}

} // namespace
