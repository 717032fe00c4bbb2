// "ﾃﾞｰﾀ移行" of the data-selection dialog, run offscreen with the stand-in migration tool
// (BrDataPump.exe) and the built initial databases: an old data set with its children is
// migrated into an empty row and compared row by row with its source; failures of the tool
// and of the conversion leave the messages and folders they must.

#include "SelectionDialogFixture.h"

#include "../ConvertToolFixture.h"

#include "datasets/migration/ConvertRunState.h"
#include "platform/ShiftJis.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

const QString kDone = QStringLiteral(u"データ移行をおこないました。");
const QString kFailed = QStringLiteral(u"データ移行が失敗しました。");

class DataConvertTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        resetConvertRun();
        SystemDef.OPCODE2 = 3;
        SystemDef.PCNAME = QStringLiteral("WS01");
        SystemDef.ROOT = dir.file(QStringLiteral("root"));
        SystemDef.USER = dir.file(QStringLiteral("user"));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        QDir().mkpath(SystemDef.USER);
        pump.prepare(SystemDef.ROOT, dir.path());
        bin = pump.bin;
        old = dir.file(QStringLiteral("old/0001"));
    }

    void TearDown() override
    {
        resetConvertRun();
        SelectionDialogFixture::TearDown();
    }

    QString tool() const { return pump.tool(); }
    // The tool's export folder: private, in the program's temporary place, only while the
    // migration runs.
    QString work() const { return SystemDef.APPTEMP + QStringLiteral("/convert_fb15"); }
    bool exportLeft() const
    {
        return QFileInfo::exists(work()) || QFileInfo::exists(SystemDef.USER + QStringLiteral("/convert_fb15"));
    }
    void writeRegistry(bool installed) { pump.writeRegistry(installed); }
    void settings(const QStringList& exportLines, int finalizeExit = 1)
    {
        pump.settings(old, exportLines, finalizeExit);
    }
    QList<QStringList> runs() const { return pump.runs(); }
    static void makeOldDataSet(const QString& folder, const QString& name)
    {
        ConvertToolSetup::makeOldDataSet(folder, name);
    }
    static std::string rowsText(const QString& db) { return ConvertToolSetup::allRows(db); }

    int rowOfRec(int rec) const
    {
        for (int r = 0; r < rows(); ++r)
            if (cell(r, dscRec) == QString::number(rec) && cell(r, dscGassan) != QStringLiteral("10"))
                return r;
        return -1;
    }

    TDataInfomationRec ini(const QString& folder)
    {
        TDataInfomationRec r;
        TDataInfomation::InitRecord(r);
        TDataInfomation().ReadIniFile(folder, r);
        return r;
    }

    // Row `row` focused and its migration button pressed; `during` runs at the first
    // window messages that the migration lets through.
    void migrate(int row, const std::function<void()>& during = {})
    {
        messages.clear();
        QApplication::setActiveWindow(box);
        box->cxGridView1->setFocus();
        focusRow(row);
        QApplication::processEvents();
        ASSERT_TRUE(box->btnDataConvert->isEnabled()) << row;
        if (during)
            QTimer::singleShot(0, box, during);
        QTest::mouseClick(box->btnDataConvert, Qt::LeftButton);
        QApplication::processEvents();
    }

    ConvertToolSetup pump;
    QString bin, old;
    StatusBoxes boxes;
};

