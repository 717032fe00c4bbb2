#include "ui/PlButton.h"

#include <gtest/gtest.h>

namespace {

TEST(PlButtonLayout, CaptionTops)
{
    struct Case {
        int height, heightA, heightB;
        bool hasA, hasB;
        int lineSpace;
        bool vertCenter;
        int captionTop;
        int topA, topB;
    };
    const Case cases[] = {
        {26, 12, 12, true, false, 4, true, 0, 8, 24}, // one line: centred, one pixel lower
        {40, 12, 12, true, true, 4, true, 0, 6, 22},  // two lines with their space
        {40, 12, 12, false, true, 4, true, 0, 6, 14}, // line B alone is centred on its own
        {40, 12, 12, true, true, 4, false, 3, 3, 19}, // fixed top
        {40, 12, 12, false, true, 4, false, 3, 3, 3},
    };
    for (const Case& c : cases) {
        const auto t = TxPlButton::ComputeCaptionTops(c.height, c.heightA, c.heightB, c.hasA, c.hasB, c.lineSpace,
                                                      c.vertCenter, c.captionTop);
        EXPECT_EQ(t.a, c.topA) << c.height << " " << c.hasA << c.hasB;
        if (c.hasB) {
            EXPECT_EQ(t.b, c.topB) << c.height << " " << c.hasA << c.hasB;
        }
    }
}

TEST(PlButtonLayout, EvenSpreadFillsTheWidthBetweenTheMargins)
{
    // Width 75, margins 0: from x 2, 67 pixels available.
    const auto two = TxPlButton::EvenSpread({12, 12}, 2, 67);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1] + 12, 2 + 67); // the last character ends at the right margin

    // The remainder goes one pixel at a time to the first gaps.
    EXPECT_EQ(TxPlButton::EvenSpread({10, 10, 10}, 0, 35), (std::vector<int>{0, 13, 25}));
    // Too narrow: the characters close up.
    EXPECT_EQ(TxPlButton::EvenSpread({10, 10, 10}, 0, 27), (std::vector<int>{0, 8, 17}));
}

TEST(PlButtonLayout, GradationRows)
{
    const QColor begin(255, 255, 255), end(192, 192, 192);
    EXPECT_EQ(TxPlButton::GradationRowColor(begin, end, 0, 26), begin);
    EXPECT_EQ(TxPlButton::GradationRowColor(begin, end, 25, 26), end);
    EXPECT_EQ(TxPlButton::GradationRowColor(begin, end, 12, 26), QColor(225, 225, 225)); // 255 + 12*(-63)/25
    EXPECT_EQ(TxPlButton::GradationRowColor(begin, end, 0, 1), begin);
}

} // namespace
