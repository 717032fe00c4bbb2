// The details ("情報") and search ("検索", "検索解除") buttons of the data-selection dialog
// over real embedded data sets.
#include "SelectionDialogFixture.h"

#include "common/ProgramSeams.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "testkit/Patience.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/VostelEdit.h"

namespace {

// Runs the selection dialog's details and search buttons against data sets built on disk. It adds
// a teardown step and three helpers to the shared fixture.
class DetailsAndSearchTest : public SelectionDialogFixture {
protected:
    void TearDown() override
    {
        // Resetting the program seams before the fixture's own teardown keeps a seam that a test
        // installed (such as ValidateData) from reaching later tests.
        installProgramSeams({});
        SelectionDialogFixture::TearDown();
    }

    // Opens the data set's own vsacc2.fdb as SYSDBA with a UTF8 character set, runs each statement
    // in the given order, then disconnects. This seeds rows the dialog reads but addDataSet does
    // not write.
    static void execData(const QString& folder, const QStringList& statements)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        for (const QString& s : statements)
            db.executeImmediate(s);
        db.disconnect();
    }

    // Runs `act` on the modal dialog of type T once it is up (the click that opens it
    // follows the call).
    template <class T>
    void whenModal(std::function<void(T&)> act)
    {
        // The zero-delay timer only fires once an event loop runs, which is the modal loop started
        // by the click that follows. So whenModal must be called before that click. `act` is
        // captured by value because the timer outlives this call.
        QTimer::singleShot(0, qApp, [act] {
            T* dialog = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; },
                testkit::kPatienceMs);
            // A fatal assertion here only leaves the lambda, not the test body, so `act` never
            // runs on a null dialog.
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }

    QString iniValue(const QString& folder, const char* section, const char* key)
    {
        // Reads one key of the per-data ini in `folder` through a temporary TDataInfomation and
        // returns it as a string.
        return TDataInfomation().ReadIniValue(folder, QLatin1String(section), QLatin1String(key)).toString();
    }
};

TEST_F(DetailsAndSearchTest, DetailsNeedAResponsiveList)
{
    addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    EXPECT_TRUE(box->btnDataInfo->isEnabled());
    // Only the grid is disabled, not the button, so the click still reaches the dialog's
    // responsiveness check and gets refused there.
    box->cxGrid1->setEnabled(false);
    box->btnDataInfo->click();
    EXPECT_TRUE(messages.texts()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral(u"データリストが応答状態ではないので処理は行えません。")));
    // The refusal comes before any details box is built, so the accessor stays null.
    EXPECT_EQ(box->DataSyosaiInfoBox(), nullptr);
}

// Renaming and locking through the details: the row, the data list and the per-data ini
// take the new values.
TEST_F(DetailsAndSearchTest, RenamingStoresTheNewValues)
{
    const QString folder = addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17);
    // Gives the first data set's own database an ACCDEF1 record. Without it, only the list-level
    // rows exist.
    execData(folder,
             {QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT) VALUES (1, '株式会社青葉商事', '')")});
    // The second data set is there to show that only the focused row takes the edit (checked at
    // the end of the test).
    addDataSet(2, QStringLiteral(u"医療法人さくら会"), QStringLiteral("M100"), 3, 17);
    open({QStringLiteral("SyoriType=1")});
    focusRow(0);
    whenModal<TDataSyosaiInfoBox>([this](TDataSyosaiInfoBox& d) {
        EXPECT_EQ(d.DataPath, folderOf(1));
        EXPECT_TRUE(d.FormEnabled);
        d.txtListName->setText(QStringLiteral(u"青葉（本社）"));
        d.cboxDataUpdateLock->setChecked(true);
        d.btnOK->click();
    });
    box->btnDataInfo->click();
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"青葉（本社）"));
    // The read-only column stays "0" because only the update lock was checked. The ini below shows
    // UPDATE_LOCK turning 1 while READ_ONLY stays 0.
    EXPECT_EQ(cell(0, dscReadOnly), QStringLiteral("0"));
    // rowsDef joins the selected columns with '|', so ENTTEXT and UPDATE_LOCK come back as
    // "青葉（本社）|1".
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT, UPDATE_LOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral(u"青葉（本社）|1")});
    EXPECT_EQ(iniValue(folder, "DATAINFO", "DATALISTNAME"), QStringLiteral(u"青葉（本社）"));
    EXPECT_EQ(iniValue(folder, "DATASTS", "UPDATE_LOCK"), QStringLiteral("1"));
    EXPECT_EQ(iniValue(folder, "DATASTS", "READ_ONLY"), QStringLiteral("0"));
    // After the refresh that follows OK, focus returns to the edited row rather than jumping to
    // the first or last row.
    EXPECT_EQ(focused(), 0);
    EXPECT_EQ(cell(1, dscName), QStringLiteral(u"医療法人さくら会"));
}

