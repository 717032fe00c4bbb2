/*
 * Tests the Message2 dialog record, TMessage2InfoRec, from reset to display and back.
 * pcInitMessage2Info clears the record and sets its dialog type, buttons and title from a kind
 * number. fnShowMessage2 turns the record into a platform::MessageRequest and returns the modal
 * result of the answer. The testkit::ScriptedMessages object built in each test records every
 * request and hands back any queued answers. A nonzero MessageType makes the shown message come
 * from ApplyCannedMessage2 in place of the caller's lines, and Message2InfoFromRequest maps a
 * request back into a record.
 */
#include "common/Message2.h"

#include "platform/MessageSink.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

using B = TMsgDlgBtn;

// Each kind picks a dialog type, a button set and a title. Kind 3 alone gets OK and Cancel, and
// kind 7 gets mtCustom with an empty title.
TEST(Message2Record, InitByKind)
{
    struct Case {
        int kind;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* title;
    };
    const Case cases[] = {
        {0, TMsgDlgType::mtWarning, {B::mbYes}, "警告"},
        {1, TMsgDlgType::mtError, {B::mbYes}, "エラー"},
        {2, TMsgDlgType::mtInformation, {B::mbYes}, "情報"},
        {3, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "確認"},
        {7, TMsgDlgType::mtCustom, {B::mbYes}, ""},
    };
    // Every other field is set to a non-default value before the call, so the checks that follow
    // prove the init clears them rather than merely leaving defaults.
    for (const Case& c : cases) {
        TMessage2InfoRec r;
        r.MessageType = 4144;
        r.Caption[3].Text = QStringLiteral("残り");
        r.Agree = 1;
        r.AgreeCheck = true;
        r.DlgButtonFocusIdx = 2;
        pcInitMessage2Info(c.kind, r);
        EXPECT_EQ(r.DlgType, c.type) << c.kind;
        EXPECT_EQ(r.DlgButtons, c.buttons) << c.kind;
        EXPECT_EQ(r.Title, QString::fromUtf8(c.title)) << c.kind;
        EXPECT_EQ(r.MessageType, 0);
        // Index 3 is checked to show the reset covers caption lines beyond the first.
        EXPECT_TRUE(r.Caption[3].Text.isEmpty());
        EXPECT_EQ(r.Agree, 0);
        EXPECT_FALSE(r.AgreeCheck);
        EXPECT_EQ(r.DlgButtonFocusIdx, 0);
    }
}

