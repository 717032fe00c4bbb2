// The shared-drive selection dialog offscreen, over a drive table of three network drives
// (one without the shared folder) whose shared folders hold real data sets: the drive
// choice, the list from the folders and the tables, filter, sort, the selection refusals,
// the search by keys, copy and paste, new areas and deletion.
#include "../NewOperatorColours.h"
#include "SelectionDialogFixture.h"

#include "common/ConstantTables.h"
#include "common/ProgramSeams.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/operations/SharedCopyController.h"
#include "datasets/selection/CalloutPopupModal.h"
#include "datasets/selection/DataSentakuOperationView.h"
#include "datasets/selection/DriveMountBox.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"
#include "testkit/Patience.h"
#include "testkit/ReadOnlyFolder.h"
#include "ui/InputDlg.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Runs `act` on the first dialog of type T that shows (once), after it is up.
template <class T>
class OnShow : public QObject {
public:
    explicit OnShow(std::function<void(T*)> act) : m_act(std::move(act)) { qApp->installEventFilter(this); }
    ~OnShow() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show && m_act) {
            if (auto* d = qobject_cast<T*>(AObject)) {
                ++shown;
                QPointer<T> guard(d);
                auto act = std::move(m_act);
                m_act = nullptr;
                QTimer::singleShot(0, d, [guard, act] {
                    if (guard)
                        act(guard.data());
                });
            }
        }
        return false;
    }

private:
    std::function<void(T*)> m_act;
};

class FakeCloud : public TServerCloudLink {
public:
    int Cloud_Jyusin2(const QString& p, int) override
    {
        calls << QStringLiteral("Jyusin2 ") + p;
        return 1;
    }
    int Cloud_Kousin(const QString& p) override
    {
        calls << QStringLiteral("Kousin ") + p;
        return 0;
    }
    QString JDPath() const override { return {}; }
    QStringList calls;
};

class ServerSentakuBoxTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        nasP = dir.file(QStringLiteral("nasP"));
        nasM = dir.file(QStringLiteral("nasM"));
        for (const QString& f : {nas + QStringLiteral("/vostelzaimu2"), nasP + QStringLiteral("/vostelzaimu2"), nasM})
            QDir().mkpath(f);
        testkit::writeBytes(dir.file(QStringLiteral("drives.ini")),
                            QStringLiteral("[M]\nFolder=%1\nNetwork=1\n"
                                           "[N]\nFolder=%2\nNetwork=1\nUniversalName=\\\\fileserver\\office\n"
                                           "[P]\nFolder=%3\nNetwork=1\nUniversalName=\\\\fileserver\\second\n")
                                .arg(nasM, nas, nasP)
                                .toUtf8());
    }

    void TearDown() override
    {
        delete sbox.data();
        QApplication::processEvents();
        SelectionDialogFixture::TearDown();
    }

    // The local folder of a shared folder's sub-path on drive N (or P).
    QString onShare(const QString& rel, const QString& root = {}) const
    {
        QString r = rel;
        r.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return (root.isEmpty() ? nas : root) + QStringLiteral("/vostelzaimu2/") + r;
    }

    // A data set in the shared folder: a data-set database and its per-data ini.
    QString makeSet(const QString& rel, const QString& name, const QString& code, int kind = 0,
                    const QString& letter = QStringLiteral("N"), int journals = 0,
                    const QString& kishu = QStringLiteral("2024/04/01"))
    {
        const QString root = letter == QStringLiteral("P") ? nasP : nas;
        const QString folder = letter + QStringLiteral(":\\vostelzaimu2\\") + rel;
        QDir().mkpath(onShare(rel, root));
        testkit::copySchemaDatabase(onShare(rel, root) + QStringLiteral("/vsacc2.fdb"),
                                    dbschema::DatabaseKind::DataSet);
        if (kind != 0) {
            // The consolidation kind as the data set itself keeps it.
            fb::Database db;
            db.setDatabaseName(onShare(rel, root) + QStringLiteral("/vsacc2.fdb"));
            db.params() = testkit::sysdbaParams();
            db.connect();
            db.executeImmediate(QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES "
                                               u"('基本設定', '合算データ区分', '整数', '%1')")
                                    .arg(kind));
            db.disconnect();
        }
        TDataInfomation info;
        TDataInfomationRec r;
        r.Shougou = name;
        r.DataListName = name;
        r.Code = code;
        r.DataKbn = 1;
        r.CodeKbn = 1;
        r.Nendo = 6;
        r.Kishu = kishu;
        r.Kimatu = QStringLiteral("2025/03/31");
        r.VerMajor = 17;
        r.VerMinor = 2;
        r.VerText = QStringLiteral("17.2.0");
        r.TotalSiwake = journals;
        r.GassanDataKbn = static_cast<std::uint8_t>(kind);
        info.WriteIniFile(folder, QString(), r);
        return folder;
    }

    TDataInfomationRec marks(const QString& folder)
    {
        TDataInfomation info;
        TDataInfomationRec r;
        info.ReadIniFile(folder, r);
        return r;
    }

    // `active`: waits until the dialog is the active window (a real display without a
    // window manager may never make it so; a picture only needs it shown).
    TServerSentakuBox& openShared(const QString& drive, bool active = true)
    {
        delete sbox.data();
        sbox = new TServerSentakuBox(nullptr);
        sbox->ManualFree = true;
        stimer = new ManualTimer;
        sbox->SetIncSerchTimer(std::unique_ptr<TIncSerchTimer>(stimer));
        auto cloud = std::make_unique<FakeCloud>();
        fakeCloud = cloud.get();
        sbox->SetCloudLink(std::move(cloud));
        sbox->SetDrive(drive);
        sbox->SetPrepare(true);
        sbox->show();
        QApplication::setActiveWindow(sbox);
        if (active)
            EXPECT_TRUE(QTest::qWaitForWindowActive(sbox, testkit::kPatienceMs));
        else
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sbox, testkit::kPatienceMs));
        sbox->cxGridView1->setFocus();
        QApplication::processEvents();
        sbox->UpdateFunctionKeys();
        return *sbox;
    }

    int srows() const { return sbox->cxGridView1->DataController()->RecordCount(); }
    QString scell(int row, int column) const
    {
        return sbox->cxGridView1->DataController()->Value(row, column).toString();
    }
    QStringList scolumn(int column) const
    {
        QStringList out;
        for (int i = 0; i < srows(); ++i)
            out << scell(i, column);
        return out;
    }
    int srow(const QString& rel) const
    {
        for (int i = 0; i < srows(); ++i)
            if (scell(i, sscPath).endsWith(QLatin1Char('\\') + rel))
                return i;
        return -1;
    }
    void sfocus(int row)
    {
        FocusGridRecord(sbox->cxGridView1, row, sscNo, -1);
        sbox->cxGridView1->setFocus();
        sbox->UpdateFunctionKeys();
    }
    QString scaption(TServerSentakuKey key) const { return ButtonCaption(sbox->KeyButton(key)); }

    QString nasP, nasM;
    QPointer<TServerSentakuBox> sbox;
    ManualTimer* stimer = nullptr;  // owned by the dialog
    FakeCloud* fakeCloud = nullptr; // owned by the dialog
};

