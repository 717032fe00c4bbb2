// The rules of the grids as plain tables: the focus frame's sides, the top record of a
// focused record, the cell layout of banded records and the value types of unbound
// records.
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "platform/Currency.h"
#include "ui/GridLayout.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"

#include <gtest/gtest.h>

namespace {

// Renders a border set as letters in the fixed order L, T, R, B, so each table row names its
// expected sides as a short string and no frame as an empty one.
QString sides(TcxBorders b)
{
    QString s;
    if (b & bLeft)
        s += QLatin1Char('L');
    if (b & bTop)
        s += QLatin1Char('T');
    if (b & bRight)
        s += QLatin1Char('R');
    if (b & bBottom)
        s += QLatin1Char('B');
    return s;
}

// One frame scenario: meisaiCnt is the number of lines a record has, left and right hold per line
// the column index of the frame's left and right edge, with -1 for none, and column, bandRow and
// lineCount describe the cell being drawn.
struct FrameCase {
    const char* name;
    int meisaiCnt;
    std::array<int, 3> left, right;
    bool cellSelect, cellFocused, recordFocused;
    int column, bandRow, lineCount;
    const char* expected;
};

// No frame edge on any of the three lines.
const std::array<int, 3> kNone{-1, -1, -1};

// With cell selection only the focused cell is boxed. Otherwise only the focused record is framed,
// line by line: the first line draws the top, the last the bottom, the left-index cell the left
// side and the right-index cell the right side; a band row of -1 draws neither top nor bottom. A
// first-line cell that is also the last line's left or right index, or that spans the lines, is
// closed below too. With one line a -1 index leaves no frame, and equal indexes give every cell
// all four sides.
const FrameCase kFrameCases[] = {
    {"CellSelectBoxesTheFocusedCell", 1, kNone, kNone, true, true, true, 3, 0, 1, "LTRB"},
    {"CellSelectLeavesOtherCells", 1, {0, -1, -1}, {5, -1, -1}, true, false, true, 3, 0, 1, ""},
    {"OtherRecordsHaveNoFrame", 1, {0, -1, -1}, {5, -1, -1}, false, false, false, 0, 0, 1, ""},
    {"NoFrameWithoutALeftIndex", 1, {-1, -1, -1}, {5, -1, -1}, false, false, true, 5, 0, 1, ""},
    {"NoFrameWithoutARightIndex", 1, {0, -1, -1}, {-1, -1, -1}, false, false, true, 0, 0, 1, ""},
    {"OneLineLeftCell", 1, {11, -1, -1}, {19, -1, -1}, false, false, true, 11, 0, 1, "LTB"},
    {"OneLineRightCell", 1, {11, -1, -1}, {19, -1, -1}, false, false, true, 19, 0, 1, "TRB"},
    {"OneLineMiddleCell", 1, {11, -1, -1}, {19, -1, -1}, false, false, true, 15, 0, 1, "TB"},
    {"OneLineEqualIndexesCloseTheLeftCell", 1, {12, -1, -1}, {12, -1, -1}, false, false, true, 12, 0, 1, "LTRB"},
    {"OneLineEqualIndexesCloseEveryCell", 1, {12, -1, -1}, {12, -1, -1}, false, false, true, 14, 0, 1, "LTRB"},
    {"TwoLinesFirstRowLeft", 2, {1, 3, -1}, {5, 5, -1}, false, false, true, 1, 0, 1, "LT"},
    {"TwoLinesFirstRowLeftSameAsLast", 2, {1, 1, -1}, {5, 6, -1}, false, false, true, 1, 0, 1, "LTB"},
    {"TwoLinesFirstRowRightSameAsLast", 2, {1, 3, -1}, {5, 5, -1}, false, false, true, 5, 0, 1, "TRB"},
    {"TwoLinesFirstRowRight", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 5, 0, 1, "TR"},
    {"TwoLinesFirstRowOther", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 2, 0, 1, "T"},
    {"TwoLinesFirstRowSpanningColumn", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 2, 0, 2, "TB"},
    {"TwoLinesLastRowLeft", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 3, 1, 1, "LB"},
    {"TwoLinesLastRowRight", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 6, 1, 1, "RB"},
    {"TwoLinesLastRowOther", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 4, 1, 1, "B"},
    {"TwoLinesColumnInNoBandRow", 2, {1, 3, -1}, {5, 6, -1}, false, false, true, 3, -1, 1, "L"},
    {"ThreeLinesMiddleLeft", 3, {1, 2, 1}, {9, 8, 9}, false, false, true, 2, 1, 1, "L"},
    {"ThreeLinesMiddleRight", 3, {1, 2, 1}, {9, 8, 9}, false, false, true, 8, 1, 1, "R"},
    {"ThreeLinesMiddleOther", 3, {1, 2, 1}, {9, 8, 9}, false, false, true, 5, 1, 1, ""},
    {"ThreeLinesLastLeft", 3, {1, 2, 1}, {9, 8, 9}, false, false, true, 1, 2, 1, "LB"},
    {"ThreeLinesFirstLeftClosedBelow", 3, {1, 2, 1}, {9, 8, 9}, false, false, true, 1, 0, 1, "LTB"},
};

class FrameRule : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameRule, Sides)
{
    const FrameCase& c = GetParam();
    TcxDrawCellInfo info;
    // The record is reset to its defaults first, so only the fields set below differ from what
    // DrawCellInfo.Defaults checks.
    InitDrawCellInfo(nullptr, info);
    info.MeisaiCnt = c.meisaiCnt;
    info.ColIndexLeft = c.left;
    info.ColIndexRight = c.right;
    EXPECT_EQ(sides(fnGridCellFrameBorders(info, c.cellSelect, c.cellFocused, c.recordFocused, c.column, c.bandRow,
                                           c.lineCount)),
              QString::fromLatin1(c.expected));
}

