/*
 * Checks the data-comparison and overwrite-confirmation steps of the communication form, with no
 * data module. CompareDataInfo and its folder variants fill FMessageList with one block per
 * difference between a source and a target. When there is any difference, they show a message box
 * that ModalScript drives, and its answer decides the result. ConfirmOverwriteDifferences compares
 * the form's slot fields with AccInf: a password-only difference is asked through the scripted
 * sink, and other differences go to the differences form. Each ModalScript takes one handler per
 * modal window of the named class, used in order, and Ran() counts how many ran.
 */
#include "CommFormFixture.h"

#include "comm/HikakuMess2.h"
#include "common/DateTexts.h"
#include "ui/KeyStyleControls.h"
#include "ui/MessageBoxDialog.h"
#include "ui/tests/gui/ModalScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// Builds a record with only Shougou, Kishu, Kimatu and TotalSiwake set; every other field keeps
// its default.
TDataInfomationRec info(const QString& AShougou, const QString& AKishu, const QString& AKimatu, int ASiwake)
{
    TDataInfomationRec r;
    r.Shougou = AShougou;
    r.Kishu = AKishu;
    r.Kimatu = AKimatu;
    r.TotalSiwake = ASiwake;
    return r;
}

} // namespace

using DataComparisonTest = CommFormTest;

TEST_F(DataComparisonTest, EqualDataOrMoreJournalsPassWithoutADialog)
{
    TfmDataTusin form;
    // The script has no handlers, so no message box may appear, and Ran() must stay 0.
    ModalScript script("TMessageBox", {});
    const auto a =
        info(QStringLiteral(u"株式会社さくら"), QStringLiteral("2024/04/01"), QStringLiteral("2025/03/31"), 12);
    EXPECT_TRUE(form.CompareDataInfo(QStringLiteral(u"復元"), a, a));
    auto more = a;
    more.TotalSiwake = 20;
    // A source with more journals than the target (20 against 12) is no difference; only a source
    // with fewer counts, as the next tests show.
    EXPECT_TRUE(form.CompareDataInfo(QStringLiteral(u"復元"), more, a));
    EXPECT_EQ(script.Ran(), 0u);
    EXPECT_TRUE(form.FMessageList.isEmpty());
}

TEST_F(DataComparisonTest, EveryDifferenceGivesItsBlockAndTheOperatorMustAgree)
{
    TfmDataTusin form;
    const auto source =
        info(QStringLiteral(u"株式会社さくら"), QStringLiteral("2024/04/01"), QStringLiteral("2025/03/31"), 999);
    const auto target =
        info(QStringLiteral(u"有限会社あおば"), QStringLiteral("2023/04/01"), QStringLiteral("2024/03/31"), 1234);
    QString title, mainCaption, agree;
    QStringList lines;
    // The first box is read and then agreed to. OK starts disabled and is clicked only after the
    // agree box is checked, so CompareDataInfo returns true. The second box is cancelled, so the
    // same comparison then returns false.
    ModalScript script("TMessageBox", {[&](QWidget& w) {
                                           auto& box = static_cast<TMessageBox&>(w);
                                           title = box.windowTitle();
                                           mainCaption = box.lblMain->text();
                                           lines = box.MessageArea->toPlainText().split(QLatin1Char('\n'));
                                           agree = box.cboxAgree->text();
                                           EXPECT_FALSE(box.btnOK->isEnabled());
                                           box.cboxAgree->setChecked(true);
                                           box.btnOK->click();
                                       },
                                       [](QWidget& w) { static_cast<TMessageBox&>(w).btnCancel->click(); }});
    EXPECT_TRUE(form.CompareDataInfo(QStringLiteral(u"復元"), source, target));
    // Each difference makes a block of heading, source line, target line and blank line, in the
    // order company name, start, end, journal count. Counts carry a thousands separator, so 1234
    // is shown as '1,234 件'.
    const QStringList expected = {
        QStringLiteral(u"会社名に違いがありました。"),
        QStringLiteral(u"　【復元元】：株式会社さくら"),
        QStringLiteral(u"　【復元先】：有限会社あおば"),
        QString(),
        QStringLiteral(u"期首に違いがありました。"),
        QStringLiteral(u"　【復元元】：2024/04/01"),
        QStringLiteral(u"　【復元先】：2023/04/01"),
        QString(),
        QStringLiteral(u"期末に違いがありました。"),
        QStringLiteral(u"　【復元元】：2025/03/31"),
        QStringLiteral(u"　【復元先】：2024/03/31"),
        QString(),
        QStringLiteral(u"仕訳件数(修正・削除仕訳含む)が減っています。"),
        QStringLiteral(u"　【復元元】：999 件"),
        QStringLiteral(u"　【復元先】：1,234 件"),
        QString(),
    };
    EXPECT_EQ(form.FMessageList, expected);
    EXPECT_EQ(title, QStringLiteral(u"データ照合チェックの結果"));
    EXPECT_EQ(mainCaption, QStringLiteral(u"以下の項目に違いが検出されました。"));
    EXPECT_EQ(agree, QStringLiteral(u"データ復元処理の続行に同意します。"));
    // The box's message area starts with the first block heading of the same list.
    EXPECT_EQ(lines.first(), expected.first());
    // A declined box refuses the overwrite.
    EXPECT_FALSE(form.CompareDataInfo(QStringLiteral(u"復元"), source, target));
    EXPECT_EQ(script.Ran(), 2u);
}

