/*
 * Drives the era-aware date edit on a real form the way an operator would, through key events,
 * focus changes and direct field text. Each test checks the date read back, the era list, the
 * messages shown and where the focus lands. The fixture gives each test a fresh edit, loads the
 * era table, fixes today and collects shown messages. Most style settings are made before show()
 * builds the form, and the era table is reset after every test.
 */
#include "FocusForm.h"

#include "testkit/ScriptedMessages.h"
#include "ui/SilentAbort.h"
#include "ui/Today.h"
#include "ui/VostelExDateEdit.h"

#include <QAbstractItemView>

namespace {

// Sends each character as a press and release with no key code, only the text, so the widget sees
// what the operator types and its own filtering applies, as with "1a2" becoming "12" in the Keys
// test.
void typeText(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

// Reads the combo's item texts in list order, so a test can compare the whole era list at once.
QStringList comboItems(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class DateEditForm : public ::testing::Test {
protected:
    // The era table is loaded before the edit is created and handed to it; the edit is parented to
    // the form's dialog, so it goes away with the fixture's form.
    void SetUp() override
    {
        pcLoadGengoTable();
        edit = new TVostelExDateEdit(&form.dialog);
        edit->SetGengoRec(GengoTable);
    }
    // Resets the shared era table so one test's table cannot reach the next.
    void TearDown() override { resetGengoTable(); }

    // Lays the edit out on the form and shows it; tests that change the style call it after those
    // settings.
    void show() { form.build(edit); }

    // Types the parts as the operator does: the era chosen in the list, then the
    // numbers, each field left with Enter.
    void typeDate(int era, const QString& y, const QString& m, const QString& d)
    {
        // An era of -1 clears the selection, which the Gregorian-only case uses since its list is
        // hidden.
        edit->GengoCombo()->setCurrentIndex(era);
        edit->YearEdit()->setFocus(Qt::TabFocusReason);
        typeText(edit->YearEdit(), y);
        QTest::keyClick(edit->YearEdit(), Qt::Key_Return);
        typeText(edit->MonthEdit(), m);
        QTest::keyClick(edit->MonthEdit(), Qt::Key_Return);
        // A null day skips the day field for styles without one; an empty but non-null string
        // would still press Enter there.
        if (!d.isNull()) {
            typeText(edit->DayEdit(), d);
            QTest::keyClick(edit->DayEdit(), Qt::Key_Return);
        }
    }

    // Declared before the form, so today stays fixed for as long as the edit exists.
    uiclock::FixedToday today{QDate(2025, 6, 15)};
    // Collects the messages the edit raises, read back with messages() and emptied with clear().
    testkit::ScriptedMessages messages;
    FocusForm form;
    TVostelExDateEdit* edit = nullptr;
};

// Reiwa 1 is 2019, so Reiwa 6 reads as 2019 + 6 - 1 = 2024; the list holds the eras newest first,
// so index 0 is Reiwa.
TEST_F(DateEditForm, ReiwaSixReadsAs2024)
{
    show();
    EXPECT_EQ(comboItems(edit->GengoCombo()),
              QStringList({u"令和"_qs, u"平成"_qs, u"昭和"_qs, u"大正"_qs, u"明治"_qs}));
    typeDate(0, QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("7"));
    // The result carries midnight, since the date style has no time fields.
    EXPECT_EQ(edit->DateTime(), QDateTime(QDate(2024, 5, 7), QTime(0, 0)));
    EXPECT_EQ(edit->Year(), 2024);
    EXPECT_EQ(edit->GengoStr(), QStringLiteral(u"令和"));
    EXPECT_EQ(edit->GengoYear(), 6);
    // MonthStr keeps the two-digit form, so 5 reads back as "05".
    EXPECT_EQ(edit->MonthStr(), QStringLiteral("05"));
    EXPECT_TRUE(messages.messages().empty());
}

// In the year-month style the day is left out and taken as 1; Heisei 31 May 1 falls on the first
// day of Reiwa, 1 May 2019, so the edit rewrites the era and year to Reiwa 01.
TEST_F(DateEditForm, HeiseiThirtyOneInMayShowsAsReiwaOne)
{
    edit->SetEditStyle(desYearMonth);
    show();
    typeDate(1, QStringLiteral("31"), QStringLiteral("5"), QString());
    EXPECT_EQ(edit->DateTime().date(), QDate(2019, 5, 1));
    EXPECT_EQ(edit->GengoCombo()->currentText(), QStringLiteral(u"令和"));
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("01"));
    EXPECT_FALSE(edit->DayEdit()->isVisible());
}

TEST_F(DateEditForm, WrittenValueShowsInEraForm)
{
    show();
    // The value is shown split into era, two-digit era year, month and day fields.
    edit->SetDateTime(QDateTime(QDate(2024, 5, 7), QTime(13, 45)));
    EXPECT_EQ(edit->GengoCombo()->currentText(), QStringLiteral(u"令和"));
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("06"));
    EXPECT_EQ(edit->MonthEdit()->text(), QStringLiteral("05"));
    EXPECT_EQ(edit->DayEdit()->text(), QStringLiteral("07"));
    EXPECT_EQ(edit->DateTime(), QDateTime(QDate(2024, 5, 7), QTime(0, 0))); // a date style keeps the date

    // Gregorian only puts just the Gregorian entry in the list and shows the four-digit year.
    edit->SetGengo(rsSeireki);
    EXPECT_EQ(edit->GengoCombo()->currentText(), QStringLiteral(u"西暦"));
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("2024"));
    // With both calendars the Gregorian entry comes first, so Reiwa sits at index 1 and the year
    // returns to the era form.
    edit->SetGengo(rsBoth);
    EXPECT_EQ(edit->GengoCombo()->currentIndex(), 1);
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("06"));

    // A null value empties every field, and reading back gives a null value rather than an error,
    // since empty input is allowed by default.
    edit->SetDateTime(QDateTime());
    EXPECT_TRUE(edit->IsEmpty());
    EXPECT_TRUE(edit->DateTime().isNull());
}

