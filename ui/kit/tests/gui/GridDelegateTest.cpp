// The shared editors as a grid uses them: cells painted with the shared styles, pictures
// and check glyphs, and the editors with their lengths, masks and posting rules.

#include "ui/kit/EditRepository.h"
#include "ui/kit/GridStyles.h"
#include "ui/kit/PictureLists.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWidget>

namespace {

// Each test gets a fresh repository over its own picture lists, a fresh style repository, and a 1
// x 1 model whose one cell every helper overwrites.
class GridDelegateTest : public ::testing::Test {
protected:
    TPictureLists pictures;
    // Members are initialized in declaration order, so pictures exists before repo is built from
    // it; moving repo above pictures would hand it an unconstructed object.
    TEditRepository repo{pictures};
    TGridStyleRepository styles;
    QStandardItemModel model{1, 1};
    // Counts the cells saved in this test so that each saved picture gets its own file name.
    int shots = 0;

    QModelIndex cell(const QVariant& value)
    {
        // Writing under EditRole replaces what the previous paint or click left in the cell, so
        // each call starts from the given value only.
        model.setData(model.index(0, 0), value, Qt::EditRole);
        return model.index(0, 0);
    }

    // One cell of 120 x 24 painted by the item with the style, on a white sheet.
    QImage paint(TEditRepositoryItem& item, const QVariant& value, const TcxStyle& style)
    {
        QImage img(120, 24, QImage::Format_RGB32);
        img.fill(Qt::white);
        QStyleOptionViewItem opt;
        opt.rect = img.rect();
        opt.state = QStyle::State_Enabled;
        opt.palette = QGuiApplication::palette();
        // The style reaches the item only through the option, and it is applied after the
        // application palette, so whatever it sets wins over that palette.
        style.applyTo(opt);
        QPainter p(&img);
        item.paint(&p, opt, cell(value));
        // The painter is ended before the image is saved or returned, so all of the drawing is in
        // it.
        p.end();
        // Saving is a side effect for checking by eye; no expectation depends on it.
        if (!qEnvironmentVariableIsEmpty("VELMAR_SHOT_DIR"))
            img.save(QString::fromLocal8Bit(qgetenv("VELMAR_SHOT_DIR")) + QStringLiteral("/cell-%1.png").arg(++shots));
        return img;
    }

    // Columns holding a pixel that differs from the background colour.
    static std::vector<int> inkColumns(const QImage& img, QColor background)
    {
        std::vector<int> cols;
        // Columns are scanned left to right, and each stops at its first differing pixel, so every
        // ink column appears once in ascending order; front() is the leftmost and back() the
        // rightmost ink.
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y) != background) {
                    cols.push_back(x);
                    break;
                }
        return cols;
    }
};

TEST_F(GridDelegateTest, AmountCellTakesTheTotalStyleAndIsRightAligned)
{
    const QImage img = paint(repo.cxEditRepo_Curr_Kingaku11, 1234567.0, styles.cxStyleGokei);
    // The total style's background is expected at the left middle and the top-right corner, so the
    // style fills the whole cell and not just the text.
    const QColor back(254, 236, 209);
    EXPECT_EQ(img.pixelColor(1, 12), back);
    EXPECT_EQ(img.pixelColor(118, 1), back);
    const std::vector<int> ink = inkColumns(img, back);
    ASSERT_FALSE(ink.empty());
    // Ink that starts beyond x 40 and reaches beyond x 100 of the 120-pixel cell puts the number
    // against the right edge.
    EXPECT_GT(ink.front(), 40); // "1,234,567" sits at the right edge
    EXPECT_GT(ink.back(), 100);
}

TEST_F(GridDelegateTest, ZeroShowsNothingInTheNonZeroAmount)
{
    // 0 paints nothing at all on white while 5 paints ink with the same style, so the blank comes
    // from the non-zero item and not from the style.
    const QImage img = paint(repo.cxEditRepo_Curr_KingakuNonZero, 0, styles.cxStyleMeisaiOdd);
    EXPECT_TRUE(inkColumns(img, Qt::white).empty());
    const QImage five = paint(repo.cxEditRepo_Curr_KingakuNonZero, 5, styles.cxStyleMeisaiOdd);
    EXPECT_FALSE(inkColumns(five, Qt::white).empty());
}

