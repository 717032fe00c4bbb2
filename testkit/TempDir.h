#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testkit {

// A temporary folder that disappears with the test.
class TempDir {
public:
    TempDir();
    const QString& path() const { return m_path; }
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QString readFile(const QString& path);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace testkit
