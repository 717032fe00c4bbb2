// The wizard's output page walked in this process on the sample set the way a new user
// tries it: every way of naming a database, names that cannot be held, an earlier file
// with and without consent, a caller's path that names a database. Nothing may be lost and
// every refusal says why, with the page kept open.
#include "WizardWalk.h"

#include "platform/IniFile.h"
#include "testkit/FakeCaller.h"
#include "testkit/FbTest.h"
#include "tools/sampleset/DataRoot.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include <sys/mount.h>
#include <unistd.h>

namespace {

using sampleset::SampleSet;

const QString kDatabase = QStringLiteral("データベースのファイルは中間ファイルに指定できません。");
const QString kDataSetFolder = QStringLiteral("会計データのフォルダには中間ファイルを作成できません。");

// The bytes of every database file under `folder`, by path.
std::map<QString, QByteArray> databasesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, {QStringLiteral("*.fdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files[f] = testkit::readBytes(f);
    }
    return files;
}

class WizardOutputPageTest : public ::testing::Test {
protected:
    // Log-on, the register's data set chosen, and on to the output page.
    void walkToOutputPage()
    {
        ASSERT_TRUE(w.create()) << w.messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(w.showAndLogOn(false, QString::number(SampleSet::kOperatorCode), SampleSet::kOperatorPassword));
        w.next();
        ASSERT_TRUE(
            w.chooseDataSet(sampleset::sampleCorporation().listName).contains(sampleset::sampleCorporation().listName));
        ASSERT_TRUE(w.form->FDatConnected);
        w.next();
        ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page4"));
        w.messages.clear();
    }

