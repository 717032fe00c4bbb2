// The grids offscreen: cells painted into images and probed, the standard set-up and the
// styles, the record helpers, focus, editing and the keys.
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/Patience.h"
#include "ui/BaseForm.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/kit/GridResources.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A pixel counts as reddish when red is above 150 and both green and blue are below 110. For
// example (200,80,80) counts, but (200,120,80) does not.
bool isReddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
// A pixel counts as dark only when all three channels are below 100.
bool isDark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

// Counts the pixels in AArea that satisfy APredicate. The area is first clipped to the image, so
// one reaching past it is counted only where they overlap, and one lying wholly outside gives 0.
// QRect's right and bottom are inclusive, hence the <= loops.
int countPixels(const QImage& AImage, const QRect& AArea, bool (*APredicate)(QRgb))
{
    int n = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (APredicate(AImage.pixel(x, y)))
                ++n;
    return n;
}

// Each test gets a 420x300 panel holding a grid with a banded table view and two columns, both 150
// wide. name has Tag 11 and amount, a Currency column, has Tag 12. The panel owns the grid, the
// view and the columns, so TearDown needs only to reset the panel and then dispose of DM.
class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process values, system definitions and the data module are reset before any widget is
        // built, so each test starts from reset state.
        resetProcessValues();
        resetSystemDef();
        resetDataModule();
        panel = std::make_unique<QWidget>();
        panel->resize(420, 300);
        grid = new TcxGrid(panel.get());
        grid->setGeometry(0, 0, 420, 300);
        view = new TcxGridBandedTableView(grid);
        name = view->CreateColumn();
        name->SetCaption(QStringLiteral(u"名称"));
        name->SetWidth(150);
        name->Tag = 11;
        amount = view->CreateColumn();
        amount->SetCaption(QStringLiteral(u"金額"));
        amount->SetValueType(QStringLiteral("Currency"));
        amount->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Curr_Kingaku11);
        amount->SetWidth(150);
        amount->Tag = 12;
        // The standard set-up runs after both columns exist, so it applies to them.
        SetupBandedGridView(view);
    }

    void TearDown() override
    {
        // The panel goes first, taking the grid with it. DM is then deleted and set to null so
        // nothing reads the freed module.
        panel.reset();
        delete DM;
        DM = nullptr;
    }

    // Appends one record per amount. Column 0 gets a name built from the record index and column 1
    // gets the amount, so addRecords({5, 6}) on an empty view fills records 0 and 1.
    void addRecords(std::initializer_list<double> AAmounts)
    {
        for (double a : AAmounts) {
            const int r = AppendGridRecord(view);
            view->DataController()->SetValue(r, 0, QStringLiteral(u"取引先%1").arg(r));
            view->DataController()->SetValue(r, 1, a);
        }
    }

    // Every cell painted by the system's cell painter with these colours and frame.
    void paintWith(const TcxDrawCellInfo& AInfo)
    {
        // AInfo is captured by value, so later edits to the caller's info do not reach the
        // painter, and a second paintWith replaces the handler. Each cell works on a fresh copy
        // whose SenderForm is the panel.
        view->OnCustomDrawCell = [this, AInfo](TcxGridTableView* s, QPainter* c, TcxGridTableDataCellViewInfo* vi,
                                               bool& done) {
            TcxDrawCellInfo info = AInfo;
            info.SenderForm = panel.get();
            CustomDrawGridCell(s, c, vi, info, done);
        };
    }

    // Starts from InitDrawCellInfo's values for the panel, then sets white back, black text and a
    // blue frame, so frame pixels can be told apart from the rest.
    TcxDrawCellInfo plainInfo() const
    {
        TcxDrawCellInfo info;
        InitDrawCellInfo(panel.get(), info);
        info.BackColor = QColor(Qt::white);
        info.TextColor = QColor(Qt::black);
        info.FrameColor = QColor(Qt::blue);
        return info;
    }

    // 150x24 matches a column's width and the standard row height. The image is filled white
    // first, and DrawCell paints into it without the panel being shown.
    QImage cellImage(int ARecord, TcxGridColumn* AColumn)
    {
        QImage image(150, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        view->DrawCell(p, ARecord, AColumn, image.rect());
        return image;
    }

    // The ASSERT leaves only this helper on failure, but the test is still marked failed.
    void showPanel()
    {
        panel->show();
        QApplication::setActiveWindow(panel.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), testkit::kPatienceMs));
    }

    // grab renders the viewport as it stands, after any focus or enabled change made just before.
    QImage viewportImage() { return view->viewport()->grab().toImage(); }

    std::unique_ptr<QWidget> panel;
    TcxGrid* grid = nullptr;
    TcxGridBandedTableView* view = nullptr;
    TcxGridColumn* name = nullptr;
    TcxGridColumn* amount = nullptr;
};

