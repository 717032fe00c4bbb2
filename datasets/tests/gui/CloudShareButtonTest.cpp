// The cloud button of the data-selection dialog: the data sets it refuses, and the settings
// with an empty area chosen, the first send into it and a send that fails once.

#include "SelectionDialogFixture.h"

#include "comm/ExchangeSettings.h"
#include "comm/TusinSettei.h"
#include "data/BalanceEngineSeams.h"
#include "datasets/selection/DataSentakuOperationView.h"
#include "ledger/BalanceEngineSetup.h"
#include "platform/IniFile.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"

#include <QTimer>

#include <functional>

namespace {

// The send of the cloud share, recorded and answered from a queue (then 0).
class FakeSendLink : public TDataSentakuCloudLink {
public:
    // Each Cloud_Sousin call is kept as "path|caption|auth"; the send test expects the folder with
    // an empty caption and 0.
    QStringList calls;
    // Answers handed out front first, one per send; once the queue is empty every send answers 0.
    std::vector<int> results;
    // Runs inside the send before it answers, so a test can look at the dialog while the send is
    // still under way.
    std::function<void()> beforeAnswer;
    // Receiving and updating always succeed and are not recorded: only sends are counted.
    int Cloud_Jyusin(const QString&, int, int) override { return 1; }
    int Cloud_Kousin(const QString&) override { return 1; }
    int Cloud_Sousin(const QString& ASdataPath, const QString& ASCaption, int AiNinsyou) override
    {
        calls << QStringLiteral("%1|%2|%3").arg(ASdataPath, ASCaption).arg(AiNinsyou);
        if (beforeAnswer)
            beforeAnswer();
        if (results.empty())
            return 0;
        const int r = results.front();
        results.erase(results.begin());
        return r;
    }
};

} // namespace

class CloudShareButtonTest : public SelectionDialogFixture {
protected:
    // Gives the operator no data-access limits, points the program's temp, user and ini folders
    // into the test folder and writes a service setting, so the cloud button gets as far as the
    // settings.
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        installBalanceEngine();
        SystemDef.OPLevel = 9; // an operator without data-access limits
        SystemDef.DataSeigenNasi = 1;
        // The folders are made before SystemDef points at them.
        for (const char* name : {"apptemp", "temp", "user", "ini"})
            QDir().mkpath(dir.file(QLatin1String(name)));
        SystemDef.APPTEMP = dir.file(QStringLiteral("apptemp"));
        SystemDef.TEMP = dir.file(QStringLiteral("temp"));
        SystemDef.USER = dir.file(QStringLiteral("user"));
        SystemDef.INI = dir.file(QStringLiteral("ini"));
        // A service is set: the settings lead to its area list.
        QDir().mkpath(QFileInfo(ExchangeSettingsPath()).path());
        // A host alone is enough to count as a set service; the no-service test removes this file.
        testkit::writeBytes(ExchangeSettingsPath(), "[Service]\nHost=localhost\n");
    }
    void TearDown() override
    {
        // The settings file lives outside the test folder, so it is removed here to keep it from
        // carrying into the next test.
        QFile::remove(ExchangeSettingsPath());
        SelectionDialogFixture::TearDown();
        installBalanceEngineSeams(nullptr);
    }

    // A data set of version 17.2.0 whose basic information reads.
    QString readableDataSet(int rec)
    {
        const QString folder = addDataSet(rec, QStringLiteral(u"株式会社さくら"), QStringLiteral("S001"), 1, 17, 2, 0);
        fb::Database db;
        db.setDatabaseName(folder + QStringLiteral("/vsacc2.fdb"));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("lc_ctype=UTF8");
        db.connect();
        // ACCDEF1 is emptied first so the data set holds exactly one row, REC 1, with CLOUD_LINE 0
        // (not shared), which the cancel test checks is kept.
        db.executeImmediate(QStringLiteral("DELETE FROM ACCDEF1"));
        db.executeImmediate(
            QStringLiteral("INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, NENDO, KISHU, "
                           "KIMATU, KAISINO, SIME, SITEN, CLOUD_LINE) VALUES (1, 1, 1, '株式会社さくら', "
                           "12, '2024-04-01', '2025-03-31', 4, 31, 0, 0)"));
        db.disconnect();
        return folder;
    }
    static QString iniValue(const QString& folder, const QString& section, const QString& key)
    {
        platform::IniFile ini;
        ini.load(folder + QStringLiteral("/vsacc2.ini"));
        return ini.readString(section, key);
    }
    // Finds the grid row whose record cell shows the data set's number; -1 when no row does.
    int rowOfFolder(int rec) const
    {
        for (int i = 0; i < rows(); ++i)
            if (cell(i, dscRec) == QString::number(rec))
                return i;
        return -1;
    }
    // The settings dialog's steps once it shows: the share turned on, an ID and password
    // entered and the share button pressed.
    void chooseAreaWhenShown()
    {
        // Queued with a zero delay, so it runs only once the event loop turns, which is while the
        // settings dialog's own loop is running after the click opens it. It must be queued before
        // the click.
        QTimer::singleShot(0, box.data(), [this] {
            TfrmTusinSettei* s = box->CloudShareSettei();
            // An ASSERT here leaves only this lambda, not the test.
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(s->isVisible());
            s->RadioButton1->setChecked(true);
            // The hyphens are dropped when stored: the send test reads "abcd12345678" back from
            // ACCDEF1.
            s->txtConID->setText(QStringLiteral("abcd-1234-5678"));
            s->txtConPasswd->setText(QStringLiteral("pw12"));
            s->btnKyouyuClick();
        });
    }
};

