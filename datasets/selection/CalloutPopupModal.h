#pragma once

#include "ui/CalloutPopup.h"

// The callout popup that shows its balloon without activating it, so that the window
// under it stays the active window and keeps receiving the keys while the balloon shows
// (the incremental search of the data-selection dialog). Everything else is the popup's.
// (The class under the popup's own name that derives from this one, so that a form sees
// the variant for every popup it declares, cannot be written in C++; the dialog that
// wants the variant declares its popup of this class.)
class TdxCalloutPopup_Modal : public TdxCalloutPopup {
    Q_OBJECT
public:
    using TdxCalloutPopup::TdxCalloutPopup;

protected:
    void UpdateCalloutWindow(QWidget* AWindow) override;
};
