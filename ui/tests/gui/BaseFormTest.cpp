// The base form driven offscreen: its keys and function-key buttons, the right-click
// block, the opening check with its delayed close, the first showing, hints, the host-menu
// hook, scaling to the operator's font, and its small services.
#include "ScreenForms.h"

#include "common/AccInf.h"
#include "common/Eras.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/Patience.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "ui/HtmlHelp.h"
#include "ui/KikanPanel12.h"
#include "ui/KikanPanel16.h"
#include "ui/KikanPanel4.h"
#include "ui/MainForm.h"
#include "ui/PlButton.h"
#include "ui/VostelExDateEdit.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Resets the process, system and accounting globals before and after each test. It also frees the
// data module, because some tests create one. messages captures what the forms report.
class BaseFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
    }
    testkit::ScriptedMessages messages;
};

// Counts what reaches a control.
class Probe : public QObject {
public:
    // A nonzero key limits the count to releases of that key, so modifier releases are not
    // counted.
    int key = 0; // the key whose releases are counted (0: every key)
    int keyReleases = 0;
    int rightPresses = 0;
    int leftPresses = 0;
    int contextMenus = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyRelease:
            if (key == 0 || static_cast<QKeyEvent*>(e)->key() == key)
                ++keyReleases;
            break;
        case QEvent::MouseButtonPress:
            // Every button press other than the right one counts as a left press.
            ++(static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? rightPresses : leftPresses);
            break;
        // The context-menu event is consumed, so the control never opens a menu. Every other event
        // passes through.
        case QEvent::ContextMenu: ++contextMenus; return true;
        default: break;
        }
        return false;
    }
};

struct KeyCase {
    const char* name;
    TFormBorderStyle style;
    int key;
    Qt::KeyboardModifiers mods;
    // The OK button of a dialog: shown, enabled, with a click handler.
    bool okVisible = true, okEnabled = true, okHandler = true;
    // Whether the form is still shown after the key.
    bool stillVisible;
    // How many times the OK button's click handler ran.
    int okClicks;
    // Checked as one release of the key reaching the edit, or none.
    bool reachesControl; // the key was not consumed
};

