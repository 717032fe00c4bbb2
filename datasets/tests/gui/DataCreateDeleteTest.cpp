// New data, new data areas and deletion in the data-selection dialog, over real embedded
// data sets: the new-data screen "BrKihonWiz" (a stand-in registered by the test) answering
// created, cancelled or anything else; the limit of 2000 data areas; the refusals of F5
// and the deletion of a consolidated data set's last distributed child.
#include "SelectionDialogFixture.h"

#include "common/ProgramSeams.h"
#include "data/DataInfomation.h"
#include "datasets/consolidation/BunsanDataController.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "ui/InputDlg.h"
#include "ui/KeyEdit.h"
#include "ui/PlugInFormRegistry.h"
#include "ui/tests/gui/ModalScript.h"

#include <QFileInfo>
#include <QTest>

namespace {

// The new-data screen as the dialog relies on it: answer 1 after it built the data set in
// the folder it was given (database, per-data ini, data-list row), 2 when cancelled.
class KihonWizStandIn : public QWidget, public IProcShow {
public:
    explicit KihonWizStandIn(QWidget* AOwner) : QWidget(AOwner) {}
    static inline int answer = 1;
    static inline QStringList options;
    static inline TDataInfomationRec seen;                     // the folder's ini when the screen opened
    static inline std::function<void(const QString&)> execDef; // on the system database

    void SetOptions(const QStringList& AOptions) override { options = AOptions; }
    int ShowDisplay(TIShowType) override
    {
        const QString folder = value(QStringLiteral("DataPath"));
        TDataInfomation::InitRecord(seen);
        TDataInfomation().ReadIniFile(folder, seen);
        if (answer == 1) {
            testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
            const QString rec = value(QStringLiteral("DataListRec"));
            fb::Database db;
            db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
            db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
            db.connect();
            db.executeImmediate(QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT, SCODE1, NENDO, KISHU, "
                                               "KIMATU) VALUES (1, '新会社', '新会社', 'W1', 1, '2025-04-01', "
                                               "'2026-03-31')"));
            db.disconnect();
            TDataInfomation().InitIniFile(folder, QStringLiteral("DATAINFO"));
            execDef(QStringLiteral("UPDATE DATALIST SET ENTTEXT = '新会社', SHOUGOU = '新会社', DATACODE = 'W1', "
                                   "NENDO = 1 WHERE REC = %1")
                        .arg(rec));
        }
        deleteLater();
        return answer;
    }

private:
    static QString value(const QString& AName)
    {
        for (const QString& line : options)
            if (line.startsWith(AName + QLatin1Char('=')))
                return line.mid(AName.size() + 1);
        return {};
    }
};

// The launcher of screens by name, as the program installs it.
int launchByName(const QString& AId, int AMode, const QString& AOptions)
{
    const TPlugInFormRegistry::TCreated created = PlugInFormRegistry().CreatePlugInForm(AId);
    if (!created.procShow) {
        platform::showMessage(platform::MessageKind::Error, QStringLiteral("not registered: ") + AId);
        return -1;
    }
    created.procShow->SetOptions(AOptions.split(QLatin1Char('\r')) << QStringLiteral("FormStyle=2"));
    return created.procShow->ShowDisplay(AMode == 1 ? istShowModal : istShow);
}

// The consolidation controller as a double: what the parent was told.
class CountingBunsan : public IBunsanDataController {
public:
    bool AddChildData(QWidget*, const QString&, const TDataListRec&) override { return false; }
    void SetGassanDataKbn(const QString& AParentPath, const TDataListRec&, std::uint8_t AKbn, int ACount) override
    {
        path = AParentPath;
        kbn = AKbn;
        count = ACount;
        ++calls;
    }
    QString path;
    int kbn = -1, count = -1, calls = 0;
};

class DataCreateDeleteTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        SystemDef.OPLevel = 9; // the operator may use every data set
        RegisterPlugInForm<KihonWizStandIn>(QStringLiteral("BrKihonWiz"));
        installProgramSeams({.Launcher = launchByName});
        KihonWizStandIn::execDef = [this](const QString& ASql) { execDef(ASql); };
        replaceBunsanDataController(&bunsan);
    }
    void TearDown() override
    {
        KihonWizStandIn::execDef = nullptr;
        replaceBunsanDataController(nullptr);
        SelectionDialogFixture::TearDown();
    }

    static TDataInfomationRec ini(const QString& folder)
    {
        TDataInfomationRec r;
        TDataInfomation::InitRecord(r);
        TDataInfomation().ReadIniFile(folder, r);
        return r;
    }

    void reopen(const QStringList& lines)
    {
        delete box.data();
        QApplication::processEvents();
        open(lines);
    }

    int rowOf(const QString& code) const { return static_cast<int>(codes().indexOf(code)); }

    StatusBoxes boxes;
    CountingBunsan bunsan;
};

// F3 on an empty row: the folder is made and marked as being created, the screen gets
// the folder, the area and the window; created (1): the row shows the new data set and the
// folder is free; cancelled (2): the folder goes; anything else (the launcher's -1 for a
// screen it cannot open included): the folder stays, marked as being created.
TEST_F(DataCreateDeleteTest, NewDataThroughTheNewDataScreen)
{
    addEmptyArea(1);
    addEmptyArea(2);
    addEmptyArea(3);
    addEmptyArea(4);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 4);
    struct Case {
        int answer;
        bool folderKept;
        TBrDataStatus status;
        const char16_t* name;
    };
    const Case cases[] = {
        {1, true, brdsNone, u"新会社"},
        {2, false, brdsNone, u""},
        {0, true, brdsInit, u""},
        {-1, true, brdsInit, u""},
    };
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const QString folder = folderOf(i + 1);
        KihonWizStandIn::answer = c.answer;
        KihonWizStandIn::options.clear();
        focusRow(i);
        QApplication::processEvents();
        ASSERT_EQ(caption(dskF3), QStringLiteral(u"F3:新規作成")) << c.answer;
        box->F3->click();
        QApplication::processEvents();
        ASSERT_EQ(KihonWizStandIn::options.size(), 4) << c.answer;
        EXPECT_EQ(KihonWizStandIn::options[0], QStringLiteral("DataPath=") + folder);
        EXPECT_EQ(KihonWizStandIn::options[1], QStringLiteral("DataListRec=%1").arg(i + 1));
        EXPECT_TRUE(KihonWizStandIn::options[2].startsWith(QStringLiteral("PHandle=")));
        EXPECT_EQ(KihonWizStandIn::options[3], QStringLiteral("FormStyle=2"));
        EXPECT_EQ(KihonWizStandIn::seen.Status, brdsInit) << c.answer;
        EXPECT_EQ(QFileInfo(folder).isDir(), c.folderKept) << c.answer;
        if (c.folderKept) {
            EXPECT_EQ(ini(folder).Status, c.status) << c.answer;
        }
        EXPECT_EQ(cell(i, dscName), QString::fromUtf16(c.name)) << c.answer;
    }
    EXPECT_EQ(cell(0, dscCode), QStringLiteral("W1"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.shown.empty());
}

