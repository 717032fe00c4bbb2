// The choice and connection of the data set on page2, over real embedded data sets.
#include "SelectionFixture.h"

#include "datasets/selection/DataSentakuBox.h"
#include "testkit/Patience.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

namespace {

const QString kSelectAnother = QStringLiteral("データ選択画面を開き、別のデータを選択しますか？");

class DataSetSelectionTest : public SelectionFixture {
protected:
    // The data set is connected, marked in use by the operator and listed.
    void expectAccepted(const QString& folder, const QString& name)
    {
        EXPECT_EQ(SystemDef.IBPATHDAT, folder);
        EXPECT_TRUE(form->FDatConnected);
        EXPECT_TRUE(DM->IBDatabaseDAT.connected());
        EXPECT_EQ(form->FZenkaiDataPath, folder);
        EXPECT_EQ(WizardHarness::listRows(*form), listed(name));
        const TDataInfomationRec m = marks(folder);
        EXPECT_EQ(m.Status, brdsExec);
        EXPECT_EQ(m.OpCode, 10010);
    }
    // Nothing is accepted and nothing stays connected or marked in use.
    void expectNothing(const QString& folder)
    {
        EXPECT_FALSE(form->FDatConnected);
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
        EXPECT_EQ(form->listDataInfo->rowCount(), 0);
        EXPECT_EQ(marks(folder).Status, brdsNone) << folder.toStdString();
    }
};

TEST_F(DataSetSelectionTest, CurrentVersionIsAcceptedMarkedInUseAndFreedAtClose)
{
    const QString a = makeDataSet(QStringLiteral("a"), 2);
    DoubleSelectionScreen::choose(a);
    form->btnDataSentakuClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DoubleSelectionScreen::lastOptions, (QStringList{"SyoriType=3", "JyokenSet=1", "DataType=-13",
                                                               "CodeType=0", "DataVerMajor=17", "FormStyle=2"}));
    expectAccepted(a, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(SystemDef.DataVersion, QStringLiteral("17.0.0"));

    // Leaving the page takes the data set into the export object.
    form->Wizard1->NextClick();
    form->Wizard1->NextClick();
    EXPECT_EQ(form->currentPageName(), QStringLiteral("page4"));
    EXPECT_EQ(form->DataExpInfo->DataFilePath, a);
    EXPECT_EQ(form->DataExpInfo->KOMONSAKI, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(form->DataExpInfo->KAIKEINENDO, 12);
    EXPECT_EQ(form->DataExpInfo->JIGYONENDOFROM, QDate(2024, 4, 1));
    EXPECT_EQ(form->DataExpInfo->JIGYONENDOTO, QDate(2025, 3, 31));

    form->closeConnections();
    EXPECT_FALSE(form->FDatConnected);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(marks(a).Status, brdsNone);
    EXPECT_EQ(marks(a).OpCode, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Every check that refuses the data set asks to choose another; Cancel ends the choice
// with nothing connected and no in-use mark left.
TEST_F(DataSetSelectionTest, RefusalsAskForAnotherDataSet)
{
    struct Case {
        const char* what;
        DataSetSpec spec;
        std::deque<std::optional<QString>> passwords;
        bool restricted; // the operator sees only the data sets and branches he is given
        QStringList lines;
    };
    DataSetSpec old;
    old.version = QStringLiteral("16.2.0");
    DataSetSpec locked;
    locked.password = QStringLiteral("abc12");
    DataSetSpec branched;
    branched.branches = true;
    const QStringList password = {QStringLiteral("このデータに設定されている「パスワード」と一致しませんでした。"),
                                  kSelectAnother};
    const Case cases[] = {
        {"version too old",
         old,
         {},
         false,
         {QStringLiteral("このプログラムで処理できるデータバージョンに達していません。"),
          QStringLiteral("データバージョン:17.0.0以降のデータを選択して下さい。"), kSelectAnother}},
        {"wrong password three times",
         locked,
         {QStringLiteral("x"), QStringLiteral("abc"), QStringLiteral("abc123")},
         false,
         password},
        {"password cancelled", locked, {std::nullopt}, false, password},
        {"no rights over the data",
         DataSetSpec{},
         {},
         true,
         {QStringLiteral("このデータを扱う権限がありません。"), kSelectAnother}},
        {"a branch not permitted",
         branched,
         {},
         true,
         {QStringLiteral("このデータを扱う権限が不足しています。（支店毎の処理権限をすべて有していない）"),
          kSelectAnother}},
    };
    int rec = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newForm();
        messages.clear();
        SystemDef.DataSeigenNasi = c.restricted ? 0 : 1;
        PasswordPrompt::answers = c.passwords;
        PasswordPrompt::asked = 0;
        const QString folder = makeDataSet(QStringLiteral("set%1").arg(rec), rec, c.spec);
        ++rec;
        DoubleSelectionScreen::choose(folder);
        messages.answer(platform::MbCancel);
        form->btnDataSentakuClick();
        ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Confirmation);
        EXPECT_EQ(messages.messages()[0].buttons, (std::vector<int>{platform::MbOk, platform::MbCancel}));
        EXPECT_EQ(messages.texts().first(), c.lines.join(QLatin1Char('\r')));
        EXPECT_EQ(PasswordPrompt::asked, static_cast<int>(c.passwords.size()));
        EXPECT_EQ(DoubleSelectionScreen::script.size(), 0u);
        expectNothing(folder);
    }
}

TEST_F(DataSetSelectionTest, RightPasswordOnTheSecondTryIsAccepted)
{
    DataSetSpec spec;
    spec.password = QStringLiteral("abc12");
    const QString a = makeDataSet(QStringLiteral("a"), 2, spec);
    PasswordPrompt::answers = {QStringLiteral("abc"), QStringLiteral("abc12")};
    DoubleSelectionScreen::choose(a);
    form->btnDataSentakuClick();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(PasswordPrompt::asked, 2);
    expectAccepted(a, QStringLiteral("株式会社テスト"));
}

TEST_F(DataSetSelectionTest, OkAfterARefusalOpensTheSelectionAgain)
{
    DataSetSpec old;
    old.version = QStringLiteral("16.2.0");
    const QString a = makeDataSet(QStringLiteral("old"), 2, old);
    DataSetSpec current;
    current.name = QStringLiteral("株式会社新");
    const QString b = makeDataSet(QStringLiteral("new"), 3, current);
    DoubleSelectionScreen::choose(a);
    DoubleSelectionScreen::choose(b);
    messages.answer(platform::MbOk);
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::shown, 2);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("このプログラムで処理できるデータバージョンに達していません。")));
    expectAccepted(b, QStringLiteral("株式会社新"));
    EXPECT_EQ(marks(a).Status, brdsNone);
}

