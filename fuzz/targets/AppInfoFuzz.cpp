// "AppInfo.ini" beside the program, read through the start-up's own reader.
#include "common/AppInfo.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeScratch(QStringLiteral("AppInfo.ini"), data, size);
    TAppInfoRec info;
    fnReadAppInfo(fuzz::scratchDir() + QStringLiteral("/velmar"), info);
    return 0;
}
