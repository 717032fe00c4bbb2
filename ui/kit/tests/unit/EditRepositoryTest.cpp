// The rules of the shared grid editors and styles: the three validation handlers, the
// masks, what each editor accepts and posts, the texts and pictures of values.

#include "ui/kit/EditRepository.h"
#include "common/RtlErrors.h"
#include "ui/kit/GridStyles.h"
#include "ui/kit/PictureLists.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

namespace {

// Turns a QVariant into a std::string so it can be streamed into gtest failure messages.
std::string str(const QVariant& v) { return v.toString().toStdString(); }

// ---- The three handlers

struct HandlerCase {
    const char* name;
    TValidateHandler handler;
    QVariant display;
    // errorIn is the error flag the editor hands to the handler. displayOut and errorOut are what
    // the handler must leave in the value and the flag.
    bool errorIn;
    QVariant displayOut;
    bool errorOut;
};

// gtest finds this PrintTo by argument lookup and uses it to label each parameterised case with
// its handler and input text.
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name << " \"" << str(c.display) << "\""; }

class ValidateHandlerTest : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(ValidateHandlerTest, ChangesTheValueAndClearsTheErrorOnlyWhereTheRuleSays)
{
    const HandlerCase& c = GetParam();
    QVariant display = c.display;
    // The error text starts non-empty so the test can see the handler clear it.
    QString errorText = QStringLiteral("bad");
    bool error = c.errorIn;
    c.handler(display, errorText, error);
    EXPECT_EQ(display.toString(), c.displayOut.toString());
    EXPECT_EQ(error, c.errorOut);
    // The text is only checked when the handler turned an error into a success; in the other cases
    // its content is not part of the rule.
    if (!c.errorOut && c.errorIn) {
        EXPECT_TRUE(errorText.isEmpty());
    }
}

const TValidateHandler kAmount = cxEditRepo_Curr_Kingaku11PropertiesValidate;
const TValidateHandler kRatio = cxEditRepo_Curr_WariaiP1_PlusPropertiesValidate;
const TValidateHandler kDate = cxEditRepo_Text_Hizuke6PropertiesValidate;

// The amount handler clears the error only for a lone "-", leaving "1-" and "--" in error. The
// ratio handler clamps 120.5 to 100 and -3 to 0 and clears the error. The date handler pads blank
// digit places with zeros, so " 1/ 2/ 3" becomes "01/02/03". An already full "01/02/03" or an
// empty string keeps its error.
INSTANTIATE_TEST_SUITE_P(
    Handlers, ValidateHandlerTest,
    ::testing::Values(
        // a lone minus while an amount is typed
        HandlerCase{"amount", kAmount, QStringLiteral("-"), true, QStringLiteral("-"), false},
        HandlerCase{"amount", kAmount, QStringLiteral("1-"), true, QStringLiteral("1-"), true},
        HandlerCase{"amount", kAmount, QStringLiteral("--"), true, QStringLiteral("--"), true},
        // ratios held between 0 and 100
        HandlerCase{"ratio", kRatio, QStringLiteral("120.5"), true, QStringLiteral("100"), false},
        HandlerCase{"ratio", kRatio, QStringLiteral("-3"), true, QStringLiteral("0"), false},
        HandlerCase{"ratio", kRatio, QStringLiteral("100"), false, QStringLiteral("100"), false},
        HandlerCase{"ratio", kRatio, QStringLiteral("0"), false, QStringLiteral("0"), false},
        HandlerCase{"ratio", kRatio, QStringLiteral("abc"), true, QStringLiteral("abc"), true}, // counts as 0
        // date masks: two digits per part
        HandlerCase{"date", kDate, QStringLiteral(" 1/ 2/ 3"), true, QStringLiteral("01/02/03"), false},
        HandlerCase{"date", kDate, QStringLiteral("  /  /  "), true, QStringLiteral("00/00/00"), false},
        HandlerCase{"date", kDate, QStringLiteral("12/ 5"), true, QStringLiteral("12/05"), false},
        HandlerCase{"date", kDate, QStringLiteral(" 5"), true, QStringLiteral("05"), false},
        HandlerCase{"date", kDate, QStringLiteral("01/02/03"), true, QStringLiteral("01/02/03"), true},
        HandlerCase{"date", kDate, QStringLiteral(""), true, QStringLiteral(""), true}));

