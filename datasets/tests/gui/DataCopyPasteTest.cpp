// Copy and paste of data sets in the data-selection dialog (F2), stand-alone, over real
// embedded data sets: into an empty row, onto the source itself and into a folder inside
// the source (refused, the source freed), consolidated sources and targets, and a copy
// that fails.
#include "SelectionDialogFixture.h"

#include "data/DataInfomation.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "testkit/SmallDisk.h"
#include "ui/AnimeProgressDialog.h"

#include <QFileInfo>

namespace {

class DataCopyPasteTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        SystemDef.OPLevel = 9; // the operator may use every data set
    }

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

    static QStringList dataRows(const QString& folder, const QString& query)
    {
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        QStringList rows = testkit::queryRows(db, query);
        db.disconnect();
        return rows;
    }

    // A data set in `folder` with its company, period, code and consolidation kind, and
    // the per-data ini that its last use left.
    static void fillDataSet(const QString& folder, const QString& name, const QString& code, int kind)
    {
        execData(folder, {QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT, SCODE1, NENDO, KISHU, KIMATU) "
                                         "VALUES (1, '%1', '%1', '%2', 11, '2024-04-01', '2025-03-31')")
                              .arg(name, code),
                          QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                         "('基本設定', '合算データ区分', '整数', '%1')")
                              .arg(kind)});
        TDataInfomation().InitIniFile(folder, QStringLiteral("DATAINFO"));
    }

    QString dataSet(int rec, const QString& name, const QString& code, int kind = 0)
    {
        const QString folder =
            addDataSet(rec, name, code, 1, 17, 0, 0, true, QStringLiteral("GASSAN"), QString::number(kind));
        fillDataSet(folder, name, code, kind);
        return folder;
    }

    // A distributed child of the consolidated data set in area `rec`: its sub-folder and
    // its child row.
    QString child(int rec, int row, const QString& name)
    {
        const QString folder = folderOf(rec) + QStringLiteral("/%1").arg(row, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        fillDataSet(folder, name, QStringLiteral("C%1").arg(row), 10);
        execDef(QStringLiteral("INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, ENTTEXT, SHOUGOU, DATACODE, PASNAME, "
                               "GASSAN) VALUES (%1, %2, 1, '%3', '%3', 'C%2', '%4', 10)")
                    .arg(rec)
                    .arg(row)
                    .arg(name, folder));
        return folder;
    }

    static TBrDataStatus status(const QString& folder)
    {
        TDataInfomationRec r;
        TDataInfomation::InitRecord(r);
        TDataInfomation().ReadIniFile(folder, r);
        return r.Status;
    }

    int rowOf(const QString& code) const { return static_cast<int>(codes().indexOf(code)); }

    // F2 on the source row, then F2 on the target row.
    void copyAndPaste(int sourceRow, int targetRow)
    {
        focusRow(sourceRow);
        QApplication::processEvents();
        ASSERT_EQ(caption(dskF2), QStringLiteral(u"F2:コピー"));
        box->F2->click();
        focusRow(targetRow);
        QApplication::processEvents();
        ASSERT_EQ(caption(dskF2), QStringLiteral(u"F2:貼り付け"));
        box->F2->click();
        QApplication::processEvents();
    }

    StatusBoxes boxes;
};

TEST_F(DataCopyPasteTest, PasteIntoAnEmptyRowCopiesTheDataSetUnderTheCopysName)
{
    const QString source = dataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"));
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 2);

    focusRow(0);
    QApplication::processEvents();
    ASSERT_EQ(caption(dskF2), QStringLiteral(u"F2:コピー"));
    box->F2->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(box->CopySource().Path, source);
    EXPECT_EQ(box->CopySource().Entry.DataListName, QStringLiteral(u"株式会社青葉商事～コピー"));
    EXPECT_EQ(status(source), brdsCopy);
    EXPECT_EQ(box->FuncMode(), 2);

    focusRow(1);
    QApplication::processEvents();
    EXPECT_EQ(caption(dskF2), QStringLiteral(u"F2:貼り付け"));
    box->F2->click();
    QApplication::processEvents();

    const QString target = folderOf(2);
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/vsacc2.fdb")));
    EXPECT_EQ(cell(1, dscName), QStringLiteral(u"株式会社青葉商事～コピー"));
    EXPECT_EQ(cell(1, dscCode), QStringLiteral("A001"));
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"株式会社青葉商事"));
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT ENTTEXT FROM ACCDEF1 WHERE REC = 1")),
              QStringList{QStringLiteral(u"株式会社青葉商事～コピー")});
    EXPECT_EQ(dataRows(source, QStringLiteral("SELECT ENTTEXT FROM ACCDEF1 WHERE REC = 1")),
              QStringList{QStringLiteral(u"株式会社青葉商事")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT, PASNAME FROM DATALIST WHERE REC = 2")),
              QStringList{QStringLiteral(u"株式会社青葉商事～コピー|") + target});
    EXPECT_EQ(status(source), brdsNone);
    EXPECT_EQ(status(target), brdsNone);
    EXPECT_TRUE(box->CopySource().Path.isEmpty());
    EXPECT_EQ(box->FuncMode(), 1);
    EXPECT_EQ(caption(dskF2), QStringLiteral(u"F2:コピー"));
    EXPECT_FALSE(box->xAnimeProgressDialog1->Showing());
    EXPECT_TRUE(boxes.shown.empty()); // an empty target is not compared
}

