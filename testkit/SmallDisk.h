#pragma once

// A small disk of its own for a test: a memory file system of a given size mounted on a
// folder for the life of the object, so that writes into it run out of space (ENOSPC,
// "No space left on device") as on a full disk. Mounting needs the right to mount; where
// the test runs without it, active() is false and the test skips.
#include "testkit/Patience.h"

#include <QDir>
#include <QProcess>
#include <QString>

namespace testkit {

class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), folder});
        m_active =
            mount.waitForFinished(kPatienceMs) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (m_active)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool active() const { return m_active; }
    // The size of the pages in which the file system hands out its space.
    static constexpr qint64 kPage = 4096;

private:
    QString m_folder;
    bool m_active = false;
};

} // namespace testkit