TEST_F(DataComparisonTest, FewerJournalsAloneAreADifferenceAndEraDatesAreShownInEraForm)
{
    TfmDataTusin form;
    ModalScript script("TMessageBox", {[](QWidget& w) { static_cast<TMessageBox&>(w).btnCancel->click(); },
                                       [](QWidget& w) { static_cast<TMessageBox&>(w).btnCancel->click(); }});
    const auto a = info(QStringLiteral("A"), QStringLiteral("2024/04/01"), QStringLiteral("2025/03/31"), 5);
    auto b = a;
    b.TotalSiwake = 6;
    // Source 5 against target 6 is fewer journals, so the list holds exactly one block of four
    // lines, and the cancelled box makes the result false.
    EXPECT_FALSE(form.CompareDataInfo(QStringLiteral(u"受信"), a, b));
    ASSERT_EQ(form.FMessageList.size(), 4);
    EXPECT_EQ(form.FMessageList[0], QStringLiteral(u"仕訳件数(修正・削除仕訳含む)が減っています。"));

    // With NengoSwitch set to 1 the period dates go through fnDateToStrSlash in the 'yy/mm/dd'
    // form with mode 2, so the target line no longer reads '2019/05/01'. Only the start differs
    // here, which still gives one block; the result is left unchecked.
    SystemDef.NengoSwitch = 1;
    b = a;
    b.Kishu = QStringLiteral("2019/05/01");
    form.CompareDataInfo(QStringLiteral(u"受信"), a, b);
    ASSERT_EQ(form.FMessageList.size(), 4);
    EXPECT_EQ(form.FMessageList[1],
              QStringLiteral(u"　【受信元】：") + fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, QDate(2024, 4, 1)));
    EXPECT_EQ(form.FMessageList[2],
              QStringLiteral(u"　【受信先】：") + fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, QDate(2019, 5, 1)));
    EXPECT_NE(form.FMessageList[2], QStringLiteral(u"　【受信先】：2019/05/01"));
}