// Three refusals: a version 11 data set, a GASSAN set and the shared area at record 3. Each one
// must show its reason and open no settings.
TEST_F(CloudShareButtonTest, DataSetsThatCannotBeSharedAreRefusedWithTheirReason)
{
    addDataSet(1, QStringLiteral(u"旧版"), QStringLiteral("A001"), 1, 11, 0, 0);
    addDataSet(2, QStringLiteral(u"合算"), QStringLiteral("A002"), 1, 17, 2, 0, true, QStringLiteral("GASSAN"),
               QStringLiteral("1"));
    const QString shared = nas + QStringLiteral("/vostelzaimu2/sv0003");
    QDir().mkpath(shared);
    testkit::copySchemaDatabase(shared + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
    addArea(
        3, QStringLiteral(u"共有商事"), QStringLiteral("N:\\vostelzaimu2\\sv0003"),
        QStringLiteral("NETDRIVE, KYOYULOCK, DATACODE, DATATYPE, CODETYPE, VER_MAJOR, VER_MINOR1, VER_TEXT, SHOUGOU"),
        QStringLiteral(u"1, 0, 'S003', 1, 1, 17, 2, '17.2.0', '共有商事'"));
    const struct {
        int rec;
        const char16_t* first;
    } cases[] = {
        {1, u"データバージョンが \"Ver11.0.1\" に達していないため、クラウドシェアはご利用できません。"},
        {2, u"合算・分散データはクラウドシェアの設定はおこなえません。"},
        {3, u"共有保管データはクラウドシェアの設定はおこなえません。"},
    };
    open({QStringLiteral("SyoriType=0")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rec);
        // Cleared per case so only the messages of this click are checked.
        messages.clear();
        focusRow(rowOfFolder(c.rec));
        box->btnCloudShareClick();
        const QStringList texts = messages.texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
            // Only the start is compared, since the message may go on with more text.
            return t.startsWith(QString::fromUtf16(c.first));
        })) << texts.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(box->CloudShareSettei(), nullptr);
    }
}

