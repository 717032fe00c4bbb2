// The wizard's command line read apart from its form: which callers it serves and what it
// takes from each.
#include "app/WizardCommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardCommandLine, ReadsTheCallerOrRefusesIt)
{
    // usable and numbers differ in only one case: a path split by an unquoted space still yields
    // its three numbers and the part before the space, but the line is not usable.
    struct Case {
        const char* why;
        QStringList arguments;
        bool usable;
        bool numbers;
        qint64 handle, message, function;
        QString path;
    };
    // Numbers must be three non-negative fields that fit in 32 bits, so 2147483647 is the largest
    // accepted. Fields are separated by commas or line breaks, and spaces around a field are
    // ignored. Every refused case leaves all three numbers at 0 and the path empty.
    const Case cases[] = {
        {"no arguments: started on its own", {}, false, false, 0, 0, 0, {}},
        {"three numbers", {QStringLiteral("12,34,5")}, true, true, 12, 34, 5, {}},
        {"numbers and a path",
         {QStringLiteral(u"12, 34 ,5,/home/u/会計.xml")},
         true,
         true,
         12,
         34,
         5,
         QStringLiteral(u"/home/u/会計.xml")},
        {"line breaks separate like commas", {QStringLiteral("12\n34\n5")}, true, true, 12, 34, 5, {}},
        {"a path with a space, unquoted",
         {QStringLiteral("12,34,5,/home/my"), QStringLiteral("file.xml")},
         false,
         true,
         12,
         34,
         5,
         QStringLiteral("/home/my")},
        {"a field that is no number", {QStringLiteral("12,x,5")}, false, false, 0, 0, 0, {}},
        {"a negative number", {QStringLiteral("-1,34,5")}, false, false, 0, 0, 0, {}},
        {"beyond 32 bits", {QStringLiteral("2147483648,34,5")}, false, false, 0, 0, 0, {}},
        {"the largest 32-bit number", {QStringLiteral("2147483647,0,0")}, true, true, 2147483647, 0, 0, {}},
        {"two fields only", {QStringLiteral("12,34")}, false, false, 0, 0, 0, {}},
        {"an empty argument", {QString()}, false, false, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // Every field is compared even when Usable is false, because a refused line must still
        // hold zeros and an empty path.
        const TWizardCommandLine line = fnReadWizardCommandLine(c.arguments);
        EXPECT_EQ(line.Usable(), c.usable) << c.why;
        EXPECT_EQ(line.Numbers, c.numbers) << c.why;
        EXPECT_EQ(line.Handle, c.handle) << c.why;
        EXPECT_EQ(line.Message, c.message) << c.why;
        EXPECT_EQ(line.Function, c.function) << c.why;
        EXPECT_EQ(line.ExpFilePath, c.path) << c.why;
    }
}

} // namespace
