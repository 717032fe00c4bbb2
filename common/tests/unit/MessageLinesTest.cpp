/*
 * Tests pcShowMessageLines: comma-separated text is shown as a single OK-only message of the given
 * kind, with each item on its own carriage-return-terminated line. Anything from "//" onward is
 * dropped. Empty items keep their empty lines.
 */
#include "common/MessageLines.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageLinesTest, ShowsEachCommaSeparatedItemOnALine)
{
    struct Case {
        QString text;
        QString shown;
    };
    // With 52 items the first 50 get their own lines and the 51st line holds the rest, still
    // joined by a comma, so no item is lost.
    QStringList items52;
    for (int i = 1; i <= 52; ++i)
        items52 << QString::number(i);
    QString shown52;
    for (int i = 1; i <= 50; ++i)
        shown52 += QString::number(i) + QLatin1Char('\r');
    shown52 += QStringLiteral("51,52\r");
    const Case cases[] = {
        {QStringLiteral("試算表読込,lock conflict"), QStringLiteral("試算表読込\rlock conflict\r")},
        {QStringLiteral("one"), QStringLiteral("one\r")},
        {QStringLiteral("a,,b,"), QStringLiteral("a\r\rb\r\r")},
        {QStringLiteral("kept,also kept // dropped, and this"), QStringLiteral("kept\ralso kept \r")},
        {QStringLiteral("//all comment"), QStringLiteral("\r")},
        {QString(), QStringLiteral("\r")},
        {items52.join(QLatin1Char(',')), shown52}, // 51 lines at most, nothing lost
    };
    for (const Case& c : cases) {
        // A fresh sink per case lets the test assert exactly one request.
        testkit::ScriptedMessages messages;
        pcShowMessageLines(c.text, platform::MessageKind::Error);
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.texts().front(), c.shown) << c.text.toStdString();
        EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
        EXPECT_EQ(messages.messages().front().buttons, std::vector<int>{platform::MbOk});
    }
}

} // namespace
