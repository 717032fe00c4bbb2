// The data module's small services without a database: data-folder identity, the damage
// check's gate, the data password, the cloud-share test and the timers.
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/InputDlgSeams.h"
#include "testkit/Patience.h"
#include "testkit/ScriptedMessages.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <deque>
#include <gtest/gtest.h>

namespace {

// Each test gets a freshly reset data module and cleared process values, system definitions and
// account info. TearDown removes the input-dialog factory before deleting DM, because the
// factories installed in DataPassword capture that test's locals by reference and must not outlive
// it.
class DataModuleServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
        resetDataModule();
    }
    void TearDown() override
    {
        installInputDlgSeams(nullptr);
        // DM is a global, so it is nulled after deletion to keep later resets or tests from
        // reaching a freed module.
        delete DM;
        DM = nullptr;
        resetProcessValues();
        resetSystemDef();
        resetAccInf();
    }
    testkit::ScriptedMessages messages;
};

// A path is split on either separator, with half- and full-width spaces removed. The piece after a
// folder named DATA (any case) or ending in _DATA is the data folder, and the next piece is its
// child. For example, "/srv/velmar/data/0012/3" gives "0012" and "3", read as numbers 12 and 3. A
// piece that is not a number, such as "new", still gives its name but the number 0.
TEST_F(DataModuleServicesTest, DataFolderNamesAndNumbers)
{
    struct Case {
        QString path, dir, child;
        int rec, childRec;
    } cases[] = {
        {QStringLiteral("C:\\acc\\vz\\DATA\\0012\\3"), QStringLiteral("0012"), QStringLiteral("3"), 12, 3},
        {QStringLiteral("/srv/velmar/data/0012/3"), QStringLiteral("0012"), QStringLiteral("3"), 12, 3},
        {QStringLiteral("D:\\My Folder\\CB_DATA\\0007"), QStringLiteral("0007"), QString(), 7, 0},
        // Spaces (half- and full-width) are removed before the pieces are compared.
        {QStringLiteral(u"C:\\x\\Da ta\\00　21\\1 0"), QStringLiteral("0021"), QStringLiteral("10"), 21, 10},
        {QStringLiteral("C:\\acc\\vz\\0012\\3"), QString(), QString(), 0, 0},
        {QStringLiteral("/srv/velmar/DATA"), QString(), QString(), 0, 0},
        {QStringLiteral("/srv/DATA/new/x"), QStringLiteral("new"), QStringLiteral("x"), 0, 0},
        {QStringLiteral("  "), QString(), QString(), 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start as "old" and -1 so the table shows they are overwritten with empty
        // names and zeros even when no data folder is found.
        QString dirName = QStringLiteral("old"), child = QStringLiteral("old");
        DM->LocalPathToDataDirName(c.path, dirName, child);
        EXPECT_EQ(dirName, c.dir) << c.path.toStdString();
        EXPECT_EQ(child, c.child) << c.path.toStdString();
        int rec = -1, childRec = -1;
        DM->LocalPathToDataListRecNo(c.path, rec, childRec);
        EXPECT_EQ(rec, c.rec) << c.path.toStdString();
        EXPECT_EQ(childRec, c.childRec) << c.path.toStdString();
    }
    // A connection kind outside the three leaves both numbers 0.
    AppConType = static_cast<TBrAppType>(3);
    int rec = -1, childRec = -1;
    DM->LocalPathToDataListRecNo(QStringLiteral("/srv/data/0012/3"), rec, childRec);
    EXPECT_EQ(rec, 0);
    EXPECT_EQ(childRec, 0);
}

// Each case is {DataHasonCheck setting, forced flag, expected answer, whether validation ran}. A
// setting of 1 or a forced flag of 1 passes the call to the program's ValidateData and returns its
// 0. The combinations 0/0 and 2/2 skip validation and answer 1.
TEST_F(DataModuleServicesTest, DamageCheckGate)
{
    QStringList calls;
    // The seam records each call as "host|dir|silent" and answers 0, so an answer of 1 can only
    // come from the gate itself.
    installProgramSeams({.ValidateData = [&](const QString& host, const QString& dir, int silent) {
        calls << QStringLiteral("%1|%2|%3").arg(host, dir).arg(silent);
        return QVariant(0);
    }});
    struct Case {
        int setting, forced, answer;
        bool called;
    } cases[] = {{0, 0, 1, false}, {0, 1, 0, true}, {1, 0, 0, true}, {1, 1, 0, true}, {2, 2, 1, false}};
    for (const Case& c : cases) {
        calls.clear();
        SystemDef.DataHasonCheck = c.setting;
        EXPECT_EQ(DM->ValidateFbDataBase(QStringLiteral("db-host"), QStringLiteral("/d/01"), 1, c.forced), c.answer)
            << c.setting << " " << c.forced;
        EXPECT_EQ(calls.size(), c.called ? 1 : 0);
        if (c.called) {
            EXPECT_EQ(calls.front(), QStringLiteral("db-host|/d/01|1"));
        }
    }
    // Without the program's validation the operator is told so, and the data set is not
    // marked damaged on a guess.
    installProgramSeams({});
    messages.clear();
    // DataHasonCheck is still 2 from the last case and the call is forced, so the gate passes and
    // reaches the missing seam.
    EXPECT_EQ(DM->ValidateFbDataBase(QString(), QStringLiteral("/d/01"), 0, 1), 1);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(
        messages.texts().front().contains(QStringLiteral(u"データの検証は、このバージョンではまだ利用できません。")))
        << messages.texts().front().toStdString();
}

// The password dialog as the tests answer it: records what each showing looked like.
struct PasswordDialog : IInputDlgBox {
    // A snapshot of the caption, its colour and the input text at the moment the dialog was shown,
    // taken before the scripted answer overwrites the text.
    struct Shown {
        QString caption;
        int color;
        QString text;
    };
    // This is the test's queue, shared with the test. Each showing pops one entry.
    std::deque<QString>* answers = nullptr; // "<cancel>" presses Cancel
    std::vector<Shown>* shown = nullptr;
    // ShowModal requires Prepare to have run since the last showing and then clears the flag. The
    // code under test must therefore call Prepare before every showing, not only the first.
    bool prepared = false;
    void Prepare() override { prepared = true; }
    // Each showing checks the fixed dialog settings, records the snapshot and consumes one answer.
    // "<cancel>" returns false and leaves InputText as it was; any other answer becomes InputText
    // and returns true.
    bool ShowModal() override
    {
        EXPECT_TRUE(prepared);
        prepared = false;
        shown->push_back({MainCaption, MainCaptionColor, InputText});
        EXPECT_EQ(ProcType, 1);
        EXPECT_EQ(WindowTitle, QStringLiteral(u"パスワードの確認"));
        EXPECT_EQ(InputMaxLength, 8);
        EXPECT_TRUE(InputImeDisabled);
        EXPECT_EQ(InputType, 30);
        EXPECT_EQ(Position, dsScreenCenter);
        EXPECT_TRUE(InputHint.startsWith(QStringLiteral(u"パスワード(英数字8文字以内)を入力し、")));
        const QString answer = answers->front();
        answers->pop_front();
        if (answer == QStringLiteral("<cancel>"))
            return false;
        InputText = answer;
        return true;
    }
};

// The stored password is "Pw12". The comparison is case-sensitive, since "pw12" and "PW12" fail.
// Surrounding half- and full-width spaces are ignored. At most three tries are given, and a cancel
// ends the prompting at once with false.
TEST_F(DataModuleServicesTest, DataPassword)
{
    const QString first = QStringLiteral(u"パスワードを入力して下さい。");
    const QString again = QStringLiteral(u"正しいパスワードを入力して下さい。");
    struct Case {
        const char* name;
        std::deque<QString> answers;
        bool result;
        int dialogs;
    } cases[] = {
        {"right at once", {QStringLiteral("Pw12")}, true, 1},
        {"third try", {QStringLiteral("x"), QStringLiteral("pw12"), QStringLiteral("Pw12")}, true, 3},
        {"full-width spaces around", {QStringLiteral(u"　Pw12 　")}, true, 1},
        {"three wrong", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("PW12")}, false, 3},
        {"cancel first", {QStringLiteral("<cancel>")}, false, 1},
        {"cancel second", {QStringLiteral("a"), QStringLiteral("<cancel>")}, false, 2},
    };
    AccInf.DataPassword = QStringLiteral("Pw12");
    // The case is not const because the dialog pops its answers from c.answers.
    for (Case& c : cases) {
        std::vector<PasswordDialog::Shown> shown;
        int made = 0;
        installInputDlgSeams([&] {
            ++made;
            auto d = std::make_unique<PasswordDialog>();
            d->answers = &c.answers;
            d->shown = &shown;
            return d;
        });
        EXPECT_EQ(DM->IsDataPassword(0), c.result) << c.name;
        // One dialog object serves every try: made stays 1 while shown grows to three.
        EXPECT_EQ(made, 1) << c.name;
        ASSERT_EQ(static_cast<int>(shown.size()), c.dialogs) << c.name;
        EXPECT_EQ(shown.at(0).caption, first);
        EXPECT_NE(shown.at(0).color, 0x0000FF);
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_EQ(shown.at(i).caption, again) << c.name;
            // Every retry switches to the "again" caption in colour 0x0000FF and starts with an
            // empty input.
            EXPECT_EQ(shown.at(i).color, 0x0000FF) << c.name;
            EXPECT_TRUE(shown.at(i).text.isEmpty()) << c.name;
        }
    }

    // No password: true, and no dialog at all.
    AccInf.DataPassword.clear();
    int made = 0;
    // The factory would return an empty pointer; made staying 0 proves it is never asked when no
    // password is set.
    installInputDlgSeams([&] {
        ++made;
        return std::unique_ptr<IInputDlgBox>();
    });
    EXPECT_TRUE(DM->IsDataPassword(0));
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(messages.messages().empty());
}

