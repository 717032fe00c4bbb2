#pragma once

// The read-only registry file and its error.

#include "platform/Error.h"
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace platform {

// The read-only registry: a text file, "registry.ini" in the common application-data
// root (dataRoot()), that the installer or the operator writes and the program only
// reads. UTF-8 (a byte-order mark is allowed); one section per key, named by its full
// path with the backslashes of the registry; one line per value:
//
//   ; values of the installed products
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Velmar\Accounts170]
//   Version=17.2.5
//   Type=dword:00000002
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System]
//   EnableLUA=dword:1
//
// A value is text, or a 32-bit number when written "dword:" and hexadecimal digits (as in
// exported registry files). Text is taken trimmed; to keep leading or trailing spaces, or a
// text that begins with "dword:", enclose it in double quotes. Key paths and value names
// are found without regard to case. A key exists when it has a section or when a section
// lies below it; its subkeys are listed in the order they first appear in the file. The
// roots are spelt out in full (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT,
// HKEY_USERS, HKEY_CURRENT_CONFIG). A missing file is an empty registry.

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

QString registryRootName(RegistryRoot root);
// dataRoot() + "/registry.ini".
QString registryFilePath();

// A value read with the wrong type, or a number that is missing or not a number.
class RegistryError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"システムエラー"); }
    explicit RegistryError(const QString& message) : platform::Error(message) {}
};

class Registry {
public:
    enum class DataType { None, String, Integer };
    using Value = std::variant<QString, qint32>;

    // Reads registryFilePath().
    explicit Registry(RegistryRoot root = RegistryRoot::LocalMachine);
    // Reads the given file (tests, tools).
    Registry(RegistryRoot root, const QString& fileName);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Makes `key` the current key when it exists. A key that begins with "\" is taken from
    // the root, any other below the current key. False (and the current key unchanged) when
    // it does not exist.
    bool openKeyReadOnly(const QString& key);
    void closeKey();
    // The current key's path below the root, without a leading "\"; empty for the root.
    QString currentPath() const;

    bool keyExists(const QString& key) const;
    // The subkeys of the current key, by name, in file order.
    QStringList getKeyNames() const;
    // The value names of the current key, in file order.
    QStringList getValueNames() const;
    bool valueExists(const QString& name) const;
    DataType getDataType(const QString& name) const;
    std::optional<Value> value(const QString& name) const;

    // The text of a value; empty when it does not exist. RegistryError for a number.
    QString readString(const QString& name) const;
    // A 32-bit value. RegistryError when it does not exist or is text.
    qint32 readInteger(const QString& name) const;

private:
    struct Data;
    QString absolute(const QString& key) const;
    std::unique_ptr<Data> m_data;
    RegistryRoot m_root;
    QString m_current;
};

} // namespace platform
