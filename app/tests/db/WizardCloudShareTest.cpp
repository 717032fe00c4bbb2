// The wizard's cloud copy through the program's own communication form and the loopback
// stand-in of the data-exchange service: the chosen data set is received from its area
// when it is chosen and sent back when the wizard closes.

#include "SelectionFixture.h"

#include "app/CloudShareForm.h"
#include "comm/DataTusinForm.h"
#include "tools/standin/ExchangeStandIn.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Account id that SetUp registers with standIn and that the test writes into the data set's
// WEB_HOLDER, so the area the form uses and the area that area() reads belong to the same account.
const QString kId = QStringLiteral("VELMAR000002");

// Builds on SelectionFixture by starting standIn over TLS with freshly made certificates and
// pointing exchange.ini at its ports. It also replaces the data-exchange form's step pause and
// computer-name hooks, so transfers run without waiting and report a fixed name.
class WizardCloudShareTest : public SelectionFixture {
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        // The certificates must exist before start(), which takes their folder and the service's
        // certificate file.
        ASSERT_TRUE(standin::makeCertificates(certs.path()));
        ASSERT_TRUE(standIn.start(certs.path(), certs.file(QStringLiteral("service"))));
        standIn.account(kId, QStringLiteral("ftp-secret"));
        // A fixed service clock makes the times recorded in the area predictable; the test moves
        // it forward before the close.
        standIn.clock(QStringLiteral("2026-12-13 09:00:00"));
        const QString root = h.f.root();
        // The client takes host, ports and CA file from this file; the ports are asked of standIn
        // after start(), so this has to come after it.
        testkit::writeBytes(root + QStringLiteral("/exchange.ini"),
                            QStringLiteral("[Service]\nHost=localhost\nPort=%1\nCaFile=%2\nClientId=SN-W\n"
                                           "ConnectTimeout=10\nReadTimeout=10\nFtpPort=%3\n")
                                .arg(standIn.tlsPort())
                                .arg(certs.file(QStringLiteral("ca.pem")))
                                .arg(standIn.ftpPort())
                                .toUtf8());
        SystemDef.TEMP = root + QStringLiteral("/temp");
        SystemDef.APPTEMP = root + QStringLiteral("/apptemp");
        // ComS, ComR and the app temp folder are created up front so they exist before any
        // transfer runs.
        for (const QString& d :
             {QStringLiteral("/temp/ComS"), QStringLiteral("/temp/ComR"), QStringLiteral("/apptemp")})
            QDir().mkpath(root + d);
        // The empty pause removes the waits between exchange steps; the name hook makes the area
        // record PC-W, which the test checks.
        setDataTusinStepPause([] {});
        setDataTusinComputerName([] { return QStringLiteral("PC-W"); });
    }
    void TearDown() override
    {
        // Empty functions clear the hooks set in SetUp before standIn stops.
        setDataTusinStepPause({});
        setDataTusinComputerName({});
        standIn.stop();
        SelectionFixture::TearDown();
    }

    // Takes the four-digit Scode of each request standIn logged, in order; a request without one
    // adds an empty string, so the list is as long as the request log.
    QStringList codes()
    {
        QStringList out;
        static const QRegularExpression re(QStringLiteral("Scode=(\\d{4})"));
        for (const QByteArray& r : standIn.requests())
            out << re.match(QString::fromLatin1(r)).captured(1);
        return out;
    }
    // Text of the ACCREG marker row in group 試験; value(0) gives an empty string if no row comes
    // back.
    static QString mark(const QString& AFolder)
    {
        return rows(AFolder + QStringLiteral("/vsacc2.fdb"),
                    QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP='試験'"))
            .value(0);
    }
    // Rewrites the marker so the local copy and the area's copy can be told apart.
    static void setMark(const QString& AFolder, const QString& AText)
    {
        exec(AFolder + QStringLiteral("/vsacc2.fdb"),
             {QStringLiteral("UPDATE ACCREG SET ATEXT='%1' WHERE AGROUP='試験'").arg(AText)});
    }
    QString area(const char* AField)
    {
        return standIn.state(kId, QStringLiteral("cloud"), 3).value(QLatin1String(AField)).toString();
    }

    testkit::TempDir certs;
    standin::ExchangeStandIn standIn;
};

TEST_F(WizardCloudShareTest, ACloudDataSetIsReceivedOnChoiceAndSentAtClose)
{
    DataSetSpec spec;
    spec.cloudLine = 3;
    const QString folder = makeDataSet(QStringLiteral("0002"), 2, spec);
    // Gives the data set a password, kId as holder and a start date, and adds the marker row
    // reading theirs.
    exec(
        folder + QStringLiteral("/vsacc2.fdb"),
        {QStringLiteral("UPDATE ACCDEF1 SET ENTTEXT=SHOUGOU, PASWORD='ab12', WEB_HOLDER='%1', KAISI='2024-04-01'")
             .arg(kId),
         QStringLiteral("INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('試験', '目印', '文字', 'theirs')")});
    // Another computer's work lies in the area; this computer's copy is older.
    {
        // A separate form sends the data set first, so the area holds the theirs copy; it is
        // destroyed before the wizard starts.
        TfmDataTusin other;
        ASSERT_EQ(other.Cloud_Sousin(folder, QString(), 0), 0) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
    // Only the local copy then reads mine, and its CLOUD_TIME is set back so the area's copy
    // counts as newer.
    setMark(folder, QStringLiteral("mine"));
    exec(folder + QStringLiteral("/vsacc2.fdb"),
         {QStringLiteral("UPDATE ACCDEF1 SET CLOUD_TIME='2020-01-01 00:00:00'")});
    // From here the request log and messages hold only the wizard's own traffic.
    standIn.resetRequests();
    messages.clear();

    installCloudShareForm();
    // Queues a choice of the folder and then a cancel for the selection screen, which is shown
    // once.
    DoubleSelectionScreen::choose(folder);
    DoubleSelectionScreen::cancel();
    form->btnDataSentakuClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->FDatConnected);
    EXPECT_EQ(DoubleSelectionScreen::shown, 1);
    // theirs shows that the area's copy replaced the local one on choice.
    EXPECT_EQ(mark(folder), QStringLiteral("theirs"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834")}));
    // share is 2 while the wizard holds the data set; after the close it reads 1, which the test's
    // comment calls free.
    EXPECT_EQ(area("share"), QStringLiteral("2"));
    EXPECT_EQ(area("pc"), QStringLiteral("PC-W"));

    // The wizard works on it and closes: the data set goes back and the area is free.
    setMark(folder, QStringLiteral("worked"));
    standIn.clock(QStringLiteral("2026-12-13 09:30:00"));
    form->closeConnections();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    // The close adds four requests after the two made on choice, ending with a code not seen at
    // the choice.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1726"), QStringLiteral("1834"), QStringLiteral("1726"),
                                    QStringLiteral("1834"), QStringLiteral("1726"), QStringLiteral("1824")}));
    EXPECT_EQ(area("share"), QStringLiteral("1"));
    // up equals the clock value set just before the close, so the send happened at the close.
    EXPECT_EQ(area("up"), QStringLiteral("2026-12-13 09:30:00"));
    EXPECT_FALSE(DM->IBDatabaseDAT.connected());
}

} // namespace
