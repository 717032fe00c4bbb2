#pragma once

#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>

// A data root of the test's own (VELMAR_DATA_ROOT) and a work folder; `drives()` writes a
// drive table whose letters stand for folders inside the work folder.
struct DataRoot {
    testkit::TempDir root;
    testkit::TempDir work;
    testkit::ScopedEnv env{"VELMAR_DATA_ROOT", root.path()};

    QString path(const QString& name) const { return work.file(name); }

    // "[C] Folder=<work>/c", "[D] Folder=<work>/d", and N a network drive at <work>/n.
    void drives(bool withUniversalName = true) const
    {
        QDir().mkpath(path(QStringLiteral("c")));
        QDir().mkpath(path(QStringLiteral("d")));
        QDir().mkpath(path(QStringLiteral("n")));
        QByteArray ini = "[C]\nFolder=" + path(QStringLiteral("c")).toUtf8() +
                         "\n[D]\nFolder=" + path(QStringLiteral("d")).toUtf8() +
                         "\n[N]\nFolder=" + path(QStringLiteral("n")).toUtf8() + "\nNetwork=1\n";
        if (withUniversalName)
            ini += "UniversalName=\\\\fileserver\\office\n";
        testkit::writeBytes(root.file(QStringLiteral("drives.ini")), ini);
    }
};
