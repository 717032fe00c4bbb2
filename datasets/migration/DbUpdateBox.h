#pragma once

#include "common/CheckedArray.h"
#include "common/Message2.h"
#include "common/RowRecords.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QTableWidget;
class QTextEdit;
class QWidget;
class TxAnimeProgressDialog;
class TxCheckBox;
class TxPlButton;

// One database-update step. The routine returns 1 on success, 18 when a file that the
// step needs is missing, any other value on failure.
using TDbUpdateFunc = std::function<int()>;

struct TDbUpdateListRec {
    int Major = 0, Minor = 0, Rev = 0; // the version the step produces
    TDbUpdateFunc UpdateFunc;
    int DbHenko = 0;  // weight in the backup decision: a step that changes the database is positive
    QString Comment1; // one line, column "説明"
    QString Comment2; // the long description shown under the list
};
// The steps of one database kind in ascending version order (the gate relies on it).
using TArrayDbUpdateListRec = rtl::DynArray<TDbUpdateListRec>;

// The data-version gate and its update dialog "データベースの更新".
//
// The gate (DbUpdateInit) tells, for the system database (kind 0) or an accounting data
// set (kind 1), whether the database is older than the newest update step the program
// carries (DataUpdateJikkoFlg) and whether the program can use it at all
// (DataConnectFlg). The dialog, once prepared by DbUpdateInit and shown modally, backs the
// database up, runs the outstanding steps in order and restores the backup when a step
// fails (DbUpdateJikkou, run by OK).
//
// The program carries no update step for either kind: the gate then always answers that
// no update is needed, and the compatibility answer rests on the ceiling 17.0.0 alone.
// Filling a step list (SetDbUpdateList) is all that brings the runner to life.
//
// The caller keeps one instance and calls DbUpdateInit again for each database. Modal
// results: 1 after a successful update, 4 after a refused or failed one, 2 after Cancel.
class TDbUpdateBox : public QDialog {
    Q_OBJECT
public:
    // The ceiling of an empty step list.
    static constexpr int kMaxMajor = 17, kMaxMinor = 0, kMaxRev = 0;

    explicit TDbUpdateBox(QWidget* AOwner = nullptr);
    ~TDbUpdateBox() override;

    // Sets up the gate and the dialog for the system database (0) or a data set (1). A
    // version text "major.minor.revision" gives the database's version; an empty text
    // reads it from the data module's connected database of that kind.
    void DbUpdateInit(std::uint8_t ADbType, const QString& AVersion);
    void DbUpdateInit(std::uint8_t ADbType);

    // Runs the outstanding steps with backup and restore: 1 when all ran, 0 when a step
    // failed and the database was brought back, -1 when there was nothing to run, the
    // backup failed, or the restore after a failed step failed.
    int DbUpdateJikkou(std::uint8_t ADbType);
    // Runs no step: reconnects the system database when it is not connected and answers
    // 1 for kind 0; answers -1 for a data set.
    int DbSilentUpdateJikkou(std::uint8_t ADbType);

    // Read after DbUpdateInit.
    bool DataUpdateJikkoFlg() const { return FDataUpdateJikkoFlg; }
    bool DataUpdateKekkaFlg() const { return FDataUpdateKekkaFlg; }
    // 0 the database is newer than the program supports; 1 usable; 2 usable, but its
    // revision is newer than the ceiling's with the same major and minor version.
    int DataConnectFlg() const { return FDataConnectFlg; }
    int DbMajor() const { return FDbMajor; }
    int DbMinor() const { return FDbMinor; }
    int DbRev() const { return FDbRev; }
    QString DBVersion() const;

    // The step list of a database kind (0 system, 1 data set). The program's lists are
    // empty; only tests fill one, before DbUpdateInit.
    void SetDbUpdateList(std::uint8_t ADbType, const TArrayDbUpdateListRec& AList);

    // The event handlers of the form.
    void btnOkClick();
    void btnCancelClick();
    void cboxAgreeClick();
    void ListView1SelectItem(int ARow);

    // The backup file of the last run.
    QString BackupFilePath() const { return FBackupFilePath; }
    // The error details of the last backup or restore.
    const TErrInfomation& BackupRestoreErrInfo() const { return FBackupRestoreErrInfo; }

    // The parts of the form.
    QWidget* pnlClient;
    QLabel* ImageRed;
    QLabel* ImageGrn;
    QLabel* lblTitle1;
    QLabel* lblTitle2;
    QLabel* lblTitle3;
    QTableWidget* ListView1;
    QTextEdit* RichEdit1;
    TxCheckBox* cboxAgree;
    QWidget* pnlProgress;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    TxPlButton* btnOk;
    TxPlButton* btnCancel;
    TxAnimeProgressDialog* xAnimeProgressDialog1;
    fb::Transaction IBTransactionDEF; // on the data module's system database
    fb::Transaction IBTransactionDAT; // on the data module's data database
    fb::Sql IBSQL1;
    fb::Sql IBSQL2;

    // Column "状況" of the rows, for the caller's inspection: the text and whether the
    // row shows the done (0) or failed (1) image, -1 for none.
    QString RowStatus(int ARow) const;
    int RowImage(int ARow) const;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SetDbVersion(const QString& AVersion);
    void ReadDbVersion();
    void SetRowStatus(int ARow, const QString& AText, int AImage);
    // The backup (0) or restore (1) of the target database with the progress dialog; true
    // on success, else the error details are in FBackupRestoreErrInfo.
    bool RunBackupRestore(int AProcType, std::uint8_t ADbType, const QString& ADataBaseName);
    bool BackupRestore(int AProcType, const QString& ADataBaseName);
    QStringList LoginUserLines();
    void Reconnect();
    void DeleteBackupFile();

    std::uint8_t FDbType = 0;
    bool FDataUpdateJikkoFlg = false;
    bool FDataUpdateKekkaFlg = false;
    int FDataConnectFlg = 0;
    TArrayDbUpdateListRec FDefDbUpdateList;
    TArrayDbUpdateListRec FUserDbUpdateList;
    TArrayDbUpdateListRec* FpDBUpdateListRec = nullptr;
    int FDbMajor = 0, FDbMinor = 0, FDbRev = 0;
    int FMaxUpdateDbMajor = 0, FMaxUpdateDbMinor = 0, FMaxUpdateDbRev = 0;
    int FStartIndex = 0, FEndIndex = 0;
    int FBackupJikkou = 0;
    QString FBackupFilePath;
    // The database may be half updated and was not brought back: the backup is the only
    // copy of it as it was before the run, and is kept.
    bool FKeepBackup = false;
    TErrInfomation FBackupRestoreErrInfo;
    TMessage2InfoRec FMessageInfoRec;
    // The OK button's tag: 1 while a run is under way.
    int FBtnOkTag = 0;
};
