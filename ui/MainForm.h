#pragma once

class QWidget;

// The application's main form (the wizard's form): dialogs are placed over it and the
// message dialog takes it as its owner. The program sets it when the form is created;
// nullptr when there is none (or it has gone away).
QWidget* ApplicationMainForm();
void SetApplicationMainForm(QWidget* AForm);
