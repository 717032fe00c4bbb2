// The shared and cloud copies of the chosen data set: received before it is used and
// sent back when the wizard is done with it.
#include "SelectionFixture.h"

namespace {

// The communication form of the data-exchange service: records the calls and answers
// the results a test gives.
class CloudDouble : public ICloudShareTsuusin {
public:
    static inline QStringList calls;
    static inline int receiveResult = 0;
    static inline int sendResult = 0;
    int Cloud_Jyusin(const QString& path, int ninsyou, int copy) override
    {
        calls << QStringLiteral("receive %1 %2 %3").arg(path).arg(ninsyou).arg(copy);
        return receiveResult;
    }
    int Cloud_Sousin(const QString& path, const QString& caption, int ninsyou) override
    {
        calls << QStringLiteral("send %1 [%2] %3").arg(path, caption).arg(ninsyou);
        return sendResult;
    }
};

class DataSetCopiesTest : public SelectionFixture {
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        CloudDouble::calls.clear();
        CloudDouble::receiveResult = CloudDouble::sendResult = 0;
    }
    static QStringList departments(const QString& folder)
    {
        return rows(folder + QStringLiteral("/vsacc2.fdb"),
                    QStringLiteral("SELECT BCODE FROM BUMONMST ORDER BY BCODE"));
    }
    static void addDepartment(const QString& folder, const QString& code)
    {
        exec(folder + QStringLiteral("/vsacc2.fdb"),
             {QStringLiteral("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('%1', 'D%1')").arg(code)});
    }

    // A data set on network drive N: of this machine's drive table (its share folder
    // holding sv0001), listed as area 1 and received and sent back once before, so that
    // its local working copy exists and is not taken.
    struct SharedSet {
        QString shared; // its path on the shared drive
        QString onNas;  // the folder that path stands for
        QString local;  // its local working folder
    };
    SharedSet makeSharedDataSet(const DataSetSpec& spec)
    {
        const QString nas = h.f.root() + QStringLiteral("/nas");
        testkit::writeBytes(
            h.f.root() + QStringLiteral("/drives.ini"),
            QStringLiteral("[N]\nFolder=%1\nNetwork=1\nUniversalName=\\\\fileserver\\office\n").arg(nas).toUtf8());
        SharedSet set{QStringLiteral("N:\\vostelzaimu2\\sv0001"), nas + QStringLiteral("/vostelzaimu2/sv0001"),
                      SystemDef.IBPATHDEF + QStringLiteral("/0001")};
        fillDataSet(set.onNas, spec);
        {
            TDataInfomation info;
            TDataInfomationRec r;
            r.Shougou = r.DataListName = spec.name;
            r.DataKbn = r.CodeKbn = 1;
            r.VerMajor = 17;
            info.WriteIniFile(set.shared, QString(), r);
        }
        execDef({QStringLiteral("INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, PASNAME, NETDRIVE) "
                                "VALUES (1, 10000, '%1', '%2', 1)")
                     .arg(spec.name, set.shared)});
        TDataSentakuListCtl ctl;
        TDataSentakuRec row;
        EXPECT_TRUE(ctl.GetLocalPathToDataListRec(set.local, row));
        EXPECT_EQ(ctl.DataDownLoad(row, 1), 1);
        EXPECT_EQ(ctl.DataUpLoad(row, 1), 1);
        return set;
    }
};

