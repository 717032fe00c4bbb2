/*
 * Tests TVostelEdit, an edit that filters and formats typed text according to its edit style,
 * limits length in bytes or characters, and can move the focus or report when a limit or a key is
 * reached. Most tests place the edit in an EditForm, a FocusForm whose dialog holds the edit.
 * There build() gives the edit the focus, keys or input method events are sent, and the test reads
 * the text, the caret, AutoNextCtls_Result() and where the focus went. The helpers at the top send
 * text as key events, send preedit and commit events, and turn the report flags into words. The
 * static formatting functions are tested on their own, without a form.
 */
#include "FocusForm.h"

#include "ui/VostelEdit.h"

#include <QClipboard>
#include <QInputMethodEvent>

#include <functional>

namespace {

// Each UTF-16 unit goes as a press and release of Key_unknown carrying only the text, so the edit
// sees characters rather than key codes; mid(i, 1) would split a character outside the basic plane
// into two events.
void typeText(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

void imePreedit(QWidget* w, const QString& preedit)
{
    // A preedit with no attributes and no commit string, as an input method sends while composing.
    QInputMethodEvent e(preedit, {});
    QApplication::sendEvent(w, &e);
}

void imeCommit(QWidget* w, const QString& commit)
{
    // A commit with an empty preedit, which ends the composition and inserts the committed text.
    QInputMethodEvent e;
    e.setCommitString(commit);
    QApplication::sendEvent(w, &e);
}

// Flags are listed in a fixed order whatever the set's order, so acMaxLength together with
// acSendEnter always reads "max enter".
QString resultText(TAutoNextCtls r)
{
    QStringList out;
    if (r.contains(acMaxLength))
        out << QStringLiteral("max");
    if (r.contains(acTabKey))
        out << QStringLiteral("tab");
    if (r.contains(acDownKey))
        out << QStringLiteral("down");
    if (r.contains(acSendEnter))
        out << QStringLiteral("enter");
    return out.join(QLatin1Char(' '));
}

struct EditForm : FocusForm {
    TVostelEdit* edit = new TVostelEdit(&dialog);
};

TEST(VostelEdit, FormattedTextIsCutNotRounded)
{
    struct Case {
        const char* text;
        const char* format;
        const char* expected;
    };
    // Cutting goes downward: 1234.567 becomes 1,234.56, but -1234.567 becomes -1,234.57. Text that
    // is not a number, including an empty string, formats as 0.
    const Case cases[] = {
        {"1234.567", "#,##0.00", "1,234.56"},
        {"-1234.567", "#,##0.00", "-1,234.57"},
        {"1,234.5", "#,##0.00", "1,234.50"},
        {"12.9", "#,##0", "12"},
        {"abc", "#,##0", "0"},
        {"", "#,##0", "0"},
        {"1234567", "0", "1234567"},
        {"0.1", "0.000", "0.100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVostelEdit::FormattedText(QString::fromLatin1(c.text), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.expected))
            << c.text << " " << c.format;
    // FormatDecimals counts the digits after the point in the format: 2 for "#,##0.00", none for
    // "#,##0".
    EXPECT_EQ(TVostelEdit::FormatDecimals(QStringLiteral("#,##0.00")), 2);
    EXPECT_EQ(TVostelEdit::FormatDecimals(QStringLiteral("#,##0")), 0);
}

// Each row sets an edit up, types into it (characters, or the named keys) and says what
// the edit shows, where its caret is, what it reports and where the focus went.
TEST(VostelEdit, KeySequences)
{
    struct Key {
        QString chars; // typed characters, or empty for `key`
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    // chars fills only the text, so the loop below types it; key leaves the text empty, so the
    // loop sends the named key instead.
    auto chars = [](const char16_t* s) { return Key{QString::fromUtf16(s)}; };
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return Key{QString(), k, m}; };
    struct Case {
        const char* name;
        std::function<void(TVostelEdit*)> setUp;
        QString start;
        bool selectAll; // the whole text selected after entry (else the caret at the end)
        std::vector<Key> keys;
        QString text;
        int caret; // -1: not checked
        QString result;
        FocusForm::Where where;
    };
    // Builds a setUp that only sets the edit style.
    auto numeric = [](TEditStyle s) { return [s](TVostelEdit* e) { e->SetEditStyle(s); }; };
    const Case cases[] = {
        {"digits only", numeric(esNumeric), "", false, {chars(u"1a2.-3")}, "123", 3, "", FocusForm::Same},
        {"a second point goes after the first",
         numeric(esFloat),
         "",
         false,
         {chars(u"1.5.2")},
         "1.25",
         3,
         "",
         FocusForm::Same},
        {"point on an empty float", numeric(esFloat), "", false, {chars(u".")}, "", 0, "", FocusForm::Same},
        {"minus negates", numeric(esNumericMinus), "120", false, {chars(u"-")}, "-120", 4, "", FocusForm::Same},
        {"minus negates back", numeric(esNumericMinus), "-120", false, {chars(u"-")}, "120", 3, "", FocusForm::Same},
        {"minus on an empty field", numeric(esNumericMinus), "", false, {chars(u"-5")}, "-5", 2, "", FocusForm::Same},
        {"zero3 asterisk",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumeric);
             // With the zero3 key set to asterisk, "5*" appends three zeros: "5000", with the
             // caret at 4.
             e->SetZero3Key(zkAsterisk);
         },
         "",
         false,
         {chars(u"5*")},
         "5000",
         4,
         "",
         FocusForm::Same},
        {"zero2 plus in the middle",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumeric);
             // "12", then Left puts the caret at 1, and "+" inserts two zeros there: "1002", with
             // the caret at 3, after the zeros.
             e->SetZero2Key(zkPlus);
         },
         "",
         false,
         {chars(u"12"), key(Qt::Key_Left), chars(u"+")},
         "1002",
         3,
         "",
         FocusForm::Same},
        {"zero2 dot is a point on a float edit",
         [](TVostelEdit* e) {
             e->SetEditStyle(esFloat);
             e->SetZero2Key(zkDot);
             // On a float edit the dot stays a decimal point rather than two zeros, and the case
             // expects the following asterisk to leave "5." unchanged.
             e->SetZero3Key(zkAsterisk);
         },
         "",
         false,
         {chars(u"5.*")},
         "5.",
         2,
         "",
         FocusForm::Same},
        {"backspace keeps the point",
         numeric(esFloat),
         "1.5",
         false,
         {key(Qt::Key_Left), key(Qt::Key_Backspace)},
         "1.5",
         1,
         "",
         FocusForm::Same},
        {"comma while typing",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumeric);
             e->SetOutputFormat(QStringLiteral("#,##0"));
             // With commas on, the text is regrouped while typing and the caret is kept at the
             // end: 1234 shows as "1,234" with the caret at 5.
             e->SetComma(true);
         },
         "",
         false,
         {chars(u"1234")},
         "1,234",
         5,
         "",
         FocusForm::Same},
        {"comma while typing, seven digits",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumeric);
             e->SetOutputFormat(QStringLiteral("#,##0"));
             // Seven digits gain two separators: "1,234,567", with the caret at 9.
             e->SetComma(true);
         },
         "",
         false,
         {chars(u"1234567")},
         "1,234,567",
         9,
         "",
         FocusForm::Same},
        {"range clamp",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumericMinus);
             e->SetOutputFormat(QStringLiteral("#,##0"));
             e->SetNumericMin(-100);
             // A typed 5 exceeds the maximum of 0, so the text is clamped to "0".
             e->SetNumericMax(0);
         },
         "",
         false,
         {chars(u"5")},
         "0",
         1,
         "",
         FocusForm::Same},
        {"range clamp below",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumericMinus);
             e->SetOutputFormat(QStringLiteral("#,##0"));
             e->SetNumericMin(-100);
             // Typing "-500" over the selected text goes below -100 and is clamped to "-100".
             e->SetNumericMax(0);
         },
         "",
         true,
         {chars(u"-500")},
         "-100",
         4,
         "",
         FocusForm::Same},
        {"four digits move on",
         [](TVostelEdit* e) {
             e->SetMaxLengthB(4);
             // Reaching 4 bytes moves the focus to the next control, and "max" is still reported
             // there.
             e->SetAutoNextCtls({acMaxLength});
         },
         "",
         false,
         {chars(u"1234")},
         "1234",
         -1,
         "max",
         FocusForm::Next},
        {"four digits report with send-enter",
         [](TVostelEdit* e) {
             e->SetMaxLengthB(4);
             // With acSendEnter the focus stays put, and the edit reports "max enter" instead of
             // moving.
             e->SetAutoNextCtls({acMaxLength, acSendEnter});
         },
         "",
         false,
         {chars(u"1234")},
         "1234",
         4,
         "max enter",
         FocusForm::Same},
        {"two full-width characters fill without moving",
         [](TVostelEdit* e) {
             e->SetMaxLengthB(4);
             // Each full-width character counts 2 bytes, so "アイ" fills the 4-byte limit without
             // moving the focus.
             e->SetAutoNextCtls({acMaxLength});
         },
         "",
         false,
         {chars(u"アイ")},
         QStringLiteral(u"アイ"),
         2,
         "",
         FocusForm::Same},
        {"the next key is dropped and moves on",
         [](TVostelEdit* e) {
             e->SetMaxLengthB(4);
             // Once the limit is full, the next key is dropped and moves the focus on, as in the
             // case before.
             e->SetAutoNextCtls({acMaxLength});
         },
         "",
         false,
         {chars(u"アイa")},
         QStringLiteral(u"アイ"),
         -1,
         "max",
         FocusForm::Next},
        {"a full-width character that does not fit is dropped",
         [](TVostelEdit* e) { e->SetMaxLengthB(3); },
         "",
         false,
         {chars(u"aアイ")},
         QStringLiteral(u"aア"),
         2,
         "",
         FocusForm::Same},
        {"selected text replaced by the key",
         [](TVostelEdit* e) { e->SetMaxLengthB(5); },
         "abcde",
         true,
         {chars(u"x")},
         "x",
         1,
         "",
         FocusForm::Same},
        {"character limit with zeros",
         [](TVostelEdit* e) {
             e->SetEditStyle(esNumeric);
             e->SetMaxLength(4);
             // SetMaxLength limits characters rather than bytes: "12*" grows to "1200", which
             // reaches 4 characters and moves on.
             e->SetZero3Key(zkAsterisk);
             e->SetAutoNextCtls({acMaxLength});
         },
         "",
         false,
         {chars(u"12*")},
         "1200",
         -1,
         "max",
         FocusForm::Next},
        {"down reports",
         [](TVostelEdit* e) { e->SetAutoNextCtls({acDownKey}); },
         "ab",
         false,
         {key(Qt::Key_Down)},
         "ab",
         2,
         "down enter",
         FocusForm::Same},
        {"tab reports",
         [](TVostelEdit* e) { e->SetAutoNextCtls({acTabKey}); },
         "ab",
         false,
         {key(Qt::Key_Tab)},
         "ab",
         2,
         "tab enter",
         FocusForm::Same},
        {"tab moves on", [](TVostelEdit*) {}, "ab", false, {key(Qt::Key_Tab)}, "ab", -1, "", FocusForm::Next},
        {"shift+tab moves back",
         [](TVostelEdit* e) { e->SetAutoNextCtls({acTabKey}); },
         "ab",
         false,
         {key(Qt::Key_Backtab, Qt::ShiftModifier)},
         "ab",
         -1,
         "",
         FocusForm::Previous},
        {"backspace clears the report",
         [](TVostelEdit* e) { e->SetAutoNextCtls({acDownKey}); },
         "ab",
         false,
         {key(Qt::Key_Down), key(Qt::Key_Backspace)},
         "a",
         1,
         "",
         FocusForm::Same},
        {"escape stays", [](TVostelEdit*) {}, "ab", false, {key(Qt::Key_Escape)}, "ab", 2, "", FocusForm::Same},
        {"enter moves on", [](TVostelEdit*) {}, "ab", false, {key(Qt::Key_Return)}, "ab", -1, "", FocusForm::Next},
        {"enter without ksEnter stays",
         [](TVostelEdit* e) { e->SetKeyStyles({}); },
         "ab",
         false,
         {key(Qt::Key_Return)},
         "ab",
         2,
         "",
         FocusForm::Same},
        {"up moves back",
         [](TVostelEdit* e) { e->SetKeyStyles(TKeyStyles(ksEnter) | ksUp); },
         "ab",
         false,
         {key(Qt::Key_Up)},
         "ab",
         -1,
         "",
         FocusForm::Previous},
        {"left within the text",
         [](TVostelEdit* e) { e->SetKeyStyles(TKeyStyles(ksLeft)); },
         "ab",
         false,
         {key(Qt::Key_Left), key(Qt::Key_Left)},
         "ab",
         0,
         "",
         FocusForm::Same},
        {"left from position 0",
         [](TVostelEdit* e) { e->SetKeyStyles(TKeyStyles(ksLeft)); },
         "ab",
         false,
         {key(Qt::Key_Left), key(Qt::Key_Left), key(Qt::Key_Left)},
         "ab",
         -1,
         "",
         FocusForm::Previous},
        {"left with a selection stays",
         [](TVostelEdit* e) { e->SetKeyStyles(TKeyStyles(ksLeft)); },
         "ab",
         true,
         {key(Qt::Key_Left)},
         "ab",
         -1,
         "",
         FocusForm::Same},
        {"right at the end",
         [](TVostelEdit* e) { e->SetKeyStyles(TKeyStyles(ksRight)); },
         "ab",
         false,
         {key(Qt::Key_Right)},
         "ab",
         -1,
         "",
         FocusForm::Next},
        {"ctrl+v typed into a numeric edit",
         numeric(esNumeric),
         "12",
         false,
         {key(Qt::Key_V, Qt::ControlModifier)},
         "12",
         2,
         "",
         FocusForm::Same},
    };
    // Each case builds its own form, so focus, clipboard use and settings cannot carry over from
    // one case to the next.
    for (const Case& c : cases) {
        EditForm form;
        c.setUp(form.edit);
        // The start text is set before build(), so it is in place when the edit receives the focus
        // and selects or reformats its text.
        form.edit->setText(c.start);
        form.build(form.edit);
        if (!c.selectAll) {
            form.edit->deselect();
            form.edit->end(false);
        } else {
            form.edit->selectAll();
        }
        // "999" on the clipboard would show up in the text if the Ctrl+V case pasted anything into
        // the numeric edit.
        QGuiApplication::clipboard()->setText(QStringLiteral("999"));
        for (const Key& k : c.keys) {
            if (!k.chars.isEmpty())
                typeText(form.edit, k.chars);
            else
                QTest::keyClick(form.edit, k.key, k.mods);
        }
        EXPECT_EQ(form.edit->text(), c.text) << c.name;
        if (c.caret >= 0) {
            // A caret of -1 skips this check; those cases move the focus away, after which the
            // caret no longer says anything about the typing.
            EXPECT_EQ(form.edit->cursorPosition(), c.caret) << c.name;
        }
        // The report is compared only when the focus stayed in the edit.
        if (c.where == FocusForm::Same) {
            EXPECT_EQ(resultText(form.edit->AutoNextCtls_Result()), c.result) << c.name;
        }
        EXPECT_EQ(form.where(), c.where) << c.name << ": went to " << whereName(form.where());
    }
}

