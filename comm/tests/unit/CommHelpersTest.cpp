/*
 * Unit tests of small communication helpers that need no server: the edition label and grid-text
 * conversion of the data-communication form, the Escape-key filter, the message of a
 * not-yet-available operation, and the Japanese class name and message line built for any failure.
 * Each test calls a static or free function with fixed inputs and compares exact strings or
 * booleans. The tables of cases hold worked examples of the rules: a major version with minor 1
 * maps to a two-digit year plus 消改版, and one with minor 0 maps to a two-digit year plus 版. The
 * exception names cover the exchange, FTP, database, conversion and plain runtime errors, with
 * plain runtime errors as the fallback.
 */
#include "comm/CommNotAvailable.h"
#include "comm/DataTusinForm.h"
#include "comm/EscKeyHook.h"
#include "comm/ExceptionClassText.h"
#include "comm/ServiceExchange.h"
#include "common/RtlErrors.h"
#include "platform/FtpClient.h"
#include "platform/firebird/Error.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(DataVersionLabelTest, EditionLabels)
{
    const struct {
        int major, minor;
        const char16_t* label;
    } cases[] = {{15, 1, u"23消改版"}, {11, 1, u"19消改版"}, {6, 1, u"14消改版"}, {15, 2, u"15.2"},
                 {1, 0, u"09版"},      {2, 0, u"10版"},      {9, 0, u"17版"},     {17, 0, u"25版"}};
    for (const auto& c : cases)
        EXPECT_EQ(TfmDataTusin::DataVersionLabel(c.major, c.minor), QString::fromUtf16(c.label))
            << c.major << "." << c.minor;
}

TEST(VariantToTextTest, GridValuesAsText)
{
    EXPECT_EQ(TfmDataTusin::VariantToText(QVariant(QStringLiteral(u"会社"))), QStringLiteral(u"会社"));
    EXPECT_EQ(TfmDataTusin::VariantToText(QVariant(12)), QStringLiteral("12"));
    // A null variant, a null QString-typed variant and a type with no text form all give an empty
    // string.
    EXPECT_EQ(TfmDataTusin::VariantToText(QVariant()), QString());
    EXPECT_EQ(TfmDataTusin::VariantToText(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(TfmDataTusin::VariantToText(QVariant::fromValue(QSize(1, 2))), QString());
}

TEST(EscKeyHookTest, OnlyEscapeIsDiscarded)
{
    QKeyEvent escPress(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent escRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent escOverride(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QEvent other(QEvent::Show);
    // Press, release and shortcut-override events of Escape are all swallowed; other keys and
    // non-key events pass.
    EXPECT_TRUE(TEscKeyHook::EscKeyHookProc(&escPress));
    EXPECT_TRUE(TEscKeyHook::EscKeyHookProc(&escRelease));
    EXPECT_TRUE(TEscKeyHook::EscKeyHookProc(&escOverride));
    EXPECT_FALSE(TEscKeyHook::EscKeyHookProc(&enter));
    EXPECT_FALSE(TEscKeyHook::EscKeyHookProc(&other));
}

TEST(CommNotAvailableTest, TheMessageNamesTheOperation)
{
    const ECommNotAvailable e(QStringLiteral(u"データ送信"));
    // The operation name heads the message and is kept on its own as What().
    EXPECT_EQ(e.Message(), QStringLiteral(u"データ送信はまだ使用できません。\rこのバージョンには含まれていません。"));
    EXPECT_EQ(e.What(), QStringLiteral(u"データ送信"));
}

// Every failure reaches the operator under a readable Japanese name, never a compiler's
// class name.
TEST(ExceptionClassTextTest, EachFailureHasItsJapaneseName)
{
    const EServiceExchange exchange(EServiceExchange::Stage::Exchange,
                                    QStringLiteral("the server reset the connection"));
    const platform::FtpError ftp(QStringLiteral("550 no such file"));
    const fb::Error database(QStringLiteral("lock conflict"), {335544345}, -913);
    const rtl::ConvertError convert(QStringLiteral("'x' is not a number"));
    const std::runtime_error other("something else");
    const struct {
        const std::exception& error;
        const char16_t* name;
    } cases[] = {
        {exchange, u"通信エラー"}, {ftp, u"FTP転送エラー"},  {database, u"データベースエラー"},
        {convert, u"変換エラー"},  {other, u"実行時エラー"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exceptionClassText(c.error), QString::fromUtf16(c.name)) << c.error.what();
    // The message is the caller's prefix, the class text, " error , with message : " and the
    // error's what(), joined without further line breaks.
    EXPECT_EQ(
        exceptionMessage(QStringLiteral(u"受信処理中にエラーになりました。\r\n"), ftp),
        QStringLiteral(u"受信処理中にエラーになりました。\r\nFTP転送エラー error , with message : 550 no such file"));
}
