#pragma once

// The export as a session: the operator check, the data set connected through the data module
// with its checks, its account information, the output path's checks and the intermediate
// file, each step answering a typed outcome. The wizard form, the export tool and the
// benchmark all export through it.

#include "app/core/ExportOutcome.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TComDataExport;
namespace fb {
class Database;
class Transaction;
} // namespace fb

// The data set an export reads: its connection and main transaction (not owned). None: the
// export writes the file without reading a data set (the writing sequence on its own).
struct TExportDataConnection {
    fb::Database* database = nullptr;
    fb::Transaction* transaction = nullptr;
};

// One export without the wizard's screens (the export tool, the benchmark).
struct TExportRequest {
    QString dataRoot;   // the data root (VELMAR_DATA_ROOT)
    QString appInfoDir; // empty: VELMAR_APPINFO_DIR, else <dataRoot>/bin
    int operatorCode = 0;
    QString password;
    QString dataFolder;                  // the data set's folder
    QString outFile;                     // a relative path is taken from the working folder
    std::optional<QString> dataPassword; // none given: a data set that has one is refused
    // The function number as a caller passes it: FUNCTIONID in the file (1 for 0) and, as
    // for the wizard, the output path is written back to the export settings only for 0.
    int functionId = 0;
    bool replace = false; // an existing file at outFile may be replaced
};

// The steps logOn and connectDataSet answer an outcome that ends Failed when the export
// stops there, and otherwise ends Created with no failure: the step is done and the export
// goes on (nothing is written before write()). Each outcome keeps the messages the operator
// was shown during the step.
class TExportSession {
public:
    // A session on the export object AExport (not owned) that reads the data set through
    // AData, logging on and connecting through the program's data module DM. What the
    // session connects or logs on it hands back when it ends.
    explicit TExportSession(TComDataExport& AExport, TExportDataConnection AData = {});
    ~TExportSession();
    TExportSession(const TExportSession&) = delete;
    TExportSession& operator=(const TExportSession&) = delete;

    // The operator check of the log-on dialog's OK button, stand-alone, without the dialog:
    // the system database connected, LOGONUSERTEST, the operator taken; then the operator's
    // settings and the era table. Fails with Operator.
    TExportOutcome logOn(int ACode, const QString& APassword);

    // The data set in AFolder connected through the data module, marked in use, with its
    // basic information (AccInf) and the checks of the wizard's data selection; the data
    // password, when the data set has one, is ADataPassword (none: refused). Fails with
    // DataSet.
    TExportOutcome connectDataSet(const QString& AFolder, const std::optional<QString>& ADataPassword);
    // The data set in AFolder attached in a thread of its own from the log-on's connection
    // of the system database on, for connectDataSet(AFolder) to take (the run without
    // screens): the attach costs no time of its own. Nothing else is done with the data set
    // before connectDataSet; a session that stops before it lets the attachment go.
    void attachDataSetAhead(const QString& AFolder);

    // The checks of the data selection on the connected data set: data version at least the
    // export's, the data password (AGivenPassword when given, else asked through the data
    // module's prompt), the operator's rights over the data set and all its branches. The
    // lines of the first refusal; empty when it passes.
    static QStringList dataSetRefusal(const TComDataExport& AExport,
                                      const std::optional<QString>& AGivenPassword = std::nullopt);

    // Copies the open data set's account information (AccInf) and its folder into the
    // export object, as leaving the wizard's data page does.
    void takeDataSet(const QString& AFolder);

    // Why APath may not be typed as the output file (its name, a database, a data set's
    // file); empty when it may. ADataFolder: a data set about to be connected.
    static QString outputRefusal(const QString& APath, const QString& ADataFolder = QString());

    // Writes the intermediate file to the export object's ExpFilePath from the connected
    // data set. A path that names a database or a data set's file is refused first (also a
    // caller's path), a write that fails is reported with its reason. Every message is shown
    // through the message sink and kept in the outcome. stopAnimation runs before an export
    // error is shown.
    TExportOutcome write(const std::function<void()>& AStopAnimation = {});

    // The whole export for ARequest: start-up ("AppInfo.ini", the installed product, the
    // settings record, the local connection file), the output path's checks before anything
    // is read, logOn, connectDataSet, takeDataSet, write, and the close the wizard makes.
    // Uses the process-wide records and creates and deletes the data module DM: one export
    // per process. Sets VELMAR_DATA_ROOT and VELMAR_APPINFO_DIR. Writes nothing outside the
    // data root and the output path. A QCoreApplication must exist.
    static TExportOutcome run(const TExportRequest& ARequest);

private:
    class TAttachAhead;

    void close();
    void startAttachAhead();

    TComDataExport& m_export;
    TExportDataConnection m_data;
    bool m_loggedOn = false;
    bool m_dataConnected = false;
    QString m_aheadFolder;
    std::unique_ptr<TAttachAhead> m_ahead;
};
