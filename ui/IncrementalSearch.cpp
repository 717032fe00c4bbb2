// The incremental search of a list by code: the key a typed key adds to, the row the search
// goes to, its timer and the balloon that shows the key.
#include "ui/IncrementalSearch.h"

#include "ui/CalloutPopup.h"
#include "ui/GridProcedures.h"
#include "ui/GridRecords.h"
#include "ui/GridView.h"

#include <QLineEdit>

#include <algorithm>

// Rejects keys with Ctrl, Alt or Meta (Shift passes), Enter, Return, Space and Tab, text of other
// than one character, and non-printable or blank characters. Lower-case a to z become upper case,
// for example 'b' gives 'B'. Other characters stay as typed.
bool searchCharOfKey(int AKey, Qt::KeyboardModifiers AShift, const QString& AText, QChar& AChar)
{
    if (AShift.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter || AKey == Qt::Key_Space || AKey == Qt::Key_Tab)
        return false;
    if (AText.size() != 1)
        return false;
    const QChar c = AText.at(0);
    if (!c.isPrint() || c.isSpace())
        return false;
    AChar = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : c;
    return true;
}

// Wraps round with a case-insensitive prefix match, testing the focused row last. For example,
// count 5 and focused 2 test rows 3, 4, 0, 1, 2. Returns -1 when nothing matches or the count is
// 0.
int fnIncSearchRow(int ACount, int AFocused, const std::function<QString(int)>& ACodeOf, const QString& AKey)
{
    auto matches = [&](int ARow) { return ACodeOf(ARow).startsWith(AKey, Qt::CaseInsensitive); };
    for (int i = AFocused + 1; i < ACount; ++i)
        if (matches(i))
            return i;
    for (int i = 0; i <= AFocused && i < ACount; ++i)
        if (matches(i))
            return i;
    return -1;
}

TQtIncSerchTimer::TQtIncSerchTimer()
{
    // Repeats until SetEnabled(false). Reset stops it after each search.
    FTimer.setSingleShot(false);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer();
    });
}

void TQtIncSerchTimer::SetInterval(int AValue)
{
    // A running timer restarts, so the new interval counts from now.
    FInterval = AValue;
    if (FTimer.isActive())
        FTimer.start(FInterval);
}

void TQtIncSerchTimer::SetEnabled(bool AValue)
{
    if (AValue)
        FTimer.start(FInterval);
    else
        FTimer.stop();
}

TIncrementalSearch::TIncrementalSearch(TParts AParts) : FParts(std::move(AParts))
{
    SetTimer(std::make_unique<TQtIncSerchTimer>());
}

// Clears the callback so the timer cannot call back into this object.
TIncrementalSearch::~TIncrementalSearch()
{
    if (FTimer)
        FTimer->OnTimer = nullptr;
}

void TIncrementalSearch::SetTimer(std::unique_ptr<TIncSerchTimer> ATimer)
{
    if (FTimer)
        FTimer->OnTimer = nullptr;
    FTimer = std::move(ATimer);
    FTimer->OnTimer = [this] {
        if (FParts.Guard)
            FParts.Guard([this] { TimerFired(); });
        else
            TimerFired();
    };
}

bool TIncrementalSearch::KeyDown(int AKey, Qt::KeyboardModifiers AShift, const QString& AText)
{
    QChar c;
    if (!searchCharOfKey(AKey, AShift, AText, c))
        return false;
    FKey += c;
    // The key is consumed, but once it outgrows the edit's maximum length nothing is shown and the
    // timer is not restarted.
    if (FKey.size() > FParts.Edit->maxLength())
        return true;
    TcxGridTableView* grid = FParts.Grid;
    if (!FParts.Balloon->Visible()) {
        // Anchors the balloon past the number column and 90% of the code column, 60% of a line
        // down. For example, widths 40 and 100 with line height 20 give (130, 12).
        const int x =
            grid->Column(FParts.NoColumn)->Width() + static_cast<int>(0.9 * grid->Column(FParts.CodeColumn)->Width());
        const int y = static_cast<int>(0.6 * grid->LineHeight());
        FParts.Balloon->Popup(grid->viewport(), QRect(x, y, 1, 1));
    }
    FParts.Edit->setText(FKey);
    FParts.Edit->setCursorPosition(static_cast<int>(FKey.size()));
    FParts.Edit->setVisible(true);
    // Each key adds 500 ms, capped at 1000. After Reset sets 0, intervals go 500, 1000, 1000.
    if (FTimer->Interval() < 2000)
        FTimer->SetInterval(std::min(FTimer->Interval() + 500, 1000));
    FTimer->SetEnabled(true);
    return true;
}

void TIncrementalSearch::TimerFired()
{
    TcxGridTableView* grid = FParts.Grid;
    // Without focus the key is kept and the repeating timer tries again next interval.
    if (!grid->hasFocus())
        return;
    const int count = grid->DataController()->RecordCount();
    // With no focused record (-1), row 0 counts as focused and is tested last.
    const int focused = std::max(grid->FocusedRecordIndex(), 0);
    const int found = fnIncSearchRow(count, focused, FParts.CodeOf, FKey);
    if (found >= 0)
        FocusGridRecord(grid, found, FParts.NoColumn, -1);
    Reset();
    if (FParts.Searched)
        FParts.Searched();
}

void TIncrementalSearch::Reset()
{
    if (FTimer) {
        FTimer->SetEnabled(false);
        FTimer->SetInterval(0);
    }
    FKey.clear();
    if (FParts.Edit) {
        FParts.Edit->clear();
        FParts.Edit->hide();
    }
    if (FParts.Balloon)
        FParts.Balloon->Close();
}
