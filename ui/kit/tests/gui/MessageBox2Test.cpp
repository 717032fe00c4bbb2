/*
 * Drives the message box both through fnShowMessage2 and directly. The modal tests install the
 * program's sink, queue a zero-delay action with whenShown, and then make the call; the action
 * runs inside the box's modal loop, clicks or keys an answer, and the call's return value is
 * checked. The layout tests build a TMessageBox2, give it a record with SetMessageRec, lay it out
 * with SetPrepare(true) and read the widgets' pixel geometry and colours. Together they cover
 * button texts and focus, line spacing, the canned lines of a process type, the consent box,
 * clipboard copying, the help button, link lines, and plain messages through the sink.
 */
#include "ui/kit/MessageBox2.h"
#include "common/Message2.h"

#include "platform/MessageSink.h"
#include "testkit/Patience.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Installs the program's sink for the test and puts the plain one back afterwards.
struct Message2SinkInstalled {
    Message2SinkInstalled() { installMessage2Sink(); }
    ~Message2SinkInstalled() { platform::setMessageSink(nullptr); }
};

// Acts on the message box once it is up (shown modally by the code under test).
void whenShown(std::function<void(TMessageBox2*)> act)
{
    // The zero-delay shot fires only once an event loop runs, which is the modal loop of the call
    // made right after whenShown; ASSERT_NE leaves only this lambda, not the test.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<TMessageBox2*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

TMessage2InfoRec confirmation(const QString& line)
{
    TMessage2InfoRec r;
    // Kind 3 gives the confirmation box the first test checks: its title, and OK and Cancel as the
    // only visible buttons.
    pcInitMessage2Info(3, r);
    r.Caption[0].Text = line;
    return r;
}

TEST(MessageBox2, ConfirmationAnswersOkOrCancel)
{
    Message2SinkInstalled installed;
    TMessage2InfoRec r = confirmation(QStringLiteral("続行してもよろしいですか？"));
    whenShown([](TMessageBox2* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
        EXPECT_FALSE(box->Icon()->pixmap().isNull());
        EXPECT_EQ(box->Button(0)->text(), QStringLiteral("OK(&O)"));
        EXPECT_EQ(box->Button(1)->text(), QStringLiteral("ｷｬﾝｾﾙ(&C)"));
        EXPECT_FALSE(box->Button(2)->isVisible());
        EXPECT_EQ(box->focusWidget(), box->Button(0));
        QTest::mouseClick(box->Button(0), Qt::LeftButton);
    });
    // OK answers 1 and Cancel 2; Escape gives Cancel's 2 as well.
    EXPECT_EQ(fnShowMessage2(r), 1);

    whenShown([](TMessageBox2* box) { QTest::mouseClick(box->Button(1), Qt::LeftButton); });
    EXPECT_EQ(fnShowMessage2(r), 2);

    whenShown([](TMessageBox2* box) { QTest::keyClick(box->Button(0), Qt::Key_Escape); });
    EXPECT_EQ(fnShowMessage2(r), 2);
}

TEST(MessageBox2, FocusGoesToTheChosenButton)
{
    // Focus indexes 1 and 0 pick that button, and the out-of-range 5 falls back to button 0.
    for (auto [index, expected] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{5, 0}}) {
        TMessageBox2 box;
        TMessage2InfoRec r = confirmation(QStringLiteral("確認"));
        r.DlgButtonFocusIdx = index;
        box.SetMessageRec(r);
        box.SetPrepare(true);
        box.show();
        EXPECT_EQ(box.focusWidget(), box.Button(expected)) << index;
    }
}

TEST(MessageBox2, LayoutOfOneLine)
{
    TMessageBox2 box;
    box.SetMessageRec(confirmation(QStringLiteral("短い")));
    box.SetPrepare(true);
    EXPECT_EQ(box.width(), 530); // 30 + the message width of 500
    // The height is 38 + 36 plus the y of the last shown line: 24 for one line here, and 368 for
    // fifteen lines below.
    EXPECT_EQ(box.height(), 38 + 36 + 24);
    EXPECT_EQ(box.Line(0)->pos(), QPoint(80, 24));
    EXPECT_EQ(box.Icon()->geometry(), QRect(24, 16, 41, 41));
    // Two buttons end and start 10 pixels either side of the centre.
    EXPECT_EQ(box.Button(0)->geometry().right() + 1, 265 - 10);
    EXPECT_EQ(box.Button(1)->x(), 265 + 10);
}

TEST(MessageBox2, LinesStepDownWithAWiderGapBeforeTheThirteenth)
{
    TMessageBox2 box;
    TMessage2InfoRec r;
    pcInitMessage2Info(2, r);
    for (int i = 0; i < kMessage2Lines; ++i)
        r.Caption[std::size_t(i)].Text = QStringLiteral("行%1").arg(i + 1);
    box.SetMessageRec(r);
    box.SetPrepare(true);
    EXPECT_EQ(box.Line(11)->y(), 288);
    EXPECT_EQ(box.Line(12)->y(), 320);
    EXPECT_EQ(box.Line(14)->y(), 368);
    EXPECT_EQ(box.height(), 38 + 36 + 368);
}