// ---- Masks

TEST(EditMaskTest, ConvertsToThePlatformNotationWithEveryPlaceOptional)
{
    // Each "9" and "0" becomes "0" and "L" becomes "a", while "a" becomes "n". The leading "!" and
    // the middle ";1"/";0" field are dropped, but the blank character is kept. An escaped "\A"
    // passes through. A mask with no fields, "00:00", gets "_" as its blank.
    const std::pair<const char*, const char*> cases[] = {
        {"!99/99/00;1; ", "00/00/00; "}, {"!99/00;1;_", "00/00;_"}, {"!0000;1; ", "0000; "}, {"!00;1; ", "00; "},
        {"LL-aa;0;*", "aa-nn;*"},        {"99\\A;1;_", "00\\A;_"},  {"00:00", "00:00;_"}};
    for (const auto& [mask, expected] : cases)
        EXPECT_EQ(fnEditMaskToInputMask(QString::fromLatin1(mask)), QString::fromLatin1(expected)) << mask;
}

// In the source mask "0" places must be filled and "9" places may be blank, and the blank is the
// mask's last field. "  /  /03" is complete, but " 1/ 2/ 3" is not because its last part sits
// under "00". With "_" as blank, "_1/05" passes but "12/_5" fails. Empty text never fills "00".
TEST(EditMaskTest, RequiredPlacesMustBeFilled)
{
    const struct {
        const char* mask;
        const char* text;
        bool complete;
    } cases[] = {{"!99/99/00;1; ", "  /  /03", true}, {"!99/99/00;1; ", " 1/ 2/ 3", false},
                 {"!99/99/00;1; ", "01/02/03", true}, {"!0000;1; ", "2024", true},
                 {"!0000;1; ", "202 ", false},        {"!99/00;1;_", "_1/05", true},
                 {"!99/00;1;_", "12/_5", false},      {"!00;1; ", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(fnEditMaskComplete(QString::fromLatin1(c.mask), QString::fromLatin1(c.text)), c.complete)
            << c.mask << " \"" << c.text << "\"";
}

// ---- Items

class EditRepositoryTest : public ::testing::Test {
protected:
    // pictures is declared before repo, so it is constructed first; members are initialised in
    // declaration order and repo is built from it.
    TPictureLists pictures;
    TEditRepository repo{pictures};
};

struct PostCase {
    // A pointer to member picks which item of the fixture's freshly built repository a case runs
    // against.
    TEditRepositoryItem TEditRepository::*item;
    const char* name;
    QVariant display;
    bool posted;
    QVariant value; // what is posted
};

void PrintTo(const PostCase& c, std::ostream* os) { *os << c.name << " \"" << str(c.display) << "\""; }

class PostTest : public EditRepositoryTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostTest, ChecksThenPostsTheValue)
{
    const PostCase& c = GetParam();
    const TEditRepositoryItem& item = repo.*c.item;
    QVariant display = c.display;
    QString errorText;
    // ASSERT stops a rejected case here. display is passed as a variable, and fnEditValue reads it
    // after the check.
    ASSERT_EQ(item.fnValidate(display, errorText), c.posted);
    if (!c.posted)
        return;
    const QVariant value = item.fnEditValue(display);
    // Nullness is compared on its own so that a null post (Tekiyo with "") differs from an empty
    // string (Name with "").
    EXPECT_EQ(value.isNull(), c.value.isNull());
    // Doubles are compared within a few units in the last place, so that values such as 12.345 do
    // not fail on representation.
    if (c.value.typeId() == QMetaType::Double) {
        EXPECT_DOUBLE_EQ(value.toDouble(), c.value.toDouble());
    } else {
        EXPECT_EQ(value.toString(), c.value.toString());
    }
}

// Expands to the member pointer and its name as a string, filling the first two fields of each
// case.
#define P(item) &TEditRepository::item, #item

// Kingaku11 posts a lone "-" as 0, but Kingaku10 rejects it. Eleven nines pass with or without
// commas, and twelve digits fail. Kingaku9 and Kingaku8 stop at nine and eight digits. WariaiP1
// rejects 120.5 yet takes -3, and WariaiP3 rejects -3. WariaiP1_Plus clamps to 100 and 0. MMDD
// posts the "_" blank as a space.
INSTANTIATE_TEST_SUITE_P(
    Items, PostTest,
    ::testing::Values(
        PostCase{P(cxEditRepo_Curr_Kingaku11), QStringLiteral("-"), true, 0.0},
        PostCase{P(cxEditRepo_Curr_Kingaku10), QStringLiteral("-"), false, {}},
        PostCase{P(cxEditRepo_Curr_Kingaku11), QStringLiteral("99,999,999,999"), true, 99999999999.0},
        PostCase{P(cxEditRepo_Curr_Kingaku11), QStringLiteral("-99999999999"), true, -99999999999.0},
        PostCase{P(cxEditRepo_Curr_Kingaku11), QStringLiteral("100000000000"), false, {}},
        PostCase{P(cxEditRepo_Curr_Kingaku11), QStringLiteral(""), true, 0.0}, // not nullable
        PostCase{P(cxEditRepo_Curr_Kingaku9), QStringLiteral("-999999999"), true, -999999999.0},
        PostCase{P(cxEditRepo_Curr_Kingaku9), QStringLiteral("1000000000"), false, {}},
        PostCase{P(cxEditRepo_Curr_Kingaku8), QStringLiteral("99999999"), true, 99999999.0},
        PostCase{P(cxEditRepo_Curr_Kingaku8), QStringLiteral("100000000"), false, {}},
        PostCase{P(cxEditRepo_Curr_WariaiP1), QStringLiteral("120.5"), false, {}},
        PostCase{P(cxEditRepo_Curr_WariaiP1), QStringLiteral("-3"), true, -3.0}, // no lower bound
        PostCase{P(cxEditRepo_Curr_WariaiP3), QStringLiteral("-3"), false, {}},
        PostCase{P(cxEditRepo_Curr_WariaiP3), QStringLiteral("12.345"), true, 12.345},
        PostCase{P(cxEditRepo_Curr_WariaiP1_Plus), QStringLiteral("120.5"), true, 100.0},
        PostCase{P(cxEditRepo_Curr_WariaiP1_Plus), QStringLiteral("-3"), true, 0.0},
        PostCase{P(cxEditRepo_Curr_WariaiP1_Plus), QStringLiteral("55.5"), true, 55.5},
        PostCase{P(cxEditRepo_Text_Hizuke6), QStringLiteral(" 1/ 2/ 3"), true, QStringLiteral("01/02/03")},
        PostCase{P(cxEditRepo_Text_Hizuke6), QStringLiteral("  /  /  "), true, QStringLiteral("00/00/00")},
        PostCase{P(cxEditRepo_Text_Hizuke6), QStringLiteral("12/31/24"), true, QStringLiteral("12/31/24")},
        PostCase{P(cxEditRepo_Text_Hizuke4), QStringLiteral("12/ 5"), true, QStringLiteral("12/05")},
        PostCase{P(cxEditRepo_Text_Hizuke2), QStringLiteral(" 5"), true, QStringLiteral("05")},
        PostCase{P(cxEditRepo_Text_Seireki), QStringLiteral("202 "), false, {}},
        PostCase{P(cxEditRepo_Text_Seireki), QStringLiteral("2024"), true, QStringLiteral("2024")},
        PostCase{P(cxEditRepo_Text_MMDD), QStringLiteral("_1/05"), true, QStringLiteral(" 1/05")},
        PostCase{P(cxEditRepo_Text_MMDD), QStringLiteral("12/_5"), false, {}},
        PostCase{P(cxEditRepo_Text_Tekiyo), QStringLiteral(""), true, QVariant()},
        PostCase{P(cxEditRepo_Text_Name), QStringLiteral(""), true, QStringLiteral("")},
        PostCase{P(cxEditRepo_Text_KCODE), QStringLiteral("1110"), true, QStringLiteral("1110")}));

struct TextCase {
    TEditRepositoryItem TEditRepository::*item;
    const char* name;
    QVariant value;
    // Expected text is UTF-16 so that Japanese literals compare exactly.
    const char16_t* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name << " " << str(c.value); }

class DisplayTextTest : public EditRepositoryTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DisplayTextTest, FormatsTheValue)
{
    const TextCase& c = GetParam();
    EXPECT_EQ((repo.*c.item).fnDisplayText(c.value), QString::fromUtf16(c.text));
}

