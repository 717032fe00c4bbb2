#include "platform/FolderChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

namespace platform {

namespace {
FolderChooser* g_chooser = nullptr;
}

FolderChooser& folderChooser()
{
    static DialogFolderChooser plain;
    return g_chooser ? *g_chooser : plain;
}

void setFolderChooser(FolderChooser* chooser) { g_chooser = chooser; }

std::optional<QString> DialogFolderChooser::chooseFolder(const QString& title, const QString& start,
                                                         const QString& root)
{
    const QString first = !start.isEmpty() ? start : (!root.isEmpty() ? root : QDir::homePath());
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, first,
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(chosen);
}

std::optional<QString> DialogFolderChooser::chooseComputer(const QString& title, const QString& initialName)
{
    bool ok = false;
    const QString name = QInputDialog::getText(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                               title, QLineEdit::Normal, initialName, &ok);
    if (!ok)
        return std::nullopt;
    return name.trimmed();
}

} // namespace platform
