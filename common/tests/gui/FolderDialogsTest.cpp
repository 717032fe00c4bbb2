/*
 * Tests the save-folder and computer pickers against a scripted chooser and scripted message
 * boxes, with the data root set to a temporary folder where drives.ini and registry.ini are
 * written. fnSelectSaveFolder opens the chooser at the start path, which it maps through
 * drives.ini both ways. It refuses paths longer than 255 characters, and while UAC is on it
 * questions a chosen system drive root unless the caller turns that rule off. fnCheckSaveFolder
 * applies the same root question to a given path, and fnSelectComputer keeps asking until it gets
 * a name that is not blank.
 */
#include "common/FolderDialogs.h"
#include "common/SpecialFolders.h"
#include "platform/FolderChooser.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Answers the folder and computer dialogs from a queue (a null text: Cancel) and records what
// they were asked.
class ScriptedChooser : public platform::FolderChooser {
public:
    // Registers itself as the global chooser for its lifetime and unregisters in the destructor,
    // so that each test gets its own answers.
    ScriptedChooser() { platform::setFolderChooser(this); }
    ~ScriptedChooser() override { platform::setFolderChooser(nullptr); }

    // The third parameter is ignored; title and start are recorded so that tests can check what
    // each dialog opened with.
    std::optional<QString> chooseFolder(const QString& title, const QString& start, const QString&) override
    {
        titles << title;
        starts << start;
        return next();
    }
    // The initial name goes into starts as well, so both dialogs share one record of what they
    // were given.
    std::optional<QString> chooseComputer(const QString& title, const QString& initialName) override
    {
        titles << title;
        starts << initialName;
        return next();
    }

    QStringList answers;
    QStringList titles;
    QStringList starts;

private:
    std::optional<QString> next()
    {
        // An exhausted queue also answers Cancel, so a dialog opened more often than scripted gets
        // Cancel.
        if (answers.isEmpty())
            return std::nullopt;
        const QString a = answers.takeFirst();
        // Only a null QString means Cancel; an empty one is returned as an answer, and
        // ChoosingAComputer relies on that difference.
        if (a.isNull())
            return std::nullopt;
        return a;
    }
};

// The exact text of the warning, with \r line breaks, shown when the system drive root is chosen
// while UAC is on.
const QString kUacWarning =
    QStringLiteral("この場所に保存するアクセス許可がありません。\r管理者に連絡してアクセス許可を取得してください。\r\r"
                   "代わりに［ドキュメント］フォルダに保存しますか？\r");

class FolderDialogsTest : public ::testing::Test {
protected:
    // Rewrites registry.ini under the data root with the system policy key's EnableLUA value,
    // which decides whether the root question is asked.
    void setUac(int value)
    {
        testkit::writeBytes(root.file(QStringLiteral("registry.ini")),
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\n"
                            "EnableLUA=dword:" +
                                QByteArray::number(value) + "\n");
    }
    testkit::TempDir root;
    testkit::TempDir work;
    // Declared after root, whose path it takes when it is constructed, so that drives.ini and
    // registry.ini are read from root.
    testkit::ScopedEnv env{"VELMAR_DATA_ROOT", root.path()};
    ScriptedChooser chooser;
    testkit::ScriptedMessages messages;
};

