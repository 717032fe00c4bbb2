#pragma once

class QWidget;

// A form's modal result as the system's screens use it: setting a non-zero value on a
// dialog closes it with that result once control returns to the event loop, so a click
// handler that runs afterwards may still take the close back by setting 0.
void SetFormModalResult(QWidget* AForm, int AModalResult);
int FormModalResult(const QWidget* AForm);