// A null amount shows "0" for Kingaku11 and Kingaku9 but nothing for Kingaku10. KingakuNonZero
// hides 0 but not -5000, and KingakuRO shows 0. Ratios keep a fixed number of decimals: P1 gives
// one ("-7.0"), P2 two, P3 three ("33.250"). Check and image items show no text.
INSTANTIATE_TEST_SUITE_P(
    Items, DisplayTextTest,
    ::testing::Values(
        TextCase{P(cxEditRepo_Curr_Kingaku11), 1234567.0, u"1,234,567"},
        TextCase{P(cxEditRepo_Curr_Kingaku11), -1234, u"-1,234"},
        TextCase{P(cxEditRepo_Curr_Kingaku11), QVariant(), u"0"},
        TextCase{P(cxEditRepo_Curr_Kingaku10), QVariant(), u""},
        TextCase{P(cxEditRepo_Curr_Kingaku9), QVariant(), u"0"}, TextCase{P(cxEditRepo_Curr_KingakuNonZero), 0, u""},
        TextCase{P(cxEditRepo_Curr_KingakuNonZero), -5000, u"-5,000"}, TextCase{P(cxEditRepo_Curr_KingakuRO), 0, u"0"},
        TextCase{P(cxEditRepo_Curr_WariaiP1), 12.5, u"12.5"}, TextCase{P(cxEditRepo_Curr_WariaiP1), -7, u"-7.0"},
        TextCase{P(cxEditRepo_Curr_WariaiP2), 5, u"5.00"}, TextCase{P(cxEditRepo_Curr_WariaiP3), 33.25, u"33.250"},
        TextCase{P(cxEditRepo_Combo_KamokuTaisyaku), QStringLiteral("借＋"), u"借＋"},
        TextCase{P(cxEditRepo_Label_Left), QStringLiteral("株式会社"), u"株式会社"},
        TextCase{P(cxEditRepo_Check), true, u""}, TextCase{P(cxEditRepo_Image_Lock), 1, u""}));