TEST_F(GridDelegateTest, DamagedRowsAreRedAndLabelsFollowTheirAlignment)
{
    const QImage red = paint(repo.cxEditRepo_Label_Left, QStringLiteral("ABC"), styles.cxStyleHason);
    // The damage style fills the cell red, so ink is measured against red; left-aligned text
    // starts within the first 12 pixels.
    EXPECT_EQ(red.pixelColor(118, 12), QColor(255, 0, 0));
    const std::vector<int> left = inkColumns(red, QColor(255, 0, 0));
    ASSERT_FALSE(left.empty());
    EXPECT_LT(left.front(), 12);
    const QImage centre = paint(repo.cxEditRepo_Label_Center, QStringLiteral("ABC"), styles.cxStyleMeisaiOdd);
    const std::vector<int> mid = inkColumns(centre, Qt::white);
    ASSERT_FALSE(mid.empty());
    // Centred text starts after x 40 and ends before x 80 of the 120-pixel cell.
    EXPECT_GT(mid.front(), 40);
    EXPECT_LT(mid.back(), 80);
}

TEST_F(GridDelegateTest, ImageCombosDrawThePictureOfTheValue)
{
    // Sticky note 2 is blue; 0 is no picture at all.
    QImage img = paint(repo.cxEditRepo_Image_Fusen, 2, styles.cxStyleMeisaiOdd);
    // Pixel (60, 12) is the middle of the cell, so value 2 draws its picture centred.
    EXPECT_EQ(img.pixelColor(60, 12), QColor(80, 130, 240));
    img = paint(repo.cxEditRepo_Image_Fusen, 0, styles.cxStyleMeisaiOdd);
    // Value 0 is picture 0 of the flag list, which is empty, so the cell stays white.
    EXPECT_TRUE(inkColumns(img, Qt::white).empty());
    // The office memo sits at the left of its cell.
    img = paint(repo.cxEditRepo_Image_MemoJimusyo, 1, styles.cxStyleMeisaiOdd);
    // A coloured pixel at x 8 with a white centre places the office memo's picture at the left of
    // its cell.
    EXPECT_EQ(img.pixelColor(8, 12), QColor(250, 170, 80));
    EXPECT_EQ(img.pixelColor(60, 12), QColor(Qt::white));
    // A better evaluation is green in one list and red in the other.
    img = paint(repo.cxEditRepo_Image_Hyouka, 1, styles.cxStyleMeisaiOdd);
    // The same value 1 gives different pictures in the two evaluation items; the second one is
    // sampled at y 8 rather than 12.
    EXPECT_EQ(img.pixelColor(60, 12), QColor(0, 150, 60));
    img = paint(repo.cxEditRepo_Image_Hyouka2, 1, styles.cxStyleMeisaiOdd);
    EXPECT_EQ(img.pixelColor(60, 8), QColor(210, 40, 40));
}