// A consolidated old data set with two children is migrated: every table of the main data
// set and of each child holds the source's rows; the folder is free afterwards; the tool ran
// twice with its arguments in order, and a later migration passes the operator code and
// connection kind that the first one read.
TEST_F(DataConvertTest, MigratesADataSetWithTwoChildrenRowForRow)
{
    makeOldDataSet(old, QStringLiteral(u"旧データ商事"));
    makeOldDataSet(old + QStringLiteral("/001"), QStringLiteral("BrChild1"));
    makeOldDataSet(old + QStringLiteral("/002"), QStringLiteral("BrChild2"));
    settings({QStringLiteral("children=%1/001|%1/002").arg(old), QStringLiteral("datatype=1"),
              QStringLiteral("codetype=1"), QStringLiteral("opcode=10007"), QStringLiteral("apptype=0"),
              QStringLiteral("gassandatakbn=1")});
    addEmptyArea(1);
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});

    migrate(0);
    EXPECT_EQ(messages.texts(), QStringList{kDone}) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString target = folderOf(1);
    for (const QString& sub : {QString(), QStringLiteral("/001"), QStringLiteral("/002")}) {
        const QString migrated = target + sub + QStringLiteral("/vsacc2.fdb");
        ASSERT_TRUE(QFileInfo::exists(migrated)) << sub.toStdString();
        EXPECT_EQ(rowsText(migrated), rowsText(old + sub + QStringLiteral("/vsacc2.fdb"))) << sub.toStdString();
        EXPECT_EQ(testkit::queryRows(migrated, QStringLiteral("SELECT REC,MAJOR,MINOR1,MINOR2 FROM ACCVERSION")),
                  QStringList{QStringLiteral("1|17|0|0")});
    }
    EXPECT_EQ(ini(target).Status, brdsNone);
    EXPECT_FALSE(TDataSentakuBox::BusyFlag());
    // The company's tables exported as text do not outlive the migration.
    EXPECT_FALSE(exportLeft());
    // The list has the focus again.
    EXPECT_EQ(box->focusWidget(), box->cxGridView1);
    // The row shows the migrated data set.
    EXPECT_EQ(cell(rowOfRec(1), dscName), QStringLiteral(u"旧データ商事"));
    EXPECT_EQ(cell(rowOfRec(1), dscCode), QStringLiteral("M001"));
    // The children's folders "001" and "002" are no areas of the list: areas 1 and 2 keep
    // their own rows.
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT REC, ENTTEXT, VER_MAJOR FROM DATALIST ORDER BY REC")),
              (QStringList{QStringLiteral(u"1|旧データ商事|17"), QStringLiteral("2||0")}));

    const QString handle = runs().value(0).value(3);
    const QList<QStringList> expected{
        {QStringLiteral("-dummy"), QStringLiteral("-kaikeidb"), QStringLiteral("-handle"), handle,
         QStringLiteral("-no"), QStringLiteral("1"), QStringLiteral("-path"), target, QStringLiteral("-apptype"),
         QStringLiteral("0"), QStringLiteral("-fb15_path"), work()},
        {QStringLiteral("-dummy"), QStringLiteral("-finalize"), QStringLiteral("-handle"), handle,
         QStringLiteral("-apptype"), QStringLiteral("0"), QStringLiteral("-fb15_opcode"), QStringLiteral("10007"),
         QStringLiteral("-fb15_apptype"), QStringLiteral("0")}};
    EXPECT_EQ(runs(), expected);
    EXPECT_FALSE(handle.isEmpty());

    // The second migration, into row 2: the export run carries both remembered values.
    settings({QStringLiteral("datatype=1"), QStringLiteral("opcode=10008")});
    migrate(rowOfRec(2));
    EXPECT_EQ(messages.texts(), QStringList{kDone});
    ASSERT_EQ(runs().size(), 4);
    EXPECT_EQ(runs()[2].mid(12), (QStringList{QStringLiteral("-fb15_opcode"), QStringLiteral("10007"),
                                              QStringLiteral("-fb15_apptype"), QStringLiteral("0")}));
    EXPECT_EQ(runs()[3].mid(6), (QStringList{QStringLiteral("-fb15_opcode"), QStringLiteral("10008"),
                                             QStringLiteral("-fb15_apptype"), QStringLiteral("-1")}));
    EXPECT_EQ(rowsText(folderOf(2) + QStringLiteral("/vsacc2.fdb")), rowsText(old + QStringLiteral("/vsacc2.fdb")));
}