// Only edition 0 with a stand-alone or client-server connection counts as a cloud share, and the
// start flag changes nothing in these cases. The record overload also needs CLOUD_LINE nonzero (4
// here) and GassanDataKbn 0; either GassanDataKbn 1 or CLOUD_LINE 0 gives false.
TEST_F(DataModuleServicesTest, CloudShare)
{
    struct Case {
        int edition;
        TBrAppType kind;
        bool flag;
    } cases[] = {{0, bratSA, true}, {0, bratCS, true}, {0, bratSBC, false}, {1, bratSA, false}, {1, bratCS, false}};
    for (const Case& c : cases) {
        EditionKbn = static_cast<std::uint8_t>(c.edition);
        AppConType = c.kind;
        for (bool start : {false, true}) {
            EXPECT_EQ(DM->IsCloudShare(start), c.flag) << c.edition << " " << int(c.kind);
            TACCINF rec;
            rec.CLOUD_LINE = 4;
            EXPECT_EQ(DM->IsCloudShare(rec, start), c.flag);
            rec.GassanDataKbn = 1;
            EXPECT_FALSE(DM->IsCloudShare(rec, start));
            rec.GassanDataKbn = 0;
            rec.CLOUD_LINE = 0;
            EXPECT_FALSE(DM->IsCloudShare(rec, start));
        }
    }
}

