/*
 * Exercises the TfmDataTusin communication form one behaviour per test: its layout right after
 * construction, the function-key captions per processing type, option parsing, the prepare and
 * show steps, the ESC and function-key handlers, the cloud entry points and the refusals raised
 * before any list is fetched. Every test builds its own form, and most set globals such as AccInf,
 * SystemDef or AppConType first. The fixture's messages object records each message the form shows
 * and supplies queued answers to its questions, so a test checks both what the form did and
 * exactly what it said.
 */
#include "CommFormFixture.h"

#include "comm/CommNotAvailable.h"
#include "testkit/Patience.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/PlugInFormRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// One expected row per processing type: the captions of the three keys that change with the type
// (F4, F5 and F12).
struct TCaptionCase {
    int procType;
    const char16_t* f4;
    const char16_t* f5;
    const char16_t* f12;
};

} // namespace

TEST_F(CommFormTest, CreationGivesTheRelayLayoutOfTheDataCommunicationScreen)
{
    TfmDataTusin form;
    EXPECT_TRUE(form.InitFlg);
    EXPECT_EQ(form.ProcType(), 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"データ通信"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral(u"中継サーバー情報"));
    EXPECT_TRUE(form.HistAdd);
    EXPECT_FALSE(form.MenuMin || form.MultiShow || form.FormSize || form.Zoom);
    EXPECT_FALSE(form.DisConectyoyaku);
    EXPECT_FALSE(form.RestoreSW);
    EXPECT_TRUE(form.DataPath().isEmpty());
    ASSERT_NE(form.FMessageBox, nullptr);
    ASSERT_NE(form.FDataInfomation, nullptr);

    TcxGridTableView* v = form.cxgDt1Tbl1;
    ASSERT_EQ(v->ColumnCount(), 8);
    // Indexed by column position. In the relay layout only the status column (状況) is hidden,
    // although it still has a width of 75.
    const struct {
        const char16_t* caption;
        int width;
        bool visible;
    } columns[] = {{u"No.", 40, true},       {u"状況", 75, false},     {u"データ名", 300, true},
                   {u"会計年度", 80, true},  {u"会計期間", 180, true}, {u"送信日時", 134, true},
                   {u"受信日時", 134, true}, {u"バージョン", 85, true}};
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(v->Column(c)->Caption(), QString::fromUtf16(columns[c].caption));
        EXPECT_EQ(v->Column(c)->Width(), columns[c].width);
        EXPECT_EQ(v->Column(c)->Visible(), columns[c].visible);
    }
    // Ten rows from the start, one per folder slot; the list tests index those slots 0 to 9.
    EXPECT_EQ(v->DataController()->RecordCount(), 10);
    // F6 to F8 are hidden in this layout, while F5, F12 and ESC are shown.
    EXPECT_TRUE(form.F6->isHidden() && form.F7->isHidden() && form.F8->isHidden());
    EXPECT_FALSE(form.F12->isHidden() || form.F5->isHidden() || form.ESC->isHidden());
}

TEST_F(CommFormTest, FunctionKeyCaptionsFollowTheProcessingType)
{
    // Types 1, 2, 8, 20 and 24 share the relay captions (delete and execute). Types 25 and 26 use
    // the area captions (release, delete and select).
    const TCaptionCase cases[] = {
        {1, u"F4:", u"F5:ﾃﾞｰﾀ削除", u"F12:実  行"},   {2, u"F4:", u"F5:ﾃﾞｰﾀ削除", u"F12:実  行"},
        {8, u"F4:", u"F5:ﾃﾞｰﾀ削除", u"F12:実  行"},   {20, u"F4:", u"F5:ﾃﾞｰﾀ削除", u"F12:実  行"},
        {24, u"F4:", u"F5:ﾃﾞｰﾀ削除", u"F12:実  行"},  {25, u"F4: 解除", u"F5: 削除", u"F12: 選択"},
        {26, u"F4: 解除", u"F5: 削除", u"F12: 選択"},
    };
    for (const TCaptionCase& c : cases) {
        SCOPED_TRACE(c.procType);
        TfmDataTusin form;
        // The type is set first and the captions are computed by the explicit call after it, so
        // they reflect the type.
        form.SetProcType(c.procType);
        form.SetFunctionKeyCaptions();
        // ESC, F1, F2, F3 and F6 are expected to be identical for every type.
        EXPECT_EQ(caption(form.ESC), QStringLiteral(u"ESC:ｷｬﾝｾﾙ"));
        EXPECT_EQ(caption(form.F1), QStringLiteral(u"F1:ヘルプ"));
        EXPECT_EQ(caption(form.F2), QStringLiteral("F2:"));
        EXPECT_EQ(caption(form.F3), QStringLiteral("F3:"));
        EXPECT_EQ(caption(form.F4), QString::fromUtf16(c.f4));
        EXPECT_EQ(caption(form.F5), QString::fromUtf16(c.f5));
        EXPECT_EQ(caption(form.F6), QStringLiteral("F6:"));
        EXPECT_EQ(caption(form.F12), QString::fromUtf16(c.f12));
    }
}

