// What a paste leaves in its target once the copy put the source's data set there, on real
// embedded data sets: the data set and its ini take the source's list name and flags (the
// local list), or the ini alone takes the source's summary (a server's shared area); a
// pasted data set that cannot be read gets nothing written.
#include "DataListFixture.h"

#include "datasets/operations/DataPasteCompletion.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kGassanKbn =
    QStringLiteral(u"SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='合算データ区分'");
const QString kAccDef1 = QStringLiteral("SELECT ENTTEXT, DATALOCK, READ_ONLY, CLOUD_LINE, SHOUGOU FROM ACCDEF1");

// The copy source's list entry as the copy step took it.
TDataListRec sourceEntry(std::uint8_t AKind)
{
    TDataListRec e;
    e.DataListName = QStringLiteral(u"青葉商事～コピー");
    e.Shougou = QStringLiteral(u"株式会社青葉商事");
    e.DataCode = QStringLiteral("A001");
    e.UpdateLock = 1;
    e.ReadOnly = 1;
    e.GassanDataKbn = AKind;
    return e;
}

struct PasteCase {
    const char* name;
    std::uint8_t sourceKind;
    TPasteTargetKinds target;
    // The consolidation kind the copied data set carried, and the one it holds after.
    QString kindBefore, kindAfter;
};

class DataPasteCompletionTest : public DataListFixture, public ::testing::WithParamInterface<PasteCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        target = SystemDef.IBPATHDEF + QStringLiteral("/0002");
    }

    // The target's folder as the copy left it: the source's data set, cloud-shared on line 2,
    // of consolidation kind AKind.
    void copiedDataSet(const QString& AKind)
    {
        QDir().mkpath(target);
        const QString file = target + QStringLiteral("/vsacc2.fdb");
        testkit::copySchemaDatabase(file, dbschema::DatabaseKind::DataSet);
        fb::Database db;
        db.setDatabaseName(file);
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("DELETE FROM ACCVERSION"));
        db.executeImmediate(QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 17, 0, 0)"));
        db.executeImmediate(QStringLiteral(
            u"INSERT INTO ACCDEF1 (REC, ENTTEXT, SHOUGOU, SCODE1, DATALOCK, READ_ONLY, CLOUD_LINE, KISHU, KIMATU) "
            u"VALUES (1, '青葉商事', '株式会社青葉商事', 'A001', 0, 0, 2, '2024-04-01', '2025-03-31')"));
        db.executeImmediate(
            QStringLiteral(u"INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '合算データ区分', "
                           u"'整数', '%1')")
                .arg(AKind));
        db.disconnect();
    }

    QStringList stored(const QString& AQuery) const
    {
        return testkit::queryRows(target + QStringLiteral("/vsacc2.fdb"), AQuery);
    }

    TDataInfomationRec ini() const
    {
        TDataInfomation info;
        info.AppType = bratSA;
        TDataInfomationRec r;
        TDataInfomation::InitRecord(r);
        info.ReadIniFile(target, r);
        return r;
    }

    QString target;
};