// A data set left "in use" by another operator: the details offer the status clearing
// (and nothing else, so there is nothing to write and nothing to tell).
TEST_F(DetailsAndSearchTest, ClearingAStuckStatus)
{
    // Set before the dialog opens, so the operator level is in place when the details box decides
    // what it offers.
    SystemDef.OPLevel = 9;
    const QString folder = addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17);
    {
        // The status record is written as executing (brdsExec) by operator 10009, "他人". It is not
        // the current operator, so the set looks taken by someone else.
        TDataInfomationRec rec;
        rec.Status = brdsExec;
        rec.OpCode = 10009;
        rec.OpName = QStringLiteral(u"他人");
        TDataInfomation().WriteIniFile(folder, QStringLiteral("DATASTS"), rec);
    }
    open({QStringLiteral("SyoriType=1")});
    focusRow(0);
    whenModal<TDataSyosaiInfoBox>([](TDataSyosaiInfoBox& d) {
        EXPECT_TRUE(d.StatusClearShow());
        d.cboxStatusClear->setChecked(true);
        d.btnOK->click();
    });
    box->btnDataInfo->click();
    // Reads the whole DATASTS record back, so the status can be compared as a value rather than as
    // ini text.
    TDataInfomationRec after;
    TDataInfomation().ReadIniFile(folder, after);
    EXPECT_EQ(after.Status, brdsNone);
    EXPECT_EQ(cell(0, dscLock), QStringLiteral("0"));
    // Only the status clearing was chosen, so the name stays as it was.
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"株式会社青葉商事"));
}

// The data set is taken by another operator while its details are open: what was changed
// is not written, and the status box says why (the row keeps its values).
TEST_F(DetailsAndSearchTest, ChangesRefusedByTheStatusAreShownNotDropped)
{
    const QString folder = addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    focusRow(0);
    StatusBoxes boxes;
    // The set is marked taken only after the details box is open, so FormEnabled still shows the
    // form as editable. The refusal has to come when OK is applied.
    whenModal<TDataSyosaiInfoBox>([folder](TDataSyosaiInfoBox& d) {
        EXPECT_TRUE(d.FormEnabled);
        TDataInfomationRec rec;
        rec.Status = brdsExec;
        rec.OpCode = 10009;
        rec.OpName = QStringLiteral(u"他人");
        TDataInfomation().WriteIniFile(folder, QStringLiteral("DATASTS"), rec);
        d.txtListName->setText(QStringLiteral(u"青葉（本社）"));
        d.btnOK->click();
    });
    box->btnDataInfo->click();
    // Exactly one status box, so the refusal is reported once and not per changed field.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"選択データの状態"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral(u"このデータは使用中のため処理が行えません。"));
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"株式会社青葉商事"));
    // Both the grid cell and the row model behind it keep the old name.
    EXPECT_EQ(box->Rows().List().at(0).Data.DataListName, QStringLiteral(u"株式会社青葉商事"));
    // Checked with EXPECT_NE because only the absence of the new name is asserted, not what the
    // ini held before.
    EXPECT_NE(iniValue(folder, "DATAINFO", "DATALISTNAME"), QStringLiteral(u"青葉（本社）"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral(u"株式会社青葉商事")});

    // Nothing changed: nothing to tell.
    boxes.shown.clear();
    // OK without edits, on a set that is still marked taken.
    whenModal<TDataSyosaiInfoBox>([](TDataSyosaiInfoBox& d) { d.btnOK->click(); });
    box->btnDataInfo->click();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DetailsAndSearchTest, ADataSetThatFailsValidationIsMarkedDamagedFirst)
{
    addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    focusRow(0);
    // Damage checking is switched on after the dialog is already open, so it is the details click
    // that reads the setting.
    SystemDef.DataHasonCheck = 1;
    QStringList validated;
    // The seam stands in for validation. It records each directory it is asked about and answers
    // 0, which this test expects to mark the row damaged. TearDown removes it.
    installProgramSeams({.ValidateData = [&](const QString&, const QString& dir, int) {
        validated << dir;
        return QVariant(0);
    }});
    bool opened = false;
    whenModal<TDataSyosaiInfoBox>([&](TDataSyosaiInfoBox& d) {
        opened = true;
        d.btnCancel->click();
    });
    box->btnDataInfo->click();
    EXPECT_TRUE(opened) << "the details open in either case";
    EXPECT_EQ(validated, QStringList{folderOf(1)});
    // The row is already marked brdbHason by the time the details box shows, as the test name
    // says.
    EXPECT_EQ(box->Rows().List().at(0).Data.Data_Status, brdbHason);
}

