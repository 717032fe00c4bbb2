// The operation history of open screens in the data set's OPINF, and the form sizes kept
// per operator in the system database's FORMRSIZE.
#include "BaseFormDbFixture.h"
#include "testkit/Patience.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

namespace {

class HistoryTest : public BaseFormDbTest {
protected:
    QStringList history()
    {
        // queryRows gives one string per row, with the columns joined by "|".
        return testkit::queryRows(dat(), QStringLiteral("SELECT OPCODE,JOBNAME,PCNAME FROM OPINF ORDER BY OPCODE"));
    }
    // Reads through its own transaction, apart from the form's; a null QDateTime means operator
    // AOpCode has no row.
    QDateTime openTime(int AOpCode)
    {
        fb::Transaction tr(&dat());
        fb::Sql q(&dat(), &tr);
        tr.startTransaction();
        q.setSql(QStringLiteral("SELECT OPENTIME FROM OPINF WHERE OPCODE=%1").arg(AOpCode));
        q.execQuery();
        const QDateTime t = q.eof() ? QDateTime() : q.fieldByName(QStringLiteral("OPENTIME")).asDateTime();
        q.close();
        tr.commit();
        return t;
    }
};

TEST_F(HistoryTest, OpeningWritesARowClosingRemovesIt)
{
    // Another PC's row for operator 10011 must survive both writes.
    testkit::execSql(dat(),
                     QStringLiteral(u"INSERT INTO OPINF(OPCODE,JOBNAME,PCNAME) VALUES(10011,'仕訳入力','PC-2')"));
    DbScreen form;
    form.FormSize = false;
    // One second of slack on either side keeps a stored time cut to the second inside the window.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Argument 0 writes this operator's row; 1 removes it.
    form.PutProcRirekiInfo(0);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(history(), (QStringList{QStringLiteral(u"10010|仕訳入力|PC-1"), QStringLiteral(u"10011|仕訳入力|PC-2")}));
    const QDateTime opened = openTime(10010);
    EXPECT_TRUE(opened >= before && opened <= after) << opened.toString().toStdString();
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    // A row left open by an earlier run is closed before the new one is written.
    form.PutProcRirekiInfo(0);
    // Still two rows: the second write replaced operator 10010's row instead of adding one.
    EXPECT_EQ(history().size(), 2);
    form.PutProcRirekiInfo(1);
    EXPECT_EQ(history(), QStringList{QStringLiteral(u"10011|仕訳入力|PC-2")});
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(HistoryTest, AScreenIsInTheHistoryWhileItIsOpen)
{
    DbScreen form;
    form.FormSize = false;
    // ManualFree keeps the stack form alive when it closes; without it, closing deletes the form,
    // as the heap form further down shows.
    form.ManualFree = true;
    form.show();
    EXPECT_EQ(history(), QStringList{QStringLiteral(u"10010|仕訳入力|PC-1")});
    EXPECT_TRUE(SystemDef.DataUpFlg);
    form.show(); // showing again writes nothing more
    EXPECT_EQ(history().size(), 1);
    form.close();
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(HistoryTest, TheFirstShowingReReadsTheBasicInformation)
{
    DbScreen form;
    // AccDefRead asks the first showing to re-read the basic information; HistAdd false keeps
    // OPINF out of this test.
    form.AccDefRead = true;
    form.FormSize = false;
    form.HistAdd = false;
    form.ManualFree = true;
    form.show();
    // This data set has no master row: the data module reports it, and the screen opens.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"基本情報の取得に失敗しました。")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ShoweEventExecFlg);
    form.hide();
    form.show();
    // No second report: the re-read runs only on the first showing, which ShoweEventExecFlg
    // records.
    EXPECT_EQ(messages.messages().size(), 1u);
}

TEST_F(HistoryTest, AFailedWriteIsReportedAndRaised)
{
    DbScreen form;
    form.FormSize = false;
    // A caption longer than the history's column.
    form.setWindowTitle(QString(120, QChar(u'画')));
    EXPECT_THROW(form.PutProcRirekiInfo(0), fb::Error);
    EXPECT_FALSE(form.IBTransactionDAT.inTransaction());
    EXPECT_TRUE(accessLog().value(1).startsWith(QStringLiteral("Error=TBSDI.PutProcRirekiInfo [")));
    // Shown as a screen opens: the error reaches the operator and the first showing is
    // tried again next time.
    form.ManualFree = true;
    form.show();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_FALSE(form.ShoweEventExecFlg);
    // With the history step turned off, the close does not try the overlong caption again.
    form.HistAdd = false;
    form.close();
}

TEST_F(HistoryTest, AFailureWhileClosingStillClosesTheScreen)
{
    // Made on the heap without ManualFree: closing deletes the form later, and the QPointer sees
    // it.
    QPointer<DbScreen> form = new DbScreen;
    form->FormSize = false;
    form->show();
    EXPECT_EQ(history().size(), 1);
    // The history row cannot be closed: the caption no longer fits the column.
    form->setWindowTitle(QString(120, QChar(u'画')));
    form->close();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, testkit::kPatienceMs));
    // The busy cursor is gone although closing failed.
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(HistoryTest, TheOperatorsScreenValueIsKeptUnderTheFormsName)
{
    {
        // The inner scope destroys the first form before the second one asks for the saved value.
        DbScreen form;
        form.ZenkaiGamenValueFukugen();
        EXPECT_EQ(form.GamenValue, QString());
        form.GamenValue = QStringLiteral(u"2024/04/01,本店");
        form.GamenValueHozon();
    }
    DbScreen again;
    again.ZenkaiGamenValueFukugen();
    EXPECT_EQ(again.GamenValue, QStringLiteral(u"2024/04/01,本店"));
    // The value is kept per operator under "020-" and the upper-cased object name.
    EXPECT_EQ(testkit::queryRows(def(), QStringLiteral("SELECT OPCODE,STYLENAME FROM STYLECOLOR")),
              QStringList{QStringLiteral("10010|020-FRMTESTSCREEN")});
}

class FormSizeTest : public BaseFormDbTest {
protected:
    QStringList sizes()
    {
        return testkit::queryRows(
            def(), QStringLiteral("SELECT OPCODE,FMNAME,FMTOP,FMLEFT,FMHEIGHT,FMWIDTH,DEFHEIGHT,DEFWIDTH "
                                  "FROM FORMRSIZE ORDER BY OPCODE,FMNAME"));
    }
};

TEST_F(FormSizeTest, AFirstOpeningGetsTheDefaultSizeAndItsRow)
{
    DbScreen form;
    form.HistAdd = false;
    // Moved off the origin to show that a first opening resets the position.
    form.move(120, 80);
    form.GetFormSize();
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(1002, 642));
    // The columns run top, left, height, width, then the default height and width, so the new row
    // holds 0, 0, 642 and 1002 as both current and default size.
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("10010|frmTestScreen|0|0|642|1002|642|1002")});
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
}