// Esc closes only a dialog. F12 clicks a dialog's OK only when the button is visible, enabled and
// connected, and then the key is consumed. On a screen, F12 closes the form. Any modifier cancels
// these actions.
TEST_F(BaseFormTest, KeysOfDialogsAndScreens)
{
    const KeyCase cases[] = {
        {"Esc closes a dialog", bsDialog, Qt::Key_Escape, Qt::NoModifier, true, true, true, false, 0, true},
        {"Esc leaves a screen open", bsSizeable, Qt::Key_Escape, Qt::NoModifier, true, true, true, true, 0, true},
        {"Shift+Esc does nothing", bsDialog, Qt::Key_Escape, Qt::ShiftModifier, true, true, true, true, 0, true},
        {"F12 clicks the dialog's OK", bsDialog, Qt::Key_F12, Qt::NoModifier, true, true, true, true, 1, false},
        {"F12 with OK hidden", bsDialog, Qt::Key_F12, Qt::NoModifier, false, true, true, true, 0, true},
        {"F12 with OK disabled", bsDialog, Qt::Key_F12, Qt::NoModifier, true, false, true, true, 0, true},
        {"F12 with OK unhandled", bsDialog, Qt::Key_F12, Qt::NoModifier, true, true, false, true, 0, true},
        {"Ctrl+F12 does nothing", bsDialog, Qt::Key_F12, Qt::ControlModifier, true, true, true, true, 0, true},
        {"Alt+F12 on a screen", bsSizeable, Qt::Key_F12, Qt::AltModifier, true, true, true, true, 0, true},
        {"F12 closes a screen", bsSizeable, Qt::Key_F12, Qt::NoModifier, true, true, true, false, 0, true},
        {"F1 does nothing", bsDialog, Qt::Key_F1, Qt::NoModifier, true, true, true, true, 0, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        TestScreen form(c.style, [&](TestScreen& f) {
            auto* ok = new TxPlButton(&f);
            ok->setGeometry(300, 260, 90, 26);
            ok->setVisible(c.okVisible);
            ok->setEnabled(c.okEnabled);
            if (c.okHandler)
                QObject::connect(ok, &QAbstractButton::clicked, [&] { ++clicks; });
            // The form finds its OK button only through Child_OKButton.
            f.Child_OKButton = ok;
        });
        form.showActive();
        Probe probe;
        probe.key = c.key;
        form.edit->installEventFilter(&probe);
        QTest::keyClick(form.edit, Qt::Key(c.key), c.mods);
        // Lets the deferred close or click take effect before the checks.
        QApplication::processEvents();
        EXPECT_EQ(form.isVisible(), c.stillVisible);
        EXPECT_EQ(clicks, c.okClicks);
        EXPECT_EQ(probe.keyReleases, c.reachesControl ? 1 : 0);
        // The last key released (a modifier is released after the key).
        if (c.mods == Qt::NoModifier) {
            EXPECT_EQ(form.LastKeyUp(), c.key);
        }
    }
}

// A bound button acts only once its caption has text after "F12:". While it is bound, it takes the
// key away from the base form's close even when it does nothing.
TEST_F(BaseFormTest, FunctionKeyButtonsActOnlyWithMoreThanTheBareKeyName)
{
    int selects = 0;
    TxPlButton* f12 = nullptr;
    TestScreen form(bsSizeable, [&](TestScreen& f) {
        f12 = new TxPlButton(&f);
        f12->setGeometry(300, 260, 90, 26);
        SetButtonCaption(f12, QStringLiteral("F12:"));
        f.SetFunctionKeyButton(Qt::Key_F12, f12, [&] { ++selects; });
    });
    form.showActive();
    Probe probe;
    form.edit->installEventFilter(&probe);

    // A bare caption: neither the key nor a click does anything, and the key no longer
    // closes the screen.
    QTest::keyClick(form.edit, Qt::Key_F12);
    QTest::mouseClick(f12, Qt::LeftButton);
    EXPECT_EQ(selects, 0);
    EXPECT_TRUE(form.isVisible());
    // The bare-caption key is still consumed: it reaches neither the edit nor the close.
    EXPECT_EQ(probe.keyReleases, 0);

    SetButtonCaption(f12, QStringLiteral(u"F12:選択"));
    QTest::keyClick(form.edit, Qt::Key_F12);
    EXPECT_EQ(selects, 1);
    QTest::mouseClick(f12, Qt::LeftButton);
    EXPECT_EQ(selects, 2);
    // A disabled button is not clicked through its key.
    f12->setEnabled(false);
    QTest::keyClick(form.edit, Qt::Key_F12);
    EXPECT_EQ(selects, 2);
    EXPECT_TRUE(form.isVisible());

    // Unbound, F12 is the base form's again.
    form.SetFunctionKeyButton(Qt::Key_F12, nullptr, {});
    f12->setEnabled(true);
    QTest::mouseClick(f12, Qt::LeftButton);
    EXPECT_EQ(selects, 2);
    QTest::keyClick(form.edit, Qt::Key_F12);
    EXPECT_FALSE(form.isVisible());
}

// Right presses, right double clicks and context menus are stopped for every widget inside the
// form, however deeply nested, unless MouseRButtonEnable is set. Left clicks always pass.
TEST_F(BaseFormTest, RightClicksOnTheScreenAreSwallowed)
{
    QWidget* child = nullptr;
    TestScreen form(bsSizeable, [&](TestScreen& f) {
        auto* panel = new QWidget(&f);
        panel->setGeometry(10, 50, 300, 200);
        child = new QWidget(panel);
        child->setGeometry(10, 10, 100, 50);
    });
    form.showActive();
    Probe probe;
    child->installEventFilter(&probe);
    const auto contextMenu = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), child->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(child, &e);
    };

    QTest::mouseClick(child, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(child, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    contextMenu();
    QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Neither the click nor the double click's press reached the child.
    EXPECT_EQ(probe.rightPresses, 0);
    EXPECT_EQ(probe.contextMenus, 0);
    EXPECT_EQ(probe.leftPresses, 1);

    form.MouseRButtonEnable = true;
    QTest::mouseClick(child, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    contextMenu();
    EXPECT_EQ(probe.rightPresses, 1);
    EXPECT_EQ(probe.contextMenus, 1);

    // A window of another form is not this form's business.
    form.MouseRButtonEnable = false;
    QWidget other;
    other.resize(50, 50);
    other.show();
    Probe otherProbe;
    other.installEventFilter(&otherProbe);
    // The other window is a separate top level, so the form's filter leaves its right clicks
    // alone.
    QTest::mouseClick(&other, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(otherProbe.rightPresses, 1);
}

// Only bsDialog turns off the history, multiple-showing, saved-size, saved-definition and zoom
// flags; every other border style turns them on. A new form starts at scale 100 and is its own
// parent handle.
TEST_F(BaseFormTest, FlagsByBorderStyle)
{
    for (TFormBorderStyle style : {bsDialog, bsSizeable, bsSingle, bsNone, bsToolWindow}) {
        TBSDI form(nullptr, style);
        const bool screen = style != bsDialog;
        EXPECT_EQ(form.HistAdd, screen) << int(style);
        EXPECT_EQ(form.MultiShow, screen);
        EXPECT_EQ(form.FormSize, screen);
        EXPECT_EQ(form.AccDefRead, screen);
        EXPECT_EQ(form.Zoom, screen);
        EXPECT_FALSE(form.InitFlg);
        EXPECT_TRUE(form.FirstTimeFlg);
        EXPECT_EQ(form.Scale(), 100);
        EXPECT_EQ(form.ParentHandle(), &form);
    }
}

struct CheckCase {
    const char* name;
    bool createCancel;
    bool init;
    TIShowType showType;
    bool multiShow;
    // The number the hook returns is taken as the count of other open processes.
    int otherProcesses; // the host-menu hook's answer to command 10; -1: no hook
    int result;
    // Empty: no message is expected.
    const char* message; // empty: none
};

// CheckShowDisplay returns 1 when the form may open and -1 when it must not. A failed creation
// gives an error message, and so does a modal showing beside other processes when MultiShow is
// false. A cancelled creation fails silently. A modeless showing, or one with no hook installed,
// passes the process check.
TEST_F(BaseFormTest, TheOpeningCheckClosesAScreenThatMustNotOpen)
{
    resetDataModule();
    const CheckCase cases[] = {
        {"a sound screen", false, true, istShowModal, false, 0, 1, ""},
        {"cancelled creation", true, true, istShowModal, true, -1, -1, ""},
        {"failed creation", false, false, istShow, true, -1, -1,
         "テスト画面の初期化に失敗しました。\r処理を終了します。"},
        {"modal beside other processes", false, true, istShowModal, false, 2, -1,
         "メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。"},
        {"modal that may share", false, true, istShowModal, true, 2, 1, ""},
        {"modeless beside other processes", false, true, istShow, false, 2, 1, ""},
        {"no host menu installed", false, true, istShowModal, false, -1, 1, ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Clears the previous case's hook, so the "no hook" cases really have none.
        installProgramSeams({});
        if (c.otherProcesses >= 0)
            installProgramSeams(
                {.Menu = [&](int command, const QString&) { return command == 10 ? c.otherProcesses : 0; }});
        // QPointer becomes null when the form frees itself. With ManualFree false, closing the
        // form frees it.
        QPointer<TestScreen> form = new TestScreen(bsSizeable, {}, c.init);
        form->ManualFree = false;
        form->CreateCancelFlg = c.createCancel;
        form->MultiShow = c.multiShow;
        EXPECT_EQ(form->CheckShowDisplay(c.showType), c.result);
        const QString expected = QString::fromUtf8(c.message);
        ASSERT_EQ(messages.messages().size(), expected.isEmpty() ? 0u : 1u);
        if (!expected.isEmpty()) {
            EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
            EXPECT_EQ(messages.messages()[0].text, expected);
        }
        if (c.result == 1) {
            // A passing check schedules no close, so the test frees the form itself.
            delete form.data();
            continue;
        }
        // The close is left to the data module's form-close timer: the caller's
        // ShowDisplay returns first, then the form closes and frees itself.
        EXPECT_EQ(DM->TimerFormClose.Tag.data(), form.data());
        // The form is stored in the timer's Tag, and the timer, not CheckShowDisplay, closes it.
        EXPECT_TRUE(DM->TimerFormClose.isActive());
        QApplication::processEvents();
        // One pass of the event loop is not enough: the timer has not fired yet.
        EXPECT_FALSE(form.isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, testkit::kPatienceMs));
        // The timer clears its Tag once it has closed the form.
        EXPECT_EQ(DM->TimerFormClose.Tag.data(), nullptr);
    }
    delete DM;
    DM = nullptr;
}

// A dialog whose showing handler stops, and closes the dialog, when its creation failed.
class InitCheckedDialog : public TestScreen {
public:
    InitCheckedDialog(bool AInit, platform::MessageButton AButton) : TestScreen(bsDialog, {}, AInit), m_button(AButton)
    {
    }
    bool wentOn = false;
    void ShowingChanged() override
    {
        // The base handler runs first so its own showing work happens before the check.
        TestScreen::ShowingChanged();
        if (!isVisible())
            return;
        if (CloseIfInitFailed(m_button))
            return;
        wentOn = true;
    }

private:
    platform::MessageButton m_button;
};

TEST_F(BaseFormTest, AShowingAfterAFailedCreationSaysSoAndCloses)
{
    struct Case {
        bool init;
        platform::MessageButton button;
    };
    // The two failed cases differ only in the button, which shows the button is passed through to
    // the message.
    for (const Case c : {Case{true, platform::MbYes}, Case{false, platform::MbYes}, Case{false, platform::MbOk}}) {
        SCOPED_TRACE(c.init ? "created" : "failed");
        messages.clear();
        InitCheckedDialog dialog(c.init, c.button);
        dialog.show();
        EXPECT_EQ(dialog.wentOn, c.init);
        if (c.init) {
            EXPECT_TRUE(messages.messages().empty());
            QApplication::processEvents();
            EXPECT_TRUE(dialog.isVisible());
            continue;
        }
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
        EXPECT_EQ(messages.messages()[0].text,
                  QStringLiteral(u"テスト画面の初期化に失敗しました。\r処理を終了します。"));
        EXPECT_EQ(messages.messages()[0].buttons, std::vector<int>{c.button});
        // Closed once the showing has finished, not inside it.
        EXPECT_TRUE(dialog.isVisible());
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible());
    }
}

// A small dialog: its showing handler goes on through the base's one head, and closing
// hides it for its caller (who would otherwise find it freed).
class SmallDialog : public TestScreen {
public:
    explicit SmallDialog(bool AInit) : TestScreen(bsDialog, {}, AInit)
    {
        ManualFree = false;
        HideOnClose = true;
    }
    bool wentOn = false;
    void ShowingChanged() override
    {
        if (!ShowingReady())
            return;
        wentOn = true;
    }
};

TEST_F(BaseFormTest, ASmallDialogGoesOnOnlyWhenCreatedAndClosingHidesIt)
{
    for (const bool init : {true, false}) {
        SCOPED_TRACE(init ? "created" : "failed");
        messages.clear();
        QPointer<SmallDialog> dialog = new SmallDialog(init);
        dialog->show();
        EXPECT_EQ(dialog->wentOn, init);
        ASSERT_EQ(messages.messages().size(), init ? 0u : 1u);
        if (!init)
            EXPECT_EQ(messages.messages()[0].text,
                      QStringLiteral(u"テスト画面の初期化に失敗しました。\r処理を終了します。"));
        else
            dialog->close();
        QApplication::processEvents();
        // Runs pending deferred deletions, so a close that freed the dialog would show as a null
        // pointer below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(dialog.isNull());
        EXPECT_FALSE(dialog->isVisible());
        delete dialog.data();
    }
}

// The first showing scales the form once; a font change before a later showing is not applied.
TEST_F(BaseFormTest, TheFirstShowingWorkRunsOnce)
{
    TestScreen form(bsSizeable);
    form.showActive();
    // Set by the first showing's work.
    EXPECT_TRUE(form.ShoweEventExecFlg);
    EXPECT_EQ(form.Scale(), 100);
    // A larger font by the next showing changes nothing: the screen was scaled already.
    QFont def;
    def.setPointSize(9);
    QFont now;
    now.setPointSize(12);
    SystemDef.DefaultFont = &def;
    SystemDef.NowFont = &now;
    form.hide();
    form.showActive();
    // showCalls counts both showings, yet the scale is still 100 after the second.
    EXPECT_EQ(form.showCalls, 2);
    EXPECT_EQ(form.Scale(), 100);
    EXPECT_TRUE(messages.messages().empty());
}

// The text after the first '|' of the focused control's tool tip goes to HintObject. A tip without
// '|' is used whole, and a control with no tip leaves the previous hint. With "一覧|データを選択します。|続き"
// only the first bar splits, so "データを選択します。|続き" is shown.
TEST_F(BaseFormTest, TheLongHintOfTheFocusedControlGoesToTheHintArea)
{
    QLabel* hint = nullptr;
    QLineEdit* plain = nullptr;
    QLineEdit* noHint = nullptr;
    QTableView* grid = nullptr;
    TestScreen form(bsSizeable, [&](TestScreen& f) {
        f.edit->setToolTip(QStringLiteral(u"コード|勘定科目のコードを入力します。"));
        plain = new QLineEdit(&f);
        plain->setGeometry(10, 40, 100, 24);
        plain->setToolTip(QStringLiteral(u"区切りのないヒント"));
        noHint = new QLineEdit(&f);
        noHint->setGeometry(10, 70, 100, 24);
        grid = new QTableView(&f);
        grid->setGeometry(10, 100, 200, 100);
        grid->setToolTip(QStringLiteral(u"一覧|データを選択します。|続き"));
        hint = new QLabel(&f);
        hint->setGeometry(10, 260, 300, 20);
        f.HintObject = hint;
    });
    form.showActive();
    EXPECT_EQ(hint->text(), QStringLiteral(u"勘定科目のコードを入力します。"));
    plain->setFocus();
    EXPECT_EQ(hint->text(), QStringLiteral(u"区切りのないヒント"));
    noHint->setFocus();
    EXPECT_EQ(hint->text(), QStringLiteral(u"区切りのないヒント"));
    grid->setFocus();
    EXPECT_EQ(hint->text(), QStringLiteral(u"データを選択します。|続き"));
    // A control inside the grid shows the grid's hint.
    form.SetHint(grid->viewport(), hint);
    EXPECT_EQ(hint->text(), QStringLiteral(u"データを選択します。|続き"));
}

TEST_F(BaseFormTest, TheHostMenuIsMinimisedWhenAsked)
{
    QStringList calls;
    int others = 0;
    // Each hook call is recorded as "command:text". Command 10 answers with the number of other
    // processes, and 11 answers 2.
    installProgramSeams({.Menu = [&](int command, const QString& text) {
        calls << QStringLiteral("%1:%2").arg(command).arg(text);
        if (command == 10)
            return others;
        return command == 11 ? 2 : 0;
    }});
    {
        TestScreen form(bsSizeable);
        form.MenuMin = true;
        form.showActive();
        // With no other processes, the form asks 10, then 11 with the menu's name, then 4. The
        // answer 2 from 11 is recorded as wsMaximized.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("10:"), QStringLiteral("11:BelloraMenu"), QStringLiteral("4:")}));
        EXPECT_EQ(SystemDef.ZenkaiMenuWinState, wsMaximized);
        EXPECT_TRUE(form.MenuMin);
    }
    calls.clear();
    others = 1;
    {
        TestScreen form(bsSizeable);
        form.MenuMin = true;
        form.showActive();
        EXPECT_EQ(calls, QStringList{QStringLiteral("10:")});
        // With another process open the form stops after 10, records wsNormal and clears MenuMin.
        EXPECT_EQ(SystemDef.ZenkaiMenuWinState, wsNormal);
        EXPECT_FALSE(form.MenuMin);
    }
    calls.clear();
    {
        TestScreen form(bsSizeable); // MenuMin false: the host menu is not asked
        form.showActive();
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(BaseFormTest, ActivationCallsTheProgramZoom)
{
    QList<QPair<bool, int>> calls;
    installProgramSeams({.Zoom = [&](bool zoom, int level) { calls << qMakePair(zoom, level); }});
    TestScreen form(bsSizeable);
    form.ZoomRank = 3;
    form.showActive();
    ASSERT_FALSE(calls.isEmpty());
    // Only the last call is checked, because activation may call the hook more than once. It must
    // pass true with the form's ZoomRank.
    EXPECT_EQ(calls.last(), qMakePair(true, 3));
}

// Sets a 9 pt default font and points SystemDef at the fixture's current font, which each test
// sets before building its form. build lays out two labels and a 3 by 2 grid with columns of 50
// and 80 and rows of 20 at design size.
class ScalingTest : public BaseFormTest {
protected:
    void SetUp() override
    {
        BaseFormTest::SetUp();
        defaultFont = QFont(QStringLiteral("Noto Sans CJK JP"));
        defaultFont.setPointSize(9);
        SystemDef.DefaultFont = &defaultFont;
        SystemDef.NowFont = &nowFont;
    }
    void build(TestScreen& f)
    {
        label = new QLabel(QStringLiteral(u"本・支店コード"), &f);
        label->setGeometry(10, 20, 100, 30);
        branches = new QLabel(QStringLiteral(u"支店一覧"), &f);
        branches->setGeometry(120, 20, 100, 30);
        auto* model = new QStandardItemModel(3, 2, &f);
        grid = new QTableView(&f);
        grid->setModel(model);
        grid->setGeometry(10, 60, 300, 150);
        grid->horizontalHeader()->resizeSection(0, 50);
        grid->horizontalHeader()->resizeSection(1, 80);
        grid->verticalHeader()->setDefaultSectionSize(20);
    }
    QFont defaultFont;
    QFont nowFont;
    QLabel* label = nullptr;
    QLabel* branches = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(ScalingTest, TheOperatorsLargerFontScalesControlsAndGrids)
{
    nowFont = defaultFont;
    nowFont.setPointSize(12);
    TestScreen form(bsDialog, [&](TestScreen& f) { build(f); });
    // The expected numbers assume a 96 dpi screen.
    ASSERT_EQ(qRound(form.screen()->logicalDotsPerInch()), 96);
    form.showActive();
    // 12 pt against 9 pt gives 96 × 12 / 9 = 128 dpi, and 128 / 96 ≈ 1.333 gives a scale of 133.
    EXPECT_EQ(form.Scale(), 133);
    EXPECT_EQ(form.ZoomDpi, 128);
    EXPECT_EQ(form.PixelsPerInch, 128);
    EXPECT_EQ(form.ZoomRaito, Currency::fromDouble(1.333));
    // Positions and sizes by 128 / 96 (the right and bottom edges rounded, then the size).
    EXPECT_EQ(label->geometry(), QRect(13, 27, 134, 40));
    EXPECT_EQ(form.size(), QSize(533, 400));
    // Grid rows and columns from their design sizes by the ratio.
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 67);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 107);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 27);
    EXPECT_EQ(form.font().pointSize(), 12);
    EXPECT_EQ(form.cxStyleRepoDef.cxStyleTitle.Font->pointSize(), 12);
    EXPECT_EQ(label->text(), QStringLiteral(u"本・支店コード"));

    // Columns rebuilt at their design widths are scaled again from what they are now.
    grid->horizontalHeader()->resizeSection(0, 60);
    grid->verticalHeader()->setDefaultSectionSize(30);
    // The grid is scaled again from its current sizes: 60 becomes 80 and 30 becomes 40.
    form.ResetGridControlSizeToFSizePar(grid, 1);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 80);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 40);
    // One entry is kept in ResizePmem for each component counted.
    ASSERT_EQ(form.SizePar().ResizePmem.size(), static_cast<std::size_t>(form.SizePar().ComponentCount));
}

