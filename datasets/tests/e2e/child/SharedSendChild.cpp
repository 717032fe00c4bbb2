// The program that the shared-copy kill tests start and kill: one send of a received data
// set back to the shared folder, as the data selection runs it (the workstation's system
// database connected as the data module's, the list row read from it, the send through the
// data list's own DataUpLoad).
//
//   datasets_shared_send_child <system data folder> <local data folder>
//
// The data root (drive table) comes from VELMAR_DATA_ROOT, as the test program has it. It
// writes "STARTED" just before the send begins and exits with 0 when the data set was
// sent, else 1.
#include "common/AppInfo.h"
#include "common/AppTerminate.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataModule.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "testkit/ScriptedMessages.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: datasets_shared_send_child <system data folder> <local data folder>\n");
        return 2;
    }
    resetProcessValues();
    resetSystemDef();
    resetAppInfo();
    resetProductConstants();
    resetDataModule();
    installDataInfomation();
    installDataListRows();
    // Messages are written out, never shown: nobody is there to answer them.
    testkit::ScriptedMessages messages;
    SystemDef.GROUPID = 1;
    SystemDef.OPCODE = 10003;
    SystemDef.OPNAME = QStringLiteral(u"山田");
    SystemDef.IBUSER = QStringLiteral("SYSDBA");
    SystemDef.PASWORD = QStringLiteral("masterkey");
    SystemDef.SystemDBVerMajor = 12;
    SystemDef.IBPATHDEF = args.at(1);

    int result = 1;
    try {
        if (!DM->fnAccDefConnected(QString(), true))
            throw std::runtime_error("the system database cannot be connected");
        TDataSentakuListCtl ctl;
        TDataSentakuRec row;
        if (!ctl.GetLocalPathToDataListRec(args.at(2), row))
            throw std::runtime_error("the local data folder has no list row");
        std::printf("STARTED\n");
        std::fflush(stdout);
        if (ctl.DataUpLoad(row, 1) == 1)
            result = 0;
        else
            std::fprintf(stderr, "the send was refused\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    for (const platform::MessageRequest& m : messages.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    delete DM;
    DM = nullptr;
    return result;
}
