// The print settings dialog and the report colour dialog on an embedded system database:
// the report's colours and options stored per operator and read back, the custom colours
// of the colour dialog, the environment colours in the system settings.
#include "../gui/ModalScript.h"
#include "BaseFormDbFixture.h"

#include "testkit/Patience.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"
#include "ui/PrintDlg.h"
#include "ui/PrnColorSet.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Colours are integers in BBGGRR order, so kRed is stored as 255 and kBlue as 16711680.
constexpr int kRed = 0x0000FF; // $BBGGRR
constexpr int kGreen = 0x008000;
constexpr int kBlue = 0xFF0000;

// Activates the modal window and waits for it before running the step, so clicks and focus checks
// act on that window; a timeout is recorded as a failure, and the step still runs.
std::function<void(QWidget&)> active(std::function<void(QWidget&)> AStep)
{
    return [AStep](QWidget& w) {
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, testkit::kPatienceMs));
        AStep(w);
    };
}

// The step must name the class the script waits for, because the cast is not checked.
template <class T>
std::function<void(QWidget&)> as(std::function<void(T&)> AStep)
{
    return active([AStep](QWidget& w) { AStep(static_cast<T&>(w)); });
}

// Clicks the button's centre with the left mouse button.
void click(QAbstractButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }

// Picks a colour in the platform's colour dialog and puts one into its custom colours.
ModalScript pickColour(const QColor& AColor, int ACustomSlot = -1, const QColor& ACustom = QColor())
{
    // setCustomColor is static, so it changes the custom colours of every QColorDialog in the
    // application; accepting returns the current colour as the choice.
    return ModalScript("QColorDialog", {[=](QWidget& w) {
                           auto& d = static_cast<QColorDialog&>(w);
                           d.setCurrentColor(AColor);
                           if (ACustomSlot >= 0)
                               QColorDialog::setCustomColor(ACustomSlot, ACustom);
                           d.accept();
                       }});
}

class PrintDialogsDbTest : public BaseFormDbTest {
protected:
    void SetUp() override
    {
        BaseFormDbTest::SetUp();
        ASSERT_TRUE(DM->fnGetSYSDEF()); // the operator's settings row, with the environment colours
        // Pins the environment colours that the defaults and the stored -1 entries resolve to.
        SystemDef.LineColor1 = 0x007900;
        SystemDef.LineColor2 = 0x007900;
        SystemDef.NetColor1 = 0xD7FFD7;
        SystemDef.NetColor2 = 0xC8C8C8;
    }

    TDefaultPrintRec record(const QString& AName)
    {
        TDefaultPrintRec rec;
        // InitDefRecord fills in the defaults, among them a title font of 16 and the environment's
        // line colour.
        TPrintDlgBox::InitDefRecord(rec);
        rec.PrintName = AName;
        return rec;
    }

    QStringList styleRows()
    {
        // STARTING WITH '020-' keeps only the rows whose IDs fnStyleRecordID made with that
        // prefix.
        return testkit::queryRows(def(),
                                  QStringLiteral("SELECT OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,"
                                                 "LINECOLOR5,NETCOLOR1,NETCOLOR2,SSTR FROM STYLECOLOR "
                                                 "WHERE STYLENAME STARTING WITH '020-' ORDER BY OPCODE,STYLENAME"));
    }

    // Custom colours are kept per operator under this key, as lines such as "ColorA=008000".
    QString customColours(int AOpcode) { return DM->ZenkaiKeyValue(AOpcode, QStringLiteral("Pallet_CustomColor")); }
};

