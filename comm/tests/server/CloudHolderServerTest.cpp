// On a client/server installation a cloud-share copy that is current by its time counts as
// current only when this computer and operator hold the area (or nobody is named): the
// data set on the test server, the exchange service's stand-in on loopback.

#include "comm/DataTusinForm.h"
#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "testkit/FbTest.h"
#include "testkit/SchemaDb.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "tools/standin/ExchangeStandIn.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString kId = QStringLiteral("VELMAR000003");

// Both seams do nothing, so the receive does not rebuild layout tables or records around the test.
struct QuietEngine : IBalanceEngineSeams {
    void pcSetLayoutTables(bool) override {}
    void SetSikinguriRecord(bool) override {}
};

class CloudHolderServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetAccInf();
        resetProductConstants();
        resetDataModule();
        installDataInfomation();
        installBalanceEngineSeams(&engine);
        // An empty handler, so a failure path that ends the application returns to the test
        // instead.
        setTerminateApplicationHandler([] {});
        AppConType = bratCS;
        root = testkit::serverDataDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SystemDef.IBPATHDEF = root + QStringLiteral("/def");
        SystemDef.LOG = local.file(QStringLiteral("log"));
        SystemDef.APPTEMP = local.file(QStringLiteral("apptemp"));
        SystemDef.TEMP = local.file(QStringLiteral("temp"));
        // The form writes to these directories, so they must exist before any case runs.
        for (const QString& d : {SystemDef.IBPATHDEF, SystemDef.LOG, SystemDef.APPTEMP, SystemDef.TEMP})
            QDir().mkpath(d);
        SystemDef.SERVERNAME = QStringLiteral("127.0.0.1");
        SystemDef.IBUSER = QStringLiteral("SYSDBA");
        SystemDef.PASWORD = testkit::serverPassword();
        SystemDef.GROUPID = 2;
        SystemDef.OPCODE = 20015;
        SystemDef.OPNAME = QStringLiteral(u"田中");
        SystemDef.OPLevel = 9;
        testkit::copySchemaDatabase(SystemDef.IBPATHDEF + QStringLiteral("/vsaccdef2.fdb"),
                                    dbschema::DatabaseKind::System);
        // The system database must connect before the data set is built; an ASSERT here ends the
        // test at once.
        ASSERT_TRUE(DM->fnAccDefConnected(QString(), true));

        folder = root + QStringLiteral("/DATA/0001");
        QDir().mkpath(folder);
        testkit::copySchemaDatabase(folder + QStringLiteral("/vsacc2.fdb"), dbschema::DatabaseKind::DataSet);
        fb::Database db;
        // The same "host/port:path" form the approval test checks, so the row below is written
        // through the server that the form also uses.
        db.setDatabaseName(QStringLiteral("127.0.0.1/%1:%2/vsacc2.fdb").arg(FbPort).arg(folder));
        db.params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + testkit::serverPassword();
        db.connect();
        db.executeImmediate(
            QStringLiteral(
                "INSERT INTO ACCDEF1 (REC, DATATYPE, CODETYPE, SHOUGOU, ENTTEXT, NENDO, KISHU, KIMATU, KAISI, "
                "KAISINO, SIME, SITEN, PASWORD, WEB_HOLDER, CLOUD_LINE, CLOUD_TIME) VALUES (1, 1, 1, 'S', "
                "'S', 12, '2024-04-01', '2025-03-31', '2024-04-01', 4, 31, 0, 'pw', '%1', 2, "
                "'2026-12-13 08:00:00')")
                .arg(kId));
        // UPDATE OR INSERT ... MATCHING (REC) writes version 12.0.0 whether or not the copied
        // schema already holds REC 1.
        db.executeImmediate(QStringLiteral("UPDATE OR INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) "
                                           "VALUES (1, 12, 0, 0) MATCHING (REC)"));
        db.disconnect();

        ASSERT_TRUE(standin::makeCertificates(local.file(QStringLiteral("ca"))));
        ASSERT_TRUE(standIn.start(local.file(QStringLiteral("ca")), local.file(QStringLiteral("service")), false));
        standIn.account(kId, QStringLiteral("ftp"));
        testkit::writeBytes(local.file(QStringLiteral("exchange.ini")),
                            QStringLiteral("[Service]\nHost=localhost\nPort=%1\nCaFile=%2\nClientId=SN\n"
                                           "ConnectTimeout=10\nReadTimeout=10\n")
                                .arg(standIn.tlsPort())
                                .arg(local.file(QStringLiteral("ca/ca.pem")))
                                .toUtf8());
        setDataTusinStepPause([] {});
        // A fixed computer name, so the "PC-HERE" cases match this computer and "PC-THERE" does
        // not.
        setDataTusinComputerName([] { return QStringLiteral("PC-HERE"); });
    }
    void TearDown() override
    {
        // Empty functions restore the form's own pause and computer-name lookup for later tests.
        setDataTusinStepPause({});
        setDataTusinComputerName({});
        standIn.stop();
        delete DM;
        DM = nullptr;
        installBalanceEngineSeams(nullptr);
        setTerminateApplicationHandler(nullptr);
        resetProcessValues();
        resetSystemDef();
        resetAppInfo();
        resetAccInf();
        resetProductConstants();
        QDir(root).removeRecursively();
    }

    // Takes the four digits after "Scode=" from each recorded request in order; a request without
    // that key still adds an empty string, so the list keeps one entry per request.
    QStringList codes()
    {
        QStringList out;
        static const QRegularExpression re(QStringLiteral("Scode=(\\d{4})"));
        for (const QByteArray& r : standIn.requests())
            out << re.match(QString::fromLatin1(r)).captured(1);
        return out;
    }

    QuietEngine engine;
    testkit::TempDir local;
    // Points the data-root variable at the local temporary directory for the fixture's lifetime,
    // where SetUp writes the settings file.
    testkit::ScopedEnv dataRoot{"VELMAR_DATA_ROOT", local.path()};
    testkit::ScriptedMessages messages;
    standin::ExchangeStandIn standIn;
    QString root, folder;
};