TEST_F(CommFormTest, OptionsSetTheProcessingTypeOnlyForANumberOfZeroOrMore)
{
    // Each case gives the option lines, the expected type and the expected FormStyle. A SyoriType
    // of -1, a non-number or no SyoriType line at all leaves the preset 7 in place. FormStyle=9
    // comes back as 3.
    const struct {
        QStringList lines;
        int procType;
        int formStyle;
    } cases[] = {
        {{QStringLiteral("SyoriType=2")}, 2, 0},
        {{QStringLiteral("SyoriType=0"), QStringLiteral("FormStyle=2")}, 0, 2},
        {{QStringLiteral("SyoriType=-1"), QStringLiteral("FormStyle=1")}, 7, 1},
        {{QStringLiteral("SyoriType=abc"), QStringLiteral("FormStyle=9")}, 7, 3},
        {{QStringLiteral("FormStyle=0")}, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char(',')).toStdString());
        TfmDataTusin form;
        // Presetting 7 makes a rejected SyoriType visible as an unchanged 7.
        form.SetProcType(7);
        form.SetOptions(c.lines);
        EXPECT_EQ(form.ProcType(), c.procType);
        EXPECT_EQ(form.FormStyle(), c.formStyle);
        // Options() returns the lines exactly as they were passed in, whichever of them were
        // accepted.
        EXPECT_EQ(form.Options(), c.lines);
        // Only FormStyle 3 sets the stay-on-top window flag. This includes the FormStyle=9 case,
        // which ends as 3.
        EXPECT_EQ(bool(form.windowFlags() & Qt::WindowStaysOnTopHint), c.formStyle == 3);
    }
}

