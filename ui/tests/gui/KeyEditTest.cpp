/*
 * Drives TxEdit widgets inside a FocusForm with simulated keys, text-only key events and input
 * method events. It checks where focus goes, where the caret lands, how byte limits trim input,
 * how text converts to currency and integer values, and what reading is collected. The helpers at
 * the top deliver text the way keyboards and input methods do, and EditForm builds a ready edit.
 * Table tests build a fresh form for each row, so no focus, caret or text state carries over
 * between cases.
 */
#include "FocusForm.h"

#include "platform/Currency.h"
#include "ui/KeyEdit.h"

#include <QClipboard>
#include <QInputMethodEvent>

namespace {

// Types one character the way a keyboard or input method in direct mode delivers it.
void typeChar(QWidget* w, const QString& ch)
{
    // Qt::Key_unknown with the character as event text makes the edit act on the text alone, as it
    // does for characters that have no key code.
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, ch, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, ch, Qt::NoModifier);
}

void typeText(QWidget* w, const QString& text)
{
    // Splits by UTF-16 code unit, so a character outside the Basic Multilingual Plane would arrive
    // as two separate halves.
    for (qsizetype i = 0; i < text.size(); ++i)
        typeChar(w, text.mid(i, 1));
}

void imePreedit(QWidget* w, const QString& preedit)
{
    // An empty attribute list and no commit string make this a pure composition update that
    // carries only the composing text.
    QInputMethodEvent e(preedit, {});
    QApplication::sendEvent(w, &e);
}

void imeCommit(QWidget* w, const QString& commit)
{
    // A default event has an empty preedit, so setting the commit string both ends the composition
    // and inserts the text.
    QInputMethodEvent e;
    e.setCommitString(commit);
    QApplication::sendEvent(w, &e);
}

struct EditForm : FocusForm {
    // The edit is created as a child of the form's dialog, which owns it; build is called last,
    // after the text and styles are set.
    TxEdit* edit = new TxEdit(&dialog);
    explicit EditForm(const QString& text = {}, TKeyStyles styles = kDefaultKeyStyles)
    {
        edit->setText(text);
        edit->SetKeyStyles(styles);
        build(edit);
    }
};

