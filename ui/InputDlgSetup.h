#pragma once

// Installs the input dialog (TInputDlgBox) as the data module's prompt for a value, the
// data set's password: the program calls it once at start-up, after the application
// object exists; uninstallInputDlgBox puts the data module's plain prompt back. A header of
// its own, so that the program body and the data module's users need not see the
// dialog's controls.
void installInputDlgBox();
void uninstallInputDlgBox();
