// The start-up installation of the export's core.
#include "app/core/ExportParts.h"

#include "app/core/XmlWriter.h"
#include "common/ProcessValues.h"
#include "data/DataInfomation.h"
#include "data/SystemSettingsSteps.h"
#include "datasets/lists/DataSentakuListCtl.h"
#include "ledger/BalanceEngineSetup.h"

#include <QtGlobal>

namespace {

// A program without screens has no grids: the operator's font and colours style nothing.
class TNoGrids : public ISharedGridStyles {
public:
    void SetStylesFont(const QString&, int, int) override {}
    void SetStyleColor(const QString&, int) override {}
    int InactiveColor() const override { return 0; }
};

} // namespace

void installExportParts()
{
    pcInitSharedModule();
    // A database server of a test run listens on a port of its own instead of 3051.
    if (const int port = qEnvironmentVariableIntValue("VELMAR_FBSERVER_PORT"); port > 0)
        FbPort = port;
    pcXmlInitShiftJis();
    installDataInfomation();
    installDataListRows();
    installBalanceEngine();
    if (!installedSharedGridStyles()) {
        static TNoGrids noGrids;
        setSharedGridStyles(&noGrids);
    }
}