// The mount box takes a share's name in the slashes of this system or in the backslashes of
// the stored lists, and writes it in the lists' form; a name that is no share is refused with
// the form to type.
TEST_F(ServerSentakuBoxTest, TheMountBoxTakesAShareInEitherSlashForm)
{
    const struct {
        const char* typed;
        const char* stored; // empty: refused
    } cases[] = {{"//fileserver/third", "\\\\fileserver\\third"},
                 {"\\\\fileserver\\fourth", "\\\\fileserver\\fourth"},
                 {"fileserver", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TDriveMountBox box;
        const QString letter = box.cmbLetter->currentData().toString();
        ASSERT_FALSE(letter.isEmpty());
        box.txtFolder->setText(nasM);
        box.txtUniversalName->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(box.btnOK, Qt::LeftButton);
        const std::optional<platform::Drive> drive = platform::DriveTable::load().drive(letter.at(0));
        if (*c.stored == '\0') {
            EXPECT_NE(box.result(), QDialog::Accepted);
            EXPECT_TRUE(box.lblError->text().contains(QStringLiteral("//")));
            EXPECT_FALSE(drive);
        } else {
            EXPECT_EQ(box.result(), QDialog::Accepted);
            ASSERT_TRUE(drive);
            EXPECT_EQ(drive->universalName, QString::fromUtf8(c.stored));
        }
    }
    // The shared list names a drive by the folder this machine reaches it by.
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    openShared(QStringLiteral("N"));
    EXPECT_EQ(sbox->cmbDrive->currentText(), QStringLiteral("N: ") + nas);
}

TEST_F(ServerSentakuBoxTest, DrivesThatCarryTheSharedFolder)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"名古屋物産"), QStringLiteral("B001"), 0, QStringLiteral("P"));

    // M has no shared folder; the drive asked for is found in any case.
    openShared(QStringLiteral("p"));
    EXPECT_EQ(sbox->DriveList(), (QStringList{QStringLiteral("N"), QStringLiteral("P")}));
    EXPECT_EQ(sbox->cmbDrive->count(), 2);
    EXPECT_EQ(sbox->cmbDrive->currentText(), QStringLiteral("P: ") + nasP);
    EXPECT_EQ(sbox->Drive(), QStringLiteral("P"));
    EXPECT_EQ(sbox->KyoyuDataPath(), QStringLiteral("P:\\vostelzaimu2"));
    EXPECT_EQ(scolumn(sscName), QStringList{QStringLiteral(u"名古屋物産")});

    // A drive without the shared folder on entry gives way to the first that has it.
    openShared(QStringLiteral("M"));
    EXPECT_EQ(sbox->Drive(), QStringLiteral("N"));
    EXPECT_EQ(scolumn(sscName), QStringList{QStringLiteral(u"大阪商事")});
    // Choosing the other drive lists its data sets.
    sbox->cmbDrive->setCurrentIndex(1);
    EXPECT_EQ(sbox->Drive(), QStringLiteral("P"));
    EXPECT_EQ(scolumn(sscName), QStringList{QStringLiteral(u"名古屋物産")});

    // No drive carries it.
    testkit::writeBytes(dir.file(QStringLiteral("drives.ini")),
                        QStringLiteral("[M]\nFolder=%1\nNetwork=1\n[C]\nFolder=%2\n").arg(nasM, nas).toUtf8());
    openShared(QStringLiteral("N"));
    EXPECT_EQ(sbox->cmbDrive->currentText(), QStringLiteral(u"[vostelzaimu2]が見つかりません"));
    EXPECT_TRUE(sbox->Drive().isEmpty());
    EXPECT_TRUE(sbox->KyoyuDataPath().isEmpty());
    EXPECT_EQ(srows(), 0);
    for (TServerSentakuKey k : {sskF2, sskF3, sskF4, sskF5, sskF6, sskF7})
        EXPECT_TRUE(scaption(k).endsWith(QLatin1Char(':'))) << scaption(k).toStdString();
    messages.clear();
    sbox->F8Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"共有データリストが表示されていません。")});
}

// "共有割当": the mapped drive comes into the list; a mapping that fails gives the message.
TEST_F(ServerSentakuBoxTest, MappingADrive)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    testkit::writeBytes(dir.file(QStringLiteral("drives.ini")), QByteArray());
    openShared(QString());
    EXPECT_EQ(srows(), 0);
    replaceDriveMount([this](QWidget*) {
        platform::DriveTable::addDrive({QLatin1Char('N'), nas, true, QStringLiteral("\\\\fileserver\\office")});
        return true;
    });
    sbox->btnMountClick();
    EXPECT_EQ(sbox->Drive(), QStringLiteral("N"));
    EXPECT_EQ(scolumn(sscName), QStringList{QStringLiteral(u"大阪商事")});

    messages.clear();
    replaceDriveMount([](QWidget*) -> bool { throw platform::OsError(QStringLiteral("read-only")); });
    sbox->btnMountClick();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"ネットワークドライブの割り当てAPIの呼び出しに失敗しました。\r"
                                         u"OSの機能からネットワークドライブの割り当てを行って下さい。")});
    replaceDriveMount(nullptr);
}

// The list is rebuilt from the folders when the tables hold none (and, with the automatic
// update, on every opening); otherwise the tables are read as stored.
TEST_F(ServerSentakuBoxTest, ListFromTheFoldersAndFromTheTables)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    QDir().mkpath(onShare(QStringLiteral("sv0002")));
    makeSet(QStringLiteral("sv0003"), QStringLiteral(u"合算グループ"), QStringLiteral("G001"), 1);
    makeSet(QStringLiteral("sv0003\\001"), QStringLiteral(u"本店"), QStringLiteral("G001"), 10);
    makeSet(QStringLiteral("sv0003\\002"), QStringLiteral(u"支店"), QStringLiteral("G001"), 10);

    SystemDef.KyoyuListKousin = 0;
    openShared(QStringLiteral("N"));
    EXPECT_EQ(scolumn(sscName),
              (QStringList{QStringLiteral(u"大阪商事"), QStringLiteral(u"空き領域"), QStringLiteral(u"合算グループ"),
                           QStringLiteral(u"01 本店"), QStringLiteral(u"02 支店")}));
    EXPECT_EQ(scolumn(sscNo), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                           QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(scell(1, sscKikan), QStringLiteral(u"～"));
    EXPECT_EQ(scell(0, sscKikan), QStringLiteral(u"2024/04/01 ～ 2025/03/31"));
    EXPECT_EQ(
        rowsDef(QStringLiteral("SELECT DRIVELETTER, ENTTEXT FROM SERVERDATALIST ORDER BY PASNAME")),
        (QStringList{QStringLiteral(u"N|大阪商事"), QStringLiteral(u"N|空き領域"), QStringLiteral(u"N|合算グループ")}));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM CHILD_SERVERDATALIST")), QStringList{QStringLiteral("2")});

    // A child row cannot be selected, copied or deleted.
    sfocus(3);
    EXPECT_EQ(scaption(sskF12), QStringLiteral("F12:"));
    EXPECT_FALSE(sbox->F12->isEnabled());
    EXPECT_EQ(scaption(sskF2), QStringLiteral("F2:"));
    EXPECT_EQ(scaption(sskF5), QStringLiteral("F5:"));
    sfocus(0);
    EXPECT_EQ(scaption(sskF12), QStringLiteral(u"F12:選択"));
    EXPECT_EQ(scaption(sskF2), QStringLiteral(u"F2:コピー"));
    // The empty area cannot be copied.
    sfocus(1);
    EXPECT_EQ(scaption(sskF2), QStringLiteral("F2:"));

    // A folder made since: the tables are read as they are, unless the list is updated
    // automatically.
    makeSet(QStringLiteral("sv0004"), QStringLiteral(u"新会社"), QStringLiteral("C001"));
    openShared(QStringLiteral("N"));
    EXPECT_EQ(srows(), 5);
    sbox->cboxDataListUpdate->click();
    EXPECT_EQ(SystemDef.KyoyuListKousin, 1);
    openShared(QStringLiteral("N"));
    EXPECT_EQ(srows(), 6);
}

