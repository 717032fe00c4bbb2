// The calls from the lower libraries up into the program, as installed at start-up.
#include "common/ProgramSeams.h"

#include <utility>

namespace {

TProgramSeams& installed()
{
    static TProgramSeams seams;
    return seams;
}

} // namespace

void installProgramSeams(TProgramSeams ASeams) { installed() = std::move(ASeams); }

const TProgramSeams& programSeams() { return installed(); }

bool otherProcessesOpen()
{
    const auto& menu = installed().Menu;
    return menu && menu(10, QString()) > 0;
}