TEST(MessageBox2, CannedMessageShowsItsRedLines)
{
    TMessageBox2 box;
    // This process type replaces the caller's lines with canned ones; isVisibleTo is used because
    // the box is never shown.
    box.SetProcType(0x10002011);
    TMessage2InfoRec r = confirmation(QStringLiteral("呼び出し側の行"));
    box.SetMessageRec(r);
    box.SetPrepare(true);
    EXPECT_EQ(box.Line(0)->text(), QStringLiteral("会計データと連動する項目を「自動取得」に切り替えます。"));
    EXPECT_EQ(box.Line(0)->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(box.Line(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(box.Line(3)->isVisibleTo(&box));
}

TEST(MessageBox2, LongCaptionWidensTheFirstButtonAndKeepsThemSymmetric)
{
    TMessageBox2 box;
    TMessage2InfoRec r = confirmation(QStringLiteral("一行目"));
    r.Caption[1].Text = QStringLiteral("二行目");
    r.DlgButtonCaption[0] = QStringLiteral("データを更新して続行する(&U)");
    box.SetMessageRec(r);
    box.SetPrepare(true);
    const int centre = box.width() / 2;
    EXPECT_GT(box.Button(0)->width(), 75);
    EXPECT_EQ(box.Button(0)->text(), QStringLiteral("データを更新して続行する(&U)"));
    // The widened first button still ends 10 pixels left of centre, and the second keeps its
    // 75-pixel width, starting 10 right of it.
    EXPECT_EQ(box.Button(0)->geometry().right() + 1, centre - 10);
    EXPECT_EQ(box.Button(1)->x(), centre + 10);
    EXPECT_EQ(box.Button(1)->width(), 75);
}

TEST(MessageBox2, ConsentBoxGatesTheFirstButton)
{
    Message2SinkInstalled installed;
    TMessage2InfoRec r = confirmation(QStringLiteral("データの更新を行います。"));
    // Agree 1 gates button 0: it stays disabled until the box is ticked, the consent box takes the
    // focus, and the panel adds 32 to the height.
    r.Agree = 1;
    r.AgreeCaption = QStringLiteral("データの更新に同意します。");
    whenShown([](TMessageBox2* box) {
        EXPECT_TRUE(box->AgreePanel()->isVisible());
        EXPECT_EQ(box->focusWidget(), box->AgreeBox());
        EXPECT_EQ(box->height(), 38 + 36 + 24 + 32);
        EXPECT_FALSE(box->Button(0)->isEnabled());
        EXPECT_TRUE(box->Button(1)->isEnabled());
        QTest::keyClick(box->AgreeBox(), Qt::Key_Space);
        EXPECT_TRUE(box->Button(0)->isEnabled());
        QTest::mouseClick(box->Button(0), Qt::LeftButton);
    });
    EXPECT_EQ(fnShowMessage2(r), 1);
    // The tick given in the box is written back to the caller's record.
    EXPECT_TRUE(r.AgreeCheck);
}

// A caller that keeps its record for the next question gets it back ticked: the next
// showing still asks for the consent anew.
TEST(MessageBox2, KeptRecordDoesNotTickTheConsentAgain)
{
    Message2SinkInstalled installed;
    TMessage2InfoRec r = confirmation(QStringLiteral("選択したデータを削除します。"));
    r.Agree = 1;
    r.AgreeCaption = QStringLiteral("データの削除に同意します");
    whenShown([](TMessageBox2* box) {
        // Clicks at x 8, mid height, to tick the consent box.
        QTest::mouseClick(box->AgreeBox(), Qt::LeftButton, {}, QPoint(8, box->AgreeBox()->height() / 2));
        ASSERT_TRUE(box->AgreeBox()->isChecked());
        QTest::mouseClick(box->Button(1), Qt::LeftButton);
    });
    EXPECT_EQ(fnShowMessage2(r), 2);
    // Cancel still writes the tick back, yet the next showing starts unticked with button 0
    // disabled, so the click on it is ignored and Cancel answers 2.
    EXPECT_TRUE(r.AgreeCheck);
    bool ticked = true;
    bool enabled = true;
    whenShown([&](TMessageBox2* box) {
        ticked = box->AgreeBox()->isChecked();
        enabled = box->Button(0)->isEnabled();
        QTest::mouseClick(box->Button(0), Qt::LeftButton); // disabled: nothing happens
        QTest::mouseClick(box->Button(1), Qt::LeftButton);
    });
    EXPECT_EQ(fnShowMessage2(r), 2);
    EXPECT_FALSE(ticked);
    EXPECT_FALSE(enabled);
}

TEST(MessageBox2, BlankConsentCaptionMeansNoConsentBox)
{
    TMessageBox2 box;
    TMessage2InfoRec r = confirmation(QStringLiteral("確認"));
    r.Agree = 1;
    // A caption of spaces counts as blank: there is no panel, and button 0 is enabled.
    r.AgreeCaption = QStringLiteral("  ");
    box.SetMessageRec(r);
    box.SetPrepare(true);
    EXPECT_FALSE(box.AgreePanel()->isVisibleTo(&box));
    EXPECT_TRUE(box.Button(0)->isEnabled());
}

TEST(MessageBox2, ConsentBoxWithoutGating)
{
    TMessageBox2 box;
    TMessage2InfoRec r = confirmation(QStringLiteral("確認"));
    // Agree 2 shows the box with the record's tick but never gates button 0, not even after
    // unticking.
    r.Agree = 2;
    r.AgreeCaption = QStringLiteral("次回から表示しない");
    r.AgreeCheck = true;
    box.SetMessageRec(r);
    box.SetPrepare(true);
    EXPECT_TRUE(box.AgreePanel()->isVisibleTo(&box));
    EXPECT_TRUE(box.AgreeBox()->isChecked());
    box.AgreeBox()->setChecked(false);
    EXPECT_TRUE(box.Button(0)->isEnabled());
}

TEST(MessageBox2, CtrlCCopiesTitleAndAllFifteenLines)
{
    Message2SinkInstalled installed;
    TMessage2InfoRec r;
    pcInitMessage2Info(1, r);
    r.Caption[0].Text = QStringLiteral("接続できませんでした。");
    r.Caption[1].Text = QStringLiteral("サーバーを確認してください。");
    // The copy holds the title and every one of the kMessage2Lines lines between dashed rules,
    // each ending in CRLF, so an empty line adds a bare CRLF.
    QString expected = QStringLiteral("---------------------------\r\nエラー\r\n---------------------------\r\n"
                                      "接続できませんでした。\r\nサーバーを確認してください。\r\n");
    for (int i = 2; i < kMessage2Lines; ++i)
        expected += QStringLiteral("\r\n");
    // Ctrl+C and Ctrl with keypad 3 both copy; the clipboard is cleared before each pass, so each
    // pass must make its own copy, and Return on button 0 then answers 6.
    for (auto [key, mods] : {std::pair{Qt::Key_C, Qt::KeyboardModifiers(Qt::ControlModifier)},
                             std::pair{Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier}}) {
        QGuiApplication::clipboard()->clear();
        whenShown([key, mods](TMessageBox2* box) {
            QTest::keyClick(box->Button(0), key, mods);
            EXPECT_TRUE(box->isVisible()); // copying does not close it
            QTest::keyClick(box->Button(0), Qt::Key_Return);
        });
        EXPECT_EQ(fnShowMessage2(r), 6);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    }
}

TEST(MessageBox2, HelpButtonLeavesTheBoxOpen)
{
    Message2SinkInstalled installed;
    TMessage2InfoRec r;
    pcInitMessage2Info(2, r);
    r.Caption[0].Text = QStringLiteral("詳しくはヘルプをご覧ください。");
    r.DlgButtons = {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbHelp};
    whenShown([](TMessageBox2* box) {
        EXPECT_EQ(box->Button(1)->text(), QStringLiteral("ヘルプ(&H)"));
        QTest::mouseClick(box->Button(1), Qt::LeftButton);
        // What the click left to the event loop has run: the box is still there.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->isVisible());
        QTest::mouseClick(box->Button(0), Qt::LeftButton);
    });
    EXPECT_EQ(fnShowMessage2(r), 1);
}

// Registered as the https handler, it records each address given to QDesktopServices::openUrl
// instead of opening it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& u) { urls << u; }
};

TEST(MessageBox2, LinkLineOpensItsAddressAndTurnsPurple)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    TMessageBox2 box;
    TMessage2InfoRec r;
    pcInitMessage2Info(2, r);
    r.Caption[0].Text = QStringLiteral("詳しくは次のページをご覧ください。");
    r.Caption[1].Text = QStringLiteral("サポートページ");
    r.Caption[1].LinkURL = QStringLiteral("https://support.example.jp/faq");
    box.SetMessageRec(r);
    box.SetPrepare(true);
    box.show();
    // The box is shown non-modally, and the clicks wait until its window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, testkit::kPatienceMs));
    QLabel* link = box.Line(1);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(box.Line(0), Qt::LeftButton); // a plain line does nothing
    QTest::mouseClick(link, Qt::LeftButton);
    // The handler is removed before the test returns, so it does not outlive the local catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://support.example.jp/faq"))});
    // After the click the link turns from blue to purple (0x80, 0, 0x80).
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x80, 0, 0x80));
}

TEST(MessageBox2, PlainMessagesStillGoThroughTheSink)
{
    Message2SinkInstalled installed;
    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        // The modal widget here is the plain platform dialog, not a TMessageBox2; Escape on it
        // answers MbCancel.
        EXPECT_EQ(qobject_cast<TMessageBox2*>(w), nullptr); // the plain dialog
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(platform::showMessage(platform::MessageKind::Information, QStringLiteral("完了しました。"),
                                    {platform::MbOk, platform::MbCancel}),
              platform::MbCancel);
}

} // namespace

#include "MessageBox2Test.moc"