// Pastes that end without copying: onto the source row itself, and into a folder inside
// the source's (which stops with the error). Either way the source is free again and the
// dialog has left copy mode.
TEST_F(DataCopyPasteTest, RefusedPastesFreeTheSource)
{
    const QString source = dataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"));
    const QString inside = source + QStringLiteral("/0009");
    addArea(2, QString(), inside);
    // A sibling whose name begins with the source's is not inside it.
    const QString sibling = source + QStringLiteral("x");
    addArea(3, QString(), sibling);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 3);
    struct Case {
        int target;
        QString folder;
        const char16_t* error; // nullptr: nothing shown
        bool copied;
    };
    const Case cases[] = {
        {0, source, nullptr, false},
        {1, inside, u"貼付先にコピー元のパスが含まれています。処理を中断します。", false},
        {2, sibling, nullptr, true},
    };
    for (const Case& c : cases) {
        messages.clear();
        copyAndPaste(0, c.target);
        EXPECT_EQ(status(source), brdsNone) << c.target;
        EXPECT_TRUE(box->CopySource().Path.isEmpty()) << c.target;
        EXPECT_EQ(box->FuncMode(), 1) << c.target;
        EXPECT_FALSE(box->xAnimeProgressDialog1->Showing()) << c.target;
        if (c.error) {
            EXPECT_TRUE(messages.texts().join(QLatin1Char('\n')).contains(QString::fromUtf16(c.error)))
                << messages.texts().join(QLatin1Char('\n')).toStdString();
        } else {
            // A paste that copied ends with its completion message; nothing else is said.
            const QStringList said =
                c.copied ? QStringList{QStringLiteral(u"データの貼り付けが終了しました。")} : QStringList();
            EXPECT_EQ(messages.texts(), said) << messages.texts().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(c.folder + QStringLiteral("/vsacc2.fdb")), c.copied || c.target == 0) << c.target;
        EXPECT_EQ(status(c.folder), brdsNone) << c.target;
    }
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_EQ(cell(2, dscName), QStringLiteral(u"株式会社青葉商事～コピー"));
    EXPECT_TRUE(cell(1, dscName).isEmpty());
}

// A consolidated data set pasted into an empty row brings its children: their folders
// under the target's, their rows in the child list under the target's area, and rows in
// the grid; the source keeps its own.
TEST_F(DataCopyPasteTest, ConsolidatedSourceBringsItsChildren)
{
    const QString source = dataSet(1, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1);
    child(1, 1, QStringLiteral(u"支店1"));
    child(1, 2, QStringLiteral(u"支店2"));
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 4);
    ASSERT_EQ(cell(1, dscGassan), QStringLiteral("10"));

    copyAndPaste(0, 3);
    const QString target = folderOf(2);
    ASSERT_EQ(rows(), 6);
    EXPECT_EQ(cell(3, dscName), QStringLiteral(u"合算親～コピー"));
    EXPECT_EQ(cell(3, dscGassan), QStringLiteral("1"));
    EXPECT_EQ(cell(4, dscGassan), QStringLiteral("10"));
    EXPECT_EQ(cell(5, dscGassan), QStringLiteral("10"));
    for (const char* sub : {"/0001/vsacc2.fdb", "/0002/vsacc2.fdb"}) {
        EXPECT_TRUE(QFileInfo::exists(target + QLatin1String(sub))) << sub;
        EXPECT_TRUE(QFileInfo::exists(source + QLatin1String(sub))) << sub;
    }
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO, PASNAME FROM CHILD_DATALIST WHERE REC = 2 ORDER BY ROWNO")),
              (QStringList{QStringLiteral("1|") + target + QStringLiteral("/0001"),
                           QStringLiteral("2|") + target + QStringLiteral("/0002")}));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("2")});
    // A normal target receiving a consolidated data set keeps the kind the copy brought.
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT ATEXT FROM ACCREG WHERE ACODE = '合算データ区分'")),
              QStringList{QStringLiteral("1")});
}