// In an hour-minute style with the morning/afternoon list, 13:45 shows as afternoon 01 and 45,
// with the year field hidden.
TEST_F(DateEditForm, TimeStyles)
{
    edit->SetEditStyle(desHourMinute);
    edit->SetEditAmpm(true);
    show();
    edit->SetDateTime(QDateTime(QDate(2024, 5, 7), QTime(13, 45)));
    EXPECT_FALSE(edit->YearEdit()->isVisible());
    EXPECT_EQ(edit->AmpmCombo()->currentText(), QStringLiteral(u"午後"));
    EXPECT_EQ(edit->HourEdit()->text(), QStringLiteral("01"));
    EXPECT_EQ(edit->MinuteEdit()->text(), QStringLiteral("45"));
    // Without date fields the date part is fixed at 30 December 1899.
    EXPECT_EQ(edit->DateTime(), QDateTime(QDate(1899, 12, 30), QTime(13, 45)));
}

// Each case builds its own form and edit so one case's focus and error state cannot reach the
// next; fields are filled with setText, then the focus is moved away before DateTime() is read.
TEST_F(DateEditForm, ErrorsAreShownAndTheFieldTakesTheFocus)
{
    struct Case {
        const char* name;
        TVostelExRekiSet gengo; // rsSeireki: a Gregorian edit without the era list
        int era;
        const char* year;
        const char* hour; // nullptr: date only
        QString message;
        TVostelExDateEditError kind;
    };
    // 1872 lies before the earliest accepted date; 3000 entered under the Gregorian entry while
    // eras are shown asks for an era instead; hour 12 with the morning entry is outside 0 to 11.
    const Case cases[] = {
        {"1872", rsSeireki, -1, "1872", nullptr, dateedit::kMsgBeforeBase, derBeforeBaseDate},
        {"3000 with eras", rsBoth, 0, "3000", nullptr, dateedit::kMsgChangeGengo, derChangeGengo},
        {"hour 12 in the morning", rsWareki, 0, "6", "12", dateedit::kMsgTime11, derTimeError},
    };
    for (const Case& c : cases) {
        messages.clear();
        FocusForm f;
        auto* e = new TVostelExDateEdit(&f.dialog);
        e->SetGengoRec(GengoTable);
        // The Gregorian case hides the era list rather than choosing a Gregorian-only era set.
        if (c.gengo == rsSeireki)
            e->SetEditGengo(false);
        else
            e->SetGengo(c.gengo);
        if (c.hour) {
            e->SetEditStyle(desYearMonthDayH);
            e->SetEditAmpm(true);
        }
        f.build(e);
        if (c.era >= 0)
            e->GengoCombo()->setCurrentIndex(c.era);
        e->YearEdit()->setText(QString::fromLatin1(c.year));
        e->MonthEdit()->setText(QStringLiteral("1"));
        e->DayEdit()->setText(QStringLiteral("1"));
        if (c.hour) {
            // Index 0 of the morning/afternoon list is the morning entry.
            e->AmpmCombo()->setCurrentIndex(0);
            e->HourEdit()->setText(QString::fromLatin1(c.hour));
        }
        f.after->setFocus(Qt::TabFocusReason);
        // A failed read shows one message and then throws SilentAbort, so the caller stops without
        // a second report.
        EXPECT_THROW(e->DateTime(), SilentAbort) << c.name;
        ASSERT_EQ(messages.messages().size(), 1u) << c.name;
        EXPECT_EQ(messages.messages()[0].text, c.message) << c.name;
        EXPECT_EQ(messages.messages()[0].caption, QStringLiteral(u"日付時刻入力")) << c.name;
        EXPECT_TRUE(e->ErrorKinds().contains(c.kind)) << c.name;
        // The focus goes to the field the error names: the hour for the time case, the year for
        // the date cases.
        QWidget* expected = c.hour ? static_cast<QWidget*>(e->HourEdit()) : static_cast<QWidget*>(e->YearEdit());
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.name;
    }
}

