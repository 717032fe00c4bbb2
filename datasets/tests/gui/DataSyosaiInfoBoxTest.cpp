/*
 * Drives the data-details dialog against a real embedded data-set database that SetUp copies into
 * a temporary data folder. SetUp fills an info record and a list row. prepare writes that record
 * to the folder's ini, hands the dialog the row, path, list name and mode, and then calls
 * SetPrepar(true) to fill the form. Because the ini is rewritten on every prepare, a test can
 * change `info` and call prepare again to see the same dialog refilled. Modal runs go through
 * showModal. Questions the dialog asks are answered in advance through the fixture's scripted
 * `messages`.
 */
#include "../db/DataListFixture.h"

#include "common/DateTexts.h"
#include "datasets/selection/DataSyosaiInfoBox.h"
#include "testkit/FbTest.h"
#include "testkit/Patience.h"
#include "ui/ImeStartEnd.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/VostelEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

// A stand-alone data set in a folder of workstation A's data root: a real embedded
// data-set database with journals, and its per-data ini.
class DataSyosaiInfoBoxTest : public DataListFixture {
protected:
    // The base fixture's SetUp runs first. The globals set after it are what the dialog reads when
    // prepare fills it: connection kind, app title, data and temp roots, and operator level. The
    // data folder appdata/data/0001 gets a fresh data-set file copied from the schema, and every
    // test's DataPath points at it.
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        AppInfo.AppTitle = QStringLiteral(u"ベルマー会計");
        SystemDef.APPDATA = dir.file(QStringLiteral("appdata"));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        // Level 9 is the unrestricted case. StatusesThatNeedClearing lowers it to 5 to reach the
        // restricted rule.
        SystemDef.OPLevel = 9;
        QDir().mkpath(SystemDef.APPTEMP);
        // The dialog shows this path with the APPDATA part replaced by a bracketed label, so the
        // first test expects "[…のデータ]/data/0001".
        folder = SystemDef.APPDATA + QStringLiteral("/data/0001");
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        // Each value here surfaces as a label in the first test. For example, Nendo 12 becomes
        // "12期", Siwake 120 becomes "120件", and BumonKanri 1 with BumonCnt 3 becomes the
        // three-department text for profit and loss only.
        info.Code = QStringLiteral("A001");
        info.DataKbn = 1;
        info.CodeKbn = 1;
        info.Shougou = QStringLiteral(u"株式会社青葉商事");
        info.Kana = QStringLiteral(u"アオバショウジ");
        info.Nendo = 12;
        info.Kishu = QStringLiteral("2024/04/01");
        info.Kimatu = QStringLiteral("2025/03/31");
        info.Tanto = 11;
        info.BumonKanri = 1;
        info.BumonCnt = 3;
        info.SitenKanri = 1;
        info.SitenCnt = 2;
        info.Siwake = 120;
        info.VerMajor = 17;
        row.Rec = 1;
        // A non-empty company name on the row is what keeps the inputs editable.
        // ARowWithoutACompanyNameIsReadOnly clears it to see the read-only form.
        row.Shougou = info.Shougou;
        box = std::make_unique<TDataSyosaiInfoBox>();
    }
    // The dialog is destroyed before the base fixture tears down, so it never outlives what that
    // teardown releases.
    void TearDown() override
    {
        box.reset();
        DataListFixture::TearDown();
    }

    // Writes `info` as the folder's per-data ini. The dialog is given only the folder, so a change
    // to `info` reaches it only through this file.
    void writeIni() { TDataInfomation().WriteIniFile(folder, QString(), info); }

    // Defaults are an empty list name, an enabled form and ProcType 0. The shared-drive test
    // passes false and 1 instead. DataListRec points at the member `row`, which lives as long as
    // the box.
    void prepare(const QString& listName = {}, bool formEnabled = true, int procType = 0)
    {
        writeIni();
        box->ProcType = procType;
        box->DataListRec = &row;
        box->DataPath = folder;
        box->ListName = listName;
        box->FormEnabled = formEnabled;
        // Called last, after every input it reads has been set.
        box->SetPrepar(true);
    }

    // exec blocks, so the actions are queued on a zero timer before it starts. The callback waits
    // for the window to be exposed and runs `act`. It then queues a second check that clicks
    // Cancel if the dialog is still visible, so a test whose actions leave it open still returns.
    // The value is exec's result: 1 after OK in these tests, 2 when the fallback Cancel closed it.
    int showModal(const std::function<void()>& act)
    {
        QTimer::singleShot(0, box.get(), [this, act] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get(), testkit::kPatienceMs));
            act();
            QTimer::singleShot(0, box.get(), [this] {
                if (box->isVisible())
                    box->btnCancel->click();
            });
        });
        return box->exec();
    }

    // A bare "F7:" caption means the rebuild is not offered.
    QString f7() const { return ButtonCaption(box->F7); }
    // Both conditions together are what these tests treat as "changes allowed": the update-lock
    // box enabled and the list name editable.
    bool inputsEnabled() const { return box->cboxDataUpdateLock->isEnabled() && !box->txtListName->isReadOnly(); }

    QString folder;
    TDataInfomationRec info;
    TDataListRec row;
    std::unique_ptr<TDataSyosaiInfoBox> box;
};

