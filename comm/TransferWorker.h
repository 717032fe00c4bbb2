#pragma once

// The backup/restore worker as the transfers drive it: which tool and server a data set of
// this installation takes, and a run that keeps window messages flowing while it works.

#include "data/BackupRestoreThread.h"

#include <QString>

// A stand-alone data set is always this machine's, whatever server is configured.
QString TransferWorkerServer();
TBrToolType TransferWorkerTool();
// Runs the worker and waits for it, processing window messages every 300 ms.
bool RunTransferWorker(TBackupRestoreThread& AWorker);
// The worker's failure in its own words.
QString TransferWorkerError(const TBackupRestoreThread& AWorker);