TEST(KeyEdit, ArrowsMoveOnOnlyFromTheEdgesOfTheText)
{
    // All four arrows and Enter are enabled, so every row tests the caret rule rather than a
    // missing style.
    const TKeyStyles all = TKeyStyles(ksEnter) | ksLeft | ksUp | ksRight | ksDown;
    struct Case {
        const char* text;
        TCursorPos cursorPos;
        std::vector<Qt::Key> before; // keys pressed after entry
        Qt::Key key;
        FocusForm::Where expected;
        int caret; // caret afterwards when the focus stays
    };
    // Left moves back once the caret is at the start or the whole text is selected. Right moves on
    // from a full selection or on an empty text, but a caret left at the end of "abc" on entry
    // keeps focus. Up and Down move whatever the caret.
    const Case cases[] = {
        {"abc", TCursorPos::cpAllSel, {}, Qt::Key_Right, FocusForm::Next, 0},
        {"abc", TCursorPos::cpAllSel, {}, Qt::Key_Left, FocusForm::Previous, 0},
        {"abc", TCursorPos::cpAllSel, {Qt::Key_Home}, Qt::Key_Right, FocusForm::Same, 1},
        {"abc", TCursorPos::cpAllSel, {Qt::Key_Home, Qt::Key_Right}, Qt::Key_Left, FocusForm::Same, 0},
        {"abc", TCursorPos::cpAllSel, {Qt::Key_Home}, Qt::Key_Left, FocusForm::Previous, 0},
        {"abc", TCursorPos::cpLeft, {}, Qt::Key_Left, FocusForm::Previous, 0},
        {"abc", TCursorPos::cpLeft, {}, Qt::Key_Right, FocusForm::Same, 1},
        {"abc", TCursorPos::cpRight, {}, Qt::Key_Right, FocusForm::Same, 3},
        {"abc", TCursorPos::cpRight, {}, Qt::Key_Left, FocusForm::Same, 2},
        {"", TCursorPos::cpRight, {}, Qt::Key_Right, FocusForm::Next, 0},
        {"abc", TCursorPos::cpRight, {}, Qt::Key_Up, FocusForm::Previous, 0},
        {"abc", TCursorPos::cpRight, {}, Qt::Key_Down, FocusForm::Next, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        // Each row gets its own form and edit, so focus and caret from one case cannot leak into
        // the next.
        FocusForm form;
        auto* edit = new TxEdit(&form.dialog);
        edit->setText(QString::fromLatin1(c.text));
        edit->SetKeyStyles(all);
        // Set before build, so the position applies when the edit first gets focus.
        edit->SetCursorPos(c.cursorPos);
        form.build(edit);
        for (Qt::Key k : c.before)
            QTest::keyClick(edit, k);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(form.where(), c.expected) << "row " << row << " went to " << whereName(form.where());
        // The caret is only meaningful when focus stayed; rows that move on carry a 0 that is
        // never checked.
        if (c.expected == FocusForm::Same) {
            EXPECT_EQ(edit->cursorPosition(), c.caret) << "row " << row;
        }
    }
}

TEST(KeyEdit, CaretOnEntry)
{
    // The text has two characters, so a caret at the end is position 2; only cpAllSel leaves a
    // selection, and it covers the whole text with the caret after it.
    for (auto [pos, selected, caret] :
         {std::tuple{TCursorPos::cpAllSel, QStringLiteral("金額"), 2}, std::tuple{TCursorPos::cpLeft, QString(), 0},
          std::tuple{TCursorPos::cpRight, QString(), 2}}) {
        FocusForm form;
        auto* edit = new TxEdit(&form.dialog);
        edit->setText(QStringLiteral("金額"));
        edit->SetCursorPos(pos);
        form.build(edit);
        EXPECT_EQ(edit->selectedText(), selected);
        EXPECT_EQ(edit->cursorPosition(), caret);
    }
}

TEST(KeyEdit, ByteLimitTable)
{
    struct Case {
        int limit;
        QString start;
        bool selectAll;
        QString typed;
        QString expected;
    };
    // Full-width characters (あ, Ａ, 漢) count as two bytes and half-width katakana as one. Eight
    // letters plus あ make 10, so the x after it is refused, while nine letters leave room for the
    // one-byte j but not the two-byte Ａ. A limit of 0 accepts everything, and with the text all
    // selected the typing replaces it, so かなが is cut to かな at 4 bytes.
    const Case cases[] = {
        {10, QStringLiteral("abcdefgh"), false, QStringLiteral("あ"), QStringLiteral("abcdefghあ")},
        {10, QStringLiteral("abcdefgh"), false, QStringLiteral("あx"), QStringLiteral("abcdefghあ")},
        {10, QStringLiteral("abcdefghi"), false, QStringLiteral("あ"), QStringLiteral("abcdefghi")},
        {10, QStringLiteral("abcdefghi"), false, QStringLiteral("Ａj"), QStringLiteral("abcdefghij")},
        {10, QStringLiteral("abcdefghij"), false, QStringLiteral(" "), QStringLiteral("abcdefghij ")},
        {4, QStringLiteral("ｱｲｳ"), false, QStringLiteral("ｴｵ"), QStringLiteral("ｱｲｳｴ")},
        {4, QStringLiteral("漢字"), true, QStringLiteral("a"), QStringLiteral("a")},
        {4, QStringLiteral("漢字"), true, QStringLiteral("かなが"), QStringLiteral("かな")},
        {0, QStringLiteral("漢字"), false, QStringLiteral("かな"), QStringLiteral("漢字かな")},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        EditForm form(c.start);
        // The limit is set after build and governs later input only; the starting text may already
        // fill it.
        form.edit->SetMaxLengthB(c.limit);
        form.edit->SetCursorPos(c.selectAll ? TCursorPos::cpAllSel : TCursorPos::cpRight);
        // Leaving and re-entering by Tab applies the cursor position chosen after build, putting
        // the caret at the end or selecting everything before typing.
        form.edit->clearFocus();
        form.edit->setFocus(Qt::TabFocusReason);
        typeText(form.edit, c.typed);
        EXPECT_EQ(form.edit->text(), c.expected) << "row " << row;
    }
}

TEST(KeyEdit, ByteLimitHoldsForPasteAndInputMethod)
{
    // Both halves check that a limit cuts inserted text at the last character that fits rather
    // than refusing the whole insertion.
    EditForm form(QStringLiteral("ab"));
    form.edit->SetMaxLengthB(6);
    // Paste is switched on explicitly here, so that Ctrl+V reaches the byte limit check.
    form.edit->SetKillPaste(false);
    form.edit->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("あいうえお"));
    QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
    // The 2 bytes of ab plus あい at 4 bytes reach the limit of 6, so うえお is dropped.
    EXPECT_EQ(form.edit->text(), QStringLiteral("abあい"));

    form.edit->setText(QStringLiteral("a"));
    form.edit->SetMaxLengthB(5);
    form.edit->end(false);
    // Only the commit is inserted: a 1-byte a plus 漢字 at 4 bytes fills the 5, so です is cut.
    imePreedit(form.edit, QStringLiteral("かんじです"));
    imeCommit(form.edit, QStringLiteral("漢字です"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("a漢字"));
}

TEST(KeyEdit, PasteIsBlockedOnlyWithoutInputMethod)
{
    // With imDisable both Ctrl+V and Shift+Insert are ignored; with imDontCare each paste appends
    // 34, giving 123434.
    for (TImeMode mode : {TImeMode::imDisable, TImeMode::imDontCare}) {
        EditForm form(QStringLiteral("12"));
        form.edit->SetImeMode(mode);
        form.edit->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("34"));
        QTest::keyClick(form.edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(form.edit, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(form.edit->text(), mode == TImeMode::imDisable ? QStringLiteral("12") : QStringLiteral("123434"));
    }
}

TEST(KeyEdit, CurrencyAndIntegerValues)
{
    // One edit is reused; each setText replaces the previous value before both readers run.
    TxEdit edit;
    struct Case {
        const char* text;
        std::int64_t currRaw;
        int longValue;
    };
    // Curr() holds the amount times 10000: 12 gives 120000, and 3.14159 rounds to 31416 with the
    // spaces ignored. Halves round to even, so 0.00005 gives 0 and 0.00015 gives 2. Long() reads
    // whole integers only, accepts a $ hex prefix ($1F is 31) and gives 0 for fractions. Thousands
    // separators, letters, empty text and a value too large give 0 for both.
    const Case cases[] = {
        {"12", 120000, 12},
        {"-12.5", -125000, 0},
        {" 3.14159 ", 31416, 0},
        {"1e3", 10000000, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1,000", 0, 0},
        {"$1F", 0, 31},
        {"0.00005", 0, 0},
        {"0.00015", 2, 0},
        {"99999999999999999999", 0, 0},
    };
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Curr().raw(), c.currRaw) << c.text;
        EXPECT_EQ(edit.Long(), c.longValue) << c.text;
    }
    edit.setText(QStringLiteral("12"));
    // A default Currency, like SetLong(0) below, leaves the existing text as it was; a non-zero
    // value rewrites it, so raw -1234500 shows as -123.45.
    edit.SetCurr(Currency());
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.SetCurr(Currency::fromRaw(-1234500));
    EXPECT_EQ(edit.text(), QStringLiteral("-123.45"));
    edit.SetLong(0);
    EXPECT_EQ(edit.text(), QStringLiteral("-123.45"));
    edit.SetLong(-7);
    EXPECT_EQ(edit.text(), QStringLiteral("-7"));
}

TEST(KeyEdit, ReadingOfWhatWasTypedSinceEntry)
{
    EditForm form;
    // The reading is collected only with SetKanaSw; the last test checks that nothing is gathered
    // otherwise.
    form.edit->SetKanaSw(true);
    form.edit->clearFocus();
    // The reading starts when focus arrives, so the edit is entered afresh before anything is
    // typed.
    form.edit->setFocus(Qt::TabFocusReason);
    // An input method composes a reading, converts it and commits the kanji.
    imePreedit(form.edit, QStringLiteral("k"));
    imePreedit(form.edit, QStringLiteral("か"));
    imePreedit(form.edit, QStringLiteral("かぶ"));
    // The reading comes from the last kana preedit before conversion, かぶ, not from the kanji that
    // replaces it.
    imePreedit(form.edit, QStringLiteral("株"));
    imeCommit(form.edit, QStringLiteral("株"));
    typeText(form.edit, QStringLiteral("ab"));
    imeCommit(form.edit, QStringLiteral("がいしゃ"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("株ab"
                                                "がいしゃ"));
    // Kana readings are stored as half-width katakana, so かぶ becomes ｶﾌﾞ and the committed がいしゃ
    // becomes ｶﾞｲｼｬ, while typed letters go in unchanged.
    EXPECT_EQ(form.edit->kana(), QStringLiteral("ｶﾌﾞabｶﾞｲｼｬ"));

    // A new entry starts a new reading.
    form.after->setFocus(Qt::TabFocusReason);
    form.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.edit->kana(), QString());
    form.edit->Setkana(QStringLiteral("ｹﾞﾝｷﾝ"));
    // An empty string does not clear a reading that was set before it.
    form.edit->Setkana(QString());
    EXPECT_EQ(form.edit->kana(), QStringLiteral("ｹﾞﾝｷﾝ"));
}

TEST(KeyEdit, NoReadingWithoutKanaSw)
{
    EditForm form;
    typeText(form.edit, QStringLiteral("abc"));
    EXPECT_EQ(form.edit->kana(), QString());
}

} // namespace
