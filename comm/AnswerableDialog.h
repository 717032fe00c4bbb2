#pragma once

// Dialogs shown in the middle of a transfer step, which always stay answerable.

class QDialog;

// Shows ADialog modally and returns its result. A step disables its form while it runs, and
// a dialog whose parent is disabled is disabled with it, so such a dialog is shown for the
// time of its answer without that parent (application-modal), and given back to it after.
int ExecAnswerable(QDialog& ADialog);
