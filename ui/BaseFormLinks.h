#pragma once

#include <QDate>

// Two services of the data module that the base form calls and that are built with the
// data set's basic information: the re-reading of that information (TDM.fnGetAccInfo) and
// the audit lock of a date (TDM.IsKansaZumiHizuke). The program installs them at
// start-up; tests install doubles. Until they are installed, each call raises
// ENotAvailable (data/DataModuleSeams.h), whose text tells the operator that the step is
// not available in this version.
class IBaseFormDataLinks {
public:
    virtual ~IBaseFormDataLinks() = default;
    // Re-reads the open data set's basic information into AccInf; false after a failure
    // (which the data module has reported).
    virtual bool fnGetAccInfo() = 0;
    // Whether the date is closed by the finished audit (AKessan not 0: a closing entry).
    virtual bool IsKansaZumiHizuke(const QDate& AHizuke, int AKessan) = 0;
};

// Installs the services (not owned; nullptr removes them).
void setBaseFormDataLinks(IBaseFormDataLinks* ALinks);
// The installed services; ENotAvailable when none are installed.
IBaseFormDataLinks& baseFormDataLinks();
