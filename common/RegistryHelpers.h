#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QVariant>

// The registry roots under their platform names (the registry itself is the read-only
// file of platform/Registry.h).
using HKEY = platform::RegistryRoot;
inline constexpr HKEY HKEY_CLASSES_ROOT = platform::RegistryRoot::ClassesRoot;
inline constexpr HKEY HKEY_CURRENT_USER = platform::RegistryRoot::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = platform::RegistryRoot::LocalMachine;
inline constexpr HKEY HKEY_USERS = platform::RegistryRoot::Users;
inline constexpr HKEY HKEY_CURRENT_CONFIG = platform::RegistryRoot::CurrentConfig;

// Value: the text of a text value or the number of a 32-bit value of KeyPath (from the
// root; a leading "\" is optional); 0 when the key or value is missing, the registry file
// cannot be read or the value is not a valid number. True when a value was read.
bool fnReadRegValue(HKEY RootKey, const QString& KeyPath, const QString& ValueName, QVariant& Value);

// The operating system's major version (the kernel's).
int fnGetOSMajorVersion();

// The login name of the user running the program; empty when it cannot be found.
QString fnGetWinUserName();
