// The data places of a client/server installation through the private server: the 100
// places made on first use, naming (the folder on the data server and the place's data
// areas), releasing, ordering, and the selection functions the data-selection dialog
// uses.
#include "../NewOperatorColours.h"
#include "ServerSystemFixture.h"

#include "datasets/selection/DataMochidashiBox.h"
#include "datasets/selection/DataPlaceBox.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/InputDlg.h"
#include "ui/KeyEdit.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class DataPlaceBoxServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        // Three areas per place: naming a place makes DATALIST_EX rows REC 1 to 3 with folders
        // 0001 to 0003.
        AppInfo.DataListCnt = 3;
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 15, 'Yamada')"));
        // The box is only built here; each test calls SetPrepar (or GetItemList) itself.
        box = std::make_unique<TDataPlaceBox>();
    }
    void TearDown() override
    {
        box.reset();
        QApplication::processEvents();
        ServerSystemTest::TearDown();
    }

    // The first 40 characters of IBPATHDEF, which is the name place 0 is given.
    static QString sysName() { return SystemDef.IBPATHDEF.left(40); }
    QStringList rows(const QString& AQuery) { return testkit::queryRows(DM->IBDatabaseDEF, AQuery); }
    QString place(int ARec) const
    {
        // The folder of place ARec is IBPATHDEF with the number padded to two digits and no
        // separator, for example rec 7 gives IBPATHDEF + "07" and rec 99 gives IBPATHDEF + "99".
        return SystemDef.IBPATHDEF + QStringLiteral("%1").arg(ARec, 2, 10, QLatin1Char('0'));
    }
    QString cell(int ARow, int AColumn) const
    {
        return box->cxGridView1->DataController()->Value(ARow, AColumn).toString();
    }
    int rowOfRec(int ARec) const
    {
        // A linear search by REC, because grid rows stop matching REC once F6/F7 reorder them;
        // returns -1 when the REC is not in the grid.
        for (int r = 0; r < box->cxGridView1->DataController()->RecordCount(); ++r)
            if (cell(r, dpcRec).toInt() == ARec)
                return r;
        return -1;
    }
    void focusRec(int ARec)
    {
        const int row = rowOfRec(ARec);
        // An ASSERT in a void helper only leaves the helper, so the caller goes on with whatever
        // row was focused before.
        ASSERT_GE(row, 0);
        box->cxGridView1->SetFocusedRecordIndex(row);
    }
    // Types ANames into the input dialogs the next actions open, one each, and presses OK
    // (an empty text presses Cancel).
    void typeNames(QStringList ANames)
    {
        // The zero-delay timer runs once the next action has opened its modal dialog and entered
        // its event loop; the lambda then waits up to kPatienceMs for the active modal widget to
        // be a TInputDlgBox. ANames is captured mutably because takeFirst consumes it.
        QTimer::singleShot(0, qApp, [this, ANames]() mutable {
            TInputDlgBox* d = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (d = qobject_cast<TInputDlgBox*>(QApplication::activeModalWidget())) != nullptr; },
                testkit::kPatienceMs);
            ASSERT_NE(d, nullptr);
            // Title and pre-filled text are recorded for every dialog answered, across all calls
            // in a test.
            inputTitles << d->windowTitle();
            inputTexts << d->txtInput->text();
            const QString name = ANames.takeFirst();
            if (name.isEmpty()) {
                d->btnCancel->click();
            } else {
                d->txtInput->setText(name);
                d->btnOK->click();
                // When OK is refused, for example for a blank name, result() is not 1 and the
                // dialog would stay open, so Cancel is pressed to keep the test from hanging.
                if (d->result() != 1) // refused: the dialog stays; give up
                    d->btnCancel->click();
            }
            // Any remaining names are answered by a fresh timer for the next dialog, one name per
            // dialog.
            if (!ANames.isEmpty())
                typeNames(ANames);
        });
    }
    // Focuses the place, queues its name and presses F2; on a free place that opens the "新規作成"
    // input dialog.
    void name(int ARec, const QString& AName)
    {
        focusRec(ARec);
        typeNames({AName});
        box->F2->click();
    }

    std::unique_ptr<TDataPlaceBox> box;
    QStringList inputTitles, inputTexts;
};

