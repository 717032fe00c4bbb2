// The lock column "鍵" of the data-selection dialog on a client/server installation,
// through the private server: a click locks a data set in the data list for the operator,
// a second click by the same operator unlocks it, and another operator's lock is kept.
#include "ServerSystemFixture.h"

#include "datasets/selection/DataSentakuBox.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The dialog's status boxes: each is recorded and closed with OK.
class LockBoxes : public QObject {
public:
    LockBoxes() { qApp->installEventFilter(this); }
    ~LockBoxes() override { qApp->removeEventFilter(this); }
    // Window title and MainCaption of every TMessageBox shown, in order.
    QStringList titles, captions;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show)
            if (auto* box = qobject_cast<TMessageBox*>(AObject)) {
                titles << box->windowTitle();
                captions << box->MainCaption;
                QPointer<TMessageBox> guard(box);
                // Each box is closed with result 1 from a posted timer; the guard skips a box
                // already destroyed.
                QTimer::singleShot(0, box, [guard] {
                    if (guard)
                        guard->done(1);
                });
            }
        return false;
    }
};

class DataSentakuLockColumnServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        SystemDef.OPNAME = QStringLiteral(u"山田");
        // %1 is the REC, %2 the folder from addDataSet, %3 the lock: 0 for rec 1, and 7 for rec 2,
        // which is 佐藤's OPCODE.
        for (int rec : {1, 2})
            DM->IBDatabaseDEF.executeImmediate(
                QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, DATACODE, SHOUGOU, DATATYPE, "
                               "CODETYPE, VER_MAJOR, VER_TEXT, NENDO, DATALOCK) "
                               "VALUES (%1, 2, 'Aoba%1', '%2', 'C%1', 'Aoba%1', 1, 1, 17, '17.0.0', 3, %3)")
                    .arg(rec)
                    .arg(addDataSet(rec))
                    .arg(rec == 2 ? 7 : 0));
        // 山田 is the current operator, OPCODE 15; 佐藤, OPCODE 7, holds rec 2's lock.
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 15, '山田')"));
        DM->IBDatabaseDEF.executeImmediate(
            QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 7, '佐藤')"));
    }
    void TearDown() override
    {
        delete box.data();
        QApplication::processEvents();
        ServerSystemTest::TearDown();
    }

    // The DATALOCK of each data-list row, in REC order.
    QStringList dataListLocks()
    {
        return testkit::queryRows(DM->IBDatabaseDEF, QStringLiteral("SELECT DATALOCK FROM DATALIST ORDER BY REC"));
    }
    QString cell(int row, int column) const
    {
        return box->cxGridView1->DataController()->Value(row, column).toString();
    }
    void click(int row, int column)
    {
        QAbstractItemView* view = box->cxGridView1;
        // The click goes to the centre of the cell's visual rectangle on the viewport; an invalid
        // rectangle would mean the cell is off-screen, and the ASSERT then ends only this helper.
        const QRect r = view->visualRect(view->model()->index(row, column));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }

    QPointer<TDataSentakuBox> box;
};

TEST_F(DataSentakuLockColumnServerTest, LockColumnLocksAndUnlocksForTheOperator)
{
    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions({QStringLiteral("SyoriType=1")});
    box->SetPrepare(true);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testkit::kPatienceMs));
    ASSERT_EQ(box->cxGridView1->DataController()->RecordCount(), 2);
    EXPECT_EQ(box->windowTitle(), QStringLiteral(u"データ選択（サーバー）"));
    // dscLock shows a 0/1 flag, while dscDataLock holds the locking operator's code.
    EXPECT_EQ(cell(0, dscLock), QStringLiteral("0"));
    EXPECT_EQ(cell(1, dscLock), QStringLiteral("1"));
    // The filter is installed after the dialog is up, so only boxes raised by the clicks are
    // recorded.
    LockBoxes boxes;

    // A click elsewhere in the row does nothing.
    click(0, dscName);
    EXPECT_EQ(dataListLocks(), (QStringList{QStringLiteral("0"), QStringLiteral("7")}));

    // Locked for this operator (his number within the group), then unlocked again; the
    // click takes the list's focus to the row like any other.
    box->ESC->setFocus();
    click(0, dscLock);
    EXPECT_TRUE(box->cxGridView1->hasFocus());
    EXPECT_EQ(box->cxGridView1->FocusedRecordIndex(), 0);
    EXPECT_EQ(cell(0, dscLock), QStringLiteral("1"));
    // 15 is 山田's OPCODE, written both to the grid and to DATALIST.
    EXPECT_EQ(cell(0, dscDataLock), QStringLiteral("15"));
    EXPECT_EQ(dataListLocks(), (QStringList{QStringLiteral("15"), QStringLiteral("7")}));
    click(0, dscLock);
    EXPECT_EQ(cell(0, dscLock), QStringLiteral("0"));
    EXPECT_EQ(cell(0, dscDataLock), QStringLiteral("0"));
    EXPECT_EQ(dataListLocks(), (QStringList{QStringLiteral("0"), QStringLiteral("7")}));
    // Locking and unlocking your own data set shows no box.
    EXPECT_TRUE(boxes.titles.isEmpty());

    // Another operator's lock stays, saying so.
    click(1, dscLock);
    EXPECT_EQ(box->cxGridView1->FocusedRecordIndex(), 1);
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral(u"ロックデータの状態")});
    EXPECT_EQ(boxes.captions,
              QStringList{QStringLiteral(u"このデータは違うオペレータによりロックされているため解除は行えません。")});
    EXPECT_EQ(cell(1, dscLock), QStringLiteral("1"));
    EXPECT_EQ(cell(1, dscDataLock), QStringLiteral("7"));
    EXPECT_EQ(dataListLocks(), (QStringList{QStringLiteral("0"), QStringLiteral("7")}));
    // The refusal came only through the TMessageBox; the fixture's message record stays empty.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
