/*
 * Decides where a save may go and lets the operator pick folders and computers. uacEnabled reads
 * the policy value, systemDriveRoot and isSystemDriveRoot tell whether a path is the root of the
 * drive that holds the system folder, and askForDocuments offers the Documents folder in its
 * place. fnCheckSaveFolder runs these once on a given path. fnSelectSaveFolder and
 * fnSelectComputer loop on platform::folderChooser() until an answer is accepted or the dialog is
 * cancelled.
 */
#include "common/FolderDialogs.h"

#include "common/FileOperations.h"
#include "common/RegistryHelpers.h"
#include "common/SpecialFolders.h"
#include "platform/DriveTable.h"
#include "platform/FolderChooser.h"
#include "platform/MessageSink.h"

#include <QDir>

namespace {

const QString kUacWarning =
    QStringLiteral("この場所に保存するアクセス許可がありません。\r管理者に連絡してアクセス許可を取得してください。\r\r"
                   "代わりに［ドキュメント］フォルダに保存しますか？\r");

// Only a value whose trimmed text parses as exactly 1 counts. Text that is not a number, any other
// number, or a value the read left empty gives false.
bool uacEnabled()
{
    QVariant v;
    fnReadRegValue(HKEY_LOCAL_MACHINE,
                   QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"),
                   QStringLiteral("EnableLUA"), v);
    bool ok = false;
    return v.toString().trimmed().toInt(&ok) == 1 && ok;
}

// The root of the drive that holds the system folder, upper case with its delimiter.
QString systemDriveRoot()
{
    const QString system = fnGetSystemDir();
    // For example, a system folder of c:\Windows gives C:\. A path starting with "/" gives "/",
    // and anything else falls back to C:\.
    if (platform::DriveTable::hasDriveLetter(system))
        return system.left(2).toUpper() + QLatin1Char('\\');
    if (system.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    return QStringLiteral("C:\\");
}

bool isSystemDriveRoot(const QString& path)
{
    const QString root = systemDriveRoot();
    // The text is compared first, so "c:" and "C:\" both match. After that the local forms are
    // compared once cleaned of redundant separators; a path with no local form can only match by
    // text.
    if (fnIncludeDelimiter(path).toUpper() == root)
        return true;
    const auto local = platform::toLocalPath(path);
    const auto rootLocal = platform::toLocalPath(root);
    return local && rootLocal && QDir::cleanPath(*local) == QDir::cleanPath(*rootLocal);
}

bool askForDocuments(QString& path)
{
    // Any answer but Yes, closing the message included, leaves path as it was.
    if (platform::showMessage(platform::MessageKind::Warning, kUacWarning, {platform::MbYes, platform::MbNo}) !=
        platform::MbYes)
        return false;
    path = fnGetMyDocumentsDir();
    return true;
}

} // namespace

bool fnCheckSaveFolder(QString& Path)
{
    Path = fnIncludeDelimiter(Path);
    if (uacEnabled() && isSystemDriveRoot(Path))
        return askForDocuments(Path);
    return true;
}

bool fnSelectSaveFolder(const QString& Title, QString& Path, bool NoUacCheck, const QString& Root)
{
    // The policy is read once, before the loop, and is not read again when the dialog reopens.
    const bool uac = !NoUacCheck && uacEnabled();
    const QString title = Title.isEmpty() ? QStringLiteral("フォルダを選択して下さい") : Title;
    const QString root = Root.isEmpty() ? QString() : platform::toLocalPath(Root).value_or(QString());
    for (;;) {
        // This is recomputed on each turn. After a refused root, Path holds that choice, so the
        // dialog reopens there.
        const QString start = Path.isEmpty() ? QString() : platform::toLocalPath(Path).value_or(QString());
        const auto chosen = platform::folderChooser().chooseFolder(title, start, root);
        if (!chosen)
            return false;
        Path = platform::toSystemPath(*chosen);
        // The limit is checked on the system form of the path, so a 256-character result is
        // refused even if its local form is shorter.
        if (Path.size() > 255) {
            platform::showMessage(platform::MessageKind::Error,
                                  QStringLiteral("選択した場所(パス)の文字長が処理できる範囲を超えました。\r"
                                                 "別の場所を選択して下さい。\r"));
            return false;
        }
        if (uac && isSystemDriveRoot(Path)) {
            if (askForDocuments(Path))
                return true;
            // No sends the operator back to the dialog rather than ending the choice.
            continue;
        }
        return true;
    }
}

bool fnSelectComputer(const QString& Title, QString& Name)
{
    const QString title = Title.isEmpty() ? QStringLiteral("コンピュータを選択して下さい") : Title;
    for (;;) {
        // The previous Name is the starting value. After a blank answer Name is untouched, so the
        // dialog reopens with the same text.
        const auto chosen = platform::folderChooser().chooseComputer(title, Name);
        if (!chosen)
            return false;
        if (chosen->trimmed().isEmpty())
            continue;
        Name = chosen->trimmed();
        return true;
    }
}
