/*
 * Tests how the fixture's writer checks and writes entries. TestSiwake checks the period, audit
 * and approval locks, individual cost codes, branch, accounts, tax codes and amount. It answers a
 * number and a message worded for update or for input, and on success completes the entry from the
 * masters. PutSiwake stores the entry and, on a rewrite, keeps the old rows with DELFLG 2. Lock
 * conflicts go through the message sink, where the operator retries or gives up. After
 * setTransStart(true), each call ends its transaction and clears the request, even on refusal or
 * failure.
 */
#include "JournalFixture.h"

#include "common/RtlDateTime.h"
#include "platform/MessageSink.h"

#include <functional>

namespace {

using SiwakeValidation = JournalFixture;
using SiwakeWriting = JournalFixture;

// One refusal case: change breaks one rule, code is the number TestSiwake answers, and kousin and
// input are the messages under wtKousin and wtInput.
struct Refusal {
    const char* name;
    std::function<void(TSWKREC&)> change;
    int code;
    QString kousin, input;
};

} // namespace

TEST_F(SiwakeValidation, EachCheckRefusesWithItsNumberAndTheWordingOfTheWriteType)
{
    // Each case changes one thing, in the fixture's valid entry or in AccInf and SystemDef, which
    // are reset for each run.
    const Refusal cases[] = {
        {"after the year end", [](TSWKREC& r) { r.HIZUKE = QDate(2025, 4, 1); }, 1,
         QStringLiteral(u"日付が会計期間外または、決算区分の設定が不正です。"),
         QStringLiteral(u"日付が会計期間外または、決算区分の指定が不正です。")},
        {"before the start date",
         [](TSWKREC& r) {
             // The start date lies inside the year, so an entry dated just before it is refused
             // although it is after KISHU.
             AccInf.KAISI = QDate(2024, 5, 1);
             r.HIZUKE = QDate(2024, 4, 30);
         },
         1, QStringLiteral(u"日付が会計期間外または、決算区分の設定が不正です。"),
         QStringLiteral(u"日付が会計期間外または、決算区分の指定が不正です。")},
        {"audited entry",
         [](TSWKREC& r) {
             // Under the audit lock, a level 5 operator is refused an entry that has a creation
             // time. Level 9 passes in the accepted cases below.
             AccInf.KANSA_LOCK = 1;
             SystemDef.OPLevel = 5;
             r.CTIME = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
         },
         2, QStringLiteral(u"監査済みの仕訳が設定されました。"), QStringLiteral(u"監査済みの仕訳は訂正できません。")},
        {"audited date",
         [](TSWKREC&) {
             // Audit dates of 2024-06-30 take in the fixture entry's own date.
             AccInf.KANSA_LOCK = 1;
             AccInf.KANSA_DATE = QDate(2024, 6, 30);
             AccInf.KANSA_FIXDATE = QDate(2024, 6, 30);
         },
         3, QStringLiteral(u"日付に監査済みの日付が設定されました。"),
         QStringLiteral(u"監査済みの日付は入力できません。")},
        {"approved", [](TSWKREC& r) { r.SYOUNIN_HIZUKE = QDate(2024, 6, 1); }, 40,
         QStringLiteral(u"承認済みの仕訳が設定されました。"), QStringLiteral(u"承認済みの仕訳は訂正できません。")},
        {"individual cost code",
         [](TSWKREC& r) {
             // brkbLen3 pads code 7 to three digits, and the alias opens both messages.
             AccInf.KobetuGenka_Use = 1;
             AccInf.KobetuGenkaLenMode = brkbLen3;
             AccInf.KobetuGenkaAlias = QStringLiteral(u"工事");
             r.SNUM = 7; // looked up as 007, which the list does not hold
         },
         4, QStringLiteral(u"工事コードの設定が不正です。"), QStringLiteral(u"工事コードが見つかりません。")},
        {"blank branch",
         [](TSWKREC& r) {
             AccInf.SITEN_KANRI = 1;
             // A single space counts as a blank branch code.
             r.SCODE = QStringLiteral(" ");
         },
         5, QStringLiteral(u"本・支店コードが不正です。"),
         QStringLiteral(u"本・支店コードが不正です。データを選択し直してください。")},
        {"blank facility",
         [](TSWKREC& r) {
             AccInf.SITEN_KANRI = 1;
             // Data type 3 makes the messages speak of a facility, and an empty code is refused
             // too.
             AccInf.DATATYPE = 3;
             r.SCODE = QString();
         },
         5, QStringLiteral(u"施設コードが不正です。"),
         QStringLiteral(u"施設コードが不正です。データを選択し直してください。")},
        {"debit account", [](TSWKREC& r) { r.LK.KCODE = QStringLiteral("999"); }, 11,
         QStringLiteral(u"借方の科目コードの設定が不正です。"), QStringLiteral(u"借方の科目コードが見つかりません。")},
        {"debit sub-account", [](TSWKREC& r) { r.LK.KCODE = QStringLiteral("200"); }, 11,
         QStringLiteral(u"借方の補助コードの設定が不正です。"),
         QStringLiteral(u"借方の補助コードを入力してください。")},
        {"debit department", [](TSWKREC& r) { r.LK.KCODE = QStringLiteral("300"); }, 11,
         QStringLiteral(u"借方の部門コードの設定が不正です。"), QStringLiteral(u"借方の部門コードが見つかりません。")},
        {"debit department of another branch",
         [](TSWKREC& r) {
             // Account 100 has no department 10, and the refusal names the account code, not the
             // department.
             r.LK.KCODE = QStringLiteral("100");
             r.LK.BCODE = QStringLiteral("10");
         },
         11, QStringLiteral(u"借方の科目コードの設定が不正です。"),
         QStringLiteral(u"借方の科目コードが見つかりません。")},
        {"debit tax code", [](TSWKREC& r) { r.LK.TAXCODE = 999; }, 12,
         QStringLiteral(u"借方の消費税コードの設定が不正です。"),
         QStringLiteral(u"借方の消費税コードを確認してください。")},
        {"credit account", [](TSWKREC& r) { r.RK.KCODE = QStringLiteral("900"); }, 21,
         QStringLiteral(u"貸方の科目コードの設定が不正です。"), QStringLiteral(u"貸方の科目コードが見つかりません。")},
        {"credit sub-account", [](TSWKREC& r) { r.RK.KCODE = QStringLiteral("400"); }, 21,
         QStringLiteral(u"貸方の補助コードの設定が不正です。"),
         QStringLiteral(u"貸方の補助コードを入力してください。")},
        {"credit tax code", [](TSWKREC& r) { r.RK.TAXCODE = 0; }, 22,
         QStringLiteral(u"貸方の消費税コードの設定が不正です。"),
         QStringLiteral(u"貸方の消費税コードを確認してください。")},
        {"different rates",
         [](TSWKREC& r) {
             // Different rates and rate kinds on the two sides are refused with code 41.
             r.LK.RIT = Currency::fromUnits(10);
             r.LK.ZEIRITUKBN = 0;
             r.RK.RIT = Currency::fromUnits(8);
             r.RK.ZEIRITUKBN = 4;
         },
         41, QStringLiteral(u"借方と貸方の消費税率が違います。"), QStringLiteral(u"借方と貸方の消費税率が違います。")},
        {"half a yen", [](TSWKREC& r) { r.KINGAKU = Currency::fromRaw(5000); }, 31,
         QStringLiteral(u"金額の設定が不正です。（０円 または null）"), QStringLiteral(u"金額を入力してください。")},
        {"zero", [](TSWKREC& r) { r.KINGAKU = Currency(); }, 31,
         QStringLiteral(u"金額の設定が不正です。（０円 または null）"), QStringLiteral(u"金額を入力してください。")},
        {"negative", [](TSWKREC& r) { r.KINGAKU = Currency::fromUnits(-100); }, 31,
         QStringLiteral(u"金額にマイナス値が設定されました。"), QStringLiteral(u"マイナス金額は入力できません。")},
        {"eleven digits", [](TSWKREC& r) { r.KINGAKU = Currency::fromUnits(10000000000LL); }, 31,
         QStringLiteral(u"金額の設定が不正です。（桁数オーバー）"), QStringLiteral(u"金額桁数がオーバーしています。")},
    };
    // Each case runs under both write types, with AccInf and the operator reset before the change.
    for (const Refusal& c : cases) {
        for (TWriteType type : {wtKousin, wtInput}) {
            SCOPED_TRACE(c.name);
            resetAccInf();
            AccInf.KISHU = QDate(2024, 4, 1);
            AccInf.KAISI = QDate(2024, 4, 1);
            AccInf.KIMATU = QDate(2025, 3, 31);
            AccInf.SIME = 99;
            AccInf.DataVerMajor = 12;
            SystemDef.OPLevel = 0;
            SystemDef.OPAccount = false;
            writer.setWriteType(type);
            // The cost code list is loaded before the change unless a case turns the list on, and
            // after it when one does, so GetKobetuGenkaList sees the flag the case set.
            if (AccInf.KobetuGenka_Use == 0) {
                writer.setTransStart(true);
                writer.GetKobetuGenkaList();
            }
            TSWKREC r = entry();
            c.change(r);
            if (AccInf.KobetuGenka_Use == 1) {
                writer.setTransStart(true);
                ASSERT_TRUE(writer.GetKobetuGenkaList());
            }
            // no starts at -1, so a refusal has to set it.
            int no = -1;
            QString msg;
            writer.setTransStart(true);
            EXPECT_FALSE(writer.TestSiwake(r, no, msg));
            EXPECT_EQ(no, c.code);
            EXPECT_EQ(msg, type == wtKousin ? c.kousin : c.input);
            EXPECT_FALSE(writer.TransStart());
            EXPECT_FALSE(tr.inTransaction()); // committed even after a refusal
        }
    }
}

