// The area screen of the cloud share against a scripted service: the rows it shows, the
// choice by type, the release of an area left in use and the deletion of an area's data.

#include "CloudDataFixture.h"
#include "ListReplyBytes.h"
#include "ScriptedService.h"

#include "comm/ExchangeSettings.h"
#include "comm/TusinSettiPas.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using listreply::TFolder;

// Fields not set here keep TFolder's defaults, including the password "pw12", which is also the
// password of the data set SetUp opens.
TFolder area(const QString& AName, const QString& AShare, const QString& APassword = QStringLiteral("pw12"))
{
    TFolder f;
    f.dataName = AName;
    f.share = AShare;
    f.password = APassword;
    return f;
}

} // namespace

class AreaScreenTest : public CloudDataTest {
protected:
    void SetUp() override
    {
        CloudDataTest::SetUp();
        // Data set "0001" with password "pw12"; the areas in the reply are compared against it.
        folder = cloudDataSet(QStringLiteral("0001"), QStringLiteral("abcd12345678"), QStringLiteral("pw12"), 0);
        open(folder);
        testkit::writeBytes(
            ExchangeSettingsPath(),
            "[Service]\nHost=localhost\nPort=443\nClientId=SN-0001\nConnectTimeout=10\nReadTimeout=10\n");
        // Area 1 in use by another data set, 2 this company's (not in use), 3 empty, 4 in
        // use with another password.
        service.reply = listreply::list({area(QStringLiteral(u"株式会社あおば"), QStringLiteral("2")),
                                         area(QStringLiteral(u"株式会社さくら"), QStringLiteral("1")), TFolder{},
                                         area(QStringLiteral(u"他社"), QStringLiteral("2"), QStringLiteral("zz99"))},
                                        true);
    }
    // Runs the area screen of AType; AStep runs once it is shown.
    int run(TfmDataTusin& AForm, int AType, std::function<void()> AStep)
    {
        AForm.HistAdd = false;
        AForm.ManualFree = true;
        // AStep is queued, so it runs inside the event loop that Cloud_Sentaku keeps while its
        // screen shows; the call returns only after AStep closes the screen.
        QTimer::singleShot(0, &AForm, std::move(AStep));
        // Type 25 runs Cloud_Sentaku; any other type runs Cloud_Sentaku2.
        return AType == 25 ? AForm.Cloud_Sentaku(folder) : AForm.Cloud_Sentaku2(folder);
    }
    static QString cell(TfmDataTusin& AForm, int ARow, int ACol)
    {
        return TfmDataTusin::VariantToText(AForm.cxgDt1Tbl1->DataController()->Value(ARow, ACol));
    }
    // Joins the six columns colCs to colRecvTime with '|', so an empty row reads "|||||" (five
    // bars).
    static QString row(TfmDataTusin& AForm, int ARow)
    {
        QStringList cells;
        for (int c = TfmDataTusin::colCs; c <= TfmDataTusin::colRecvTime; ++c)
            cells << cell(AForm, ARow, c);
        return cells.join(QLatin1Char('|'));
    }

    QString folder;
    TScriptedService service;
};

TEST_F(AreaScreenTest, TheAreasShowTheirStateAndAnEmptyAreaShowsNothing)
{
    TfmDataTusin form;
    run(form, 25, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral(u"クラウドシェア領域を選択"));
        EXPECT_EQ(form.HelpFile, QStringLiteral("cloudshare_sel.html"));
        EXPECT_TRUE(form.cxgDt1Tbl1->Column(TfmDataTusin::colCs)->Visible());
        // An area in use (share "2") shows its download time and "-" in the last column; a free
        // one (share "1") shows "-" and its upload time. Both are cut to minutes, with "/" in
        // dates.
        EXPECT_EQ(row(form, 0),
                  QStringLiteral(u"使用中|株式会社あおば|5期|2024/04/01 ～ 2025/03/31|2024/05/02 08:30|-"));
        EXPECT_EQ(row(form, 1),
                  QStringLiteral(u"未使用|株式会社さくら|5期|2024/04/01 ～ 2025/03/31|-|2024/05/01 13:45"));
        EXPECT_EQ(row(form, 2), QStringLiteral("|||||"));
        // All ten folder blocks make rows, numbered from 1, so row index 9 shows "10".
        EXPECT_EQ(cell(form, 9, TfmDataTusin::colNo), QStringLiteral("10"));
        // An area emptied on the service since the last fill empties its row.
        form.Data_Name[0].clear();
        form.FillFolderGrid();
        EXPECT_EQ(row(form, 0), QStringLiteral("|||||"));
        form.ESCClick();
    });
    EXPECT_FALSE(form.sSentaku());
    ASSERT_FALSE(service.written.isEmpty()) << messages.texts().join(QLatin1Char('/')).toStdString();
    // The first request is the list request, which carries "1726".
    EXPECT_TRUE(service.written[0].contains("1726"));
}