TEST_F(ServerSentakuBoxTest, FilterByTheSearchConditions)
{
    auto entry = [](int kind, int code, const QString& name, int tanto, int major, int minor, const QString& dcode) {
        TDataSentakuRec e;
        e.Data.DataKbn = kind;
        e.Data.CodeKbn = code;
        e.Data.DataListName = name;
        e.Data.Tanto = tanto;
        e.Data.VerMajor = major;
        e.Data.VerMinor = minor;
        e.Data.DataCode = dcode;
        return e;
    };
    const TDataSentakuRecArray list = {
        entry(1, 1, QStringLiteral(u"株式会社ＡＢＣ商事"), 3, 17, 2, QStringLiteral("AB001")),
        entry(2, 1, QStringLiteral(u"abc個人"), 4, 17, 1, QStringLiteral("ab9")),
        entry(3, 1, QStringLiteral(u"医療法人ｻｸﾗ"), 3, 16, 9, QStringLiteral("XAB")),
    };
    struct Case {
        const char* what;
        std::function<void(TDataKensakuRec&)> set;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"none", [](TDataKensakuRec&) {}, {0, 1, 2}},
        {"kind and code kind",
         [](TDataKensakuRec& c) {
             c.DataType = 2;
             c.CodeType = 1;
         },
         {1}},
        {"kind alone is no test", [](TDataKensakuRec& c) { c.DataType = 2; }, {0, 1, 2}},
        {"name in full width, upper case", [](TDataKensakuRec& c) { c.DataName = QStringLiteral("abc"); }, {0, 1}},
        {"name half-width kana", [](TDataKensakuRec& c) { c.DataName = QStringLiteral(u"サクラ"); }, {2}},
        {"person", [](TDataKensakuRec& c) { c.Tanto = 3; }, {0, 2}},
        {"version", [](TDataKensakuRec& c) { c.DataVer = QStringLiteral("17.2"); }, {0}},
        {"code prefix", [](TDataKensakuRec& c) { c.DataCode = QStringLiteral(" ab "); }, {0, 1}},
    };
    for (const Case& c : cases) {
        TDataKensakuRec k;
        c.set(k);
        EXPECT_EQ(fnServerDataListFilter(list, k), c.expected) << c.what;
    }
}

TEST_F(ServerSentakuBoxTest, SortByHeaderShowsTheMark)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("B001"));
    makeSet(QStringLiteral("sv0002"), QStringLiteral(u"青森商事"), QStringLiteral("A001"));
    makeSet(QStringLiteral("sv0003"), QStringLiteral(u"東京商事"), QStringLiteral("C001"));
    openShared(QStringLiteral("N"));
    // No stored order: by folder, ascending.
    EXPECT_EQ(sbox->cxGridView1->Column(sscPath)->Caption(), QStringLiteral(u"データフォルダ▲"));
    EXPECT_EQ(scolumn(sscCode), (QStringList{QStringLiteral("B001"), QStringLiteral("A001"), QStringLiteral("C001")}));
    sbox->ColumnHeaderClick(sscCode);
    EXPECT_EQ(sbox->cxGridView1->Column(sscCode)->Caption(), QStringLiteral(u"コード▲"));
    EXPECT_EQ(sbox->cxGridView1->Column(sscPath)->Caption(), QStringLiteral(u"データフォルダ"));
    EXPECT_EQ(scolumn(sscCode), (QStringList{QStringLiteral("A001"), QStringLiteral("B001"), QStringLiteral("C001")}));
    sbox->ColumnHeaderClick(sscCode);
    EXPECT_EQ(sbox->cxGridView1->Column(sscCode)->Caption(), QStringLiteral(u"コード▼"));
    EXPECT_EQ(scolumn(sscCode), (QStringList{QStringLiteral("C001"), QStringLiteral("B001"), QStringLiteral("A001")}));
    sbox->ColumnHeaderClick(sscNendo);
    EXPECT_EQ(sbox->cxGridView1->Column(sscNendo)->Caption(), QStringLiteral(u"会計年度▲"));
    EXPECT_EQ(sbox->cxGridView1->Column(sscCode)->Caption(), QStringLiteral(u"コード"));
    // "No" does not sort; the order in force is kept for the operator.
    sbox->ColumnHeaderClick(sscNo);
    EXPECT_EQ(sbox->SortCol(), sscNendo);
    sbox->close();
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT LISTTYPE, SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE = 10003")),
              QStringList{QStringLiteral("1|0")});
}

TEST_F(ServerSentakuBoxTest, SelectAndItsRefusals)
{
    const QString osaka = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    QDir().mkpath(onShare(QStringLiteral("sv0002")));
    makeSet(QStringLiteral("sv0003"), QStringLiteral(u"合算グループ"), QStringLiteral("G001"), 1);
    makeSet(QStringLiteral("sv0003\\001"), QStringLiteral(u"本店"), QStringLiteral("G001"), 10);
    const QString broken = makeSet(QStringLiteral("sv0003\\002"), QStringLiteral(u"支店"), QStringLiteral("G001"), 10);
    makeSet(QStringLiteral("sv0004"), QStringLiteral(u"京都商事"), QStringLiteral("K001"));
    TDataInfomation info;
    info.WriteIniFileDataStatus(broken, brdsHason);
    // The empty area is being filled by another operator; Kyoto is taken by another one.
    info.WriteIniFileKyoyuDataStatus(QStringLiteral("N:\\vostelzaimu2\\sv0002"), brksExec);
    info.WriteIniFileKyoyuDataStatus(QStringLiteral("N:\\vostelzaimu2\\sv0004"), brksExec);
    openShared(QStringLiteral("N"));
    StatusBoxes boxes;

    sfocus(srow(QStringLiteral("sv0002")));
    messages.clear();
    sbox->F12Click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"この領域は、現在データが作成されている可能性があるため選択できません。")});
    EXPECT_TRUE(sbox->isVisible());

    sfocus(srow(QStringLiteral("sv0003")));
    messages.clear();
    sbox->F12Click();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"選択データの状態"));
    EXPECT_TRUE(boxes.shown[0].caption.startsWith(QStringLiteral(u"共有サーバー上のデータが破損しているため")));
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral(u"　") + broken);
    EXPECT_TRUE(sbox->isVisible());
    EXPECT_TRUE(sbox->DataPath().isEmpty());

    // A folder deleted on the server since the list was read.
    sfocus(srow(QStringLiteral("sv0001")));
    QDir(onShare(QStringLiteral("sv0001"))).removeRecursively();
    messages.clear();
    sbox->F12Click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"共有サーバーが起動していない")));
    EXPECT_TRUE(sbox->isVisible());
    Q_UNUSED(osaka)

    // A data set taken by another operator is handed back to the caller.
    sfocus(srow(QStringLiteral("sv0004")));
    EXPECT_EQ(scell(srow(QStringLiteral("sv0004")), sscKyoyu), QStringLiteral("1"));
    sbox->F12Click();
    QApplication::processEvents();
    EXPECT_FALSE(sbox->isVisible());
    EXPECT_EQ(sbox->result(), 1);
    EXPECT_EQ(sbox->DataPath(), QStringLiteral("N:\\vostelzaimu2\\sv0004"));
    EXPECT_EQ(sbox->DataName(), QStringLiteral(u"京都商事"));
}