TEST_F(DataModuleServicesTest, ScreenStartTimer)
{
    QStringList launched;
    installProgramSeams({.Launcher = [&](const QString& id, int style, const QString& options) {
        launched << QStringLiteral("%1|%2|%3").arg(id).arg(style).arg(options);
        return 1;
    }});
    // An empty screen id schedules nothing.
    DM->SetTimerSyoriKidou(QString(), 1, QStringLiteral("A=1"));
    EXPECT_FALSE(DM->TimerSyoriKidou.isActive());

    QElapsedTimer clock;
    clock.start();
    DM->SetTimerSyoriKidou(QStringLiteral("BrFirst"), 0, QString());
    // A second request before the timer fires replaces the first, so only BrDataSenkaku, style 1,
    // "SyoriKbn=1" is launched.
    DM->SetTimerSyoriKidou(QStringLiteral("BrDataSenkaku"), 1, QStringLiteral("SyoriKbn=1"));
    EXPECT_TRUE(launched.isEmpty()); // not before the event that scheduled it has returned
    QTRY_COMPARE_WITH_TIMEOUT(launched.size(), 1, testkit::kPatienceMs);
    // The launch waits for the 100 ms timer interval; 90 ms leaves a little slack for timer
    // precision.
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_EQ(launched.front(), QStringLiteral("BrDataSenkaku|1|SyoriKbn=1"));
    EXPECT_FALSE(DM->TimerSyoriKidou.isActive());
    // After launching, the pending id, style and options are cleared and the timer is stopped.
    EXPECT_TRUE(DM->FSyoriID.isEmpty());
    EXPECT_EQ(DM->FSyoriFormStyle, 0);
    EXPECT_TRUE(DM->FSyoriOption.isEmpty());
    // The timer has stopped: whatever it left to the event loop launches nothing more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(launched.size(), 1);

    // Without the program's launcher the scheduled screen is not silently dropped.
    installProgramSeams({});
    messages.clear();
    // With no launcher installed, the timer's firing shows a "not yet available" message and
    // launched stays at 1.
    DM->SetTimerSyoriKidou(QStringLiteral("BrDataSenkaku"), 1, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!messages.texts().isEmpty(), testkit::kPatienceMs);
    EXPECT_TRUE(
        messages.texts().front().contains(QStringLiteral(u"処理画面の起動は、このバージョンではまだ利用できません。")))
        << messages.texts().front().toStdString();
    EXPECT_EQ(launched.size(), 1);
}

// When TimerFormClose fires, it closes the window held in its Tag, clears the Tag and stops
// itself.
TEST_F(DataModuleServicesTest, FormCloseTimer)
{
    // No window in the Tag: nothing is closed and the timer stops.
    DM->TimerFormClose.start();
    QTRY_VERIFY_WITH_TIMEOUT(!DM->TimerFormClose.isActive(), testkit::kPatienceMs);

    QWidget form;
    form.show();
    DM->TimerFormClose.Tag = &form;
    DM->TimerFormClose.start();
    EXPECT_TRUE(form.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), testkit::kPatienceMs);
    // The Tag is emptied once the window is closed.
    EXPECT_TRUE(DM->TimerFormClose.Tag.isNull());
    EXPECT_FALSE(DM->TimerFormClose.isActive());

    // A window that has gone away before the timer fires is left alone.
    auto* gone = new QWidget;
    DM->TimerFormClose.Tag = gone;
    DM->TimerFormClose.start();
    // Deleting the window leaves the Tag with nothing to close, so the timer only stops.
    delete gone;
    QTRY_VERIFY_WITH_TIMEOUT(!DM->TimerFormClose.isActive(), testkit::kPatienceMs);
}

} // namespace
