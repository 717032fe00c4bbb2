#pragma once
// The frame the two selection dialogs share: the top panel with its flat buttons, the list,
// the hint memo and the function keys under it, the incremental search by code over the
// list, the key switch that sends a function key to its button, and the guard that reports
// a handler's error.

#include "datasets/selection/SelectionRows.h"
#include "ui/BaseForm.h"
#include "ui/FunctionKeyBar.h"
#include "ui/IncrementalSearch.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPainter;
class TcxGrid;
class TcxGridBand;
class TcxGridBandedTableView;
struct TcxGridTableDataCellViewInfo;
class TdxCalloutPopup_Modal;
class TxPlButton;

class TSelectionDialogFrame : public TBSDI, public TFunctionKeyBar {
    Q_OBJECT
public:
    // The incremental search's timer (tests put their own in its place).
    void SetIncSerchTimer(std::unique_ptr<TIncSerchTimer> ATimer);
    TIncSerchTimer& IncSerchTimer() const { return FIncSearch->Timer(); }
    const QString& KensakuKey() const { return FIncSearch->Key(); }

    // The list's entries and rows, which the operations' views read and change too.
    TSelectionRows& Rows() { return FRows; }
    const TSelectionRows& Rows() const { return FRows; }

    // --- Controls ------------------------------------------------------------------------
    QWidget* pnlClient = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridBandedTableView* cxGridView1 = nullptr;
    QWidget* pnlBottom = nullptr;
    QPlainTextEdit* HintArea = nullptr;
    QLineEdit* txtIncSerch = nullptr;
    TdxCalloutPopup_Modal* dxCalloutPopupKensaku = nullptr;

protected:
    explicit TSelectionDialogFrame(QWidget* AOwner);
    ~TSelectionDialogFrame() override;

    // The dialog's name, title and size (992 x 564) and its top panel; the dialog then puts
    // its own controls on the panel.
    void CreateTopPanel(const QString& AObjectName, const QString& ATitle);
    // A flat button of the top panel, 65 x 49 at ALeft. A click does what the key does on
    // the focused row: the button never takes the focus from the list, whose focus the
    // keys' states follow.
    TxPlButton* TopButton(const char* AName, const QString& ACaption, int ALeft);
    // The list (its key presses and its window's mouse presses through the dialog's event
    // filter), the lower panel with the hint memo and the function keys with their first
    // captions, and the search edit. F12 carries no modal result of its own: its handler
    // closes the dialog with OK only when it accepts the focused row, so no refusal path
    // can let a click through.
    void CreateListAndKeys(const std::array<QString, 10>& ACaptions, bool AReadOnlySearchEdit);
    // The search over the list's code column (inside the form's creation, after the
    // controls): the balloon of the search edit; ASearched runs after the list went to a row.
    void CreateSearch(int ANoColumn, int ACodeColumn, std::function<QString(int)> ACodeOf,
                      std::function<void()> ASearched);

    // The list's common look, once its columns are made: the standard grid set-up with the
    // form's styles, band AHidden hidden, no band headers, read-only rows, grey grid lines
    // and the data module's header styles.
    void SetUpListLook(TcxGridBand* AHidden);
    // The list's handlers: its cells drawn by ADraw, a header click passed to
    // AHeaderClick (guarded), and a newly focused row showing its hint, then AFocused.
    void ConnectListHandlers(std::function<void(QPainter*, TcxGridTableDataCellViewInfo*, bool&)> ADraw,
                             std::function<void(int)> AHeaderClick, std::function<void()> AFocused);

    // Runs a handler; an error is shown and the handler counts as done.
    void Guard(const std::function<void()>& AHandler);
    // A released function key: ESC and F12 run AEsc and AF12 and end the key (true: it goes
    // no further); F1 to F8 click their button and go on to the form.
    bool FunctionKeyUp(int& AKey, const std::function<void()>& AEsc, const std::function<void()>& AF12);

    // A key pressed on the list: true when it went into the search key.
    bool IncSearchKeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText);
    void IncSearchTimerFired();
    void ResetIncSearch();

    TSelectionRows FRows;

private:
    std::unique_ptr<TIncrementalSearch> FIncSearch;
};
