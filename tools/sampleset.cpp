// velmar-sampleset: builds the sample set (see tools/sampleset/SampleSet.h) under a data
// root of its own, for the wizard and the export tool to run on.
//
//   velmar-sampleset <data-root>
//
// A root that holds a complete sample set is kept as it is. Prints the data root, the
// operator's code and password and the data sets.
// Exit status: 0 built or already there, 1 failed (the reason on stderr), 2 wrong arguments.

#include "tools/sampleset/SampleSet.h"

#include "common/FileOperations.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

int fail(int status, const QString& text)
{
    std::fprintf(stderr, "velmar-sampleset: %s\n", qUtf8Printable(text));
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args.front().startsWith(QLatin1Char('-')))
        return fail(2, QStringLiteral("usage: velmar-sampleset <data-root>"));
    const QString root = QDir(args.front()).absolutePath();
    const sampleset::DataRoot r(root);
    if (sampleset::sampleSetExists(root)) {
        std::printf("sample set kept: %s\n", qUtf8Printable(root));
    } else {
        if (QFileInfo::exists(root) && !QDir(root).isEmpty())
            return fail(1,
                        QStringLiteral("%1 holds no complete sample set; remove it or name an empty folder").arg(root));
        // A failed build takes out what it made: the folder's contents, and the folder only
        // when the build made it (an empty folder the user named stays).
        const bool rootThere = QFileInfo::exists(root);
        const auto removeBuilt = [&] {
            if (!rootThere) {
                fnRemoveTreeOnOneDevice(root);
                return;
            }
            for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                fnRemoveTreeOnOneDevice(QDir(root).filePath(name));
        };
        try {
            sampleset::buildSampleSet(root);
        } catch (const fb::Error& e) {
            removeBuilt();
            return fail(1, QStringLiteral("cannot build the sample set: %1").arg(e.text()));
        } catch (const std::exception& e) {
            removeBuilt();
            return fail(1, QStringLiteral("cannot build the sample set: %1").arg(platform::detailText(e)));
        }
        std::printf("sample set built: %s\n", qUtf8Printable(root));
    }
    using S = sampleset::SampleSet;
    std::printf("operator: code %d, password %s\n", S::kOperatorCode, qUtf8Printable(S::kOperatorPassword));
    std::printf("data set with assets: %s (%s)\n", qUtf8Printable(r.dataFolder(S::kRegisterArea)),
                qUtf8Printable(sampleset::sampleCorporation().shougou));
    std::printf("data set without assets: %s (%s)\n", qUtf8Printable(r.dataFolder(S::kEmptyArea)),
                qUtf8Printable(sampleset::emptyCorporation().shougou));
    std::printf("environment: VELMAR_DATA_ROOT=%s VELMAR_APPINFO_DIR=%s\n", qUtf8Printable(root),
                qUtf8Printable(r.appInfoDir()));
    return 0;
}
