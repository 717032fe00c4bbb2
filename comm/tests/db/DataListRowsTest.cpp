/*
 * Tests how the communication form reads and writes data-list rows in the system database. SetUp
 * seeds record 12 of group 1 with every column filled, record 3 of group 1 with only a name and
 * path, and record 4 of group 2. ReadDataList loads the operator's group into FAllSentakuListRec.
 * UpdateDataListRow(i) writes entry i back to the row its folder picks: in DATALIST, in
 * CHILD_DATALIST when gassanKb is 10, or in DATALIST_EX for a server folder outside the standard
 * list. The tests also fix which failures throw and which show a message and return false.
 */
#include "CommDbFixture.h"

#include <stdexcept>

class DataListRowsTest : public CommDbTest {
protected:
    void SetUp() override
    {
        CommDbTest::SetUp();
        // Record 12's PASNAME has forward slashes, yet the read reports C:\data\0012, so the read
        // turns separators into backslashes.
        execDef(QStringLiteral(
            "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE, DATATYPE, CODETYPE, NENDO, "
            "KISHU, KIMATU, DATALOCK, KYOYULOCK, TANTOU, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT) VALUES "
            "(12, 1, 'さくら', '株式会社さくら', 'C:/data/0012', 1, 2, 3, 17, '2024-04-01', '2025-03-31', 4, 1, 5, "
            "17, 0, 2, '17.0.2')"));
        execDef(QStringLiteral(
            "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (3, 1, 'あおば', 'C:\\data\\0003')"));
        // This row has the same shape as record 3 but belongs to group 2. The read must skip it,
        // and a write for folder 0004 must leave it alone.
        execDef(QStringLiteral(
            "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (4, 2, 'other', 'C:\\x\\0004')"));
    }

    // An entry to write back, for the folder APath.
    TDataSentakuRec entry(const QString& APath)
    {
        // Every value differs from the seeded rows, so a column left unwritten shows up in the
        // comparison with written().
        TDataSentakuRec e;
        e.Data.DataPath = APath;
        e.Data.DataListName = QStringLiteral(u"受信済み");
        e.Data.Nendo = 18;
        e.Data.Kishu = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
        e.Data.Kimatu = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
        e.Data.VerMajor = 17;
        e.Data.VerMinor = 1;
        e.Data.VerRevision = 3;
        e.Data.VerText = QStringLiteral("17.1.3");
        e.Data.UpdateLock = 1;
        e.Data.ReadOnly = 1;
        return e;
    }

    // This is entry()'s row in columns() order, joined with | as the row helper returns it. KISHU
    // and KIMATU come back as yyyy/MM/dd.
    static QString written() { return QStringLiteral(u"受信済み|18|2025/04/01|2026/03/31|17|1|3|17.1.3|1|1"); }
    static QString columns()
    {
        return QStringLiteral("ENTTEXT, NENDO, KISHU, KIMATU, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, "
                              "UPDATE_LOCK, READ_ONLY");
    }
};