TEST_F(ScalingTest, TheDefaultFontKeepsTheDesignAndAMedicalDataSetSaysFacility)
{
    nowFont = defaultFont;
    // With this data type, "本・支店" in label texts is replaced by "施設".
    AccInf.ZaimuDataType = brztDunholt;
    SystemDef.ColHeaderColor = 0x123456;
    TestScreen form(bsDialog, [&](TestScreen& f) { build(f); });
    form.showActive();
    EXPECT_EQ(form.Scale(), 100);
    EXPECT_EQ(form.ZoomDpi, 96);
    EXPECT_EQ(form.ZoomRaito, Currency::fromDouble(1.0));
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 80);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(label->text(), QStringLiteral(u"施設コード"));
    EXPECT_EQ(branches->text(), QStringLiteral(u"施設一覧"));
    // The title style takes its colour from SystemDef.ColHeaderColor.
    EXPECT_EQ(form.cxStyleRepoDef.cxStyleTitle.Color, 0x123456);
    // A dialog gets no size constraints.
    EXPECT_EQ(form.minimumSize(), QSize(0, 0));
}

// A screen with FormSize gets a minimum size of three fifths of its 400 by 300 design size: 240 by
// 180.
TEST_F(ScalingTest, AScreenThatKeepsItsSizeCannotShrinkBelowThreeFifths)
{
    nowFont = defaultFont;
    TestScreen form(bsSizeable, [&](TestScreen& f) {
        build(f);
        f.FormSize = true;
    });
    // The first-showing steps without the saved size (which needs the system database).
    form.SetFormControlSizeToFSizePar();
    EXPECT_EQ(form.MinWidth(), 240);
    EXPECT_EQ(form.MinHeight(), 180);
    EXPECT_EQ(form.minimumSize(), QSize(240, 180));
}

