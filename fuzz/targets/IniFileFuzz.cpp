// Every ini file of the system (per-data ini, local connection file, export settings,
// "history.ini") is parsed by one reader. Whatever it reads cleanly must come back the same
// after it is written and read again, in each encoding the system writes.
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Sections and their "name=value" lines, in order: what a reader of the file sees.
QStringList contents(const platform::IniFile& ini)
{
    QStringList out;
    for (const QString& s : ini.sections()) {
        out << QLatin1Char('[') + s + QLatin1Char(']');
        out << ini.sectionValues(s);
        for (const QString& k : ini.keys(s))
            out << k + QLatin1Char('>') + ini.readString(s, k);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    platform::IniFile ini;
    ini.fromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QStringList read = contents(ini);
    for (const QString& s : ini.sections())
        for (const QString& k : ini.keys(s)) {
            ini.readInteger(s, k, 7);
            ini.readBool(s, k, true);
        }
    if (!ini.decodedCleanly())
        return 0;
    for (const auto encoding : {platform::IniFile::Encoding::Utf16Le, platform::IniFile::Encoding::Utf8}) {
        bool complete = true;
        const QByteArray written = ini.toBytes(encoding, &complete);
        if (!complete)
            continue;
        platform::IniFile again;
        again.fromBytes(written);
        const QStringList back = contents(again);
        if (back != read) {
            std::fprintf(stderr, "the ini file does not read back the same after it is written\n");
            for (qsizetype i = 0; i < std::max(read.size(), back.size()); ++i)
                if (read.value(i) != back.value(i))
                    std::fprintf(stderr, "  line %d: read \"%s\", read back \"%s\"\n", int(i),
                                 qPrintable(read.value(i)), qPrintable(back.value(i)));
            std::abort();
        }
    }
    return 0;
}
