/*
 * Exercises TGassanDataCtl on a consolidated parent data set built by the fixture: making child
 * data sets in numbered or branch-code folders, deleting them, re-creating them from the stored
 * kind and count, and listing them. Each test builds a parent with makeParent, gets a prepared
 * controller, and then checks the real files, the CHILD_DATALIST rows in the definition database
 * and the ACCREG settings. It also checks that the data connection DM->IBDatabaseDAT is closed
 * again. Several tests break the parent or block a folder on purpose and expect that no folder,
 * row, stored count or registered child is left behind.
 */
#include "GassanFixture.h"

#include "datasets/migration/ConvertDataSet.h"

#include <QFileInfo>

namespace {

class GassanChildTest : public GassanFixture {
protected:
    // Each row comes out as REC|ROWNO|PASNAME|GASSAN, ordered by row number.
    QStringList childRows()
    {
        return rowsDef(QStringLiteral("SELECT REC, ROWNO, PASNAME, GASSAN FROM CHILD_DATALIST ORDER BY ROWNO"));
    }
    // Makes bare folders under the parent, with no data file, to take up folder names or to add
    // folders the controller does not expect.
    void mkdirs(const QStringList& names)
    {
        for (const QString& n : names)
            QDir().mkpath(parent + QLatin1Char('/') + n);
    }
};

// The tables that hold masters and settings: a new child keeps them as the parent has them.
const char* const kMasterQueries[] = {
    "SELECT KCODE, USERCODE, KNAME, GROUPM0, USE, DAC FROM KAMOKUMST ORDER BY KCODE",
    "SELECT KCODE, HCODE, HNAME FROM HOJOMST ORDER BY KCODE, HCODE",
    "SELECT BCODE, BNAME FROM BUMONMST ORDER BY BCODE",
    "SELECT SCODE, SNAME, BUMEX FROM SISETUMST ORDER BY SCODE",
    "SELECT SCODE, KCODE, HCODE, BCODE FROM KAMOKU_SZ ORDER BY 1, 2, 3, 4",
    "SELECT DATATYPE, CODETYPE, SITEN, BUMON, SIME, KAISINO, SHOUGOU, KISHU, KIMATU FROM ACCDEF1",
    "SELECT AGROUP, ACODE, ATEXT FROM ACCREG WHERE ACODE NOT IN ('合算データ区分', '合算データ数') ORDER BY 1, 2",
};

TEST_F(GassanChildTest, TheFirstChildIsACopyOfTheParentClearedForInput)
{
    makeParent(Variant::General, 1, 0);
    TGassanDataCtl& c = prepared();
    // The parent's REC; a child row is expected to carry it as its own REC.
    EXPECT_EQ(c.GassanData().RecNo, 3);
    EXPECT_TRUE(c.GassanChildData().empty());
    // An empty folder name asks for the next free number, which is "001" for the first child.
    ASSERT_TRUE(c.AddChildData(QString()));
    const QString child = parent + QStringLiteral("/001");
    ASSERT_TRUE(QFileInfo::exists(dataFile(child)));
    // REC 3 links the row to the parent, row number 1, the child's path, and 10 as the child's
    // consolidation kind.
    EXPECT_EQ(childRows(), QStringList{QStringLiteral("3|1|%1|10").arg(child)});
    ASSERT_EQ(c.GassanChildData().size(), 1u);
    EXPECT_EQ(c.GassanChildData()[0].DataPath, child);
    EXPECT_EQ(c.GassanChildData()[0].RowNo, 1);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());

    // Master data must match the parent row for row in each query.
    for (const char* q : kMasterQueries)
        EXPECT_EQ(rowsOf(child, QString::fromUtf8(q)), rowsOf(parent, QString::fromUtf8(q))) << q;

