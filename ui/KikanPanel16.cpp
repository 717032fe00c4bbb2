/*
 * A sixteen-period panel that keeps the dates it was laid out with, so Kishu, Kimatu, Kaisi and
 * Sime can be read back. SetKikan fills the slot map, button states and selection from
 * KikanLayout16 and takes the year-end closing flag into account. SetKessan later adds or removes
 * that closing period by moving FKikan, the index of the last period in use, by one.
 */
#include "ui/KikanPanel16.h"

#include "ui/Today.h"

TxKikanPanel16::TxKikanPanel16(QWidget* AParent) : TxKikanPanelBase(16, AParent)
{
    resize(242, 22);
    // An identity slot map is set first; the SetKikan call below overwrites it with the year's
    // layout.
    for (int i = 0; i < 16; ++i)
        FNUM[static_cast<std::size_t>(i)] = i;
    const int year = uiclock::today().year();
    SetKikan(QDate(year, 1, 1), QDate(year, 12, 31), QDate(year, 1, 1), 99);
}

void TxKikanPanel16::SetKikan(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime)
{
    // The inputs are stored before the layout, so the getters report the year currently shown.
    FKishu = tKishu;
    FKimatu = tKimatu;
    FKaisi = tKaisi;
    FSime = iSime;
    const TKikanLayout16 l = KikanLayout16(tKishu, tKimatu, tKaisi, iSime, FKessan, FKikanMove);
    FKikan = l.FKikan;
    FLASTPANELNO = l.LastNo;
    FStMonth = l.FStMonth;
    FStno = l.Stno;
    FEdno = l.Edno;
    for (int i = 0; i < 16; ++i) {
        const TKikanButtonLayout& b = l.Buttons[static_cast<std::size_t>(i)];
        FNUM[static_cast<std::size_t>(i)] = b.Num;
        Button(i)->setVisible(true);
        SetButtonEnabled(i, b.Enabled);
        SetButtonCaption(i, b.Caption);
    }
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    ArrangeButtons();
}

// Only the upper bound is enforced here; any other rule is left to the base class.
void TxKikanPanel16::SetEdno(int AValue) { TxKikanPanelBase::SetEdno(AValue > FLASTPANELNO ? FLASTPANELNO : AValue); }

void TxKikanPanel16::SetKessan(bool AValue)
{
    if (AValue == FKessan)
        return;
    FKessan = AValue;
    // Turning closing off blanks, disables and repaints the button at the last period in use, then
    // shrinks the range by one; turning it on grows the range by one and marks that button "決".
    if (!AValue) {
        // The bounds check keeps FKikan values outside the sixteen buttons from reaching the
        // button calls.
        if (FKikan >= 0 && FKikan < 16) {
            SetButtonEnabled(FKikan, false);
            SetButtonCaption(FKikan, QString());
            PaintButton(FKikan, BtnFace(), WindowText());
        }
        --FKikan;
    } else {
        ++FKikan;
        if (FKikan >= 0 && FKikan < 16) {
            SetButtonEnabled(FKikan, true);
            SetButtonCaption(FKikan, QStringLiteral(u"決"));
        }
    }
}

int TxKikanPanel16::StMonthNo() const
{
    // An index outside the sixteen buttons is returned as it is rather than mapped to a slot.
    return (FStno >= 0 && FStno <= 15) ? FNUM[static_cast<std::size_t>(FStno)] : FStno;
}

int TxKikanPanel16::EdMonthNo() const
{
    return (FEdno >= 0 && FEdno <= 15) ? FNUM[static_cast<std::size_t>(FEdno)] : FEdno;
}
