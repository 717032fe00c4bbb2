#pragma once
// The data steps of a data set's deletion, on its database, its folder and what the
// program's work left beside it: the deletion's controller runs them in its order; the
// dialog only asks and shows.

#include "data/DataListRec.h"

#include <QString>

class TDataSetRemoval {
public:
    virtual ~TDataSetRemoval() = default;
    // The data set's database dropped on the server.
    virtual void DropDatabase(const QString& APath) = 0;
    // The data set's folder removed: false when a folder that is there could not be removed
    // stand-alone (the reason has been shown); on a server the removal is asked and taken as
    // done.
    virtual bool RemoveDataFolder(const QString& APath) = 0;
    // The work folders a killed paste or migration left beside the deleted folder removed.
    virtual void ClearDeletedWork(const QString& APath) = 0;
    // A consolidated parent's kind and count written for one distributed child less.
    virtual void ParentLosesChild(const TDataSentakuRec& AParent) = 0;
};

// The removal through the data module, the data sets' copy helpers and the consolidation.
class TDataSetFilesRemoval final : public TDataSetRemoval {
public:
    void DropDatabase(const QString& APath) override;
    bool RemoveDataFolder(const QString& APath) override;
    void ClearDeletedWork(const QString& APath) override;
    void ParentLosesChild(const TDataSentakuRec& AParent) override;
};
