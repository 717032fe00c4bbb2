// A preview file as the preview opens it (its lines, the mark, the header settings, then the
// pages and orientations of the document it becomes) and as the preview saves a document:
// the lines rewritten to name the copies beside the saved file, written, and read again,
// which must give the same lines and the same settings. The first byte says whether the
// document has a form and a chart.
#include "common/RtlErrors.h"
#include "fuzz/PrintFuzzSupport.h"
#include "print/PageServices.h"
#include "print/PreviewFiles.h"
#include "print/TextRoutines.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* What, const QStringList& Expected, const QStringList& Got)
{
    std::fprintf(stderr, "%s\n", What);
    for (qsizetype i = 0; i < std::max(Expected.size(), Got.size()); ++i)
        if (Expected.value(i) != Got.value(i))
            std::fprintf(stderr, "  line %d: expected \"%s\", got \"%s\"\n", int(i), qPrintable(Expected.value(i)),
                         qPrintable(Got.value(i)));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    printfuzz::setUp();
    if (size < 1)
        return 0;
    printfuzz::freshState();
    const bool hasForm = data[0] & 1;
    const bool hasChart = data[0] & 2;
    const QString path = fuzz::writeScratch(QStringLiteral("open.tvl"), data + 1, size - 1);

    // Opening.
    const QStringList lines = LoadPrintFileLines(path);
    const std::optional<TPreviewFileHeader> header = ReadPreviewFileHeader(lines);
    if (header) {
        PrintDef.Orientation = header->Orientation;
        PrintEngine.DataFileName = path;
        SetTotalPages();
        QStringList orientations;
        GetOrientationList(path, PrintDef.Orientation, orientations);
    }

    // Saving.
    const QString folder = fuzz::scratchDir();
    const QString base = QStringLiteral("saved");
    QStringList saved = lines;
    try {
        for (const char* key : {"*FORMFILE=", "FORM;", "IMAGE;", "CHART;"}) {
            const QList<TPreviewFileCopy> copies =
                RewriteSavedLines(saved, QString::fromLatin1(key), folder, base, hasForm, hasChart);
            for (const TPreviewFileCopy& c : copies)
                if (!c.To.startsWith(folder + QLatin1Char('/') + base))
                    fail("a copy goes outside the save's folder", {folder}, {c.To});
        }
    } catch (const rtl::RangeError&) {
        // A line of more fields than a line can have: the save stops with an entry in the
        // print error log and writes no file, as the preview's save does.
        return 0;
    }
    // A rewritten sub-form line names its copy and keeps the flag.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("FORM;")) &&
            GetField(saved.at(i), QStringLiteral(";"), 2) != GetField(lines.at(i), QStringLiteral(";"), 2))
            fail("a sub-form line loses its flag when saved", {lines.at(i)}, {saved.at(i)});

    const QString savedPath = folder + QLatin1Char('/') + base + QStringLiteral(".tvl");
    SavePrintFileLines(savedPath, saved);
    const QStringList again = LoadPrintFileLines(savedPath);
    if (again != saved)
        fail("the saved preview file does not read back the same", saved, again);
    if (header) {
        TPreviewFileHeader expected = *header;
        expected.FormFile.clear();
        FindPrintHeaderValue(saved, QStringLiteral("*FORMFILE="), expected.FormFile);
        if (ReadPreviewFileHeader(again) != expected)
            fail("the saved preview file brings back other settings", {lines.mid(0, 26)}, {again.mid(0, 26)});
    }
    return 0;
}
