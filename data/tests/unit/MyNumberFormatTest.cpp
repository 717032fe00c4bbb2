// Check digits, formats and log comments of the personal-number store.
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/MyNumberIO.h"

#include <gtest/gtest.h>

namespace {

// Each case is checked on its own, so the table pins only these outcomes. For brmnKojin, twelve
// digits are taken, and eleven digits, thirteen digits, a letter or an empty string are refused.
// For brmnHojin, thirteen digits are taken, and twelve digits or a hyphen are refused. Changing a
// single digit turns a valid number invalid: the last digit for brmnKojin, the first for
// brmnHojin.
TEST(MyNumberFormatTest, CheckDigits)
{
    struct Case {
        TBrMyNumber type;
        const char* number;
        bool valid;
    };
    const Case cases[] = {
        {brmnKojin, "123456789018", true},   {brmnKojin, "123456789017", false},
        {brmnKojin, "000000000000", true}, // weighted sum 0 modulo 11: check digit 0
        {brmnKojin, "234567890121", true}, // remainder 10: check digit 1
        {brmnKojin, "987654321093", true},   {brmnKojin, "12345678901", false}, // too short
        {brmnKojin, "1234567890180", false},                                    // an individual number of 13 digits
        {brmnKojin, "12345678901a", false},  {brmnKojin, "", false},
        {brmnHojin, "7000012050002", true},  {brmnHojin, "8000012050002", false},
        {brmnHojin, "9234567890123", true},  {brmnHojin, "123456789018", false}, // a corporate number of 12 digits
        {brmnHojin, "70000120500-2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMyNumberIO::CheckMyNumberDigit(c.type, QString::fromLatin1(c.number)), c.valid) << c.number;
}

TEST(MyNumberFormatTest, Formats)
{
    struct Case {
        QString value, format, expected;
    };
    // With "-", twelve characters are grouped 4-4-4 and thirteen are grouped 1-4-4-4, while eleven
    // are left as they are. An empty format removes the hyphens. With "*", of 24 characters only
    // the first 20 become asterisks and the last four become spaces, so the length stays 24. The
    // unknown format "x" returns the value unchanged.
    const Case cases[] = {
        {"", "-", ""},
        {"123456789018", "-", "1234-5678-9018"},
        {"7000012050002", "-", "7-0000-1205-0002"},
        {"12345678901", "-", "12345678901"},
        {"1234-5678-9018", "", "123456789018"},
        {"7000012050002", "*", "*************"},
        {"123456789012345678901234", "*", "********************    "},
        {"1234-5678", "x", "1234-5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMyNumberIO::FormatMyNumber(c.value, c.format), c.expected) << c.value.toStdString();
}

TEST(MyNumberFormatTest, LogRecordCarriesTheOperatorAndTheStandardComment)
{
    // SystemDef is global, so it is reset here and again at the end to keep these values out of
    // other tests.
    resetSystemDef();
    SystemDef.SERIAL = QStringLiteral("SER-1");
    SystemDef.OPCODE2 = 7;
    SystemDef.OPNAME = QStringLiteral(u"佐藤");
    // PCNAME is two spaces and 70 letters. Cut to 60 characters it keeps the spaces and 58
    // letters, and trimming then drops the spaces, giving the 58 letters expected below.
    SystemDef.PCNAME = QStringLiteral("  ") + QString(70, QLatin1Char('h'));
    struct Case {
        TBrLogState state;
        const char16_t* proc;
        const char16_t* comment;
    };
    // The comment depends on the state and, for brlsHozon, brlsFukugen and brlsHozonDelMyNumber,
    // also on the process name passed in.
    const Case cases[] = {
        {brlsNone, u"画面", u"マイナンバー情報**されました。"},
        {brlsAdd, u"画面", u"マイナンバー情報が登録されました。"},
        {brlsDelete, u"画面", u"マイナンバー情報が削除されました。"},
        {brlsHozon, u"データ選択", u"マイナンバー情報を含むデータが保存されました。"},
        {brlsHozon, u"データ送信", u"マイナンバー情報を含むデータが送信されました。"},
        {brlsFukugen, u"データ選択", u"マイナンバー情報を含むデータが復元されました。"},
        {brlsFukugen, u"データ受信", u"マイナンバー情報を含むデータが受信されました。"},
        {brlsHozonDelMyNumber, u"データ選択", u"マイナンバー情報を含めずにデータが保存されました。"},
        {brlsHozonDelMyNumber, u"データ送信", u"マイナンバー情報を含めずにデータが送信されました。"},
        {brlsInitPassword, u"画面", u"マイナンバー管理パスワードを既定値に設定しました。"},
        {brlsUpdatePassword, u"画面", u"マイナンバー管理パスワードを変更しました。"},
        {brlsUpdate, u"画面", u"マイナンバー情報が変更されました。"},
    };
    TMyNumberIO io;
    for (const Case& c : cases) {
        TMyNumberLogRec rec;
        // A date is set before the call so the check below shows that InitLogRecord clears it
        // rather than leaving it alone.
        rec.Hizuke = QDateTime::currentDateTime();
        io.InitLogRecord(rec, c.state, QString::fromUtf16(c.proc));
        EXPECT_TRUE(rec.Hizuke.isNull());
        EXPECT_EQ(rec.Comment, QString::fromUtf16(c.comment)) << int(c.state);
        EXPECT_EQ(rec.State, c.state);
    }
    TMyNumberLogRec rec;
    // The process name is one space and 50 letters. The expected 39 letters show it is cut to 40
    // characters before being trimmed.
    io.InitLogRecord(rec, brlsShow, QStringLiteral(" ") + QString(50, QLatin1Char('p')));
    EXPECT_EQ(rec.SerialNo, QStringLiteral("SER-1"));
    // OPCODE2 holds the number 7 and comes back as its decimal text.
    EXPECT_EQ(rec.OpCode, QStringLiteral("7"));
    EXPECT_EQ(rec.OpName, QStringLiteral(u"佐藤"));
    EXPECT_EQ(rec.HostName, QString(58, QLatin1Char('h'))); // cut to 60, then trimmed
    EXPECT_EQ(rec.ProcName, QString(39, QLatin1Char('p')));
    resetSystemDef();
}

} // namespace