// What the operator sees and what is left of the row's folder when the tool or the
// conversion fails.
TEST_F(DataConvertTest, FailuresLeaveTheirMessageAndFolder)
{
    makeOldDataSet(old, QStringLiteral("BrMain"));
    for (const char* child : {"/001", "/002", "/003"})
        makeOldDataSet(old + QLatin1String(child), QStringLiteral("BrChild"));
    struct Case {
        const char* name;
        QStringList exportLines;
        int finalizeExit;
        bool executable;
        QStringList texts; // the messages, each compared by its beginning
        bool folderKept;   // with the being-created status
        int runs;
    };
    const QString children = QStringLiteral("children=%1/001|%1/002|%1/003").arg(old);
    const Case cases[] = {
        {"export exit 9", {QStringLiteral("exitcode=9")}, 1, true, {kFailed}, false, 1},
        {"export exit 2", {QStringLiteral("exitcode=2")}, 1, true, {}, false, 1},
        {"tool cannot start", {}, 1, false, {QStringLiteral(u"データ移行の実行に失敗しました。\r")}, false, 0},
        {"finalize exit 2",
         {QStringLiteral("datatype=1")},
         2,
         true,
         {QStringLiteral(u"データ移行（データリスト更新）が失敗しました。")},
         false,
         2},
        {"kind pair 2/5", {QStringLiteral("datatype=2"), QStringLiteral("codetype=5")}, 1, true, {kFailed}, false, 1},
        {"child 2 of 3 refused",
         {QStringLiteral("datatype=1"), children, QStringLiteral("spoilsql=002/OPMENU")},
         1,
         true,
         {QStringLiteral("Dynamic SQL Error"), kFailed},
         false,
         1},
        {"no statement count",
         {QStringLiteral("datatype=1"), QStringLiteral("nosqlcount=1")},
         1,
         true,
         {kDone},
         true,
         2},
        {"no information file",
         {QStringLiteral("datatype=1"), QStringLiteral("noinfo=1")},
         1,
         true,
         {QStringLiteral("")},
         false,
         1},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        addEmptyArea(n);
        QFile::remove(bin + QStringLiteral("/BrDataPump.args"));
        settings(c.exportLines, c.finalizeExit);
        if (!c.executable) {
            // A file of the tool's name that is no program.
            QFile::remove(tool());
            testkit::writeBytes(tool(), "not a program");
        }
        delete box.data();
        QApplication::processEvents();
        open({QStringLiteral("SyoriType=1")});
        migrate(rowOfRec(n));
        const QStringList texts = messages.texts();
        ASSERT_EQ(texts.size(), c.texts.size()) << c.name << ": " << texts.join(QLatin1Char('|')).toStdString();
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].startsWith(c.texts[i])) << c.name << ": " << texts[i].toStdString();
        const QString folder = folderOf(n);
        EXPECT_EQ(QFileInfo(folder).isDir(), c.folderKept) << c.name;
        if (c.folderKept && c.texts != QStringList{kDone}) {
            EXPECT_EQ(ini(folder).Status, brdsInit) << c.name;
        }
        EXPECT_EQ(runs().size(), c.runs) << c.name;
        EXPECT_FALSE(TDataSentakuBox::BusyFlag()) << c.name;
        EXPECT_FALSE(exportLeft()) << c.name;
        if (!c.executable) {
            QFile::remove(tool());
            QFile::link(QStringLiteral(VELMAR_BIN_CONVERT "/BrDataPump.exe"), tool());
        }
    }
}

// A failed migration into a folder that was there before takes out only what it made: the
// converted data set it had put there and its ini; the folder and the operator's file in it
// stay as they were.
TEST_F(DataConvertTest, AFailureInAFolderThatWasThereKeepsWhatItHeld)
{
    makeOldDataSet(old, QStringLiteral("BrMain"));
    addEmptyArea(1);
    QDir().mkpath(folderOf(1));
    testkit::writeBytes(folderOf(1) + QStringLiteral("/memo.txt"), "the operator's");
    settings({QStringLiteral("datatype=1")}, 2); // the data-list update fails after the conversion
    open({QStringLiteral("SyoriType=1")});
    migrate(0);
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"データ移行（データリスト更新）が失敗しました。")));
    EXPECT_EQ(QDir(folderOf(1)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("memo.txt")});
    EXPECT_EQ(testkit::readBytes(folderOf(1) + QStringLiteral("/memo.txt")), QByteArray("the operator's"));
    EXPECT_FALSE(TDataSentakuBox::BusyFlag());
}

