// The base form's styles on the grids of a screen.
#include "ui/BaseForm.h"

#include "ui/GridView.h"

#include <utility>

// Points the view's style slots at the shared cxStyleRepoDef styles; Header and BandHeader share
// one style, and so do Selection and Preview.
void TBSDI::SetGridViewStyles(TcxGridTableView* AView, int ARowOffset)
{
    if (!AView)
        return;
    TcxGridTableViewStyles& s = AView->Styles;
    s.Content = &cxStyleRepoDef.cxStyleMeisai;
    s.ContentOdd = &cxStyleRepoDef.cxStyleMeisaiOdd;
    s.ContentEven = &cxStyleRepoDef.cxStyleMeisaiEven;
    s.Header = &cxStyleRepoDef.cxStyleTitle;
    s.BandHeader = &cxStyleRepoDef.cxStyleTitle;
    s.Selection = &cxStyleRepoDef.cxStyleSelect;
    s.Preview = &cxStyleRepoDef.cxStyleSelect;
    s.Inactive = &cxStyleRepoDef.cxStyleInactive;
    // An odd offset such as 3, or -1 (remainder -1, not 0), swaps the odd and even row styles, but
    // only when the view uses them.
    if (s.UseOddEvenStyles && ARowOffset % 2 != 0)
        std::swap(s.ContentOdd, s.ContentEven);
    AView->Changed();
}
