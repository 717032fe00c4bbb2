/*
 * Carries a form's modal result on QDialog. The value is stored at once, and a non-zero one closes
 * the dialog from a zero-delay timer.
 */
#include "ui/FormModalResult.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

void SetFormModalResult(QWidget* AForm, int AModalResult)
{
    auto* dialog = qobject_cast<QDialog*>(AForm);
    if (!dialog)
        return;
    dialog->setResult(AModalResult);
    if (AModalResult == 0)
        return;
    QPointer<QDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard] {
        // The result is read again here, so a 0 set in the meantime keeps the dialog open.
        if (guard && guard->isVisible() && guard->result() != 0)
            guard->done(guard->result());
    });
}

int FormModalResult(const QWidget* AForm)
{
    const auto* dialog = qobject_cast<const QDialog*>(AForm);
    return dialog ? dialog->result() : 0;
}
