#include "ui/KanaReading.h"

#include <gtest/gtest.h>

namespace {

TEST(KanaReading, ReadingTable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"かぶしきがいしゃ", "ｶﾌﾞｼｷｶﾞｲｼｬ"},
        {"パーソナル", "ﾊﾟｰｿﾅﾙ"},
        {"ゔぁいおりん", "ｳﾞｧｲｵﾘﾝ"},
        {"ＡＢＣ　１２３", "ABC 123"},
        {"「こ」、。・", "｢ｺ｣､｡･"},
        {"ヵヶヮ漢字", "ヵヶヮ漢字"},  // no half-width form: kept
        {"ｶﾅ", "ｶﾅ"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(kana::Reading(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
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

} // namespace
