// Dialogs shown during a transfer step: answered by mouse and key whatever the step disabled.

#include "comm/AnswerableDialog.h"

#include <QDialog>
#include <QPointer>

int ExecAnswerable(QDialog& ADialog)
{
    QWidget* const owner = ADialog.parentWidget();
    if (!owner || owner->isEnabled())
        return ADialog.exec();
    const QPointer<QWidget> guardOwner(owner);
    const Qt::WindowFlags flags = ADialog.windowFlags();
    ADialog.setParent(nullptr, flags);
    ADialog.setEnabled(true);
    ADialog.setWindowModality(Qt::ApplicationModal);
    struct TGiveBack {
        QDialog& dialog;
        const QPointer<QWidget>& owner;
        Qt::WindowFlags flags;
        ~TGiveBack()
        {
            // The owner deletes the dialog with itself again; without an owner it is the
            // caller's, as before.
            if (owner)
                dialog.setParent(owner, flags);
        }
    } giveBack{ADialog, guardOwner, flags};
    return ADialog.exec();
}
