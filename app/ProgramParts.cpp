// The start-up installation shared by the programs.
#include "app/ProgramParts.h"

#include "app/CloudShareForm.h"
#include "app/ScreenLauncher.h"
#include "app/core/ExportParts.h"
#include "comm/DataTusinForm.h"
#include "comm/TusinSettei.h"
#include "common/Message2.h"
#include "common/ProgramSeams.h"
#include "datasets/selection/DataSentakuBox.h"
#include "ui/InputDlgSetup.h"
#include "ui/kit/MessageBox2.h"
#include "ui/kit/ScreenDefaults.h"

void installProgramParts(TProgramKind AKind)
{
    if (AKind == TProgramKind::Windows)
        installScreenDefaults();
    installExportParts();
    if (AKind != TProgramKind::Windows)
        return;
    installDataSelectionScreen();
    installDataTusinScreen();
    installTusinSetteiScreen();
    installMessage2Sink();
    installInputDlgBox();
    installCloudShareForm();
    // No host menu and no zoom above this program: the menu answers 0 to every
    // request, and activation has nothing to follow.
    installProgramSeams(
        {.Menu = hostMenuHook, .Launcher = runRegisteredForm, .ValidateData = validateDataHook, .Zoom = {}});
}