// "検索" with conditions and OK narrows the list and enables "検索解除", which restores the
// full list and disables itself.
TEST_F(DetailsAndSearchTest, SearchAndCancelSearch)
{
    addDozen();
    open({QStringLiteral("SyoriType=1")});
    // Row count of the unfiltered list, compared after the search is cancelled.
    const int all = rows();
    EXPECT_TRUE(box->btnSearch->isEnabled());
    EXPECT_FALSE(box->btnSearchCancel->isEnabled());
    whenModal<TDataListKensakuBox>([](TDataListKensakuBox& d) {
        // Among the dozen added sets, only A123 and A124 match the code "A12".
        d.txtCode->setText(QStringLiteral("A12"));
        d.btnOK->click();
    });
    box->btnSearch->click();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("A123"), QStringLiteral("A124")}));
    EXPECT_TRUE(box->btnSearchCancel->isEnabled());
    EXPECT_EQ(box->ListOrder().Kensaku.at(1).DataCode, QStringLiteral("A12"));
    // The conditions are also saved in KENSAKUJYOKEN for operator 10003 and list type 0, with
    // JYOKENUSE 0.
    EXPECT_EQ(
        rowsDef(QStringLiteral("SELECT DATACODE, JYOKENUSE FROM KENSAKUJYOKEN WHERE OPCODE = 10003 AND LISTTYPE = 0")),
        QStringList{QStringLiteral("A12|0")});

    box->btnSearchCancel->click();
    EXPECT_EQ(rows(), all);
    EXPECT_FALSE(box->btnSearchCancel->isEnabled());
    EXPECT_TRUE(box->ListOrder().Kensaku.at(1).DataCode.isEmpty());
    EXPECT_EQ(box->ListOrder().Kensaku.at(0).DataCode, QStringLiteral("A12")) << "the stored conditions stay";

    // Cancel in the search dialog changes nothing.
    whenModal<TDataListKensakuBox>([](TDataListKensakuBox& d) {
        d.txtCode->setText(QStringLiteral("M"));
        // Cancel drops the typed "M": the list keeps every row and "検索解除" stays disabled.
        d.btnCancel->click();
    });
    box->btnSearch->click();
    EXPECT_EQ(rows(), all);
    EXPECT_FALSE(box->btnSearchCancel->isEnabled());
}

// On a machine whose installed product names no type, a first search by code alone lists
// the data sets of that code whatever their version: the version stays "選択なし".
TEST_F(DetailsAndSearchTest, ASearchByCodeAloneWithAnInstalledProductWithoutType)
{
    AppInfo.ComRegKey = QStringLiteral("SOFTWARE\\Velmar");
    AppInfo.RegKey = QStringLiteral("Accounts");
    SystemDef.AppVerMajor = 17;
    // registry.ini stands in for the registry. It places a "175" key with Version 17.5.0 under
    // ComRegKey\RegKey, next to an application major version of 17.
    testkit::writeBytes(dir.file(QStringLiteral("registry.ini")),
                        QByteArrayLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts175]\nVersion=17.5.0\n"));
    addDozen();
    open({QStringLiteral("SyoriType=1")});
    QString version;
    whenModal<TDataListKensakuBox>([&](TDataListKensakuBox& d) {
        // The version is read as the search box first shows it, before any typing.
        version = d.cmbDataVer->currentText();
        // Key and mouse events go through the widgets' real input handling, unlike setText and
        // click in the other tests.
        QTest::keyClicks(d.txtCode, QStringLiteral("A12"));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(box->btnSearch, Qt::LeftButton);
    EXPECT_EQ(version, QStringLiteral(u"選択なし"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("A123"), QStringLiteral("A124")}));
    // No version condition was stored, so the search matched by code only.
    EXPECT_TRUE(box->ListOrder().Kensaku.at(1).DataVer.isEmpty());
}

TEST_F(DetailsAndSearchTest, TheWizardsSelectionHasNoSearch)
{
    addDozen();
    // The wizard's start lines open the dialog with both search buttons disabled, whatever data
    // exists.
    open(wizardLines());
    EXPECT_FALSE(box->btnSearch->isEnabled());
    EXPECT_FALSE(box->btnSearchCancel->isEnabled());
}

} // namespace