TEST_F(GridViewTest, NegativeAmountsAreDrawnRedWhateverTheTextColour)
{
    addRecords({-1500, 0, 1500});
    paintWith(plainInfo());
    const QImage negative = cellImage(0, amount);
    const QImage zero = cellImage(1, amount);
    const QImage positive = cellImage(2, amount);
    // More than 10 red pixels means the negative amount is red even though the text colour is
    // black; zero and positive amounts show none.
    EXPECT_GT(countPixels(negative, negative.rect(), isReddish), 10);
    EXPECT_EQ(countPixels(zero, zero.rect(), isReddish), 0);
    EXPECT_GT(countPixels(zero, zero.rect(), isDark), 10); // the zero is drawn, in black
    EXPECT_EQ(countPixels(positive, positive.rect(), isReddish), 0);
    // A text column with a minus sign is no amount.
    view->DataController()->SetValue(0, 0, QStringLiteral("-5"));
    const QImage text = cellImage(0, name);
    EXPECT_EQ(countPixels(text, text.rect(), isReddish), 0);
}

TEST_F(GridViewTest, WithoutTheBaseEventTheViewPaintsTheCellItself)
{
    addRecords({-1500});
    TcxDrawCellInfo info = plainInfo();
    // With the base event off, the green of the instructions must not appear.
    info.IsCallBaseEvent = false;
    info.BackColor = QColor(Qt::green);
    paintWith(info);
    const QImage image = cellImage(0, amount);
    // The style of an even record, not the instructions' green.
    EXPECT_EQ(QColor(image.pixel(2, 2)), gridResources().cxStyleRepository1.cxStyleMeisaiEven.backColor());
}

TEST_F(GridViewTest, APlainEditorDrawsTheGivenTextOverItsValue)
{
    addRecords({100});
    TcxDrawCellInfo info = plainInfo();
    info.BackColor = QColor(Qt::yellow);
    info.IsDwawText = true; // an empty text blanks the cell
    paintWith(info);
    const QImage image = cellImage(0, name);
    // No dark pixel anywhere, and the centre pixel (75,12) of the 150x24 cell shows the yellow
    // back.
    EXPECT_EQ(countPixels(image, image.rect(), isDark), 0);
    EXPECT_EQ(QColor(image.pixel(75, 12)), QColor(Qt::yellow));
}

// A text too long for its cell gives way at the right, or in the middle so that its end
// (here three black squares) stays in view.
TEST_F(GridViewTest, ALongTextGivesWayWhereTheDrawingInstructionsSay)
{
    addRecords({100});
    TcxDrawCellInfo info = plainInfo();
    info.FrameColor = info.BackColor; // no frame in the counted area
    info.IsDwawText = true;
    // Thirty long marks plus three squares are far wider than the 150-pixel cell.
    info.Text = QString(30, QChar(u'ー')) + QStringLiteral(u"■■■");
    // end spans x 100 to 144, the right part of the cell where the squares land when middle
    // elision keeps them.
    const QRect end(100, 0, 45, 24);
    paintWith(info);
    const QImage right = cellImage(0, name);
    info.Elide = Qt::ElideMiddle;
    paintWith(info);
    const QImage middle = cellImage(0, name);
    // The margin of twice the count plus 50 keeps the check from passing on the dark pixels that
    // right elision still leaves in that area.
    EXPECT_GT(countPixels(middle, end, isDark), 2 * countPixels(right, end, isDark) + 50);
}

