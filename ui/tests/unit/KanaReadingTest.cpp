/*
 * Checks kana::IsKanaText and kana::ReadingCapture, which watches input-method events and, when
 * text is committed, returns as its reading the last all-kana preedit string seen before it.
 */
#include "ui/KanaReading.h"

#include <QInputMethodEvent>

#include <gtest/gtest.h>

namespace {

QString preedit(kana::ReadingCapture& c, const QString& s)
{
    QInputMethodEvent e(s, {});
    return c.Feed(e);
}

// Preedit-only events return an empty string from Feed; only a commit event like this one yields a
// reading.
QString commit(kana::ReadingCapture& c, const QString& s)
{
    QInputMethodEvent e;
    e.setCommitString(s);
    return c.Feed(e);
}

TEST(KanaReading, KanaText)
{
    EXPECT_TRUE(kana::IsKanaText(QStringLiteral("かんじ")));
    EXPECT_TRUE(kana::IsKanaText(QStringLiteral("カード")));
    EXPECT_TRUE(kana::IsKanaText(QStringLiteral("ｶﾞ")));
    EXPECT_FALSE(kana::IsKanaText(QStringLiteral("かんj")));
    EXPECT_FALSE(kana::IsKanaText(QStringLiteral("漢字")));
    EXPECT_FALSE(kana::IsKanaText(QString()));
}

TEST(KanaReading, LastKanaCompositionIsTheReadingOfTheCommit)
{
    kana::ReadingCapture c;
    for (const char* p : {"k", "か", "かn", "かん", "かんじ", "漢字"})
        EXPECT_EQ(preedit(c, QString::fromUtf8(p)), QString());
    EXPECT_EQ(commit(c, QStringLiteral("漢字")), QStringLiteral("かんじ"));
    // A commit without a kana composition: kana is its own reading, anything else has none.
    EXPECT_EQ(commit(c, QStringLiteral("ですね")), QStringLiteral("ですね"));
    EXPECT_EQ(commit(c, QStringLiteral("株")), QString());
    // A composition given up leaves no reading behind.
    preedit(c, QStringLiteral("あい"));
    preedit(c, QString());
    EXPECT_EQ(commit(c, QStringLiteral("愛")), QString());
}

} // namespace