TEST_F(DataPlaceBoxServerTest, FirstUseMakesTheHundredPlaces)
{
    box->SetPrepar(true);
    // Preparing for the first time fills DATAPLACEMAN with exactly 100 rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DATAPLACEMAN")), QStringList{QStringLiteral("100")});
    // Rows are "REC|ORDERKBN|NAME|PATH": ORDERKBN is REC + 1 (7 gives 8, 99 gives 100), only place
    // 0 has a name (its folder cut to 40 characters), and the other places hold the place(rec)
    // folder.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT REC, ORDERKBN, NAME, PATH FROM DATAPLACEMAN WHERE REC IN (0, 7, 99) ORDER BY REC")),
        (QStringList{QStringLiteral("0|1|%1|%2").arg(SystemDef.IBPATHDEF.left(40), SystemDef.IBPATHDEF),
                     QStringLiteral("7|8||%1").arg(place(7)), QStringLiteral("99|100||%1").arg(place(99))}));
    ASSERT_EQ(box->cxGridView1->DataController()->RecordCount(), 100);
    // The name holds 40 characters of the folder.
    EXPECT_EQ(cell(0, dpcName), SystemDef.IBPATHDEF.left(40));
    EXPECT_EQ(cell(0, dpcPath), SystemDef.IBPATHDEF);
    EXPECT_EQ(cell(99, dpcNo), QStringLiteral("100"));
    // Place 0 can be renamed but never released; a free place can only be named.
    EXPECT_EQ(box->cxGridView1->FocusedRecordIndex(), 0);
    EXPECT_EQ(ButtonCaption(box->F2), QStringLiteral("F2:"));
    EXPECT_EQ(ButtonCaption(box->F3), QStringLiteral(u"F3:名称変更"));
    EXPECT_EQ(ButtonCaption(box->F5), QStringLiteral("F5:"));
    EXPECT_FALSE(box->F6->isEnabled());
    // Row 4 is a free place, since nothing has been reordered yet.
    box->cxGridView1->SetFocusedRecordIndex(4);
    EXPECT_EQ(ButtonCaption(box->F2), QStringLiteral(u"F2:新規作成"));
    EXPECT_EQ(ButtonCaption(box->F3), QStringLiteral("F3:"));
    EXPECT_EQ(ButtonCaption(box->F5), QStringLiteral("F5:"));
    EXPECT_TRUE(box->F6->isEnabled());
    // The item list holds only named places, each followed by '\r'; on first use that is place 0
    // alone.
    EXPECT_EQ(box->GetItemList(), sysName() + QLatin1Char('\r'));
}