// Dates on or before KANSA_FIXDATE return 1 and later dates return 0. A warning appears only with
// 1 as the last argument and a first argument of 0 or 2: 0 gives the input warning and 2 the
// deletion warning. A last argument of 0, or a first argument of 7, gives no message.
TEST_F(BaseFormTest, TheAuditLockOfADate)
{
    resetDataModule();
    AccInf.KANSA_LOCK = 1;
    AccInf.KANSA_DATE = QDate(2024, 5, 20);
    AccInf.KANSA_FIXDATE = QDate(2024, 3, 31);
    TestScreen form(bsSizeable);
    EXPECT_EQ(form.IsKansaZumiHizuke(0, QDate(2024, 4, 1), 0, 1), 0);
    EXPECT_EQ(form.IsKansaZumiHizuke(0, QDate(2024, 3, 31), 0, 0), 1);
    EXPECT_EQ(form.IsKansaZumiHizuke(7, QDate(2024, 3, 31), 0, 1), 1);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(form.IsKansaZumiHizuke(0, QDate(2024, 1, 10), 0, 1), 1);
    EXPECT_EQ(form.IsKansaZumiHizuke(2, QDate(2024, 1, 10), 0, 1), 1);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral(u"2024/03/31以前の日付は監査処理が終了しているため、入力が禁止されています。"));
    EXPECT_EQ(messages.messages()[1].text,
              QStringLiteral(u"この仕訳は監査処理が終了しているため、削除は禁止されています。"));
}