    testkit::TempDir dir;
    WizardWalk w{dir.path()};
};

TEST_F(WizardOutputPageTest, DatabasesAndNamesThatCannotBeHeldAreRefusedOnThePage)
{
    // Databases are copied before the run: the data set's is held open while it runs.
    const QString copy = w.documents() + QStringLiteral("/old-backup.xml");
    ASSERT_TRUE(QFile::copy(w.root().dataDatabase(SampleSet::kEmptyArea), copy));
    const QString link = w.documents() + QStringLiteral("/link.xml");
    ASSERT_TRUE(QFile::link(w.root().dataDatabase(SampleSet::kRegisterArea), link));
    ASSERT_NO_FATAL_FAILURE(walkToOutputPage());
    const QString data = w.root().dataFolder(SampleSet::kRegisterArea);
    const QString other = w.root().dataFolder(SampleSet::kEmptyArea);
    const auto before = databasesUnder(w.root().root());
    const QByteArray copyBefore = testkit::readBytes(copy);
    const struct {
        const char* name;
        QString typed;
        QString reason;
    } cases[] = {
        {"the data set's database", w.root().dataDatabase(SampleSet::kRegisterArea), kDatabase},
        {"the same in upper case", data + QStringLiteral("/VSACC2.FDB"), kDatabase},
        {"the same by a path relative to the Documents folder",
         QDir(w.documents()).relativeFilePath(data + QStringLiteral("/vsacc2.fdb")), kDatabase},
        {"the same through a symbolic link", link, kDatabase},
        {"the system database", w.root().systemDatabase(), kDatabase},
        {"another data set's database", w.root().dataDatabase(SampleSet::kEmptyArea), kDatabase},
        {"a copy of a database under another name", copy, kDatabase},
        {"the data set's ini file in upper case", data + QStringLiteral("/VSACC2.INI"), kDataSetFolder},
        {"another data set's ini file", other + QStringLiteral("/vsacc2.ini"), kDataSetFolder},
        {"another data set's backup", other + QStringLiteral("/vsacc2.fbk"), kDataSetFolder},
        {"a new name in another data set's folder", other + QStringLiteral("/sakura.xml"), kDataSetFolder},
        {"a new name in the chosen data set's folder", data + QStringLiteral("/sakura.xml"), kDataSetFolder},
        {"a line break", QStringLiteral("first\nsecond.xml"),
         QStringLiteral("中間ファイル名に改行などの制御文字は使用できません。")},
        {"a character outside code page 932", QStringLiteral("\U0001F600.xml"),
         QStringLiteral("中間ファイル名にシフトJISで表せない文字（\U0001F600）が含まれています。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.messages.clear();
        w.form->Edit4a->setText(c.typed); // setText: a typed line break does not reach a line edit
        w.next();
        EXPECT_EQ(w.form->currentPageName(), QStringLiteral("page4")) << "the page stays open";
        ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.messages.messages().front().kind, platform::MessageKind::Warning);
        EXPECT_EQ(w.messages.texts().front().section(QLatin1Char('\r'), 0, 0), c.reason);
        EXPECT_TRUE(
            w.messages.texts().front().contains(QStringLiteral("別のﾌｧｲﾙを指定してから[次へ]をｸﾘｯｸしてください。")));
        EXPECT_EQ(w.form->Button2->text(), QStringLiteral("次へ(&N) >"));
    }
    EXPECT_TRUE(databasesUnder(w.root().root()) == before) << "every database stays byte for byte";
    EXPECT_EQ(testkit::readBytes(copy), copyBefore);

    // A name that can be held goes on; neither the refused ones nor that one, never written,
    // reaches the settings file.
    w.typeFileName(QStringLiteral("sakura.xml"));
    w.next();
    EXPECT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    w.form->btnCancel->click(); // asked, and answered with the default (Yes)
    w.endRun();
    const platform::IniFile settings(w.root().velmarIni());
    EXPECT_EQ(settings.readString(QStringLiteral("GROUPTSUSAN_G"), QStringLiteral("EXPORTFILE")), QString());
    EXPECT_EQ(QDir(w.documents()).entryList(QDir::Files),
              (QStringList{QStringLiteral("link.xml"), QStringLiteral("old-backup.xml")}));
}

TEST_F(WizardOutputPageTest, EarlierFileIsReplacedOnlyWithConsent)
{
    const QString earlier = w.documents() + QStringLiteral("/first-client.xml");
    testkit::writeBytes(earlier, "the first client's file");
    ASSERT_NO_FATAL_FAILURE(walkToOutputPage());
    w.typeFileName(QStringLiteral("first-client.xml"));

    w.messages.answer(platform::MbNo);
    w.next();
    EXPECT_EQ(w.form->currentPageName(), QStringLiteral("page4"));
    // The name is there to be typed over.
    EXPECT_EQ(w.form->focusWidget(), w.form->Edit4a);
    EXPECT_EQ(w.form->Edit4a->selectedText(), w.form->Edit4a->text());
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.messages().front().kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(w.messages.texts().front(),
              QStringLiteral("指定された中間ﾌｧｲﾙは既に存在します。\r上書きしてもよろしいですか？\r") + earlier);
    EXPECT_EQ(w.messages.messages().front().defaultButton, platform::MbNo);
    EXPECT_EQ(testkit::readBytes(earlier), QByteArray("the first client's file"));

    w.messages.clear();
    w.messages.answer(platform::MbYes);
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    w.next(); // 完了
    EXPECT_EQ(w.form->EndState, 0);
    EXPECT_TRUE(w.closed());
    w.endRun();
    EXPECT_TRUE(sameBytes(testkit::readBytes(earlier), sampleSetGolden(), QStringLiteral("replaced.xml")));
}

TEST_F(WizardOutputPageTest, CallersPathThatNamesADatabaseEndsWithEndStateTwoAndTouchesNothing)
{
    const QString database = w.root().dataDatabase(SampleSet::kEmptyArea);
    const QByteArray before = testkit::readBytes(database);
    testkit::FakeCaller caller(4421);
    ASSERT_TRUE(w.create({QStringLiteral("4421,1025,7,") + database}));
    ASSERT_TRUE(w.showAndLogOn(false, QString::number(SampleSet::kOperatorCode), SampleSet::kOperatorPassword));
    w.next();
    ASSERT_TRUE(
        w.chooseDataSet(sampleset::sampleCorporation().listName).contains(sampleset::sampleCorporation().listName));
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    w.messages.clear();
    w.next(); // 完了
    ASSERT_EQ(w.messages.texts().size(), 2u) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.messages.texts()[0], kDatabase + QStringLiteral("\r") + database);
    EXPECT_EQ(w.messages.texts()[1], QStringLiteral("中間ファイルの作成に失敗しました。\r"));
    EXPECT_EQ(w.form->EndState, 2);
    EXPECT_TRUE(w.closed());
    w.endRun();
    ASSERT_TRUE(caller.waitForLines(4));
    EXPECT_EQ(caller.lines().last(), QStringLiteral("post 1025 7 2"));
    EXPECT_EQ(testkit::readBytes(database), before);
}

// A folder that is not there is told on the page, which stays open with the name selected:
// what the operator types next replaces it, and the export goes on.
TEST_F(WizardOutputPageTest, AMissingFolderIsRefusedOnThePageAndTypingReplacesTheName)
{
    ASSERT_NO_FATAL_FAILURE(walkToOutputPage());
    const QString out = w.documents() + QStringLiteral("/no/such/folder/out.xml");
    w.form->Edit4a->setText(out);
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page4"));
    ASSERT_EQ(w.messages.texts().size(), 1u) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.messages.messages().front().kind, platform::MessageKind::Warning);
    EXPECT_TRUE(w.messages.texts()[0].startsWith(QStringLiteral("出力先のフォルダが存在しません。\r") + out))
        << w.messages.texts()[0].toStdString();
    EXPECT_EQ(w.form->focusWidget(), w.form->Edit4a);
    QTest::keyClicks(w.form->Edit4a, QStringLiteral("again.xml"));
    EXPECT_EQ(w.form->Edit4a->text(), QStringLiteral("again.xml"));
    w.messages.clear();
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    w.next(); // 完了
    EXPECT_EQ(w.form->EndState, 0);
    EXPECT_TRUE(QFileInfo(w.documents() + QStringLiteral("/again.xml")).size() > 0);
}