TEST(VostelEdit, EnteringAndLeavingANumberField)
{
    EditForm form;
    TVostelEdit* e = form.edit;
    e->SetEditStyle(esFloatMinus);
    e->SetOutputFormat(QStringLiteral("#,##0.00"));
    e->setText(QStringLiteral("1,234.50"));
    form.build(e);
    // On entry the formatted "1,234.50" is shown without its separators, fully selected, and
    // recorded as OldText.
    EXPECT_EQ(e->text(), QStringLiteral("1234.50"));
    EXPECT_EQ(e->selectedText(), QStringLiteral("1234.50"));
    EXPECT_EQ(e->OldText(), QStringLiteral("1234.50"));
    typeText(e, QStringLiteral("1234.567"));
    // The typed text replaces the selection; NumericValue keeps all three decimals, and only
    // leaving the field cuts the display to two.
    EXPECT_DOUBLE_EQ(e->NumericValue(), 1234.567);
    form.after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->text(), QStringLiteral("1,234.56"));

    // Without an output format and with AllowBlank the text stays as typed.
    EditForm blank;
    blank.edit->SetEditStyle(esNumeric);
    blank.edit->SetOutputFormat(QStringLiteral("#,##0"));
    blank.edit->SetAllowBlank(true);
    blank.build(blank.edit);
    blank.after->setFocus(Qt::TabFocusReason);
    // With AllowBlank, an empty field stays empty on leaving rather than becoming the formatted 0.
    EXPECT_EQ(blank.edit->text(), QString());
}

