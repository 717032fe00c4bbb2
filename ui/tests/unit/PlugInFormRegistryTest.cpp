// The registry of screens opened by id, and the reading of their option lines.
#include "ui/PlugInFormRegistry.h"

#include <QWidget>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ScreenA : QWidget {
    using QWidget::QWidget;
};
struct ScreenB : QWidget {
    using QWidget::QWidget;
};

TEST(PlugInFormRegistry, EmptyRegistryFindsNothing)
{
    TPlugInFormRegistry r;
    for (const char* id : {"BrDataSenkaku", "", "x"})
        EXPECT_EQ(r.IndexOf(QString::fromLatin1(id)), -1) << id;
}

TEST(PlugInFormRegistry, LookUpIgnoresLetterCase)
{
    TPlugInFormRegistry r;
    r.RegisterPlugInForm(TPlugInFormClass::of<ScreenA>(), QStringLiteral("BrTusinSettei"));
    r.RegisterPlugInForm(TPlugInFormClass::of<ScreenB>(), QStringLiteral("BrDataSenkaku"));
    for (const char* id : {"BrDataSenkaku", "brdatasenkaku", "BRDATASENKAKU"}) {
        const int i = r.IndexOf(QString::fromLatin1(id));
        ASSERT_EQ(i, 1) << id;
        EXPECT_EQ(r.ClassAt(i).type, std::type_index(typeid(ScreenB)));
    }
    EXPECT_EQ(r.IndexOf(QStringLiteral("BrDataSenkak")), -1);
}

TEST(PlugInFormRegistry, SameClassTwiceKeepsOnlyTheFirstId)
{
    TPlugInFormRegistry r;
    r.RegisterPlugInForm(TPlugInFormClass::of<ScreenA>(), QStringLiteral("First"));
    r.RegisterPlugInForm(TPlugInFormClass::of<ScreenA>(), QStringLiteral("Second"));
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.IndexOf(QStringLiteral("First")), 0);
    EXPECT_EQ(r.IndexOf(QStringLiteral("Second")), -1);
}

TEST(PlugInFormRegistry, DuplicateIdYieldsTheClassRegisteredFirst)
{
    TPlugInFormRegistry r;
    r.RegisterPlugInForm(TPlugInFormClass::of<ScreenA>(), QStringLiteral("BrDataTusin"));
    r.RegisterPlugInForm(TPlugInFormClass::of<ScreenB>(), QStringLiteral("BRDATATUSIN"));
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.ClassAt(r.IndexOf(QStringLiteral("brdatatusin"))).type, std::type_index(typeid(ScreenA)));
}

TEST(PlugInFormRegistry, IndexOutOfRangeIsAnError)
{
    TPlugInFormRegistry r;
    EXPECT_THROW(r.ClassAt(0), std::out_of_range);
    EXPECT_THROW(r.ClassAt(-1), std::out_of_range);
}

TEST(PlugInOptionInt, ReadsTheFirstLineThatNamesTheOption)
{
    struct Case {
        QStringList options;
        int expected;
        bool found;
    };
    const QStringList lines{QStringLiteral("SyoriType=2"), QStringLiteral("formstyle= 1 "),
                            QStringLiteral("DataType=x"), QStringLiteral("SyoriType=5")};
    const std::vector<std::pair<const char*, Case>> cases{
        {"SyoriType", {lines, 2, true}},  // the first of two lines counts
        {"FormStyle", {lines, 1, true}},  // name without regard to case, value trimmed
        {"DataType", {lines, -1, true}},  // named, but not a number
        {"CodeType", {lines, -1, false}}, // not named
        {"Syori", {lines, -1, false}},    // a prefix of a name is not the name
        {"SyoriType", {{}, -1, false}},
    };
    for (const auto& [name, c] : cases) {
        bool found = !c.found;
        EXPECT_EQ(PlugInOptionInt(c.options, QString::fromLatin1(name), -1, &found), c.expected) << name;
        EXPECT_EQ(found, c.found) << name;
        EXPECT_EQ(PlugInOptionInt(c.options, QString::fromLatin1(name), -1), c.expected) << name;
    }
}

TEST(PlugInScreenOptions, ReadsTheProcessingTypeAndMapsTheFormStyle)
{
    struct Case {
        QStringList options;
        int syoriType;
        int formStyle;
    };
    const auto lines = [](const char* text) { return QString::fromLatin1(text).split(QLatin1Char('|')); };
    const Case cases[] = {
        {{}, -1, 0}, // nothing named: the screen keeps its type, normal style
        {lines("SyoriType=3|FormStyle=0"), 3, 0},
        {lines("syoritype= 2 |formstyle=1"), 2, 1}, // names without regard to case, values trimmed
        {lines("FormStyle=2|FormStyle=9"), -1, 2},  // the first line of a name counts
        {lines("FormStyle=3"), -1, 3},
        {lines("FormStyle=-1|SyoriType=-4"), -4, 3}, // any other number stays on top
        {lines("FormStyle=99"), -1, 3},
        {lines("FormStyle=top|SyoriType=x"), -1, 0},        // not a number: as if missing
        {lines("FormStyle=99999999999|SyoriType=0"), 0, 0}, // out of the integer range: not a number
    };
    for (const Case& c : cases) {
        const TPlugInScreenOptions o = PlugInScreenOptions(c.options);
        EXPECT_EQ(o.SyoriType, c.syoriType) << c.options.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(o.FormStyle, c.formStyle) << c.options.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