TEST_F(GridViewTest, TheFocusedRecordIsFramedAndADisabledGridShowsNoFrame)
{
    addRecords({10, 20, 30});
    TcxDrawCellInfo info = plainInfo();
    // Index 0 of ColIndexLeft and ColIndexRight names the columns that close the frame: its left
    // edge on name and its right edge on amount.
    info.ColIndexLeft[0] = name->Index();
    info.ColIndexRight[0] = amount->Index();
    paintWith(info);
    showPanel();
    view->SetFocusedRecordIndex(1);
    const QRect left = view->CellBounds(1, name);
    const QRect right = view->CellBounds(1, amount);
    const QRect other = view->CellBounds(2, name);

    QImage image = viewportImage();
    // Samples taken one pixel inside the left, top and right edges of the focused record's cells.
    EXPECT_EQ(QColor(image.pixel(left.left() + 1, left.center().y())), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(left.center().x(), left.top() + 1)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(right.right() - 1, right.center().y())), QColor(Qt::blue));
    // No frame between the cells of the record, none on other records.
    EXPECT_NE(QColor(image.pixel(left.right() - 1, left.center().y())), QColor(Qt::blue));
    EXPECT_NE(QColor(image.pixel(other.left() + 1, other.center().y())), QColor(Qt::blue));

    // Once the panel is disabled, the same three samples show the white back instead of the frame.
    panel->setEnabled(false);
    image = viewportImage();
    EXPECT_EQ(QColor(image.pixel(left.left() + 1, left.center().y())), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(left.center().x(), left.top() + 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(right.right() - 1, right.center().y())), QColor(Qt::white));
    // The text turns grey: no black pixels left.
    EXPECT_EQ(countPixels(image, left, isDark), 0);
}

TEST_F(GridViewTest, EqualFrameIndexesCloseEveryCellOfTheRecord)
{
    addRecords({10, 20});
    TcxDrawCellInfo info = plainInfo();
    // With left and right set to the same column, each cell of the record gets all four sides, as
    // the per-column samples check.
    info.ColIndexLeft[0] = info.ColIndexRight[0] = name->Index();
    paintWith(info);
    showPanel();
    view->SetFocusedRecordIndex(0);
    const QImage image = viewportImage();
    for (TcxGridColumn* column : {name, amount}) {
        const QRect r = view->CellBounds(0, column);
        EXPECT_EQ(QColor(image.pixel(r.left() + 1, r.center().y())), QColor(Qt::blue)) << column->Index();
        EXPECT_EQ(QColor(image.pixel(r.right() - 1, r.center().y())), QColor(Qt::blue)) << column->Index();
        EXPECT_EQ(QColor(image.pixel(r.center().x(), r.top() + 1)), QColor(Qt::blue)) << column->Index();
        EXPECT_EQ(QColor(image.pixel(r.center().x(), r.bottom() - 1)), QColor(Qt::blue)) << column->Index();
    }
}

TEST_F(GridViewTest, CellSelectionFramesOnlyTheFocusedCell)
{
    // true switches the view to per-cell selection, which TheStandardSetUp shows as SelectItems.
    SetupBandedGridView(view, true);
    view->OptionsData.Editing = false; // no editor over the focused cell
    view->Changed();
    addRecords({10, 20});
    paintWith(plainInfo());
    showPanel();
    view->SetFocusedRecordIndex(0);
    view->SetFocusedColumn(amount);
    const QImage image = viewportImage();
    const QRect focused = view->CellBounds(0, amount);
    const QRect other = view->CellBounds(0, name);
    EXPECT_EQ(QColor(image.pixel(focused.left() + 1, focused.center().y())), QColor(Qt::blue));
    EXPECT_NE(QColor(image.pixel(other.left() + 1, other.center().y())), QColor(Qt::blue));
}

TEST_F(GridViewTest, HeadersArePaintedByTheHeaderProcedure)
{
    TcxDrawCellInfo info = plainInfo();
    info.BackColor = QColor(Qt::green);
    // info is captured by reference, so setting IsCallBaseEvent later changes the next header
    // paint without installing the handler again.
    view->OnCustomDrawColumnHeader = [&](TcxGridTableView* s, QPainter* c, TcxGridColumnHeaderViewInfo* vi,
                                         bool& done) { CustomDrawGridHeader(s, c, vi, info, done); };
    showPanel();
    auto* header = view->findChild<QWidget*>(QStringLiteral("qt_grid_header"));
    ASSERT_NE(header, nullptr);
    const QRect r = view->HeaderBounds(amount);
    // The standard set-up makes every header 24 pixels high.
    EXPECT_EQ(r.height(), 24);
    const QImage image = header->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(r.left() + 2, r.top() + 2)), QColor(Qt::green));
    EXPECT_GT(countPixels(image, r, isDark), 5); // the caption
    info.IsCallBaseEvent = false;
    // After the base event is turned off, the header's back comes from the title style rather than
    // the instructions' green.
    const QImage plain = header->grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(r.left() + 2, r.top() + 2)),
              gridResources().cxStyleRepository1.cxStyleTitle.backColor());
}

