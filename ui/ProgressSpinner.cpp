/*
 * Draws a wheel of kSpokes (twelve) spokes round the centre of the widget. The timer advances the
 * step every 80 ms, so one turn takes 12 × 80 = 960 ms, and each tick repaints. Nothing is painted
 * without a clip. SetHasClip(false) stops the timer, and SetActive starts it only when a clip is
 * set. While the timer runs the spokes fade behind the current step; while it is stopped they are
 * all drawn at one faint opacity.
 */
#include "ui/ProgressSpinner.h"

#include <QPainter>

#include <cmath>

TxProgressSpinner::TxProgressSpinner(QWidget* AParent) : QWidget(AParent)
{
    FTimer.setInterval(80);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FStep = (FStep + 1) % kSpokes;
        update();
    });
}

void TxProgressSpinner::SetHasClip(bool AValue)
{
    FHasClip = AValue;
    if (!AValue)
        FTimer.stop();
    update();
}

void TxProgressSpinner::SetActive(bool AValue)
{
    if (AValue && FHasClip)
        FTimer.start();
    else
        FTimer.stop();
    update();
}

void TxProgressSpinner::paintEvent(QPaintEvent*)
{
    if (!FHasClip)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2.0 - 1.0;
    const qreal inner = outer * 0.45;
    const qreal pen = std::max<qreal>(2.0, side / 10.0);
    p.translate(width() / 2.0, height() / 2.0);
    QColor base = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (FStep - i + kSpokes) % kSpokes;
        QColor c = base;
        // Age 0 is opaque; age 11 gives 1 − 11 × 0.85 / 12 ≈ 0.22. A stopped wheel draws every
        // spoke at 0.35.
        c.setAlphaF(FTimer.isActive() ? 1.0 - age * (0.85 / kSpokes) : 0.35);
        p.setPen(QPen(c, pen, Qt::SolidLine, Qt::RoundCap));
        // Using sine for x and minus cosine for y puts spoke 0 at twelve o'clock, with the spokes
        // following clockwise.
        const qreal a = 2.0 * M_PI * i / kSpokes;
        p.drawLine(QPointF(inner * std::sin(a), -inner * std::cos(a)),
                   QPointF(outer * std::sin(a), -outer * std::cos(a)));
    }
}