struct ImageCase {
    TEditRepositoryItem TEditRepository::*item;
    const char* name;
    QVariant value;
    // The expected picture index; -1 means no picture is shown.
    int picture;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name << " " << str(c.value); }

class ImageIndexTest : public EditRepositoryTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageIndexTest, ChoosesThePictureOfTheValue)
{
    const ImageCase& c = GetParam();
    EXPECT_EQ((repo.*c.item).fnImageIndex(c.value), c.picture);
}

// Kyouyu maps 0 to 1 and 1 to 0. Lock maps 1 and the string "1" alike to 2, 0 to 0 and null to -1.
// Fusen maps 3 to 3, but 4 has no entry and gives -1. Boolean_noDisplay gives 0 either way. Hyouka
// maps -1 to 0 and 1 to 2, and Hyouka2 swaps those.
INSTANTIATE_TEST_SUITE_P(
    Items, ImageIndexTest,
    ::testing::Values(ImageCase{P(cxEditRepo_Image_Kyouyu), 0, 1}, ImageCase{P(cxEditRepo_Image_Kyouyu), 1, 0},
                      ImageCase{P(cxEditRepo_Image_Lock), 1, 2}, ImageCase{P(cxEditRepo_Image_Lock), 0, 0},
                      ImageCase{P(cxEditRepo_Image_CloudShare), 1, 3}, ImageCase{P(cxEditRepo_Image_Memo), 1, 4},
                      ImageCase{P(cxEditRepo_Image_Chosei), 1, 6}, ImageCase{P(cxEditRepo_Image_Fusen), 3, 3},
                      ImageCase{P(cxEditRepo_Image_Fusen), 4, -1}, ImageCase{P(cxEditRepo_Image_Syouhyou), 1, 7},
                      ImageCase{P(cxEditRepo_Image_MemoJimusyo), 1, 5},
                      ImageCase{P(cxEditRepo_Image_Boolean_noDisplay), true, 0},
                      ImageCase{P(cxEditRepo_Image_Boolean_noDisplay), false, 0},
                      ImageCase{P(cxEditRepo_Image_Hyouka), -1, 0}, ImageCase{P(cxEditRepo_Image_Hyouka), 1, 2},
                      ImageCase{P(cxEditRepo_Image_Hyouka2), -1, 2}, ImageCase{P(cxEditRepo_Image_Hyouka2), 1, 0},
                      ImageCase{P(cxEditRepo_Image_Lock), QStringLiteral("1"), 2},
                      ImageCase{P(cxEditRepo_Image_Lock), QVariant(), -1}));

