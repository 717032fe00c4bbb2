// The status gate of the data-selection dialog and the refresh of its rows, over real
// embedded data sets with their per-data ini files.
#include "SelectionDialogFixture.h"

#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "data/DataInfomation.h"
#include "platform/firebird/Database.h"
#include "ui/AnimeProgressDialog.h"

#include <QFileInfo>

namespace {

class StatusGateTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        SystemDef.DataHasonCheck = 1;
        installProgramSeams({.ValidateData = [this](const QString&, const QString& folder, int) {
            validated << folder;
            SystemDef.DataHasonFlg = 1;
            return QVariant(0);
        }});
    }
    void TearDown() override
    {
        installProgramSeams({});
        SelectionDialogFixture::TearDown();
    }

    // Statements on the data set of a folder, committed at once.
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

    // The folder's status written as operator `opcode` named `name` would write it.
    static void writeStatus(const QString& folder, TBrDataStatus status, int opcode, const QString& name)
    {
        const int keepCode = SystemDef.OPCODE;
        const QString keepName = SystemDef.OPNAME;
        SystemDef.OPCODE = opcode;
        SystemDef.OPNAME = name;
        TDataInfomation info;
        info.WriteIniFileDataStatus(folder, status);
        SystemDef.OPCODE = keepCode;
        SystemDef.OPNAME = keepName;
    }

    int rowOf(const QString& code) const { return static_cast<int>(codes().indexOf(code)); }

    StatusBoxes boxes;
    QStringList validated;
};

// In use (a held attachment that marked the data set), locked by another operator, being
// restored: refused with the status box; damaged: refused without it, the row marked
// damaged. A refusal never changes SystemDef and the dialog stays open.
TEST_F(StatusGateTest, RefusalTable)
{
    addDozen();
    const QString inUse = folderOf(1), locked = folderOf(5), restoring = folderOf(7), damaged = folderOf(8);
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), inUse, true)); // held, marked in use by 山田 (3)
    writeStatus(locked, brdsLock, 20005, QStringLiteral(u"佐藤"));
    writeStatus(restoring, brdsRest, 10004, QStringLiteral(u"鈴木"));
    writeStatus(damaged, brdsHason, 10003, QStringLiteral(u"山田"));
    testkit::writeBytes(damaged + QStringLiteral("/vsacc2.fdb"), QByteArray(8192, 'x'));
    SystemDef.IBPATHDAT = QStringLiteral("/before");

    open(wizardLines());
    struct Case {
        const char* code;
        QString folder;
        const char16_t* caption; // nullptr: no status box
        QString opLine, nameLine;
    };
    const Case cases[] = {
        {"A001", inUse,
         u"このデータは使用中のため処理が行えません。\r前回、異常終了した場合は情報ボタンを押してデータの状態を回復して"
         u"下さい。",
         QStringLiteral(u"　3"), QStringLiteral(u"　山田")},
        {"A123", locked, u"このデータはデータロック中のため処理が行えません。", QStringLiteral(u"　5"),
         QStringLiteral(u"　佐藤")},
        {"B010", restoring, u"このデータは復元中のため処理が行えません。", QStringLiteral(u"　4"),
         QStringLiteral(u"　鈴木")},
        {"Z900", damaged, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        focusRow(rowOf(QString::fromLatin1(c.code)));
        keyIntoGrid(Qt::Key_F12);
        QApplication::processEvents();
        EXPECT_TRUE(box->isVisible()) << c.code;
        EXPECT_EQ(box->result(), 0) << c.code;
        EXPECT_EQ(SystemDef.IBPATHDAT, QStringLiteral("/before")) << c.code;
        if (!c.caption) {
            EXPECT_TRUE(boxes.shown.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << c.code;
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"選択データの状態"));
        EXPECT_EQ(boxes.shown[0].caption, QString::fromUtf16(c.caption)) << c.code;
        EXPECT_EQ(boxes.shown[0].lines,
                  (QStringList{QStringLiteral(u"【データフォルダ】"), QStringLiteral(u"　") + c.folder, QString(),
                               QStringLiteral(u"【オペレータ】"), c.opLine, QString(),
                               QStringLiteral(u"【オペレータ名】"), c.nameLine}))
            << c.code;
    }
    // The damaged row was refreshed, found unreadable and marked: drawn damaged, F12 off.
    EXPECT_EQ(validated, QStringList{damaged});
    const int z = rowOf(QStringLiteral("Z900"));
    EXPECT_EQ(cell(z, dscStatus), QStringLiteral("1"));
    focusRow(z);
    EXPECT_EQ(caption(dskF12), QStringLiteral("F12:"));
    keyIntoGrid(Qt::Key_F12);
    EXPECT_TRUE(box->isVisible());
    // A sound row is still selected.
    focusRow(rowOf(QStringLiteral("M100")));
    EXPECT_EQ(caption(dskF12), QStringLiteral(u"F12:選択"));
    box->F12Click();
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->result(), 1);
    EXPECT_EQ(SystemDef.IBPATHDAT, folderOf(2));
}

