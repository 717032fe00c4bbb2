/*
 * Tests the wizard form page by page through WizardHarness, with messages scripted. It covers the
 * hand-started walk over four pages with its checks and summary, and the caller-started walk that
 * leaves out the output page. It also covers the income kind derived from the data and code kinds,
 * the data page against the registered selection screen, and cancel and the close box. The last
 * test checks that the form's start, stop and end leave the installed program seams in place.
 * fillCorporation is called before the form takes the selected data set, and each test builds its
 * own harness.
 */
#include "../WizardHarness.h"
#include "common/ProgramSeams.h"

#include "testkit/ScriptedMessages.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// kNoData is the warning for 次へ on page2 without a data set; kNoFile is the warning for 次へ on
// page4 without a file name.
const QString kNoData =
    QStringLiteral("会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。");
const QString kNoFile = QStringLiteral("中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r");

// Saves a picture of the form's current page when VELMAR_SCREENSHOT_DIR names a folder.
void shot(TForm1& form, const char* name)
{
    // With the variable unset or empty, no picture is saved.
    const QString dir = qEnvironmentVariable("VELMAR_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        form.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

TEST(WizardPages, ByHandTheFourPagesWithTheirChecksAndTheSummary)
{
    WizardHarness h;
    fillCorporation();
    testkit::ScriptedMessages messages;
    auto form = h.create();
    ASSERT_TRUE(form);
    // Started with no arguments, the form has four pages.
    EXPECT_EQ(WizardHarness::pages(*form), (QStringList{"page1", "page2", "page4", "page5"}));
    EXPECT_EQ(form->Memo1a->toPlainText(), QStringLiteral("『Corvane財務 "
                                                          "vostelzaimu170』から『グループ通算のVelmar（減価償却）』へデ"
                                                          "ータを連動させるための中間ファイルを作成します。"));
    EXPECT_TRUE(form->Memo1b->toPlainText().endsWith(QStringLiteral("作成を始めるには[次へ]をクリックしてください。")));
    shot(*form, "page1");

    form->Wizard1->NextClick();
    ASSERT_EQ(form->currentPageName(), QStringLiteral("page2"));
    // 次へ without a chosen data set stays on page2 and gives kNoData.
    form->Wizard1->NextClick();
    EXPECT_EQ(form->currentPageName(), QStringLiteral("page2"));
    EXPECT_EQ(messages.texts(), QStringList{kNoData});

    form->btnDataSentakuClick();
    EXPECT_EQ(WizardHarness::listRows(*form), (QStringList{"データ区分=法人", "会社名=株式会社テスト", "会計年度=12期",
                                                           "会計期間=2024/04/01 ～ 2025/03/31"}));
    shot(*form, "page2");
    form->Wizard1->NextClick();
    ASSERT_EQ(form->currentPageName(), QStringLiteral("page4"));
    // DataExpInfo holds the data set's values, taken on the step to page4.
    const TComDataExport& e = *form->DataExpInfo;
    EXPECT_EQ(e.DataFilePath, QStringLiteral("/data/0001"));
    EXPECT_EQ(e.KOMONSAKI, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(e.KAIKEINENDO, 12);
    EXPECT_EQ(e.SIME, 31);
    EXPECT_EQ(e.LastNo, 16);
    EXPECT_EQ(e.TaxKAZEI, 2);
    EXPECT_EQ(e.SYOTOKUSYURUI, 0);

    messages.clear();
    // Refused output paths: an empty one, and a folder ending in '/', count as no file; a file
    // directly under the root is refused as the root. Each stays on page4 and keeps the 次へ label.
    const struct {
        const char* path;
        bool refusedAsMissing;
        bool refusedAsRoot;
    } outputs[] = {{"", true, false}, {"/tmp/", true, false}, {"/out.xml", false, true}};
    for (const auto& o : outputs) {
        form->Edit4a->setText(QString::fromUtf8(o.path));
        form->Wizard1->NextClick();
        EXPECT_EQ(form->currentPageName(), QStringLiteral("page4")) << o.path;
        ASSERT_EQ(messages.texts().size(), 1) << o.path;
        if (o.refusedAsMissing) {
            EXPECT_EQ(messages.texts().first(), kNoFile);
        }
        if (o.refusedAsRoot) {
            EXPECT_EQ(
                messages.texts().first(),
                QStringLiteral(
                    "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/"
                    ")直下にﾌｧｲﾙは指定できません。\r別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r"));
        }
        EXPECT_EQ(form->Button2->text(), QStringLiteral("次へ(&N) >"));
        messages.clear();
    }
    // A bare file name is placed into FMyDoc; the result becomes ExpFilePath and the last line of
    // the summary.
    form->Edit4a->setText(QStringLiteral("out.xml"));
    shot(*form, "page4");
    form->Wizard1->NextClick();
    ASSERT_EQ(form->currentPageName(), QStringLiteral("page5"));
    const QString path = form->FMyDoc + QStringLiteral("/out.xml");
    EXPECT_EQ(form->DataExpInfo->ExpFilePath, path);
    EXPECT_EQ(form->Memo5b->toPlainText().toStdString(),
              (QStringLiteral("【連動元情報】\n 会社名        : 株式会社テスト\n 会計年度      : 12 期\n"
                              " 会計期間      : 2024年 4月 1日 ～ 2025年 3月31日\n\n【中間ファイル】\n ") +
               path)
                  .toStdString());
    EXPECT_EQ(form->Button2->text(), QStringLiteral("完了(&F)"));
    shot(*form, "page5");
    // Going back and naming a file in the temporary folder, which lies below the root, is accepted
    // with no message.
    form->Wizard1->BackClick();
    form->Edit4a->setText(QDir::tempPath() + QStringLiteral("/out.xml")); // a folder of the root is fine
    form->Wizard1->NextClick();
    EXPECT_EQ(form->currentPageName(), QStringLiteral("page5"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(WizardPages, WithACallerTheOutputPageIsLeftOut)
{
    WizardHarness h;
    fillCorporation();
    // A year of 0 shows as "-" in the summary.
    AccInf.NENDO = 0;
    testkit::ScriptedMessages messages;
    // The option line's last field becomes ExpFilePath, and page4 is left out.
    auto form = h.create({QStringLiteral("4600,1025,5,/srv/out/rc.xml")});
    ASSERT_TRUE(form);
    EXPECT_EQ(WizardHarness::pages(*form), (QStringList{"page1", "page2", "page5"}));
    EXPECT_EQ(form->Memo1a->toPlainText(),
              QStringLiteral(
                  "『Corvane財務 vostelzaimu170』から『グループ通算のVelmar（減価償却）』へデータの連動を行います。"));
    EXPECT_EQ(form->DataExpInfo->ExpFilePath, QStringLiteral("/srv/out/rc.xml"));
    form->Wizard1->NextClick();
    form->btnDataSentakuClick();
    form->Wizard1->NextClick();
    ASSERT_EQ(form->currentPageName(), QStringLiteral("page5"));
    // Without the output page, the summary has no file part.
    EXPECT_EQ(form->Memo5b->toPlainText(),
              QStringLiteral("【連動元情報】\n 会社名        : 株式会社テスト\n 会計年度      : - 期\n"
                             " 会計期間      : 2024年 4月 1日 ～ 2025年 3月31日"));
    EXPECT_EQ(form->DataExpInfo->ExpFilePath, QStringLiteral("/srv/out/rc.xml"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(WizardPages, IncomeKindFollowsTheDataAndCodeKinds)
{
    const struct {
        int dataKind, codeKind, income;
    } cases[] = {{1, 1, 0}, {3, 1, 0}, {2, 1, 1}, {2, 2, 3}, {2, 3, 1}, {2, 4, 4}};
    WizardHarness h;
    testkit::ScriptedMessages messages;
    auto form = h.create();
    ASSERT_TRUE(form);
    form->btnDataSentakuClick();
    for (const auto& c : cases) {
        // Refilled for each case, so only the two kinds differ between rows.
        fillCorporation();
        AccInf.DATATYPE = c.dataKind;
        AccInf.CODETYPE = c.codeKind;
        ASSERT_TRUE(form->takeSelectedDataInfo());
        EXPECT_EQ(form->DataExpInfo->SYOTOKUSYURUI, c.income) << c.dataKind << "/" << c.codeKind;
        EXPECT_EQ(form->DataExpInfo->DataKUB2, c.codeKind);
    }
}

TEST(WizardPages, DataPageOpensTheRegisteredSelectionScreen)
{
    WizardHarness h;
    // nullptr puts back the program's own steps, so the real launcher runs. With an empty registry
    // it gives its message and chooses no folder.
    setWizardDataSetSteps(nullptr); // the program's own
    PlugInFormRegistry().Clear();
    testkit::ScriptedMessages messages;
    auto form = h.create();
    ASSERT_TRUE(form);
    form->btnDataSentakuClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("データ選択はまだ使用できません。")));
    EXPECT_TRUE(SystemDef.IBPATHDAT.isEmpty());

    // With the double registered, the form passes the data-selection lines with FormStyle=2. An
    // answer of 2 gives no message and no rows.
    RegisterPlugInForm<DoubleSelectionScreen>(QStringLiteral("BrDataSenkaku"));
    DoubleSelectionScreen::answer = 2;
    messages.clear();
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::lastOptions, (QStringList{"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                                               "CodeType=0", "DataVerMajor=17", "FormStyle=2"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form->listDataInfo->rowCount(), 0);

    // Without a data module nothing connects: the operator is asked to choose again.
    DoubleSelectionScreen::answer = 1;
    // Answer 1 hands back a folder, but the connection fails and the operator is asked whether to
    // choose again. The scripted Cancel stops after that single question.
    DoubleSelectionScreen::chosenFolder = QStringLiteral("/data/0002");
    messages.answer(platform::MbCancel);
    form->btnDataSentakuClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().first(),
              QStringLiteral("データの接続に失敗しました。\rデータ選択画面を開き、別のデータを選択しますか？"));
    EXPECT_EQ(form->listDataInfo->rowCount(), 0);
    EXPECT_FALSE(form->FDatConnected);
    // Cleared so later tests start with an empty registry.
    PlugInFormRegistry().Clear();
}

TEST(WizardPages, CancelAsksAndCloseBoxCancels)
{
    WizardHarness h;
    testkit::ScriptedMessages messages;
    auto form = h.create();
    ASSERT_TRUE(form);
    // Answering No keeps the wizard running: EndState reads 2 and nothing is sent to the cloud.
    messages.answer(platform::MbNo);
    form->btnCancelClick();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r")});
    EXPECT_EQ(messages.messages().front().buttons, (std::vector<int>{platform::MbYes, platform::MbNo}));
    EXPECT_EQ(form->EndState, 2);
    EXPECT_EQ(h.steps.cloudSends, 0);
    form->FDatConnected = true; // a data set in use: the close sends it back
    SystemDef.IBPATHDAT = QStringLiteral("/data/0001");
    messages.answer(platform::MbYes);
    // Yes ends the wizard with EndState 1 and releases the data set.
    form->btnCancelClick();
    EXPECT_EQ(form->EndState, 1);
    EXPECT_FALSE(form->FDatConnected);

    auto other = h.create();
    other->close(); // the window's close box
    EXPECT_EQ(other->EndState, 1);
}

} // namespace

namespace {

// The program's seams are installed at start-up, not by the wizard form: the form's
// start, its stop and its end leave the installed ones as they were.
TEST(WizardPages, TheWizardFormLeavesTheProgramSeamsAlone)
{
    WizardHarness h;
    testkit::ScriptedMessages messages;
    int menuCalls = 0;
    // Doubles for the menu, the launcher and data validation; the menu double counts its calls.
    installProgramSeams({.Menu = [&](int, const QString&) { return ++menuCalls, 0; },
                         .Launcher = [](const QString&, int, const QString&) { return -1; },
                         .ValidateData = [](const QString&, const QString&, int) { return QVariant(1); },
                         .Zoom = {}});
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops);
        // This registry value makes FormCreate return false, which is the stopping start.
        if (stops)
            h.f.writeRegistry(QStringLiteral("16.9.99"));
        auto form = std::make_unique<TForm1>();
        EXPECT_EQ(form->FormCreate({}), !stops);
        form.reset();
        const TProgramSeams& seams = programSeams();
        EXPECT_TRUE(seams.Menu && seams.Launcher && seams.ValidateData);
        const int before = menuCalls;
        // otherProcessesOpen goes through the Menu seam; one more counted call proves the double
        // is still the one installed.
        EXPECT_FALSE(otherProcessesOpen());
        EXPECT_EQ(menuCalls, before + 1); // still the double, not a replacement
    }
    // Empty seams are installed again so later tests do not call this test's lambdas.
    installProgramSeams({});
}

} // namespace