// A creation cancelled in a folder that was there before takes out only its own mark: what
// the operator keeps in the folder stays (the ini it had goes as the row is read again, as
// every ini of a folder without its data set does).
TEST_F(DataCreateDeleteTest, ACancelledCreationKeepsWhatTheFolderHeld)
{
    addEmptyArea(1);
    const QString folder = folderOf(1);
    QDir().mkpath(folder);
    testkit::writeBytes(folder + QStringLiteral("/memo.txt"), QByteArray("the operator's note"));
    open({QStringLiteral("SyoriType=1")});
    KihonWizStandIn::answer = 2;
    focusRow(0);
    QApplication::processEvents();
    ASSERT_EQ(caption(dskF3), QStringLiteral(u"F3:新規作成"));
    box->F3->click();
    QApplication::processEvents();
    EXPECT_EQ(KihonWizStandIn::seen.Status, brdsInit);
    EXPECT_EQ(testkit::readBytes(folder + QStringLiteral("/memo.txt")), QByteArray("the operator's note"));
    EXPECT_FALSE(QFileInfo::exists(fnDataIniFileName(folder)));
    EXPECT_TRUE(cell(0, dscName).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// A new folder's status section starts from a fresh record: the marks of the folder the
// gate read last (taken shared copy, read-only, update lock) do not reach it.
TEST_F(DataCreateDeleteTest, NewDataStartsFromAFreshRecord)
{
    const QString marked = addDataSet(1, QStringLiteral(u"既存"), QStringLiteral("A1"), 1, 17);
    {
        TDataInfomation info;
        info.WriteIniFileKyoyuDataStatus(marked, brksExec);
        info.WriteIniValue(marked, QStringLiteral("DATASTS"), QStringLiteral("READ_ONLY"), 1, false);
        info.WriteIniValue(marked, QStringLiteral("DATASTS"), QStringLiteral("UPDATE_LOCK"), 1, false);
    }
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(box->Gate().CheckDataStatus(marked, true, false), brdsNone);
    ASSERT_EQ(box->Gate().DataInfomationRec().ReadOnly, 1);
    KihonWizStandIn::answer = 0;
    focusRow(1);
    QApplication::processEvents();
    box->F3->click();
    const TDataInfomationRec fresh = KihonWizStandIn::seen;
    EXPECT_EQ(fresh.Status, brdsInit);
    EXPECT_EQ(fresh.OpCode, 10003);
    EXPECT_EQ(fresh.OpName, QStringLiteral(u"山田"));
    EXPECT_EQ(fresh.KyoyuStatus, brksNone);
    EXPECT_EQ(fresh.ReadOnly, 0);
    EXPECT_EQ(fresh.UpdateLock, 0);
}

// Without the accounting program's new-data screen, F3 says where new data is made and
// leaves no folder behind.
TEST_F(DataCreateDeleteTest, NewDataWithoutTheNewDataScreenSaysWhereAndMakesNoFolder)
{
    const TPlugInFormRegistry registered = PlugInFormRegistry();
    PlugInFormRegistry().Clear();
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});
    focusRow(0);
    QApplication::processEvents();
    const QString folder = folderOf(2);
    QDir(folder).removeRecursively();
    messages.clear();
    box->F3->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"このプログラムではデータの新規作成は行えません。\r"
                                                           u"新しいデータは会計プログラムで作成して下さい。")});
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a folder was left behind";
    PlugInFormRegistry() = registered;
}

// At most 2000 data areas: with 1999 the area dialog opens with the next folder name; with
// 2000 the message names the limit. An input of spaces only adds nothing.
TEST_F(DataCreateDeleteTest, TheTwoThousandthDataArea)
{
    execDef(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1999) DO BEGIN "
                           "INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (:I, 1, '', '/areas/' || :I); "
                           "I = I + 1; END END"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(box->Rows().List().size(), 1999u);
    QString title, caption, text;
    int maxLength = 0;
    ModalScript script("TInputDlgBox", {[&](QWidget& w) {
                                            auto& d = static_cast<TInputDlgBox&>(w);
                                            title = d.windowTitle();
                                            caption = d.MainCaption;
                                            text = d.txtInput->text();
                                            maxLength = d.txtInput->maxLength();
                                            d.btnCancel->click();
                                        },
                                        [&](QWidget& w) {
                                            auto& d = static_cast<TInputDlgBox&>(w);
                                            d.txtInput->setText(QStringLiteral(u" 　 "));
                                            d.btnOK->click();
                                        }});
    AppConType = bratCS; // the area key of the server kinds
    box->DataRyoikiTuika();
    box->DataRyoikiTuika();
    AppConType = bratSA;
    EXPECT_EQ(script.Ran(), 2u);
    EXPECT_EQ(title, QStringLiteral(u"データの領域追加"));
    EXPECT_EQ(caption, QStringLiteral(u"新しく作成するフォルダ名を入力して下さい。"));
    EXPECT_EQ(text, QStringLiteral("2000"));
    EXPECT_EQ(maxLength, 8);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(box->Rows().List().size(), 1999u);

    execDef(
        QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME) VALUES (2000, 1, '', '/areas/2000')"));
    reopen({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(box->Rows().List().size(), 2000u);
    AppConType = bratCS;
    box->DataRyoikiTuika();
    AppConType = bratSA;
    EXPECT_EQ(script.Ran(), 2u);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"これ以上の領域追加は行えません。(最大2000件)")});
}