TEST_F(PrintDialogsDbTest, TheRecordIsStoredAndReadBackPerOperator)
{
    TDefaultPrintRec rec = record(QStringLiteral("DataSentakuList"));
    EXPECT_EQ(rec.TitleFontSize, 16);
    EXPECT_EQ(rec.LineColor1, 0x007900);
    rec.LineColor1 = kRed;
    {
        TPrintDlgBox box;
        // UserColorUse makes the dialog read and write the operator's STYLECOLOR row.
        box.UserColorUse = true;
        box.DefaultPrintRec = &rec;
        box.ColorArea = true;
        box.BothArea = true;
        // SetPrepare reads the stored record into rec before the dialog is shown.
        box.SetPrepare(true);
        ModalScript script("TPrintDlgBox", {as<TPrintDlgBox>([](TPrintDlgBox& b) {
                               EXPECT_TRUE(b.btnMono->isChecked());
                               b.btnColor->setChecked(true);
                               b.chkBoth->setChecked(true);
                               click(b.btnOK);
                           })});
        EXPECT_EQ(box.exec(), 1);
        EXPECT_EQ(box.PrintResult(), brprPrint);
    }
    // ColorKbn 1 is the colour choice; Sonota keeps it as C010=1 and the both-sides box as C020=1.
    EXPECT_EQ(rec.ColorKbn, 1);
    EXPECT_TRUE(rec.Both);
    EXPECT_EQ(rec.Sonota, QStringLiteral("C010=1\r\nC020=1\r\n"));
    // Only LineColor1 differs from the environment, so it is stored as 255 and every other colour
    // as -1.
    EXPECT_EQ(styleRows(),
              QStringList{QStringLiteral("10010|020-DATASENTAKULIST|255|-1|-1|-1|-1|-1|-1|C010=1\r\nC020=1\r\n")});

    // Another operator has no record of his own.
    SystemDef.OPCODE = 10011;
    TDefaultPrintRec other = record(QStringLiteral("DataSentakuList"));
    {
        TPrintDlgBox box;
        box.UserColorUse = true;
        box.DefaultPrintRec = &other;
        box.ColorArea = true;
        box.SetPrepare(true);
        EXPECT_FALSE(box.btnColor->isChecked());
    }
    EXPECT_EQ(other.LineColor1, 0x007900);
    EXPECT_TRUE(other.Sonota.isEmpty());

    SystemDef.OPCODE = 10010;
    TDefaultPrintRec again = record(QStringLiteral("DataSentakuList"));
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &again;
    box.ColorArea = true;
    box.BothArea = true;
    box.SetPrepare(true);
    // Read back for operator 10010, the stored 255 and both options return.
    EXPECT_EQ(again.LineColor1, kRed);
    EXPECT_EQ(again.LineColor2, 0x007900); // -1: the environment's colour
    EXPECT_EQ(again.ColorKbn, 1);
    EXPECT_TRUE(again.Both);
    EXPECT_TRUE(box.btnColor->isChecked());
    EXPECT_TRUE(box.chkBoth->isChecked());
    EXPECT_EQ(box.height(), 271); // 300 with the frame
}

TEST_F(PrintDialogsDbTest, EnvironmentColoursAreStoredAsMinusOneAndFollowTheEnvironment)
{
    TDefaultPrintRec rec = record(QStringLiteral("Report"));
    {
        TPrintDlgBox box;
        box.UserColorUse = true;
        box.DefaultPrintRec = &rec;
        box.SetPrepare(true);
        // Writing unchanged defaults stores -1 for every colour and an empty SSTR.
        box.PutStyleColorRec();
    }
    EXPECT_EQ(styleRows(), QStringList{QStringLiteral("10010|020-REPORT|-1|-1|-1|-1|-1|-1|-1|")});
    // A stored -1 is resolved to the environment colour when it is read, so this change shows up.
    SystemDef.NetColor1 = kBlue;
    TDefaultPrintRec later = record(QStringLiteral("Report"));
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &later;
    box.SetPrepare(true);
    EXPECT_EQ(later.NetColor1, kBlue);
}

TEST_F(PrintDialogsDbTest, CancellingStillWritesTheRecord)
{
    TDefaultPrintRec rec = record(QStringLiteral("Report"));
    // This colour is not the environment's, so it is stored as its own number, 1193046.
    rec.NetColor2 = 0x123456;
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &rec;
    // With only the preview button asked for, the copy button and the colour group stay hidden,
    // and OK has the focus.
    box.PreviewButton = true;
    box.SetPrepare(true);
    ModalScript script("TPrintDlgBox", {as<TPrintDlgBox>([](TPrintDlgBox& b) {
                           EXPECT_TRUE(b.btnPreview->isVisible());
                           EXPECT_FALSE(b.btnCopy->isVisible());
                           EXPECT_FALSE(b.grpColor->isVisible());
                           EXPECT_EQ(b.focusWidget(), b.btnOK);
                           click(b.btnCancel);
                       })});
    // Cancel returns 2 and no print result, yet closing still wrote the record.
    EXPECT_EQ(box.exec(), 2);
    EXPECT_EQ(box.PrintResult(), brprNone);
    EXPECT_EQ(styleRows(), QStringList{QStringLiteral("10010|020-REPORT|-1|-1|-1|-1|-1|-1|%1|").arg(0x123456)});
}

