// The children of a consolidated entry on a real system database and real folders: removed
// with only the folders the data sets made, and handed on to the entry a paste wrote over.
#include "DataListFixture.h"

#include "datasets/lists/DataListParts.h"
#include "datasets/operations/ChildDataSets.h"

#include <QFileInfo>

namespace {

// Each test lays out parent and child folders under the fixture's temporary tree and lists
// children through ctl, so both the CHILD_DATALIST rows and the folders on disk can be checked
// after the call under test.
class ChildDataSetsTest : public DataListFixture {
protected:
    void SetUp() override
    {
        DataListFixture::SetUp();
        // Every test runs with the stand-alone connection kind, set after the base SetUp has run.
        AppConType = bratSA;
    }

    // A folder under the test's tree, with the data file when AData.
    QString folder(const QString& APath, bool AData)
    {
        const QString path = dir.file(APath);
        // mkpath makes every missing level, so "0003/001" also creates 0003 when it is not there
        // yet.
        QDir().mkpath(path);
        // A folder made without the data file stands for one whose data set is gone, as child 003
        // in the first test.
        if (AData)
            testkit::writeBytes(path + QLatin1Char('/') + PrdDataFile, "data");
        return path;
    }

    TDataListRec childEntry(int ARec, int ARowNo, const QString& APath)
    {
        TDataListRec row;
        // The record starts from what InitDataListRecord fills in for the path; only the parent's
        // Rec, the row number and the kind 10 are set on top.
        ctl.InitDataListRecord(row, APath);
        row.Rec = ARec;
        row.RowNo = ARowNo;
        row.GassanDataKbn = 10;
        return row;
    }

    // A parent entry of kind AKind in APath with the listed children ANames, each written
    // into the child list.
    TDataSentakuRec parentEntry(int ARec, int AKind, const QString& APath, const QStringList& ANames)
    {
        TDataSentakuRec set;
        ctl.InitDataListRecord(set.Data, APath);
        set.Data.Rec = ARec;
        set.Data.GassanDataKbn = static_cast<std::uint8_t>(AKind);
        int rowNo = 0;
        for (const QString& name : ANames) {
            // rowNo is raised before use, so children are numbered from 1 in list order: names
            // {"001","003"} give row 1 at APath/001 and row 2 at APath/003.
            set.ChildData.push_back(childEntry(ARec, ++rowNo, APath + QLatin1Char('/') + name));
            // Each child is also written to CHILD_DATALIST, so the list in memory and the table
            // start out equal; a failed write fails the test here rather than later.
            EXPECT_TRUE(ctl.UpdateDataListChildRecord(set.ChildData.back(), 0, true));
        }
        set.ChildDataCnt = static_cast<int>(set.ChildData.size());
        return set;
    }

    QStringList childRows(int ARec)
    {
        return rowsDef(
            QStringLiteral("SELECT ROWNO, PASNAME FROM CHILD_DATALIST WHERE REC = %1 ORDER BY ROWNO").arg(ARec));
    }

