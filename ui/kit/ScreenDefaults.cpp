// What a program with screens puts behind the lower libraries' seams.
#include "ui/kit/ScreenDefaults.h"

#include "data/InputDlgSeams.h"
#include "data/SystemSettingsSteps.h"
#include "platform/FolderChooser.h"
#include "platform/MessageSink.h"
#include "ui/kit/DialogFolderChooser.h"
#include "ui/kit/DialogMessageSink.h"
#include "ui/kit/GridResources.h"
#include "ui/kit/PlainPasswordPrompt.h"

void installScreenDefaults()
{
    // The sink and chooser are function-local statics, so the pointers given to the platform seams
    // stay valid for the rest of the run; a second call installs the same two objects again.
    static DialogMessageSink messages;
    static DialogFolderChooser folders;
    platform::setPlainMessageSink(&messages);
    platform::setPlainFolderChooser(&folders);
    setPlainInputDlg(newPlainPasswordPrompt);
    // Style steps that are already installed are kept; the grids' resources go in only when none
    // is there.
    if (!installedSharedGridStyles())
        setSharedGridStyles(&gridResources());
}