#undef P

TEST_F(EditRepositoryTest, AmountsAreRightAlignedWithoutInputMethodAndPicturesComeFromTheirLists)
{
    int amounts = 0;
    for (TEditRepositoryItem* item : repo.items()) {
        if (item->Properties.Kind == TEditItemKind::Currency) {
            ++amounts;
            // Only the horizontal bits must be right; the vertical alignment is left free.
            EXPECT_EQ(item->Properties.Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight)
                << item->Name.toStdString();
            EXPECT_EQ(item->Properties.ImeMode, TImeMode::imClose) << item->Name.toStdString();
        }
        if (item->Properties.Kind == TEditItemKind::ImageComboBox) {
            ASSERT_NE(item->Properties.Images, nullptr);
            // Each image combo must carry a picture list, and every index it names must lie below
            // that list's count.
            for (const TImageComboItem& i : item->Properties.ImageItems)
                EXPECT_LT(i.ImageIndex, item->Properties.Images->count()) << item->Name.toStdString();
        }
    }
    // Adding or removing a currency item or any item changes these counts: 10 currency items out
    // of 44.
    EXPECT_EQ(amounts, 10);
    EXPECT_EQ(repo.items().size(), 44u);
    // Compared by address: the items point into the repository's picture lists rather than holding
    // their own.
    EXPECT_EQ(repo.cxEditRepo_Image_Kyouyu.Properties.Images, &pictures.ImageList3216);
    EXPECT_EQ(repo.cxEditRepo_Image_Hyouka.Properties.Images, &pictures.ImageListHyouka);
    EXPECT_EQ(repo.cxEditRepo_Image_Fusen.Properties.Images, &pictures.ImageList1616);
}

TEST(PictureListsTest, SizesAndCounts)
{
    TPictureLists p;
    const struct {
        const TImageList* list;
        QSize size;
        int count;
    } lists[] = {{&p.ImageList1, {16, 16}, 1},
                 {&p.ImageList3216, {32, 16}, 9},
                 {&p.ImageList1616, {16, 16}, 8},
                 {&p.ImageListHyouka, {96, 16}, 3}};
    for (const auto& l : lists) {
        EXPECT_EQ(l.list->size(), l.size);
        ASSERT_EQ(l.list->count(), l.count);
        for (int i = 0; i < l.count; ++i)
            EXPECT_EQ(l.list->image(i).size(), l.size);
        // The index equal to the count is one past the end and must throw RangeError instead of
        // returning an empty picture.
        EXPECT_THROW(l.list->image(l.count), rtl::RangeError);
    }
    // An unset flag shows nothing.
    EXPECT_EQ(p.ImageList1616.image(0).pixelColor(8, 8).alpha(), 0);
    // In the same list, a point of picture 0 is transparent while picture 2 is drawn near it.
    EXPECT_EQ(p.ImageList3216.image(0).pixelColor(16, 8).alpha(), 0);
    EXPECT_GT(p.ImageList3216.image(2).pixelColor(16, 10).alpha(), 0);
}

// ---- Styles