TEST_F(PrintDialogsDbTest, LongReportNamesShareTheirRecord)
{
    const QString x36(36, QLatin1Char('x'));
    // The name is upper-cased and cut to 36 characters, so 36 x's plus "AAAA" give "020-" and 36
    // X's, 40 characters in all.
    EXPECT_EQ(TPrintDlgBox::fnStyleRecordID(QStringLiteral("020-"), x36 + QStringLiteral("AAAA")),
              QStringLiteral("020-") + x36.toUpper());
    // Trailing blanks are dropped: "list " becomes "020-LIST".
    EXPECT_EQ(TPrintDlgBox::fnStyleRecordID(QStringLiteral("020-"), QStringLiteral("list ")),
              QStringLiteral("020-LIST"));
    // A character beyond the Basic Multilingual Plane counts once.
    EXPECT_EQ(TPrintDlgBox::fnStyleRecordID(QStringLiteral("020-"), QStringLiteral(u"\U0002000B") + x36).size(), 41);

    // Both names agree in their first 36 characters, so they map to one STYLECOLOR row.
    TDefaultPrintRec first = record(x36 + QStringLiteral("AAAA"));
    first.LineColor1 = kGreen;
    {
        TPrintDlgBox box;
        box.UserColorUse = true;
        box.DefaultPrintRec = &first;
        box.SetPrepare(true);
        box.show();
        box.close(); // closing writes the record
    }
    TDefaultPrintRec second = record(x36 + QStringLiteral("BBBB"));
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &second;
    box.SetPrepare(true);
    EXPECT_EQ(second.LineColor1, kGreen);
    ASSERT_EQ(styleRows().size(), 1);
    // The stored STYLENAME holds the 40-character ID.
    EXPECT_EQ(styleRows().front().section(QLatin1Char('|'), 1, 1).size(), 40);
}

TEST_F(PrintDialogsDbTest, WithoutTheColourAreaAStoredColourChoiceIsDropped)
{
    testkit::execSql(
        def(), QStringLiteral("INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,LINECOLOR4,"
                              "LINECOLOR5,NETCOLOR1,NETCOLOR2,SSTR) VALUES(10010,'020-REPORT',-1,-1,-1,-1,-1,-1,-1,"
                              "'C010=1'||ASCII_CHAR(13)||ASCII_CHAR(10)||'C020=1'||ASCII_CHAR(13)||ASCII_CHAR(10)||"
                              "'Z999=5'||ASCII_CHAR(13)||ASCII_CHAR(10))"));
    // The stored SSTR sets C010, C020 and Z999; without a colour area, C010 is not applied.
    TDefaultPrintRec rec = record(QStringLiteral("Report"));
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &rec;
    box.BothArea = true;
    box.SetPrepare(true);
    EXPECT_FALSE(box.btnColor->isChecked());
    EXPECT_EQ(rec.ColorKbn, 0);
    EXPECT_TRUE(box.chkBoth->isChecked());
    ModalScript script("TPrintDlgBox", {as<TPrintDlgBox>([](TPrintDlgBox& b) { click(b.btnOK); })});
    EXPECT_EQ(box.exec(), 1);
    // Writing back keeps only C020: both the dropped colour choice and the unknown Z999 are gone.
    EXPECT_EQ(rec.Sonota, QStringLiteral("C020=1\r\n"));
    EXPECT_EQ(styleRows(), QStringList{QStringLiteral("10010|020-REPORT|-1|-1|-1|-1|-1|-1|-1|C020=1\r\n")});
}

