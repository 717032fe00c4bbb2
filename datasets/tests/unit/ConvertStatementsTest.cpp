// The statements of the migration's switches and the pure parts of its clean-up.

#include "common/SystemDef.h"
#include "datasets/migration/ConvertDataVersion.h"
#include "datasets/migration/ConvertSwitches.h"

#include <gtest/gtest.h>

namespace {

// Data kinds 1 and 2 give 51 trigger and 169 constraint statements; kind 3 and the unknown kind -1
// give 50 and 202. Passes 0 and 1 give the same counts.
TEST(ConvertSwitchStatements, CountsFollowTheDataKind)
{
    struct Case {
        int dataType;
        qsizetype triggers;
        qsizetype keys;
    };
    for (const Case& c : {Case{1, 51, 169}, Case{2, 51, 169}, Case{3, 50, 202}, Case{-1, 50, 202}}) {
        EXPECT_EQ(convertTriggerStatements(c.dataType, 0).size(), c.triggers) << c.dataType;
        EXPECT_EQ(convertTriggerStatements(c.dataType, 1).size(), c.triggers) << c.dataType;
        EXPECT_EQ(convertConstraintStatements(c.dataType, 0).size(), c.keys) << c.dataType;
        EXPECT_EQ(convertConstraintStatements(c.dataType, 1).size(), c.keys) << c.dataType;
    }
    EXPECT_EQ(convertIndexStatements(0).size(), 13);
    // Only passes 0 and 1 produce constraint statements; pass 2 gives none.
    EXPECT_TRUE(convertConstraintStatements(1, 2).isEmpty());
}

TEST(ConvertSwitchStatements, FormsOfTheStatements)
{
    // Pass 0 gives INACTIVE statements and pass 1 ACTIVE ones, with every name in double quotes.
    EXPECT_EQ(convertIndexStatements(0).first(), QStringLiteral("ALTER INDEX \"IDX_KAKOZAN_A01\" INACTIVE"));
    EXPECT_EQ(convertIndexStatements(1).last(), QStringLiteral("ALTER INDEX \"IDX_SIWAKE2_A01\" ACTIVE"));
    EXPECT_EQ(convertTriggerStatements(1, 0).first(),
              QStringLiteral("ALTER TRIGGER \"ACCDEF1_AFTER_UPDATE\" INACTIVE"));

    // The medical list: three triggers fewer, two of its own around the branch master's.
    const QStringList medical = convertTriggerStatements(3, 1);
    // Position of a trigger's ACTIVE statement in the medical list, or -1 when it is absent.
    // Positions one apart show two triggers follow each other directly.
    const auto at = [&](const char* name) {
        return medical.indexOf(QStringLiteral("ALTER TRIGGER \"%1\" ACTIVE").arg(QLatin1String(name)));
    };
    EXPECT_EQ(at("SISETUMST_BEFORE_INSERT") + 1, at("SISETUMST_AFTER_INSERT"));
    EXPECT_EQ(at("SISETUMST_AFTER_INSERT3") + 1, at("SISETUMST_BEFORE_UPDATE"));
    EXPECT_EQ(at("KOBETU_AFTER_INSET"), -1);

    // Pass 0 drops constraints with no closing semicolon; pass 1 adds them, and each added
    // statement ends in a semicolon.
    const QStringList drops = convertConstraintStatements(1, 0);
    EXPECT_EQ(drops.first(), QStringLiteral("ALTER TABLE \"ACCDEF2\" DROP CONSTRAINT \"ACCDEF2_C01\""));
    const QStringList creates = convertConstraintStatements(1, 1);
    EXPECT_TRUE(creates.contains(QStringLiteral(
        "ALTER TABLE \"KS_BUMONHB\" ADD CONSTRAINT \"KSBUMONHB_C01\" FOREIGN KEY (\"KS_REC\") REFERENCES \"KS_SISAN\" "
        "(\"REC\") ON DELETE CASCADE;")));
    EXPECT_TRUE(creates.contains(QStringLiteral(
        "ALTER TABLE \"SWKDIC\" ADD CONSTRAINT \"SWKDIC_C05\" FOREIGN KEY (\"L_TAXCODE\") REFERENCES \"TAXMST\" "
        "(\"TAX_CODE\") ON UPDATE CASCADE;")));
    EXPECT_TRUE(creates.contains(QStringLiteral(
        "ALTER TABLE \"KAKOSIWAKE1\" ADD CONSTRAINT \"KAKOSIWAKE1_C03\" FOREIGN KEY (\"SCODE\", \"R_KCODE\", "
        "\"R_HCODE\", \"R_BCODE\") REFERENCES \"KAMOKU_SZ\" (\"SCODE\", \"KCODE\", \"HCODE\", \"BCODE\") ON UPDATE "
        "CASCADE ON DELETE NO ACTION;")));
    // Exactly ten of the added constraints end with ON UPDATE CASCADE.
    EXPECT_EQ(creates.filter(QStringLiteral("ON UPDATE CASCADE;")).size(), 10);

    // Both passes in ascending order of table name, then constraint name.
    QStringList keys;
    // Sections 1 and 3 split on double quotes are the table and constraint names; ALTER TABLE
    // "ACCDEF2" DROP CONSTRAINT "ACCDEF2_C01" gives "ACCDEF2 ACCDEF2_C01".
    for (const QString& d : convertConstraintStatements(3, 0))
        keys << d.section(QLatin1Char('"'), 1, 1) + QLatin1Char(' ') + d.section(QLatin1Char('"'), 3, 3);
    QStringList sorted = keys;
    // Compares table names first and the whole key only within one table. Sorting a copy and
    // comparing it shows the list already came in this order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(' '), 0, 0) != b.section(QLatin1Char(' '), 0, 0)
                   ? a.section(QLatin1Char(' '), 0, 0) < b.section(QLatin1Char(' '), 0, 0)
                   : a < b;
    });
    EXPECT_EQ(keys, sorted);
}