TEST_F(SiwakeValidation, AcceptedEntriesAreCompletedFromTheMasters)
{
    // check inspects the entry that TestSiwake completed.
    struct Accepted {
        const char* name;
        std::function<void(TSWKREC&)> change;
        std::function<void(const TSWKREC&)> check;
    };
    const Accepted cases[] = {
        {"plain entry", [](TSWKREC&) {},
         [](const TSWKREC& r) {
             // The month number, the account's group, name and fund codes are filled in, and an
             // absent sub-account becomes a single space.
             EXPECT_EQ(r.MNUM, 2);
             EXPECT_EQ(r.LK.KGROUP, QStringLiteral("5100"));
             EXPECT_EQ(r.LK.KNAME, QStringLiteral(u"仕入"));
             EXPECT_EQ(r.LK.SIKIN, 11); // the debit fund code
             EXPECT_EQ(r.RK.SIKIN, 22); // the credit fund code
             EXPECT_EQ(r.LK.HCODE, QStringLiteral(" "));
         }},
        {"closing entry on the year end",
         [](TSWKREC& r) {
             // A closing entry (KESSAN 1) on the year end gets month 16, not 12, the month of
             // March in an April year.
             r.KESSAN = 1;
             r.HIZUKE = AccInf.KIMATU;
         },
         [](const TSWKREC& r) { EXPECT_EQ(r.MNUM, 16); }},
        {"audited entry for level 9",
         [](TSWKREC& r) {
             AccInf.KANSA_LOCK = 1;
             SystemDef.OPLevel = 9;
             r.CTIME = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
         },
         [](const TSWKREC&) {}},
        {"audited entry without the lock",
         [](TSWKREC& r) {
             // Without KANSA_LOCK, the same level 5 change is accepted.
             SystemDef.OPLevel = 5;
             r.CTIME = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
         },
         [](const TSWKREC&) {}},
        {"individual cost code 7 of length 4 with the data set's word",
         [](TSWKREC& r) {
             // brkbLen4 looks the code up as 0007, which the list holds, so SNUM stays 7.
             AccInf.KobetuGenka_Use = 1;
             AccInf.KobetuGenkaLenMode = brkbLen4;
             r.SNUM = 7;
         },
         [](const TSWKREC& r) { EXPECT_EQ(r.SNUM, 7); }},
        {"sub-account and department given",
         [](TSWKREC& r) {
             r.LK.KCODE = QStringLiteral("200");
             r.LK.HCODE = QStringLiteral("01");
             r.RK.KCODE = QStringLiteral("300");
             r.RK.BCODE = QStringLiteral("10");
         },
         [](const TSWKREC& r) {
             EXPECT_EQ(r.LK.HNAME, QStringLiteral("SUB01"));
             EXPECT_EQ(r.RK.BNAME, QStringLiteral("DEPT10"));
         }},
        {"largest amount", [](TSWKREC& r) { r.KINGAKU = Currency::fromUnits(9999999999LL); }, [](const TSWKREC&) {}},
        {"texts lose tabs and line breaks",
         [](TSWKREC& r) {
             // Tabs and line breaks are removed, not replaced, so the pieces run together.
             r.TEKTEXT = QStringLiteral("a\tb\r\nc");
             r.TORTEXT = QStringLiteral("x\ny");
         },
         [](const TSWKREC& r) {
             EXPECT_EQ(r.TEKTEXT, QStringLiteral("abc"));
             EXPECT_EQ(r.TORTEXT, QStringLiteral("xy"));
         }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        resetAccInf();
        AccInf.KISHU = QDate(2024, 4, 1);
        AccInf.KAISI = QDate(2024, 4, 1);
        AccInf.KIMATU = QDate(2025, 3, 31);
        AccInf.SIME = 99;
        AccInf.DataVerMajor = 12;
        SystemDef.OPLevel = 0;
        TSWKREC r = entry();
        c.change(r);
        // The list is reloaded for each case, because cases change KobetuGenka_Use.
        writer.setTransStart(true);
        writer.GetKobetuGenkaList();
        int no = -1;
        QString msg;
        writer.setTransStart(true);
        EXPECT_TRUE(writer.TestSiwake(r, no, msg)) << no << " " << msg.toStdString();
        EXPECT_EQ(no, 0);
        c.check(r);
    }
}

TEST_F(SiwakeValidation, TaxRulesRefuseWithTheirOwnMessages)
{
    // A specified-purchase code with the 3 % rate kind: the debit side refuses with 16, the
    // credit side with 26, each with the rule's reason.
    for (bool debit : {true, false}) {
        TSWKREC r = entry();
        r.OLDRATE = 1;
        (debit ? r.LK : r.RK).TAXCODE = 551;
        int no = 0;
        QString msg;
        writer.setTransStart(true);
        EXPECT_FALSE(writer.TestSiwake(r, no, msg));
        EXPECT_EQ(no, debit ? 16 : 26);
        EXPECT_TRUE(msg.contains(QStringLiteral("3%"))) << msg.toStdString();
    }
}

TEST_F(SiwakeValidation, AStoredEntryKeepsItsOwnNamesUnlessItsCodesChange)
{
    TSWKREC r = entry();
    int no = 0;
    QString msg;
    writer.setTransStart(true);
    // Checking and storing first gives r a REC, so later checks compare against the stored row.
    ASSERT_TRUE(writer.TestSiwake(r, no, msg));
    writer.setTransStart(true);
    ASSERT_GT(writer.PutSiwake(r), 0);
    // A name that differs from the stored row is replaced by the master's name.
    r.LK.KNAME = QStringLiteral(u"仕入（手入力）");
    writer.setTransStart(true);
    ASSERT_TRUE(writer.TestSiwake(r, no, msg));
    EXPECT_EQ(r.LK.KNAME, QStringLiteral(u"仕入")); // differs from the stored name: the master's
    // Once the stored row holds the edited name and the codes are unchanged, the check keeps that
    // name.
    exec(QStringLiteral(u"UPDATE SIWAKE SET KNAME = '仕入（手入力）' WHERE REC = %1").arg(r.REC));
    r.LK.KNAME = QStringLiteral(u"仕入（手入力）");
    writer.setTransStart(true);
    ASSERT_TRUE(writer.TestSiwake(r, no, msg));
    EXPECT_EQ(r.LK.KNAME, QStringLiteral(u"仕入（手入力）")); // as stored: kept
    r.LK.KCODE = QStringLiteral("100");
    writer.setTransStart(true);
    ASSERT_TRUE(writer.TestSiwake(r, no, msg));
    EXPECT_EQ(r.LK.KNAME, QStringLiteral(u"現金")); // another account: the master's
}

TEST_F(SiwakeValidation, ChecksThatAreOffAreSkipped)
{
    TSWKREC r = entry();
    r.LK.KCODE = QStringLiteral("999");
    r.KINGAKU = Currency();
    r.SYOUNIN_HIZUKE = QDate(2024, 6, 1);
    // With the account, amount and approval checks off, an unknown account, a zero amount and an
    // approval date all pass.
    TSiwakeTestItem items;
    items.Kamoku = false;
    items.Kingaku = false;
    items.Syounin = false;
    writer.setSiwakeTestItem(items);
    int no = -1;
    QString msg;
    // Without setTransStart, the check runs in tr and leaves it open.
    tr.startTransaction();
    EXPECT_TRUE(writer.TestSiwake(r, no, msg)) << msg.toStdString();
    EXPECT_TRUE(tr.inTransaction()); // the caller's own transaction stays open
}

TEST_F(SiwakeWriting, ANewEntryIsWrittenAndReadBack)
{
    TSWKREC r = entry();
    r.DNUM = 5;
    r.LINKKUB = 12;
    r.LINKREC = 3;
    r.COMMENT = QStringLiteral(u"メモ");
    int no = 0;
    QString msg;
    writer.setTransStart(true);
    ASSERT_TRUE(writer.TestSiwake(r, no, msg)) << msg.toStdString();
    // before is one second early, so the RTIME stamped during the write compares at or after it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    writer.setTransStart(true);
    // PutSiwake answers the new REC and fills REC, SWKNO (equal to SWKREC), SITREC and RTIME into
    // r.
    const int rec = writer.PutSiwake(r);
    EXPECT_GT(rec, 0);
    EXPECT_EQ(r.REC, rec);
    EXPECT_EQ(r.SWKNO, r.SWKREC);
    EXPECT_GT(r.SITREC, 0);
    EXPECT_GE(r.RTIME, before);
    EXPECT_FALSE(writer.TransStart());
    EXPECT_FALSE(tr.inTransaction());

    const QStringList rows = testkit::queryRows(
        db, QStringLiteral("SELECT USERCODE, R_USERCODE, KINGAKU, MNUM, DNUM, LINKKUB, LINKREC, KNAME, COMMENT, OPCODE "
                           "FROM SIWAKE_VIEW WHERE TAISHAKU = 1"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("500|100|1000")));
    EXPECT_TRUE(rows.first().endsWith(QStringLiteral(u"|2|5|12|3|仕入|メモ|10003"))) << rows.first().toStdString();

    writer.setTransStart(true);
    // The next group number is one above the highest DNUM: 5 + 1 = 6. The next voucher number for
    // link kind 12 is 3 + 1 = 4, and for unused kind 13 it is 1.
    EXPECT_EQ(writer.GetNextGroupNumber(), 6);
    writer.setTransStart(true);
    EXPECT_EQ(writer.GetNextDenpyouNumber(12), 4);
    writer.setTransStart(true);
    EXPECT_EQ(writer.GetNextDenpyouNumber(13), 1);
    EXPECT_FALSE(tr.inTransaction());

    TSWKREC back;
    writer.setTransStart(true);
    writer.GetSiwake(back, rec, 0);
    EXPECT_EQ(back.LK.KCODE, QStringLiteral("500")); // the user code, not K500
    EXPECT_EQ(back.RK.KCODE, QStringLiteral("100"));
    EXPECT_EQ(back.KINGAKU, Currency::fromUnits(1000));
    EXPECT_EQ(back.SWKREC, r.SWKREC);
    EXPECT_EQ(back.COMMENT, QStringLiteral(u"メモ"));
}

TEST_F(SiwakeWriting, NumbersOfAnEmptyJournalStartAtOne)
{
    // On an empty journal both numbers start at 1.
    EXPECT_EQ(writer.GetNextGroupNumber(), 1);
    EXPECT_TRUE(tr.inTransaction()); // started whatever TransStart says, and kept
    EXPECT_EQ(writer.GetNextDenpyouNumber(14), 1);
}

TEST_F(SiwakeWriting, OldDataSetsAnswerNoBranchRecordNumber)
{
    // Data version 6.0 stores no branch record number, so SITREC stays 0.
    AccInf.DataVerMajor = 6;
    AccInf.DataVerMinor = 0;
    TSWKREC r = entry();
    writer.setTransStart(true);
    EXPECT_GT(writer.PutSiwake(r), 0);
    EXPECT_EQ(r.SITREC, 0);
}

TEST_F(SiwakeWriting, UpdatingAGoneEntryAnswersMinusOneAndKeepsTheRecord)
{
    TSWKREC r = entry();
    // REC and SWKREC 999 name no stored entry, so the update answers -1, leaves r.REC unchanged
    // and still ends its transaction.
    r.REC = 999;
    r.SWKREC = 999;
    writer.setTransStart(true);
    EXPECT_EQ(writer.PutSiwake(r), -1);
    EXPECT_EQ(r.REC, 999);
    EXPECT_FALSE(tr.inTransaction());
}

TEST_F(SiwakeWriting, AStoredEntryIsReplaced)
{
    TSWKREC r = entry();
    writer.setTransStart(true);
    const int first = writer.PutSiwake(r);
    r.KINGAKU = Currency::fromUnits(2000);
    writer.setTransStart(true);
    // A rewrite answers 0 and gives r a new REC. The old rows stay with DELFLG 2.
    EXPECT_EQ(writer.PutSiwake(r), 0);
    EXPECT_NE(r.REC, first);
    EXPECT_EQ(
        testkit::queryRows(db, QStringLiteral("SELECT DELFLG, KINGAKU FROM SIWAKE WHERE TAISHAKU = 1 ORDER BY REC")),
        QStringList({"2|1000", "0|2000"}));
}

namespace {

// Answers the database-error report by ending the other program's transaction, as an
// operator would after closing that program.
class ReleasingMessages : public testkit::ScriptedMessages {
public:
    // Runs after each message is answered, so a test can release the holder's row before the
    // writer retries.
    std::function<void()> onShow;
    int show(const platform::MessageRequest& request) override
    {
        // The scripted answer is taken first, then onShow runs.
        const int result = ScriptedMessages::show(request);
        if (onShow)
            onShow();
        return result;
    }
};

} // namespace

// A second attachment holding the entry's row, as another program would.
struct RowHolder {
    // Opens a second connection to the same database file and updates the entry's rows in an open
    // transaction. Any writer update of those rows meets a lock conflict until this transaction
    // ends.
    RowHolder(const QString& APath, int ASwkRec) : tr(&db)
    {
        db.setDatabaseName(APath);
        db.params() = testkit::sysdbaParams();
        db.params() << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        tr.startTransaction();
        fb::Sql hold(&db, &tr);
        hold.setSql(QStringLiteral("UPDATE SIWAKE SET TEKTEXT = 'held' WHERE SWKREC = %1").arg(ASwkRec));
        hold.execute();
    }
    // An open transaction is rolled back before disconnecting, which releases the row.
    ~RowHolder()
    {
        if (tr.inTransaction())
            tr.rollback();
        db.disconnect();
    }
    // db must stay declared before tr, because tr is built with db's address in the initializer
    // list.
    fb::Database db;
    fb::Transaction tr;
};

TEST_F(SiwakeWriting, ALockConflictIsReportedAndTheWriteRepeated)
{
    TSWKREC r = entry();
    writer.setTransStart(true);
    writer.PutSiwake(r);

    // Handed over and inside the caller's transaction alike: the report, then the
    // question; retry once the holder has committed succeeds.
    for (bool handOver : {true, false}) {
        SCOPED_TRACE(handOver);
        RowHolder holder(path, r.SWKREC);
        ReleasingMessages sink;
        // The holder commits when the first message, the error report, is shown, so the Retry
        // answered to the question succeeds.
        sink.onShow = [&] {
            if (holder.tr.inTransaction())
                holder.tr.commit();
        };
        // Answers in order: OK to the report, then Retry to the question.
        sink.answer(platform::MbOk);
        sink.answer(platform::MbRetry);
        // The amount rises by 1000 each round, to 2000 after the first round and 3000 after the
        // second.
        r.KINGAKU = r.KINGAKU + Currency::fromUnits(1000);
        if (!handOver)
            tr.startTransaction();
        writer.setTransStart(handOver);
        EXPECT_EQ(writer.PutSiwake(r), 0);
        ASSERT_EQ(sink.messages().size(), 2u);
        EXPECT_EQ(sink.messages().at(1).buttons, std::vector<int>({platform::MbRetry, platform::MbCancel}));
        EXPECT_EQ(
            sink.messages().at(1).text,
            QStringLiteral(u"他の処理が同じデータを更新中のため、仕訳を書き込めませんでした。\r再試行しますか？"));
        // With the hand-over the writer ends the transaction. Inside the caller's transaction it
        // stays open until the test commits.
        EXPECT_EQ(tr.inTransaction(), !handOver);
        if (!handOver)
            tr.commit();
        EXPECT_EQ(
            testkit::queryRows(db, QStringLiteral("SELECT KINGAKU FROM SIWAKE WHERE TAISHAKU = 1 AND DELFLG = 0")),
            QStringList({handOver ? "2000" : "3000"}));
    }
}

TEST_F(SiwakeWriting, ALockConflictGivenUpFailsTheWrite)
{
    TSWKREC r = entry();
    writer.setTransStart(true);
    writer.PutSiwake(r);
    // The holder keeps its transaction open, so no retry could get through.
    RowHolder holder(path, r.SWKREC);
    messages.answer(platform::MbOk);
    // Cancel gives up. PutSiwake throws fb::Error, but still ends its transaction and clears the
    // hand-over.
    messages.answer(platform::MbCancel);
    r.KINGAKU = Currency::fromUnits(3000);
    writer.setTransStart(true);
    EXPECT_THROW(writer.PutSiwake(r), fb::Error);
    EXPECT_EQ(messages.messages().size(), 2u);
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_FALSE(writer.TransStart());
    // After the holder rolls back, the stored amount is still 1000.
    holder.tr.rollback();
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT KINGAKU FROM SIWAKE WHERE TAISHAKU = 1 AND DELFLG = 0")),
              QStringList({"1000"}));
    // Unanswered, the question gives up too: no endless retry.
    RowHolder again(path, r.SWKREC);
    // With no answers scripted, the report and the question are both shown, and the write throws
    // instead of retrying.
    testkit::ScriptedMessages silent;
    writer.setTransStart(true);
    EXPECT_THROW(writer.PutSiwake(r), fb::Error);
    EXPECT_EQ(silent.messages().size(), 2u);
}

