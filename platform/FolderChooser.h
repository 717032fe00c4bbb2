#pragma once

// The dialogs in which the operator picks a folder or names a computer, behind one chooser.

#include <QString>

#include <optional>

namespace platform {

// The dialogs in which the operator picks a folder or names a computer. A program with
// screens uses Qt dialogs (its plain chooser); tests install a scripted chooser through the
// same interface.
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

// The chooser in use: the installed one, else the program's plain chooser, else one that
// answers every question as cancelled (a program without screens has nobody to ask).
FolderChooser& folderChooser();
// Installs `chooser` (not owned); nullptr restores the plain chooser.
void setFolderChooser(FolderChooser* chooser);
// The plain chooser of a program with screens (its dialogs, set by the screens' start-up),
// not owned; nullptr: none.
void setPlainFolderChooser(FolderChooser* chooser);

} // namespace platform
