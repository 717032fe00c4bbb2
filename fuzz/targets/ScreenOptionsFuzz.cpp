// The option lines a screen is handed when it is opened by id ("Name=Value", one a line).
#include "fuzz/FuzzSupport.h"
#include "ui/PlugInFormRegistry.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const char* name : {"SyoriType", "FormStyle", "DataType", "CodeType", "", "="}) {
        bool found = false;
        PlugInOptionInt(lines, QString::fromLatin1(name), -1, &found);
    }
    // The processing type and style the comm screens take.
    const TPlugInScreenOptions o = PlugInScreenOptions(lines);
    if (o.FormStyle < 0 || o.FormStyle > 3) {
        std::fprintf(stderr, "a form style out of 0 to 3: %d\n", o.FormStyle);
        std::abort();
    }
    return 0;
}