TEST_F(DataSyosaiInfoBoxTest, FillsTheManagementAndBasicInformation)
{
    // With DataSeigenNasi 1 the data-limit message is shown. The second half sets it to 0 and
    // expects it hidden.
    SystemDef.DataSeigenNasi = 1;
    prepare();
    EXPECT_EQ(box->windowTitle(), QStringLiteral(u"データの詳細情報"));
    EXPECT_EQ(box->lblStatus->text(), QStringLiteral(u"－"));
    EXPECT_EQ(box->txtDataPath->toPlainText(), QStringLiteral(u"[ベルマー会計のデータ]/data/0001"));
    // The tooltip ends by spelling out the real APPDATA path behind the bracketed label.
    EXPECT_TRUE(box->txtDataPath->toolTip().endsWith(QStringLiteral(u"[ベルマー会計のデータ]は、\"") +
                                                     SystemDef.APPDATA + QStringLiteral(u"\"です。")));
    EXPECT_EQ(box->lblCode->text(), QStringLiteral("A001"));
    EXPECT_EQ(box->lblDataKbn->text(), QStringLiteral(u"法人"));
    EXPECT_EQ(box->lblName->text(), QStringLiteral(u"株式会社青葉商事"));
    EXPECT_EQ(box->lblKana->text(), QStringLiteral(u"アオバショウジ"));
    EXPECT_EQ(box->txtListName->text(), QStringLiteral(u"株式会社青葉商事")) << "no list name: the company name";
    EXPECT_EQ(box->lblNendo->text(), QStringLiteral(u"12期"));
    EXPECT_EQ(box->lblKikan->text(), fnDateRangeText(QDate(2024, 4, 1), QDate(2025, 3, 31)));
    EXPECT_EQ(box->lblTanto->text(), QStringLiteral("11"));
    // BumonKanri 1 with a count of 3 gives the profit-and-loss-only text. BumonKanri 2 with the
    // same count gives the all-accounts text further down.
    EXPECT_EQ(box->lblBumonKanri->text(), QStringLiteral(u"損益のみに3部門設定"));
    EXPECT_EQ(box->lblSitenKanri->text(), QStringLiteral(u"2支店設定"));
    EXPECT_EQ(box->lblSiwakeKensu->text(), QStringLiteral(u"120件"));
    EXPECT_FALSE(box->lblDataSeigenMessage->isHidden());
    // isVisibleTo is used because the dialog itself is never shown here, and isVisible would be
    // false for every child of a hidden window.
    EXPECT_FALSE(box->cboxStatusClear->isVisibleTo(box.get()));
    EXPECT_TRUE(inputsEnabled());
    EXPECT_TRUE(box->cboxDataReadOnly->isEnabled());
    EXPECT_FALSE(box->btnOK->isHidden());
    EXPECT_EQ(f7(), QStringLiteral(u"F7:再構築"));
    EXPECT_EQ(ButtonCaption(box->F1), QStringLiteral("F1:"));

    // A given list name, other management and missing values.
    info.BumonKanri = 2;
    // Zero counts, a zero code and an empty kana each map to the not-set text. A Kishu that does
    // not parse as a date leaves the period not set as well.
    info.SitenKanri = 0;
    info.Tanto = 0;
    info.Nendo = 0;
    info.Kana.clear();
    info.Kishu = QStringLiteral("no date");
    SystemDef.DataSeigenNasi = 0;
    // Same dialog, refilled: prepare rewrites the ini and calls SetPrepar again.
    prepare(QStringLiteral(u"青葉"));
    EXPECT_EQ(box->txtListName->text(), QStringLiteral(u"青葉"));
    EXPECT_EQ(box->lblBumonKanri->text(), QStringLiteral(u"全科目に3部門設定"));
    for (QLabel* l : {box->lblSitenKanri, box->lblTanto, box->lblNendo, box->lblKana, box->lblKikan})
        EXPECT_EQ(l->text(), QStringLiteral(u"設定なし")) << l->objectName().toStdString();
    EXPECT_TRUE(box->lblDataSeigenMessage->isHidden());
}

