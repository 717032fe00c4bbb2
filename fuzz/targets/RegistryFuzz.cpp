// The read-only registry file, walked key by key through its reader.
#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"

#include <functional>

namespace {

void walk(platform::Registry& reg, int depth, int& budget)
{
    // A value that is not what its form says (a "dword:" that is no number) is refused
    // with the registry's own error.
    for (const QString& name : reg.getValueNames()) {
        for (const auto& read :
             {std::function<void()>([&] { reg.getDataType(name); }), std::function<void()>([&] { reg.value(name); }),
              std::function<void()>([&] { reg.readString(name); }),
              std::function<void()>([&] { reg.readInteger(name); })}) {
            try {
                read();
            } catch (const platform::RegistryError&) {
            }
        }
    }
    if (depth > 4)
        return;
    const QString here = reg.currentPath();
    for (const QString& key : reg.getKeyNames()) {
        if (--budget < 0)
            return;
        if (reg.openKeyReadOnly(key)) {
            walk(reg, depth + 1, budget);
            reg.openKeyReadOnly(QLatin1Char('\\') + here);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString file = fuzz::writeScratch(QStringLiteral("registry.ini"), data, size);
    for (const auto root : {platform::RegistryRoot::LocalMachine, platform::RegistryRoot::CurrentUser}) {
        platform::Registry reg(root, file);
        int budget = 200;
        walk(reg, 0, budget);
        reg.keyExists(QStringLiteral("\\SOFTWARE\\Velmar"));
        reg.openKeyReadOnly(QStringLiteral("\\SOFTWARE\\..\\SOFTWARE"));
    }
    return 0;
}
