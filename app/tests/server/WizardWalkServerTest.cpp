// The hand-started walk of the wizard on the sample set installed client/server: the
// system database and the data sets in a folder of the test server, reached through it.
#include "../WizardWalk.h"

#include "testkit/FbTest.h"

#include <QUuid>

#include <optional>

#include <gtest/gtest.h>

namespace {

using sampleset::SampleSet;

// The remote protocol of a connection ("TCPv4" through the server, empty embedded).
QString remoteProtocol(fb::Database& db)
{
    fb::Transaction t(&db);
    fb::Query q(&db, &t);
    q.setSql(
        QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    q.open();
    const QString protocol = q.field(0).asString().trimmed();
    q.close();
    t.commit();
    return protocol;
}

class WizardWalkServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built with the embedded engine in a folder the server reads, before the server
        // opens any of its files; the server's folders are this machine's, so the data
        // list's folders are the server's paths as well.
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        w.emplace(root);
        // The connection file of a client: the server's section names the host and the
        // system folder on the server; the log-on starts on stand-alone, as after an
        // installation, and the operator switches.
        w->root().writeLocalIni(0, QStringLiteral("127.0.0.1"), w->root().systemFolder(), testkit::serverPassword());
    }
    void TearDown() override
    {
        w.reset();
        QDir(root).removeRecursively();
    }
    QString root;
    std::optional<WizardWalk> w;
};

TEST_F(WizardWalkServerTest, ClientServerRunWritesTheSameFileAsStandAlone)
{
    ASSERT_TRUE(w->create());
    ASSERT_TRUE(w->showAndLogOn(true, QString::number(SampleSet::kOperatorCode), SampleSet::kOperatorPassword))
        << w->messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(AppConType, bratCS);
    EXPECT_EQ(SystemDef.SERVERNAME, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(remoteProtocol(DM->IBDatabaseDEF), QStringLiteral("TCPv4"));
    w->next();

    const QString listName = sampleset::sampleCorporation().listName;
    const QStringList listed = w->chooseDataSet(listName);
    ASSERT_TRUE(listed.contains(listName)) << listed.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(w->form->FDatConnected) << w->messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SystemDef.IBPATHDAT, w->root().dataFolder(SampleSet::kRegisterArea));
    EXPECT_TRUE(DM->IBDatabaseDAT.databaseName().startsWith(QStringLiteral("127.0.0.1/")))
        << DM->IBDatabaseDAT.databaseName().toStdString();
    EXPECT_EQ(remoteProtocol(DM->IBDatabaseDAT), QStringLiteral("TCPv4"));
    w->next();
    ASSERT_EQ(w->form->currentPageName(), QStringLiteral("page4"));
    w->typeFileName(QStringLiteral("sakura-cs.xml"));
    w->next();
    ASSERT_EQ(w->form->currentPageName(), QStringLiteral("page5"));
    EXPECT_TRUE(w->messages.messages().empty()) << w->messages.texts().join(QLatin1Char('|')).toStdString();

    w->next(); // 完了
    ASSERT_EQ(w->messages.texts(), QStringList{QStringLiteral("中間ファイルが作成されました。\r")});
    EXPECT_EQ(w->form->EndState, 0);
    EXPECT_TRUE(w->closed());
    w->endRun();
    const QByteArray golden = sampleSetGolden();
    EXPECT_TRUE(sameBytes(testkit::readBytes(w->documents() + QStringLiteral("/sakura-cs.xml")), golden,
                          QStringLiteral("client-server.xml")));
}

} // namespace
