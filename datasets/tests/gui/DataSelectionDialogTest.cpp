// The data-selection dialog offscreen over real embedded data sets: the option lines, the
// wizard's selection, sorting, the incremental search and its balloon.
#include "../NewOperatorColours.h"
#include "SelectionDialogFixture.h"

#include "datasets/selection/CalloutPopupModal.h"
#include "testkit/Patience.h"

#include <QLineEdit>

namespace {

class DataSelectionDialogTest : public SelectionDialogFixture {};

TEST_F(DataSelectionDialogTest, OptionLines)
{
    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions(wizardLines());
    EXPECT_EQ(box->ProcType(), dsptVelmarCall);
    EXPECT_EQ(box->FormStyle(), 2);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    const TDataKensakuRec& c = box->ListOrder().OutKensaku;
    EXPECT_EQ(c.JyokenUse, 1);
    EXPECT_EQ(c.DataType, -13);
    EXPECT_EQ(c.CodeType, 0);
    EXPECT_EQ(c.DataVer, QStringLiteral("17"));
    EXPECT_EQ(c.DataVerKbn, 1);
    EXPECT_EQ(c.OPCODE, 10003);

    // A version line without "JyokenSet" is ignored; the last version key listed wins.
    box->SetOptions({QStringLiteral("SyoriType=0"), QStringLiteral("DataVerMajor=17")});
    EXPECT_EQ(box->ListOrder().OutKensaku.JyokenUse, 0);
    EXPECT_TRUE(box->ListOrder().OutKensaku.DataVer.isEmpty());
    box->SetOptions({QStringLiteral("DataVerFullMatch=1.2.3"), QStringLiteral("JyokenSet=1"),
                     QStringLiteral("DataVerMore=12.1"), QStringLiteral("DataType=x"), QStringLiteral("FormStyle=9")});
    EXPECT_EQ(box->ListOrder().OutKensaku.DataVer, QStringLiteral("1.2.3"));
    EXPECT_EQ(box->ListOrder().OutKensaku.DataVerKbn, 3);
    EXPECT_EQ(box->ListOrder().OutKensaku.DataType, 0);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);

    // Processing type: out of range raises, a non-numeric value leaves it.
    box->SetOptions({QStringLiteral("SyoriType=4")});
    EXPECT_EQ(box->ProcType(), dsptConvertCall);
    box->SetOptions({QStringLiteral("SyoriType=abc")});
    EXPECT_EQ(box->ProcType(), dsptConvertCall);
    try {
        box->SetOptions({QStringLiteral("SyoriType=7")});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral(u"処理タイプに範囲外の値が設定されました。"));
    }
    // The carry-out task is read after the type, whatever the order of the lines.
    box->SetOptions({QStringLiteral("OnlySA_Syori=Restore"), QStringLiteral("OnlySA_BackupPath=/b/x.fbk"),
                     QStringLiteral("SyoriType=5")});
    EXPECT_EQ(box->ProcType(), dsptOnlySACall);
}

// The wizard's lines list only corporations and medical corporations of major version
// 17; the keys are off but ESC and F12, and F12 hands the folder back with the result 1.
TEST_F(DataSelectionDialogTest, WizardChoosesADataSetWithTheKeyboard)
{
    addDozen();
    SystemDef.IBPATHDAT = folderOf(7);
    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions(wizardLines());
    QStringList listed, keys;
    int focusedOnShow = -1;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(box);
        listed = codes();
        focusedOnShow = focused();
        box->cxGridView1->setFocus();
        QApplication::processEvents();
        for (int k = dskEsc; k <= dskF12; ++k)
            keys << caption(static_cast<TDataSentakuKey>(k));
        keyIntoGrid(Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            keyIntoGrid(Qt::Key_Down); // B010
        keyIntoGrid(Qt::Key_Up);       // back to A123
        keyIntoGrid(Qt::Key_F12);
    });
    EXPECT_EQ(box->ShowDisplay(istShowModal), 1);
    EXPECT_EQ(listed, (QStringList{"A001", "M100", "A123", "B010", "Z900", "M200", "A124", "C300"}));
    EXPECT_EQ(focusedOnShow, 3); // the data set in use
    EXPECT_EQ(keys.join(QLatin1Char(' ')), QStringLiteral(u"ESC:ｷｬﾝｾﾙ F1: F2: F3: F4: F5: F6: F7: F8: F12:選択"));
    EXPECT_FALSE(box->btnSearch->isEnabled());
    EXPECT_EQ(SystemDef.IBPATHDAT, folderOf(5));
    EXPECT_EQ(SystemDef.IBPATHDAT_Kyoyu, folderOf(5));
    EXPECT_TRUE(messages.messages().empty());
    // The sort stays stored for the operator.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT SORTCOL, SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE = 10003")),
              QStringList{QStringLiteral("0|0")});
}