// The search by code takes the characters typed, the numeric pad's and punctuation marks
// included, and wraps to the top.
TEST_F(ServerSentakuBoxTest, SearchByKeys)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral("One"), QStringLiteral("AB01"));
    makeSet(QStringLiteral("sv0002"), QStringLiteral("Two"), QStringLiteral("K-10"));
    makeSet(QStringLiteral("sv0003"), QStringLiteral("Three"), QStringLiteral("ab02"));
    makeSet(QStringLiteral("sv0004"), QStringLiteral("Four"), QStringLiteral("K+20"));
    openShared(QStringLiteral("N"));
    sfocus(0);
    QTest::keyClick(sbox->cxGridView1, Qt::Key_A);
    EXPECT_EQ(stimer->interval, 500);
    EXPECT_TRUE(sbox->dxCalloutPopupKensaku->Visible());
    QTest::keyClick(sbox->cxGridView1, Qt::Key_B);
    EXPECT_EQ(stimer->interval, 1000);
    EXPECT_EQ(sbox->txtIncSerch->text(), QStringLiteral("AB"));
    stimer->advance(1000);
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscCode), QStringLiteral("ab02"));
    // From the last match the search wraps to the first.
    QTest::keyClick(sbox->cxGridView1, Qt::Key_A);
    QTest::keyClick(sbox->cxGridView1, Qt::Key_B);
    stimer->advance(1000);
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscCode), QStringLiteral("AB01"));
    // The marks typed, not characters made up from key numbers.
    QTest::keyClick(sbox->cxGridView1, Qt::Key_K);
    QTest::keyClick(sbox->cxGridView1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(sbox->KensakuKey(), QStringLiteral("K+"));
    stimer->advance(1000);
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscCode), QStringLiteral("K+20"));
    QTest::keyClick(sbox->cxGridView1, Qt::Key_K);
    QTest::keyClick(sbox->cxGridView1, Qt::Key_Minus);
    stimer->advance(1000);
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscCode), QStringLiteral("K-10"));
}

// Copy and paste onto a data set that differs: the comparison lists the differences and
// the paste goes on with the consent; the target takes the copy's name, the source is free.
TEST_F(ServerSentakuBoxTest, PasteWithTheComparison)
{
    const QString source = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"), 0,
                                   QStringLiteral("N"), 5);
    const QString target = makeSet(QStringLiteral("sv0002"), QStringLiteral(u"東京商事"), QStringLiteral("T001"), 0,
                                   QStringLiteral("N"), 1234, QStringLiteral("2023/04/01"));
    testkit::writeBytes(onShare(QStringLiteral("sv0001/memo.txt")), QByteArray("from the source"));
    openShared(QStringLiteral("N"));
    StatusBoxes boxes;

    sfocus(srow(QStringLiteral("sv0001")));
    sbox->F2Click();
    EXPECT_TRUE(sbox->Copying());
    EXPECT_EQ(sbox->CopySource().Path, source);
    EXPECT_EQ(marks(source).Status, brdsCopy);
    sfocus(srow(QStringLiteral("sv0002")));
    EXPECT_EQ(scaption(sskF2), QStringLiteral(u"F2:貼り付け"));
    sbox->F2Click();
    QApplication::processEvents();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データ照合チェックの結果"));
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral(u"会社名に違いがありました。"), QStringLiteral(u"　【貼り付け元】：大阪商事"),
                           QStringLiteral(u"　【貼り付け先】：東京商事"), QString(),
                           QStringLiteral(u"期首に違いがありました。"), QStringLiteral(u"　【貼り付け元】：2024/04/01"),
                           QStringLiteral(u"　【貼り付け先】：2023/04/01"), QString(),
                           QStringLiteral(u"仕訳件数(修正・削除仕訳含む)が減っています。"),
                           QStringLiteral(u"　【貼り付け元】：5 件"), QStringLiteral(u"　【貼り付け先】：1,234 件"),
                           QString()}));
    // The data set arrives; nothing else of the source's folder does.
    EXPECT_FALSE(QFileInfo::exists(onShare(QStringLiteral("sv0002/memo.txt"))));
    const TDataInfomationRec t = marks(target);
    EXPECT_EQ(t.DataListName, QStringLiteral(u"大阪商事～コピー"));
    EXPECT_EQ(t.Status, brdsNone);
    EXPECT_EQ(t.KyoyuStatus, brksNone);
    EXPECT_EQ(marks(source).Status, brdsNone);
    EXPECT_FALSE(sbox->Copying());
    EXPECT_TRUE(sbox->CopySource().Path.isEmpty());
    EXPECT_EQ(
        rowsDef(QStringLiteral("SELECT ENTTEXT, DATA_STATUS FROM SERVERDATALIST WHERE PASNAME = '%1'").arg(target)),
        QStringList{QStringLiteral(u"大阪商事～コピー|0")});
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscName), QStringLiteral(u"大阪商事～コピー"));

    // Pasting onto the source's own row ends the copy and frees the source.
    sfocus(srow(QStringLiteral("sv0001")));
    sbox->F2Click();
    EXPECT_EQ(marks(source).Status, brdsCopy);
    sbox->F2Click();
    EXPECT_EQ(marks(source).Status, brdsNone);
    EXPECT_FALSE(sbox->Copying());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// A damaged target is copied over after a confirmation, without the comparison; a copy