TEST_F(GridViewTest, TheStandardSetUp)
{
    EXPECT_FALSE(grid->LookAndFeel.NativeStyle);
    EXPECT_FALSE(view->OptionsView.BandHeaders);
    EXPECT_EQ(view->OptionsView.HeaderHeight, 24);
    EXPECT_EQ(view->OptionsView.DataRowHeight, 24);
    EXPECT_EQ(view->LineHeight(), 24);
    EXPECT_EQ(view->HeaderAreaHeight(), 24);
    EXPECT_TRUE(view->OptionsView.NoDataToDisplayInfoText.isEmpty());
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(view->OptionsData.Deleting);
    EXPECT_FALSE(view->OptionsCustomize.ColumnSorting);
    EXPECT_EQ(view->Styles.Header, &gridResources().cxStyleRepository1.cxStyleTitle);
    EXPECT_EQ(view->Styles.InplaceEditFormItem, &gridResources().cxStyleRepository1.cxStyleTouka);
    // Passing true switches to per-cell selection and turns off InvertSelect.
    SetupBandedGridView(view, true);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_FALSE(view->OptionsSelection.InvertSelect);
}

TEST_F(GridViewTest, OddAndEvenStylesOfTheSetUpAndOfTheForm)
{
    const TGridStyleRepository& r = gridResources().cxStyleRepository1;
    // Each case gives whether odd and even styles are used, the offset passed, and whether
    // ContentOdd and ContentEven are expected to swap.
    struct Case {
        bool useOddEven;
        int offset;
        bool swapped;
    };
    // For the set-up, odd offsets 1 and 3 swap the styles, while 0, 2 and -1 do not; with the
    // styles off there is never a swap.
    for (const Case c : {Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, false}, Case{true, 3, true},
                         Case{true, -1, false}, Case{false, 1, false}}) {
        SetupBandedGridView(view, false, c.useOddEven, c.offset);
        EXPECT_EQ(view->Styles.UseOddEvenStyles, c.useOddEven);
        EXPECT_EQ(view->Styles.ContentOdd, c.swapped ? &r.cxStyleMeisaiEven : &r.cxStyleMeisaiOdd)
            << c.useOddEven << " " << c.offset;
        EXPECT_EQ(view->Styles.ContentEven, c.swapped ? &r.cxStyleMeisaiOdd : &r.cxStyleMeisaiEven);
    }

    TBSDI form(nullptr, bsDialog);
    // On the form, -1 swaps the styles as well. Each call also points the inactive, selection and
    // band header styles at the form's own repository.
    for (const Case c : {Case{true, 0, false}, Case{true, 1, true}, Case{true, -1, true}, Case{true, 2, false},
                         Case{false, 1, false}}) {
        view->Styles.UseOddEvenStyles = c.useOddEven;
        form.SetGridViewStyles(view, c.offset);
        EXPECT_EQ(view->Styles.ContentOdd,
                  c.swapped ? &form.cxStyleRepoDef.cxStyleMeisaiEven : &form.cxStyleRepoDef.cxStyleMeisaiOdd)
            << c.useOddEven << " " << c.offset;
        EXPECT_EQ(view->Styles.Inactive, &form.cxStyleRepoDef.cxStyleInactive);
        EXPECT_EQ(view->Styles.Selection, &form.cxStyleRepoDef.cxStyleSelect);
        EXPECT_EQ(view->Styles.BandHeader, &form.cxStyleRepoDef.cxStyleTitle);
    }
}

