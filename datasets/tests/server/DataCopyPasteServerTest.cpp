// A paste on a client/server installation, through the private server, whose copy by the
// backup/restore worker fails (the server work folder cannot be made): the failure is
// shown, the target's data-list row keeps what it held, and the row locks are released.
#include "ServerSystemFixture.h"

#include "datasets/selection/DataSentakuBox.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DataCopyPasteServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        SystemDef.OPNAME = QStringLiteral("Yamada");
        exec(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 15, 'Yamada')"));
        exec(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, DATACODE, SHOUGOU, DATATYPE, "
                            "CODETYPE, VER_MAJOR, VER_TEXT, NENDO) VALUES (1, 2, 'Aoba', '%1', 'A1', 'Aoba', 1, 1, 17, "
                            "'17.0.0', 3)")
                 .arg(addDataSet(1)));
        target = root + QStringLiteral("/DATA/0002");
        exec(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (2, 2, '', '%1')")
                 .arg(target));
    }
    void TearDown() override
    {
        // box is a QPointer, so if the dialog has already been destroyed data() is null and the
        // delete does nothing; processEvents then lets pending deferred deletions run before the
        // base fixture tears down the server.
        delete box.data();
        QApplication::processEvents();
        ServerSystemTest::TearDown();
    }

    // Runs a statement on the system database DM->IBDatabaseDEF, where the fixture's OPERATOR and
    // DATALIST rows live.
    void exec(const QString& AStatement) { DM->IBDatabaseDEF.executeImmediate(AStatement); }
    QStringList rows(const QString& AQuery) { return testkit::queryRows(DM->IBDatabaseDEF, AQuery); }
    void open()
    {
        box = new TDataSentakuBox(nullptr);
        // The options and SetPrepare(true) are applied before show(), so the grid is filled by the
        // time the window is active.
        box->ManualFree = true;
        box->SetOptions({QStringLiteral("SyoriType=1")});
        box->SetPrepare(true);
        box->show();
        QApplication::setActiveWindow(box);
        // An ASSERT inside a void helper only returns from the helper, so the test body carries
        // on; the record-count ASSERT at the start of the test then stops it if the dialog is not
        // up.
        ASSERT_TRUE(QTest::qWaitForWindowActive(box, testkit::kPatienceMs));
        box->cxGridView1->setFocus();
        QApplication::processEvents();
    }
    void focusRow(int ARow)
    {
        // Moves the grid's focused record to row ARow with the cell on column dscNo; processEvents
        // lets the F-key captions follow the new focus.
        FocusGridRecord(box->cxGridView1, ARow, dscNo, -1);
        QApplication::processEvents();
    }

    QPointer<TDataSentakuBox> box;
    QString target;
};

TEST_F(DataCopyPasteServerTest, AFailedServerCopyShowsTheFailureAndLeavesTheTarget)
{
    // A work folder that cannot exist: its parent is a file.
    const QString blocker = local.file(QStringLiteral("blocker"));
    testkit::writeBytes(blocker, QByteArray("x"));
    // The server work folder is put under a plain file, so it cannot be created and the copy fails
    // before anything is written to the target.
    SystemDef.SERVER_TEMP = blocker + QStringLiteral("/work");
    open();
    ASSERT_EQ(box->cxGridView1->DataController()->RecordCount(), 2);
    focusRow(0);
    ASSERT_EQ(ButtonCaption(box->F2), QStringLiteral(u"F2:コピー"));
    box->F2->click();
    // FuncMode 2 means the first F2 press armed a copy; if it did not, the messages already shown
    // are printed to explain why.
    ASSERT_EQ(box->FuncMode(), 2) << messages.texts().join(QLatin1Char('\n')).toStdString();
    focusRow(1);
    // The same F2 button, with row 1 focused, now pastes into the empty target row.
    box->F2->click();
    QApplication::processEvents();

    const QStringList shown = messages.texts();
    EXPECT_TRUE(
        shown.contains(QStringLiteral(u"データのコピーに失敗しました。\r貼り付け先のデータは変更されていません。")))
        << shown.join(QLatin1Char('\n')).toStdString();
    // Each row is "REC|ENTTEXT|DATALOCK": "2||0" means the target's entry text is still empty and
    // both rows' locks are back to 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT REC, ENTTEXT, DATALOCK FROM DATALIST WHERE GROUPID = 2 ORDER BY REC")),
              (QStringList{QStringLiteral("1|Aoba|0"), QStringLiteral("2||0")}));
    // No vsacc2.fdb was left in the target folder on the server.
    EXPECT_FALSE(DM->ServerFileOperation(QStringLiteral("FExist"), target + QStringLiteral("/vsacc2.fdb"), QString()));
    EXPECT_TRUE(box->cxGridView1->DataController()->Value(1, dscName).toString().isEmpty());
    EXPECT_FALSE(box->xAnimeProgressDialog1->Showing());
    // The dialog has returned from paste mode 2 to mode 1.
    EXPECT_EQ(box->FuncMode(), 1);
}

} // namespace
