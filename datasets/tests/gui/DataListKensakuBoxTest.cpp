/*
 * Tests the search-conditions dialog against the fixture's database. Each test fills
 * DataKensakuRec and calls SetPrepar to load the controls, then either drives the dialog modally
 * or calls SelectRecord, UpdateRecord and UpdateRecordSortField directly. The checks cover how
 * combo indexes map to record values, that OK copies the controls back while Cancel leaves the
 * record, and how sort columns convert between the stored numbering and the dialog's own. Stored
 * rows are read back with rowsDef.
 */
#include "../db/DataListFixture.h"

#include "datasets/selection/DataListKensaku.h"
#include "testkit/Patience.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

// The search-conditions dialog on workstation A's system database: two operators of
// group 1 besides the logged-on one, and the editions up to the program's version 19.
class DataListKensakuBoxTest : public DataListFixture {
protected:
    // Everything here runs before the dialog is built, because the combos are already filled at
    // construction (the first test checks them without any SetPrepar). Operator 13 belongs to
    // group 2 so that it is filtered out.
    void SetUp() override
    {
        DataListFixture::SetUp();
        // With major version 19, the newest entry is "27版", and OK maps it to DataVer "19.0"; the
        // third entry, "25版", maps to "17.0".
        SystemDef.AppVerMajor = 19;
        execDef(QStringLiteral("INSERT INTO LEVELNAME (LEVELNO, NAME) VALUES (5, 'staff')"));
        execDef(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL) VALUES (1, 11, '佐藤', 5)"));
        execDef(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL) VALUES (1, 12, '鈴木', 5)"));
        execDef(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL) VALUES (2, 13, '他組', 5)"));
        box = std::make_unique<TDataListKensakuBox>();
    }
    void TearDown() override
    {
        // Releases the dialog before the fixture's own teardown, so it does not outlive the
        // fixture state it was built on.
        box.reset();
        DataListFixture::TearDown();
    }

    // Collects every entry text in order, so a whole list can be compared in one assertion.
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    // Shows the dialog modally and lets `act` work on it once it is up; the modal result.
    int showModal(const std::function<void()>& act)
    {
        // A zero-delay timer fires only once exec's event loop is running. It waits until the
        // dialog is exposed before acting. With box as the context object, the call is dropped if
        // the dialog is destroyed first.
        QTimer::singleShot(0, box.get(), [this, act] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get(), testkit::kPatienceMs));
            act();
        });
        // In these tests this returns 1 after OK and 2 after Cancel.
        return box->exec();
    }

    std::unique_ptr<TDataListKensakuBox> box;
};

TEST_F(DataListKensakuBoxTest, TheCombosHoldTheKindsTheGroupsOperatorsAndTheVersionsNewestFirst)
{
    ASSERT_TRUE(box->InitFlg);
    EXPECT_EQ(box->windowTitle(), QStringLiteral(u"検索条件の設定"));
    EXPECT_EQ(items(box->cmbDataKbn),
              (QStringList{QStringLiteral(u"選択なし"), QStringLiteral(u"法人"), QStringLiteral(u"個人(一般)"),
                           QStringLiteral(u"個人(不動産)"), QStringLiteral(u"医療法人"),
                           QStringLiteral(u"個人(クリニック)"), QStringLiteral(u"個人(農業)")}));
    // Only group 1's operators appear, shown as "code:name"; 13 is missing.
    EXPECT_EQ(items(box->cmbTanto),
              (QStringList{QStringLiteral(u"選択なし"), QStringLiteral(u"11:佐藤"), QStringLiteral(u"12:鈴木")}));
    // Three versions, counting down from 27, follow the "none" entry.
    EXPECT_EQ(items(box->cmbDataVer), (QStringList{QStringLiteral(u"選択なし"), QStringLiteral(u"27版"),
                                                   QStringLiteral(u"26版"), QStringLiteral(u"25版")}));
}