TEST_F(CloudHolderServerTest, ACurrentCopyIsCurrentOnlyForItsHolder)
{
    const QString here = QStringLiteral(u"0015田中");
    const struct {
        const char* name;
        QString share, op, pc;
        int result;
        QStringList codes;
        QString message;
    } cases[] = {
        {"nobody holds it", QStringLiteral("1"), QString(), QString(), 0, {"1726", "1834"}, {}},
        {"this computer and operator", QStringLiteral("2"), here, QStringLiteral("PC-HERE"), 0, {"1726", "1834"}, {}},
        {"another computer",
         QStringLiteral("2"),
         here,
         QStringLiteral("PC-THERE"),
         1,
         {"1726"},
         QStringLiteral(
             u"現在使用中のため選択できません。\r\nオペレータコード: [ 15 ]\r\nオペレータ名:     [ 田中 ]\r\n"
             u"コンピュータ名:   [ PC-THERE ]")},
        {"another operator",
         QStringLiteral("2"),
         QStringLiteral(u"  12山田"),
         QStringLiteral("PC-HERE"),
         1,
         {"1726"},
         QStringLiteral(
             u"現在使用中のため選択できません。\r\nオペレータコード: [ 12 ]\r\nオペレータ名:     [ 山田 ]\r\n"
             u"コンピュータ名:   [ PC-HERE ]")},
    };
    // Share "1" with no op or pc, or share "2" with matching op and pc, gives 0 and requests 1726
    // then 1834; a share "2" held by another computer or operator gives 1 after 1726 alone and a
    // message naming the holder, e.g. "  12山田" as code [ 12 ] and name [ 山田 ].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder 2 of the cloud side matches CLOUD_LINE 2; the data name, password and up time
        // equal the ACCDEF1 row in every case, so only share, op and pc differ.
        standIn.folder(kId, QStringLiteral("cloud"), 2,
                       {{QStringLiteral("data_name"), QStringLiteral("S")},
                        {QStringLiteral("password"), QStringLiteral("pw")},
                        {QStringLiteral("up"), QStringLiteral("2026-12-13 08:00:00")},
                        {QStringLiteral("share"), c.share},
                        {QStringLiteral("op"), c.op},
                        {QStringLiteral("pc"), c.pc}});
        // Clearing the request log and the messages keeps each case's codes and first message its
        // own.
        standIn.resetRequests();
        messages.clear();
        // A new form per case, so no state from an earlier receive carries over.
        TfmDataTusin form;
        EXPECT_EQ(form.Cloud_Jyusin(folder, 0, 0), c.result) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(messages.texts().value(0), c.message);
        // After either result the data file must be left disconnected.
        EXPECT_FALSE(DM->IBDatabaseDAT.connected());
    }
}

} // namespace
