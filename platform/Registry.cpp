/*
 * Reads a registry-style ini file once, at construction, into a private IniFile and then answers
 * key and value queries against its sections without ever writing. Key paths are normalised to
 * backslash-separated, trimmed parts. Relative paths are resolved below the current key that
 * openKeyReadOnly sets and closeKey clears. Sections are matched case-insensitively, with the
 * root's full name in front. A value is parsed on every read: quoted text, a "dword:" number, or
 * plain text.
 */
#include "platform/Registry.h"

#include "platform/IniFile.h"
#include "platform/OsError.h"
#include "platform/SystemInfo.h"

#include <QFile>

namespace platform {

struct Registry::Data {
    IniFile ini;
};

namespace {

const QLatin1String kDwordPrefix("dword:");

// Turns "/" into "\" and drops empty or blank parts after trimming, so " SOFTWARE // Velmar \"
// becomes "SOFTWARE\Velmar".
QString normalisedKey(QString key)
{
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = p.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

// Demands a "\" right after key and a strictly longer path, so "...\Velmar" is not below "...\Vel"
// and a key is not below itself.
bool startsWithKey(const QString& path, const QString& key)
{
    return path.size() > key.size() && path.startsWith(key, Qt::CaseInsensitive) &&
           path.at(key.size()) == QLatin1Char('\\');
}

} // namespace

QString registryRootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::Users: return QStringLiteral("HKEY_USERS");
    case RegistryRoot::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return {};
}

QString registryFilePath() { return dataRoot() + QStringLiteral("/registry.ini"); }

Registry::Registry(RegistryRoot root) : Registry(root, registryFilePath()) {}

Registry::Registry(RegistryRoot root, const QString& fileName) : m_data(std::make_unique<Data>()), m_root(root)
{
    QFile f(fileName);
    // A missing file leaves the ini empty, so every lookup finds nothing. An existing file that
    // cannot be read throws instead.
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        throw OsError::openFailed(fileName, f.errorString());
    }
    QByteArray bytes = f.readAll();
    // The file is UTF-8 with or without its mark; the ini reader takes UTF-8 by the mark.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    m_data->ini.fromBytes(bytes);
}

Registry::~Registry() = default;

// The raw key is tested for a leading separator because normalisation strips it. An empty relative
// key gives the current key itself.
QString Registry::absolute(const QString& key) const
{
    const QString k = normalisedKey(key);
    if (key.startsWith(QLatin1Char('\\')) || key.startsWith(QLatin1Char('/')) || m_current.isEmpty())
        return k;
    return k.isEmpty() ? m_current : m_current + QLatin1Char('\\') + k;
}

bool Registry::openKeyReadOnly(const QString& key)
{
    const QString path = absolute(key);
    // The leading "\" stops keyExists from resolving path against m_current a second time.
    if (!keyExists(QLatin1Char('\\') + path))
        return false;
    m_current = path;
    return true;
}

void Registry::closeKey() { m_current.clear(); }

QString Registry::currentPath() const { return m_current; }

bool Registry::keyExists(const QString& key) const
{
    const QString path = absolute(key);
    // The empty path is the root, which always exists even in an empty file.
    if (path.isEmpty())
        return true;
    const QString full = registryRootName(m_root) + QLatin1Char('\\') + path;
    for (const QString& s : m_data->ini.sections()) {
        const QString section = normalisedKey(s);
        if (section.compare(full, Qt::CaseInsensitive) == 0 || startsWithKey(section, full))
            return true;
    }
    return false;
}

QStringList Registry::getKeyNames() const
{
    const QString base =
        m_current.isEmpty() ? registryRootName(m_root) : registryRootName(m_root) + QLatin1Char('\\') + m_current;
    QStringList out;
    for (const QString& s : m_data->ini.sections()) {
        const QString section = normalisedKey(s);
        if (!startsWithKey(section, base))
            continue;
        // Takes the first part below base. With base "HKEY_LOCAL_MACHINE\SOFTWARE" and section
        // "...\SOFTWARE\Velmar\Accounts170", the name is "Velmar"; deeper sections repeat it and
        // are dropped case-insensitively.
        const QString name = section.mid(base.size() + 1).section(QLatin1Char('\\'), 0, 0);
        if (!out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QStringList Registry::getValueNames() const
{
    const QString full = registryRootName(m_root) + (m_current.isEmpty() ? QString() : QLatin1Char('\\') + m_current);
    QStringList out;
    // Several sections that normalise to the same key merge their value names.
    for (const QString& s : m_data->ini.sections())
        if (normalisedKey(s).compare(full, Qt::CaseInsensitive) == 0)
            for (const QString& k : m_data->ini.keys(s))
                if (!out.contains(k, Qt::CaseInsensitive))
                    out << k;
    return out;
}

bool Registry::valueExists(const QString& name) const { return getValueNames().contains(name, Qt::CaseInsensitive); }

Registry::DataType Registry::getDataType(const QString& name) const
{
    if (!valueExists(name))
        return DataType::None;
    try {
        const auto v = value(name);
        return v && std::holds_alternative<qint32>(*v) ? DataType::Integer : DataType::String;
    } catch (const RegistryError&) {
        // value() throws only for a malformed "dword:" entry.
        return DataType::Integer; // written as a number, but not a valid one
    }
}

std::optional<Registry::Value> Registry::value(const QString& name) const
{
    const QString full = registryRootName(m_root) + (m_current.isEmpty() ? QString() : QLatin1Char('\\') + m_current);
    // The first section matching the key that holds the name wins; later duplicates are not read.
    for (const QString& s : m_data->ini.sections()) {
        if (normalisedKey(s).compare(full, Qt::CaseInsensitive) != 0 || !m_data->ini.valueExists(s, name))
            continue;
        const QString raw = m_data->ini.readString(s, name);
        if (raw.size() >= 2 && raw.startsWith(QLatin1Char('"')) && raw.endsWith(QLatin1Char('"')))
            return Value(raw.mid(1, raw.size() - 2));
        if (raw.startsWith(kDwordPrefix, Qt::CaseInsensitive)) {
            const QString digits = raw.mid(kDwordPrefix.size()).trimmed();
            bool ok = false;
            const uint n = digits.toUInt(&ok, 16);
            // At most 8 hex digits keeps the number within 32 bits, and a sign is refused.
            // "dword:FFFFFFFF" reads as 0xFFFFFFFF and is cast to -1.
            if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(QLatin1Char('+')) ||
                digits.startsWith(QLatin1Char('-')))
                throw RegistryError(
                    QStringLiteral("Invalid number \"%1\" for value \"%2\" of key \"%3\"").arg(raw, name, full));
            return Value(static_cast<qint32>(n));
        }
        return Value(raw);
    }
    return std::nullopt;
}

QString Registry::readString(const QString& name) const
{
    const auto v = value(name);
    if (!v)
        return {};
    if (const QString* s = std::get_if<QString>(&*v))
        return *s;
    throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
}

qint32 Registry::readInteger(const QString& name) const
{
    const auto v = value(name);
    if (!v)
        throw RegistryError(QStringLiteral("Value '%1' does not exist").arg(name));
    if (const qint32* n = std::get_if<qint32>(&*v))
        return *n;
    throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
}

} // namespace platform
