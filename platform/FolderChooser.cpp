// The program's folder chooser: the installed one, the plain one, or none to ask.
#include "platform/FolderChooser.h"

namespace platform {

namespace {

FolderChooser* g_chooser = nullptr;
FolderChooser* g_plain = nullptr;

// Nobody to ask: every question is answered as cancelled.
class NoChooser : public FolderChooser {
public:
    std::optional<QString> chooseFolder(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseComputer(const QString&, const QString&) override { return std::nullopt; }
};

} // namespace

FolderChooser& folderChooser()
{
    static NoChooser none;
    if (g_chooser)
        return *g_chooser;
    return g_plain ? *g_plain : none;
}

void setFolderChooser(FolderChooser* chooser) { g_chooser = chooser; }

void setPlainFolderChooser(FolderChooser* chooser) { g_plain = chooser; }

} // namespace platform