// CaretPosAddText returns the edit's new text. Added text is trimmed of ASCII and full-width
// spaces, and text that trims to nothing changes nothing. A selection replaces every occurrence of
// the selected text. The result is cut to the edit's maximum length.
TEST_F(BaseFormTest, TextPutInAtTheCaret)
{
    struct Case {
        const char* text;
        int caret;
        int selStart, selLength; // -1: no selection
        int maxLength;
        const char* added;
        const char* result;
    };
    const Case cases[] = {
        {"", 0, -1, 0, 0, "株式会社", "株式会社"},
        {"山田商店", 2, -1, 0, 0, "株式", "山田株式商店"},
        {"AB-AB", 0, 0, 2, 0, "X", "X-X"},             // every occurrence of the selection
        {"山田", 2, -1, 0, 4, "商店本店", "山田商店"}, // cut to the edit's length
        {"山田", 0, -1, 0, 0, "　 ", "山田"},          // trimmed of both kinds of space
    };
    for (const Case& c : cases) {
        QLineEdit edit;
        if (c.maxLength > 0)
            edit.setMaxLength(c.maxLength);
        edit.setText(QString::fromUtf8(c.text));
        edit.setCursorPosition(c.caret);
        if (c.selStart >= 0)
            edit.setSelection(c.selStart, c.selLength);
        EXPECT_EQ(TBSDI::CaretPosAddText(&edit, QString::fromUtf8(c.added)), QString::fromUtf8(c.result)) << c.text;
    }
    QLabel notAnEdit;
    // A widget that is not a line edit gets an empty result.
    EXPECT_EQ(TBSDI::CaretPosAddText(&notAnEdit, QStringLiteral("x")), QString());
}