TEST_F(SiwakeWriting, IndividualCostCodesOutsideTheCostLinesAreDropped)
{
    AccInf.KobetuGenka_Use = 1;
    struct Case {
        const char* left;
        const char* right;
        int edition;
        bool kept;
    };
    // With edition 0, groups 5100, 4100 and 5880 keep cost code 12 and 6100 drops it. With edition
    // 1, 4200 drops it and 5510 keeps it.
    const Case cases[] = {
        {"1110", "5100", 0, true},  {"4100", "1110", 0, true},  {"5880", "1110", 0, true},
        {"1110", "6100", 0, false}, {"4200", "1110", 1, false}, {"5510", "1110", 1, true},
    };
    for (const Case& c : cases) {
        EditionKbn = std::uint8_t(c.edition);
        TSWKREC r = entry();
        r.SNUM = 12;
        r.LK.KGROUP = QString::fromLatin1(c.left);
        r.RK.KGROUP = QString::fromLatin1(c.right);
        EXPECT_EQ(writer.IsYuukoKobetuGenkaSiwake(r), c.kept) << c.left << " " << c.right;
        // A dropped code is cleared to 0 in r.
        EXPECT_EQ(r.SNUM, c.kept ? 12 : 0);
    }
    // When the data set does not use cost codes, the entry passes and keeps its code.
    AccInf.KobetuGenka_Use = 0;
    TSWKREC r = entry();
    r.SNUM = 12;
    EXPECT_TRUE(writer.IsYuukoKobetuGenkaSiwake(r));
    EXPECT_EQ(r.SNUM, 12);
}

// The hand-over (TransStart) ends the writer's transaction as the operation finds it, also
// one the caller had started; without it the caller's transaction is left alone.
TEST_F(SiwakeWriting, TheHandOverEndsTheTransactionItFindsAndOnlyWhenAsked)
{
    TSWKREC r = entry();
    writer.setTransStart(true);
    ASSERT_GT(writer.PutSiwake(r), 0);
    EXPECT_FALSE(tr.inTransaction());

    tr.startTransaction();
    // Without the request, the read leaves the caller's transaction open.
    writer.setTransStart(false);
    writer.GetSiwakeLinkKubun(r.REC);
    EXPECT_TRUE(tr.inTransaction()) << "not asked: the caller's transaction stays open";

    // The same read, now with the request, commits the caller's transaction.
    writer.setTransStart(true);
    writer.GetSiwakeLinkKubun(r.REC);
    EXPECT_FALSE(tr.inTransaction()) << "asked: the caller's transaction is committed";
    EXPECT_FALSE(writer.TransStart()) << "the ending uses the request up";
}
