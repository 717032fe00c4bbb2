/*
 * A quarter panel with four numbered buttons or two buttons captioned "上" and "下". SetBtnCnt
 * switches between the two, resets the selection to all buttons and snaps the width. SetKikan
 * enables the buttons from KikanLayout4 and narrows the keyboard range to FStMonth..FKikan.
 * KeyStep moves a one-button selection within that range.
 */
#include "ui/KikanPanel4.h"

TxKikanPanel4::TxKikanPanel4(QWidget* AParent) : TxKikanPanelBase(4, AParent)
{
    resize(80, 22);
    FStno = 0;
    FEdno = 3;
    // The keyboard moves between the first and the last button in use.
    FStMonth = 0;
    FKikan = 3;
    for (int i = 0; i < 4; ++i)
        SetButtonCaption(i, QString::number(i + 1));
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    ArrangeButtons();
}

void TxKikanPanel4::SetBtnCnt(int AValue)
{
    // Any count other than 2 or 4 is ignored, as is the current one.
    if (AValue == FBTNCNT || (AValue != 2 && AValue != 4))
        return;
    FBTNCNT = AValue;
    if (AValue == 4) {
        for (int i = 0; i < 4; ++i) {
            SetButtonCaption(i, QString::number(i + 1));
            Button(i)->setVisible(true);
        }
    } else {
        SetButtonCaption(0, QStringLiteral(u"上"));
        SetButtonCaption(1, QStringLiteral(u"下"));
        SetButtonCaption(2, QString());
        SetButtonCaption(3, QString());
        // Hiding the third and fourth buttons leaves only the two half buttons to lay out.
        Button(2)->setVisible(false);
        Button(3)->setVisible(false);
    }
    // The selection and keyboard range are reset to every visible button, for example 0..1 for two
    // buttons.
    FStno = 0;
    FEdno = AValue - 1;
    FStMonth = 0;
    FKikan = AValue - 1;
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    // The width is snapped to a size that suits the new button count before the buttons are
    // arranged.
    if (width() != KikanSnappedWidth(width(), FBTNCNT))
        resize(KikanSnappedWidth(width(), FBTNCNT), height());
    ArrangeButtons();
    RefreshColors();
}

void TxKikanPanel4::SetKikan(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime)
{
    const TKikanLayout4 l = KikanLayout4(tKishu, tKimatu, tKaisi, iSime, FBTNCNT, FKikanMove);
    // Only the buttons in use are shown and enabled; with two buttons, the hidden pair stays
    // untouched.
    for (int i = 0; i < FBTNCNT; ++i) {
        Button(i)->setVisible(true);
        SetButtonEnabled(i, l.Enabled[static_cast<std::size_t>(i)]);
    }
    FStno = l.Stno;
    FEdno = l.Edno;
    FStMonth = l.First;
    FKikan = l.Last;
    iMousStartNo = FStno;
    iMousLastNo = FEdno;
    ArrangeButtons();
}

void TxKikanPanel4::KeyStep(bool ALeft)
{
    // Left stops at the first button in use; Right wraps from the last one back to the first.
    // Example: FStMonth 0, FKikan 3, a selection at 3 moves to 0.
    if (ALeft)
        iMousStartNo = iMousStartNo > FStMonth ? iMousStartNo - 1 : FStMonth;
    else
        iMousStartNo = iMousStartNo < FKikan ? iMousStartNo + 1 : FStMonth;
    iMousLastNo = iMousStartNo;
    // The new one-button range is painted before it becomes the selection.
    PaintRange();
    FStno = iMousStartNo;
    FEdno = iMousLastNo;
}