// A new data area is added only once the server has said that no folder of its name is
// there: a folder that is there is named, and a check the server could not answer (its
// failure shown) adds nothing either.
TEST_F(DataCreateDeleteTest, ADataAreaIsAddedOnlyWhenTheServerFindsNoFolder)
{
    struct Case {
        const char* input;
        bool folderThere, checkFails;
        QStringList texts;
        bool added;
    };
    const QString place = SystemDef.IBPATHDEF;
    const Case cases[] = {
        {"AREA1", false, false, {}, true},
        {"AREA2", true, false, {QStringLiteral(u"\"%1/AREA2\"に会計データが作成されています。").arg(place)}, false},
        {"AREA3", false, true, {QStringLiteral(u"サーバーへのファイル操作(DEXIST)に失敗しました。")}, false},
    };
    addDataSet(1, QStringLiteral(u"既存"), QStringLiteral("A1"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const QString folder = place + QLatin1Char('/') + QLatin1String(c.input);
        if (c.folderThere)
            QDir().mkpath(folder);
        if (c.checkFails)
            execDef(QStringLiteral("ALTER PROCEDURE DIRECTORYTEST (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024)) "
                                   "RETURNS (WBOOL INTEGER) AS BEGIN WBOOL = 1 / 0; SUSPEND; END"));
        messages.clear();
        const std::size_t before = box->Rows().List().size();
        ModalScript script("TInputDlgBox", {[&](QWidget& w) {
                               auto& d = static_cast<TInputDlgBox&>(w);
                               d.txtInput->setText(QLatin1String(c.input));
                               d.btnOK->click();
                           }});
        AppConType = bratCS; // the area key of the server kinds
        box->DataRyoikiTuika();
        AppConType = bratSA;
        EXPECT_EQ(script.Ran(), 1u);
        QStringList texts;
        for (const QString& t : messages.texts())
            texts << t.section(QLatin1Char('\r'), 0, 0);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(box->Rows().List().size(), before + (c.added ? 1 : 0));
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM DATALIST WHERE PASNAME = '%1'").arg(folder)),
                  QStringList{QString::number(c.added ? 1 : 0)});
    }
}

