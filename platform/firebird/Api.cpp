#include "platform/firebird/Api.h"

#include "platform/firebird/EngineFolder.h"

#include <ibase.h>

#include <vector>

namespace fb::detail {

Firebird::IMaster* master()
{
    // The client library reads FIREBIRD once, when it is first used.
    static Firebird::IMaster* m = (useEngineFolder(), Firebird::fb_get_master_interface());
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

QByteArray toUtf8(const QString& s) { return s.toUtf8(); }

QByteArray xpbBytes(Firebird::ThrowStatusWrapper& st, Firebird::IXpbBuilder* b)
{
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer(&st)), static_cast<int>(b->getBufferLength(&st)));
}

Error toError(Firebird::IStatus* status)
{
    std::vector<std::intptr_t> codes;
    const std::intptr_t* v = status->getErrors();
    for (const std::intptr_t* p = v; p && *p != isc_arg_end;) {
        const std::intptr_t kind = *p++;
        const std::intptr_t value = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(value);
        else if (kind == isc_arg_cstring)
            ++p; // length, then pointer
    }
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, status);
    const int sqlCode = v ? static_cast<int>(isc_sqlcode(v)) : 0;
    QString text = QString::fromUtf8(buf).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("database error");
    return Error(text, std::move(codes), sqlCode);
}

Error toError(const Firebird::FbException& e) { return toError(e.getStatus()); }

} // namespace fb::detail

// Under the address sanitizer: the leak checker of this compiler reads a wrong range for the
// dynamic thread-local block of the engine (libEngine12.so, loaded with dlopen) once the
// UDR engine has been loaded as well, and crashes at exit; it is told not to track dynamic
// thread-local blocks. The engine's own allocations are not reported anyway (below).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// Under the address sanitizer: the database client keeps its character-set converters
// and engine state for the life of the process, and the desktop bus library that Qt's
// platform plugin uses on a real display keeps a message buffer; they are not leaks of
// this program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfbclient.so\nleak:libEngine12.so\nleak:libfontconfig.so\nleak:libdbus-1.so\n";
}