// A status that needs no box: damaged passes the gate silently, and with the show-message
// flag off nothing is shown; a folder without data file gives "none" or the message.
TEST_F(StatusGateTest, CheckDataStatusCases)
{
    addDataSet(1, QStringLiteral("A"), QStringLiteral("A1"), 1, 17);
    addDataSet(2, QStringLiteral("B"), QStringLiteral("B1"), 1, 17, 0, 0, false);
    writeStatus(folderOf(1), brdsInit, 10003, QStringLiteral(u"山田"));
    open({QStringLiteral("SyoriType=1")});
    EXPECT_EQ(box->Gate().CheckDataStatus(folderOf(1), true, false), brdsInit);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(box->Gate().CheckDataStatus(folderOf(1), true, true), brdsInit);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral(u"このデータは新規作成中のため処理が行えません。"));
    writeStatus(folderOf(1), brdsHason, 10003, QStringLiteral(u"山田"));
    EXPECT_EQ(box->Gate().CheckDataStatus(folderOf(1), true, true), brdsHason);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(box->Gate().CheckDataStatus(folderOf(2), false, true), brdsNone);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(box->Gate().CheckDataStatus(folderOf(2), true, true), brdsError);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"このフォルダには財務データがありません。")});
}

// The status box asks with the progress window out of the way: a progress shown while the
// work runs is hidden before the box comes up.
TEST_F(StatusGateTest, TheStatusBoxHidesAShowingProgressFirst)
{
    addDataSet(1, QStringLiteral("A"), QStringLiteral("A1"), 1, 17);
    writeStatus(folderOf(1), brdsInit, 10003, QStringLiteral(u"山田"));
    open({QStringLiteral("SyoriType=1")});
    TxAnimeProgressDialog& progress = *box->xAnimeProgressDialog1;
    progress.ShowWork(box.data(), QStringLiteral(u"データの復元"), QStringLiteral(u"復元中…"));
    ASSERT_TRUE(progress.Showing());
    EXPECT_EQ(box->Gate().CheckDataStatus(folderOf(1), true, true), brdsInit);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(progress.Showing());
}

// A send, receive, backup or restore that was killed left its status behind: its program is
// gone, so the data set is no longer busy and F12 opens it; the same status held by a living
// program still refuses.
TEST_F(StatusGateTest, AStatusLeftByAKilledOperationDoesNotRefuse)
{
    addDozen();
    const QString left = folderOf(7);
    TDataInfomation::WriteIniMarks(left + QStringLiteral("/vsacc2.ini"), brdsRest, std::nullopt);
    SystemDef.IBPATHDAT = QStringLiteral("/before");
    open(wizardLines());
    focusRow(rowOf(QStringLiteral("B010")));
    keyIntoGrid(Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->result(), 1);
    EXPECT_EQ(SystemDef.IBPATHDAT, left);
}

