#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace testkit {

// Sets (or, with nullopt, unsets) an environment variable for the life of the object and
// puts the former value back afterwards, e.g. VELMAR_DATA_ROOT for a test's own data root.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_previous;
};

} // namespace testkit
