// The project's error base: the context an error gathers on its way up, and the operator's
// text of any exception, with the kind of failure in Japanese and never a class name.
#include "platform/Error.h"
#include "platform/Currency.h"
#include "platform/OsError.h"
#include "platform/firebird/Error.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// The inner layer throws a database error inside a context that names the row, so the test sees
// context added at two depths.
void readRow(int row)
{
    platform::withContext(QStringLiteral(u"固定資産台帳の%1行目の読込中").arg(row),
                          [] { throw fb::Error(QStringLiteral("lock conflict"), {335544345}, -913); });
}

} // namespace

TEST(ErrorTest, ContextIsGatheredOutermostFirstAsTheErrorPassesEachLayer)
{
    try {
        // The outer context wraps readRow, so the error passes two withContext calls before it is
        // caught.
        platform::withContext(QStringLiteral(u"顧客123の出力中"), [] { readRow(12); });
        FAIL() << "the error did not pass";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("lock conflict"));
        EXPECT_EQ(e.context(),
                  QStringList({QStringLiteral(u"顧客123の出力中"), QStringLiteral(u"固定資産台帳の12行目の読込中")}));
        // what() joins the contexts and the text with ": ", outermost first.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral(u"顧客123の出力中: 固定資産台帳の12行目の読込中: lock conflict"));
        EXPECT_EQ(e.gdsCode(), 335544345) << "the subsystem's own details travel with it";
        // For a database error, operatorText puts the kind before that same joined text.
        EXPECT_EQ(platform::operatorText(e),
                  QStringLiteral(u"データベースエラー: 顧客123の出力中: 固定資産台帳の12行目の読込中: lock conflict"));
    }
}

TEST(ErrorTest, AnyExceptionBecomesTheOperatorsTextWithoutAClassName)
{
    const platform::OsError os(QStringLiteral("Cannot open file \"a.txt\""));
    const CurrencyOverflow overflow("currency overflow");
    const platform::Error plain(QStringLiteral("something failed"));
    const std::bad_alloc memory;
    const std::runtime_error foreign("not ours");
    const struct {
        const std::exception& error;
        const char16_t* text;
    } cases[] = {
        {os, u"システムエラー: Cannot open file \"a.txt\""},
        {overflow, u"桁あふれエラー: currency overflow"},
        {plain, u"実行時エラー: something failed"},
        {memory, u"メモリ不足エラー: std::bad_alloc"},
        {foreign, u"実行時エラー: not ours"},
    };
    // Each case is checked through its std::exception reference, and its what() is printed on a
    // failure to tell the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(platform::operatorText(c.error), QString::fromUtf16(c.text)) << c.error.what();

    // The exception_ptr form gives the same text as the reference form for the same exception.
    EXPECT_EQ(platform::operatorText(std::make_exception_ptr(os)), QString::fromUtf16(cases[0].text));
    // A thrown int is no std::exception, so only the kind is given, with no text after it.
    EXPECT_EQ(platform::operatorText(std::make_exception_ptr(42)), QStringLiteral(u"実行時エラー"))
        << "what is not an exception still reaches the operator";
}

TEST(ErrorTest, OtherExceptionsPassAContextUnchanged)
{
    try {
        // The standard exception reaches the catch as its own type, and its what() has no context
        // added.
        platform::withContext(QStringLiteral("while reading"), [] { throw std::runtime_error("plain"); });
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "plain");
    }
}
