// The pure parts of the settings, rights and master lists: extra-field texts, branch
// extra values, the data-kind gate, the rights shortcut, record ids and display lines.
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/GamenKeyValue.h"
#include "data/LoginUserList.h"
#include "data/MasterListLines.h"
#include "data/UserList.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class SettingsRightsUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests read and write the global process values, SystemDef, AccInf and DM, so each
        // test starts from reset values.
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetDataModule();
    }
    void TearDown() override
    {
        // DM, which the tests use after resetDataModule, is deleted and set to null so no test
        // sees one left over.
        delete DM;
        DM = nullptr;
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
    }
    // Records the messages the code would show, so a test can count them and read their kind and
    // text.
    testkit::ScriptedMessages messages;
};

TEST(ExFields, GetSetDelete)
{
    // The name is compared without regard to case; a line without "=" has no name.
    const QString text = QStringLiteral("A=1\r\nB=2\r\nnoname\r\nb=3");
    // The first line whose name matches wins: "b" finds B=2, not the later b=3.
    EXPECT_EQ(TDM::GetExField_Value(text, QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(TDM::GetExField_Value(text, QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(TDM::GetExField_Value(text, QStringLiteral("noname")), QString());
    EXPECT_EQ(TDM::GetExField_Value(text, QStringLiteral("C")), QString());
    // Only the first "=" splits the name from the value, so the value may hold further "=" signs.
    EXPECT_EQ(TDM::GetExField_Value(QStringLiteral("K=x=y"), QStringLiteral("k")), QStringLiteral("x=y"));

    struct Case {
        const char* before;
        const char* key;
        const char* value; // nullptr: delete the key
        const char* after;
    };
    // Every result ends each line with CRLF, even where the input used a lone LF or CR or left the
    // last line open. Empty lines are kept when another line is deleted.
    const Case cases[] = {
        // The key moves to the end, in the letter case given.
        {"A=1\r\nB=2", "a", "3", "B=2\r\na=3\r\n"},
        {"", "COLOR", "255", "COLOR=255\r\n"},
        {"A=1\nB=2\rC=3\r\n", "B", "", "A=1\r\nC=3\r\nB=\r\n"},
        // Only the first line of a name is replaced.
        {"A=1\r\nA=2\r\n", "A", "9", "A=2\r\nA=9\r\n"},
        // A missing key: the text comes back with every line ended.
        {"A=1\r\nB=2", "Z", nullptr, "A=1\r\nB=2\r\n"},
        {"A=1\r\n\r\nB=2\r\n", "a", nullptr, "\r\nB=2\r\n"},
        {"", "Z", nullptr, ""},
    };
    for (const Case& c : cases) {
        QString t = QString::fromUtf8(c.before);
        // A null value picks DeleteExField_Key, so setting an empty string is a separate case, as
        // "B=" shows.
        if (c.value)
            TDM::SetExField_Value(t, QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        else
            TDM::DeleteExField_Key(t, QString::fromUtf8(c.key));
        EXPECT_EQ(t, QString::fromUtf8(c.after)) << c.before << " / " << c.key;
    }
}

TEST(ExFields, BranchExtraValues)
{
    const QString xstr = QStringLiteral("color=255\r\nRENDOCODE=R-01\r\n");
    // COLOR comes back as a number and other keys as text, both found without regard to case. A
    // missing key gives an empty string, not an invalid QVariant.
    EXPECT_EQ(TDM::GetSitenExInfoValue(xstr, QStringLiteral("Color")), QVariant(255));
    EXPECT_EQ(TDM::GetSitenExInfoValue(xstr, QStringLiteral("rendocode")), QVariant(QStringLiteral("R-01")));
    EXPECT_EQ(TDM::GetSitenExInfoValue(xstr, QStringLiteral("KIKANCODE")), QVariant(QString()));
    // A colour that is missing, 0, negative or no number is the default branch colour.
    for (const char* x : {"", "COLOR=0", "COLOR=-5", "COLOR=blue"})
        EXPECT_EQ(TDM::GetSitenExInfoValue(QString::fromUtf8(x), QStringLiteral("COLOR")), QVariant(0xFFAF80)) << x;
}

TEST_F(SettingsRightsUnitTest, DataKindGateByProgramVersion)
{
    struct Case {
        int major, dataType, codeType;
        bool ok;
    };
    const Case cases[] = {
        {6, 1, 1, true},  {6, 1, 2, false}, {6, 3, 1, true},  {6, 2, 4, true}, {6, 2, 5, false},
        {6, 4, 1, false}, {12, 2, 4, true}, {5, 2, 4, false}, {5, 2, 3, true}, {3, 1, 1, true},
        {3, 3, 2, false}, {4, 5, 1, false}, {2, 9, 9, true},  {0, 4, 7, true},
    };
    // Majors 2 and 0 accept even data types 9 and 4 here. At major 5, code type 4 of data type 2
    // is refused, while majors 6 and 12 accept it.
    for (const Case& c : cases) {
        SystemDef.AppVerMajor = c.major;
        EXPECT_EQ(DM->IsConnectDataType(c.dataType, c.codeType, false), c.ok)
            << c.major << " " << c.dataType << " " << c.codeType;
    }
    // With the last argument false no message is shown, even for refused kinds.
    EXPECT_TRUE(messages.messages().empty());

    SystemDef.AppVerMajor = 5;
    // The same refused kind with true shows exactly one warning.
    EXPECT_FALSE(DM->IsConnectDataType(2, 4, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral(u"お使いのプログラムバージョンでは、このデータを処理することが出来ません。"));
}

TEST_F(SettingsRightsUnitTest, UnrestrictedOperators)
{
    // Any one of OPLevel 9, OPAccount or DataSeigenNasi 1 lifts the restriction. DataSeigenNasi 2
    // does not, and neither do the reset values.
    EXPECT_FALSE(DM->IsDataAccessSeigenNasi());
    SystemDef.OPLevel = 9;
    EXPECT_TRUE(DM->IsDataAccessSeigenNasi());
    SystemDef.OPLevel = 8;
    SystemDef.OPAccount = true;
    EXPECT_TRUE(DM->IsDataAccessSeigenNasi());
    SystemDef.OPAccount = false;
    SystemDef.DataSeigenNasi = 1;
    EXPECT_TRUE(DM->IsDataAccessSeigenNasi());
    SystemDef.DataSeigenNasi = 2;
    EXPECT_FALSE(DM->IsDataAccessSeigenNasi());
}

TEST_F(SettingsRightsUnitTest, RecordIdsOfSavedScreenValues)
{
    TGamenKeyValue values;
    // The id is upper-cased behind the prefix 020-. Leading spaces are kept and trailing ones
    // dropped.
    EXPECT_EQ(values.RecordID(QStringLiteral("SyoriForm")), QStringLiteral("020-SYORIFORM"));
    EXPECT_EQ(values.RecordID(QStringLiteral("  frm ")), QStringLiteral("020-  FRM"));
    // 36 characters of the id fit after the prefix; what follows is cut.
    const QString id36 = QString(36, QLatin1Char('a'));
    EXPECT_EQ(values.RecordID(id36 + QStringLiteral("xyz")), QStringLiteral("020-") + id36.toUpper());
    // A surrogate pair counts as one character and is never split.
    const QString pair = QString::fromUtf16(u"\U00020BB7");
    const QString id = QString(35, QLatin1Char('b')) + pair + QStringLiteral("c");
    // 35 letters and the pair make 36 characters, so "c" is cut. Upper-casing leaves the pair as
    // it is.
    EXPECT_EQ(values.RecordID(id), QStringLiteral("020-") + QString(35, QLatin1Char('B')) + pair);
}

TEST(OperatorNumbers, FullNumberIsChecked)
{
    // The full number is the group times 10000 plus the code: 2 and 15 give 20015.
    EXPECT_EQ(fnOperatorNumber(2, 15), 20015);
    EXPECT_EQ(fnOperatorNumber(10000, 9999), 100009999);
    // 300000 times 10000 plus 1 is 3000000001, past 2147483647, the largest signed 32-bit value,
    // so rtl::OverflowError is raised.
    EXPECT_THROW(fnOperatorNumber(300000, 1), rtl::OverflowError);
}

TEST_F(SettingsRightsUnitTest, ListsOutOfRangeAndAbstractReading)
{
    TUserList users;
    // An empty list answers every index or code with an empty text, 0 or -1, and GetUserInfo
    // returns an empty record instead of failing.
    EXPECT_EQ(users.Item(0), QString());
    EXPECT_EQ(users.ItemCode(-1), 0);
    EXPECT_EQ(users.ItemOpCode(5), 0);
    EXPECT_EQ(users.ItemName(0), QString());
    EXPECT_EQ(users.GetListIndex(10), -1);
    TUserListRec rec = users.GetUserInfo(10);
    EXPECT_EQ(rec.CODE, 0);
    EXPECT_TRUE(rec.UseSiten.isEmpty());

    // The base class of the logged-on operators has no reading of its own.
    TLoginUserListOnDef logged;
    // Called through the base reference, Execute and SetTransaction throw std::logic_error, while
    // the item getters still answer with empty values.
    TLoginUserList& base = logged;
    EXPECT_THROW(base.Execute(), std::logic_error);
    EXPECT_THROW(base.SetTransaction(), std::logic_error);
    EXPECT_EQ(logged.ItemCode(0), 0);
    EXPECT_EQ(logged.ItemStrings(), QString());
}

TEST(MasterListLines, FilterComboAndItemStrings)
{
    // Each item is put in double quotes, and the items are joined by tabs.
    EXPECT_EQ(masterlist::filterComboLine({QStringLiteral("(G1)"), QStringLiteral("G1"), QStringLiteral("x")}),
              QStringLiteral("\"(G1)\"\t\"G1\"\t\"x\""));
    EXPECT_EQ(masterlist::quotesToApostrophes(QStringLiteral("a\"b\"")), QStringLiteral("a'b'"));
    // itemStrings ends every item with CRLF and gives an empty string for no items.
    EXPECT_EQ(masterlist::itemStrings({QStringLiteral("1:a"), QStringLiteral("2:b")}),
              QStringLiteral("1:a\r\n2:b\r\n"));
    EXPECT_EQ(masterlist::itemStrings({}), QString());
}

} // namespace