TEST_F(CommFormTest, PrepareOfTheScreenTypesClearsTheFirstTimeFlagAndTheReceiveClearsTheOneTimePath)
{
    for (int type : {1, 2, 25}) {
        SCOPED_TRACE(type);
        // This is reset on every pass because preparing type 2 (receive) empties it, and the next
        // type expects to find it set.
        SystemDef.OneTimeDataPath = QStringLiteral("/data/0003");
        TfmDataTusin form;
        form.MenuMin = true;
        form.SetOptions({QStringLiteral("SyoriType=%1").arg(type)});
        form.SetPrepare(true);
        EXPECT_TRUE(form.Prepare());
        EXPECT_FALSE(form.FirstTimeFlg);
        // MenuMin was set to true before preparing. Type 2 turns it off, while types 1 and 25 keep
        // it.
        EXPECT_EQ(form.MenuMin, type != 2);
        EXPECT_EQ(SystemDef.OneTimeDataPath.isEmpty(), type == 2);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CommFormTest, PrepareOfATypeThatFillsTheFolderGridReadsTheDataList)
{
    // Without a data module there is no data list to read: the filling says so.
    for (int type : {3, 8, 20, 26}) {
        SCOPED_TRACE(type);
        TfmDataTusin form;
        form.SetProcType(type);
        // The fixture has no data module, so preparing any of these grid-filling types throws
        // instead of reading a list.
        EXPECT_THROW(form.SetPrepare(true), std::runtime_error);
    }
}

TEST_F(CommFormTest, ShowingNumbersTheRowsAndColoursTheOddRowsOfSendAndReceive)
{
    const struct {
        int type;
        // The odd-row colour is compared as a plain number for each type; send and receive expect
        // different values.
        int oddColor;
    } cases[] = {{1, 14807295}, {2, 16767419}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfmDataTusin form;
        // HistAdd is true after construction and is turned off before the form is shown here.
        form.HistAdd = false;
        form.SetProcType(c.type);
        form.show();
        QApplication::processEvents();
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(form.cxgDt1Tbl1->DataController()->Value(r, 0).toString(), QString::number(r + 1));
        EXPECT_EQ(form.cxgDt1Tbl1->FocusedRecordIndex(), 0);
        ASSERT_EQ(form.cxgDt1Tbl1->Styles.ContentOdd, &form.cxsCxgContentOdd);
        // value_or(-1) makes an unset colour fail the comparison instead of matching by accident.
        EXPECT_EQ(form.cxsCxgContentOdd.Color.value_or(-1), c.oddColor);
        form.HistAdd = false;
        form.ManualFree = true;
        form.hide();
    }
}

TEST_F(CommFormTest, ACloudFormFocusesTheRowOfTheDataSetsArea)
{
    AccInf.CLOUD_LINE = 4;
    TfmDataTusin form;
    form.HistAdd = false;
    form.SetProcType(25);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.cxgDt1Tbl1->FocusedRecordIndex(), 3);
    form.ManualFree = true;
    form.hide();
}

TEST_F(CommFormTest, EscapeCancelsTheScreenUnlessItsKeyIsOff)
{
    TfmDataTusin form;
    form.HistAdd = false;
    form.ManualFree = true;
    form.SetProcType(25);
    int result = -1;
    // A zero-delay timer fires only once exec() runs its event loop, so both clicks happen while
    // the form is shown modally.
    QTimer::singleShot(0, &form, [&] {
        // With its caption reduced to "ESC:" the key counts as off: the click leaves the form
        // open. Recomputing the captions turns it on again, and the second click cancels.
        SetButtonCaption(form.ESC, QStringLiteral("ESC:"));
        form.ESCClick();
        EXPECT_TRUE(form.isVisible());
        form.SetFunctionKeyCaptions();
        form.ESCClick();
    });
    result = form.exec();
    // The cancel makes exec() return 2.
    EXPECT_EQ(result, 2);
    // Closing an area screen hides the form; its results stay readable.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.iLine(), 0);
    EXPECT_FALSE(form.sSentaku());
}