// Record -> combo index, and the index back to the data kind and code kind.
TEST_F(DataListKensakuBoxTest, DataKindIndexTable)
{
    // Data type 1 matches any code type, as {1,7} does, and so does type 3, as {3,0} does. Type 2
    // needs code 1 to 4 for indexes 2, 3, 5 and 6. Anything else, such as {2,9}, {4,1} or {-13,0},
    // lands on index 0.
    struct Case {
        int dataType, codeType, index;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {1, 7, 1}, {2, 1, 2}, {2, 2, 3}, {3, 1, 4},  {3, 0, 4},
                 {2, 3, 5}, {2, 4, 6}, {2, 9, 0}, {2, 0, 0}, {4, 1, 0}, {-13, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataType << "/" << c.codeType);
        EXPECT_EQ(fnDataKbnIndex(c.dataType, c.codeType), c.index);
        box->DataKensakuRec = TDataKensakuRec();
        box->DataKensakuRec.DataType = c.dataType;
        box->DataKensakuRec.CodeType = c.codeType;
        // SetPrepar selects the combo entry from the record's DataType and CodeType, matching
        // fnDataKbnIndex.
        box->SetPrepar(true);
        EXPECT_EQ(box->cmbDataKbn->ItemIndex(), c.index);
    }
    // Each of the seven choices maps back to its own index.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(fnDataKbnIndex(kDataKbnChoices[i].DataType, kDataKbnChoices[i].CodeType), i);
}

TEST_F(DataListKensakuBoxTest, PreparFillsTheControlsAndUnknownEntriesFallBackToNoChoice)
{
    TDataKensakuRec& rec = box->DataKensakuRec;
    rec.DataType = 2;
    rec.CodeType = 2;
    rec.DataCode = QStringLiteral("A1");
    rec.DataName = QStringLiteral(u"商事");
    rec.Tanto = 12;
    rec.Seihin = QStringLiteral(u"26版");
    rec.JyokenUse = 1;
    box->SetPrepar(true);
    EXPECT_EQ(box->cmbDataKbn->ItemIndex(), 3);
    EXPECT_EQ(box->txtCode->text(), QStringLiteral("A1"));
    EXPECT_EQ(box->txtListName->text(), QStringLiteral(u"商事"));
    EXPECT_EQ(box->cmbTanto->currentText(), QStringLiteral(u"12:鈴木"));
    EXPECT_EQ(box->cmbDataVer->currentText(), QStringLiteral(u"26版"));
    EXPECT_TRUE(box->cboxYukou->isChecked());
    EXPECT_TRUE(box->cmbDataKbn->toolTip().startsWith(QStringLiteral(u"選択した区分に該当する")));

    // An operator no longer in the group (13 is of group 2) and an unknown product.
    rec.Tanto = 13;
    rec.Seihin = QStringLiteral(u"99版");
    rec.JyokenUse = 0;
    box->SetPrepar(true);
    EXPECT_EQ(box->cmbTanto->ItemIndex(), 0);
    EXPECT_EQ(box->cmbDataVer->ItemIndex(), 0);
    EXPECT_FALSE(box->cboxYukou->isChecked());
}