TEST_F(DataSetSelectionTest, CancelOnTheFirstSelectionLeavesNothing)
{
    DoubleSelectionScreen::cancel();
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::shown, 1);
    EXPECT_TRUE(SystemDef.IBPATHDAT.isEmpty());
    EXPECT_FALSE(form->FDatConnected);
    EXPECT_FALSE(form->FDataSentakuFlg);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(form->listDataInfo->rowCount(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DataSetSelectionTest, CancelOnALaterSelectionReconnectsAndChecksThePreviousDataSet)
{
    DataSetSpec spec;
    spec.password = QStringLiteral("abc12");
    const QString a = makeDataSet(QStringLiteral("a"), 2, spec);
    PasswordPrompt::answers = {QStringLiteral("abc12"), QStringLiteral("abc12")};
    DoubleSelectionScreen::choose(a);
    form->btnDataSentakuClick();
    expectAccepted(a, QStringLiteral("株式会社テスト"));

    DoubleSelectionScreen::cancel();
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::shown, 2);
    EXPECT_EQ(PasswordPrompt::asked, 2); // checked again
    EXPECT_TRUE(messages.texts().isEmpty());
    expectAccepted(a, QStringLiteral("株式会社テスト"));
}

// A data set refused by a check does not replace the one accepted before: cancelling the
// selection that follows goes back to the accepted one.
TEST_F(DataSetSelectionTest, RefusedDataSetIsNeverTheOneToFallBackTo)
{
    const QString a = makeDataSet(QStringLiteral("a"), 2);
    DataSetSpec old;
    old.version = QStringLiteral("16.2.0");
    const QString b = makeDataSet(QStringLiteral("b"), 3, old);
    DoubleSelectionScreen::choose(a);
    form->btnDataSentakuClick();
    expectAccepted(a, QStringLiteral("株式会社テスト"));

    DoubleSelectionScreen::choose(b);
    DoubleSelectionScreen::cancel();
    messages.answer(platform::MbOk);
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::shown, 3);
    ASSERT_EQ(messages.texts().size(), 1);
    expectAccepted(a, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(marks(b).Status, brdsNone);
}

