// A downloaded package, unpacked as the receive unpacks it: the bytes as a zip file in the
// scratch folder, unpacked with the transfer's password into a fresh folder of their own.
// Whatever the package holds, nothing may be written outside that folder, and the folder
// afterwards holds either nothing (refused, with one error message) or the one regular file
// of a bare name (no message). What was unpacked must unpack the same again after it is
// packed.
#include "common/FileOperations.h"
#include "fuzz/FuzzSupport.h"
#include "platform/MessageSink.h"
#include "platform/PasswordZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kPassword = QStringLiteral("QX7315abc123");

class CountingSink : public platform::MessageSink {
public:
    int show(const platform::MessageRequest& ARequest) override
    {
        texts << ARequest.text;
        return platform::MbOk;
    }
    QStringList texts;
};

// Every file, folder and link under AFolder with its size, relative to it.
QStringList treeOf(const QString& AFolder)
{
    QStringList out;
    QDirIterator it(AFolder, QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        out << QDir(AFolder).relativeFilePath(path) + QLatin1Char(' ') +
                   QString::number(fi.isSymLink() ? -1 : fi.size());
    }
    out.sort();
    return out;
}

[[noreturn]] void fail(const char* AWhat, const QStringList& ADetail)
{
    std::fprintf(stderr, "%s\n", AWhat);
    for (const QString& d : ADetail)
        std::fprintf(stderr, "  %s\n", qPrintable(d));
    std::abort();
}

QByteArray readAll(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        fail("an unpacked file cannot be read", {APath});
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static CountingSink sink;
    platform::setMessageSink(&sink);
    sink.texts.clear();

    const QString scratch = fuzz::scratchDir();
    const QString work = scratch + QStringLiteral("/work");
    const QString out = work + QStringLiteral("/ComR");
    static const bool prepared = [&] {
        // Something beside the target folder that a package must not touch.
        QFile keep(work + QStringLiteral("/keep.dat"));
        return QDir().mkpath(out) && keep.open(QIODevice::WriteOnly) && keep.write("keep") == 4;
    }();
    if (!prepared)
        std::abort(); // the harness's own folder
    const QString zip = fuzz::writeScratch(QStringLiteral("package.zip"), data, size);
    const QStringList before = treeOf(scratch);

    const bool unpacked = platform::UnzipWithPassword(zip, out, kPassword);

    QStringList after = treeOf(scratch);
    const QStringList inside = treeOf(out);
    for (const QString& f : inside)
        after.removeOne(QStringLiteral("work/ComR/") + f);
    if (after != before)
        fail("unpacking changed something outside the target folder", after);
    if (readAll(work + QStringLiteral("/keep.dat")) != "keep")
        fail("unpacking changed the file beside the target folder", {});

    // What one input unpacked is gone before the next.
    const auto clean = [&] {
        // The harness's own folders, never across into another file system.
        fnRemoveTreeOnOneDevice(out);
        fnRemoveTreeOnOneDevice(work + QStringLiteral("/back"));
        QFile::remove(work + QStringLiteral("/again.zip"));
        if (!QDir().mkpath(out))
            std::abort();
    };
    if (!unpacked) {
        if (!inside.isEmpty())
            fail("a refused package left something in the target folder", inside);
        if (sink.texts.size() != 1 || !sink.texts.first().startsWith(QStringLiteral(u"解凍エラー(")))
            fail("a refused package does not say so once", sink.texts);
        return 0;
    }
    if (!sink.texts.isEmpty())
        fail("an unpacked package showed a message", sink.texts);
    const QStringList names =
        QDir(out).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    if (names.size() != 1)
        fail("an unpacked package did not give one file", inside);
    const QString name = names.first();
    const QFileInfo file(out + QLatin1Char('/') + name);
    if (file.isSymLink() || !file.isFile())
        fail("an unpacked package did not give a regular file", inside);

    // Packed again and unpacked elsewhere, the file comes back the same. (A name with a
    // wildcard is a pattern to the packer: such names are read, not written, by the system.)
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        clean();
        return 0;
    }
    const QByteArray bytes = readAll(file.filePath());
    const QString again = work + QStringLiteral("/again.zip");
    const QString back = work + QStringLiteral("/back");
    if (!QDir().mkpath(back) || !platform::ZipWithPassword(file.filePath(), again, kPassword))
        fail("an unpacked file cannot be packed again", sink.texts);
    if (!platform::UnzipWithPassword(again, back, kPassword, name))
        fail("a package made of an unpacked file does not unpack", sink.texts);
    if (readAll(back + QLatin1Char('/') + name) != bytes)
        fail("an unpacked file does not come back the same after it is packed", {name});
    clean();
    return 0;
}