TEST_F(DataListKensakuBoxTest, OkTakesTheChoicesIntoTheRecord)
{
    // The sort fields, DataVer2 and DataVerKbn are preset so the checks after OK can show which
    // fields the dialog keeps and which it clears.
    box->DataKensakuRec.SortCol = 15;
    box->DataKensakuRec.SortType = 1;
    box->DataKensakuRec.DataVer2 = QStringLiteral("x");
    box->DataKensakuRec.DataVerKbn = 3;
    box->SetPrepar(true);
    const int result = showModal([this] {
        // The code field holds the focus when the dialog first shows.
        EXPECT_EQ(QApplication::focusWidget(), box->txtCode);
        // Index 5 stands for DataType 2 with CodeType 3.
        box->cmbDataKbn->SetItemIndex(5);
        QTest::keyClicks(box->txtCode, QStringLiteral("K2"));
        box->txtListName->setText(QStringLiteral(u" 山田 "));
        box->cmbTanto->SetItemIndex(1);
        // Index 1 is "27版", which OK turns into DataVer "19.0".
        box->cmbDataVer->SetItemIndex(1);
        box->cboxYukou->setChecked(true);
        box->btnOK->click();
    });
    EXPECT_EQ(result, 1);
    const TDataKensakuRec& rec = box->DataKensakuRec;
    EXPECT_EQ(rec.DataType, 2);
    EXPECT_EQ(rec.CodeType, 3);
    EXPECT_EQ(rec.DataCode, QStringLiteral("K2"));
    // The name is stored without trimming.
    EXPECT_EQ(rec.DataName, QStringLiteral(u" 山田 ")) << "taken as typed";
    EXPECT_EQ(rec.Tanto, 11);
    EXPECT_EQ(rec.DataVer, QStringLiteral("19.0"));
    EXPECT_EQ(rec.Seihin, QStringLiteral(u"27版"));
    EXPECT_TRUE(rec.DataVer2.isEmpty());
    EXPECT_EQ(rec.DataVerKbn, 0);
    EXPECT_EQ(rec.JyokenUse, 1);
    EXPECT_EQ(rec.SortCol, 15) << "the sort is not the dialog's";
    EXPECT_EQ(rec.SortType, 1);

    // "選択なし" everywhere gives zeros and empty texts.
    box->SetPrepar(true);
    box->cmbDataKbn->SetItemIndex(0);
    box->cmbTanto->SetItemIndex(0);
    box->cmbDataVer->SetItemIndex(0);
    EXPECT_EQ(showModal([this] { box->btnOK->click(); }), 1);
    EXPECT_EQ(rec.DataType, 0);
    EXPECT_EQ(rec.CodeType, 0);
    EXPECT_EQ(rec.Tanto, 0);
    EXPECT_TRUE(rec.DataVer.isEmpty());
    // With no version chosen, DataVer is empty, yet Seihin still gets the entry's label.
    EXPECT_EQ(rec.Seihin, QStringLiteral(u"選択なし")) << "the label of the chosen entry";
}

TEST_F(DataListKensakuBoxTest, CancelLeavesTheRecord)
{
    box->DataKensakuRec.DataCode = QStringLiteral("Z");
    box->SetPrepar(true);
    // Cancel returns 2, and the edited code "Q" never reaches the record.
    EXPECT_EQ(showModal([this] {
                  box->txtCode->setText(QStringLiteral("Q"));
                  box->btnCancel->click();
              }),
              2);
    EXPECT_EQ(box->DataKensakuRec.DataCode, QStringLiteral("Z"));
}

// The edited record stored and read back: the round trip the owner makes after OK.
TEST_F(DataListKensakuBoxTest, TheEditedRecordIsStoredAndReadBack)
{
    TDataKensakuRec rec;
    // On a fresh database the stored sort 0 reads as column 11.
    ASSERT_TRUE(box->SelectRecord(rec));
    EXPECT_EQ(rec.SortCol, 11);
    box->DataKensakuRec = rec;
    box->SetPrepar(true);
    // Index 4 means DataType 3 with CodeType 1. Operator index 2 is 12, and version index 3 is
    // "25版", stored as DataVer "17.0".
    box->cmbDataKbn->SetItemIndex(4);
    box->cmbTanto->SetItemIndex(2);
    box->cmbDataVer->SetItemIndex(3);
    ASSERT_EQ(showModal([this] { box->btnOK->click(); }), 1);
    ASSERT_TRUE(box->UpdateRecord(box->DataKensakuRec));
    TDataKensakuRec back;
    ASSERT_TRUE(box->SelectRecord(back));
    EXPECT_EQ(back.DataType, 3);
    EXPECT_EQ(back.CodeType, 1);
    EXPECT_EQ(back.Tanto, 12);
    EXPECT_EQ(back.DataVer, QStringLiteral("17.0"));
    EXPECT_EQ(back.Seihin, QStringLiteral(u"25版"));
    // The update rewrites the one existing row rather than adding a second.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM KENSAKUJYOKEN")), QStringList{QStringLiteral("1")});
}

TEST_F(DataListKensakuBoxTest, Screenshot)
{
    box->DataKensakuRec.DataType = 1;
    box->DataKensakuRec.DataCode = QStringLiteral("A0");
    box->DataKensakuRec.Tanto = 11;
    box->SetPrepar(true);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), testkit::kPatienceMs));
    // The picture is written only when VELMAR_SHOT_DIR is set.
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    if (!out.isEmpty())
        box->grab().save(out + QStringLiteral("/DataListKensakuBox.png"));
    box->hide();
}

