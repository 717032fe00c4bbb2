// The option lines of the data-selection dialog read into the values the dialog takes over.

#include "datasets/selection/DataSentakuOptions.h"

#include <gtest/gtest.h>

namespace {

// Splits one string at '|' into option lines so each case fits on one line; an empty string still
// gives one empty line, not an empty list.
QStringList optionLines(const char* AText) { return QString::fromUtf8(AText).split(QLatin1Char('|')); }

TEST(DataSentakuOptions, ReadsTheTypeStyleAndConditions)
{
    // Option names match without regard to case, as "syoritype" and the bare "jyokenset" show.
    // Numbers and the restore word are read with their spaces trimmed, but the backup path keeps
    // its leading space.
    const TDataSentakuOptions o = ReadDataSentakuOptions(
        optionLines("syoritype=2|FormStyle= 2 |jyokenset|DataType=-13|CodeType=x|DataVer=12.1|DataVerMajor=17|"
                    "DataType=5|ManualFree= 1 |OnlySA_Syori= restore |OnlySA_BackupPath= /b/x.fbk"));
    EXPECT_EQ(o.SyoriType, 2);
    EXPECT_EQ(o.FormStyle, 2);
    EXPECT_TRUE(o.JyokenSet);
    EXPECT_EQ(o.DataType, -13); // the first line of a name counts
    EXPECT_EQ(o.CodeType, 0);   // named, not a number
    // DataVerMajor wins over the earlier DataVer line and gives kind 1, so the version does not
    // come from the line's position alone.
    EXPECT_EQ(o.DataVer, QStringLiteral("17"));
    EXPECT_EQ(o.DataVerKbn, 1);
    EXPECT_TRUE(o.ManualFree);
    EXPECT_EQ(o.OnlySA_Syori, 1);
    EXPECT_EQ(o.OnlySA_BackupPath, QStringLiteral(" /b/x.fbk")); // as written
}

// The version kinds rank by their number: DataVerFullMatch (3) beats DataVerMore (2), which beats
// DataVerMajor (1), which beats plain DataVer (0). The order of the lines does not matter.
TEST(DataSentakuOptions, TheLastVersionKindPresentWins)
{
    struct Case {
        const char* lines;
        QString dataVer;
        int kbn;
    };
    const Case cases[] = {
        {"JyokenSet=1|DataVer=12.1", QStringLiteral("12.1"), 0},
        {"JyokenSet=1|DataVerFullMatch=1.2.3|DataVerMore=12.1", QStringLiteral("1.2.3"), 3},
        {"JyokenSet=1|DataVerMore=12.1|DataVer=9", QStringLiteral("12.1"), 2},
        {"JyokenSet=1|DATAVERMAJOR=", QString(), 1},
    };
    for (const Case& c : cases) {
        const TDataSentakuOptions o = ReadDataSentakuOptions(optionLines(c.lines));
        // ASSERT stops the test before an empty optional could be dereferenced.
        ASSERT_TRUE(o.DataVer.has_value()) << c.lines;
        EXPECT_EQ(*o.DataVer, c.dataVer) << c.lines;
        EXPECT_EQ(o.DataVerKbn, c.kbn) << c.lines;
    }
}

// Without JyokenSet, condition options such as DataType, DataVerMajor and ManualFree are ignored
// even when they are present.
TEST(DataSentakuOptions, WithoutJyokenSetTheConditionsStayEmpty)
{
    struct Case {
        const char* lines;
        bool jyokenSet;
    };
    // "JyokenSetX" names another option; "JyokenSet" alone or with a value sets it.
    const Case cases[] = {{"DataType=1|DataVerMajor=17|ManualFree=1", false},
                          {"JyokenSetX=1|DataType=1|DataVerMajor=17|ManualFree=1", false},
                          {"", false},
                          {"JyokenSet=0", true}};
    for (const Case& c : cases) {
        const TDataSentakuOptions o = ReadDataSentakuOptions(optionLines(c.lines));
        EXPECT_EQ(o.JyokenSet, c.jyokenSet) << c.lines;
        EXPECT_FALSE(o.DataType.has_value()) << c.lines;
        EXPECT_FALSE(o.CodeType.has_value()) << c.lines;
        EXPECT_FALSE(o.DataVer.has_value()) << c.lines;
        EXPECT_FALSE(o.ManualFree) << c.lines;
        // An absent syoritype reads as -1, while FormStyle and OnlySA_Syori default to 0.
        EXPECT_EQ(o.SyoriType, -1) << c.lines;
        EXPECT_EQ(o.FormStyle, 0) << c.lines;
        EXPECT_EQ(o.OnlySA_Syori, 0) << c.lines;
        EXPECT_TRUE(o.OnlySA_BackupPath.isEmpty()) << c.lines;
    }
}

// Only the word restore, matched without case, gives 1. Every other value gives 0, including an
// empty one, a longer word or the number 1.
TEST(DataSentakuOptions, TheCarryOutTaskIsBackupUnlessRestore)
{
    const std::pair<const char*, int> cases[] = {
        {"OnlySA_Syori=Restore", 1}, {"OnlySA_Syori=BACKUP", 0}, {"OnlySA_Syori=Restorex", 0},
        {"OnlySA_Syori=", 0},        {"OnlySA_Syori=1", 0},
    };
    for (const auto& [lines, syori] : cases)
        EXPECT_EQ(ReadDataSentakuOptions(optionLines(lines)).OnlySA_Syori, syori) << lines;
}

} // namespace
