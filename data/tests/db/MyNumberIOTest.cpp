// The personal-number store on embedded data sets: reading, clearing and putting back the
// settings, the log with its key collisions and merge, and the management-password prompt.
#include "MyNumberFixture.h"

namespace {

using mynumber::Fixture;

class MyNumberIOTest : public Fixture {};

const QString kPassword = QStringLiteral("pw12");
// The password and number that manage stores; the tests check that they come back unchanged.
const QString kNumber = QStringLiteral("123456789018");

TEST_F(MyNumberIOTest, ClearingReadThenPasteLeavesSettingsAndLogAsTheyWere)
{
    manage(file01(), kPassword, kNumber);
    const QStringList before = settings(file01());
    ASSERT_EQ(before.size(), 3);
    EXPECT_FALSE(before.join(QLatin1Char(' ')).contains(kNumber)); // never stored in plain form

    TMyNumberIO io;
    // The mode name matches without regard to letter case: "MyNumber_Clear" here and
    // "MYNUMBER_CLEAR" below both clear the settings.
    io.GetMyNumberInfo(QString(), file01(), QStringLiteral(u"データ選択＞データ保存"),
                       QStringLiteral("MyNumber_Clear"));
    EXPECT_EQ(io.MyNumberUseKbn(), 1);
    EXPECT_EQ(io.MyNumberPassword(), kPassword);
    EXPECT_EQ(io.MyNumber(), kNumber);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected()); // connected for the call only
    // After the read, the three settings rows give way to a single row with use set to 0, and a
    // state-3 line logs the caption passed in.
    EXPECT_EQ(settings(file01()), QStringList{QStringLiteral(u"＃USE|整数|0")});
    EXPECT_EQ(logLines(file01()),
              QStringList{QStringLiteral(u"3|データ選択＞データ保存|マイナンバー情報が削除されました。")});

