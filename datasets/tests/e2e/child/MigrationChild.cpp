// The program that the migration kill test starts and kills: the conversion of a migrated
// data set into its data folder, as the data selection's migration runs it (the
// workstation's system database connected as the data module's, the conversion's own
// code on the migration tool's export).
//
//   datasets_migration_child <system data folder> <program root> <data folder> <export folder>
//
// The data root comes from VELMAR_DATA_ROOT, as the test program has it. It writes
// "STARTED" just before the conversion begins and exits with 0 when the data set was
// converted and stands in its folder, else 1.
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/migration/ConvertDataSet.h"
#include "testkit/ScriptedMessages.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: datasets_migration_child <system data folder> <program root> <data folder> "
                             "<export folder>\n");
        return 2;
    }
    resetProcessValues();
    resetSystemDef();
    resetAppInfo();
    resetProductConstants();
    resetDataModule();
    installDataInfomation();
    installDataListRows();
    setTerminateApplicationHandler([] {});
    testkit::ScriptedMessages messages;
    SystemDef.GROUPID = 1;
    SystemDef.OPCODE = 10003;
    SystemDef.OPNAME = QStringLiteral(u"山田");
    SystemDef.IBUSER = QStringLiteral("SYSDBA");
    SystemDef.PASWORD = QStringLiteral("masterkey");
    SystemDef.SystemDBVerMajor = 12;
    SystemDef.IBPATHDEF = args.at(1);
    SystemDef.ROOT = args.at(2);

    int result = 1;
    try {
        if (!DM->fnAccDefConnected(QString(), true))
            throw std::runtime_error("the system database cannot be connected");
        TConvertFb30Rec rec;
        rec.SelDataNo = 1;
        rec.SelDataPath = args.at(3);
        rec.Fb15Folder = args.at(4);
        rec.Fb15InfoFile = args.at(4) + QStringLiteral("/convert_info.txt");
        std::printf("STARTED\n");
        std::fflush(stdout);
        if (convertDataSet(rec, nullptr))
            result = 0;
        else
            std::fprintf(stderr, "the conversion failed\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    for (const platform::MessageRequest& m : messages.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    delete DM;
    DM = nullptr;
    return result;
}
