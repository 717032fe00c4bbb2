/*
 * Checks the grid size record's reads and writes: indexes must fit ColWidth's 2001 slots, and
 * widths and heights must fit 16 bits.
 */
#include "ui/FormSize.h"

#include "common/RtlErrors.h"

namespace {

std::size_t columnSlot(int AIndex)
{
    // Negative indexes are rejected before the unsigned cast.
    if (AIndex < 0 || AIndex > 2000)
        throw rtl::RangeError(QStringLiteral("column index %1 outside 0..2000").arg(AIndex));
    return static_cast<std::size_t>(AIndex);
}

} // namespace

int TGridSizeRec::Width(int AIndex) const { return ColWidth[columnSlot(AIndex)]; }

void TGridSizeRec::SetWidth(int AIndex, int AValue)
{
    ColWidth[columnSlot(AIndex)] = rtl::checkedNarrow<std::int16_t>(AValue, "column width");
}

void TGridSizeRec::SetBandHeaderHeight(int AValue)
{
    BandHeaderHeight = rtl::checkedNarrow<std::int16_t>(AValue, "band header height");
}

void TGridSizeRec::SetHeaderHeight(int AValue)
{
    HeaderHeight = rtl::checkedNarrow<std::int16_t>(AValue, "header height");
}