TEST_F(DataComparisonTest, BlankRecordsAreRefusedWithAWarning)
{
    TfmDataTusin form;
    const auto good = info(QStringLiteral("A"), QStringLiteral("2024/04/01"), QStringLiteral("2025/03/31"), 0);
    // A default record on either side is refused before any box, with one warning naming which
    // side is at fault.
    EXPECT_FALSE(form.CompareDataInfo(QStringLiteral(u"復元"), TDataInfomationRec(), good));
    EXPECT_FALSE(form.CompareDataInfo(QStringLiteral(u"復元"), good, TDataInfomationRec()));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral(u"復元処理元のデータ情報が不正です。\r"),
                                             QStringLiteral(u"復元処理先のデータ情報が不正です。\r")}));
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Warning);
    messages.clear();
    // Empty source or target paths are refused the same way, one message per call.
    // CompareDataWithFolder's folder is reported as the target.
    EXPECT_FALSE(form.CompareDataFolders(QStringLiteral(u"受信"), QString(), QString(), QStringLiteral("/x")));
    EXPECT_FALSE(form.CompareDataFolders(QStringLiteral(u"受信"), QString(), QStringLiteral("/x"), QString()));
    EXPECT_FALSE(form.CompareDataWithFolder(QStringLiteral(u"受信"), good, QString()));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral(u"受信処理元のデータパスが不正です。\r"),
                                             QStringLiteral(u"受信処理先のデータパスが不正です。\r"),
                                             QStringLiteral(u"受信処理先のデータパスが不正です。\r")}));
}

// Slot 3 of the form is set to match AccInf in password, company name and period, so each test
// changes only the fields whose differences it wants reported.
class OverwriteConfirmationTest : public CommFormTest {
protected:
    void SetUp() override
    {
        CommFormTest::SetUp();
        AccInf.PASWORD2[1] = QStringLiteral("PAS001");
        AccInf.SHOUGOU = QStringLiteral(u"株式会社さくら");
        AccInf.KISHU = QDate(2024, 4, 1);
        AccInf.KIMATU = QDate(2025, 3, 31);
        form.Pas_Word[3] = QStringLiteral("PAS001");
        form.Data_Name[3] = AccInf.SHOUGOU;
        // The period is held twice: as date-time text in Sta_Kikan and End_Kikan, and in era form
        // in Sta_Kikan2 and End_Kikan2. The era form is the one the differences form shows once
        // NengoSwitch is 1.
        form.Sta_Kikan[3] = QStringLiteral("2024/04/01 00:00:00");
        form.End_Kikan[3] = QStringLiteral("2025/03/31 00:00:00");
        form.Sta_Kikan2[3] = QStringLiteral("R06/04/01");
        form.End_Kikan2[3] = QStringLiteral("R07/03/31");
    }
    TfmDataTusin form;
};

