/*
 * Checks the progress-window component offscreen, from showing through layout, cancelling, clip
 * handling and modal work. Execute builds the window, shows it over a given form, or over the
 * parent handle when the form is null, and disables that owner; Hide or the component's destructor
 * enables the owner again and drops the window. Handle, Label and CancelButton stay null until
 * Execute, and Handle is null again after Hide. ShownScope pairs Execute with Hide across an
 * exception. With OnShow set, Execute runs that work while the window is modal, then closes it and
 * passes on any exception.
 */
#include "ui/AnimeProgressDialog.h"

#include "common/SystemDef.h"
#include "ui/ProgressSpinner.h"

#include "testkit/Patience.h"
#include "testkit/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A real, exposed top-level form to act as the owner, so the enabled-state checks run against a
// window that has actually been shown.
struct Owner {
    QWidget form;
    Owner()
    {
        form.setObjectName(QStringLiteral("fmOwner"));
        form.resize(400, 300);
        form.show();
        // A failed wait is recorded, but the constructor still finishes, so the test goes on with
        // a possibly unexposed form.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, testkit::kPatienceMs));
    }
};

TEST(AnimeProgressDialog, OwnerIsDisabledUntilHide)
{
    Owner o;
    TxAnimeProgressDialog d;
    d.SetCaption(QStringLiteral("データの更新"));
    d.SetInfoLabel(QStringLiteral("処理中です…"));
    // Execute is what creates the window, and it also sets its title and label from the values
    // stored before it.
    d.Execute(&o.form);
    ASSERT_NE(d.Handle(), nullptr);
    EXPECT_TRUE(d.Handle()->isVisible());
    EXPECT_TRUE(d.Showing());
    // The owner is disabled rather than made modal, so only the progress window stays usable.
    EXPECT_FALSE(o.form.isEnabled());
    EXPECT_TRUE(d.Handle()->isEnabled()); // the window itself stays usable
    EXPECT_EQ(d.Handle()->windowTitle(), QStringLiteral("データの更新"));
    EXPECT_EQ(d.Handle()->size(), QSize(380, 100));
    ASSERT_NE(d.CancelButton(), nullptr);
    // The button is centred horizontally: (380 - 76) / 2 = 152. Its bottom edge is 67 + 23 = 90,
    // which leaves 10 px below it in the 100 px window.
    EXPECT_EQ(d.CancelButton()->geometry(), QRect(152, 67, 76, 23));
    EXPECT_EQ(d.CancelButton()->text(), QStringLiteral("キャンセル"));
    d.Hide();
    EXPECT_TRUE(o.form.isEnabled());
    // Hide destroys the window, so Handle must not be used after it.
    EXPECT_EQ(d.Handle(), nullptr);
    EXPECT_FALSE(d.Showing());
    // A second Hide finds no window and leaves the owner as it was.
    d.Hide(); // harmless when nothing is shown
    EXPECT_TRUE(o.form.isEnabled());
}

// The destructor enables the owner even when Hide was never called.
TEST(AnimeProgressDialog, DestroyingTheComponentEnablesTheOwner)
{
    Owner o;
    {
        TxAnimeProgressDialog d;
        d.Execute(&o.form);
        EXPECT_FALSE(o.form.isEnabled());
    }
    EXPECT_TRUE(o.form.isEnabled());
}

// ShownScope calls Execute on entry and Hide on unwind, so a throw inside the block still restores
// the owner and drops the window.
TEST(AnimeProgressDialog, WorkThatThrowsStillEnablesTheOwner)
{
    Owner o;
    TxAnimeProgressDialog d;
    d.SetCancelBtnShow(false);
    EXPECT_THROW(
        {
            TxAnimeProgressDialog::ShownScope shown(d, &o.form);
            EXPECT_FALSE(o.form.isEnabled());
            throw std::runtime_error("export failed");
        },
        std::runtime_error);
    EXPECT_TRUE(o.form.isEnabled());
    EXPECT_EQ(d.Handle(), nullptr);
    EXPECT_FALSE(d.Showing());
}

TEST(AnimeProgressDialog, WithoutOwnerNothingIsDisabledAndTheWindowIsCentred)
{
    Owner o;
    TxAnimeProgressDialog d;
    d.Execute(nullptr);
    EXPECT_TRUE(o.form.isEnabled());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centre = d.Handle()->geometry().center();
    // A 1 px tolerance allows for odd differences between the screen and window sizes when halved.
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 1);
    d.Hide();
}

// Given a null form, Execute falls back to the handle set by SetParentHandle and disables that
// form instead.
TEST(AnimeProgressDialog, ParentHandleServesWhenNoFormIsGiven)
{
    Owner o;
    TxAnimeProgressDialog d;
    d.SetParentHandle(&o.form);
    d.Execute(nullptr);
    EXPECT_FALSE(o.form.isEnabled());
    d.Hide();
    EXPECT_TRUE(o.form.isEnabled());
}