TEST_F(GridViewTest, RecordsAreStripedAndTheFocusedOneSelected)
{
    addRecords({1, 2, 3});
    showPanel();
    view->setFocus();
    view->SetFocusedRecordIndex(2);
    const QImage image = viewportImage();
    const TGridStyleRepository& r = gridResources().cxStyleRepository1;
    const auto back = [&](int record) {
        const QRect cell = view->CellBounds(record, name);
        return QColor(image.pixel(cell.right() - 2, cell.top() + 2));
    };
    // Record 0 takes the even style, record 1 the odd style and the focused record 2 the selection
    // colour; each is sampled two pixels inside the top-right corner of its name cell.
    EXPECT_EQ(back(0), r.cxStyleMeisaiEven.backColor());
    EXPECT_EQ(back(1), r.cxStyleMeisaiOdd.backColor());
    EXPECT_EQ(back(2), r.cxStyleSelect.backColor());
}

TEST_F(GridViewTest, RecordsOfTwoLines)
{
    TcxGridBand* band = view->CreateBand();
    band->SetCaption(QStringLiteral("Main"));
    TcxGridColumn* memo = view->CreateColumn();
    memo->SetWidth(100);
    // name and amount share the first line of the band and memo sits on the line below, so each
    // record spans two lines.
    name->SetPosition({0, 0, 0, 1});
    amount->SetPosition({0, 0, 1, 1});
    memo->SetPosition({0, 1, 0, 1});
    addRecords({1, 2});
    EXPECT_EQ(view->RecordLineCount(), 2);
    // Two header lines of 24 pixels give 48.
    EXPECT_EQ(view->HeaderAreaHeight(), 48);
    const QRect top = view->CellBounds(0, name);
    const QRect below = view->CellBounds(0, memo);
    const QRect next = view->CellBounds(1, name);
    EXPECT_EQ(below.top(), top.top() + 24);
    // The band is 300 wide (name and amount at 150 each), so memo stretches to 299.
    EXPECT_EQ(below.width(), 299); // stretched to the band, less its grid line
    // The next record starts 48 pixels down, one full two-line record later.
    EXPECT_EQ(next.top(), top.top() + 48);
    EXPECT_EQ(view->HeaderBounds(memo).top(), 24);
    EXPECT_EQ(view->indexAt(below.center()), view->DataController()->index(0, memo->Index()));
    EXPECT_EQ(view->indexAt(next.center()), view->DataController()->index(1, name->Index()));
    // memo is the third visible column, with index 2.
    EXPECT_EQ(memo->VisibleIndex(), 2);

    // Band headers shown take their own line above the columns.
    view->OptionsView.BandHeaders = true;
    view->Changed();
    // Band headers add a 24-pixel line: 24 for the bands plus 48 for the columns makes 72.
    EXPECT_EQ(view->HeaderAreaHeight(), 72);
    EXPECT_EQ(view->BandHeaderBounds(0).height(), 24);
}

TEST_F(GridViewTest, ClearingRecordsLeavesNoFocusedRecord)
{
    // Clearing a view that has no records must not throw, and leaves no focused record.
    EXPECT_NO_THROW(ClearGridRecords(view));
    EXPECT_EQ(view->FocusedRecordIndex(), -1);
    addRecords({1, 2, 3});
    view->SetFocusedRecordIndex(1);
    ClearGridRecords(view, false);
    EXPECT_EQ(view->DataController()->RecordCount(), 0);
    EXPECT_EQ(view->FocusedRecordIndex(), -1);
}

