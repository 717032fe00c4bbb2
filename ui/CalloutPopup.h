#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class TCalloutWindow;

// The callout popup: a balloon window with a pointer that shows one control of a form
// (its popup control) beside a point of another control. Popping it up moves the popup
// control into the balloon; closing it hides the balloon and gives the control back to
// its former parent, hidden. The balloon window is shown and, like any window the
// platform shows, activated; a descendant changes what the window takes over from the
// popup in UpdateCalloutWindow, the last step before the window shows.
class TdxCalloutPopup : public QObject {
    Q_OBJECT
public:
    explicit TdxCalloutPopup(QWidget* AOwner);
    ~TdxCalloutPopup() override;

    QWidget* PopupControl() const { return FPopupControl; }
    void SetPopupControl(QWidget* AValue);

    // Shows the balloon with its pointer on ARect (coordinates of AControl): the balloon
    // lies below the rectangle, its pointer at the rectangle's bottom-left corner.
    void Popup(QWidget* AControl, const QRect& ARect);
    void Close();
    // Whether the balloon shows.
    bool Visible() const;
    // The balloon window (created on the first popup); nullptr before.
    QWidget* CalloutWindow() const;

protected:
    // Copies the popup's settings onto the balloon window just before it is shown: the
    // window activates itself when it shows.
    virtual void UpdateCalloutWindow(QWidget* AWindow);

private:
    QPointer<QWidget> FOwner;
    QPointer<QWidget> FPopupControl;
    QPointer<QWidget> FControlParent; // where the popup control lives while closed
    QRect FControlGeometry;
    QPointer<TCalloutWindow> FWindow;
};