// The data-kind labels; an unknown pair disables the list-name edit.
TEST_F(DataSyosaiInfoBoxTest, DataKindLabels)
{
    // A DataKbn/CodeKbn pair and the label it should produce.
    struct Case {
        int data, code;
        const char16_t* label;
    } cases[] = {{1, 1, u"法人"},     {2, 1, u"個人(一般)"},       {2, 2, u"個人(不動産)"},
                 {3, 1, u"医療法人"}, {2, 3, u"個人(クリニック)"}, {2, 4, u"個人(農業)"},
                 {2, 5, u"設定なし"}, {1, 2, u"設定なし"}};
    // Every listed pair except 2/5 and 1/2 gets a named kind. Whenever the label is the not-set
    // text, the list-name edit is disabled.
    for (const Case& c : cases) {
        info.DataKbn = c.data;
        info.CodeKbn = c.code;
        prepare();
        EXPECT_EQ(box->lblDataKbn->text(), QString::fromUtf16(c.label)) << c.data << "/" << c.code;
        EXPECT_EQ(box->txtListName->isEnabled(), QString::fromUtf16(c.label) != QStringLiteral(u"設定なし"));
    }
}

// Status x connection kind: what is offered.
TEST_F(DataSyosaiInfoBoxTest, StatusesThatNeedClearing)
{
    // Under the standalone connection only brdsNone is an OK status. Under the CS and SBC kinds,
    // brdsExec is OK as well.
    EXPECT_EQ(TDataSyosaiInfoBox::OkDataStatuses(bratSA), (std::set<TBrDataStatus>{brdsNone}));
    EXPECT_EQ(TDataSyosaiInfoBox::OkDataStatuses(bratCS), (std::set<TBrDataStatus>{brdsNone, brdsExec}));
    EXPECT_EQ(TDataSyosaiInfoBox::OkDataStatuses(bratSBC), (std::set<TBrDataStatus>{brdsNone, brdsExec}));

    // clearBox is whether the status-clear check box shows, inputs is inputsEnabled(), and ok is
    // whether the OK button is visible.
    struct Case {
        TBrDataStatus status;
        bool clearBox, inputs, ok;
    } cases[] = {{brdsNone, false, true, true}, {brdsExec, true, false, true},   {brdsPaste, true, false, true},
                 {brdsLock, true, false, true}, {brdsError, true, false, false}, {brdsHason, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        info.Status = c.status;
        // OpCode is fixed so that only the status varies between cases.
        info.OpCode = 10099;
        prepare();
        // For brdsHason, StatusClearShow() is true while the check box stays hidden and OK is
        // hidden. The method and the widget therefore differ only for damaged data.
        EXPECT_EQ(box->StatusClearShow(), c.clearBox || c.status == brdsHason);
        EXPECT_EQ(box->cboxStatusClear->isVisibleTo(box.get()), c.clearBox);
        EXPECT_EQ(inputsEnabled(), c.inputs);
        EXPECT_EQ(!box->btnOK->isHidden(), c.ok);
    }
    // Restricted operators get the box only for a status they left behind.
    SystemDef.OPLevel = 5;
    info.Status = brdsExec;
    info.OpCode = 10099;
    // Only OpCode changes between this prepare and the next, so at level 5 it alone decides
    // whether the clear box is offered.
    prepare();
    EXPECT_FALSE(box->StatusClearShow());
    info.OpCode = 10003;
    prepare();
    EXPECT_TRUE(box->StatusClearShow());
}

TEST_F(DataSyosaiInfoBoxTest, ARowWithoutACompanyNameIsReadOnly)
{
    // With no company name on the row, the inputs are read-only, OK is hidden, the rebuild is not
    // offered and F7 loses its caption. The list-name tooltip is still filled.
    row.Shougou.clear();
    prepare();
    EXPECT_FALSE(inputsEnabled());
    EXPECT_TRUE(box->btnOK->isHidden());
    EXPECT_FALSE(box->SaikotikuFlg());
    EXPECT_EQ(f7(), QStringLiteral("F7:"));
    EXPECT_TRUE(box->txtListName->toolTip().startsWith(QStringLiteral(u"ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名です。")));
}

TEST_F(DataSyosaiInfoBoxTest, LockedDataSetShowsDashes)
{
    // With a locked status, the kana, department and branch labels show "-" and the journal count
    // shows "-件", whatever the ini holds.
    info.Status = brdsLock;
    prepare();
    EXPECT_EQ(box->lblKana->text(), QStringLiteral("-"));
    EXPECT_EQ(box->lblBumonKanri->text(), QStringLiteral("-"));
    EXPECT_EQ(box->lblSitenKanri->text(), QStringLiteral("-"));
    EXPECT_EQ(box->lblSiwakeKensu->text(), QStringLiteral(u"-件"));
}

TEST_F(DataSyosaiInfoBoxTest, TheJournalEntryBoxNeedsVersionTwelve)
{
    // 11.9.9 leaves the journal-entry read-only box disabled and 12.0.0 enables it. The
    // update-lock box is enabled in both cases. VerMajor was 17 in SetUp.
    for (auto [major, minor, rev, enabled] : {std::tuple{11, 9, 9, false}, std::tuple{12, 0, 0, true}}) {
        info.VerMajor = major;
        info.VerMinor = minor;
        info.VerRevision = rev;
        prepare();
        EXPECT_EQ(box->cboxDataReadOnly->isEnabled(), enabled) << major;
        EXPECT_TRUE(box->cboxDataUpdateLock->isEnabled());
    }
}

TEST_F(DataSyosaiInfoBoxTest, OkReturnsTheChoices)
{
    // Set before prepare, so the form starts with the update-lock box ticked.
    box->Data_UpdateLock = 1;
    prepare(QStringLiteral(u"青葉"));
    EXPECT_TRUE(box->cboxDataUpdateLock->isChecked());
    EXPECT_FALSE(box->cboxDataReadOnly->isChecked());
    ASSERT_EQ(showModal([this] {
                  // With editable inputs, focus starts on the list name. When they are read-only
                  // it starts on Cancel, as StatusClearIsReturnedWhenOffered checks.
                  EXPECT_EQ(QApplication::focusWidget(), box->txtListName);
                  box->txtListName->setText(QStringLiteral(u"青葉商事（本社）"));
                  box->cboxDataUpdateLock->setChecked(false);
                  box->cboxDataReadOnly->setChecked(true);
                  box->btnOK->click();
              }),
              1);
    // OK copies the edited values back into the public fields the caller reads after exec.
    EXPECT_EQ(box->ListName, QStringLiteral(u"青葉商事（本社）"));
    EXPECT_EQ(box->Data_UpdateLock, 0);
    EXPECT_EQ(box->Data_ReadOnly, 1);
    EXPECT_FALSE(box->StatusClear);
}

TEST_F(DataSyosaiInfoBoxTest, StatusClearIsReturnedWhenOffered)
{
    // Under standalone, brdsExec makes the inputs read-only but offers the clear box and keeps OK.
    info.Status = brdsExec;
    prepare();
    ASSERT_EQ(showModal([this] {
                  EXPECT_EQ(QApplication::focusWidget(), box->btnCancel) << "inputs are read-only";
                  box->cboxStatusClear->setChecked(true);
                  box->btnOK->click();
              }),
              1);
    EXPECT_TRUE(box->StatusClear);
}

TEST_F(DataSyosaiInfoBoxTest, ABlankListNameAsksForTheCompanyName)
{
    prepare();
    // The answer OK to the question sets the company name into the edit and leaves the dialog
    // open. The fallback Cancel then closes it, hence 2.
    messages.answer(platform::MbOk);
    EXPECT_EQ(showModal([this] {
                  box->txtListName->setText(QStringLiteral(u"　　"));
                  box->btnOK->click();
              }),
              2);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"データリスト名が入力されていません。会社名を設定しますか？")});
    EXPECT_EQ(box->txtListName->text(), QStringLiteral(u"株式会社青葉商事"));
    messages.answer(platform::MbCancel);
    // With Cancel as the answer, the blank text stays. A single half-width space counts as blank
    // just as full-width spaces do.
    EXPECT_EQ(showModal([this] {
                  box->txtListName->setText(QStringLiteral(" "));
                  box->btnOK->click();
              }),
              2);
    EXPECT_EQ(box->txtListName->text(), QStringLiteral(" "));
}