    // Paste writes the values read back, which restores the three rows and removes the deletion
    // line from the log.
    io.PasteMyNumber(QString(), file01());
    EXPECT_EQ(settings(file01()), before);
    EXPECT_TRUE(logLines(file01()).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MyNumberIOTest, ConnectedDataSetIsUsedAndStaysConnected)
{
    manage(file01(), kPassword, kNumber);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    TMyNumberIO io;
    io.GetMyNumberInfo(QString(), file01(), QString(), QStringLiteral("MYNUMBER_CLEAR"));
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // With an empty caption the log line says アプリケーション instead.
    EXPECT_EQ(logLines(file01()),
              QStringList{QStringLiteral(u"3|アプリケーション|マイナンバー情報が削除されました。")});
    io.DeleteMyNumber(QString(), file01()); // the values read were in use: nothing left to take
    io.PasteMyNumber(QString(), file01());
    EXPECT_EQ(io.MyNumber(), kNumber);
    EXPECT_EQ(settings(file01()).size(), 3);
}

TEST_F(MyNumberIOTest, WithoutPersonalNumbersPasteAndDeleteDoNothing)
{
    TMyNumberIO io;
    // An empty mode name reads without clearing anything; there is nothing stored, so the use flag
    // stays 0.
    io.GetMyNumberInfo(QString(), file01(), QString(), QString());
    EXPECT_EQ(io.MyNumberUseKbn(), 0);
    EXPECT_TRUE(io.MyNumber().isEmpty());
    const QStringList after = settings(file01());
    // Someone else gives the data set numbers afterwards: neither call touches them.
    manage(file01(), kPassword, kNumber);
    const QStringList managed = settings(file01());
    io.PasteMyNumber(QString(), file01());
    io.DeleteMyNumber(QString(), file01());
    EXPECT_EQ(settings(file01()), managed);
    // Even without numbers the read leaves the use-0 row in place.
    EXPECT_TRUE(after.contains(QStringLiteral(u"＃USE|整数|0")));
}

TEST_F(MyNumberIOTest, MissingDataFileDoesNothing)
{
    TMyNumberIO io;
    // file02 was never created, and none of the calls creates it or reports anything.
    io.GetMyNumberInfo(QString(), file02(), QString(), QStringLiteral("MYNUMBER_CLEAR"));
    TMyNumberLogRec rec;
    io.InitLogRecord(rec, brlsAdd, QStringLiteral("x"));
    io.AddLog(rec, QString(), file02());
    EXPECT_EQ(io.MyNumberUseKbn(), 0);
    EXPECT_FALSE(QFileInfo::exists(file02()));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MyNumberIOTest, KeyCollisionIsRetriedWithAFreshTimeStamp)
{
    const QDateTime t0(QDate(2026, 4, 1), QTime(9, 0, 0));
    // The first AddLog takes the first t0; the second meets t0 twice and then gets t0 plus one
    // second.
    std::vector<QDateTime> stamps = {t0, t0, t0, t0.addSecs(1)};
    std::size_t next = 0;
    // std::min clamps the index at the last stamp, so any further calls keep returning t0 plus one
    // second.
    TMyNumberIO::setClock([&] { return stamps[std::min(next++, stamps.size() - 1)]; });
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    TMyNumberIO io;
    TMyNumberLogRec first, second;
    io.InitLogRecord(first, brlsShow, QStringLiteral(u"画面"));
    io.AddLog(first);
    io.InitLogRecord(second, brlsPrint, QStringLiteral(u"画面"));
    io.AddLog(second); // t0 twice more, then a second later
    EXPECT_EQ(first.Hizuke, t0);
    EXPECT_EQ(second.Hizuke, t0.addSecs(1));
    // ExecuteLog(1) lists newest first; an index past the end, as GetItem(2) here, gives a record
    // whose state is brlsNone.
    io.ExecuteLog(1);
    ASSERT_EQ(io.ItemCount(), 2);
    EXPECT_EQ(io.GetItem(0).State, brlsPrint); // newest first
    EXPECT_EQ(io.GetItem(1).Hizuke, t0);
    EXPECT_EQ(io.GetItem(2).State, brlsNone);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MyNumberIOTest, FourCollisionsAreReportedNotDroppedSilently)
{
    const QDateTime t0(QDate(2026, 4, 1), QTime(9, 0, 0));
    // A clock stuck at t0 leaves the second entry no free key: it is not written, one message
    // reports it, and the transaction is closed.
    TMyNumberIO::setClock([&] { return t0; });
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data01, false));
    TMyNumberIO io;
    TMyNumberLogRec first, second;
    io.InitLogRecord(first, brlsShow, QStringLiteral(u"画面"));
    io.AddLog(first);
    io.InitLogRecord(second, brlsPrint, QStringLiteral(u"画面"));
    io.AddLog(second);
    EXPECT_EQ(logLines(file01()).size(), 1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages().front().text.startsWith(QStringLiteral(u"管理ログリストの追加に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(MyNumberIOTest, MergeAddsMissingLinesOnlyForTheSameCompany)
{
    testdb::createDataSet(file02());
    manage(file01(), kPassword, kNumber, QStringLiteral(u"株式会社テスト"));
    // Both data sets are given the same company name, which the merge requires.
    manage(file02(), kPassword, kNumber, QStringLiteral(u"株式会社テスト"));
    dsfiles::execute(file01(),
                     {QStringLiteral("INSERT INTO MYNUMBER_LOG (FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,"
                                     "FCOMMENT) VALUES ('2026-01-05 10:00:00','S','1','a','h',1,'p','c1')"),
                      QStringLiteral("INSERT INTO MYNUMBER_LOG (FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,"
                                     "FCOMMENT) VALUES ('2026-01-06 10:00:00','S','1','a','h',4,'p','c2')")});
    dsfiles::execute(file02(),
                     {QStringLiteral("INSERT INTO MYNUMBER_LOG (FHIZUKE,FSERIAL,FOPCODE,FOPNAME,FHOST,FSTATE,FPROCNAME,"
                                     "FCOMMENT) VALUES ('2026-01-05 10:00:00','S','1','a','h',1,'p','c1')")});
    TMyNumberIO io;
    // Read by file, the log comes oldest first, the other way round from ExecuteLog(1).
    io.ExecuteLog(QString(), file01());
    ASSERT_EQ(io.ItemCount(), 2);
    EXPECT_EQ(io.GetItem(0).Comment, QStringLiteral("c1")); // oldest first
    io.MergeLog(QString(), file02());
    // Only the c2 line, missing from file02, is added; the c1 line is not written twice.
    EXPECT_EQ(logLines(file02()), (QStringList{QStringLiteral("1|p|c1"), QStringLiteral("4|p|c2")}));

    // Another company's data set keeps only its own log.
    dsfiles::execute(file02(), {QStringLiteral("DELETE FROM MYNUMBER_LOG WHERE FSTATE=4"),
                                QStringLiteral(u"UPDATE ACCDEF1 SET SHOUGOU='別会社' WHERE REC=1")});
    ASSERT_EQ(logLines(file02()), QStringList{QStringLiteral("1|p|c1")});
    io.MergeLog(QString(), file02());
    EXPECT_EQ(logLines(file02()), QStringList{QStringLiteral("1|p|c1")});

    ASSERT_TRUE(DM->fnAccDatConnected(QString(), data02, false));
    // ClearLog acts on the connected data set, data02, and empties both the loaded items and its
    // table.
    io.ClearLog();
    EXPECT_EQ(io.ItemCount(), 0);
    EXPECT_TRUE(logLines(file02()).isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(MyNumberIOTest, ManagementPasswordPrompt)
{
    const QString first = QStringLiteral(u"マイナンバー管理パスワードを入力して下さい。");
    const QString again = QStringLiteral(u"正しいパスワードを入力して下さい。");
    struct Case {
        const char* name;
        bool admin;
        QString stored;
        std::deque<QString> answers;
        bool expected;
        QStringList captions;
    };
    // Answers are given in order and "<cancel>" stands for a cancelled prompt; in "three wrong
    // tries" the right password comes fourth and is never asked for.
    const Case cases[] = {
        {"no administrator: no dialog", false, kPassword, {}, true, {}},
        {"no stored password: refused without a dialog", true, QString(), {QStringLiteral("x")}, false, {}},
        {"right at once, spaces trimmed", true, kPassword, {QStringLiteral(u"　pw12 ")}, true, {first}},
        {"right at the third try", true, kPassword, {"a", "b", kPassword}, true, {first, again, again}},
        {"three wrong tries", true, kPassword, {"a", "b", "c", kPassword}, false, {first, again, again}},
        {"cancelled", true, kPassword, {"a", "<cancel>"}, false, {first, again}},
        {"letter case matters", true, kPassword, {"PW12", "<cancel>"}, false, {first, again}},
    };
    for (const Case& c : cases) {
        // The administrator flag decides whether any prompt is shown at all.
        SystemDef.OPMyNumberAdm = c.admin;
        promptAnswers = c.answers;
        // Both the answers and the captions are reset for each case, so no case sees another's
        // prompts.
        promptCaptions.clear();
        EXPECT_EQ(confirmMyNumberPassword(c.stored), c.expected) << c.name;
        EXPECT_EQ(promptCaptions, c.captions) << c.name;
    }
}

} // namespace
