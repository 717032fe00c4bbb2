/*
 * Tests how the fixture's writer maintains journal entries. It reads an entry back by record
 * number, deletes and restores it with a new day number, writes sticky-note and memo values to all
 * entries that share a link, and splits link keys into their items. The put helper stores each
 * entry through PutSiwake, so every test works on real rows. Calls made after setTransStart(true)
 * commit their own transaction and use the request up. Calls made without it run inside the
 * transaction the test opened on tr.
 */
#include "JournalFixture.h"

namespace {

class SiwakeMaintenance : public JournalFixture {
protected:
    // Writes an entry and answers it with its numbers.
    TSWKREC put(const QDate& date, int linkKbn = 0, int linkRec = 0, const QString& linkKey = QString())
    {
        // Takes the fixture's default entry, sets the date, month number 2 and the link fields,
        // and stores it as a new entry. PutSiwake fills REC and SWKREC into r, and the tests then
        // use both.
        TSWKREC r = entry();
        r.HIZUKE = date;
        r.MNUM = 2;
        r.LINKKUB = linkKbn;
        r.LINKREC = linkRec;
        r.LINKKEY = linkKey;
        // With the hand-over, PutSiwake commits, so the raw queries in rows() can see the stored
        // rows.
        writer.setTransStart(true);
        EXPECT_GT(writer.PutSiwake(r), 0);
        return r;
    }
    // Runs raw SQL on the fixture database and answers one string per row, with the columns joined
    // by a vertical bar.
    QStringList rows(const QString& sql) { return testkit::queryRows(db, sql); }
};

} // namespace

TEST_F(SiwakeMaintenance, ReadsAnEntryWithUserCodesOrThroughTheView)
{
    TSWKREC r = put(QDate(2024, 5, 10));
    // The approval columns are set directly, so only the view read with mode 1 shows them. The
    // plain read with mode 0 answers approval operator 0.
    exec(QStringLiteral("UPDATE SIWAKE2 SET SHONIN_OPCODE = 10005, SHONIN_NAME = 'AP', "
                        "SHONIN_HIZUKE = '2024-05-12 10:00:00' WHERE REC = %1")
             .arg(r.REC));
    TSWKREC joined;
    writer.setTransStart(true);
    // Mode 0 turns the internal account codes back into the user codes 500 and 100.
    writer.GetSiwake(joined, r.REC, 0);
    EXPECT_EQ(joined.REC, r.REC);
    EXPECT_EQ(joined.LK.KCODE, QStringLiteral("500"));
    EXPECT_EQ(joined.RK.KCODE, QStringLiteral("100"));
    EXPECT_EQ(joined.SYOUNIN_OPCODE, 0);
    // The hand-over has committed the read, so no transaction stays open.
    EXPECT_FALSE(tr.inTransaction());
    tr.startTransaction(); // without TransStart the reads work in the caller's transaction
    TSWKREC viewed;
    writer.GetSiwake(viewed, r.REC, 1);
    EXPECT_EQ(viewed.LK.KCODE, QStringLiteral("500"));
    EXPECT_EQ(viewed.SYOUNIN_OPCODE, 10005);
    EXPECT_EQ(viewed.SYOUNIN_OPNAME, QStringLiteral("AP"));
    EXPECT_EQ(viewed.SYOUNIN_HIZUKE, QDate(2024, 5, 12));
    EXPECT_EQ(viewed.LK.ZEIRITUKBN, viewed.OLDRATE);
    TSWKREC none;
    // An unknown record number leaves REC at 0 and does not fail.
    writer.GetSiwake(none, 9999, 0);
    EXPECT_EQ(none.REC, 0);
    // Once year 3 is selected, the entry stored under the fixture's year is no longer found by the
    // same record number.
    writer.setNendo(3);
    TSWKREC other;
    writer.GetSiwake(other, r.REC, 0);
    EXPECT_EQ(other.REC, 0);
}

TEST_F(SiwakeMaintenance, DeletesAndRestoresWithTheNextDayNumber)
{
    const TSWKREC a = put(QDate(2024, 5, 10));
    const TSWKREC b = put(QDate(2024, 5, 20));
    // Day number 4 on b's date gives the second restore below a number to count up from.
    exec(QStringLiteral("UPDATE SIWAKE SET SDAYNUM = 4 WHERE SWKREC = %1").arg(b.SWKREC));
    writer.setTransStart(true);
    // The first delete marks the entry and answers 1. A second delete finds nothing live and
    // answers 0.
    EXPECT_EQ(writer.DeleteSiwake(a.SWKREC), 1);
    writer.setTransStart(true);
    EXPECT_EQ(writer.DeleteSiwake(a.SWKREC), 0); // nothing left to delete
    EXPECT_EQ(writer.IsYuukouSiwake(a.REC), 0);  // no transaction: the failing query answers 0
    tr.startTransaction();
    // Inside a transaction the answers are -1 for a deleted entry, 1 for a live one and 0 for an
    // unknown record.
    EXPECT_EQ(writer.IsYuukouSiwake(a.REC), -1);
    EXPECT_EQ(writer.IsYuukouSiwake(b.REC), 1);
    EXPECT_EQ(writer.IsYuukouSiwake(9999), 0);
    tr.commit();

    // On a date without other live entries the restored entry gets 0.
    writer.setTransStart(true);
    EXPECT_EQ(writer.RestoreSiwake(a.SWKREC), 1);
    // DISTINCT folds the debit and credit rows of the entry into one result, so both sides must
    // carry the same values.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DISTINCT DELFLG, SDAYNUM, OPCODE FROM SIWAKE WHERE SWKREC = %1").arg(a.SWKREC)),
        QStringList({"0|0|10003"}));
    // On a date whose highest live day number is 4 it gets 5.
    exec(QStringLiteral("UPDATE SIWAKE SET HIZUKE = '2024-05-20' WHERE SWKREC = %1").arg(a.SWKREC));
    // The entry is deleted again before restoring, so the restore on the 20th draws 4 + 1 = 5.
    writer.setTransStart(true);
    writer.DeleteSiwake(a.SWKREC);
    writer.setTransStart(true);
    writer.RestoreSiwake(a.SWKREC);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT SDAYNUM FROM SIWAKE WHERE SWKREC = %1").arg(a.SWKREC)),
              QStringList({"5"}));
    EXPECT_FALSE(tr.inTransaction());
}