TEST_F(GridDelegateTest, CheckGlyphsShowTheStateAndGreyWhenReadOnly)
{
    const QImage on = paint(repo.cxEditRepo_Check, true, styles.cxStyleMeisaiOdd);
    const QImage off = paint(repo.cxEditRepo_Check, false, styles.cxStyleMeisaiOdd);
    const QImage grey = paint(repo.cxEditRepo_Check_Gray, true, styles.cxStyleMeisaiOdd);
    // The checked and unchecked images must differ somewhere, which catches an item that ignores
    // its value.
    EXPECT_NE(on, off);
    // The glyph is centred: the mark's stroke crosses the middle of the box.
    bool blueInk = false;
    // The 12 x 12 window around the cell centre (x 54-65, y 6-17) must hold at least one pixel of
    // the mark's blue.
    for (int x = 54; x < 66; ++x)
        for (int y = 6; y < 18; ++y)
            blueInk = blueInk || on.pixelColor(x, y) == QColor(0, 60, 160);
    EXPECT_TRUE(blueInk);
    // The bottom edge of the box: grey for the read-only item.
    const auto bottomEdge = [](const QImage& img) {
        for (int y = img.height() - 1; y >= 0; --y)
            if (img.pixelColor(60, y) != QColor(Qt::white))
                return img.pixelColor(60, y);
        return QColor();
    };
    EXPECT_EQ(bottomEdge(grey), QColor(160, 160, 160));
    EXPECT_EQ(bottomEdge(on), QColor(60, 60, 60));
    // Even unchecked, the box draws ink, and none of it lies left of x 50.
    EXPECT_TRUE(inkColumns(off, Qt::white).front() >= 50);
}

TEST_F(GridDelegateTest, CheckBoxesToggleInPlaceUnlessReadOnly)
{
    QStyleOptionViewItem opt;
    opt.rect = QRect(0, 0, 120, 24);
    // The release at the cell centre goes straight to the item's editorEvent with no view
    // involved; the return value says whether the item took the event.
    const auto click = [&](TEditRepositoryItem& item, const QModelIndex& index) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 12), QPointF(60, 12), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        return item.editorEvent(&release, &model, opt, index);
    };
    QModelIndex index = cell(false);
    EXPECT_TRUE(click(repo.cxEditRepo_Check, index));
    EXPECT_EQ(model.data(index, Qt::EditRole), QVariant(true));
    // The integer 1 toggles to integer 0 instead of becoming the bool false.
    index = cell(1); // an integer flag stays an integer
    click(repo.cxEditRepo_Check_noImg, index);
    EXPECT_EQ(model.data(index, Qt::EditRole), QVariant(0));
    index = cell(true);
    // The read-only item leaves true as it was.
    click(repo.cxEditRepo_Check_Gray, index);
    EXPECT_EQ(model.data(index, Qt::EditRole), QVariant(true));
}

