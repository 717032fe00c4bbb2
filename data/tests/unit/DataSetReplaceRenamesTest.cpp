// A data set put in the place of another: each rename of the replacement fails, or two of
// them do, or the program is killed at it, in turn. The target never pairs one data set's
// ini with another's data file, the recovery (the next replacement, or the dialog's start)
// leaves one whole data set, and nothing of the operator's in the target folder is moved,
// removed or changed, whatever the target folder holds.
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "data/DataSetReplace.h"
#include "testkit/SmallDisk.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The renames of the system; the k-th (and m-th) rename (from 1) fails with EIO, or ends the
// process at once as a kill would.
struct FaultyRenames {
    enum class Mode { Count, Fail, Kill };
    Mode mode = Mode::Count;
    std::set<int> at;
    int count = 0;

    TReplaceRenameFunc step()
    {
        return [this](const QString& AFrom, const QString& ATo, bool) {
            if (at.count(++count) != 0) {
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

using Tree = QMap<QString, QByteArray>;

// Every file below a folder with its bytes, by its path relative to the folder.
Tree treeOf(const QString& AFolder)
{
    Tree tree;
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        tree.insert(QDir(AFolder).relativeFilePath(file), testkit::readBytes(file));
    }
    return tree;
}

class DataSetReplaceRenamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetProductConstants();
        source = dir.file(QStringLiteral("areas/0001"));
        target = dir.file(QStringLiteral("areas/0002"));
        options.SourceChildren = {QStringLiteral("c1")};
        options.TargetChildren = {QStringLiteral("c1"), QStringLiteral("t1")};
        reset();
    }
    void TearDown() override { replaceDataSetRenames({}); }

    // The source and the target as they were before any paste: a consolidated source with a
    // listed child c1 (and a folder of the operator's that holds a data file: not a child),
    // a consolidated target with listed children c1 and t1, and the operator's things.
    void reset() const
    {
        for (const QString& f : {source, target, fnReplaceWorkFolder(target)})
            QDir(f).removeRecursively();
        makeSet(source, "new");
        makeSet(source + QStringLiteral("/c1"), "new-child");
        makeSet(source + QStringLiteral("/extra"), "not-a-child");
        makeSet(target, "old");
        makeSet(target + QStringLiteral("/c1"), "old-child");
        makeSet(target + QStringLiteral("/t1"), "old-child-t1");
        for (auto it = operatorFiles().cbegin(); it != operatorFiles().cend(); ++it) {
            QDir().mkpath(QFileInfo(target + QLatin1Char('/') + it.key()).path());
            testkit::writeBytes(target + QLatin1Char('/') + it.key(), it.value());
        }
    }
    // What the operator keeps in the target folder: a note, an archive copy of a data file,
    // a folder of his own.
    static const Tree& operatorFiles()
    {
        static const Tree files{{QStringLiteral("memo.txt"), "kept"},
                                {QStringLiteral("vsacc2.fbk"), "backup"},
                                {QStringLiteral("archive2023/vsacc2.fdb"), "archive copy"},
                                {QStringLiteral("archive2023/README.txt"), "about the archive"},
                                {QStringLiteral("notes/mine.txt"), "mine"}};
        return files;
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
        const QString c1 = target + QStringLiteral("/c1");
        const QString t1 = target + QStringLiteral("/t1");
        const bool isNew = data == "new" && dataOf(c1) == "new-child" && iniOf(c1) == "new-child" &&
                           !QFileInfo::exists(t1) && !QFileInfo::exists(target + QStringLiteral("/extra"));
        const bool isOld = data == "old" && dataOf(c1) == "old-child" && iniOf(c1) == "old-child" &&
                           dataOf(t1) == "old-child-t1" && iniOf(t1) == "old-child-t1";
        return isNew ? QStringLiteral("new") : isOld ? QStringLiteral("old") : QStringLiteral("mixed children");
    }
    // Every file of the operator's in its place with its bytes.
    void operatorFilesKept() const
    {
        const Tree now = treeOf(target);
        for (auto it = operatorFiles().cbegin(); it != operatorFiles().cend(); ++it)
            EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
    }
    bool paste(QString& reason, bool* asItWas = nullptr) const
    {
        return fnReplaceDataSet(source, target, options, reason, asItWas);
    }

public:
    testkit::TempDir dir;
    QString source, target;
    TDataSetReplaceOptions options;
};

TEST_F(DataSetReplaceRenamesTest, APasteReplacesTheDataSetAndItsListedChildrenOnly)
{
    const Tree sourceBefore = treeOf(source);
    QString reason;
    ASSERT_TRUE(paste(reason)) << reason.toStdString();
    EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    EXPECT_EQ(wholeSet(), QStringLiteral("new"));
    operatorFilesKept();
    EXPECT_EQ(treeOf(source), sourceBefore);
    EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
}

TEST_F(DataSetReplaceRenamesTest, EveryRenameFailedOnceOrTwiceOrKilledLeavesOneWholeDataSetAndTheOperatorsFiles)
{
    FaultyRenames counting;
    replaceDataSetRenames(counting.step());
    QString reason;
    ASSERT_TRUE(paste(reason)) << reason.toStdString();
    ASSERT_EQ(wholeSet(), QStringLiteral("new"));
    const int renames = counting.count;
    ASSERT_GE(renames, 6);

    // The recovery the dialog's start runs, with the system's renames: one whole data set.
    const auto recoverWhole = [this](const std::vector<QString>& AAllowed) {
        replaceDataSetRenames({});
        QString why;
        const TReplaceRecovery r = fnRecoverReplaceWork(target, &why);
        EXPECT_NE(r, TReplaceRecovery::Kept) << why.toStdString();
        const QString whole = wholeSet();
        EXPECT_NE(std::find(AAllowed.begin(), AAllowed.end(), whole), AAllowed.end()) << whole.toStdString();
        EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
        operatorFilesKept();
    };

    for (int k = 1; k <= renames; ++k) {
        for (int m = k; m <= renames + 3; ++m) {
            SCOPED_TRACE("renames " + std::to_string(k) + " and " + std::to_string(m) + " of " +
                         std::to_string(renames) + " fail");
            reset();
            FaultyRenames failing{FaultyRenames::Mode::Fail, {k, m}};
            replaceDataSetRenames(failing.step());
            bool asItWas = true;
            const bool pasted = paste(reason, &asItWas);
            operatorFilesKept();
            if (pasted) {
                EXPECT_EQ(wholeSet(), QStringLiteral("new"));
            } else if (asItWas) {
                // Failed and said unchanged: the former data set as it was, nothing left over.
                EXPECT_FALSE(reason.isEmpty());
                EXPECT_EQ(wholeSet(), QStringLiteral("old"));
                EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
            } else {
                // Not whole, and the reason says where the files are.
                EXPECT_TRUE(reason.contains(fnReplaceWorkFolder(target).section(QLatin1Char('/'), -1)))
                    << reason.toStdString();
                EXPECT_TRUE(QFileInfo::exists(fnReplaceWorkFolder(target)));
            }
            if (!pasted)
                recoverWhole({QStringLiteral("old"), QStringLiteral("new")});
        }

        // Killed: the target's data file is there, and an ini beside it is its own.
        for (const bool recoverByPaste : {false, true}) {
            SCOPED_TRACE("killed at rename " + std::to_string(k));
            reset();
            FaultyRenames killing{FaultyRenames::Mode::Kill, {k}};
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                replaceDataSetRenames(killing.step());
                QString r;
                ::_exit(fnReplaceDataSet(source, target, options, r) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the kill did not land";
            EXPECT_FALSE(dataOf(target).isEmpty()) << "no data file in the target";
            if (!iniOf(target).isEmpty()) {
                EXPECT_EQ(iniOf(target), dataOf(target)) << "one data set's ini beside another's data file";
            }
            operatorFilesKept();
            if (recoverByPaste) {
                replaceDataSetRenames({});
                EXPECT_TRUE(paste(reason)) << reason.toStdString();
                EXPECT_EQ(wholeSet(), QStringLiteral("new"));
                EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
                operatorFilesKept();
            } else {
                recoverWhole({QStringLiteral("old"), QStringLiteral("new")});
            }
            EXPECT_EQ(dataOf(source), QByteArray("new"));
        }
    }
}

// A replacement another program is running holds its work folder: a paste into the same
// target is refused and leaves that work folder exactly as it found it.
TEST_F(DataSetReplaceRenamesTest, APasteRefusedByAnotherProgramsReplacementLeavesItsWorkFolderAlone)
{
    const QString work = fnReplaceWorkFolder(target);
    QDir().mkpath(work + QStringLiteral("/new"));
    testkit::writeBytes(work + QStringLiteral("/new/") + PrdDataFile, "the other program's copy");
    const Tree before = treeOf(work);
    const int held = ::open(QFile::encodeName(work).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    QString reason;
    bool asItWas = false;
    EXPECT_FALSE(paste(reason, &asItWas));
    EXPECT_TRUE(asItWas);
    EXPECT_TRUE(reason.contains(QStringLiteral(u"他のプログラムが貼り付け"))) << reason.toStdString();
    EXPECT_EQ(treeOf(work), before);
    EXPECT_EQ(wholeSet(), QStringLiteral("old"));
    ::close(held);
}

// A distributed child's paste (the data file alone) killed before its copy took the data
// file's name leaves that copy beside it: the recovery removes it, the data file stays.
TEST_F(DataSetReplaceRenamesTest, TheCopyAKilledChildPasteLeftIsRemovedByTheRecovery)
{
    const QString temp = target + QStringLiteral("/~") + PrdDataFile + QStringLiteral(".paste_");
    testkit::writeBytes(temp, "half a copy");
    fnRecoverReplaceWork(target);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(dataOf(target), QByteArray("old"));
    // A child paste runs as before.
    options = TDataSetReplaceOptions{};
    options.OnlyDataFile = true;
    QString reason;
    ASSERT_TRUE(paste(reason)) << reason.toStdString();
    EXPECT_EQ(dataOf(target), QByteArray("new"));
    EXPECT_EQ(iniOf(target), QByteArray("old")) << "the child keeps its ini";
    EXPECT_FALSE(QFileInfo::exists(temp));
}

// What the target folder holds decides whether the paste may go on; a refusal touches nothing.
TEST_F(DataSetReplaceRenamesTest, TargetLayouts)
{
    struct Case {
        const char* name;
        std::function<void(DataSetReplaceRenamesTest&)> arrange;
        bool pasted;
        const char* reasonHas;
    };
    const std::vector<Case> cases{
        {"a plain target keeps the operator's archive that holds a data file",
         [](DataSetReplaceRenamesTest& t) {
             t.options.TargetChildren.clear();
             t.options.SourceChildren.clear();
         },
         true, ""},
        {"the data place itself, which holds the source",
         [](DataSetReplaceRenamesTest& t) {
             t.target = t.dir.file(QStringLiteral("areas"));
             t.options.TargetChildren.clear();
         },
         false, "コピー元のパス"},
        {"a target inside the source",
         [](DataSetReplaceRenamesTest& t) {
             t.target = t.source + QStringLiteral("/inner");
             makeSet(t.target, "inner");
         },
         false, "コピー元のパス"},
        {"a target that holds another row's data set",
         [](DataSetReplaceRenamesTest& t) {
             t.options.OtherDataSets = {t.source, t.target + QStringLiteral("/archive2023")};
         },
         false, "archive2023"},
        {"a folder of the operator's named like a new child",
         [](DataSetReplaceRenamesTest& t) { t.options.TargetChildren = {QStringLiteral("t1")}; }, false, "c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target = dir.file(QStringLiteral("areas/0002"));
        options = TDataSetReplaceOptions{};
        options.SourceChildren = {QStringLiteral("c1")};
        options.TargetChildren = {QStringLiteral("c1"), QStringLiteral("t1")};
        reset();
        c.arrange(*this);
        const Tree placeBefore = treeOf(dir.file(QStringLiteral("areas")));
        QString reason;
        bool asItWas = false;
        EXPECT_EQ(paste(reason, &asItWas), c.pasted) << reason.toStdString();
        if (c.pasted) {
            EXPECT_EQ(dataOf(target), QByteArray("new"));
            EXPECT_EQ(iniOf(target), QByteArray("new"));
            EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/archive2023/vsacc2.fdb")),
                      QByteArray("archive copy"));
            EXPECT_EQ(dataOf(target + QStringLiteral("/c1")), QByteArray("old-child")) << "an unlisted folder stays";
            EXPECT_EQ(testkit::readBytes(target + QStringLiteral("/archive2023/README.txt")),
                      QByteArray("about the archive"));
        } else {
            EXPECT_TRUE(asItWas);
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonHas))) << reason.toStdString();
            EXPECT_EQ(treeOf(dir.file(QStringLiteral("areas"))), placeBefore) << "a refusal touched something";
        }
        EXPECT_FALSE(QFileInfo::exists(fnReplaceWorkFolder(target)));
    }
}

