#pragma once
// What a paste writes into its target once the target's folder holds the source's data set:
// the pasted data set keeps the source's own list name and flags, in the data set and in its
// ini. The paste's controller runs it between the copy and the dialog's list; each dialog's
// kind of place has its own.

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"

#include <QString>

#include <cstdint>
#include <optional>

// Where the target row stands in its list, for the consolidation kind written into a data
// set that arrived there.
struct TPasteTargetKinds {
    // The target entry's consolidation kind before the paste.
    std::uint8_t Kind = 0;
    // The row is a consolidated data set's child (its row shows kind 10).
    bool ChildRow = false;
};

class TPasteCompletion {
public:
    virtual ~TPasteCompletion() = default;
    // Writes what the pasted data set in ATarget keeps of ASource, the copy source's list
    // entry as it was copied. The target's summary as now written; nullopt when the pasted
    // data set cannot be read (its name and flags are then not written).
    virtual std::optional<TDataInfomationRec> Complete(const QString& ATarget, const TDataListRec& ASource,
                                                       const TPasteTargetKinds& AKinds) = 0;
};

// A place whose data sets the program opens (the data-selection dialog's list): the
// consolidation kind fixed for where the data set now stands (stand-alone only), the
// cloud-share line cleared, then the source's list name, update lock and read-only flag
// written into the data set and into the DATAINFO of its ini, with the rest of the summary
// read back from the data set.
class TDataSetPasteCompletion final : public TPasteCompletion {
public:
    std::optional<TDataInfomationRec> Complete(const QString& ATarget, const TDataListRec& ASource,
                                               const TPasteTargetKinds& AKinds) override;
};

// A server's shared area, whose data sets are not opened here: the target's ini alone takes
// the source's code, company, list name, update lock, consolidation kind and read-only flag,
// and its shared-copy state is cleared.
class TSharedAreaPasteCompletion final : public TPasteCompletion {
public:
    std::optional<TDataInfomationRec> Complete(const QString& ATarget, const TDataListRec& ASource,
                                               const TPasteTargetKinds& AKinds) override;
};

// The consolidation kind and count written into the data set in APath that arrived from a
// data set of kind ASourceKind (a paste or a restore) at a row of AKinds: nothing unless
// the rule for the connection kind asks for it. Database failures are reported, not raised.
void fnFixArrivedGassanKbn(const QString& APath, int ASourceKind, const TPasteTargetKinds& AKinds);
