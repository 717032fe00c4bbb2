// The margins dialog and the print library's edit control: the number-key filter, clamping on
// leaving a field, the properties and their up-downs, the dialog from the preview's margin
// button, focus moves and the kana reading.

#include "PrintFiles.h"
#include "PrintJobDoubles.h"
#include "PrintTestEnv.h"

#include "print/EditTarvello.h"
#include "print/ImageDispForm.h"
#include "print/Yohaku.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// sendEvent delivers press and release synchronously, so the widget has handled the key when type
// returns.
void type(QWidget* W, int Key, const QString& Text, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(W, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(W, &release);
}

TEST(FilterNumberKeyTest, Modes)
{
    // A null QChar is the filter's answer for a refused key.
    const QChar none;
    struct Case {
        const char* text;
        char key;
        int mode;
        bool whole;
        bool passes;
    };
    // The rows cover the five modes. Mode 0 takes only digits and refuses a second leading 0. Mode
    // 1 also takes backspace. Mode 2 takes one point after a digit. Mode 3 takes a minus only at
    // the start or over a whole selection. Mode 4 takes both. whole means the entire text is
    // selected.
    const Case cases[] = {
        {"", '5', 0, false, true},    {"", 'a', 0, false, false},  {"", '\b', 0, false, false},
        {"0", '0', 0, false, false},  {"0", '5', 0, false, true},  {"", '0', 0, false, true},
        {"12", '\b', 1, false, true}, {"0", '0', 1, true, false},  {"", '.', 1, false, false},
        {"1", '.', 2, false, true},   {"", '.', 2, false, false},  {"1.2", '.', 2, true, false},
        {"0", '0', 2, false, false},  {".", '0', 2, false, false}, {"0", '0', 2, true, true},
        {"", '-', 3, false, true},    {"-", '-', 3, false, false}, {"12", '-', 3, false, false},
        {"12", '-', 3, true, true},   {"0", '0', 3, false, false}, {"-", '0', 3, false, false},
        {"0", '0', 3, true, true},    {"0", '5', 3, false, true},  {"", '.', 3, false, false},
        {"-1", '.', 4, false, true},  {"", '.', 4, true, false},   {"1", '-', 4, false, false},
        {"-", '0', 4, false, false},  {".", '0', 4, false, false}, {"5", '0', 4, false, true},
    };
    for (const Case& c : cases) {
        const QChar key = QLatin1Char(c.key);
        EXPECT_EQ(FilterNumberKey(QLatin1String(c.text), key, c.mode, c.whole), c.passes ? key : none)
            << "text \"" << c.text << "\" key '" << c.key << "' mode " << c.mode << (c.whole ? " whole" : "");
    }
}

TEST(YohakuTest, LeavingAFieldClampsItsValue)
{
    Tfmyohaku d;
    struct Case {
        TEditTarvello* field;
        const char* typed;
        const char* shown;
        int value;
    };
    // TOP and LEFT clamp to ±100, ROW and COL to ±50. Text that is not a number stays as typed.
    const Case cases[] = {{d.ED_TOP, "-120", "-100", -100}, {d.ED_LEFT, "150", "100", 100}, {d.ED_ROW, "99", "50", 50},
                          {d.ED_COL, "-51", "-50", -50},    {d.ED_LEFT, "abc", "abc", 0},   {d.ED_TOP, "35", "35", 35}};
    for (const Case& c : cases) {
        c.field->setText(QLatin1String(c.typed));
        // One exit handler serves every field and clamps the field it is given.
        d.ED_TOPExit(c.field);
        EXPECT_EQ(c.field->text(), QLatin1String(c.shown)) << c.typed;
    }
    // The properties follow each field's last value. "abc" in LEFT reads as 0.
    EXPECT_EQ(d.TOPMargin(), 35);
    EXPECT_EQ(d.LEFTMargin(), 0);
    EXPECT_EQ(d.TATEHOSEI(), 50);
    EXPECT_EQ(d.YOKOHOSEI(), -50);
}

TEST(YohakuTest, PropertiesMoveTheUpDownsAndOkReadsTheFields)
{
    Tfmyohaku d;
    // Corrections are shown as offsets from 1000, so 1020 puts 20 on the up-down and in the field.
    d.SetTATEHOSEI(1020);
    EXPECT_EQ(d.UpDown3->Position(), 20);
    EXPECT_EQ(d.ED_ROW->text(), QStringLiteral("20"));
    d.SetTATEHOSEI(900);
    // 900 is beyond the ±50 offset, so the up-down rests at 0 while the property keeps 900.
    EXPECT_EQ(d.UpDown3->Position(), 0);
    EXPECT_EQ(d.TATEHOSEI(), 900);
    d.SetTOPMargin(30);
    EXPECT_EQ(d.ED_TOP->text(), QStringLiteral("30"));
    d.UpDown2->StepUp();
    EXPECT_EQ(d.ED_TOP->text(), QStringLiteral("40"));
    d.ED_TOP->setText(QStringLiteral("95"));
    // The up-down steps by 10 but stops at 100, so 95 goes to 100.
    d.UpDown2->StepUp();
    EXPECT_EQ(d.ED_TOP->text(), QStringLiteral("100"));

    d.ED_ROW->setText(QStringLiteral("-5"));
    d.ED_COL->setText(QStringLiteral("x"));
    d.Button1->click();
    // OK reads the fields: −5 in ROW gives 1000 − 5 = 995, and "x" in COL gives an offset of 0,
    // that is 1000.
    EXPECT_EQ(d.TATEHOSEI(), 995);
    EXPECT_EQ(d.YOKOHOSEI(), 1000);
    EXPECT_EQ(d.TOPMargin(), 100);
}

TEST(YohakuTest, TypingIntoAMarginField)
{
    Tfmyohaku d;
    d.show();
    TEditTarvello* e = d.ED_TOP;
    // "0" with the caret after it: another 0 is refused, 5 gives 05, which reads as 5.
    e->setText(QStringLiteral("0"));
    e->deselect();
    e->setCursorPosition(1);
    type(e, Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(e->text(), QStringLiteral("0"));
    type(e, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(e->text(), QStringLiteral("05"));
    EXPECT_EQ(e->Long(), 5);
    // A minus into an empty field is taken, a second one refused.
    e->clear();
    type(e, Qt::Key_Minus, QStringLiteral("-"));
    type(e, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(e->text(), QStringLiteral("-"));
    type(e, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(e->text(), QStringLiteral("-"));
    // At most three characters are typed.
    for (const char* k : {"1", "2", "3"})
        type(e, Qt::Key_1, QLatin1String(k));
    EXPECT_EQ(e->text(), QStringLiteral("-12"));
    // With the whole text selected, either key replaces it.
    e->setText(QStringLiteral("12"));
    e->selectAll();
    type(e, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(e->text(), QStringLiteral("-"));
    // Nothing is pasted into a field without an input method.
    QApplication::clipboard()->setText(QStringLiteral("77"));
    e->clear();
    // Ctrl+V is sent with its control character as the text.
    type(e, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(e->text(), QString());
}

TEST(YohakuTest, FocusMovesWithTheKeyStyles)
{
    QWidget w;
    auto* a = new TEditTarvello(&w);
    auto* b = new TEditTarvello(&w);
    a->move(0, 0);
    b->move(0, 40);
    w.show();
    // The window is made active and events are processed so that setFocus actually takes effect
    // before keys are sent.
    QApplication::setActiveWindow(&w);
    a->setText(QStringLiteral("12"));
    a->SetKeyStyles(ksRight);
    EXPECT_EQ(a->KeyStyles(), ksRight);
    a->setFocus();
    QApplication::processEvents();
    a->deselect();
    a->setCursorPosition(2);
    // With ksRight and the caret at the end but nothing selected, Right keeps the focus.
    type(a, Qt::Key_Right, QString());
    EXPECT_TRUE(a->hasFocus());
    a->selectAll();
    // Once the whole text is selected, Right moves the focus to the next field.
    type(a, Qt::Key_Right, QString());
    EXPECT_TRUE(b->hasFocus());
    // Up with the default styles goes back; Enter moves on.
    type(b, Qt::Key_Up, QString());
    EXPECT_TRUE(a->hasFocus());
    // Bit 64 is no key style, so it is dropped from what KeyStyles reports.
    a->SetKeyStyles(ksEnter | ksUp | 64);
    EXPECT_EQ(a->KeyStyles(), ksEnter | ksUp);
    type(a, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(b->hasFocus());
}

TEST(YohakuTest, TheKanaReadingIsHandedOutAsHalfWidthKatakana)
{
    // Voiced kana split into a base character and a separate sound mark, as in が to ｶﾞ, and the
    // middle dot becomes its half-width form.
    EXPECT_EQ(HalfWidthKatakana(QStringLiteral("がっこう・パン")), QStringLiteral("ｶﾞｯｺｳ･ﾊﾟﾝ"));
    TEditTarvello e;
    // With the switch on, each typed kana adds its half-width reading.
    e.SetKanaSw(true);
    type(&e, Qt::Key_unknown, QStringLiteral("か"));
    type(&e, Qt::Key_unknown, QStringLiteral("ぶ"));
    EXPECT_EQ(e.kana(), QStringLiteral("ｶﾌﾞ"));
    // An empty reading leaves the one already built, and a new reading is stored converted.
    e.SetKana(QString());
    EXPECT_EQ(e.kana(), QStringLiteral("ｶﾌﾞ"));
    e.SetKana(QStringLiteral("テスト"));
    EXPECT_EQ(e.kana(), QStringLiteral("ﾃｽﾄ"));
}

class MarginButtonTest : public PrintTest {
protected:
    MarginButtonTest() : device(log), messages(log)
    {
        EXPECT_TRUE(PrintEngineStart());
        data = home.file(QStringLiteral("data.tvl"));
        writeDataFile(data, 1);
        // The preview's own definition carries the corrections (a caller's copy does not).
        PrintDef.DataFile = data;
        PrintDef.Zoom = 10;
        PrintDef.PaperSize = 9;
        PrintDef.TMARGIN = 20;
        PrintDef.LMARGIN = -10;
        // In the dialog, 1010 shows as 10 in ROW and 990 as −10 in COL.
        PrintDef.V_RATIO = 1010;
        PrintDef.H_RATIO = 990;
    }

    // Presses the margin button and answers the dialog with Answer.
    void press(const std::function<void(Tfmyohaku&)>& Answer)
    {
        // The outer timer runs once the preview's loop is running. It schedules the inner timer,
        // then opens the margin dialog, which the inner timer answers and confirms. It then closes
        // the preview so StartPreview returns. Both lambdas capture by reference, so both must
        // fire before press returns.
        QTimer::singleShot(0, [&] {
            TImageDispForm& f = *TImageDispForm::Current();
            QTimer::singleShot(0, [&] {
                Answer(*f.FYOHAKU);
                f.FYOHAKU->Button1->click();
            });
            f.SB_MARGINClick();
            f.close();
        });
        StartPreview(&PrintDef);
    }

    DeviceLog log;
    ScopedRecordingDevice device;
    EventMessages messages;
    QString data;
};

TEST_F(MarginButtonTest, OnTheDocumentsPaperMarginsAndCorrectionsAreSet)
{
    bool shown = false;
    press([&](Tfmyohaku& d) {
        shown = true;
        // Same paper: the correction group shows, and the dialog is 320 high.
        EXPECT_FALSE(d.GroupBox3->isHidden());
        EXPECT_EQ(d.height(), 320);
        EXPECT_EQ(d.ED_TOP->text(), QStringLiteral("20"));
        EXPECT_EQ(d.ED_LEFT->text(), QStringLiteral("-10"));
        EXPECT_EQ(d.ED_ROW->text(), QStringLiteral("10"));
        EXPECT_EQ(d.ED_COL->text(), QStringLiteral("-10"));
        d.ED_TOP->setText(QStringLiteral("50"));
        d.ED_ROW->setText(QStringLiteral("-5"));
    });
    EXPECT_TRUE(shown);
    // Only the edited top margin and row correction change: 1000 − 5 = 995.
    EXPECT_EQ(PrintDef.TMARGIN, 50);
    EXPECT_EQ(PrintDef.LMARGIN, -10);
    EXPECT_EQ(PrintDef.V_RATIO, 995);
    EXPECT_EQ(PrintDef.H_RATIO, 990);
}

TEST_F(MarginButtonTest, OnAnotherPaperOnlyTheMarginsAreOffered)
{
    PrintDef.PaperSize = 12;
    // The output paper differs from the document's paper.
    PrintDef.OutPutPaper = 9;
    press([&](Tfmyohaku& d) {
        // The correction group is hidden and the dialog shrinks to 220.
        EXPECT_TRUE(d.GroupBox3->isHidden());
        EXPECT_EQ(d.height(), 220);
        d.ED_LEFT->setText(QStringLiteral("30"));
        d.ED_ROW->setText(QStringLiteral("-5"));
    });
    EXPECT_EQ(PrintDef.LMARGIN, 30);
    // The row correction typed into the hidden group is not taken, so 1010 stays.
    EXPECT_EQ(PrintDef.V_RATIO, 1010);
}

} // namespace