TEST(GridColorTest, SettingsColoursAreBlueGreenRed)
{
    // Settings colours keep red in the low byte: in 0xFBDDB9, B9 gives red 185, DD green 221 and
    // FB blue 251. System colour constants resolve through the application palette.
    EXPECT_EQ(fnColorFromTColor(0xFBDDB9), QColor(185, 221, 251));
    EXPECT_EQ(fnColorFromTColor(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(fnColorFromTColor(tcolor::clRed), QColor(255, 0, 0));
    EXPECT_EQ(fnColorFromTColor(tcolor::clGreen), QColor(0, 128, 0));
    EXPECT_EQ(fnColorFromTColor(tcolor::clWindowText),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(fnColorFromTColor(tcolor::clInfoBk), QGuiApplication::palette().color(QPalette::ToolTipBase));
}

struct StyleCase {
    TcxStyle TGridStyleRepository::*style;
    const char* name;
    QColor back; // invalid: not assigned
    QColor text; // invalid: not assigned
    // Whether the style carries its own font; when false, the style leaves the font unset.
    bool font;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class GridStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(GridStyleTest, ColoursAndFontOfEachStyle)
{
    const StyleCase& c = GetParam();
    // A fresh repository for every case, so no case sees another's changes.
    TGridStyleRepository repo;
    const TcxStyle& s = repo.*c.style;
    EXPECT_EQ(s.Name.toStdString(), c.name);
    EXPECT_EQ(s.backColor(), c.back);
    EXPECT_EQ(s.textColor(), c.text);
    EXPECT_EQ(s.Font.has_value(), c.font);
    if (c.font) {
        EXPECT_EQ(s.Font->pixelSize(), 12);
        EXPECT_FALSE(s.Font->bold());
        // A font style must use a 12-pixel, non-bold face whose first family is the one named
        // here.
        EXPECT_EQ(s.Font->families().value(0), QStringLiteral("Segoe UI"));
    }
    // Roles report a value only for the colours that were assigned, so an unassigned colour leaves
    // the grid's default showing.
    EXPECT_EQ(s.data(Qt::BackgroundRole).isValid(), c.back.isValid());
    EXPECT_EQ(s.data(Qt::ForegroundRole).isValid(), c.text.isValid());
}

QColor pal(QPalette::ColorGroup g, QPalette::ColorRole r) { return QGuiApplication::palette().color(g, r); }

#define S(name) &TGridStyleRepository::name, #name

// cxStyleTitle uses the same blue as 0xFBDDB9 above, and cxStyleSelect the orange of 0x0080FF.
// Only the four title and detail styles carry a font. cxStyleKinsi sets only a text colour, while
// KinsiCell, Inactive, Touka, TitleRow and KinsiFrame set only a background.
INSTANTIATE_TEST_SUITE_P(
    Styles, GridStyleTest,
    ::testing::Values(StyleCase{S(cxStyleTitle), QColor(185, 221, 251), pal(QPalette::Active, QPalette::Text), true},
                      StyleCase{S(cxStyleTitleTop), Qt::white, pal(QPalette::Active, QPalette::Text), true},
                      StyleCase{S(cxStyleTitleEnd), pal(QPalette::Active, QPalette::Midlight),
                                pal(QPalette::Active, QPalette::HighlightedText), true},
                      StyleCase{S(cxStyleMeisai), Qt::white, pal(QPalette::Active, QPalette::Text), true},
                      StyleCase{S(cxStyleMeisaiOdd), Qt::white, Qt::black, false},
                      StyleCase{S(cxStyleMeisaiEven), pal(QPalette::Active, QPalette::ToolTipBase), Qt::black, false},
                      StyleCase{S(cxStyleGokei), QColor(254, 236, 209), Qt::black, false},
                      StyleCase{S(cxStyleSelect), QColor(255, 128, 0), Qt::white, false},
                      StyleCase{S(cxStyleLine), pal(QPalette::Active, QPalette::Shadow),
                                pal(QPalette::Active, QPalette::Shadow), false},
                      StyleCase{S(cxStyleHason), QColor(255, 0, 0), Qt::black, false},
                      StyleCase{S(cxStyleKinsi), QColor(), pal(QPalette::Disabled, QPalette::Text), false},
                      StyleCase{S(cxStyleKinsiCell), pal(QPalette::Active, QPalette::Midlight), QColor(), false},
                      StyleCase{S(cxStyleInactive), QColor(215, 228, 242), QColor(), false},
                      StyleCase{S(cxStyleTouka), QColor(0, 128, 0), QColor(), false},
                      StyleCase{S(cxStyleTitleRow), QColor(247, 251, 255), QColor(), false},
                      StyleCase{S(cxStyleKinsiFrame), pal(QPalette::Disabled, QPalette::Text), QColor(), false}));

#undef S

} // namespace