TEST_F(GridDelegateTest, EditorsTakeTheirLengthsAlignmentAndInputMethod)
{
    QWidget parent;
    QStyleOptionViewItem opt;
    const QModelIndex index = cell(QString());
    // Each row gives the expected maximum length, horizontal alignment and input-method setting of
    // one item's line editor.
    const struct {
        TEditRepositoryItem* item;
        int maxLength;
        Qt::Alignment horizontal;
        bool ime;
    } cases[] = {{&repo.cxEditRepo_Text_KCODE, 4, Qt::AlignHCenter, false},
                 {&repo.cxEditRepo_Text_SCODE, 2, Qt::AlignHCenter, false},
                 {&repo.cxEditRepo_Text_TCODE, 3, Qt::AlignHCenter, false},
                 {&repo.cxEditRepo_Text_Syohyo, 6, Qt::AlignRight, false},
                 {&repo.cxEditRepo_Text_Name, 28, Qt::AlignLeft, true},
                 {&repo.cxEditRepo_Text_Tekiyo, 50, Qt::AlignLeft, true},
                 {&repo.cxEditRepo_Text_Torihikisaki, 40, Qt::AlignLeft, true},
                 {&repo.cxEditRepo_Curr_Kingaku11, 11, Qt::AlignRight, false},
                 {&repo.cxEditRepo_Curr_Kingaku8, 8, Qt::AlignRight, false}};
    for (const auto& c : cases) {
        // Every editor is a child of parent and is destroyed with it when the test ends.
        auto* e = qobject_cast<QLineEdit*>(c.item->createEditor(&parent, opt, index));
        ASSERT_NE(e, nullptr) << c.item->Name.toStdString();
        EXPECT_EQ(e->maxLength(), c.maxLength) << c.item->Name.toStdString();
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.item->Name.toStdString();
        EXPECT_EQ(e->testAttribute(Qt::WA_InputMethodEnabled), c.ime) << c.item->Name.toStdString();
    }
    // The open data set changes the code lengths; the next editor takes the new one.
    repo.cxEditRepo_Text_KCODE.Properties.MaxLength = 3;
    // Properties are read each time an editor is created, so a length changed after construction
    // applies to the next editor only.
    auto* k = qobject_cast<QLineEdit*>(repo.cxEditRepo_Text_KCODE.createEditor(&parent, opt, index));
    EXPECT_EQ(k->maxLength(), 3);

    auto* date = qobject_cast<QLineEdit*>(repo.cxEditRepo_Text_Hizuke6.createEditor(&parent, opt, index));
    ASSERT_NE(date, nullptr);
    // In a Qt input mask, 0 takes a digit that may be left out, so a blank position shows as the
    // mask's blank.
    EXPECT_EQ(date->inputMask(), QStringLiteral("00/00/00")); // the blank is a space
    // The read-only amount and the label give no editor at all: createEditor returns nullptr.
    EXPECT_EQ(repo.cxEditRepo_Curr_KingakuRO.createEditor(&parent, opt, index), nullptr);
    EXPECT_EQ(repo.cxEditRepo_Label_Right.createEditor(&parent, opt, index), nullptr);

    // The era list takes the era signs when the era table is loaded.
    repo.cxEditRepo_Combo_Gengo.Properties.Items = {QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("S")};
    // The items set on Properties become the list's entries, and the list accepts no typed text.
    auto* era = qobject_cast<QComboBox*>(repo.cxEditRepo_Combo_Gengo.createEditor(&parent, opt, index));
    ASSERT_NE(era, nullptr);
    EXPECT_EQ(era->count(), 3);
    EXPECT_FALSE(era->isEditable());
    auto* dc = qobject_cast<QComboBox*>(repo.cxEditRepo_Combo_KamokuTaisyaku.createEditor(&parent, opt, index));
    ASSERT_NE(dc, nullptr);
    // The Combo_KamokuTaisyaku list is checked by its first and fifth entries.
    EXPECT_EQ(dc->itemText(0), QStringLiteral("（未選択）"));
    EXPECT_EQ(dc->itemText(4), QStringLiteral("貸－"));
}

TEST_F(GridDelegateTest, PostingGoesThroughTheChecksAndHandlers)
{
    QWidget parent;
    QStyleOptionViewItem opt;
    // Runs one full edit: it creates the editor, loads the cell into it, replaces the text with
    // typed, posts it with setModelData and returns what the cell then holds; the unique_ptr
    // deletes the editor on return.
    const auto post = [&](TEditRepositoryItem& item, const QVariant& before, const QString& typed) {
        const QModelIndex index = cell(before);
        std::unique_ptr<QWidget> editor(item.createEditor(&parent, opt, index));
        auto* e = qobject_cast<QLineEdit*>(editor.get());
        item.setEditorData(e, index);
        e->setText(typed);
        item.setModelData(e, &model, index);
        return model.data(index, Qt::EditRole);
    };
    // A lone minus posts 0 in Kingaku11 but leaves the old 500 in Kingaku10, so the two items
    // differ on it.
    EXPECT_EQ(post(repo.cxEditRepo_Curr_Kingaku11, 500.0, QStringLiteral("-")), QVariant(0.0));
    EXPECT_EQ(post(repo.cxEditRepo_Curr_Kingaku10, 500.0, QStringLiteral("-")), QVariant(500.0)); // kept
    EXPECT_EQ(post(repo.cxEditRepo_Curr_Kingaku11, 0.0, QStringLiteral("-1234")), QVariant(-1234.0));
    // 120.5 in the _Plus ratio is posted as 100, while the plain WariaiP1 keeps its old 10.
    EXPECT_EQ(post(repo.cxEditRepo_Curr_WariaiP1_Plus, 10.0, QStringLiteral("120.5")), QVariant(100.0));
    EXPECT_EQ(post(repo.cxEditRepo_Curr_WariaiP1, 10.0, QStringLiteral("120.5")), QVariant(10.0));
    // Blanks in the date become zeros ("01/02/03"), and an empty date is posted as "00/00/00".
    EXPECT_EQ(post(repo.cxEditRepo_Text_Hizuke6, QString(), QStringLiteral(" 1/ 2/ 3")),
              QVariant(QStringLiteral("01/02/03")));
    EXPECT_EQ(post(repo.cxEditRepo_Text_Hizuke6, QString(), QString()), QVariant(QStringLiteral("00/00/00")));
    // Two typed digits do not replace the four-digit year: the cell keeps "2020".
    EXPECT_EQ(post(repo.cxEditRepo_Text_Seireki, QStringLiteral("2020"), QStringLiteral("20")),
              QVariant(QStringLiteral("2020")));

    // An amount validator refuses letters; a ratio editor shows its format while editing.
    const QModelIndex index = cell(12.5);
    std::unique_ptr<QWidget> editor(repo.cxEditRepo_Curr_WariaiP2.createEditor(&parent, opt, index));
    auto* e = qobject_cast<QLineEdit*>(editor.get());
    repo.cxEditRepo_Curr_WariaiP2.setEditorData(e, index);
    // While editing, the ratio 12.5 is shown with two decimals.
    EXPECT_EQ(e->text(), QStringLiteral("12.50"));
    QString letters = QStringLiteral("12a");
    int pos = 0;
    EXPECT_EQ(e->validator()->validate(letters, pos), QValidator::Invalid);
    QString tooManyDecimals = QStringLiteral("1.234");
    // A third decimal is refused outright, not only flagged as intermediate; pos is reused from
    // the previous call.
    EXPECT_EQ(e->validator()->validate(tooManyDecimals, pos), QValidator::Invalid);
}

