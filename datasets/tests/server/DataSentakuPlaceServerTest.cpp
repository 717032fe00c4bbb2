// The data-place combo of the data-selection dialog on a client/server installation,
// through the private server: a place chosen with the keyboard is listed once the combo is
// left, "設定" falls back to place 0 when the chosen place was released there, and an
// empty place offers no row to act on.
#include "ServerSystemFixture.h"

#include "datasets/selection/DataPlaceBox.h"
#include "datasets/selection/DataPlaceChoice.h"
#include "datasets/selection/DataSentakuBox.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DataSentakuPlaceServerTest : public ServerSystemTest {
protected:
    void SetUp() override
    {
        ServerSystemTest::SetUp();
        if (HasFatalFailure())
            return;
        SystemDef.OPNAME = QStringLiteral("Yamada");
        exec(QStringLiteral("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME) VALUES (2, 15, 'Yamada')"));
        // Place 0: one data set. The 100 places, then place 5 with one data set whose
        // folder is gone (so the place can be released) and an empty area, and place 7
        // without areas.
        exec(QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, DATACODE, SHOUGOU, DATATYPE, "
                            "CODETYPE, VER_MAJOR, VER_TEXT, NENDO) VALUES (1, 2, 'Aoba', '%1', 'A1', 'Aoba', 1, 1, 17, "
                            "'17.0.0', 3)")
                 .arg(addDataSet(1)));
        TDataPlaceBox().GetItemList();
        exec(QStringLiteral("UPDATE DATAPLACEMAN SET NAME = 'Osaka' WHERE REC = 5"));
        exec(QStringLiteral("UPDATE DATAPLACEMAN SET NAME = 'Empty' WHERE REC = 7"));
        const QString osaka = root + QStringLiteral("/def05/0001");
        exec(QStringLiteral("INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, ENTTEXT, PASNAME, DATACODE, SHOUGOU, "
                            "DATATYPE, CODETYPE, VER_MAJOR, VER_TEXT, NENDO) VALUES (5, 1, 2, 'Sakura', '%1', 'S1', "
                            "'Sakura', 1, 1, 17, '17.0.0', 5)")
                 .arg(osaka));
        exec(QStringLiteral("INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, PASNAME) VALUES (5, 2, 2, '%1')")
                 .arg(root + QStringLiteral("/def05/0002")));
        // Another group's area of place 5 stays out of this operator's list.
        exec(QStringLiteral("INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, ENTTEXT, PASNAME) "
                            "VALUES (5, 1, 3, 'Other', '/nowhere')"));
    }
    void TearDown() override
    {
        delete box.data();
        QApplication::processEvents();
        ServerSystemTest::TearDown();
    }

    void exec(const QString& AStatement) { DM->IBDatabaseDEF.executeImmediate(AStatement); }
    void open()
    {
        box = new TDataSentakuBox(nullptr);
        box->ManualFree = true;
        box->SetOptions({QStringLiteral("SyoriType=1")});
        box->SetPrepare(true);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testkit::kPatienceMs));
        QApplication::processEvents();
    }
    QStringList names() const
    {
        QStringList shown;
        for (int r = 0; r < box->cxGridView1->DataController()->RecordCount(); ++r)
            shown << box->cxGridView1->DataController()->Value(r, dscName).toString().trimmed();
        return shown;
    }
    QStringList comboItems() const
    {
        QStringList items;
        for (int i = 0; i < box->cmbDataMan->count(); ++i)
            items << box->cmbDataMan->itemText(i);
        return items;
    }
    QString caption(TDataSentakuKey AKey) const { return ButtonCaption(box->KeyButton(AKey)); }
    // Chooses the place ASteps down with the arrow keys and leaves the combo with Tab.
    void choosePlace(int ASteps)
    {
        box->cmbDataMan->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (int i = 0; i < ASteps; ++i)
            QTest::keyClick(box->cmbDataMan, Qt::Key_Down);
    }
    void leaveCombo()
    {
        QTest::keyClick(box->cmbDataMan, Qt::Key_Tab);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QPointer<TDataSentakuBox> box;
};