// An empty edit reads as a null value while empty input is allowed; once it is refused, the same
// read raises exactly one error of the all-empty kind.
TEST_F(DateEditForm, EmptyInput)
{
    show();
    EXPECT_TRUE(edit->DateTime().isNull());
    edit->SetCanEmpty(false);
    EXPECT_THROW(edit->DateTime(), SilentAbort);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral(u"入力欄が全て空白です．　　"));
    EXPECT_TRUE(edit->ErrorKinds() == TVostelExDateEditErrors{derAllEmpty});

    messages.clear();
    // Turning off error display keeps the throw but shows nothing; Year() checks the input just as
    // DateTime() does.
    edit->SetDisplayError(false);
    EXPECT_THROW(edit->Year(), SilentAbort);
    EXPECT_TRUE(messages.messages().empty());
}

// A range keeps only the eras that overlap it: from 2019 on that is Reiwa and Heisei, and 1990 to
// 2000 lies within Heisei alone.
TEST_F(DateEditForm, EraListFollowsTheDateRange)
{
    show();
    edit->SetMinDate(QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
    EXPECT_EQ(comboItems(edit->GengoCombo()), QStringList({u"令和"_qs, u"平成"_qs}));
    edit->SetMinDate(QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
    edit->SetMaxDate(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(comboItems(edit->GengoCombo()), QStringList({u"平成"_qs}));
    // A value outside the range is brought into it.
    edit->SetDateTime(QDateTime(QDate(2024, 5, 7), QTime(0, 0)));
    // 2024 is clamped to the maximum, 1 January 2000, which is Heisei 12 (1989 + 12 - 1).
    EXPECT_EQ(edit->DateTime().date(), QDate(2000, 1, 1));
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("12"));
    edit->SetGengo(rsBoth);
    // Adding the Gregorian calendar puts its entry before the narrowed era list.
    EXPECT_EQ(comboItems(edit->GengoCombo()), QStringList({u"西暦"_qs, u"平成"_qs}));
}

// Without the era list and with two-digit years, the year field takes two characters, and "24" is
// read in the century of the fixed today, 2025, giving 2024.
TEST_F(DateEditForm, TwoDigitGregorianYear)
{
    edit->SetEditGengo(false);
    edit->SetYeardigit(yddigit2);
    show();
    EXPECT_FALSE(edit->GengoCombo()->isVisible());
    EXPECT_EQ(edit->YearEdit()->maxLength(), 2);
    typeDate(-1, QStringLiteral("24"), QStringLiteral("12"), QStringLiteral("31"));
    EXPECT_EQ(edit->DateTime().date(), QDate(2024, 12, 31));
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("24"));
}

TEST_F(DateEditForm, Keys)
{
    int changes = 0;
    // Counts change events to check that clearing the era raises exactly one.
    edit->OnChange = [&](QObject*) { ++changes; };
    show();
    // The edit passes its focus to the era list.
    EXPECT_EQ(QApplication::focusWidget(), edit->GengoCombo());
    EXPECT_TRUE(edit->Focused());
    typeText(edit->GengoCombo(), QStringLiteral("h"));
    EXPECT_EQ(edit->GengoCombo()->currentIndex(), -1); // no type-ahead in the list
    QTest::keyClick(edit->GengoCombo(), Qt::Key_Down);
    EXPECT_TRUE(edit->GengoCombo()->view()->isVisible());
    edit->GengoCombo()->hidePopup();
    edit->GengoCombo()->setCurrentIndex(0);
    changes = 0;
    // Delete clears the era choice.
    QTest::keyClick(edit->GengoCombo(), Qt::Key_Delete);
    EXPECT_EQ(edit->GengoCombo()->currentIndex(), -1);
    EXPECT_EQ(changes, 1);
    // Enter moves forward to the year field; Shift+Enter goes back to the era list.
    QTest::keyClick(edit->GengoCombo(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit->YearEdit());
    typeText(edit->YearEdit(), QStringLiteral("1a2"));
    EXPECT_EQ(edit->YearEdit()->text(), QStringLiteral("12"));
    QTest::keyClick(edit->YearEdit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit->GengoCombo());
    // Leaving the last field leaves the edit.
    edit->DayEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit->DayEdit(), Qt::Key_Tab);
    // The form reports the focus on its widget after the edit.
    EXPECT_EQ(form.where(), FocusForm::Next);
    EXPECT_FALSE(edit->Focused());
    // Tab comes back into the first field, Shift+Tab from there goes out before the edit.
    QTest::keyClick(form.after, Qt::Key_Backtab, Qt::ShiftModifier);
    // Coming back with Shift+Tab lands on the last field, the day.
    EXPECT_EQ(QApplication::focusWidget(), edit->DayEdit());
    form.before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit->GengoCombo());
    QTest::keyClick(edit->GengoCombo(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form.where(), FocusForm::Previous);
}

// With the exit check on, leaving the edit validates it: Reiwa 6 is 2024, so February 30 is
// invalid, one message shows and the focus returns to the year field.
TEST_F(DateEditForm, ExitCheckKeepsTheFocusOnAnError)
{
    edit->SetExitCheck(true);
    show();
    edit->GengoCombo()->setCurrentIndex(0);
    edit->YearEdit()->setText(QStringLiteral("6"));
    edit->MonthEdit()->setText(QStringLiteral("2"));
    edit->DayEdit()->setText(QStringLiteral("30"));
    form.after->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, dateedit::kMsgDateInvalid);
    EXPECT_EQ(QApplication::focusWidget(), edit->YearEdit());
    EXPECT_TRUE(edit->ErrorKinds().contains(derDateError));

    // With the day corrected to 29 the focus may leave, and no further message is shown.
    edit->DayEdit()->setText(QStringLiteral("29"));
    form.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.where(), FocusForm::Next);
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(DateEditForm, LayoutFollowsTheStyle)
{
    show();
    // The single-line style makes the edit exactly one line high.
    const int oneLine = edit->height();
    EXPECT_EQ(oneLine, edit->LineHeight());
    // Each caption starts where its field ends; the next field overlaps the caption by 3.
    EXPECT_EQ(edit->YearLabel()->x(), edit->YearEdit()->geometry().right() + 1);
    EXPECT_EQ(edit->MonthEdit()->x(), edit->YearLabel()->geometry().right() + 1 - 3);
    // With time fields the hour starts 7 pixels after the day caption.
    edit->SetEditStyle(desYearMonthDayHMS);
    const int wide = edit->width();
    EXPECT_EQ(edit->HourEdit()->x(), edit->DayLabel()->geometry().right() + 1 + 7);
    // A negative space width moves the time fields onto a second line starting at x 0, so the
    // height becomes two lines plus 4 and the edit narrows.
    edit->SetSpaceWidth(-4);
    EXPECT_EQ(edit->height(), 2 * oneLine + 4);
    EXPECT_EQ(edit->HourEdit()->x(), 0);
    EXPECT_LT(edit->width(), wide);
}

} // namespace
