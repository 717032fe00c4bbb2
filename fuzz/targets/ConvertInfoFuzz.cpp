// The information file the migration tool writes beside its SQL files.
#include "datasets/migration/ConvertDataSet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString path = fuzz::writeScratch(QStringLiteral("convert.inf"), data, size);
    try {
        readConvertInfo(path);
    } catch (const EConvertInfo&) {
        // A negative child count: refused, as it must be.
    }
    return 0;
}
