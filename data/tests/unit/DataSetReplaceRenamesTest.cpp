// A data set put in the place of another on a file system that refuses to swap two folders
// (as network shares do): each rename of the replacement fails, or the program is killed at
// it, in turn. The target never pairs one data set's ini with another's data file, and the
// recovery (the next replacement, or the dialog's start) leaves one whole data set.
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "data/DataSetReplace.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The renames of the system, the swap refused; the k-th rename (from 1) fails with EIO, or
// ends the process at once as a kill would.
struct RefusingRenames {
    enum class Mode { Count, Fail, Kill };
    Mode mode = Mode::Count;
    int at = 0;
    int count = 0;

    TReplaceRenameFunc step()
    {
        return [this](const QString& AFrom, const QString& ATo, bool AExchange) {
            if (AExchange)
                return EINVAL;
            if (++count == at) {
                if (mode == Mode::Kill)
                    ::_exit(9);
                if (mode == Mode::Fail)
                    return EIO;
            }
            return std::rename(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0 ? 0
                                                                                                              : errno;
        };
    }
};

class DataSetReplaceRenamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetProductConstants();
        source = dir.file(QStringLiteral("areas/0001"));
        target = dir.file(QStringLiteral("areas/0002"));
        reset();
    }
    void TearDown() override { replaceDataSetRenames({}); }

    // The source and the target as they were before any paste.
    void reset() const
    {
        for (const QString& f : {source, target, fnReplaceWorkFolder(target)})
            QDir(f).removeRecursively();
        makeSet(source, "new");
        makeSet(source + QStringLiteral("/c1"), "new-child");
        makeSet(target, "old");
        makeSet(target + QStringLiteral("/c1"), "old-child");
        makeSet(target + QStringLiteral("/c2"), "old-child-2");
        testkit::writeBytes(target + QStringLiteral("/memo.txt"), "kept");
    }

    static void makeSet(const QString& folder, const QByteArray& name)
    {
        QDir().mkpath(folder);
        testkit::writeBytes(folder + QLatin1Char('/') + PrdDataFile, "data of " + name);
        testkit::writeBytes(fnDataIniFileName(folder), "ini of " + name);
    }
    // The data set a folder's data file and ini belong to ("" for a file that is not there).
    static QByteArray dataOf(const QString& folder)
    {
        const QString f = folder + QLatin1Char('/') + PrdDataFile;
        return QFileInfo::exists(f) ? testkit::readBytes(f).mid(8) : QByteArray();
    }
    static QByteArray iniOf(const QString& folder)
    {
        const QString f = fnDataIniFileName(folder);
        return QFileInfo::exists(f) ? testkit::readBytes(f).mid(7) : QByteArray();
    }
    // The target's whole state: "old" or "new" when it is one whole data set.
    QString wholeSet() const
    {
        const QByteArray data = dataOf(target);
        if (iniOf(target) != data)
            return QStringLiteral("torn: data of %1, ini of %2").arg(QString(data), QString(iniOf(target)));
        const bool isNew = data == "new" && dataOf(target + QStringLiteral("/c1")) == "new-child" &&
                           !QFileInfo::exists(target + QStringLiteral("/c2"));
        const bool isOld = data == "old" && dataOf(target + QStringLiteral("/c1")) == "old-child" &&
                           iniOf(target + QStringLiteral("/c1")) == "old-child" &&
                           dataOf(target + QStringLiteral("/c2")) == "old-child-2";
        return isNew ? QStringLiteral("new") : isOld ? QStringLiteral("old") : QStringLiteral("mixed children");
    }
    bool paste(QString& reason) const { return fnReplaceDataSet(source, target, {}, reason); }

    testkit::TempDir dir;
    QString source, target;
};

TEST_F(DataSetReplaceRenamesTest, EveryRenameFailedOrKilledLeavesOneWholeDataSet)
{
    RefusingRenames counting;
    replaceDataSetRenames(counting.step());
    QString reason;
    ASSERT_TRUE(paste(reason)) << reason.toStdString();
    ASSERT_EQ(wholeSet(), QStringLiteral("new"));
    const int renames = counting.count;
    ASSERT_GE(renames, 4);

    for (int k = 1; k <= renames; ++k) {
        SCOPED_TRACE("rename " + std::to_string(k) + " of " + std::to_string(renames));
        // Failed: the target keeps its former data set as it was, and nothing is left over.
        reset();
        RefusingRenames failing{RefusingRenames::Mode::Fail, k};
        replaceDataSetRenames(failing.step());
        EXPECT_FALSE(paste(reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(wholeSet(), QStringLiteral("old"));
        EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));

        // Killed: the target's data file is there, and an ini beside it is its own.
        for (const bool recoverByPaste : {false, true}) {
            reset();
            RefusingRenames killing{RefusingRenames::Mode::Kill, k};
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                replaceDataSetRenames(killing.step());
                QString r;
                ::_exit(fnReplaceDataSet(source, target, {}, r) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the kill did not land";
            EXPECT_FALSE(dataOf(target).isEmpty()) << "no data file in the target";
            if (!iniOf(target).isEmpty()) {
                EXPECT_EQ(iniOf(target), dataOf(target)) << "one data set's ini beside another's data file";
            }
            replaceDataSetRenames({});
            if (recoverByPaste) {
                // The next paste makes the target whole and completes.
                EXPECT_TRUE(paste(reason)) << reason.toStdString();
                EXPECT_EQ(wholeSet(), QStringLiteral("new"));
            } else {
                // The dialog's recovery: one whole data set, the old one or the new one.
                fnRecoverReplaceWork(target);
                const QString whole = wholeSet();
                EXPECT_TRUE(whole == QStringLiteral("old") || whole == QStringLiteral("new")) << whole.toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
            EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/memo.txt")), QByteArray("kept"));
            EXPECT_EQ(dataOf(source), QByteArray("new"));
        }
    }
}

} // namespace