TEST_F(DataSentakuPlaceServerTest, APlaceChosenWithTheKeyboardIsListedWhenTheComboIsLeft)
{
    open();
    EXPECT_TRUE(box->pnlDataMan->isVisible());
    EXPECT_EQ(comboItems(),
              (QStringList{SystemDef.IBPATHDEF.left(40), QStringLiteral("Osaka"), QStringLiteral("Empty")}));
    EXPECT_EQ(box->cmbDataMan->currentIndex(), 0);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Aoba")});

    // Changing the place holds the list back until the combo is left.
    choosePlace(1);
    EXPECT_EQ(box->cmbDataMan->currentIndex(), 1);
    EXPECT_FALSE(box->cxGrid1->isEnabled());
    EXPECT_FALSE(box->btnSearch->isEnabled());
    EXPECT_EQ(caption(dskF12), QStringLiteral("F12:"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Aoba")});
    leaveCombo();
    EXPECT_TRUE(box->cxGrid1->isEnabled());
    EXPECT_TRUE(box->btnSearch->isEnabled());
    EXPECT_EQ(box->DataPlace().Rec(), 5);
    EXPECT_EQ(box->DataPlace().Path(), root + QStringLiteral("/def05"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Sakura"), QString()}));
    EXPECT_TRUE(box->cxGridView1->hasFocus());
    EXPECT_EQ(box->cxGridView1->FocusedRecordIndex(), 0);
    EXPECT_EQ(caption(dskF12), QStringLiteral(u"F12:選択"));

    // The place is kept for the operator when the dialog closes.
    box->done(1);
    EXPECT_EQ(SystemDef.DataPlaceRec, 5);
}

TEST_F(DataSentakuPlaceServerTest, AnEmptyPlaceOffersNoRowToActOn)
{
    open();
    choosePlace(2);
    leaveCombo();
    EXPECT_EQ(box->DataPlace().Rec(), 7);
    EXPECT_EQ(box->cxGridView1->DataController()->RecordCount(), 0);
    for (TDataSentakuKey k : {dskF2, dskF3, dskF4, dskF5, dskF6, dskF7, dskF8, dskF12})
        EXPECT_EQ(caption(k), fnBareKeyCaption(k)) << int(k);
    box->F12->click();
    EXPECT_EQ(box->result(), 0);
    EXPECT_TRUE(box->isVisible());

    // Back on a place with entries, the keys come back.
    choosePlace(0);
    box->cmbDataMan->setCurrentIndex(0);
    leaveCombo();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Aoba")});
    EXPECT_EQ(caption(dskF12), QStringLiteral(u"F12:選択"));
}

TEST_F(DataSentakuPlaceServerTest, SettingsFallBackToPlaceZeroWhenTheChosenPlaceIsReleased)
{
    open();
    choosePlace(1);
    leaveCombo();
    ASSERT_EQ(box->DataPlace().Rec(), 5);
    bool released = false;
    QTimer::singleShot(0, qApp, [&] {
        TDataPlaceBox* d = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (d = qobject_cast<TDataPlaceBox*>(QApplication::activeModalWidget())) != nullptr; },
            testkit::kPatienceMs);
        ASSERT_NE(d, nullptr);
        TcxGridDataController* dc = d->cxGridView1->DataController();
        for (int r = 0; r < dc->RecordCount(); ++r)
            if (dc->Value(r, dpcRec).toInt() == 5)
                d->cxGridView1->SetFocusedRecordIndex(r);
        d->F5Click(); // the question is answered with OK
        released = dc->Value(d->cxGridView1->FocusedRecordIndex(), dpcName).toString().isEmpty();
        d->btnOK->click();
    });
    box->btnDataMan->click();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(released);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"[Osaka]を削除します。よろしいですか？")})
        << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(comboItems(), (QStringList{SystemDef.IBPATHDEF.left(40), QStringLiteral("Empty")}));
    EXPECT_EQ(box->cmbDataMan->currentIndex(), 0);
    EXPECT_EQ(box->DataPlace().Rec(), 0);
    EXPECT_EQ(box->DataPlace().Path(), SystemDef.IBPATHDEF);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Aoba")});
    EXPECT_TRUE(box->cxGrid1->isEnabled());
    // The released place has no areas left, of any group.
    EXPECT_EQ(testkit::queryRows(DM->IBDatabaseDEF, QStringLiteral("SELECT COUNT(*) FROM DATALIST_EX")),
              QStringList{QStringLiteral("0")});
}

} // namespace