TEST(AnimeProgressDialog, LayoutWithoutCancelButton)
{
    struct Case {
        TxLabelPosition position;
        bool cancel;
        // Expected positions: the animation's top edge, and the label's top-left corner.
        int animationTop, labelLeft, labelTop;
    };
    // Without the Cancel button the animation moves down from 16 to 30. A label on the right
    // starts at 60, which is the animation's left 20 plus its width 32 plus 8.
    const Case cases[] = {
        {TxLabelPosition::xlpRight, false, 30, 60, 42},
        {TxLabelPosition::xlpBottom, false, 30, 20, 70},
        {TxLabelPosition::xlpRight, true, 16, 60, 24},
        {TxLabelPosition::xlpBottom, true, 16, 20, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.position) << " cancel " << c.cancel);
        TxAnimeProgressDialog d;
        d.SetCancelBtnShow(c.cancel);
        d.SetLabelPosition(c.position);
        d.Execute(nullptr);
        EXPECT_EQ(d.Animation()->geometry(), QRect(20, c.animationTop, 32, 32));
        EXPECT_EQ(d.Label()->pos(), QPoint(c.labelLeft, c.labelTop));
        // The label width is 300 whatever its position.
        EXPECT_EQ(d.Label()->width(), 300);
        EXPECT_EQ(d.CancelButton() != nullptr, c.cancel);
        d.Hide();
    }
    // A label position set while the window shows lays it out again.
    TxAnimeProgressDialog d;
    d.SetCancelBtnShow(false);
    d.Execute(nullptr);
    // SetLabelPosition on a window that is already showing moves the label at once. Here it goes
    // to (20, 70), the same place a fresh bottom layout gives.
    d.SetLabelPosition(TxLabelPosition::xlpBottom);
    EXPECT_EQ(d.Label()->pos(), QPoint(20, 70));
    d.Hide();
}

TEST(AnimeProgressDialog, HalfHeightRoundsHalvesToEven)
{
    // Exact halves go to the even neighbour: 101 gives 50.5, which becomes 50, and 103 gives 51.5,
    // which becomes 52.
    EXPECT_EQ(TxAnimeProgressDialog::HalfRoundedEven(100), 50);
    EXPECT_EQ(TxAnimeProgressDialog::HalfRoundedEven(101), 50);
    EXPECT_EQ(TxAnimeProgressDialog::HalfRoundedEven(103), 52);
}

// A click only raises the Cancel flag; the window stays and the animation keeps running. The work
// has to poll Cancel and call Hide itself.
TEST(AnimeProgressDialog, CancelRaisesTheFlagAndLeavesTheWindowRunning)
{
    Owner o;
    TxAnimeProgressDialog d;
    d.SetCommonAVI(TCommonAVI::aviCopyFiles);
    d.Execute(&o.form);
    EXPECT_TRUE(d.AnimeActive());
    EXPECT_FALSE(d.Cancel());
    QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(d.Cancel());
    EXPECT_TRUE(d.Handle()->isVisible());
    EXPECT_TRUE(d.AnimeActive());
    d.SetAnimeActive(false);
    EXPECT_FALSE(d.AnimeActive());
    // Besides lowering the flag, CancelClear also starts the animation again, as the next check
    // shows.
    d.CancelClear();
    EXPECT_FALSE(d.Cancel());
    EXPECT_TRUE(d.AnimeActive());
    d.Hide();
}

TEST(AnimeProgressDialog, InfoLabelIsShownAtOnceOrKeptForTheNextShowing)
{
    TxAnimeProgressDialog d;
    d.SetInfoLabel(QStringLiteral("準備中"));
    // Before Execute there is no label, so the text is only stored.
    EXPECT_EQ(d.Label(), nullptr);
    d.Execute(nullptr);
    EXPECT_EQ(d.Label()->text(), QStringLiteral("準備中"));
    d.SetInfoLabel(QStringLiteral("固定資産を読み込んでいます"));
    // While the window shows, SetInfoLabel updates the label at once.
    EXPECT_EQ(d.Label()->text(), QStringLiteral("固定資産を読み込んでいます"));
    d.Hide();
    d.SetInfoLabel(QStringLiteral("保存中"));
    d.Execute(nullptr);
    // Text set after Hide is kept and used by the next Execute.
    EXPECT_EQ(d.Label()->text(), QStringLiteral("保存中"));
    d.Hide();
}

