#include "common/FbErrorText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    int code;
    int sqlCode;
    const char16_t* text;
};

// The texts the system fixes, the two codes whose text depends on the SQL code, and codes
// without a text.
const TextCase kCases[] = {
    {335544345, -901, u"（NO WAIT トランザクションのロックが衝突しています）"},
    {335544349, -803, u"（指定のコード（索引）は既に登録されています。『索引は重複値を格納できません』）"},
    {335544466, -530,
     u"（他のテーブルが参照しているか？ 又は、マスターが登録されていません。,『キーの追加・削除・変更はできません』）"},
    {335544472, -902, u"（ユーザー名とパスワードが定義されていません。）"},
    {335544665, -803, u"（同じコードが登録されています。「PRIMARY KEY またはUNIQUE KEY 制約に違反」）"},
    {335544333, -902, u"（isc 内部のソフトウェア一貫性チェック）"},
    {335544336, -913, u"（デッドロック：変更できません。）"},
    {336330766, 0, u"（データベースの上書きはできません。）"},
    {335544788, -901,
     u"（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりません。）"},
    {335544788, -902, u" "},
    {335544788, 0, u" "},
    {336330817, -902, u"（ディレクトリ名・データーベスに全角文字は使用できません。）"},
    {336330817, -901, u" "},
    {335544721, -902, u" "}, // the lost network connection has no text of its own
    {335544379, 0, u" "},    // gaps between the listed ranges
    {335544505, 0, u" "},
    {335544702, 0, u" "},
    {0, 0, u" "},
};

TEST(FbErrorText, FixedTextsAndCodesWithoutText)
{
    for (const TextCase& c : kCases)
        EXPECT_EQ(fnFbErrorText(c.code, c.sqlCode), QString::fromUtf16(c.text)) << c.code << " " << c.sqlCode;
}

// The table holds exactly the codes the system lists, each with a text in full-width
// parentheses (the two SQL-code-bound ones with their SQL code).
TEST(FbErrorText, EveryListedCodeHasAParenthesisedText)
{
    const std::pair<int, int> ranges[] = {
        {335544321, 335544378}, {335544380, 335544384}, {335544386, 335544386}, {335544388, 335544397},
        {335544403, 335544416}, {335544418, 335544421}, {335544424, 335544439}, {335544441, 335544447},
        {335544450, 335544467}, {335544469, 335544504}, {335544506, 335544701}, {335544788, 335544788},
        {336330766, 336330766}, {336330817, 336330817},
    };
    QList<int> listed;
    for (auto [first, last] : ranges)
        for (int code = first; code <= last; ++code)
            listed << code;
    ASSERT_EQ(listed.size(), 368);
    EXPECT_EQ(fnFbErrorTextCodes(), listed);

    for (int code : listed) {
        const int sqlCode = code == 335544788 ? -901 : code == 336330817 ? -902 : 0;
        const QString text = fnFbErrorText(code, sqlCode);
        EXPECT_TRUE(text.startsWith(QChar(0xFF08)) && text.endsWith(QChar(0xFF09)) && text.size() > 2) << code;
    }
}

} // namespace