TEST(Message2Record, ConfirmationGoesThroughTheSinkAndReturnsTheAnswer)
{
    testkit::ScriptedMessages sink;
    TMessage2InfoRec r;
    pcInitMessage2Info(3, r);
    r.Caption[0].Text = QStringLiteral("データを削除します。よろしいですか？");
    // Only one answer is queued. The first show takes it and returns Cancel's result, 2. The
    // second finds none and falls back to the first button, OK, whose result is 1.
    sink.answer(platform::MbCancel);
    EXPECT_EQ(fnShowMessage2(r), 2);
    EXPECT_EQ(fnShowMessage2(r), 1); // unanswered: the first button
    ASSERT_EQ(sink.messages().size(), 2u);
    const platform::MessageRequest& m = sink.messages().front();
    EXPECT_EQ(m.kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(m.caption, QStringLiteral("確認"));
    EXPECT_EQ(m.text, QStringLiteral("データを削除します。よろしいですか？"));
    EXPECT_EQ(m.buttons, (std::vector<int>{platform::MbOk, platform::MbCancel}));
    EXPECT_EQ(m.lines.size(), 15u);
    // Agree is still 0 after the init, so no consent box is requested.
    EXPECT_TRUE(m.consentText.isEmpty());
}

TEST(Message2Record, CannedMessageReplacesTheCallersLines)
{
    testkit::ScriptedMessages sink;
    TMessage2InfoRec r;
    pcInitMessage2Info(0, r);
    // A nonzero MessageType selects a canned message, which overrides the lines, title and buttons
    // set below.
    r.MessageType = 4144;
    r.Caption[0].Text = QStringLiteral("呼び出し側の行");
    // Agree and AgreeCaption are set only to show that the canned message ignores them.
    r.Agree = 1;
    r.AgreeCaption = QStringLiteral("同意する");
    fnShowMessage2(r);
    const platform::MessageRequest& m = sink.messages().front();
    // The canned entry for this number is mtConfirmation even though its title reads エラー, so the
    // request kind follows the dialog type and not the title.
    EXPECT_EQ(m.kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(m.caption, QStringLiteral("エラー"));
    EXPECT_EQ(m.buttons, std::vector<int>{platform::MbOk});
    // The canned lines reach the request joined by carriage returns.
    EXPECT_EQ(m.text,
              QStringLiteral("データ使用後検証の結果、このデータは破損している恐れがあります。\r"
                             "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
                             "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。"));
    EXPECT_TRUE(m.consentText.isEmpty());                           // a canned message has no consent box
    EXPECT_EQ(r.Caption[0].Text, QStringLiteral("呼び出し側の行")); // the caller's record is kept
}

TEST(Message2Record, CannedMessageTable)
{
    struct Case {
        int number;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* title;
        int lines;
        int firstRed; // index of the first red line, -1 for none
    };
    const Case cases[] = {
        {4112, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "確認", 4, -1},
        {4113, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 4, -1},
        {4114, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 3, -1},
        {4128, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 3, -1},
        {4144, TMsgDlgType::mtConfirmation, {B::mbOK}, "エラー", 3, -1},
        {8212, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 4, -1},
        {0x10001010, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 1, -1},
        {0x10001011, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 1, -1},
        {0x10001012, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 1, -1},
        {0x10002010, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "確認", 2, -1},
        {0x10002011, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "確認", 3, 2},
        {0x10003010, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "内訳書の削除", 1, -1},
        {0x10003011, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "内訳書の削除", 4, 1},
        {0x10003020, TMsgDlgType::mtConfirmation, {B::mbOK, B::mbCancel}, "付属明細表の削除", 1, -1},
        {0x10004010, TMsgDlgType::mtInformation, {B::mbOK}, "情報", 1, -1},
        {12345, TMsgDlgType::mtInformation, {B::mbYes}, "情報", 0, -1}, // not canned: the reset record
    };
    // Each number is applied to a fresh record, so any field the table sets comes from the canned
    // entry alone.
    for (const Case& c : cases) {
        TMessage2InfoRec r;
        ApplyCannedMessage2(c.number, r);
        EXPECT_EQ(r.DlgType, c.type) << c.number;
        EXPECT_EQ(r.DlgButtons, c.buttons) << c.number;
        EXPECT_EQ(r.Title, QString::fromUtf8(c.title)) << c.number;
        // Lines are counted wherever they stand among the kMessage2Lines slots. The first red line
        // is the first slot whose Color is 0x0000FF.
        int lines = 0, firstRed = -1;
        for (int i = 0; i < kMessage2Lines; ++i) {
            if (!r.Caption[std::size_t(i)].Text.isEmpty())
                ++lines;
            if (firstRed < 0 && r.Caption[std::size_t(i)].Color == 0x0000FF)
                firstRed = i;
        }
        EXPECT_EQ(lines, c.lines) << c.number;
        EXPECT_EQ(firstRed, c.firstRed) << c.number;
    }
    TMessage2InfoRec r;
    // Counts alone do not pin down the text, so one line of a multi-line entry is checked by
    // content.
    ApplyCannedMessage2(0x10003011, r);
    EXPECT_EQ(r.Caption[3].Text, QStringLiteral("入れてください。"));
}

TEST(Message2Record, ConsentStateComesBack)
{
    testkit::ScriptedMessages sink;
    TMessage2InfoRec r;
    pcInitMessage2Info(3, r);
    r.Caption[0].Text = QStringLiteral("データの更新を行います。");
    r.Agree = 1;
    r.AgreeCaption = QStringLiteral("データの更新に同意します。");
    // The scripted consent answer is what sets AgreeCheck after the show, because the record
    // entered with AgreeCheck false.
    sink.answerConsent(true);
    fnShowMessage2(r);
    EXPECT_TRUE(r.AgreeCheck);
    const platform::MessageRequest& m = sink.messages().front();
    EXPECT_EQ(m.consentText, QStringLiteral("データの更新に同意します。"));
    // With Agree 1 the box gates the buttons. consentChecked mirrors the record's AgreeCheck
    // before the show, which was false.
    EXPECT_TRUE(m.consentGates);
    EXPECT_FALSE(m.consentChecked);

    // Unanswered, the box keeps its state; a blank caption means no box at all.
    r.Agree = 2;
    // Agree 2 still shows the box but does not gate. No consent answer is left in the queue, so
    // AgreeCheck keeps the true value from the first show.
    fnShowMessage2(r);
    EXPECT_TRUE(r.AgreeCheck);
    EXPECT_FALSE(sink.messages().back().consentGates);
    // A caption of only spaces counts as blank, so no box is requested.
    r.AgreeCaption = QStringLiteral("   ");
    fnShowMessage2(r);
    EXPECT_TRUE(sink.messages().back().consentText.isEmpty());
}

TEST(Message2Record, ButtonsInSetOrderAtMostThree)
{
    testkit::ScriptedMessages sink;
    TMessage2InfoRec r;
    pcInitMessage2Info(4, r);
    r.Caption[0].Text = QStringLiteral("x");
    // Four buttons are given out of order. The request lists them in the set's own order, Yes, No,
    // Cancel, and stops at three, so mbClose is dropped.
    r.DlgButtons = {B::mbClose, B::mbCancel, B::mbNo, B::mbYes};
    // Captions pair with buttons by position. The empty middle entry is passed through as is.
    r.DlgButtonCaption = {QStringLiteral("続行"), QString(), QStringLiteral("中止")};
    // The focus index counts in set order, so 1 picks the second button, MbNo, as the default.
    r.DlgButtonFocusIdx = 1;
    fnShowMessage2(r);
    const platform::MessageRequest& m = sink.messages().front();
    EXPECT_EQ(m.buttons, (std::vector<int>{platform::MbYes, platform::MbNo, platform::MbCancel}));
    EXPECT_EQ(m.buttonCaptions, (QStringList{QStringLiteral("続行"), QString(), QStringLiteral("中止")}));
    EXPECT_EQ(m.defaultButton, platform::MbNo);

    // The reverse mapping yields the trimmed three-button set, the same captions and focus index,
    // and the line text.
    const TMessage2InfoRec back = Message2InfoFromRequest(m);
    EXPECT_EQ(back.DlgButtons, (TMsgDlgButtons{B::mbYes, B::mbNo, B::mbCancel}));
    EXPECT_EQ(back.DlgButtonCaption, r.DlgButtonCaption);
    EXPECT_EQ(back.DlgButtonFocusIdx, 1);
    EXPECT_EQ(back.Caption[0].Text, QStringLiteral("x"));
}

TEST(Message2Record, ModalResultsOfTheStandardButtons)
{
    // mbHelp is the one standard button with result 0.
    const std::pair<TMsgDlgBtn, int> cases[] = {
        {B::mbYes, 6},    {B::mbNo, 7},   {B::mbOK, 1},       {B::mbCancel, 2},    {B::mbAbort, 3}, {B::mbRetry, 4},
        {B::mbIgnore, 5}, {B::mbAll, 12}, {B::mbNoToAll, 13}, {B::mbYesToAll, 14}, {B::mbHelp, 0},  {B::mbClose, 8},
    };
    for (auto [b, result] : cases)
        EXPECT_EQ(Message2ButtonResult(b), result) << Message2ButtonCaption(b).toStdString();
    // Button captions use half-width katakana followed by an ampersand accelerator.
    EXPECT_EQ(Message2ButtonCaption(B::mbCancel), QStringLiteral("ｷｬﾝｾﾙ(&C)"));
}

} // namespace