// A migration the operator ends in the tool (exit 2) leaves the folder's status record as it
// found it: the other operator's marks back, not "being initialised" (the fresh record the
// migration writes while it runs is the new-data-folder test's).
TEST_F(DataConvertTest, AMigrationEndedInTheToolLeavesTheFoldersRecordAsItWas)
{
    addEmptyArea(1);
    QDir().mkpath(folderOf(1));
    TDataInfomationRec before;
    TDataInfomation::InitRecord(before);
    before.Status = brdsNone;
    before.OpCode = 20999;
    before.OpName = QStringLiteral(u"佐藤");
    before.KyoyuStatus = brksExec;
    before.UpdateLock = 1;
    before.ReadOnly = 1;
    TDataInfomation().WriteIniFile(folderOf(1), QStringLiteral("DATASTS"), before);
    const QByteArray iniBefore = testkit::readBytes(fnDataIniFileName(folderOf(1)));
    settings({QStringLiteral("exitcode=2")});
    open({QStringLiteral("SyoriType=1")});

    migrate(0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testkit::readBytes(fnDataIniFileName(folderOf(1))), iniBefore);
    EXPECT_NE(ini(folderOf(1)).Status, brdsInit);
}

// Without the tool or without the installed product only the message comes; no folder is
// made.
TEST_F(DataConvertTest, TheToolAndTheInstalledProductAreCheckedFirst)
{
    addEmptyArea(1);
    open({QStringLiteral("SyoriType=1")});
    QFile::remove(tool());
    migrate(0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"「データ移行」に必要なファイルが見つかりません。")});
    ASSERT_TRUE(QFile::link(QStringLiteral(VELMAR_BIN_CONVERT "/BrDataPump.exe"), tool()));
    writeRegistry(false);
    migrate(0);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  u"このコンピューターには２４版がインストールされていませんので「データ移行」が開けません。")});
    EXPECT_FALSE(QFileInfo::exists(folderOf(1)));
    EXPECT_TRUE(runs().isEmpty());
}

// While the migration runs the dialog takes no key: a key typed during the conversion does
// not start a search; afterwards the same key does.
TEST_F(DataConvertTest, KeysAreSwallowedWhileTheMigrationRuns)
{
    makeOldDataSet(old, QStringLiteral("BrMain"));
    settings({QStringLiteral("datatype=1")});
    addEmptyArea(1);
    addDataSet(2, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17, 2, 0);
    open({QStringLiteral("SyoriType=1")});
    bool busyThen = false;
    migrate(0, [&] {
        busyThen = TDataSentakuBox::BusyFlag();
        QTest::keyClick(box->cxGridView1, Qt::Key_A, Qt::NoModifier);
    });
    EXPECT_EQ(messages.texts(), QStringList{kDone});
    EXPECT_TRUE(busyThen);
    EXPECT_TRUE(box->KensakuKey().isEmpty()) << box->KensakuKey().toStdString();
    keyIntoGrid(Qt::Key_A);
    EXPECT_EQ(box->KensakuKey(), QStringLiteral("A"));
}

// A question the migration asks while it runs (a box opened on top of everything) is
// answered by the mouse and by the key: the swallowing of input spares it.
TEST_F(DataConvertTest, AQuestionAskedDuringTheMigrationIsAnswered)
{
    makeOldDataSet(old, QStringLiteral("BrMain"));
    settings({QStringLiteral("datatype=1")});
    addEmptyArea(1);
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "mouse");
        int answered = -1;
        bool busyThen = false;
        migrate(byKey ? 1 : 0, [&] {
            busyThen = TDataSentakuBox::BusyFlag();
            QDialog question(box);
            auto* ok = new QPushButton(QStringLiteral("OK"), &question);
            QObject::connect(ok, &QPushButton::clicked, &question, &QDialog::accept);
            ok->setFocus();
            QTimer::singleShot(0, &question, [&] {
                QApplication::setActiveWindow(&question);
                if (byKey)
                    QTest::keyClick(ok, Qt::Key_Space);
                else
                    QTest::mouseClick(ok, Qt::LeftButton);
                if (question.isVisible())
                    question.done(0); // unanswered: the test goes on, and fails below
            });
            answered = question.exec();
        });
        EXPECT_TRUE(busyThen);
        EXPECT_EQ(answered, QDialog::Accepted);
        EXPECT_FALSE(TDataSentakuBox::BusyFlag());
    }
}

} // namespace
