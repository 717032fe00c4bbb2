#pragma once

#include <QString>

#include <optional>

namespace exporttool {

// What one export without screens needs: the data root (VELMAR_DATA_ROOT) and the folder
// of "AppInfo.ini", the operator's log-on, the data set's folder and the output file.
struct ExportRequest {
    QString dataRoot;
    QString appInfoDir;                // empty: VELMAR_APPINFO_DIR, else <dataRoot>/bin
    int operatorCode = 0;
    QString password;
    QString dataFolder;                // the data set's folder (a data area of the root)
    QString outFile;                   // a relative path is taken from the working folder
    std::optional<QString> dataPassword; // the data set's password; none given: a data set
                                         // that has one is refused
};

// The end of an export: 0 the file was written; the export's own codes when it wrote
// nothing, 16 no asset to export and 7 the register could not be read; 1 any other
// failure (start-up, log-on, the data set and its checks, the file itself).
enum ExportStatus : int { Written = 0, Failed = 1, ReadFailed = 7, NoAsset = 16 };

// Runs the wizard's export on the embedded engine without its screens: reads
// "AppInfo.ini" and the export settings, checks the installed product's version, logs the
// operator on as the log-on dialog does (LOGONUSERTEST through the data module), reads the
// operator's settings and the era table, connects the data set through the data module
// and makes the checks of the wizard's data selection (basic information, data version
// at least 17.0.0, data password, rights over the data and over all its branches), writes
// the intermediate file with the writing sequence of the wizard's Finish, and closes as
// the wizard does (the data set marked not in use and its data-list row refreshed, the
// log-on record deleted). Every message goes to the installed message sink. Sets the
// process's VELMAR_DATA_ROOT and VELMAR_APPINFO_DIR, and uses the process-wide records
// and the data module DM (which it creates and deletes): one export per process.
// A QApplication must exist.
ExportStatus runExport(const ExportRequest& request);

} // namespace exporttool