// F5's refusals, in their order; none deletes anything.
TEST_F(DataCreateDeleteTest, DeleteRefusals)
{
    addDataSet(1, QStringLiteral(u"起動データ"), QStringLiteral("S1"), 1, 17);
    addDataSet(2, QStringLiteral(u"使用中"), QStringLiteral("U1"), 1, 17);
    const QString parent = addDataSet(3, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1, 17, 0, 0, true,
                                      QStringLiteral("GASSAN"), QStringLiteral("1"));
    QDir().mkpath(parent + QStringLiteral("/0001"));
    testkit::writeBytes(parent + QStringLiteral("/0001/vsacc2.fdb"), QByteArray(8192, 'x'));
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME, GASSAN, DATA_STATUS) "
                           "VALUES (3, 1, 1, '破損データ', '%1/0001', 10, 1)")
                .arg(parent));
    {
        const int keep = SystemDef.OPCODE;
        SystemDef.OPCODE = 10004;
        TDataInfomation().WriteIniFileDataStatus(folderOf(2), brdsExec);
        SystemDef.OPCODE = keep;
    }
    SystemDef.IBPATHDAT = folderOf(1);
    struct Case {
        const char* syoriType;
        const char* code;
        QStringList texts;
        const char16_t* statusBox; // nullptr: none
    };
    const Case cases[] = {
        {"1", "S1", {QStringLiteral(u"このデータは前回起動データのため削除は行えません。")}, nullptr},
        {"2", "S1", {QStringLiteral(u"このデータは現在選択中のデータのため削除は行えません。")}, nullptr},
        {"1",
         "G1",
         {QStringLiteral(u"合算・分散データに破損したデータが存在するため、データの削除を中止します。\r"
                         u"データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
                         u"ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。")},
         nullptr},
        {"1",
         "U1",
         {},
         u"このデータは使用中のため処理が行えません。\r前回、異常終了した場合は情報ボタンを押してデータの状態を回復して"
         u"下さい。"},
    };
    for (const Case& c : cases) {
        reopen({QStringLiteral("SyoriType=") + QLatin1String(c.syoriType)});
        messages.clear();
        boxes.shown.clear();
        focusRow(rowOf(QLatin1String(c.code)));
        QApplication::processEvents();
        ASSERT_EQ(caption(dskF5), QStringLiteral(u"F5:ﾃﾞｰﾀ削除")) << c.code;
        box->F5->click();
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(), c.texts) << c.code;
        if (c.statusBox) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.code;
            EXPECT_EQ(boxes.shown[0].caption, QString::fromUtf16(c.statusBox));
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.code;
        }
    }
    for (int rec : {1, 2, 3})
        EXPECT_TRUE(QFileInfo::exists(folderOf(rec) + QStringLiteral("/vsacc2.fdb"))) << rec;
    EXPECT_EQ(bunsan.calls, 0);
}

