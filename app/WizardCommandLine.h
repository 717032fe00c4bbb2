#pragma once
// The wizard's command line: the caller's window, message and function numbers and the
// output path, read from the first argument ("handle,message,function[,path]").
#include <QString>
#include <QStringList>

struct TWizardCommandLine {
    // Empty: started on its own, no caller.
    bool Empty = true;
    // The first argument gives three non-negative 32-bit numbers.
    bool Numbers = false;
    // More than one argument (a path passed without quotes): refused.
    bool ExtraArguments = false;
    qint64 Handle = 0, Message = 0, Function = 0;
    QString ExpFilePath; // the fourth field, empty when there is none
    // A caller the wizard serves: numbers and a single argument.
    bool Usable() const { return !Empty && Numbers && !ExtraArguments; }
};

TWizardCommandLine fnReadWizardCommandLine(const QStringList& AArguments);
