/*
 * Turns closing dates into button indices and lays out the three period panels from a year's
 * start, year end and first open period. Every index comes from KikanMonthOffset, the month
 * distance between closing dates. GetKikanNo maps that distance onto the sixteen-button row, which
 * has quarter-closing buttons, and GetKikanNo12 maps it onto twelve months. The layout functions
 * fill plain structs for the panels to apply, and KikanButtonGeometry and KikanSnappedWidth share
 * one button-width formula.
 */
#include "ui/KikanSlots.h"

#include "common/Periods.h"

#include <QApplication>

#include <algorithm>

namespace {

// 99 is the only closing day accepted above 28.
bool validSime(int iSime) { return (iSime >= 1 && iSime <= 28) || iSime == 99; }

// Month offsets 0-2, 3-5, 6-8 and 9-11 on the sixteen buttons: a quarter's closing
// button follows each three months.
int slot16(int e)
{
    // For offset 7, 7 + 7/3 = 9: the second month of the third quarter.
    if (e >= 0 && e <= 11)
        return e + e / 3;
    return 15;
}

} // namespace

QDate GetSimeDate(int k, int iSime, const QDate& d)
{
    // The beep needs a running QApplication; without one an invalid closing day passes on without
    // a sound.
    if (!validSime(iSime) && qApp)
        QApplication::beep();
    return fnShimebiDate(k, iSime, d);
}

int KikanMonthOffset(int iSime, const QDate& d, const QDate& tKishu)
{
    const QDate a = GetSimeDate(0, iSime, tKishu);
    const QDate b = GetSimeDate(0, iSime, d);
    // If the two closing dates fall in April of one year and February of the next, the offset is
    // 12 + (2 − 4) = 10.
    return (b.year() - a.year()) * 12 + (b.month() - a.month());
}

// An offset of twelve to fourteen months (a year of thirteen to fifteen months) falls
// past the last button like any other offset beyond the year: it takes button 15 and
// never indexes past the sixteen buttons.
int GetKikanNo(int iSime, const QDate& d, const QDate& tKishu) { return slot16(KikanMonthOffset(iSime, d, tKishu)); }

int GetKikanNo12(int iSime, const QDate& d, const QDate& tKishu)
{
    const int e = KikanMonthOffset(iSime, d, tKishu);
    return (e >= 0 && e <= 11) ? e : 11;
}

TKikanLayout16 KikanLayout16(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime, bool AKessan,
                             bool AKikanMove)
{
    TKikanLayout16 l;
    // The year end's month is at most button 14, so that its closing button (with or
    // without the closing period) is still one of the sixteen.
    l.FKikan = std::min(GetKikanNo(iSime, tKimatu, tKishu), 14);
    // With the closing period, FKikan moves onto the closing button so that a selection can
    // include it; without it, the closing button sits just after FKikan. A twelve-month year ends
    // on button 14, so LastNo is 15 either way, but FKikan is 15 only with AKessan.
    if (AKessan) {
        l.FKikan += 1;
        l.LastNo = l.FKikan;
    } else {
        l.LastNo = l.FKikan + 1;
    }
    l.FStMonth = GetKikanNo(iSime, tKaisi, tKishu);
    l.Stno = l.FStMonth;
    l.Edno = AKikanMove ? l.FKikan : l.Stno;

    for (int i = 0; i < l.FStMonth; ++i)
        l.Buttons[static_cast<std::size_t>(i)].Enabled = false;
    for (int i = 0; i <= l.LastNo; ++i) {
        TKikanButtonLayout& b = l.Buttons[static_cast<std::size_t>(i)];
        // i − i/4 skips the quarter buttons when counting months: button 5 is month 4 from the
        // year start, and button 13 is month 10.
        const QDate date = GetSimeDate(i - i / 4, iSime, tKishu);
        // The last button in use is the closing button even when a short year puts it before 15.
        if (i == l.LastNo || i == 15) {
            b.Caption = QStringLiteral(u"決");
            b.Num = 15;
        } else if (i == 3 || i == 7 || i == 11) {
            b.Caption = QStringLiteral(u"・");
            b.Num = i;
        } else {
            b.Caption = QString::number(date.month());
            b.Num = i;
        }
    }
    // Without AKessan the loop starts at LastNo, so the closing button labelled above is blanked
    // and disabled as well; buttons past LastNo keep Num −1.
    for (int i = AKessan ? l.LastNo + 1 : l.LastNo; i <= 15; ++i) {
        TKikanButtonLayout& b = l.Buttons[static_cast<std::size_t>(i)];
        b.Enabled = false;
        b.Caption.clear();
    }
    return l;
}

