// A journal text file as the import reads it: line by line through the detected encoding
// (comment lines skipped), each line split into its fields, and a line of layout 0 with
// the right number of fields made into an entry.
#include "datasets/journal/SiwakeTextFormats.h"
#include "datasets/journal/TextIO.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString path = fuzz::writeScratch(QStringLiteral("siwake.txt"), data, size);
    TTextIO io;
    io.IsLockFile(path, QStringLiteral("\t"));
    TTextIOFile file;
    if (!io.OpenTextFile(file, path, QLatin1Char('R')))
        return 0;
    const TSWKIMPREC maps[] = {SiwakeLayout0Map(false), SiwakeLayout0Map(true)};
    int lines = 0;
    while (!file.Eof() && ++lines < 1000) {
        QString line;
        io.ReadTextLine(file, line);
        for (const QString& separator : {QStringLiteral("\t"), QStringLiteral(",")}) {
            QStringList fields = io.SplitTextLine(line, separator).split(QLatin1Char('\n'));
            fields.removeLast();
            for (const TSWKIMPREC& map : maps) {
                if (fields.size() != map.ITEMCOUNT)
                    continue;
                TSiwakeImportContext context;
                context.GassanIO = map.ITEMCOUNT > 30;
                TSWKREC entry;
                TSiwakeImportExtras extras;
                SiwakeImportEntry(fields, map, context, entry, extras);
            }
        }
    }
    io.CloseTextFile(file, QLatin1Char('R'));
    return 0;
}
