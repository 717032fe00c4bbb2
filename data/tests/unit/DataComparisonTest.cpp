/*
 * Checks fnCompareDataSummaries, which compares a source summary with a target and returns the
 * kinds of difference plus the message lines a user would see, and fnDataSummaryFaultText, which
 * refuses a summary that lacks identity. A parameterised table runs each case through the same
 * test. Each case gives a target, whether the removal note is wanted, the expected kinds in order
 * and the expected lines. The rule supplies the process name used in the labels and a formatter
 * that the comparison applies to dates only.
 */
#include "data/DataComparison.h"

#include <gtest/gtest.h>

namespace {

// Sets only the company, period, TotalSiwake and GassanDataKbn fields; every other field keeps its
// default.
TDataInfomationRec summary(const char16_t* AShougou, const char* AKishu, const char* AKimatu, int ASiwake,
                           std::uint8_t AGassan = 0)
{
    TDataInfomationRec r;
    r.Shougou = QString::fromUtf16(AShougou);
    r.Kishu = QString::fromLatin1(AKishu);
    r.Kimatu = QString::fromLatin1(AKimatu);
    r.TotalSiwake = ASiwake;
    r.GassanDataKbn = AGassan;
    return r;
}

const TDataInfomationRec kSource = summary(u"株式会社さくら", "2024/04/01", "2025/03/31", 1200);

struct ComparisonCase {
    const char* name;
    TDataInfomationRec target;
    bool noteChildRemoval;
    std::vector<TDataDifferenceKind> kinds;
    QStringList lines;
};

// Lets gtest print the case name on a failure instead of the raw bytes of the struct.
void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }

class DataComparisonTest : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(DataComparisonTest, DifferencesAndTheirLines)
{
    const ComparisonCase& c = GetParam();
    TDataComparisonRule rule;
    rule.ProcName = QStringLiteral(u"復元");
    rule.DateText = [](const QString& AText) { return QStringLiteral("<%1>").arg(AText); };
    rule.NoteChildRemoval = c.noteChildRemoval;
    const TDataComparison result = fnCompareDataSummaries(kSource, c.target, rule);
    std::vector<TDataDifferenceKind> kinds;
    for (const TDataDifference& d : result.Differences)
        kinds.push_back(d.Kind);
    EXPECT_EQ(kinds, c.kinds);
    // Equal() must be true exactly when no difference was found.
    EXPECT_EQ(result.Equal(), c.kinds.empty());
    EXPECT_EQ(result.Lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataComparisonTest,
    ::testing::Values(
        ComparisonCase{"equal", kSource, true, {}, {}},
        ComparisonCase{"moreJournalsInTheSourceIsNoDifference",
                       summary(u"株式会社さくら", "2024/04/01", "2025/03/31", 1199),
                       false,
                       {},
                       {}},
        ComparisonCase{"companyDiffers",
                       summary(u"有限会社あおば", "2024/04/01", "2025/03/31", 1200),
                       false,
                       {TDataDifferenceKind::Company},
                       {QStringLiteral(u"会社名に違いがありました。"), QStringLiteral(u"　【復元元】：株式会社さくら"),
                        QStringLiteral(u"　【復元先】：有限会社あおば"), QString()}},
        ComparisonCase{"periodDiffers",
                       summary(u"株式会社さくら", "2023/04/01", "2024/03/31", 1200),
                       false,
                       {TDataDifferenceKind::FiscalStart, TDataDifferenceKind::FiscalEnd},
                       {QStringLiteral(u"期首に違いがありました。"), QStringLiteral(u"　【復元元】：<2024/04/01>"),
                        QStringLiteral(u"　【復元先】：<2023/04/01>"), QString(),
                        QStringLiteral(u"期末に違いがありました。"), QStringLiteral(u"　【復元元】：<2025/03/31>"),
                        QStringLiteral(u"　【復元先】：<2024/03/31>"), QString()}},
        ComparisonCase{"fewerJournals",
                       summary(u"株式会社さくら", "2024/04/01", "2025/03/31", 1201),
                       false,
                       {TDataDifferenceKind::FewerJournals},
                       {QStringLiteral(u"仕訳件数(修正・削除仕訳含む)が減っています。"),
                        QStringLiteral(u"　【復元元】：1,200 件"), QStringLiteral(u"　【復元先】：1,201 件"),
                        QString()}},
        // The note only where it is asked for and the target is consolidated.
        ComparisonCase{"restoreNote",
                       summary(u"有限会社あおば", "2024/04/01", "2025/03/31", 1200, 2),
                       true,
                       {TDataDifferenceKind::Company},
                       {QStringLiteral(u"会社名に違いがありました。"), QStringLiteral(u"　【復元元】：株式会社さくら"),
                        QStringLiteral(u"　【復元先】：有限会社あおば"), QString(),
                        QStringLiteral(u"　注）復元を続行した場合は配下の分散データは削除されます。"), QString()}},
        ComparisonCase{"noRestoreNoteOverANormalDataSet",
                       summary(u"有限会社あおば", "2024/04/01", "2025/03/31", 1200, 0),
                       true,
                       {TDataDifferenceKind::Company},
                       {QStringLiteral(u"会社名に違いがありました。"), QStringLiteral(u"　【復元元】：株式会社さくら"),
                        QStringLiteral(u"　【復元先】：有限会社あおば"), QString()}}),
    [](const ::testing::TestParamInfo<ComparisonCase>& AInfo) { return std::string(AInfo.param.name); });

// Both fault texts name the process. The source is checked first, so two blank summaries give the
// source message. A target with only Kishu set already counts as having identity and gives an
// empty text.
TEST(DataComparisonFaultTest, ASummaryWithoutIdentityIsRefusedSourceFirst)
{
    const TDataInfomationRec blank;
    const QString proc = QStringLiteral(u"貼り付け");
    EXPECT_EQ(fnDataSummaryFaultText(proc, blank, blank), QStringLiteral(u"貼り付け処理元のデータ情報が不正です。"));
    EXPECT_EQ(fnDataSummaryFaultText(proc, kSource, blank), QStringLiteral(u"貼り付け処理先のデータ情報が不正です。"));
    TDataInfomationRec onlyStart;
    onlyStart.Kishu = QStringLiteral("2024/04/01");
    EXPECT_TRUE(fnDataSummaryFaultText(proc, kSource, onlyStart).isEmpty());
}

} // namespace