TEST_F(DataPlaceBoxServerTest, NamingAPlaceWhoseFolderExistsNamesItAndMakesItsAreas)
{
    // The folder is made beforehand, so naming reports that it is already on the data server and
    // still succeeds.
    ASSERT_TRUE(QDir().mkpath(place(5)));
    box->SetPrepar(true);
    // The name is surrounded by an ASCII space pair and an ideographic space; the stored name
    // (checked next) has both trimmed off.
    name(5, QStringLiteral(u"  大阪支社　"));
    EXPECT_EQ(inputTitles, QStringList{QStringLiteral(u"新規作成")});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"既にデータサーバーにフォルダが作成されています。")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DATAPLACEMAN WHERE REC = 5")),
              QStringList{QStringLiteral(u"大阪支社")});
    EXPECT_EQ(cell(rowOfRec(5), dpcName), QStringLiteral(u"大阪支社"));
    // Rows are "GROUPID|REC|PASNAME": three areas, following DataListCnt = 3, under the place's
    // folder, with four-digit numbers starting at 0001.
    EXPECT_EQ(rows(QStringLiteral("SELECT GROUPID, REC, PASNAME FROM DATALIST_EX WHERE DATAPLACEREC = 5 ORDER BY REC")),
              (QStringList{QStringLiteral("2|1|%1/0001").arg(place(5)), QStringLiteral("2|2|%1/0002").arg(place(5)),
                           QStringLiteral("2|3|%1/0003").arg(place(5))}));
    EXPECT_EQ(ButtonCaption(box->F3), QStringLiteral(u"F3:名称変更"));
    EXPECT_EQ(ButtonCaption(box->F5), QStringLiteral(u"F5:削除"));

    // A place whose folder is missing gets it made on the data server, without a word.
    messages.clear();
    name(6, QStringLiteral(u"福岡"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo(place(6)).isDir());
    // The list follows ORDERKBN, so place 0 comes first, then 5, then 6.
    EXPECT_EQ(box->GetItemList(), sysName() + QStringLiteral(u"\r大阪支社\r福岡\r"));

    // Renaming keeps the areas.
    box->SetPrepar(true);
    focusRec(5);
    typeNames({QStringLiteral(u"大阪")});
    box->F3->click();
    EXPECT_EQ(inputTitles.last(), QStringLiteral(u"名称の変更"));
    // The rename dialog opens pre-filled with the current name.
    EXPECT_EQ(inputTexts.last(), QStringLiteral(u"大阪支社"));
    EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DATAPLACEMAN WHERE REC = 5")),
              QStringList{QStringLiteral(u"大阪")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC = 5")),
              QStringList{QStringLiteral("3")});
}

// A name of blanks is refused by the input dialog, a folder that cannot be made and a
// failing area procedure are reported: in every case the place stays free.
TEST_F(DataPlaceBoxServerTest, AFailedNamingLeavesThePlaceFree)
{
    // Called before the UPDATE below so that place 8 has a DATAPLACEMAN row for it to change.
    box->GetItemList();
    QFile file(SystemDef.IBPATHDEF + QStringLiteral("/plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Place 8's folder is placed under a plain file, so the folder cannot be created on the data
    // server.
    DM->IBDatabaseDEF.executeImmediate(QStringLiteral("UPDATE DATAPLACEMAN SET PATH = '%1' WHERE REC = 8")
                                           .arg(file.fileName() + QStringLiteral("/sub")));
    box->SetPrepar(true);
    const auto stillFree = [&](int ARec) {
        EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DATAPLACEMAN WHERE REC = %1").arg(ARec)),
                  QStringList{QString()});
        EXPECT_EQ(cell(rowOfRec(ARec), dpcName), QString());
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC = %1").arg(ARec)),
                  QStringList{QStringLiteral("0")});
        // The F2 check reads the caption of the focused row, so it holds only because every failed
        // naming leaves the focus on that place.
        EXPECT_EQ(ButtonCaption(box->F2), QStringLiteral(u"F2:新規作成"));
    };

    // Ideographic and ASCII spaces only: the input dialog refuses the name and typeNames falls
    // back to Cancel.
    name(3, QStringLiteral(u"　 　"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"入力してから[OK]ボタンを押して下さい。")});
    stillFree(3);

    messages.clear();
    name(8, QStringLiteral(u"神戸"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"データサーバーへフォルダの作成に失敗しました。")});
    stillFree(8);

    // The area procedure fails: the save is rolled back and shown.
    DM->IBDatabaseDEF.executeImmediate(
        QStringLiteral("ALTER PROCEDURE SP_DATALIST_INSERT (APLACEREC INTEGER, APATH VARCHAR(1024), AMAXCNT INTEGER) "
                       "RETURNS (REC INTEGER) AS BEGIN REC = 1 / 0; SUSPEND; END"));
    messages.clear();
    name(9, QStringLiteral(u"札幌"));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("divide"), Qt::CaseInsensitive))
        << messages.texts().first().toStdString();
    stillFree(9);
    EXPECT_EQ(box->cxGridView1->FocusedRecordIndex(), rowOfRec(9));
}

