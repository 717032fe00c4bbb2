#pragma once

// The tests' temporary folders, whole files read and written in them, and the files a test
// process holds open.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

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
// The files this process holds open, as the kernel names them: one whose name is gone ends
// in " (deleted)".
QStringList openFiles();

// The pages of a file's first `bytes` in the system's cache, and those of them not yet
// written, as cachestat(2) tells it (Linux 6.5 on); nothing when the system cannot say.
struct CachedPages {
    long long cached = 0;
    long long dirty = 0;
};
std::optional<CachedPages> cachedPages(int fd, quint64 bytes);

} // namespace testkit
