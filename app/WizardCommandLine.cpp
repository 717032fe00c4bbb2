// The wizard's command line, read apart from the form so that any text a caller passes
// can be checked without a screen.
#include "app/WizardCommandLine.h"

#include <limits>

namespace {

// A field of the argument that must be a decimal, non-negative 32-bit number.
bool commandLineNumber(const QString& text, qint64& value)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<qint32>::max())
        return false;
    value = v;
    return true;
}

} // namespace

TWizardCommandLine fnReadWizardCommandLine(const QStringList& AArguments)
{
    TWizardCommandLine r;
    if (AArguments.isEmpty())
        return r;
    r.Empty = false;
    r.ExtraArguments = AArguments.size() > 1;
    const QStringList fields =
        QString(AArguments.first()).replace(QLatin1Char(','), QLatin1Char('\n')).split(QLatin1Char('\n'));
    qint64 handle = 0, message = 0, function = 0;
    r.Numbers = fields.size() >= 3 && commandLineNumber(fields.at(0), handle) &&
                commandLineNumber(fields.at(1), message) && commandLineNumber(fields.at(2), function);
    if (r.Numbers) {
        r.Handle = handle;
        r.Message = message;
        r.Function = function;
    }
    r.ExpFilePath = fields.size() >= 4 ? fields.at(3) : QString();
    return r;
}