TEST_F(DataPlaceBoxServerTest, APlaceIsReleasedOnlyOnceAllItsFoldersAreGone)
{
    box->SetPrepar(true);
    name(5, QStringLiteral(u"大阪"));
    ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC = 5")),
              QStringList{QStringLiteral("3")});
    // An area folder on disk blocks the release.
    ASSERT_TRUE(QDir().mkpath(place(5) + QStringLiteral("/0002")));
    messages.clear();
    focusRec(5);
    box->F5->click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"このフォルダ配下には会計データが存在しているため削除することが"
                                         u"出来ません。\rどうしても削除を行いたい場合は、配下の会計データを"
                                         u"すべて削除してから処理して下さい。")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DATAPLACEMAN WHERE REC = 5")),
              QStringList{QStringLiteral(u"大阪")});

    // The folders gone, it is released after the question; its folder stays.
    ASSERT_TRUE(QDir(place(5) + QStringLiteral("/0002")).removeRecursively());
    messages.clear();
    box->F5->click();
    // The confirmation is asked only once no area folders remain.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"[大阪]を削除します。よろしいですか？")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NAME, PATH FROM DATAPLACEMAN WHERE REC = 5")),
              QStringList{QStringLiteral("|") + place(5)});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC = 5")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(ButtonCaption(box->F2), QStringLiteral(u"F2:新規作成"));
    EXPECT_TRUE(QFileInfo(place(5)).isDir());

    // A place whose folders the server cannot look at is not released.
    name(5, QStringLiteral(u"大阪"));
    // DIRECTORYTEST is made to fail, and the box answers with the same refusal it gives when data
    // is present.
    DM->IBDatabaseDEF.executeImmediate(
        QStringLiteral("ALTER PROCEDURE DIRECTORYTEST (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024)) "
                       "RETURNS (WBOOL INTEGER) AS BEGIN WBOOL = 1 / 0; SUSPEND; END"));
    messages.clear();
    focusRec(5);
    box->F5->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral(u"このフォルダ配下には会計データが存在している")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DATALIST_EX WHERE DATAPLACEREC = 5")),
              QStringList{QStringLiteral("3")});

    // Place 0 is never released, whatever is asked.
    messages.clear();
    box->cxGridView1->SetFocusedRecordIndex(0);
    // Both the click handler, called directly, and the F5 key are tried on place 0; no message
    // appears and its name stays.
    box->F5Click();
    int key = Qt::Key_F5;
    box->FormKeyUp(box.get(), key, Qt::NoModifier);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DATAPLACEMAN WHERE REC = 0")), QStringList{sysName()});
}

TEST_F(DataPlaceBoxServerTest, MovingTheSecondRowUpOrdersTheNextItemList)
{
    box->SetPrepar(true);
    name(1, QStringLiteral(u"東京"));
    box->cxGridView1->SetFocusedRecordIndex(1);
    // F6 moves the focused row up: rec 1 goes to the top and the two rows swap ORDERKBN, 1 and 2.
    box->F6->click();
    EXPECT_EQ(cell(0, dpcRec), QStringLiteral("1"));
    EXPECT_EQ(cell(1, dpcRec), QStringLiteral("0"));
    EXPECT_EQ(cell(0, dpcOrder), QStringLiteral("1"));
    EXPECT_EQ(cell(1, dpcOrder), QStringLiteral("2"));
    EXPECT_EQ(box->cxGridView1->FocusedRecordIndex(), 0);
    // F6 is disabled on the top row, where the focus followed the moved row.
    EXPECT_FALSE(box->F6->isEnabled());
    // The swap is saved: rec 0 now has ORDERKBN 2 and rec 1 has 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC, ORDERKBN FROM DATAPLACEMAN WHERE REC IN (0, 1) ORDER BY REC")),
              (QStringList{QStringLiteral("0|2"), QStringLiteral("1|1")}));
    EXPECT_EQ(box->GetItemList(), QStringLiteral(u"東京\r") + sysName() + QLatin1Char('\r'));

    // And back down again.
    box->SetPrepar(true);
    box->cxGridView1->SetFocusedRecordIndex(0);
    box->F7->click();
    EXPECT_EQ(box->GetItemList(), sysName() + QStringLiteral(u"\r東京\r"));

    // The keys F6 and F7 move nothing (only the buttons do), F12 does not close.
    box->SetPrepar(true);
    box->cxGridView1->SetFocusedRecordIndex(1);
    for (int k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F12, Qt::Key_F4, Qt::Key_F8}) {
        int key = k;
        box->FormKeyUp(box.get(), key, Qt::NoModifier);
        // FormKeyUp sets every one of these keys to 0, yet no row moves and the box does not
        // close, as the checks below show.
        EXPECT_EQ(key, 0) << k;
    }
    QApplication::processEvents();
    EXPECT_EQ(box->result(), 0);
    EXPECT_EQ(box->GetItemList(), sysName() + QStringLiteral(u"\r東京\r"));
}