TEST_F(BaseFormTest, ADialogIsPlacedOverTheMainForm)
{
    QWidget main;
    main.setGeometry(60, 40, 700, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, testkit::kPatienceMs));
    SetApplicationMainForm(&main);
    TestScreen dialog(bsDialog);
    dialog.resize(301, 200);
    dialog.SetDaialogShowPlace(0, 0, 0, 0, dsOwnerCenter);
    // Centred on the main form's frame, halves to even.
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(dialog.pos(), QPoint(frame.x() + fnRoundHalfEven((frame.width() - 301) / 2.0),
                                   frame.y() + fnRoundHalfEven((frame.height() - 200) / 2.0)));
    // The form now uses the position it was given, not a platform one.
    EXPECT_EQ(dialog.Position, poDesigned);
    // Once placed (after Prepare), a dialog inside the work area stays where it is.
    dialog.FirstTimeFlg = false;
    dialog.move(30, 20);
    dialog.SetDaialogShowPlace(0, 0, 0, 0, dsOwnerCenter);
    // Once FirstTimeFlg is false, a dialog that lies inside the work area keeps its place.
    EXPECT_EQ(dialog.pos(), QPoint(30, 20));
    // Without the main form the platform centres it on the screen.
    main.hide();
    dialog.FirstTimeFlg = true;
    dialog.SetDaialogShowPlace(0, 0, 0, 0, dsCenter);
    // Without a shown main form, the placement is left to the platform as screen-centred.
    EXPECT_EQ(dialog.Position, poScreenCenter);
    SetApplicationMainForm(nullptr);
}

