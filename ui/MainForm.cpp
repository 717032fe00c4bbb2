/*
 * Keeps the main form in a function-local QPointer, so a destroyed form reads back as nullptr.
 */
#include "ui/MainForm.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& mainForm()
{
    static QPointer<QWidget> form;
    return form;
}
} // namespace

QWidget* ApplicationMainForm() { return mainForm().data(); }

void SetApplicationMainForm(QWidget* AForm) { mainForm() = AForm; }