TKikanLayout12 KikanLayout12(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime, bool AKikanMove)
{
    TKikanLayout12 l;
    l.FKikan = GetKikanNo12(iSime, tKimatu, tKishu);
    l.LastNo = l.FKikan;
    l.FStMonth = GetKikanNo12(iSime, tKaisi, tKishu);
    l.Stno = l.FStMonth;
    l.Edno = AKikanMove ? l.FKikan : l.Stno;
    for (int j = 0; j < 12; ++j) {
        TKikanButtonLayout& b = l.Buttons[static_cast<std::size_t>(j)];
        b.Num = kKikan12Slots[static_cast<std::size_t>(j)];
        // Months before the start period or after the year end are disabled, and only months up to
        // the year end get a caption.
        b.Enabled = j >= l.FStMonth && j <= l.FKikan;
        if (j <= l.FKikan)
            b.Caption = QString::number(GetSimeDate(j, iSime, tKishu).month());
    }
    return l;
}

TKikanLayout4 KikanLayout4(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime, int ABtnCnt,
                           bool AKikanMove)
{
    TKikanLayout4 l;
    const int a = GetKikanNo12(iSime, tKaisi, tKishu);
    const int b = GetKikanNo12(iSime, tKimatu, tKishu);
    if (ABtnCnt == 2) {
        // In half-year mode, offsets 0 to 5 are the first half; otherwise offset 7 gives quarter
        // 7/3 = 2, the third button.
        l.Stno = a <= 5 ? 0 : 1;
        l.Edno = b <= 5 ? 0 : 1;
    } else {
        l.Stno = a / 3;
        l.Edno = b / 3;
    }
    l.First = l.Stno;
    l.Last = l.Edno;
    for (int i = l.Stno; i <= l.Edno; ++i)
        l.Enabled[static_cast<std::size_t>(i)] = true;
    // With KikanMove the initial selection is only the start period's button, while First..Last
    // still records the whole enabled run.
    if (AKikanMove)
        l.Edno = l.Stno;
    return l;
}

std::vector<TKikanButtonGeometry> KikanButtonGeometry(int AWidth, int AHeight, int ACount)
{
    // Each button gets the whole part of the inner width, with 4 pixels of margin on each side.
    // The leftover pixels widen the first buttons by one each, and g shifts the later buttons
    // right. For width 235 and 16 buttons, w = 14 and extra = 3: buttons 0 to 2 are 15 wide at x
    // 4, 19 and 34, and button 3 starts at 49.
    const int w = std::max(0, (AWidth - 8) / ACount);
    int extra = AWidth - ACount * w - 8;
    // Buttons leave 3 pixels above and 3 below.
    const int h = AHeight - 6;
    std::vector<TKikanButtonGeometry> out;
    int g = 0;
    for (int j = 0; j < ACount; ++j) {
        TKikanButtonGeometry geo;
        const int left = j * w + g;
        const int right = (j + 1) * w;
        geo.Hit = QRect(left, 3, right - left, h);
        int width = w;
        if (extra > 0) {
            width = w + 1;
            ++g;
            --extra;
        }
        geo.Bounds = QRect(4 + left, 3, width, h);
        out.push_back(geo);
    }
    return out;
}

// This uses the same w as KikanButtonGeometry, so a snapped width leaves no extra pixels to
// spread.
int KikanSnappedWidth(int AWidth, int ACount) { return ACount * std::max(0, (AWidth - 8) / ACount) + 8; }
