#pragma once

// The data module's prompt for a value (the data set's password), behind a factory.

#include "common/Enumerations.h"

#include <QString>

#include <functional>
#include <memory>

// The input dialog of the common dialogs (TInputDlgBox) as the data module uses it to ask
// for the data set's password: the caller sets the properties, sets Prepare, shows it
// modally and reads InputText after OK. The common dialogs install a factory of their
// dialog at start-up; until then a program with screens asks with its plain password prompt
// (setPlainInputDlg), and one without screens has nobody to ask: the prompt answers as
// cancelled. Tests install doubles that answer.
class IInputDlgBox {
public:
    virtual ~IInputDlgBox() = default;

    int ProcType = 0; // 0 text, 1 password
    QString WindowTitle;
    QString MainCaption;
    int MainCaptionColor = -1; // $BBGGRR; -1: the dialog's own text colour
    QString InputText;
    int InputMaxLength = 0;        // 0 = no limit
    bool InputImeDisabled = false; // InputImeMode: input method disabled, or don't care
    int InputType = 0;             // character filter: 30 letters and digits only
    QString InputHint;
    TsdiDaialogShowPlace Position = dsOwnerCenter;

    // Prepare := true: the properties take effect.
    virtual void Prepare() = 0;
    // Shows the dialog modally; true when it was closed with OK.
    virtual bool ShowModal() = 0;
};

using TInputDlgBoxFactory = std::function<std::unique_ptr<IInputDlgBox>()>;

// Installs the factory of the common dialogs' input dialog; an empty one puts the plain
// prompt back.
void installInputDlgSeams(TInputDlgBoxFactory AFactory);
// The plain prompt of a program with screens (set by the screens' start-up); an empty one:
// nobody to ask.
void setPlainInputDlg(TInputDlgBoxFactory AFactory);

// A new input dialog: the installed one, else the plain prompt, else one that answers every
// question as cancelled.
std::unique_ptr<IInputDlgBox> newInputDlgBox();