// The comparison of an arriving data set with the target, and the target kinds refused.
TEST_F(StatusGateTest, DataComparisonAndTargetKinds)
{
    addDataSet(1, QStringLiteral("A"), QStringLiteral("A1"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    TDataInfomationRec moto, saki;
    moto.Shougou = QStringLiteral(u"株式会社東");
    moto.Kishu = QStringLiteral("2024/04/01");
    moto.Kimatu = QStringLiteral("2025/03/31");
    moto.TotalSiwake = 999;
    saki = moto;
    EXPECT_TRUE(box->Gate().CompareDataSets(QStringLiteral(u"復元"), moto, saki));
    EXPECT_TRUE(boxes.shown.empty());

    saki.Shougou = QStringLiteral(u"株式会社西");
    saki.Kishu = QStringLiteral("2023/04/01");
    saki.TotalSiwake = 12345;
    saki.GassanDataKbn = 1;
    EXPECT_TRUE(box->Gate().CompareDataSets(QStringLiteral(u"復元"), moto, saki)); // the box closed with OK
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データ照合チェックの結果"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral(u"以下の項目に違いが検出されました。"));
    EXPECT_EQ(
        boxes.shown[0].lines,
        (QStringList{QStringLiteral(u"会社名に違いがありました。"), QStringLiteral(u"　【復元元】：株式会社東"),
                     QStringLiteral(u"　【復元先】：株式会社西"), QString(),
                     QStringLiteral(u"　注）復元を続行した場合は配下の分散データは削除されます。"), QString(),
                     QStringLiteral(u"期首に違いがありました。"), QStringLiteral(u"　【復元元】：2024/04/01"),
                     QStringLiteral(u"　【復元先】：2023/04/01"), QString(),
                     QStringLiteral(u"仕訳件数(修正・削除仕訳含む)が減っています。"),
                     QStringLiteral(u"　【復元元】：999 件"), QStringLiteral(u"　【復元先】：12,345 件"), QString()}));
    TDataInfomationRec none;
    EXPECT_FALSE(box->Gate().CompareDataSets(QStringLiteral(u"貼り付け"), none, saki));
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"貼り付け処理元のデータ情報が不正です。"));

    // Target kinds: a missing folder is made; normal onto consolidated is refused.
    boxes.shown.clear();
    const QString missing = dir.file(QStringLiteral("new/0009"));
    EXPECT_TRUE(box->Gate().CheckDestData(QStringLiteral(u"貼り付け"), moto, missing));
    EXPECT_TRUE(QFileInfo(missing).isDir());
    execData(folderOf(1), {QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                          "('基本設定', '合算データ区分', '整数', '1')")});
    TDataInfomation().WriteIniFile(folderOf(1), QStringLiteral("DATAINFO"), [] {
        TDataInfomationRec r;
        r.GassanDataKbn = 1;
        r.Shougou = QStringLiteral(u"株式会社東");
        return r;
    }());
    struct KindCase {
        int source;
        bool refused;
    };
    for (const KindCase k : {KindCase{0, true}, KindCase{10, true}, KindCase{2, true}, KindCase{1, false}}) {
        boxes.shown.clear();
        TDataInfomationRec src = moto;
        src.GassanDataKbn = static_cast<std::uint8_t>(k.source);
        box->Gate().CheckDestData(QStringLiteral(u"復元"), src, folderOf(1));
        // Allowed kinds go on to the comparison, which shows a box only where the data sets
        // differ (the target's ini is refreshed from its database first).
        if (!k.refused) {
            EXPECT_TRUE(boxes.shown.empty() || boxes.shown[0].title != QStringLiteral(u"警告")) << k.source;
            continue;
        }
        ASSERT_FALSE(boxes.shown.empty()) << k.source;
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"警告")) << k.source;
        {
            EXPECT_EQ(
                boxes.shown[0].caption,
                QStringLiteral(
                    u"復元先の合算データ区分が妥当ではありません。\rデータリストの空行を選んで処理を行って下さい。"));
        }
    }
}

class RowRefreshTest : public StatusGateTest {};

// A data file deleted outside the program: the row becomes an empty slot and the stale
// ini beside the missing file goes; a row without name and data stays as it is.
TEST_F(RowRefreshTest, DeletedDataBecomesAnEmptySlot)
{
    addDataSet(1, QStringLiteral(u"消えたデータ"), QStringLiteral("D1"), 1, 17, 0, 0, false);
    writeStatus(folderOf(1), brdsNone, 10003, QStringLiteral(u"山田"));
    addEmptyArea(2);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"消えたデータ"));
    ASSERT_TRUE(QFileInfo::exists(folderOf(1) + QStringLiteral("/vsacc2.ini")));
    box->DataListRefresh(0);
    EXPECT_TRUE(cell(0, dscName).isEmpty());
    EXPECT_TRUE(cell(0, dscNendo).isEmpty());
    EXPECT_EQ(cell(0, dscKikan), QStringLiteral(u"～"));
    EXPECT_FALSE(QFileInfo::exists(folderOf(1) + QStringLiteral("/vsacc2.ini")));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT ENTTEXT, DATATYPE, NENDO FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("|0|1")});
    box->DataListRefresh(1);
    EXPECT_EQ(cell(1, dscKikan), QStringLiteral(u"～"));
}