TEST(ConvertDataVersion, ColumnsAreReLaidAtTheirSplitColumn)
{
    struct Case {
        QString value;
        int width;
        QString expected;
    };
    // Thirty copies of the full-width character U+3042.
    const QString full30 = QString(30, QChar(0x3042));
    // Empty stays empty, and a short value is padded with spaces to the width. Thirty full-width
    // characters at width 22 become 11 of them, 11 spaces, then the other 19. Surrounding spaces
    // are trimmed before padding, and 26 characters at width 24 come back unchanged.
    const Case cases[] = {
        {QString(), 22, QString()},
        {QStringLiteral("0123456789"), 22, QStringLiteral("0123456789") + QString(12, QLatin1Char(' '))},
        {full30, 22, QString(11, QChar(0x3042)) + QString(11, QLatin1Char(' ')) + QString(19, QChar(0x3042))},
        {QStringLiteral("  abc  "), 24, QStringLiteral("abc") + QString(21, QLatin1Char(' '))},
        {QString(24, QLatin1Char('x')) + QStringLiteral("yz"), 24,
         QString(24, QLatin1Char('x')) + QStringLiteral("yz")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relayConvertColumn(c.value, c.width), c.expected) << c.value.toStdString();
}

TEST(ConvertDataVersion, MemoNamesTimeOperatorAndComputerAndIsCutTo100)
{
    resetSystemDef();
    SystemDef.OPCODE2 = 3;
    SystemDef.OPNAME = QStringLiteral(u"山田");
    SystemDef.PCNAME = QStringLiteral("WS01");
    const QDateTime now(QDate(2026, 4, 1), QTime(9, 5, 7));
    // Date and time as yyyy/MM/dd hh:mm:ss, then OPCODE2, OPNAME, PCNAME and a fixed word, all
    // comma-separated.
    EXPECT_EQ(convertVersionMemo(now), QStringLiteral(u"2026/04/01 09:05:07,3,山田,WS01,コンバート"));

    // A 120-character name pushes the memo past 100 characters; it is cut to exactly 100 with the
    // time and operator code kept at its start.
    SystemDef.OPNAME = QString(120, QChar(0x5C71));
    const QString memo = convertVersionMemo(now);
    EXPECT_EQ(memo.size(), 100);
    EXPECT_TRUE(memo.startsWith(QStringLiteral("2026/04/01 09:05:07,3,")));
    // Resetting again keeps these SystemDef values out of later tests.
    resetSystemDef();
}

} // namespace
