#include "ui/CalloutPopup.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {

constexpr int kPointer = 8; // height of the pointer above the balloon's body
constexpr int kMargin = 6;  // between the body's edge and the popup control

} // namespace

// The balloon: a rounded body with a pointer at its top-left part. Its shape is the
// window's mask, so that no window system needs to blend it with what lies below.
class TCalloutWindow : public QWidget {
public:
    explicit TCalloutWindow(QWidget* AOwner)
        : QWidget(AOwner ? AOwner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("CalloutWindow"));
        setAutoFillBackground(false);
    }

protected:
    QPainterPath shape() const
    {
        const QRectF body = QRectF(rect()).adjusted(0.5, kPointer + 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(body, 5, 5);
        QPainterPath pointer;
        pointer.moveTo(body.left() + 10, body.top() + 1);
        pointer.lineTo(body.left() + 14, 0.5);
        pointer.lineTo(body.left() + 22, body.top() + 1);
        pointer.closeSubpath();
        return path.united(pointer);
    }
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath outline = shape();
        outline.translate(0.5, 0.5);
        setMask(QRegion(outline.toFillPolygon().toPolygon())
                    .united(QRegion(outline.toFillPolygon().toPolygon().translated(-1, -1))));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(QColor(0xFF, 0xFF, 0xE1));
        p.drawPath(shape());
    }
};

TdxCalloutPopup::TdxCalloutPopup(QWidget* AOwner) : QObject(AOwner), FOwner(AOwner) {}

TdxCalloutPopup::~TdxCalloutPopup()
{
    // The balloon is a child of the owner's window and goes with it; the popup control
    // inside it goes with the balloon.
    if (FWindow) {
        FWindow->hide();
        if (!FWindow->parent())
            delete FWindow;
    }
}

void TdxCalloutPopup::SetPopupControl(QWidget* AValue)
{
    Close();
    FPopupControl = AValue;
    FControlParent = AValue ? AValue->parentWidget() : nullptr;
    if (AValue)
        FControlGeometry = AValue->geometry();
}

QWidget* TdxCalloutPopup::CalloutWindow() const { return FWindow; }

bool TdxCalloutPopup::Visible() const { return FWindow && FWindow->isVisible(); }

void TdxCalloutPopup::UpdateCalloutWindow(QWidget* AWindow)
{
    AWindow->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    AWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TdxCalloutPopup::Popup(QWidget* AControl, const QRect& ARect)
{
    if (!AControl || !FPopupControl)
        return;
    if (!FWindow)
        FWindow = new TCalloutWindow(FOwner);
    const QSize inner = FControlGeometry.size();
    FPopupControl->setParent(FWindow);
    FPopupControl->setGeometry(kMargin, kPointer + kMargin, inner.width(), inner.height());
    FWindow->resize(inner.width() + 2 * kMargin, inner.height() + kPointer + 2 * kMargin);
    const QPoint at = AControl->mapToGlobal(ARect.bottomLeft());
    FWindow->move(at.x() - 14, at.y());
    UpdateCalloutWindow(FWindow);
    FWindow->show();
    FWindow->raise();
    if (!FWindow->testAttribute(Qt::WA_ShowWithoutActivating))
        FWindow->activateWindow();
}

void TdxCalloutPopup::Close()
{
    if (!FWindow)
        return;
    FWindow->hide();
    if (FPopupControl && FPopupControl->parentWidget() == FWindow) {
        FPopupControl->hide();
        FPopupControl->setParent(FControlParent);
        FPopupControl->setGeometry(FControlGeometry);
    }
}