    TDataSentakuListCtl ctl;
};

TEST_F(ChildDataSetsTest, RemovingChildrenTakesOnlyWhatTheDataSetsMade)
{
    const QString parent = folder(QStringLiteral("0003"), true);
    folder(QStringLiteral("0003/001"), true);  // a listed child
    folder(QStringLiteral("0003/002"), true);  // a child the list lost
    folder(QStringLiteral("0003/003"), false); // a listed child whose data set is gone
    const QString notes = folder(QStringLiteral("0003/notes"), false);
    testkit::writeBytes(notes + QStringLiteral("/memo.txt"), "the operator's own");
    // Record 3 lists only 001 and 003, so 002 exists on disk but not in the list; record 4 is a
    // second kind-1 parent whose listed child must survive.
    TDataSentakuRec set = parentEntry(3, 1, parent, {QStringLiteral("001"), QStringLiteral("003")});
    const TDataSentakuRec other = parentEntry(4, 1, folder(QStringLiteral("0004"), true), {QStringLiteral("001")});

    fnRemoveChildDataSets(ctl, set);

    EXPECT_EQ(set.ChildDataCnt, 0);
    EXPECT_TRUE(set.ChildData.empty());
    EXPECT_TRUE(childRows(3).isEmpty());
    EXPECT_EQ(childRows(4).size(), 1) << "another data set's children stay listed";
    // All three go: the unlisted 002 that holds data and the listed 003 that holds none, while the
    // notes folder, neither listed nor holding data, keeps the operator's memo.
    for (const char* gone : {"001", "002", "003"})
        EXPECT_FALSE(QFileInfo::exists(parent + QLatin1Char('/') + QLatin1String(gone))) << gone;
    EXPECT_TRUE(QFileInfo::exists(notes + QStringLiteral("/memo.txt")));
    EXPECT_TRUE(dlparts::holdsDataSet(parent)) << "the parent's own data set stays";
}

TEST_F(ChildDataSetsTest, AnEntryOfAnotherKindLosesItsChildrenOnlyInMemory)
{
    const QString parent = folder(QStringLiteral("0005"), true);
    folder(QStringLiteral("0005/001"), true);
    TDataSentakuRec set = parentEntry(5, 0, parent, {QStringLiteral("001")});
    // Both functions go through the same checks; for kind 0 neither touches the table row or the
    // child folder, only the list in memory.
    for (const auto& remove : {&fnRemoveChildDataSets, &fnForgetChildDataSets}) {
        // The list is refilled each round because the first function leaves it empty.
        set.ChildData = {childEntry(5, 1, parent + QStringLiteral("/001"))};
        set.ChildDataCnt = 1;
        remove(ctl, set);
        EXPECT_EQ(set.ChildDataCnt, 0);
        EXPECT_TRUE(set.ChildData.empty());
        EXPECT_EQ(childRows(5).size(), 1);
        EXPECT_TRUE(dlparts::holdsDataSet(parent + QStringLiteral("/001")));
    }
}

TEST_F(ChildDataSetsTest, ForgettingChildrenKeepsTheirFolders)
{
    const QString parent = folder(QStringLiteral("0006"), true);
    folder(QStringLiteral("0006/001"), true);
    // Kind 2 with forgetting: the table rows go, but the child's folder and its data set stay,
    // unlike a removal.
    TDataSentakuRec set = parentEntry(6, 2, parent, {QStringLiteral("001")});
    fnForgetChildDataSets(ctl, set);
    EXPECT_TRUE(set.ChildData.empty());
    EXPECT_TRUE(childRows(6).isEmpty());
    EXPECT_TRUE(dlparts::holdsDataSet(parent + QStringLiteral("/001")));
}

TEST_F(ChildDataSetsTest, APastedOverEntryTakesTheSourcesChildrenIntoItsOwnFolder)
{
    const QString source = dir.file(QStringLiteral("0007"));
    const QString target = dir.file(QStringLiteral("0008"));
    const TDataSentakuRec from = parentEntry(7, 1, source, {QStringLiteral("001"), QStringLiteral("002")});
    struct Case {
        const char* name;
        int targetKind;
        bool withSource;
        QStringList rows;
        int children;
    };
    const QString t = target + QLatin1Char('/');
    // A kind-1 target takes the source's two children with their paths moved under 0008; a kind-0
    // target ends with none; without a source the target's old child stays in memory while no rows
    // are listed.
    for (const Case& c :
         {Case{"consolidated",
               1,
               true,
               {QStringLiteral("1|") + t + QStringLiteral("001"), QStringLiteral("2|") + t + QStringLiteral("002")},
               2},
          Case{"plain", 0, true, {}, 0}, Case{"no source listed", 2, false, {}, 1}}) {
        // Each case starts with no listed rows for record 8, so the rows compared come only from
        // this case's call.
        execDef(QStringLiteral("DELETE FROM CHILD_DATALIST WHERE REC = 8"));
        TDataSentakuRec to;
        ctl.InitDataListRecord(to.Data, target);
        to.Data.Rec = 8;
        to.Data.GassanDataKbn = static_cast<std::uint8_t>(c.targetKind);
        to.ChildData = {childEntry(8, 1, t + QStringLiteral("old"))};
        to.ChildDataCnt = 1;
        fnHandOnChildDataSets(ctl, to, c.withSource ? &from : nullptr);
        EXPECT_EQ(childRows(8), c.rows) << c.name;
        EXPECT_EQ(to.ChildDataCnt, c.children) << c.name;
        ASSERT_EQ(static_cast<int>(to.ChildData.size()), c.children) << c.name;
        // The handed-on children carry the target's Rec 8, and the second child's path now lies
        // under the target folder.
        if (c.withSource && c.children > 0) {
            EXPECT_EQ(to.ChildData[0].Rec, 8);
            EXPECT_EQ(to.ChildData[1].DataPath, t + QStringLiteral("002"));
        }
    }
    EXPECT_EQ(childRows(7).size(), 2) << "the source keeps its children";
}

} // namespace
