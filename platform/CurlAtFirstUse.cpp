// libcurl loaded at its first use: the functions of it that the FTP client calls, defined
// here and handed on to the library, which is loaded when the first of them is called. A
// program that never sends or receives by FTP (the wizard up to its log-on, most of its
// runs) does not load libcurl nor the twenty libraries it brings along (TLS, Kerberos,
// LDAP, SSH, IDN, ...) at its start.
//
// The build names the library's file (VELMAR_LIBCURL_SONAME). When it cannot be loaded
// the functions answer as libcurl does when it cannot start: an initialisation failure,
// no handle; the FTP client reports that.

#define CURL_DISABLE_TYPECHECK // the definitions below bear the names of its checking macros
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    bool loaded = false;
};

template <class F>
bool bind(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

// The library, loaded by the first call; `loaded` false when it or one of its functions is
// missing.
const Curl& curl()
{
    static Curl c;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = ::dlopen(VELMAR_LIBCURL_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        c.loaded =
            bind(library, "curl_global_init", c.global_init) && bind(library, "curl_easy_init", c.easy_init) &&
            bind(library, "curl_easy_cleanup", c.easy_cleanup) && bind(library, "curl_easy_reset", c.easy_reset) &&
            bind(library, "curl_easy_perform", c.easy_perform) && bind(library, "curl_easy_setopt", c.easy_setopt) &&
            bind(library, "curl_easy_getinfo", c.easy_getinfo) &&
            bind(library, "curl_easy_strerror", c.easy_strerror) &&
            bind(library, "curl_slist_append", c.slist_append) &&
            bind(library, "curl_slist_free_all", c.slist_free_all);
    });
    return c;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) { return curl().loaded ? curl().global_init(flags) : CURLE_FAILED_INIT; }

CURL* curl_easy_init() { return curl().loaded ? curl().easy_init() : nullptr; }

// The calls below come only with a handle, which only the loaded library gives.
void curl_easy_cleanup(CURL* handle) { curl().easy_cleanup(handle); }
void curl_easy_reset(CURL* handle) { curl().easy_reset(handle); }
CURLcode curl_easy_perform(CURL* handle) { return curl().easy_perform(handle); }

// The one value after the option is a long, a pointer (data or function) or a curl_off_t,
// each passed in one 64-bit register: it is handed on as it came.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    static_assert(sizeof(long) == sizeof(void*) && sizeof(curl_off_t) == sizeof(void*));
    std::va_list args;
    va_start(args, option);
    void* value = va_arg(args, void*);
    va_end(args);
    return curl().easy_setopt(handle, option, value);
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    std::va_list args;
    va_start(args, info);
    void* where = va_arg(args, void*);
    va_end(args);
    return curl().easy_getinfo(handle, info, where);
}

const char* curl_easy_strerror(CURLcode code)
{
    return curl().loaded ? curl().easy_strerror(code) : "the FTP library could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    return curl().loaded ? curl().slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (curl().loaded)
        curl().slist_free_all(list);
}

} // extern "C"