// A copy of a shared data set that was received and sent back in an earlier run: choosing
// it receives the shared copy again (only with the automatic shared copy on), and the
// close sends it back.
TEST_F(DataSetCopiesTest, SharedDataSetIsReceivedAndSentBackAtClose)
{
    DataSetSpec spec;
    spec.name = QStringLiteral("株式会社共有");
    const SharedSet set = makeSharedDataSet(spec);
    const QString &shared = set.shared, &onNas = set.onNas, &local = set.local;
    addDepartment(onNas, QStringLiteral("S1")); // changed by another workstation since

    // Automatic shared copy off: refused, and the selection opens again.
    SystemDef.KyoyuDataAutoCopy = 0;
    DoubleSelectionScreen::choose(local);
    DoubleSelectionScreen::cancel();
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::shown, 2);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.texts().first(),
              QStringLiteral("このデータは共有取得が行われていません。データ選択画面を開きます。"));
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Information);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(form->listDataInfo->rowCount(), 0);
    EXPECT_EQ(marks(local).Status, brdsNone);
    EXPECT_TRUE(departments(local).isEmpty());

    // On: received, connected and marked taken.
    messages.clear();
    SystemDef.KyoyuDataAutoCopy = 1;
    DoubleSelectionScreen::choose(local);
    form->btnDataSentakuClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->FDatConnected);
    EXPECT_EQ(WizardHarness::listRows(*form), listed(spec.name));
    EXPECT_EQ(departments(local), QStringList{QStringLiteral("S1")});
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(marks(shared).KyoyuStatus, brksExec);
    EXPECT_EQ(marks(shared).KyoyuOpCode, 10010);
    EXPECT_EQ(marks(local).Status, brdsExec);
    addDepartment(local, QStringLiteral("L1")); // the work of this run

    // The automatic copy turned off in the selection (the data set went back to the shared
    // copy when it opened): a cancel falls back to the data set, cannot take it again and says
    // so; the selection opens again and a second cancel leaves it, with no data set in use,
    // instead of coming back without end.
    DoubleSelectionScreen::onShow = [] { SystemDef.KyoyuDataAutoCopy = 0; };
    DoubleSelectionScreen::shown = 0;
    DoubleSelectionScreen::cancel();
    DoubleSelectionScreen::cancel();
    form->btnDataSentakuClick();
    EXPECT_EQ(DoubleSelectionScreen::shown, 2);
    EXPECT_TRUE(DoubleSelectionScreen::script.empty());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("このデータは共有取得が行われていません。データ選択画面を開きます。")});
    EXPECT_FALSE(form->FDatConnected);
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(form->listDataInfo->rowCount(), 0);
    // The work of this run went back to the shared copy when the selection opened.
    EXPECT_EQ(departments(onNas), (QStringList{QStringLiteral("L1"), QStringLiteral("S1")}));
    EXPECT_EQ(marks(shared).KyoyuStatus, brksNone);
    DoubleSelectionScreen::onShow = nullptr;
    messages.clear();
    SystemDef.KyoyuDataAutoCopy = 1;
    DoubleSelectionScreen::choose(local);
    form->btnDataSentakuClick();
    ASSERT_TRUE(form->FDatConnected) << messages.texts().join(QLatin1Char('|')).toStdString();

    // The close sends it back and frees it.
    form->closeConnections();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(departments(onNas), (QStringList{QStringLiteral("L1"), QStringLiteral("S1")}));
    EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(marks(shared).KyoyuStatus, brksNone);
    EXPECT_EQ(marks(shared).Status, brdsNone);
    EXPECT_EQ(marks(local).Status, brdsNone);
}