TEST_F(AreaScreenTest, TheChoiceFollowsThePasswordAndTheTypesRules)
{
    // Rows are 0-based while iLine is 1-based, hence row + 1. Type 25 takes an empty row (with a
    // message) or an area matching the data set; type 26 refuses a row holding data and takes an
    // empty one; both refuse the area with password "zz99".
    const struct {
        int type, row;
        bool chosen;
        const char16_t* message; // nullptr: none
        const char16_t* shougou;
    } cases[] = {
        {25, 2, true, u"お手元のデータをアップロードしてクラウドシェアを開始します。", u""},
        {25, 1, true, nullptr, u"株式会社さくら"},
        {25, 3, false, u"クラウド領域のデータと現在選択中のデータのパスワードが一致しません。", u"他社"},
        {26, 1, false, u"翌年度更新処理中の場合は、空白行を選択してください。", u"株式会社さくら"},
        {26, 2, true, nullptr, u""},
        {26, 3, false, u"クラウド領域のデータと現在選択中のデータのパスワードが一致しません。", u"他社"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 row %2").arg(c.type).arg(c.row).toStdString());
        messages.clear();
        TfmDataTusin form;
        EXPECT_EQ(run(form, c.type,
                      [&] {
                          form.cxgDt1Tbl1->SetFocusedRecordIndex(c.row);
                          form.F1Click(form.F12);
                          // A refused choice leaves the screen open, so ESC closes it and run can
                          // return.
                          if (form.isVisible())
                              form.ESCClick();
                      }),
                  0);
        EXPECT_EQ(form.sSentaku(), c.chosen);
        EXPECT_EQ(form.iLine(), c.row + 1);
        EXPECT_EQ(form.sShougou(), QString::fromUtf16(c.shougou));
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList{});
    }
}

TEST_F(AreaScreenTest, F4ReleasesAnAreaInUseAfterItsPassword)
{
    TfmDataTusin form;
    run(form, 25, [&] {
        // A free area has nothing to release.
        form.cxgDt1Tbl1->SetFocusedRecordIndex(1);
        form.F1Click(form.F4);
        // Only the list request was written: a free area sends nothing.
        EXPECT_EQ(service.written.size(), 1);
        form.cxgDt1Tbl1->SetFocusedRecordIndex(0);
        service.reply = listreply::result();
        // Queued before F4 so that it runs inside the password dialog's modal loop; x 8 aims the
        // click at the check box's left end.
        QTimer::singleShot(0, &form, [&] {
            ASSERT_NE(form.fmTusinSettiPas, nullptr);
            EXPECT_EQ(form.fmTusinSettiPas->windowTitle(), QStringLiteral(u"解除"));
            EXPECT_EQ(form.fmTusinSettiPas->CheckBox1->text(), QStringLiteral(u"解除処理を実行します"));
            QTest::mouseClick(form.fmTusinSettiPas->CheckBox1, Qt::LeftButton, {},
                              QPoint(8, form.fmTusinSettiPas->CheckBox1->height() / 2));
            QTest::keyClicks(form.fmTusinSettiPas->txtConPasswd, QStringLiteral("pw12"));
            QTest::mouseClick(form.fmTusinSettiPas->btnOK, Qt::LeftButton);
        });
        form.F1Click(form.F4);
        EXPECT_EQ(row(form, 0),
                  QStringLiteral(u"未使用|株式会社あおば|5期|2024/04/01 ～ 2025/03/31|-|2024/05/01 13:45"));
        // After a release, the area reads free ("1"), row 0 shows its upload time, and F4 is
        // disabled.
        EXPECT_EQ(form.Data_Share[0], QStringLiteral("1"));
        EXPECT_FALSE(form.F4->isEnabled());
        form.ESCClick();
    });
    ASSERT_EQ(service.written.size(), 2);
    EXPECT_TRUE(service.written[1].contains("1731"));
    EXPECT_TRUE(service.written[1].contains("fShare=1"));
    // The area number is two digits from 1: row 0 sends "01", and row 1 in the deletion test sends
    // "02".
    EXPECT_TRUE(service.written[1].contains("fSname=01"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"使用中を解除しました。")});
}

TEST_F(AreaScreenTest, F5DeletesTheAreasDataAfterItsPassword)
{
    TfmDataTusin form;
    run(form, 25, [&] {
        form.cxgDt1Tbl1->SetFocusedRecordIndex(1);
        // F5 is enabled by hand before the focused area's data is deleted.
        form.F5->setEnabled(true);
        service.reply = listreply::result();
        QTimer::singleShot(0, &form, [&] {
            ASSERT_NE(form.fmTusinSettiPas, nullptr);
            QTest::mouseClick(form.fmTusinSettiPas->CheckBox1, Qt::LeftButton, {},
                              QPoint(8, form.fmTusinSettiPas->CheckBox1->height() / 2));
            QTest::keyClicks(form.fmTusinSettiPas->txtConPasswd, QStringLiteral("pw12"));
            QTest::mouseClick(form.fmTusinSettiPas->btnOK, Qt::LeftButton);
        });
        form.F1Click(form.F5);
        EXPECT_EQ(row(form, 1), QStringLiteral("|||||"));
        form.ESCClick();
    });
    ASSERT_EQ(service.written.size(), 2);
    EXPECT_TRUE(service.written[1].contains("fSname=02"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(u"　\r\nクラウドシェアのデータを削除しました。\r\n ")});
}

TEST_F(AreaScreenTest, AFailedListStillOpensTheAreaScreenButTheNextYearsChoiceEndsWithOne)
{
    // Result "999" fails the list. Type 25 still shows its screen and returns 0, while type 26
    // returns 1.
    service.reply = listreply::result("999");
    TfmDataTusin form;
    bool shown = false;
    EXPECT_EQ(run(form, 25,
                  [&] {
                      shown = true;
                      form.ESCClick();
                  }),
              0);
    EXPECT_TRUE(shown);
    TfmDataTusin form2;
    EXPECT_EQ(run(form2, 26, [&] { form2.ESCClick(); }), 1);
}

// A picture of the area screen, for a look by eye (written only when VELMAR_SHOT_DIR names a
// folder).
TEST_F(AreaScreenTest, Screenshots)
{
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    TfmDataTusin form;
    run(form, 25, [&] {
        form.cxgDt1Tbl1->SetFocusedRecordIndex(1);
        // Lets pending events, such as the focus change, be painted before the screen is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        if (!out.isEmpty())
            form.grab().save(out + QStringLiteral("/DataTusin25.png"));
        form.ESCClick();
    });
}