TEST_F(DataListKensakuBoxTest, SortColumnConversions)
{
    // Stored 0 to 6 read as 11, 14 to 18 and 12. Any other stored value, such as 7, 9 or -1, reads
    // as 0.
    const int read[][2] = {{0, 11}, {1, 14}, {2, 15}, {3, 16}, {4, 17}, {5, 18}, {6, 12}, {7, 0}, {9, 0}, {-1, 0}};
    for (const auto& c : read)
        EXPECT_EQ(TDataListKensakuBox::ConvReadSortCol(c[0]), c[1]) << c[0];
    // Writing inverts the read table. Column 13 and any unlisted column are written as 0, the same
    // code that column 11 gets.
    const int write[][2] = {{11, 0}, {14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 5}, {12, 6}, {13, 0}, {0, 0}, {19, 0}};
    for (const auto& c : write)
        EXPECT_EQ(TDataListKensakuBox::ConvWriteSortCol(c[0]), c[1]) << c[0];
}

TEST_F(DataListKensakuBoxTest, FirstUseInsertsZerosAndTheStoredSortIsConverted)
{
    // ProcType is set before the first SelectRecord. That call inserts a row of zeros and empty
    // texts for operator 10003 and list type 1.
    box->ProcType = 1;
    TDataKensakuRec rec;
    ASSERT_TRUE(box->SelectRecord(rec));
    EXPECT_EQ(rec.OPCODE, 10003);
    EXPECT_EQ(rec.ListType, 1);
    EXPECT_EQ(rec.SortCol, 11);
    EXPECT_EQ(rec.SortType, 0);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT OPCODE, LISTTYPE, JYOKENUSE, DATATYPE, CODETYPE, DATACODE, DATANAME, "
                                     "TANTO, DATAVER, SEIHINNAME, SORTCOL, SORTTYPE FROM KENSAKUJYOKEN")),
              QStringList{QStringLiteral("10003|1|0|0|0|||0|||0|0")});

    // A stored 9 lies outside the read table, so it reads back as SortCol 0.
    execDef(QStringLiteral("UPDATE KENSAKUJYOKEN SET SORTCOL = 9"));
    ASSERT_TRUE(box->SelectRecord(rec));
    EXPECT_EQ(rec.SortCol, 0);
    // Column 13 has no stored code, so it is written as 0; only the sort fields are updated.
    rec.SortCol = 13;
    rec.SortType = 1;
    ASSERT_TRUE(box->UpdateRecordSortField(rec));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT SORTCOL, SORTTYPE FROM KENSAKUJYOKEN")),
              QStringList{QStringLiteral("0|1")});
}

TEST_F(DataListKensakuBoxTest, DatabaseErrorsAreReportedInOwnTransactionsOnly)
{
    TDataKensakuRec rec;
    ASSERT_TRUE(box->SelectRecord(rec));
    // The column is dropped through the second connection while the dialog's connection is closed;
    // reconnecting then leaves both update and select failing.
    DM->IBDatabaseDEF.disconnect();
    otherDef->executeImmediate(QStringLiteral("ALTER TABLE KENSAKUJYOKEN DROP SEIHINNAME"));
    otherDef->disconnect();
    otherDef.reset();
    ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));
    rec.DataCode = QStringLiteral("A");
    // When UpdateRecord runs in its own transaction, it reports the failure and leaves no
    // transaction open.
    EXPECT_FALSE(box->UpdateRecord(rec));
    EXPECT_TRUE(
        messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral(u"検索条件レコードの更新に失敗しました。")));
    EXPECT_FALSE(box->transaction().inTransaction());
    messages.clear();
    EXPECT_FALSE(box->SelectRecord(rec));
    EXPECT_TRUE(
        messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral(u"検索条件レコードの参照に失敗しました。")));
    // A failed select leaves the values the record already had.
    EXPECT_EQ(rec.OPCODE, 10003) << "the record keeps its initial values";
    messages.clear();
    // Inside a transaction the caller started, the failure is silent and the transaction stays
    // open for the caller to end.
    box->transaction().startTransaction();
    EXPECT_FALSE(box->UpdateRecord(rec));
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(box->transaction().inTransaction());
    box->transaction().rollback();
}
