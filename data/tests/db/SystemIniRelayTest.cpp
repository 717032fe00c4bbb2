// SYSTEMINI rows, the relay-folder identities of TUSIN_ID and the master row's XSTR.
#include "SettingsFixture.h"

#include "common/RtlErrors.h"

namespace {

class SystemIniRelayTest : public SettingsDbTest {};

TEST_F(SystemIniRelayTest, InformationRowsAreInsertedUpdatedAndRead)
{
    // Info1 and InfoText start stale so the test can show that reading the missing REC 30 resets
    // them to 0 and empty while keeping Rec.
    TSystemIniRec r;
    r.Rec = 30;
    r.Info1 = 9, r.InfoText = QStringLiteral("stale");
    ASSERT_TRUE(DM->GetSysIni(r));
    EXPECT_EQ(r.Rec, 30);
    EXPECT_EQ(r.Info1, 0);
    EXPECT_EQ(r.InfoText, QString());

    TSystemIniRec w;
    w.Rec = 30;
    w.Info1 = 1, w.Info2 = 2, w.Info3 = 3, w.Info4 = 4, w.Info5 = 5, w.InfoText = QStringLiteral(u"事務所");
    // The first write inserts REC 30; the second, with the same Rec, updates that row, so only one
    // row exists and Info2 to Info4 keep 2, 3 and 4.
    ASSERT_TRUE(DM->SetSysIni(w));
    w.Info1 = 11, w.Info5 = 55, w.InfoText = QStringLiteral(u"変更");
    ASSERT_TRUE(DM->SetSysIni(w));
    // RESERVE1 to RESERVE5 hold Info1 to Info5, and SSTR holds InfoText.
    EXPECT_EQ(testkit::queryRows(
                  def(), QStringLiteral("SELECT REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM SYSTEMINI")),
              QStringList{QStringLiteral(u"30|11|2|3|4|55|変更")});
    ASSERT_TRUE(DM->GetSysIni(r));
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(r.Info1)
                  .arg(r.Info2)
                  .arg(r.Info3)
                  .arg(r.Info4)
                  .arg(r.Info5)
                  .arg(r.InfoText),
              QStringLiteral(u"11 2 3 4 55 変更"));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SystemIniRelayTest, AFailureIsReportedOrLeftToTheCallersTransaction)
{
    TSystemIniRec w;
    w.Rec = 10;
    w.InfoText = QString(4001, QLatin1Char('x')); // longer than the column

    // Outside a transaction, SetSysIni catches the failure, shows one message, writes
    // "Error=TDM.SetSysIni [" as the second access-log entry and returns false.
    EXPECT_FALSE(DM->SetSysIni(w));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(
        QStringLiteral(u"システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。")));
    EXPECT_TRUE(accessLog().at(1).startsWith(QStringLiteral("Error=TDM.SetSysIni [")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());

    // Inside the caller's transaction: raised unchanged, no message, no rollback.
    messages.clear();
    DM->IBTransactionDEF.startTransaction();
    TSystemIniRec ok;
    ok.Rec = 20;
    ok.Info1 = 1;
    // This write of REC 20 joins the caller's transaction; the transaction survives the later
    // throw, and the commit keeps RESERVE1 at 1, so the failure rolled nothing back.
    ASSERT_TRUE(DM->SetSysIni(ok));
    EXPECT_THROW(DM->SetSysIni(w), fb::Error);
    EXPECT_TRUE(messages.messages().empty());
    ASSERT_TRUE(DM->IBTransactionDEF.inTransaction());
    DM->IBTransactionDEF.commit();
    EXPECT_EQ(testkit::queryValue(def(), QStringLiteral("SELECT RESERVE1 FROM SYSTEMINI WHERE REC=20")),
              QStringLiteral("1"));
}

