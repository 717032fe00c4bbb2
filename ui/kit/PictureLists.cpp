// The data module's picture lists: the grids' flag, state and trend pictures, painted on first use.
#include "ui/kit/PictureLists.h"

#include "common/RtlErrors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>

#include <functional>

// The painter is only stored; it runs on the first call to images().
TImageList::TImageList(QSize ASize, int ACount, TPainter APaint)
    : FSize(ASize), FCount(ACount), FPaint(std::move(APaint))
{
}

const QList<QImage>& TImageList::images() const
{
    // std::call_once paints exactly once, even with concurrent callers; later calls return the
    // same list.
    std::call_once(FPainted, [this] {
        if (FPaint)
            FImages = FPaint();
        // A shorter result is padded with null QImages and a longer one truncated, so the list
        // always holds FCount entries.
        FImages.resize(FCount); // a painter that gave another count cannot index past the list
    });
    return FImages;
}

const QImage& TImageList::image(int AIndex) const
{
    // An index outside the list throws. When count() is 9, index 9 reports "picture 9 outside
    // 0..8".
    if (AIndex < 0 || AIndex >= count())
        throw rtl::RangeError(QStringLiteral("picture %1 outside 0..%2").arg(AIndex).arg(count() - 1));
    return images()[AIndex];
}

void TImageList::draw(QPainter& APainter, const QRect& ARect, int AIndex) const
{
    // Unlike image(), draw silently skips an index outside the list.
    if (AIndex < 0 || AIndex >= count())
        return;
    const QImage& img = images()[AIndex];
    // The picture is centred in the rectangle: a 32 by 16 picture in a 40 by 20 rect at 0,0 is
    // drawn at 4,2.
    const QPoint topLeft(ARect.x() + (ARect.width() - img.width()) / 2,
                         ARect.y() + (ARect.height() - img.height()) / 2);
    APainter.drawImage(topLeft, img);
}

namespace {

using Drawing = std::function<void(QPainter&)>;

QImage picture(QSize size, const Drawing& draw)
{
    // Starts fully transparent in premultiplied ARGB, so unpainted pixels show the cell behind.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // An empty drawing leaves a blank picture, used for the lists' index 0.
    if (draw) {
        QPainter p(&img);
        // With antialiasing off, the small shapes keep hard pixel edges instead of blended ones.
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p);
    }
    return img;
}

// A sticky note or memo sheet of one colour with a folded corner.
Drawing note(QColor fill)
{
    return [fill](QPainter& p) {
        // The outline is a darker shade of the fill.
        p.setPen(fill.darker(160));
        p.setBrush(fill);
        // Five points cut the bottom-right corner diagonally from 13,10 to 9,13, making the fold.
        p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(13, 2), QPointF(13, 10), QPointF(9, 13), QPointF(2, 13)}));
    };
}

// Two overlapping 9-pixel squares, the lighter one drawn last on top.
QImage sharedCopy()
{
    return picture({32, 16}, [](QPainter& p) {
        p.setPen(QColor(0, 70, 140));
        p.setBrush(QColor(70, 140, 220));
        p.drawRect(9, 4, 9, 9);
        p.setBrush(QColor(160, 200, 240));
        p.drawRect(13, 2, 9, 9);
    });
}

QImage lock()
{
    return picture({32, 16}, [](QPainter& p) {
        p.setPen(QColor(120, 90, 0));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, so 0 to 180*16 is the upper half: the shackle
        // above the body.
        p.drawArc(12, 1, 8, 10, 0, 180 * 16);
        p.setBrush(QColor(230, 180, 20));
        p.drawRect(10, 6, 12, 8);
    });
}

QImage cloud()
{
    return picture({32, 16}, [](QPainter& p) {
        p.setPen(QColor(40, 110, 190));
        p.setBrush(QColor(110, 180, 240));
        QPainterPath path;
        path.addEllipse(9, 6, 8, 7);
        path.addEllipse(13, 3, 9, 9);
        path.addEllipse(18, 6, 6, 7);
        // simplified() merges the three ellipses into one outline, so their inner overlaps get no
        // stroke.
        p.drawPath(path.simplified());
    });
}

QImage spare(QColor c)
{
    return picture({32, 16}, [c](QPainter& p) {
        p.setPen(c.darker(150));
        p.setBrush(c);
        // A plain 10-pixel circle in the given colour, outlined darker.
        p.drawEllipse(11, 3, 10, 10);
    });
}

QImage hyouka(int trend)
{
    // A trend of 0 draws a grey flat bar; a positive trend draws a green upward triangle and a
    // negative one a red downward triangle, all centred near x 48 of the 96-pixel width.
    return picture({96, 16}, [trend](QPainter& p) {
        if (trend == 0) {
            p.setPen(QColor(90, 90, 90));
            p.setBrush(QColor(150, 150, 150));
            p.drawRect(40, 6, 16, 4);
            return;
        }
        const QColor c = trend > 0 ? QColor(0, 150, 60) : QColor(210, 40, 40);
        p.setPen(c.darker(130));
        p.setBrush(c);
        if (trend > 0)
            p.drawPolygon(QPolygonF({QPointF(48, 2), QPointF(56, 13), QPointF(40, 13)}));
        else
            p.drawPolygon(QPolygonF({QPointF(40, 3), QPointF(56, 3), QPointF(48, 14)}));
    });
}

} // namespace

// Four lists: one arrow, nine 32 by 16 pictures, eight 16 by 16 pictures and three trend pictures;
// index 0 of the two middle lists is blank.
TPictureLists::TPictureLists()
    : ImageList1({16, 16}, 1,
                 [] {
                     return QList<QImage>{picture({16, 16}, [](QPainter& p) {
                         p.setPen(Qt::NoPen);
                         p.setBrush(QColor(80, 80, 80));
                         p.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
                     })};
                 }),
      ImageList3216({32, 16}, 9,
                    [] {
                        return QList<QImage>{picture({32, 16}, {}),
                                             sharedCopy(),
                                             lock(),
                                             cloud(),
                                             spare(QColor(120, 200, 120)),
                                             spare(QColor(200, 120, 200)),
                                             spare(QColor(200, 200, 120)),
                                             spare(QColor(120, 200, 200)),
                                             spare(QColor(200, 160, 120))};
                    }),
      ImageList1616({16, 16}, 8,
                    [] {
                        return QList<QImage>{picture({16, 16}, {}),
                                             picture({16, 16}, note(QColor(240, 80, 80))),
                                             picture({16, 16}, note(QColor(80, 130, 240))),
                                             picture({16, 16}, note(QColor(70, 190, 90))),
                                             picture({16, 16}, note(QColor(250, 230, 110))),
                                             picture({16, 16}, note(QColor(250, 170, 80))),
                                             picture({16, 16},
                                                     [](QPainter& p) {
                                                         p.setPen(QColor(30, 80, 160));
                                                         p.setBrush(QColor(90, 150, 230));
                                                         p.drawEllipse(2, 2, 11, 11);
                                                     }),
                                             picture({16, 16}, note(QColor(200, 200, 200)))};
                    }),
      ImageListHyouka({96, 16}, 3, [] {
          // Index 0 is falling, 1 flat, 2 rising.
          return QList<QImage>{hyouka(-1), hyouka(0), hyouka(1)};
      })
{
}