// that fails (the share's folder refuses the work folder beside the target) leaves the
// target whole as it was, says why, and frees the source.
TEST_F(ServerSentakuBoxTest, PasteOntoADamagedTargetAndAPasteThatFails)
{
    const QString source = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    const QString target = makeSet(QStringLiteral("sv0002"), QStringLiteral(u"東京商事"), QStringLiteral("T001"));
    TDataInfomation info;
    info.WriteIniFileDataStatus(target, brdsHason);
    openShared(QStringLiteral("N"));
    StatusBoxes boxes;

    sfocus(srow(QStringLiteral("sv0001")));
    sbox->F2Click();
    sfocus(srow(QStringLiteral("sv0002")));
    messages.clear();
    messages.answer(1);
    sbox->F2Click();
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(
        messages.texts()[0],
        QStringLiteral(
            u"このデータは破損データのため、データ間の照合チェックは行わずにコピーを行います。\rよろしいですか？"));
    EXPECT_EQ(marks(target).Status, brdsNone);
    EXPECT_EQ(marks(target).DataListName, QStringLiteral(u"大阪商事～コピー"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT DATA_STATUS FROM SERVERDATALIST WHERE PASNAME = '%1'").arg(target)),
              QStringList{QStringLiteral("0")});

    // Forced to fail: the share's folder takes no work folder beside the target.
    sfocus(srow(QStringLiteral("sv0001")));
    sbox->F2Click();
    ASSERT_TRUE(sbox->Copying());
    sfocus(srow(QStringLiteral("sv0002")));
    messages.clear();
    const QByteArray before = testkit::readBytes(onShare(QStringLiteral("sv0002/vsacc2.fdb")));
    {
        testkit::ReadOnlyFolder readOnly(onShare(QString()));
        if (!readOnly.active())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        sbox->F2Click();
        QApplication::processEvents();
    }
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = messages.texts()[0].split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral(u"データのコピーに失敗しました。"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(u"読み取り専用"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral(u"貼り付け先のデータは変更されていません。"));
    EXPECT_EQ(testkit::readBytes(onShare(QStringLiteral("sv0002/vsacc2.fdb"))), before);
    EXPECT_EQ(marks(target).Status, brdsNone);
    EXPECT_EQ(marks(target).DataListName, QStringLiteral(u"大阪商事～コピー"));
    EXPECT_EQ(marks(source).Status, brdsNone);
    EXPECT_FALSE(sbox->Copying());
}

// A paste whose target lies inside the source would copy the source into itself. The two
// are compared as the folders this machine names, so that a "..", a doubled or trailing
// delimiter, the other slash, a lower-case drive letter or the share's universal name does
// not hide it; folder names that differ in case are different folders here, and a folder
// that only begins like the source is not inside it.
TEST_F(ServerSentakuBoxTest, ATargetInsideTheSourceIsRefused)
{
    // One company name throughout, so that no comparison lines interrupt the pastes.
    const QString name = QStringLiteral(u"大阪商事");
    const QString source = makeSet(QStringLiteral("sv0001"), name, QStringLiteral("A001"));
    makeSet(QStringLiteral("sv0001\\001"), name, QStringLiteral("A001"));
    makeSet(QStringLiteral("sv00012"), name, QStringLiteral("A001"));
    makeSet(QStringLiteral("SV0001"), name, QStringLiteral("A001"));
    testkit::writeBytes(onShare(QStringLiteral("sv0001/memo.txt")), QByteArray("from the source"));
    SystemDef.KyoyuListKousin = 0;
    openShared(QStringLiteral("N")); // the list is built from the folders once
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const QString inner = onShare(QStringLiteral("sv0001/001"));
    const QStringList sourceBefore = entries(onShare(QStringLiteral("sv0001")));
    const QStringList innerBefore = entries(inner);

    const struct {
        const char* target;
        bool inside;
    } cases[] = {
        {R"(N:\vostelzaimu2\sv0001\001)", true},
        {R"(N:\vostelzaimu2\sv0001\\001\)", true},
        {R"(N:\vostelzaimu2\sv0002\..\sv0001\001)", true},
        {R"(n:\vostelzaimu2/sv0001/001)", true},
        {R"(\\FILESERVER\Office\vostelzaimu2\sv0001\001)", true},
        {R"(N:\vostelzaimu2\sv00012)", false},
        {R"(N:\vostelzaimu2\SV0001)", false},
    };
    int rec = 90;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.target);
        const QString target = QString::fromUtf8(t.target);
        // A main row of the stored list whose folder is written so (a stale or hand-made row).
        if (rowsDef(QStringLiteral("SELECT COUNT(*) FROM SERVERDATALIST WHERE PASNAME = '%1'").arg(target)) ==
            QStringList{QStringLiteral("0")})
            execDef(QStringLiteral("INSERT INTO SERVERDATALIST (GROUPID, DRIVELETTER, REC, ENTTEXT, PASNAME) "
                                   "VALUES (1, 'N', %1, '%2', '%3')")
                        .arg(++rec)
                        .arg(name, target));
        openShared(QStringLiteral("N"));
        StatusBoxes boxes;
        // The grid shows a folder with backslashes.
        const QString shown = QString(target).replace(QLatin1Char('/'), QLatin1Char('\\'));
        int row = -1;
        for (int i = 0; i < srows(); ++i)
            if (scell(i, sscPath) == shown && scell(i, sscGassan) != QStringLiteral("10"))
                row = i;
        ASSERT_GE(row, 0);
        sfocus(srow(QStringLiteral("sv0001")));
        sbox->F2Click();
        ASSERT_TRUE(sbox->Copying());
        sfocus(row);
        ASSERT_EQ(scaption(sskF2), QStringLiteral(u"F2:貼り付け"));
        messages.clear();
        sbox->F2Click();
        QApplication::processEvents();

        EXPECT_FALSE(sbox->Copying());
        EXPECT_EQ(marks(source).Status, brdsNone);
        EXPECT_TRUE(boxes.shown.empty());
        if (t.inside) {
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral(u"貼付先にコピー元のパスが含まれています。処理を中断します。")});
            EXPECT_EQ(entries(onShare(QStringLiteral("sv0001"))), sourceBefore);
            EXPECT_EQ(entries(inner), innerBefore);
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(
                QFileInfo::exists(platform::toLocalPath(target).value_or(QString()) + QStringLiteral("/memo.txt")));
            EXPECT_EQ(marks(target).DataListName, name + QStringLiteral(u"～コピー"));
        }
    }
}

// The chosen drive goes away after the choice (its folder removed): the list is not rebuilt
// from nothing (the stored rows stay and the drive list is made again), a paste copies
// nothing, a new area and a delete make and remove nothing, and the drive's folder is never
// made again on this machine.
TEST_F(ServerSentakuBoxTest, AVanishedDrive)
{
    QDir().mkpath(dir.file(QStringLiteral("home")));
    testkit::ScopedEnv dataHome("XDG_DATA_HOME", dir.file(QStringLiteral("home")));
    SystemDef.KyoyuListKousin = 0;
    const QString gone =
        QStringLiteral(u"共有サーバーが起動していない、接続が切断されている または "
                       u"共有サーバー上のデータ領域が削除された可能性があります。\r"
                       u"共有サーバーが起動している場合は [更新]ボタンを押しデータリストの再作成を行って下さい。");
    struct Case {
        const char* what;
        bool copyFirst; // sv0001 taken as a copy source before the drive goes
        std::function<void()> act;
        QString lastMessage;
        QString driveAfter;
    };
    const Case cases[] = {
        {"list update", false,
         [&] {
             messages.answer(6);
             sbox->btnListUpdateClick();
         },
         QStringLiteral(u"データリストの更新を行います。\rよろしいですか？"), QStringLiteral("P")},
        {"paste", true, [&] { sbox->F2Click(); }, gone, QStringLiteral("N")},
        {"new area", false,
         [&] {
             OnShow<TInputDlgBox> input([](TInputDlgBox* d) { d->btnOK->click(); });
             sbox->F4Click();
         },
         QStringLiteral(u"\"N:\\vostelzaimu2\\sv0003\"の作成に失敗しました。"), QStringLiteral("N")},
        {"delete", false, [&] { sbox->F5Click(); },
         QStringLiteral(u"データの削除に失敗しました。\r削除処理を中止しました。"), QStringLiteral("P")},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
        makeSet(QStringLiteral("sv0002"), QStringLiteral(u"東京商事"), QStringLiteral("T001"));
        openShared(QStringLiteral("N"));
        ASSERT_EQ(srows(), 2);
        StatusBoxes boxes;
        sfocus(srow(QStringLiteral("sv0001")));
        if (t.copyFirst) {
            sbox->F2Click();
            ASSERT_TRUE(sbox->Copying());
            sfocus(srow(QStringLiteral("sv0002")));
        }
        ASSERT_TRUE(QDir(nas).removeRecursively());
        messages.clear();
        t.act();
        QApplication::processEvents();

        EXPECT_FALSE(QFileInfo::exists(nas));
        EXPECT_FALSE(sbox->Copying());
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().last(), t.lastMessage) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sbox->Drive(), t.driveAfter);
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
                  QStringList{QStringLiteral("2")});
        EXPECT_TRUE(QFileInfo(nasP + QStringLiteral("/vostelzaimu2")).isDir());
        QDir().mkpath(nas + QStringLiteral("/vostelzaimu2"));
    }
    // No drive carries the shared folder any more: the list is emptied, nothing is offered.
    openShared(QStringLiteral("N"));
    ASSERT_TRUE(QDir(nas).removeRecursively());
    ASSERT_TRUE(QDir(nasP).removeRecursively());
    messages.answer(6);
    sbox->btnListUpdateClick();
    EXPECT_EQ(sbox->cmbDrive->currentText(), QStringLiteral(u"[vostelzaimu2]が見つかりません"));
    EXPECT_EQ(srows(), 0);
    EXPECT_EQ(scaption(sskF4), QStringLiteral("F4:"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT COUNT(*) FROM SERVERDATALIST WHERE DRIVELETTER = 'N'")),
              QStringList{QStringLiteral("2")});
}

