#pragma once
// The search-conditions dialog of the data lists and the stored conditions of each operator.

#include "datasets/lists/DataKensakuRec.h"
#include "platform/firebird/Transaction.h"
#include "ui/BaseForm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class TSeihinVersionList;
class TUserList;
class TxCheckBox;
class TxComboBox;
class TxEdit;
class TxPlButton;

// The data kinds the search conditions offer, by combo index: "選択なし" (0/0), "法人"
// (1/1), "個人(一般)" (2/1), "個人(不動産)" (2/2), "医療法人" (3/1), "個人(クリニック)"
// (2/3), "個人(農業)" (2/4) as data kind / code kind.
struct TDataKbnChoice {
    const char16_t* Caption;
    std::int32_t DataType;
    std::int32_t CodeType;
};
extern const TDataKbnChoice kDataKbnChoices[7];
// The combo index of a record's data kind: 1 gives 1 and 3 gives 4 whatever the code kind;
// 2 with code kind 1 to 4 gives 2, 3, 5, 6; anything else 0.
int fnDataKbnIndex(std::int32_t ADataType, std::int32_t ACodeType);

// The search-conditions dialog "検索条件の設定" of a data list, which also keeps the
// operator's stored conditions (table KENSAKUJYOKEN of the system database, one row per
// operator and list type).
//
// Editing: the owner sets ProcType, copies its record into DataKensakuRec, calls
// SetPrepar(true), shows the dialog modally and on modal result 1 copies the record back
// and stores it with UpdateRecord. Applying the conditions to the list is the owner's work.
//
// The record operations run on the system database of DM in the dialog's own transaction
// (read committed), started when it is not active and committed when the operation
// started it. A database error is reported (tags "TDataListKensakuBox.<operation>") and
// answers false; the record keeps what was read. Inside a transaction of the caller's
// the error is swallowed without a message.
class TDataListKensakuBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataListKensakuBox(QWidget* AOwner = nullptr);
    ~TDataListKensakuBox() override;

    int ProcType = 0; // the list type
    TDataKensakuRec DataKensakuRec;
    // Puts the record into the controls.
    void SetPrepar(bool AValue);

    // OPCODE the logged-on operator's, ListType ProcType, everything else 0 or empty.
    void InitRecord(TDataKensakuRec& ARec) const;
    // The stored row (inserted with the initial values when the operator has none).
    bool SelectRecord(TDataKensakuRec& ARec);
    bool UpdateRecord(const TDataKensakuRec& ARec);
    bool UpdateRecordSortField(const TDataKensakuRec& ARec);

    // Stored sort code to grid column (0 11, 1 14, 2 15, 3 16, 4 17, 5 18, 6 12; else 0)
    // and back (columns not in that table give 0).
    static int ConvReadSortCol(int ASortCol);
    static int ConvWriteSortCol(int ASortCol);

    // The dialog's own transaction on the system database.
    fb::Transaction& transaction() { return FTransaction; }

    // Controls.
    TxEdit* txtCode = nullptr;
    TxComboBox* cmbDataKbn = nullptr;
    TxEdit* txtListName = nullptr;
    TxComboBox* cmbTanto = nullptr;
    TxComboBox* cmbDataVer = nullptr;
    TxCheckBox* cboxYukou = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;

    void ShowingChanged() override;

private:
    void btnOKClick();
    bool run(const QString& ATag, const QString& AFailure, const std::function<void()>& ABody);

    fb::Transaction FTransaction;
    std::unique_ptr<TUserList> FUserList;
    std::unique_ptr<TSeihinVersionList> FSeihinVersionList;
};