namespace {

// A consolidated data set with two children: renaming a child changes its row's shown
// name (numbered among the children) and its own data list row.
TEST_F(DetailsAndSearchTest, RenamingAChildOfAConsolidatedDataSet)
{
    // The parent is given the extra GASSAN arguments. Its own ACCREG and ACCDEF1 rows follow.
    const QString parent = addDataSet(1, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1, 17, 0, 0, true,
                                      QStringLiteral("GASSAN"), QStringLiteral("1"));
    execData(parent,
             {QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                             "('基本設定', '合算データ区分', '整数', '1')"),
              QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT, NENDO) VALUES (1, '合算親', '', 11)")});
    // Each child is a numbered sub-folder with its own copy of the data-set schema and an ACCDEF1
    // named after the folder, e.g. "支店0002".
    for (const char* sub : {"0001", "0002"}) {
        const QString f = parent + QLatin1Char('/') + QLatin1String(sub);
        QDir().mkpath(f);
        testkit::copySchemaDatabase(f + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        execData(f, {QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT) VALUES (1, '支店%1', '支店%1')")
                         .arg(QLatin1String(sub))});
    }
    open({QStringLiteral("SyoriType=1")});
    // The explicit refresh lists the children under the parent, giving three rows: the parent,
    // then 0001 and 0002.
    box->DataListRefresh(0);
    ASSERT_EQ(rows(), 3);
    focusRow(2);
    whenModal<TDataSyosaiInfoBox>([](TDataSyosaiInfoBox& d) {
        d.txtListName->setText(QStringLiteral(u"大阪支店"));
        d.btnOK->click();
    });
    box->btnDataInfo->click();
    // The shown name is the edited name prefixed with the child's two-digit number among the
    // children: "02 " for the second child.
    EXPECT_EQ(cell(2, dscName), QStringLiteral(u"02 大阪支店"));
    EXPECT_EQ(box->Rows().List().at(0).ChildData.at(1).Display_DataListName, QStringLiteral(u"02 大阪支店"));
    EXPECT_TRUE(cell(1, dscName).endsWith(QStringLiteral(u"支店0001")));
    // The second child's list entry is row ROWNO 2 of CHILD_DATALIST under parent REC 1.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM CHILD_DATALIST WHERE REC = 1 AND ROWNO = 2")),
              QStringList{QStringLiteral(u"大阪支店")});
    // The child's own ini in "/0002" gets the new name, not the parent's ini.
    EXPECT_EQ(iniValue(parent + QStringLiteral("/0002"), "DATAINFO", "DATALISTNAME"), QStringLiteral(u"大阪支店"));
}

} // namespace

namespace {

// A data set stored on the shared drive and not taken: its details open read-only.
TEST_F(DetailsAndSearchTest, DetailsOfAStoredSharedCopyAreReadOnly)
{
    // The copy lives under the fixture's nas folder, which the list row addresses as drive N:.
    const QString shared = nas + QStringLiteral("/vostelzaimu2/sv0001");
    QDir().mkpath(shared);
    testkit::copySchemaDatabase(shared + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
    // The list row says the set is on a network drive (NETDRIVE 1) and not taken (KYOYULOCK 0).
    addArea(1, QStringLiteral(u"共有商事"), QStringLiteral("N:\\vostelzaimu2\\sv0001"),
            QStringLiteral("NETDRIVE, KYOYULOCK, DATACODE, DATATYPE, CODETYPE, VER_MAJOR, VER_TEXT, SHOUGOU"),
            QStringLiteral(u"1, 0, 'S001', 1, 1, 17, '17.0.0', '共有商事'"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 1);
    // The grid reports shared state 1 for this row, which the read-only details below rely on.
    ASSERT_EQ(box->Grid().SharedState(0), 1);
    focusRow(0);
    bool shown = false;
    whenModal<TDataSyosaiInfoBox>([&](TDataSyosaiInfoBox& d) {
        shown = true;
        EXPECT_FALSE(d.FormEnabled);
        EXPECT_TRUE(d.txtListName->isReadOnly());
        EXPECT_FALSE(d.cboxDataUpdateLock->isEnabled());
        // With OK hidden, only Cancel can close the box.
        EXPECT_TRUE(d.btnOK->isHidden());
        d.btnCancel->click();
    });
    box->btnDataInfo->click();
    EXPECT_TRUE(shown);
}

} // namespace