// A consolidated source with two children over a consolidated target with three: the
// target's children go first, and it ends with the source's two, inside the target.
TEST_F(ServerSentakuBoxTest, ConsolidatedPasteReplacesTheChildren)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"合算元"), QStringLiteral("G001"), 1);
    makeSet(QStringLiteral("sv0001\\001"), QStringLiteral(u"元本店"), QStringLiteral("G001"), 10);
    makeSet(QStringLiteral("sv0001\\002"), QStringLiteral(u"元支店"), QStringLiteral("G001"), 10);
    const QString target = makeSet(QStringLiteral("sv0002"), QStringLiteral(u"合算元"), QStringLiteral("G001"), 1);
    for (const char* c : {"001", "002", "003"})
        makeSet(QStringLiteral("sv0002\\") + QLatin1String(c), QStringLiteral(u"先"), QStringLiteral("G001"), 10);
    openShared(QStringLiteral("N"));
    ASSERT_EQ(srows(), 7);
    sfocus(srow(QStringLiteral("sv0001")));
    sbox->F2Click();
    sfocus(srow(QStringLiteral("sv0002")));
    sbox->F2Click();
    QApplication::processEvents();

    EXPECT_EQ(QDir(onShare(QStringLiteral("sv0002"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(rowsDef(QStringLiteral(
                  "SELECT PASNAME FROM CHILD_SERVERDATALIST WHERE PASNAME LIKE 'N:\\vostelzaimu2\\sv0002%' "
                  "ORDER BY PASNAME")),
              (QStringList{target + QStringLiteral("\\001"), target + QStringLiteral("\\002")}));
    const int row = srow(QStringLiteral("sv0002"));
    EXPECT_EQ(scell(row + 1, sscPath), target + QStringLiteral("\\001"));
    EXPECT_EQ(scell(row + 2, sscPath), target + QStringLiteral("\\002"));
    EXPECT_EQ(srows(), 6);
}

// F4 proposes the next free "sv" folder; the name is taken in lower case without the
// blanks around it; a name that is no plain folder name is refused; at 2000 entries no
// area is added.
TEST_F(ServerSentakuBoxTest, NewAreas)
{
    for (int i = 1; i <= 12; ++i)
        QDir().mkpath(onShare(QStringLiteral("sv%1").arg(i, 4, 10, QLatin1Char('0'))));
    openShared(QStringLiteral("N"));
    ASSERT_EQ(srows(), 12);
    QString proposed;
    {
        OnShow<TInputDlgBox> input([&](TInputDlgBox* d) {
            proposed = d->txtInput->text();
            d->txtInput->setText(QStringLiteral(u"　SV0013 "));
            d->btnOK->click();
        });
        sbox->cxGridView1->setFocus();
        sbox->UpdateFunctionKeys();
        EXPECT_EQ(scaption(sskF4), QStringLiteral(u"F4:領域追加"));
        sbox->F4Click();
    }
    EXPECT_EQ(proposed, QStringLiteral("sv0013"));
    EXPECT_TRUE(QFileInfo(onShare(QStringLiteral("sv0013"))).isDir());
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscPath), QStringLiteral("N:\\vostelzaimu2\\sv0013"));
    EXPECT_EQ(scell(sbox->cxGridView1->FocusedRecordIndex(), sscName), QStringLiteral(u"新しい領域"));

    messages.clear();
    {
        OnShow<TInputDlgBox> input([&](TInputDlgBox* d) {
            d->txtInput->setText(QStringLiteral(".."));
            d->btnOK->click();
        });
        sbox->F4Click();
    }
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"\"N:\\vostelzaimu2\\..\"の作成に失敗しました。")});
    EXPECT_EQ(srows(), 13);

    // 2000 listed entries.
    execDef(QStringLiteral("DELETE FROM SERVERDATALIST"));
    execDef(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
                           "INSERT INTO SERVERDATALIST (GROUPID, DRIVELETTER, REC, ENTTEXT, PASNAME) VALUES "
                           "(1, 'N', :I, '', 'N:\\vostelzaimu2\\x' || :I); I = I + 1; END END"));
    SystemDef.KyoyuListKousin = 0;
    openShared(QStringLiteral("N"));
    ASSERT_EQ(sbox->Rows().List().size(), 2000u);
    messages.clear();
    sbox->F4Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"これ以上の領域追加は行えません。(最大2000件)")});
}

// An area made by F4 shows 「新しい領域」; once a data set is restored into it and its row is
// written as the selection writes a restored row, the shared list opened again (without its
// automatic rebuild) names the data set, not the placeholder.
TEST_F(ServerSentakuBoxTest, AnAreaARestoreFilledIsNamedWhenTheListOpensAgain)
{
    SystemDef.KyoyuListKousin = 0;
    QDir().mkpath(onShare(QStringLiteral("sv0001")));
    openShared(QStringLiteral("N"));
    {
        OnShow<TInputDlgBox> input([](TInputDlgBox* d) {
            d->txtInput->setText(QStringLiteral("sv0002"));
            d->btnOK->click();
        });
        sbox->cxGridView1->setFocus();
        sbox->UpdateFunctionKeys();
        sbox->F4Click();
    }
    ASSERT_EQ(scell(srow(QStringLiteral("sv0002")), sscName), QStringLiteral(u"新しい領域"));
    sbox->reject();

    // The restore: the data set's files in the area, then its row written.
    const QString area = makeSet(QStringLiteral("sv0002"), QStringLiteral(u"東都商事"), QStringLiteral("T001"));
    TDataSentakuListCtl list;
    TDataListRec row;
    list.InitDataListRecord(row, area);
    row.Rec = 1;
    row.NetDrive = 1;
    row.DataListName = QStringLiteral(u"東都商事");
    row.Shougou = QStringLiteral(u"東都商事");
    row.Kishu = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    row.Kimatu = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    ASSERT_TRUE(list.UpdateDataListRecord(row, 0, true));

    openShared(QStringLiteral("N"));
    ASSERT_GE(srow(QStringLiteral("sv0002")), 0);
    EXPECT_EQ(scell(srow(QStringLiteral("sv0002")), sscName), QStringLiteral(u"東都商事"));
}

TEST_F(ServerSentakuBoxTest, DeleteWithConsent)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    makeSet(QStringLiteral("sv0002"), QStringLiteral(u"東京商事"), QStringLiteral("T001"));
    // The folder goes to the trash of a home of the test's own.
    QDir().mkpath(dir.file(QStringLiteral("home")));
    testkit::ScopedEnv dataHome("XDG_DATA_HOME", dir.file(QStringLiteral("home")));
    openShared(QStringLiteral("N"));
    StatusBoxes boxes;
    sfocus(srow(QStringLiteral("sv0002")));
    sbox->F5Click();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral(u"データの削除"));
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral(u"　東京商事"));
    EXPECT_EQ(boxes.shown[0].lines.value(7), QStringLiteral(u"　N:\\vostelzaimu2\\sv0002"));
    EXPECT_FALSE(QFileInfo::exists(onShare(QStringLiteral("sv0002"))));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("home/Trash/files/sv0002/vsacc2.fdb"))).isFile());
    EXPECT_EQ(scolumn(sscName), QStringList{QStringLiteral(u"大阪商事")});

    // A folder gone since the list was read: nothing else is deleted, the failure shows.
    QDir(onShare(QStringLiteral("sv0001"))).removeRecursively();
    QDir().mkpath(onShare(QStringLiteral("sv0005")));
    messages.clear();
    sfocus(0);
    sbox->F5Click();
    QApplication::processEvents();
    EXPECT_TRUE(QFileInfo(onShare(QStringLiteral("sv0005"))).isDir());
    EXPECT_TRUE(messages.texts().contains(QStringLiteral(u"データの削除に失敗しました。\r削除処理を中止しました。")))
        << messages.texts().join(QLatin1Char('|')).toStdString();
}