TEST_F(OverwriteConfirmationTest, NothingDifferentNeedsNoQuestion)
{
    // With nothing different the answer is 2 and nothing is asked.
    EXPECT_EQ(form.ConfirmOverwriteDifferences(3), 2);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(OverwriteConfirmationTest, OnlyThePasswordAsksThePlainConfirmation)
{
    form.Pas_Word[3] = QStringLiteral("pas001");
    messages.answer(platform::MbYes);
    messages.answer(platform::MbNo);
    // A password that differs only in case counts as a difference. Yes gives 1 and No gives -1,
    // each asked through the sink as a plain confirmation rather than the differences form.
    EXPECT_EQ(form.ConfirmOverwriteDifferences(3), 1);
    EXPECT_EQ(form.ConfirmOverwriteDifferences(3), -1);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(
        messages.texts()[0],
        QStringLiteral(u"中継サーバーに下記相違点のあるデータが存在します。このまま送信して上書きしてもいいですか？"
                       u"\r\n\r\nパスワードが違います。"));
}

TEST_F(OverwriteConfirmationTest, TheDifferencesFormShowsTheBlocksThatDifferLaidOutByCase)
{
    struct TSeen {
        bool l3, l4, l7;
        int l4Top, l7Top, buttonTop, height;
        QString l5, l9;
    };
    auto seen = [](QWidget& w) {
        auto& f = static_cast<TfmHikakuMess2&>(w);
        // Which of Label3, Label4 and Label7 are shown depends on which differences exist. Their
        // positions and the form's height show that a hidden block closes up its gap.
        return TSeen{!f.Label3->isHidden(),
                     !f.Label4->isHidden(),
                     !f.Label7->isHidden(),
                     f.Label4->y(),
                     f.Label7->y(),
                     f.Button1->y(),
                     f.height(),
                     f.Label5->text(),
                     f.Label9->text()};
    };
    TSeen a{}, b{};
    ModalScript script("TfmHikakuMess2", {[&](QWidget& w) {
                                              a = seen(w);
                                              static_cast<TfmHikakuMess2&>(w).Button2->click();
                                          },
                                          [&](QWidget& w) {
                                              b = seen(w);
                                              w.close(); // closing without an answer counts as いいえ
                                          }});
    // The company name and the period differ but the password does not. Label3 is hidden, Label4
    // and Label7 are shown, the buttons sit at 220 and the form is 300 high.
    form.Data_Name[3] = QStringLiteral(u"有限会社あおば");
    form.Sta_Kikan[3] = QStringLiteral("2023/04/01 00:00:00");
    form.End_Kikan[3] = QStringLiteral("2024/03/31 00:00:00");
    // Button2 answers No, so the result is -1.
    EXPECT_EQ(form.ConfirmOverwriteDifferences(3), -1);
    EXPECT_TRUE(!a.l3 && a.l4 && a.l7);
    EXPECT_EQ(a.l4Top, 69);
    EXPECT_EQ(a.l7Top, 133);
    EXPECT_EQ(a.buttonTop, 220);
    EXPECT_EQ(a.height, 300);
    EXPECT_EQ(a.l5, QStringLiteral(u"現在利用中の商号　：　株式会社さくら"));
    EXPECT_EQ(a.l9, QStringLiteral(u"中継サーバーの会計期間：　2023/04/01 ～ 2024/03/31"));

    // Password and period, era dates on.
    SystemDef.NengoSwitch = 1;
    // Company restored, password changed, period still different: Label7 moves up from 133 to 89,
    // and the form shrinks by 50 to 250.
    form.Data_Name[3] = AccInf.SHOUGOU;
    form.Pas_Word[3] = QStringLiteral("OTHER1");
    EXPECT_EQ(form.ConfirmOverwriteDifferences(3), -1);
    EXPECT_TRUE(b.l3 && !b.l4 && b.l7);
    EXPECT_EQ(b.l7Top, 89);
    EXPECT_EQ(b.buttonTop, 170);
    EXPECT_EQ(b.height, 250);
    EXPECT_EQ(b.l9, QStringLiteral(u"中継サーバーの会計期間：　R06/04/01 ～ R07/03/31"));
    // The global form pointer is cleared again after each modal run.
    EXPECT_EQ(fmHikakuMess2, nullptr);
}

// The differences form decides whether the service's data is overwritten: only はい says
// yes; it starts on いいえ, a stray Escape does nothing and a closed window is いいえ.
TEST_F(DataComparisonTest, TheDifferencesFormOverwritesOnlyOnYes)
{
    struct Case {
        const char* what;
        std::function<void(TfmHikakuMess2&)> act;
        bool answer;
    } cases[] = {
        {"はい", [](TfmHikakuMess2& f) { f.Button1->click(); }, true},
        {"いいえ", [](TfmHikakuMess2& f) { f.Button2->click(); }, false},
        {"closed", [](TfmHikakuMess2& f) { f.close(); }, false},
        {"Escape, then はい",
         [](TfmHikakuMess2& f) {
             // Escape is ignored and the form stays visible, so the Yes click after it still
             // decides the answer.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&f, &esc);
             EXPECT_TRUE(f.isVisible());
             f.Button1->click();
         },
         true},
        {"Enter on the default button",
         [](TfmHikakuMess2& f) {
             // Button2 is the default, and HikakuAnswer is already false when the form is shown
             // although the case before left it true; Enter therefore gives No.
             EXPECT_TRUE(f.Button2->isDefault());
             EXPECT_FALSE(HikakuAnswer);
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&f, &enter);
         },
         false},
    };
    // Each case gets a fresh script and form. exec returns once the handler's action closes the
    // form, after which HikakuAnswer holds the answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript script("TfmHikakuMess2", {[&](QWidget& w) { c.act(static_cast<TfmHikakuMess2&>(w)); }});
        TfmHikakuMess2 form;
        form.exec();
        EXPECT_EQ(script.Ran(), 1u);
        EXPECT_EQ(HikakuAnswer, c.answer);
    }
}