// ESC gives the result 2; the data set used before stays chosen. Enter selects.
TEST_F(DataSelectionDialogTest, EscapeKeepsThePreviousDataSetAndEnterSelects)
{
    addDozen();
    SystemDef.IBPATHDAT = folderOf(2) + QStringLiteral("/");
    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions(wizardLines());
    QTimer::singleShot(0, [&] {
        box->cxGridView1->setFocus();
        keyIntoGrid(Qt::Key_Escape);
    });
    EXPECT_EQ(box->ShowDisplay(istShowModal), 2);
    EXPECT_EQ(SystemDef.IBPATHDAT, folderOf(2));
    EXPECT_TRUE(SystemDef.IBPATHDAT_Kyoyu.isEmpty());

    QTimer::singleShot(0, [&] {
        box->cxGridView1->setFocus();
        keyIntoGrid(Qt::Key_End);
        keyIntoGrid(Qt::Key_Return);
    });
    EXPECT_EQ(box->ShowDisplay(istShowModal), 1);
    EXPECT_EQ(SystemDef.IBPATHDAT, folderOf(12));
}

// The first click on "No" in the default order sorts descending; "コード" then sorts by
// code ascending and the same data set stays focused.
TEST_F(DataSelectionDialogTest, SortingByColumnHeaders)
{
    addDozen();
    open(wizardLines());
    focusRow(2); // A123
    box->cxGridView1->OnColumnHeaderClick(box->cxGridView1, box->cxGridView1->Column(dscNo));
    EXPECT_EQ(box->cxGridView1->Column(dscNo)->Caption(), QStringLiteral(u"No▼"));
    EXPECT_EQ(codes(), (QStringList{"C300", "A124", "M200", "Z900", "B010", "A123", "M100", "A001"}));
    EXPECT_EQ(cell(focused(), dscCode), QStringLiteral("A123"));
    box->cxGridView1->OnColumnHeaderClick(box->cxGridView1, box->cxGridView1->Column(dscCode));
    EXPECT_EQ(box->cxGridView1->Column(dscNo)->Caption(), QStringLiteral("No"));
    EXPECT_EQ(box->cxGridView1->Column(dscCode)->Caption(), QStringLiteral(u"コード▲"));
    EXPECT_EQ(codes(), (QStringList{"A001", "A123", "A124", "B010", "C300", "M100", "M200", "Z900"}));
    EXPECT_EQ(cell(focused(), dscCode), QStringLiteral("A123"));
    box->cxGridView1->OnColumnHeaderClick(box->cxGridView1, box->cxGridView1->Column(dscCode));
    EXPECT_EQ(box->cxGridView1->Column(dscCode)->Caption(), QStringLiteral(u"コード▼"));
    // The cloud column is no sort column.
    box->cxGridView1->OnColumnHeaderClick(box->cxGridView1, box->cxGridView1->Column(dscCloud));
    EXPECT_EQ(box->ListOrder().SortCol, dscCode);
    box->close();
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT SORTCOL, SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE = 10003")),
              QStringList{QStringLiteral("6|1")});
}