TEST_F(FolderDialogsTest, ChoosingAFolder)
{
    QString path = work.path();
    // The null answer is Cancel: the call returns false, and path keeps work.path(), which is also
    // where the dialog opened.
    chooser.answers = {QString()};
    EXPECT_FALSE(fnSelectSaveFolder(QString(), path, false));
    EXPECT_EQ(path, work.path());
    EXPECT_EQ(chooser.titles.front(), QStringLiteral("フォルダを選択して下さい"));
    EXPECT_EQ(chooser.starts.front(), work.path());

    chooser.answers = {work.file(QStringLiteral("out"))};
    // An empty title gives the default prompt checked above; a given title is passed on unchanged.
    EXPECT_TRUE(fnSelectSaveFolder(QStringLiteral("保存先"), path, false));
    EXPECT_EQ(path, work.file(QStringLiteral("out")));
    EXPECT_EQ(chooser.titles.last(), QStringLiteral("保存先"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FolderDialogsTest, AChosenFolderInADriveComesBackInTheDriveForm)
{
    // Maps drive E to work, so E:\start opens the dialog at work/start and the chosen
    // work/export/2024 comes back as E:\export\2024 with backslashes.
    testkit::writeBytes(root.file(QStringLiteral("drives.ini")), "[E]\nFolder=" + work.path().toUtf8() + "\n");
    QString path = QStringLiteral("E:\\start");
    chooser.answers = {work.file(QStringLiteral("export/2024"))};
    EXPECT_TRUE(fnSelectSaveFolder(QString(), path, true));
    EXPECT_EQ(chooser.starts.front(), work.file(QStringLiteral("start")));
    EXPECT_EQ(path, QStringLiteral("E:\\export\\2024"));
}

TEST_F(FolderDialogsTest, PathsLongerThan255CharactersAreRefused)
{
    QString path;
    // The limit counts the whole path: a slash plus 255 letters is 256 characters and gets an
    // error box, while a slash plus 254 is 255 and is accepted.
    const QString longPath = QStringLiteral("/") + QString(255, QLatin1Char('a'));
    chooser.answers = {longPath};
    EXPECT_FALSE(fnSelectSaveFolder(QString(), path, true));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.texts().front(), QStringLiteral("選択した場所(パス)の文字長が処理できる範囲を超えました。\r"
                                                       "別の場所を選択して下さい。\r"));
    chooser.answers = {QStringLiteral("/") + QString(254, QLatin1Char('a'))};
    EXPECT_TRUE(fnSelectSaveFolder(QString(), path, true));
}

TEST_F(FolderDialogsTest, TheSystemDriveRootUnderUserAccountControl)
{
    QString path;
    // Off: the root is accepted without a question.
    setUac(0);
    chooser.answers = {QStringLiteral("/")};
    EXPECT_TRUE(fnSelectSaveFolder(QString(), path, false));
    EXPECT_EQ(path, QStringLiteral("/"));
    EXPECT_TRUE(messages.messages().empty());

    // On: No opens the dialog again, Yes takes the Documents folder.
    setUac(1);
    // Two answers are queued because No reopens the dialog; the root is chosen both times, and Yes
    // to the second warning gives the Documents folder.
    chooser.answers = {QStringLiteral("/"), QStringLiteral("/")};
    messages.answer(platform::MbNo);
    messages.answer(platform::MbYes);
    EXPECT_TRUE(fnSelectSaveFolder(QString(), path, false));
    EXPECT_EQ(path, fnGetMyDocumentsDir());
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.texts().front(), kUacWarning);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Warning);
    EXPECT_EQ(messages.messages().front().buttons, (std::vector<int>{platform::MbYes, platform::MbNo}));

    // On, but the caller turns the rule off.
    messages.clear();
    chooser.answers = {QStringLiteral("/")};
    // Passing true skips the root question even with UAC on, so the root is taken as chosen.
    EXPECT_TRUE(fnSelectSaveFolder(QString(), path, true));
    EXPECT_EQ(path, QStringLiteral("/"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FolderDialogsTest, CheckSaveFolder)
{
    setUac(1);
    QString path = work.path();
    // A folder other than the system root passes without a question and comes back with a trailing
    // slash.
    EXPECT_TRUE(fnCheckSaveFolder(path));
    EXPECT_EQ(path, work.path() + QLatin1Char('/'));
    EXPECT_TRUE(messages.messages().empty());

    path = QStringLiteral("/");
    messages.answer(platform::MbNo);
    // No leaves the path as it was and returns false; Yes on the next call replaces it with the
    // Documents folder.
    EXPECT_FALSE(fnCheckSaveFolder(path));
    EXPECT_EQ(path, QStringLiteral("/"));
    messages.answer(platform::MbYes);
    EXPECT_TRUE(fnCheckSaveFolder(path));
    EXPECT_EQ(path, fnGetMyDocumentsDir());
    EXPECT_EQ(messages.texts(), (QStringList{kUacWarning, kUacWarning}));

    // A drive letter standing for "/" is the system drive as well.
    testkit::writeBytes(root.file(QStringLiteral("drives.ini")), "[C]\nFolder=/\n");
    path = QStringLiteral("c:");
    messages.answer(platform::MbNo);
    EXPECT_FALSE(fnCheckSaveFolder(path));
    EXPECT_EQ(path, QStringLiteral("c:\\"));

    setUac(0);
    path = QStringLiteral("/");
    // With UAC off the root passes without a question, so the count stays at the three warnings
    // shown earlier.
    EXPECT_TRUE(fnCheckSaveFolder(path));
    EXPECT_EQ(messages.messages().size(), 3u);
}

TEST_F(FolderDialogsTest, ChoosingAComputer)
{
    QString name = QStringLiteral("OLDPC");
    // The empty and the all-space answers are refused and the dialog reopens, three times in all,
    // each time starting from OLDPC; the accepted name is trimmed.
    chooser.answers = {QStringLiteral(""), QStringLiteral("  "), QStringLiteral(" fileserver ")};
    EXPECT_TRUE(fnSelectComputer(QString(), name));
    EXPECT_EQ(name, QStringLiteral("fileserver"));
    EXPECT_EQ(chooser.titles.size(), 3);
    EXPECT_EQ(chooser.titles.front(), QStringLiteral("コンピュータを選択して下さい"));
    EXPECT_EQ(chooser.starts.front(), QStringLiteral("OLDPC"));

    // Cancel returns false and keeps the name from the previous successful choice.
    chooser.answers = {QString()};
    EXPECT_FALSE(fnSelectComputer(QStringLiteral("サーバー"), name));
    EXPECT_EQ(name, QStringLiteral("fileserver"));
}

TEST(SpecialFoldersTest, FoldersAndTheirFallbacks)
{
    testkit::TempDir root;
    testkit::ScopedEnv env("VELMAR_DATA_ROOT", root.path());
    // With true the application data folder is the data root itself; with false the result is
    // still a non-empty path.
    EXPECT_EQ(fnGetAppDataDir(true), root.path());
    EXPECT_FALSE(fnGetAppDataDir(false).isEmpty());
    EXPECT_FALSE(fnGetMyDocumentsDir().endsWith(QLatin1Char('/')));
    // A folder name that is not known falls back to the executable's folder.
    EXPECT_EQ(fnGetSpecialFolder(QStringLiteral("unknown")), QCoreApplication::applicationDirPath());
    EXPECT_EQ(fnGetSpecialFolder(QStringLiteral("MyDocument")), fnGetMyDocumentsDir());

    // A TEMP with a trailing slash comes back without it, and a TEMP naming a folder that does not
    // exist gives the caller's default.
    testkit::ScopedEnv temp("TEMP", root.path() + QLatin1Char('/'));
    EXPECT_EQ(fnGetTempDir(QStringLiteral("dflt")), root.path());
    testkit::ScopedEnv missing("TEMP", root.file(QStringLiteral("missing")));
    EXPECT_EQ(fnGetTempDir(QStringLiteral("dflt")), QStringLiteral("dflt"));
}

} // namespace