// Each generated test is named after its row, so a failure names its scenario.
INSTANTIATE_TEST_SUITE_P(Table, FrameRule, ::testing::ValuesIn(kFrameCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The line count must lie between 1 and 3; indexes are filled for all three lines so only the
// count is out of range.
TEST(FrameRule, LinesOutsideOneToThreeAreARangeError)
{
    TcxDrawCellInfo info;
    InitDrawCellInfo(nullptr, info);
    info.ColIndexLeft = {0, 0, 0};
    info.ColIndexRight = {4, 4, 4};
    for (int n : {0, 4}) {
        info.MeisaiCnt = n;
        EXPECT_THROW(fnGridCellFrameBorders(info, false, false, true, 2, 0, 1), rtl::RangeError) << n;
        // Only a focused record's frame consults the lines.
        EXPECT_NO_THROW(fnGridCellFrameBorders(info, false, false, false, 2, 0, 1)) << n;
    }
}

TEST(DrawCellInfo, Defaults)
{
    TcxDrawCellInfo info;
    // Each field is set away from its default first, so the checks show InitDrawCellInfo
    // overwriting it rather than leaving a value behind.
    info.IsCallBaseEvent = false;
    info.MeisaiCnt = 3;
    info.Text = QStringLiteral("x");
    info.IsDwawText = true;
    info.ColIndexLeft = {1, 2, 3};
    info.BackColor = QColor(Qt::red);
    // Called with no grid, as the frame tests also do.
    InitDrawCellInfo(nullptr, info);
    EXPECT_TRUE(info.IsCallBaseEvent);
    EXPECT_EQ(info.MeisaiCnt, 1);
    EXPECT_FALSE(info.IsRowSelect);
    EXPECT_TRUE(info.IsEnabled);
    EXPECT_TRUE(info.IsInactive);
    EXPECT_EQ(info.BackColor, QColor(Qt::black));
    EXPECT_EQ(info.TextColor, QColor(Qt::black));
    EXPECT_EQ(info.FrameColor, QColor(Qt::black));
    EXPECT_TRUE(info.Text.isEmpty());
    EXPECT_FALSE(info.IsDwawText);
    EXPECT_EQ(info.ColIndexLeft, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(info.ColIndexRight, (std::array<int, 3>{-1, -1, -1}));
}

// --- FocusGridRecord's top record ----------------------------------------------------------

struct TopCase {
    // record is the record to focus, offset its wanted distance from the view's top, and expected
    // the top record the grid should get, or nullopt when none is set.
    int record, offset, count;
    bool focused;
    std::optional<int> expected;
};

// fnFocusGridTopRecord subtracts the offset from the record, 5 - 3 = 2. With a focused record an
// offset of -1 or less sets no top; with nothing focused, offset -1 still puts the record on top.
// An offset of count - 1 or more counts as 0, so 9 and 12 against 10 both give 5.
TEST(FocusTopRecord, Table)
{
    const TopCase cases[] = {
        {5, -1, 10, true, std::nullopt}, // only brought into view
        {5, -2, 10, true, std::nullopt}, // below -1 counts as -1
        {5, -7, 10, true, std::nullopt},
        {5, -1, 10, false, 5}, // nothing focused: on top
        {5, 0, 10, true, 5},
        {5, 3, 10, true, 2},
        {5, 8, 10, true, -3}, // the view keeps its top within its records
        {5, 9, 10, true, 5},  // at least count - 1 counts as 0
        {5, 12, 10, true, 5},
        {0, 1, 2, true, 0},
    };
    // In the last case count 2 makes offset 1 reach count - 1, so record 0 itself becomes the top.
    for (const TopCase& c : cases)
        EXPECT_EQ(fnFocusGridTopRecord(c.record, c.offset, c.count, c.focused), c.expected)
            << c.record << " " << c.offset << " " << c.count << " " << c.focused;
}

// --- Layout of banded records ----------------------------------------------------------------

TcxGridLayoutColumn col(int band, int row, int place, int width, int lines = 1, bool visible = true)
{
    // One layout column: band, row within the band, place within the row, width, number of lines
    // it spans and visibility.
    TcxGridLayoutColumn c;
    c.BandIndex = band;
    c.RowIndex = row;
    c.ColIndex = place;
    c.Width = width;
    c.LineCount = lines;
    c.Visible = visible;
    return c;
}

// Columns of one row are placed left to right, each left the sum of the widths before it, 0, 50,
// 110, and the layout is 50 + 60 + 70 = 180 wide.
TEST(GridLayout, OneLineColumnsSideBySide)
{
    const TcxGridLayout l = fnGridLayout({TcxGridLayoutBand{}}, {col(0, 0, 0, 50), col(0, 0, 1, 60), col(0, 0, 2, 70)});
    ASSERT_EQ(l.Cells.size(), 3u);
    EXPECT_EQ(l.Cells[1].Left, 50);
    EXPECT_EQ(l.Cells[2].Left, 110);
    EXPECT_EQ(l.Width, 180);
    EXPECT_EQ(l.LineCount, 1);
    EXPECT_EQ(l.VisualOrder, (std::vector<int>{0, 1, 2}));
}

TEST(GridLayout, RowsOfTwoBandsStretchToTheBand)
{
    // Band 0: A above B; band 1: C over both lines.
    const TcxGridLayout l = fnGridLayout({TcxGridLayoutBand{}, TcxGridLayoutBand{}},
                                         {col(0, 0, 0, 40), col(0, 1, 0, 60), col(1, 0, 0, 30, 2)});
    // A band is as wide as its widest row, 60 here, and the next band starts where it ends; the
    // narrower A is widened to fill its row. VisualOrder lists row 0 across all bands before row
    // 1, giving A, C, B.
    EXPECT_EQ(l.LineCount, 2);
    EXPECT_EQ(l.BandWidth, (std::vector<int>{60, 30}));
    EXPECT_EQ(l.BandLeft, (std::vector<int>{0, 60}));
    EXPECT_EQ(l.Cells[0].Width, 60); // stretched to its band
    EXPECT_EQ(l.Cells[1].Line, 1);
    EXPECT_EQ(l.Cells[2].Left, 60);
    EXPECT_EQ(l.Cells[2].LineCount, 2);
    EXPECT_EQ(l.VisualOrder, (std::vector<int>{0, 2, 1}));
}

TEST(GridLayout, ALowerRowStepsPastASpanningColumn)
{
    const TcxGridLayout l =
        fnGridLayout({TcxGridLayoutBand{}}, {col(0, 0, 0, 30, 2), col(0, 0, 1, 40), col(0, 1, 0, 40)});
    // The two-line column at place 0 covers x 0 to 30 on both lines, so the row-1 column starts at
    // 30, level with the one beside it above; the layout is 30 + 40 = 70 wide.
    EXPECT_EQ(l.Cells[1].Left, 30);
    EXPECT_EQ(l.Cells[2].Left, 30);
    EXPECT_EQ(l.Cells[2].Line, 1);
    EXPECT_EQ(l.Width, 70);
}

TEST(GridLayout, TheLastColumnOfARowStopsAtAColumnReachingDown)
{
    // No and Done span both lines; the memo below stretches between them, not over Done.
    const TcxGridLayout l = fnGridLayout(
        {TcxGridLayoutBand{}}, {col(0, 0, 0, 40, 2), col(0, 0, 1, 150), col(0, 0, 2, 40, 2), col(0, 1, 0, 60)});
    EXPECT_EQ(l.Cells[2].Left, 190);
    EXPECT_EQ(l.Cells[3].Left, 40);
    EXPECT_EQ(l.Cells[3].Width, 150);
    EXPECT_EQ(l.Width, 230);
}

TEST(GridLayout, HiddenBandsAndColumnsAreNotPlacedAndFixedWidthsStretch)
{
    // Band 0 is built hidden and band 1 visible with width 200. Columns in the hidden band, one
    // with Visible false and one naming band 5, which does not exist, stay unplaced and out of
    // VisualOrder. The hidden band's left is -1, and because the placed columns reach only 50 + 60
    // = 110, the last one is widened to 200 - 50 = 150.
    const TcxGridLayout l = fnGridLayout(
        {TcxGridLayoutBand{false, 0}, TcxGridLayoutBand{true, 200}},
        {col(0, 0, 0, 40), col(1, 0, 0, 50), col(1, 0, 1, 60), col(1, 0, 2, 10, 1, false), col(5, 0, 0, 10)});
    EXPECT_FALSE(l.Cells[0].Placed);
    EXPECT_FALSE(l.Cells[3].Placed);
    EXPECT_FALSE(l.Cells[4].Placed); // no such band
    EXPECT_EQ(l.BandLeft, (std::vector<int>{-1, 0}));
    EXPECT_EQ(l.Cells[1].Left, 0);
    EXPECT_EQ(l.Cells[2].Left, 50);
    EXPECT_EQ(l.Cells[2].Width, 150);
    EXPECT_EQ(l.Width, 200);
    EXPECT_EQ(l.VisualOrder, (std::vector<int>{1, 2}));
}

// --- Value types of unbound records ---------------------------------------------------------------

TEST(GridRecords, ValuesTakeTheirItemsType)
{
    using C = TcxGridDataController;
    // fnConvertValue converts a value to the item type named by the string; for Integer, text with
    // a leading space is accepted.
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Integer"), QStringLiteral(" 12")), QVariant(12));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Integer"), 2.5), QVariant(2)); // half to even
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Integer"), 3.5), QVariant(4));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("LargeInt"), QStringLiteral("5000000000")),
              QVariant(qint64(5000000000)));
    // Currency keeps four decimal places in its raw value, so -1234.5 is raw -12345000 and 1.25 is
    // 12500; raw 5000 converts to Float as 0.5.
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Currency"), QStringLiteral("-1234.5")).value<Currency>(),
              Currency::fromRaw(-12345000));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Currency"), 1.25).value<Currency>(), Currency::fromRaw(12500));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Float"), QVariant::fromValue(Currency::fromRaw(5000))), QVariant(0.5));
    // Boolean accepts the text true and numbers, 0 being false.
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Boolean"), QStringLiteral("true")), QVariant(true));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Boolean"), 0), QVariant(false));
    // String and WideString use the value's text form, with a boolean written as True.
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("String"), 12), QVariant(QStringLiteral("12")));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("WideString"), true), QVariant(QStringLiteral("True")));
    // DateTime reads a number as days from rtl::zeroDate with its fraction as part of a day: 1.5
    // is one day and 12 hours later.
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("DateTime"), 0), QVariant(rtl::atMidnight(rtl::zeroDate())));
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("DateTime"), 1.5),
              QVariant(rtl::atMidnight(rtl::zeroDate().addDays(1)).addSecs(12 * 3600)));
    // Date keeps the date and drops the time of day.
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Date"), QDateTime(QDate(2024, 1, 2), QTime(10, 0))),
              QVariant(QDate(2024, 1, 2)));
    // Variant passes the value through as it is.
    const QVariant list(QStringList{QStringLiteral("a")});
    EXPECT_EQ(C::fnConvertValue(QStringLiteral("Variant"), list), list);
    // An invalid value comes back invalid rather than as 0.
    EXPECT_FALSE(C::fnConvertValue(QStringLiteral("Integer"), QVariant()).isValid());
}

