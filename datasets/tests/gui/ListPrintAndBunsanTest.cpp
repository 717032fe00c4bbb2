// The data-selection dialog's F8 list printing and F3 "分散追加", opened with processing
// type 0 over real embedded data sets: a filtered-out list, the print dialog to the preview,
// and children added up to the limit of 99 through a double of the consolidation controller.

#include "SelectionDialogFixture.h"

#include "datasets/consolidation/BunsanDataController.h"
#include "datasets/selection/DataSentakuPrintDlg.h"
#include "platform/firebird/Database.h"
#include "print/PrintEngine.h"
#include "print/Tarvello.h"
#include "ui/KeyStyleControls.h"
#include "ui/tests/gui/ModalScript.h"

#include "ui/AnimeProgressDialog.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>

namespace {

// The hand-over to the print engine as a double. Each Preview or Print call bumps its own counter,
// reads the data file named in the definition into text and answers 1. The test can then tell
// which path the print dialog took and what the report wrote.
class RecordingPreview : public TTarvelloHandOver {
public:
    int previews = 0, prints = 0;
    QString text;
    int Preview(TTarvelloDEF& Def) override { return take(Def, previews); }
    int Print(TTarvelloDEF& Def) override { return take(Def, prints); }

private:
    // Both overrides share this body through the counter passed by reference. Each call replaces
    // text, so only the last file's contents are kept.
    int take(TTarvelloDEF& Def, int& Count)
    {
        ++Count;
        QFile f(Def.DataFile);
        f.open(QIODevice::ReadOnly);
        text = QString::fromUtf8(f.readAll());
        return 1;
    }
};

// The consolidation controller as a double: a made child is a new child folder and row.
class FakeBunsan : public IBunsanDataController {
public:
    // Set by consolidated() to addChildRow. It is called with ++rows, so the numbering continues
    // after the children made beforehand: with 98 of them, the next add makes row 99.
    std::function<void(int)> addRow; // the new child's row number
    // When false, AddChildData adds no row and reports failure, as in the case where the child
    // write fails.
    bool make = true;
    int adds = 0;
    std::vector<int> counts;
    // Counts every call and records the parent's Rec whether or not a child is made.
    bool AddChildData(QWidget*, const QString&, const TDataListRec& AParent) override
    {
        ++adds;
        parentRec = AParent.Rec;
        if (make)
            addRow(++rows);
        return make;
    }
    // Records the kind and every count handed over. After one successful add the 99-child test
    // expects the single count 99; after a failed add the test expects no count at all.
    void SetGassanDataKbn(const QString&, const TDataListRec&, std::uint8_t AKbn, int ACount) override
    {
        kbn = AKbn;
        counts.push_back(ACount);
    }
    int rows = 0;
    int parentRec = 0;
    std::uint8_t kbn = 0;
};

class ListPrintAndBunsanTest : public SelectionDialogFixture {
protected:
    // Installs the preview double and marks the engine ready, so F8's preview reaches the double.
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        replaceTarvelloHandOver(&preview);
        PrintEngine.PrintEngineReady = true;
    }
    // Both doubles are removed before the fixture's own teardown, so no later test keeps a pointer
    // to this fixture's members.
    void TearDown() override
    {
        replaceBunsanDataController(nullptr);
        replaceTarvelloHandOver(nullptr);
        PrintEngine.reset();
        SelectionDialogFixture::TearDown();
    }
    // A consolidated data set in area 1 with Children children listed.
    void consolidated(int Children)
    {
        // The parent's own database then gets the registry row and the ACCDEF1 record that the
        // refresh of its row reads.
        const QString parent = addDataSet(1, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1, 17, 0, 0, true,
                                          QStringLiteral("GASSAN"), QStringLiteral("1"));
        fb::Database db;
        db.setDatabaseName(parent + QStringLiteral("/vsacc2.fdb"));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                           "('基本設定', '合算データ区分', '整数', '1')"));
        db.executeImmediate(
            QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT, NENDO) VALUES (1, '合算親', '', 11)"));
        db.disconnect();
        // rows starts at Children, so the double's next child number follows the listed ones.
        bunsan.rows = Children;
        bunsan.addRow = [this](int Row) { addChildRow(Row); };
        for (int i = 1; i <= Children; ++i)
            addChildRow(i);
    }
    // A child: its folder under the parent's (a database file that cannot be opened keeps
    // the test quick; the refresh lists it as damaged data) and its CHILD_DATALIST row.
    void addChildRow(int Row)
    {
        // The child folder is the row number zero-padded to four digits, e.g. row 7 gives "0007".
        // The same padded name is written into PASNAME.
        const QString folder = folderOf(1) + QStringLiteral("/%1").arg(Row, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        testkit::writeBytes(folder + QStringLiteral("/vsacc2.fdb"), QByteArray(8192, 'x'));
        execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME, GASSAN) "
                               "VALUES (1, %1, 1, '支店%1', '%2/%3', 10)")
                    .arg(Row)
                    .arg(folderOf(1))
                    .arg(Row, 4, 10, QLatin1Char('0')));
    }
    // Reads the first listed row, which here is the parent, the only data set added to the list.
    int childCount() const { return box->Rows().List().at(0).ChildDataCnt; }

    RecordingPreview preview;
    FakeBunsan bunsan;
};

