#pragma once
// The data places of a server installation and the dialog "データの場所の設定" that
// names, renames, orders and releases them.

#include "ui/BaseForm.h"

#include <QString>

#include <memory>
#include <vector>

namespace fb {
class Sql;
}

class QPlainTextEdit;
class TInputDlgBox;
class TcxGrid;
class TcxGridBandedTableView;
class TxPlButton;
struct TcxGridTableDataCellViewInfo;
struct TcxGridColumnHeaderViewInfo;

// One data place as last loaded from DATAPLACEMAN.
struct TDataPlaceRec {
    int Rec = 0;      // REC, 0 to 99
    int RecKbn = 0;   // pending change: 0 none, 1 named anew, 2 name or order changed, 9 released
    int Order = 0;    // ORDERKBN
    QString DataPath; // PATH
    QString Name;     // NAME; empty = the place is free
    QString Alias;    // always empty
};
using TDataPlaceList = std::vector<TDataPlaceRec>;

// The grid columns of the dialog (index = tag).
enum TDataPlaceColumn : int { dpcRec = 0, dpcOrder = 1, dpcNo = 2, dpcName = 3, dpcPath = 4, dpcColumnCount = 5 };

// On a database server the data sets of an operator group can be spread over data
// places: data-management folders on the server, each with its own numbered data areas
// in DATALIST_EX. Place 0 is the system-database folder itself (DATALIST). The places are
// the 100 rows of DATAPLACEMAN, made on first use (place 0 the system-database folder,
// places 1 to 99 that folder followed by "%.2d" of their number, all free but place 0).
//
// The dialog names a free place (its folder is made on the data server and its data
// areas by SP_DATALIST_INSERT), renames a place, releases a place whose listed folders
// are all gone, and orders the places; every change is saved at once. "閉じる" closes
// with modal result 1 so that the caller reloads its list of places.
//
// The selection functions work on the list as last loaded: after GetItemList the named
// places in display order (the data-selection dialog's combo items), after Prepar all
// 100 places. An index, number or folder that is not in the list gives -1 or an empty
// text.
//
// The statements run on the system database of DM in its transaction IBTransactionDEF,
// started when it is not active and ended only when started here.
class TDataPlaceBox : public TBSDI {
    Q_OBJECT
public:
    explicit TDataPlaceBox(QWidget* AOwner = nullptr);
    ~TDataPlaceBox() override;

    // Kept; no effect.
    int ProcType = 0;
    bool Prepar() const { return FPrepare; }
    // True loads all places and fills the grid.
    void SetPrepar(bool AValue);

    // Loads the named places and returns their names, each followed by "\r", in display
    // order (empty when they cannot be read).
    QString GetItemList();
    int SelectRec(int AIndex) const;
    QString SelectName(int AIndex) const;
    QString SelectPath(int AIndex) const;
    int RecToIndex(int ARec) const;
    QString RecToPath(int ARec) const;
    // Folders are compared without regard to letter case.
    int PathToIndex(const QString& APath) const;
    int PathToRec(const QString& APath) const;
    const TDataPlaceList& DataPlaceList() const { return FDataPlaceList; }

    // Controls.
    TcxGrid* cxGrid1 = nullptr;
    TcxGridBandedTableView* cxGridView1 = nullptr;
    TxPlButton* F1 = nullptr;
    TxPlButton* F2 = nullptr;
    TxPlButton* F3 = nullptr;
    TxPlButton* F5 = nullptr;
    TxPlButton* F6 = nullptr;
    TxPlButton* F7 = nullptr;
    TxPlButton* btnOK = nullptr;
    TxPlButton* btnCancel = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    // The input dialog of the names (created with the form).
    TInputDlgBox* InputDlgBox() const { return FInputDlgBox; }

    // Handlers: F2 names the focused free place, F3 renames it, F5 releases it, F6 and F7
    // move it up and down. F2, F3 and F5 act only while their captions say so.
    void F2Click();
    void F3Click();
    void F5Click();
    void F6Click();
    void F7Click();

    void FormKeyUp(QObject* Sender, int& AKey, Qt::KeyboardModifiers Shift) override;
    void ShowingChanged() override;
    void FocusChanged(QWidget* AActiveControl) override;

private:
    void SetPlaceHints();
    void FillPlaceGrid();
    void UpdateDataPlaceKeys();
    void SwapPlaceRows(int ARow1, int ARow2);
    void MovePlace(int AStep);
    // True when one folder listed for the place exists on the data server, or when the
    // list cannot be read.
    bool HasDataInPlace(int ARec);
    // Writes the pending changes in one transaction; a database error rolls back what was
    // started here and passes on.
    void SavePlaceList();
    // Saves; a failure is shown and the list and grid are read again, so that the screen
    // shows what is stored. True when saved.
    bool TrySavePlaceList();
    bool LoadPlaceList(bool ANamedOnly);
    // Asks for a name with the input dialog; false when cancelled.
    bool InputName(const QString& ATitle, const QString& ACaption, const QString& AText, const QString& AHint,
                   QString& AName);
    void ShowInformation(const QStringList& ALines);
    TDataPlaceRec* EntryOfRec(int ARec);
    int FocusedRow() const;
    void DrawCell(QPainter* ACanvas, TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    void DrawHeader(QPainter* ACanvas, TcxGridColumnHeaderViewInfo* AViewInfo, bool& ADone);

    bool FPrepare = false;
    TDataPlaceList FDataPlaceList;
    TInputDlgBox* FInputDlgBox = nullptr;
    // The statements on the system database (moc cannot read the statement header).
    std::unique_ptr<fb::Sql> FIBSQL1, FIBSQL2;
};