// A paste into a distributed child copies the source's data file alone and writes the
// child's kind into it; the comparison with the child was agreed to.
TEST_F(DataCopyPasteTest, PasteIntoAChildCopiesOnlyTheDataFile)
{
    const QString source = dataSet(1, QStringLiteral(u"通常会社"), QStringLiteral("N1"));
    testkit::writeBytes(source + QStringLiteral("/memo.txt"), QByteArray("x"));
    dataSet(2, QStringLiteral(u"合算親"), QStringLiteral("G2"), 1);
    const QString childFolder = child(2, 1, QStringLiteral(u"支店1"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(codes(), (QStringList{QStringLiteral("N1"), QStringLiteral("G2"), QStringLiteral("C1")}));

    copyAndPaste(0, 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データ照合チェックの結果"));
    EXPECT_FALSE(QFileInfo::exists(childFolder + QStringLiteral("/memo.txt")));
    EXPECT_EQ(dataRows(childFolder, QStringLiteral("SELECT SHOUGOU, ENTTEXT FROM ACCDEF1")),
              QStringList{QStringLiteral(u"通常会社|通常会社～コピー")});
    EXPECT_EQ(dataRows(childFolder, QStringLiteral("SELECT ACODE, ATEXT FROM ACCREG WHERE AGROUP = '基本設定' "
                                                   "AND ACODE IN ('合算データ区分', '合算データ数') ORDER BY ACODE")),
              (QStringList{QStringLiteral(u"合算データ区分|10"), QStringLiteral(u"合算データ数|0")}));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(cell(2, dscGassan), QStringLiteral("10"));
    EXPECT_EQ(status(source), brdsNone);
    EXPECT_EQ(status(childFolder), brdsNone);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"データの貼り付けが終了しました。")})
        << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// Consolidated targets: a normal data set is refused with the warning; a consolidated one
// replaces the target's children after the comparison was agreed to, and the target's kind
// is written into it; a distributed child pasted into another row of its own block is
// refused.
TEST_F(DataCopyPasteTest, ConsolidatedTargets)
{
    dataSet(1, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1);
    child(1, 1, QStringLiteral(u"支店1"));
    dataSet(2, QStringLiteral(u"通常会社"), QStringLiteral("N1"));
    const QString target = dataSet(3, QStringLiteral(u"別の合算"), QStringLiteral("G3"), 1);
    const QString oldChild = child(3, 1, QStringLiteral(u"旧支店1"));
    child(3, 2, QStringLiteral(u"旧支店2"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(codes(), (QStringList{QStringLiteral("G1"), QStringLiteral("C1"), QStringLiteral("N1"),
                                    QStringLiteral("G3"), QStringLiteral("C1"), QStringLiteral("C2")}));

    // Normal onto consolidated: the four-pattern warning, nothing copied.
    copyAndPaste(2, 3);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"警告"));
    EXPECT_EQ(boxes.shown[0].caption,
              QStringLiteral(
                  u"貼り付け先の合算データ区分が妥当ではありません。\rデータリストの空行を選んで処理を行って下さい。"));
    EXPECT_EQ(cell(3, dscName), QStringLiteral(u"別の合算"));
    EXPECT_TRUE(QFileInfo::exists(oldChild + QStringLiteral("/vsacc2.fdb")));
    EXPECT_EQ(status(folderOf(2)), brdsNone);

    // A child into the other child row of its own block.
    boxes.shown.clear();
    copyAndPaste(4, 5);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"同ブロックの分散入力データからの貼り付けは行えません。")});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(status(oldChild), brdsNone);
    messages.clear();

    // Consolidated onto consolidated: compared (another company), agreed, children replaced.
    const int g3 = rowOf(QStringLiteral("G3"));
    copyAndPaste(0, g3);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データ照合チェックの結果"));
    EXPECT_EQ(boxes.shown[0].lines.mid(0, 3),
              (QStringList{QStringLiteral(u"会社名に違いがありました。"), QStringLiteral(u"　【貼り付け元】：合算親"),
                           QStringLiteral(u"　【貼り付け先】：別の合算")}));
    EXPECT_EQ(cell(g3, dscCode), QStringLiteral("G1"));
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(cell(g3, dscName), QStringLiteral(u"合算親～コピー"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/0002")));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/0001/vsacc2.fdb")));
    EXPECT_EQ(dataRows(target + QStringLiteral("/0001"), QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral(u"支店1")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ROWNO, ENTTEXT FROM CHILD_DATALIST WHERE REC = 3 ORDER BY ROWNO")),
              QStringList{QStringLiteral(u"1|支店1")});
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT ACODE, ATEXT FROM ACCREG WHERE AGROUP = '基本設定' "
                                              "AND ACODE IN ('合算データ区分', '合算データ数') ORDER BY ACODE")),
              (QStringList{QStringLiteral(u"合算データ区分|1"), QStringLiteral(u"合算データ数|1")}));
    EXPECT_EQ(status(folderOf(1)), brdsNone);
}