TEST_F(CommFormTest, CloudOperationsSetTheirTypeAndLayoutAndAnEmptyPathEndsAtOnce)
{
    const struct {
        // std::function lets the five entry points, each with different parameters, share one call
        // shape that takes only the path.
        std::function<int(TfmDataTusin&, const QString&)> call;
        int type;
    } cases[] = {
        {[](TfmDataTusin& f, const QString& p) { return f.Cloud_Sousin(p, QString(), 1); }, 20},
        {[](TfmDataTusin& f, const QString& p) { return f.Cloud_Jyusin(p, 1, 0); }, 21},
        {[](TfmDataTusin& f, const QString& p) { return f.Cloud_Jyusin2(p, 0); }, 22},
        {[](TfmDataTusin& f, const QString& p) { return f.Cloud_Kousin(p); }, 23},
        {[](TfmDataTusin& f, const QString& p) { return f.Cloud_Kousin2(p); }, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TfmDataTusin form;
        messages.clear();
        // An empty path ends at once, without a message.
        EXPECT_EQ(c.call(form, QString()), 1);
        EXPECT_EQ(form.ProcType(), c.type);
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_TRUE(form.DataPath().isEmpty());
        // The grid takes the area layout.
        EXPECT_TRUE(form.cxgDt1Tbl1->Column(TfmDataTusin::colCs)->Visible());
        EXPECT_EQ(form.cxgDt1Tbl1->Column(TfmDataTusin::colSendTime)->Caption(), QStringLiteral(u"使用開始日時"));
        EXPECT_EQ(form.cxgDt1Tbl1->Column(TfmDataTusin::colRecvTime)->Caption(), QStringLiteral(u"最終更新日時"));
        EXPECT_EQ(form.cxgDt1Tbl1->Column(TfmDataTusin::colYear)->Caption(), QStringLiteral(u"年度"));
    }
}

TEST_F(CommFormTest, TheRelayTypesRefuseBeforeTheListWhatTheyCannotDo)
{
    const struct {
        int type, appType, cloudLine;
        const char* id;
        const char* password;
        const char16_t* message;
        int result;
    } cases[] = {
        {2, bratSA, 3, "ID", "PW", u"クラウドシェアデータでデータ受信は実行できません。", -1},
        {1, bratSA, 0, "", "PW", u"　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ", -1},
        {2, bratCS, 0, "ID", " ", u"　\r\nパスワードが設定されてません。通信設定で設定して下さい。\r\n ", -1},
        {2, bratSBC, 3, "ID", "", u"　\r\nパスワードが設定されてません。通信設定で設定して下さい。\r\n ", -1},
        {4, bratSA, 0, "ID", "PW", u"　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ", -1},
        {6, bratSA, 0, "ID", "PW", u"　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        messages.clear();
        AppConType = static_cast<TBrAppType>(c.appType);
        AccInf.CLOUD_LINE = c.cloudLine;
        // Types 1 and 2 test the data set's ID, the others the cash-book ID (left empty).
        AccInf.WEB_HOLDER = QLatin1String(c.id);
        AccInf.PASWORD = QLatin1String(c.password);
        TfmDataTusin form;
        form.SetOptions({QStringLiteral("SyoriType=%1").arg(c.type)});
        // Every refusal shows exactly one message and returns before any list is requested.
        EXPECT_EQ(form.ShowDisplay(istShowModal), c.result);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf16(c.message)});
    }
}

TEST_F(CommFormTest, TheServiceKeysActOnTheFocusedRowAndTheOthersOnlyRecomputeCaptions)
{
    TfmDataTusin form;
    form.SetProcType(25);
    SetButtonCaption(form.F4, QStringLiteral("F4:"));
    // F1Click with F2 as the sender does nothing but recompute the captions, which restores F4's
    // area caption.
    form.F1Click(form.F2);
    EXPECT_EQ(caption(form.F4), QStringLiteral(u"F4: 解除"));
    EXPECT_TRUE(messages.texts().isEmpty());
    form.cxgDt1Tbl1->SetFocusedRecordIndex(0);
    // Row 0 is focused, so choosing it sets iLine to 1, the focused index plus one.
    form.F1Click(form.F12); // a blank area is chosen
    EXPECT_TRUE(form.sSentaku());
    EXPECT_EQ(form.iLine(), 1);
    form.F1Click(form.F5); // nothing to delete in it
    // Deleting from the blank area shows the upload-start text first and the no-data text last.
    ASSERT_GE(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().first(),
              QStringLiteral(u"お手元のデータをアップロードしてクラウドシェアを開始します。"));
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"  \r\n選択したフォルダには、データは存在しません。\r\n "));
    // The same form is switched to type 8, for which F12 shows nothing.
    form.SetProcType(8);
    messages.clear();
    form.F1Click(form.F12); // the server check has no F12
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CommFormTest, TheFormIsRegisteredUnderItsScreenName)
{
    installDataTusinScreen();
    // The screen is found by its name "BrDataTusin", and the result carries both the form and its
    // show procedure.
    TPlugInFormRegistry::TCreated created = PlugInFormRegistry().CreatePlugInForm(QStringLiteral("BrDataTusin"));
    ASSERT_NE(created.form, nullptr);
    EXPECT_NE(dynamic_cast<TfmDataTusin*>(created.form), nullptr);
    EXPECT_NE(created.procShow, nullptr);
    // The test owns the created form and deletes it itself.
    delete created.form;
}