// A data set that connects but whose basic information cannot be read is disconnected
// and loses its in-use mark before the operator is asked, so that the selection screen
// opened again does not find it in use.
TEST_F(DataSetSelectionTest, UnreadableDataSetIsNotLeftMarkedInUse)
{
    DataSetSpec broken;
    broken.masterRow = false;
    const QString a = makeDataSet(QStringLiteral("a"), 2, broken);
    DoubleSelectionScreen::choose(a);
    DoubleSelectionScreen::cancel();
    QStringList seen;
    DoubleSelectionScreen::onShow = [&] {
        seen << QStringLiteral("%1 %2").arg(DM->IBDatabaseDAT.connected()).arg(int(marks(a).Status));
    };
    messages.answer(platform::MbYes); // the reader's own error
    messages.answer(platform::MbOk);  // another data set
    form->btnDataSentakuClick();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0 1"), QStringLiteral("0 1")})); // not connected, not in use
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("基本情報の取得に失敗しました。")));
    EXPECT_EQ(messages.texts()[1], QStringLiteral("データの接続に失敗しました。\r") + kSelectAnother);
    expectNothing(a);
    EXPECT_FALSE(form->FDataSentakuFlg);
    EXPECT_TRUE(SystemDef.IBPATHDAT.isEmpty());
}

// The in-use mark moves with the choice: the data set given up is freed when another is
// accepted.
TEST_F(DataSetSelectionTest, AnotherChoiceFreesTheDataSetGivenUp)
{
    const QString a = makeDataSet(QStringLiteral("a"), 2);
    DataSetSpec other;
    other.name = QStringLiteral("株式会社別");
    const QString b = makeDataSet(QStringLiteral("b"), 3, other);
    DoubleSelectionScreen::choose(a);
    form->btnDataSentakuClick();
    expectAccepted(a, QStringLiteral("株式会社テスト"));
    DoubleSelectionScreen::choose(b);
    form->btnDataSentakuClick();
    expectAccepted(b, QStringLiteral("株式会社別"));
    EXPECT_EQ(marks(a).Status, brdsNone);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The program's own data-selection dialog in the loop: the data set accepted before is
// given up (no longer in use) before the dialog opens, so the dialog lets it be chosen
// again; ESC in a later selection falls back to it.
TEST_F(DataSetSelectionTest, RealSelectionDialogFindsTheDataSetGivenUpFree)
{
    PlugInFormRegistry().Clear();
    installDataSelectionScreen();
    const QString a = makeDataSet(QStringLiteral("a"), 2);
    DataSetSpec other;
    other.name = QStringLiteral("株式会社別");
    const QString b = makeDataSet(QStringLiteral("b"), 3, other);
    execDef({QStringLiteral("UPDATE DATALIST SET DATACODE = 'C' || REC, DATATYPE = 1, CODETYPE = 1, VER_MAJOR = 17, "
                            "VER_TEXT = '17.0.0', NENDO = 12 WHERE REC IN (2, 3)")});

    // Each showing of the dialog: the listed codes and the marks of the data sets, then
    // the keys.
    QStringList seen;
    auto answer = [&](std::function<void(TDataSentakuBox&)> keys) {
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        const QDeadlineTimer deadline(testkit::kPatienceMs);
        QObject::connect(poll, &QTimer::timeout, poll, [&seen, poll, deadline, keys, a, b] {
            auto* box = qobject_cast<TDataSentakuBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible()) {
                poll->stop();
                poll->deleteLater();
                QStringList codes;
                for (int r = 0; r < box->cxGridView1->DataController()->RecordCount(); ++r)
                    codes << box->cxGridView1->DataController()->Value(r, dscCode).toString();
                seen << QStringLiteral("%1 %2 %3 %4")
                            .arg(codes.join(QLatin1Char(',')))
                            .arg(DM->IBDatabaseDAT.connected())
                            .arg(int(marks(a).Status))
                            .arg(int(marks(b).Status));
                keys(*box);
            } else if (deadline.hasExpired()) {
                poll->stop();
                poll->deleteLater();
                ADD_FAILURE() << "the data-selection dialog was not shown";
            }
        });
        poll->start();
    };
    auto choose = [](int row) {
        return [row](TDataSentakuBox& box) {
            QTest::keyClick(box.cxGridView1, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(box.cxGridView1, Qt::Key_Down);
            QTest::keyClick(box.cxGridView1, Qt::Key_F12);
        };
    };

    answer(choose(0));
    form->btnDataSentakuClick();
    expectAccepted(a, QStringLiteral("株式会社テスト"));

    // The same data set again: the dialog finds it free and lets it be chosen.
    answer(choose(0));
    form->btnDataSentakuClick();
    expectAccepted(a, QStringLiteral("株式会社テスト"));

    // ESC: back to it.
    answer([](TDataSentakuBox& box) { QTest::keyClick(box.cxGridView1, Qt::Key_Escape); });
    form->btnDataSentakuClick();
    expectAccepted(a, QStringLiteral("株式会社テスト"));

    answer(choose(1));
    form->btnDataSentakuClick();
    expectAccepted(b, QStringLiteral("株式会社別"));
    EXPECT_EQ(marks(a).Status, brdsNone);

    const QString free = QStringLiteral("C2,C3 0 1 1");
    EXPECT_EQ(seen, (QStringList{free, free, free, free}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