TEST_F(DataPlaceBoxServerTest, SelectionFunctionsAnswerMinusOneOrEmptyOutsideTheList)
{
    box->SetPrepar(true);
    name(3, QStringLiteral(u"名古屋"));
    box->GetItemList();
    // Only the two named places, 0 and 3, are in the list, so indexes 0 and 1 are valid and -1 and
    // 2 are outside it.
    ASSERT_EQ(box->DataPlaceList().size(), 2u);
    struct Case {
        int index;
        int rec;
        QString name, path;
    };
    const Case cases[] = {{-1, -1, QString(), QString()},
                          {0, 0, sysName(), SystemDef.IBPATHDEF},
                          {1, 3, QStringLiteral(u"名古屋"), place(3)},
                          {2, -1, QString(), QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(box->SelectRec(c.index), c.rec);
        EXPECT_EQ(box->SelectName(c.index), c.name);
        EXPECT_EQ(box->SelectPath(c.index), c.path);
    }
    EXPECT_EQ(box->RecToIndex(3), 1);
    EXPECT_EQ(box->RecToIndex(5), -1);
    EXPECT_EQ(box->RecToPath(3), place(3));
    EXPECT_EQ(box->RecToPath(5), QString());
    // Paths match whatever their letter case.
    EXPECT_EQ(box->PathToIndex(place(3).toUpper()), 1);
    EXPECT_EQ(box->PathToIndex(place(3).toLower()), 1);
    EXPECT_EQ(box->PathToRec(place(3).toUpper()), 3);
    EXPECT_EQ(box->PathToIndex(place(5)), -1);
    EXPECT_EQ(box->PathToRec(place(5)), -1);
}

// Pictures of the two dialogs for a look by eye (written only when VELMAR_SHOT_DIR names a
// folder).
TEST_F(DataPlaceBoxServerTest, Screenshots)
{
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    // The colours are switched before the box is rebuilt, so the new box is the one that is
    // photographed.
    useNewOperatorColours();
    box = std::make_unique<TDataPlaceBox>();
    box->SetPrepar(true);
    name(1, QStringLiteral(u"東京本社"));
    name(2, QStringLiteral(u"大阪支社"));
    box->SetPrepar(true);
    box->cxGridView1->SetFocusedRecordIndex(1);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), testkit::kPatienceMs));
    box->cxGridView1->setFocus();
    QApplication::processEvents();
    // Pictures are saved only when the variable names a folder; the dialogs are still built and
    // shown without it.
    if (!out.isEmpty())
        box->grab().save(out + QStringLiteral("/DataPlaceBox.png"));
    box->hide();

    TDataMochidashiBox choice;
    choice.DataLockKbn = 0;
    choice.DataSyoriKbn = 0;
    choice.SetPrepar(true);
    choice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&choice, testkit::kPatienceMs));
    QApplication::processEvents();
    if (!out.isEmpty())
        choice.grab().save(out + QStringLiteral("/DataMochidashiBox.png"));
    choice.hide();
}

} // namespace
