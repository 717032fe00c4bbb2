#pragma once

#include <QString>

#include <optional>

namespace platform {

// The dialogs in which the operator picks a folder or names a computer. The program uses
// Qt dialogs; tests install a scripted chooser through the same interface.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // A local folder, or nullopt when the operator cancels. `start` is the folder shown
    // first, `root` the folder to start from when `start` is empty (both local, may be
    // empty).
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& start, const QString& root) = 0;
    // A computer's name as the operator gave it (possibly empty), or nullopt on Cancel.
    virtual std::optional<QString> chooseComputer(const QString& title, const QString& initialName) = 0;
};

// The chooser in use; the Qt dialogs until another is installed.
FolderChooser& folderChooser();
// Installs `chooser` (not owned); nullptr restores the Qt dialogs.
void setFolderChooser(FolderChooser* chooser);

// The Qt dialogs: a folder dialog (folders only), and a line asking for the computer's
// name, since there is no network browser to pick it from. Owner: the active window.
class DialogFolderChooser : public FolderChooser {
public:
    std::optional<QString> chooseFolder(const QString& title, const QString& start, const QString& root) override;
    std::optional<QString> chooseComputer(const QString& title, const QString& initialName) override;
};

} // namespace platform