// The share-state writer writes only a change, and only the two states it knows.
TEST_F(ServerSentakuBoxTest, ShareStateIsWrittenOnlyWhenItChanges)
{
    const QString folder = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    openShared(QStringLiteral("N"));
    EXPECT_EQ(fnSharedDataStatus(folder), brksNone);
    EXPECT_EQ(fnSetSharedDataStatus(folder, brksExec), true);
    EXPECT_EQ(marks(folder).KyoyuStatus, brksExec);
    const QByteArray before = testkit::readBytes(onShare(QStringLiteral("sv0001/vsacc2.ini")));
    EXPECT_EQ(fnSetSharedDataStatus(folder, brksExec), false);
    EXPECT_EQ(fnSetSharedDataStatus(folder, brksError), false);
    EXPECT_EQ(testkit::readBytes(onShare(QStringLiteral("sv0001/vsacc2.ini"))), before);
    EXPECT_EQ(fnSetSharedDataStatus(folder, brksNone), true);
    EXPECT_EQ(fnSharedDataStatus(folder), brksNone);
}

// A cloud-shared copy source is received through the communication form first; a receive
// that fails abandons the copy and marks nothing.
TEST_F(ServerSentakuBoxTest, ACloudSharedSourceIsReceivedFirst)
{
    const QString source = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"雲商事"), QStringLiteral("C001"));
    makeSet(QStringLiteral("sv0002"), QStringLiteral(u"東京商事"), QStringLiteral("T001"));
    TDataInfomation().WriteIniValue(source, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE"), 1, false);
    addArea(1, QStringLiteral(u"雲商事"), source, QStringLiteral("NETDRIVE"), QStringLiteral("1"));
    openShared(QStringLiteral("N"));
    const int row = srow(QStringLiteral("sv0001"));
    ASSERT_EQ(scell(row, sscCloud), QStringLiteral("1"));
    sfocus(row);
    sbox->F2Click();
    EXPECT_EQ(fakeCloud->calls, QStringList{QStringLiteral("Jyusin2 ") + folderOf(1)});
    EXPECT_FALSE(sbox->Copying());
    EXPECT_EQ(marks(source).Status, brdsNone);
    EXPECT_EQ(scaption(sskF2), QStringLiteral(u"F2:コピー"));
}

// F8 goes through the list printer; until one is installed it says it is not available.
TEST_F(ServerSentakuBoxTest, PrintGoesThroughThePrinterSeam)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"大阪商事"), QStringLiteral("A001"));
    openShared(QStringLiteral("N"));
    messages.clear();
    sbox->F8Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"共有データリストの印刷はまだ使用できません。\r"
                                                           u"このバージョンには含まれていません。")});
    struct Printer : TServerListPrinter {
        void PrintDataList(QWidget*, const TDataSentakuRecArray& l, const std::vector<int>& o) override
        {
            entries = l.size();
            shown = o.size();
        }
        std::size_t entries = 0, shown = 0;
    };
    auto printer = std::make_shared<Printer>();
    replaceServerListPrinter(printer);
    sbox->F8Click();
    replaceServerListPrinter(nullptr);
    EXPECT_EQ(printer->entries, 1u);
    EXPECT_EQ(printer->shown, 1u);
}

// A picture of a dozen shared data sets, a consolidated one with its two children among
// them, for a look by eye (written only when VELMAR_SHOT_DIR names a folder).
TEST_F(ServerSentakuBoxTest, Screenshots)
{
    const char16_t* const names[] = {
        u"大阪商事株式会社",
        u"東京物産",
        u"名古屋精機製作所",
        u"福岡ﾌｰｽﾞ",
        u"札幌観光開発株式会社",
        u"仙台建設",
        u"広島運輸",
        u"神戸ｲﾝﾃﾘｱ",
        u"京都織物",
        u"横浜港湾サービス",
        u"合算グループ",
        u"Sakura Trading Co., Ltd.",
    };
    for (int i = 1; i <= 12; ++i) {
        const QString rel = QStringLiteral("sv%1").arg(i, 4, 10, QLatin1Char('0'));
        makeSet(rel, QString::fromUtf16(names[i - 1]), QStringLiteral("A%1").arg(i * 7, 3, 10, QLatin1Char('0')),
                i == 11 ? 1 : 0, QStringLiteral("N"), i * 120,
                i % 3 == 0 ? QStringLiteral("2024/01/01") : QStringLiteral("2024/04/01"));
    }
    makeSet(QStringLiteral("sv0011\\001"), QStringLiteral(u"本店"), QStringLiteral("A077"), 10);
    makeSet(QStringLiteral("sv0011\\002"), QStringLiteral(u"支店"), QStringLiteral("A077"), 10);
    TDataInfomation().WriteIniFileKyoyuDataStatus(QStringLiteral("N:\\vostelzaimu2\\sv0004"), brksExec);
    useNewOperatorColours();
    openShared(QStringLiteral("N"), false);
    ASSERT_EQ(srows(), 14);
    sfocus(2);
    QApplication::processEvents();
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    if (!out.isEmpty())
        sbox->grab().save(out + QStringLiteral("/ServerSentakuBox.png"));
}

// --- From the data-selection dialog ----------------------------------------------------------------

