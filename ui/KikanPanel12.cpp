/*
 * A twelve-month period panel whose layout is computed by KikanLayout12 and copied into the base
 * class state and buttons. Every selection change passes through NormalizeRange, which clamps both
 * ends into the year, orders them and repaints.
 */
#include "ui/KikanPanel12.h"

#include "ui/Today.h"

#include <algorithm>

TxKikanPanel12::TxKikanPanel12(QWidget* AParent) : TxKikanPanelBase(12, AParent)
{
    // These defaults hold only until the SetKikan call below lays out the current calendar year.
    FEdno = 11;
    FKikan = 11;
    const int year = uiclock::today().year();
    SetKikan(QDate(year, 1, 1), QDate(year, 12, 31), QDate(year, 1, 1), 99);
}

void TxKikanPanel12::SetKikan(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime)
{
    // Every field and button is taken from the computed layout, and the mouse range is reset to
    // the new selection so later drags start from it.
    const TKikanLayout12 l = KikanLayout12(tKishu, tKimatu, tKaisi, iSime, FKikanMove);
    FKikan = l.FKikan;
    FLASTPANELNO = l.LastNo;
    FStMonth = l.FStMonth;
    FStno = l.Stno;
    FEdno = l.Edno;
    for (int j = 0; j < 12; ++j) {
        const TKikanButtonLayout& b = l.Buttons[static_cast<std::size_t>(j)];
        FNUM[static_cast<std::size_t>(j)] = b.Num;
        Button(j)->setVisible(true);
        SetButtonEnabled(j, b.Enabled);
        SetButtonCaption(j, b.Caption);
    }
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    ArrangeButtons();
}

void TxKikanPanel12::NormalizeRange(int AStart, int AEnd)
{
    // Both ends are clamped to 0..FKikan, where a negative FKikan clamps to 0. Example: FKikan 11,
    // FEdno 3, SetStno(14) clamps 14 to 11, then orders the pair to start 3 and end 11.
    const int s = std::clamp(AStart, 0, std::max(FKikan, 0));
    const int e = std::clamp(AEnd, 0, std::max(FKikan, 0));
    iMousStartNo = std::min(s, e);
    iMousLastNo = std::max(s, e);
    FStno = iMousStartNo;
    FEdno = iMousLastNo;
    RefreshColors();
}

void TxKikanPanel12::SetStno(int AValue)
{
    if (AValue != FStno)
        NormalizeRange(AValue, FEdno);
}

void TxKikanPanel12::SetEdno(int AValue)
{
    if (AValue != FEdno)
        NormalizeRange(FStno, AValue);
}

int TxKikanPanel12::StMonNo() const
{
    // An index outside the twelve buttons is returned as it is rather than mapped to a slot.
    return (FStno >= 0 && FStno <= 11) ? FNUM[static_cast<std::size_t>(FStno)] : FStno;
}

int TxKikanPanel12::EdMonNo() const
{
    return (FEdno >= 0 && FEdno <= 11) ? FNUM[static_cast<std::size_t>(FEdno)] : FEdno;
}
