// The engine's loads of the Unicode library answered from the engine folder's "icu" folder.
#include "platform/firebird/IcuLookup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <dlfcn.h>

namespace fb {

namespace {

// The libraries the engine loads, by the names it gives them on this system.
constexpr const char* kLibraries[] = {"libicuuc.so.", "libicui18n.so."};

// The library `file` is a version of ("libicuuc.so." for "libicuuc.so.72"), or nullptr.
const char* libraryOf(const char* file)
{
    for (const char* prefix : kLibraries)
        if (std::strncmp(file, prefix, std::strlen(prefix)) == 0)
            return prefix;
    return nullptr;
}

} // namespace

IcuAnswer icuAnswer(const char* file, const std::string& folder, const std::vector<std::string>& named)
{
    IcuAnswer a;
    // A path is the caller's own choice; only a bare name is searched for.
    if (!file || std::strchr(file, '/'))
        return a;
    const char* library = libraryOf(file);
    if (!library || folder.empty())
        return a;
    bool versionNamed = false;
    for (const std::string& n : named) {
        if (n == file) {
            a.kind = IcuAnswer::Load;
            a.path = folder + '/' + n;
            return a;
        }
        versionNamed = versionNamed || n.rfind(library, 0) == 0;
    }
    if (versionNamed)
        a.kind = IcuAnswer::Refuse;
    return a;
}

namespace {

// The engine folder's "icu" folder and the links it holds.
struct IcuFolder {
    std::string folder;
    std::vector<std::string> named;
};

const IcuFolder& icuFolder()
{
    static const IcuFolder f = [] {
        IcuFolder r;
        const char* engine = std::getenv("FIREBIRD");
        if (!engine || !*engine)
            return r;
        r.folder = std::string(engine) + "/icu";
        if (DIR* dir = ::opendir(r.folder.c_str())) {
            while (const dirent* e = ::readdir(dir))
                if (libraryOf(e->d_name))
                    r.named.emplace_back(e->d_name);
            ::closedir(dir);
        }
        std::sort(r.named.begin(), r.named.end());
        return r;
    }();
    return f;
}

} // namespace

IcuAnswer icuAnswer(const char* file)
{
    if (!file || std::strchr(file, '/') || !libraryOf(file))
        return {};
    const IcuFolder& f = icuFolder();
    return icuAnswer(file, f.folder, f.named);
}

void prepareIcuLookup() { icuFolder(); }

} // namespace fb

// Every load of a library in a program of the build passes here first (the program's own
// definition comes before the system's); all but the engine's loads of ICU libraries go on
// to the system's loader unchanged.
extern "C" void* dlopen(const char* file, int mode) noexcept
{
    using Loader = void* (*)(const char*, int);
    static const Loader next = reinterpret_cast<Loader>(::dlsym(RTLD_NEXT, "dlopen"));
    const fb::IcuAnswer a = fb::icuAnswer(file);
    switch (a.kind) {
    case fb::IcuAnswer::Load: return next(a.path.c_str(), mode);
    case fb::IcuAnswer::Refuse: return nullptr;
    case fb::IcuAnswer::NotIcu: break;
    }
    return next(file, mode);
}