// A shared data set with a cloud-share area whose cloud copy cannot be received: the
// shared copy taken for it goes back to the shared drive, so that it is not left taken by
// this operator while nothing uses it.
TEST_F(DataSetCopiesTest, SharedCopyGoesBackWhenTheCloudReceiveFails)
{
    DataSetSpec spec;
    spec.name = QStringLiteral("株式会社共有");
    spec.cloudLine = 3;
    const SharedSet set = makeSharedDataSet(spec);
    SystemDef.KyoyuDataAutoCopy = 1;
    struct Case {
        const char* what;
        bool client;
        QStringList texts;
    };
    const Case cases[] = {
        {"no communication client",
         false,
         {QStringLiteral("クラウド共有データの送受信はまだ使用できません。\rこのバージョンには含まれていません。")}},
        {"the receive fails", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newForm();
        messages.clear();
        DoubleSelectionScreen::reset();
        CloudDouble::calls.clear();
        CloudDouble::receiveResult = 4;
        setCloudShareFormFactory(
            c.client ? TCloudShareTsuusinFactory([](QWidget*) { return std::make_unique<CloudDouble>(); })
                     : TCloudShareTsuusinFactory());
        DoubleSelectionScreen::choose(set.local);
        DoubleSelectionScreen::cancel();
        form->btnDataSentakuClick();
        EXPECT_EQ(messages.texts(), c.texts);
        EXPECT_EQ(DoubleSelectionScreen::shown, 2);
        EXPECT_FALSE(form->FDatConnected);
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
        EXPECT_EQ(CloudDouble::calls,
                  c.client ? QStringList{QStringLiteral("receive %1 1 0").arg(set.local)} : QStringList{});
        EXPECT_EQ(rowsDef(QStringLiteral("SELECT KYOYULOCK FROM DATALIST WHERE REC = 1")),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(marks(set.shared).KyoyuStatus, brksNone);
        EXPECT_EQ(marks(set.local).Status, brdsNone);
    }
}

// The shared steps that have nothing to do, and the damaged data set that is kept back.
TEST_F(DataSetCopiesTest, SharedStepsWithNothingToDo)
{
    TWizardDataSetSteps steps;
    SystemDef.IBPATHDAT = makeDataSet(QStringLiteral("a"), 2);
    SystemDef.KyoyuDataAutoCopy = 1;
    AppConType = bratCS; // the server holds the data sets: no shared copies
    EXPECT_EQ(steps.KyoyuDataJyusin(*form, 1), 1);
    EXPECT_EQ(steps.KyoyuDataSousin(*form, 1), 1);
    EXPECT_FALSE(form->FDataSentakuList);
    AppConType = bratSA; // a data set of this machine, not a copy of a shared one
    EXPECT_EQ(steps.KyoyuDataJyusin(*form, 0), 1);
    EXPECT_EQ(steps.KyoyuDataSousin(*form, 1), 1);
    SystemDef.DataHasonFlg = 1; // found damaged in this run: never sent over the shared copy
    EXPECT_EQ(steps.KyoyuDataSousin(*form, 1), 0);
    SystemDef.IBPATHDAT.clear();
    EXPECT_EQ(steps.KyoyuDataJyusin(*form, 1), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The cloud copy goes through the data-exchange client's communication form; without it
// a data set with a cloud-share area is refused, saying so.
TEST_F(DataSetCopiesTest, CloudCopyOfTheChosenDataSet)
{
    struct Case {
        const char* what;
        int edition;
        bool client; // the communication form is installed
        int receiveResult;
        bool accepted;
        QStringList texts;
    };
    const Case cases[] = {
        {"no communication client",
         0,
         false,
         0,
         false,
         {QStringLiteral("クラウド共有データの送受信はまだ使用できません。\rこのバージョンには含まれていません。")}},
        {"received", 0, true, 0, true, {}},
        {"receive failed", 0, true, 5, false, {}},
        {"receive answers 10", 0, true, 10, true, {}},
        {"edition without cloud share", 1, false, 0, true, {}},
    };
    int rec = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newForm();
        messages.clear();
        DoubleSelectionScreen::reset();
        CloudDouble::calls.clear();
        CloudDouble::receiveResult = c.receiveResult;
        EditionKbn = static_cast<std::uint8_t>(c.edition);
        setCloudShareFormFactory(
            c.client ? TCloudShareTsuusinFactory([](QWidget*) { return std::make_unique<CloudDouble>(); })
                     : TCloudShareTsuusinFactory());
        DataSetSpec spec;
        spec.cloudLine = 2;
        const QString folder = makeDataSet(QStringLiteral("cloud%1").arg(rec), rec, spec);
        ++rec;
        DoubleSelectionScreen::choose(folder);
        DoubleSelectionScreen::cancel();
        form->btnDataSentakuClick();
        EXPECT_EQ(messages.texts(), c.texts);
        EXPECT_EQ(form->FDatConnected, c.accepted);
        EXPECT_EQ(DoubleSelectionScreen::shown, c.accepted ? 1 : 2);
        const QString receive = QStringLiteral("receive %1 1 0").arg(folder);
        const QString send = QStringLiteral("send %1 [] 1").arg(folder);
        EXPECT_EQ(CloudDouble::calls, c.client ? QStringList{receive} : QStringList{});
        if (!c.accepted) {
            EXPECT_FALSE(DM->IBDatabaseDAT.connected());
            EXPECT_EQ(marks(folder).Status, brdsNone);
            continue;
        }
        form->closeConnections();
        EXPECT_EQ(CloudDouble::calls, c.client ? (QStringList{receive, send}) : QStringList{});
        EXPECT_EQ(marks(folder).Status, brdsNone);
    }
    EditionKbn = 0;
}

// Not in a cloud share: nothing to receive or send, and no communication form needed.
TEST_F(DataSetCopiesTest, DataSetWithoutCloudShareAreaNeedsNoCommunicationForm)
{
    TWizardDataSetSteps steps;
    SystemDef.IBPATHDAT = QStringLiteral("/d/0001");
    AccInf.CLOUD_LINE = 0;
    EXPECT_EQ(steps.cloudTransfer(*form, 0), 1);
    EXPECT_EQ(steps.cloudTransfer(*form, 1), 1);
    EXPECT_FALSE(form->FCloudShareTsuusin);
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
