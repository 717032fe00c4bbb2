// The start-up installation shared by the programs.
#include "app/ProgramParts.h"

#include "app/CloudShareForm.h"
#include "app/ScreenLauncher.h"
#include "app/XmlWriter.h"
#include "comm/DataTusinForm.h"
#include "comm/TusinSettei.h"
#include "common/Message2.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "data/DataInfomation.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "datasets/selection/DataSentakuBox.h"
#include "ledger/BalanceEngineSetup.h"
#include "ui/InputDlgSetup.h"

#include <QtGlobal>

void installProgramParts(TProgramKind AKind)
{
    pcInitSharedModule();
    // A database server of a test run listens on a port of its own instead of 3051.
    if (const int port = qEnvironmentVariableIntValue("VELMAR_FBSERVER_PORT"); port > 0)
        FbPort = port;
    pcXmlInitShiftJis();
    installDataInfomation();
    installDataListRows();
    installDataSelectionScreen();
    installDataTusinScreen();
    installTusinSetteiScreen();
    installBalanceEngine();
    if (AKind == TProgramKind::Windows) {
        installMessage2Sink();
        installInputDlgBox();
        installCloudShareForm();
        // No host menu and no zoom above this program: the menu answers 0 to every
        // request, and activation has nothing to follow.
        installProgramSeams(
            {.Menu = hostMenuHook, .Launcher = runRegisteredForm, .ValidateData = validateDataHook, .Zoom = {}});
    }
}
