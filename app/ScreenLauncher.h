#pragma once

// The program's side of its seams (ProgramSeams.h): the host menu, the launcher of screens
// by name and the data validation, installed at start-up.

#include <QString>
#include <QVariant>

class QWidget;

// The host-menu hook: this program has no menu application above it; every request
// answers 0.
int hostMenuHook(int ACommand, const QString& AText);

// The registered screen of that name, created with the application as owner; nullptr when
// the name is not registered.
QWidget* createRegisteredForm(const QString& AName);

// The launcher of screens by name: AMode 1 modal, any other modeless; AOptions lines of
// "name=value" separated by line breaks, to which "FormStyle=2" (modal) or "FormStyle=0"
// is added. Returns the screen's ShowDisplay result, or -1 without opening anything for
// an empty name, while the hour-glass cursor shows (another long operation runs), or,
// after the interface message, for a name that is not registered or a screen without
// the screen interface. The opened screen belongs to itself.
int runRegisteredForm(const QString& AName, int AMode, const QString& AOptions);

// The data-validation hook: validates the data file of ADataPath (locally when AHostName
// is empty or "127.0.0.1", else on that host); on damage sets SystemDef.DataHasonFlg,
// shows the damage message unless ASilent, and marks the data set damaged in the data
// list and its per-data ini. Returns the validation's report as an Integer (non-zero
// sound).
QVariant validateDataHook(const QString& AHostName, const QString& ADataPath, int ASilent);

// The option lines with which the wizard opens the data-selection screen "BrDataSenkaku",
// separated by "\r": the processing type (the wizard's is 3), the search conditions, the
// data version major.
QString dataSelectionOptions(const QString& AVersionMajor, int ASyoriType = 3);
