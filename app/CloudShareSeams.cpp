/*
 * Holds one process-wide factory set by installCloudShareSeams. newCloudShareTsuusin calls that
 * factory, or returns nullptr while it is empty.
 */
#include "app/CloudShareSeams.h"

namespace {

TCloudShareTsuusinFactory& factory()
{
    static TCloudShareTsuusinFactory f;
    return f;
}

} // namespace

void installCloudShareSeams(TCloudShareTsuusinFactory AFactory) { factory() = std::move(AFactory); }

std::unique_ptr<ICloudShareTsuusin> newCloudShareTsuusin(QWidget* AOwner)
{
    return factory() ? factory()(AOwner) : nullptr;
}