// Without a service set the button says so and opens nothing, for a data set that does not
// use the cloud share yet: its settings could only lead to an empty area list.
TEST_F(CloudShareButtonTest, WithoutAServiceTheButtonSaysSoAndOpensNothing)
{
    QFile::remove(ExchangeSettingsPath());
    const QString folder = readableDataSet(1);
    open({QStringLiteral("SyoriType=0")});
    focusRow(rowOfFolder(1));
    // A real click, so the button's signal path is tested and not just the slot.
    QTest::mouseClick(box->btnCloudShare, Qt::LeftButton);
    EXPECT_TRUE(messages.texts().value(0).startsWith(
        QStringLiteral(u"通信サービスが設定されていないため、クラウドシェアはご利用できません。")))
        << messages.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(box->CloudShareSettei(), nullptr);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(CloudShareButtonTest, TheButtonIsOfferedToTheStartSelectionAndHiddenFromTheWizardsSelection)
{
    readableDataSet(1);
    open({QStringLiteral("SyoriType=0")});
    focusRow(rowOfFolder(1));
    // Refreshes the function keys for the focused row before their visibility is read.
    box->FuncKeySettei();
    EXPECT_TRUE(box->btnCloudShare->isVisible());
    EXPECT_TRUE(box->btnCloudShare->isEnabled());
    delete box.data();
    // Reopened with the wizard's lines, where the same button must stay hidden.
    open(wizardLines());
    EXPECT_FALSE(box->btnCloudShare->isVisible());
}

TEST_F(CloudShareButtonTest, AnEmptyAreaChosenGetsTheDataSetAndAFailedSendOpensTheSettingsAgain)
{
    const QString folder = readableDataSet(1);
    open({QStringLiteral("SyoriType=0")});
    auto link = std::make_unique<FakeSendLink>();
    FakeSendLink* sends = link.get();
    box->OperationView().SetCloudLink(std::move(link));
    int screens = 0;
    // Stands in for the area screen: each settings pass asks for the area of this folder in mode 5
    // and gets the empty area 3.
    box->CloudAreaScreen = [&](QWidget*, int AType, const QString& AFolder) {
        ++screens;
        EXPECT_EQ(AType, 5);
        EXPECT_EQ(AFolder, folder);
        return TCloudAreaChoice{true, 3, QString()}; // an empty area
    };
    // The first send fails: the settings open again and the area is chosen once more.
    sends->results = {1, 0};
    // Both panels must be disabled during each send.
    sends->beforeAnswer = [&] {
        // While the send runs nothing else of the dialog can start.
        EXPECT_FALSE(box->pnlClient->isEnabled());
        EXPECT_FALSE(box->pnlBottom->isEnabled());
        // Only the first send fails, which reopens the settings, so only then are the settings
        // steps queued again. Queuing them after the second send would leave a stray task.
        if (sends->calls.size() == 1)
            chooseAreaWhenShown();
    };
    focusRow(rowOfFolder(1));
    // The steps for the first settings pass, queued before the click that opens it.
    chooseAreaWhenShown();
    box->btnCloudShareClick();

    // Two area screens mean the settings ran twice: once at first and once after the failure.
    EXPECT_EQ(screens, 2);
    EXPECT_EQ(sends->calls, (QStringList{folder + QStringLiteral("||0"), folder + QStringLiteral("||0")}));
    EXPECT_TRUE(messages.texts().contains(
        QStringLiteral(u"クラウドシェア送信処理でエラーが発生しました。設定画面を開きます。")));
    EXPECT_TRUE(box->pnlClient->isEnabled());
    // After the second send the data set holds the ID without hyphens, the password and area 3.
    EXPECT_EQ(testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"),
                                 QStringLiteral("SELECT WEB_HOLDER, PASWORD, CLOUD_LINE FROM ACCDEF1")),
              QStringList{QStringLiteral("abcd12345678|pw12|3")});
    // Both the ini and the system DATALIST row are marked shared.
    EXPECT_EQ(iniValue(folder, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE")), QStringLiteral("1"));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT CLOUD FROM DATALIST WHERE REC=1")), QStringList{QStringLiteral("1")});
    // The focus comes back to the same data set's row.
    EXPECT_EQ(focused(), rowOfFolder(1));
}

TEST_F(CloudShareButtonTest, CancelledSettingsLeaveTheFlagAsItWas)
{
    const QString folder = readableDataSet(1);
    open({QStringLiteral("SyoriType=0")});
    box->OperationView().SetCloudLink(std::make_unique<FakeSendLink>());
    focusRow(rowOfFolder(1));
    // Escape is pressed as soon as the settings show.
    QTimer::singleShot(0, box.data(), [this] { box->CloudShareSettei()->ESCClick(); });
    box->btnCloudShareClick();
    EXPECT_EQ(
        testkit::queryRows(folder + QStringLiteral("/vsacc2.fdb"), QStringLiteral("SELECT CLOUD_LINE FROM ACCDEF1")),
        QStringList{QStringLiteral("0")});
    // The row's refresh writes the ini from the data set as it stands: not shared.
    const QString flag = iniValue(folder, QStringLiteral("DATAINFO"), QStringLiteral("CLOUD_SHARE"));
    EXPECT_TRUE(flag.isEmpty() || flag == QStringLiteral("0")) << flag.toStdString();
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT CLOUD FROM DATALIST WHERE REC=1")), QStringList{QStringLiteral("0")});
}