TEST_F(DataListRowsTest, ReadsTheGroupsRowsInRecordOrder)
{
    TfmDataTusin form;
    // Only group 1's records come back, ordered by REC: 3 precedes 12 although it was inserted
    // later.
    ASSERT_EQ(form.ReadDataList(), 2);
    ASSERT_EQ(form.FAllSentakuListRec.size(), 2u);
    const TDataListRec& a = form.FAllSentakuListRec[0].Data;
    const TDataListRec& b = form.FAllSentakuListRec[1].Data;
    EXPECT_EQ(a.Rec, 3);
    EXPECT_EQ(a.DataListName, QStringLiteral(u"あおば"));
    EXPECT_EQ(b.Rec, 12);
    EXPECT_EQ(b.Group, 1);
    EXPECT_EQ(b.Shougou, QStringLiteral(u"株式会社さくら"));
    EXPECT_EQ(b.Nendo, 17);
    // Kikan is built from KISHU and KIMATU as yyyy/MM/dd ～ yyyy/MM/dd.
    EXPECT_EQ(b.Kikan, QStringLiteral(u"2024/04/01 ～ 2025/03/31"));
    EXPECT_EQ(b.Kishu.date(), QDate(2024, 4, 1));
    EXPECT_EQ(b.Kimatu.date(), QDate(2025, 3, 31));
    EXPECT_EQ(b.DataPath, QStringLiteral("C:\\data\\0012"));
    EXPECT_EQ(b.NetDrive, 1);
    EXPECT_EQ(b.DataKbn, 2);
    EXPECT_EQ(b.CodeKbn, 3);
    EXPECT_EQ(b.DataLock, 4);
    EXPECT_EQ(b.KyoyuLock, 1);
    EXPECT_EQ(b.Tanto, 5);
    EXPECT_EQ(b.VerMajor, 17);
    EXPECT_EQ(b.VerMinor, 0);
    EXPECT_EQ(b.VerRevision, 2);
    EXPECT_EQ(b.VerText, QStringLiteral("17.0.2"));
    // The transaction the read started stays active for the caller's later steps.
    EXPECT_TRUE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(DataListRowsTest, AGroupWithoutRowsGivesAnEmptyList)
{
    SystemDef.GROUPID = 9;
    TfmDataTusin form;
    // Three stale entries show that the read empties the list before filling it.
    form.FAllSentakuListRec.resize(3);
    EXPECT_EQ(form.ReadDataList(), 0);
    EXPECT_TRUE(form.FAllSentakuListRec.empty());
}

TEST_F(DataListRowsTest, StandAloneWritesTheRowOfTheFoldersFourDigits)
{
    TfmDataTusin form;
    // Stand-alone, the folder's last four digits, 0012, pick REC 12. Record 3 is checked to be
    // untouched.
    form.FAllSentakuListRec = {entry(QStringLiteral("C:\\data\\0012"))};
    form.UpdateDataListRow(0);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT %1 FROM DATALIST WHERE REC=12").arg(columns())), QStringList{written()});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC=3")),
              QStringList{QStringLiteral(u"あおば")});
    // A successful write leaves no transaction open on the module's system-database connection.
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(DataListRowsTest, ABlankOrUnnumberedFolderIsRefused)
{
    TfmDataTusin form;
    // A blank path (an ASCII space and an ideographic space) and a folder ending in letters both
    // throw runtime_error with the same text.
    for (const QString& path : {QStringLiteral(u" 　"), QStringLiteral("C:\\data\\abcd")}) {
        form.FAllSentakuListRec = {entry(path)};
        try {
            form.UpdateDataListRow(0);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral(u"データフォルダパスが不正です。\r処理を中止します。"));
        }
    }
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    // The list holds one entry, so index 5 throws out_of_range instead of writing anything.
    EXPECT_THROW(form.UpdateDataListRow(5), std::out_of_range);
}

TEST_F(DataListRowsTest, AChildOfTwoOrThreeCharactersFindsItsParentEitherWay)
{
    // Two children of parent record 3 have folder names 01 and 002. With gassanKb 10 the writes go
    // to CHILD_DATALIST, and each entry reaches its own child whichever of the two lengths it has.
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(3, 1, 1, 'c1', 'C:\\data\\0003\\01')"));
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(3, 2, 1, 'c2', 'C:\\data\\0003\\002')"));
    TfmDataTusin form;
    form.gassanKb = QStringLiteral("10");
    form.FAllSentakuListRec = {entry(QStringLiteral("C:\\data\\0003\\01")),
                               entry(QStringLiteral("C:\\data\\0003\\002"))};
    form.UpdateDataListRow(0);
    form.UpdateDataListRow(1);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT %1 FROM CHILD_DATALIST ORDER BY ROWNO").arg(columns())),
              (QStringList{written(), written()}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DataListRowsTest, AChildPathOfAnotherShapeOrWithoutARowStopsWithAMessage)
{
    TfmDataTusin form;
    form.gassanKb = QStringLiteral("10");
    // Folder 1 has a one-character name and 07 has no child row. Each call returns false, with
    // message (1) and (2) in turn.
    form.FAllSentakuListRec = {entry(QStringLiteral("C:\\data\\0003\\1")), entry(QStringLiteral("C:\\data\\0003\\07"))};
    // The caller learns that nothing was written.
    EXPECT_FALSE(form.UpdateDataListRow(0));
    EXPECT_FALSE(form.UpdateDataListRow(1));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral(u"C_DATALISTが更新出来ません。(1)"),
                                             QStringLiteral(u"C_DATALISTが更新出来ません。(2)")}));
    // Each refusal is an error box with a Yes button only.
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.messages()[0].buttons, std::vector<int>{platform::MbYes});
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(DataListRowsTest, OnAServerTheFolderDecidesBetweenTheStandardListAndTheOtherPlaces)
{
    // Record 5 sits in the standard list under the standard folder. Place 2 in DATALIST_EX has the
    // same REC but another folder.
    execDef(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(5, 1, 'std', 'C:\\VOSTELZAIMU2\\DATA\\0005')"));
    execDef(QStringLiteral("INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(2, 5, 1, 'ex', 'D:\\OTHER\\0005')"));
    // On a server with type 2 the folder comes from SystemDef.IBPATHDAT. D:\OTHER\0005 is record
    // 5's folder in DATALIST_EX, so that row is written while DATALIST keeps std.
    AppConType = bratCS;
    TfmDataTusin form;
    SystemDef.IBPATHDAT = QStringLiteral("D:\\OTHER\\0005");
    form.SetProcType(2);
    form.FAllSentakuListRec = {entry(QStringLiteral("D:\\OTHER\\0005"))};
    form.UpdateDataListRow(0);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT %1 FROM DATALIST_EX").arg(columns())), QStringList{written()});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC=5")), QStringList{QStringLiteral("std")});

    // A cloud type works on HIBPATHDAT.
    form.SetProcType(21);
    // Type 21 reads HIBPATHDAT instead. That folder is record 5's standard one, so the DATALIST
    // row is written this time.
    form.HIBPATHDAT = QStringLiteral("C:\\VOSTELZAIMU2\\DATA\\0005");
    form.FAllSentakuListRec = {entry(QStringLiteral("C:\\VOSTELZAIMU2\\DATA\\0005"))};
    form.UpdateDataListRow(0);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT %1 FROM DATALIST WHERE REC=5").arg(columns())), QStringList{written()});
}