TEST_F(DataSyosaiInfoBoxTest, WithTheInputMethodOnF7DoesNothing)
{
    prepare();
    ASSERT_EQ(f7(), QStringLiteral(u"F7:再構築"));
    // While the input method is active on the list name, F7 loses its caption and a click asks
    // nothing. Turning it off restores both.
    NotifyIMEListeners(box->txtListName, true);
    EXPECT_EQ(f7(), QStringLiteral("F7:"));
    box->F7->click();
    EXPECT_TRUE(messages.messages().empty());
    NotifyIMEListeners(box->txtListName, false);
    EXPECT_EQ(f7(), QStringLiteral(u"F7:再構築"));
    // Cancel answers the rebuild question, so no rebuild runs and SaikotikuZumi stays false.
    messages.answer(platform::MbCancel);
    box->F7->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"データの再構築を行いますか？")));
    EXPECT_FALSE(box->SaikotikuZumi);
}

// The rebuild on the real embedded data set: the data is still there afterwards, the
// status is cleared and no temporary file is left.
TEST_F(DataSyosaiInfoBoxTest, RebuildBacksUpAndRestoresTheDataSet)
{
    const QString file = folder + QStringLiteral("/vsacc2.fdb");
    {
        // A row is inserted first so the rebuilt database can be checked for it afterwards.
        fb::Database db;
        db.setDatabaseName(file);
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU) VALUES (1, '株式会社青葉商事')"));
        db.disconnect();
    }
    // A damaged status is what makes the rebuild available here.
    info.Status = brdsHason;
    prepare();
    ASSERT_TRUE(box->SaikotikuFlg());
    // OK answers the confirmation. The run shows two messages: the confirmation with its
    // damaged-data note, then the success text.
    messages.answer(platform::MbOk);
    EXPECT_TRUE(box->Saikotiku());
    EXPECT_TRUE(box->SaikotikuZumi);
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral(u"注意２）破損データの場合")));
    EXPECT_EQ(messages.texts()[1], QStringLiteral(u"データの再構築は適正に行われました。"));
    EXPECT_EQ(testkit::queryRows(file, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral(u"株式会社青葉商事")});
    EXPECT_EQ(box->DataInfomationRec().Status, brdsNone) << "the form is filled again";
    EXPECT_EQ(box->lblStatus->text(), QStringLiteral(u"－"));
    EXPECT_TRUE(inputsEnabled()) << "the damage no longer bars the changes";
    EXPECT_FALSE(box->cboxStatusClear->isVisibleTo(box.get()));
    // Only the data file and its ini remain, so the rebuild left no backup beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
    // The data module's data-set connection is closed after the rebuild.
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

