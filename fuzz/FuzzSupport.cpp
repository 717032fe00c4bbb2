// The fuzz targets' shared set-up: the same time zone and locale as the tests, so that a
// reader sees the same world in a fuzz run as in the replay test.
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace fuzz {

namespace {

std::unique_ptr<QTemporaryDir>& scratch()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
    static int argc = 1;
    static char name[] = "velmar-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    scratch() = std::make_unique<QTemporaryDir>();
}

QString scratchDir()
{
    setUp();
    return scratch()->path();
}

QString writeScratch(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = scratchDir() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort(); // the scratch folder is the harness's own: a failure here is no finding
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    return path;
}

} // namespace fuzz
