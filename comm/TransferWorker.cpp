// The backup/restore worker of the transfers: the tool and server of this installation's
// data sets, and the run that waits for the worker while window messages flow.

#include "comm/TransferWorker.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "ui/kit/WindowHelpers.h"

QString TransferWorkerServer() { return AppConType == bratSA ? QString() : SystemDef.SERVERNAME; }

TBrToolType TransferWorkerTool() { return AppConType == bratSA ? brttIBComp : brttGBak; }

bool RunTransferWorker(TBackupRestoreThread& AWorker)
{
    AWorker.Resume();
    while (!AWorker.TerminatedFlg())
        fnWaitTime(300);
    return AWorker.Result();
}

QString TransferWorkerError(const TBackupRestoreThread& AWorker)
{
    return AWorker.ErrInfomation().ErrMessage1 + QLatin1Char('\r') + AWorker.ErrInfomation().ErrMessage2;
}