// From the shared-drive selection the rebuild works on a copy in the work folder and puts
// it back over the data file only when it succeeded.
TEST_F(DataSyosaiInfoBoxTest, RebuildFromTheSharedDriveUsesAWorkingCopy)
{
    const QString file = folder + QStringLiteral("/vsacc2.fdb");
    {
        fb::Database db;
        db.setDatabaseName(file);
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU) VALUES (1, 'shared')"));
        db.disconnect();
    }
    // ProcType 1 with a disabled form is the shared-drive path. With KyoyuStatus brksExec the
    // rebuild is not offered.
    info.KyoyuStatus = brksExec;
    prepare(QString(), false, 1);
    EXPECT_FALSE(box->SaikotikuFlg()) << "a data set taken by someone is not rebuilt from the shared drive";
    info.KyoyuStatus = brksNone;
    prepare(QString(), false, 1);
    ASSERT_TRUE(box->SaikotikuFlg());
    EXPECT_FALSE(inputsEnabled());
    // The bytes before the rebuild, compared afterwards to show that the restored copy replaced
    // the file.
    const QByteArray before = testkit::readBytes(file);
    messages.answer(platform::MbOk);
    EXPECT_TRUE(box->Saikotiku());
    EXPECT_TRUE(box->SaikotikuZumi);
    EXPECT_NE(testkit::readBytes(file), before) << "the restored copy was put back";
    EXPECT_EQ(testkit::queryRows(file, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral("shared")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    EXPECT_TRUE(QDir(SystemDef.APPTEMP).entryList(QDir::Files).isEmpty());
}

// A restore that cannot replace the data file (another connection holds it) fails; the
// data file keeps its content and the status is left as it was.
TEST_F(DataSyosaiInfoBoxTest, AFailedRebuildLeavesTheDataFileAsItWas)
{
    const QString file = folder + QStringLiteral("/vsacc2.fdb");
    // The holder stays attached through the whole rebuild, so the restore cannot replace the file
    // it has open.
    fb::Database holder;
    holder.setDatabaseName(file);
    holder.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
    holder.connect();
    holder.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU) VALUES (1, 'kept')"));
    info.Status = brdsHason;
    prepare();
    messages.answer(platform::MbOk);
    EXPECT_FALSE(box->Saikotiku());
    EXPECT_FALSE(box->SaikotikuZumi);
    // Queried through the holder itself while it is still attached, then again by path after it
    // disconnects.
    EXPECT_EQ(testkit::queryRows(holder, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral("kept")});
    holder.disconnect();
    EXPECT_EQ(testkit::queryRows(file, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral("kept")});
    // The ini is read back to show the damaged status was not cleared.
    TDataInfomationRec after;
    TDataInfomation().ReadIniFile(folder, after);
    EXPECT_EQ(after.Status, brdsHason);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
}