    // Each result is joined with newlines; DISTINCT collapses a table whose rows are all cleared
    // into a single zero row.
    const struct {
        const char* query;
        const char* expected;
    } cleared[] = {
        {"SELECT COUNT(*) FROM SIWAKE", "0"},
        {"SELECT COUNT(*) FROM KAKOSIWAKE1", "0"},
        {"SELECT COUNT(*) FROM KS_SISAN", "0"},
        {"SELECT KANSA_LOCK, EXTRACT(YEAR FROM KANSA_DATE), EXTRACT(YEAR FROM KANSA_FIXDATE) FROM ACCDEF1",
         "0|1899|1899"},
        {"SELECT DISTINCT KAISIZAN, KISHU_KOMI, KISHU_NUKI, HAIBUN01, KAKOZAN FROM KAMOKU_SZ", "0|0|0|0|0"},
        {"SELECT DISTINCT KISHU, KOMIZAN_1, NUKIZAN_16, IKKATSU_3, HAIBUN_2 FROM KAKOZAN", "0|0|0|0|0"},
        {"SELECT DISTINCT BYOSAN, KAR_NUK, BYOSOKU, RYOSAN FROM KAMOKU_MS", "0|0|0|0"},
        {"SELECT DISTINCT KAR, KAS FROM KAMOKU_TAX", "0|0"},
        {"SELECT DISTINCT SIWAKECOUNT FROM SISETUMST", "0"},
        {"SELECT GEN_ID(SIWAKE_REC_GEN, 0), GEN_ID(SIWAKE01_GEN, 0), GEN_ID(SIWAKE99_GEN, 0), "
         "GEN_ID(KSSISAN_GEN, 0) FROM RDB$DATABASE",
         "0|0|0|0"},
        {"SELECT ATEXT FROM ACCREG WHERE ACODE IN ('合算データ区分', '合算データ数') ORDER BY ACODE", "10\n0"},
    };
    for (const auto& t : cleared)
        EXPECT_EQ(rowsOf(child, QString::fromUtf8(t.query)).join(QLatin1Char('\n')), QString::fromUtf8(t.expected))
            << t.query;
    // The parent is untouched.
    EXPECT_EQ(rowsOf(parent, QStringLiteral("SELECT COUNT(*) FROM SIWAKE")), QStringList{QStringLiteral("2")});
}

TEST_F(GassanChildTest, ChildFolderNumbers)
{
    makeParent(Variant::General);
    // "abc" is not a number and is ignored, so the next child takes 006, one past the highest
    // numbered folder.
    mkdirs({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"),
            QStringLiteral("005"), QStringLiteral("abc")});
    TGassanDataCtl& c = prepared();
    ASSERT_TRUE(c.AddChildData(QString()));
    EXPECT_TRUE(QFileInfo::exists(dataFile(parent + QStringLiteral("/006"))));
    // The highest existing child goes first.
    ASSERT_TRUE(c.DeleteChildData(QString()));
    // The deleted child's folder goes even though 001 to 005 are unregistered, and its row goes
    // too.
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/006")));
    EXPECT_TRUE(childRows().isEmpty());

    // With 999 taken, the next number would need four digits, and AddChildData throws instead of
    // returning false.
    mkdirs({QStringLiteral("999")});
    try {
        c.AddChildData(QString());
        FAIL() << "a thousandth child was made";
    } catch (const EConvertInfo& e) {
        EXPECT_EQ(e.text(), QStringLiteral(u"作成できるフォルダ名は[999]までです。"));
    }
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/1000")));
    EXPECT_TRUE(childRows().isEmpty());
}

TEST_F(GassanChildTest, WithBranchesAChildNeedsItsBranchCode)
{
    makeParent(Variant::Branches, 2, 0);
    TGassanDataCtl& c = prepared();
    ASSERT_EQ(c.GassanChildMaster().size(), 2u);
    EXPECT_EQ(c.GassanChildMaster()[1].SCODE, QStringLiteral("02"));
    EXPECT_EQ(c.GassanChildMaster()[1].DataPath, parent + QStringLiteral("/02"));
    // When the parent has branches, an empty folder name is refused; a child must name its branch
    // code.
    EXPECT_FALSE(c.AddChildData(QString()));
    ASSERT_TRUE(c.AddChildData(QStringLiteral("02")));
    EXPECT_TRUE(QFileInfo::exists(dataFile(parent + QStringLiteral("/02"))));
    // The copy keeps every branch; only the medical variant trims its facilities.
    EXPECT_EQ(rowsOf(parent + QStringLiteral("/02"), QStringLiteral("SELECT COUNT(*) FROM SISETUMST")),
              QStringList{QStringLiteral("3")});
}

TEST_F(GassanChildTest, AMedicalChildKeepsOnlyItsFacility)
{
    makeParent(Variant::Medical, 2, 0);
    TGassanDataCtl& c = prepared();
    // Each branch code becomes the folder name of its own child.
    ASSERT_TRUE(c.AddChildData(QStringLiteral("01")));
    ASSERT_TRUE(c.AddChildData(QStringLiteral("00")));
    const QString c01 = parent + QStringLiteral("/01"), c00 = parent + QStringLiteral("/00");
    // Each child keeps the blank branch row next to its own branch.
    EXPECT_EQ(rowsOf(c01, QStringLiteral("SELECT SCODE FROM SISETUMST ORDER BY SCODE")),
              (QStringList{QStringLiteral(" "), QStringLiteral("01")}));
    EXPECT_EQ(rowsOf(c00, QStringLiteral("SELECT SCODE FROM SISETUMST ORDER BY SCODE")),
              (QStringList{QStringLiteral(" "), QStringLiteral("00")}));
    // Only "00" loses the rows of branch " " that no other branch holds.
    const QString onlyBlank =
        QStringLiteral("SELECT COUNT(*) FROM KAMOKU_SZ WHERE SCODE=' ' AND KCODE='K400' AND BCODE=' '");
    EXPECT_EQ(rowsOf(c01, onlyBlank), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rowsOf(c00, onlyBlank), QStringList{QStringLiteral("0")});
    // The medical folder "00" is found again as a child.
    TGassanDataCtl& again = prepared();
    // Both 01 and 00 are registered children of the re-prepared controller.
    ASSERT_EQ(again.GassanChildData().size(), 2u);
}

