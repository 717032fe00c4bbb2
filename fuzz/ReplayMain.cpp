// The replay driver: the main() a fuzz target links in a build without libFuzzer. It feeds
// every file of the folders (and every file) named on its command line to the target, in
// name order, so that the seeds and the inputs that once crashed a reader run as a test.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool replayFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A copy of exactly the input's length, so that the sanitizer sees a read past its end.
    auto* copy = new std::uint8_t[static_cast<std::size_t>(bytes.size())];
    std::copy(bytes.cbegin(), bytes.cend(), copy);
    LLVMFuzzerTestOneInput(copy, static_cast<std::size_t>(bytes.size()));
    delete[] copy;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            const QDir dir(arg);
            for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
                files << dir.filePath(f);
        } else {
            files << arg;
        }
        for (const QString& f : files) {
            std::fprintf(stderr, "replaying %s\n", qPrintable(f));
            if (!replayFile(f))
                return 1;
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // A target without a single input tests nothing.
    return replayed > 0 ? 0 : 1;
}
