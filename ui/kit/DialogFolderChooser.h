#pragma once

// The Qt dialogs in which the operator picks a folder or names a computer.

#include "platform/FolderChooser.h"

// A folder dialog (folders only), and a line asking for the computer's name, since there is
// no network browser to pick it from. Owner: the active window. installScreenDefaults makes
// it the program's plain chooser.
class DialogFolderChooser : public platform::FolderChooser {
public:
    std::optional<QString> chooseFolder(const QString& title, const QString& start, const QString& root) override;
    std::optional<QString> chooseComputer(const QString& title, const QString& initialName) override;
};