// Each throws rtl::ConvertError: text that is no number, 3000000000 beyond a 32-bit int, 40000 for
// Smallint, a thousands separator in Currency text, yes as a Boolean and month 13 in a date.
TEST(GridRecords, AValueThatDoesNotFitIsAConvertError)
{
    using C = TcxGridDataController;
    EXPECT_THROW(C::fnConvertValue(QStringLiteral("Integer"), QStringLiteral("abc")), rtl::ConvertError);
    EXPECT_THROW(C::fnConvertValue(QStringLiteral("Integer"), qint64(3000000000)), rtl::ConvertError);
    EXPECT_THROW(C::fnConvertValue(QStringLiteral("Smallint"), 40000), rtl::ConvertError);
    EXPECT_THROW(C::fnConvertValue(QStringLiteral("Currency"), QStringLiteral("1,000")), rtl::ConvertError);
    EXPECT_THROW(C::fnConvertValue(QStringLiteral("Boolean"), QStringLiteral("yes")), rtl::ConvertError);
    EXPECT_THROW(C::fnConvertValue(QStringLiteral("Date"), QStringLiteral("2024/13/01")), rtl::ConvertError);
}

TEST(GridRecords, IndexesOutsideTheRecordsAreRangeErrors)
{
    // With one item and one record only record 0 and item 0 exist, and InsertRecord at 2 is out of
    // range.
    TcxGridDataController records;
    records.AddItem(QStringLiteral("Integer"));
    records.AppendRecord();
    EXPECT_THROW(records.Value(1, 0), rtl::RangeError);
    EXPECT_THROW(records.Value(0, 1), rtl::RangeError);
    EXPECT_THROW(records.SetValue(-1, 0, 1), rtl::RangeError);
    EXPECT_THROW(records.DeleteRecord(1), rtl::RangeError);
    EXPECT_THROW(records.InsertRecord(2), rtl::RangeError);
    // What the operator types into a cell and does not fit leaves the cell as it was.
    records.SetValue(0, 0, 7);
    EXPECT_FALSE(records.setData(records.index(0, 0), QStringLiteral("x")));
    EXPECT_EQ(records.Value(0, 0), QVariant(7));
}

TEST(GridRecords, InsertAndDeleteKeepTheRecordBeingEdited)
{
    // Edit marks record 1 as being edited; inserting before it moves the index to 2, deleting
    // record 0 moves it back to 1 with the value there still 1, and deleting the edited record
    // itself leaves -1, none being edited.
    TcxGridDataController records;
    records.AddItem(QStringLiteral("String"));
    // AppendRecord returns the new record's index, which then takes i as text.
    for (int i = 0; i < 3; ++i)
        records.SetValue(records.AppendRecord(), 0, QString::number(i));
    records.Edit(1);
    records.InsertRecord(0);
    EXPECT_EQ(records.EditingRecordIndex(), 2);
    records.DeleteRecord(0);
    EXPECT_EQ(records.EditingRecordIndex(), 1);
    EXPECT_EQ(records.Value(1, 0), QVariant(QStringLiteral("1")));
    records.DeleteRecord(1);
    EXPECT_EQ(records.EditingRecordIndex(), -1);
}

} // namespace
