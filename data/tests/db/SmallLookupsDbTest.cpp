/*
 * Checks several small lookups of the data module against a test database: operator code and
 * password checks that fill the SystemDef fields, the server clock read through IBQACC1 only on
 * client-server connections, and per-operator saved key values kept in STYLECOLOR rows. Each test
 * inserts its rows with execDef or exec and then calls the DM method. It checks the result, then
 * checks that no transaction is left open on the DEF or DAT connection and that no message was
 * shown. styleRows reads rows back on otherDef in a transaction of its own, so reading them back
 * never runs inside DM's transactions.
 */
#include "DataSetFixture.h"

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace {

class SmallLookupsDbTest : public DataSetFixture {
protected:
    // STYLECOLOR rows of an operator and key: "colours…|SSTR" per row.
    QStringList styleRows(int opcode, const QString& key)
    {
        // The transaction is local to this helper and is committed before returning, so
        // IBTransactionDEF stays as the method under test left it.
        fb::Transaction t(&otherDef);
        fb::Query q(&otherDef, &t);
        q.setSql(
            QStringLiteral("SELECT LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,LINECOLOR5,NETCOLOR1,NETCOLOR2,SSTR "
                           "FROM STYLECOLOR WHERE OPCODE=:O AND STYLENAME=:K"));
        q.paramByName(QStringLiteral("O")).setInteger(opcode);
        q.paramByName(QStringLiteral("K")).setString(key);
        QStringList rows;
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            // Columns 0 to 6 are the seven colours, read as integers; column 7 is SSTR, so a saved
            // value with unset colours comes out as "-1,-1,-1,-1,-1,-1,-1|second".
            for (int i = 0; i < 7; ++i)
                cells << QString::number(q.field(i).asInteger());
            rows << cells.join(QLatin1Char(',')) + QLatin1Char('|') + q.field(7).asString();
        }
        q.close();
        t.commit();
        return rows;
    }
};

TEST_F(SmallLookupsDbTest, OperatorCheck)
{
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD, JIMUSHO) "
                           u"VALUES (1, 12, '佐藤', 5, '4321', 1)"));
    execDef(QStringLiteral(u"INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD, JIMUSHO) "
                           u"VALUES (1, 13, '田中', 9, 'abc', 0)"));
    // Puts every field IsOpCode writes to a value no operator row here holds, so each later check
    // proves the field was overwritten rather than left over.
    auto prime = [] {
        SystemDef.OPCODE2 = 99;
        SystemDef.OPLevel = 7;
        SystemDef.OPAccount = true;
        SystemDef.OPNAME = QStringLiteral("before");
    };

    prime();
    EXPECT_TRUE(DM->IsOpCode(10012, 0)); // group 1, operator 12, no password test
    EXPECT_EQ(SystemDef.OPCODE2, 12);
    EXPECT_EQ(SystemDef.OPLevel, 5);
    EXPECT_TRUE(SystemDef.OPAccount);
    EXPECT_EQ(SystemDef.OPNAME, QStringLiteral(u"佐藤"));

    prime();
    EXPECT_TRUE(DM->IsOpCode(10012, 4321));
    EXPECT_EQ(SystemDef.OPLevel, 5);

    prime();
    EXPECT_FALSE(DM->IsOpCode(10012, 1111)); // wrong password: the code stays, the rest is cleared
    EXPECT_EQ(SystemDef.OPCODE2, 12);
    EXPECT_EQ(SystemDef.OPLevel, 0);
    EXPECT_FALSE(SystemDef.OPAccount);
    EXPECT_EQ(SystemDef.OPNAME, QString());

    EXPECT_FALSE(DM->IsOpCode(10013, 5)); // a stored password that is no number matches nothing
    EXPECT_TRUE(DM->IsOpCode(10013, 0));
    EXPECT_EQ(SystemDef.OPLevel, 9);
    EXPECT_FALSE(SystemDef.OPAccount);
    EXPECT_FALSE(DM->IsOpCode(20012, 0)); // group 2 has no operator 12
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SmallLookupsDbTest, ServerClockOnlyForClientServer)
{
    exec(QStringLiteral("INSERT INTO ACCDEF1 (REC) VALUES (1)"));
    const QString marker = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    // GetDBServerNow would replace this text with its own query if it asked the server, so finding
    // the text unchanged shows that no query ran.
    DM->IBQACC1.setSql(marker);

    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime standAlone = DM->GetDBServerNow();
    EXPECT_GE(standAlone, before);
    EXPECT_EQ(DM->IBQACC1.sql(), marker); // asked nothing

    AppConType = bratCS;
    const QDateTime server = DM->GetDBServerNow();
    EXPECT_TRUE(DM->IBQACC1.sql().contains(QStringLiteral("CAST('NOW' AS TIMESTAMP)")));
    // The server clock and the local clock may differ by up to a second, hence the one-second
    // margin on both sides.
    EXPECT_GE(server.addSecs(1), before);
    EXPECT_LE(server, QDateTime::currentDateTime().addSecs(1));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Without a data set the local clock answers, silently.
    DM->fnAccDatDisConnected(QString(), false, false, false);
    const QDateTime local = DM->GetDBServerNow();
    EXPECT_GE(local, before);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SmallLookupsDbTest, SavedKeyValues)
{
    // With no STYLECOLOR row for the operator and key, the lookup returns an empty string rather
    // than failing.
    EXPECT_EQ(DM->ZenkaiKeyValue(10003, QStringLiteral("KEY1")), QString());

    DM->KeyValueHozon(10003, QStringLiteral("KEY1"), QStringLiteral(u"前回の値"));
    EXPECT_EQ(DM->ZenkaiKeyValue(10003, QStringLiteral("KEY1")), QStringLiteral(u"前回の値"));
    EXPECT_EQ(DM->ZenkaiKeyValue(10004, QStringLiteral("KEY1")), QString());
    // A second save under the same operator and key updates the existing row, so styleRows finds
    // exactly one row, with every colour at -1.
    DM->KeyValueHozon(10003, QStringLiteral("KEY1"), QStringLiteral("second"));
    EXPECT_EQ(styleRows(10003, QStringLiteral("KEY1")), QStringList{QStringLiteral("-1,-1,-1,-1,-1,-1,-1|second")});

    // A key that holds report colours: they are overwritten.
    execDef(QStringLiteral("INSERT INTO STYLECOLOR (OPCODE, STYLENAME, LINECOLOR1, LINECOLOR2, LINECOLOR3, LINECOLOR4, "
                           "LINECOLOR5, NETCOLOR1, NETCOLOR2) VALUES (10003, 'COLOURS', 1, 2, 3, 4, 5, 6, 7)"));
    DM->KeyValueHozon(10003, QStringLiteral("COLOURS"), QStringLiteral("x"));
    EXPECT_EQ(styleRows(10003, QStringLiteral("COLOURS")), QStringList{QStringLiteral("-1,-1,-1,-1,-1,-1,-1|x")});
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    // Failures show nothing: a value too long for the column is not saved.
    DM->KeyValueHozon(10003, QStringLiteral("KEY1"), QString(2000, QLatin1Char('a')));
    // The earlier value "second" is still there, so the failed save changed nothing and reported
    // nothing.
    EXPECT_EQ(DM->ZenkaiKeyValue(10003, QStringLiteral("KEY1")), QStringLiteral("second"));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