TEST_F(FormSizeTest, TheSavedSizeIsRestoredAndTheClosingSizeStored)
{
    // Top 30, left 40, height 500 and width 780 become pos (40,30) and size 780x500.
    testkit::execSql(def(),
                     QStringLiteral("INSERT INTO FORMRSIZE VALUES(10010,'frmTestScreen',30,40,500,780,642,1002)"));
    // Operator 10011's row must be neither read nor changed.
    testkit::execSql(def(), QStringLiteral("INSERT INTO FORMRSIZE VALUES(10011,'frmTestScreen',1,2,3,4,5,6)"));
    DbScreen form;
    form.HistAdd = false;
    form.ManualFree = true;
    form.show();
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.size(), QSize(780, 500));
    form.move(50, 60);
    form.resize(700, 450);
    form.close();
    // Closing stores top 60, left 50, height 450 and width 700, and leaves the defaults as they
    // were.
    EXPECT_EQ(sizes(), (QStringList{QStringLiteral("10010|frmTestScreen|60|50|450|700|642|1002"),
                                    QStringLiteral("10011|frmTestScreen|1|2|3|4|5|6")}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FormSizeTest, AScreenWhoseCreationFailedKeepsTheSavedSize)
{
    testkit::execSql(def(),
                     QStringLiteral("INSERT INTO FORMRSIZE VALUES(10010,'frmTestScreen',30,40,500,780,642,1002)"));
    // AInit false: showing returns -1 and the form deletes itself without writing its size over
    // the saved row.
    QPointer<DbScreen> form = new DbScreen(bsSizeable, false);
    form->HistAdd = false;
    EXPECT_EQ(form->CheckShowDisplay(istShowModal), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, testkit::kPatienceMs));
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("10010|frmTestScreen|30|40|500|780|642|1002")});
}

TEST_F(FormSizeTest, AnInitialRowIsWrittenOnceOrReplacedOnRequest)
{
    DbScreen form;
    form.HistAdd = false;
    // The arguments are top, left, width, height and whether to replace; here the height is 400
    // with the form's width of 700, stored as both current and default size.
    form.SetInitFormSize(5, 6, 0, 400, false); // width 0: the form's
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("10010|frmTestScreen|5|6|400|700|400|700")});
    form.SetInitFormSize(7, 8, 300, 200, false); // the operator has a row already
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("10010|frmTestScreen|5|6|400|700|400|700")});
    form.SetInitFormSize(7, 8, 300, 200, true);
    // Replacing writes a height of 200 and a width of 300.
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("10010|frmTestScreen|7|8|200|300|200|300")});
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FormSizeTest, DatabaseErrorsAreReportedAndTheScreenGoesOn)
{
    DbScreen form;
    form.HistAdd = false;
    // Every statement keyed by this name fails, so each method logs under its own name and the
    // form keeps its size.
    form.setObjectName(QString(120, QLatin1Char('F'))); // longer than FMNAME
    form.resize(640, 480);
    form.GetFormSize();
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_TRUE(accessLog().value(1).startsWith(QStringLiteral("Error=TBSDI.GetFormSize [")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    form.PutFormSize();
    EXPECT_TRUE(accessLog().value(1).startsWith(QStringLiteral("Error=TBSDI.PutFormSize [")));
    form.SetInitFormSize(0, 0, 0, 0, true);
    EXPECT_TRUE(accessLog().value(1).startsWith(QStringLiteral("Error=TBSDI.InitFormSize [")));
    EXPECT_TRUE(sizes().isEmpty());
    // None of these failures ends the application.
    EXPECT_EQ(terminations, 0);
}

} // namespace
