#pragma once
// Carrying a data set of a server's list out to this computer's stand-alone list and back in:
// the direction chosen, the save or restore through the transfer folder, the second list
// opened on the stand-alone connection, and the server row's lock that marks it out.

#include "common/Enumerations.h"
#include "datasets/operations/SelectionOperationView.h"

#include <QString>

// What the carry-out and carry-in need of their dialog.
class TCarryOutView : public virtual TSelectionOperationView {
public:
    // The direction dialog for a row with lock flag ALockFlag: 0 carry out, 1 carry in, -1
    // when the operator cancelled.
    virtual int ChooseCarryDirection(int ALockFlag) = 0;
    // The row's lock flag (1 carried out) and the operator who holds it.
    virtual int RowLockFlag(int ARow) const = 0;
    virtual int RowLockOperator(int ARow) const = 0;
    // The row's lock (flag 0 or 1) with its operator (0 with the flag 1: this operator).
    virtual void SetDataLock(int ARow, int ALockFlag, int AOpCode) = 0;
    // The focused row saved into / restored from the backup file of ABackupFolder (1 done).
    virtual int DataSave(const QString& ABackupFolder) = 0;
    virtual int DataRestore(const QString& ABackupFolder, bool ACloud) = 0;
    // The notice that a part of the program is not available in this build.
    virtual void NotAvailable(const QString& AWhat) = 0;
};

// The process-wide connection settings that the carry-out and carry-in switch to the
// stand-alone connection while the second dialog is open.
struct TCarryOutContext {
    TBrAppType AppConType = bratSA;
    QString SERVERNAME, IBPATHDEF, IBPATHDAT;
    int DataSeigenNasi = 0;
    int SystemDBVerMajor = 0, SystemDBVerMinor = 0, SystemDBVerRev = 0;
};

// One carry-out or carry-in of the focused row.
class TCarryOutController {
public:
    explicit TCarryOutController(TCarryOutView& AView) : m_view(AView) {}
    // False when no row is focused or it stopped before its end.
    bool Run();

private:
    bool CarryOut(int ARow);
    bool CarryIn(int ARow);
    // The second dialog on this computer's stand-alone list with the transfer folder and
    // ASyori ("Restore" or "Backup"); its result, -1 when it was not opened. The connection
    // is switched back on every way out; m_backOnServer says whether the server's system
    // database is connected again.
    int OpenLocalList(const QString& ASyori);

    TCarryOutView& m_view;
    TCarryOutContext m_kept;
    QString m_transferFolder;
    bool m_backOnServer = false;
};