TEST_F(PrintDialogsDbTest, StartPageAndTheButtonThatClosed)
{
    struct Case {
        const char* page;
        int expected;
        const char* button;
        TBrPrintModalResult result;
    };
    // Start pages 5 and -2 are taken as typed, while 0, text that is not a number and an empty
    // field give 1; every button ends the dialog with 1 and sets its own print result.
    const Case cases[] = {
        {"5", 5, "btnOK", brprPrint}, {"0", 1, "btnPreview", brprPreview}, {"abc", 1, "btnCopy", brprCopy},
        {"", 1, "btnOK", brprPrint},  {"-2", -2, "btnOK", brprPrint},
    };
    for (const Case& c : cases) {
        TDefaultPrintRec rec = record(QString()); // no name: nothing is stored
        TPrintDlgBox box;
        box.DefaultPrintRec = &rec;
        box.StartPageArea = true;
        box.PreviewButton = box.CopyButton = true;
        box.SetPrepare(true);
        // 271 with the start page area, the same height as with the both-sides area.
        EXPECT_EQ(box.height(), 271);
        ModalScript script(
            "TPrintDlgBox", {as<TPrintDlgBox>([&](TPrintDlgBox& b) {
                b.findChild<QLineEdit*>(QStringLiteral("txtStartPage"))->setText(QString::fromLatin1(c.page));
                click(b.findChild<QAbstractButton*>(QLatin1String(c.button)));
            })});
        EXPECT_EQ(box.exec(), 1) << c.page;
        EXPECT_EQ(rec.StartPage, c.expected) << c.page;
        EXPECT_EQ(box.PrintResult(), c.result) << c.page;
    }
    EXPECT_TRUE(styleRows().isEmpty());
}