TEST_F(GassanChildTest, KindAndCountInTheSettingsStore)
{
    makeParent(Variant::General, 1, 0);
    const struct {
        int kind, count;
        const char* stored;
    } cases[] = {{1, 4, "1|4"}, {2, 7, "2|7"}, {10, 5, "10|0"}, {0, 3, "0|0"}};
    for (const auto& t : cases) {
        // A fresh controller each time, so each case starts from the settings the previous case
        // stored.
        TGassanDataCtl& c = prepared();
        c.SetGassanDataKbn(static_cast<std::uint8_t>(t.kind), t.count);
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
        EXPECT_EQ(rowsOf(parent, QStringLiteral(u"SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE IN "
                                                u"('合算データ区分', '合算データ数') ORDER BY ACODE"))
                      .join(QLatin1Char('|')),
                  QString::fromLatin1(t.stored));
    }
}

TEST_F(GassanChildTest, ReCreatingTheChildrenByCount)
{
    makeParent(Variant::General, 1, 3);
    TGassanDataCtl& c = prepared();
    EXPECT_EQ(c.GassanChildMaster().size(), 3u);
    // Even with this result, all three children exist afterwards, as the next lines check.
    EXPECT_FALSE(c.ChildDataSaisakusei());
    EXPECT_EQ(c.GassanChildData().size(), 3u);
    for (const char* n : {"001", "002", "003"})
        EXPECT_TRUE(QFileInfo::exists(dataFile(parent + QLatin1Char('/') + QLatin1String(n)))) << n;
    EXPECT_EQ(childRows().size(), 3);
    // Fewer expected: the highest go.
    ctl.reset();
    makeDataSet(dir.file(QStringLiteral("tmp")), Variant::General, 1, 1);
    ctl = std::make_unique<TGassanDataCtl>();
    ctl->SetParentAccDataPath(parent);
    ctl->SetPrepare(true);
    // The stored count is what the preparation expects.
    ctl->SetGassanDataKbn(1, 1);
    // Preparing again after storing count 1 makes the expected children shrink to one.
    ctl->SetPrepare(true);
    EXPECT_EQ(ctl->GassanChildMaster().size(), 1u);
    // Re-creating against one expected child keeps 001 and removes 002 and 003 with their rows.
    ctl->ChildDataSaisakusei();
    EXPECT_TRUE(QFileInfo::exists(parent + QStringLiteral("/001")));
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/002")));
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/003")));
    EXPECT_EQ(childRows().size(), 1);
    // Deleting them all.
    ctl->ChildDataZenSakujyo();
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/001")));
    EXPECT_TRUE(childRows().isEmpty());
}

TEST_F(GassanChildTest, ReCreatingTheChildrenByBranch)
{
    makeParent(Variant::Branches, 2, 2);
    mkdirs({QStringLiteral("07")});
    TGassanDataCtl& c = prepared();
    EXPECT_EQ(c.GassanChildData().size(), 1u); // the folder "07", not expected
    // Makes the expected 01 and 02 and removes the unexpected 07.
    c.ChildDataSaisakusei();
    EXPECT_TRUE(QFileInfo::exists(dataFile(parent + QStringLiteral("/01"))));
    EXPECT_TRUE(QFileInfo::exists(dataFile(parent + QStringLiteral("/02"))));
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/07")));
    TDataListArray rows;
    ASSERT_TRUE(c.GetChildDataList(parent, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].DataPath, parent + QStringLiteral("/01"));
    EXPECT_EQ(rows[0].LocalPath, parent + QStringLiteral("/01"));
    // Each listed child carries consolidation kind 10.
    EXPECT_EQ(rows[1].GassanDataKbn, 10);
}

TEST_F(GassanChildTest, AChildThatCannotBeInitialisedIsRemoved)
{
    makeParent(Variant::General, 1, 0);
    TGassanDataCtl& c = prepared();
    // A generator the clearing resets is missing: the clearing fails half way.
    fb::Database db;
    db.setDatabaseName(dataFile(parent));
    db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
    db.connect();
    db.executeImmediate(QStringLiteral("DROP GENERATOR SIWAKE50_GEN"));
    db.disconnect();
    // The failed clearing must take away the half-made child folder, leave no row or registered
    // child, close the connection and report the failure.
    EXPECT_FALSE(c.AddChildData(QString()));
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/001")));
    EXPECT_TRUE(childRows().isEmpty());
    EXPECT_TRUE(c.GassanChildData().empty());
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().last().contains(QStringLiteral(u"分散入力用データの初期化に失敗しました。")));
}