// A copy that cannot be completed (the target's disk is too small for the source): the
// failure is shown with its reason and place, and the target keeps its former data set
// byte for byte, with nothing of the copy left beside it; both folders are free again.
TEST_F(DataCopyPasteTest, AFailedCopyLeavesTheTargetWholeAndNamesTheReason)
{
    const QString source = dataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"));
    execData(source, {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
                                     "INSERT INTO BUMONMST (BCODE, BNAME, XSTR) VALUES (:I, 'B', RPAD('', 1500, 'x')); "
                                     "I = I + 1; END END")});
    const QString small = dir.file(QStringLiteral("small"));
    const QString target = small + QStringLiteral("/0002");
    const QString oldData = dir.file(QStringLiteral("old.fdb"));
    testkit::copySchemaDatabase(oldData, dbschema::DatabaseKind::DataSet);
    testkit::SmallDisk disk(small, QFileInfo(oldData).size() + 64 * testkit::SmallDisk::kPage);
    if (!disk.active())
        GTEST_SKIP() << "no right to mount a small disk here";
    QDir().mkpath(target);
    ASSERT_TRUE(QFile::copy(oldData, target + QStringLiteral("/vsacc2.fdb")));
    fillDataSet(target, QStringLiteral(u"有限会社みなと"), QStringLiteral("B001"), 0);
    addArea(2, QStringLiteral(u"有限会社みなと"), target);
    const QStringList before = dataRows(target, QStringLiteral("SELECT SHOUGOU, SCODE1 FROM ACCDEF1"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 2);
    copyAndPaste(0, 1);

    const QStringList shown = messages.texts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0].split(QLatin1Char('\r')),
              (QStringList{QStringLiteral(u"データのコピーに失敗しました。"),
                           QStringLiteral(u"「%1」のディスクの空き容量が不足しています。").arg(target),
                           QStringLiteral(u"貼り付け先のデータは変更されていません。")}))
        << shown[0].toStdString();
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT SHOUGOU, SCODE1 FROM ACCDEF1")), before);
    EXPECT_EQ(DM->ValidateFDB(3, QString(), target + QStringLiteral("/vsacc2.fdb")), 1);
    EXPECT_FALSE(QFileInfo::exists(small + QStringLiteral("/~0002.paste")));
    EXPECT_EQ(cell(1, dscName), QStringLiteral(u"有限会社みなと"));
    EXPECT_EQ(status(source), brdsNone);
    EXPECT_EQ(status(target), brdsNone);
    EXPECT_FALSE(box->xAnimeProgressDialog1->Showing());
    EXPECT_EQ(box->FuncMode(), 1);
}

// A paste into a row holding a taken shared copy that fails (its source has gone since F2)
// still puts the taken copy back: the local copy, with its work, goes to the share, and the
// data set stays taken on both sides.
TEST_F(DataCopyPasteTest, AFailedPasteStillPutsBackATakenSharedCopy)
{
    const QString source = dataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"));
    const QString shared = nas + QStringLiteral("/sv0002");
    const QString local = folderOf(2);
    for (const QString& folder : {shared, local}) {
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        fillDataSet(folder, QStringLiteral(u"有限会社みなと"), QStringLiteral("B001"), 0);
        TDataInfomation::WriteIniMarks(folder + QStringLiteral("/vsacc2.ini"), brdsNone, brksExec);
    }
    execData(local, {QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('L1', 'local work')")});
    addArea(2, QStringLiteral(u"有限会社みなと"), QStringLiteral("N:\\sv0002"),
            QStringLiteral("NETDRIVE, KYOYULOCK, DATACODE, SHOUGOU"),
            QStringLiteral(u"1, 1, 'B001', '有限会社みなと'"));
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 2);

    focusRow(0);
    QApplication::processEvents();
    box->F2->click();
    ASSERT_TRUE(QFile::rename(source + QStringLiteral("/vsacc2.fdb"), source + QStringLiteral("/gone.fdb")));
    focusRow(1);
    QApplication::processEvents();
    ASSERT_EQ(caption(dskF2), QStringLiteral(u"F2:貼り付け"));
    box->F2->click();
    QApplication::processEvents();

    const QStringList shown = messages.texts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(u"データのコピーに失敗しました。")))
        << shown.join(QLatin1Char('|')).toStdString();
    TDataInfomationRec marks;
    for (const QString& folder : {shared, local}) {
        TDataInfomation::InitRecord(marks);
        TDataInfomation().ReadIniFile(folder, marks);
        EXPECT_EQ(marks.KyoyuStatus, brksExec) << folder.toStdString();
        EXPECT_EQ(marks.Status, brdsNone) << folder.toStdString();
        EXPECT_EQ(dataRows(folder, QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE = 'L1'")),
                  QStringList{QStringLiteral("local work")})
            << folder.toStdString();
    }
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 2")),
              QStringList{QStringLiteral("1")});
}