TEST_F(SystemIniRelayTest, RelayIdentitiesGoBothWays)
{
    connectDataSet();
    // Relay numbers 0 and 3, each written twice: the second write updates.
    DM->UpdateRelayServerInfo(0, QStringLiteral("HOLD0"), QStringLiteral("PW0"));
    DM->UpdateRelayServerInfo(3, QStringLiteral("HOLD3"), QStringLiteral("PW3"));
    DM->UpdateRelayServerInfo(0, QStringLiteral("HOLD0B"), QStringLiteral("PW0B"));
    EXPECT_EQ(testkit::queryRows(dat(), QStringLiteral("SELECT REC,HOLDER,PASWORD FROM TUSIN_ID ORDER BY REC")),
              (QStringList{QStringLiteral("0|HOLD0B|PW0B"), QStringLiteral("3|HOLD3|PW3")}));

    // Copies HOLDER and PASWORD of TUSIN_ID row 3 into slot 5 of WEB_HOLDER2 and PASWORD2.
    DM->SetRelayServerInfo(3, 5);
    EXPECT_EQ(AccInf.WEB_HOLDER2[5], QStringLiteral("HOLD3"));
    EXPECT_EQ(AccInf.PASWORD2[5], QStringLiteral("PW3"));
    // A relay number without a row empties the slot.
    DM->SetRelayServerInfo(4, 5);
    EXPECT_EQ(AccInf.WEB_HOLDER2[5], QString());

    // The slot form stores what the slot holds.
    AccInf.WEB_HOLDER2[2] = QStringLiteral("SLOT2");
    AccInf.PASWORD2[2] = QStringLiteral("PWS2");
    // The slot form writes slot 2's holder and password into REC 3; reading REC 3 into slot 0 then
    // yields "SLOT2".
    DM->UpdateRelayServerInfo(3, 2);
    DM->SetRelayServerInfo(3, 0);
    EXPECT_EQ(AccInf.WEB_HOLDER2[0], QStringLiteral("SLOT2"));

    // A slot outside 0..5 is a range error before anything changes.
    AccInf.WEB_HOLDER2[0] = QStringLiteral("keep");
    EXPECT_THROW(DM->SetRelayServerInfo(3, 6), rtl::RangeError);
    EXPECT_THROW(DM->UpdateRelayServerInfo(3, -1), rtl::RangeError);
    // Slot 0 still holding "keep" shows the range check runs before anything is read or written.
    EXPECT_EQ(AccInf.WEB_HOLDER2[0], QStringLiteral("keep"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Errors go to the caller without a message; a write rolls back what it started.
    EXPECT_THROW(DM->UpdateRelayServerInfo(7, QString(20, QLatin1Char('h')), QStringLiteral("p")), fb::Error);
    // The 20-character holder makes the write fail; the transaction the call started is gone and
    // no REC 7 row remains.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_EQ(testkit::queryValue(dat(), QStringLiteral("SELECT COUNT(*) FROM TUSIN_ID WHERE REC=7")),
              QStringLiteral("0"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SystemIniRelayTest, ADataSetWithoutRelayTableLeavesTheSlotEmpty)
{
    connectDataSet();
    // Without the table the read fails; SetRelayServerInfo still clears both fields of slot 1,
    // shows no message and leaves no transaction open.
    dat().executeImmediate(QStringLiteral("DROP TABLE TUSIN_ID"));
    AccInf.WEB_HOLDER2[1] = QStringLiteral("old");
    AccInf.PASWORD2[1] = QStringLiteral("old");
    DM->SetRelayServerInfo(1, 1);
    EXPECT_EQ(AccInf.WEB_HOLDER2[1], QString());
    EXPECT_EQ(AccInf.PASWORD2[1], QString());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SystemIniRelayTest, MasterRowExtraField)
{
    connectDataSet();
    testkit::execSql(dat(), QStringLiteral("INSERT INTO ACCDEF1(REC) VALUES(1)"));
    QString x = QStringLiteral("stale");
    // The master row REC 1 was inserted with no XSTR, so the read replaces "stale" with an empty
    // string.
    DM->GetAccInfoXStrField(x);
    EXPECT_EQ(x, QString());
    // The field is kept as NAME=value lines ending in CR LF, so the round trip gives
    // "RENDOCODE=R01\r\n".
    TDM::SetExField_Value(x, QStringLiteral("RENDOCODE"), QStringLiteral("R01"));
    DM->SetAccInfoXStrField(x);
    QString back;
    DM->GetAccInfoXStrField(back);
    EXPECT_EQ(back, QStringLiteral("RENDOCODE=R01\r\n"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

} // namespace
