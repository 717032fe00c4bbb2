#pragma once
// The data place whose list the data-selection dialog shows (server kinds): the combo
// "データの場所:" filled from the data-place dialog behind "設定", and the place chosen.

#include <QString>

class QComboBox;
class TDataPlaceBox;

class TDataPlaceChoice {
public:
    // The chosen place is ARec with its folder APath until the combo is filled.
    TDataPlaceChoice(QComboBox& ACombo, TDataPlaceBox& ABox, int ARec, const QString& APath);

    int Rec() const { return FRec; }
    const QString& Path() const { return FPath; }
    TDataPlaceBox& Box() const { return FBox; }

    // The combo filled from the data-place dialog with the chosen place selected; place 0
    // when the chosen one is gone, the system database's folder when no place can be read.
    void Fill();
    // The place the combo shows becomes the chosen one (a row without a place changes
    // nothing).
    void TakeComboChoice();
    // "設定": the places edited in the data-place dialog and the combo filled again, however
    // the dialog was closed (its changes are saved at once). True when the chosen place was
    // released and place 0 took its place.
    bool Edit();

private:
    // The combo's items from the data-place dialog's named places, without running the
    // combo's change handler.
    void FillItems();

    QComboBox& FCombo;
    TDataPlaceBox& FBox;
    int FRec = 0;
    QString FPath;
};
