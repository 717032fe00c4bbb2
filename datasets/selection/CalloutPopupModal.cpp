#include "datasets/selection/CalloutPopupModal.h"

#include <QWidget>

void TdxCalloutPopup_Modal::UpdateCalloutWindow(QWidget* AWindow)
{
    TdxCalloutPopup::UpdateCalloutWindow(AWindow);
    // A window of the tool-tip kind is never activated by any window system.
    AWindow->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    AWindow->setAttribute(Qt::WA_ShowWithoutActivating, true);
}