TEST(VostelEdit, EnterAndEscapeNeverReachTheDialogButtons)
{
    EditForm form;
    form.edit->SetKeyStyles({});
    form.build(form.edit, true);
    int rejected = 0;
    QObject::connect(&form.dialog, &QDialog::rejected, [&] { ++rejected; });
    QTest::keyClick(form.edit, Qt::Key_Return);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    // Neither the default button nor rejected fired, so the edit consumed both Enter and Escape.
    EXPECT_EQ(form.defaultClicks, 0);
    EXPECT_EQ(rejected, 0);
    EXPECT_TRUE(form.dialog.isVisible());
}

TEST(VostelEdit, ByteLimitCutsPastedText)
{
    EditForm form;
    form.edit->SetMaxLengthB(5);
    form.build(form.edit);
    QGuiApplication::clipboard()->setText(QStringLiteral(u"ab漢字です"));
    QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
    // "ab漢" is 4 bytes; the next double-byte character would split the limit.
    EXPECT_EQ(form.edit->text(), QStringLiteral(u"ab漢"));
    form.edit->setText(QStringLiteral("abcdefgh"));
    // setText obeys the same 5-byte limit: "abcdefgh" keeps its first five bytes.
    EXPECT_EQ(form.edit->text(), QStringLiteral("abcde"));
}