TEST_F(DataSyosaiInfoBoxTest, AFailedCopyStopsBeforeTheRebuild)
{
    prepare();
    SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
    // The data file is not where the dialog looks: the copy fails.
    box->DataPath = folder + QStringLiteral("/missing");
    messages.answer(platform::MbOk);
    EXPECT_FALSE(box->Saikotiku());
    EXPECT_TRUE(
        messages.texts().contains(QStringLiteral(u"データ再構築の前処理（会計データのコピー）に失敗しました。")));
    EXPECT_FALSE(box->SaikotikuZumi);
}

TEST_F(DataSyosaiInfoBoxTest, F8IsSwallowed)
{
    prepare();
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), testkit::kPatienceMs));
    // FormKeyUp takes the key by reference. Setting it to 0 is how the dialog swallows F8.
    int key = Qt::Key_F8;
    box->FormKeyUp(box.get(), key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    box->hide();
}

TEST_F(DataSyosaiInfoBoxTest, Screenshot)
{
    SystemDef.DataSeigenNasi = 1;
    info.Status = brdsExec;
    prepare(QStringLiteral(u"青葉商事"));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), testkit::kPatienceMs));
    // The image is saved only when this variable names a folder. Otherwise the test just shows and
    // hides the dialog.
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    if (!out.isEmpty())
        box->grab().save(out + QStringLiteral("/DataSyosaiInfoBox.png"));
    box->hide();
}
