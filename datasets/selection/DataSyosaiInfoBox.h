#pragma once
// The details dialog of a data set in the data list: its management and basic information,
// its list name and locks edited, its database rebuilt.

#include "data/DataInfomationRec.h"
#include "data/DataListRec.h"
#include "ui/BaseForm.h"

#include <QString>

#include <memory>
#include <set>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TDataInfomation;
class TVostelEdit;
class TxAnimeProgressDialog;
class TxCheckBox;
class TxPlButton;

// The data-details dialog "データの詳細情報": one data set's management and basic
// information. The operator may rename the data set's list entry, forbid the selection of
// an out-of-date version or the entry of journals, ask for a stuck status to be cleared,
// and rebuild the database by a backup and a restore (F7).
//
// The caller sets ProcType, DataListRec, DataPath, Data_UpdateLock, Data_ReadOnly,
// ListName and FormEnabled, then SetPrepar(true), and shows it modally. After OK
// (modal result 1) it reads ListName, Data_UpdateLock, Data_ReadOnly and StatusClear and
// stores them itself; SaikotikuZumi tells, whatever the result, that a rebuild was done.
class TDataSyosaiInfoBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataSyosaiInfoBox(QWidget* AOwner = nullptr);
    ~TDataSyosaiInfoBox() override;

    // 0 opened from the data-selection dialog, 1 from the shared-drive selection dialog.
    int ProcType = 0;
    // The caller's data-list row (read: Shougou, NetDrive, KyoyuLock, DataLock, Rec).
    TDataListRec* DataListRec = nullptr;
    QString DataPath;
    QString ListName;        // in: the name to show (empty: the company name); out: the name entered
    int Data_UpdateLock = 0; // 1: selecting an out-of-date version is forbidden
    int Data_ReadOnly = 0;   // 1: journal entry, correction and deletion are forbidden
    bool FormEnabled = true;
    // The data place of the row (0: DATALIST, above 0: DATALIST_EX), for the row lock of
    // the rebuild.
    int DataPlaceRec = 0;
    bool StatusClear = false;   // out: the operator asked to clear the status
    bool SaikotikuZumi = false; // out: a rebuild was done
    void SetPrepar(bool AValue);

    // The statuses that need no clearing for a connection kind: {brdsNone} stand-alone,
    // {brdsNone, brdsExec} on a server.
    static std::set<TBrDataStatus> OkDataStatuses(TBrAppType AAppType);

    // What Prepar found.
    bool StatusClearShow() const { return FStatusClearShow; }
    bool SaikotikuFlg() const { return FSaikotikuFlg; }
    const TDataInfomationRec& DataInfomationRec() const { return FDataInfomationRec; }

    // Controls.
    QGroupBox* grpKanri = nullptr;
    QLabel* lblStatus = nullptr;
    QPlainTextEdit* txtDataPath = nullptr;
    QLabel* lblDataSeigenMessage = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label14 = nullptr;
    TxCheckBox* cboxDataUpdateLock = nullptr;
    QLabel* Label15 = nullptr;
    TxCheckBox* cboxDataReadOnly = nullptr;
    TxCheckBox* cboxStatusClear = nullptr;
    QGroupBox* grpKihon = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblDataKbn = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblKana = nullptr;
    TVostelEdit* txtListName = nullptr;
    QLabel* lblNendo = nullptr;
    QLabel* lblKikan = nullptr;
    QLabel* lblTanto = nullptr;
    QLabel* lblBumonKanri = nullptr;
    QLabel* lblSitenKanri = nullptr;
    QLabel* lblSiwakeKensu = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;
    TxPlButton* F1 = nullptr;
    TxPlButton* F2 = nullptr;
    TxPlButton* F3 = nullptr;
    TxPlButton* F4 = nullptr;
    TxPlButton* F5 = nullptr;
    TxPlButton* F6 = nullptr;
    TxPlButton* F7 = nullptr;
    TxAnimeProgressDialog* xAnimeProgressDialog1 = nullptr;

    void btnOKClick();
    // The rebuild (F7): true when it succeeded.
    bool Saikotiku();
    // The rebuild's lock of the data-list row on a server (client/server and server-based
    // computing only): DATALOCK of the row of its group in the list table of its place
    // takes the operator's number within the group; a row locked already is left alone.
    // Released (0) only when this dialog locked it.
    void SetRowLock(bool ALock);

    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;
    void ShowingChanged() override;

private:
    void GamenSettei();
    void FuncKeySettei();
    void txtListNameImeStartEnd(QWidget* AWnd, bool AStart);
    bool ServerKind() const;

    std::unique_ptr<TDataInfomation> FDataInfomation;
    TDataInfomationRec FDataInfomationRec;
    bool FStatusClearShow = false;
    bool FSaikotikuFlg = false;
    std::set<TBrDataStatus> FOK_DataStatuses;
    bool FListNameImeOn = false;
    bool FFormEnabledIn = true; // the caller's FormEnabled, for filling the form again
    bool FRowLocked = false;
};
