// The Qt dialogs in which the operator picks a folder or names a computer.
#include "ui/kit/DialogFolderChooser.h"

#include "print/FileDialogForms.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

std::optional<QString> DialogFolderChooser::chooseFolder(const QString& title, const QString& start,
                                                         const QString& root)
{
    // The dialog opens at start, else at root, else in the user's home folder.
    const QString first = !start.isEmpty() ? start : (!root.isEmpty() ? root : QDir::homePath());
    QFileDialog dialog(QApplication::activeWindow(), title, first);
    useJapaneseFileForms(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Returns no value on cancel or an empty selection, so callers can tell a cancel from a
    // choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // cleanPath removes doubled separators and "." and ".." parts.
    return QDir::cleanPath(dialog.selectedFiles().first());
}

std::optional<QString> DialogFolderChooser::chooseComputer(const QString& title, const QString& initialName)
{
    QInputDialog dialog(QApplication::activeWindow());
    // The window title is the program's name, and the caller's title becomes the prompt.
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    dialog.setLabelText(title);
    dialog.setTextValue(initialName);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK with a blank entry yields an empty string, not a missing value.
    return dialog.textValue().trimmed();
}
