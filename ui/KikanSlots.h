#pragma once

#include <QDate>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

// The arithmetic of the period-button panels: which button a date falls on, the
// buttons' captions for an accounting year, and where the buttons go in a panel.
//
// Closing day `iSime`: 1 to 28, or 99 for the end of the month; any other value makes
// every closing-date computation beep and use the date as it stands.

// The closing date of the k-th month counted from d (the month in which d closes, moved
// by k months). Beeps and answers d for a closing day outside 1..28 other than 99.
QDate GetSimeDate(int k, int iSime, const QDate& d);

// The months from the closing month of `tKishu` (the year start) to that of d.
int KikanMonthOffset(int iSime, const QDate& d, const QDate& tKishu);

// The button of d on the sixteen-button panel: month offsets 0-2 give 0-2, 3-5 give 4-6,
// 6-8 give 8-10, 9-11 give 12-14 (a quarter's closing button follows each three months);
// any other offset gives 15.
int GetKikanNo(int iSime, const QDate& d, const QDate& tKishu);

// The button of d on the twelve-month and four-button panels: the month offset, or 11
// for an offset outside 0..11.
int GetKikanNo12(int iSime, const QDate& d, const QDate& tKishu);

// One button of a laid-out year.
struct TKikanButtonLayout {
    QString Caption;
    int Num = -1; // sixteen-period slot of the button, -1 after the year
    bool Enabled = true;
};

// The sixteen-button panel's year (what SetKikan lays out).
struct TKikanLayout16 {
    int FKikan = 0;   // last button a selection may reach
    int LastNo = 0;   // last button in use (the year-end closing button)
    int FStMonth = 0; // first button in use
    int Stno = 0;
    int Edno = 0;
    std::array<TKikanButtonLayout, 16> Buttons;
};
TKikanLayout16 KikanLayout16(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime, bool AKessan,
                             bool AKikanMove);

// The twelve-month panel's year. `FNUM` of each button is fixed (its sixteen-period slot).
struct TKikanLayout12 {
    int FKikan = 0;
    int LastNo = 0;
    int FStMonth = 0;
    int Stno = 0;
    int Edno = 0;
    std::array<TKikanButtonLayout, 12> Buttons;
};
TKikanLayout12 KikanLayout12(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime,
                             bool AKikanMove);

// The sixteen-period slot of each of the twelve month buttons.
inline constexpr std::array<int, 12> kKikan12Slots{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

// The quarter (or half-year) panel's year: the buttons from the start period's to the
// year end's are in use; `First`..`Last` is that run.
struct TKikanLayout4 {
    int Stno = 0;
    int Edno = 0;
    int First = 0;
    int Last = 0;
    std::array<bool, 4> Enabled{};
};
TKikanLayout4 KikanLayout4(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime, int ABtnCnt,
                           bool AKikanMove);

// Where `ACount` buttons go in a panel of the given size: each button's bounds and its
// hit rectangle (used while dragging; the hit rectangles are kept as the panel has always
// computed them, 4 pixels left of the buttons).
struct TKikanButtonGeometry {
    QRect Hit;
    QRect Bounds;
};
std::vector<TKikanButtonGeometry> KikanButtonGeometry(int AWidth, int AHeight, int ACount);
// The width a panel snaps to when it is resized: a whole number of button widths plus 8.
int KikanSnappedWidth(int AWidth, int ACount);