TEST_P(DataPasteCompletionTest, TheLocalDataSetAndItsIniKeepTheSourcesNameAndFlags)
{
    const PasteCase& c = GetParam();
    copiedDataSet(c.kindBefore);
    TDataSetPasteCompletion completion;
    const std::optional<TDataInfomationRec> pasted = completion.Complete(target, sourceEntry(c.sourceKind), c.target);

    ASSERT_TRUE(pasted) << c.name;
    EXPECT_EQ(pasted->DataListName, QStringLiteral(u"青葉商事～コピー")) << c.name;
    EXPECT_EQ(pasted->Shougou, QStringLiteral(u"株式会社青葉商事")) << c.name;
    EXPECT_EQ(pasted->UpdateLock, 1) << c.name;
    EXPECT_EQ(pasted->ReadOnly, 1) << c.name;
    EXPECT_EQ(QString::number(pasted->GassanDataKbn), c.kindAfter) << c.name;
    // In the data set: the name and both flags; the cloud-share line gone.
    EXPECT_EQ(stored(kAccDef1), QStringList{QStringLiteral(u"青葉商事～コピー|1|1|0|株式会社青葉商事")}) << c.name;
    EXPECT_EQ(stored(kGassanKbn), QStringList{c.kindAfter}) << c.name;
    // In its ini's summary (which holds no flags): the name, with the data set's company.
    const TDataInfomationRec written = ini();
    EXPECT_EQ(written.DataListName, QStringLiteral(u"青葉商事～コピー")) << c.name;
    EXPECT_EQ(written.Shougou, QStringLiteral(u"株式会社青葉商事")) << c.name;
    EXPECT_EQ(QString::number(written.GassanDataKbn), c.kindAfter) << c.name;
    EXPECT_FALSE(DM->IBDatabaseDAT.connected()) << c.name;
    EXPECT_TRUE(messages.messages().empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataPasteCompletionTest,
    ::testing::Values(
        PasteCase{"a plain data set over a plain one", 0, {0, false}, QStringLiteral("0"), QStringLiteral("0")},
        PasteCase{"a child's data set over a plain one: made plain",
                  10,
                  {0, false},
                  QStringLiteral("10"),
                  QStringLiteral("0")},
        PasteCase{"a plain data set into a child's row: made a child",
                  0,
                  {10, true},
                  QStringLiteral("0"),
                  QStringLiteral("10")}),
    [](const ::testing::TestParamInfo<PasteCase>& param) { return std::to_string(param.index); });

// A pasted data set that cannot be read is not written into, nor is its ini: the list
// shows it damaged.
TEST_F(DataPasteCompletionTest, APastedDataSetThatCannotBeReadGetsNothingWritten)
{
    QDir().mkpath(target);
    testkit::writeBytes(target + QStringLiteral("/vsacc2.fdb"), QByteArray(64 * 1024, 'x'));
    const QString iniFile = fnDataIniFileName(target);
    testkit::writeBytes(iniFile, QByteArray("[DATAINFO]\r\nDATALISTNAME=before\r\n"));
    TDataSetPasteCompletion completion;
    EXPECT_FALSE(completion.Complete(target, sourceEntry(0), {0, false}));
    QFile f(iniFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[DATAINFO]\r\nDATALISTNAME=before\r\n"));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

// A consolidation kind that cannot be written is reported, and the data set is not left
// connected (and so held) after the failure.
TEST_F(DataPasteCompletionTest, AKindThatCannotBeWrittenLeavesTheDataSetDisconnected)
{
    copiedDataSet(QStringLiteral("10"));
    {
        fb::Database db;
        db.setDatabaseName(target + QStringLiteral("/vsacc2.fdb"));
        db.params() = testkit::sysdbaParams();
        db.connect();
        db.executeImmediate(QStringLiteral("CREATE EXCEPTION SETTINGS_LOCKED 'the settings are locked'"));
        db.executeImmediate(QStringLiteral("CREATE TRIGGER ACCREG_LOCKED FOR ACCREG BEFORE INSERT OR UPDATE AS "
                                           "BEGIN EXCEPTION SETTINGS_LOCKED; END"));
        db.disconnect();
    }
    fnFixArrivedGassanKbn(target, 10, {0, false});
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(stored(kGassanKbn), QStringList{QStringLiteral("10")}) << "nothing written";
    EXPECT_FALSE(messages.messages().empty()) << "the failure is reported";
}

// A server's shared area: its data set is not opened, its ini alone takes the source's
// summary and is no longer marked as a taken shared copy.
TEST_F(DataPasteCompletionTest, ASharedAreasIniAloneTakesTheSourcesSummary)
{
    copiedDataSet(QStringLiteral("0"));
    {
        TDataInfomation info;
        info.AppType = bratSA;
        info.WriteIniFileKyoyuDataStatus(target, brksExec);
    }
    const QStringList before = stored(kAccDef1);
    TSharedAreaPasteCompletion completion;
    const std::optional<TDataInfomationRec> pasted = completion.Complete(target, sourceEntry(2), {0, false});

    ASSERT_TRUE(pasted);
    // The list row is made from the summary given back, flags included; the ini holds the
    // summary without the flags.
    EXPECT_EQ(pasted->UpdateLock, 1);
    EXPECT_EQ(pasted->ReadOnly, 1);
    const TDataInfomationRec written = ini();
    for (const TDataInfomationRec* r : {&*pasted, &written}) {
        EXPECT_EQ(r->DataListName, QStringLiteral(u"青葉商事～コピー"));
        EXPECT_EQ(r->Shougou, QStringLiteral(u"株式会社青葉商事"));
        EXPECT_EQ(r->Code, QStringLiteral("A001"));
        EXPECT_EQ(r->GassanDataKbn, 2);
    }
    EXPECT_EQ(written.KyoyuStatus, brksNone);
    EXPECT_EQ(stored(kAccDef1), before) << "the data set itself is not opened";
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

} // namespace