// A grid as a screen shows it: kept as a picture for a look by eye when
// VELMAR_SHOT_DIR is set.
TEST_F(GridDelegateTest, GridPicture)
{
    QStandardItemModel m(4, 6);
    const QVariant rows[4][6] = {{QStringLiteral("1110"), QStringLiteral("現金"), 1234567.0, 0, 1, true},
                                 {QStringLiteral("1120"), QStringLiteral("普通預金"), -5000.0, 1, 2, false},
                                 {QStringLiteral("1130"), QStringLiteral("売掛金"), 0.0, 0, 3, true},
                                 {QStringLiteral("9999"), QStringLiteral("合計"), 1229567.0, 1, 0, false}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            m.setData(m.index(r, c), rows[r][c], Qt::EditRole);
    // Every cell of row 3 takes the total style's background through BackgroundRole, as a total
    // row would look.
    for (int c = 0; c < 6; ++c)
        m.setData(m.index(3, c), styles.cxStyleGokei.data(Qt::BackgroundRole), Qt::BackgroundRole);
    m.setHorizontalHeaderLabels({QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("科目"), QStringLiteral("金額"),
                                 QStringLiteral("ﾛｯｸ"), QStringLiteral("付箋"), QStringLiteral("確認")});
    QTableView view;
    view.setModel(&m);
    // Each column gets its own repository item as delegate; the view does not take ownership, so
    // the items must outlive it, which the fixture ensures.
    view.setItemDelegateForColumn(0, &repo.cxEditRepo_Text_KCODE);
    view.setItemDelegateForColumn(1, &repo.cxEditRepo_Label_Left);
    view.setItemDelegateForColumn(2, &repo.cxEditRepo_Curr_Kingaku11);
    view.setItemDelegateForColumn(3, &repo.cxEditRepo_Image_Lock);
    view.setItemDelegateForColumn(4, &repo.cxEditRepo_Image_Fusen);
    view.setItemDelegateForColumn(5, &repo.cxEditRepo_Check);
    view.resize(640, 160);
    view.setColumnWidth(2, 120);
    view.setColumnWidth(3, 50);
    // grab renders the view without it being shown; only a non-null picture is required.
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QByteArray dir = qgetenv("VELMAR_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/grid-delegates.png"));
}

} // namespace
