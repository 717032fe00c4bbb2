// A delete on a client/server installation, through the private server, of a data set that
// another operator's program has open with work it has not committed: refused with the
// reason, the database neither dropped nor removed, and the other program's work commits
// afterwards.
#include "ServerSystemFixture.h"

#include "datasets/selection/DataSentakuBox.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/FbTest.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The consent box of the delete, agreed to.
class AgreeToBoxes : public QObject {
public:
    // The filter is installed for the whole application while the object lives and removed in the
    // destructor, so its scope is the test's local variable.
    AgreeToBoxes() { qApp->installEventFilter(this); }
    ~AgreeToBoxes() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    // Every TMessageBox that is shown is counted, and its answer is posted with a zero-delay
    // timer, so it runs only once control is back in the event loop rather than inside the Show
    // event.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show)
            if (auto* box = qobject_cast<TMessageBox*>(AObject)) {
                ++shown;
                // The timer's context is the box, and the guard returns early if the box is gone,
                // so a box closed by other means is never touched.
                QPointer<TMessageBox> guard(box);
                QTimer::singleShot(0, box, [guard] {
                    if (!guard)
                        return;
                    // The consent check box is ticked only where the box has one; done(1) then
                    // closes every box with result 1.
                    if (guard->cboxAgree)
                        guard->cboxAgree->setChecked(true);
                    guard->done(1);
                });
            }
        // Returning false lets the Show event go on to the box as usual.
        return false;
    }
};

class DataDeleteServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        SystemDef.OPNAME = QStringLiteral("Yamada");
        // addDataSet(1) supplies the folder of data set 1; it is kept so that onServer() and the
        // file check can reach it.
        folder = addDataSet(1);
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, DATACODE, SHOUGOU, DATATYPE, "
                           "CODETYPE, VER_MAJOR, VER_TEXT, NENDO) VALUES (1, 2, 'Aoba', '%1', 'A1', 'Aoba', 1, 1, 17, "
                           "'17.0.0', 3)")
                .arg(folder));
    }
    void TearDown() override
    {
        delete box.data();
        QApplication::processEvents();
        ServerSystemTest::TearDown();
    }
    // Builds "host/port:folder/vsacc2.fdb", a connection string that reaches the data set's
    // database through the same local server on FbPort.
    QString onServer() const { return QStringLiteral("127.0.0.1/%1:%2/vsacc2.fdb").arg(FbPort).arg(folder); }

    QPointer<TDataSentakuBox> box;
    QString folder;
};

TEST_F(DataDeleteServerTest, ADataSetAnotherOperatorHasOpenIsNotDeleted)
{
    // A second connection as SYSDBA stands in for the other operator's program: it inserts into
    // BUMONMST inside a transaction that stays open until the commit near the end.
    fb::Database other;
    other.setDatabaseName(onServer());
    other.params() = testkit::sysdbaParams(testkit::serverPassword());
    other.connect();
    fb::Transaction work;
    work.setDefaultDatabase(&other);
    work.startTransaction();
    fb::Sql insert(&other, &work);
    insert.setSql(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('W1', 'work')"));
    insert.execute();
    // Only the statement is closed here; the transaction stays open, and that open work is what
    // the delete must respect.
    insert.close();

    // The filter must exist before F5 is pressed, so a consent box, if one were shown, would be
    // agreed to and not left blocking.
    AgreeToBoxes boxes;
    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions({QStringLiteral("SyoriType=1")});
    box->SetPrepare(true);
    box->show();
    QApplication::setActiveWindow(box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    FocusGridRecord(box->cxGridView1, 0, dscNo, -1);
    QApplication::processEvents();
    ASSERT_EQ(ButtonCaption(box->F5), QStringLiteral(u"F5:ﾃﾞｰﾀ削除"));
    box->F5->click();
    QApplication::processEvents();

    // The status gate finds the other operator before the consent is asked; the delete's own
    // guard stands after it.
    const QStringList shown = messages.texts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    // startsWith accepts either refusal text, even when more follows it.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(u"このデータは他のオペレータが使用中のため削除は行えません。")) ||
                shown[0].startsWith(QStringLiteral(
                    u"このデータは他のプログラムまたは他のオペレータが開いているため、削除は行えません。")))
        << shown[0].toStdString();
    // The database file is still on the server, and the data-list row keeps its entry text.
    EXPECT_TRUE(DM->ServerFileOperation(QStringLiteral("FExist"), folder + QStringLiteral("/vsacc2.fdb"), QString()));
    EXPECT_EQ(testkit::queryRows(DM->IBDatabaseDEF, QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("Aoba")});

    // The commit after the refused delete shows that the other connection's work was not cut off;
    // the row is then read back through that same connection.
    work.commit();
    EXPECT_EQ(testkit::queryRows(other, QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE = 'W1'")),
              QStringList{QStringLiteral("work")});
    other.disconnect();
}

} // namespace