struct PanelCase {
    const char* name;
    int acctime;
    bool kikanMove;
    int stno16, edno16, stno12, edno12;
    bool quartersEnabled;
};

// The accounting year runs from 2023-04-01 to 2024-03-31 with KAISINO 5. With ACCTIME 0 the panels
// start at 5 (panel 16) and 4 (panel 12), the quarter panel is enabled, and panel 16 is set for
// closing. With ACCTIME 3 both panels start at 0 and the quarter panel is disabled. SetKikanMove
// decides whether the end lies past the start or equals it.
TEST_F(BaseFormTest, PeriodPanelsAndDateEditsTakeTheDataSet)
{
    AccInf.KISHU = QDate(2023, 4, 1);
    AccInf.KIMATU = QDate(2024, 3, 31);
    AccInf.KAISI = QDate(2023, 4, 1);
    AccInf.SIME = 99;
    AccInf.KAISINO = 5;
    pcLoadGengoTable();
    const PanelCase cases[] = {
        {"a year of periods, a run", 0, true, 5, 15, 4, 11, true},
        {"a year of periods, one", 0, false, 5, 5, 4, 4, true},
        {"a period count, a run", 3, true, 0, 2, 0, 2, false},
        {"a period count, one", 3, false, 0, 0, 0, 0, false},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        SystemDef.ACCTIME = c.acctime;
        // The date edit takes its era editing from NengoSwitch, so it goes on with ACCTIME.
        SystemDef.NengoSwitch = c.acctime > 0 ? 1 : 0;
        TxKikanPanel16* p16 = nullptr;
        TxKikanPanel12* p12 = nullptr;
        TxKikanPanel4* p4 = nullptr;
        TVostelExDateEdit* date = nullptr;
        TestScreen form(bsSizeable, [&](TestScreen& f) {
            p16 = new TxKikanPanel16(&f);
            p16->setObjectName(QStringLiteral("KikanPanel16"));
            p16->SetKikanMove(c.kikanMove);
            p12 = new TxKikanPanel12(&f);
            p12->setObjectName(QStringLiteral("KikanPanel12"));
            p12->SetKikanMove(c.kikanMove);
            p4 = new TxKikanPanel4(&f);
            p4->setObjectName(QStringLiteral("KikanPanel2"));
            date = new TVostelExDateEdit(&f);
        });
        EXPECT_EQ(p16->Stno(), c.stno16);
        EXPECT_EQ(p16->Edno(), c.edno16);
        EXPECT_EQ(p16->Kessan(), c.acctime == 0);
        EXPECT_EQ(form.KikanPanelStno, c.acctime == 0 ? 5 : 0);
        EXPECT_EQ(p12->Stno(), c.stno12);
        EXPECT_EQ(p12->Edno(), c.edno12);
        EXPECT_EQ(p4->isEnabled(), c.quartersEnabled);
        EXPECT_EQ(date->EditGengo(), c.acctime > 0);
        EXPECT_EQ(date->DisableFontColor(), QColor(Qt::white));
    }
    // Clears the era table loaded above.
    resetGengoTable();
}