TEST_F(DataListRowsTest, AStandAloneRowOfAnotherGroupWithTheSameNumberIsLeftAlone)
{
    TfmDataTusin form;
    // Folder 0004 gives REC 4, but record 4 belongs to group 2. The call returns true and changes
    // nothing.
    form.FAllSentakuListRec = {entry(QStringLiteral("C:\\x\\0004"))};
    EXPECT_TRUE(form.UpdateDataListRow(0));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC=4")),
              QStringList{QStringLiteral("other")});
}

TEST_F(DataListRowsTest, AChildIsFoundByItsWholeFolderNameInTheOperatorsGroupOnly)
{
    // "01" is the end of "101", and another group has a child "01" of a parent 0003 too.
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(3, 1, 1, 'c101', 'C:\\data\\0003\\101')"));
    // Same parent 3 and ROWNO 1 as the row above, but in group 2 and ending in the exact name 01.
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(3, 1, 2, 'g2', 'C:\\data\\0003\\01')"));
    TfmDataTusin form;
    form.gassanKb = QStringLiteral("10");
    form.FAllSentakuListRec = {entry(QStringLiteral("C:\\data\\0003\\01"))};
    // The group 1 child ends in 101, not 01, and the 01 child is group 2's, so no row is found.
    // The call fails with message (2) and both rows keep their names.
    EXPECT_FALSE(form.UpdateDataListRow(0));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"C_DATALISTが更新出来ません。(2)")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM CHILD_DATALIST ORDER BY GROUPID")),
              (QStringList{QStringLiteral("c101"), QStringLiteral("g2")}));

    // Its own row is found, whichever separator the stored folder has.
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME) VALUES "
                           "(3, 2, 1, 'c01', '/data/0003/01')"));
    // The new group 1 row is stored with forward slashes and no drive, yet it matches
    // C:\data\0003\01 and is written.
    EXPECT_TRUE(form.UpdateDataListRow(0));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM CHILD_DATALIST ORDER BY GROUPID, ROWNO")),
              (QStringList{QStringLiteral("c101"), QStringLiteral(u"受信済み"), QStringLiteral("g2")}));
}

// The communication form's transaction tails that were brought to the guard: a failing
// database step inside each leaves no transaction of its own active, and a transaction
// the caller holds stays open.
TEST_F(DataListRowsTest, AFailingStepLeavesNoTransactionOfItsOwnActive)
{
    // The data list's reading fails on a column that is gone.
    execDef(QStringLiteral("ALTER TABLE DATALIST ALTER COLUMN VER_TEXT TO VER_TEXT_GONE"));
    // The read is run alone, and again while the caller already holds IBTransactionDEF open.
    const struct {
        const char* name;
        bool callersTransaction;
    } cases[] = {
        {"the data list's reading, alone", false},
        {"the data list's reading, inside the caller's transaction", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.callersTransaction)
            fb::runInTransaction(DM->IBTransactionDEF, fb::EndRule::HandOver, [] {});
        TfmDataTusin form;
        // The renamed VER_TEXT column makes the read throw fb::Error.
        EXPECT_THROW(form.ReadDataList(), fb::Error);
        // After the throw, a transaction is active exactly when the caller had started one.
        EXPECT_EQ(DM->IBTransactionDEF.inTransaction(), c.callersTransaction);
        if (c.callersTransaction)
            fb::TransactionGuard(DM->IBTransactionDEF, fb::EndRule::RollBack, fb::Begin::Adopt).rollback();
    }
}