// A data set deleted after the consent box; then a consolidated data set's last
// distributed child: the parent is told it has 0 children and no child row remains.
TEST_F(DataCreateDeleteTest, DeleteADataSetAndTheLastChild)
{
    const QString plain = addDataSet(1, QStringLiteral(u"消す会社"), QStringLiteral("D1"), 1, 17);
    const QString parent = addDataSet(2, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1, 17, 0, 0, true,
                                      QStringLiteral("GASSAN"), QStringLiteral("1"));
    const QString childFolder = parent + QStringLiteral("/0001");
    QDir().mkpath(childFolder);
    testkit::copySchemaDatabase(childFolder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
    execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, PASNAME, GASSAN) "
                           "VALUES (2, 1, 1, '支店1', '%1', 10)")
                .arg(childFolder));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 3);

    focusRow(0);
    QApplication::processEvents();
    box->F5->click();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データの削除"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral(u"選択したデータを削除します。"));
    EXPECT_EQ(boxes.shown[0].lines.mid(0, 2),
              (QStringList{QStringLiteral(u"【データ名】"), QStringLiteral(u"　消す会社")}));
    EXPECT_EQ(boxes.shown[0].lines.at(6), QStringLiteral(u"【データフォルダ】"));
    EXPECT_FALSE(QFileInfo::exists(plain));
    EXPECT_TRUE(cell(0, dscName).isEmpty());
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 1")), QStringList{QString()});
    EXPECT_EQ(bunsan.calls, 0);

    const int childRow = 2;
    ASSERT_EQ(cell(childRow, dscGassan), QStringLiteral("10"));
    focusRow(childRow);
    QApplication::processEvents();
    ASSERT_EQ(caption(dskF5), QStringLiteral(u"F5:ﾃﾞｰﾀ削除"));
    box->F5->click();
    QApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(childFolder));
    EXPECT_TRUE(QFileInfo::exists(parent + QStringLiteral("/vsacc2.fdb")));
    EXPECT_EQ(bunsan.calls, 1);
    EXPECT_EQ(bunsan.kbn, 1);
    EXPECT_EQ(bunsan.count, 0);
    EXPECT_EQ(bunsan.path, parent);
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC = 2")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(box->Rows().List().at(1).ChildDataCnt, 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// F5 on a data set that another program has open with work it has not committed: after the
// consent the delete is refused with the reason, nothing is deleted, and the other
// program's work is whole and commits afterwards. A folder that cannot be removed keeps its
// row.
TEST_F(DataCreateDeleteTest, DeleteRefusedWhileAnotherProgramHasTheDataSetOpen)
{
    const QString folder = addDataSet(1, QStringLiteral(u"使用中の会社"), QStringLiteral("U1"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    fb::Database other;
    other.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
    other.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
    other.connect();
    fb::Transaction work;
    work.setDefaultDatabase(&other);
    work.startTransaction();
    fb::Sql insert(&other, &work);
    insert.setSql(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('W1', 'work')"));
    insert.execute();
    insert.close();

    focusRow(0);
    QApplication::processEvents();
    ASSERT_EQ(caption(dskF5), QStringLiteral(u"F5:ﾃﾞｰﾀ削除"));
    box->F5->click();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データの削除"));
    EXPECT_EQ(messages.texts(),
              QStringList{
                  QStringLiteral(u"このデータは他のプログラムまたは他のオペレータが開いているため、削除は行えません。\r"
                                 u"【データフォルダ】　%1\r"
                                 u"データを開いているプログラムを終了してから、もう一度行って下さい。")
                      .arg(folder)});
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/vsacc2.fdb")));
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"使用中の会社"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral(u"使用中の会社")});

    work.commit();
    other.disconnect();
    EXPECT_EQ(DM->ValidateFDB(3, QString(), folder + QStringLiteral("/vsacc2.fdb")), 1);
    EXPECT_EQ(testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"),
                                 QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE = 'W1'")),
              QStringList{QStringLiteral("work")});
}

// F4 on a row assigned to a data set of the shared drive: after the confirmation the row
// works on its own local folder again, the local working copy goes and the shared data
// set stays where it is.
TEST_F(DataCreateDeleteTest, ReleaseOfASharedAssignment)
{
    const QString shared = nas + QStringLiteral("/vostelzaimu2/sv0001");
    QDir().mkpath(shared);
    testkit::copySchemaDatabase(shared + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
    addArea(1, QStringLiteral(u"共有商事"), QStringLiteral("N:\\vostelzaimu2\\sv0001"),
            QStringLiteral("NETDRIVE, KYOYULOCK, DATACODE, SHOUGOU"), QStringLiteral(u"1, 0, 'S001', '共有商事'"));
    const QString local = folderOf(1);
    QDir().mkpath(local);
    testkit::writeBytes(local + QStringLiteral("/left-over.txt"), QByteArray("x"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 1);
    focusRow(0);
    QApplication::processEvents();
    ASSERT_EQ(caption(dskF4), QStringLiteral(u"F4:割当解除"));
    box->F4->click();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"共有データの割当解除"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral(u"選択した共有データの割り当てを解除します。\rよろしいですか？"));
    EXPECT_EQ(boxes.shown[0].lines.mid(0, 2),
              (QStringList{QStringLiteral(u"【データ名】"), QStringLiteral(u"　共有商事")}));
    EXPECT_EQ(boxes.shown[0].lines.at(6), QStringLiteral(u"【共有データフォルダ】"));
    EXPECT_FALSE(QFileInfo::exists(local));
    EXPECT_TRUE(QFileInfo::exists(shared + QStringLiteral("/vsacc2.fdb")));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT NETDRIVE, KYOYULOCK, PASNAME FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0|0|") + local});
    EXPECT_TRUE(cell(0, dscName).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
