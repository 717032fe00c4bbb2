#pragma once

// The start-up rules of the program that need no window: the version gate, where
// "AppInfo.ini" is read from, the product constants, the settings record's folders and the
// local connection file's LOCAL section. The wizard form, the export session and the export
// tool share them.

#include "platform/Error.h"
#include <QString>

#include <stdexcept>

namespace startup {

// Whether installed >= required, versions "major.minor.release" (1 to 3 parts; any other
// count is 0.0.0). The installed version must be above 0.
bool isVersionAtLeast(const QString& AInstalled, const QString& ARequired);

// The path whose folder holds "AppInfo.ini": the executable's path, placed in the folder
// of the environment variable VELMAR_APPINFO_DIR when it is set (tests, the export tool).
QString appInfoExeName();

// The product constants from "AppInfo.ini" (read into AppInfo before).
void setProductConstants();

// The settings record's part that needs no window: user and computer names, the program's,
// the application's and the system database's folders, the connection's defaults and the
// local connection file's path (APPINI). The user folder (USER, under Documents) is set
// only withDocuments: finding the Documents folder makes it. Raises EInitFailure when the
// application-data folder cannot be found.
void initSystemFolders(bool withDocuments = true);

// The LOCAL section of the local connection file into the settings record, stand-alone in
// group 10000 until the log-on chooses.
void readLocalConnection();

} // namespace startup

// The initialisation failure of the start-up; its text is the operator's message.
class EInitFailure : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"初期化エラー"); }
    explicit EInitFailure(const QString& text) : platform::Error(text) {}
};
