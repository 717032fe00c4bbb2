// The rows of a selection list and the way from a grid row to its entry.
#include "datasets/selection/SelectionRows.h"

#include "ui/GridRecords.h"
#include "ui/GridView.h"

namespace {

// This is the srcKind value of a child row; any other kind marks a parent row.
constexpr int kChildKind = 10;

} // namespace

// Count, Value and Text read the grid given by SetGrid and need it set; Value uses toInt, so a
// cell that holds no number reads as 0.
int TSelectionRows::Count() const { return FGrid->DataController()->RecordCount(); }

int TSelectionRows::Value(int ARow, int AColumn) const { return FGrid->DataController()->Value(ARow, AColumn).toInt(); }

QString TSelectionRows::Text(int ARow, int AColumn) const
{
    return FGrid->DataController()->Value(ARow, AColumn).toString();
}

bool TSelectionRows::InList(int ARow) const
{
    // Each index is checked before use: a child row with parent 2 and srcChild 3 is out of the
    // list when that parent has three children.
    if (ARow < 0 || ARow >= Count())
        return false;
    const int parent = Value(ARow, srcParent);
    if (parent < 0 || parent >= static_cast<int>(FList.size()))
        return false;
    if (Value(ARow, srcKind) != kChildKind)
        return true;
    const int child = Value(ARow, srcChild);
    return child >= 0 && child < static_cast<int>(FList[static_cast<std::size_t>(parent)].ChildData.size());
}

TDataSentakuRec& TSelectionRows::ParentEntry(int ARow)
{
    // at() throws std::out_of_range for a parent index outside the list, which InList would have
    // refused.
    return FList.at(static_cast<std::size_t>(Value(ARow, srcParent)));
}

const TDataSentakuRec& TSelectionRows::ParentEntry(int ARow) const
{
    return FList.at(static_cast<std::size_t>(Value(ARow, srcParent)));
}

TDataListRec& TSelectionRows::Entry(int ARow)
{
    TDataSentakuRec& parent = ParentEntry(ARow);
    if (Value(ARow, srcKind) == kChildKind)
        return parent.ChildData.at(static_cast<std::size_t>(Value(ARow, srcChild)));
    return parent.Data;
}

const TDataListRec& TSelectionRows::Entry(int ARow) const { return const_cast<TSelectionRows*>(this)->Entry(ARow); }