TEST_F(GridViewTest, InitGridRecordGivesEachTypeItsDefault)
{
    struct Case {
        const char* type;
        QVariant before;
        QVariant after;
    };
    const QVariant untouched;
    // Each case gives a column type, the value written first and the value expected after
    // InitGridRecord. An invalid expected value means the column keeps what was written.
    const Case cases[] = {
        {"Integer", 5, 0},
        {"Currency", 12.5, QVariant::fromValue(Currency())},
        {"DateTime", QDateTime(QDate(2024, 4, 1), QTime(9, 0)), rtl::atMidnight(rtl::zeroDate())},
        {"Date", QDate(2024, 4, 1), rtl::zeroDate()},
        {"String", QStringLiteral("x"), QString()},
        {"WideString", QStringLiteral("y"), QString()},
        {"Boolean", true, false},
        {"Variant", QStringLiteral("kept"), untouched},
        {"Float", 2.5, untouched},
    };
    TcxGrid other;
    TcxGridTableView table(&other);
    // Columns are created in case order, so case i lives in column i.
    for (const Case& c : cases)
        table.CreateColumn()->SetValueType(QString::fromLatin1(c.type));
    const int record = table.DataController()->AppendRecord();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        table.DataController()->SetValue(record, i, cases[i].before);
    EXPECT_EQ(InitGridRecord(&table, record, true), record);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // A kept value is compared after conversion to the column's type with fnConvertValue.
        const QVariant expected =
            cases[i].after.isValid()
                ? cases[i].after
                : TcxGridDataController::fnConvertValue(QString::fromLatin1(cases[i].type), cases[i].before);
        EXPECT_EQ(table.DataController()->Value(record, i), expected) << cases[i].type;
    }
    // Passing true posts the record, so none is left in edit.
    EXPECT_EQ(table.DataController()->EditingRecordIndex(), -1); // posted
    // Without posting the record stays in edit; an appended record is the last one.
    EXPECT_EQ(InitGridRecord(&table, -1, false), 1);
    EXPECT_EQ(table.DataController()->EditingRecordIndex(), 1);
    EXPECT_EQ(table.DataController()->Value(1, 0), QVariant(0));
    // Column 7 is the Variant column, which the new record leaves invalid.
    EXPECT_FALSE(table.DataController()->Value(1, 7).isValid());
}

TEST_F(GridViewTest, FocusGridRecordClampsFocusesAndScrolls)
{
    // With no records the call changes nothing and focus stays at -1.
    FocusGridRecord(view, 3, 12, 0); // an empty view: nothing
    EXPECT_EQ(view->FocusedRecordIndex(), -1);
    for (int i = 0; i < 30; ++i)
        addRecords({double(i)});
    showPanel();
    const int visible = view->VisibleRecordCount();
    // The bounds make sure the view can scroll both ways in the cases below.
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 20);

    // Record 99 is clamped to the last record (29), and tag 12 focuses amount. The top goes as far
    // down as 30 records allow.
    FocusGridRecord(view, 99, 12, 0);
    EXPECT_EQ(view->FocusedRecordIndex(), 29);
    EXPECT_EQ(view->FocusedColumn(), amount);
    EXPECT_EQ(view->TopRecordIndex(), 30 - visible); // as near the top as the records allow

    // The third argument 3 puts record 10 three lines below the top, so the top is 7.
    FocusGridRecord(view, 10, 11, 3);
    EXPECT_EQ(view->FocusedRecordIndex(), 10);
    EXPECT_EQ(view->FocusedColumn(), name);
    EXPECT_EQ(view->TopRecordIndex(), 7);

    view->SetTopRecordIndex(0);
    // Record 20 is only scrolled into view and becomes the bottom line; with 10 visible lines the
    // top would be 11.
    FocusGridRecord(view, 20, -1, -2); // as -1: only brought into view
    EXPECT_EQ(view->TopRecordIndex(), 20 - visible + 1);
    FocusGridRecord(view, 22, 99, -1); // no column with that tag: the column stays
    EXPECT_EQ(view->FocusedColumn(), name);

    // An offset of 29 with 30 records is treated as 0, so record 5 is placed on top.
    FocusGridRecord(view, 5, -1, 29); // at least count - 1: as 0
    EXPECT_EQ(view->TopRecordIndex(), 5);
    // Record 2 with offset 5 would need a top of -3, so the first record stays on top.
    FocusGridRecord(view, 2, -1, 5); // above the first record: the first on top
    EXPECT_EQ(view->TopRecordIndex(), 0);
}

TEST_F(GridViewTest, TheActiveGridIsFoundFromItsViewAndItsEditors)
{
    SetupBandedGridView(view, true);
    addRecords({1, 2});
    auto* edit = new QLineEdit(panel.get());
    edit->setGeometry(0, 280, 100, 20);
    showPanel();
    edit->setFocus();
    QApplication::processEvents();
    // While focus is in a plain edit outside the grid, no grid is active.
    EXPECT_EQ(GetActiveGrid(), nullptr);

    view->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(GetActiveGrid(), grid);

    const QModelIndex cell = view->DataController()->index(0, name->Index());
    view->setCurrentIndex(cell);
    view->edit(cell);
    QApplication::processEvents();
    // The editor is taken from the cell's index widget when there is one, otherwise from the
    // focus.
    QWidget* editor = view->indexWidget(cell) ? view->indexWidget(cell) : QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, view);
    // The editor is a child of the view's viewport, and GetActiveGrid still returns the grid while
    // it has focus.
    EXPECT_EQ(editor->parentWidget(), view->viewport());
    EXPECT_EQ(GetActiveGrid(), grid);
}

