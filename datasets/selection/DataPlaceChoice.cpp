// The data place of the data-selection dialog's list.
#include "datasets/selection/DataPlaceChoice.h"

#include "common/SystemDef.h"
#include "datasets/selection/DataPlaceBox.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

TDataPlaceChoice::TDataPlaceChoice(QComboBox& ACombo, TDataPlaceBox& ABox, int ARec, const QString& APath)
    : FCombo(ACombo), FBox(ABox), FRec(ARec), FPath(APath)
{
}

void TDataPlaceChoice::FillItems()
{
    const QSignalBlocker block(&FCombo);
    FCombo.clear();
    // GetItemList ends every name with "\r", so the split leaves one empty last item, which is
    // removed; an unreadable list therefore gives an empty combo.
    QStringList items = FBox.GetItemList().split(QLatin1Char('\r'));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    FCombo.addItems(items);
}

void TDataPlaceChoice::Fill()
{
    FillItems();
    const QSignalBlocker block(&FCombo);
    // A place that is not among the named places falls back to place 0; when the list is empty
    // both lookups give -1 and the combo shows no selection.
    int i = FBox.RecToIndex(FRec);
    if (i < 0) {
        FRec = 0;
        i = FBox.RecToIndex(0);
    }
    FCombo.setCurrentIndex(i);
    // Places that cannot be read leave the system-database folder's list (place 0).
    if (i < 0) {
        FRec = 0;
        FPath = SystemDef.IBPATHDEF;
        return;
    }
    FRec = FBox.SelectRec(i);
    FPath = FBox.SelectPath(i);
}

void TDataPlaceChoice::TakeComboChoice()
{
    const int index = FCombo.currentIndex();
    // An unselected or out-of-range index gives -1 from SelectRec, so the current place and folder
    // are kept.
    if (FBox.SelectRec(index) >= 0) {
        FRec = FBox.SelectRec(index);
        FPath = FBox.SelectPath(index);
    }
}

bool TDataPlaceChoice::Edit()
{
    const int chosen = FBox.SelectRec(FCombo.currentIndex());
    if (chosen >= 0)
        FRec = chosen;
    FBox.ProcType = 0;
    // The dialog works on all 100 places; FillItems afterwards reloads only the named places, so
    // RecToIndex sees the saved changes.
    FBox.SetPrepar(true);
    FBox.exec();
    FillItems();
    const QSignalBlocker block(&FCombo);
    int i = FBox.RecToIndex(FRec);
    const bool removed = i < 0;
    if (removed) {
        FRec = 0;
        FPath = FBox.RecToPath(0);
        if (FPath.isEmpty())
            FPath = SystemDef.IBPATHDEF;
        i = FBox.RecToIndex(0);
    }
    FCombo.setCurrentIndex(i);
    // True when the chosen place was released or renamed away, and the choice fell back to place
    // 0.
    return removed;
}