TEST_F(PrintDialogsDbTest, DatabaseFailuresAreReportedAndTheDialogGoesOn)
{
    // With the table gone, both the read in SetPrepare and the write on closing fail.
    testkit::execSql(def(), QStringLiteral("DROP TABLE STYLECOLOR"));
    TDefaultPrintRec rec = record(QStringLiteral("Report"));
    rec.LineColor1 = kRed;
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &rec;
    box.SetPrepare(true);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts().front().startsWith(QStringLiteral(u"ユーザー別帳票色情報の取得に失敗しました。")));
    // The failed read leaves the caller's colour in the record.
    EXPECT_EQ(rec.LineColor1, kRed);
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    box.show();
    box.close();
    ASSERT_EQ(messages.messages().size(), 2u);
    // Each failure shows one message box and ends DEF's transaction, and the log names the method.
    EXPECT_TRUE(messages.texts().back().startsWith(QStringLiteral(u"ユーザー別帳票色情報の更新に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDEF.inTransaction());
    EXPECT_TRUE(accessLog().join(QLatin1Char('\n')).contains(QStringLiteral("TPrintDlgBox.PutStyleColorRec")));
}

TEST_F(PrintDialogsDbTest, ColoursChosenFromThePrintDialogAreStoredAtOnce)
{
    TDefaultPrintRec rec = record(QStringLiteral("Report"));
    TPrintDlgBox box;
    box.UserColorUse = true;
    box.DefaultPrintRec = &rec;
    box.ColorArea = true;
    box.SetPrepare(true);
    EXPECT_EQ(box.height(), 221); // 250 with the frame
    // Red goes to the chosen line colour, and green goes into custom slot 0.
    ModalScript colour = pickColour(QColor(255, 0, 0), 0, QColor(0, 128, 0));
    ModalScript colours("TPrnColorSetBox", {as<TPrnColorSetBox>([](TPrnColorSetBox& c) {
                            // Opened from the print dialog, the colour box runs in report mode 1
                            // with the environment link shown.
                            EXPECT_EQ(c.ProcType, 1);
                            EXPECT_TRUE(c.lblKankyoColor->isVisible());
                            click(c.btnLineColor1);
                            EXPECT_EQ(c.SampleColor(0), kRed);
                            click(c.btnOK);
                        })});
    ModalScript print("TPrintDlgBox", {as<TPrintDlgBox>([&](TPrintDlgBox& b) {
                          click(b.btnColorSelect);
                          // The chosen colours are stored before the print dialog itself closes.
                          EXPECT_EQ(rec.LineColor1, kRed);
                          EXPECT_EQ(styleRows(),
                                    QStringList{QStringLiteral("10010|020-REPORT|255|-1|-1|-1|-1|-1|-1|")});
                          click(b.btnCancel);
                      })});
    EXPECT_EQ(box.exec(), 2);
    // Ran counts how often the colour dialog's script was run.
    EXPECT_EQ(colour.Ran(), 1u);
    // The colour box stored its custom colours when it closed: slot A is green, B and the rest
    // white.
    EXPECT_TRUE(customColours(10010).startsWith(QStringLiteral("ColorA=008000\r\nColorB=FFFFFF\r\n")));
    EXPECT_EQ(SystemDef.LineColor1, 0x007900); // one report's colours only
}

// --- The report colour dialog ---------------------------------------------------------------

TEST_F(PrintDialogsDbTest, CustomColoursStartWhiteAndAreStoredWhenTheDialogCloses)
{
    TPrnColorSetBox box;
    box.SetPrepare(true);
    // Sixteen slots, ColorA to ColorP, start white when nothing is stored.
    ASSERT_EQ(box.ColorDialog1.CustomColors.size(), 16);
    EXPECT_EQ(box.ColorDialog1.CustomColors.front(), QStringLiteral("ColorA=FFFFFF"));
    EXPECT_EQ(box.ColorDialog1.CustomColors.back(), QStringLiteral("ColorP=FFFFFF"));
    EXPECT_FALSE(box.lblKankyoColor->isVisibleTo(&box)); // mode 0
    EXPECT_TRUE(customColours(10010).isEmpty());
    // Cancelling still stores all sixteen white slots, for this operator only.
    ModalScript script("TPrnColorSetBox", {as<TPrnColorSetBox>([](TPrnColorSetBox& c) { click(c.btnCancel); })});
    EXPECT_EQ(box.exec(), 2);
    QString expected;
    for (char c = 'A'; c <= 'P'; ++c)
        expected += QStringLiteral("Color%1=FFFFFF\r\n").arg(QLatin1Char(c));
    EXPECT_EQ(customColours(10010), expected);
    EXPECT_TRUE(customColours(10011).isEmpty());
}

TEST_F(PrintDialogsDbTest, SavedCustomColoursAreOfferedAgain)
{
    // Entries may be split by a bare CR; ColorA=0000FF is in BBGGRR order and is offered as red.
    DM->KeyValueHozon(10010, QStringLiteral("Pallet_CustomColor"),
                      QStringLiteral("ColorA=0000FF\rColorB=00FF00\rColorC=xyz"));
    TPrnColorSetBox box;
    box.SetPrepare(true);
    QColor offered[3];
    ModalScript colour("QColorDialog", {[&](QWidget& w) {
                           // The custom colours are static, so they can be read while the dialog
                           // is open.
                           for (int i = 0; i < 3; ++i)
                               offered[i] = QColorDialog::customColor(i);
                           static_cast<QColorDialog&>(w).reject();
                       }});
    ModalScript script("TPrnColorSetBox", {as<TPrnColorSetBox>([](TPrnColorSetBox& c) {
                           click(c.btnNetColor1);
                           click(c.btnCancel);
                       })});
    box.exec();
    EXPECT_EQ(offered[0], QColor(255, 0, 0));
    EXPECT_EQ(offered[1], QColor(0, 255, 0));
    EXPECT_EQ(offered[2], QColor(Qt::white)); // no colour: white
}

TEST_F(PrintDialogsDbTest, EnvironmentModeSavesTheSystemSettingsAtOnce)
{
    TPrnColorSetBox box;
    // The box starts from SystemDef's environment colours even before SetPrepare.
    EXPECT_EQ(box.NetColor2(), 0xC8C8C8);
    box.SetPrepare(true);
    // QColor(0,0,255) comes back as kBlue, 0xFF0000 in BBGGRR order.
    ModalScript colour = pickColour(QColor(0, 0, 255));
    ModalScript script("TPrnColorSetBox", {as<TPrnColorSetBox>([](TPrnColorSetBox& c) {
                           click(c.btnNetColor2);
                           click(c.btnOK);
                       })});
    // In environment mode, OK updates SystemDef and the SYSDEF row at once and keeps the other
    // colours.
    EXPECT_EQ(box.exec(), 1);
    EXPECT_EQ(box.NetColor2(), kBlue);
    EXPECT_EQ(SystemDef.NetColor2, kBlue);
    EXPECT_EQ(testkit::queryRows(def(), QStringLiteral("SELECT NETCOLOR2,PLINECOLOR1 FROM SYSDEF WHERE OPCODE=10010")),
              QStringList{QStringLiteral("%1|%2").arg(kBlue).arg(0x007900)});
}

TEST_F(PrintDialogsDbTest, ReportModeCancelChangesNothing)
{
    TPrnColorSetBox box;
    // ProcType 1 is report mode; cancelling keeps the box's colour and touches neither SystemDef
    // nor SYSDEF.
    box.ProcType = 1;
    box.SetLineColor1(kGreen);
    box.SetPrepare(true);
    ModalScript colour = pickColour(QColor(255, 0, 0));
    ModalScript script("TPrnColorSetBox", {as<TPrnColorSetBox>([](TPrnColorSetBox& c) {
                           click(c.btnLineColor1);
                           // The sample shows the picked colour before it is confirmed.
                           EXPECT_EQ(c.SampleColor(0), kRed);
                           click(c.btnCancel);
                       })});
    EXPECT_EQ(box.exec(), 2);
    EXPECT_EQ(box.LineColor1(), kGreen);
    EXPECT_EQ(SystemDef.LineColor1, 0x007900);
    EXPECT_EQ(testkit::queryRows(def(), QStringLiteral("SELECT PLINECOLOR1 FROM SYSDEF WHERE OPCODE=10010")),
              QStringList{QString::number(0x007900)});
}

TEST_F(PrintDialogsDbTest, TheLinkPutsTheEnvironmentColoursBack)
{
    TPrnColorSetBox box;
    box.ProcType = 1;
    box.SetLineColor1(kRed);
    box.SetNetColor1(kGreen);
    box.SetPrepare(true);
    // The answers are used in order: the first click is refused and the second accepted.
    messages.answer(platform::MbNo);
    messages.answer(platform::MbYes);
    ModalScript script("TPrnColorSetBox", {as<TPrnColorSetBox>([&](TPrnColorSetBox& c) {
                           EXPECT_TRUE(c.lblKankyoColor->isVisible());
                           EXPECT_TRUE(c.lblKankyoColor->font().underline());
                           // The label acts as a link, and a click asks for confirmation first.
                           const QPoint at = c.lblKankyoColor->rect().center();
                           QTest::mouseClick(c.lblKankyoColor, Qt::LeftButton, {}, at); // No
                           EXPECT_EQ(c.SampleColor(0), kRed);
                           QTest::mouseClick(c.lblKankyoColor, Qt::LeftButton, {}, at); // Yes
                           // Accepting puts back the environment's line colour and net colour 1.
                           EXPECT_EQ(c.SampleColor(0), 0x007900);
                           EXPECT_EQ(c.SampleColor(2), 0xD7FFD7);
                           click(c.btnOK);
                       })});
    EXPECT_EQ(box.exec(), 1);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(messages.messages().front().kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(messages.texts().front(), QStringLiteral(u"帳票の色を環境設定の色に戻します。\r\nよろしいですか？"));
    EXPECT_EQ(box.LineColor1(), 0x007900);
    EXPECT_EQ(box.NetColor1(), 0xD7FFD7);
}

TEST_F(PrintDialogsDbTest, SettingTheTotalRowColourRecoloursItsOwnSample)
{
    TPrnColorSetBox box;
    box.SetPrepare(true);
    // Sample 3 and pnlNetColor2 show net colour 2; sample 2 and pnlNetColor1 keep net colour 1.
    box.SetNetColor2(kRed);
    EXPECT_EQ(box.SampleColor(3), kRed);
    EXPECT_EQ(box.SampleColor(2), 0xD7FFD7);
    // The panel holds the RGB QColor for the BBGGRR value.
    EXPECT_EQ(box.pnlNetColor2->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(box.pnlNetColor1->palette().color(QPalette::Window), QColor(0xD7, 0xFF, 0xD7));
}

} // namespace