// A relative folder lies under the Documents folder, as a bare name does, wherever the
// program was started from, and the path remembered for the next run is absolute.
TEST_F(WizardOutputPageTest, ARelativeFolderLiesUnderTheDocumentsFolder)
{
    QDir().mkpath(w.documents() + QStringLiteral("/sub2"));
    ASSERT_NO_FATAL_FAILURE(walkToOutputPage());
    w.typeFileName(QStringLiteral("sub2/z.xml"));
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5")) << w.messages.texts().join('|').toStdString();
    w.next(); // 完了
    EXPECT_EQ(w.form->EndState, 0);
    EXPECT_TRUE(QFileInfo(w.documents() + QStringLiteral("/sub2/z.xml")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("sub2/z.xml"))));
    w.endRun();
    const platform::IniFile settings(w.root().velmarIni());
    EXPECT_EQ(settings.readString(QStringLiteral("GROUPTSUSAN_G"), QStringLiteral("EXPORTFILE")),
              w.documents() + QStringLiteral("/sub2/z.xml"));
}

// A declining-balance asset whose useful life is outside the rate tables: the operator is
// told which asset, in Japanese, and the run ends with end state 2 and no file.
class WizardUsefulLifeTest : public WizardOutputPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(WizardUsefulLifeTest, MessageNamesTheAsset)
{
    QString asset;
    {
        sampleset::Connection c(w.root().dataDatabase(SampleSet::kRegisterArea));
        c.execute({QStringLiteral("UPDATE KS_SISAN SET TAIYOUYY = %1 WHERE REC = (SELECT MIN(REC) FROM KS_SISAN "
                                  "WHERE GSHOUHOU = 2 AND SYUTODATE >= '2007-04-01')")
                       .arg(GetParam())});
        const QStringList row = testkit::queryRows(
            c.db(), QStringLiteral("SELECT KANRI, MEISYOU FROM KS_SISAN WHERE TAIYOUYY = %1").arg(GetParam()));
        ASSERT_EQ(row.size(), 1);
        asset = QStringLiteral("管理番号:%1 資産名:%2")
                    .arg(row.first().section(QLatin1Char('|'), 0, 0), row.first().section(QLatin1Char('|'), 1));
    }
    ASSERT_NO_FATAL_FAILURE(walkToOutputPage());
    w.typeFileName(QStringLiteral("life.xml"));
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    w.next(); // 完了
    ASSERT_FALSE(w.messages.texts().isEmpty());
    EXPECT_EQ(
        w.messages.texts().first(),
        QStringLiteral("例外エラー\r耐用年数（%1年）が償却率表の範囲（0～100年）にありません。\r").arg(GetParam()) +
            asset + QStringLiteral("\r\r"));
    EXPECT_EQ(w.messages.texts().last(), QStringLiteral("中間ファイルの作成に失敗しました。\r"));
    EXPECT_EQ(w.form->EndState, 2);
    EXPECT_TRUE(w.closed());
    EXPECT_FALSE(QFileInfo::exists(w.documents() + QStringLiteral("/life.xml")));
}

INSTANTIATE_TEST_SUITE_P(Lives, WizardUsefulLifeTest, ::testing::Values(101, -1));

// A full disk: the earlier file stays, the reason is said, end state 2.
TEST_F(WizardOutputPageTest, FullDiskKeepsTheEarlierFileAndSaysWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system can be mounted only by the superuser";
    const QString small = w.documents() + QStringLiteral("/small");
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs could be mounted here";
    struct Unmount {
        QString at;
        ~Unmount() { ::umount(QFile::encodeName(at).constData()); }
    } unmount{small};
    const QString out = small + QStringLiteral("/sakura.xml");
    testkit::writeBytes(out, "an earlier file");
    ASSERT_NO_FATAL_FAILURE(walkToOutputPage());
    w.form->Edit4a->setText(out);
    w.messages.answer(platform::MbYes); // replace the earlier file
    w.next();
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    w.messages.clear();
    w.next(); // 完了
    ASSERT_EQ(w.messages.texts().size(), 1u) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.messages.texts()[0],
              QStringLiteral("中間ファイルの作成に失敗しました。\rディスクの空き容量が不足しています。\r") + out);
    EXPECT_EQ(w.form->EndState, 2);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(testkit::readBytes(out), QByteArray("an earlier file"));
    EXPECT_EQ(QDir(small).entryList(QDir::Files), QStringList{QStringLiteral("sakura.xml")});
}

} // namespace