// The paste takes the data set and nothing else of the source's folder (the work files of a
// backup and a restore cut short, its backup, other files and folders); what the target's
// folder holds besides its data set (its earlier backup, the operator's files) stays.
TEST_F(DataCopyPasteTest, PasteReplacesOnlyTheDataSetsOwnFiles)
{
    const QString source = dataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"));
    for (const char* name : {"/vsacc2.fb_", "/vsacc2.fd_", "/vsacc2.fbk", "/memo.txt", "/notes/a.txt"}) {
        QDir().mkpath(QFileInfo(source + QLatin1String(name)).path());
        testkit::writeBytes(source + QLatin1String(name), QByteArray("source ") + name);
    }
    const QString target = dataSet(2, QStringLiteral(u"有限会社みなと"), QStringLiteral("B001"));
    for (const char* name : {"/vsacc2.fbk", "/keep.txt", "/docs/b.txt"}) {
        QDir().mkpath(QFileInfo(target + QLatin1String(name)).path());
        testkit::writeBytes(target + QLatin1String(name), QByteArray("target ") + name);
    }
    open({QStringLiteral("SyoriType=1")});
    copyAndPaste(0, 1);

    EXPECT_EQ(cell(1, dscCode), QStringLiteral("A001"));
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral(u"株式会社青葉商事")});
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("docs"), QStringLiteral("keep.txt"), QStringLiteral("vsacc2.fbk"),
                           QStringLiteral("vsacc2.fdb"), QStringLiteral("vsacc2.ini")}));
    for (const char* name : {"/vsacc2.fbk", "/keep.txt", "/docs/b.txt"})
        EXPECT_EQ(testkit::readBytes(target + QLatin1String(name)), QByteArray("target ") + name) << name;
    EXPECT_FALSE(QFileInfo::exists(SystemDef.IBPATHDEF + QStringLiteral("/~0002.paste")));
    EXPECT_EQ(status(target), brdsNone);
}

// A paste over a data set that another program has open (with work it has not committed) is
// refused with the reason, and with nothing else first (no comparison of the two data sets,
// which would open the target); the other program's work is whole and commits afterwards.
TEST_F(DataCopyPasteTest, PasteRefusedWhileAnotherProgramHasTheTargetOpen)
{
    dataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"));
    const QString target = dataSet(2, QStringLiteral(u"有限会社みなと"), QStringLiteral("B001"));
    open({QStringLiteral("SyoriType=1")});
    fb::Database other;
    other.setDatabaseName(target + QStringLiteral("/vsacc2.fdb"));
    other.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
    other.connect();
    fb::Transaction work;
    work.setDefaultDatabase(&other);
    work.startTransaction();
    fb::Sql insert(&other, &work);
    insert.setSql(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('W1', 'work')"));
    insert.execute();
    insert.close();

    copyAndPaste(0, 1);
    const QStringList shown = messages.texts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral(u"このデータは他のプログラムまたは他のオペレータが開いているため、貼り付けは行えません。")))
        << shown[0].toStdString();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().caption.toStdString();
    EXPECT_EQ(cell(1, dscCode), QStringLiteral("B001"));
    EXPECT_EQ(status(target), brdsNone);
    EXPECT_EQ(box->FuncMode(), 1);

    work.commit();
    other.disconnect();
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT BNAME FROM BUMONMST WHERE BCODE = 'W1'")),
              QStringList{QStringLiteral("work")});
    EXPECT_EQ(dataRows(target, QStringLiteral("SELECT SHOUGOU FROM ACCDEF1")),
              QStringList{QStringLiteral(u"有限会社みなと")});
    EXPECT_EQ(DM->ValidateFDB(3, QString(), target + QStringLiteral("/vsacc2.fdb")), 1);
}

} // namespace
