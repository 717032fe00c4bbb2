/*
 * Sets the callout window up as the base popup does, then lets it show without activating or
 * taking focus.
 */
#include "datasets/CalloutPopupModal.h"

#include <QWidget>

void TdxCalloutPopup_Modal::UpdateCalloutWindow(QWidget* AWindow)
{
    TdxCalloutPopup::UpdateCalloutWindow(AWindow);
    AWindow->setAttribute(Qt::WA_ShowWithoutActivating, true);
    AWindow->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
}