TEST(VostelEdit, PasteBlockedWithoutInputMethod)
{
    EditForm form;
    form.edit->SetKillPaste(true);
    // The paste block is tested here with the input method disabled; both Ctrl+V and Shift+Insert
    // must leave the field empty.
    form.edit->SetImeMode(TImeMode::imDisable);
    form.build(form.edit);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(form.edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(form.edit->text(), QString());
}

TEST(VostelEdit, InputMethodTextFollowsTheRules)
{
    EditForm form;
    TVostelEdit* e = form.edit;
    e->SetMaxLengthB(4);
    e->SetAutoNextCtls({acMaxLength, acSendEnter});
    // The reading is collected in half-width katakana.
    e->SetKanaMode(kmHankaku);
    int statusChanges = 0;
    e->OnImeStatusChange = [&](QObject*) { ++statusChanges; };
    form.build(e);
    imePreedit(e, QStringLiteral(u"と"));
    // The first preedit turns the composition flag on; the commit turns it off, which makes the
    // two status changes counted below.
    EXPECT_TRUE(e->ImeOnFlg());
    imePreedit(e, QStringLiteral(u"とうきょうと"));
    imeCommit(e, QStringLiteral(u"東京都"));
    EXPECT_FALSE(e->ImeOnFlg());
    EXPECT_EQ(statusChanges, 2);
    // "東京都" is 6 bytes against a limit of 4, so the committed text is cut to "東京"; the reading
    // "ﾄｳｷｮｳﾄ" is kept whole.
    EXPECT_EQ(e->text(), QStringLiteral(u"東京"));
    EXPECT_EQ(e->Kana(), QStringLiteral(u"ﾄｳｷｮｳﾄ"));
    EXPECT_EQ(resultText(e->AutoNextCtls_Result()), QStringLiteral("max enter"));
}

TEST(VostelEdit, ReadingOfTypedAndComposedText)
{
    // Full-width mode turns the composed reading into "カナ", while the typed half-width "ｶﾅ" is
    // kept as typed; half-width mode gives "ｶﾅ" for both; kmNone collects no reading.
    for (auto [mode, expected] : {std::pair{kmZenkaku, QStringLiteral(u"abカナｶﾅ")},
                                  std::pair{kmHankaku, QStringLiteral(u"abｶﾅｶﾅ")}, std::pair{kmNone, QString()}}) {
        EditForm form;
        form.edit->SetKanaMode(mode);
        form.build(form.edit);
        typeText(form.edit, QStringLiteral("ab"));
        imePreedit(form.edit, QStringLiteral(u"かな"));
        imeCommit(form.edit, QStringLiteral(u"仮名"));
        typeText(form.edit, QStringLiteral(u"ｶﾅ"));
        // The reading is unchanged after the backspace removes a character from the text.
        form.edit->backspace(); // deleting never shortens the reading
        EXPECT_EQ(form.edit->Kana(), expected);
    }
}

} // namespace
