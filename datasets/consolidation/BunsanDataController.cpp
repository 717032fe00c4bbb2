// The consolidation controller behind the data-selection dialog's F3 "分散追加".
#include "datasets/consolidation/BunsanDataController.h"

#include "datasets/consolidation/GassanDataCtl.h"

namespace {

// Hands over the parent folder and row before SetPrepare(true).
void prepare(TGassanDataCtl& ACtl, const QString& AParentPath, const TDataListRec& AParent)
{
    ACtl.SetParentAccDataPath(AParentPath);
    ACtl.SetParentDataRec(AParent.Rec);
    ACtl.SetPrepare(true);
}

} // namespace

bool TBunsanDataController::AddChildData(QWidget*, const QString& AParentPath, const TDataListRec& AParent)
{
    // A new controller for each call, so nothing carries over between calls; the owner widget goes
    // unused.
    TGassanDataCtl ctl;
    prepare(ctl, AParentPath, AParent);
    // Without branch management the next free number names the child.
    return ctl.AddChildData(QString());
}

void TBunsanDataController::SetGassanDataKbn(const QString& AParentPath, const TDataListRec& AParent, std::uint8_t AKbn,
                                             int ACount)
{
    TGassanDataCtl ctl;
    prepare(ctl, AParentPath, AParent);
    ctl.SetGassanDataKbn(AKbn, ACount);
}

namespace {

// Not owned; null selects the static controller.
IBunsanDataController* gDouble = nullptr;

} // namespace

IBunsanDataController& bunsanDataController()
{
    // Built on first use and kept for the rest of the program.
    static TBunsanDataController controller;
    return gDouble ? *gDouble : controller;
}

void replaceBunsanDataController(IBunsanDataController* ADouble) { gDouble = ADouble; }