// A folder that is another file system (a small disk mounted in the target, or inside a
// child that goes) loses nothing: the replacement never removes across it.
TEST_F(DataSetReplaceRenamesTest, AMountedFolderLosesNothing)
{
    const QString docs = target + QStringLiteral("/docs");
    const QString inChild = target + QStringLiteral("/t1/disk");
    testkit::SmallDisk docsDisk(docs, 1 << 20);
    testkit::SmallDisk childDisk(inChild, 1 << 20);
    if (!docsDisk.active() || !childDisk.active())
        GTEST_SKIP() << "no right to mount here";
    for (int i = 0; i < 6; ++i)
        testkit::writeBytes(docs + QStringLiteral("/doc%1.txt").arg(i), QByteArray::number(i));
    testkit::writeBytes(inChild + QStringLiteral("/on-disk.txt"), "on the disk");
    QString reason;
    bool asItWas = true;
    const bool pasted = paste(reason, &asItWas);
    // Wherever the mounted disk in the child that went is now, its file is on it.
    QString diskFile = inChild + QStringLiteral("/on-disk.txt");
    if (!QFileInfo::exists(diskFile)) {
        QDirIterator it(fnReplaceWorkFolder(target), {QStringLiteral("on-disk.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        diskFile = it.hasNext() ? it.next() : QString();
    }
    EXPECT_EQ(testkit::readBytes(diskFile), QByteArray("on the disk"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(testkit::readBytes(docs + QStringLiteral("/doc%1.txt").arg(i)), QByteArray::number(i));
    if (pasted && QFileInfo::exists(fnReplaceWorkFolder(target))) {
        EXPECT_TRUE(reason.contains(QStringLiteral(u"作業フォルダ"))) << "a kept work folder is named";
    }
    if (!pasted) {
        EXPECT_TRUE(asItWas || reason.contains(QStringLiteral(u"作業フォルダ"))) << reason.toStdString();
    }
    // The disk that went with the child is let go where it is now.
    if (QFileInfo(diskFile).path() != inChild)
        ::umount2(QFile::encodeName(QFileInfo(diskFile).path()).constData(), MNT_DETACH);
}

} // namespace
