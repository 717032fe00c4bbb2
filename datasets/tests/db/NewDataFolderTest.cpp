// The target folder of a migration or a new data set: made and marked before it, and after a
// failure or a cancelled creation put back as it was found, the operator's own files kept.
#include "DataListFixture.h"

#include "datasets/operations/NewDataFolder.h"

#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

struct TargetCase {
    const char* name;
    bool folderThere;
    std::optional<QByteArray> iniBefore;
};

class NewDataFolderTest : public DataListFixture, public ::testing::WithParamInterface<TargetCase> {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        AppConType = bratSA;
        target = dir.file(QStringLiteral("area/0001"));
        QDir().mkpath(dir.file(QStringLiteral("area")));
    }

    QString target;
};

// The folder prepared, checked, and taken out again by ATakeOut.
void prepareAndTakeOut(const TargetCase& c, const QString& target,
                       const std::function<void(const QString&, const TMigrationTarget&)>& ATakeOut)
{
    const QString ini = fnDataIniFileName(target);
    const QString memo = target + QStringLiteral("/memo.txt");
    if (c.folderThere) {
        QDir().mkpath(target);
        testkit::writeBytes(memo, QByteArray("the operator's note"));
    }
    if (c.iniBefore)
        testkit::writeBytes(ini, *c.iniBefore);

    TDataInfomation info;
    TDataInfomationRec written;
    const TMigrationTarget made = fnPrepareMigrationTarget(target, info, written);

    EXPECT_EQ(made.FolderMade, !c.folderThere);
    EXPECT_EQ(made.IniBefore, c.iniBefore);
    ASSERT_TRUE(QFileInfo(target).isDir());
    // The folder's ini says it is being made by this operator, from a fresh record.
    TDataInfomationRec marks;
    TDataInfomation::InitRecord(marks);
    info.ReadIniFile(target, marks);
    EXPECT_EQ(marks.Status, brdsInit);
    EXPECT_EQ(marks.OpCode, 10003);
    EXPECT_EQ(marks.OpName, QStringLiteral(u"山田"));
    EXPECT_EQ(marks.KyoyuStatus, brksNone);
    EXPECT_EQ(marks.UpdateLock, 0);
    EXPECT_EQ(marks.ReadOnly, 0);
    EXPECT_EQ(written.Status, brdsInit);
    EXPECT_TRUE(written.Shougou.isEmpty());

    ATakeOut(target, made);

    EXPECT_EQ(QFileInfo(target).isDir(), c.folderThere);
    EXPECT_EQ(QFileInfo::exists(ini), c.iniBefore.has_value());
    if (c.iniBefore) {
        EXPECT_EQ(testkit::readBytes(ini), *c.iniBefore);
    }
    if (c.folderThere) {
        EXPECT_EQ(testkit::readBytes(memo), QByteArray("the operator's note"));
    }
}

TEST_P(NewDataFolderTest, AFailureLeavesTheFolderAsTheMigrationFoundIt)
{
    prepareAndTakeOut(GetParam(), target, &fnRemoveMigrationTarget);
}

TEST_P(NewDataFolderTest, ACancelledCreationLeavesTheFolderAsItWasFound)
{
    prepareAndTakeOut(GetParam(), target, &fnUnmarkNewDataFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, NewDataFolderTest,
    ::testing::Values(TargetCase{"FolderMadeByTheMigration", false, std::nullopt},
                      TargetCase{"FolderWithoutIni", true, std::nullopt},
                      TargetCase{"FolderWithItsIni", true,
                                 QByteArray("[DATASTS]\r\nSTATUS=0\r\nOPCODE=20004\r\nSHARE_STATUS=1\r\n")}),
    [](const ::testing::TestParamInfo<TargetCase>& AInfo) { return std::string(AInfo.param.name); });

} // namespace
