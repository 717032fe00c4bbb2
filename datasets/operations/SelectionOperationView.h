#pragma once
// What an operation of the data-selection dialogs needs of its dialog: the focused row, the
// row's entry and folder, the list brought up to date, and the operator's answers. The
// operations below the dialogs see their dialog only through this (or a narrow interface
// derived from it), so that they run in tests against a recording double.

#include "data/DataListRec.h"

#include <QString>
#include <QStringList>

class TSelectionOperationView {
public:
    virtual ~TSelectionOperationView() = default;

    // The focused grid row, or -1 when no row is focused.
    virtual int FocusedRow() const = 0;
    // The data-list entry of a grid row (a copy).
    virtual TDataListRec GetRowData(int ARow) const = 0;
    // The data folder of a row: the entry's folder without a trailing delimiter, or for a
    // data set of the shared drive its local working folder.
    virtual QString GetRowDataPath(int ARow) const = 0;
    // The row brought into line with its folder (and the list with the row).
    virtual void DataListRefresh(int ARow) = 0;

    // A question of up to the message box's lines; AYesNo asks Yes/No instead of OK/Cancel.
    // The modal result (platform::MbOk, MbYes, ...).
    virtual int ShowConfirmation(const QStringList& ALines, bool AYesNo) = 0;
    // A question whose yes destroys something (an earlier file overwritten): OK and Cancel,
    // with Cancel the button a hasty Enter presses.
    virtual int ShowDestructiveQuestion(const QStringList& ALines) { return ShowConfirmation(ALines, false); }
    // A notice of one or two lines.
    virtual void ShowInformation(const QString& ALine1, const QString& ALine2 = QString()) = 0;
};
