// The grids' resources: the operator's font on the program and the styles when the typeface is
// installed, and the open data set's editor lengths and era names on the edit repository.
#include "ui/kit/GridResources.h"

#include "common/SystemDef.h"
#include "data/DataModule.h"

#include <QFont>
#include <QFontDatabase>

#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(GridResourcesTest, TheOperatorsFontWhenItIsInstalled)
{
    QFont nowFont(QStringLiteral("DejaVu Sans"), 9);
    SystemDef.NowFont = &nowFont;
    TGridResources grids;
    const std::optional<QFont> before = grids.cxStyleRepository1.cxStyleMeisai.Font;

    // A typeface that is not installed leaves the fonts alone.
    grids.SetStylesFont(QStringLiteral("No Such Face"), 20, 1);
    EXPECT_EQ(nowFont.pointSize(), 9);
    EXPECT_FALSE(nowFont.bold());
    EXPECT_EQ(grids.cxStyleRepository1.cxStyleMeisai.Font, before);

    // One of the system's typefaces stands for the families installed for it here.
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(QStringLiteral("IPAGothic"))) {
        grids.SetStylesFont(QStringLiteral(u"ＭＳ ゴシック"), 12, 3);
        EXPECT_EQ(nowFont.pointSize(), 12);
        EXPECT_TRUE(nowFont.bold());
        EXPECT_TRUE(nowFont.italic());
        EXPECT_EQ(nowFont.families().first(), QStringLiteral("IPAGothic"));
        ASSERT_TRUE(grids.cxStyleRepository1.cxStyleMeisai.Font.has_value());
        EXPECT_EQ(grids.cxStyleRepository1.cxStyleMeisai.Font->families().first(), QStringLiteral("IPAGothic"));
        // A style number outside 0..3 leaves the style as it was.
        grids.SetStylesFont(QStringLiteral(u"ＭＳ ゴシック"), 10, 7);
        EXPECT_EQ(nowFont.pointSize(), 10);
        EXPECT_TRUE(nowFont.bold());
    }
    SystemDef.NowFont = nullptr;

    grids.SetStyleColor(QStringLiteral("cxStyleTitle"), 255);
    EXPECT_EQ(grids.cxStyleRepository1.cxStyleTitle.Color, 255);
}

TEST(GridResourcesTest, TheEditorsFollowTheOpenDataSet)
{
    DM = new TDM();
    DM->CodeEditorLengths = {2, 3, 5, 6, 8};
    DM->GengoChoiceItems = {QStringLiteral(u"令和"), QStringLiteral(u"平成")};
    const TEditRepository& r = gridResources().cxEditRepository1;
    EXPECT_EQ(r.cxEditRepo_Text_SCODE.Properties.MaxLength, 2);
    EXPECT_EQ(r.cxEditRepo_Text_BCODE.Properties.MaxLength, 3);
    EXPECT_EQ(r.cxEditRepo_Text_KCODE.Properties.MaxLength, 5);
    EXPECT_EQ(r.cxEditRepo_Text_HCODE.Properties.MaxLength, 6);
    EXPECT_EQ(r.cxEditRepo_Text_Syohyo.Properties.MaxLength, 8);
    EXPECT_EQ(r.cxEditRepo_Combo_Gengo.Properties.Items, DM->GengoChoiceItems);
    delete DM;
    DM = nullptr;
}

} // namespace
