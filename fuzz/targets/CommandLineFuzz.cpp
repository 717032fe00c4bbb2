// The wizard's command line as a caller passes it: the input's lines are its arguments.
#include "app/WizardCommandLine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments = text.split(QLatin1Char('\n'));
    if (text.isEmpty())
        arguments.clear();
    const TWizardCommandLine line = fnReadWizardCommandLine(arguments);
    if (line.Usable() && (line.Handle < 0 || line.Message < 0 || line.Function < 0))
        __builtin_trap();
    return 0;
}
