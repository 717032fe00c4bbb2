// The installed consolidation controller of F3 "分散追加".

#include "datasets/selection/BunsanDataSeams.h"

#include "data/DataModuleSeams.h"

namespace {

// Stays null until installBunsanDataSeams is called; installing null removes it again.
IBunsanDataSeams* gSeams = nullptr;

} // namespace

void installBunsanDataSeams(IBunsanDataSeams* ASeams) { gSeams = ASeams; }

IBunsanDataSeams& bunsanDataSeams()
{
    // Without an installed controller every call throws ENotAvailable instead of returning.
    if (!gSeams)
        throw ENotAvailable(
            QStringLiteral(u"分散データの追加はまだ使用できません。このバージョンには含まれていません。"));
    return *gSeams;
}