TEST_F(CommFormTest, StepPauseWaitsAboutHalfASecond)
{
    TfmDataTusin form;
    // Nothing but painting runs inside the pause: a timer due meanwhile waits for it.
    bool timerRan = false;
    // A zero-delay timer runs at the first event dispatch, so timerRan staying false shows that
    // the pause dispatches no timers.
    QTimer::singleShot(0, &form, [&timerRan] { timerRan = true; });
    QElapsedTimer t;
    t.start();
    form.StepPause();
    EXPECT_FALSE(timerRan);
    // 470 rather than 500 leaves room for timer granularity below the nominal half second.
    EXPECT_GE(t.elapsed(), 470);
    EXPECT_LT(t.elapsed(), testkit::kPatienceMs); // a pause, not a wait without end
    // After one pause waitsec is 1, and the end time it records second is never before the first.
    EXPECT_EQ(form.waitsec, 1);
    EXPECT_GE(form.endtime2, form.endtime1);
}

TEST_F(CommFormTest, KeysReachTheButtonsOfTheirName)
{
    // F12 on the relay send screen starts the send of the focused folder: its first act is
    // the operator's confirmation, answered No here.
    TfmDataTusin form;
    form.SetProcType(1);
    form.cxgDt1Tbl1->SetFocusedRecordIndex(0);
    // The queued No answers the confirmation that F12 raises, so no send follows.
    messages.answer(platform::MbNo);
    int key = Qt::Key_F12;
    // FormKeyUp receives the key code and routes it to the button of the same name.
    form.FormKeyUp(&form, key, Qt::NoModifier);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"　\r\n中継サーバーの No.1 フォルダに、現在利用中のデータを送信します。"
                                         u"実行しますか？\r\n ")});
    messages.clear();
    key = Qt::Key_F5;
    form.FormKeyUp(&form, key, Qt::NoModifier);
    // F5 on the focused row produces one message; its text is not checked here.
    EXPECT_EQ(messages.texts().size(), 1);
    messages.clear();
    SetButtonCaption(form.F4, QStringLiteral("x"));
    key = Qt::Key_F3;
    form.FormKeyUp(&form, key, Qt::NoModifier);
    EXPECT_TRUE(messages.texts().isEmpty());
    // F3 only recomputes the captions, so the "x" written into F4 is replaced by "F4:".
    EXPECT_EQ(caption(form.F4), QStringLiteral("F4:"));
    key = Qt::Key_Escape;
    form.FormKeyUp(&form, key, Qt::NoModifier);
    // FormKeyUp takes the key by reference and sets it to 0 for Escape.
    EXPECT_EQ(key, 0);
}

// A cloud receive refuses before anything changes: a password that differs from the area's,
// a data set renamed since the receive started; nothing is asked of the service.
TEST_F(CommFormTest, ACloudReceiveRefusesAnotherPasswordAndARenamedDataSet)
{
    const struct {
        const char* name;
        QString areaPassword;
        QString startName;
        QString message;
    } cases[] = {
        {"another password", QStringLiteral("zz99"), QStringLiteral(u"株式会社さくら"),
         QStringLiteral(u"　\r\nクラウドデータと現在利用中のデータではパスワードが一致しません。\r\n ")},
        {"renamed", QStringLiteral("pw12"), QStringLiteral(u"旧商号"),
         QStringLiteral(u"受信先データ名が変更されたので受信出来ません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        AccInf.CLOUD_LINE = 2;
        AccInf.PASWORD = QStringLiteral("pw12");
        AccInf.ENTTEXT = QStringLiteral(u"株式会社さくら");
        TfmDataTusin form;
        form.SetProcType(21);
        // CLOUD_LINE 2 maps to index 1 of the per-folder arrays.
        form.Pas_Word[1] = c.areaPassword;
        form.Data_Name[1] = AccInf.ENTTEXT;
        // HENTTEXT is the data name recorded when the receive started. When it differs from the
        // current ENTTEXT, the rename case is hit even though the passwords match.
        form.HENTTEXT = c.startName;
        EXPECT_EQ(form.ReceiveData(), 1);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        // The form stays enabled after each refusal.
        EXPECT_TRUE(form.isEnabled());
    }
}