TEST_F(SiwakeMaintenance, StickyNotesAndMemosReachTheLinkedLine)
{
    // a, b and c share link kind 13 and link record 7 and differ only in the DNO and ROW items of
    // their keys. d has kind 15.
    const TSWKREC a = put(QDate(2024, 5, 10), 13, 7, QStringLiteral("DNO=7,ROW=2"));
    const TSWKREC b = put(QDate(2024, 5, 10), 13, 7, QStringLiteral("DNO=8,ROW=2"));
    const TSWKREC c = put(QDate(2024, 5, 10), 13, 7, QStringLiteral("DNO=7,ROW=3"));
    const TSWKREC d = put(QDate(2024, 5, 10), 15, 7, QStringLiteral("ROW=2"));
    tr.startTransaction();
    EXPECT_EQ(writer.GetSiwakeLinkKubun(a.REC), 13);
    EXPECT_EQ(writer.GetSiwakeLinkKubun(9999), 0);
    tr.commit();

    writer.setTransStart(true);
    // Value 3 goes into FUSEN1 of each kind-13, record-7 entry whose key has ROW=2. That matches a
    // and b even though their DNO items differ, so the call answers 2. c (ROW=3) and d (kind 15)
    // stay 0.
    EXPECT_EQ(writer.PutSiwakeFusenInfo(a.SWKREC, 13, 7, QStringLiteral("DNO=7,ROW=2"), 0, 3), 2);
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(rows(QStringLiteral("SELECT SWKREC, FUSEN1 FROM SIWAKE WHERE TAISHAKU = 1 ORDER BY SWKREC")),
              QStringList({QStringLiteral("%1|3").arg(a.SWKREC), QStringLiteral("%1|3").arg(b.SWKREC),
                           QStringLiteral("%1|0").arg(c.SWKREC), QStringLiteral("%1|0").arg(d.SWKREC)}));

    writer.setTransStart(true);
    // With the fifth argument 1, the memo text lands in AO_COMMENT of d alone.
    EXPECT_EQ(writer.PutSiwakeMemoInfo(d.SWKREC, 15, 7, QStringLiteral("ROW=2"), 1, QStringLiteral(u"所長")), 1);
    writer.setTransStart(true);
    // The LRKBN item in the given key does not stop c's key from matching. Fifth argument 1 writes
    // FUSEN2 here.
    EXPECT_EQ(writer.PutSiwakeFusenInfo(c.SWKREC, 13, 7, QStringLiteral("ROW=3,LRKBN=-1"), 1, 2), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT SWKREC, FUSEN2, AO_COMMENT FROM SIWAKE WHERE TAISHAKU = 1 AND "
                                  "(FUSEN2 <> 0 OR AO_COMMENT <> '') ORDER BY SWKREC")),
              QStringList({QStringLiteral("%1|2|").arg(c.SWKREC), QStringLiteral(u"%1|0|所長").arg(d.SWKREC)}));

    writer.setTransStart(true);
    // SWKREC 0 updates nothing and answers 0, but the hand-over request is still used up.
    EXPECT_EQ(writer.PutSiwakeFusenInfo(0, 13, 7, QStringLiteral("ROW=2"), 0, 1), 0);
    EXPECT_FALSE(writer.TransStart());
}

TEST_F(SiwakeMaintenance, LinkKeyItemsAndTheWorkTable)
{
    const QString key = QStringLiteral("DNO=7,ROW=2,LRKBN=1");
    // GetLinkKeyOfKeyName answers the whole name=value item, and GetLinkKeyOfValue answers only
    // the value. A name must match whole, so RO does not find ROW.
    EXPECT_EQ(writer.GetLinkKeyOfKeyName(key, QStringLiteral("ROW")), QStringLiteral("ROW=2"));
    EXPECT_EQ(writer.GetLinkKeyOfValue(key, QStringLiteral("LRKBN")), QStringLiteral("1"));
    EXPECT_EQ(writer.GetLinkKeyOfKeyName(key, QStringLiteral("RO")), QString());
    EXPECT_EQ(writer.GetLinkKeyOfValue(key, QStringLiteral("X")), QString());

    TSiwakeChushutuWorkRec w;
    w.RecType = 1;
    w.OPCODE = 10003;
    w.SwkRec = 5;
    w.Memo = QStringLiteral("m");
    writer.setTransStart(true);
    EXPECT_EQ(writer.AddSiwakeChushutuWork(w), 1);
    w.SwkRec = 6;
    writer.setTransStart(true);
    writer.AddSiwakeChushutuWork(w);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM WK_SIWAKE_CHUSHUTU")), QStringList({"2"}));
    writer.setTransStart(true);
    // The delete answers 1 yet leaves the table empty after both rows (SwkRec 5 and 6) were added,
    // so it does not select by SwkRec alone.
    EXPECT_EQ(writer.DeleteSiwakeChushutuWork(w), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM WK_SIWAKE_CHUSHUTU")), QStringList({"0"}));
}
