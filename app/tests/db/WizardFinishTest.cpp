#include "../WizardHarness.h"
#include "AssetFixture.h"

#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The wizard walked to its summary on a data set connected through the data module, then
// Finish.
class WizardFinishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetDataModule();
        h.steps.connect = [this] {
            DM->IBDatabaseDAT.setDatabaseName(d.dir.file(QStringLiteral("data.fdb")));
            DM->IBDatabaseDAT.params() = testkit::sysdbaParams();
            DM->IBDatabaseDAT.connect();
        };
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
    }
    std::unique_ptr<TForm1> walk(const QString& output)
    {
        // Not shown: the first showing would run the log-on.
        auto form = h.create();
        fillCorporation();
        form->Wizard1->NextClick();
        form->btnDataSentakuClick();
        form->Wizard1->NextClick();
        form->Edit4a->setText(output);
        form->Wizard1->NextClick();
        return form;
    }
    WizardHarness h;
    AssetDatabase d;      // after the harness: it keeps AccInf's fiscal year for the reader
    testkit::TempDir out; // the operator's folder: the data set's own folder takes no output
    testkit::ScriptedMessages messages;
};

TEST_F(WizardFinishTest, NothingToExportLeavesTheWizardOpenWithEndStateOne)
{
    auto form = walk(out.file(QStringLiteral("out.xml")));
    ASSERT_EQ(form->currentPageName(), QStringLiteral("page5"));
    form->Wizard1->NextClick(); // Finish
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("対象の減価償却資産が登録されていません。")));
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Information);
    EXPECT_EQ(form->EndState, 1);
    EXPECT_EQ(h.steps.cloudSends, 0); // not closed: the close sequence has not run
    EXPECT_TRUE(form->FDatConnected);
    EXPECT_EQ(form->currentPageName(), QStringLiteral("page5"));
    EXPECT_FALSE(QFileInfo::exists(out.file(QStringLiteral("out.xml"))));
}

TEST_F(WizardFinishTest, WrittenFileClosesWithEndStateZeroAndSendsTheDataSetBack)
{
    d.addAccount(QStringLiteral("K160"), QStringLiteral("器具及び備品"));
    AssetRow chair;
    chair.rec = 1;
    chair.kcode = QStringLiteral("K160");
    chair.method = 5;
    chair.name = QStringLiteral("椅子");
    chair.date = QDate(2024, 6, 30);
    chair.syutokin = 250000;
    d.addAsset(chair);
    auto form = walk(out.file(QStringLiteral("out.xml")));
    form->Wizard1->NextClick();
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().first(), QStringLiteral("中間ファイルが作成されました。\r"));
    EXPECT_EQ(form->EndState, 0);
    EXPECT_TRUE(QFileInfo::exists(out.file(QStringLiteral("out.xml"))));
    // The close sequence: cloud send, disconnect, shared send.
    EXPECT_EQ(h.steps.cloudSends, 1);
    EXPECT_EQ(h.steps.sharedSends, 1);
    EXPECT_FALSE(form->FDatConnected);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

// While the export runs behind the progress window, a close request from the window's
// close box and a second 完了 (both waiting in the event pass that follows the first 完了)
// are refused: the export ends as it would have, and the wizard closes once, by itself.
TEST_F(WizardFinishTest, CloseRequestDuringTheExportIsRefused)
{
    d.addAccount(QStringLiteral("K160"), QStringLiteral("器具及び備品"));
    AssetRow chair;
    chair.rec = 1;
    chair.kcode = QStringLiteral("K160");
    chair.method = 5;
    chair.name = QStringLiteral("椅子");
    chair.date = QDate(2024, 6, 30);
    chair.syutokin = 250000;
    d.addAsset(chair);
    auto form = walk(out.file(QStringLiteral("out.xml")));
    form->winId(); // the window that the window system's close request goes to
    ASSERT_NE(form->windowHandle(), nullptr);
    QCoreApplication::postEvent(form->windowHandle(), new QCloseEvent);
    int finishes = 0;
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
            ++finishes;
            form->Wizard1->NextClick();
        },
        Qt::QueuedConnection);
    form->Wizard1->NextClick(); // 完了
    EXPECT_EQ(finishes, 1) << "the second 完了 waited in the same event pass";
    EXPECT_EQ(messages.texts().count(QStringLiteral("中間ファイルが作成されました。\r")), 1)
        << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->EndState, 0) << "not cancelled by the close box";
    EXPECT_TRUE(QFileInfo::exists(out.file(QStringLiteral("out.xml"))));
    EXPECT_EQ(h.steps.cloudSends, 1) << "closed once, after the export";
    EXPECT_EQ(h.steps.sharedSends, 1);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

TEST_F(WizardFinishTest, FileThatCannotBeWrittenClosesWithEndStateTwo)
{
    d.addAccount(QStringLiteral("K160"), QStringLiteral("器具及び備品"));
    AssetRow chair;
    chair.rec = 1;
    chair.kcode = QStringLiteral("K160");
    chair.method = 5;
    chair.name = QStringLiteral("椅子");
    chair.date = QDate(2024, 6, 30);
    chair.syutokin = 250000;
    d.addAsset(chair);
    // The folder is there when the output page checks it and gone by 完了.
    QDir().mkpath(out.file(QStringLiteral("gone")));
    auto form = walk(out.file(QStringLiteral("gone/out.xml")));
    QDir(out.file(QStringLiteral("gone"))).removeRecursively();
    form->Wizard1->NextClick();
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("中間ファイルの作成に失敗しました。\r")));
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Error);
    EXPECT_EQ(form->EndState, 2);
    EXPECT_EQ(h.steps.cloudSends, 1); // closed
}

} // namespace
