/*
 * Reads one registry value into a QVariant, turning registry and OS errors into false. It passes
 * the OS version and user-name queries straight to the platform layer.
 */
#include "common/RegistryHelpers.h"

#include "platform/OsError.h"
#include "platform/SystemInfo.h"

bool fnReadRegValue(HKEY RootKey, const QString& KeyPath, const QString& ValueName, QVariant& Value)
{
    // Value is reset first, so the missing-key, missing-value and caught-error returns all leave
    // it at 0.
    Value = 0;
    try {
        platform::Registry reg(RootKey);
        QString key = KeyPath;
        // The registry path is always opened from the root, so "Software\X" and "\Software\X" name
        // the same key.
        if (!key.startsWith(QLatin1Char('\\')))
            key.prepend(QLatin1Char('\\'));
        if (!reg.openKeyReadOnly(key))
            return false;
        const auto v = reg.value(ValueName);
        if (!v)
            return false;
        if (const QString* s = std::get_if<QString>(&*v))
            Value = *s;
        else
            Value = static_cast<int>(std::get<qint32>(*v));
        return true;
    } catch (const platform::RegistryError&) {
        return false;
    } catch (const platform::OsError&) {
        return false;
    }
}

int fnGetOSMajorVersion() { return platform::osMajorVersion(); }

QString fnGetWinUserName() { return platform::userName(); }