// An empty local row takes a shared data set chosen on the shared drive; changed, it is
// stored back.
TEST_F(ServerSentakuBoxTest, AnEmptyRowTakesASharedDataSetAndStoresItBack)
{
    const QString shared = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"共有商事"), QStringLiteral("S001"));
    addEmptyArea(1);
    // The drive used last no longer carries the shared folder: the first one that does.
    SystemDef.ZenkaiDrive = QStringLiteral("M");
    open({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    focusRow(0);
    box->FuncKeySettei();
    ASSERT_TRUE(box->btnKyoyuDataDown->isEnabled());
    ASSERT_FALSE(box->btnKyoyuDataUp->isEnabled());
    {
        OnShow<TServerSentakuBox> chooser([](TServerSentakuBox* d) {
            for (int i = 0; i < d->cxGridView1->DataController()->RecordCount(); ++i)
                if (d->cxGridView1->DataController()->Value(i, sscCode).toString() == QStringLiteral("S001"))
                    FocusGridRecord(d->cxGridView1, i, sscNo, -1);
            d->F12Click();
            QTimer::singleShot(0, d, [d] {
                if (d->isVisible())
                    d->reject();
            });
        });
        box->btnKyoyuDataDownClick();
        EXPECT_EQ(chooser.shown, 1);
    }
    EXPECT_EQ(SystemDef.ZenkaiDrive, QStringLiteral("N"));
    EXPECT_EQ(cell(0, dscName), QStringLiteral(u"共有商事"));
    EXPECT_EQ(cell(0, dscKyoyu), QStringLiteral("1"));
    EXPECT_TRUE(QFileInfo::exists(folderOf(1) + QStringLiteral("/vsacc2.fdb")));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT NETDRIVE, KYOYULOCK, PASNAME FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("1|1|") + shared});
    EXPECT_EQ(marks(shared).KyoyuStatus, brksExec);

    // Changed locally and stored back.
    {
        fb::Database db;
        db.setDatabaseName(folderOf(1) + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('L1', 'Local')"));
        db.disconnect();
    }
    focusRow(0);
    box->FuncKeySettei();
    ASSERT_TRUE(box->btnKyoyuDataUp->isEnabled());
    messages.clear();
    messages.answer(6);
    box->btnKyoyuDataUpClick();
    EXPECT_EQ(messages.texts().value(0), QStringLiteral(u"共有データの保管を行います。よろしいですか？"));
    EXPECT_EQ(marks(shared).KyoyuStatus, brksNone);
    EXPECT_EQ(cell(0, dscKyoyu), QStringLiteral("0"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0")});
    fb::Database db;
    db.setDatabaseName(onShare(QStringLiteral("sv0001/vsacc2.fdb")));
    db.params() = testkit::sysdbaParams();
    db.connect();
    EXPECT_EQ(testkit::queryRows(db, QStringLiteral("SELECT BCODE FROM BUMONMST")), QStringList{QStringLiteral("L1")});
    db.disconnect();
}

// A click on the automatic-sharing box leaves the keys with the list: the grid has the focus
// again, so the function keys and the share buttons go on working.
TEST_F(ServerSentakuBoxTest, TheAutomaticSharingBoxGivesTheFocusBackToTheList)
{
    addEmptyArea(1);
    open({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    focusRow(0);
    ASSERT_TRUE(box->cboxKyoyuDataAuto->isVisible());
    const bool before = box->cboxKyoyuDataAuto->isChecked();
    const QPoint indicator(8, box->cboxKyoyuDataAuto->height() / 2);
    QTest::mouseClick(box->cboxKyoyuDataAuto, Qt::LeftButton, {}, indicator);
    EXPECT_NE(box->cboxKyoyuDataAuto->isChecked(), before);
    EXPECT_EQ(box->focusWidget(), box->cxGridView1);
    QTest::mouseClick(box->cboxKyoyuDataAuto, Qt::LeftButton, {}, indicator);
    EXPECT_EQ(box->cboxKyoyuDataAuto->isChecked(), before);
    EXPECT_EQ(box->focusWidget(), box->cxGridView1);
}

// With the automatic sharing ticked the two buttons keep the state they had, so 共有取得
// stays enabled on a row this computer has just taken: a click says so instead of nothing.
TEST_F(ServerSentakuBoxTest, ARowThisComputerHoldsSaysItIsTakenAlready)
{
    makeSet(QStringLiteral("sv0001"), QStringLiteral(u"共有商事"), QStringLiteral("S001"));
    addEmptyArea(1);
    open({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    focusRow(0);
    box->FuncKeySettei();
    ASSERT_TRUE(box->btnKyoyuDataDown->isEnabled());
    // Ticked while the list keeps the focus: from now on the buttons keep their state.
    box->cboxKyoyuDataAuto->setChecked(true);
    {
        OnShow<TServerSentakuBox> chooser([](TServerSentakuBox* d) {
            for (int i = 0; i < d->cxGridView1->DataController()->RecordCount(); ++i)
                if (d->cxGridView1->DataController()->Value(i, sscCode).toString() == QStringLiteral("S001"))
                    FocusGridRecord(d->cxGridView1, i, sscNo, -1);
            d->F12Click();
        });
        QTest::mouseClick(box->btnKyoyuDataDown, Qt::LeftButton);
        ASSERT_EQ(chooser.shown, 1);
    }
    ASSERT_EQ(cell(0, dscKyoyu), QStringLiteral("1"));
    focusRow(0);
    box->FuncKeySettei();
    ASSERT_TRUE(box->btnKyoyuDataDown->isEnabled());
    messages.clear();
    OnShow<TServerSentakuBox> again([](TServerSentakuBox* d) { d->reject(); });
    QTest::mouseClick(box->btnKyoyuDataDown, Qt::LeftButton);
    EXPECT_EQ(again.shown, 0);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(
        messages.texts()[0].startsWith(QStringLiteral(u"このデータは既にこのコンピュータで共有取得されています。")))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(cell(0, dscKyoyu), QStringLiteral("1"));
}

// "共有取得" on a local row that holds a data set assigns nothing.
TEST_F(ServerSentakuBoxTest, ANamedLocalRowIsNotAssigned)
{
    addDataSet(1, QStringLiteral(u"ローカル商事"), QStringLiteral("L001"), 1, 17);
    open({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    focusRow(0);
    box->FuncKeySettei();
    EXPECT_FALSE(box->btnKyoyuDataDown->isEnabled());
    EXPECT_FALSE(box->btnKyoyuDataUp->isEnabled());
    messages.clear();
    OnShow<TServerSentakuBox> chooser([](TServerSentakuBox* d) { d->reject(); });
    box->btnKyoyuDataDownClick();
    EXPECT_EQ(chooser.shown, 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"選択したフォルダには既にデータが登録されています。")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT NETDRIVE FROM DATALIST WHERE REC = 1")), QStringList{QStringLiteral("0")});
}

// A silent store of a consolidated data set with a broken child stores nothing, says
// nothing, and marks the child damaged.
TEST_F(ServerSentakuBoxTest, ConsolidatedStoreWithABrokenChild)
{
    const QString shared = makeSet(QStringLiteral("sv0001"), QStringLiteral(u"合算商事"), QStringLiteral("G001"), 1);
    makeSet(QStringLiteral("sv0001\\001"), QStringLiteral(u"本店"), QStringLiteral("G001"), 10);
    makeSet(QStringLiteral("sv0001\\002"), QStringLiteral(u"支店"), QStringLiteral("G001"), 10);
    addArea(1, QStringLiteral(u"合算商事"), shared, QStringLiteral("NETDRIVE, GASSAN"), QStringLiteral("1, 1"));
    open({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    focusRow(0);
    ASSERT_EQ(TSharedCopyController(box->OperationView()).Get(1), 1);
    ASSERT_TRUE(QFileInfo::exists(folderOf(1) + QStringLiteral("/002/vsacc2.fdb")));
    const QByteArray before = testkit::readBytes(onShare(QStringLiteral("sv0001/002/vsacc2.fdb")));

    SystemDef.DataHasonCheck = 1;
    const QString brokenChild = folderOf(1) + QStringLiteral("/002");
    installProgramSeams({.ValidateData = [brokenChild](const QString&, const QString& dataDir, int) -> QVariant {
        return QDir::cleanPath(dataDir) == QDir::cleanPath(brokenChild) ? 0 : 1;
    }});
    messages.clear();
    focusRow(0);
    EXPECT_EQ(TSharedCopyController(box->OperationView()).Put(1), 0);
    installProgramSeams({});
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    const TDataSentakuRec& entry = box->Rows().List().at(0);
    ASSERT_EQ(entry.ChildData.size(), 2u);
    EXPECT_EQ(entry.ChildData[0].Data_Status, brdbOK);
    EXPECT_EQ(entry.ChildData[1].Data_Status, brdbHason);
    EXPECT_EQ(marks(shared).KyoyuStatus, brksExec);
    EXPECT_EQ(testkit::readBytes(onShare(QStringLiteral("sv0001/002/vsacc2.fdb"))), before);
}

} // namespace
