// The tests' temporary folders and the reading and writing of whole files in them.
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testkit {

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/velmar-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.path();
}

QString TempDir::file(const QString& name) const { return m_path + QLatin1Char('/') + name; }

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("cannot read ") + path).toStdString());
    return f.readAll();
}

QString readFile(const QString& path) { return QString::fromUtf8(readBytes(path)); }

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error((QStringLiteral("cannot write ") + path).toStdString());
}

} // namespace testkit