// With these open conditions no row is listed, as the assert shows. DataListPrint stops at the
// message, and neither Preview nor Print is reached.
TEST_F(ListPrintAndBunsanTest, AFilteredOutListGivesTheMessage)
{
    addDataSet(3, QStringLiteral(u"山田太郎"), QStringLiteral("K200"), 2, 17);
    open({QStringLiteral("SyoriType=0"), QStringLiteral("JyokenSet=1"), QStringLiteral("DataType=-13")});
    ASSERT_EQ(rows(), 0);
    box->DataListPrint();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"データリストが絞り込みにより表示されていません。")});
    EXPECT_EQ(preview.previews + preview.prints, 0);
}

// F8 on a listed row opens the print dialog. The script switches it from portrait to landscape and
// previews.
TEST_F(ListPrintAndBunsanTest, F8OpensThePrintDialogAndPreviewsTheShownList)
{
    addDozen();
    open({QStringLiteral("SyoriType=0")});
    focusRow(0);
    QApplication::processEvents();
    EXPECT_EQ(caption(dskF8), QStringLiteral(u"F8:印刷"));
    QString title, main;
    bool colourShown = true;
    // Runs once when the dialog shows. It records what is displayed, then presses Preview, which
    // closes the modal dialog.
    ModalScript script("TDataSentakuPrintDlg", {[&](QWidget& w) {
                           auto& d = static_cast<TDataSentakuPrintDlg&>(w);
                           title = d.windowTitle();
                           main = d.lblMain->text();
                           colourShown = d.grpColor->isVisible();
                           EXPECT_TRUE(d.btnYousiTate->isChecked());
                           d.btnYousiYoko->setChecked(true);
                           d.btnPreview->click();
                       }});
    box->F8->click();
    EXPECT_EQ(script.Ran(), 1u);
    EXPECT_EQ(title, QStringLiteral(u"データリストの印刷"));
    EXPECT_EQ(main, QStringLiteral(u"データリストを印刷します。"));
    EXPECT_FALSE(colourShown);
    EXPECT_EQ(preview.previews, 1);
    EXPECT_EQ(preview.prints, 0);
    // Landscape: the code column; the rows as shown.
    EXPECT_TRUE(preview.text.contains(QStringLiteral("*ORIENTATION=1\r\n")));
    EXPECT_TRUE(preview.text.contains(QStringLiteral("TEXT;250;325;コード;")));
    EXPECT_TRUE(preview.text.contains(QStringLiteral("TEXT;250;405;A001;")));
    // One item starting "TEXT;170;" per listed row, so the count equals the rows shown.
    EXPECT_EQ(preview.text.count(QStringLiteral("TEXT;170;")), rows());
    // The orientation is kept for the operator.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM STYLECOLOR WHERE STYLENAME = '020-DATASENTAKULIST'")),
              QStringList{QStringLiteral("1")});

    // Next time it comes back; Cancel prints nothing.
    bool yoko = false;
    // The second opening only reads back the stored orientation and cancels, so the preview count
    // stays at one.
    ModalScript again("TDataSentakuPrintDlg", {[&](QWidget& w) {
                          auto& d = static_cast<TDataSentakuPrintDlg&>(w);
                          yoko = d.btnYousiYoko->isChecked();
                          d.btnCancel->click();
                      }});
    box->F8->click();
    EXPECT_TRUE(yoko);
    EXPECT_EQ(preview.previews, 1);
}

// 98 children plus one add reaches the limit. The second F3 is refused with the limit message
// before any confirmation or controller call, so adds stays 1.
TEST_F(ListPrintAndBunsanTest, F3AddsTheNinetyNinthChildAndStopsThere)
{
    consolidated(98);
    replaceBunsanDataController(&bunsan);
    open({QStringLiteral("SyoriType=0")});
    focusRow(0);
    QApplication::processEvents();
    // The refresh lists the 98 prepared children; the test depends on it.
    ASSERT_EQ(childCount(), 98);
    EXPECT_EQ(caption(dskF3), QStringLiteral(u"F3:分散追加"));
    messages.answer(6); // Yes
    box->F3->click();
    EXPECT_EQ(bunsan.adds, 1);
    EXPECT_EQ(bunsan.parentRec, 1);
    EXPECT_EQ(bunsan.kbn, 1);
    EXPECT_EQ(bunsan.counts, std::vector<int>{99});
    EXPECT_EQ(childCount(), 99);
    EXPECT_EQ(messages.texts().first(), QStringLiteral(u"分散入力用のデータを追加します。\rよろしいですか？"));
    EXPECT_TRUE(box->isVisible());
    // The progress dialog is closed again once the add has finished.
    EXPECT_FALSE(box->xAnimeProgressDialog1->Showing());

    messages.clear();
    // The row is focused again before the second F3.
    focusRow(0);
    box->F3->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"これ以上の分散データの追加は行えません。(最大99件)")});
    EXPECT_EQ(bunsan.adds, 1);
}

// Answering No never reaches the controller. A controller that makes nothing is called once, but
// it passes no count and leaves the child count at 5.
TEST_F(ListPrintAndBunsanTest, NoAndAFailedChildWriteNoCount)
{
    consolidated(5);
    replaceBunsanDataController(&bunsan);
    open({QStringLiteral("SyoriType=0")});
    focusRow(0);
    QApplication::processEvents();
    // 7 is the No answer.
    messages.answer(7); // No
    box->F3->click();
    EXPECT_EQ(bunsan.adds, 0);

    bunsan.make = false;
    messages.answer(6);
    focusRow(0);
    box->F3->click();
    EXPECT_EQ(bunsan.adds, 1);
    EXPECT_TRUE(bunsan.counts.empty());
    EXPECT_EQ(childCount(), 5);
    EXPECT_TRUE(box->isVisible());
}

} // namespace