TEST_F(GridViewTest, OnlyCellSelectionEditsAndTheTextIsPosted)
{
    name->SetRepositoryItem(&gridResources().cxEditRepository1.cxEditRepo_Text_Name);
    addRecords({1});
    showPanel();
    view->setFocus();
    const QModelIndex cell = view->DataController()->index(0, name->Index());
    // With whole-record selection no cell is editable. Cell selection allows editing, but only
    // while the column's own editing option is on.
    EXPECT_FALSE(view->CanEditCell(cell)); // whole-record selection
    SetupBandedGridView(view, true);
    EXPECT_TRUE(view->CanEditCell(cell));
    name->SetOptionsEditing(false);
    EXPECT_FALSE(view->CanEditCell(cell));
    name->SetOptionsEditing(true);

    view->setCurrentIndex(cell);
    view->edit(cell);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral(u"丸山商店"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor's data is committed from the event loop
    EXPECT_EQ(view->DataController()->Value(0, name->Index()), QVariant(QStringLiteral(u"丸山商店")));
}

TEST_F(GridViewTest, ArrowKeysMoveAndCycleThroughTheCells)
{
    SetupBandedGridView(view, true);
    view->OptionsData.Editing = false;
    view->Changed();
    addRecords({1, 2, 3});
    showPanel();
    view->setFocus();
    view->SetFocusedRecordIndex(0);
    view->SetFocusedColumn(name);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->FocusedRecordIndex(), 1);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->FocusedColumn(), amount);
    QTest::keyClick(view, Qt::Key_Right); // past the last cell: the next record's first
    EXPECT_EQ(view->FocusedRecordIndex(), 2);
    EXPECT_EQ(view->FocusedColumn(), name);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->FocusedRecordIndex(), 1);
    EXPECT_EQ(view->FocusedColumn(), amount);

    int clicked = -1;
    // The handler records the index of the clicked header's column, so -1 means no click arrived.
    view->OnColumnHeaderClick = [&](TcxGridTableView*, TcxGridColumn* c) { clicked = c->Index(); };
    auto* header = view->findChild<QWidget*>(QStringLiteral("qt_grid_header"));
    // The click goes to the centre of amount's header bounds, given in the header widget's
    // coordinates.
    QTest::mouseClick(header, Qt::LeftButton, {}, view->HeaderBounds(amount).center());
    EXPECT_EQ(clicked, amount->Index());
}

// A screen with a grid: the base form records the grid's metrics as one component.
class GridScreen : public TBSDI {
public:
    // The body passed to RunFormCreate builds a 400x300 grid with two columns, 80 and 120 wide,
    // applies the standard set-up and sets InitFlg last.
    GridScreen() : TBSDI(nullptr, bsDialog)
    {
        RunFormCreate([this] {
            resize(400, 300);
            auto* g = new TcxGrid(this);
            g->setGeometry(0, 0, 400, 300);
            v = new TcxGridBandedTableView(g);
            v->CreateColumn()->SetWidth(80);
            v->CreateColumn()->SetWidth(120);
            SetupBandedGridView(v);
            InitFlg = true;
        });
    }
    TcxGridBandedTableView* v = nullptr;
};

TEST_F(GridViewTest, TheBaseFormRecordsTheGridsMetrics)
{
    GridScreen screen;
    // Recording the sizes stores one entry per form component, and the grid counts as a single
    // component.
    screen.SetFormControlSizeToFSizePar();
    const QList<QWidget*> components = screen.FormComponents();
    ASSERT_EQ(components.size(), 1); // the grid, whatever it is made of
    const TCompSize& entry = screen.SizePar().ResizePmem.front();
    ASSERT_TRUE(entry.Grid);
    // The grid's entry keeps the standard 24-pixel row and header heights and each column's width
    // in column order.
    EXPECT_EQ(entry.Grid->DefaultRowHeight, 24);
    EXPECT_EQ(entry.Grid->HeaderHeight, 24);
    EXPECT_EQ(entry.Grid->Width(0), 80);
    EXPECT_EQ(entry.Grid->Width(1), 120);
}

} // namespace