TEST(AnimeProgressDialog, AnimationNeedsAWindowAndAClip)
{
    TxAnimeProgressDialog d;
    d.SetAnimeActive(true);
    // Without a window, SetAnimeActive has nothing to drive and the flag stays false.
    EXPECT_FALSE(d.AnimeActive()); // no window: the write is ignored

    testkit::TempDir dir;
    const QString clip = dir.path() + QStringLiteral("/progress.avi");
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file that merely exists is enough: Execute checks only that the clip's file is there.
    f.write("RIFF");
    f.close();

    d.SetAviFile(dir.path() + QStringLiteral("/missing.avi"));
    d.Execute(nullptr);
    // Execute clears a clip path whose file does not exist, so the animation cannot be started
    // afterwards.
    EXPECT_TRUE(d.AviFile().isEmpty()); // a missing file is dropped
    EXPECT_FALSE(d.AnimeActive());
    d.SetAviFile(clip);
    EXPECT_EQ(d.AviFile(), clip);
    d.AnimationActive(true);
    EXPECT_TRUE(d.AnimeActive());
    d.Hide();
    // Hide stops the animation along with the window.
    EXPECT_FALSE(d.AnimeActive());
}

// A screen's usual showing: its texts, the program's clip, a Cancel button only when asked
// for, and the owner disabled until Hide.
TEST(AnimeProgressDialog, ShowWorkShowsTheTextsAndTheProgramsClip)
{
    testkit::TempDir dir;
    QFile clip(dir.path() + QStringLiteral("/progress.avi"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("RIFF");
    clip.close();
    // Restores the global executable path when the test ends, even if an ASSERT leaves it early.
    struct ExePath {
        QString kept = SystemDef.EXEPATH;
        ~ExePath() { SystemDef.EXEPATH = kept; }
    } restore;
    // ShowWork looks for progress.avi under SystemDef.EXEPATH, so the temporary directory stands
    // in as that path.
    SystemDef.EXEPATH = dir.path();
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        Owner o;
        TxAnimeProgressDialog d;
        // The stored setting is set to the opposite of ShowWork's own argument, which shows that
        // ShowWork's argument decides whether the button appears.
        d.SetCancelBtnShow(!cancel);
        d.ShowWork(&o.form, QStringLiteral(u"保存中"), QStringLiteral(u"保存中、しばらくお待ちください…"), cancel);
        EXPECT_TRUE(d.Showing());
        EXPECT_FALSE(o.form.isEnabled());
        ASSERT_NE(d.Handle(), nullptr);
        EXPECT_EQ(d.Handle()->windowTitle(), QStringLiteral(u"保存中"));
        ASSERT_NE(d.Label(), nullptr);
        EXPECT_EQ(d.Label()->text(), QStringLiteral(u"保存中、しばらくお待ちください…"));
        EXPECT_EQ(d.AviFile(), clip.fileName());
        EXPECT_EQ(d.CancelButton() != nullptr, cancel);
        d.Hide();
        EXPECT_TRUE(o.form.isEnabled());
    }
}

TEST(AnimeProgressDialog, ModalWorkRunsInsideTheWindowAndItsErrorTravelsOn)
{
    Owner o;
    TxAnimeProgressDialog d;
    d.SetCancelBtnShow(false);
    bool ranModal = false;
    int closes = 0;
    // OnClose fires once when the modal run ends, with the component (not the window) as sender.
    d.OnClose = [&](QObject* sender) {
        EXPECT_EQ(sender, &d);
        ++closes;
    };
    d.OnShow = [&](QObject* sender) {
        // The work runs while the window itself is the active modal widget.
        ranModal = QApplication::activeModalWidget() == sender && sender == d.Handle();
        throw std::runtime_error("書き込みに失敗しました");
    };
    try {
        d.Execute(&o.form);
        // Reached only if Execute swallowed the work's exception.
        ADD_FAILURE() << "the work's error was not raised again";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("書き込みに失敗しました"));
    }
    EXPECT_TRUE(ranModal);
    // OnClose still runs once even though the work threw.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(d.Handle(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Showing stays true and the owner stays disabled until Hide, even though the window is
    // already gone.
    EXPECT_TRUE(d.Showing()); // until Hide
    d.Hide();
    EXPECT_TRUE(o.form.isEnabled());
}

// Work that returns normally makes Execute return normally. The window is already closed when it
// does, and label updates inside the work act on the live label.
TEST(AnimeProgressDialog, ModalWorkThatSucceedsReturnsNormally)
{
    TxAnimeProgressDialog d;
    int steps = 0;
    d.OnShow = [&](QObject*) {
        d.SetInfoLabel(QStringLiteral("1/2"));
        ++steps;
        d.SetInfoLabel(QStringLiteral("2/2"));
        ++steps;
    };
    d.Execute(nullptr);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(d.Handle(), nullptr);
    d.Hide();
}

} // namespace