TEST_F(GassanChildTest, TheParentIsReleasedBeforeItIsCopied)
{
    makeParent(Variant::General, 1, 0);
    TGassanDataCtl& c = prepared();
    // Holds the parent open before the add, so AddChildData has to close the connection before it
    // copies the file.
    ASSERT_TRUE(DM->fnAccDatConnected(QString(), parent, false));
    ASSERT_TRUE(c.AddChildData(QString()));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    // The child has the parent's two KAMOKUMST rows, so the copy was made after the connection was
    // released.
    EXPECT_EQ(rowsOf(parent + QStringLiteral("/001"), QStringLiteral("SELECT COUNT(*) FROM KAMOKUMST")),
              QStringList{QStringLiteral("2")});
}

TEST_F(GassanChildTest, NothingIsPreparedUnderAServerConnection)
{
    makeParent(Variant::General, 1, 2);
    AppConType = bratCS;
    ctl = std::make_unique<TGassanDataCtl>();
    ctl->SetParentAccDataPath(parent);
    // Under bratCS, preparation finds no expected children.
    ctl->SetPrepare(true);
    EXPECT_TRUE(ctl->GassanChildMaster().empty());
    TDataListArray rows(1);
    // A valid parent path under bratCS still succeeds but empties the one-element list.
    EXPECT_TRUE(ctl->GetChildDataList(parent, rows));
    EXPECT_TRUE(rows.empty());
    // A blank path fails.
    EXPECT_FALSE(ctl->GetChildDataList(QStringLiteral("  "), rows));
}

// A plain file standing where the child's folder goes: no child is made, the operator is
// told, the file stays as it was, no row is written and the stored count is not raised.
TEST_F(GassanChildTest, AFolderThatCannotBeMadeLeavesNoChildBehind)
{
    const struct {
        const char* what;
        Variant variant;
        const char* folder; // the folder name asked for ("" = the next free number)
        const char* inTheWay;
    } cases[] = {
        {"numbered", Variant::General, "", "001"},
        {"by branch", Variant::Branches, "02", "02"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // Each case starts over: the parent folder, the child rows and the parent's REC 3 list row
        // go, so makeParent can build the parent again.
        QDir(parent).removeRecursively();
        execDef(QStringLiteral("DELETE FROM CHILD_DATALIST"));
        execDef(QStringLiteral("DELETE FROM DATALIST WHERE REC = 3"));
        makeParent(t.variant, 1, 0);
        const QString blocker = parent + QLatin1Char('/') + QLatin1String(t.inTheWay);
        // A plain file under the child's folder name keeps the folder from being made.
        testkit::writeBytes(blocker, QByteArray("not a folder"));
        const QStringList countBefore =
            rowsOf(parent, QStringLiteral(u"SELECT ATEXT FROM ACCREG WHERE ACODE = '合算データ数'"));
        TGassanDataCtl& c = prepared();
        // Clears earlier messages so that exactly one message, from the failed add, is counted.
        messages.clear();
        EXPECT_FALSE(c.AddChildData(QString::fromLatin1(t.folder)));
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"分散データの作成に失敗しました。")))
            << messages.texts()[0].toStdString();
        EXPECT_TRUE(messages.texts()[0].contains(blocker)) << messages.texts()[0].toStdString();
        EXPECT_TRUE(QFileInfo(blocker).isFile());
        EXPECT_EQ(testkit::readBytes(blocker), QByteArray("not a folder"));
        // No subfolder at all remains under the parent.
        EXPECT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        EXPECT_TRUE(childRows().isEmpty());
        EXPECT_TRUE(c.GassanChildData().empty());
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
        EXPECT_EQ(rowsOf(parent, QStringLiteral(u"SELECT ATEXT FROM ACCREG WHERE ACODE = '合算データ数'")),
                  countBefore);
        // Drops the controller before the next case deletes its parent folder.
        ctl.reset();
    }
}

TEST_F(GassanChildTest, AFailedCopyLeavesNoChildBehind)
{
    makeParent(Variant::General, 1, 0);
    TGassanDataCtl& c = prepared();
    // Moves the parent's data file away, so the copy has no source.
    ASSERT_TRUE(QFile::rename(dataFile(parent), parent + QStringLiteral("/elsewhere.fdb")));
    EXPECT_FALSE(c.AddChildData(QString()));
    // No child folder remains after the failed copy.
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/001")));
    EXPECT_TRUE(childRows().isEmpty());
    EXPECT_TRUE(c.GassanChildData().empty());
}

} // namespace