// A consolidated data set with subfolders 0001, 0002 (no data) and 0003: two children
// follow it, numbered 1 and 2; a child whose database cannot be opened is listed as
// damaged data with its parent's values.
TEST_F(RowRefreshTest, ConsolidatedChildrenFromSubfolders)
{
    const QString parent = addDataSet(1, QStringLiteral(u"合算親"), QStringLiteral("G1"), 1, 17, 0, 0, true,
                                      QStringLiteral("GASSAN"), QStringLiteral("1"));
    execData(parent,
             {QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                             "('基本設定', '合算データ区分', '整数', '1')"),
              QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT, NENDO) VALUES (1, '合算親', '', 11)")});
    for (const char* sub : {"0001", "0002", "0003", "0004"})
        QDir().mkpath(parent + QLatin1Char('/') + QLatin1String(sub));
    for (const char* sub : {"0001", "0003"}) {
        const QString f = parent + QLatin1Char('/') + QLatin1String(sub);
        testkit::copySchemaDatabase(f + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        execData(f, {QStringLiteral("INSERT INTO ACCDEF1 (REC, SHOUGOU, ENTTEXT) VALUES (1, '支店%1', '支店%1')")
                         .arg(QLatin1String(sub))});
    }
    testkit::writeBytes(parent + QStringLiteral("/0004/vsacc2.fdb"), QByteArray(8192, 'x'));
    addDataSet(2, QStringLiteral(u"次のデータ"), QStringLiteral("N1"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    ASSERT_EQ(rows(), 2);
    box->DataListRefresh(0);
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(cell(1, dscNo), QStringLiteral("0"));
    EXPECT_EQ(cell(1, dscGassan), QStringLiteral("10"));
    EXPECT_TRUE(cell(1, dscName).contains(QStringLiteral(u"支店0001")));
    EXPECT_TRUE(cell(2, dscName).contains(QStringLiteral(u"支店0003")));
    EXPECT_EQ(cell(3, dscStatus), QStringLiteral("1")); // 0004 cannot be opened
    EXPECT_TRUE(cell(3, dscName).contains(QStringLiteral(u"破損データ"))) << cell(3, dscName).toStdString();
    EXPECT_EQ(cell(3, dscKikan), cell(0, dscKikan));
    EXPECT_FALSE(cell(0, dscKikan).isEmpty());
    EXPECT_EQ(cell(4, dscCode), QStringLiteral("N1"));
    EXPECT_EQ(
        rowsDef(QStringLiteral("SELECT ROWNO, ENTTEXT FROM CHILD_DATALIST WHERE REC = 1 ORDER BY ROWNO")),
        (QStringList{QStringLiteral(u"1|支店0001"), QStringLiteral(u"2|支店0003"), QStringLiteral(u"3|破損データ")}));
    // Refreshing a child row keeps the children in place.
    box->DataListRefresh(2);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(cell(2, dscName).contains(QStringLiteral(u"支店0003")));
}

// The refresh button over the whole list, with its confirmation.
TEST_F(RowRefreshTest, ListUpdateButton)
{
    addDataSet(1, QStringLiteral("A"), QStringLiteral("A1"), 1, 17, 0, 0, false);
    addDataSet(2, QStringLiteral("B"), QStringLiteral("B1"), 1, 17);
    open({QStringLiteral("SyoriType=1")});
    messages.answer(7); // No
    box->btnListUpdate->click();
    EXPECT_EQ(cell(0, dscName), QStringLiteral("A"));
    messages.answer(6); // Yes
    box->btnListUpdate->click();
    EXPECT_TRUE(cell(0, dscName).isEmpty());
    EXPECT_EQ(cell(1, dscName), QStringLiteral("B"));
    EXPECT_EQ(messages.texts().first(), QStringLiteral(u"データリストの更新を行います。\rよろしいですか？"));
    EXPECT_TRUE(box->isVisible());
}

} // namespace