TEST_F(BaseFormTest, TheManualPageOpensWithTheDesktopsHandler)
{
    // Records the URLs handed to the desktop instead of opening them.
    UrlRecorder handler;
    testkit::TempDir help;
    SystemDef.HELP = help.path();
    QDir().mkpath(help.file(QStringLiteral("olm.files")));
    testkit::writeBytes(help.file(QStringLiteral("olm.files/kyoyudata.html")), "<html></html>");
    testkit::writeBytes(help.file(QStringLiteral("olm.html")), "<html></html>");
    TestScreen form(bsSizeable, [](TestScreen& f) { f.HelpFile = QStringLiteral("kyoyudata.html"); });
    // A form's help page is looked for under HELP/olm.files.
    EXPECT_EQ(form.ShowHtmlHelp(), 0);
    EXPECT_EQ(ShowManualPage(QStringLiteral("olm.html")), 0);
    // An empty page name opens nothing, yet still returns 0.
    EXPECT_EQ(ShowManualPage(QString()), 0);
    ASSERT_EQ(handler.opened.size(), 2);
    EXPECT_EQ(handler.opened[0], QUrl::fromLocalFile(help.file(QStringLiteral("olm.files/kyoyudata.html"))));
    EXPECT_EQ(handler.opened[1], QUrl::fromLocalFile(help.file(QStringLiteral("olm.html"))));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A manual that is not installed is said so in a message, and nothing is handed to a browser.
TEST_F(BaseFormTest, AManualPageThatIsNotInstalledIsTold)
{
    UrlRecorder handler;
    testkit::TempDir help;
    SystemDef.HELP = help.file(QStringLiteral("none"));
    TestScreen form(bsSizeable, [](TestScreen& f) { f.HelpFile = QStringLiteral("file01.html"); });
    EXPECT_EQ(form.ShowHtmlHelp(), 0);
    EXPECT_TRUE(handler.opened.empty());
    // The message names the full path that was looked for: HELP, then /olm.files/, then the file.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"ヘルプファイルがインストールされていません。\r") +
                                            SystemDef.HELP + QStringLiteral("/olm.files/file01.html")});
}

} // namespace