TEST_F(DataSelectionDialogTest, IncrementalSearchByCode)
{
    addDozen();
    open(wizardLines());
    focusRow(0);
    // Three keys in quick succession: one search with "A12" 1 s after the last key.
    keyIntoGrid(Qt::Key_A);
    EXPECT_EQ(timer->interval, 500);
    EXPECT_TRUE(box->dxCalloutPopupKensaku->Visible());
    EXPECT_EQ(box->txtIncSerch->text(), QStringLiteral("A"));
    timer->advance(300);
    keyIntoGrid(Qt::Key_1);
    EXPECT_EQ(timer->interval, 1000);
    timer->advance(300);
    keyIntoGrid(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(box->txtIncSerch->text(), QStringLiteral("A12"));
    timer->advance(999);
    EXPECT_EQ(timer->fired, 0);
    timer->advance(1);
    EXPECT_EQ(timer->fired, 1);
    EXPECT_EQ(cell(focused(), dscCode), QStringLiteral("A123"));
    EXPECT_TRUE(box->KensakuKey().isEmpty());
    EXPECT_FALSE(box->dxCalloutPopupKensaku->Visible());
    EXPECT_FALSE(timer->enabled);
    EXPECT_EQ(timer->interval, 0);

    // The search wraps: from the last row the only match above is found.
    focusRow(7);
    keyIntoGrid(Qt::Key_M);
    keyIntoGrid(Qt::Key_1);
    timer->advance(1000);
    EXPECT_EQ(cell(focused(), dscCode), QStringLiteral("M100"));
    // From the match itself the next one below comes first.
    focusRow(0);
    for (Qt::Key k : {Qt::Key_A, Qt::Key_1})
        keyIntoGrid(k);
    timer->advance(1000);
    EXPECT_EQ(cell(focused(), dscCode), QStringLiteral("A123"));

    // A ninth character stays in the key but is not shown.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8})
        keyIntoGrid(k);
    timer->advance(200);
    keyIntoGrid(Qt::Key_9);
    EXPECT_EQ(box->KensakuKey(), QStringLiteral("123456789"));
    EXPECT_EQ(box->txtIncSerch->text(), QStringLiteral("12345678"));
    timer->advance(1000);
    EXPECT_TRUE(box->KensakuKey().isEmpty());

    // While the list has not the focus the search waits.
    keyIntoGrid(Qt::Key_Z);
    box->ESC->setFocus();
    QApplication::processEvents();
    timer->advance(5000);
    EXPECT_EQ(box->KensakuKey(), QStringLiteral("Z"));
    box->cxGridView1->setFocus();
    QApplication::processEvents();
    timer->advance(1000);
    EXPECT_EQ(cell(focused(), dscCode), QStringLiteral("Z900"));
}

// The balloon of the search shows without taking the activation: the dialog stays the
// active window and the next key still reaches the list.
TEST_F(DataSelectionDialogTest, SearchBalloonLeavesTheDialogActive)
{
    addDozen();
    open(wizardLines());
    keyIntoGrid(Qt::Key_B);
    QApplication::processEvents();
    ASSERT_TRUE(box->dxCalloutPopupKensaku->Visible());
    QWidget* balloon = box->dxCalloutPopupKensaku->CalloutWindow();
    EXPECT_TRUE(balloon->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), box.data());
    EXPECT_EQ(box->txtIncSerch->window(), balloon);
    keyIntoGrid(Qt::Key_0);
    EXPECT_EQ(box->txtIncSerch->text(), QStringLiteral("B0"));
    timer->advance(1000);
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(box->txtIncSerch->parentWidget(), box.data());

    // The platform's popup activates its window.
    QWidget owner;
    owner.resize(200, 100);
    QLineEdit edit(&owner);
    owner.show();
    TdxCalloutPopup plain(&owner);
    plain.SetPopupControl(&edit);
    plain.Popup(&owner, QRect(10, 10, 1, 1));
    EXPECT_FALSE(plain.CalloutWindow()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(QTest::qWaitForWindowActive(plain.CalloutWindow(), testkit::kPatienceMs));
    plain.Close();
}

// Pictures of the dialog, and of its search balloon over the list, for a look by eye
// (written only when VELMAR_SHOT_DIR names a folder).
TEST_F(DataSelectionDialogTest, Screenshots)
{
    addDozen();
    useNewOperatorColours();
    open({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    ASSERT_EQ(rows(), 12);
    focusRow(2);
    box->FuncKeySettei();
    QApplication::processEvents();
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    if (!out.isEmpty())
        box->grab().save(out + QStringLiteral("/DataSentakuBox.png"));
    keyIntoGrid(Qt::Key_A);
    keyIntoGrid(Qt::Key_1);
    QApplication::processEvents();
    ASSERT_EQ(box->txtIncSerch->text(), QStringLiteral("A1"));
    if (!out.isEmpty())
        box->txtIncSerch->grab().save(out + QStringLiteral("/DataSentakuBoxSearch.png"));
}

} // namespace
